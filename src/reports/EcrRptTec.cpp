/*
 * Decodes the blocks of a TEC register report into table rows and poll header rows, and keeps the
 * list of report types that are described by data. For each block, BeginBlock accepts it, starts
 * the poll on block 1 with StartPoll and ParseHeader, and takes the Z counter from the end block.
 * ProcessBlock then appends one row per record through the type's BufToRec, which reads values
 * with AmtCntFromBuf, BcdToField or ReadColumns. tEcrRptTecDescribed answers its sizes, forms and
 * lists from a TecRptDesc row, and RegisterTecRptClass adds that row to the shared list. The
 * department type tells its record kinds apart with the kDeptKinds table and carries the current
 * department code from one record to the next.
 */
#include "EcrRptTec.h"

#include "EcrReportForms.h"
#include "EcrRptTecCashier.h"
#include "EcrRptTecCrdtCard.h"
#include "EcrRptTecCustomer.h"
#include "EcrRptTecFinancial.h"
#include "EcrRptTecGroup.h"
#include "EcrRptTecHourly.h"
#include "EcrRptTecMedia.h"
#include "EcrRptTecPLU.h"
#include "SysUtils.h"
#include "EcrRptTecPluGrp.h"
#include "EcrRptTecSalesPerson.h"
#include "EcrTecUnit.h"
#include "GlobalValues.h"
#include "ObjPerst.h"
#include "TableCursor.h"
#include "TableDefs.h"

#include <algorithm>
#include <cstring>

namespace {

// v / d rounded half to even, exactly.
int64_t divRoundHalfEven(int64_t v, int64_t d)
{
    // Division truncates toward zero, so only the size of the remainder decides the rounding. For
    // example, 250/100 gives q 2 and twice 100 == d; q is even and stays 2. 350/100 becomes 4, and
    // -150/100 moves from -1 to -2.
    int64_t q = v / d;
    const int64_t r = v % d;
    const int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > d || (twice == d && (q % 2) != 0))
        q += v < 0 ? -1 : 1;
    return q;
}

void storeQuotient(TableField& f, int64_t v, int32_t div)
{
    // Integer fields get the rounded integer quotient, and every other field type gets the
    // quotient computed in double.
    if (IsIntegerType(f.DataType()))
        f.SetAsInteger(divRoundHalfEven(v, div));
    else
        f.SetAsFloat(double(v) / double(div));
}

char charAt(const TEcrBlockBuf& buf, int pos)
{
    return char(buf[pos]);
}

} // namespace

// ---- tEcrRptTec -------------------------------------------------------------

uint16_t tEcrRptTec::RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const
{
    // The base count is given only the data area: a block of 257 bytes leaves 224 bytes for
    // records.
    return tEcrRpt::RecsInThisBlock(len - FrameLen, recSize, maxRecs);
}

int64_t tEcrRptTec::BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned) const
{
    return UnpackBcd(buf, pos, len, isSigned);
}

TDateTime tEcrRptTec::DateFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, uint8_t layout) const
{
    return DateFromBcdNumber(BcdNumFromBuf(buf, pos, len, false), layout, false);
}

void tEcrRptTec::StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s) const
{
    TEcrBlockBuf::Check(pos, len);
    // The register's characters are those of the Windows code page: 0x80 is
    // the euro sign, not a control code that would print as nothing.
    s = FromCp1252(QByteArray(reinterpret_cast<const char*>(buf.Data() + pos), len));
}

TClassRef tEcrRptTec::GetOptFrmClass() const
{
    return OptFormClass(QStringLiteral("TfmEcrRptOpt"));
}

int16_t tEcrRptTec::GetMaxRecsInBlk() const
{
    const int16_t size = PrgRecSize();
    const auto* model = As<tEcrTec>(Owner());
    // A zero record size or an owner that is not a tEcrTec gives 0, which also keeps the division
    // below from dividing by zero.
    if (size == 0 || !model)
        return 0;
    return int16_t(model->BlkMaxBytes() / size);
}

bool tEcrRptTec::AcceptBlock(const TEcrBlockBuf& buf) const
{
    // Only blocks with the character '1' at offset 4 carry report data; any other block is skipped
    // before anything about it is kept.
    if (charAt(buf, 4) != '1')
        return false;
    return !(GetOpt(2) == 1 && GetOpt(5) == 1); // a reset that only clears the register's data stores nothing
}

bool tEcrRptTec::BeginBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!AcceptBlock(buf))
        return false;
    // BlockKind is kept before the header step, because the end block test on the next lines reads
    // it.
    BlockKind = QString(QLatin1Char(charAt(buf, 12)));
    if (BlockNo == 1) {
        // The names table belongs to one poll. Clearing both the pointer and the flag makes
        // PollNamesTable open it again for the new poll.
        m_pollNames.reset();
        m_pollNamesOpened = false;
        StartPoll();
    }
    if (BlockNo == 1 || (BlockKind == QLatin1String("E") && ZCounterFromEndBlock()))
        ParseHeader(table, buf);
    // The header block never carries records.
    if (BlockNo == 1)
        return false;
    if (PollId == 0) // rows without their header row would belong to no poll
        throw Exception(QStringLiteral("Report data in block %1 came without the report's header block.").arg(BlockNo));
    return true;
}

void tEcrRptTec::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (!BeginBlock(table, buf))
        return;
    const int16_t size = PrgRecSize();
    // A type that returns a nonzero ExtraTrailerLen shrinks the data area before the records are
    // counted.
    AppendRows(table, buf, RecsInThisBlock(BlockLen - ExtraTrailerLen(), size, GetMaxRecsInBlk()), size);
}

void tEcrRptTec::AppendRows(TableCursor& table, TEcrBlockBuf& buf, int rows, int stride)
{
    for (int r = 0; r < rows; ++r) {
        // Record offsets begin after the 30 header bytes. With a stride of 16 and no extra header,
        // row 2 starts at 62.
        int16_t pos = int16_t(HeaderLen + r * stride + ExtraHeaderLen());
        table.Append();
        BufToRec(table, buf, int16_t(r), pos);
        // A BufToRec that called table.Cancel() leaves the cursor out of Insert, so the dropped
        // record is not posted.
        if (table.State() == CursorState::Insert)
            table.Post();
    }
}

void tEcrRptTec::GatherBlocks(TableCursor& table, TEcrBlockBuf& buf, int lastBlock)
{
    if (!BeginBlock(table, buf))
        return;
    // Passing maxRecs 1 means the block must hold exactly one record of PrgRecSize.
    if (RecsInThisBlock(BlockLen - ExtraTrailerLen(), PrgRecSize(), 1) == 0 || BlockNo > lastBlock)
        return; // no record, or data after the row is complete
    int16_t pos = HeaderLen;
    // Only the lastBlock record appends and posts a row; records of earlier blocks go to BufToRec
    // with the cursor as it stands.
    if (BlockNo == lastBlock)
        table.Append();
    BufToRec(table, buf, 0, pos);
    if (BlockNo == lastBlock)
        table.Post();
}

QString tEcrRptTec::RequestLetter() const
{
    static const char* const letters[2][2] = {{"X", "Z"}, {"R", "V"}};
    // The row index comes from option 1 and the column from option 2: (0,0) gives "X", (0,1) "Z",
    // (1,0) "R", (1,1) "V".
    return QLatin1String(letters[GetOpt(1) == 1 ? 1 : 0][GetOpt(2) == 1 ? 1 : 0]);
}

QString tEcrRptTec::RegisterList() const
{
    if (GetOpt(3) == 0)
        return QStringLiteral("Stand Alone Register");
    // Bits 1 and 2 stand for the master and the backup master, and bits 3 to 16 for register
    // numbers; bit 0 is used in ParseHeader for the area and is not listed here. For example, a
    // set of 10 (bits 1 and 3) gives "Master   3   ".
    const int32_t set = GetOpt(7);
    const QString gap = QStringLiteral("   ");
    QString text;
    if (set & (1 << 1))
        text += QStringLiteral("Master") + gap;
    if (set & (1 << 2))
        text += QStringLiteral("Backup Master") + gap;
    for (int n = 3; n <= 16; ++n)
        if (set & (1 << n))
            text += QString::number(n) + gap;
    return text;
}

std::optional<TDateTime> TecHeaderDate(const tEcrFnct& f, const TEcrBlockBuf& buf)
{
    int64_t y = f.BcdNumFromBuf(buf, 20, 2, false);
    int64_t m = f.BcdNumFromBuf(buf, 22, 1, false);
    int64_t d = f.BcdNumFromBuf(buf, 23, 1, false);
    // Out-of-range parts are set to 1 instead of failing, so only a date that stays impossible,
    // such as 31 February, gives nothing.
    if (y < 1)
        y = 1;
    if (m == 0 || m > 12)
        m = 1;
    if (d == 0 || d > 31)
        d = 1;
    TDateTime date = 0;
    // Nibbles above 9 count with their value: a "BCD" year may pass 9999.
    if (y > 9999 || !TryEncodeDate(int(y), int(m), int(d), date))
        return std::nullopt;
    return date;
}

void tEcrRptTec::ParseHeader(TableCursor&, TEcrBlockBuf& buf)
{
    // For any block other than 1, only the end block's Z counter is stored; the header row already
    // exists.
    if (BlockNo != 1) {
        endBlockZCounter(buf);
        return;
    }
    // NewPoll creates the poll's row, and the fields below are filled in one Edit/Post on
    // AllPolls.
    NewPoll();
    TableCursor& polls = AllPolls();
    polls.Edit();
    polls.FieldByName("Poll Date").SetAsDateTime(Now());

    const std::optional<TDateTime> date = TecHeaderDate(*this, buf);
    if (date) {
        polls.FieldByName("Ecr Date").SetAsDateTime(*date);
    } else {
        polls.FieldByName("Ecr Date").Clear();
        // The raw parts are logged zero-padded, so a bad date shows as it came, for example
        // 2023-02-31.
        SaveLog << QStringLiteral("Poll %1: the register's date %2-%3-%4 does not exist; \"Ecr Date\" is left empty.")
                       .arg(PollId)
                       .arg(BcdNumFromBuf(buf, 20, 2, false))
                       .arg(BcdNumFromBuf(buf, 22, 1, false), 2, 10, QLatin1Char('0'))
                       .arg(BcdNumFromBuf(buf, 23, 1, false), 2, 10, QLatin1Char('0'));
    }

    // The poll letter decides both the poll type and the area. When the letter is none of the
    // four, the options decide instead.
    const char letter = charAt(buf, 9);
    QString type;
    if (letter == 'R' || letter == 'X')
        type = QStringLiteral("X");
    else if (letter == 'V' || letter == 'Z')
        type = QStringLiteral("Z");
    else
        type = GetOpt(2) == 1 ? QStringLiteral("Z") : QStringLiteral("X");
    polls.FieldByName("Poll Type").SetAsString(type);

    QString area;
    if (letter == 'R' || letter == 'V')
        area = QStringLiteral("AREA 2");
    else if (letter == 'X' || letter == 'Z')
        area = QStringLiteral("AREA 1");
    else if ((GetOpt(7) & 1) && GetOpt(1) == 0)
        area = QStringLiteral("AREA 3");
    else if ((GetOpt(7) & 1) && GetOpt(1) == 1)
        area = QStringLiteral("AREA 4");
    else
        area = type; // no area rule applies: the area repeats the poll type
    polls.FieldByName("Polled Area").SetAsString(area);

    // The header's own counter is read here; the end block can replace it later through
    // SetPollZCounter.
    polls.FieldByName("Z Counter").SetAsInteger(BcdNumFromBuf(buf, BlockLen - 10, 2, false));
    polls.FieldByName("Misc Info 1").SetAsInteger(BcdNumFromBuf(buf, 12, 2, false));
    polls.FieldByName("Misc Info 2").SetAsInteger(buf[14]);
    polls.FieldByName("Misc Info 3").SetAsInteger(BcdNumFromBuf(buf, 27, 3, false));
    QString misc1;
    StrFromBuf(buf, 16, 24, misc1);
    // If the text has no zero byte, indexOf gives -1 and left(-1) keeps the whole 24 characters.
    polls.FieldByName("Misc Data 1").SetAsString(misc1.left(misc1.indexOf(QChar(0)))); // a zero byte ends it
    const QString list = RegisterList();
    // The register list is split across two fields: the first 32 characters go here and up to 64
    // more go to "Misc Data 3".
    polls.FieldByName("Misc Data 2").SetAsString(list.left(32));
    polls.FieldByName("Misc Data 3").SetAsString(list.mid(32, 64));
    polls.Post();
}

void tEcrRptTec::endBlockZCounter(TEcrBlockBuf& buf)
{
    // The cashier types send their counter 16 bytes further from the end.
    static const QStringList cashiers = {QStringLiteral("tEcrRptTecCashier"), QStringLiteral("tEcrRptTec1450Cashier"),
                                         QStringLiteral("tEcrRptTecMa1450Cashier"),
                                         QStringLiteral("tEcrRptTecMa1650Cashier")};
    // The class name decides the offset, so a cashier type only gets the further offset if its
    // class name is one of the four listed.
    const int offset = cashiers.contains(ClassName()) ? 26 : 10;
    SetPollZCounter(BcdNumFromBuf(buf, BlockLen - offset, 2, false));
}

void tEcrRptTec::SetPollZCounter(int64_t counter)
{
    if (PollId == 0)
        return; // no header block of this replay started a poll: there is no row to update
    TableCursor& polls = OpenAllPolls();
    // A PollId without its AllPolls row is treated as broken state, and the replay stops with an
    // exception instead of writing to another row.
    if (!polls.Locate(QStringLiteral("Poll Id"), {PollId}))
        throw Exception(QStringLiteral("The header of poll %1 is missing from AllPolls.").arg(PollId));
    polls.Edit();
    polls.FieldByName("Z Counter").SetAsInteger(counter);
    polls.Post();
}

void tEcrRptTec::AmtCntFromBuf(TableCursor& table, const TEcrBlockBuf& buf, int16_t& pos, const QString& name,
                               TotalItemFlags flags, int32_t cntLen, int32_t amtLen, int32_t cntDiv,
                               int32_t amtDiv) const
{
    // pos skips the 5-byte prefix, then the amount and then the count. With widths 6 and 5 the
    // item is 16 bytes long, the size of one slot.
    pos = int16_t(pos + 5);
    // Skipping a value only leaves its field unset; pos still moves past its bytes, so the next
    // item stays aligned.
    if (!(flags & SkipAmount))
        BcdToField(table.FieldByName(name + QStringLiteral(" Amount")), buf, pos, amtLen, true, amtDiv);
    pos = int16_t(pos + amtLen);
    if (!(flags & SkipCount))
        BcdToField(table.FieldByName(name + QStringLiteral(" Count")), buf, pos, cntLen, true, cntDiv);
    pos = int16_t(pos + cntLen);
}

void tEcrRptTec::BcdToField(TableField& field, const TEcrBlockBuf& buf, int pos, int len, bool isSigned,
                            int32_t div) const
{
    storeQuotient(field, BcdNumFromBuf(buf, pos, uint8_t(len), isSigned), div);
}

void tEcrRptTec::ReadColumns(TableCursor& table, const TEcrBlockBuf& buf, int pos, TecColumns columns,
                             char kind) const
{
    // Where the block's records end: a value beyond (the reset counter of
    // an hourly pair that is the last of its block) reads as zeros.
    const int end = BlockLen - TrailerLen - ExtraTrailerLen();
    for (const TecColumn& c : columns) {
        // strchr also finds the terminating zero, so without the check for '\0' a kind of '\0'
        // would match every column that has a Kinds list.
        if (!c.Kinds || !std::strchr(c.Kinds, kind) || kind == '\0')
            continue;
        TableField& f = table.FieldByName(QLatin1String(c.Name));
        // A column that reaches past the last record byte stores 0 through the same divisor path,
        // so the field always gets a value of its own type.
        if (pos + c.Offset + c.Len > end)
            storeQuotient(f, 0, c.Div);
        else
            BcdToField(f, buf, pos + c.Offset, c.Len, c.Signed, c.Div);
    }
}

std::unique_ptr<TableCursor> tEcrRptTec::OpenNamesTable() const
{
    return OpenProgramTable(NamesProgramClass());
}

std::unique_ptr<TableCursor> tEcrRptTec::OpenProgramTable(const QString& cls) const
{
    const auto* model = As<tEcr>(Owner());
    // With no owner model, no class name, no such program or no table, the result is null, and
    // callers treat that as having no names.
    if (!model || cls.isEmpty())
        return nullptr;
    const tEcrPrg* prg = tEcr::FindPrgByClass(model, cls);
    if (!prg)
        return nullptr;
    auto t = std::make_unique<TableCursor>(prg->DataBaseName(), prg->DataTableName());
    try {
        if (!t->Exists())
            return nullptr;
        t->Open();
    } catch (const Exception&) {
        return nullptr; // no names: every code prints "Undefined"
    }
    return t;
}

QString tEcrRptTec::ModelProgramClass(const char* suffix, std::initializer_list<const char*> models,
                                      const char* other) const
{
    const auto* model = As<tEcr>(Owner());
    const QString name = model ? model->ModelName() : QString();
    QString chosen = QLatin1String(other);
    // The last entry of `models` that equals the model's name wins. For example, model "Ma1450"
    // with suffix "Dept" gives "tEcrPrgTecMa1450Dept", and any model not in the list gives
    // "tEcrPrgTecFs1450Dept".
    for (const char* m : models)
        if (name == QLatin1String(m))
            chosen = name;
    return QStringLiteral("tEcrPrgTec") + chosen + QLatin1String(suffix);
}

TableCursor* tEcrRptTec::PollNamesTable()
{
    // The flag, not the pointer, records that an open was tried, so a poll with no names table
    // does not try again on every lookup.
    if (!m_pollNamesOpened) {
        m_pollNames = OpenNamesTable();
        m_pollNamesOpened = true;
    }
    return m_pollNames.get();
}

TClassRef tEcrRptTec::OptFormByModel(const char* form1450, const char* other, bool ma1450Only) const
{
    const auto* model = As<tEcr>(Owner());
    const QString name = model ? model->ModelName() : QString();
    // With ma1450Only set, an "Fs1450" model gets the `other` form.
    const bool is1450 = name == QLatin1String("Ma1450") || (!ma1450Only && name == QLatin1String("Fs1450"));
    return OptFormClass(QLatin1String(is1450 ? form1450 : other));
}

QString NameFromTable(TableCursor* names, const QVariant& key, const QString& nameField)
{
    QString name;
    // Every step must succeed: no table, an inactive one, a null key, a missing row or a missing
    // field all lead to "Undefined".
    if (names && names->Active() && !key.isNull() && names->FindKey({key}))
        if (TableField* f = names->FindField(nameField))
            name = f->AsString();
    return name.isEmpty() ? QStringLiteral("Undefined") : name;
}

void DefineTecColumns(TableDef& def, TecColumns columns, std::initializer_list<int> primary)
{
    for (const TecColumn& c : columns)
        def.AddField(QLatin1String(c.Name), c.Type, c.Size);
    def.AddIndex(QString(), primary, 6); // primary
}

// ---- tEcrRptTecDept ---------------------------------------------------------

namespace {

// A department report record: byte 0 its class, byte 2 a level, byte 4 a
// code; the first kind that matches decides.
struct DeptKind {
    // This is the value stored in "Data Type", and it matches the kind's position in kDeptKinds.
    int DataType;
    char Class;       // byte 0
    int Level;        // byte 2, -1 any
    int Code;         // byte 4: a character or byte value, -1 any, -2 a BCD code
    const char* Item; // the total item's field names
    TotalItemFlags Flags;
    int32_t CountDiv;
    enum CodeRule { Current, Department, Group, MainGroup } Rule;
};

constexpr int kBcdCode = -2;

// The order matters, because the first match wins. Class '1' with code 'Q' is a group total at
// level 2 and a main group total at level 1, and class '6' accepts any level and code.
const DeptKind kDeptKinds[] = {
    {0, '3', 3, kBcdCode, "GS", 0, 100, DeptKind::Department},
    {1, '1', -1, 'R', "GS2", SkipAmount, 1, DeptKind::Current},
    {2, '1', -1, 0x10, "Disc", 0, 100, DeptKind::Current},
    {3, '1', -1, 'c', "RTN", 0, 100, DeptKind::Current},
    {4, '1', -1, 'Z', "SCPN", 0, 100, DeptKind::Current},
    {5, '1', -1, 'g', "Vd/Cor", 0, 1, DeptKind::Current},
    {6, '1', -1, 'a', "Reg Neg", 0, 100, DeptKind::Current},
    {7, '1', -1, 0x02, "DP", 0, 100, DeptKind::Current},
    {8, '1', -1, 0x0F, "Neg DP", 0, 100, DeptKind::Current},
    {9, '3', 2, kBcdCode, "GP GS", 0, 100, DeptKind::Group},
    {10, '1', 2, 'Q', "GP TL", 0, 100, DeptKind::Current},
    {11, '3', 1, kBcdCode, "MGP GS", 0, 100, DeptKind::MainGroup},
    {12, '1', 1, 'Q', "Mgptl", 0, 100, DeptKind::Current},
    {13, '6', -1, -1, "Reset", 0, 1, DeptKind::Current},
};

bool matches(const DeptKind& k, const TEcrBlockBuf& buf, int pos)
{
    if (char(buf[pos]) != k.Class)
        return false;
    if (k.Level >= 0 && buf[pos + 2] != k.Level)
        return false;
    // A negative Code (any, or a BCD code) accepts every byte 4; the BCD value itself is read
    // later by BufToRec.
    return k.Code < 0 || buf[pos + 4] == k.Code;
}

const QStringList& deptSumFields()
{
    static const QStringList fields = [] {
        TableDef def;
        DefineTecDeptTable(def);
        QStringList out;
        // These are fields 4 to 32 of DefineTecDeptTable, without field 21 ("GP Code") and field
        // 26 ("MGP Code"); the key fields 1 to 3 and field 33 ("Data Type") are left out too. That
        // leaves 27 summed fields.
        for (int i = 4; i <= 32; ++i)
            if (i != 21 && i != 26)
                out << def.Fields[i - 1].Name;
        return out;
    }();
    return fields;
}

} // namespace

namespace {

// Its lists (from the totals) and its names program (by model) are its own.
const TecRptDesc kDeptType{
    .Class = "tEcrRptTecDept", .Name = "Department", .RptCode = 42, .Code = "5", .RecSize = 16, .MaxRecs = 14,
    .QrForm = "TQrEcrRptTecDept", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTec"},
    .DefineTable = DefineTecDeptTable, .CountWidth = 5, .AmountWidth = 6,
};

} // namespace

tEcrRptTecDept::tEcrRptTecDept() : tEcrRptTecDescribed(kDeptType) {}

void tEcrRptTecDept::SetSQLGroupList()
{
    SQLGroupList = QStringList{QStringLiteral("Code"), QStringLiteral("Data Type")};
}

void tEcrRptTecDept::SetSQLFieldsList()
{
    // The two code fields lead the list of summed fields, which deptSumFields itself leaves out.
    SQLFieldsList = QStringList{QStringLiteral("GP Code"), QStringLiteral("MGP Code")} + deptSumFields();
}

void tEcrRptTecDept::SetSQLSumFieldsList()
{
    SQLSumFieldsList = deptSumFields();
}

void tEcrRptTecDept::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos)
{
    const int start = pos;
    const DeptKind* kind = nullptr;
    for (const DeptKind& k : kDeptKinds)
        if (matches(k, buf, start)) {
            kind = &k;
            break;
        }
    // A record whose byte 0, level and code match no entry is dropped with no row.
    if (!kind) {
        table.Cancel(); // a record of no known kind is not stored
        return;
    }
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // Block 1 has no records, so block 2's record 0 gets 13, its record 13 gets 26, and block 3's
    // record 0 gets 27, keeping the numbers of a poll consecutive.
    table.FieldByName("Number").SetAsInteger(14 * (BlockNo - 1) + recIndex - 1);
    // Only the department, group and main group lines carry a code, as one BCD byte at offset 4.
    // All other kinds use 0 here and take CurrentCode.
    const int64_t code = kind->Code == kBcdCode ? BcdNumFromBuf(buf, start + 4, 1, false) : 0;
    AmtCntFromBuf(table, buf, pos, QLatin1String(kind->Item), kind->Flags, CountWidth, AmountWidth, kind->CountDiv,
                  100);
    table.FieldByName("Data Type").SetAsInteger(kind->DataType);
    switch (kind->Rule) {
    case DeptKind::Department:
        // For example, a department line with code 12 stores Code 12, and the discount or return
        // lines after it are stored under 12 as well.
        CurrentCode = int32_t(code);
        break;
    case DeptKind::Group:
        table.FieldByName("GP Code").SetAsInteger(code);
        // A group line with code 3 stores GP Code 3 and Code 1003, so group rows cannot clash with
        // department codes below 1000.
        CurrentCode = int32_t(1000 + code);
        break;
    case DeptKind::MainGroup:
        // A main group line keeps CurrentCode as it is and only records its own code in "MGP
        // Code".
        table.FieldByName("MGP Code").SetAsInteger(code);
        break;
    case DeptKind::Current:
        break;
    }
    table.FieldByName("Code").SetAsInteger(CurrentCode);
    // pos is set back to the record's start, because AmtCntFromBuf moved it through the reference.
    pos = int16_t(start);
}

QString tEcrRptTecDept::NamesProgramClass() const
{
    return ModelProgramClass("Dept", {"Ma1650", "Ma1450", "Fs1650"}, "Fs1450");
}

void DefineTecDeptTable(TableDef& def)
{
    enum : int { Number = 258, Money = 259, Short = 261, Long = 267 };
    const std::pair<const char*, int> fields[] = {
        {"Poll Id", Long},         {"Number", Long},         {"Code", Long},           {"GS Amount", Money},
        {"GS Count", Number},      {"GS2 Count", Long},      {"Disc Amount", Money},   {"Disc Count", Long},
        {"RTN Amount", Money},     {"RTN Count", Number},    {"SCPN Amount", Money},   {"SCPN Count", Number},
        {"Vd/Cor Amount", Money},  {"Vd/Cor Count", Long},   {"Reg Neg Amount", Money}, {"Reg Neg Count", Number},
        {"DP Amount", Money},      {"DP Count", Number},     {"Neg DP Amount", Money}, {"Neg DP Count", Number},
        {"GP Code", Long},         {"GP GS Amount", Money},  {"GP GS Count", Number},  {"GP TL Amount", Money},
        {"GP TL Count", Number},   {"MGP Code", Long},       {"MGP GS Amount", Money}, {"MGP GS Count", Number},
        {"Mgptl Amount", Money},   {"Mgptl Count", Number},  {"Reset Amount", Long},   {"Reset Count", Long},
        {"Data Type", Short},
    };
    for (auto [name, type] : fields)
        def.AddField(QLatin1String(name), type, 0);
    // The primary index "Poll Id", "Number", "Code" makes each row of a poll unique by its record
    // number.
    def.AddIndex(QString(), {1, 2, 3}, 6); // primary
}

// ---- described report types ------------------------------------------------------

namespace EcrRptTecDescUnit {

std::vector<const TecRptDesc*>& rptTypes()
{
    // The list is a local static, so it is built on first use and exists for every AddTecRptType
    // call, whatever the order in which registrations run.
    static std::vector<const TecRptDesc*> types;
    return types;
}

std::optional<QStringList> rptList(const char* list)
{
    if (!list)
        return std::nullopt;
    // A nullptr list means no list at all, not an empty one; "a;b" gives two entries.
    return QString::fromLatin1(list).split(QLatin1Char(';'));
}

} // namespace EcrRptTecDescUnit

std::span<const TecRptDesc* const> TecRptTypes()
{
    return EcrRptTecDescUnit::rptTypes();
}

void AddTecRptType(const TecRptDesc& desc)
{
    auto& types = EcrRptTecDescUnit::rptTypes();
    // Rows are compared by address, so registering the same class twice lists its row once.
    if (std::find(types.begin(), types.end(), &desc) == types.end())
        types.push_back(&desc);
}

void tEcrRptTecDescribed::Create(TComponent* owner)
{
    tEcrRptTec::Create(owner);
    // A zero width in the row keeps the width the base Create set.
    if (m_desc->CountWidth)
        CountWidth = m_desc->CountWidth;
    if (m_desc->AmountWidth)
        AmountWidth = m_desc->AmountWidth;
}

int16_t tEcrRptTecDescribed::PrgRecSize() const
{
    // A RecSize of 0 makes the record the block's whole data area, so the size depends on the
    // block being read.
    return m_desc->RecSize ? m_desc->RecSize : int16_t(BlockLen - FrameLen);
}

int16_t tEcrRptTecDescribed::GetMaxRecsInBlk() const
{
    if (m_desc->MaxRecs)
        return m_desc->MaxRecs;
    const int16_t size = PrgRecSize();
    // For example, without MaxRecs, BlockLen 257 and records of 16 bytes give (257 - 33) / 16 = 14
    // records.
    return size > 0 ? int16_t((BlockLen - FrameLen) / size) : 0;
}

TClassRef tEcrRptTecDescribed::GetQrClass() const
{
    return QrFormClass(QLatin1String(m_desc->QrForm));
}

TClassRef tEcrRptTecDescribed::GetOptFrmClass() const
{
    const TecRptOptForms& f = m_desc->OptForms;
    // Without Form1450, Other is used for every model; without both, the base's "TfmEcrRptOpt" is
    // used.
    if (!f.Form1450)
        return f.Other ? OptFormClass(QLatin1String(f.Other)) : tEcrRptTec::GetOptFrmClass();
    return OptFormByModel(f.Form1450, f.Other, f.Ma1450Only);
}

void tEcrRptTecDescribed::SetSQLGroupList()
{
    SQLGroupList = EcrRptTecDescUnit::rptList(m_desc->GroupList);
}

void tEcrRptTecDescribed::SetSQLFieldsList()
{
    SQLFieldsList = EcrRptTecDescUnit::rptList(m_desc->FieldsList);
}

void tEcrRptTecDescribed::SetSQLSumFieldsList()
{
    SQLSumFieldsList = EcrRptTecDescUnit::rptList(m_desc->SumList);
}

void RegisterTecReports()
{
    // The base class is only made streamable. Unlike the types below, it is not listed in
    // TecRptTypes.
    RegisterStreamable<tEcrRptTec>({ReadEcrRpt}, {WriteEcrRpt});
    // RegisterTecRptClass builds one instance of each class to reach its row, so these calls also
    // fix the order of TecRptTypes().
    RegisterTecRptClass<tEcrRptTecDept>();
    RegisterTecRptClass<tEcrRptTecAllMedia>();
    RegisterTecRptClass<tEcrRptTecCashier>();
    RegisterTecRptClass<tEcrRptTecCrdtCard>();
    RegisterTecRptClass<tEcrRptTecCustomer>();
    RegisterTecRptClass<tEcrRptTecFinancial>();
    RegisterTecRptClass<tEcrRptTecGroup>();
    RegisterTecRptClass<tEcrRptTecHourly>();
    RegisterTecRptClass<tEcrRptTecMedia>();
    RegisterTecRptClass<tEcrRptTecPLU>();
    RegisterTecRptClass<tEcrRptTecPLUByDept>();
    RegisterTecRptClass<tEcrRptTecPluGrp>();
    RegisterTecRptClass<tEcrRptTecSalesPerson>();
}
