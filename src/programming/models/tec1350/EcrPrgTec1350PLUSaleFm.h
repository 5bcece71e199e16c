#pragma once
// The 1350's sale list screen TfrmEcrPrgTec1350PLUSale: the shared sale list
// editor (PluSaleEditor.h) over the 1350's PLUs ("Code", "Name", "Price"),
// searched by code or name; Find First matches the leading part of the
// value without regard to case, and a sale price is rounded to the cent.

#include "PluSaleEditor.h"

namespace Tec1350 {
const PluSaleSpec& PluSaleList();
} // namespace Tec1350
