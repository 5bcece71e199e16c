/*
 * Reads and writes the fields of a register record through named codecs kept in one process-wide
 * registry. RegisterPrgCodec copies each codec into the registry, and FindPrgCodec or PrgCodecOf
 * look it up by name. A codec's Read and Write get a PrgFieldIO that bundles the buffer, the
 * field's offset, the column and the program. Number and SetNumber move numeric values between the
 * column and the record's integer form, and scaledDecimal does the decimal rounding. Range,
 * PrgRangeText and PrgOutOfRangeMessage turn a codec's limits into the text of a message.
 */
#include "PrgCodec.h"

#include "EcrPrgTecDm.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"

#include <QHash>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>

namespace PrgCodecUnit {

struct Registry {
    // A deque never moves its elements when emplace_back adds one, so the pointers that byName
    // holds stay valid as more codecs register.
    std::deque<PrgCodec> codecs; // stable addresses
    QHash<QByteArray, const PrgCodec*> byName;
};

Registry& registry()
{
    // Built on the first call, so the registry exists whenever the first registration happens.
    static Registry r;
    return r;
}

bool isIntegerColumn(const PrgField& f)
{
    // Only a scale of 1 on a whole-number column counts; a Long column with Scale 100 goes through
    // the decimal path.
    return f.Scale == 1 && (f.Type == FieldType::Long || f.Type == FieldType::Short || f.Type == FieldType::AutoInc);
}

// value * scale rounded half to even on the value's shortest decimal form
// (12.345 is the decimal 12.345, not the binary number just below it), for a
// scale that is a power of ten; other scales in binary.
int64_t scaledDecimal(double value, int32_t scale)
{
    // Counts the zeros of the scale: 1000 leaves s at 1 with places 3, while 250 leaves s at 25,
    // which sends the value to the binary path below.
    int places = 0;
    int32_t s = scale;
    while (s > 1 && s % 10 == 0) {
        s /= 10;
        ++places;
    }
    // Scales that are not powers of ten, infinities and NaN, and products too large for int64
    // round in binary; a result at or beyond about 9.2e18 is refused.
    if (s != 1 || !std::isfinite(value) || std::fabs(value) * scale >= 9.2e18) {
        const double v = std::nearbyint(value * scale);
        if (!(std::fabs(v) < 9.2e18))
            throw ERangeError();
        return int64_t(v);
    }
    // Away from a half the binary product rounds as the decimal does.
    const double product = value * scale;
    // The fast path applies when the product is below 1e9 and its fraction lies more than 1e-6
    // from one half. 12.345 * 100 gives about 1234.4999999, which is too close to a half and falls
    // through.
    if (std::fabs(product) < 1e9 && std::fabs(std::fabs(product - std::trunc(product)) - 0.5) > 1e-6)
        return int64_t(std::nearbyint(product));
    char text[64];
    // Shortest round-trip scientific text, for example "1.2345e+01" for 12.345, whose digits are
    // exactly the decimal the value prints as.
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
    // For 12.345 at scale 100, digits is "12345" and exp10 is 1 - 4 + 2 = -1, so keep is 4, whole
    // becomes 1234 and rest is "5".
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
        // A negative keep means the value lies below the last kept place; zeros are put in front
        // so rest still starts at the first dropped digit.
        const std::string rest = keep >= 0 ? digits.substr(size_t(keep)) : std::string(size_t(-keep), '0') + digits;
        const char first = rest.empty() ? '0' : rest.front();
        // Any nonzero digit after the first dropped one puts the value above the half.
        const bool more = rest.find_first_not_of('0', 1) != std::string::npos;
        // Half to even: with rest "5" alone and 1234 even, the result stays 1234; 1235.5 would
        // round up to 1236.
        if (first > '5' || (first == '5' && (more || whole % 2 == 1)))
            ++whole;
    }
    return negative ? -whole : whole;
}

// Overflows int64 for n above 18; the callers pass twice a field's Width.
int64_t pow10(int n)
{
    int64_t v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

// Converts both limits to the column's form, so a scaled column gets doubles: at Scale 100, 9999
// becomes 99.99.
void numberRange(const PrgField& f, int64_t largest, int64_t smallest, QVariant& hi, QVariant& lo)
{
    hi = PrgColumnValue(f, largest);
    lo = PrgColumnValue(f, smallest);
}

// ---- the generic codecs -------------------------------------------------------------

void readPosition(const PrgFieldIO& io)
{
    // The column gets the program's RecvNumber() less the field's Arg; nothing of the record is
    // read.
    io.Column.SetAsInteger(io.Prg.RecvNumber() - io.Field.Arg);
}

void readNothing(const PrgFieldIO&) {}
void writeNothing(const PrgFieldIO&) {}

void readBcd(const PrgFieldIO& io)
{
    io.SetNumber(TecPrgCodec::BcdNumFromBuf(io.Buf, io.At, io.Field.Width, false));
}
void writeBcd(const PrgFieldIO& io)
{
    TecPrgCodec::BcdNumToBuf(io.Buf, io.At, io.Field.Width, false, io.Number());
}
void rangeBcd(const PrgField& f, QVariant& hi, QVariant& lo)
{
    // Two digits per byte, so Width 3 gives 0 to 999999.
    numberRange(f, pow10(2 * f.Width) - 1, 0, hi, lo);
}

void readSignedBcd(const PrgFieldIO& io)
{
    io.SetNumber(TecPrgCodec::BcdNumFromBuf(io.Buf, io.At, io.Field.Width, true));
}
void writeSignedBcd(const PrgFieldIO& io)
{
    TecPrgCodec::BcdNumToBuf(io.Buf, io.At, io.Field.Width, true, io.Number());
}
void rangeSignedBcd(const PrgField& f, QVariant& hi, QVariant& lo)
{
    // One nibble carries the sign, so Width 3 gives -99999 to 99999.
    numberRange(f, pow10(2 * f.Width - 1) - 1, -(pow10(2 * f.Width - 1) - 1), hi, lo);
}

void readBinNum(const PrgFieldIO& io)
{
    io.SetNumber(TecPrgCodec::BinNumFromBuf(io.Buf, io.At, io.Field.Width));
}
void writeBinNum(const PrgFieldIO& io)
{
    TecPrgCodec::BinNumToBuf(io.Buf, io.At, io.Field.Width, io.Number());
}
void rangeBinNum(const PrgField& f, QVariant& hi, QVariant& lo)
{
    // One ASCII digit per byte, so Width 4 gives 0 to 9999.
    numberRange(f, pow10(f.Width) - 1, 0, hi, lo);
}

void readExpNum(const PrgFieldIO& io)
{
    io.SetNumber(TecPrgCodec::ExpNumFromBuf(io.Buf, io.At));
}
void writeExpNum(const PrgFieldIO& io)
{
    TecPrgCodec::ExpNumToBuf(io.Buf, io.At, io.Number());
}
void rangeExpNum(const PrgField& f, QVariant& hi, QVariant& lo)
{
    numberRange(f, 900000000, 0, hi, lo);
}

void readText(const PrgFieldIO& io)
{
    QString s;
    TecPrgCodec::StrFromBuf(io.Buf, io.At, io.Field.Width, s);
    io.Column.SetAsString(s);
}
void writeText(const PrgFieldIO& io)
{
    TecPrgCodec::StrToBuf(io.Buf, io.At, io.Field.Width, io.Column.AsString());
}
QString unheldText(const PrgFieldIO& io)
{
    return TecPrgCodec::UnheldChars(io.Column.AsString());
}
// A number longer than an integer holds (a card number) as the text of its
// digits: Width bytes of packed BCD, read without leading zeros ("0" for
// none); a nibble above 9 reads as its hex digit, which no write takes.
void readBcdText(const PrgFieldIO& io)
{
    // Checks that the field's bytes lie inside the buffer before any of them is read.
    TEcrBlockBuf::Check(io.At, io.Field.Width);
    QString s;
    for (int i = 0; i < io.Field.Width; ++i) {
        const uint8_t b = io.Buf[io.At + i];
        for (int n : {b >> 4, b & 0x0F})
            s += QLatin1Char(char(n < 10 ? '0' + n : 'A' + n - 10));
    }
    qsizetype lead = 0;
    // Stops one short of the end, so a field of all zeros reads as "0" and not as an empty text.
    while (lead + 1 < s.size() && s.at(lead) == QLatin1Char('0'))
        ++lead;
    io.Column.SetAsString(s.mid(lead));
}
void writeBcdText(const PrgFieldIO& io)
{
    TEcrBlockBuf::Check(io.At, io.Field.Width);
    const QString s = io.Column.AsString().trimmed();
    const int digits = 2 * io.Field.Width;
    // A text longer than the field's digits, or any character other than 0 to 9, is refused before
    // a byte is written. Surrounding spaces were already trimmed off.
    if (s.size() > digits)
        throw ERangeError();
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw ERangeError();
    // Pads on the left with zeros: Width 2 and "123" give "0123", which is written as the bytes
    // 0x01 0x23.
    const QString all = QString(digits - s.size(), QLatin1Char('0')) + s;
    for (int i = 0; i < io.Field.Width; ++i)
        io.Buf[io.At + i] = uint8_t((all.at(2 * i).unicode() - '0') << 4 | (all.at(2 * i + 1).unicode() - '0'));
}
void rangeBcdText(const PrgField& f, QVariant& hi, QVariant& lo)
{
    hi = QString(2 * f.Width, QLatin1Char('9'));
    lo = QStringLiteral("0");
}

void readFlag(const PrgFieldIO& io)
{
    io.Column.SetAsBoolean(TecPrgCodec::BoolFromBuf(io.Buf, io.At, io.Field.Arg));
}
void writeFlag(const PrgFieldIO& io)
{
    TecPrgCodec::BoolToBuf(io.Buf, io.At, io.Field.Arg, io.Column.AsBoolean());
}
uint32_t claimFlag(const PrgField& f)
{
    // A one-bit mask at bit Arg; the & 31 keeps the shift inside 32 bits.
    return 1u << (f.Arg & 31);
}
void rangeFlag(const PrgField&, QVariant& hi, QVariant& lo)
{
    hi = true;
    lo = false;
}

void readBits(const PrgFieldIO& io)
{
    io.SetNumber(TecPrgCodec::BitsFromBuf(io.Buf, io.At, io.Field.Arg, io.Field.Width));
}
void writeBits(const PrgFieldIO& io)
{
    const int64_t v = io.Number();
    // BitsToBuf takes an int, so values outside 0 to 255 are refused here first.
    if (v < 0 || v > 255)
        throw ERangeError();
    TecPrgCodec::BitsToBuf(io.Buf, io.At, io.Field.Arg, io.Field.Width, int(v));
}
uint32_t claimBits(const PrgField& f)
{
    // Width 3 at Arg 2 gives 0b111 << 2, which is 0x1C. A Width of 32 or more claims every bit and
    // skips a shift of 32, which C++ leaves undefined.
    return f.Width >= 32 ? ~0u : ((1u << f.Width) - 1) << (f.Arg & 31);
}
void rangeBits(const PrgField& f, QVariant& hi, QVariant& lo)
{
    numberRange(f, (int64_t(1) << f.Width) - 1, 0, hi, lo);
}

void readByte(const PrgFieldIO& io)
{
    io.SetNumber(io.Buf[io.At]);
}
void writeByte(const PrgFieldIO& io)
{
    const int64_t v = io.Number();
    if (v < 0 || v > 255)
        throw ERangeError();
    io.Buf[io.At] = uint8_t(v);
}
void rangeByte(const PrgField& f, QVariant& hi, QVariant& lo)
{
    numberRange(f, 255, 0, hi, lo);
}

void readDate(const PrgFieldIO& io)
{
    io.Column.SetAsDateTime(io.Prg.DateFromBuf(io.Buf, io.At, io.Field.Width, io.Field.Arg));
}
void writeDate(const PrgFieldIO& io)
{
    io.Prg.DateToBuf(io.Buf, io.At, io.Field.Width, io.Field.Arg, io.Column.AsDateTime());
}
void rangeDate(const PrgField&, QVariant& hi, QVariant& lo)
{
    hi = EncodeDate(2089, 12, 31);
    lo = EncodeDate(1990, 1, 1);
}

void readTime(const PrgFieldIO& io)
{
    io.Column.SetAsDateTime(io.Prg.TimeFromBuf(io.Buf, io.At, io.Field.Width));
}
void writeTime(const PrgFieldIO& io)
{
    io.Prg.TimeToBuf(io.Buf, io.At, io.Field.Width, io.Column.AsDateTime());
}
void rangeTime(const PrgField&, QVariant& hi, QVariant& lo)
{
    hi = EncodeTime(23, 59, 0, 0);
    lo = EncodeTime(0, 0, 0, 0);
}

const PrgChoices& choicesOf(const PrgField& f)
{
    // Throws at the field's first use when its Choices are missing or empty, because every lookup
    // below indexes Texts.
    if (!f.Choices || f.Choices->Texts.empty())
        throw EPrgRegistration(QStringLiteral("The field %1 names no texts").arg(QLatin1String(f.Name)));
    return *f.Choices;
}
void readChoice(const PrgFieldIO& io)
{
    const PrgChoices& c = choicesOf(io.Field);
    const size_t code = io.Buf[io.At];
    // A code beyond the texts reads as the text at index Other.
    io.Column.SetAsString(QLatin1String(c.Texts[code < c.Texts.size() ? code : c.Other]));
}
void writeChoice(const PrgFieldIO& io)
{
    const PrgChoices& c = choicesOf(io.Field);
    const QString text = io.Column.AsString();
    // A text that matches no entry is written as Other; with duplicate texts the first match wins.
    size_t code = c.Other;
    for (size_t i = 0; i < c.Texts.size(); ++i)
        if (text == QLatin1String(c.Texts[i])) {
            code = i;
            break;
        }
    io.Buf[io.At] = uint8_t(code);
}
void rangeChoice(const PrgField& f, QVariant& hi, QVariant& lo)
{
    const PrgChoices& c = choicesOf(f);
    // The last text is the largest and the first the smallest; PrgRangeText ignores these because
    // they are not numbers.
    hi = QString(QLatin1String(c.Texts.back()));
    lo = QString(QLatin1String(c.Texts.front()));
}

// A codec that gives no Bytes takes the field's Width. The codecs position and kept take 0 bytes
// and write nothing. Only flag and bits set Share and Claim, so several of their fields may lie on
// the same byte.
const PrgCodec kGenericCodecs[] = {
    {.Name = "position", .Bytes = 0, .Read = readPosition, .Write = writeNothing},
    {.Name = "kept", .Bytes = 0, .Read = readNothing, .Write = writeNothing},
    {.Name = "bcd", .Read = readBcd, .Write = writeBcd, .Range = rangeBcd},
    {.Name = "sbcd", .Read = readSignedBcd, .Write = writeSignedBcd, .Range = rangeSignedBcd},
    {.Name = "bcdtext", .Read = readBcdText, .Write = writeBcdText, .Range = rangeBcdText},
    {.Name = "binnum", .Read = readBinNum, .Write = writeBinNum, .Range = rangeBinNum},
    {.Name = "expnum", .Bytes = 1, .Read = readExpNum, .Write = writeExpNum, .Range = rangeExpNum},
    {.Name = "text", .Read = readText, .Write = writeText, .Unheld = unheldText, .Range = PrgTextRange},
    {.Name = "flag", .Bytes = 1, .Read = readFlag, .Write = writeFlag, .Share = "bits of a byte",
     .Claim = claimFlag, .Range = rangeFlag},
    {.Name = "bits", .Bytes = 2, .Read = readBits, .Write = writeBits, .Share = "bits of two digits",
     .Claim = claimBits, .Range = rangeBits},
    {.Name = "byte", .Bytes = 1, .Read = readByte, .Write = writeByte, .Range = rangeByte},
    {.Name = "date", .Read = readDate, .Write = writeDate, .Range = rangeDate},
    {.Name = "time", .Read = readTime, .Write = writeTime, .Range = rangeTime},
    {.Name = "choice", .Bytes = 1, .Read = readChoice, .Write = writeChoice, .Range = rangeChoice},
};

} // namespace PrgCodecUnit

int64_t PrgFieldIO::Number() const
{
    // Integer columns pass through unchanged; any other column goes through scaledDecimal, so
    // 12.345 at Scale 100 becomes 1234.
    if (PrgCodecUnit::isIntegerColumn(Field))
        return Column.AsInteger();
    return PrgCodecUnit::scaledDecimal(Column.AsFloat(), Field.Scale);
}

void PrgFieldIO::SetNumber(int64_t value) const
{
    // 1234 at Scale 100 comes back as 12.34.
    if (PrgCodecUnit::isIntegerColumn(Field))
        Column.SetAsInteger(value);
    else
        Column.SetAsFloat(double(value) / Field.Scale);
}

int64_t PrgFieldIO::NumberAt(int32_t scale) const
{
    return PrgCodecUnit::scaledDecimal(Column.AsFloat(), scale);
}

void PrgFieldIO::SetNumberAt(int64_t value, int32_t scale) const
{
    Column.SetAsFloat(double(value) / scale);
}

TableField& PrgFieldIO::Ref() const
{
    if (!Field.Ref)
        throw EPrgRegistration(QStringLiteral("The field %1 names no other column").arg(QLatin1String(Field.Name)));
    return Row.FieldByName(QLatin1String(Field.Ref));
}

void RegisterPrgCodec(const PrgCodec& codec)
{
    PrgCodecUnit::Registry& r = PrgCodecUnit::registry();
    const QByteArray name(codec.Name);
    // A second registration with the same Read and Write counts as the same codec and is ignored,
    // which lets RegisterGenericPrgCodecs run more than once.
    if (const PrgCodec* known = r.byName.value(name)) {
        if (known->Read == codec.Read && known->Write == codec.Write)
            return;
        throw EPrgRegistration(QStringLiteral("The field codec \"%1\" is registered twice").arg(QLatin1String(name)));
    }
    // The registry keeps its own copy of the codec, and byName points at that copy, not at the
    // caller's struct.
    r.byName.insert(name, &r.codecs.emplace_back(codec));
}

const PrgCodec* FindPrgCodec(PrgCodecName name)
{
    // A codec name with a null Name finds nothing.
    return name.Name ? PrgCodecUnit::registry().byName.value(QByteArray(name.Name)) : nullptr;
}

const PrgCodec& PrgCodecOf(const PrgField& field, const char* rowClass)
{
    if (const PrgCodec* c = FindPrgCodec(field.Codec))
        return *c;
    throw EPrgRegistration(QStringLiteral("The field \"%1\" of %2 names the codec \"%3\", which is not registered")
                               .arg(QLatin1String(field.Name), QLatin1String(rowClass),
                                    QLatin1String(field.Codec.Name ? field.Codec.Name : "")));
}

QString PrgRangeText(const PrgField& field, const PrgCodec& codec)
{
    if (!codec.Range)
        return {};
    QVariant largest, smallest;
    codec.Range(field, largest, smallest);
    const auto numeric = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double;
    };
    // Only numeric limits make a text, so text, bcdtext and choice codecs give an empty range.
    if (!numeric(largest) || !numeric(smallest))
        return {};
    const bool money = field.Type == FieldType::Money;
    int decimals = money ? 2 : 0;
    // Each factor of ten in the scale adds a decimal, so Scale 10000 shows 4 decimals; money
    // always shows 2.
    for (int32_t s = field.Scale; !money && s >= 10; s /= 10)
        ++decimals;
    // Amounts as the screens' own messages write them ("$9,999.99").
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const auto text = [&](const QVariant& v) {
        const double d = v.toDouble();
        if (!money)
            return QString::number(d, 'f', decimals);
        // -1234.5 becomes "-$1,234.50": the sign goes before the dollar sign and the US locale
        // groups the digits.
        return (d < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + us.toString(std::fabs(d), 'f', 2);
    };
    return text(smallest) + QStringLiteral(" to ") + text(largest);
}

QString PrgOutOfRangeMessage(const QString& subject, const PrgField& field, const PrgCodec& codec)
{
    const QString range = PrgRangeText(field, codec);
    // For example "Price (123456) is out of the register's range ($0.00 to $9,999.99).", or
    // without the brackets when there is no range.
    return subject + QStringLiteral(" is out of the register's range") +
           (range.isEmpty() ? QString() : QStringLiteral(" (") + range + QLatin1Char(')')) + QLatin1Char('.');
}

void PrgTextRange(const PrgField& field, QVariant& largest, QVariant& smallest)
{
    largest = QString(field.Width, QLatin1Char('~'));
    smallest = QString(field.Width, QLatin1Char('A'));
}

QVariant PrgColumnValue(const PrgField& field, int64_t number)
{
    // Money and Number columns get a double even at scale 1, because they keep non-integer values.
    if (field.Scale == 1 && field.Type != FieldType::Money && field.Type != FieldType::Number)
        return QVariant::fromValue<qint64>(number);
    return double(number) / field.Scale;
}

int PrgFieldBytes(const PrgField& field, const PrgCodec& codec)
{
    return codec.Bytes == PrgCodec::kFieldWidth ? field.Width : codec.Bytes;
}

void RegisterGenericPrgCodecs()
{
    for (const PrgCodec& c : PrgCodecUnit::kGenericCodecs)
        RegisterPrgCodec(c);
}
