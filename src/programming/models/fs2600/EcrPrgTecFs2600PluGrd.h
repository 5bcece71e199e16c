#pragma once
// The FS 2600's PLU grid TfrmEcrPrgTecFs2600PluGrd and its fill dialog
// TfrmEcrPrgTecFs2600FillPLU: the shared PLU grid (PluGridScreen.h) with the
// FS 2600's table. A new PLU is named "PLU" and its code, zero-padded to
// eight characters (PLU00012), links to department 1 with price 1 preset,
// and is stamped "DtAdded"; with "Use Register Default for New PLUs" off it
// starts blank but for its code and stamps. Verify finds the first PLU whose
// code is 0 or that lacks a field; Fill Blanks takes the register's defaults
// or those of the "User Defined Defaults" dialog; the listing export writes
// the three layouts of every family.

#include "PluGridWindows.h"

namespace Fs2600Plu {
const PluGridSpec& PluGrid();
const PluFillDialogSpec& PluFillDialog();
// "PLU" and the code padded with zeros to eight characters, cut to eight.
QString DefaultPluName(double code);
// The unit weight codes ("Unit Wght" is the position).
const QStringList& UnitWeights();
} // namespace Fs2600Plu

class TfrmEcrPrgTecFs2600PluGrd : public TfrmPluGrid {
public:
    TfrmEcrPrgTecFs2600PluGrd(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr)
        : TfrmPluGrid(table, prg, Fs2600Plu::PluGrid(), parent)
    {
    }
};
