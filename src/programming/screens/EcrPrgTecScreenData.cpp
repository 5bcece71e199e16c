// What the generic TEC program screens share: the range checks and numbered
// rows (EcrPrgTecChecks.h) and the system option captions
// (EcrPrgTecSystemOptCaptions.h). Their print forms are EcrPrgTecQr.cpp.

#include "EcrPrgTecChecks.h"
#include "EcrPrgTecSystemOptCaptions.h"

#include "ReportData.h"
#include "InputGuards.h"
#include "PrgCodec.h"
#include "PrgDescribed.h"

#include <algorithm>
#include <cmath>

// ==== EcrPrgTecChecks ====

qint64 Hundredths(double value)
{
    // Rounds to the nearest hundredth with halves away from zero, as std::llround does: 2.5 gives
    // 250 and -0.125 gives -13. The Min and Max of a FieldBounds are compared in these units, so a
    // Max of 9999 allows 99.99.
    return std::llround(value * 100.0);
}

// Checks run in the span's order, and the first whose value lies outside Min to Max (both ends
// allowed) is returned as a pointer into the span. The result is null when every check passes or
// the span is empty. With blankPasses, a null field or a field of only spaces is not checked at
// all.
const FieldBounds* FirstFailedCheck(TableCursor& row, std::span<const FieldBounds> checks, bool blankPasses)
{
    for (const FieldBounds& c : checks) {
        const TableField& f = row.FieldByName(QLatin1String(c.Field));
        if (blankPasses && (f.IsNull() || f.AsString().trimmed().isEmpty()))
            continue;
        // The value is compared in hundredths, so 100.004 reads as 10000 and passes a Max of
        // 10000.
        const qint64 v = Hundredths(f.AsFloat());
        if (v > c.Max || v < c.Min)
            return &c;
    }
    return nullptr;
}

// Meant for a check that FirstFailedCheck returned. The value is recomputed the same way; TooHigh
// is chosen when it is above Max, and TooLow otherwise.
QString FailedCheckMessage(TableCursor& row, const FieldBounds& check)
{
    const qint64 v = Hundredths(row.FieldByName(QLatin1String(check.Field)).AsFloat());
    return QLatin1String(v > check.Max ? check.TooHigh : check.TooLow);
}

// The same as the overloads below with the field "Number".
bool FindNumberedRow(TableCursor& table, int n)
{
    return FindNumberedRow(table, n, QStringLiteral("Number"));
}

void EditNumberedRow(TableCursor& table, int n)
{
    EditNumberedRow(table, n, QStringLiteral("Number"));
}

bool FindNumberedRow(TableCursor& table, int n, const QString& numberField)
{
    // By the field, not the key: a received table need not be keyed on it.
    return table.Locate(numberField, {n});
}

// Either way, the cursor ends on a row numbered n in edit or append state. An existing row is
// edited; otherwise a new row is appended and only its number field is set here. The caller posts
// or cancels it.
void EditNumberedRow(TableCursor& table, int n, const QString& numberField)
{
    if (FindNumberedRow(table, n, numberField)) {
        table.Edit();
        return;
    }
    table.Append();
    table.FieldByName(numberField).SetAsInteger(n);
}

namespace EcrPrgTecChecks {

// The record field of that column (found without regard to case) and the
// program's described type; null when the record is not described or does
// not hold the column.
const PrgField* recordField(tEcrPrg* prg, const QString& column, tEcrPrgTecDescribed** described)
{
    // Only a program of the described type whose layout is done has record fields; any other
    // program gets null, and so does a null pointer, since dynamic_cast of null gives null.
    auto* d = dynamic_cast<tEcrPrgTecDescribed*>(prg);
    if (!d || !d->Desc().LaidOut())
        return nullptr;
    // Fields are searched in the description's order. A field whose codec is not found, or that
    // takes no bytes, is skipped and never matches. The first name equal to the column, ignoring
    // case, wins, so "amount" finds "Amount". `described` is written only when a field is
    // returned.
    for (const PrgField& f : d->Desc().Fields) {
        const PrgCodec* codec = FindPrgCodec(f.Codec);
        if (codec && PrgFieldBytes(f, *codec) > 0 && column.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0) {
            *described = d;
            return &f;
        }
    }
    return nullptr;
}

bool isNumberColumn(FieldType t)
{
    // Only these four types are rounded by PrgRecord::Round; text, date and any other columns are
    // left as typed.
    return t == FieldType::Short || t == FieldType::Long || t == FieldType::Number || t == FieldType::Money;
}

} // namespace EcrPrgTecChecks

std::optional<QString> PrgRecord::Refusal(TableCursor& row, tEcrPrg* prg, const QString& field, const QString& label)
{
    // A program not of the described type accepts every value. Otherwise RefusedValue decides: no
    // value means accepted, an empty text means the value is out of range, and any other text
    // holds the characters the register cannot code.
    auto* described = dynamic_cast<tEcrPrgTecDescribed*>(prg);
    const std::optional<QString> refused = described ? described->RefusedValue(row, field) : std::nullopt;
    if (!refused)
        return std::nullopt;
    if (refused->isEmpty())
        return described->OutOfRangeMessage(field, label);
    // The label names the control, and the refused characters appear as QuotedChars formats them.
    return QStringLiteral("%1 cannot hold %2: the register has no such character. Please change the text.")
        .arg(label, QuotedChars(*refused));
}

std::optional<QString> PrgRecord::FirstRefusal(TableCursor& row, tEcrPrg* prg)
{
    // Every column is tried in FieldNames order, with the column's own name as the label. The
    // first refusal's message is returned, and nullopt when all columns are accepted.
    for (const QString& name : row.FieldNames())
        if (std::optional<QString> message = Refusal(row, prg, name, name))
            return message;
    return std::nullopt;
}

void PrgRecord::Round(TableCursor& row, tEcrPrg* prg, const QString& field)
{
    tEcrPrgTecDescribed* d = nullptr;
    const PrgField* f = EcrPrgTecChecks::recordField(prg, field, &d);
    TableField* column = row.FindField(field);
    // No change unless the column is in the record, exists in the row, is not null and is a number
    // type.
    if (!f || !column || column->IsNull() || !EcrPrgTecChecks::isNumberColumn(column->DataType()))
        return;
    // The record's number of the value (its scale, halves to even), back
    // into the column.
    TEcrBlockBuf buf;
    // The record's field, the row's column, the row and the program are bound over a local scratch
    // buffer at offset 0. Number() gives the value as the record holds it, and SetNumber() puts
    // that number back into the column.
    const PrgFieldIO io{buf, 0, *f, *column, row, *d};
    io.SetNumber(io.Number());
}

int PrgRecord::TextWidth(tEcrPrg* prg, const QString& field)
{
    tEcrPrgTecDescribed* d = nullptr;
    const PrgField* f = EcrPrgTecChecks::recordField(prg, field, &d);
    // A text kept as its code (a choice) has no characters in the record.
    if (!f || f->Type != FieldType::Alpha || f->Choices)
        return 0;
    // FindPrgCodec cannot be null here, because recordField returns only fields whose codec it
    // found.
    return PrgFieldBytes(*f, *FindPrgCodec(f->Codec));
}

// ==== EcrPrgTecSystemOptCaptions ====

namespace EcrPrgTecSystemOptCaptions {

// One option's texts as the base table holds them; Bits[0] is bit 1's text, through Bits[7] for
// bit 8.
struct Entry {
    const char* Title;
    const char* Bits[8];
    const char* Default;
};

// The models a difference applies to.
constexpr int kFs1450 = 1;
// Each model has its own bit, so a Diff's Models can name several joined with "|".
constexpr int kMa1450 = 2;
// The base table's own model has no bit; SystemOptionTextsOf gives it 0, so no Diff applies to it.
constexpr int kMa1650 = 4;

// One text in which models differ from the FS 1650: item 0 the title, 1 to
// 8 the bits, 9 the default-settings text.
struct Diff {
    // The models whose texts this row replaces, as a set of the bits above.
    int Models;
    // The option number from 1, as in the titles; it indexes entry Option - 1.
    int Option;
    int Item;
    const char* Text;
};
// Item 0 selects the option's title.
constexpr int kTitle = 0;
// Item 9 selects the default-settings text; items 1 to 8 select Bits[Item - 1].
constexpr int kDefault = 9;

// The text of an unused bit, used in both tables and undefined after kDiffs.
#define V "Vacant"
// Stringizes n into the title: VACANT(12) gives "System Option 12 - Vacant", eight "Vacant" bits
// and "Default Bits - 0".
#define VACANT(n) {"System Option " #n " - Vacant", {V, V, V, V, V, V, V, V}, "Default Bits - 0"}

// Entry n - 1 is option n, as its titles read. SystemOptionTextsOf copies every entry before it
// lays the differences over them.
const Entry kFs1650[kSystemOptions] = {
    {"System Option 1 - Non-print Option I",
     {"Don't print Time (on Sale Receipt, Report, Program Receipt)",
      "Don't print Sale Item Count on each Sale Receipt",
      "Don't print Subtotal Amount by [SUB TOTAL] key on Receipt and Journal",
      "Don't print Taxable Total Amount by [TXBL TOTAL] key on Receipt and Journal",
      "Don't print Customer Count for each Department on Department Reports",
      "Don't print Sales % of each Department and Group, on Department and Group Reports", V,
      "Don't print Salesperson on Scale Receipt and Remote Slip"},
     "Default Bits - 4"},
    {"System Option 2 - Non-print Option II",
     {"Don't print Discount/%Discount Memory of Department", V, V, V, V, V, V, "This bit must remain unchecked"},
     "Default Bits - 1"},
    {"System Option 3 - Optional Function I",
     {"Round Up Fraction Rounding", "Discard Fraction Rounding",
      "[TXBL TOTAL] Key before finalizing a sale compulsory", "Credit Balance in REG mode allowed",
      "Drawer not open on taking Financial Reports", "Round up unit price on Split Package Pricing Fractions",
      "Manager Intervention for entering Negative Departments/PLU's in REG mode required",
      "Manager Intervention for finalizing Negative-balance Sales in REG mode required"},
     "Default Bits - 0"},
    {"System Option 4 - Optional Function II",
     {"Zero-skip in All Department and Department Group Reports", "Zero-skip in PLU Reports",
      "Zero-skip in Financial and Cashier Reports", V, "Display Cashier No. on Operator Display",
      "Display Menu Shift No. and Price Shift No. on Operator Display", V, V},
     "Default Bits - 2,3"},
    {"System Option 5 - Selective Itemizer Control",
     {"Display only SI 1 Total Amount on Receipt and Remote Slip on [SI1/TL] Depression",
      "[SI1/TL] Key before finalizing a sale compulsory", "SI 1 Function as Special Discount (%- function)",
      "SI 1 Function as Special Charge (%+ function)",
      "Display only SI 2 Total Amount on Receipt and Remote Slip on [SI2/TL] Depression",
      "[SI2/TL] Key before finalizing a sale compulsory", "SI 2 Function as Special Discount (%- function)",
      "SI 2 Function as Special Charge (%+ function)"},
     "Default Bits - 1,5"},
    {"System Option 6 - Remote Slip Printer Control",
     {"Remote Slip Print compulsory for any PB entry in REG or MGR mode",
      "Code No. Entry before [CHECK NO.] key compulsory", V, V,
      "Endorsment prints on Receipt/Journal Printer (instead of Remote Slip Printer)", "Don't print Date", V,
      "Double Slip print (instead of Single Slip print)"},
     "Default Bits - 1"},
    {"System Option 7 - Optional Function III",
     {"Display Message with scrolling display", "Display Message in the REG and MR modes",
      "Display Message during Signed-ON status", V, V,
      "Don't print Cashier Sign ON/OFF and Sign IN/OUT Receipts", "Open drawer on Sign ON/OFF by Cashier",
      "Media Pick Up Warning Tone Off"},
     "Default Bits - 1"},
    VACANT(8),
    {"System Option 9 - FS Option I",
     {"When pressing [TXBL TOTAL] key Display Amount excluding PB Amount",
      "Process memory of %+ applied Charge Tip after [SUBTOTAL]", "Call No. creation automatic",
      "Call No. Entry before any sales compulsory",
      "Guest No. Entry before Sale Finalization, Charge Tip and Tax Exemption compulsory",
      "Eat-in/Take-out Entry before Sale Finalization compulsory", "Eat-in feature as standard",
      "Take-out feature as standard"},
     "Default Bits - 0"},
    {"System Option 10 - FS Option II",
     {"Can use food stamps with Drive-through", "Menu Shift Function is One-time",
      "Partial Payment Operation at Check Track Entry Omissible", "Automatic Sign-OFF on Sale Finalization",
      "Don't print Chg on Remote Slip at Check Track Entry", V, V, V},
     "Default Bits - 2"},
    {"System Option 11 - Non-print Option III",
     {V, "Don't print Check No. Code in Endorsement", "Don't print Date/Time Line in Endorsement",
      "Don't print Sale Total Amount in Endorsement", V, V, V, V},
     "Default Bits - 0"},
    VACANT(12),
    VACANT(13),
    VACANT(14),
    VACANT(15),
    VACANT(16),
    VACANT(17),
    VACANT(18),
    {"System Option 19 - Validation",
     {"Multi-Validation (instead of Single-Validation)", "Don't print Date",
      "Don't print Consecutive No. (of Receipt)",
      "Print Sale Total Amount on Toal Validation (after [TXBL TOTAL] key) (instead of Taxable Total)",
      "Don't print Cashier Code", V, V, "Validation Function not Active"},
     "Default Bits - 0"},
    VACANT(20),
    {"System Option 21 - Tax Control I",
     {"Multiple Taxes printed on seperate lines (instead of one consolidated line)", V, V, V, V, V, V, V},
     "Default Bits - 0"},
    {"System Option 22 - Tax Control II",
     {"GST feature (instead of Food Stamp)", "Round Up GST fraction", "Discard GST fraction",
      "Print GST on Receipts", "Print PST and GST on seperate lines",
      "Sale amount subject to PST calculation excluding GST", V, V},
     "Default Bits - 4,5"},
    VACANT(23),
    VACANT(24),
    VACANT(25),
    VACANT(26),
    {"System Option 27 - Drawer Option",
     {"Draw-close Compulsory", "Drawer Warning Alarm Active", "Multiple Drawers Active",
      "Multi-drawer Control by Currency (instead of Cashier)",
      "Selection of Change at tendering in Foreign Currencies (instead of Domestic Currency)",
      "2 Drawers for Multi-drawer", "3 Drawers for Multi-drawer", V},
     "Default Bits - 1"},
    {"System Option 28 - Optional Function IV",
     {"No-sale Entry after Non-add # Entry prohibited",
      "Number of Times for Non-add # Entries within a Receipt allowed only once",
      "[RF] operation during a sale allowed", "Don't print Consecutive No. on Receipt and Journal",
      "Consecutive No. reset on Financial Daily Z", "Negative Mode Operations prohibited", V, V},
     "Default Bits - 0"},
    {"System Option 29 - Optional Function V",
     {"Preset Point one Decimal Digit", "Canada Balance", "Ontario Tax Type",
      "Taxable Total Displayed by [ST] key depression", V, V, V, V},
     "Default Bits - 0"},
    {"System Option 30 - Optional Function VI",
     {"Items Printed Not In Detail on Journal in REG and MGR modes",
      "Card No. Entry for a sale finalized by [Chg] key compulsory", "Loan and Pick up operations allowed",
      "Loan and Pick up to Cash and Financial Memory", V, "Print Total Amount as the last line on Receipts",
      "Illinois type Food Stamp process", "New Jersey type Food Stamp process"},
     "Default Bits - 3"},
    {"System Option 31 - Optional Function VII",
     {"Customer Display Method is Put Away", V, V, V, "Store Name Print by Dot Printer",
      "Department and Minor Group alternate in print order in All Department Report",
      "Print Group in All Department Read Report", V},
     "Default Bits - 0"},
    {"System Option 32 - Optional Function VIII",
     {"[%+] and [%-] after a Subtotal within a sale only allowed once", V,
      "Automatic Cashier Sign OUT on finalizing a sale active", "[%I] key used as [%-] key",
      "[%II] key used as [%+] key",
      "Amount Print on [Chg] Depression to Finalize a Sale excluding Previous Balance",
      "Salesperson Sign-ON before slaes item entries compulsory",
      "Salesperson Sign-On any time during a sale prohibited"},
     "Default Bits - 1"},
    {"System Option 33 - Optional Function IX",
     {"Month-Day-Year Date set and print order", "Day-Month-Year Date set and print order", V, V, V, V, V, V},
     "Default Bits - 1"},
    {"System Option 34 - Optional Function X",
     {"Comma as Decimal Point in Item Count and % Rate",
      "Comma as Amount Division Symbol between Main and Subsidary digits for 0.00 type",
      "Comma as Amount Division Symbol between 3rd and 4th digits for .-0 type", V, V,
      "Weight Print Zero suppress in Sale Entries", V, V},
     "Default Bits - 3"},
    {"System Option 35 - Scale Option",
     {"Scale Data 4 digits for Parallel Type Scale", V, "Weight Unit Print Selection is LB", "Round Up Fraction",
      "Discard Fraction", "Scale Disconnected",
      "Manual Weight Entry for Return or Void only (in REG or MGR mode) allowed",
      "Manual Weight Entry for all kinds (in REG or MGR mode) allowed"},
     "Default Bits - 3"},
    {"System Option 36 - Foreign Currency Option",
     {"[CUR 1] (Foreign Currency 1) Zero-suppress Display", "[CUR 2] (Foreign Currency 2) Zero-suppress Display",
      "[CUR 3] (Foreign Currency 3) Zero-suppress Display", "[CUR 4] (Foreign Currency 4) Zero-suppress Display",
      "[CUR 5] (Foreign Currency 5) Zero-suppress Display",
      "Print Foreign Currency Tender Amount in payment of a sale",
      "Print Foreign Currency Exchange Rate in payment or No-sale Exchange",
      "No-sale Exchange from Domestic to Foreign Currencies allowed"},
     "Default Bits - 0"},
    {"System Option 37 - Optional Function XI",
     {V, V, V, "Post-issue Receipt prints Total-only Receipt",
      "Post-issue Receipt after a normal receipt issuance allowed",
      "Any number of copies of Post-issuance Receipt to be issued", V, V},
     "Default Bits - 0"},
    {"System Option 38 - Optional Function XII",
     {"This bit must remain unchecked", "Push Stay Down Keys for Cashier Identifying",
      "Push SFKC Keys for Cashier Identifying", V, V, V, V, V},
     "Default Bits - 0"},
    VACANT(39),
    VACANT(40),
    VACANT(41),
    VACANT(42),
    VACANT(43),
    VACANT(44),
    {"System Option 45 - Remote Kitchen Printer Control",
     {"Print Call No.", "Don't print Eat In Message", "Don't print Take Out Message",
      "Don't print Department/PLU Price Print", "Print PLU Code", "Print Department/PLU Unit Price",
      "Timing of Data Output to RKP is Send on the Fly", V},
     "Default Bits - 0"},
    {"System Option 46 - In-line Option",
     {"Auto Copying of Backup Data", "Auto Rety for Collection", "Auto Rety for DLL",
      "Don't Issue Reports from Satellite at In-line Reset Report taking",
      "Don't Issue Individual ECR Financial Reports from Master at In-line Reset Report Taking",
      "Don't Issue Individual ECR Financial Reports from Master at In-line Read Report Taking", V, V},
     "Default Bits - 4,5,6"},
    {"System Option 47 - PC Option",
     {V, "BCC Receive Text Non-check", "Issue Reset Report on Master Terminal started by PC",
      "Data Trnsmission to PC compulsory", V, "Zero-skip of PLU Data when transmitting to PC", V, V},
     "Default Bits - 0"},
};
#undef VACANT



// Rows are applied in this order over the copy of the base table, and each matching row overwrites
// one text, so where two rows named the same item for one model the later would stand. For
// example, {kMa1450 | kMa1650, 1, 4, ...} replaces option 1's bit 4 text (Bits[3]) for either of
// those models and leaves it unchanged for kFs1450 and the base model.
const Diff kDiffs[] = {
    {kMa1450, 1, 3, "Don't print Subtotal Amount by [ST] key on Receipt and Journal"},
    {kMa1450 | kMa1650, 1, 4, "Don't print Taxable Total Amount by [TXBL TL] key on Receipt and Journal"},
    {kFs1450 | kMa1450, 2, 1, V},
    {kFs1450 | kMa1450, 2, kDefault, "Default Bits - 0"},
    {kMa1450 | kMa1650, 3, 3, "[TXBL TL] Key before finalizing a sale compulsory"},
    {kMa1450 | kMa1650, 4, 6, V},
    {kMa1650, 6, 1, "Remote Slip Print compulsory for any Previous Balance entry in REG or MGR mode"},
    {kMa1450 | kMa1650, 6, 6, V},
    {kMa1650, 6, kDefault, "Default Bits - 0"},
    {kFs1450 | kMa1450, 7, 1, V},
    {kFs1450 | kMa1450, 7, 2, V},
    {kFs1450 | kMa1450, 7, 3, V},
    {kMa1650, 7, 4, "Negative Card Check Inquired"},
    {kFs1450 | kMa1450, 7, kDefault, "Default Bits - 0"},
    {kMa1650, 8, kTitle, "System Option 8 - Scanning Option I"},
    {kMa1650, 8, 1, "Shortened Type UPC-E of Barcodes converted to a 13-digit code"},
    {kMa1450 | kMa1650, 9, kTitle, "System Option 9 - Vacant"},
    {kMa1450 | kMa1650, 9, 1, V},
    {kMa1450 | kMa1650, 9, 2, V},
    {kFs1450, 9, 3, "Call No. creation (Reset order \"Z position 15 AT/TL\") automatic"},
    {kMa1450 | kMa1650, 9, 3, V},
    {kMa1450 | kMa1650, 9, 4, V},
    {kFs1450, 9, 5, "Guest No. Entry before Sale Finalization compulsory"},
    {kMa1450 | kMa1650, 9, 5, V},
    {kMa1450 | kMa1650, 9, 6, V},
    {kMa1450 | kMa1650, 9, 7, V},
    {kMa1450 | kMa1650, 9, 8, V},
    {kMa1450 | kMa1650, 10, kTitle, "System Option 10 - Vacant"},
    {kMa1450 | kMa1650, 10, 1, V},
    {kMa1450 | kMa1650, 10, 2, V},
    {kFs1450 | kMa1450 | kMa1650, 10, 3, V},
    {kFs1450 | kMa1450 | kMa1650, 10, 4, V},
    {kFs1450 | kMa1450 | kMa1650, 10, 5, V},
    {kMa1450 | kMa1650, 10, kDefault, "Default Bits - 0"},
    {kMa1650, 14, kTitle, "System Option 14 - Manager Intervention"},
    {kMa1650, 14, 7, "Manager Intervention for the PLU Price Read required"},
    {kMa1650, 16, kTitle, "System Option 16 - V2.0 Option"},
    {kMa1650, 16, 1, "Date of Birth Entry before the [ID] Key Depression compulsory"},
    {kMa1650, 16, 3, "Memories of Transfer Items on taking Check Track Reset Report reset to zero"},
    {kMa1450 | kMa1650, 19, 4, "Print Sale Total Amount on Toal Validation (after [TXBL TL] key) (instead of Taxable Total)"},
    {kMa1650, 21, 4, "Inclusive Tax Calculation Method [(Price) x (Rate)]"},
    {kMa1650, 22, 7, "Tax 3 Status is Inclusive Tax"},
    {kMa1650, 22, 8, "Tax 4 Status is Inclusive Tax"},
    {kMa1650, 24, kTitle, "System Option 24 - Scanning Option II"},
    {kMa1650, 24, 1, "Print Selection of PLU scanned code"},
    {kFs1450 | kMa1450, 27, 7, V},
    {kMa1450 | kMa1650, 28, 8, "Triple Multiplication feature (instead of Split Package Pricing feature)"},
    {kMa1450 | kMa1650, 30, 5, "Charge posting is operated by Check Track (Customer File) memory (instead of manual entry)"},
    {kFs1450 | kMa1450, 31, 1, V},
    {kFs1450, 32, 6, V},
    {kMa1450, 32, 6, "Amount Print on [CHG] Depression to finalize a Sale excluding Previous Balance"},
    {kFs1450 | kMa1450, 34, 6, V},
    {kFs1450 | kMa1450, 35, kTitle, "System Option 35 - Vacant"},
    {kFs1450 | kMa1450, 35, 1, V},
    {kFs1450 | kMa1450, 35, 3, V},
    {kFs1450 | kMa1450, 35, 4, V},
    {kFs1450 | kMa1450, 35, 5, V},
    {kFs1450 | kMa1450, 35, 6, V},
    {kFs1450 | kMa1450, 35, 7, V},
    {kFs1450 | kMa1450, 35, 8, V},
    {kFs1450 | kMa1450, 35, kDefault, "Default Bits - 0"},
    {kMa1650, 37, 1, "PLU tax/Food Stamp Status on PLU Entry obeys status of Linked Department"},
    {kMa1450, 37, 7, "% calculation on additional item entries after Subtotal and % entries"},
    {kMa1650, 37, 7, "% calculation on additional entries after Subtotal and % entries"},
    {kMa1650, 37, 8, "PLU code max 13 digits"},
    {kMa1650, 40, kTitle, "System Option 40 - EBT Option I"},
    {kMa1650, 40, 1, "[DISPLAY 1] Key Function is Total Only"},
    {kMa1650, 40, 2, "[DISPLAY 2] Key Function is Total Only"},
    {kMa1650, 40, 3, "[DISPLAY 3] Key Function is Total Only"},
    {kMa1650, 40, 4, "[DISPLAY 4] Key Function is Total Only"},
    {kMa1650, 40, 5, "[DISPLAY 5] Key Function is Total Only"},
    {kMa1650, 41, kTitle, "System Option 41 - EBT Option II"},
    {kMa1650, 41, 1, "Over-tendering using the [DISPLAY 1] Key prohibited"},
    {kMa1650, 41, 2, "Over-tendering using the [DISPLAY 2] Key prohibited"},
    {kMa1650, 41, 3, "Over-tendering using the [DISPLAY 3] Key prohibited"},
    {kMa1650, 41, 4, "Over-tendering using the [DISPLAY 4] Key prohibited"},
    {kMa1650, 41, 5, "Over-tendering using the [DISPLAY 5] Key prohibited"},
    {kMa1650, 44, kTitle, "System Option 44 - EFT Option"},
    {kMa1650, 44, 2, "Don't print Store Copy on the Store Receipt"},
    {kMa1650, 44, 3, "Store Receipt issued automatically"},
    {kFs1450 | kMa1450 | kMa1650, 45, kTitle, "System Option 45 - Vacant"},
    {kFs1450 | kMa1450 | kMa1650, 45, 1, V},
    {kFs1450 | kMa1450 | kMa1650, 45, 2, V},
    {kFs1450 | kMa1450 | kMa1650, 45, 3, V},
    {kFs1450 | kMa1450 | kMa1650, 45, 4, V},
    {kFs1450 | kMa1450 | kMa1650, 45, 5, V},
    {kFs1450 | kMa1450 | kMa1650, 45, 6, V},
    {kFs1450 | kMa1450 | kMa1650, 45, 7, V},
    {kFs1450 | kMa1450, 46, kTitle, "System Option 46 - PC Option I"},
    {kFs1450 | kMa1450, 46, 1, V},
    {kFs1450 | kMa1450, 46, 2, V},
    {kFs1450 | kMa1450, 46, 3, V},
    {kFs1450 | kMa1450, 46, 5, V},
    {kFs1450 | kMa1450, 46, 6, V},
    {kMa1650, 46, 7, "Reset Data Protection in Communication Buffer Allowed"},
    {kFs1450 | kMa1450, 46, kDefault, "Default Bits - 4"},
    {kFs1450 | kMa1450 | kMa1650, 47, kTitle, "System Option 47 - PC Option II"},
    {kFs1450 | kMa1450, 47, 4, V},
    {kMa1650, 47, 5, "Send Transaction Data to PC"},
    {kFs1450, 47, 6, V},
    {kMa1650, 47, 8, "Reservation for Center File allowed"},
};
#undef V

} // namespace EcrPrgTecSystemOptCaptions

SystemOptionTexts SystemOptionTextsOf(const QString& modelName)
{
    namespace C = EcrPrgTecSystemOptCaptions;
    SystemOptionTexts out;
    // All kSystemOptions entries are copied first, so an option that no Diff names keeps the base
    // texts.
    for (int n = 0; n < kSystemOptions; ++n) {
        const C::Entry& e = C::kFs1650[n];
        out[n].Title = QLatin1String(e.Title);
        for (int b = 0; b < 8; ++b)
            out[n].Bits[b] = QLatin1String(e.Bits[b]);
        out[n].Default = QLatin1String(e.Default);
    }
    // Names are compared exactly, case included. "Fs1450" and "Ma1450" select their own bits,
    // "Fs1650" keeps 0 so the base texts stand, and any other name, empty included, gets kMa1650's
    // differences.
    int model = 0;
    if (modelName == QLatin1String("Fs1450"))
        model = C::kFs1450;
    else if (modelName == QLatin1String("Ma1450"))
        model = C::kMa1450;
    else if (modelName != QLatin1String("Fs1650"))
        model = C::kMa1650;
    for (const C::Diff& d : C::kDiffs) {
        // Rows for other models are skipped; with model 0 every row is skipped.
        if (!(d.Models & model))
            continue;
        // Option counts from 1: {kMa1650, 8, kTitle, ...} writes out[7].Title.
        SystemOptionText& t = out[d.Option - 1];
        // Item 0 writes the title, 9 the default text, and 1 to 8 Bits[Item - 1], so Item 4
        // replaces Bits[3].
        QString& item = d.Item == C::kTitle ? t.Title : d.Item == C::kDefault ? t.Default : t.Bits[d.Item - 1];
        item = QLatin1String(d.Text);
    }
    return out;
}
