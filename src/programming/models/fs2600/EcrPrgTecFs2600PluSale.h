#pragma once
// The FS 2600's sale list screen TfrmEcrPrgTecFs2600PLUSale: the shared sale
// list editor (PluSaleEditor.h) over the FS 2600's PLUs ("PLU Code", "PLU
// Name", "Price 1"), searched by code or name; Find First takes a PLU whose
// code or name equals the value, and a sale price is rounded to the cent.

#include "PluSaleEditor.h"

namespace Fs2600Plu {
const PluSaleSpec& PluSaleList();
} // namespace Fs2600Plu

// The screens of the FS 2600's PLUs: the grid, the detail screen, the sale list.
void RegisterFs2600PluScreens();
