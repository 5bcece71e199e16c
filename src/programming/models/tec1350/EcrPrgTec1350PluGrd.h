#pragma once
// The 1350's PLU grid TfrmEcrPrgTec1350PluGrd: the shared PLU grid
// (PluGridScreen.h) with the 1350's table. A new PLU is named "PLU" and its
// code in four digits (PLU0012), links to department 1, is preset at 0.00
// and stamped "DtAdded"; with "Use Register Default for New PLUs" off it
// starts blank but for its code and stamps. Verify finds the first PLU whose
// code is 0 or that lacks a field; Fill Blanks takes the register's defaults
// or those of the "User Defined Defaults" dialog (TEcrPrgTec1350FillPLU);
// the listing export writes the three layouts of every family.

#include "PluGridWindows.h"

namespace Tec1350 {
const PluGridSpec& PluGrid();
const PluFillDialogSpec& PluFillDialog();
// "PLU" and the code in four digits, cut to seven characters.
QString DefaultPluName(double code);
} // namespace Tec1350

class TfrmEcrPrgTec1350PluGrd : public TfrmPluGrid {
public:
    TfrmEcrPrgTec1350PluGrd(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr)
        : TfrmPluGrid(table, prg, Tec1350::PluGrid(), parent)
    {
    }
};
