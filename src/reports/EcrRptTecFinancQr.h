#pragma once
// The printed financial report: the poll's one financial row as 100 total
// lines in a fixed order, the first on the detail band, each showing its
// caption, amount and count (see EcrRptQrLines.h). Zero Skip leaves out a
// line whose tested values are all null or 0: as a rule those it shows, but
// "FOOD STAMP ID" also tests its count (which it does not show), and "CORR"
// and the currency lines their amounts only. The page header shows the
// register number ("Reg No:", the poll row's "Misc Info 3"), the polled
// registers and the consolidation markers.

#include "EcrRptQr.h"

class TQrEcrRptTecFinanc : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecFinanc(tEcrRpt& owner);
};
