// The FS 2600 family's base: the block kinds, dates and times, zero rows and
// open rows every type shares; the list of the types and their registration.
#include "models/fs2600/EcrRptTecFs2600.h"
#include "models/fs2600/EcrRptTecFs2600ClockQr.h"
#include "models/fs2600/EcrRptTecFs2600ComboQr.h"
#include "models/fs2600/EcrRptTecFs2600PluQr.h"

#include "EcrReportForms.h"
#include "EcrRptTecItems.h"
#include "ObjPerst.h"
#include "TableCursor.h"
#include "TableDefs.h"

namespace TecFs2600 {

// The all-media report is the generic one under its own request code.
const Fs2600RptDesc kAllMedia{
    .Tec = {.Class = "tEcrRptTecFs2600AllMedia", .Name = "All Media Sales", .RptCode = kStar, .Code = "B",
            .RecSize = 0, .MaxRecs = 1, .QrForm = "TQrEcrRptTecAllMedia",
            .OptForms = {nullptr, "TfmEcrRptOptTecDailyX"}, .DefineTable = DefineTecAllMediaTable,
            .ZCounterFromEndBlock = false},
};

std::span<const Fs2600RptDesc* const> Types()
{
    // The array is static, so the returned span stays valid after the call.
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
    // Only a type with its own table name takes over rows kept under the class name, and an
    // OldName the caller already set is left as it is.
    if (m_fsDesc->Table && def.OldName.isEmpty())
        def.OldName = ClassName(); // the table's earlier name: its rows are kept
    tEcrRptTecDescribed::DefineTable(def);
}

bool tEcrRptTecFs2600::IsDsBlock() const
{
    // A one-character kind is never a D-S block, as only a five-character kind passes the size
    // test.
    return BlockKind.size() == 5 && BlockKind.startsWith(QLatin1Char('D')) && BlockKind.endsWith(QLatin1Char('S'));
}

bool tEcrRptTecFs2600::BeginFs2600Block(TableCursor& table, TEcrBlockBuf& buf)
{
    const bool records = BeginBlock(table, buf);
    // Only five-character types read bytes 8 to 12, and only from a block AcceptBlock takes;
    // otherwise BlockKind stays as BeginBlock leaves it.
    if (m_fsDesc->KindChars == 5 && AcceptBlock(buf))
        StrFromBuf(buf, 8, 5, BlockKind);
    return records;
}

void tEcrRptTecFs2600::BeginSave(TableCursor& table)
{
    tEcrRptTecDescribed::BeginSave(table);
    // Cleared at each save so the record count and the row of zeros do not carry over from an
    // earlier save; the base's BeginSave runs first.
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
        // Records sit back to back after the header, so record 2 of 16-byte records starts at
        // HeaderLen + 32.
        int16_t pos = int16_t(HeaderLen + i * size);
        table.Append();
        BufToRec(table, buf, int16_t(i), pos);
        // BufToRec cancels a record it does not store, which ends the insert, so only rows still
        // being inserted are posted.
        if (table.State() == CursorState::Insert)
            table.Post();
        // Counted whether or not it was stored, so PollRecordNo and CountedNumber count every
        // record of the poll.
        CountRecord();
    }
}

QString tEcrRptTecFs2600::TextAt(const TEcrBlockBuf& buf, int pos, int len) const
{
    QString s;
    StrFromBuf(buf, pos, uint8_t(len), s);
    // indexOf gives -1 when there is no zero byte, and left(-1) keeps the whole text; the bytes
    // "AB", 0, "C" give "AB".
    return s.left(s.indexOf(QChar(0))); // a zero byte ends it
}

void tEcrRptTecFs2600::DateToField(TableField& field, const TEcrBlockBuf& buf, int pos)
{
    try {
        // Four BCD bytes at pos. A date the calendar lacks throws EConvertError, which is logged
        // with its raw number rather than passed on.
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

void tEcrRptTecFs2600::NumberRow(TableCursor& table, int number) const
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    table.FieldByName("Number").SetAsInteger(number);
}

void tEcrRptTecFs2600::PostOpenRow(TableCursor& table)
{
    // A row already posted or cancelled is left alone.
    if (table.State() == CursorState::Insert || table.State() == CursorState::Edit)
        table.Post();
}

void tEcrRptTecFs2600::AppendZeroRow(TableCursor& table, const QStringList& skip)
{
    table.Append();
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // The loop starts past field 0; Poll Id is set by name above.
    for (int i = 1; i < table.FieldCount(); ++i) {
        TableField& f = table.Fields(i);
        // Skip names match without regard to case.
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
    // The bookmark lets EditZeroRow reopen this row after later rows have been appended.
    m_zeroRow = table.GetBookmark();
}

void tEcrRptTecFs2600::EditZeroRow(TableCursor& table)
{
    // Throws when no row of zeros has been appended since the last BeginSave.
    if (!m_zeroRow)
        throw Exception(QStringLiteral("Poll %1 has no row to complete.").arg(PollId));
    table.GotoBookmark(*m_zeroRow);
    table.Edit();
}

// ---- registration ----------------------------------------------------------------------------

namespace {

// A type registered for streaming; its row joins the layout rows of the TEC
// report types once its printed form is there.
template <class T> void registerFs2600Type()
{
    RegisterStreamable<T>({ReadEcrRpt}, {WriteEcrRpt});
    // A throwaway instance is built only to ask for its printed form; a type without one is
    // registered for streaming but gets no layout row.
    T probe;
    if (probe.GetQrClass())
        AddTecRptType(probe.Desc());
}

} // namespace

void RegisterTecFs2600Reports()
{
    // The forms are registered first; each type below gets a layout row only if its GetQrClass
    // then answers.
    RegisterTecFs2600Forms();
    RegisterTecFs2600PluForms();
    RegisterTecFs2600ClockForms();
    RegisterTecFs2600ComboForms();
    // The all-media type is registered for streaming alone, without the layout-row test.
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
