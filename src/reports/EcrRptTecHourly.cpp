/*
 * Decodes the hourly report's blocks into rows of its table. ProcessBlock stores the block's
 * five-character kind, then sizes the block's records from it through PrgRecSize and
 * GetMaxRecsInBlk and appends one row per record pair. BufToRec fills each row and reads the time
 * only on a time-slot pair. BlockKindText is state kept across blocks: it holds the kind of the
 * last accepted block, so a block that AcceptBlock refuses is sized by the kind that came before
 * it.
 */
#include "EcrRptTecHourly.h"

#include "EcrReportForms.h"
#include "TableCursor.h"

namespace {

using F = FieldType;

// Kind tags: 'T' a time-slot pair, '6' a reset-counter pair.
const TecColumn kHourlyColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Time},
    {"GS Amt", F::Money, 0, "T", 5, 6, true, 100},
    {"GS Item", F::Number, 0, "T", 11, 5, true, 100},
    {"GS Ctr", F::Long, 0, "T", 27, 5, true, 1},
    {"Reset Cnt", F::Long, 0, "6", 41, 2, true, 1},
};

const TecRptDesc kHourlyType{
    .Class = "tEcrRptTecHourly", .Name = "Hourly", .RptCode = 42, .Code = "C", .RecSize = 16, .MaxRecs = 0,
    .QrForm = "TQrEcrRptTecHourly", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTecDaily"},
    .DefineTable = DefineTecHourlyTable,
};

} // namespace

tEcrRptTecHourly::tEcrRptTecHourly() : tEcrRptTecDescribed(kHourlyType) {}

int16_t tEcrRptTecHourly::PrgRecSize() const
{
    // Only a five-character kind that starts with 'D' and ends with 'S' gets 25 bytes; shorter or
    // empty text falls to 16.
    return BlockKindText.size() == 5 && BlockKindText[0] == QLatin1Char('D') && BlockKindText[4] == QLatin1Char('S')
               ? 25
               : 16;
}

int16_t tEcrRptTecHourly::GetMaxRecsInBlk() const
{
    const QChar fifth = BlockKindText.size() == 5 ? BlockKindText[4] : QChar();
    if (fifth == QLatin1Char('E'))
        return int16_t((BlockLen - FrameLen) / 16);
    if (fifth == QLatin1Char('M'))
        return 14;
    if (BlockKindText.startsWith(QLatin1Char('D')))
        return 1;
    return 13;
}

void DefineTecHourlyTable(TableDef& def)
{
    DefineTecColumns(def, kHourlyColumns, {1, 2, 3});
}

void tEcrRptTecHourly::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // The kind is stored before BeginBlock, so PrgRecSize and GetMaxRecsInBlk below already see
    // this block's kind.
    if (AcceptBlock(buf)) {
        QString kind;
        StrFromBuf(buf, 8, 5, kind);
        BlockKindText = kind;
    }
    if (!BeginBlock(table, buf))
        return;
    // A "D" block holds one record at most: half a pair, no row.
    const uint16_t n = RecsInThisBlock(BlockLen - ExtraTrailerLen(), PrgRecSize(), GetMaxRecsInBlk());
    // Records are read in pairs, 32 bytes apart. For example, 13 records give 13 / 2 = 6 rows.
    AppendRows(table, buf, n / 2, 32);
}

void tEcrRptTecHourly::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Block 2, row 0 gives (2 - 1) * 14 + 0 + 1 = 15.
    table.FieldByName("Number").SetAsInteger((BlockNo - 1) * 14 + recIndex + 1);
    // Any first byte other than '6' is taken as a time slot. ReadColumns then reads only the
    // columns tagged with that kind.
    const char kind = char(buf[pos]) == '6' ? '6' : 'T';
    if (kind == 'T')
        table.FieldByName("Code").SetAsDateTime(TimeFromBuf(buf, pos + 3, 2));
    ReadColumns(table, buf, pos, kHourlyColumns, kind);
}
