#pragma once
// The printed customer report: a line per customer row that holds an amount
// ("Data Type" 1): customer number, the name of the model's customer program
// row with that code (else "Undefined") and the amount. Zero Skip leaves out
// a customer whose amount is null or 0.

#include "EcrRptQr.h"

class TQrEcrRptTecCustomer : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecCustomer(tEcrRpt& owner);
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};
