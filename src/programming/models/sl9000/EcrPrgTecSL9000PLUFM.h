#pragma once
// The SL 9000 PLU detail screens of ROM 1.0, 2.3 and 2.8
// (TfrmEcrPrgTecSL9000PLU, ...PLUV23, ...PLUV28; caption "PLU Table"): one
// PLU with a control per field, "Mode", "Flag" and "Discount_Type" chosen
// from lists, the Mode rule that locks "Pieces" unless the PLU is sold "By
// Amount", the PLU number box, and the checks of OK. The lists go into the
// row only when the checks pass, and only into a row that changed: a list
// chosen anew, or a value typed ("Flag" 0 is then saved as 10, the first
// unit); a row merely looked at, or stepped past, is left as it stands.
// The number box, the new-row values and the "DtModified" stamp are the PLU
// detail screen's (PluDetailFm.h).
//
//   Sl9000PluScreen s(prg.OpenPrgTable(), &prg, Sl9000Layout::V28);
//   s.Activate();
//   s.ModeChanged(0);        // "Weight": Pieces 0 and locked
//   s.SetText("Unit_Price", "10000");
//   s.OkClick();             // "Unit Price must be between $0.00 and $9,999.99"

#include "EcrPrgTecSL9000PluGrd.h"
#include "PluDetailFm.h"

#include <array>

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

class Sl9000PluScreen : public PluDetailScreen {
public:
    Sl9000PluScreen(TableCursor& table, tEcrPrg* prg, Sl9000Layout layout);
    Sl9000Layout Layout() const { return m_layout; }
    static const PlainScreenDesc& Controls(Sl9000Layout layout);
    static std::span<const Sl9000PluCheck> Checks(Sl9000Layout layout);
    // The first of the layout's checks the row fails, with "Discount_Type"
    // at `discountType`; a blank field passes with `blankPasses` (as the
    // grid stores a row for Fill Blanks). Null when it passes them all.
    static const Sl9000PluCheck* FailedCheck(Sl9000Layout layout, TableCursor& row, int discountType,
                                             bool blankPasses = false);
    // Registers the checks of OK (the number box's aside) under the
    // screens' classes, so that the PLU grid and its Verify refuse a row as
    // the detail screen does (PrgRowChecks.h).
    static void RegisterRowChecks();
    // The layout's controls, the PLU number box ("PLU_Number") and the
    // values of a new row.
    static const PluDetailSpec& DetailSpec(Sl9000Layout layout);

    // The lists' positions (-1: nothing selected).
    int Mode = -1;
    int FlagPosition = 0;
    int DiscountType = -1;
    // cbxModeChange: "By Amount" unlocks "Pieces"; any other mode sets it
    // to 0 and locks it.
    void ModeChanged(int position);
    bool PiecesEditable() const { return Mode == 1; }

    // The PLU number box (edtPLUNumber): the code box of the PLU detail
    // screen (CodeEntered), the lists following the row it shows.
    const QString& PluText = CodeText;
    bool PluEntered(const QString& typed);

    // Delete asks the grid's question first.
    void DeleteClick() override;

protected:
    // The checks in order (the first failure's message, FocusField its
    // field; "PLU_Number" stands for the box), then the lists into the row.
    bool Derive(TableCursor& row) override;
    // The lists from the row; on the row being edited the Mode rule too.
    void Loaded(TableCursor& row) override;

private:
    Sl9000Layout m_layout;
    std::array<int, 3> m_shownLists = {-1, 0, -1}; // Mode, FlagPosition, DiscountType as the row showed them
    bool m_entering = false; // within PluEntered
    bool m_moved = false;    // the entry showed another row (or the same again)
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
