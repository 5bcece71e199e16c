/*
 * Describes each MA 1535 report as a constant descriptor: a table of fields, each with a line,
 * offset, digit count, sign flag and scale, plus a primary key and optional program-name lookups.
 * tEcrRptTecMa1535 turns each received block into table data: the first block of a save writes the
 * poll header, then each block appends a row, or for paired PLU reports completes the row the
 * block before posted. It then fills the poll id, the block number, the looked-up names and the
 * fields of that line. The gathered subclass builds one row from a whole run of numbered lines,
 * and the clerk report numbers 40 lines per clerk. RegisterMa1535Reports registers the forms and
 * every report class once.
 */
#include "EcrRptTecMa1535.h"

#include "DmAllPolls.h"
#include "EcrModelUnit.h"
#include "EcrRptOptTec1535.h"
#include "EcrRptTecMa1535Qr.h"
#include "Ma1535Codec.h"
#include "TableCursor.h"
#include "UiServices.h"

namespace Ma1535Rpt {
namespace {

using F = FieldType;

// ---- the layouts ------------------------------------------------------------

// The totals both reports carry. A macro parameter `o` shifts the line
// numbers of a run (the cashier report has a "Commission" line where the
// financial report has none); the types given differ between the tables.
#define MA1535_GRAND_TOTALS(negStPrctCount)                                                                    \
    {"GT Amount", F::Money, 1, 1, 9, true, 10000}, {"Net GT Amount", F::Money, 2, 1, 9, true, 10000},          \
        {"Neg GT Amount", F::Money, 3, 1, 9, true, 10000}, {"GS Amount", F::Money, 4, 1, 8, true, 10000},      \
        {"GS Count", F::Number, 4, 21, 4, false, 10}, {"StPrct Amount", F::Money, 5, 1, 8, true, 10000},       \
        {"StPrct Count", F::Long, 5, 16, 2, false, 100}, {"St Amount", F::Money, 6, 1, 8, true, 10000},        \
        {"St Count", F::Long, 6, 16, 2, false, 100}, {"NSwoTax Amount", F::Money, 7, 1, 8, true, 10000},       \
        {"NSwTax Amount", F::Money, 8, 1, 8, true, 10000}, {"NSwTax Count", F::Number, 8, 21, 4, false, 10},   \
        {"Hash Amount", F::Money, 9, 1, 8, true, 10000}, {"Hash Count", F::Long, 9, 21, 4, false, 10},         \
        {"Neg Hash Amount", F::Money, 10, 1, 8, true, 10000}, {"Neg Hash Count", F::Long, 10, 21, 4, false, 10}, \
        {"MVoid Amount", F::Money, 11, 1, 8, true, 10000}, {"MVoid Count", F::Long, 11, 16, 2, false, 100},    \
        {"NegStPrct Amount", F::Money, 12, 1, 8, true, 10000},                                                 \
        {"NegStPrct Count", F::negStPrctCount, 12, 16, 2, false, 100},                                         \
        {"Vcpn Amount", F::Money, 13, 1, 8, true, 10000}, {"Vcpn Count", F::Long, 13, 16, 2, false, 100},      \
        {"Neg St Amount", F::Money, 14, 1, 8, true, 10000}, {"Neg St Count", F::Long, 14, 16, 2, false, 100},  \
        {"BR Amount", F::Money, 15, 1, 8, true, 10000}, {"BR Count", F::Number, 15, 16, 2, false, 100},        \
        {"Adjustment", F::Money, 16, 1, 8, true, 10000}, {"Media Amount", F::Money, 17, 1, 8, true, 10000},    \
    {                                                                                                          \
        "Media Count", F::Long, 17, 16, 2, false, 100                                                          \
    }
#define MA1535_SALES_TOTALS(o, negDeptCount)                                                                   \
    {"FdStmp Amount", F::Money, 18 + o, 1, 8, true, 10000}, {"FdStmp Count", F::Long, 18 + o, 16, 2, false, 100}, \
        {"RA Amount", F::Money, 19 + o, 1, 8, true, 10000}, {"RA Count", F::Long, 19 + o, 16, 2, false, 100},    \
        {"PO Amount", F::Money, 20 + o, 1, 8, true, 10000}, {"PO Count", F::Long, 20 + o, 16, 2, false, 100},    \
        {"Loan Amount", F::Money, 21 + o, 1, 8, true, 10000}, {"Loan Count", F::Long, 21 + o, 16, 2, false, 100}, \
        {"Pickup Amount", F::Money, 22 + o, 1, 8, true, 10000},                                                  \
        {"Pickup Count", F::Long, 22 + o, 16, 2, false, 100},                                                    \
        {"FdStmp Id Amount", F::Money, 23 + o, 1, 8, true, 10000},                                               \
        {"FdStmp Chg Amount", F::Money, 24 + o, 1, 8, true, 10000},                                              \
        {"ItemPrct Amount", F::Money, 25 + o, 1, 8, true, 10000},                                                \
        {"ItemPrct Count", F::Long, 25 + o, 16, 2, false, 100},                                                  \
        {"Item Amount", F::Money, 26 + o, 1, 8, true, 10000}, {"Item Count", F::Long, 26 + o, 16, 2, false, 100}, \
        {"Void Amount", F::Money, 27 + o, 1, 8, true, 10000}, {"Void Count", F::Long, 27 + o, 16, 2, false, 100}, \
        {"All Vd Amount", F::Money, 28 + o, 1, 8, true, 10000},                                                  \
        {"All Vd Count", F::Long, 28 + o, 16, 2, false, 100},                                                    \
        {"Scpn Amount", F::Money, 29 + o, 1, 8, true, 10000}, {"Scpn Count", F::Number, 29 + o, 21, 4, false, 10}, \
        {"NegDept Total", F::Money, 30 + o, 1, 8, true, 10000},                                                  \
        {"NegDept Count", F::negDeptCount, 30 + o, 21, 4, false, 10},                                            \
        {"Rtn Amount", F::Money, 31 + o, 1, 8, true, 10000}, {"Rtn Count", F::Number, 31 + o, 21, 4, false, 10}, \
        {"NegItemPrc Amount", F::Money, 32 + o, 1, 8, true, 10000},                                              \
        {"NegItemPrc Count", F::Long, 32 + o, 16, 2, false, 100},                                                \
        {"NegItem Amount", F::Money, 33 + o, 1, 8, true, 10000},                                                 \
        {"NegItem Count", F::Long, 33 + o, 16, 2, false, 100},                                                   \
        {"Neg Tax Amount", F::Money, 34 + o, 1, 8, true, 10000},                                                 \
        {"Reg Minus Amount", F::Money, 35 + o, 1, 8, true, 10000},                                               \
    {                                                                                                          \
        "Reg Minus Count", F::Long, 35 + o, 16, 2, false, 100                                                  \
    }
#define MA1535_COUNTERS                                                                                        \
    {"Customer Count", F::Long, 37, 16, 2, false, 100}, {"Clear Count", F::Long, 38, 16, 2, false, 100},       \
        {"Non Sale Count", F::Long, 39, 16, 2, false, 100}, {"Valid Count", F::Long, 40, 16, 2, false, 100},   \
    {                                                                                                          \
        "Pwr Off On Count", F::Long, 41, 16, 2, false, 100                                                     \
    }
// The nine media from line m (with their declared amount and difference, at
// `dif`) and the four foreign currencies after them.
#define MA1535_MEDIA_LINE(n, id, m, dif)                                                                       \
    {"Media" #n " Amount", F::Money, m, 1, 8, true, 10000}, {"Media" #n " Count", F::Long, m, 16, 2, false, 100}, \
        {id " Amount", F::Money, m, 28, 8, true, 10000}, {id " Dif", F::Money, m, dif, 8, true, 10000}
#define MA1535_MEDIA(m, dif)                                                                                   \
    MA1535_MEDIA_LINE(1, "CID", m, dif), MA1535_MEDIA_LINE(2, "CHKID", m + 1, dif),                            \
        MA1535_MEDIA_LINE(3, "CHGID", m + 2, dif), MA1535_MEDIA_LINE(4, "CPNID", m + 3, dif),                  \
        MA1535_MEDIA_LINE(5, "Credit1ID", m + 4, dif), MA1535_MEDIA_LINE(6, "Credit2ID", m + 5, dif),          \
        MA1535_MEDIA_LINE(7, "Credit3ID", m + 6, dif), MA1535_MEDIA_LINE(8, "Credit4ID", m + 7, dif),          \
        MA1535_MEDIA_LINE(9, "Credit5ID", m + 8, dif), {"FC1 Amount", F::Money, m + 9, 1, 8, true, 10000},     \
        {"FC1 Count", F::Long, m + 9, 16, 2, false, 100}, {"FC2 Amount", F::Money, m + 10, 1, 8, true, 10000}, \
        {"FC2 Count", F::Long, m + 10, 16, 2, false, 100}, {"FC3 Amount", F::Money, m + 11, 1, 8, true, 10000}, \
        {"FC3 Count", F::Long, m + 11, 16, 2, false, 100}, {"FC4 Amount", F::Money, m + 12, 1, 8, true, 10000}, \
    {                                                                                                          \
        "FC4 Count", F::Long, m + 12, 16, 2, false, 100                                                        \
    }
#define MA1535_TAX(n, m)                                                                                       \
    {"Txbl" #n "wTax Amount", F::Money, m, 1, 8, true, 10000},                                                 \
        {"Txbl" #n "woTax Amount", F::Money, m + 1, 1, 8, true, 10000},                                        \
        {"Tax" #n " Amount", F::Money, m + 2, 1, 8, true, 10000},                                              \
    {                                                                                                          \
        "Tax" #n " Exempt", F::Money, m + 3, 1, 8, true, 10000                                                 \
    }

// Cashier: line n of a cashier's 54 lines.
const Ma1535Field kCashierFields[] = {
    {"Poll Id", F::Long},
    {"Cashier Number", F::Long},
    {"Cashier Name", F::Alpha},
    MA1535_GRAND_TOTALS(Money),
    {"Commission", F::Money, 18, 1, 8, true, 10000},
    MA1535_SALES_TOTALS(1, Long),
    MA1535_COUNTERS,
    MA1535_MEDIA(42, 37),
};

// Financial: line n of the poll's 70 lines.
const Ma1535Field kFinancialFields[] = {
    {"Poll Id", F::Long},
    MA1535_GRAND_TOTALS(Long),
    MA1535_SALES_TOTALS(0, Number),
    {"EX CUS Count", F::Long, 36, 16, 2, false, 100},
    MA1535_COUNTERS,
    MA1535_TAX(1, 42),
    MA1535_TAX(2, 46),
    MA1535_TAX(3, 50),
    MA1535_TAX(4, 54),
    MA1535_MEDIA(58, 38),
};
#undef MA1535_GRAND_TOTALS
#undef MA1535_SALES_TOTALS
#undef MA1535_COUNTERS
#undef MA1535_MEDIA_LINE
#undef MA1535_MEDIA
#undef MA1535_TAX

// Each block is one department, so every read field is on kEveryLine. Dept Number is written from
// the block number, and "Group" is one digit at offset 35, the same digits kDeptNames uses to look
// up the group name.
const Ma1535Field kDeptFields[] = {
    {"Poll Id", F::Long},
    {"Dept Number", F::Long},
    {"Dept Name", F::Alpha},
    {"Group Name", F::Alpha},
    {"Total", F::Number, kEveryLine, 1, 8, true, 10000},
    {"Count", F::Long, kEveryLine, 16, 2, true, 100},
    {"Qty", F::Number, kEveryLine, 19, 7, true, 1000},
    {"Group", F::Short, kEveryLine, 35, 1, false, 1},
};

// One block per hour slot; BufToRec writes the block number into "Hourly Id" through the
// descriptor's NumberField.
const Ma1535Field kHourlyFields[] = {
    {"Poll Id", F::Long},
    {"Hourly Id", F::Long},
    {"Total", F::Number, kEveryLine, 1, 8, true, 10000},
    {"Count", F::Long, kEveryLine, 16, 2, false, 100},
};

// Only the total is read, from offset 28; "InDrawer Id" is the block number.
const Ma1535Field kInDrawerFields[] = {
    {"Poll Id", F::Long},
    {"InDrawer Id", F::Long},
    {"Total", F::Number, kEveryLine, 28, 8, true, 10000},
};

// The PLU fields after "Poll Id", "PLU Code" and "Group" (whose order the
// key decides); Stock Count last.
#define MA1535_PLU_FIELDS                                                                                      \
    {"PLU Name", F::Alpha}, {"Group Name", F::Alpha},                                                          \
        {"Price1 Total", F::Number, kFirstLine, 1, 8, true, 10000},                                            \
        {"Price1 Count", F::Number, kFirstLine, 19, 7, true, 1000},                                            \
        {"Price2 Total", F::Number, kSecondLine, 1, 8, true, 10000},                                           \
        {"Price2 Count", F::Number, kSecondLine, 19, 7, true, 1000},                                           \
        {"Price3 Total", F::Number, kSecondLine, 10, 8, true, 10000},                                          \
        {"Price3 Count", F::Number, kSecondLine, 28, 7, true, 1000}
// PLU Code is read from the first line of the pair, at offset 11, seven digits, which is the same
// span kPluNames uses as the key for the PLU name.
const Ma1535Field kPluCode{"PLU Code", F::Number, kFirstLine, 11, 7, false, 1};
// Group is one digit at offset 35 on the first line, also the key kPluNames uses for the group
// name.
const Ma1535Field kPluGroup{"Group", F::Short, kFirstLine, 35, 1, false, 1};
// Stock Count appears only in kPluFields and kPluByGroupFields; the accumulative table has no such
// column.
const Ma1535Field kStock{"Stock Count", F::Number, kFirstLine, 37, 7, true, 1000};

// DefineTable adds columns in array order, so the order here is the table's column order.
const Ma1535Field kPluFields[] = {{"Poll Id", F::Long}, kPluCode, kPluGroup, MA1535_PLU_FIELDS, kStock};
// Same as kPluFields less Stock Count.
const Ma1535Field kPluAccFields[] = {{"Poll Id", F::Long}, kPluCode, kPluGroup, MA1535_PLU_FIELDS};
// Group comes before PLU Code, in the same order as kPluByGroupKey.
const Ma1535Field kPluByGroupFields[] = {{"Poll Id", F::Long}, kPluGroup, kPluCode, MA1535_PLU_FIELDS, kStock};
#undef MA1535_PLU_FIELDS

// Clerk Id and PLU Id are not read from the line: BufToRec of the clerk report sets them from
// ClerkNo and the block number.
const Ma1535Field kClerkSalesFields[] = {
    {"Poll Id", F::Long},
    {"Clerk Id", F::Long},
    {"PLU Id", F::Long},
    {"PLU Code", F::Number, kEveryLine, 11, 7, false, 1},
    {"PLU Total", F::Number, kEveryLine, 1, 8, true, 10000},
    {"PLU Count", F::Number, kEveryLine, 19, 7, true, 1000},
};

// Dept Name gives no offset or length, so with Len zero BufToRec looks it up by block number;
// Group Name is looked up by the digit at offset 35.
const Ma1535Name kDeptNames[] = {
    {"Dept Name", "tEcrPrgTecMA1535Dept", "Dept Name"},
    {"Group Name", "tEcrPrgTecMA1535DeptGrp", "Group Name", 35, 1},
};
// Both names are looked up by digits read from the first line: the seven-digit PLU code at 11 and
// the group digit at 35.
const Ma1535Name kPluNames[] = {
    {"PLU Name", "tEcrPrgTecMa1535PLU", "PLU Name", 11, 7},
    {"Group Name", "tEcrPrgTecMA1535DeptGrp", "Group Name", 35, 1},
};

// DefineTable joins each key list with ';' into the primary index, for example "Poll Id;Cashier
// Number".
const char* const kCashierKey[] = {"Poll Id", "Cashier Number"};
const char* const kPollKey[] = {"Poll Id"};
const char* const kDeptKey[] = {"Poll Id", "Dept Number"};
const char* const kHourlyKey[] = {"Poll Id", "Hourly Id"};
const char* const kInDrawerKey[] = {"Poll Id", "InDrawer Id"};
// The PLU row is keyed by code and group together, in the order of kPluFields.
const char* const kPluKey[] = {"Poll Id", "PLU Code", "Group"};
const char* const kPluByGroupKey[] = {"Poll Id", "Group", "PLU Code"};
// PLU Id is the block number within a clerk's 40 lines, so Clerk Id and PLU Id together tell the
// rows of one poll apart.
const char* const kClerkKey[] = {"Poll Id", "Clerk Id", "PLU Id"};

// ---- the types --------------------------------------------------------------

constexpr TecRptOptForms kDialog{nullptr, "TfmEcrRptOptTec1535"};

// A type of the family: one line of the report a block, in the line size
// RecSize (0: the block less 33), and the family's option dialog.
constexpr TecRptDesc ma1535Type(TecRptDesc d)
{
    // Every type in the family gets this setting and the same option dialog, whatever the caller
    // passed.
    d.MaxRecs = 1;
    d.OptForms = kDialog;
    return d;
}

// Used by the default constructor of the base class. It has no fields and keys on the poll only.
const Ma1535RptDesc kBase{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535", .Name = "", .Code = "", .QrForm = ""}),
    .Key = kPollKey,
};
// The cashier pair shares fields, key and print form; they differ in class, name and the two
// codes.
const Ma1535RptDesc kCashier{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535Cashier", .Name = "Cashier", .RptCode = 0x79, .Code = "y",
                       .QrForm = "TQrEcrRptTECMa1535Cashier"}),
    .Fields = kCashierFields, .Key = kCashierKey,
};
const Ma1535RptDesc kCashierAcc{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535CashierAcc", .Name = "Cashier (Accumulative)", .RptCode = 0x80,
                       .Code = "\x80", .QrForm = "TQrEcrRptTECMa1535Cashier"}),
    .Fields = kCashierFields, .Key = kCashierKey,
};
// The financial pair likewise shares fields, key and form. Neither financial nor cashier has a
// NumberField, because their gathered BufToRec reads by run line instead.
const Ma1535RptDesc kFinancial{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535Financial", .Name = "Financial", .RptCode = 0x70, .Code = "p",
                       .QrForm = "TQrEcrRptTECMa1535Fin"}),
    .Fields = kFinancialFields, .Key = kPollKey,
};
const Ma1535RptDesc kFinancialAcc{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535FinancialAcc", .Name = "Financial (Accumulative)", .RptCode = 0x71,
                       .Code = "q", .QrForm = "TQrEcrRptTECMa1535Fin"}),
    .Fields = kFinancialFields, .Key = kPollKey,
};
// RecSize 14 sets the line size for department blocks; the name lookups come from kDeptNames.
const Ma1535RptDesc kDept{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535Dept", .Name = "Department", .Code = "r", .RecSize = 14,
                       .QrForm = "TQrEcrRptTecMa1535Dept"}),
    .Fields = kDeptFields, .Key = kDeptKey, .NumberField = "Dept Number", .Names = kDeptNames,
};
const Ma1535RptDesc kDeptAcc{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535DeptAcc", .Name = "Dept. (Accumulative)", .Code = "s", .RecSize = 14,
                       .QrForm = "TQrEcrRptTecMa1535Dept"}),
    .Fields = kDeptFields, .Key = kDeptKey, .NumberField = "Dept Number", .Names = kDeptNames,
};
// Hourly and in-drawer blocks both have RecSize 53.
const Ma1535RptDesc kHourly{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535Hourly", .Name = "Hourly Report", .Code = "\x83", .RecSize = 53,
                       .QrForm = "TQrEcrRptTecMa1535Hourly"}),
    .Fields = kHourlyFields, .Key = kHourlyKey, .NumberField = "Hourly Id",
};
// NoDialog makes GetOptFrmClass return null, so this report has no option dialog.
const Ma1535RptDesc kInDrawer{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535InDrawer", .Name = "In-drawer report", .Code = "\x84", .RecSize = 53,
                       .QrForm = "TQrEcrRptTecMa1535InDrawer"}),
    .Fields = kInDrawerFields, .Key = kInDrawerKey, .NumberField = "InDrawer Id", .NoDialog = true,
};
// Pairs makes each PLU take two blocks: the odd one appends the row with the kFirstLine fields,
// the even one edits it with the kSecondLine fields.
const Ma1535RptDesc kPlu{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535PLU", .Name = "PLU", .Code = "t", .RecSize = 47,
                       .QrForm = "TQrEcrRptTecMa1535PLU"}),
    .Fields = kPluFields, .Key = kPluKey, .Names = kPluNames, .Pairs = true,
};
const Ma1535RptDesc kPluAcc{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535PLUAcc", .Name = "PLU (Accumulative)", .Code = "u", .RecSize = 47,
                       .QrForm = "TQrEcrRptTecMa1535PLU"}),
    .Fields = kPluAccFields, .Key = kPluKey, .Names = kPluNames, .Pairs = true,
};
// Shares the code "t" and the pair layout with kPlu; it differs in key order, column order and
// print form.
const Ma1535RptDesc kPluByGroup{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535PLUByGroup", .Name = "PLU By Group", .Code = "t", .RecSize = 47,
                       .QrForm = "TQrEcrRptTecMa1535PLUByGroup"}),
    .Fields = kPluByGroupFields, .Key = kPluByGroupKey, .Names = kPluNames, .Pairs = true,
};
// No Pairs, names or NumberField: the clerk class writes its own ids.
const Ma1535RptDesc kClerkSales{
    .Tec = ma1535Type({.Class = "tEcrRptTecMa1535PLUClerkSales", .Name = "PLU Clerk Sales", .Code = "v", .RecSize = 47,
                       .QrForm = "TQrEcrRptTecMa1535PLUClerkSales"}),
    .Fields = kClerkSalesFields, .Key = kClerkKey,
};

} // namespace
} // namespace Ma1535Rpt

using namespace Ma1535Rpt;

// ---- the base ---------------------------------------------------------------

tEcrRptTecMa1535::tEcrRptTecMa1535() : tEcrRptTecMa1535(kBase) {}

// m_row points at one of the namespace-scope descriptors above, which last for the whole program.
tEcrRptTecMa1535::tEcrRptTecMa1535(const Ma1535RptDesc& desc) : tEcrRptTecDescribed(desc.Tec), m_row(&desc) {}

// Both readers only pass through to Ma1535Codec, so they decode the same way as other users of
// that codec.
int64_t tEcrRptTecMa1535::BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned) const
{
    return Ma1535Codec::BcdNumFromBuf(buf, pos, len, isSigned);
}

int64_t tEcrRptTecMa1535::AsciiNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len) const
{
    return Ma1535Codec::DigitsFromBuf(buf, pos, len);
}

// Resetting HeaderDone makes the first block of this save write a new poll header.
void tEcrRptTecMa1535::BeginSave(TableCursor& table)
{
    tEcrRptTecDescribed::BeginSave(table);
    HeaderDone = false;
    // Program tables are read afresh for every poll: a program received
    // since the last one names this one.
    m_names.clear();
}

// Every ProcessBlock variant calls this first, so the header is written once per save, on the
// first block, before any row.
void tEcrRptTecMa1535::HeaderOnce(TableCursor& table, TEcrBlockBuf& buf)
{
    if (HeaderDone)
        return;
    ParseHeader(table, buf);
    HeaderDone = true;
}

// Opens a new poll and stamps its row in the poll table. The header block is not read: date, type
// and area come from the clock, option 2 and a fixed string.
void tEcrRptTecMa1535::ParseHeader(TableCursor&, TEcrBlockBuf&)
{
    NewPoll();
    TableCursor& polls = AllPolls();
    polls.Edit();
    polls.FieldByName("Poll Date").SetAsDateTime(Now());
    // Option 2 is the dialog's mode index, so 1 (Reset Reports) records "Z" and any other value
    // records "X".
    polls.FieldByName("Poll Type").SetAsString(GetOpt(2) == 1 ? QStringLiteral("Z") : QStringLiteral("X"));
    polls.FieldByName("Polled Area").SetAsString(QStringLiteral("AREA 1"));
    polls.Post();
}

// For a paired report, block 1 appends, block 2 edits that same row, and block 3 appends the next
// one. The edit relies on the cursor still standing on the row block 1 posted.
void tEcrRptTecMa1535::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    int16_t pos = 0;
    HeaderOnce(table, buf);
    if (m_row->Pairs && BlockNo % 2 == 0)
        table.Edit(); // the row the odd line before posted
    else
        table.Append();
    // BufToRec decides for itself, by the same parity test, which line it reads.
    BufToRec(table, buf, 0, pos);
    table.Post();
}

// Writes every field whose Line equals the given value. Fields marked kSetByType never match;
// those are written by the processing code, such as Poll Id or the names.
void tEcrRptTecMa1535::ReadLine(TableCursor& table, const TEcrBlockBuf& buf, int line) const
{
    for (const Ma1535Field& f : m_row->Fields)
        if (f.Line != kSetByType && f.Line == line)
            BcdToField(table.FieldByName(QLatin1String(f.Name)), buf, f.Offset, f.Len, f.Signed, f.Div);
}

// Also runs for the accumulative and by-group subclasses, which differ only in their descriptors.
void tEcrRptTecMa1535::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    pos = 0;
    // The second block of a pair adds only its own line's fields; ids and names were set when the
    // first block appended the row.
    if (m_row->Pairs && BlockNo % 2 == 0) {
        ReadLine(table, buf, kSecondLine);
        return;
    }
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Only reports whose descriptor has a NumberField store the block number, as the department,
    // hourly or in-drawer id.
    if (m_row->NumberField)
        table.FieldByName(QLatin1String(m_row->NumberField)).SetAsInteger(BlockNo);
    for (const Ma1535Name& n : m_row->Names) {
        // With a length, the key is the BCD number at that offset, such as the PLU code. Without
        // one, the key is the block number.
        const QVariant key = n.Len ? QVariant(qint64(BcdNumFromBuf(buf, n.Offset, n.Len, false))) : QVariant(BlockNo);
        table.FieldByName(QLatin1String(n.Field)).SetAsString(LookUpName(n.Program, n.NameField, key));
    }
    // Paired reports read only first-line fields here; the rest read fields marked for every line.
    ReadLine(table, buf, m_row->Pairs ? kFirstLine : kEveryLine);
}

// Keeps one opened program table per program class for the length of a save, since BeginSave
// clears the cache.
QString tEcrRptTecMa1535::LookUpName(const char* program, const char* nameField, const QVariant& key)
{
    const QString cls = QLatin1String(program);
    // Looking for the class before opening anything means each program is opened once per save,
    // not once per row.
    auto it = std::find_if(m_names.begin(), m_names.end(), [&](const NamesTable& n) { return n.Program == cls; });
    if (it == m_names.end() || !it->Table) {
        // A program or table that is missing is looked for again next time.
        std::unique_ptr<TableCursor> t = OpenProgramTable(cls);
        // A failed open still gets an entry, with a null table, so the next call finds it and
        // tries to open it again.
        if (it == m_names.end())
            it = m_names.insert(m_names.end(), {cls, nullptr});
        it->Table = std::move(t);
    }
    return NameFromTable(it->Table.get(), key, QLatin1String(nameField));
}

// Columns follow the descriptor's field order. Alpha fields get size 18; other types pass 0.
void tEcrRptTecMa1535::DefineTable(TableDef& def) const
{
    for (const Ma1535Field& f : m_row->Fields)
        def.AddField(QLatin1String(f.Name), f.Type, f.Type == FieldType::Alpha ? 18 : 0);
    QStringList key;
    for (const char* k : m_row->Key)
        key << QLatin1String(k);
    // The primary index is unnamed and covers the key fields in the descriptor's order.
    def.AddIndex(QString(), key.join(QLatin1Char(';')), IndexOption::Primary);
}

TClassRef tEcrRptTecMa1535::GetOptFrmClass() const
{
    return m_row->NoDialog ? nullptr : tEcrRptTecDescribed::GetOptFrmClass();
}

// Shows or prints only when the poll exists in the poll table; otherwise it tells the user there
// is no data and stops.
void tEcrRptTecMa1535::Present(bool print, int32_t pollId)
{
    if (!OpenAllPolls().Locate(QStringLiteral("Poll Id"), {pollId})) {
        Ui().ShowMessage(QStringLiteral("No Data Available"));
        return;
    }
    tEcrRptTecDescribed::Present(print, pollId);
}

// ---- cashier and financial ----------------------------------------------------

void tEcrRptTecMa1535Gathered::BeginSave(TableCursor& table)
{
    // Cleared so that a row left open or a run finished in an earlier save does not affect this
    // one.
    tEcrRptTecMa1535::BeginSave(table);
    m_rowOpen = false;
    m_runDone = false;
}

void tEcrRptTecMa1535Gathered::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    HeaderOnce(table, buf);
    if (m_runDone || BlockNo > RunLength())
        return; // the financial report's lines after its 70th
    // StartRow lets the cashier report number and name the row; the financial one adds nothing.
    if (BlockNo == 1) {
        table.Append();
        m_rowOpen = true;
        table.FieldByName("Poll Id").SetAsInteger(PollId);
        StartRow(table);
    }
    int16_t pos = 0;
    BufToRec(table, buf, 0, pos);
    if (BlockNo == RunLength()) {
        table.Post();
        m_rowOpen = false;
        if (RestartsAfterRun())
            BlockNo = 0; // the next line is line 1 of the next row
        else
            m_runDone = true;
    }
}

void tEcrRptTecMa1535Gathered::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    pos = 0;
    ReadLine(table, buf, BlockNo); // the line's place in the run says what it holds
}

// A row is still open only when the blocks stopped before its last line. That row is logged with
// the line it reached and then cancelled, not posted.
void tEcrRptTecMa1535Gathered::EndSave(TableCursor& table)
{
    if (!m_rowOpen)
        return;
    SaveLog << QStringLiteral("%1: the report ended after line %2 of %3; its last row was not stored.")
                   .arg(RptName())
                   .arg(BlockNo)
                   .arg(RunLength());
    table.Cancel();
    m_rowOpen = false;
}

tEcrRptTecMa1535Cashier::tEcrRptTecMa1535Cashier() : tEcrRptTecMa1535Gathered(kCashier) {}

// Cashier numbering starts again with each save.
void tEcrRptTecMa1535Cashier::BeginSave(TableCursor& table)
{
    tEcrRptTecMa1535Gathered::BeginSave(table);
    CashierNo = 0;
}

// Cashiers are numbered 1, 2, 3… in the order their runs arrive, and each name is looked up in the
// cashier program by that number.
void tEcrRptTecMa1535Cashier::StartRow(TableCursor& table)
{
    ++CashierNo;
    table.FieldByName("Cashier Number").SetAsInteger(CashierNo);
    table.FieldByName("Cashier Name")
        .SetAsString(LookUpName("tEcrPrgTecMA1535Cashier", "Cashier Name", QVariant(CashierNo)));
}


// The financial report keeps the default descriptor for its class; the accumulative one passes its
// own.
tEcrRptTecMa1535Financial::tEcrRptTecMa1535Financial() : tEcrRptTecMa1535Gathered(kFinancial) {}

void tEcrRptTecMa1535Financial::StartRow(TableCursor&) {}

// ---- clerk sales --------------------------------------------------------------

tEcrRptTecMa1535PLUClerkSales::tEcrRptTecMa1535PLUClerkSales() : tEcrRptTecMa1535(kClerkSales) {}

// Clerk numbering starts at 1 for each save.
void tEcrRptTecMa1535PLUClerkSales::BeginSave(TableCursor& table)
{
    tEcrRptTecMa1535::BeginSave(table);
    ClerkNo = 1;
}

// Every block is one row. After the 40th block of a clerk, BlockNo is reset to 0 and the clerk
// number is raised, so the next clerk's lines count from 1 again.
void tEcrRptTecMa1535PLUClerkSales::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    HeaderOnce(table, buf);
    table.Append();
    int16_t pos = 0;
    BufToRec(table, buf, 0, pos);
    // BufToRec has already written Clerk Id and PLU Id 40, so raising ClerkNo before Post affects
    // only the rows that follow.
    if (BlockNo == 40) {
        BlockNo = 0;
        ++ClerkNo; // the row being stored keeps its clerk
    }
    table.Post();
}

// PLU Id is the block number within the current clerk's 40 lines, from 1 to 40.
void tEcrRptTecMa1535PLUClerkSales::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    pos = 0;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Clerk Id").SetAsInteger(ClerkNo);
    table.FieldByName("PLU Id").SetAsInteger(BlockNo);
    ReadLine(table, buf, kEveryLine);
}

// ---- the rows alone -----------------------------------------------------------

tEcrRptTecMa1535CashierAcc::tEcrRptTecMa1535CashierAcc() : tEcrRptTecMa1535Cashier(kCashierAcc) {}
// The accumulative classes reuse their base class's code with another descriptor; for example
// CashierAcc keeps the cashier numbering and name lookup.
tEcrRptTecMa1535FinancialAcc::tEcrRptTecMa1535FinancialAcc() : tEcrRptTecMa1535Financial(kFinancialAcc) {}
tEcrRptTecMa1535Dept::tEcrRptTecMa1535Dept() : tEcrRptTecMa1535(kDept) {}
tEcrRptTecMa1535DeptAcc::tEcrRptTecMa1535DeptAcc() : tEcrRptTecMa1535Dept(kDeptAcc) {}
tEcrRptTecMa1535Hourly::tEcrRptTecMa1535Hourly() : tEcrRptTecMa1535(kHourly) {}
tEcrRptTecMa1535InDrawer::tEcrRptTecMa1535InDrawer() : tEcrRptTecMa1535(kInDrawer) {}
tEcrRptTecMa1535PLU::tEcrRptTecMa1535PLU() : tEcrRptTecMa1535(kPlu) {}
tEcrRptTecMa1535PLUAcc::tEcrRptTecMa1535PLUAcc() : tEcrRptTecMa1535(kPluAcc) {}
// By-group PLU inherits the PLU class and changes only the descriptor: key order, column order and
// print form.
tEcrRptTecMa1535PLUByGroup::tEcrRptTecMa1535PLUByGroup() : tEcrRptTecMa1535PLU(kPluByGroup) {}

// The static flag makes repeated calls do nothing. Forms are registered first, then the base class
// as streamable, then the twelve report classes.
void RegisterMa1535Reports()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterMa1535Forms();
    RegisterStreamable<tEcrRptTecMa1535>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterTecRptClass<tEcrRptTecMa1535Cashier>();
    RegisterTecRptClass<tEcrRptTecMa1535CashierAcc>();
    RegisterTecRptClass<tEcrRptTecMa1535PLU>();
    RegisterTecRptClass<tEcrRptTecMa1535PLUAcc>();
    RegisterTecRptClass<tEcrRptTecMa1535PLUByGroup>();
    RegisterTecRptClass<tEcrRptTecMa1535PLUClerkSales>();
    RegisterTecRptClass<tEcrRptTecMa1535Dept>();
    RegisterTecRptClass<tEcrRptTecMa1535DeptAcc>();
    RegisterTecRptClass<tEcrRptTecMa1535Financial>();
    RegisterTecRptClass<tEcrRptTecMa1535FinancialAcc>();
    RegisterTecRptClass<tEcrRptTecMa1535Hourly>();
    RegisterTecRptClass<tEcrRptTecMa1535InDrawer>();
}
