#pragma once
// The printed PLU reports. A line per PLU row: code, name (the "PLU Name"
// of the model's PLU program table row whose "PLU Code" is the code, else
// "Undefined"), linked department, amount and item count, and the summary
// "Total" of the amounts and item counts. Zero Skip leaves out a line whose
// amount and item count are both null or 0.
//
// TQrEcrRptTecPLU also leaves out every line of code 0. TQrEcrRptTecPLUByDept
// prints the rows department by department ("Dept:" and the number), each
// department closed by its amount and item subtotals, which count the
// department's rows whether or not Zero Skip printed them.

#include "EcrRptQr.h"

class TQrEcrRptTecPLU : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecPLU(tEcrRpt& owner);
    ReportBand* SummaryBand1 = nullptr;
    virtual void DetailBand1BeforePrint(ReportBand& band, bool& printBand);

protected:
    // lblName for the current row; false when Zero Skip leaves it out.
    bool nameAndZeroSkip(ReportBand& band);
};

class TQrEcrRptTecPLUByDept : public TQrEcrRptTecPLU {
public:
    explicit TQrEcrRptTecPLUByDept(tEcrRpt& owner);
    ReportBand* qrDeptGroup = nullptr;
    ReportBand* qrDeptFooter = nullptr;
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand) override;
    void qrDeptGroupBeforePrint();
    void qrDeptFooterBeforePrint(ReportBand& band);

private:
    // The department's subtotals in ten-thousandths.
    int64_t m_subAmount = 0;
    int64_t m_subItems = 0;
};
