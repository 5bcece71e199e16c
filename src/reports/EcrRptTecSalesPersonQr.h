#pragma once
// The printed salesperson report. Each row prints at most one line, by its
// "Data Type": 0 the salesperson's code and name (from the model's
// salesperson program, the row numbered by the code, else "Undefined") and
// under it the GS line; 1 the NS line, 2 "NS with Tax", 3 RTN. Reset
// counters do not print; Zero Skip leaves out a total line whose amount and
// item count are both null or 0.

#include "EcrRptQr.h"

class TQrEcrRptTecSalesperson : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecSalesperson(tEcrRpt& owner);
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};
