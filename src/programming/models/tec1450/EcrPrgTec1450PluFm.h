#pragma once
// The PLU detail screens of the FS 1450, MA 1450, FS 1650 and MA 1650
// (TfrmEcrPrgTecFs1450PLU and its sisters, caption "PLU Table"): the shared
// PLU detail screen (PluDetailFm.h) with each model's controls and checks,
// the new-row values of its grid, and on the 1650s the unit weight list:
// "Unit Weight Code" holds the list's position, written when OK's checks
// pass. On the MA 1650 the field may hold a dollar discount or extra charge
// code instead (a radio group chooses which; a stored code above 11 opens
// the screen in dollar mode), and Expand turns a six-digit zero-suppressed
// code into its ten-digit manufacturer and item form.
//
//   Tec1450PluScreen s(prg.OpenPrgTable(), &prg, Tec1450::Ma1650);
//   s.Activate();
//   s.CodeEntered("123453");
//   s.Expand();              // "PLU Code" 1230000045

#include "EcrPrgTec1450Types.h"
#include "PluDetailFm.h"

#include <QStringList>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Tec1450 {
// The ten digits of a six-digit zero-suppressed code (from 100000 to
// 999999; from 10000 to 99999 a leading 0 makes the sixth digit), by its
// last digit: 0-2 d1 d2 d6 0000 d3 d4 d5, 3 d1 d2 d3 00000 d4 d5, 4 d1 d2 d3
// d4 00000 d5, 5-9 d1 d2 d3 d4 d5 0000 d6. Any other code: nothing.
std::optional<int64_t> ExpandPluCode(int64_t code);
// "Default", "1LB/1Kg" ... "9LB/9Kg", "1/2LB/100g", "1/4LB/N/A".
QStringList UnitWeightTexts();
// The detail screen's table of a model.
const PluDetailSpec& PluDetailSpecOf(Model model);
} // namespace Tec1450

class Tec1450PluScreen : public PluDetailScreen {
public:
    Tec1450PluScreen(TableCursor& table, tEcrPrg* prg, Tec1450::Model model);
    Tec1450::Model Model() const { return m_model; }
    bool HasUnitWeight() const { return m_model == Tec1450::Fs1650 || m_model == Tec1450::Ma1650; }
    bool HasDollarMode() const { return m_model == Tec1450::Ma1650; }

    // The unit weight list's position, and (MA 1650) the radio group on
    // "Dollar Discount/Extra Charge Code".
    int UnitWeight = 0;
    bool DollarMode = false;

    // btnExpandClick: the current row's code expanded, the row left in edit
    // state; false with "PLU Code must be 5 or 6 digits long" for a code of
    // other length (or with decimals), nothing changed.
    bool Expand();

protected:
    // The list's position into "Unit Weight Code"; in dollar mode the code
    // typed must be at least 0.
    bool Derive(TableCursor& row) override;
    // A stored code from 0 to 11 is the list's position; any other shows
    // "Default" (on the MA 1650 in dollar mode).
    void Loaded(TableCursor& row) override;

private:
    Tec1450::Model m_model;
};

class TfrmEcrPrgTec1450PLU : public TfrmPluDetail {
    Q_OBJECT
public:
    TfrmEcrPrgTec1450PLU(TableCursor& table, tEcrPrg* prg, Tec1450::Model model, QWidget* parent = nullptr);
    Tec1450PluScreen& Plu() const { return *m_plu; }

    QComboBox* cbxUnitWeight = nullptr;
    QRadioButton* rbUnitWeight = nullptr; // MA 1650
    QRadioButton* rbDollar = nullptr;
    QLineEdit* edtDollar = nullptr;
    QPushButton* btnExpand = nullptr;

private:
    // rgUnitDollarClick: the chosen control enabled, the other not.
    void showMode();
    Tec1450PluScreen* m_plu;
};

// Registers the four screens under their class names.
void RegisterTec1450PluDetails();
