#include "models/fs2600/EcrRptTecFs2600.h"
#include "models/fs2600/EcrRptTecFs2600ClockQr.h"
#include "models/fs2600/EcrRptTecFs2600ComboQr.h"
#include "models/fs2600/EcrRptTecFs2600PluQr.h"

#include "EcrReportForms.h"
#include "EcrRptTecItems.h"
#include "ObjPerst.h"
#include "TableCursor.h"
#include "TableDefs.h"

#include <cstring>

namespace TecFs2600 {
namespace {

using F = FieldType;
using TecFieldTypes::L;
using TecFieldTypes::N;

constexpr uint8_t kStar = 42; // "*", the report code of every type

// ---- department ---------------------------------------------------------------

// A department record: byte 0 its type, byte 2 a level, byte 4 a function
// code (or the BCD code of a header); the first kind that matches decides.
struct DeptKind {
    int DataType;
    char Type;        // byte 0
    int Level;        // byte 2; -1 any
    int Function;     // byte 4; -1 any, kHeaderCode: the header's BCD code
    const char* Item; // the total item's fields
    TotalItemFlags Flags;
    int32_t CountDiv;
    const char* CodeField; // where a header's code goes
};

constexpr int kHeaderCode = -2;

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

void defineCashierTable(TableDef& def)
{
    def.AddField(QStringLiteral("Poll Id"), F::Long);
    def.AddField(QStringLiteral("Number"), F::Long);
    def.AddField(QStringLiteral("Code"), F::Long);
    def.AddField(QStringLiteral("Upper Name"), F::Alpha, kCashierNameLen);
    def.AddField(QStringLiteral("Lower Name"), F::Alpha, kCashierNameLen);
    AddItemFields(def, kCashierItems);
    def.AddIndex(QString(), {1, 2, 3}, 6); // primary
}

const Fs2600RptDesc kCashier{
    .Tec = {.Class = "tEcrRptTecFs2600Cashier", .Name = "Cashier", .RptCode = kStar, .Code = "D", .RecSize = 224,
            .MaxRecs = 1, .QrForm = "TQrEcrRptTecFs2600Cashier", .OptForms = {nullptr, "TfmEcrRptOptTecCash"},
            .DefineTable = defineCashierTable, .CountWidth = 5, .AmountWidth = 6},
};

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

struct Fs2600Totals {
    std::span<const TecItem> Items;
};

namespace TecFs2600 {
namespace {

const Fs2600Totals kFinancialTotals{kFinancialItems};
const Fs2600Totals kMediaTotals{kMediaItems};

void defineFinancialTable(TableDef& def)
{
    DefineItemTable(def, kFinancialItems);
}

void defineMediaTable(TableDef& def)
{
    DefineItemTable(def, kMediaItems);
}

const Fs2600RptDesc kFinancial{
    .Tec = {.Class = "tEcrRptTecFs2600Financial", .Name = "Financial", .RptCode = kStar, .Code = "A", .RecSize = 224,
            .MaxRecs = 1, .QrForm = "TQrEcrRptTecFs2600Financial", .OptForms = {nullptr, "TfmEcrRptOptTec"},
            .DefineTable = defineFinancialTable, .CountWidth = 5, .AmountWidth = 6},
    .Table = "tEcrRptTecFs2600Financ", .KindChars = 5,
};
const Fs2600RptDesc kMedia{
    .Tec = {.Class = "tEcrRptTecFs2600Media", .Name = "Media", .RptCode = kStar, .Code = "G", .RecSize = 224,
            .MaxRecs = 1, .QrForm = "TQrEcrRptTecFs2600Media", .OptForms = {nullptr, "TfmEcrRptOptTecDailyX"},
            .DefineTable = defineMediaTable, .CountWidth = 5, .AmountWidth = 6, .ZCounterFromEndBlock = false},
    .KindChars = 5,
};

// ---- PLU reports ------------------------------------------------------------------

constexpr int kPriceLevels = 5;

// A PLU header: its link department and its code (14 digits).
constexpr int kPluCodeAt = 9, kPluCodeLen = 7;
const TecColumn kPluColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Number, 0, "4", kPluCodeAt, kPluCodeLen, false, 1},
    {"LinkDp", F::Long, 0, "4", 4, 1, false, 1},
};

void addPriceLevels(TableDef& def)
{
    for (int n = 1; n <= kPriceLevels; ++n) {
        def.AddField(QStringLiteral("GS Amt%1").arg(n), F::Money);
        def.AddField(QStringLiteral("GS Item%1").arg(n), F::Number);
    }
}

void definePluTable(TableDef& def)
{
    for (const TecColumn& c : kPluColumns)
        def.AddField(QLatin1String(c.Name), c.Type, c.Size);
    addPriceLevels(def);
    def.AddIndex(QString(), {1, 2, 3, 4}, 6); // primary
}

void definePluByDeptTable(TableDef& def)
{
    def.AddField(QStringLiteral("Poll Id"), F::Long);
    def.AddField(QStringLiteral("Number"), F::Long);
    def.AddField(QStringLiteral("Department"), F::Long);
    def.AddField(QStringLiteral("Code"), F::Number);
    def.AddField(QStringLiteral("LinkDp"), F::Long);
    addPriceLevels(def);
    def.AddIndex(QString(), {1, 2, 3, 4}, 6); // primary
}

const Fs2600RptDesc kPlu{
    .Tec = {.Class = "tEcrRptTecFs2600PLU", .Name = "PLU", .RptCode = kStar, .Code = "7", .RecSize = 16, .MaxRecs = 14,
            .QrForm = "TQrEcrRptTecFs2600PLU", .OptForms = {nullptr, "TfmEcrRptOptTecPLU"},
            .DefineTable = definePluTable, .NamesProgram = "tEcrPrgTecFs2600PLU", .CountWidth = 5, .AmountWidth = 6,
            .Columns = kPluColumns, .ColumnRecSize = 16},
    .KindChars = 5,
};
const Fs2600RptDesc kPluByDept{
    .Tec = {.Class = "tEcrRptTecFs2600PLUByDept", .Name = "PLU By Dept", .RptCode = kStar, .Code = "7", .RecSize = 16,
            .MaxRecs = 14, .QrForm = "TQrEcrRptTecFs2600PLUByDept", .OptForms = {nullptr, "TfmEcrRptOptTecPLU"},
            .DefineTable = definePluByDeptTable, .NamesProgram = "tEcrPrgTecFs2600PLU", .CountWidth = 5,
            .AmountWidth = 6, .Columns = kPluColumns, .ColumnRecSize = 16},
    .KindChars = 5,
};

// PLU group records: "3" a group line (tag 'G'), "1" its total (tag 'T').
const TecColumn kPluGrpColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "G", 4, 1, false, 1},
    {"GS Amount", F::Money, 0, "G", 5, 6, true, 100},
    {"GS Count", F::Number, 0, "G", 11, 5, true, 100},
    {"Grp Tl Amount", F::Money, 0, "T", 5, 6, true, 100},
    {"Grp Tl Count", F::Number, 0, "T", 11, 5, true, 100},
    {"Data Type", F::Short},
};

const Fs2600RptDesc kPluGrp{
    .Tec = {.Class = "tEcrRptTecFs2600PluGrp", .Name = "PLU Group", .RptCode = kStar, .Code = "J", .RecSize = 16,
            .MaxRecs = 0, .QrForm = "TQrEcrRptTecFs2600PLUGrp", .OptForms = {nullptr, "TfmEcrRptOptTec"},
            .DefineTable = DefineFs2600Columns<kPluGrpColumns, 1, 2, 3>, .GroupList = "Number;Code;Data Type",
            .FieldsList = "Number;Code;Data Type;GS Amount;GS Count;Grp Tl Amount;Grp Tl Count",
            .SumList = "GS Amount;GS Count;Grp Tl Amount;Grp Tl Count", .NamesProgram = "tEcrPrgTecFs2600PLUGrp",
            .CountWidth = 5, .AmountWidth = 6, .Columns = kPluGrpColumns, .ColumnRecSize = 16},
};

// A stock record: the code in its first six bytes (the type byte among
// them, so it is kept in a number field), the quantity after it.
const TecColumn kPluStckColumns[] = {
    {"Poll Id", F::Long},
    {"Code", F::Number, 0, "S", 0, 6, true, 1},
    {"Stock Qty", F::Long, 0, "S", 6, 5, true, 1},
    {"Reg No", F::Long},
};

const Fs2600RptDesc kPluStck{
    .Tec = {.Class = "tEcrRptTecFs2600PLUStck", .Name = "PLU Stock", .RptCode = kStar, .Code = "N", .RecSize = 16,
            .MaxRecs = 13, .QrForm = "TQrEcrRptTecFs2600PLUStock", .OptForms = {nullptr, "TfmEcrRptOptTecDaily"},
            .DefineTable = DefineFs2600Columns<kPluStckColumns, 1, 2>, .Columns = kPluStckColumns, .ColumnRecSize = 16},
};

} // namespace

// The all-media report is the generic one under its own request code.
const Fs2600RptDesc kAllMedia{
    .Tec = {.Class = "tEcrRptTecFs2600AllMedia", .Name = "All Media Sales", .RptCode = kStar, .Code = "B",
            .RecSize = 0, .MaxRecs = 1, .QrForm = "TQrEcrRptTecAllMedia",
            .OptForms = {nullptr, "TfmEcrRptOptTecDailyX"}, .DefineTable = DefineTecAllMediaTable,
            .ZCounterFromEndBlock = false},
};

std::span<const Fs2600RptDesc* const> Types()
{
    static const Fs2600RptDesc* const types[] = {
        &kAllMedia, &kCashier,  &kChkwithSales, &kChkwoSales, &kClkDaily, &kClkPrdc, &kClkWkly,
        &kComboDtl, &kComboHr,  &kComboTL,      &kCrdtCard,   &kCustomer, &kDayPart, &kDept,
        &kFinancial, &kMedia,   &kPlu,          &kPluByDept,  &kPluGrp,   &kPluStck,
    };
    return types;
}

} // namespace TecFs2600

// ---- the family's base ----------------------------------------------------------------

tEcrRptTecFs2600::tEcrRptTecFs2600(const Fs2600RptDesc& desc) : tEcrRptTecDescribed(desc.Tec), m_fsDesc(&desc) {}

QString tEcrRptTecFs2600::TableName() const
{
    return m_fsDesc->Table ? QLatin1String(m_fsDesc->Table) : ClassName();
}

void tEcrRptTecFs2600::DefineTable(TableDef& def) const
{
    if (m_fsDesc->Table && def.OldName.isEmpty())
        def.OldName = ClassName(); // the table's earlier name: its rows are kept
    tEcrRptTecDescribed::DefineTable(def);
}

bool tEcrRptTecFs2600::IsDsBlock() const
{
    return BlockKind.size() == 5 && BlockKind.startsWith(QLatin1Char('D')) && BlockKind.endsWith(QLatin1Char('S'));
}

bool tEcrRptTecFs2600::BeginFs2600Block(TableCursor& table, TEcrBlockBuf& buf)
{
    const bool records = BeginBlock(table, buf);
    if (m_fsDesc->KindChars == 5 && AcceptBlock(buf))
        StrFromBuf(buf, 8, 5, BlockKind);
    return records;
}

void tEcrRptTecFs2600::BeginSave(TableCursor& table)
{
    tEcrRptTecDescribed::BeginSave(table);
    m_pollRecords = 0;
    m_zeroRow.reset();
}

void tEcrRptTecFs2600::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginFs2600Block(table, buf))
        return;
    const int16_t size = PrgRecSize();
    const uint16_t n = RecsInThisBlock(BlockLen, size, GetMaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        int16_t pos = int16_t(HeaderLen + i * size);
        table.Append();
        BufToRec(table, buf, int16_t(i), pos);
        if (table.State() == CursorState::Insert)
            table.Post();
        CountRecord();
    }
}

QString tEcrRptTecFs2600::TextAt(const TEcrBlockBuf& buf, int pos, int len) const
{
    QString s;
    StrFromBuf(buf, pos, uint8_t(len), s);
    return s.left(s.indexOf(QChar(0))); // a zero byte ends it
}

void tEcrRptTecFs2600::DateToField(TableField& field, const TEcrBlockBuf& buf, int pos)
{
    try {
        field.SetAsDateTime(DateFromBuf(buf, pos, 4, 0));
    } catch (const EConvertError&) {
        field.Clear();
        SaveLog << QStringLiteral("Poll %1, block %2: the date %3 does not exist; \"%4\" is left empty.")
                       .arg(PollId)
                       .arg(BlockNo)
                       .arg(BcdNumFromBuf(buf, pos, 4, false))
                       .arg(field.Def().Name);
    }
}

void tEcrRptTecFs2600::TimeToField(TableField& field, const TEcrBlockBuf& buf, int pos)
{
    try {
        field.SetAsDateTime(TimeFromBuf(buf, pos, 2));
    } catch (const EConvertError&) {
        field.Clear();
        SaveLog << QStringLiteral("Poll %1, block %2: the time %3 does not exist; \"%4\" is left empty.")
                       .arg(PollId)
                       .arg(BlockNo)
                       .arg(BcdNumFromBuf(buf, pos, 2, false), 4, 10, QLatin1Char('0'))
                       .arg(field.Def().Name);
    }
}

void tEcrRptTecFs2600::PostOpenRow(TableCursor& table)
{
    if (table.State() == CursorState::Insert || table.State() == CursorState::Edit)
        table.Post();
}

void tEcrRptTecFs2600::AppendZeroRow(TableCursor& table, const QStringList& skip)
{
    table.Append();
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    for (int i = 1; i < table.FieldCount(); ++i) {
        TableField& f = table.Fields(i);
        if (skip.contains(f.Def().Name, Qt::CaseInsensitive))
            continue;
        if (IsTextType(f.DataType()))
            f.SetAsString(QStringLiteral("0"));
        else if (IsDateTimeType(f.DataType()))
            f.SetAsDateTime(0);
        else
            f.SetAsInteger(0);
    }
    table.Post();
    m_zeroRow = table.GetBookmark();
}

void tEcrRptTecFs2600::EditZeroRow(TableCursor& table)
{
    if (!m_zeroRow)
        throw Exception(QStringLiteral("Poll %1 has no row to complete.").arg(PollId));
    table.GotoBookmark(*m_zeroRow);
    table.Edit();
}

// ---- department ------------------------------------------------------------------------

tEcrRptTecFs2600Dept::tEcrRptTecFs2600Dept() : tEcrRptTecFs2600(TecFs2600::kDept) {}

void tEcrRptTecFs2600Dept::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    const int start = pos;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(13 + PollRecordNo());
    for (const TecFs2600::DeptKind& k : TecFs2600::kDeptKinds) {
        if (char(buf[start]) != k.Type || (k.Level >= 0 && buf[start + 2] != k.Level) ||
            (k.Function >= 0 && buf[start + 4] != k.Function))
            continue;
        if (k.CodeField)
            table.FieldByName(k.CodeField).SetAsInteger(BcdNumFromBuf(buf, start + 4, 1, false));
        AmtCntFromBuf(table, buf, pos, QLatin1String(k.Item), k.Flags, CountWidth, AmountWidth, k.CountDiv, 100);
        table.FieldByName("Data Type").SetAsInteger(k.DataType);
        break;
    }
    pos = int16_t(start);
}

// ---- cashier ---------------------------------------------------------------------------

tEcrRptTecFs2600Cashier::tEcrRptTecFs2600Cashier() : tEcrRptTecFs2600(TecFs2600::kCashier) {}

int tEcrRptTecFs2600Cashier::Part() const
{
    const int p = (BlockNo - 1) % TecFs2600::kCashierParts;
    return p == 0 ? TecFs2600::kCashierParts : p;
}

void tEcrRptTecFs2600Cashier::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    const bool records = BeginFs2600Block(table, buf);
    if (BlockNo == 1 && PollId != 0 && AcceptBlock(buf)) {
        AppendZeroRow(table); // the first cashier fills it
        return;
    }
    if (!records || RecsInThisBlock(BlockLen, PrgRecSize(), GetMaxRecsInBlk()) == 0)
        return;
    const int part = Part();
    if (BlockNo == 2) {
        EditZeroRow(table);
    } else if (part == 1) {
        if (table.State() != CursorState::Browse)
            table.Cancel(); // the cashier before never came whole
        table.Append();
    } else if (table.State() == CursorState::Browse) {
        return; // a part of a cashier whose first part never came
    }
    int16_t pos = HeaderLen;
    BufToRec(table, buf, 0, pos);
    if (part == TecFs2600::kCashierParts)
        table.Post();
}

void tEcrRptTecFs2600Cashier::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(BlockNo - 1);
    const int part = Part();
    int start = pos;
    if (part == 1) {
        table.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, start + TecFs2600::kCashierCodeAt, 1, false));
        table.FieldByName("Upper Name")
            .SetAsString(TextAt(buf, start + TecFs2600::kCashierUpperAt, TecFs2600::kCashierNameLen));
        table.FieldByName("Lower Name")
            .SetAsString(TextAt(buf, start + TecFs2600::kCashierLowerAt, TecFs2600::kCashierNameLen));
        start += TecFs2600::kCashierItemsAt;
    }
    ReadPlacedItems(*this, table, buf, start, TecFs2600::kCashierItems, part);
}

void tEcrRptTecFs2600Cashier::EndSave(TableCursor& table)
{
    if (table.State() != CursorState::Browse) {
        SaveLog << QStringLiteral("Poll %1: the last cashier came without all seven parts and is not stored.")
                       .arg(PollId);
        table.Cancel();
    }
    tEcrRptTecFs2600::EndSave(table);
}

// ---- financial and media -------------------------------------------------------------------

tEcrRptTecFs2600Gathered::tEcrRptTecFs2600Gathered(const Fs2600RptDesc& desc, const Fs2600Totals& totals,
                                                   int lastBlock)
    : tEcrRptTecFs2600(desc), m_totals(&totals), m_lastBlock(lastBlock)
{
}

int16_t tEcrRptTecFs2600Gathered::PrgRecSize() const
{
    if (IsDsBlock())
        return 1;
    return IsEndBlock() ? int16_t(BlockLen - FrameLen) : int16_t(GatheredSlotSize);
}

int16_t tEcrRptTecFs2600Gathered::GetMaxRecsInBlk() const
{
    return IsDsBlock() ? 25 : 1;
}

void tEcrRptTecFs2600Gathered::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600::BeginSave(table);
    TotalsBuf.Clear(); // a row depends on its own poll's blocks only
}

void tEcrRptTecFs2600Gathered::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginFs2600Block(table, buf))
        return;
    if (RecsInThisBlock(BlockLen, PrgRecSize(), GetMaxRecsInBlk()) == 0 || BlockNo > m_lastBlock)
        return; // no record, or data after the row is complete
    if (BlockNo == m_lastBlock)
        table.Append();
    int16_t pos = HeaderLen;
    BufToRec(table, buf, 0, pos);
    if (BlockNo == m_lastBlock)
        table.Post();
}

void tEcrRptTecFs2600Gathered::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    if (!IsDsBlock()) {
        GatherItems(*this, table, TotalsBuf, buf, pos, m_lastBlock, m_totals->Items);
        return;
    }
    // A D-S block carries no items: its slot stays empty.
    std::memset(TotalsBuf.Data() + (BlockNo - 2) * GatheredSlotSize, 0, GatheredSlotSize);
    if (BlockNo == m_lastBlock) {
        table.FieldByName("Poll Id").SetAsInteger(PollId);
        ReadItemsInOrder(*this, table, TotalsBuf, 0, m_totals->Items);
    }
}

tEcrRptTecFs2600Financial::tEcrRptTecFs2600Financial()
    : tEcrRptTecFs2600Gathered(TecFs2600::kFinancial, TecFs2600::kFinancialTotals, 8)
{
}

tEcrRptTecFs2600Media::tEcrRptTecFs2600Media() : tEcrRptTecFs2600Gathered(TecFs2600::kMedia, TecFs2600::kMediaTotals, 3)
{
}

// ---- PLU reports ----------------------------------------------------------------------------

tEcrRptTecFs2600PLU::tEcrRptTecFs2600PLU() : tEcrRptTecFs2600(TecFs2600::kPlu) {}

void tEcrRptTecFs2600PLU::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600::BeginSave(table);
    PriceLevel = 0;
    m_lastRow.reset();
}

void tEcrRptTecFs2600PLU::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginFs2600Block(table, buf))
        return;
    const uint16_t n = RecsInThisBlock(BlockLen, PrgRecSize(), GetMaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        int16_t pos = int16_t(HeaderLen + 16 * i);
        const char type = char(buf[pos]);
        bool open = table.State() != CursorState::Browse;
        if (type == '4') {
            PostOpenRow(table); // the PLU before is complete
            table.Append();
            PriceLevel = 0;
            open = true;
        } else if (type == '6' && !open && m_lastRow) {
            table.GotoBookmark(*m_lastRow); // a further closing line closes the last PLU again
            table.Edit();
            open = true;
        } else if (type == '1' && open && (PriceLevel < 1 || PriceLevel > TecFs2600::kPriceLevels)) {
            SaveLog << QStringLiteral("Poll %1, block %2: a PLU's price level %3 is not one of 1 to 5; the "
                                      "record is skipped.")
                           .arg(PollId)
                           .arg(BlockNo)
                           .arg(PriceLevel);
            ++PriceLevel;
            continue;
        }
        if (!open) {
            SaveLog << QStringLiteral("Poll %1, block %2: record %3 belongs to no PLU and is skipped.")
                           .arg(PollId)
                           .arg(BlockNo)
                           .arg(i + 1);
            continue;
        }
        BufToRec(table, buf, int16_t(i), pos);
        ++PriceLevel;
        if (type == '6') {
            table.Post();
            m_lastRow = table.GetBookmark();
            PriceLevel = -1;
        }
    }
}

void tEcrRptTecFs2600PLU::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger((BlockNo - 2) * 14 + recIndex + 1);
    const char type = char(buf[pos]);
    if (type == '4') {
        ReadColumns(table, buf, pos, TecFs2600::kPluColumns, '4');
    } else if (type == '1') {
        BcdToField(table.FieldByName(QStringLiteral("GS Amt%1").arg(PriceLevel)), buf, pos + 5, 6, true, 100);
        BcdToField(table.FieldByName(QStringLiteral("GS Item%1").arg(PriceLevel)), buf, pos + 11, 5, true, 100);
    }
}

void tEcrRptTecFs2600PLU::EndSave(TableCursor& table)
{
    PostOpenRow(table); // the last PLU of a poll without its closing line
    tEcrRptTecFs2600::EndSave(table);
}

tEcrRptTecFs2600PLUByDept::tEcrRptTecFs2600PLUByDept() : tEcrRptTecFs2600PLU(TecFs2600::kPluByDept) {}

void tEcrRptTecFs2600PLUByDept::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    tEcrRptTecFs2600PLU::BufToRec(table, buf, recIndex, pos);
    if (char(buf[pos]) != '4')
        return;
    int64_t dept = 0;
    TableCursor* plus = PollNamesTable();
    const qint64 code = BcdNumFromBuf(buf, pos + TecFs2600::kPluCodeAt, TecFs2600::kPluCodeLen, false);
    if (plus && plus->Active() && plus->FindKey({code}))
        dept = plus->FieldByName("Link Dept").AsInteger();
    table.FieldByName("Department").SetAsInteger(dept);
}

tEcrRptTecFs2600PluGrp::tEcrRptTecFs2600PluGrp() : tEcrRptTecFs2600(TecFs2600::kPluGrp) {}

void tEcrRptTecFs2600PluGrp::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    const char type = char(buf[pos]);
    const char tag = type == '3' ? 'G' : type == '1' ? 'T' : '\0';
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(PollRecordNo() - 1);
    table.FieldByName("Data Type").SetAsInteger(tag == 'G' ? 0 : tag == 'T' ? 1 : 2);
    ReadColumns(table, buf, pos, TecFs2600::kPluGrpColumns, tag);
}

tEcrRptTecFs2600PLUStck::tEcrRptTecFs2600PLUStck() : tEcrRptTecFs2600(TecFs2600::kPluStck) {}

void tEcrRptTecFs2600PLUStck::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    ReadColumns(table, buf, pos, TecFs2600::kPluStckColumns, 'S');
}

// ---- registration ----------------------------------------------------------------------------

namespace {

// A type registered for streaming; its row joins the layout rows of the TEC
// report types once its printed form is there.
template <class T> void registerFs2600Type()
{
    RegisterStreamable<T>({ReadEcrRpt}, {WriteEcrRpt});
    T probe;
    if (probe.GetQrClass())
        AddTecRptType(probe.Desc());
}

} // namespace

void RegisterTecFs2600Reports()
{
    RegisterTecFs2600Forms();
    RegisterTecFs2600PluForms();
    RegisterTecFs2600ClockForms();
    RegisterTecFs2600ComboForms();
    RegisterStreamable<tEcrRptTecFs2600AllMedia>({ReadEcrRpt}, {WriteEcrRpt});
    registerFs2600Type<tEcrRptTecFs2600Cashier>();
    registerFs2600Type<tEcrRptTecFs2600ChkwithSales>();
    registerFs2600Type<tEcrRptTecFs2600ChkwoSales>();
    registerFs2600Type<tEcrRptTecFs2600ClkDaily>();
    registerFs2600Type<tEcrRptTecFs2600ClkPrdc>();
    registerFs2600Type<tEcrRptTecFs2600ClkWkly>();
    registerFs2600Type<tEcrRptTecFs2600ComboDtl>();
    registerFs2600Type<tEcrRptTecFs2600ComboHr>();
    registerFs2600Type<tEcrRptTecFs2600ComboTL>();
    registerFs2600Type<tEcrRptTecFs2600CrdtCard>();
    registerFs2600Type<tEcrRptTecFs2600Customer>();
    registerFs2600Type<tEcrRptTecFs2600DayPart>();
    registerFs2600Type<tEcrRptTecFs2600Dept>();
    registerFs2600Type<tEcrRptTecFs2600Financial>();
    registerFs2600Type<tEcrRptTecFs2600Media>();
    registerFs2600Type<tEcrRptTecFs2600PLU>();
    registerFs2600Type<tEcrRptTecFs2600PLUByDept>();
    registerFs2600Type<tEcrRptTecFs2600PluGrp>();
    registerFs2600Type<tEcrRptTecFs2600PLUStck>();
}
