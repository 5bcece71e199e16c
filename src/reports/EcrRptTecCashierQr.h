#pragma once
// The printed cashier report. For every cashier of the poll a heading line
// (framed: code, upper and lower half of the name, bold and underlined) and
// then 93 total lines in a fixed order, each showing its caption, amount and
// count (see EcrRptQrLines.h); Zero Skip leaves out a line whose shown values
// are all null or 0. The page header shows the register number ("Register
// No:", the poll row's "Misc Info 3"), the polled registers and the
// consolidation markers.

#include "EcrRptQr.h"

class TQrEcrRptTecCashier : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecCashier(tEcrRpt& owner);
};
