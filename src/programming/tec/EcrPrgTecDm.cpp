#include "EcrPrgTecDm.h"

#include "EcrTecUnit.h"
#include "ObjPerst.h"
#include "TableCursor.h"
#include "TableDefs.h"
#include "TecPrgCodec.h"
#include "TecPrgDesc.h"

#include <QFile>
#include <QHash>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <deque>

namespace EcrPrgTecDm {
// Framing bytes RecsInThisBlock takes off a block: the header of a later
// block (23) and the trailer (3).
constexpr int32_t kBlockFraming = 26;
// Where the records start in the first block of a program and in the others.
constexpr int kFirstBlockHeader = 29;
constexpr int kBlockHeader = 23;
// The first block's header is this much longer than the others'.
constexpr int32_t kFirstBlockExtra = kFirstBlockHeader - kBlockHeader;
} // namespace EcrPrgTecDm

// ---- tEcrPrgTec -----------------------------------------------------------

uint16_t tEcrPrgTec::RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const
{
    return tEcrPrg::RecsInThisBlock(len - EcrPrgTecDm::kBlockFraming, recSize, maxRecs);
}

int64_t tEcrPrgTec::BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned) const
{
    return TecPrgCodec::BcdNumFromBuf(buf, pos, len, isSigned);
}

void tEcrPrgTec::BcdNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned, int64_t value) const
{
    TecPrgCodec::BcdNumToBuf(buf, pos, len, isSigned, value);
}

int tEcrPrgTec::BitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count) const
{
    return TecPrgCodec::BitsFromBuf(buf, pos, firstBit, count);
}

void tEcrPrgTec::BitsToBuf(TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count, int value) const
{
    TecPrgCodec::BitsToBuf(buf, pos, firstBit, count, value);
}

bool tEcrPrgTec::BoolFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t bit) const
{
    return TecPrgCodec::BoolFromBuf(buf, pos, bit);
}

void tEcrPrgTec::BoolToBuf(TEcrBlockBuf& buf, int pos, uint8_t bit, bool value) const
{
    TecPrgCodec::BoolToBuf(buf, pos, bit, value);
}

void tEcrPrgTec::StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s) const
{
    TecPrgCodec::StrFromBuf(buf, pos, len, s);
}

void tEcrPrgTec::StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s) const
{
    TecPrgCodec::StrToBuf(buf, pos, len, s);
}

int64_t tEcrPrgTec::BinNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len) const
{
    return TecPrgCodec::BinNumFromBuf(buf, pos, len);
}

void tEcrPrgTec::BinNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, int64_t value) const
{
    TecPrgCodec::BinNumToBuf(buf, pos, len, value);
}

int64_t tEcrPrgTec::ExpNumFromBuf(const TEcrBlockBuf& buf, int pos) const
{
    return TecPrgCodec::ExpNumFromBuf(buf, pos);
}

void tEcrPrgTec::ExpNumToBuf(TEcrBlockBuf& buf, int pos, int64_t value) const
{
    TecPrgCodec::ExpNumToBuf(buf, pos, value);
}

int16_t tEcrPrgTec::MaxRecsInBlk(PrgDirection) const
{
    const auto* model = As<tEcrTec>(Owner());
    if (!model || PrgRecSize() == 0)
        return 0;
    return int16_t(model->BlkMaxBytes() / PrgRecSize());
}

void tEcrPrgTec::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    // Blocks before the first data block carry nothing of the table.
    if (FirstDataBlk() - 1 > blockNo) {
        ++blockNo;
        return;
    }
    if (FirstDataBlk() - 1 == blockNo)
        dataSet.First();
    if (dataSet.Eof()) {
        len = 0;
        return;
    }
    len = RecOffset();
    try {
        const int cap = MaxRecsInBlk(PrgDirection::Send);
        const int limit = blockNo == 0 ? cap : cap + 2;
        int i = 0;
        for (;;) {
            int16_t pos = int16_t(len + i * PrgRecSize());
            RecToBuf(buf, dataSet, int16_t(i), pos);
            ++i;
            dataSet.Next();
            // A limit of 1 or less never ends a block on the count.
            if (dataSet.Eof() || i == limit - 1)
                break;
        }
        ++blockNo;
        len += i * PrgRecSize();
    } catch (const std::exception& e) {
        // No part of a program goes to the register: the whole send is given up.
        len = 0;
        throw ETecPackError(QStringLiteral("Got Exception Converting Data, Aborting"),
                            QStringLiteral("%1, row %2: %3").arg(PrgName()).arg(dataSet.RecNo()).arg(ExceptionMessage(e)));
    }
}

void tEcrPrgTec::StartRecvBlock()
{
    if (BlockNo == FirstDataBlk())
        m_received = 0;
}

void tEcrPrgTec::TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    using namespace EcrPrgTecDm;
    if (BlockNo < FirstDataBlk() || BlockNo > LastDataBlk())
        return;
    StartRecvBlock();
    const bool first = BlockNo == 1;
    const int32_t area = BlockLen - BlkExtraBytes() - (first ? kFirstBlockExtra : 0);
    const int n = RecsInThisBlock(area, PrgRecSize(), MaxRecsInBlk(PrgDirection::Receive));
    AppendRecords(table, buf, n, (first ? kFirstBlockHeader : kBlockHeader) + RecOffset());
}

void tEcrPrgTec::AppendRecords(TableCursor& table, TEcrBlockBuf& buf, int count, int firstPos)
{
    for (int i = 0; i < count; ++i) {
        int16_t pos = int16_t(firstPos + i * PrgRecSize());
        ++m_received;
        table.Append();
        BufToRec(table, buf, int16_t(i), pos);
        table.Post();
    }
}

void tEcrPrgTec::WriteSendFile(const QString& fileName, bool isNew)
{
    if (!isNew)
        throw EInOutError(QStringLiteral("A TEC program is written to a new send file only"));
    try {
        WriteSendBlocks(fileName, true);
    } catch (const ETecPackError&) {
        // An earlier program's file of that name is no send file of this one.
        QFile::remove(fileName);
        throw;
    }
}

int32_t tEcrPrgTec::PrgRecordCount()
{
    if (!Table)
        return 0;
    if (Table->Active())
        return Table->RecordCount();
    TableCursor& t = OpenPrgTable();
    const int32_t n = t.RecordCount();
    t.Close();
    return n;
}

void tEcrPrgTec::MarkSent()
{
    LastSnt = Now();
}

// ---- described types --------------------------------------------------------

namespace EcrPrgTecDm {

struct Registry {
    std::deque<TClass> classes; // stable addresses
    std::vector<const TecPrgDesc*> types;
    QHash<QString, const TecPrgDesc*> byName;
    QHash<QString, const TClass*> forms;
};

Registry& registry()
{
    static Registry r;
    return r;
}

bool isIntegerField(const TecPrgField& f)
{
    return f.Scale == 1 && (f.Type == FieldType::Long || f.Type == FieldType::Short || f.Type == FieldType::AutoInc);
}

void setNumber(TableField& field, const TecPrgField& f, int64_t v)
{
    if (isIntegerField(f))
        field.SetAsInteger(v);
    else
        field.SetAsFloat(double(v) / f.Scale);
}

// value * scale rounded half to even on the value's shortest decimal form
// (12.345 is the decimal 12.345, not the binary number just below it), for a
// scale that is a power of ten; other scales in binary.
int64_t scaledDecimal(double value, int32_t scale)
{
    int places = 0;
    int32_t s = scale;
    while (s > 1 && s % 10 == 0) {
        s /= 10;
        ++places;
    }
    if (s != 1 || !std::isfinite(value) || std::fabs(value) * scale >= 9.2e18) {
        const double v = std::nearbyint(value * scale);
        if (!(std::fabs(v) < 9.2e18))
            throw ERangeError();
        return int64_t(v);
    }
    char text[64];
    const auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view t(text, size_t(res.ptr - text));
    const bool negative = t.front() == '-';
    const size_t e = t.find('e');
    std::string digits;
    for (char c : t.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    // value = digits * 10^exp10
    const int exp10 = std::stoi(std::string(t.substr(e + 1))) - int(digits.size() - 1) + places;
    int64_t whole = 0;
    if (exp10 >= 0) {
        for (char c : digits)
            whole = whole * 10 + (c - '0');
        for (int i = 0; i < exp10; ++i)
            whole *= 10;
    } else {
        const int keep = int(digits.size()) + exp10; // digits before the point
        for (int i = 0; i < keep; ++i)
            whole = whole * 10 + (digits[size_t(i)] - '0');
        const std::string rest = keep >= 0 ? digits.substr(size_t(keep)) : std::string(size_t(-keep), '0') + digits;
        const char first = rest.empty() ? '0' : rest.front();
        const bool more = rest.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && (more || whole % 2 == 1)))
            ++whole;
    }
    return negative ? -whole : whole;
}

// The field's value as the record's number: scaled and rounded half to even.
int64_t numberOf(const TableField& field, const TecPrgField& f)
{
    if (isIntegerField(f))
        return field.AsInteger();
    return scaledDecimal(field.AsFloat(), f.Scale);
}

void addType(const TecPrgDesc& desc, const TClass* cls, TObjectFactory factory)
{
    Registry& r = registry();
    const QString name = QLatin1String(desc.Class);
    if (r.byName.contains(name))
        return;
    r.types.push_back(&desc);
    r.byName.insert(name, &desc);
    RegisterStreamable(cls, std::move(factory), {ReadEcrPrg}, {WriteEcrPrg});
    if (!desc.LaidOut())
        MarkCatalogueType(name);
}

} // namespace EcrPrgTecDm

TClassRef PrgFormClass(const char* name)
{
    if (!name)
        return nullptr;
    EcrPrgTecDm::Registry& r = EcrPrgTecDm::registry();
    const QString key = QLatin1String(name);
    if (const TClass* known = r.forms.value(key))
        return known;
    const TClass* cls = &r.classes.emplace_back(key, TObject::StaticClass());
    r.forms.insert(key, cls);
    return cls;
}

void RegisterTecPrgTypes(std::span<const TecPrgDesc* const> types)
{
    EcrPrgTecDm::Registry& r = EcrPrgTecDm::registry();
    for (const TecPrgDesc* desc : types) {
        if (r.byName.contains(QLatin1String(desc->Class)))
            continue;
        const TClass* cls = &r.classes.emplace_back(QLatin1String(desc->Class), tEcrPrgTec::StaticClass());
        EcrPrgTecDm::addType(*desc, cls, [desc, cls] { return new tEcrPrgTecDescribed(*desc, cls); });
    }
}

void RegisterTecPrgClass(const TecPrgDesc& desc, TClassRef cls, TObject* (*make)())
{
    EcrPrgTecDm::addType(desc, cls, make);
}

std::span<const TecPrgDesc* const> TecPrgTypes()
{
    return EcrPrgTecDm::registry().types;
}

const TecPrgDesc* FindTecPrgType(const QString& className)
{
    return EcrPrgTecDm::registry().byName.value(className);
}

TClassRef tEcrPrgTecDescribed::ClassType() const
{
    return m_class ? m_class : tEcrPrgTec::ClassType();
}

QString tEcrPrgTecDescribed::PrgName() const
{
    return QLatin1String(m_desc->Name);
}

QString tEcrPrgTecDescribed::GetTecPrgCode() const
{
    return QLatin1String(m_desc->Code);
}

TClassRef tEcrPrgTecDescribed::PrintFormClass() const
{
    return PrgFormClass(m_desc->PrintForm);
}

TClassRef tEcrPrgTecDescribed::DetailFormClass() const
{
    return PrgFormClass(m_desc->DetailForm);
}

TClassRef tEcrPrgTecDescribed::MaintFormClass() const
{
    return PrgFormClass(m_desc->MaintForm);
}

QString tEcrPrgTecDescribed::NotAvailable() const
{
    return m_desc->LaidOut() ? QString() : UnavailableTypeMessage(true, PrgName(), ClassName());
}

void tEcrPrgTecDescribed::refuseUnbuilt() const
{
    if (!m_desc->LaidOut())
        throw ETypeNotAvailable(NotAvailable());
}

void tEcrPrgTecDescribed::DefineTable(TableDef& def) const
{
    refuseUnbuilt();
    for (const TecPrgField& f : m_desc->Fields)
        def.AddField(QLatin1String(f.Name), f.Type, f.Size);
    if (m_desc->Keyed)
        def.AddIndex(QString(), QLatin1String(m_desc->Fields.front().Name), IndexOption::Primary);
}

TableField& tEcrPrgTecDescribed::fieldAt(TableCursor& table, size_t i) const
{
    return m_bound == &table ? *m_fields[i] : table.FieldByName(QLatin1String(m_desc->Fields[i].Name));
}

// The table's fields, looked up once for the records of one block.
class tEcrPrgTecDescribed::BlockFields {
public:
    BlockFields(tEcrPrgTecDescribed& prg, TableCursor& table) : m_prg(prg)
    {
        prg.m_fields.clear();
        for (const TecPrgField& f : prg.m_desc->Fields)
            prg.m_fields.push_back(&table.FieldByName(QLatin1String(f.Name)));
        prg.m_bound = &table;
    }
    ~BlockFields() { m_prg.m_bound = nullptr; }
    BlockFields(const BlockFields&) = delete;
    BlockFields& operator=(const BlockFields&) = delete;

private:
    tEcrPrgTecDescribed& m_prg;
};

void tEcrPrgTecDescribed::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    using EcrPrgTecDm::setNumber;
    refuseUnbuilt();
    for (size_t i = 0; i < m_desc->Fields.size(); ++i) {
        const TecPrgField& f = m_desc->Fields[i];
        TableField& field = fieldAt(table, i);
        const int at = pos + f.Offset;
        switch (f.Codec) {
        case TecCodec::Position: field.SetAsInteger(RecvNumber()); break;
        case TecCodec::Bcd: setNumber(field, f, BcdNumFromBuf(buf, at, f.Width, false)); break;
        case TecCodec::SignedBcd: setNumber(field, f, BcdNumFromBuf(buf, at, f.Width, true)); break;
        case TecCodec::BinNum: setNumber(field, f, BinNumFromBuf(buf, at, f.Width)); break;
        case TecCodec::ExpNum: setNumber(field, f, ExpNumFromBuf(buf, at)); break;
        case TecCodec::Byte: setNumber(field, f, buf[at]); break;
        case TecCodec::Bits: setNumber(field, f, BitsFromBuf(buf, at, f.Arg, f.Width)); break;
        case TecCodec::Flag: field.SetAsBoolean(BoolFromBuf(buf, at, f.Arg)); break;
        case TecCodec::Text: {
            QString s;
            StrFromBuf(buf, at, f.Width, s);
            field.SetAsString(s);
            break;
        }
        case TecCodec::Date: field.SetAsDateTime(DateFromBuf(buf, at, f.Width, f.Arg)); break;
        case TecCodec::Time: field.SetAsDateTime(TimeFromBuf(buf, at, f.Width)); break;
        }
    }
    pos = int16_t(pos + PrgRecSize());
}

void tEcrPrgTecDescribed::RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t, int16_t& pos)
{
    using EcrPrgTecDm::numberOf;
    refuseUnbuilt();
    for (size_t i = 0; i < m_desc->Fields.size(); ++i) {
        const TecPrgField& f = m_desc->Fields[i];
        const TableField& field = fieldAt(table, i);
        const int at = pos + f.Offset;
        try {
            switch (f.Codec) {
            case TecCodec::Position: break; // the register keeps the records in table order
            case TecCodec::Bcd: BcdNumToBuf(buf, at, f.Width, false, numberOf(field, f)); break;
            case TecCodec::SignedBcd: BcdNumToBuf(buf, at, f.Width, true, numberOf(field, f)); break;
            case TecCodec::BinNum: BinNumToBuf(buf, at, f.Width, numberOf(field, f)); break;
            case TecCodec::ExpNum: ExpNumToBuf(buf, at, numberOf(field, f)); break;
            case TecCodec::Byte: {
                const int64_t v = numberOf(field, f);
                if (v < 0 || v > 255)
                    throw ERangeError();
                buf[at] = uint8_t(v);
                break;
            }
            case TecCodec::Bits: {
                const int64_t v = numberOf(field, f);
                if (v < 0 || v > 255)
                    throw ERangeError();
                BitsToBuf(buf, at, f.Arg, f.Width, int(v));
                break;
            }
            case TecCodec::Flag: BoolToBuf(buf, at, f.Arg, field.AsBoolean()); break;
            case TecCodec::Text: StrToBuf(buf, at, f.Width, field.AsString()); break;
            case TecCodec::Date: DateToBuf(buf, at, f.Width, f.Arg, field.AsDateTime()); break;
            case TecCodec::Time: TimeToBuf(buf, at, f.Width, field.AsDateTime()); break;
            }
        } catch (const Exception&) {
            // The field the register cannot take, for the send's message.
            throw ERangeError(QStringLiteral("%1 (%2) is out of the register's range.")
                                  .arg(QLatin1String(f.Name), field.AsString()));
        }
    }
    pos = int16_t(pos + PrgRecSize());
}

void tEcrPrgTecDescribed::FillDefaults(TableCursor& table)
{
    if (m_desc->DefaultRows <= 0)
        return;
    const TecPrgField& key = m_desc->Fields.front();
    for (int n = 1; n <= m_desc->DefaultRows; ++n) {
        table.Append();
        for (const TecPrgField& f : m_desc->Fields) {
            TableField& field = table.FieldByName(QLatin1String(f.Name));
            if (&f == &key)
                field.SetAsInteger(n);
            else if (f.Type == FieldType::Alpha)
                field.SetAsString(QString());
            else if (f.Type == FieldType::Logical)
                field.SetAsBoolean(false);
            else if (f.Type != FieldType::Date && f.Type != FieldType::Time)
                field.SetAsInteger(0);
        }
        table.Post();
    }
}

void tEcrPrgTecDescribed::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    refuseUnbuilt();
    if (dataSet.Active()) {
        BlockFields fields(*this, dataSet);
        tEcrPrgTec::FillSendBlock(buf, blockNo, dataSet, len);
    } else {
        tEcrPrgTec::FillSendBlock(buf, blockNo, dataSet, len);
    }
}

void tEcrPrgTecDescribed::TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    refuseUnbuilt();
    BlockFields fields(*this, table);
    tEcrPrgTec::TakeRecvBlock(table, buf);
}
