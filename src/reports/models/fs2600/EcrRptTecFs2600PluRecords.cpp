// The FS 2600's PLU reports: the PLU sales by price level (by department
// too), the PLU groups and the PLU stock. The layouts, the types' rows and
// what each type does with its records.
#include "models/fs2600/EcrRptTecFs2600.h"

#include "EcrRptTecItems.h"
#include "TableCursor.h"
#include "TableDefs.h"

namespace TecFs2600 {
namespace {

using F = FieldType;
using TecFieldTypes::L;
using TecFieldTypes::N;

// Price levels per PLU. addPriceLevels makes a pair of fields for each, and ProcessBlock skips a
// level record whose number falls outside 1 to this.
constexpr int kPriceLevels = 5;

// A PLU header: its link department and its code (14 digits).
constexpr int kPluCodeAt = 9, kPluCodeLen = 7;
// Only the two tagged columns are read from the header record (type "4"): the code from its 7
// bytes at offset 9, and the link department from the byte at offset 4. The PLU By Dept reader
// uses the same code offsets to look the code up.
const TecColumn kPluColumns[] = {
    {"Poll Id", F::Long},
    {"Number", F::Long},
    {"Code", F::Number, 0, "4", kPluCodeAt, kPluCodeLen, false, 1},
    {"LinkDp", F::Long, 0, "4", 4, 1, false, 1},
};

// The fields go in pairs, "GS Amt1", "GS Item1", "GS Amt2" and so on to 5. BufToRec finds them by
// these names with the current price level.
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

// Adds "Department", which no record carries; tEcrRptTecFs2600PLUByDept::BufToRec fills it from
// the PLU names.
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

// A stock record: the code in its first six bytes (the type byte among
// them, so it is kept in a number field), the quantity after it.
const TecColumn kPluStckColumns[] = {
    {"Poll Id", F::Long},
    {"Code", F::Number, 0, "S", 0, 6, true, 1},
    {"Stock Qty", F::Long, 0, "S", 6, 5, true, 1},
    {"Reg No", F::Long},
};
} // namespace

// ---- the types' rows ------------------------------------------------------------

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

const Fs2600RptDesc kPluGrp{
    .Tec = {.Class = "tEcrRptTecFs2600PluGrp", .Name = "PLU Group", .RptCode = kStar, .Code = "J", .RecSize = 16,
            .MaxRecs = 0, .QrForm = "TQrEcrRptTecFs2600PLUGrp", .OptForms = {nullptr, "TfmEcrRptOptTec"},
            .DefineTable = DefineFs2600Columns<kPluGrpColumns, 1, 2, 3>, .GroupList = "Number;Code;Data Type",
            .FieldsList = "Number;Code;Data Type;GS Amount;GS Count;Grp Tl Amount;Grp Tl Count",
            .SumList = "GS Amount;GS Count;Grp Tl Amount;Grp Tl Count", .NamesProgram = "tEcrPrgTecFs2600PLUGrp",
            .CountWidth = 5, .AmountWidth = 6, .Columns = kPluGrpColumns, .ColumnRecSize = 16},
};

const Fs2600RptDesc kPluStck{
    .Tec = {.Class = "tEcrRptTecFs2600PLUStck", .Name = "PLU Stock", .RptCode = kStar, .Code = "N", .RecSize = 16,
            .MaxRecs = 13, .QrForm = "TQrEcrRptTecFs2600PLUStock", .OptForms = {nullptr, "TfmEcrRptOptTecDaily"},
            .DefineTable = DefineFs2600Columns<kPluStckColumns, 1, 2>, .Columns = kPluStckColumns, .ColumnRecSize = 16},
};

} // namespace TecFs2600

// ---- PLU reports ----------------------------------------------------------------------------

tEcrRptTecFs2600PLU::tEcrRptTecFs2600PLU() : tEcrRptTecFs2600(TecFs2600::kPlu) {}

// Clears the level counter and the remembered row, so a closing record at the start of this save
// cannot reopen a row from an earlier one.
void tEcrRptTecFs2600PLU::BeginSave(TableCursor& table)
{
    tEcrRptTecFs2600::BeginSave(table);
    PriceLevel = 0;
    m_lastRow.reset();
}

// A "4" record opens a new PLU row, each "1" record after it fills the next price level, and a "6"
// record reads no level but posts the row and remembers it. Trace: after "4", PriceLevel is 1;
// five "1" records fill levels 1 to 5 and leave it at 6; a sixth "1" is logged and skipped; then
// "6" posts the row.
void tEcrRptTecFs2600PLU::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginFs2600Block(table, buf))
        return;
    const uint16_t n = RecsInThisBlock(BlockLen, PrgRecSize(), GetMaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        int16_t pos = int16_t(HeaderLen + 16 * i);
        const char type = char(buf[pos]);
        // A row is open while the cursor is inserting or editing, that is, between a PLU's "4"
        // record and its "6" record.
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
        // Reached by a "1" record that follows a posted PLU, and by a "6" record when no row has
        // been posted in this save.
        if (!open) {
            SaveLog << QStringLiteral("Poll %1, block %2: record %3 belongs to no PLU and is skipped.")
                           .arg(PollId)
                           .arg(BlockNo)
                           .arg(i + 1);
            continue;
        }
        BufToRec(table, buf, int16_t(i), pos);
        // Counted after reading, so the header moves it from 0 to 1 and the first level record
        // fills level 1.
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
    // Rows are numbered by the record's place in the poll, 14 records to a block, counting from
    // block 2. For example, block 2 record 0 gives 1, and block 3 record 0 gives 15.
    NumberRow(table, (BlockNo - 2) * 14 + recIndex + 1);
    const char type = char(buf[pos]);
    if (type == '4') {
        ReadColumns(table, buf, pos, TecFs2600::kPluColumns, '4');
    } else if (type == '1') {
        // A level's amount is the 6 bytes at offset 5 and its item count the 5 at offset 11, the
        // same places and arguments as the group records' "G" columns.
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

// Only header records get a department: the code is read from the record again and looked up in
// the poll's names table. Department is 0 when that table is missing, not active, or lacks the
// code.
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

// Type "3" records become group lines (Data Type 0, "G" columns) and type "1" their totals (Data
// Type 1, "T" columns); any other type gets Data Type 2. The row number is one less than the
// poll's record number.
void tEcrRptTecFs2600PluGrp::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    const char type = char(buf[pos]);
    const char tag = type == '3' ? 'G' : type == '1' ? 'T' : '\0';
    NumberRow(table, PollRecordNo() - 1);
    table.FieldByName("Data Type").SetAsInteger(tag == 'G' ? 0 : tag == 'T' ? 1 : 2);
    ReadColumns(table, buf, pos, TecFs2600::kPluGrpColumns, tag);
}

tEcrRptTecFs2600PLUStck::tEcrRptTecFs2600PLUStck() : tEcrRptTecFs2600(TecFs2600::kPluStck) {}

void tEcrRptTecFs2600PLUStck::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    // Poll Id comes from the poll, not the record; code and quantity come from the "S" columns.
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    ReadColumns(table, buf, pos, TecFs2600::kPluStckColumns, 'S');
}
