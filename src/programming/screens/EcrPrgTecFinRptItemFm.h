#pragma once
// The financial report item screen TfrmEcrPrgTecFinRptItem: the register's
// own report lines (its system descriptors) in a list, and for the selected
// line the name the register prints for it. Line k of the list is the row
// whose "Number" is k; the names of rows 1 to 130 are held in slots while
// the screen is open and written by OK, only where they changed (a missing
// row is created with its number).
//
//   FinRptItemScreen s(prg.OpenPrgTable(), &prg);
//   s.Activate();          // the model's list, the names
//   s.Select(13);          // line 14: "Charge Tip" on an FS model
//   s.SetEditText("TIPS");
//   s.OkClick();           // row 14 gets "TIPS", the screen closes

#include "EcrPrgMntWidgets.h"

#include <QStringList>
#include <array>

class QListWidget;

class FinRptItemScreen : public PrgCtrlScreen {
public:
    static constexpr int SlotCount = 130;
    static constexpr int NameLength = 12;

    using PrgCtrlScreen::PrgCtrlScreen;

    // The descriptor list of a model name: "Fs1450" and "Fs1650" (and any
    // model not named) the FS list, "Ma1450" and "Ma1650" their own.
    static QStringList Descriptors(const QString& modelName);

    // FormActivate: the list of the owner's model, the names of the rows,
    // line 0 selected. Unsaved edits are dropped.
    void Activate() override;
    const QStringList& Lines() const { return m_lines; }
    int Selected() const { return m_selected; }
    // lbxSysDescriptorClick: the edit shows the name of slot index + 1.
    void Select(int index);
    QString EditText() const { return m_edit; }
    // changeText: the name of the selected line (cut to 12 characters).
    void SetEditText(const QString& text);
    // The name held for row k (1 to 130).
    QString Slot(int k) const { return m_slots[size_t(k - 1)]; }

    // btnOKClick: the changed names written in one transaction, then the
    // screen closes; a name that cannot be stored keeps it open with its line
    // selected, nothing written.
    void OkClick(int tag = 0) override;
    // OK refused a name: its line is the selected one.
    std::function<void()> OnRefused;

private:
    QStringList m_lines;
    std::array<QString, SlotCount> m_slots;
    std::array<QString, SlotCount> m_loaded;
    int m_selected = -1;
    QString m_edit;
};

class TfrmEcrPrgTecFinRptItem : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecFinRptItem(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    FinRptItemScreen& ItemScreen() const { return *m_items; }

    QLineEdit* edtDescriptor;
    QListWidget* lbxSysDescriptor;

private:
    void load();
    FinRptItemScreen* m_items;
    bool m_loading = false;
};
