/*
 * Decodes the register's financial report into one table row per poll. The kFinancialItems list
 * drives both sides: DefineTecFinancialTable builds the table's fields from it, and BufToRec
 * decodes the report with it. ProcessBlock and BufToRec pass their work to GatherBlocks and
 * GatherItems, both told LastBlock. The records of blocks 2 to 9 are collected in ReportBuffer and
 * decoded into the row. StartPoll empties the buffer between polls, and TecFinancialItems lends
 * the list to other report families.
 */
#include "EcrRptTecFinancial.h"

#include "EcrReportForms.h"
#include "EcrRptTecItems.h"
#include "TableCursor.h"

namespace {

using TecFieldTypes::L;
using TecFieldTypes::N;

// The 100 items in the order the register sends them, which is the order of
// the table's fields: item, table fields, what is read, count type and
// divisor; GT and Net GT with their own widths.
const TecItem kFinancialItems[] = {
    {"GT", Amt, Amt, L, 1, 0, 0, 9, 2},
    {"Net GT", Amt, Amt, L, 1, 0, 0, 9, 2},
    {"GS", AmtCnt, AmtCnt, N, 100},
    {"Prct1", AmtCnt, AmtCnt, L, 1},
    {"Prct2", AmtCnt, AmtCnt, L, 1},
    {"NS", AmtCnt, AmtCnt, N, 100},
    {"GST", Amt, Amt, L, 1},
    {"Tax01", Amt, Amt, L, 1},
    {"Tax02", Amt, Amt, L, 1},
    {"Tax03", Amt, Amt, L, 1},
    {"Tax04", Amt, Amt, L, 1},
    {"Tax05", Amt, Amt, L, 1},
    {"NS tax", AmtCnt, AmtCnt, N, 100},
    {"Chg Tip", AmtCnt, AmtCnt, L, 1},
    {"Hash", AmtCnt, AmtCnt, L, 100},
    {"Neg Hash", AmtCnt, AmtCnt, L, 100},
    {"ST01", AmtCnt, AmtCnt, L, 1},
    {"ST02", AmtCnt, AmtCnt, L, 1},
    {"Vcpn", AmtCnt, AmtCnt, L, 1},
    {"DolDisc", AmtCnt, AmtCnt, L, 1},
    {"BR", AmtCnt, AmtCnt, N, 100},
    {"Media", AmtCnt, AmtCnt, L, 1},
    {"Cash", AmtCnt, AmtCnt, L, 1},
    {"Check", AmtCnt, AmtCnt, L, 1},
    {"Chg", AmtCnt, AmtCnt, L, 1},
    {"Misc", AmtCnt, AmtCnt, L, 1},
    {"CPN", AmtCnt, AmtCnt, L, 1},
    {"Credit01", AmtCnt, AmtCnt, L, 1},
    {"Credit02", AmtCnt, AmtCnt, L, 1},
    {"Credit03", AmtCnt, AmtCnt, L, 1},
    {"Credit04", AmtCnt, AmtCnt, L, 1},
    {"FdStmp", AmtCnt, AmtCnt, L, 1},
    {"RA", AmtCnt, AmtCnt, L, 1},
    {"PO", AmtCnt, AmtCnt, L, 1},
    {"Loan", Amt, Amt, L, 1},
    {"Pickup", AmtCnt, AmtCnt, L, 1},
    {"Cash Id", Amt, Amt, L, 1},
    {"Check Id", AmtCnt, AmtCnt, L, 1},
    {"Chg Id", AmtCnt, AmtCnt, L, 1},
    {"Misc Id", AmtCnt, AmtCnt, L, 1},
    {"CPN Id", AmtCnt, AmtCnt, L, 1},
    {"Crdt Id01", AmtCnt, AmtCnt, L, 1},
    {"Crdt Id02", AmtCnt, AmtCnt, L, 1},
    {"Crdt Id03", AmtCnt, AmtCnt, L, 1},
    {"Crdt Id04", AmtCnt, AmtCnt, L, 1},
    {"FdStmp Id", AmtCnt, AmtCnt, L, 1},
    {"FdStmp Chg", Amt, Amt, L, 1},
    {"Tip Pd", AmtCnt, AmtCnt, L, 1},
    {"EatIn", AmtCnt, AmtCnt, L, 1},
    {"TakeOut", AmtCnt, AmtCnt, L, 1},
    {"Corr", AmtCnt, AmtCnt, L, 1},
    {"Void", AmtCnt, AmtCnt, L, 1},
    {"Misc Vd", AmtCnt, AmtCnt, L, 1},
    {"All Vd", AmtCnt, AmtCnt, L, 1},
    {"Prct Itm01", AmtCnt, AmtCnt, L, 1},
    {"Prct Itm02", AmtCnt, AmtCnt, L, 1},
    {"DolDisc Itm", AmtCnt, AmtCnt, L, 1},
    {"Scpn", AmtCnt, AmtCnt, N, 100},
    {"Neg DP", AmtCnt, AmtCnt, N, 100},
    {"Rtn", AmtCnt, AmtCnt, N, 100},
    {"Neg Tax", Amt, Amt, L, 1},
    {"Neg Sales", AmtCnt, AmtCnt, L, 1},
    {"Reg Minus", AmtCnt, AmtCnt, L, 1},
    {"Trf", Amt, Amt, L, 1},
    {"Trf Neg", Amt, Amt, L, 1},
    {"PBtl", AmtCnt, AmtCnt, L, 1},
    {"GST Txbl", Amt, Amt, L, 1},
    {"TXBL01", Amt, Amt, L, 1},
    {"TXBL02", Amt, Amt, L, 1},
    {"TXBL03", Amt, Amt, L, 1},
    {"TXBL04", Amt, Amt, L, 1},
    {"SI1", AmtCnt, AmtCnt, L, 1},
    {"SI2", AmtCnt, AmtCnt, L, 1},
    {"EX CUS", Cnt, Cnt, L, 1},
    {"GST Ex", Amt, Amt, L, 1},
    {"EX01", Amt, Amt, L, 1},
    {"EX02", Amt, Amt, L, 1},
    {"EX03", Amt, Amt, L, 1},
    {"EX04", Amt, Amt, L, 1},
    {"Fs EX01", Amt, Amt, L, 1},
    {"Fs EX02", Amt, Amt, L, 1},
    {"Fs EX03", Amt, Amt, L, 1},
    {"Fs EX04", Amt, Amt, L, 1},
    {"Cur01", AmtCnt, Amt, L, 1},
    {"Cur02", AmtCnt, Amt, L, 1},
    {"Cur03", AmtCnt, Amt, L, 1},
    {"Cur04", AmtCnt, Amt, L, 1},
    {"Cur05", AmtCnt, Amt, L, 1},
    {"SP Round", Amt, Amt, L, 1},
    {"NS Item/Cus", Cnt, Cnt, N, 100},
    {"NSwoTx/Cus", Amt, Amt, L, 1, 0, 0, 0, 0, "NS wo Tax/Cus"},
    {"NS TL", Cnt, Cnt, L, 1},
    {"VL", Cnt, Cnt, L, 1},
    {"Tray", Cnt, Cnt, L, 1},
    {"TRF Tl", Amt, Amt, L, 1},
    {"TRF Gt", Amt, Amt, L, 1},
    {"TRF Gt Neg", Amt, Amt, L, 1},
    {"PB RA", Amt, Amt, L, 1},
    {"PB PO", Amt, Amt, L, 1},
    {"Reset", Cnt, Cnt, L, 1},
};

// RecSize 0 and MaxRecs 1 match the one record per block. CountWidth 5 and AmountWidth 6 are the
// byte widths of every item except GT and Net GT.
const TecRptDesc kFinancialType{
    .Class = "tEcrRptTecFinancial", .Name = "Financial", .RptCode = 42, .Code = "A", .RecSize = 0, .MaxRecs = 1,
    .QrForm = "TQrEcrRptTecFinanc", .OptForms = {nullptr, "TfmEcrRptOptTec"},
    .DefineTable = DefineTecFinancialTable, .CountWidth = 5, .AmountWidth = 6,
};

} // namespace

tEcrRptTecFinancial::tEcrRptTecFinancial() : tEcrRptTecDescribed(kFinancialType) {}

void tEcrRptTecFinancial::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // Every block goes to GatherBlocks with LastBlock, which marks the block that completes the
    // collected buffer.
    GatherBlocks(table, buf, LastBlock);
}

void tEcrRptTecFinancial::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    // The record index is unused because a data block holds one record and the decode works over
    // ReportBuffer rather than over this block alone. pos is passed on by reference.
    GatherItems(*this, table, ReportBuffer, buf, pos, LastBlock, kFinancialItems);
}

void DefineTecFinancialTable(TableDef& def)
{
    DefineItemTable(def, kFinancialItems);
}

std::span<const TecItem> TecFinancialItems()
{
    // The span views the static array, so it stays valid for the whole run of the program.
    return kFinancialItems;
}
