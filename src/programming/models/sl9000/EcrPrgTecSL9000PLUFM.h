#pragma once
// The SL 9000 PLU detail screens of ROM 1.0, 2.3 and 2.8
// (TfrmEcrPrgTecSL9000PLU, ...PLUV23, ...PLUV28; caption "PLU Table"): one
// PLU with a control per field, "Mode", "Flag" and "Discount_Type" chosen
// from lists, the Mode rule that locks "Pieces" unless the PLU is sold "By
// Amount", the PLU number box, and the checks of OK. The lists go into the
// row only when the checks pass ("Flag" 0 is saved as 10, the first unit).
//
//   Sl9000PluScreen s(prg.OpenPrgTable(), &prg, Sl9000Layout::V28);
//   s.Activate();
//   s.ModeChanged(0);        // "Weight": Pieces 0 and locked
//   s.SetText("Unit_Price", "10000");
//   s.OkClick();             // "Unit Price must be between $0.00 and $9,999.99"

#include "EcrPrgTecPlainFM.h"
#include "EcrPrgTecSL9000PluGrd.h"
#include "ScreenHooks.h"

class QCheckBox;
class QComboBox;

// A check of the detail screen's OK over the row: the field's value between
// Low and High (NaN: no bound), only while "Discount_Type" is at WhenType
// when that is not -1.
struct Sl9000PluCheck {
    const char* Field;
    double Low;
    double High;
    const char* Message;
    int WhenType = -1;
};

class Sl9000PluScreen : public PlainDetailScreen, private CursorObserver {
public:
    Sl9000PluScreen(TableCursor& table, tEcrPrg* prg, Sl9000Layout layout);
    ~Sl9000PluScreen() override;
    Sl9000Layout Layout() const { return m_layout; }
    static const PlainScreenDesc& Controls(Sl9000Layout layout);
    static std::span<const Sl9000PluCheck> Checks(Sl9000Layout layout);

    // FormActivate: the base (edit state), the box, the hooks, the lists.
    void Activate() override;
    void InstallHooks();
    void ReleaseHooks() { m_hooks.Release(); }

    // The lists' positions (-1: nothing selected).
    int Mode = -1;
    int FlagPosition = 0;
    int DiscountType = -1;
    // cbxModeChange: "By Amount" unlocks "Pieces"; any other mode sets it
    // to 0 and locks it.
    void ModeChanged(int position);
    bool PiecesEditable() const { return Mode == 1; }

    // The PLU number box (edtPLUNumber).
    QString PluText;
    void PluEntered(const QString& typed);

    // The checks in order (the first failure's message, FocusField its
    // field; "PLU_Number" stands for the box), then the lists into the row,
    // then the register's record.
    bool Validate() override;
    void NewRecord(TableCursor& table) override;
    // Delete asks the grid's question first.
    void DeleteClick() override;

    // The current row changed under the screen (the grid moved): its
    // controls are shown again.
    std::function<void()> OnRowChanged;

private:
    void CursorChanged(TableCursor& cursor, CursorEvent event, int field) override;
    void loadLists(bool applyRule);
    bool refuseWith(const QString& field, const QString& message);
    Sl9000Layout m_layout;
    ScreenHooks m_hooks;
    bool m_listen = true;
};

class TfrmEcrPrgTecSL9000PLU : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    TfrmEcrPrgTecSL9000PLU(TableCursor& table, tEcrPrg* prg, Sl9000Layout layout, QWidget* parent = nullptr);
    ~TfrmEcrPrgTecSL9000PLU() override;
    Sl9000PluScreen& PluScreen() const { return *m_plu; }

    TVantrelEdit* edtPLUNumber;
    QComboBox* cbxMode;
    QComboBox* cbxFlag;
    QComboBox* cbxDiscountType = nullptr;
    // The data-aware controls by field.
    QWidget* Control(const QString& field) const { return m_fields.value(field); }

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void save();
    void showMode();
    void focusField(const QString& field);
    Sl9000PluScreen* m_plu;
    QHash<QString, QWidget*> m_fields;
    bool m_loading = false;
};
