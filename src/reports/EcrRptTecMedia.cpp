/*
 * Sets up the media and all-media reports from two descriptors. The media report gathers its
 * blocks' records into ReportBuffer through GatherBlocks and GatherItems, and writes its one row
 * of item totals at LastBlock; StartPoll clears that buffer for each poll. The all-media report
 * reads its single row from the first data block, using the columns tagged 'A'. m_rowStored, which
 * StartPoll resets, stops later blocks of the same poll from adding rows.
 */
#include "EcrRptTecMedia.h"

#include "EcrReportForms.h"
#include "EcrRptTecItems.h"
#include "TableCursor.h"

namespace {

using F = FieldType;
using TecFieldTypes::L;

// The 28 items in buffer order, which is the order of the table's fields:
// item, table fields, what is read, count type and divisor.
const TecItem kItems[] = {
    {"Media", AmtCnt, AmtCnt, L, 1},     {"Cash", AmtCnt, AmtCnt, L, 1},      {"Check", AmtCnt, AmtCnt, L, 1},
    {"Chg", AmtCnt, AmtCnt, L, 1},       {"Misc", AmtCnt, AmtCnt, L, 1},      {"CPN", AmtCnt, AmtCnt, L, 1},
    {"Credit01", AmtCnt, AmtCnt, L, 1},  {"Credit02", AmtCnt, AmtCnt, L, 1},  {"Credit03", AmtCnt, AmtCnt, L, 1},
    {"Credit04", AmtCnt, AmtCnt, L, 1},  {"FdStmp", AmtCnt, AmtCnt, L, 1},    {"Cash Id", Amt, Amt, L, 1},
    {"Check Id", AmtCnt, AmtCnt, L, 1},  {"Chg Id", AmtCnt, AmtCnt, L, 1},    {"Misc Id", AmtCnt, AmtCnt, L, 1},
    {"CPN Id", AmtCnt, AmtCnt, L, 1},    {"Crdt Id01", AmtCnt, AmtCnt, L, 1}, {"Crdt Id02", AmtCnt, AmtCnt, L, 1},
    {"Crdt Id03", AmtCnt, AmtCnt, L, 1}, {"Crdt Id04", AmtCnt, AmtCnt, L, 1}, {"FdStmp Id", AmtCnt, AmtCnt, L, 1},
    {"FdStmp Chg", Amt, Amt, L, 1},      {"PB tl", AmtCnt, AmtCnt, L, 1},     {"Cur01", AmtCnt, AmtCnt, L, 1},
    {"Cur02", AmtCnt, AmtCnt, L, 1},     {"Cur03", AmtCnt, AmtCnt, L, 1},     {"Cur04", AmtCnt, AmtCnt, L, 1},
    {"Cur05", AmtCnt, AmtCnt, L, 1},
};

// The all-media record: tag 'A'.
const TecColumn kAllMediaColumns[] = {
    {"Poll Id", F::Long},
    {"Media Amount", F::Money, 0, "A", 5, 6, true, 100},
    {"Media Count", F::Number, 0, "A", 11, 5, true, 1},
    {"CashId Amount", F::Money, 0, "A", 21, 6, true, 100},
    {"Reg No", F::Long, 0, "A", 45, 3, true, 1},
};

// None of kItems sets its own widths, so ReadItem reads every item with this CountWidth of 5 and
// AmountWidth of 6.
const TecRptDesc kMediaType{
    .Class = "tEcrRptTecMedia", .Name = "Media", .RptCode = 42, .Code = "B", .RecSize = 0, .MaxRecs = 1,
    .QrForm = "TQrEcrRptTecMedia", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTecDailyX"},
    .DefineTable = DefineTecMediaTable, .CountWidth = 5, .AmountWidth = 6, .ZCounterFromEndBlock = false,
};
// No report widths are set here: the values are read through kAllMediaColumns, each column with
// its own width.
const TecRptDesc kAllMediaType{
    .Class = "tEcrRptTecAllMedia", .Name = "All Media Sales", .RptCode = 42, .Code = "G", .RecSize = 0,
    .MaxRecs = 1, .QrForm = "TQrEcrRptTecAllMedia", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTecDailyX"},
    .DefineTable = DefineTecAllMediaTable, .ZCounterFromEndBlock = false, .Columns = kAllMediaColumns,
    .ColumnRecSize = 48,
};

} // namespace

tEcrRptTecMedia::tEcrRptTecMedia() : tEcrRptTecDescribed(kMediaType) {}

tEcrRptTecAllMedia::tEcrRptTecAllMedia() : tEcrRptTecDescribed(kAllMediaType) {}

// ---- media ------------------------------------------------------------------

void DefineTecMediaTable(TableDef& def)
{
    // 26 items with both fields, plus Cash Id and FdStmp Chg with an amount only, plus "Poll Id",
    // give 26 * 2 + 2 + 1 = 55 fields.
    DefineItemTable(def, kItems);
}

void tEcrRptTecMedia::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // Every block goes through the base's gather loop, and block 3 is the one that completes the
    // row.
    GatherBlocks(table, buf, LastBlock);
}

void tEcrRptTecMedia::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    // recIndex is not used, because the block's whole data area is one record.
    GatherItems(*this, table, ReportBuffer, buf, pos, LastBlock, kItems);
}

// ---- all media --------------------------------------------------------------

void DefineTecAllMediaTable(TableDef& def)
{
    DefineTecColumns(def, kAllMediaColumns, {1});
}

void tEcrRptTecAllMedia::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginBlock(table, buf))
        return;
    // With the record size equal to the data area, the count is 0 or 1. The check stops on an
    // empty block or once the poll's row exists.
    if (RecsInThisBlock(BlockLen, BlockLen - FrameLen, 1) == 0 || m_rowStored)
        return; // the poll's one row comes from its first data block
    // One row. The step between rows is 0 because no second record is read.
    AppendRows(table, buf, 1, 0);
    // The flag is set only after a row is appended, so an empty block does not use up the poll's
    // row.
    m_rowStored = true;
}

void tEcrRptTecAllMedia::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Each 'A' column is read at its own offset from pos.
    ReadColumns(table, buf, pos, kAllMediaColumns, 'A');
}
