/*
 * Describes the five SL 9000 report types as data, and one class reads them all. Each descriptor
 * names its read and reset jobs, record size, records per block, printed form, option dialog and a
 * column table. Each column entry gives either a record offset with a digit width and divisor, or
 * a value computed for the row. DefineTable turns the column table into the report table and its
 * primary key. ProcessBlock makes the poll's header row on block 1 through ParseHeader, then
 * appends one row per record through BufToRec, and GetTecRptCode picks the job to send from option
 * 2.
 */
#include "models/sl9000/EcrRptTecSL9000.h"

#include "EcrModelUnit.h"
#include "Sl9000Transfer.h"
#include "TableCursor.h"
#include "TableDefs.h"
#include "models/sl9000/EcrRptTecSL9000Forms.h"

namespace EcrRptTecSL9000 {

using F = FieldType;
using C = Sl9000RptColumn;

// A 24-byte hourly record holds the period in characters 0-1, the package count in 2-7, the weight
// in 8-15 and the amount in 16-23. "Poll Id" is not read from the record; it comes from the
// current poll. A weight of "00012500" with divisor 1000 is stored as 12.5.
const C kHourlyColumns[] = {
    {"Poll Id", F::Long, C::kPollId},
    {"Period", F::Short, 0, 2},
    {"Package", F::Long, 2, 6},
    {"Weight", F::Number, 8, 8, 1000},
    {"Amount", F::Money, 16, 8, 100},
};
// The PLU report counts its packages in a number column, mark-down and rewrap in a whole one.
const C kPluColumns[] = {
    {"Poll Id", F::Long, C::kPollId},
    {"PLU_Number", F::Long, 4, 6},
    {"Dept_Number", F::Short, 0, 4},
    {"Package", F::Number, 10, 6},
    {"Weight", F::Number, 16, 8, 1000},
    {"Amount", F::Money, 24, 8, 100},
};
// Same layout as kPluColumns except that "Package" is a whole-number column; the mark-down and
// rewrap types use this table.
const C kPluCountedColumns[] = {
    {"Poll Id", F::Long, C::kPollId},
    {"PLU_Number", F::Long, 4, 6},
    {"Dept_Number", F::Short, 0, 4},
    {"Package", F::Long, 10, 6},
    {"Weight", F::Number, 16, 8, 1000},
    {"Amount", F::Money, 24, 8, 100},
};
// In the 22-byte vendor record, "Count" is not a record field: BufToRec computes it as the row's
// running number within the poll.
const C kVendorColumns[] = {
    {"Poll Id", F::Long, C::kPollId},
    {"Count", F::Long, C::kRunning},
    {"Vendor_Number", F::Short, 0, 2},
    {"Customer", F::Long, 2, 6},
    {"Package", F::Number, 8, 6},
    {"Amount", F::Money, 14, 8, 100},
};

// These dialog names must match the ones RegisterSl9000Forms registers, or the type has no option
// dialog to open.
constexpr TecRptOptForms kPlainOptions{nullptr, "TfmEcrRptOptTecSL9000"};
constexpr TecRptOptForms kPluOptions{nullptr, "TfmEcrRptOptTecSL9000PLU"};

// Each type's Code is the job that reads it, ResetCode the job of a reset.
const Sl9000RptDesc kHourly{
    .Tec = {.Class = "tEcrRptTecSL9000Hourly", .Name = "Hourly", .Code = "831", .RecSize = 24, .MaxRecs = 8,
            .QrForm = "TQrEcrRptTecSL9000Hourly", .OptForms = kPlainOptions},
    .ResetCode = "931", .Columns = kHourlyColumns, .KeyColumns = 2,
};
const Sl9000RptDesc kMkDown{
    .Tec = {.Class = "tEcrRptTecSL9000MkDown", .Name = "PLU Mark Down", .Code = "813", .RecSize = 32, .MaxRecs = 7,
            .QrForm = "TQrEcrRptTecSL9000MarkDown", .OptForms = kPluOptions},
    .ResetCode = "913", .Columns = kPluCountedColumns, .KeyColumns = 3, .NameField = "Name1",
};
const Sl9000RptDesc kPlu{
    .Tec = {.Class = "tEcrRptTecSL9000PLU", .Name = "PLU", .Code = "812", .RecSize = 32, .MaxRecs = 7,
            .QrForm = "TQrEcrRptTecSL9000PLU", .OptForms = kPluOptions},
    .ResetCode = "912", .Columns = kPluColumns, .KeyColumns = 3, .NameField = "Name1",
};
const Sl9000RptDesc kRewrap{
    .Tec = {.Class = "tEcrRptTecSL9000Rewrap", .Name = "PLU Rewrap", .Code = "814", .RecSize = 32, .MaxRecs = 7,
            .QrForm = "TQrEcrRptTecSL9000Rewrap", .OptForms = kPluOptions},
    .ResetCode = "914", .Columns = kPluCountedColumns, .KeyColumns = 3, .NameField = "Name1",
};
// NamesProgramClass maps this NameField to the vendor program; the PLU-based types get the PLU
// program of the model instead.
const Sl9000RptDesc kVendor{
    .Tec = {.Class = "tEcrRptTecSL9000Vendor", .Name = "Vendor", .Code = "832", .RecSize = 22, .MaxRecs = 10,
            .QrForm = "TQrEcrRptTecSL9000Vendor", .OptForms = kPlainOptions},
    .ResetCode = "932", .Columns = kVendorColumns, .KeyColumns = 2, .NameField = "Vendor_Name",
};

// The jobs of a reset: the header says "Z" and "AREA 3".
bool resetJob(int job)
{
    // Example: a job code of 912 counts as a reset, while 812 does not, so the header row of 812
    // says "X" and "AREA 1".
    return job == 912 || job == 913 || job == 914 || job == 931 || job == 932;
}

} // namespace EcrRptTecSL9000

// Example: the hourly type sends "831" while option 2 is 0, and "931" for any other value.
QString tEcrRptTecSL9000::GetTecRptCode() const
{
    return QLatin1String(GetOpt(2) == 0 ? m_sl->Tec.Code : m_sl->ResetCode);
}

// The key is the first KeyColumns column names joined by ';'. For PLU that gives "Poll
// Id;PLU_Number;Dept_Number", so a record that repeats both numbers within one poll collides with
// an earlier row.
void tEcrRptTecSL9000::DefineTable(TableDef& def) const
{
    for (const Sl9000RptColumn& c : m_sl->Columns)
        def.AddField(QLatin1String(c.Name), c.Type);
    QStringList key;
    for (int i = 0; i < m_sl->KeyColumns; ++i)
        key << QLatin1String(m_sl->Columns[size_t(i)].Name);
    def.AddIndex(QString(), key.join(QLatin1Char(';')), IndexOption::Primary);
}

// The digits are taken most significant first. For "0042", v goes 0, 0, 4, 42; a width of 8 with
// divisor 100 turns "00012345" into 123.45 later in BufToRec.
double tEcrRptTecSL9000::AsciiNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t count) const
{
    TEcrBlockBuf::Check(pos, count);
    double v = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t c = buf[pos + i];
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        v = v * 10 + d;
    }
    return v;
}

void tEcrRptTecSL9000::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // The frame is checked before anything of it is read.
    const int32_t bytes = Sl9000Block::RecordBytes(buf, BlockLen - ExtraTrailerLen());
    // The header row of block 1 is made before its records are read, so the test below and the
    // rows' "Poll Id" see the poll of this reply.
    if (BlockNo == 1)
        ParseHeader(table, buf);
    const int n = tEcrFnct::RecsInThisBlock(bytes, PrgRecSize(), GetMaxRecsInBlk());
    if (n > 0 && PollId == 0) // rows without their header row would belong to no poll
        throw Exception(QStringLiteral("Report data in block %1 came without the report's header block.").arg(BlockNo));
    for (int i = 0; i < n; ++i) {
        // Records follow the frame header and any extra header bytes back to back. In a PLU block
        // with 32-byte records, record 2 starts 64 bytes after them.
        int16_t pos = int16_t(Sl9000Block::HeaderLen + ExtraHeaderLen() + i * PrgRecSize());
        // Each record becomes its own row: Append opens the row, BufToRec fills every column and
        // Post stores it before the next record.
        table.Append();
        BufToRec(table, buf, int16_t(i), pos);
        table.Post();
    }
}

void tEcrRptTecSL9000::ParseHeader(TableCursor&, TEcrBlockBuf& buf)
{
    // The new poll must exist before its row is edited; the other fields are then filled on it and
    // posted together.
    NewPoll();
    TableCursor& polls = AllPolls();
    polls.Edit();
    polls.FieldByName(QStringLiteral("Poll Date")).SetAsDateTime(Now());
    // The three digits at JobCodeAt are the job the scale answered, so a reset is recognised from
    // the reply itself.
    const bool reset = EcrRptTecSL9000::resetJob(int(AsciiNumFromBuf(buf, Sl9000Block::JobCodeAt, 3)));
    polls.FieldByName(QStringLiteral("Poll Type")).SetAsString(reset ? QStringLiteral("Z") : QStringLiteral("X"));
    polls.FieldByName(QStringLiteral("Polled Area"))
        .SetAsString(reset ? QStringLiteral("AREA 3") : QStringLiteral("AREA 1"));
    polls.Post();
}

void tEcrRptTecSL9000::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    for (const Sl9000RptColumn& c : m_sl->Columns) {
        TableField& f = table.FieldByName(QLatin1String(c.Name));
        // The negative sentinel offsets mark computed columns; every other offset is read from the
        // record.
        switch (c.Offset) {
        case Sl9000RptColumn::kPollId: f.SetAsInteger(PollId); break;
        // Running number across blocks: in a vendor reply with 10 records per block, block 3 and
        // record index 4 give (3-1)*10+4+1 = 25.
        case Sl9000RptColumn::kRunning: f.SetAsInteger(qint64(BlockNo - 1) * GetMaxRecsInBlk() + recIndex + 1); break;
        default: f.SetAsFloat(AsciiNumFromBuf(buf, pos + c.Offset, uint8_t(c.Width)) / c.Div); break;
        }
    }
}

QString tEcrRptTecSL9000::NamesProgramClass() const
{
    // The hourly type has no NameField, so it has no names program and an empty class name is
    // returned.
    if (!m_sl->NameField)
        return {};
    if (QLatin1String(m_sl->NameField) == QLatin1String("Vendor_Name"))
        return QStringLiteral("tEcrPrgTecSL9000Vendor");
    // The PLU program depends on the owning model's class; if the owner is not a tEcr, the result
    // is empty.
    const auto* model = As<tEcr>(Owner());
    return model ? Sl9000PluClass(model->ClassName()) : QString();
}

// Each type binds a namespace-level descriptor. Only its address is kept, and static storage keeps
// it valid for the object's life.
tEcrRptTecSL9000Hourly::tEcrRptTecSL9000Hourly() : tEcrRptTecSL9000(EcrRptTecSL9000::kHourly) {}
tEcrRptTecSL9000MkDown::tEcrRptTecSL9000MkDown() : tEcrRptTecSL9000(EcrRptTecSL9000::kMkDown) {}
tEcrRptTecSL9000PLU::tEcrRptTecSL9000PLU() : tEcrRptTecSL9000(EcrRptTecSL9000::kPlu) {}
tEcrRptTecSL9000Rewrap::tEcrRptTecSL9000Rewrap() : tEcrRptTecSL9000(EcrRptTecSL9000::kRewrap) {}
tEcrRptTecSL9000Vendor::tEcrRptTecSL9000Vendor() : tEcrRptTecSL9000(EcrRptTecSL9000::kVendor) {}

void RegisterSl9000Reports()
{
    RegisterTecRptClass<tEcrRptTecSL9000Hourly>();
    RegisterTecRptClass<tEcrRptTecSL9000MkDown>();
    RegisterTecRptClass<tEcrRptTecSL9000PLU>();
    RegisterTecRptClass<tEcrRptTecSL9000Rewrap>();
    RegisterTecRptClass<tEcrRptTecSL9000Vendor>();
    // The forms and dialogs are registered under the names the descriptors above refer to.
    RegisterSl9000Forms();
}
