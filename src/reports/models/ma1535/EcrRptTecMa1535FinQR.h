#pragma once
// The printed financial and cashier reports of the MA 1535.
//
// TQrEcrRptTECMa1535Fin prints the poll's one financial row as 87 lines,
// TQrEcrRptTECMa1535Cashier each cashier's row as a framed line with the
// cashier's number and name and 70 lines. A line is a caption, a count and
// an amount (the fields' display text). Each decides for itself under Zero
// Skip: it is left out when its tested fields (as a rule the ones it shows,
// the amount first) are all null or exactly 0, so a difference of 0.75
// prints. Captions of lines with an item number come from the model's
// "Financial Report Items" program (tblDesc: "ItemNumber", "Caption") when
// its row has a caption; otherwise the form's own caption stays. The
// "TXBL TL" lines show "$" and the taxable total with tax less its tax
// ("$100"); the cashier's "EX CUS" line has no value and never prints under
// Zero Skip.

#include "EcrRptQr.h"

#include <memory>
#include <span>

struct Ma1535TotalLine {
    const char* Caption;
    const char* Count = nullptr;
    const char* Amount = nullptr;
    int Item = 0;                // 0: the caption is fixed
    const char* Test = nullptr;  // the one field tested, when not those shown
    bool Taxable = false;        // "$" and Test less Amount, in the amount column
};

// What the two forms share: the page, the lines and their captions.
class TQrEcrRptTecMa1535Totals : public TQrEcrRpt {
protected:
    // The page header with a fixed title, or (nullptr) the report's name.
    TQrEcrRptTecMa1535Totals(tEcrRpt& owner, const char* title);
    // The lines, each a child band chained after `parent`.
    void AddLines(ReportBand& parent, std::span<const Ma1535TotalLine> lines);
    // Makes `band` print `line`.
    void SetUpLine(ReportBand& band, const Ma1535TotalLine& line, double amountLeft = 120.6);

private:
    std::unique_ptr<TableCursor> m_captions;
};

class TQrEcrRptTECMa1535Fin : public TQrEcrRptTecMa1535Totals {
public:
    explicit TQrEcrRptTECMa1535Fin(tEcrRpt& owner);
};

class TQrEcrRptTECMa1535Cashier : public TQrEcrRptTecMa1535Totals {
public:
    explicit TQrEcrRptTECMa1535Cashier(tEcrRpt& owner);
};

// The lines of the two forms, in print order.
std::span<const Ma1535TotalLine> Ma1535FinancialLines();
std::span<const Ma1535TotalLine> Ma1535CashierLines();
