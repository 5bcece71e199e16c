#pragma once
// The printed credit card report: a line per company row (code, the name of
// the model's credit card name program row numbered by the code, else
// "Undefined", amount and count) and the summary "Total". A row without a
// code (the reset counter) or of code 0 never prints; Zero Skip leaves out a
// line whose count is null or 0, whatever its amount.

#include "EcrRptQr.h"

class TQrEcrRptTecCrdtCard : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecCrdtCard(tEcrRpt& owner);
    ReportBand* SummaryBand1 = nullptr;
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};
