#pragma once
// The 1350's name list screens TfrmEcrPrgTec1350Financial (the 77 financial
// report lines, one name each) and TfrmEcrPrgTec1350PrtLine (print line
// rows 1 to 25: row 6 unused, row 7 in layout A, rows 8 and 22 in layout B,
// rows 17 and 24 in layout D; 32 descriptors), both of 8 characters, on the
// shared name editor (PrintLineNames.h).

#include "PrintLineNames.h"

namespace Tec1350 {
const PrintLineSpec& FinancialNames();
const PrintLineSpec& PrintLineNames();
} // namespace Tec1350

void RegisterTec1350NameScreens();
