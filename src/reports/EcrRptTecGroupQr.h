#pragma once
// The printed group report: a line per group and major group row ("GP Code"
// or "MGP Code", the code, "GS", amount and count) and the summary "Total"
// of the amounts and counts. Group totals and register lines stay in the
// table for consolidation; Zero Skip leaves out a line whose amount and
// count are both null or 0.

#include "EcrRptQr.h"

class TQrEcrRptTecGroup : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecGroup(tEcrRpt& owner);
    ReportBand* QRBand1 = nullptr; // the summary
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};
