/*
 * Runs a program type described entirely by its PrgTypeRow and the plan built from that row. The
 * row's fields, key and indexes define the table, and the plan's codecs read or write each field
 * at its Offset inside a record. A send goes from FillSendBlock to a framed block or
 * fillPartBlock, which call RecToBuf. A receive goes from BeginReceive to TakeRecvBlock and then
 * TakeRecord or takePartBlock, which call BufToRec. Load Replace defers to the base class; other
 * loads update rows in place, found by the number in the first field. BlockFields caches the
 * column pointers for one block so fieldAt skips name lookups.
 */
#include "PrgDescribed.h"

#include "InputGuards.h"
#include "ObjPerst.h"
#include "PrgCodec.h"
#include "PrgTypes.h"
#include "TableCursor.h"
#include "TableDefs.h"

#include <cmath>
#include <cstring>

namespace PrgDescribedUnit {

// The index of a table keyed on a value that may repeat (PrgKey::Repeating).
const QString& valueIndex()
{
    // Built once on first use; DefineTable, NewTableObj and FillSendBlock must all name the same
    // index.
    static const QString name = QStringLiteral("Value");
    return name;
}

bool isTimeOfDay(FieldType t)
{
    return t == FieldType::Time;
}

// A column with no value of its own in a default row: left empty.
bool leftEmpty(FieldType t)
{
    return t == FieldType::Date || t == FieldType::Timestamp || t == FieldType::Blob || t == FieldType::Memo ||
           t == FieldType::FmtMemo || t == FieldType::Ole || t == FieldType::Graphic;
}

void setDefault(TableField& field, const PrgDefault& d, int n)
{
    // An Empty default clears the column whatever else it sets.
    if (d.Empty) {
        field.Clear();
        return;
    }
    // The value comes first from Now, then from the row number, then from row n's PerRow entry (n
    // counts from 1), then from Value: with PerRow {5, 7}, row 2 gets 7 and row 3 gets Value.
    const double v = d.Now         ? Now()
                     : d.RowNumber ? double(n)
                     : n <= int(d.PerRow.size()) ? double(d.PerRow[size_t(n - 1)])
                                                 : d.Value;
    switch (field.DataType()) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        // Row n's own text when one is set, else Text; a null text leaves an empty string.
        const char* text = n <= int(d.PerRowText.size()) && d.PerRowText[size_t(n - 1)] ? d.PerRowText[size_t(n - 1)]
                                                                                       : d.Text;
        field.SetAsString(text ? QString::fromLatin1(text) : QString());
        break;
    }
    case FieldType::Logical: field.SetAsBoolean(v != 0); break;
    case FieldType::Number:
    case FieldType::Money: field.SetAsFloat(v); break;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp: field.SetAsDateTime(v); break;
    // Any other type gets the value rounded to the nearest integer.
    default: field.SetAsInteger(std::llround(v)); break;
    }
}

} // namespace PrgDescribedUnit

tEcrPrgTecDescribed::tEcrPrgTecDescribed(const PrgTypeRow& row, TClassRef cls)
    : m_row(&row), m_class(cls), m_plan(PrgPlanOf(row))
{
}

tEcrPrgTecDescribed::~tEcrPrgTecDescribed() = default;

const PrgFraming& tEcrPrgTecDescribed::Framing() const
{
    return *m_plan->Framing;
}

const PrgCodec& tEcrPrgTecDescribed::CodecOf(size_t i) const
{
    return *m_plan->Codecs[i];
}

TClassRef tEcrPrgTecDescribed::ClassType() const
{
    // The class passed to the constructor wins, then the plan's class, then the base class.
    return m_class ? m_class : m_plan->Class ? m_plan->Class : tEcrPrgTec::ClassType();
}

QString tEcrPrgTecDescribed::PrgName() const
{
    return QLatin1String(m_row->Name);
}

QString tEcrPrgTecDescribed::GetTecPrgCode() const
{
    // RecvCode replaces Code only when it is set and GetOpt(0) is 0.
    return QLatin1String(m_row->RecvCode && GetOpt(0) == 0 ? m_row->RecvCode : m_row->Code);
}

TClassRef tEcrPrgTecDescribed::PrintFormClass() const
{
    return PrgFormClass(m_row->PrintForm);
}

TClassRef tEcrPrgTecDescribed::DetailFormClass() const
{
    return PrgFormClass(m_row->DetailForm);
}

TClassRef tEcrPrgTecDescribed::MaintFormClass() const
{
    return PrgFormClass(m_row->MaintForm);
}

TClassRef tEcrPrgTecDescribed::NextPrgToSend() const
{
    return m_row->Next ? FindStreamableClass(QLatin1String(m_row->Next)) : nullptr;
}

int32_t tEcrPrgTecDescribed::PrgRecordCount()
{
    return m_row->RecordCount >= 0 ? m_row->RecordCount : tEcrPrgTec::PrgRecordCount();
}

int16_t tEcrPrgTecDescribed::SendRecSize(int32_t blockNo) const
{
    const auto parts = m_row->BlockRecords;
    if (parts.empty())
        return 0;
    // Blocks 0 and 1 both use part 0, and later blocks cycle through the parts: with three parts,
    // block 4 uses part 0 again.
    const PrgBlockRecord& p = parts[size_t(std::max(blockNo - 1, 0)) % parts.size()];
    // A nonzero Announced size replaces the part's real byte count.
    return p.Announced ? p.Announced : p.Bytes;
}

QString tEcrPrgTecDescribed::NotAvailable() const
{
    return m_row->LaidOut() ? QString() : UnavailableTypeMessage(true, PrgName(), ClassName());
}

void tEcrPrgTecDescribed::refuseUnbuilt() const
{
    // Refuses every table and block operation on a type whose row is not laid out, throwing the
    // same message that NotAvailable gives.
    if (!m_row->LaidOut())
        throw ETypeNotAvailable(NotAvailable());
}

void tEcrPrgTecDescribed::DefineTable(TableDef& def) const
{
    refuseUnbuilt();
    for (const PrgField& f : m_row->Fields)
        def.AddField(QLatin1String(f.Name), f.Type, f.Size);
    // KeyFields when given, else the first field; this uses Fields.front(), which needs at least
    // one field.
    const QString key = QLatin1String(m_row->KeyFields ? m_row->KeyFields : m_row->Fields.front().Name);
    switch (m_row->Key) {
    case PrgKey::Unique: def.AddIndex(QString(), key, IndexOption::Primary); break;
    case PrgKey::Repeating: def.AddIndex(PrgDescribedUnit::valueIndex(), key); break;
    case PrgKey::None: break;
    }
    for (const PrgIndex& ix : m_row->Indexes) {
        IndexOptions options;
        if (ix.CaseInsensitive)
            options |= IndexOption::CaseInsensitive;
        if (ix.Unique)
            options |= IndexOption::Unique;
        def.AddIndex(QLatin1String(ix.Name), QLatin1String(ix.Fields), options);
    }
}

void tEcrPrgTecDescribed::NewTableObj()
{
    tEcrPrgTec::NewTableObj();
    // A repeating key has no primary index, so the table is put on the value index.
    if (m_row->Key == PrgKey::Repeating)
        Table->SetIndexName(PrgDescribedUnit::valueIndex());
}

TableField& tEcrPrgTecDescribed::fieldAt(TableCursor& table, size_t i) const
{
    // The cached pointers are used only while this exact table is bound; any other table looks
    // each column up by name.
    return m_bound == &table ? *m_fields[i] : table.FieldByName(QLatin1String(m_row->Fields[i].Name));
}

// The table's fields, looked up once for the records of one block.
class tEcrPrgTecDescribed::BlockFields {
public:
    // Binds the table's columns for the life of one block. The destructor unbinds them, even when
    // a block throws, so a stale pointer is never used with another table.
    BlockFields(tEcrPrgTecDescribed& prg, TableCursor& table) : m_prg(prg)
    {
        prg.m_fields.clear();
        for (const PrgField& f : prg.m_row->Fields)
            prg.m_fields.push_back(&table.FieldByName(QLatin1String(f.Name)));
        prg.m_bound = &table;
    }
    ~BlockFields() { m_prg.m_bound = nullptr; }
    // Not copyable, because each copy's destructor would unbind the program.
    BlockFields(const BlockFields&) = delete;
    BlockFields& operator=(const BlockFields&) = delete;

private:
    tEcrPrgTecDescribed& m_prg;
};

void tEcrPrgTecDescribed::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    refuseUnbuilt();
    const auto fields = m_row->Fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        const PrgField& f = fields[i];
        const PrgFieldIO io{buf, pos + f.Offset, f, fieldAt(table, i), table, *this};
        m_plan->Codecs[i]->Read(io);
    }
    // The position moves by the whole record size, whatever the fields' offsets cover.
    pos = int16_t(pos + PrgRecSize());
}

void tEcrPrgTecDescribed::RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t, int16_t& pos)
{
    refuseUnbuilt();
    const auto fields = m_row->Fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        const PrgField& f = fields[i];
        const PrgCodec& codec = *m_plan->Codecs[i];
        const PrgFieldIO io{buf, pos + f.Offset, f, fieldAt(table, i), table, *this};
        // The field the register cannot take, for the send's message.
        if (f.Required && io.Column.IsNull())
            throw ERangeError(QStringLiteral("%1 is empty; it must be entered before the program is sent.")
                                  .arg(QLatin1String(f.Name)));
        // EPrgValueRefused is caught first, so its own reason reaches the message instead of the
        // general range text.
        try {
            codec.Write(io);
        } catch (const EPrgValueRefused& e) {
            // A value the register would take otherwise than it stands: why.
            throw ERangeError(
                QStringLiteral("%1 (%2) %3").arg(QLatin1String(f.Name), io.Column.AsString(), e.Message()));
        } catch (const Exception&) {
            // A text the codec refuses for a character it has no code for, or a value out of range.
            const QString chars = codec.Unheld ? codec.Unheld(io) : QString();
            // Characters that have no code are named first; only when there are none is the
            // failure reported as out of range.
            if (!chars.isEmpty())
                throw ERangeError(QStringLiteral("%1 cannot hold %2: the register has no such character.")
                                      .arg(QLatin1String(f.Name), QuotedChars(chars)));
            throw ERangeError(PrgOutOfRangeMessage(
                QStringLiteral("%1 (%2)").arg(QLatin1String(f.Name), io.Column.AsString()), f, codec));
        }
    }
    pos = int16_t(pos + PrgRecSize());
}

void tEcrPrgTecDescribed::FillDefaults(TableCursor& table)
{
    // An empty kept list appends every default row.
    appendDefaultRows(table, {});
}

void tEcrPrgTecDescribed::appendDefaultRows(TableCursor& table, const std::vector<bool>& kept)
{
    using namespace PrgDescribedUnit;
    if (m_row->DefaultRows <= 0)
        return;
    const auto fields = m_row->Fields;
    // When the first field is a position, the row's number goes into it and each row knows its
    // place.
    const bool numbered = fields.front().Codec == PrgCodecName("position");
    // The fields are looked up once for all the rows (a keyboard has hundreds).
    std::vector<TableField*> columns;
    for (const PrgField& f : fields)
        columns.push_back(&table.FieldByName(QLatin1String(f.Name)));
    std::vector<TableField*> defaults;
    for (const PrgDefault& d : m_row->Defaults)
        defaults.push_back(&table.FieldByName(QLatin1String(d.Field)));
    for (int n = 1; n <= m_row->DefaultRows; ++n) {
        // kept is indexed by row number; index 0 is unused, and a short list keeps nothing back.
        if (size_t(n) < kept.size() && kept[size_t(n)])
            continue;
        table.Append();
        for (size_t i = 0; i < fields.size(); ++i) {
            const PrgField& f = fields[i];
            TableField& field = *columns[i];
            // Each column first gets a neutral value for its type; the row's Defaults then
            // override those values.
            if (numbered && i == 0)
                field.SetAsInteger(n);
            else if (f.Type == FieldType::Alpha)
                field.SetAsString(QString());
            else if (f.Type == FieldType::Logical)
                field.SetAsBoolean(false);
            else if (isTimeOfDay(f.Type))
                field.SetAsDateTime(0.0);
            else if (!leftEmpty(f.Type))
                field.SetAsInteger(0);
        }
        for (size_t i = 0; i < defaults.size(); ++i)
            setDefault(*defaults[i], m_row->Defaults[i], n);
        table.Post();
    }
}

void tEcrPrgTecDescribed::BeginReceive(TableCursor& table)
{
    // Replace loads leave all filling to the base class; only in-place loads repair missing rows.
    if (m_row->Load == PrgLoad::Replace) {
        tEcrPrgTec::BeginReceive(table);
        return;
    }
    // The rows are updated in place: a table that lacks some of them (emptied
    // by an import, rows deleted from outside) gets those back with their
    // default values first, so every record finds the row of its place and
    // the receive leaves the full set.
    if (m_row->Fields.front().Codec != PrgCodecName("position"))
        return;
    const int rows = m_row->DefaultRows;
    // Has rows + 1 entries, so numbers 1 to rows index directly. Example: with 3 rows and a table
    // holding 1, 3 and 3, missing ends at 1 and only row 2 is appended.
    std::vector<bool> kept(size_t(std::max(rows, 0)) + 1, false);
    int missing = rows;
    TableField& number = table.FieldByName(QLatin1String(m_row->Fields.front().Name));
    // Stops as soon as every number has been seen; numbers out of range and repeated numbers are
    // not counted.
    for (table.First(); !table.Eof() && missing > 0; table.Next()) {
        const int64_t n = number.AsInteger();
        if (n >= 1 && n <= rows && !kept[size_t(n)]) {
            kept[size_t(n)] = true;
            --missing;
        }
    }
    if (missing > 0)
        appendDefaultRows(table, kept);
}

void tEcrPrgTecDescribed::TakeRecord(TableCursor& table, TEcrBlockBuf& buf, int index, int pos)
{
    if (m_row->Load == PrgLoad::Replace) {
        tEcrPrgTec::TakeRecord(table, buf, index, pos);
        return;
    }
    // The row of the record's place; a place without its row is skipped.
    if (!FindRecvRow(table))
        return;
    // BufToRec moves its position argument, so it gets a copy.
    int16_t at = int16_t(pos);
    table.Edit();
    BufToRec(table, buf, int16_t(index), at);
    table.Post();
}

bool tEcrPrgTecDescribed::FindRecvRow(TableCursor& table, int32_t n)
{
    const QString number = QLatin1String(m_row->Fields.front().Name);
    // FindKey needs the current order to lead with the number column; otherwise Locate searches
    // row by row.
    const QStringList order = table.OrderFields();
    // A search row by row would make a receive of n records cost n * n reads.
    if (!order.isEmpty() && order.front().compare(number, Qt::CaseInsensitive) == 0)
        return table.FindKey({n});
    return table.Locate(number, {n});
}

void tEcrPrgTecDescribed::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    refuseUnbuilt();
    // A table keyed on a value (a rate, a first name) goes out in the order
    // of that value, equal ones in the order they came, whatever order a
    // screen left the table in.
    const QString& byValue = PrgDescribedUnit::valueIndex();
    // The index switches only before the first data block; switching in mid-send would move the
    // cursor through another order.
    if (m_row->Key == PrgKey::Repeating && blockNo == FirstDataBlk() - 1 && dataSet.Active() &&
        dataSet.IndexName().compare(byValue, Qt::CaseInsensitive) != 0)
        dataSet.SetIndexName(byValue);
    // Columns are bound only on an open dataset; when it is inactive, fieldAt looks columns up by
    // name.
    std::optional<BlockFields> fields;
    if (dataSet.Active())
        fields.emplace(*this, dataSet);
    if (m_row->BlockRecords.empty())
        FillFramedBlock(Framing(), buf, blockNo, dataSet, len);
    else
        fillPartBlock(buf, blockNo, dataSet, len);
}

void tEcrPrgTecDescribed::TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    refuseUnbuilt();
    BlockFields fields(*this, table);
    if (m_row->BlockRecords.empty())
        TakeFramedBlock(Framing(), table, buf);
    else
        takePartBlock(table, buf);
}

// A row over several blocks: each block carries the next part of the row's
// record, and the row moves on after its last part.
void tEcrPrgTecDescribed::fillPartBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    if (!BeginSendBlock(blockNo, dataSet, len))
        return;
    // The record data starts after RecOffset bytes of each block.
    len = RecOffset();
    try {
        const auto parts = m_row->BlockRecords;
        // With parts of 40 and 30 bytes, an odd blockNo gives part 1, so from is 40 and bytes 40
        // to 69 of the record are copied.
        const size_t part = size_t(blockNo) % parts.size();
        int from = 0;
        for (size_t k = 0; k < part; ++k)
            from += parts[k].Bytes;
        // The whole record is built on every block, and only the current part's bytes are copied
        // out.
        TEcrBlockBuf row;
        int16_t pos = 0;
        RecToBuf(row, dataSet, 0, pos);
        const int bytes = parts[part].Bytes;
        TEcrBlockBuf::Check(len, bytes);
        std::memcpy(buf.Data() + len, row.Data() + from, size_t(bytes));
        // The cursor moves to the next row only after the last part, so every part of a block set
        // comes from the same row.
        if (part + 1 == parts.size())
            dataSet.Next();
        ++blockNo;
        len += bytes;
    } catch (const std::exception& e) {
        // Resets len before the error is raised, so no half-filled block counts as filled.
        len = 0;
        RaisePackError(dataSet, e);
    }
}

void tEcrPrgTecDescribed::takePartBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // Blocks outside the data range carry no parts.
    if (BlockNo < FirstDataBlk() || BlockNo > LastDataBlk())
        return;
    StartRecvBlock();
    const auto parts = m_row->BlockRecords;
    // Counts from block 1, so block 1 holds part 0.
    const size_t part = size_t(BlockNo - 1) % parts.size();
    const PrgFraming& framing = Framing();
    // The first block has its own header size.
    const int header = BlockNo == 1 ? framing.FirstHeader : framing.Header;
    const int n = tEcrFnct::RecsInThisBlock(BlockLen - BlkExtraBytes() - header - framing.Trailer,
                                            parts[part].Bytes, parts[part].RecvCap);
    // A block with no room for this part's record is skipped.
    if (n == 0)
        return;
    const int at = header + RecOffset();
    int from = 0;
    for (size_t k = 0; k < part; ++k)
        from += parts[k].Bytes;
    TEcrBlockBuf::Check(at, parts[part].Bytes);
    // The part buffer lives across blocks, because the row's record is put together over several
    // receives.
    if (!m_parts)
        m_parts = std::make_unique<TEcrBlockBuf>();
    // A new row starts on part 0, so no bytes of the previous row remain.
    if (part == 0)
        m_parts->Clear();
    // Only the part's first record has a place in the row.
    std::memcpy(m_parts->Data() + from, buf.Data() + at, size_t(parts[part].Bytes));
    // Part 0 appends a new row, and later parts edit the last row. An empty table on a later part
    // means the row's earlier parts never arrived: they are zeroed and a row is appended.
    if (part == 0) {
        table.Append();
    } else if (table.IsEmpty()) {
        std::memset(m_parts->Data(), 0, size_t(from));
        table.Append();
    } else {
        table.Last();
        table.Edit();
    }
    int16_t pos = 0;
    // Reads the whole assembled record on every part, so the row's columns fill in as the parts
    // arrive.
    BufToRec(table, *m_parts, 0, pos);
    table.Post();
}

bool PrgRowsFixed(const tEcrPrg* program)
{
    const auto* described = dynamic_cast<const tEcrPrgTecDescribed*>(program);
    // True only for described programs whose load updates rows by number; any other program gives
    // false.
    return described && described->Row().Load == PrgLoad::UpdateByNumber;
}

QString tEcrPrgTecDescribed::OutOfRangeMessage(const QString& column, const QString& label) const
{
    // Matches the column name without regard to case; an unknown column or a row not laid out gets
    // the message without a range.
    if (m_row->LaidOut()) {
        const auto fields = m_row->Fields;
        for (size_t i = 0; i < fields.size(); ++i)
            if (QLatin1String(fields[i].Name).compare(column, Qt::CaseInsensitive) == 0)
                return PrgOutOfRangeMessage(label, fields[i], *m_plan->Codecs[i]);
    }
    return label + QStringLiteral(" is out of the register's range.");
}

std::optional<QString> tEcrPrgTecDescribed::RefusedValue(TableCursor& row, const QString& column)
{
    if (!m_row->LaidOut())
        return std::nullopt;
    const auto fields = m_row->Fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        const PrgField& f = fields[i];
        if (QLatin1String(f.Name).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const PrgCodec& codec = *m_plan->Codecs[i];
        // Fields that take no bytes of the record hold nothing that could be refused.
        if (PrgFieldBytes(f, codec) == 0)
            continue;
        // A scratch buffer, so the test write changes nothing the send will use.
        TEcrBlockBuf buf;
        const PrgFieldIO io{buf, 0, f, row.FieldByName(QLatin1String(f.Name)), row, *this};
        const QString chars = codec.Unheld ? codec.Unheld(io) : QString();
        // Write is run only to see whether it throws; any exception counts as a refusal.
        try {
            codec.Write(io);
        } catch (const std::exception&) {
            return chars; // the characters it has no code for, else out of range
        }
        if (!chars.isEmpty())
            return chars;
    }
    // nullopt means the value is accepted, while an empty string means it was refused as out of
    // range.
    return std::nullopt;
}
