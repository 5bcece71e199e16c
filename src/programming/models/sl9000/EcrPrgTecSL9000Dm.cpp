// The SL 9000 family: its base, its field codecs, the clock and the speed
// keys (the PLU programs and the delete queue: EcrPrgTecSL9000Plu.cpp; the
// rows: EcrPrgTecSL9000Types.cpp).

#include "EcrPrgTecSL9000Dm.h"

#include "TableCursor.h"
#include "TecPrgCodec.h"

#include <algorithm>

namespace EcrPrgTecSL9000Dm {

constinit const PrgFamilyRow kSl9000{.Class = "tEcrPrgTecSL9000", .Framing = &PrgFramings::Sl9000};

// ---- "sl9000.text": the scale's text ----------------------------------------------
//
// The line carries 7 data bits: a character goes as its byte when it is
// printable ASCII; '~' is the byte 0x0E; anything else (a control character
// would end the frame early, a letter above 0x7F would lose its top bit)
// cannot be sent: the text is refused, and the packing check (a screen's, or
// the send's) names the character. Received bytes read as the TEC text codec
// reads them.

int scaleTextByte(char32_t c)
{
    return c >= 0x20 && c < 0x7F ? int(c) : -1;
}

void readScaleText(const PrgFieldIO& io)
{
    QString s;
    TecPrgCodec::StrFromBuf(io.Buf, io.At, io.Field.Width, s);
    io.Column.SetAsString(s);
}

void writeScaleText(const PrgFieldIO& io)
{
    TEcrBlockBuf::Check(io.At, io.Field.Width);
    const QList<uint> text = io.Column.AsString().toUcs4();
    for (int i = 0; i < io.Field.Width; ++i) {
        const char32_t c = i < text.size() ? char32_t(text[i]) : U' ';
        const int b = scaleTextByte(c);
        if (b < 0 && c != U'~')
            throw ERangeError();
        io.Buf[io.At + i] = c == U'~' ? 0x0E : uint8_t(b);
    }
}

QString unheldScaleText(const PrgFieldIO& io)
{
    return TecPrgCodec::CharsWithout(io.Column.AsString(), scaleTextByte);
}

// ---- "sl9000.line": an ingredient line number, 0 taken as 1 ------------------------

void readLineNumber(const PrgFieldIO& io)
{
    const int64_t n = TecPrgCodec::BinNumFromBuf(io.Buf, io.At, io.Field.Width);
    io.SetNumber(n == 0 ? 1 : n);
}

void writeLineNumber(const PrgFieldIO& io)
{
    const int64_t n = io.Number();
    TecPrgCodec::BinNumToBuf(io.Buf, io.At, io.Field.Width, n == 0 ? 1 : n);
}

void rangeLineNumber(const PrgField& f, QVariant& hi, QVariant& lo)
{
    int64_t largest = 1;
    for (int i = 0; i < f.Width; ++i)
        largest *= 10;
    hi = PrgColumnValue(f, largest - 1);
    lo = PrgColumnValue(f, 1);
}

// ---- "sl9000.discount": an amount or a percentage by the discount type -------------

// Cents for an amount (type 0), tenths for a percentage (any other type).
int32_t discountScale(const PrgFieldIO& io)
{
    return io.Ref().AsInteger() == 0 ? 100 : 10;
}

void readDiscount(const PrgFieldIO& io)
{
    io.SetNumberAt(TecPrgCodec::BinNumFromBuf(io.Buf, io.At, io.Field.Width), discountScale(io));
}

void writeDiscount(const PrgFieldIO& io)
{
    TecPrgCodec::BinNumToBuf(io.Buf, io.At, io.Field.Width, io.NumberAt(discountScale(io)));
}

// What five digits hold either way.
void rangeDiscount(const PrgField&, QVariant& hi, QVariant& lo)
{
    hi = 999.9;
    lo = 0.0;
}

// ---- "sl9000.speedkey": what a speed key calls -------------------------------------

constexpr int kSpeedKeyBytes = 6;

void readSpeedKey(const PrgFieldIO& io)
{
    TEcrBlockBuf::Check(io.At, kSpeedKeyBytes);
    const int64_t n = TecPrgCodec::BinNumFromBuf(io.Buf, io.At + 1, kSpeedKeyBytes - 1);
    switch (io.Buf[io.At]) {
    case 'D': io.SetNumber(100 + n); return;
    case 'V': io.SetNumber(500 + n); return;
    default: break;
    }
    const int64_t plu = TecPrgCodec::BinNumFromBuf(io.Buf, io.At, kSpeedKeyBytes);
    io.SetNumber(plu == 0 ? 0 : 1000 + plu);
}

void writeSpeedKey(const PrgFieldIO& io)
{
    const QByteArray r = Sl9000Programs::SpeedKeyRecord(io.Number());
    TEcrBlockBuf::Check(io.At, kSpeedKeyBytes);
    for (int i = 0; i < kSpeedKeyBytes; ++i)
        io.Buf[io.At + i] = uint8_t(r[i]);
}

void rangeSpeedKey(const PrgField& f, QVariant& hi, QVariant& lo)
{
    hi = PrgColumnValue(f, 1000 + 999999);
    lo = PrgColumnValue(f, 100);
}

const PrgCodec kCodecs[] = {
    {.Name = "sl9000.text", .Read = readScaleText, .Write = writeScaleText, .Unheld = unheldScaleText,
     .Range = PrgTextRange},
    {.Name = "sl9000.line", .Read = readLineNumber, .Write = writeLineNumber, .Range = rangeLineNumber},
    {.Name = "sl9000.discount", .Read = readDiscount, .Write = writeDiscount, .Range = rangeDiscount},
    {.Name = "sl9000.speedkey", .Bytes = kSpeedKeyBytes, .Read = readSpeedKey, .Write = writeSpeedKey,
     .Range = rangeSpeedKey},
};

const char* const kClockFields[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

// Year (four digits), month, day, hour, minute and second of a moment.
void clockValues(TDateTime at, int (&v)[6])
{
    int ms = 0;
    DecodeDate(at, v[0], v[1], v[2]);
    DecodeTime(at, v[3], v[4], v[5], ms);
}

} // namespace EcrPrgTecSL9000Dm

QByteArray Sl9000Programs::SpeedKeyRecord(int64_t code)
{
    const auto digits = [](int64_t v, int width) {
        return QByteArray::number(qlonglong(v)).rightJustified(width, '0');
    };
    if (code >= 100 && code <= 199)
        return "D" + digits(code - 100, 5);
    if (code >= 500 && code <= 539)
        return "V" + digits(code - 500, 5);
    if (code >= 1000) {
        // A PLU beyond six digits cannot be named: refused, not cut.
        if (code - 1000 > 999999)
            throw ERangeError();
        return digits(code - 1000, 6);
    }
    return QByteArray(EcrPrgTecSL9000Dm::kSpeedKeyBytes, '0');
}

// ---- the clock ------------------------------------------------------------------------

void tEcrPrgTecSL9000DateTime::RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t, int16_t& pos)
{
    int v[6];
    if (table.FieldByName(QStringLiteral("Computer")).AsInteger() == 1) {
        for (int i = 0; i < 6; ++i)
            v[i] = table.FieldByName(QLatin1String(EcrPrgTecSL9000Dm::kClockFields[i])).AsInteger();
    } else {
        EcrPrgTecSL9000Dm::clockValues(Clock(), v);
    }
    // The last two digits of the year, so no year runs into the month.
    v[0] %= 100;
    for (int i = 0; i < 6; ++i)
        TecPrgCodec::BinNumToBuf(buf, pos + 2 * i, 2, v[i]);
    pos = int16_t(pos + PrgRecSize());
}

void tEcrPrgTecSL9000DateTime::FillDefaults(TableCursor& table)
{
    int values[6];
    EcrPrgTecSL9000Dm::clockValues(Clock(), values);
    table.Append();
    for (int i = 0; i < 6; ++i)
        table.FieldByName(QLatin1String(EcrPrgTecSL9000Dm::kClockFields[i])).SetAsInteger(values[i]);
    table.Post();
}

// ---- the speed keys ---------------------------------------------------------------------

int16_t tEcrPrgTecSL9000SpeedKey::MaxRecsInBlk(PrgDirection dir) const
{
    const int16_t capacity = tEcrPrgTecDescribed::MaxRecsInBlk(dir);
    return dir == PrgDirection::Send && m_blockLimit > 0 ? std::min(capacity, m_blockLimit) : capacity;
}

void tEcrPrgTecSL9000SpeedKey::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len)
{
    // The rows in "Number" order from the first: only the first 140 are keys the scale takes.
    if (blockNo == FirstDataBlk() - 1)
        m_unsent = kSentKeys;
    if (m_unsent <= 0 && blockNo >= FirstDataBlk() - 1) {
        len = 0;
        return;
    }
    const int32_t before = blockNo;
    m_blockLimit = int16_t(m_unsent);
    struct Reset {
        int16_t& limit;
        ~Reset() { limit = 0; }
    } reset{m_blockLimit};
    tEcrPrgTecDescribed::FillSendBlock(buf, blockNo, dataSet, len);
    if (blockNo > before && len > 0)
        m_unsent -= len / PrgRecSize();
}

// ---- registration -----------------------------------------------------------------------

void RegisterSl9000Programs()
{
    RegisterGenericPrgCodecs();
    for (const PrgCodec& c : EcrPrgTecSL9000Dm::kCodecs)
        RegisterPrgCodec(c);
    RegisterPrgFamily(EcrPrgTecSL9000Dm::kSl9000);
    RegisterPrgTypes(Sl9000Programs::Types());
}
