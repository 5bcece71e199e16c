/*
 * Describes the 1350's print forms for the shared print-form registry. Most forms are rows of
 * kForms, each a class name, title, heading kind and column string that the shared makers turn
 * into a report. The tax table starts from the shared heading of kTaxForm and gets its bands laid
 * out here: two columns of seven caption and value pairs, then the numbered pool entries in
 * columns of twelve to the right. RegisterTec1350PrintForms adds both kinds.
 */
#include "EcrPrgTec1350Qr.h"

#include "EcrPrgTec1350Tax.h"
#include "EcrPrgTecQr.h"
#include "PrgPrintFormMakers.h"

namespace EcrPrgTec1350Qr {

using H = PrgPrintHeading;

// Columns: "Heading" prints the field of that name, "Heading=Field" another;
// a card's "|" starts its next line.
const PrgPrintFormRow kForms[] = {
    {"TFrmEcrPrgTec1350CashQr", "Cash Key Price", H::PageHeader, "Page:", "Cash 1;Cash 2;Cash 3", false, false,
     false},
    {"TFrmEcrPrgTec1350CaTaxQr", "Canada Tax", H::PageHeader, "Page:", "Taxable Amount", false, false, false},
    {"TFrmEcrPrgTec1350ClerkQr", "Clerk", H::PageHeader, "Page:", "Code=Number;Name", false, false, false},
    {"TFrmEcrPrgTec1350DateTimeQr", "Date/Time", H::PageHeader, "Page:", "Year;Month;Day;Hour;Minute", false, false,
     false},
    {"TFrmEcrPrgTec1350DPQr", "Department", H::PageHeader, "Page:",
     "Code;Preset DP;Hash DP=HASH DP;TXBL1 DP;Profit Rate|"
     "Name;Singlr Item=Single Item;Food Stampable/GST TXBL;TXBL2 DP;LC|"
     "Price;Neg DP=Negative DP;TXBL3 DP;GP",
     false, true, false, 0, true},
    {"TFrmEcrPrgTec1350FinancialQr", "Financial Name", H::PageHeader, "Page:", "Number;Name", false, false, false},
    {"TFrmEcrPrgTec1350FrCurQr", "Foreign Currency", H::PageHeader, "Page:", "Number;Rate", false, false, false},
    {"TFrmEcrPrgTec1350GPQr", "Group", H::PageHeader, "Page:", "Code;Name", false, false, false},
    {"TFrmEcrPrgTec1350HrRangeQr", "Hourly Range", H::PageHeader, "Page:", "Number;Time", false, false, false},
    {"TFrmEcrPrgTec1350OtherQr", "Other", H::PageHeader, "Page:",
     "ALDP;AL/TL;Check;Chg;Misc;CPN;Food Stamp;Reg No;VCPN;Drawer Warning*1.5=Drawer Wrng;GST Rate", false, true, false},
    {"TfrmEcrPrgTec1350PLUQr", "PLU", H::TitleBand, "Page:",
     "Code;Name*2;Price;Linked Department*1.7=Link Dept;Preset;Split Price;Split Price Qn*1.3", false, false, false},
    {"TFrmEcrPrgTec1350PrctRateQr", "Percent Rate", H::PageHeader, "Page:", "Number;Rate", false, false, false},
    {"TFrmEcrPrgTec1350PrtLineQr", "Print Line Name", H::PageHeader, "Page:", "Number;Name", false, false, false},
    {"TFrmEcrPrgTec1350StrComMsgQr", "Store Commercial Message", H::PageHeader, "Page:", "Number;Message*3", false,
     false, false},
    {"TFrmEcrPrgTec1350SystemOptQr", "System Options", H::PageHeader, "Page:",
     "Number;Bit1;Bit2;Bit3;Bit4;Bit5;Bit6;Bit7;Bit8", false, false, false},
};

// Its column string is empty: only the title and heading come from the shared maker, and
// CreateTec1350TaxForm adds the bands.
const PrgPrintFormRow kTaxForm{"TFrmEcrPrgTec1350TaxQr", "Tax Table", H::PageHeader, "Page:", "", false, true, false};

constexpr double kLine = 5.0; // one line of Arial 10, in millimetres
// Pool entries per column, which also sets the detail band's height.
constexpr int kPoolLines = 12;

// A caption and its value; the three flags "Tax 1A" to "Tax 3A" are not printed.
struct TaxPair {
    const char* Caption;
    const char* Field;
};
// Each array holds seven pairs, the size addPairs takes; a caption may differ from its field, as
// "Tax 1% Rate" printing "Tax 1 % Rate".
const TaxPair kLeft[] = {
    {"Tax 2A Start", "Tax 2A Start"}, {"Tax 3A Start", "Tax 3A Start"},       {"Tax 1A End", "Tax 1A End"},
    {"Tax 1B Cycle", "Tax 1B Cycle"}, {"Tax 1B Increase", "Tax 1B Increase"}, {"Tax 1% Rate", "Tax 1 % Rate"},
    {"Tax 2A End", "Tax 2A End"},
};
const TaxPair kMiddle[] = {
    {"Tax 2B Cycle", "Tax 2B Cycle"}, {"Tax 2B Increase", "Tax 2B Increase"}, {"Tax 2% Rate", "Tax 2 % Rate"},
    {"Tax 3A End", "Tax 3A End"},     {"Tax 3B Cycle", "Tax 3B Cycle"},       {"Tax 3B Increase", "Tax 3B Increase"},
    {"Tax 3% Rate", "Tax 3 % Rate"},
};

void addPairs(ReportBand* band, const TaxPair (&pairs)[7], double left, double valueLeft, double width)
{
    for (int line = 0; line < 7; ++line) {
        const QString field = QLatin1String(pairs[line].Field);
        band->AddLabel(QStringLiteral("lbl") + field, QLatin1String(pairs[line].Caption), left, line * kLine)
            .SetWidth(valueLeft - left)
            .SetBold();
        band->AddField(QStringLiteral("fld") + field, field, valueLeft, line * kLine).SetWidth(width);
    }
}

} // namespace EcrPrgTec1350Qr

std::unique_ptr<Report> CreateTec1350TaxForm(ReportDataSource* data)
{
    using namespace EcrPrgTec1350Qr;
    std::unique_ptr<Report> r = CreatePrgPrintHeaded(kTaxForm, data);
    constexpr double poolLeft = 124;
    // The width right of x 124 is split into six equal columns; six columns of twelve lines hold
    // entries 1 to 72.
    const double poolWidth = (r->BandWidth() - poolLeft) / 6;
    ReportBand* heads = r->AddBand(BandKind::ColumnHeader, QStringLiteral("Headings"), kLine + 2);
    heads->AddLabel(QStringLiteral("lblData"), QStringLiteral("Data #"), poolLeft, 1).SetBold();
    // Twelve lines plus 3 mm, room for the pool's twelve lines; the pairs use seven.
    ReportBand* detail = r->AddBand(BandKind::Detail, QStringLiteral("Detail"), kPoolLines * kLine + 3);
    // Left pairs: captions 0 to 34 mm, values 34 to 56; middle pairs: captions 60 to 94, values 94
    // to 116, clear of the pool at 124.
    addPairs(detail, kLeft, 0, 34, 22);
    addPairs(detail, kMiddle, 60, 94, 22);
    // Column c holds the entries 12(c - 1) + 1 to 12c, each after its number.
    for (int n = 1; n <= Tec1350::kTaxEntries; ++n) {
        const int column = (n - 1) / kPoolLines, line = (n - 1) % kPoolLines;
        const double left = poolLeft + column * poolWidth;
        const QString number = QString::number(n);
        // An 8 mm number label, then the field 1 mm narrower than the rest of the column, leaving
        // a gap before the next column.
        detail->AddLabel(QStringLiteral("lblData") + number, number, left, line * kLine).SetWidth(8);
        detail->AddField(QStringLiteral("fldData") + number, QStringLiteral("Data") + number, left + 8, line * kLine)
            .SetWidth(poolWidth - 9);
    }
    return r;
}

void RegisterTec1350PrintForms()
{
    RegisterPrgPrintForms(EcrPrgTec1350Qr::kForms);
    // The tax form is not in kForms, so it is registered apart under its class name with its own
    // maker.
    RegisterPrgPrintFormMaker(QLatin1String(EcrPrgTec1350Qr::kTaxForm.ClassName), CreateTec1350TaxForm);
}
