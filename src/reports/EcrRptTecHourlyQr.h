#pragma once
// The printed hourly report: a line per row, the time slot, its sales
// amount, item count and customer count. Zero Skip leaves out a line whose
// item count is null or 0 (so a reset-counter row prints only without it,
// as a line without values).

#include "EcrRptQr.h"

class TQrEcrRptTecHourly : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecHourly(tEcrRpt& owner);
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};
