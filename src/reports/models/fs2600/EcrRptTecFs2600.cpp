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
    {"tEcrRptTecFs2600Dept", "Department", kStar, "5", 16, 0, "TQrEcrRptTecDept", {nullptr, "TfmEcrRptOptTec"},
     DefineTecDeptTable, "Code;Number;Data Type",
     "Number;Code;GS Amount;GS Count;GS2 Count;Disc Amount;Disc Count;RTN Amount;RTN Count;SCPN Amount;SCPN Count;"
     "Vd/Cor Amount;Vd/Cor Count;Reg Neg Amount;Reg Neg Count;DP Amount;DP Count;Neg DP Amount;Neg DP Count;"
     "GP Code;GP GS Amount;GP GS Count;GP TL Amount;GP TL Count;MGP Code;MGP GS Amount;MGP GS Count;Mgptl Amount;"
     "Mgptl Count;Reset Amount;Reset Count;Data Type",
     "GS Amount;GS Count;GS2 Count;Disc Amount;Disc Count;RTN Amount;RTN Count;SCPN Amount;SCPN Count;"
     "Vd/Cor Amount;Vd/Cor Count;Reg Neg Amount;Reg Neg Count;DP Amount;DP Count;Neg DP Amount;Neg DP Count;"
     "GP Code;GP GS Amount;GP GS Count;GP TL Amount;GP TL Count;MGP Code;MGP GS Amount;MGP GS Count;Mgptl Amount;"
     "Mgptl Count;Reset Amount;Reset Count",
     "tEcrPrgTecFs2600Dept", 5, 6},
    nullptr,
    5};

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
    {"tEcrRptTecFs2600Cashier", "Cashier", kStar, "D", 224, 1, "TQrEcrRptTecFs2600Cashier",
     {nullptr, "TfmEcrRptOptTecCash"}, defineCashierTable, nullptr, nullptr, nullptr, nullptr, 5, 6},
    nullptr,
    1};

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
    {"tEcrRptTecFs2600Financial", "Financial", kStar, "A", 224, 1, "TQrEcrRptTecFs2600Financial",
     {nullptr, "TfmEcrRptOptTec"}, defineFinancialTable, nullptr, nullptr, nullptr, nullptr, 5, 6},
    "tEcrRptTecFs2600Financ",
    5};
const Fs2600RptDesc kMedia{
    {"tEcrRptTecFs2600Media", "Media", kStar, "G", 224, 1, "TQrEcrRptTecFs2600Media",
     {nullptr, "TfmEcrRptOptTecDailyX"}, defineMediaTable, nullptr, nullptr, nullptr, nullptr, 5, 6, false},
    nullptr,
    5};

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
    {"tEcrRptTecFs2600PLU", "PLU", kStar, "7", 16, 14, "TQrEcrRptTecFs2600PLU", {nullptr, "TfmEcrRptOptTecPLU"},
     definePluTable, nullptr, nullptr, nullptr, "tEcrPrgTecFs2600PLU", 5, 6, true, kPluColumns, 16},
    nullptr,
    5};
const Fs2600RptDesc kPluByDept{
    {"tEcrRptTecFs2600PLUByDept", "PLU By Dept", kStar, "7", 16, 14, "TQrEcrRptTecFs2600PLUByDept",
     {nullptr, "TfmEcrRptOptTecPLU"}, definePluByDeptTable, nullptr, nullptr, nullptr, "tEcrPrgTecFs2600PLU", 5, 6,
     true, kPluColumns, 16},
    nullptr,
    5};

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
    {"tEcrRptTecFs2600PluGrp", "PLU Group", kStar, "J", 16, 0, "TQrEcrRptTecFs2600PLUGrp", {nullptr, "TfmEcrRptOptTec"},
     DefineFs2600Columns<kPluGrpColumns, 1, 2, 3>, "Number;Code;Data Type",
     "Number;Code;Data Type;GS Amount;GS Count;Grp Tl Amount;Grp Tl Count",
     "GS Amount;GS Count;Grp Tl Amount;Grp Tl Count", "tEcrPrgTecFs2600PLUGrp", 5, 6, true, kPluGrpColumns, 16},
    nullptr,
    1};

// A stock record: the code in its first six bytes (the type byte among
// them, so it is kept in a number field), the quantity after it.
const TecColumn kPluStckColumns[] = {
    {"Poll Id", F::Long},
    {"Code", F::Number, 0, "S", 0, 6, true, 1},
    {"Stock Qty", F::Long, 0, "S", 6, 5, true, 1},
    {"Reg No", F::Long},
};

const Fs2600RptDesc kPluStck{
    {"tEcrRptTecFs2600PLUStck", "PLU Stock", kStar, "N", 16, 13, "TQrEcrRptTecFs2600PLUStock",
     {nullptr, "TfmEcrRptOptTecDaily"}, DefineFs2600Columns<kPluStckColumns, 1, 2>, nullptr, nullptr, nullptr, nullptr,
     0, 0, true, kPluStckColumns, 16},
    nullptr,
    1};

} // namespace

// The all-media report is the generic one under its own request code.
const Fs2600RptDesc kAllMedia{
    {"tEcrRptTecFs2600AllMedia", "All Media Sales", kStar, "B", 0, 1, "TQrEcrRptTecAllMedia",
     {nullptr, "TfmEcrRptOptTecDailyX"}, DefineTecAllMediaTable, nullptr, nullptr, nullptr, nullptr, 0, 0, false},
    nullptr,
    1};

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

// The FS 2600's report types of typed 16-byte records that keep state of
// their own: employee clock, combo, check-track, credit card, customer and
// day-part reports. Each record table names the columns a record kind fills
// (the kind tags are the type's own, given by its BufToRec).

namespace TecFs2600 {
namespace {

using F = FieldType;

constexpr uint8_t kRecStar = 42; // "*"
constexpr uint8_t kEmployeeMark = 0xFE;

// ---- employee clock ------------------------------------------------------------

// Tags: 'E' employee line, 'I' clock-in, 'O' clock-out, 'T' daily totals,
// 'J' job-code line.
const TecColumn kClkDailyColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "E", 3, 2, false, 1},
    {"WrkHrs", F::Alpha, 12},
    {"Overwrk", F::Alpha, 12},
    {"Status", F::Alpha, 3},
    {"JobCode", F::Long, 0, "IJ", 4, 1, false, 1},
    {"Date", F::Date},
    {"Time", F::Time},
    {"BrkTimeTl", F::Alpha, 12},
    {"WrkTl", F::Alpha, 12},
    {"Data Type", F::Number},
};

const TecColumn kClkPeriodColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "E", 3, 2, false, 1},
    {"WrkHrs", F::Alpha, 12},
    {"Overwrk", F::Alpha, 12},
    {"JobCode", F::Long, 0, "J", 4, 1, false, 1},
    {"Data Type", F::Number},
};

// "8:05 hrs": the hours (BCD of hoursLen bytes at hoursAt) and the minutes
// (BCD 1 at minutesAt) in two digits.
QString hoursText(const tEcrRptTec& r, const TEcrBlockBuf& buf, int hoursAt, int hoursLen, int minutesAt)
{
    return QStringLiteral("%1:%2 hrs")
        .arg(r.BcdNumFromBuf(buf, hoursAt, uint8_t(hoursLen), false))
        .arg(r.BcdNumFromBuf(buf, minutesAt, 1, false), 2, 10, QLatin1Char('0'));
}

// ---- combo and check track ---------------------------------------------------------

// Tags: 'C' a combo record ("3"), 'D' its discount ("1").
const TecColumn kComboDtlColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long},
    {"Detail Amount", F::Money, 0, "C", 5, 6, true, 100},
    {"Detail Count", F::Long, 0, "C", 11, 5, true, 1},
    {"Detail Disc Amount", F::Money, 0, "D", 5, 6, true, 100},
    {"Data Type", F::Long},
};

// Every record alike ('H'); the block's first also carries the hour.
const TecColumn kComboHrColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Hour", F::Time},
    {"Amount", F::Long, 0, "H", 6, 5, true, 1},
    {"Counter", F::Long, 0, "H", 12, 4, true, 1},
};

// Tags: 'Q' the combo total, 'R' the combo discount, '6' the register number.
const TecColumn kComboTLColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Amount", F::Money, 0, "Q", 5, 6, true, 1},
    {"Counter", F::Long, 0, "Q", 11, 5, true, 1},
    {"Combo Disc", F::Money, 0, "R", 5, 6, true, 1},
    {"Reg No", F::Long, 0, "6", 13, 3, true, 1},
};

// Tags: 'U' an upper name line (with the code), 'W' a lower one, '1' sales,
// '6' the reset counter.
const TecColumn kChkwithSalesColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "U", 4, 1, false, 1},
    {"Upper Name", F::Alpha, 6},
    {"Lower Name", F::Alpha, 6},
    {"GS", F::Money, 0, "1", 6, 5, true, 1},
    {"Reset Ctr", F::Long, 0, "6", 9, 2, true, 1},
    {"Data Type", F::Long},
};

const TecColumn kChkwoSalesColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Long, 0, "U", 4, 1, false, 1},
    {"Upper Name", F::Alpha, 6},
    {"Lower Name", F::Alpha, 6},
    {"GS", F::Money, 0, "1", 6, 5, true, 1},
    {"Data Type", F::Long},
};

constexpr int kNameAt = 5, kNameLen = 6;

// ---- credit card, customer, day part ------------------------------------------------------

// Tags: 'C' a card line (any record but "6"), '6' the closing line.
const TecColumn kCrdtCardColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Number, 0, "C", 4, 1, false, 1},
    {"GS Amt", F::Money, 0, "C", 6, 5, true, 100},
    {"GS Ctr", F::Long, 0, "C", 12, 4, true, 1},
    {"Reset Cnt", F::Long, 0, "6", 9, 2, true, 1},
    {"Reg No", F::Long, 0, "6", 13, 3, true, 1},
    {"Data Type", F::Long},
};

// Tags: '4' a customer line, '1' its sales line.
const TecColumn kCustomerColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Number, 0, "4", 10, 6, false, 1},
    {"GS Amt", F::Money, 0, "1", 5, 6, true, 100},
    {"Counter", F::Number, 0, "1", 11, 5, true, 1},
    {"Data Type", F::Number},
};

// Tag '4' an hour line; the reset and sales lines are total items.
const TecColumn kDayPartColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"CodeNumber", F::Long, 0, "4", 15, 1, false, 1},
    {"Hour", F::Time},
    {"Code", F::Long},
    {"GS Amount", F::Money},
    {"GS Count", F::Number},
    {"Reset Count", F::Long},
    {"Reset Amount", F::Long},
};

constexpr int kRecLen = 16;

} // namespace

const Fs2600RptDesc kClkDaily{
    {"tEcrRptTecFs2600ClkDaily", "Emp Clock In/Out Daily", kRecStar, "l", 16, 13, "TQrEcrRptTecFs2600ClkDaily",
     {nullptr, "TfmEcrRptOptTecDailyMaster"}, DefineFs2600Columns<kClkDailyColumns, 1, 2>, nullptr, nullptr, nullptr,
     "tEcrPrgTecFs2600Emply", 0, 0, true, kClkDailyColumns, 16},
    "tEcrRptTecFs2600ClkDay",
    1};
const Fs2600RptDesc kClkWkly{
    {"tEcrRptTecFs2600ClkWkly", "Emp Clock In/Out Weekly", kRecStar, "l", 16, 13, "TQrEcrRptTecFs2600ClkWkly",
     {nullptr, "TfmEcrRptOptTecGTMaster"}, DefineFs2600Columns<kClkPeriodColumns, 1, 2>, nullptr, nullptr, nullptr,
     "tEcrPrgTecFs2600Emply", 0, 0, true, kClkPeriodColumns, 16},
    nullptr,
    1};
const Fs2600RptDesc kClkPrdc{
    {"tEcrRptTecFs2600ClkPrdc", "Emp Clock In/Out Monthly", kRecStar, "n", 16, 13, "TQrEcrRptTecFs2600ClkPrdc",
     {nullptr, "TfmEcrRptOptTecGTMaster"}, DefineFs2600Columns<kClkPeriodColumns, 1, 2>, nullptr, nullptr, nullptr,
     "tEcrPrgTecFs2600Emply", 0, 0, true, kClkPeriodColumns, 16},
    nullptr,
    1};
const Fs2600RptDesc kComboDtl{
    {"tEcrRptTecFs2600ComboDtl", "Combo Detail", kRecStar, "U", 16, 14, "TQrEcrRptTecFs2600ComboDtl",
     {nullptr, "TfmEcrRptOptTecDaily"}, DefineFs2600Columns<kComboDtlColumns, 1, 2, 3>, nullptr, nullptr, nullptr,
     nullptr, 5, 6, true, kComboDtlColumns, 16},
    "tEcrRptTecFs2600CmbDtl",
    1};
const Fs2600RptDesc kComboHr{
    {"tEcrRptTecFs2600ComboHr", "Combo Hourly Range", kRecStar, "s", 16, 13, "TQrEcrRptTecFs2600ComboHr",
     {nullptr, "TfmEcrRptOptTec"}, DefineFs2600Columns<kComboHrColumns, 1, 2>, nullptr, nullptr, nullptr, nullptr, 0, 0,
     true, kComboHrColumns, 16},
    nullptr,
    1};
const Fs2600RptDesc kComboTL{
    {"tEcrRptTecFs2600ComboTL", "Combo Total", kRecStar, "T", 16, 0, "TQrEcrRptTecFs2600ComboTL",
     {nullptr, "TfmEcrRptOptTec"}, DefineFs2600Columns<kComboTLColumns, 1, 2>, nullptr, nullptr, nullptr, nullptr, 0, 0,
     true, kComboTLColumns, 16},
    nullptr,
    1};
const Fs2600RptDesc kChkwithSales{
    {"tEcrRptTecFs2600ChkwithSales", "Check Track with Sales", kRecStar, "K", 16, 14, "TQrEcrRptTecFs2600ChkwithSales",
     {nullptr, "TfmEcrRptOptTecDaily"}, DefineFs2600Columns<kChkwithSalesColumns, 1, 2>, nullptr, nullptr, nullptr,
     nullptr, 0, 0, true, kChkwithSalesColumns, 16},
    nullptr,
    1};
const Fs2600RptDesc kChkwoSales{
    {"tEcrRptTecFs2600ChkwoSales", "Check Track without Sales", kRecStar, "L", 16, 14, "TQrEcrRptTecFs2600ChkwoSales",
     {nullptr, "TfmEcrRptOptTecDaily"}, DefineFs2600Columns<kChkwoSalesColumns, 1, 2>, nullptr, nullptr, nullptr,
     nullptr, 0, 0, true, kChkwoSalesColumns, 16},
    nullptr,
    1};
const Fs2600RptDesc kCrdtCard{
    {"tEcrRptTecFs2600CrdtCard", "Credit", kRecStar, "F", 16, 0, "TQrEcrRptTecCrdtCard", {nullptr, "TfmEcrRptOptTec"},
     DefineFs2600Columns<kCrdtCardColumns, 1, 2, 3>, "Number;Code;Data Type",
     "Number;Code;GS Amt;GS Ctr;Reset Cnt;Reg No;Data Type", "GS Amt;GS Ctr;Reset Cnt;Reg No",
     "tEcrPrgTecFs2600CrdtCrdName", 0, 0, true, kCrdtCardColumns, 16},
    "tEcrRptTecFs2600Credit",
    1};
const Fs2600RptDesc kCustomer{
    {"tEcrRptTecFs2600Customer", "Customer", kRecStar, "W", 16, 14, "TQrEcrRptTecFs2600Customer",
     {nullptr, "TfmEcrRptOptTecCustomer"}, DefineFs2600Columns<kCustomerColumns, 1, 2, 3>, nullptr, nullptr, nullptr,
     "tEcrPrgTecFs2600Cstmr", 0, 0, true, kCustomerColumns, 16},
    "tEcrRptTecFs2600Cstmr",
    1};
const Fs2600RptDesc kDayPart{
    {"tEcrRptTecFs2600DayPart", "Day Part", kRecStar, "M", 16, 0, "TQrEcrRptTecFs2600DayPart",
     {nullptr, "TfmEcrRptOptTecDaily"}, DefineFs2600Columns<kDayPartColumns, 1, 2, 3, 4>, nullptr, nullptr, nullptr,
     nullptr, 5, 6, true, kDayPartColumns, 25},
    nullptr,
    5};

} // namespace TecFs2600

// ---- employee clock -----------------------------------------------------------------

void tEcrRptTecFs2600Clock::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600::BeginSave(table);
    EmplOpen = false;
}

void tEcrRptTecFs2600Clock::ReadHours(TableCursor& table, const TEcrBlockBuf& buf, int pos) const
{
    table.FieldByName("WrkHrs").SetAsString(TecFs2600::hoursText(*this, buf, pos + 8, 2, pos + 10));
    table.FieldByName("Overwrk").SetAsString(TecFs2600::hoursText(*this, buf, pos + 13, 2, pos + 15));
}

tEcrRptTecFs2600ClkDaily::tEcrRptTecFs2600ClkDaily() : tEcrRptTecFs2600Clock(TecFs2600::kClkDaily) {}

void tEcrRptTecFs2600ClkDaily::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600Clock::BeginSave(table);
    SlotNo = 1;
}

void tEcrRptTecFs2600ClkDaily::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (char(buf[4]) != '1') {
        // The register refuses the report while employees are clocked in.
        if (BlockLen > 15 && char(buf[15]) == 'N' && GetOpt(6) == 0)
            SetOpt(6, 2);
        return;
    }
    tEcrRptTecFs2600Clock::ProcessBlock(table, buf);
}

void tEcrRptTecFs2600ClkDaily::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int p = pos;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger((BlockNo - 1) * 14 + recIndex - 1);
    const char type = char(buf[p]);
    const bool event = buf[p + 4] != 0;
    const auto status = [&] {
        table.FieldByName("Status").SetAsString(BcdNumFromBuf(buf, p + 3, 1, false) != 0 ? QStringLiteral("Yes")
                                                                                            : QStringLiteral("No"));
    };
    char tag = '\0';
    int dataType = 7;
    if (type == '3' && !EmplOpen) {
        tag = 'E';
        dataType = 10;
        if (buf[p + 1] == TecFs2600::kEmployeeMark) {
            EmplOpen = true;
            SlotNo = 1;
            dataType = 0;
        }
        ReadHours(table, buf, p);
    } else if (type == '4') {
        status();
        DateToField(table.FieldByName("Date"), buf, p + 7);
        TimeToField(table.FieldByName("Time"), buf, p + 14);
        if (event) {
            tag = 'I';
            dataType = SlotNo++;
        } else {
            tag = 'O';
            dataType = 4;
        }
    } else if (type == '3' && !event) {
        tag = 'T';
        dataType = 5;
        status();
        table.FieldByName("BrkTimeTl").SetAsString(TecFs2600::hoursText(*this, buf, p + 9, 1, p + 10));
        table.FieldByName("WrkTl").SetAsString(TecFs2600::hoursText(*this, buf, p + 14, 1, p + 15));
    } else if (type == '3') {
        tag = 'J';
        dataType = 6;
        ReadHours(table, buf, p);
        if (buf[p + 1] == 0)
            EmplOpen = false;
    }
    ReadColumns(table, buf, p, TecFs2600::kClkDailyColumns, tag);
    table.FieldByName("Data Type").SetAsInteger(dataType);
}

void tEcrRptTecFs2600ClkPeriod::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int p = pos;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger((BlockNo - 1) * 14 + recIndex - 1);
    char tag = '\0';
    int dataType = 2;
    if (char(buf[p]) == '3') {
        ReadHours(table, buf, p);
        if (!EmplOpen) {
            tag = 'E';
            dataType = 0;
            EmplOpen = buf[p + 1] == TecFs2600::kEmployeeMark;
        } else {
            tag = 'J';
            dataType = 1;
            EmplOpen = buf[p + 1] != 0;
        }
    }
    ReadColumns(table, buf, p, TecFs2600::kClkPeriodColumns, tag);
    table.FieldByName("Data Type").SetAsInteger(dataType);
}

tEcrRptTecFs2600ClkWkly::tEcrRptTecFs2600ClkWkly() : tEcrRptTecFs2600ClkPeriod(TecFs2600::kClkWkly) {}

tEcrRptTecFs2600ClkPrdc::tEcrRptTecFs2600ClkPrdc() : tEcrRptTecFs2600ClkPeriod(TecFs2600::kClkPrdc) {}

// ---- combo ----------------------------------------------------------------------------

tEcrRptTecFs2600ComboDtl::tEcrRptTecFs2600ComboDtl() : tEcrRptTecFs2600(TecFs2600::kComboDtl) {}

void tEcrRptTecFs2600ComboDtl::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600::BeginSave(table);
    ComboCode = 0;
}

void tEcrRptTecFs2600ComboDtl::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int p = pos;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(14 * (BlockNo - 2) + recIndex - 1);
    const char type = char(buf[p]);
    if (type == '3') {
        ComboCode = BcdNumFromBuf(buf, p + 4, 1, false);
        ReadColumns(table, buf, p, TecFs2600::kComboDtlColumns, 'C');
        table.FieldByName("Detail Disc Amount").SetAsInteger(0);
    } else if (type == '1') {
        ReadColumns(table, buf, p, TecFs2600::kComboDtlColumns, 'D');
        table.FieldByName("Detail Amount").SetAsInteger(0);
        table.FieldByName("Detail Count").SetAsInteger(0);
    }
    if (type == '3' || type == '1')
        table.FieldByName("Data Type").SetAsInteger(0);
    table.FieldByName("Code").SetAsInteger(ComboCode);
}

tEcrRptTecFs2600ComboHr::tEcrRptTecFs2600ComboHr() : tEcrRptTecFs2600(TecFs2600::kComboHr) {}

void tEcrRptTecFs2600ComboHr::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(13 * (BlockNo - 2) + recIndex + 1);
    if (recIndex == 0)
        TimeToField(table.FieldByName("Hour"), buf, pos + 3);
    ReadColumns(table, buf, pos, TecFs2600::kComboHrColumns, 'H');
}

tEcrRptTecFs2600ComboTL::tEcrRptTecFs2600ComboTL() : tEcrRptTecFs2600(TecFs2600::kComboTL) {}

void tEcrRptTecFs2600ComboTL::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    const char type = char(buf[pos]);
    const char function = char(buf[pos + 4]);
    char tag = '\0';
    if (type == '1' && (function == 'Q' || function == 'R'))
        tag = function;
    else if (type == '6')
        tag = '6';
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(13 + PollRecordNo());
    ReadColumns(table, buf, pos, TecFs2600::kComboTLColumns, tag);
}

// ---- check track -----------------------------------------------------------------------

void tEcrRptTecFs2600Chk::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600::BeginSave(table);
    LowerNext = false;
}

void tEcrRptTecFs2600Chk::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int p = pos;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger((BlockNo - 1) * 14 + recIndex - 1);
    const char type = char(buf[p]);
    char tag = '\0';
    if (type == '5') {
        tag = LowerNext ? 'W' : 'U';
        table.FieldByName(LowerNext ? "Lower Name" : "Upper Name")
            .SetAsString(TextAt(buf, p + TecFs2600::kNameAt, TecFs2600::kNameLen));
        LowerNext = !LowerNext;
        table.FieldByName("Data Type").SetAsInteger(0);
    } else if (type == '1') {
        tag = '1';
        table.FieldByName("Data Type").SetAsInteger(1);
    } else if (type == '6' && m_withSales) {
        tag = '6';
        table.FieldByName("Data Type").SetAsInteger(2);
    }
    ReadColumns(table, buf, p, m_withSales ? TecColumns(TecFs2600::kChkwithSalesColumns)
                                           : TecColumns(TecFs2600::kChkwoSalesColumns),
                tag);
}

tEcrRptTecFs2600ChkwithSales::tEcrRptTecFs2600ChkwithSales() : tEcrRptTecFs2600Chk(TecFs2600::kChkwithSales, true) {}

tEcrRptTecFs2600ChkwoSales::tEcrRptTecFs2600ChkwoSales() : tEcrRptTecFs2600Chk(TecFs2600::kChkwoSales, false) {}

// ---- credit card -------------------------------------------------------------------------

tEcrRptTecFs2600CrdtCard::tEcrRptTecFs2600CrdtCard() : tEcrRptTecFs2600(TecFs2600::kCrdtCard) {}

void tEcrRptTecFs2600CrdtCard::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    const bool closing = char(buf[pos]) == '6';
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(13 + PollRecordNo());
    table.FieldByName("Data Type").SetAsInteger(closing ? 0 : 1);
    ReadColumns(table, buf, pos, TecFs2600::kCrdtCardColumns, closing ? '6' : 'C');
}

// ---- record pairs: customer and day part ------------------------------------------------------

void tEcrRptTecFs2600Paired::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginFs2600Block(table, buf)) {
        if (BlockNo == 1 && PollId != 0 && AcceptBlock(buf))
            AppendZeroRow(table, ZeroRowSkips());
        return;
    }
    const int16_t size = PrgRecSize();
    const uint16_t n = RecsInThisBlock(BlockLen, size, GetMaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        int16_t pos = int16_t(HeaderLen + i * size);
        if (i % 2 == 0) {
            PostOpenRow(table); // a row the block before left open
            if (FirstPairFillsZeroRow() && BlockNo == 2 && i == 0)
                EditZeroRow(table);
            else
                table.Append();
        }
        BufToRec(table, buf, int16_t(i), pos);
        CountRecord();
        if (i % 2 == 1)
            table.Post();
    }
}

void tEcrRptTecFs2600Paired::EndSave(TableCursor& table)
{
    PostOpenRow(table); // the poll's last record had no partner
    tEcrRptTecFs2600::EndSave(table);
}

tEcrRptTecFs2600Customer::tEcrRptTecFs2600Customer() : tEcrRptTecFs2600Paired(TecFs2600::kCustomer) {}

void tEcrRptTecFs2600Customer::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const char type = char(buf[pos]);
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(14 * (BlockNo - 1) + recIndex - 1);
    if (type == '4' || type == '1')
        table.FieldByName("Data Type").SetAsInteger(type == '1' ? 1 : 0);
    ReadColumns(table, buf, pos, TecFs2600::kCustomerColumns, type);
}

tEcrRptTecFs2600DayPart::tEcrRptTecFs2600DayPart() : tEcrRptTecFs2600Paired(TecFs2600::kDayPart) {}

int16_t tEcrRptTecFs2600DayPart::PrgRecSize() const
{
    return IsDsBlock() ? 25 : int16_t(TecFs2600::kRecLen);
}

int16_t tEcrRptTecFs2600DayPart::GetMaxRecsInBlk() const
{
    return IsDsBlock() ? 1 : int16_t((BlockLen - FrameLen) / TecFs2600::kRecLen);
}

void tEcrRptTecFs2600DayPart::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    const int number = 13 + PollRecordNo();
    // A reset line is read with the record after it (hour or sales), as far
    // as the block's records go.
    const int end = BlockLen - TrailerLen;
    const auto at = [&](char type) { return pos + TecFs2600::kRecLen <= end && char(buf[pos]) == type; };
    if (at('6')) {
        table.FieldByName("Number").SetAsInteger(number);
        AmtCntFromBuf(table, buf, pos, QStringLiteral("Reset"), 0, CountWidth, AmountWidth, 1, 100);
    }
    if (at('4')) {
        table.FieldByName("Number").SetAsInteger(number);
        TimeToField(table.FieldByName("Hour"), buf, pos + 3);
        ReadColumns(table, buf, pos, TecFs2600::kDayPartColumns, '4');
    }
    if (at('1')) {
        table.FieldByName("Number").SetAsInteger(number);
        AmtCntFromBuf(table, buf, pos, QStringLiteral("GS"), 0, CountWidth, AmountWidth, 100, 100);
    }
}
