/*
 * Turns the blocks a register sends for a report request into table rows, with one class per
 * report type built from a TecRptDesc descriptor. ProcessBlock drops blocks without the data
 * marker and keeps the status byte. It hands block 2, and a reset's "$" end block, to ParseHeader,
 * which writes the poll row or its Z counter. From block 3 on it calls TakeRecords, which each
 * type overrides. Financial and clerk gather block data into a work area before reading items;
 * department and the keyed types carry a pending header value from record to record. BeginSave
 * empties that state at the start of every replay.
 */
#include "models/tec1350/EcrRptTec1350.h"

#include "EcrReportForms.h"
#include "EcrRptTecItems.h"
#include "SysUtils.h"
#include "TableCursor.h"
#include "TableDefs.h"
#include "models/tec1350/EcrRptTec1350Forms.h"

#include <algorithm>
#include <cstring>

namespace Tec1350 {
namespace {

using F = FieldType;
using TecFieldTypes::L;
using TecFieldTypes::N;

// Items of the daily report only carry Part 1.
constexpr int8_t kDailyOnly = 1;
// Each item takes 16 bytes of the work area. readTec1350Items advances only for items it reads, so
// a skipped daily-only item takes no bytes.
constexpr int kItemBytes = 16;
// Data block n's record lands at (n - 3) * 224 in the work area: block 3 at 0, block 4 at 224,
// block 8 at 1120.
constexpr int kSliceBytes = 224;

// The financial items in the order of the work area and of the table's
// fields (the periodic area leaves the daily-only ones out).
const TecItem kFinancialItems[] = {
    {"GT", Amt, Amt, L, 1, kDailyOnly, 0, 9, 2},
    {"Net GT", Amt, Amt, L, 1, kDailyOnly, 0, 9, 2},
    {"GS", AmtCnt, AmtCnt, N, 100},
    {"Prct1", AmtCnt, AmtCnt, L, 1},
    {"Prct2", AmtCnt, AmtCnt, L, 1},
    {"NS", AmtCnt, AmtCnt, L, 100},
    {"GST", Amt, Amt, L, 1},
    {"Tax01", Amt, Amt, L, 1},
    {"Tax02", Amt, Amt, L, 1},
    {"Tax03", Amt, Amt, L, 1},
    {"Tax04", Amt, Amt, L, 1},
    {"Ex Gst", Amt, Amt, L, 1},
    {"NS tax", AmtCnt, AmtCnt, L, 100},
    {"Hash", AmtCnt, AmtCnt, L, 100},
    {"ST01", AmtCnt, AmtCnt, L, 1},
    {"ST02", AmtCnt, AmtCnt, L, 1},
    {"Vcpn", AmtCnt, AmtCnt, L, 1},
    {"DolDisc", AmtCnt, AmtCnt, L, 1},
    {"Media", AmtCnt, AmtCnt, L, 1},
    {"Cash", AmtCnt, AmtCnt, L, 1},
    {"Check", AmtCnt, AmtCnt, L, 1},
    {"Chg", AmtCnt, AmtCnt, L, 1},
    {"Misc", AmtCnt, AmtCnt, L, 1},
    {"CPN", AmtCnt, AmtCnt, L, 1},
    {"FdStmp", AmtCnt, AmtCnt, L, 1},
    {"RA", AmtCnt, AmtCnt, L, 1},
    {"PO", AmtCnt, AmtCnt, L, 1},
    {"Cash Id", Amt, Amt, L, 1},
    {"Check Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"Chg Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"Misc Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"CPN Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"FS Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"FS Cg", Amt, Amt, L, 1, kDailyOnly},
    {"Corr", AmtCnt, AmtCnt, L, 1},
    {"Void", AmtCnt, AmtCnt, L, 1},
    {"Misc Vd", AmtCnt, AmtCnt, L, 1},
    {"Cancel", AmtCnt, AmtCnt, L, 1},
    {"Prct Itm01", AmtCnt, AmtCnt, L, 1},
    {"Prct Itm02", AmtCnt, AmtCnt, L, 1},
    {"Scpn", AmtCnt, AmtCnt, N, 1},
    {"Neg DP", AmtCnt, AmtCnt, L, 100},
    {"Rtn", AmtCnt, AmtCnt, L, 100},
    {"Neg Tax", Amt, Amt, L, 1},
    {"Reg Minus", AmtCnt, AmtCnt, L, 1},
    {"Trf Tl", Amt, Amt, L, 1, kDailyOnly},
    {"Trf Gt", Amt, Amt, L, 1, kDailyOnly},
    {"Trf Neg Gt", Amt, Amt, L, 1, kDailyOnly},
    {"Trf", Amt, Amt, L, 1},
    {"Trf Neg", Amt, Amt, L, 1},
    {"PB", AmtCnt, AmtCnt, L, 1},
    {"PB RA", AmtCnt, Amt, L, 1},
    {"PB PO", AmtCnt, Amt, L, 1},
    {"GST NonTxbl", Amt, Amt, L, 1},
    {"GST Txbl", Amt, Amt, L, 1},
    {"GST incld", Amt, Amt, L, 1},
    {"TXBL01", Amt, Amt, L, 1},
    {"TXBL02", Amt, Amt, L, 1},
    {"TXBL03", Amt, Amt, L, 1},
    {"EX CUS", Cnt, Cnt, L, 1},
    {"GST Ex", Amt, Amt, L, 1},
    {"EX01", Amt, Amt, L, 1},
    {"EX02", Amt, Amt, L, 1},
    {"EX03", Amt, Amt, L, 1},
    {"Fs EX01", Amt, Amt, L, 1},
    {"Fs EX02", Amt, Amt, L, 1},
    {"Fs EX03", Amt, Amt, L, 1},
    {"Nns", Amt, Amt, L, 1},
    {"Cur01", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"Cur02", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"Cur03", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"Cur04", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"NS Ctr", Cnt, Cnt, L, 100, kDailyOnly},
    {"Vali", Cnt, Cnt, L, 1, kDailyOnly},
};

// The clerk items from work-area offset 16, in table order.
const TecItem kClerkItems[] = {
    {"GS", AmtCnt, AmtCnt, N, 100},
    {"NS", AmtCnt, AmtCnt, N, 100},
    {"NS Tax", AmtCnt, AmtCnt, N, 100},
    {"Hash", AmtCnt, AmtCnt, N, 100},
    {"Media", AmtCnt, AmtCnt, L, 1},
    {"Nns", Amt, Amt, L, 1},
    {"Cash Id", Amt, Amt, L, 1, kDailyOnly},
    {"Check Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"Chg Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"Misc Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"CPN Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"FS Id", AmtCnt, AmtCnt, L, 1, kDailyOnly},
    {"Neg1", Amt, Amt, L, 1},
    {"Neg2", Amt, Amt, L, 1},
    {"PO", Amt, Amt, L, 1},
    {"Tax", Amt, Amt, L, 1},
};

// Read in order straight from the block by ReadItemsInOrder, not through a work area. 11 items of
// 16 bytes match kMedia's RecSize of 176.
const TecItem kMediaItems[] = {
    {"Media", AmtCnt, AmtCnt, L, 1},    {"Cash Id", Amt, Amt, L, 1},        {"Check Id", AmtCnt, AmtCnt, L, 1},
    {"Chg Id", AmtCnt, AmtCnt, L, 1},   {"Misc Id", AmtCnt, AmtCnt, L, 1},  {"CPN Id", AmtCnt, AmtCnt, L, 1},
    {"FS Id", AmtCnt, AmtCnt, L, 1},    {"Cur1", AmtCnt, AmtCnt, L, 1},     {"Cur2", AmtCnt, AmtCnt, L, 1},
    {"Cur3", AmtCnt, AmtCnt, L, 1},     {"Cur4", AmtCnt, AmtCnt, L, 1},
};

// "Data Type" is a 6-character text field; the department BufToRec fills it with "0" to "3".
const TecColumn kDeptColumns[] = {
    {"Poll Id", F::Long},  {"Number", F::Long},    {"Code", F::Long},          {"GS Count", F::Long},
    {"DP Amount", F::Money}, {"DP Count", F::Long}, {"Data Type", F::Alpha, 6},
};
// "Code" is a time field here; it gets the pending hour taken from the last header record.
const TecColumn kHourlyColumns[] = {
    {"Poll Id", F::Long}, {"Number", F::Long}, {"Code", F::Time}, {"Amt", F::Money}, {"Cust Cnt", F::Long},
};
const TecColumn kPluColumns[] = {
    {"Poll Id", F::Long}, {"Number", F::Long}, {"Code", F::Long}, {"Amt", F::Money}, {"Item", F::Number},
};
// Same columns as kPluColumns with "Link Dept" placed second; tEcrRptTec1350PLUByDept fills it
// from the PLU program's table.
const TecColumn kPluByDeptColumns[] = {
    {"Poll Id", F::Long}, {"Link Dept", F::Long}, {"Number", F::Long},
    {"Code", F::Long},    {"Amt", F::Money},      {"Item", F::Number},
};

void defineFinancial(TableDef& def)
{
    DefineItemTable(def, kFinancialItems);
}
void defineClerk(TableDef& def)
{
    // The clerk table declares its three leading fields itself, because its items are read from
    // work-area offset 16 after a code byte rather than from offset 0.
    def.AddField(QStringLiteral("Poll Id"), F::Long);
    def.AddField(QStringLiteral("Number"), F::Long);
    def.AddField(QStringLiteral("Code"), F::Long);
    AddItemFields(def, kClerkItems);
    def.AddIndex(QString(), {1, 2, 3}, 6); // primary
}
void defineMedia(TableDef& def)
{
    DefineItemTable(def, kMediaItems);
}
void defineDept(TableDef& def)
{
    DefineTecColumns(def, kDeptColumns, {1, 2, 3});
}
void defineHourly(TableDef& def)
{
    DefineTecColumns(def, kHourlyColumns, {1, 2, 3});
}
void definePlu(TableDef& def)
{
    DefineTecColumns(def, kPluColumns, {1, 2, 3});
}
void definePluByDept(TableDef& def)
{
    DefineTecColumns(def, kPluByDeptColumns, {1, 2, 3, 4});
}

// Clerk and the two PLU types have their own option dialogs; every other type shares kOpt.
constexpr TecRptOptForms kOpt{nullptr, "TfmEcrRptOptTec1350"};
constexpr TecRptOptForms kOptClerk{nullptr, "TfmEcrRptOptTec1350Clerk"};
constexpr TecRptOptForms kOptPlu{nullptr, "TfmEcrRptOptTec1350PLU"};

// Class, RptName, RptCode, code byte, record size, records a block, form, dialog, table, lists, names.
const TecRptDesc kClerk{
    .Class = "tEcrRptTec1350Clerk", .Name = "Clerk", .RptCode = 0, .Code = "\x0A", .RecSize = 0, .MaxRecs = 1,
    .QrForm = "TQrEcrRptTec1350Clerk", .OptForms = kOptClerk, .DefineTable = defineClerk,
    .NamesProgram = "tEcrPrgTec1350Clerk", .CountWidth = 5, .AmountWidth = 6,
};
// With 16-byte records and at most 14 a block, a full data block is 28 + 14 * 16 = 252 bytes.
const TecRptDesc kDept{
    .Class = "tEcrRptTec1350Dept", .Name = "Dept", .RptCode = 0, .Code = "\x03", .RecSize = 16, .MaxRecs = 14,
    .QrForm = "TQrEcrRptTec1350Dept", .OptForms = kOpt, .DefineTable = defineDept, .GroupList = "Data Type;Code",
    .FieldsList = "Code;GS Count;DP Amount;DP Count;Data Type", .SumList = "GS Count;DP Amount;DP Count",
    .NamesProgram = "tEcrPrgTec1350DP", .CountWidth = 5, .AmountWidth = 6,
};
const TecRptDesc kFinancial{
    .Class = "tEcrRptTec1350Financial", .Name = "Financial", .RptCode = 0, .Code = "\x07", .RecSize = 0,
    .MaxRecs = 1, .QrForm = "TQrEcrRptTec1350Financial", .OptForms = kOpt, .DefineTable = defineFinancial,
    .CountWidth = 5, .AmountWidth = 6,
};
const TecRptDesc kHourly{
    .Class = "tEcrRptTec1350Hourly", .Name = "Hourly", .RptCode = 0, .Code = "\x06", .RecSize = 16, .MaxRecs = 14,
    .QrForm = "TQrEcrRptTec1350Hourly", .OptForms = kOpt, .DefineTable = defineHourly, .CountWidth = 5,
    .AmountWidth = 6,
};
// MaxRecs 1 with RecSize 176: a full media block is 28 + 176 = 204 bytes.
const TecRptDesc kMedia{
    .Class = "tEcrRptTec1350Media", .Name = "Media", .RptCode = 0, .Code = ")", .RecSize = 176, .MaxRecs = 1,
    .QrForm = "TQrEcrRptTec1350Media", .OptForms = kOpt, .DefineTable = defineMedia, .CountWidth = 5,
    .AmountWidth = 6,
};
const TecRptDesc kPlu{
    .Class = "tEcrRptTec1350PLU", .Name = "PLU", .RptCode = 0, .Code = "\x05", .RecSize = 16, .MaxRecs = 14,
    .QrForm = "TQrEcrRptTec1350PLU", .OptForms = kOptPlu, .DefineTable = definePlu,
    .NamesProgram = "tEcrPrgTec1350PLU", .CountWidth = 5, .AmountWidth = 6,
};
// Sends the same code byte and uses the same names program as kPlu; only the table and its form
// differ.
const TecRptDesc kPluByDept{
    .Class = "tEcrRptTec1350PLUByDept", .Name = "PLU By Dept", .RptCode = 0, .Code = "\x05", .RecSize = 16,
    .MaxRecs = 14, .QrForm = "TQrEcrRptTec1350PLUByDept", .OptForms = kOptPlu, .DefineTable = definePluByDept,
    .NamesProgram = "tEcrPrgTec1350PLU", .CountWidth = 5, .AmountWidth = 6,
};

// The items of a work area from pos, 16 bytes each; the periodic area
// leaves the daily-only items out (they take no bytes there).
void readTec1350Items(const tEcrRptTec& rpt, TableCursor& table, const TEcrBlockBuf& area, int pos,
                      std::span<const TecItem> items, bool periodic)
{
    // In the periodic area the daily-only items are skipped. Example: clerk daily reads "Neg1" at
    // start + 16 + 12 * 16 = start + 208, but periodic at start + 112, after only six items.
    for (const TecItem& it : items) {
        if (periodic && it.Part == kDailyOnly)
            continue;
        // ReadItem works on its own copy, so whatever it does with `at`, the next item starts
        // exactly kItemBytes further on.
        int16_t at = int16_t(pos);
        ReadItem(rpt, table, area, at, it);
        pos += kItemBytes;
    }
}

// Reads the byte as a char so it can be compared with the character markers '1', '4', '$' and the
// request letters.
char tec1350Byte(const TEcrBlockBuf& buf, int pos)
{
    return char(buf[pos]);
}

} // namespace
} // namespace Tec1350

// ---- the block handling -------------------------------------------------------

uint16_t tEcrRptTec1350::RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const
{
    // Delegates unchanged: the count check with no frame bytes taken off.
    return tEcrFnct::RecsInThisBlock(len, recSize, maxRecs);
}

uint16_t tEcrRptTec1350::RecsInDataBlock(int32_t len, int32_t recSize, int32_t maxRecs) const
{
    // Takes off the 28 frame bytes (25 header, 3 trailer). Example: a 252-byte department block
    // leaves 224 bytes, which is 14 records of 16.
    return RecsInThisBlock(len - FrameLen1350, recSize, maxRecs);
}

QString tEcrRptTec1350::RequestLetter() const
{
    // Option 1 picks the row (1 = periodic) and option 2 the column (1 = reset); any other value
    // counts as 0. Example: option 1 = 1, option 2 = 0 gives "A".
    static const char* const letters[2][2] = {{"1", "3"}, {"A", "C"}};
    return QLatin1String(letters[GetOpt(1) == 1 ? 1 : 0][GetOpt(2) == 1 ? 1 : 0]);
}

void tEcrRptTec1350::BeginSave(TableCursor& table)
{
    tEcrRptTecDescribed::BeginSave(table);
    // Without this, a "$" status left over from an earlier replay could send that replay's blocks
    // to ParseHeader before any new status is read.
    Status.clear();
}

void tEcrRptTec1350::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // The length test keeps the read of byte 4 inside the block.
    if (BlockLen <= 4 || Tec1350::tec1350Byte(buf, 4) != '1')
        return;
    // A block too short to hold byte 11 keeps the status of the previous marked block.
    if (BlockLen > 11)
        Status = QString(QLatin1Char(Tec1350::tec1350Byte(buf, 11)));
    // Block 2 always makes the poll row. A "$" end block is parsed only for a reset (option 2 =
    // 1), to take its Z counter.
    if (BlockNo == 2 || (Status == QLatin1String("$") && GetOpt(2) == 1))
        ParseHeader(table, buf);
    // Blocks 1 and 2 carry no records.
    if (BlockNo < 3)
        return;
    if (PollId == 0 && BlockLen > FrameLen1350) // rows without their header row would belong to no poll
        throw Exception(QStringLiteral("Report data in block %1 came without the report's header block.").arg(BlockNo));
    // An end block also gets here after its Z counter is read; with only its 28 frame bytes it
    // holds no records.
    TakeRecords(table, buf);
}

void tEcrRptTec1350::TakeRecords(TableCursor& table, TEcrBlockBuf& buf)
{
    const int16_t size = PrgRecSize();
    const int n = RecsInDataBlock(BlockLen - ExtraTrailerLen(), size, GetMaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        // Record i starts at 25 plus any extra header, plus i * size. Example: 16-byte records
        // with no extra header put record 2 at 57.
        int16_t pos = int16_t(HeaderLen1350 + ExtraHeaderLen() + i * size);
        table.Append();
        // The row is posted only if BufToRec left the cursor still inserting.
        BufToRec(table, buf, int16_t(i), pos);
        if (table.State() == CursorState::Insert)
            table.Post();
    }
}

void tEcrRptTec1350::ParseHeader(TableCursor&, TEcrBlockBuf& buf)
{
    if (BlockNo != 2) {
        SetPollZCounter(BcdNumFromBuf(buf, BlockLen - 5, 2, false)); // only this replay's poll
        return;
    }
    // Earlier blocks are checked in ProcessBlock; this check covers block 2, whose fixed fields
    // run up to BlockLen - 3.
    if (BlockLen < FrameLen1350)
        throw Exception(QStringLiteral("The report's header block is %1 bytes long; it needs at least %2.")
                            .arg(BlockLen)
                            .arg(FrameLen1350));
    // NewPoll sets the poll this replay's rows are stored under; the new poll row is edited
    // through AllPolls.
    NewPoll();
    TableCursor& polls = AllPolls();
    polls.Edit();
    polls.FieldByName("Poll Date").SetAsDateTime(Now());

    const int64_t yy = BcdNumFromBuf(buf, 16, 1, false);
    int64_t month = BcdNumFromBuf(buf, 17, 1, false);
    int64_t day = BcdNumFromBuf(buf, 18, 1, false);
    // Out-of-range month or day bytes fall back to 1 so the date can still be encoded. A day of 31
    // passes this check, so TryEncodeDate below still rejects dates such as 31 February.
    if (month < 1 || month > 12)
        month = 1;
    if (day < 1 || day > 31)
        day = 1;
    // Two-digit pivot at 90: 89 gives 2089 and 90 gives 1990.
    const int year = int(yy < 90 ? 2000 + yy : 1900 + yy);
    TDateTime date = 0;
    if (TryEncodeDate(year, int(month), int(day), date)) {
        polls.FieldByName("Ecr Date").SetAsDateTime(date);
    } else {
        polls.FieldByName("Ecr Date").Clear();
        SaveLog << QStringLiteral("Poll %1: the register's date %2-%3-%4 does not exist; \"Ecr Date\" is left empty.")
                       .arg(PollId)
                       .arg(year)
                       .arg(month, 2, 10, QLatin1Char('0'))
                       .arg(day, 2, 10, QLatin1Char('0'));
    }

    QString type, area;
    // Byte 9 echoes the request letter. Any other byte leaves "Poll Type" and "Polled Area" empty.
    switch (Tec1350::tec1350Byte(buf, 9)) {
    case '1': type = QStringLiteral("X"), area = QStringLiteral("AREA 1"); break;
    case '3': type = QStringLiteral("Z"), area = QStringLiteral("AREA 1"); break;
    case 'A': type = QStringLiteral("X"), area = QStringLiteral("AREA 2"); break;
    case 'C': type = QStringLiteral("Z"), area = QStringLiteral("AREA 2"); break;
    default: break;
    }
    polls.FieldByName("Poll Type").SetAsString(type);
    polls.FieldByName("Polled Area").SetAsString(area);
    polls.FieldByName("Z Counter").SetAsInteger(BcdNumFromBuf(buf, BlockLen - 5, 2, false));
    polls.FieldByName("Misc Info 1").SetAsInteger(BcdNumFromBuf(buf, 12, 2, false));
    // A plain binary byte, not BCD.
    polls.FieldByName("Misc Info 2").SetAsInteger(buf[14]);
    polls.FieldByName("Misc Info 3").SetAsInteger(BcdNumFromBuf(buf, 23, 3, false));
    QString misc1;
    // Reads up to 24 bytes from offset 16, fewer when the block is short. Example: a 28-byte block
    // gives 12.
    StrFromBuf(buf, 16, uint8_t(std::min(24, BlockLen - 16)), misc1);
    // When no zero byte is found, indexOf returns -1 and left(-1) keeps the whole string.
    polls.FieldByName("Misc Data 1").SetAsString(misc1.left(misc1.indexOf(QChar(0)))); // a zero byte ends it
    polls.FieldByName("Misc Data 2").SetAsString(QStringLiteral("Stand Alone Register"));
    polls.Post();
}

void tEcrRptTec1350::CopyToSlice(TEcrBlockBuf& area, const TEcrBlockBuf& buf) const
{
    const int slice = (BlockNo - 3) * Tec1350::kSliceBytes;
    TEcrBlockBuf::Check(slice, Tec1350::kSliceBytes); // raises past the work area's end
    // A block shorter than its frame copies nothing; a longer one is capped at one slice of 224
    // bytes.
    const int len = std::clamp(BlockLen - FrameLen1350, 0, Tec1350::kSliceBytes);
    // Zeroing first means bytes the block does not supply read as zero, not as leftovers from an
    // earlier poll.
    std::memset(area.Data() + slice, 0, Tec1350::kSliceBytes);
    std::memcpy(area.Data() + slice, buf.Data() + HeaderLen1350, size_t(len));
}

// ---- financial ----------------------------------------------------------------

tEcrRptTec1350Financial::tEcrRptTec1350Financial() : tEcrRptTec1350(Tec1350::kFinancial) {}

void tEcrRptTec1350Financial::BeginSave(TableCursor& table)
{
    tEcrRptTec1350::BeginSave(table);
    // Keeps one poll's slices from showing through into the next poll's row.
    WorkArea.Clear();
}

int tEcrRptTec1350Financial::LastDataBlock() const
{
    // Any option 1 value other than 0 or 1 gives 0, which no data block matches, so no row is
    // made.
    return GetOpt(1) == 1 ? 7 : GetOpt(1) == 0 ? 8 : 0;
}

void tEcrRptTec1350Financial::TakeRecords(TableCursor& table, TEcrBlockBuf& buf)
{
    if (BlockLen < FrameLen1350)
        RecsInDataBlock(BlockLen, PrgRecSize(), 1); // raises: no count below the frame
    if (BlockLen == FrameLen1350)
        return; // no data (the end block): a poll ending here has no row
    int16_t pos = HeaderLen1350;
    // Earlier data blocks only fill the work area; the single row is appended and posted at the
    // last one.
    const bool last = BlockNo == LastDataBlock();
    if (last)
        table.Append();
    BufToRec(table, buf, 0, pos);
    if (last)
        table.Post();
}

void tEcrRptTec1350Financial::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t&)
{
    // Copies before the block test so that every data block up to the last has filled its slice.
    CopyToSlice(WorkArea, buf);
    if (BlockNo != LastDataBlock())
        return;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Reads from offset 0 across the gathered slices, leaving out the daily-only items when option
    // 1 is periodic.
    Tec1350::readTec1350Items(*this, table, WorkArea, 0, Tec1350::kFinancialItems, GetOpt(1) == 1);
}

// ---- clerk --------------------------------------------------------------------

tEcrRptTec1350Clerk::tEcrRptTec1350Clerk() : tEcrRptTec1350(Tec1350::kClerk) {}

void tEcrRptTec1350Clerk::BeginSave(TableCursor& table)
{
    tEcrRptTec1350::BeginSave(table);
    WorkArea.Clear();
}

void tEcrRptTec1350Clerk::TakeRecords(TableCursor& table, TEcrBlockBuf& buf)
{
    // Returning here skips CopyToSlice too, so an empty block never zeroes a slice.
    if (RecsInDataBlock(BlockLen - ExtraTrailerLen(), PrgRecSize(), 1) == 0)
        return;
    int16_t pos = HeaderLen1350;
    // Periodic makes a row from each data block; daily makes one row, at block 4, once blocks 3
    // and 4 are both in the work area.
    const bool row = GetOpt(1) == 1 || BlockNo == 4;
    if (row)
        table.Append();
    BufToRec(table, buf, 0, pos);
    if (row)
        table.Post();
}

void tEcrRptTec1350Clerk::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t&)
{
    // Daily block 3 goes through here only to fill its slice for the row made at block 4.
    CopyToSlice(WorkArea, buf);
    const bool periodic = GetOpt(1) == 1;
    if (!periodic && BlockNo != 4)
        return;
    // A periodic row is its own block's; the daily row spans blocks 3 and 4.
    const int start = periodic ? (BlockNo - 3) * Tec1350::kSliceBytes : 0;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Block 3 gives Number 1 and block 4 gives 2, so the daily row is always Number 2.
    table.FieldByName("Number").SetAsInteger(BlockNo - 2);
    // One BCD byte at start + 4 of the row's data.
    table.FieldByName("Code").SetAsInteger(BcdNumFromBuf(WorkArea, start + 4, 1, false));
    Tec1350::readTec1350Items(*this, table, WorkArea, start + 16, Tec1350::kClerkItems, periodic);
}

// ---- media --------------------------------------------------------------------

tEcrRptTec1350Media::tEcrRptTec1350Media() : tEcrRptTec1350(Tec1350::kMedia) {}

void tEcrRptTec1350Media::BeginSave(TableCursor& table)
{
    tEcrRptTec1350::BeginSave(table);
    // Lets each replay's first record make its one row again.
    m_rowStored = false;
}

void tEcrRptTec1350Media::TakeRecords(TableCursor& table, TEcrBlockBuf& buf)
{
    if (RecsInDataBlock(BlockLen - ExtraTrailerLen(), PrgRecSize(), GetMaxRecsInBlk()) == 0 || m_rowStored)
        return; // the poll's one row is its first record's
    int16_t pos = HeaderLen1350;
    table.Append();
    BufToRec(table, buf, 0, pos);
    table.Post();
    m_rowStored = true;
}

void tEcrRptTec1350Media::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Starts at pos, offset 25, the block's first record.
    ReadItemsInOrder(*this, table, buf, pos, Tec1350::kMediaItems);
}

// ---- department ---------------------------------------------------------------

tEcrRptTec1350Dept::tEcrRptTec1350Dept() : tEcrRptTec1350(Tec1350::kDept) {}

void tEcrRptTec1350Dept::BeginSave(TableCursor& table)
{
    tEcrRptTec1350::BeginSave(table);
    // Clears the pending kind, code and count so that records before the first header of this
    // replay are not stored under an earlier poll's code.
    PendingMode = 0;
    PendingCode = 0;
    PendingCount = 0;
}

void tEcrRptTec1350Dept::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int o = pos;
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Example: block 3, record 0 gives 14 * 2 + 0 - 1 = 27.
    table.FieldByName("Number").SetAsInteger(14 * (BlockNo - 1) + recIndex - 1);
    const char type = Tec1350::tec1350Byte(buf, o);
    const uint8_t level = buf[o + 2];
    // A header record sets the pending kind and reads the code from one BCD byte at o + 4; the row
    // itself is stored as "Data Type" "0".
    const auto header = [&](int mode) {
        PendingMode = mode;
        PendingCode = BcdNumFromBuf(buf, o + 4, 1, false);
        table.FieldByName("Data Type").SetAsString(QStringLiteral("0"));
    };
    const auto totals = [&](const char* dataType) {
        table.FieldByName("Code").SetAsInteger(PendingCode);
        table.FieldByName("Data Type").SetAsString(QLatin1String(dataType));
    };
    // Header records ("4") are told apart by the byte at o + 2. The 0xFE count record is tested
    // before the department totals, so it is never taken as totals. Records matching no branch are
    // still posted with only Poll Id and Number, because the default TakeRecords appends before
    // calling BufToRec.
    if (type == '4' && level == 0x03) {
        header(1);
    } else if (type == '1' && buf[o + 1] == 0xFE) {
        // The count is held for the next department totals record, which stores it as "GS Count".
        PendingCount = BcdNumFromBuf(buf, o + 12, 4, true);
        table.FieldByName("Data Type").SetAsString(QStringLiteral("0"));
    } else if (type == '1' && PendingMode == 1) {
        totals("1");
        table.FieldByName("GS Count").SetAsInteger(PendingCount);
        int16_t at = int16_t(o);
        AmtCntFromBuf(table, buf, at, QStringLiteral("DP"), 0, CountWidth, AmountWidth, 100, 100);
    } else if (type == '4' && level == 0x02) {
        header(2);
    } else if (type == '1' && PendingMode == 2) {
        totals("2");
        BcdToField(table.FieldByName("DP Amount"), buf, o + 6, 5, true, 100);
        BcdToField(table.FieldByName("DP Count"), buf, o + 11, 5, true, 100);
    } else if (type == '4' && level == 0x70) {
        header(3);
    } else if (type == '1' && PendingMode == 3 && buf[o + 4] == 0x8D) {
        // The 0x8D record's value is held and written as "DP Amount" by the 0x8E record that
        // follows; that record's own amount is skipped.
        PendingCount = BcdNumFromBuf(buf, o + 6, 5, true);
        table.FieldByName("Data Type").SetAsString(QStringLiteral("0"));
    } else if (type == '1' && PendingMode == 3 && buf[o + 4] == 0x8E) {
        totals("3");
        table.FieldByName("DP Amount").SetAsFloat(double(PendingCount));
        int16_t at = int16_t(o);
        AmtCntFromBuf(table, buf, at, QStringLiteral("DP"), SkipAmount, CountWidth, AmountWidth, 100, 100);
    }
}

// ---- hourly, PLU, PLU by department --------------------------------------------

void tEcrRptTec1350Keyed::BeginSave(TableCursor& table)
{
    tEcrRptTec1350::BeginSave(table);
    // Prevents the first data records of a replay from being keyed by the previous poll's header.
    Pending.reset();
}

void tEcrRptTec1350Keyed::TakeRecords(TableCursor& table, TEcrBlockBuf& buf)
{
    const int16_t size = PrgRecSize();
    const int n = RecsInDataBlock(BlockLen - ExtraTrailerLen(), size, GetMaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        int16_t pos = int16_t(HeaderLen1350 + ExtraHeaderLen() + i * size);
        const char type = Tec1350::tec1350Byte(buf, pos);
        // A header that yields no value clears Pending, so the data records after it are skipped
        // until the next valid header. Unlike the default TakeRecords, only data records make
        // rows.
        if (type == '4') {
            Pending = HeaderValue(buf, pos);
        } else if (type == '1' && Pending) {
            table.Append();
            BufToRec(table, buf, int16_t(i), pos);
            table.Post();
        }
    }
}

tEcrRptTec1350Hourly::tEcrRptTec1350Hourly() : tEcrRptTec1350Keyed(Tec1350::kHourly) {}

std::optional<double> tEcrRptTec1350Hourly::HeaderValue(const TEcrBlockBuf& buf, int pos)
{
    // Two BCD bytes as HHMM. Example: 1245 is accepted; 2530 fails on the hour and 1275 on the
    // minutes.
    const int64_t hhmm = BcdNumFromBuf(buf, pos + 14, 2, false);
    if (hhmm / 100 > 23 || hhmm % 100 > 59) {
        SaveLog << QStringLiteral("Poll %1: the hour %2 in block %3 is no time of day; its records are not stored.")
                       .arg(PollId)
                       .arg(hhmm, 4, 10, QLatin1Char('0'))
                       .arg(BlockNo);
        return std::nullopt;
    }
    return TimeFromBuf(buf, pos + 14, 2);
}

void tEcrRptTec1350Hourly::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Example: block 4, record 2 gives 14 * 1 + 2 + 1 = 17.
    table.FieldByName("Number").SetAsInteger(14 * (BlockNo - 3) + recIndex + 1);
    table.FieldByName("Code").SetAsDateTime(*Pending);
    BcdToField(table.FieldByName("Amt"), buf, pos + 5, 6, true, 100);
    BcdToField(table.FieldByName("Cust Cnt"), buf, pos + 12, 4, true);
}

tEcrRptTec1350PLU::tEcrRptTec1350PLU() : tEcrRptTec1350Keyed(Tec1350::kPlu) {}

std::optional<double> tEcrRptTec1350PLU::HeaderValue(const TEcrBlockBuf& buf, int pos)
{
    // The PLU number is held as a double in Pending and turned back into an integer for "Code" and
    // the names lookup.
    return double(BcdNumFromBuf(buf, pos + 14, 2, false));
}

void tEcrRptTec1350PLU::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(14 * (BlockNo - 3) + recIndex + 1);
    table.FieldByName("Code").SetAsInteger(int64_t(*Pending));
    BcdToField(table.FieldByName("Amt"), buf, pos + 5, 6, true, 100);
    BcdToField(table.FieldByName("Item"), buf, pos + 11, 5, true, 100);
}

tEcrRptTec1350PLUByDept::tEcrRptTec1350PLUByDept() : tEcrRptTec1350PLU(Tec1350::kPluByDept) {}

void tEcrRptTec1350PLUByDept::BeginSave(TableCursor& table)
{
    tEcrRptTec1350PLU::BeginSave(table);
    // Opened once for the whole replay; when it cannot be opened, m_plus stays empty and every row
    // gets "Link Dept" 0.
    m_plus = OpenNamesTable();
}

void tEcrRptTec1350PLUByDept::EndSave(TableCursor& table)
{
    // Released before the base EndSave, so the names table is only held while the replay runs.
    m_plus.reset();
    tEcrRptTec1350PLU::EndSave(table);
}

void tEcrRptTec1350PLUByDept::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    tEcrRptTec1350PLU::BufToRec(table, buf, recIndex, pos);
    int64_t linkDept = 0;
    // Looks up the pending PLU number; a missing table, key or field each leave linkDept at 0.
    if (m_plus && m_plus->FindKey({qint64(*Pending)}))
        if (TableField* f = m_plus->FindField(QStringLiteral("Link Dept")))
            linkDept = f->AsInteger();
    table.FieldByName("Link Dept").SetAsInteger(linkDept);
}

void RegisterTec1350Reports()
{
    // Registers every 1350 report type, then their printed forms.
    RegisterTecRptClass<tEcrRptTec1350Clerk>();
    RegisterTecRptClass<tEcrRptTec1350Dept>();
    RegisterTecRptClass<tEcrRptTec1350Financial>();
    RegisterTecRptClass<tEcrRptTec1350Hourly>();
    RegisterTecRptClass<tEcrRptTec1350Media>();
    RegisterTecRptClass<tEcrRptTec1350PLU>();
    RegisterTecRptClass<tEcrRptTec1350PLUByDept>();
    RegisterTec1350Forms();
}
