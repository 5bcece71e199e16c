#pragma once
// The 1350's department and PLU detail screens, the grids' one-row screens.
//
// TfrmEcrPrgTec1350DP ("Department"): a plain detail screen (code, name,
// price, group, gross profit rate, the flags, the listing capacity) whose
// listing capacity shows beside it the largest amount it allows ("47":
// $49999.99); a department holds seven digits at most, so a capacity whose
// second digit is 0, 8 or 9 is refused, on leaving the edit and on OK.
//
// TfrmEcrPrgTec1350PLU ("PLU Table"): the shared PLU detail screen
// (PluDetailFm.h) with a four-digit code box; a new PLU takes its grid's
// values (12 is named "PLU0012"), and "Split Price" follows its quantity
// ("Split Price Qn" above 0) when OK's checks pass.

#include "EcrPrgTecPlainFM.h"
#include "PluDetailFm.h"

class QComboBox;
class QLineEdit;

namespace Tec1350 {
const PlainScreenDesc& DeptDetail();
const PluDetailSpec& PluDetail();
} // namespace Tec1350

class Tec1350DeptScreen : public PlainDetailScreen {
public:
    Tec1350DeptScreen(TableCursor& table, tEcrPrg* prg) : PlainDetailScreen(table, prg, Tec1350::DeptDetail()) {}
    // The checks of OK, then the listing capacity, then the register's range.
    bool Validate() override;
};

class TfrmEcrPrgTec1350DP : public TfrmEcrPrgTecPlainDtl {
public:
    TfrmEcrPrgTec1350DP(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    QLineEdit* edtLC;
    QLineEdit* edtValue; // the amount, read-only

private:
    // edtLCExit: the amount shown; a refused capacity says why and keeps the focus.
    void exitLC();
};

class Tec1350PluScreen : public PluDetailScreen {
public:
    Tec1350PluScreen(TableCursor& table, tEcrPrg* prg) : PluDetailScreen(table, prg, Tec1350::PluDetail()) {}

protected:
    // "Split Price" := "Split Price Qn" above 0.
    bool Derive(TableCursor& row) override;
};

class TfrmEcrPrgTec1350PLU : public TfrmPluDetail {
    Q_OBJECT
public:
    TfrmEcrPrgTec1350PLU(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    // "Split Price", shown: it follows the quantity typed.
    QComboBox* cbSplitPrice;
};

// Registers the two screens under their class names.
void RegisterTec1350DetailScreens();
