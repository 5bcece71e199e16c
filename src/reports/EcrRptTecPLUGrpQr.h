#pragma once
// The printed PLU group report: a line per group row (code, the name stored
// with it, amount and item count) and the summary "TOTALS" of the amounts
// and item counts. Report totals and reset counters are not printed; Zero
// Skip leaves out a line whose item count and amount are both null or 0.

#include "EcrRptQr.h"

class TQrEcrRptTecPLUGrp : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecPLUGrp(tEcrRpt& owner);
    ReportBand* QRBand1 = nullptr; // the summary
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};
