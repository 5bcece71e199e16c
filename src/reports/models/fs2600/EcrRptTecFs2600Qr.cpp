/*
 * Builds the FS 2600 cashier, financial and media report forms from tables of total lines, and
 * registers each under its class name. One table, kLines, holds the lines that the financial and
 * cashier forms share, each marked with the form or forms it belongs to. financialLines and
 * cashierLines filter that table and fit it to their form; each result is built once into a static
 * vector, which the Fs2600*Lines functions hand out as spans. Each form's constructor sets its
 * title and polled register row through the common base, adds column heads, then lays out its
 * lines on DetailBand1.
 */
#include "models/fs2600/EcrRptTecFs2600Qr.h"
#include "models/fs2600/EcrRptTecFs2600PluQr.h"
#include "models/fs2600/EcrRptTecFs2600ClockQr.h"
#include "models/fs2600/EcrRptTecFs2600ComboQr.h"

#include "EcrReportForms.h"
#include "EcrRptTec.h"
#include "ReportData.h"
#include "SysFormat.h"
#include "SysUtils.h"

#include <vector>
#include <cmath>

namespace Fs2600Forms {
namespace {

// Where a line belongs: the financial form, the cashier form or both.
enum Forms : uint8_t { Fin = 1, Cashier = 2, Both = 3 };

// One line of the shared table. In is a bit set, so Both (3) passes the test of either form, while
// Fin or Cashier passes only its own.
struct Line {
    Forms In;
    TotalLine L; // band, height and tests as on the financial form
};

constexpr CountColumn I = CountColumn::Item;
constexpr CountColumn C = CountColumn::Counter;

// The financial form's lines after "GT" and "NET GT", and the cashier's
// lines before "CLK CHG", in print order.
const Line kLines[] = {
    {Both, {"ChildBand2", "GS", "GS", AmtCnt, I}},
    {Both, {"ChildBand3", "%I (%+)", "Prct1", AmtCnt}},
    {Both, {"ChildBand4", "%II (%+)", "Prct2", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand5", "NS (without tax)", "NS", AmtCnt, I}},
    {Both, {"ChildBand6", "TAX 1", "Tax01", Amt}},
    {Both, {"ChildBand7", "TAX 2", "Tax02", Amt, C, 0, 0, 8.5}},
    {Both, {"ChildBand8", "TAX 3", "Tax03", Amt}},
    {Both, {"ChildBand9", "TAX 4", "Tax04", Amt}},
    {Both, {"ChildBand10", "TAX 5 (manual)", "Tax05", Amt}},
    {Both, {"ChildBand11", "NS (with tax)", "NS tax", AmtCnt, I}},
    {Both, {"ChildBand12", "CHG TIP", "Chg Tip", AmtCnt}},
    {Both, {"ChildBand13", "HASH DP TL", "Hash", AmtCnt, I}},
    {Both, {"ChildBand14", "-HASH DP", "Neg Hash", AmtCnt, I}},
    {Both, {"ChildBand15", "%I ST(%-)", "ST01", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand16", "%II ST(%-)", "ST02", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand17", "%3 ST(%-)", "ST03", AmtCnt, C, 0, 0, 9.0}},
    {Both, {"ChildBand18", "%4 ST(%-)", "ST04", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand19", "%5 ST(%-)", "ST05", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand20", "%6 ST(%-)", "ST06", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand21", "%7 ST(%-)", "ST07", AmtCnt, C, 0, 0, 8.5}},
    {Both, {"ChildBand22", "%8 ST(%-)", "ST08", AmtCnt}},
    {Both, {"ChildBand23", "DOLL DISC", "DolDisc", AmtCnt}},
    {Both, {"ChildBand24", "COMBO DISC", "Combo Disc", Amt}},
    {Both, {"ChildBand25", "GRATUITY", "Grat", AmtCnt}},
    {Both, {"ChildBand26", "MEDIA TL", "Media", AmtCnt}},
    {Both, {"ChildBand28", "OPEN TABLE", "Open Tbl", AmtCnt}},
    {Both, {"ChildBand29", "CASH TL", "Cash", AmtCnt}},
    {Both, {"ChildBand30", "CHECK TL", "Check", AmtCnt}},
    {Both, {"ChildBand31", "Chg TL", "Chg", AmtCnt}},
    {Both, {"ChildBand32", "MISC TL", "Misc", AmtCnt}},
    {Both, {"ChildBand33", "CPN TL", "CPN", AmtCnt}},
    {Both, {"ChildBand34", "CREDIT1 TL", "Credit01", AmtCnt}},
    {Both, {"ChildBand35", "CREDIT2 TL", "Credit02", AmtCnt}},
    {Both, {"ChildBand36", "CREDIT3 TL", "Credit03", AmtCnt}},
    {Both, {"ChildBand37", "CREDIT4 TL", "Credit04", AmtCnt}},
    {Both, {"ChildBand38", "CREDIT5 TL", "Credit05", AmtCnt}},
    {Both, {"ChildBand39", "R/A", "RA", AmtCnt}},
    {Both, {"ChildBand40", "PO", "PO", AmtCnt}},
    {Both, {"ChildBand41", "LOAN", "Loan", Amt}},
    {Both, {"ChildBand42", "PICK UP", "Pickup", AmtCnt}},
    {Both, {"ChildBand43", "CASH ID", "Cash Id", Amt}},
    {Both, {"ChildBand44", "CHECK ID", "Check Id", AmtCnt}},
    {Both, {"ChildBand45", "Chg ID", "Chg Id", AmtCnt}},
    {Both, {"ChildBand46", "MISC ID", "Misc Id", AmtCnt}},
    {Both, {"ChildBand47", "CPN ID", "CPN Id", AmtCnt}},
    {Both, {"ChildBand48", "CREDIT1 ID", "Crdt Id01", AmtCnt}},
    {Both, {"ChildBand49", "CREDIT2 ID", "Crdt Id02", AmtCnt}},
    {Both, {"ChildBand50", "CREDIT3 ID", "Crdt Id03", AmtCnt}},
    {Both, {"ChildBand51", "CREDIT4 ID", "Crdt Id04", AmtCnt}},
    {Both, {"ChildBand52", "CREDIT5 ID", "Crdt Id05", AmtCnt}},
    {Both, {"ChildBand53", "CORR", "Corr", AmtCnt}},
    {Both, {"ChildBand54", "VOID", "Void", AmtCnt}},
    {Both, {"ChildBand55", "MISC VOID", "Misc Vd", AmtCnt}},
    {Both, {"ChildBand56", "ALL VOID", "All Vd", AmtCnt}},
    {Both, {"ChildBand57", "%1 ITM (%-)", "Prct Itm01", AmtCnt}},
    {Both, {"ChildBand58", "%2 ITM (%-)", "Prct Itm02", AmtCnt}},
    {Both, {"ChildBand59", "%3 ITM (%-)", "Prct Itm03", AmtCnt}},
    {Both, {"ChildBand60", "%4 ITM (%-)", "Prct Itm04", AmtCnt}},
    {Both, {"ChildBand61", "%5 ITM (%-)", "Prct Itm05", AmtCnt}},
    {Both, {"ChildBand62", "%6 ITM (%-)", "Prct Itm06", AmtCnt}},
    {Both, {"ChildBand63", "%7 ITM (%-)", "Prct Itm07", AmtCnt}},
    {Both, {"ChildBand64", "%8 ITM (%-)", "Prct Itm08", AmtCnt}},
    {Both, {"ChildBand65", "DOLL DISC ITM", "DolDisc Itm", AmtCnt}},
    {Both, {"ChildBand66", "-DP TL", "Neg DP", AmtCnt, I}},
    {Both, {"ChildBand67", "-TAX", "Neg Tax", Amt}},
    {Both, {"ChildBand68", "-Sales", "Neg Sales", AmtCnt}},
    {Both, {"ChildBand69", "REGI. MINUS", "Reg Minus", AmtCnt}},
    {Both, {"ChildBand70", "TXBL TL1", "TXBL01", Amt}},
    {Both, {"ChildBand71", "TXBL TL2", "TXBL02", Amt}},
    {Both, {"ChildBand72", "TXBL TL3", "TXBL03", Amt}},
    {Both, {"ChildBand73", "TXBL TL4", "TXBL04", Amt}},
    {Both, {"ChildBand74", "SI1 TL", "SI1", AmtCnt}},
    {Both, {"ChildBand75", "SI2 TL", "SI2", AmtCnt}},
    {Both, {"ChildBand76", "EX CUS", "EX CUS", Cnt}},
    {Both, {"ChildBand77", "EX1", "EX01", Amt}},
    {Both, {"ChildBand78", "EX2", "EX02", Amt}},
    {Both, {"ChildBand79", "EX3", "EX03", Amt}},
    {Both, {"ChildBand80", "EX4", "EX04", Amt}},
    {Both, {"ChildBand81", "GUEST", "Guest", Cnt}},
    // The financial form's foreign currency lines go by their amount alone.
    {Both, {"ChildBand82", "CUR1", "Cur01", AmtCnt, C, Amt}},
    {Both, {"ChildBand83", "CUR2", "Cur02", AmtCnt, C, Amt}},
    {Both, {"ChildBand84", "CUR3", "Cur03", AmtCnt, C, Amt}},
    {Both, {"ChildBand85", "CUR4", "Cur04", AmtCnt, C, Amt}},
    {Both, {"ChildBand86", "CUR5", "Cur05", AmtCnt, C, Amt}},
    {Both, {"ChildBand87", "SP ROUND for Foreign Cur.", "SP Round", Amt}},
    {Both, {"ChildBand88", "COMBO", "Combo", AmtCnt}},
    {Both, {"ChildBand89", "NS ITEM/CUS", "NS Item/Cus", Cnt, I, 0, 158.8}},
    {Both, {"ChildBand90", "NS WO TAX/CUS", "NSwoTx/Cus", Amt}},
    {Both, {"ChildBand91", "NS CTR", "NS TL", Cnt}},
    {Both, {"ChildBand92", "TRAY CTR", "Tray", Cnt}},
    {Fin, {"ChildBand93", "RESET CTR", "Reset", Cnt}},
    {Cashier, {"ChildBand93", "TIP PERCENTAGE", "Srvc Adjt", Amt}},
    {Both, {"ChildBand96", "TIP PAID", "Tip Pd", AmtCnt}},
    {Both, {"ChildBand97", "EAT IN", "EatIn", AmtCnt, I}},
    {Both, {"ChildBand98", "TAKE OUT", "TakeOut", AmtCnt, I}},
};

// The cashier form's first eight line bands keep the names of its design.
const char* const kCashierBands[] = {"QRChildBand2", "QRChildBand3", "QRChildBand4", "QRChildBand5",
                                     "QRChildBand6", "QRChildBand7", "QRChildBand8", "QRChildBand9"};

// GT on DetailBand1 and NET GT on ChildBand1 come first, then every line with the Fin bit in table
// order. That is all of kLines except "TIP PERCENTAGE", which shares ChildBand93 with "RESET CTR"
// so that each form fills that band with its own line.
std::vector<TotalLine> financialLines()
{
    std::vector<TotalLine> out{{"DetailBand1", "GT", "GT", Amt},
                               {"ChildBand1", "NET GT", "Net GT", Amt, C, 0, 0, 6.4}};
    for (const Line& l : kLines)
        if (l.In & Fin)
            out.push_back(l.L);
    return out;
}

// Takes every line with the Cashier bit, which drops "RESET CTR" and keeps "TIP PERCENTAGE", then
// adds "CLK CHG" last.
std::vector<TotalLine> cashierLines()
{
    std::vector<TotalLine> out;
    for (const Line& l : kLines) {
        if (!(l.In & Cashier))
            continue;
        TotalLine line = l.L;
        line.Height = 0; // every cashier line has the layout's height
        line.Tests = 0;  // and tests what it shows
        const size_t n = out.size();
        // Renaming goes by place on the cashier form. For example, "GS" at place 0 gets
        // QRChildBand2, "TAX 4" at place 7 gets QRChildBand9, and "TAX 5 (manual)" at place 8
        // keeps ChildBand10.
        if (n < std::size(kCashierBands))
            line.Band = kCashierBands[n];
        // Only these two lines move their counter to 63.5; the others keep the value from kLines.
        if (n == 1 || n == 2) // "%I (%+)" and "%II (%+)"
            line.CountLeft = 63.5;
        out.push_back(line);
    }
    // ChildBand27 is free here because kLines skips that band number; the financial form never
    // gets this line.
    out.push_back({"ChildBand27", "CLK CHG", "Clk Chg", AmtCnt});
    return out;
}

// The media form's own list, not drawn from kLines. Its band numbers jump from ChildBand20 to
// ChildBand23.
const TotalLine kMediaLines[] = {
    {"DetailBand1", "MEDIA TL", "Media", AmtCnt},   {"ChildBand1", "CASH TL", "Cash", AmtCnt},
    {"ChildBand2", "CHECK TL", "Check", AmtCnt},    {"ChildBand3", "CHG TL", "Chg", AmtCnt},
    {"ChildBand4", "MISC TL", "Misc", AmtCnt},      {"ChildBand5", "CPN TL", "CPN", AmtCnt},
    {"ChildBand6", "CREDIT1 TL", "Credit01", AmtCnt}, {"ChildBand7", "CREDIT2 TL", "Credit02", AmtCnt},
    {"ChildBand8", "CREDIT3 TL", "Credit03", AmtCnt}, {"ChildBand9", "CREDIT4 TL", "Credit04", AmtCnt},
    {"ChildBand10", "CREDIT5 TL", "Credit05", AmtCnt}, {"ChildBand11", "CASH ID", "Cash Id", Amt},
    {"ChildBand12", "CHECK ID", "Check Id", AmtCnt}, {"ChildBand13", "CHG ID", "Chg Id", AmtCnt},
    {"ChildBand14", "MISC ID", "Misc Id", AmtCnt},  {"ChildBand15", "CPN ID", "CPN Id", AmtCnt},
    {"ChildBand16", "CREDIT1 ID", "Crdt Id01", AmtCnt}, {"ChildBand17", "CREDIT2 ID", "Crdt Id02", AmtCnt},
    {"ChildBand18", "CREDIT3 ID", "Crdt Id03", AmtCnt}, {"ChildBand19", "CREDIT4 ID", "Crdt Id04", AmtCnt},
    {"ChildBand20", "CREDIT5 ID", "Crdt Id05", AmtCnt}, {"ChildBand23", "CUR1", "Cur01", AmtCnt},
    {"ChildBand24", "CUR2", "Cur02", AmtCnt},       {"ChildBand25", "CUR3", "Cur03", AmtCnt},
    {"ChildBand26", "CUR4", "Cur04", AmtCnt},       {"ChildBand27", "CUR5", "Cur05", AmtCnt},
};

// Fields not named keep TotalLayout's defaults; the financial form passes an empty layout and so
// uses all of them.
constexpr TotalLayout kCashierLayout{.AmountRight = 128.3, .LineHeight = 5.3};
constexpr TotalLayout kMediaLayout{.CaptionLeft = 6.3, .CounterLeft = 69.8, .AmountRight = 128.3};

// The first line on DetailBand1, the others chained after it.
void addLines(TQrEcrRpt& form, std::span<const TotalLine> lines, const TotalLayout& layout)
{
    // lines must not be empty, since front() is read; both lists passed here start with a fixed
    // line.
    SetUpTotalLine(form, *form.DetailBand1, lines.front(), layout);
    AddTotalLines(form, *form.DetailBand1, lines.subspan(1), layout);
}

} // namespace
} // namespace Fs2600Forms

std::span<const TotalLine> Fs2600CashierLines()
{
    // Built on the first call only, with the thread-safe initialisation C++ gives function
    // statics. The span points into this vector, which lives until the program ends.
    static const std::vector<TotalLine> lines = Fs2600Forms::cashierLines();
    return lines;
}

std::span<const TotalLine> Fs2600FinancialLines()
{
    static const std::vector<TotalLine> lines = Fs2600Forms::financialLines();
    return lines;
}

std::span<const TotalLine> Fs2600MediaLines()
{
    // A span straight over the constant array, with nothing built per call.
    return Fs2600Forms::kMediaLines;
}

// Every FS 2600 form starts with its title and a framed polled register row, whose caption each
// form passes in.
TQrEcrRptTecFs2600::TQrEcrRptTecFs2600(tEcrRpt& owner, const char* title, const char* regCaption) : TQrEcrRpt(owner)
{
    SetTitle(QLatin1String(title));
    AddPolledRegisterRow({.RegCaption = regCaption, .Framed = true});
}

TQrEcrRptTecFs2600Cashier::TQrEcrRptTecFs2600Cashier(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Cashier Report", "Reg No:")
{
    AddColumnHeads({{"Counter", 61.4}, {"Amount", 115.4}, {"Item", 160.9}});
    ColumnHeaderBand1->SetHeight(11.4);
    ColumnHeaderBand1->SetFrame(FrameAll);
    AddCashierHeading(*this);
    // Unlike the financial and media forms, the cashier form gives its whole list to AddTotalLines
    // instead of first setting a line up on DetailBand1 itself.
    AddTotalLines(*this, *DetailBand1, Fs2600CashierLines(), Fs2600Forms::kCashierLayout);
}

TQrEcrRptTecFs2600Financial::TQrEcrRptTecFs2600Financial(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Financial Report", "Reg. No.")
{
    AddTotalColumnHeader(*this, 11.4);
    Fs2600Forms::addLines(*this, Fs2600FinancialLines(), {});
}

TQrEcrRptTecFs2600Media::TQrEcrRptTecFs2600Media(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "Media Sales Report", "Reg. No:")
{
    // Only counter and amount heads are added; the counter head sits at 69.8, the same place as
    // kMediaLayout's counter column.
    AddColumnHeads({{"Counter", 69.8}, {"Amount", 114.3}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    Fs2600Forms::addLines(*this, Fs2600MediaLines(), Fs2600Forms::kMediaLayout);
}

void RegisterTecFs2600Forms()
{
    // Maps each name to MakeFs2600Form for the class of the same name.
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600Cashier"), &MakeFs2600Form<TQrEcrRptTecFs2600Cashier>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600Financial"), &MakeFs2600Form<TQrEcrRptTecFs2600Financial>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600Media"), &MakeFs2600Form<TQrEcrRptTecFs2600Media>);
}
