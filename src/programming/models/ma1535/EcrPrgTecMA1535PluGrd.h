#pragma once
// The MA 1535's PLU screens over the shared pieces:
//
// - the PLU grid TfrmEcrPrgTec1535PluGrd (PluGridScreen.h): a PLU box that
//   finds or begins a PLU (a row being edited is saved first, through the
//   grid's checks and the register's ranges, or dropped when its code is 0);
//   a new PLU is named by its code (DefaultPluName), taxed by Tax 1 and
//   linked to department 0, and starts blank but for its code and stamps
//   when "Use Register Default for New PLUs" is off; Verify, Fill Blanks
//   with the register's or the "User Defined Defaults" (prices $0.00 to
//   $9,999.99, department 1 to 60, group 0 to 99, compared as numbers) and
//   the listing export;
// - the PLU detail screen TfrmEcrPrgTec1535PLU (a plain screen: the range
//   checks of OK in order, Halo, Lalo and the weight code as lists whose
//   position is the value);
// - the sale list editor TfrmEcrPrgTec1535PLUSale (PluSaleEditor.h), the
//   PLUs searched by code or by name;
// - the print forms of the PLU listing and the side tables.
// The side tables are edited in the number+name grid.

#include "EcrPrgTecPlainFM.h"
#include "PluGridWindows.h"
#include "PluSaleEditor.h"

namespace Ma1535 {
const PluGridSpec& PluGrid();
const PluFillDialogSpec& PluFillDialog();
const PluSaleSpec& PluSaleList();
const PlainScreenDesc& PluDetailScreen();
// "PLU" and the code, at least five digits, cut to eight characters:
// PLU00012, PLU12345 for 123456.
QString DefaultPluName(double code);
} // namespace Ma1535

// Registers the PLU screens and print forms.
void RegisterMa1535PluScreens();
