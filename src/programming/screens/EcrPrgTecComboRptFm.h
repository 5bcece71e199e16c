#pragma once
// The combination report screen TfrmEcrPrgTecComboRpt: three combinations
// of up to five reports, each report chosen by name from a drop-down list.
// Combination i is the row whose "Number" is i; report n of it is the field
// "Rpt" + n, which holds the register's report code (0 = none). Names and
// codes differ between the FS 2600 and the other models; a code without a
// name on the model shows "None" and is written back as 0.
//
//   ComboRptScreen s(prg.OpenPrgTable(), &prg);
//   s.Activate();             // the choices from the rows
//   s.Select(1, 2, 10);       // combination 1, report 2: "PLU"
//   s.OkClick();              // "Rpt2" of row 1 := 13 (14 on an FS 2600)

#include "EcrPrgMntWidgets.h"

#include <QStringList>
#include <array>

class QComboBox;

class ComboRptScreen : public PrgCtrlScreen {
public:
    static constexpr int Combinations = 3;
    static constexpr int Reports = 5;

    using PrgCtrlScreen::PrgCtrlScreen;

    // The 13 report names and their codes on a model ("Fs1450", "Fs1650",
    // "Fs2600"; any other name the MA list).
    static QStringList Items(const QString& modelName);
    static int CodeOf(const QString& modelName, int index);
    // The list index of a code; 0 ("None") for a code the model does not name.
    static int IndexOf(const QString& modelName, int code);

    // FormActivate: the item list of the owner's model, the choices from the
    // rows (a missing row shows "None" throughout). Unsaved choices are dropped.
    void Activate() override;
    const QStringList& ItemList() const { return m_items; }
    // The chosen index of combination i (1-3), report n (1-5).
    int Selected(int combination, int report) const;
    void Select(int combination, int report, int index);

    // btnOKClick: every choice written as its code in one transaction (a
    // missing row is created when a report is chosen for it), then the
    // screen closes.
    void OkClick(int tag = 0) override;

private:
    QString m_model;
    QStringList m_items;
    std::array<std::array<int, Reports>, Combinations> m_chosen{};
};

class TfrmEcrPrgTecComboRpt : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecComboRpt(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    ComboRptScreen& ComboScreen() const { return *m_combo; }

    // cbxCombi<i>_<n>: combination i, report n (both from 1).
    QComboBox* Combi(int combination, int report) const;

private:
    void load();
    ComboRptScreen* m_combo;
    std::array<std::array<QComboBox*, ComboRptScreen::Reports>, ComboRptScreen::Combinations> m_boxes{};
    bool m_loading = false;
};
