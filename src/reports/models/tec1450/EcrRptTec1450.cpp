/*
 * Builds the item tables of the FS 1450, MA 1450 and MA 1650 cashier and financial reports, mostly
 * by changing rows of the generic tables, and pairs each table with a layout and a report
 * descriptor. Replay runs through BeginSave, ProcessBlock per block, and EndSave. BeginSave clears
 * the gathered financial record and the row flag. ProcessBlock hands financial blocks to
 * GatherBlocks; cashier blocks go to cashierBlock, which appends a row on cashier block 1, fills
 * it through readCashier and posts it on cashier block 7. EndSave cancels a cashier row still
 * being inserted, or logs a financial row that never came. The MA 1650 PLU types also rework "GS
 * Item" for PLUs sold by amount.
 */
#include "models/tec1450/EcrRptTec1450.h"

#include "EcrCatalogue.h"
#include "EcrModelUnit.h"
#include "EcrPrgUnit.h"
#include "EcrReportForms.h"
#include "EcrRptTecCashier.h"
#include "EcrRptTecFinancial.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using TecFieldTypes::L;
using TecFieldTypes::N;

// ---- item tables: item, table fields, what is read, count type and
// divisor, cashier block (or 1: the gathered financial record) and slot,
// widths when not the report's, the former name of the amount field.

// A table made from another's rows: each row of `changed` takes the place
// of the base row of its item (of the item it renames, for a row with an
// OldItem), and the items `dropped` are left out. A row or a name that
// matches no base row is a fault of the tables.
std::vector<TecItem> changedItems(std::span<const TecItem> base, std::initializer_list<TecItem> changed,
                                  std::initializer_list<const char*> dropped = {})
{
    // A null name never matches, so a row with no Item or OldItem can neither replace nor be
    // dropped.
    const auto same = [](const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; };
    // The result keeps the base order: a changed row sits where the row it replaces stood, so
    // field order and slots stay put.
    std::vector<TecItem> out(base.begin(), base.end());
    // Each changed row replaces the first row named by its OldItem, or by its own Item when it has
    // none. For example, {"NSwoTx/Cus", ..., "NS wo Tax/Cus"} overwrites the "NS wo Tax/Cus" row
    // in place under the new name.
    for (const TecItem& c : changed) {
        const auto at = std::find_if(out.begin(), out.end(), [&](const TecItem& it) {
            return same(it.Item, c.OldItem ? c.OldItem : c.Item);
        });
        // The layouts below call the table builders while namespace constants are initialised, so
        // this throw surfaces at program start rather than at poll time.
        if (at == out.end())
            throw std::logic_error(std::string("no item ") + c.Item + " to change");
        *at = c;
    }
    // Drops run after the changes, so a renamed item must be dropped under its new name. Only the
    // first row with the name is erased.
    for (const char* name : dropped) {
        const auto at = std::find_if(out.begin(), out.end(), [&](const TecItem& it) { return same(it.Item, name); });
        if (at == out.end())
            throw std::logic_error(std::string("no item ") + name + " to drop");
        out.erase(at);
    }
    return out;
}

// The FS 1450 cashier: the generic cashier's items but for a few counts,
// the renamed amount per customer, and the transfer and PB amounts it
// does not send.
std::span<const TecItem> fs1450CashierItems()
{
    // Built once on the first call; the returned span points into this static vector for the rest
    // of the run. Rows read as NoPart keep their column in the table, but readCashier never fills
    // them, so they stay empty.
    static const std::vector<TecItem> items =
        changedItems(TecCashierItems(), {
                                            {"Tip Pd", AmtCnt, AmtCnt, L, 100, 4, 6},
                                            {"EatIn", AmtCnt, AmtCnt, N, 100, 4, 7},
                                            {"TakeOut", AmtCnt, AmtCnt, N, 1, 4, 8},
                                            {"Prct Itm01", AmtCnt, AmtCnt, L, 100, 4, 13},
                                            {"Prct Itm02", AmtCnt, AmtCnt, L, 100, 4, 14},
                                            {"NSwoTx/Cus", Amt, Amt, L, 1, 7, 7, 0, 0, "NS wo Tax/Cus"},
                                            {"Trf Tl", Amt, NoPart, L, 1},
                                            {"Trf Gt", Amt, NoPart, L, 1},
                                            {"Trf Neg Gt", Amt, NoPart, L, 1},
                                            {"PB RA", Amt, NoPart, L, 1},
                                            {"PB RO", Amt, NoPart, L, 1},
                                            {"Reset", Cnt, Cnt, L, 1, 7, 11},
                                        });
    // Every caller gets the same span, including the layout constant and fs1450SumFields.
    return items;
}

// The MA 1650 cashier: the generic cashier's first block up to "NS tax",
// then items of its own (no tip, a hold counter, its own slots).
const TecItem kMa1650CashierRest[] = {
    {"Hash", AmtCnt, AmtCnt, N, 100, 1, 12},
    {"Neg Hash", AmtCnt, AmtCnt, N, 100, 2, 1},
    {"ST01", AmtCnt, AmtCnt, L, 1, 2, 2},
    {"ST02", AmtCnt, AmtCnt, L, 1, 2, 3},
    {"Vcpn", AmtCnt, AmtCnt, L, 1, 2, 4},
    {"DolDisc", AmtCnt, AmtCnt, L, 1, 2, 5},
    {"BR", AmtCnt, AmtCnt, L, 100, 2, 6},
    {"Media", AmtCnt, AmtCnt, L, 1, 2, 7},
    {"Cash", AmtCnt, AmtCnt, L, 1, 2, 8},
    {"Check", AmtCnt, AmtCnt, L, 1, 2, 9},
    {"Chg", AmtCnt, AmtCnt, L, 1, 2, 10},
    {"Misc", AmtCnt, AmtCnt, L, 1, 2, 11},
    {"CPN", AmtCnt, AmtCnt, L, 1, 2, 12},
    {"Credit01", AmtCnt, AmtCnt, L, 1, 2, 13},
    {"Credit02", AmtCnt, AmtCnt, L, 1, 2, 14},
    {"Credit03", AmtCnt, AmtCnt, L, 1, 3, 1},
    {"Credit04", AmtCnt, AmtCnt, L, 1, 3, 2},
    {"FdStmp", AmtCnt, AmtCnt, L, 1, 3, 3},
    {"RA", AmtCnt, AmtCnt, L, 1, 3, 4},
    {"PO", AmtCnt, AmtCnt, L, 1, 3, 5},
    {"Loan", Amt, Amt, L, 1, 3, 6},
    {"Pickup", AmtCnt, AmtCnt, L, 1, 3, 7},
    {"Cash Id", Amt, Amt, L, 1, 3, 8},
    {"Check Id", AmtCnt, AmtCnt, L, 1, 3, 9},
    {"Chg Id", AmtCnt, AmtCnt, L, 1, 3, 10},
    {"Misc Id", AmtCnt, AmtCnt, L, 1, 3, 11},
    {"CPN Id", AmtCnt, AmtCnt, L, 1, 3, 12},
    {"Crdt Id01", AmtCnt, AmtCnt, L, 1, 3, 13},
    {"Crdt Id02", AmtCnt, AmtCnt, L, 1, 3, 14},
    {"Crdt Id03", AmtCnt, AmtCnt, L, 1, 4, 1},
    {"Crdt Id04", AmtCnt, AmtCnt, L, 1, 4, 2},
    {"FdStmp Id", AmtCnt, AmtCnt, L, 1, 4, 3},
    {"FdStmp Chg", AmtCnt, Amt, L, 1, 4, 4},
    {"Corr", AmtCnt, AmtCnt, L, 1, 4, 5},
    {"Void", AmtCnt, AmtCnt, L, 1, 4, 6},
    {"Misc Vd", AmtCnt, AmtCnt, L, 1, 4, 7},
    {"All Vd", AmtCnt, AmtCnt, L, 1, 4, 8},
    {"Prct Itm01", AmtCnt, Amt, L, 1, 4, 9},
    {"Prct Itm02", AmtCnt, Amt, L, 1, 4, 10},
    {"Scpn", AmtCnt, AmtCnt, L, 100, 4, 12},
    {"Rtn", AmtCnt, AmtCnt, L, 100, 4, 14},
    {"DolDisc Itm", AmtCnt, AmtCnt, L, 1, 4, 11},
    {"Neg DP", AmtCnt, AmtCnt, N, 100, 4, 13},
    {"Neg Tax", Amt, Amt, L, 1, 5, 1},
    {"Neg Sales", AmtCnt, AmtCnt, L, 1, 5, 2},
    {"Reg Minus", AmtCnt, AmtCnt, L, 1, 5, 3},
    {"GST Tl", Amt, NoPart, L, 1},
    {"Trf", Amt, Amt, L, 1, 5, 7},
    {"Trf Neg", Amt, Amt, L, 1, 5, 8},
    {"PB Tl", AmtCnt, AmtCnt, L, 1, 5, 9},
    {"GST Txbl", Amt, Amt, L, 1, 5, 12},
    {"TXBL01", Amt, Amt, L, 1, 5, 13},
    {"TXBL02", Amt, Amt, L, 1, 5, 14},
    {"TXBL03", Amt, Amt, L, 1, 6, 1},
    {"TXBL04", Amt, Amt, L, 1, 6, 2},
    {"SI1", AmtCnt, AmtCnt, L, 1, 6, 3},
    {"SI2", AmtCnt, AmtCnt, L, 1, 6, 4},
    {"EX CUS", Cnt, Cnt, L, 1, 6, 5},
    {"EX01", Amt, Amt, L, 1, 6, 7},
    {"EX02", Amt, Amt, L, 1, 6, 8},
    {"EX03", Amt, Amt, L, 1, 6, 9},
    {"EX04", Amt, Amt, L, 1, 6, 10},
    {"Fs EX01", Amt, Amt, L, 1, 6, 11},
    {"Fs EX02", Amt, Amt, L, 1, 6, 12},
    {"Fs EX03", Amt, Amt, L, 1, 6, 13},
    {"Fs EX04", Amt, Amt, L, 1, 6, 14},
    {"Gst Ex", Amt, Amt, L, 1, 6, 6},
    {"Cur01", AmtCnt, Amt, L, 1, 7, 1},
    {"Cur02", AmtCnt, Amt, L, 1, 7, 2},
    {"Cur03", AmtCnt, Amt, L, 1, 7, 3},
    {"Cur04", AmtCnt, Amt, L, 1, 7, 4},
    {"Cur05", AmtCnt, Amt, L, 1, 7, 5},
    {"SP Round", Amt, Amt, L, 1, 7, 6},
    {"Combo", Amt, NoPart, L, 1},
    {"NS Item/Cus", Cnt, Cnt, N, 100, 7, 7},
    {"NS wo Tax/Cus", Amt, Amt, L, 1, 7, 8},
    {"NS TL", Cnt, Cnt, L, 1, 7, 9},
    {"VL", Cnt, Cnt, L, 1, 7, 10},
    {"Hold", Cnt, Cnt, L, 1, 7, 11},
    {"Trf Tl", Amt, Amt, L, 1, 5, 4},
    {"Trf Gt", Amt, Amt, L, 1, 5, 5},
    {"Trf Neg Gt", Amt, Amt, L, 1, 5, 6},
    {"PB RA", Amt, Amt, L, 1, 5, 10},
    {"PB RO", Amt, Amt, L, 1, 5, 11},
    {"Reset", Cnt, Cnt, L, 1, 7, 12},
};

// The generic rows up to and including "NS tax", followed by kMa1650CashierRest. The result is
// cached in a static like the other builders.
std::span<const TecItem> ma1650CashierItems()
{
    static const std::vector<TecItem> items = [] {
        const std::span<const TecItem> generic = TecCashierItems();
        // Item is compared with strcmp, so every generic row must have a non-null name.
        const auto end = std::find_if(generic.begin(), generic.end(),
                                      [](const TecItem& it) { return std::strcmp(it.Item, "NS tax") == 0; });
        // end + 1 makes "NS tax" itself part of the kept prefix.
        std::vector<TecItem> all(generic.begin(), end + 1);
        all.insert(all.end(), std::begin(kMa1650CashierRest), std::end(kMa1650CashierRest));
        return all;
    }();
    return items;
}

// The MA 1450's: the MA 1650's, the amount per customer without tax under
// its new name.
std::span<const TecItem> ma1450CashierItems()
{
    // The only change is the field name of block 7, slot 8; its place and decoding are the MA
    // 1650's.
    static const std::vector<TecItem> items =
        changedItems(ma1650CashierItems(), {{"NSwoTx/Cus", Amt, Amt, L, 1, 7, 8, 0, 0, "NS wo Tax/Cus"}});
    return items;
}



// The FS 1450 financial record: the generic one but for a few counts, the
// currencies' counts it sends, and without the transfer and PB amounts.
std::span<const TecItem> fs1450FinancialItems()
{
    // These changed rows give no block or slot, because financial items are placed by the gathered
    // record. The five dropped names must exist in the generic financial table, or changedItems
    // throws.
    static const std::vector<TecItem> items = changedItems(TecFinancialItems(),
                                                           {
                                                               {"EatIn", AmtCnt, AmtCnt, N, 100},
                                                               {"TakeOut", AmtCnt, AmtCnt, N, 100},
                                                               {"Scpn", AmtCnt, AmtCnt, N, 1},
                                                               {"Neg DP", AmtCnt, AmtCnt, L, 100},
                                                               {"Rtn", AmtCnt, AmtCnt, L, 100},
                                                               {"Cur01", AmtCnt, AmtCnt, L, 1},
                                                               {"Cur02", AmtCnt, AmtCnt, L, 1},
                                                               {"Cur03", AmtCnt, AmtCnt, L, 1},
                                                               {"Cur04", AmtCnt, AmtCnt, L, 1},
                                                               {"Cur05", AmtCnt, AmtCnt, L, 1},
                                                           },
                                                           {"TRF Tl", "TRF Gt", "TRF Gt Neg", "PB RA", "PB PO"});
    return items;
}

// The MA models' record, in the order of the table's fields; the slot is
// the item's place in the record. The transfer and PB amounts and the reset
// counter stand at the table's end.
const TecItem kMaFinancialItems[] = {
    {"GT", Amt, Amt, L, 1, 1, 1, 9, 2},
    {"Net GT", Amt, Amt, L, 1, 1, 2, 9, 2},
    {"GS", AmtCnt, AmtCnt, N, 100, 1, 3},
    {"Prct1", AmtCnt, AmtCnt, L, 1, 1, 4},
    {"Prct2", AmtCnt, AmtCnt, L, 1, 1, 5},
    {"NS", AmtCnt, AmtCnt, N, 100, 1, 6},
    {"GST", Amt, Amt, L, 1, 1, 7},
    {"Tax01", Amt, Amt, L, 1, 1, 8},
    {"Tax02", Amt, Amt, L, 1, 1, 9},
    {"Tax03", Amt, Amt, L, 1, 1, 10},
    {"Tax04", Amt, Amt, L, 1, 1, 11},
    {"Tax05", Amt, Amt, L, 1, 1, 12},
    {"NS tax", AmtCnt, AmtCnt, N, 100, 1, 13},
    {"Hash", AmtCnt, AmtCnt, L, 100, 1, 14},
    {"Neg Hash", AmtCnt, AmtCnt, L, 100, 1, 15},
    {"ST01", AmtCnt, AmtCnt, L, 1, 1, 16},
    {"ST02", AmtCnt, AmtCnt, L, 1, 1, 17},
    {"Vcpn", AmtCnt, AmtCnt, L, 1, 1, 18},
    {"DolDisc", AmtCnt, AmtCnt, L, 1, 1, 19},
    {"BR", AmtCnt, AmtCnt, N, 1, 1, 20},
    {"Media", AmtCnt, AmtCnt, L, 1, 1, 21},
    {"Cash", AmtCnt, AmtCnt, L, 1, 1, 22},
    {"Check", AmtCnt, AmtCnt, L, 1, 1, 23},
    {"Chg", AmtCnt, AmtCnt, L, 1, 1, 24},
    {"Misc", AmtCnt, AmtCnt, L, 1, 1, 25},
    {"CPN", AmtCnt, AmtCnt, L, 1, 1, 26},
    {"Credit01", AmtCnt, AmtCnt, L, 1, 1, 27},
    {"Credit02", AmtCnt, AmtCnt, L, 1, 1, 28},
    {"Credit03", AmtCnt, AmtCnt, L, 1, 1, 29},
    {"Credit04", AmtCnt, AmtCnt, L, 1, 1, 30},
    {"FdStmp", AmtCnt, AmtCnt, L, 1, 1, 31},
    {"RA", AmtCnt, AmtCnt, L, 1, 1, 32},
    {"PO", AmtCnt, AmtCnt, L, 1, 1, 33},
    {"Loan", Amt, Amt, L, 1, 1, 34},
    {"Pickup", AmtCnt, AmtCnt, L, 1, 1, 35},
    {"Cash Id", Amt, Amt, L, 1, 1, 36},
    {"Check Id", AmtCnt, AmtCnt, L, 1, 1, 37},
    {"Chg Id", AmtCnt, AmtCnt, L, 1, 1, 38},
    {"Misc Id", AmtCnt, AmtCnt, L, 1, 1, 39},
    {"CPN Id", AmtCnt, AmtCnt, L, 1, 1, 40},
    {"Crdt Id01", AmtCnt, AmtCnt, L, 1, 1, 41},
    {"Crdt Id02", AmtCnt, AmtCnt, L, 1, 1, 42},
    {"Crdt Id03", AmtCnt, AmtCnt, L, 1, 1, 43},
    {"Crdt Id04", AmtCnt, AmtCnt, L, 1, 1, 44},
    {"FdStmp Id", AmtCnt, AmtCnt, L, 1, 1, 45},
    {"FdStmp Chg", Amt, Amt, L, 1, 1, 46},
    {"Corr", AmtCnt, AmtCnt, L, 1, 1, 47},
    {"Void", AmtCnt, AmtCnt, L, 1, 1, 48},
    {"Misc Vd", AmtCnt, AmtCnt, L, 1, 1, 49},
    {"All Vd", AmtCnt, AmtCnt, L, 1, 1, 50},
    {"Prct Itm01", AmtCnt, AmtCnt, L, 1, 1, 51},
    {"Prct Itm02", AmtCnt, AmtCnt, L, 1, 1, 52},
    {"DolDisc Itm", AmtCnt, AmtCnt, L, 1, 1, 53},
    {"Scpn", AmtCnt, AmtCnt, N, 100, 1, 54},
    {"Neg DP", AmtCnt, AmtCnt, L, 100, 1, 55},
    {"Rtn", AmtCnt, AmtCnt, N, 100, 1, 56},
    {"Neg Tax", Amt, Amt, L, 1, 1, 57},
    {"Neg Sales", AmtCnt, AmtCnt, L, 1, 1, 58},
    {"Reg Minus", AmtCnt, AmtCnt, L, 1, 1, 59},
    {"Trf", Amt, Amt, L, 1, 1, 63},
    {"Trf Neg", Amt, Amt, L, 1, 1, 64},
    {"PBtl", AmtCnt, AmtCnt, L, 1, 1, 65},
    {"GST Txbl", Amt, Amt, L, 1, 1, 68},
    {"TXBL01", Amt, Amt, L, 1, 1, 69},
    {"TXBL02", Amt, Amt, L, 1, 1, 70},
    {"TXBL03", Amt, Amt, L, 1, 1, 71},
    {"TXBL04", Amt, Amt, L, 1, 1, 72},
    {"SI1", AmtCnt, AmtCnt, L, 1, 1, 73},
    {"SI2", AmtCnt, AmtCnt, L, 1, 1, 74},
    {"EX CUS", Cnt, Cnt, L, 1, 1, 75},
    {"GST Ex", Amt, Amt, L, 1, 1, 76},
    {"EX01", Amt, Amt, L, 1, 1, 77},
    {"EX02", Amt, Amt, L, 1, 1, 78},
    {"EX03", Amt, Amt, L, 1, 1, 79},
    {"EX04", Amt, Amt, L, 1, 1, 80},
    {"Fs EX01", Amt, Amt, L, 1, 1, 81},
    {"Fs EX02", Amt, Amt, L, 1, 1, 82},
    {"Fs EX03", Amt, Amt, L, 1, 1, 83},
    {"Fs EX04", Amt, Amt, L, 1, 1, 84},
    {"Cur01", AmtCnt, Amt, L, 1, 1, 85},
    {"Cur02", AmtCnt, Amt, L, 1, 1, 86},
    {"Cur03", AmtCnt, Amt, L, 1, 1, 87},
    {"Cur04", AmtCnt, Amt, L, 1, 1, 88},
    {"Cur05", AmtCnt, Amt, L, 1, 1, 89},
    {"SP Round", Amt, Amt, L, 1, 1, 90},
    {"NS Item/Cus", Cnt, Cnt, N, 100, 1, 91},
    {"NSwoTx/Cus", Amt, Amt, L, 1, 1, 92, 0, 0, "NS wo Tax/Cus"},
    {"NS TL", Cnt, Cnt, L, 1, 1, 93},
    {"VL", Cnt, Cnt, L, 1, 1, 94},
    {"Hold", Cnt, Cnt, L, 1, 1, 95},
    {"TRF Tl", Amt, Amt, L, 1, 1, 60},
    {"TRF Gt", Amt, Amt, L, 1, 1, 61},
    {"TRF Gt Neg", Amt, Amt, L, 1, 1, 62},
    {"PB RA", Amt, Amt, L, 1, 1, 66},
    {"PB PO", Amt, Amt, L, 1, 1, 67},
    {"Reset", Cnt, Cnt, L, 1, 1, 96},
};

// ---- layouts and rows -------------------------------------------------------

const QStringList& fs1450SumFields();
// Both sum-field functions are declared before the layouts because the layouts take their
// addresses; the definitions come further down.
const QStringList& ma1650SumFields();

using K = Tec1450Layout::Kind;
// Fields in order: kind, items, last record size, marker test, Clear Data Only skip, sum fields.
// The FS cashier's last record is 192 bytes, 12 items of 16; the FS financial's is 176.
const Tec1450Layout kFs1450CashierLayout{K::Cashier, fs1450CashierItems(), 192, true, false, fs1450SumFields};
const Tec1450Layout kFs1450FinancialLayout{K::Financial, fs1450FinancialItems(), 176, false, false};
// LastRecSize 0 makes every MA record the whole data area of its block. The MA types test the
// marker and skip Clear Data Only resets.
const Tec1450Layout kMa1650CashierLayout{K::Cashier, ma1650CashierItems(), 0, true, true, ma1650SumFields};
// The MA 1450 cashier has no SumFields, so its SQL lists come from tEcrRptTecDescribed.
const Tec1450Layout kMa1450CashierLayout{K::Cashier, ma1450CashierItems(), 0, true, true};
// The MA 1450 and MA 1650 financial types share this layout and kMaFinancialItems.
const Tec1450Layout kMaFinancialLayout{K::Financial, kMaFinancialItems, 0, true, true};

// These option form names are shared by the FS 1450 cashier and financial types and the MA 1450
// cashier and financial types.
const TecRptOptForms kOpt1450{nullptr, "TfmEcrRptOptTec1450"};

// RecSize 0 with MaxRecs 1 means one record per block, whose size comes from PrgRecSize. Count and
// amount widths 5 and 6 apply to items without their own widths; GT and Net GT give 9 and 2.
const TecRptDesc kFs1450CashierType{
    .Class = "tEcrRptTec1450Cashier", .Name = "Cashier", .RptCode = 42, .Code = "D", .RecSize = 0, .MaxRecs = 1,
    .QrForm = "TQrEcrRptTec1450Cashier", .OptForms = kOpt1450, .DefineTable = DefineTec1450CashierTable,
    .CountWidth = 5, .AmountWidth = 6,
};
const TecRptDesc kFs1450FinancialType{
    .Class = "tEcrRptTec1450Financial", .Name = "Financial", .RptCode = 42, .Code = "A", .RecSize = 0, .MaxRecs = 1,
    .QrForm = "TQrEcrRptTec1450Financ", .OptForms = kOpt1450, .DefineTable = DefineTec1450FinancialTable,
    .CountWidth = 5, .AmountWidth = 6,
};
const TecRptDesc kMa1450CashierType{
    .Class = "tEcrRptTecMa1450Cashier", .Name = "Cashier", .RptCode = 42, .Code = "D", .RecSize = 0, .MaxRecs = 1,
    .QrForm = "TQrEcrRptTecMa1450Cashier", .OptForms = kOpt1450, .DefineTable = DefineTecMa1450CashierTable,
    .CountWidth = 5, .AmountWidth = 6,
};
const TecRptDesc kMa1450FinancialType{
    .Class = "tEcrRptTecMa1450Financial", .Name = "Financial", .RptCode = 42, .Code = "A", .RecSize = 0,
    .MaxRecs = 1, .QrForm = "TQrEcrRptTecMa1450Financ", .OptForms = kOpt1450,
    .DefineTable = DefineTecMa1450FinancialTable, .CountWidth = 5, .AmountWidth = 6,
};
const TecRptDesc kMa1650CashierType{
    .Class = "tEcrRptTecMa1650Cashier", .Name = "Cashier", .RptCode = 42, .Code = "D", .RecSize = 0, .MaxRecs = 1,
    .QrForm = "TQrEcrRptTecMa1650Cashier", .OptForms = {nullptr, "TfmEcrRptOptTecCash"},
    .DefineTable = DefineTecMa1650CashierTable, .CountWidth = 5, .AmountWidth = 6,
};
// Unlike the others, this descriptor names a program class (NamesProgram), besides its own option
// forms.
const TecRptDesc kMa1650FinancialType{
    .Class = "tEcrRptTecMa1650Financial", .Name = "Financial", .RptCode = 42, .Code = "A", .RecSize = 0,
    .MaxRecs = 1, .QrForm = "TQrEcrRptTecMa1650Financ", .OptForms = {nullptr, "TfmEcrRptOptTec"},
    .DefineTable = DefineTecMa1650FinancialTable, .NamesProgram = "tEcrPrgTecFinRptItem", .CountWidth = 5,
    .AmountWidth = 6,
};
// The PLU types read up to 14 records of 16 bytes per block through the generic PLU code.
const TecRptDesc kMa1650PLUType{
    .Class = "tEcrRptTecMA1650PLU", .Name = "PLU", .RptCode = 42, .Code = "7", .RecSize = 16, .MaxRecs = 14,
    .QrForm = "TQrEcrRptTecPLU", .OptForms = {"TfmEcrRptOptTec1450PLU", "TfmEcrRptOptTecPLU"},
    .DefineTable = DefineTecPLUTable,
};
const TecRptDesc kMa1650PLUByDeptType{
    .Class = "tEcrRptTecMA1650PLUByDept", .Name = "PLU By Dept.", .RptCode = 42, .Code = "7", .RecSize = 16,
    .MaxRecs = 14, .QrForm = "TQrEcrRptTecPLUByDept", .OptForms = {"TfmEcrRptOptTec1450PLU", "TfmEcrRptOptTecPLU"},
    .DefineTable = DefineTecPLUByDeptTable,
};

// Cashier block 1's cashier fields before its totals.
constexpr int kCodeAt = 4, kUpperNameAt = 5, kLowerNameAt = 21, kNameLen = 6, kBlock1ItemsAt = 32;
// Each total item takes 16 bytes, so slot s of a block lies at 16 × (s - 1) past where its items
// start.
constexpr int kItemLen = 16;
// 224 bytes hold 14 items. Block 1 holds 32 bytes of cashier fields plus 12 items: 32 + 12 × 16 =
// 224.
constexpr int kRecordLen = 224; // every record but the last of a cashier or financial record

// The columns a consolidated cashier report groups by. They are also placed in front of the summed
// columns in the field list.
QStringList cashierGroupFields()
{
    return {QStringLiteral("Code"), QStringLiteral("Upper Name"), QStringLiteral("Lower Name")};
}

// The FS 1450's summed columns: every total column but "GST Tl Amount" and
// "Trf Tl Amount", the counts of the ID items and of "FdStmp Chg" before
// their amounts, "Reg Minus Amount" before "Neg Sales Amount".
const QStringList& fs1450SumFields()
{
    // Every item field name of the FS cashier, computed once. The list's order is the order in
    // which SetSQLFieldsList gives the summed columns.
    static const QStringList fields = [] {
        QStringList f = ItemFieldNames(fs1450CashierItems());
        f.removeAll(QStringLiteral("GST Tl Amount"));
        f.removeAll(QStringLiteral("Trf Tl Amount"));
        // Each listed "... Amount" column swaps places with the column right after it. For
        // example, [Crdt Id01 Amount, X] becomes [X, Crdt Id01 Amount].
        for (const char* item : {"Crdt Id01", "Crdt Id02", "Crdt Id03", "Crdt Id04", "FdStmp Chg"}) {
            const int at = f.indexOf(QLatin1String(item) + QStringLiteral(" Amount"));
            f.swapItemsAt(at, at + 1);
        }
        // QStringList::move(from, to) leaves the moved item at index to. If "Reg Minus Amount" is
        // at 103 and "Neg Sales Amount" at 100, Reg Minus ends at 100 and Neg Sales shifts to 101.
        f.move(f.indexOf(QStringLiteral("Reg Minus Amount")), f.indexOf(QStringLiteral("Neg Sales Amount")));
        return f;
    }();
    return fields;
}

const QStringList& ma1650SumFields()
{
    // The MA 1650 sums every item field, in table order, with nothing removed or reordered.
    static const QStringList fields = ItemFieldNames(ma1650CashierItems());
    return fields;
}

// Field numbers start at 1: Poll Id 1, Number 2, Code 3. `primary` lists the fields of the key by
// these numbers. The item fields follow the two names.
void defineCashierTable(TableDef& def, std::span<const TecItem> items, std::initializer_list<int> primary)
{
    def.AddField(QStringLiteral("Poll Id"), FieldType::Long);
    def.AddField(QStringLiteral("Number"), FieldType::Long);
    def.AddField(QStringLiteral("Code"), FieldType::Long);
    def.AddField(QStringLiteral("Upper Name"), FieldType::Alpha, kNameLen);
    def.AddField(QStringLiteral("Lower Name"), FieldType::Alpha, kNameLen);
    AddItemFields(def, items);
    def.AddIndex(QString(), primary, 6);
}

// v / d rounded half to even (d > 0).
int64_t quotientHalfEven(int64_t v, int64_t d)
{
    // C++ division truncates toward zero, and r2 is twice the absolute remainder. Past half, the
    // quotient steps away from zero; at exactly half it steps only if the quotient is odd.
    // Examples with d = 10: 25 gives 2, 35 gives 4, -35 gives -4, 26 gives 3.
    int64_t q = v / d;
    const int64_t r2 = 2 * (v % d < 0 ? -(v % d) : v % d);
    if (r2 > d || (r2 == d && q % 2 != 0))
        q += v < 0 ? -1 : 1;
    return q;
}

} // namespace

// ---- the block loops --------------------------------------------------------

int Tec1450Report::CashierBlock() const
{
    // Gives the cashier block number. BlockNo 2 gives 1, BlockNo 8 gives (7 % 7 = 0) read as 7,
    // and BlockNo 9 starts the next cashier at 1.
    const int c = (BlockNo - 1) % 7;
    return c == 0 ? 7 : c;
}

int16_t Tec1450Report::PrgRecSize() const
{
    // MA layouts: the record is the whole data area of the block, BlockLen less FrameLen.
    if (m_layout->LastRecSize == 0)
        return int16_t(BlockLen - FrameLen);
    // The FS record is 224 bytes, except in cashier block 7 and financial block 8. Financial
    // blocks 2 to 8 thus give 6 × 224 + 176 = 1520 bytes.
    const bool last = m_layout->Type == Tec1450Layout::Kind::Cashier ? CashierBlock() == 7
                                                                     : BlockNo == LastFinancialBlock;
    return last ? m_layout->LastRecSize : int16_t(kRecordLen);
}

bool Tec1450Report::AcceptBlock(const TEcrBlockBuf& buf) const
{
    // The byte at offset 4 must be '1' for marker-testing layouts. Any other block is refused.
    if (m_layout->TestsMarker && buf[4] != '1')
        return false;
    // Option 2 and option 5 both at 1 is the combination taken as a Clear Data Only reset; every
    // block of such a poll is refused.
    return !(m_layout->SkipsClearDataOnly && GetOpt(2) == 1 && GetOpt(5) == 1);
}

void Tec1450Report::BeginSave(TableCursor&)
{
    // Clearing here means a poll never builds on the gathered bytes or the stored-row flag of an
    // earlier poll.
    ReportBuffer.Clear();
    m_rowStored = false;
}

void Tec1450Report::EndSave(TableCursor& table)
{
    if (m_layout->Type == Tec1450Layout::Kind::Cashier) {
        // A row still in Insert means its cashier block 7 never arrived.
        dropPendingCashier(table, QStringLiteral("the report ended inside its blocks"));
    } else if (PollId != 0 && !m_rowStored) {
        SaveLog << QStringLiteral("Poll %1: the report ended before its financial totals were complete (%2 blocks); "
                                  "no financial row was stored.")
                       .arg(PollId)
                       .arg(BlockNo);
    }
}

void Tec1450Report::dropPendingCashier(TableCursor& table, const QString& why)
{
    // Only an appended but unposted row is dropped; a cursor in any other state is left alone.
    if (table.State() != CursorState::Insert)
        return;
    // Code is read before Cancel discards the row. It is empty when block 1 was too short to hold
    // it.
    const QString code = table.FieldByName("Code").AsString();
    table.Cancel();
    SaveLog << QStringLiteral("Poll %1: cashier %2 was not stored: %3.").arg(PollId).arg(code, why);
}

void Tec1450Report::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (m_layout->Type == Tec1450Layout::Kind::Financial) {
        // Financial blocks never reach cashierBlock; GatherBlocks takes them with block 8 as the
        // last.
        GatherBlocks(table, buf, LastFinancialBlock);
        return;
    }
    // A block that BeginBlock refuses is not read as a cashier block.
    if (!BeginBlock(table, buf))
        return;
    cashierBlock(table, buf);
}

void Tec1450Report::cashierBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // A block with no record is skipped entirely. If this happens to cashier block 1, there is no
    // append, and blocks 2 to 7 then stop at the state test below.
    if (RecsInThisBlock(BlockLen - ExtraTrailerLen(), PrgRecSize(), GetMaxRecsInBlk()) == 0)
        return;
    const int c = CashierBlock();
    if (c == 1) {
        // A row left open by a cashier with no block 7 is cancelled before the new cashier's row
        // is appended, so two cashiers never share a row.
        dropPendingCashier(table, QStringLiteral("its last block never came"));
        table.Append();
    } else if (table.State() != CursorState::Insert) {
        return; // the cashier's first block carried nothing: it is not stored
    }
    // Records start after the header and any extra header; the cashier path passes record index 0.
    int16_t pos = int16_t(HeaderLen + ExtraHeaderLen());
    BufToRec(table, buf, 0, pos);
    // Only cashier block 7 posts. A cashier cut short stays in Insert until the next block 1 or
    // EndSave drops it.
    if (c == 7)
        table.Post();
}

void Tec1450Report::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    if (m_layout->Type == Tec1450Layout::Kind::Financial) {
        // Financial records go into ReportBuffer through GatherItems, which is given block 8 as
        // the last and the layout's items.
        GatherItems(*this, table, ReportBuffer, buf, pos, LastFinancialBlock, m_layout->Items);
        // Once set, the flag stays true until the next BeginSave.
        m_rowStored = m_rowStored || BlockNo == LastFinancialBlock;
        return;
    }
    readCashier(table, buf, pos);
}

void Tec1450Report::readCashier(TableCursor& table, const TEcrBlockBuf& buf, int pos)
{
    // Poll Id and Number are rewritten by every block of the cashier. The last write is block 7's:
    // the cashier k has BlockNo 7k + 1 there, so Number is 7k.
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(BlockNo - 1);
    // Only what the block's record holds is read; a value beyond it stays empty.
    const int end = pos + PrgRecSize();
    const int c = CashierBlock();
    int start = pos;
    if (c == 1) {
        // The code is one BCD byte at offset 4, read only when that byte lies inside the record.
        if (start + kCodeAt < end)
            table.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, start + kCodeAt, 1, false));
        // A name is read only if all 6 bytes fit in the record. Text after the first zero byte is
        // cut off; with no zero byte, left(-1) keeps all 6 characters.
        const auto name = [&](int at, const char* field) {
            if (start + at + kNameLen > end)
                return;
            QString s;
            StrFromBuf(buf, start + at, kNameLen, s);
            table.FieldByName(field).SetAsString(s.left(s.indexOf(QChar(0)))); // a zero byte ends it
        };
        name(kUpperNameAt, "Upper Name");
        name(kLowerNameAt, "Lower Name");
        // Block 1's items start after its 32 bytes of cashier fields. Its slot 12 lies at 32 + 176
        // = 208 and ends at 224.
        start += kBlock1ItemsAt;
    }
    // Only items of this cashier block are read, and NoPart rows are skipped. An item whose 16
    // bytes pass end keeps its field empty.
    for (const TecItem& it : m_layout->Items) {
        if (it.Part != c || it.Read == NoPart)
            continue;
        int16_t at = int16_t(start + kItemLen * (it.Slot - 1));
        if (at + kItemLen <= end)
            ReadItem(*this, table, buf, at, it);
    }
}

void Tec1450Report::SetSQLGroupList()
{
    // With SumFields (the FS 1450 and MA 1650 cashiers), rows consolidate by code and names.
    // Without it, the base lists apply.
    if (m_layout->SumFields)
        SQLGroupList = cashierGroupFields();
    else
        tEcrRptTecDescribed::SetSQLGroupList();
}

void Tec1450Report::SetSQLFieldsList()
{
    // Group columns first, then the summed columns in the order SumFields gives.
    if (m_layout->SumFields)
        SQLFieldsList = cashierGroupFields() + m_layout->SumFields();
    else
        tEcrRptTecDescribed::SetSQLFieldsList();
}

void Tec1450Report::SetSQLSumFieldsList()
{
    if (m_layout->SumFields)
        SQLSumFieldsList = m_layout->SumFields();
    else
        tEcrRptTecDescribed::SetSQLSumFieldsList();
}

// ---- the types --------------------------------------------------------------

tEcrRptTec1450Cashier::tEcrRptTec1450Cashier() : Tec1450Report(kFs1450CashierType, kFs1450CashierLayout) {}

tEcrRptTec1450Financial::tEcrRptTec1450Financial() : Tec1450Report(kFs1450FinancialType, kFs1450FinancialLayout) {}

tEcrRptTecMa1450Cashier::tEcrRptTecMa1450Cashier() : tEcrRptTecMa1450(kMa1450CashierType, kMa1450CashierLayout) {}

// Same layout as the MA 1650 financial type. Only the descriptor, and so the table and form,
// differ.
tEcrRptTecMa1450Financial::tEcrRptTecMa1450Financial() : tEcrRptTecMa1450(kMa1450FinancialType, kMaFinancialLayout)
{
}

tEcrRptTecMa1650Cashier::tEcrRptTecMa1650Cashier() : tEcrRptTecMa1650(kMa1650CashierType, kMa1650CashierLayout) {}

tEcrRptTecMa1650Financial::tEcrRptTecMa1650Financial() : tEcrRptTecMa1650(kMa1650FinancialType, kMaFinancialLayout)
{
}

void tEcrRptTecMa1650Financial::Present(bool print, int32_t pollId)
{
    // If no poll has this id, the message is shown and nothing is printed or displayed.
    if (!OpenAllPolls().Locate(QStringLiteral("Poll Id"), {pollId})) {
        Ui().ShowMessage(QStringLiteral("No Data Available"));
        return;
    }
    tEcrRptTecMa1650::Present(print, pollId);
}

void tEcrRptTecMa1650Financial::BeginSave(TableCursor& table)
{
    tEcrRptTecMa1650::BeginSave(table);
    // The base BeginSave runs first, so the gathered record is already cleared. The program is
    // looked up among the owner's programs by NamesProgramClass().
    tEcrPrg* items = tEcr::FindPrgByClass(As<tEcr>(Owner()), NamesProgramClass());
    // Nothing is opened when there is no such program, or when it is a catalogue class.
    if (!items || IsCatalogueClass(items->ClassName()))
        return;
    // Only Exception is caught and logged. The replay goes on, and the form may then find the
    // names program's table missing.
    try {
        items->OpenPrgTable();
    } catch (const Exception& e) {
        SaveLog << QStringLiteral("The table of \"%1\" could not be opened: %2").arg(items->PrgName(), e.Message());
    }
}

tEcrRptTecMA1650PLU::tEcrRptTecMA1650PLU() : tEcrRptTecPLU(kMa1650PLUType) {}

void tEcrRptTecMA1650PLU::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    // The base fills the whole PLU row first; the offsets below are from pos as the base call
    // leaves it.
    tEcrRptTecPLU::BufToRec(table, buf, recIndex, pos);
    // A PLU sold by amount (code 0002...): its quantity is the amount over
    // the PLU's preset price, in hundredths.
    const int64_t code = BcdNumFromBuf(buf, pos + 9, 7, false);
    if (code / 10000000000LL != 2)
        return;
    TableCursor* plus = PollNamesTable();
    // The key is the code without leading zeros, as QString::number writes it. A missing names
    // table or PLU leaves the register's count.
    if (!plus || !plus->FindKey({QString::number(code)}))
        return;
    const TableField* price = plus->FindField(QStringLiteral("Preset Price"));
    if (!price || price->IsNull())
        return;
    // The price is rounded to whole cents. A price of 0 or less stops here, which also keeps the
    // division below from dividing by zero.
    const int64_t priceCents = std::llround(price->AsFloat() * 100);
    if (priceCents <= 0)
        return;
    const int64_t amountCents = BcdNumFromBuf(buf, pos + 21, 6, true);
    // Quantity × 100 = amount × 100 / price. 1000 cents over 300 gives 333 r 100, under half, so
    // 3.33. 3 over 8 gives 37 r 4, exactly half with an odd quotient, so 0.38; 1 over 8 gives
    // 0.12.
    table.FieldByName("GS Item").SetAsFloat(double(quotientHalfEven(amountCents * 100, priceCents)) / 100.0);
}

tEcrRptTecMA1650PLUByDept::tEcrRptTecMA1650PLUByDept() : tEcrRptTecMA1650PLU(kMa1650PLUByDeptType) {}

void tEcrRptTecMA1650PLUByDept::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    // The MA 1650 amount rule runs before the department is stored, so both apply to each record.
    tEcrRptTecMA1650PLU::BufToRec(table, buf, recIndex, pos);
    StoreDepartment(table, buf, pos);
}

// ---- tables -----------------------------------------------------------------

void DefineTec1450CashierTable(TableDef& def)
{
    // The FS cashier key has no Code; the MA cashier tables below add it as the third key field.
    defineCashierTable(def, fs1450CashierItems(), {1, 2});
}

void DefineTecMa1650CashierTable(TableDef& def)
{
    defineCashierTable(def, ma1650CashierItems(), {1, 2, 3});
}

void DefineTecMa1450CashierTable(TableDef& def)
{
    defineCashierTable(def, ma1450CashierItems(), {1, 2, 3});
}

void DefineTec1450FinancialTable(TableDef& def)
{
    // The FS financial table takes its columns from the changed generic table, without the five
    // dropped items.
    DefineItemTable(def, fs1450FinancialItems());
}

void DefineTecMa1650FinancialTable(TableDef& def)
{
    def.OldName = QStringLiteral("tEcrRptTecMa1650Financial");
    // Both MA financial tables get their columns from kMaFinancialItems, so the two differ only in
    // the former name given here.
    DefineItemTable(def, kMaFinancialItems);
}

void DefineTecMa1450FinancialTable(TableDef& def)
{
    def.OldName = QStringLiteral("tEcrRptTecMa1450Financial");
    DefineItemTable(def, kMaFinancialItems);
}

void RegisterTec1450Reports()
{
    // Each of the eight classes of the family is registered once, here.
    RegisterTecRptClass<tEcrRptTec1450Cashier>();
    RegisterTecRptClass<tEcrRptTec1450Financial>();
    RegisterTecRptClass<tEcrRptTecMa1450Cashier>();
    RegisterTecRptClass<tEcrRptTecMa1450Financial>();
    RegisterTecRptClass<tEcrRptTecMa1650Cashier>();
    RegisterTecRptClass<tEcrRptTecMa1650Financial>();
    RegisterTecRptClass<tEcrRptTecMA1650PLU>();
    RegisterTecRptClass<tEcrRptTecMA1650PLUByDept>();
}
