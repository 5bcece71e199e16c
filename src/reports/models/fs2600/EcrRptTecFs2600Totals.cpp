// The FS 2600's report types of totals by item: the department report's
// typed records, and the cashier, financial and media reports' 224-byte
// records of total items read by place. The layouts, the types' rows and
// what each type does with its records.
#include "models/fs2600/EcrRptTecFs2600.h"

#include "EcrRptTecItems.h"
#include "TableCursor.h"
#include "TableDefs.h"

#include <cstring>

namespace TecFs2600 {
namespace {

using F = FieldType;
using TecFieldTypes::L;
using TecFieldTypes::N;

// ---- department ---------------------------------------------------------------

// A department record: byte 0 its type, byte 2 a level, byte 4 a function
// code (or the BCD code of a header); the first kind that matches decides.
struct DeptKind {
    // The value written to the row's "Data Type" when this kind matches; the rows of kDeptKinds
    // number it 0 to 13 in table order.
    int DataType;
    char Type;        // byte 0
    int Level;        // byte 2; -1 any
    int Function;     // byte 4; -1 any, kHeaderCode: the header's BCD code
    const char* Item; // the total item's fields
    // Passed on to AmtCntFromBuf; GS2 is the only kind with SkipAmount, and it lists only a count
    // among the FieldsList columns.
    TotalItemFlags Flags;
    // The count divisor given to AmtCntFromBuf; BufToRec always passes 100 for the amount. It is
    // 100 for most kinds and 1 for GS2, Vd/Cor and Reset.
    int32_t CountDiv;
    // Null for every kind that is not a header, so BufToRec writes a code only for the three level
    // headers.
    const char* CodeField; // where a header's code goes
};

// Negative so that the `k.Function >= 0` test in BufToRec does not compare byte 4, just as -1
// does; for header kinds byte 4 is read as the BCD code instead.
constexpr int kHeaderCode = -2;

// A record that matches no kind keeps its Number but gets no totals and no Data Type. For example,
// a '1' record with function 'Q' at level 3 fails every row, because the two 'Q' kinds require
// level 2 or level 1.
const DeptKind kDeptKinds[] = {
    {0, '3', 3, kHeaderCode, "GS", 0, 100, "Code"},
    {1, '1', -1, 'R', "GS2", SkipAmount, 1, nullptr},
    {2, '1', -1, 0x10, "Disc", 0, 100, nullptr},
    {3, '1', -1, 'c', "RTN", 0, 100, nullptr},
    {4, '1', -1, 'Z', "SCPN", 0, 100, nullptr},
    {5, '1', -1, 'g', "Vd/Cor", 0, 1, nullptr},
    {6, '1', -1, 'a', "Reg Neg", 0, 100, nullptr},
    {7, '1', -1, 0x02, "DP", 0, 100, nullptr},
    {8, '1', -1, 0x0F, "Neg DP", 0, 100, nullptr},
    {9, '3', 2, kHeaderCode, "GP GS", 0, 100, "GP Code"},
    {10, '1', 2, 'Q', "GP TL", 0, 100, nullptr},
    {11, '3', 1, kHeaderCode, "MGP GS", 0, 100, "MGP Code"},
    {12, '1', 1, 'Q', "Mgptl", 0, 100, nullptr},
    {13, '6', -1, -1, "Reset", 0, 1, nullptr},
};

// ---- cashier ------------------------------------------------------------------

// The cashier's totals in the order of the table's fields: item, table
// fields, what the register sends, count type and divisor, part and slot
// (part 1's slots count from record offset 32, the other parts' from 0).
const TecItem kCashierItems[] = {
    {"GS", AmtCnt, AmtCnt, N, 100, 1, 1},
    {"Prct1", AmtCnt, AmtCnt, L, 1, 1, 2},
    {"Prct2", AmtCnt, AmtCnt, L, 1, 1, 3},
    {"NS", AmtCnt, AmtCnt, N, 100, 1, 4},
    {"Tax01", Amt, Amt, L, 1, 1, 5},
    {"Tax02", Amt, Amt, L, 1, 1, 6},
    {"Tax03", Amt, Amt, L, 1, 1, 7},
    {"Tax04", Amt, Amt, L, 1, 1, 8},
    {"Tax05", Amt, Amt, L, 1, 1, 9},
    {"NS tax", AmtCnt, AmtCnt, N, 100, 1, 10},
    {"Chg Tip", AmtCnt, AmtCnt, L, 1, 1, 11},
    {"Hash", AmtCnt, AmtCnt, N, 100, 1, 12},
    {"Neg Hash", AmtCnt, AmtCnt, N, 100, 2, 1},
    {"ST01", AmtCnt, AmtCnt, L, 1, 2, 2},
    {"ST02", AmtCnt, AmtCnt, L, 1, 2, 3},
    {"ST03", AmtCnt, AmtCnt, L, 1, 2, 4},
    {"ST04", AmtCnt, AmtCnt, L, 1, 2, 5},
    {"ST05", AmtCnt, AmtCnt, L, 1, 2, 6},
    {"ST06", AmtCnt, AmtCnt, L, 1, 2, 7},
    {"ST07", AmtCnt, AmtCnt, L, 1, 2, 8},
    {"ST08", AmtCnt, AmtCnt, L, 1, 2, 9},
    {"DolDisc", AmtCnt, AmtCnt, L, 1, 2, 10},
    {"Combo Disc", Amt, Amt, L, 1, 2, 11},
    {"Grat", AmtCnt, AmtCnt, L, 1, 2, 12},
    {"Media", AmtCnt, AmtCnt, L, 1, 2, 13},
    {"Clk Chg", AmtCnt, AmtCnt, L, 1, 2, 14},
    {"Open Tbl", AmtCnt, AmtCnt, L, 1, 3, 1},
    {"Cash", AmtCnt, AmtCnt, L, 1, 3, 2},
    {"Check", AmtCnt, AmtCnt, L, 1, 3, 3},
    {"Chg", AmtCnt, AmtCnt, L, 1, 3, 4},
    {"Misc", AmtCnt, AmtCnt, L, 1, 3, 5},
    {"CPN", AmtCnt, AmtCnt, L, 1, 3, 6},
    {"Credit01", AmtCnt, AmtCnt, L, 1, 3, 7},
    {"Credit02", AmtCnt, AmtCnt, L, 1, 3, 8},
    {"Credit03", AmtCnt, AmtCnt, L, 1, 3, 9},
    {"Credit04", AmtCnt, AmtCnt, L, 1, 3, 10},
    {"Credit05", AmtCnt, AmtCnt, L, 1, 3, 11},
    {"RA", AmtCnt, AmtCnt, L, 1, 3, 12},
    {"PO", AmtCnt, AmtCnt, L, 1, 3, 13},
    {"Loan", Amt, Amt, L, 1, 3, 14},
    {"Pickup", AmtCnt, AmtCnt, L, 1, 4, 1},
    {"Cash Id", Amt, Amt, L, 1, 4, 2},
    {"Check Id", AmtCnt, AmtCnt, L, 1, 4, 3},
    {"Chg Id", AmtCnt, AmtCnt, L, 1, 4, 4},
    {"Misc Id", AmtCnt, AmtCnt, L, 1, 4, 5},
    {"CPN Id", AmtCnt, AmtCnt, L, 1, 4, 6},
    {"Crdt Id01", AmtCnt, AmtCnt, L, 1, 4, 7},
    {"Crdt Id02", AmtCnt, AmtCnt, L, 1, 4, 8},
    {"Crdt Id03", AmtCnt, AmtCnt, L, 1, 4, 9},
    {"Crdt Id04", AmtCnt, AmtCnt, L, 1, 4, 10},
    {"Crdt Id05", AmtCnt, AmtCnt, L, 1, 4, 11},
    {"Tip Pd", AmtCnt, AmtCnt, L, 1, 4, 12},
    {"EatIn", AmtCnt, AmtCnt, L, 1, 4, 13},
    {"TakeOut", AmtCnt, AmtCnt, L, 1, 4, 14},
    {"Corr", AmtCnt, AmtCnt, L, 1, 5, 1},
    {"Void", AmtCnt, AmtCnt, L, 1, 5, 2},
    {"Misc Vd", AmtCnt, AmtCnt, L, 1, 5, 3},
    {"All Vd", AmtCnt, AmtCnt, L, 1, 5, 4},
    {"Prct Itm01", AmtCnt, AmtCnt, L, 1, 5, 5},
    {"Prct Itm02", AmtCnt, AmtCnt, L, 1, 5, 6},
    {"Prct Itm03", AmtCnt, AmtCnt, L, 1, 5, 7},
    {"Prct Itm04", AmtCnt, AmtCnt, L, 1, 5, 8},
    {"Prct Itm05", AmtCnt, AmtCnt, L, 1, 5, 9},
    {"Prct Itm06", AmtCnt, AmtCnt, L, 1, 5, 10},
    {"Prct Itm07", AmtCnt, AmtCnt, L, 1, 5, 11},
    {"Prct Itm08", AmtCnt, AmtCnt, L, 1, 5, 12},
    {"DolDisc Itm", AmtCnt, AmtCnt, L, 1, 5, 13},
    {"Neg DP", AmtCnt, AmtCnt, N, 100, 5, 14},
    {"Neg Tax", Amt, Amt, L, 1, 6, 1},
    {"Neg Sales", AmtCnt, AmtCnt, L, 1, 6, 2},
    {"Reg Minus", AmtCnt, AmtCnt, L, 1, 6, 3},
    {"TXBL01", Amt, Amt, L, 1, 6, 4},
    {"TXBL02", Amt, Amt, L, 1, 6, 5},
    {"TXBL03", Amt, Amt, L, 1, 6, 6},
    {"TXBL04", Amt, Amt, L, 1, 6, 7},
    {"SI1", AmtCnt, AmtCnt, L, 1, 6, 8},
    {"SI2", AmtCnt, AmtCnt, L, 1, 6, 9},
    {"EX CUS", Cnt, Cnt, L, 1, 6, 10},
    {"EX01", Amt, Amt, L, 1, 6, 11},
    {"EX02", Amt, Amt, L, 1, 6, 12},
    {"EX03", Amt, Amt, L, 1, 6, 13},
    {"EX04", Amt, Amt, L, 1, 6, 14},
    {"Guest", Cnt, Cnt, L, 1, 7, 1},
    {"Cur01", AmtCnt, AmtCnt, L, 1, 7, 2},
    {"Cur02", AmtCnt, AmtCnt, L, 1, 7, 3},
    {"Cur03", AmtCnt, AmtCnt, L, 1, 7, 4},
    {"Cur04", AmtCnt, AmtCnt, L, 1, 7, 5},
    {"Cur05", AmtCnt, AmtCnt, L, 1, 7, 6},
    {"SP Round", Amt, Amt, L, 1, 7, 7},
    {"Combo", AmtCnt, AmtCnt, L, 1, 7, 8},
    {"NS Item/Cus", Cnt, Cnt, N, 100, 7, 9},
    {"NSwoTx/Cus", Amt, Amt, L, 1, 7, 10, 0, 0, "NS wo Tax/Cus"},
    {"NS TL", Cnt, Cnt, L, 1, 7, 11},
    {"Tray", Cnt, Cnt, L, 1, 7, 12},
    {"Srvc Adjt", Amt, Amt, L, 1, 7, 13},
    {"Reset", Cnt, NoPart, L, 1}, // defined; the register sends no reset counter here
};

// Part 1's cashier fields before the totals.
constexpr int kCashierCodeAt = 4, kCashierUpperAt = 5, kCashierLowerAt = 21, kCashierNameLen = 6,
              kCashierItemsAt = 32, kCashierParts = 7;

// Lays out the cashier table: the poll, the row number, the code, the two six-character names, and
// then each total item's fields in kCashierItems order through AddItemFields.
void defineCashierTable(TableDef& def)
{
    def.AddField(QStringLiteral("Poll Id"), F::Long);
    def.AddField(QStringLiteral("Number"), F::Long);
    def.AddField(QStringLiteral("Code"), F::Long);
    def.AddField(QStringLiteral("Upper Name"), F::Alpha, kCashierNameLen);
    def.AddField(QStringLiteral("Lower Name"), F::Alpha, kCashierNameLen);
    AddItemFields(def, kCashierItems);
    // The index lists field positions, not names, so inserting a field ahead of the first four
    // shifts the columns it covers.
    def.AddIndex(QString(), {1, 2, 3}, 6); // primary
}

// ---- financial and media --------------------------------------------------------

// The financial report's 96 items in buffer order (16 bytes each), which is
// the order of the table's fields.
const TecItem kFinancialItems[] = {
    {"GT", Amt, Amt, L, 1, 0, 0, 9, 2},      {"Net GT", Amt, Amt, L, 1, 0, 0, 9, 2},
    {"GS", AmtCnt, AmtCnt, N, 100},          {"Prct1", AmtCnt, AmtCnt, L, 1},
    {"Prct2", AmtCnt, AmtCnt, L, 1},         {"NS", AmtCnt, AmtCnt, N, 100},
    {"Tax01", Amt, Amt, L, 1},               {"Tax02", Amt, Amt, L, 1},
    {"Tax03", Amt, Amt, L, 1},               {"Tax04", Amt, Amt, L, 1},
    {"Tax05", Amt, Amt, L, 1},               {"NS tax", AmtCnt, AmtCnt, N, 100},
    {"Chg Tip", AmtCnt, AmtCnt, L, 1},       {"Hash", AmtCnt, AmtCnt, N, 100},
    {"Neg Hash", AmtCnt, AmtCnt, N, 100},    {"ST01", AmtCnt, AmtCnt, L, 1},
    {"ST02", AmtCnt, AmtCnt, L, 1},          {"ST03", AmtCnt, AmtCnt, L, 1},
    {"ST04", AmtCnt, AmtCnt, L, 1},          {"ST05", AmtCnt, AmtCnt, L, 1},
    {"ST06", AmtCnt, AmtCnt, L, 1},          {"ST07", AmtCnt, AmtCnt, L, 1},
    {"ST08", AmtCnt, AmtCnt, L, 1},          {"DolDisc", AmtCnt, AmtCnt, L, 1},
    {"Combo Disc", Amt, Amt, L, 1},          {"Grat", AmtCnt, AmtCnt, L, 1},
    {"Media", AmtCnt, AmtCnt, L, 1},         {"Open Tbl", AmtCnt, AmtCnt, L, 1},
    {"Cash", AmtCnt, AmtCnt, L, 1},          {"Check", AmtCnt, AmtCnt, L, 1},
    {"Chg", AmtCnt, AmtCnt, L, 1},           {"Misc", AmtCnt, AmtCnt, L, 1},
    {"CPN", AmtCnt, AmtCnt, L, 1},           {"Credit01", AmtCnt, AmtCnt, L, 1},
    {"Credit02", AmtCnt, AmtCnt, L, 1},      {"Credit03", AmtCnt, AmtCnt, L, 1},
    {"Credit04", AmtCnt, AmtCnt, L, 1},      {"Credit05", AmtCnt, AmtCnt, L, 1},
    {"RA", AmtCnt, AmtCnt, L, 1},            {"PO", AmtCnt, AmtCnt, L, 1},
    {"Loan", Amt, Amt, L, 1},                {"Pickup", AmtCnt, AmtCnt, L, 1},
    {"Cash Id", Amt, Amt, L, 1},             {"Check Id", AmtCnt, AmtCnt, L, 1},
    {"Chg Id", AmtCnt, AmtCnt, L, 1},        {"Misc Id", AmtCnt, AmtCnt, L, 1},
    {"CPN Id", AmtCnt, AmtCnt, L, 1},        {"Crdt Id01", AmtCnt, AmtCnt, L, 1},
    {"Crdt Id02", AmtCnt, AmtCnt, L, 1},     {"Crdt Id03", AmtCnt, AmtCnt, L, 1},
    {"Crdt Id04", AmtCnt, AmtCnt, L, 1},     {"Crdt Id05", AmtCnt, AmtCnt, L, 1},
    {"Tip Pd", AmtCnt, AmtCnt, L, 1},        {"EatIn", AmtCnt, AmtCnt, L, 1},
    {"TakeOut", AmtCnt, AmtCnt, L, 1},       {"Corr", AmtCnt, AmtCnt, L, 1},
    {"Void", AmtCnt, AmtCnt, L, 1},          {"Misc Vd", AmtCnt, AmtCnt, L, 1},
    {"All Vd", AmtCnt, AmtCnt, L, 1},        {"Prct Itm01", AmtCnt, AmtCnt, L, 1},
    {"Prct Itm02", AmtCnt, AmtCnt, L, 1},    {"Prct Itm03", AmtCnt, AmtCnt, L, 1},
    {"Prct Itm04", AmtCnt, AmtCnt, L, 1},    {"Prct Itm05", AmtCnt, AmtCnt, L, 1},
    {"Prct Itm06", AmtCnt, AmtCnt, L, 1},    {"Prct Itm07", AmtCnt, AmtCnt, L, 1},
    {"Prct Itm08", AmtCnt, AmtCnt, L, 1},    {"DolDisc Itm", AmtCnt, AmtCnt, L, 1},
    {"Neg DP", AmtCnt, AmtCnt, N, 100},      {"Neg Tax", Amt, Amt, L, 1},
    {"Neg Sales", AmtCnt, AmtCnt, L, 1},     {"Reg Minus", AmtCnt, AmtCnt, L, 1},
    {"TXBL01", Amt, Amt, L, 1},              {"TXBL02", Amt, Amt, L, 1},
    {"TXBL03", Amt, Amt, L, 1},              {"TXBL04", Amt, Amt, L, 1},
    {"SI1", AmtCnt, AmtCnt, L, 1},           {"SI2", AmtCnt, AmtCnt, L, 1},
    {"EX CUS", Cnt, Cnt, L, 1},              {"EX01", Amt, Amt, L, 1},
    {"EX02", Amt, Amt, L, 1},                {"EX03", Amt, Amt, L, 1},
    {"EX04", Amt, Amt, L, 1},                {"Guest", Cnt, Cnt, L, 1},
    {"Cur01", AmtCnt, AmtCnt, L, 1},         {"Cur02", AmtCnt, AmtCnt, L, 1},
    {"Cur03", AmtCnt, AmtCnt, L, 1},         {"Cur04", AmtCnt, AmtCnt, L, 1},
    {"Cur05", AmtCnt, AmtCnt, L, 1},         {"SP Round", Amt, Amt, L, 1},
    {"Combo", AmtCnt, AmtCnt, L, 1},         {"NS Item/Cus", Cnt, Cnt, N, 100},
    {"NSwoTx/Cus", Amt, Amt, L, 1, 0, 0, 0, 0, "NS wo Tax/Cus"},
    {"NS TL", Cnt, Cnt, L, 1},               {"Tray", Cnt, Cnt, L, 1},
    {"Reset", Cnt, Cnt, L, 1},
};

// The media report's 26 items.
const TecItem kMediaItems[] = {
    {"Media", AmtCnt, AmtCnt, L, 1},     {"Cash", AmtCnt, AmtCnt, L, 1},      {"Check", AmtCnt, AmtCnt, L, 1},
    {"Chg", AmtCnt, AmtCnt, L, 1},       {"Misc", AmtCnt, AmtCnt, L, 1},      {"CPN", AmtCnt, AmtCnt, L, 1},
    {"Credit01", AmtCnt, AmtCnt, L, 1},  {"Credit02", AmtCnt, AmtCnt, L, 1},  {"Credit03", AmtCnt, AmtCnt, L, 1},
    {"Credit04", AmtCnt, AmtCnt, L, 1},  {"Credit05", AmtCnt, AmtCnt, L, 1},  {"Cash Id", Amt, Amt, L, 1},
    {"Check Id", AmtCnt, AmtCnt, L, 1},  {"Chg Id", AmtCnt, AmtCnt, L, 1},    {"Misc Id", AmtCnt, AmtCnt, L, 1},
    {"CPN Id", AmtCnt, AmtCnt, L, 1},    {"Crdt Id01", AmtCnt, AmtCnt, L, 1}, {"Crdt Id02", AmtCnt, AmtCnt, L, 1},
    {"Crdt Id03", AmtCnt, AmtCnt, L, 1}, {"Crdt Id04", AmtCnt, AmtCnt, L, 1}, {"Crdt Id05", AmtCnt, AmtCnt, L, 1},
    {"Cur01", AmtCnt, AmtCnt, L, 1},     {"Cur02", AmtCnt, AmtCnt, L, 1},     {"Cur03", AmtCnt, AmtCnt, L, 1},
    {"Cur04", AmtCnt, AmtCnt, L, 1},     {"Cur05", AmtCnt, AmtCnt, L, 1},
};
} // namespace
} // namespace TecFs2600

// Binds a gathered report type to its item list. tEcrRptTecFs2600Gathered keeps only a pointer to
// one, so each instance must outlive the report objects; the two used are namespace-scope
// constants.
struct Fs2600Totals {
    // The items in buffer order, each 16 bytes; GatherItems and ReadItemsInOrder walk it in this
    // order.
    std::span<const TecItem> Items;
};

namespace TecFs2600 {
namespace {

// The Financial and Media constructors pass the addresses of these objects on to
// tEcrRptTecFs2600Gathered.
const Fs2600Totals kFinancialTotals{kFinancialItems};
const Fs2600Totals kMediaTotals{kMediaItems};

// DefineItemTable builds the fields straight from kFinancialItems, so reordering that array
// changes both the field order and the buffer layout it is read by.
void defineFinancialTable(TableDef& def)
{
    DefineItemTable(def, kFinancialItems);
}

// Same as the financial table, driven by the 26 media items.
void defineMediaTable(TableDef& def)
{
    DefineItemTable(def, kMediaItems);
}
} // namespace

// ---- the types' rows ------------------------------------------------------------

const Fs2600RptDesc kDept{
    .Tec = {.Class = "tEcrRptTecFs2600Dept", .Name = "Department", .RptCode = kStar, .Code = "5", .RecSize = 16,
            .MaxRecs = 0, .QrForm = "TQrEcrRptTecDept", .OptForms = {nullptr, "TfmEcrRptOptTec"},
            .DefineTable = DefineTecDeptTable, .GroupList = "Code;Number;Data Type",
            .FieldsList =
                "Number;Code;GS Amount;GS Count;GS2 Count;Disc Amount;Disc Count;RTN Amount;RTN Count;SCPN Amount;SCPN Count;"
                "Vd/Cor Amount;Vd/Cor Count;Reg Neg Amount;Reg Neg Count;DP Amount;DP Count;Neg DP Amount;Neg DP Count;"
                "GP Code;GP GS Amount;GP GS Count;GP TL Amount;GP TL Count;MGP Code;MGP GS Amount;MGP GS Count;Mgptl Amount;"
                "Mgptl Count;Reset Amount;Reset Count;Data Type",
            .SumList =
                "GS Amount;GS Count;GS2 Count;Disc Amount;Disc Count;RTN Amount;RTN Count;SCPN Amount;SCPN Count;"
                "Vd/Cor Amount;Vd/Cor Count;Reg Neg Amount;Reg Neg Count;DP Amount;DP Count;Neg DP Amount;Neg DP Count;"
                "GP Code;GP GS Amount;GP GS Count;GP TL Amount;GP TL Count;MGP Code;MGP GS Amount;MGP GS Count;Mgptl Amount;"
                "Mgptl Count;Reset Amount;Reset Count",
            .NamesProgram = "tEcrPrgTecFs2600Dept", .CountWidth = 5, .AmountWidth = 6},
    .KindChars = 5,
};

// Each 224-byte block holds one of a cashier's seven parts (see Part), and MaxRecs 1 allows one
// record per block; no Table or KindChars is set, unlike Financial.
const Fs2600RptDesc kCashier{
    .Tec = {.Class = "tEcrRptTecFs2600Cashier", .Name = "Cashier", .RptCode = kStar, .Code = "D", .RecSize = 224,
            .MaxRecs = 1, .QrForm = "TQrEcrRptTecFs2600Cashier", .OptForms = {nullptr, "TfmEcrRptOptTecCash"},
            .DefineTable = defineCashierTable, .CountWidth = 5, .AmountWidth = 6},
};

// The row is complete at block 8, as the Financial constructor passes 8 as the last block.
const Fs2600RptDesc kFinancial{
    .Tec = {.Class = "tEcrRptTecFs2600Financial", .Name = "Financial", .RptCode = kStar, .Code = "A", .RecSize = 224,
            .MaxRecs = 1, .QrForm = "TQrEcrRptTecFs2600Financial", .OptForms = {nullptr, "TfmEcrRptOptTec"},
            .DefineTable = defineFinancialTable, .CountWidth = 5, .AmountWidth = 6},
    .Table = "tEcrRptTecFs2600Financ", .KindChars = 5,
};
// The only one of these types that sets ZCounterFromEndBlock to false; its row is complete at
// block 3.
const Fs2600RptDesc kMedia{
    .Tec = {.Class = "tEcrRptTecFs2600Media", .Name = "Media", .RptCode = kStar, .Code = "G", .RecSize = 224,
            .MaxRecs = 1, .QrForm = "TQrEcrRptTecFs2600Media", .OptForms = {nullptr, "TfmEcrRptOptTecDailyX"},
            .DefineTable = defineMediaTable, .CountWidth = 5, .AmountWidth = 6, .ZCounterFromEndBlock = false},
    .KindChars = 5,
};

} // namespace TecFs2600

// ---- department ------------------------------------------------------------------------

tEcrRptTecFs2600Dept::tEcrRptTecFs2600Dept() : tEcrRptTecFs2600(TecFs2600::kDept) {}

// Fills one row from the 16-byte record at pos: the running record count as the number, then the
// totals of the first kind in kDeptKinds that matches bytes 0, 2 and 4.
void tEcrRptTecFs2600Dept::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    // The record's offset is saved because header codes are read relative to it and pos is set
    // back to it after the totals are read.
    const int start = pos;
    NumberRow(table, CountedNumber());
    for (const TecFs2600::DeptKind& k : TecFs2600::kDeptKinds) {
        // Levels and functions below 0 match any byte. Example: a '1' record at level 2 with
        // function 'Q' fails kinds 1 to 9 and matches kind 10, "GP TL", so Data Type becomes 10.
        if (char(buf[start]) != k.Type || (k.Level >= 0 && buf[start + 2] != k.Level) ||
            (k.Function >= 0 && buf[start + 4] != k.Function))
            continue;
        // Only header kinds carry a code: one BCD byte at offset 4, which goes to Code, GP Code or
        // MGP Code.
        if (k.CodeField)
            table.FieldByName(k.CodeField).SetAsInteger(BcdNumFromBuf(buf, start + 4, 1, false));
        // Reads the kind's amount and count fields, using the kind's flags, its CountDiv for the
        // count and 100 for the amount.
        AmtCntFromBuf(table, buf, pos, QLatin1String(k.Item), k.Flags, CountWidth, AmountWidth, k.CountDiv, 100);
        table.FieldByName("Data Type").SetAsInteger(k.DataType);
        // Only the first matching kind is read, even if a later one would also match.
        break;
    }
    // The caller gets pos back at the record's start, whatever the reads above did with it.
    pos = int16_t(start);
}

// ---- cashier ---------------------------------------------------------------------------

tEcrRptTecFs2600Cashier::tEcrRptTecFs2600Cashier() : tEcrRptTecFs2600(TecFs2600::kCashier) {}

// Maps block numbers onto parts 1 to 7, with block 2 as part 1. Block 2 gives 1 % 7 = 1, block 8
// gives 7 % 7 = 0, which is returned as 7, and block 9 gives 1 again, the next cashier's first
// part.
int tEcrRptTecFs2600Cashier::Part() const
{
    const int p = (BlockNo - 1) % TecFs2600::kCashierParts;
    return p == 0 ? TecFs2600::kCashierParts : p;
}

void tEcrRptTecFs2600Cashier::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // Whether the block carries records; block 1 is still checked for the zero row before this
    // result is used.
    const bool records = BeginFs2600Block(table, buf);
    // Block 1 of a poll with a Poll Id, if accepted, only opens a zero row and returns before the
    // record check.
    if (BlockNo == 1 && PollId != 0 && AcceptBlock(buf)) {
        AppendZeroRow(table); // the first cashier fills it
        return;
    }
    // Blocks without records are dropped before any row state changes.
    if (!records || RecsInThisBlock(BlockLen, PrgRecSize(), GetMaxRecsInBlk()) == 0)
        return;
    const int part = Part();
    // The first cashier's part 1 arrives in block 2 and edits the zero row appended at block 1
    // instead of appending a new one.
    if (BlockNo == 2) {
        EditZeroRow(table);
    } else if (part == 1) {
        if (table.State() != CursorState::Browse)
            table.Cancel(); // the cashier before never came whole
        table.Append();
    } else if (table.State() == CursorState::Browse) {
        return; // a part of a cashier whose first part never came
    }
    // The totals are read from just after the block header.
    int16_t pos = HeaderLen;
    BufToRec(table, buf, 0, pos);
    // The row is posted only after part 7, so only a cashier whose parts all arrived in order is
    // stored.
    if (part == TecFs2600::kCashierParts)
        table.Post();
}

void tEcrRptTecFs2600Cashier::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    // Each part passes BlockNo - 1 to NumberRow; the first cashier's parts in blocks 2 to 8 pass 1
    // to 7.
    NumberRow(table, BlockNo - 1);
    const int part = Part();
    int start = pos;
    // Only part 1 has the code and the two names ahead of its totals.
    if (part == 1) {
        table.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, start + TecFs2600::kCashierCodeAt, 1, false));
        table.FieldByName("Upper Name")
            .SetAsString(TextAt(buf, start + TecFs2600::kCashierUpperAt, TecFs2600::kCashierNameLen));
        table.FieldByName("Lower Name")
            .SetAsString(TextAt(buf, start + TecFs2600::kCashierLowerAt, TecFs2600::kCashierNameLen));
        // Part 1's total slots start 32 bytes in, while the other parts' slots count from the data
        // start (see kCashierItems).
        start += TecFs2600::kCashierItemsAt;
    }
    // Reads only those items of kCashierItems whose part equals this part, each at its slot;
    // "Reset" has no part, so it is never read.
    ReadPlacedItems(*this, table, buf, start, TecFs2600::kCashierItems, part);
}

void tEcrRptTecFs2600Cashier::EndSave(TableCursor& table)
{
    // A row still open at the end means the last cashier's part 7 never arrived, so the row is
    // logged and cancelled instead of posted.
    if (table.State() != CursorState::Browse) {
        SaveLog << QStringLiteral("Poll %1: the last cashier came without all seven parts and is not stored.")
                       .arg(PollId);
        table.Cancel();
    }
    // The open row is dealt with before the base EndSave runs.
    tEcrRptTecFs2600::EndSave(table);
}

// ---- financial and media -------------------------------------------------------------------

tEcrRptTecFs2600Gathered::tEcrRptTecFs2600Gathered(const Fs2600RptDesc& desc, const Fs2600Totals& totals,
                                                   int lastBlock)
    : tEcrRptTecFs2600(desc), m_totals(&totals), m_lastBlock(lastBlock)
{
}

// A D-S block counts in 1-byte records. An end block is one record spanning BlockLen - FrameLen
// bytes, and any other block is one record of GatheredSlotSize bytes.
int16_t tEcrRptTecFs2600Gathered::PrgRecSize() const
{
    if (IsDsBlock())
        return 1;
    return IsEndBlock() ? int16_t(BlockLen - FrameLen) : int16_t(GatheredSlotSize);
}

// Paired with PrgRecSize: a D-S block may count up to 25 of its 1-byte records, and every other
// block at most one.
int16_t tEcrRptTecFs2600Gathered::GetMaxRecsInBlk() const
{
    return IsDsBlock() ? 25 : 1;
}

// Runs the base set-up first, then empties the gathering buffer for the new poll.
void tEcrRptTecFs2600Gathered::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600::BeginSave(table);
    TotalsBuf.Clear(); // a row depends on its own poll's blocks only
}

// Blocks before m_lastBlock only gather into TotalsBuf. The row is appended and posted within the
// last block alone, so a poll that stops earlier leaves no row.
void tEcrRptTecFs2600Gathered::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginFs2600Block(table, buf))
        return;
    // Blocks past m_lastBlock are ignored, as are blocks without records.
    if (RecsInThisBlock(BlockLen, PrgRecSize(), GetMaxRecsInBlk()) == 0 || BlockNo > m_lastBlock)
        return; // no record, or data after the row is complete
    if (BlockNo == m_lastBlock)
        table.Append();
    int16_t pos = HeaderLen;
    BufToRec(table, buf, 0, pos);
    if (BlockNo == m_lastBlock)
        table.Post();
}

// The slot of block n starts at (n - 2) * GatheredSlotSize in TotalsBuf. For Media, whose last
// block is 3, block 2 is slot 0 and block 3 is slot 1.
void tEcrRptTecFs2600Gathered::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    // Blocks other than D-S blocks go to GatherItems, together with TotalsBuf, the last block
    // number and the item list.
    if (!IsDsBlock()) {
        GatherItems(*this, table, TotalsBuf, buf, pos, m_lastBlock, m_totals->Items);
        return;
    }
    // A D-S block carries no items: its slot stays empty.
    std::memset(TotalsBuf.Data() + (BlockNo - 2) * GatheredSlotSize, 0, GatheredSlotSize);
    // A D-S last block completes the row itself: it sets Poll Id, then reads every item in order
    // from TotalsBuf offset 0.
    if (BlockNo == m_lastBlock) {
        table.FieldByName("Poll Id").SetAsInteger(PollId);
        ReadItemsInOrder(*this, table, TotalsBuf, 0, m_totals->Items);
    }
}

// m_lastBlock is 8: the financial row is appended and posted in block 8, and later blocks are
// ignored.
tEcrRptTecFs2600Financial::tEcrRptTecFs2600Financial()
    : tEcrRptTecFs2600Gathered(TecFs2600::kFinancial, TecFs2600::kFinancialTotals, 8)
{
}

// m_lastBlock is 3: the media row is appended and posted in block 3.
tEcrRptTecFs2600Media::tEcrRptTecFs2600Media() : tEcrRptTecFs2600Gathered(TecFs2600::kMedia, TecFs2600::kMediaTotals, 3)
{
}
