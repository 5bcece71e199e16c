/*
 * Provides the field codecs for TEC program records. Text maps to and from code page 1252 using a
 * 32-entry table for 0x80 to 0x9F. Numbers are stored as BCD (delegated), as ASCII decimal, or as
 * a one-byte leading-digit and digit-count amount. Flags and bit groups live inside a two-digit
 * ASCII number, so BitsToBuf reads the field through BinNumFromBuf, changes the bits and writes
 * back through BinNumToBuf.
 */
#include "TecPrgCodec.h"

namespace TecPrgCodecUnit {
// The code page's characters of the bytes 0x80 to 0x9F; 0 where it has none
// (those bytes stand for the control character of their own value).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QChar charOf(uint8_t b)
{
    // Bytes outside 0x80 to 0x9F, and table slots holding 0, map to the code point of the same
    // value.
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80])
        return QChar(kHigh[b - 0x80]);
    return QChar(b);
}

// The amount limit byte: the leading digit less 1, then the digit count; the
// digit as it stands or rounded half to even (10 then stands after 9).
void writeExpNum(TEcrBlockBuf& buf, int pos, int64_t value, bool rounded)
{
    TEcrBlockBuf::Check(pos, 1);
    if (value < 0)
        throw ERangeError();
    if (value == 0) {
        buf[pos] = 0;
        return;
    }
    int digits = 1;
    int64_t unit = 1; // 10^(digits - 1)
    for (int64_t v = value; v >= 10; v /= 10) {
        ++digits;
        unit *= 10;
    }
    // The truncating writer's values end at 900000000; the rounded one takes
    // every digit count its low nibble can say.
    if (digits > (rounded ? 15 : 9))
        throw ERangeError();
    int64_t lead = value / unit;
    const int64_t rest = value % unit;
    // A tie rounds only an odd lead upward. 2500 keeps lead 2 (0x14), while 95000 makes lead 10,
    // giving 9*16+5 (0x95).
    if (rounded && (2 * rest > unit || (2 * rest == unit && lead % 2 == 1)))
        ++lead;
    buf[pos] = uint8_t((lead - 1) * 16 + digits);
}
} // namespace TecPrgCodecUnit

namespace TecPrgCodec {

int Cp1252Byte(char32_t c)
{
    using TecPrgCodecUnit::kHigh;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    // A byte in this range passes as itself only when the code page leaves it undefined. Otherwise
    // the byte stands for another character, so the control character is refused.
    if (c >= 0x80 && c < 0xA0)
        return kHigh[c - 0x80] ? -1 : int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

QString CharsWithout(const QString& text, int (*codeOf)(char32_t))
{
    QString chars;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is decoded to one code point, tested once and kept as both units. The
        // increment below then skips the low half. A lone surrogate is tested as its own unit.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : char32_t(text.at(i).unicode());
        const QString one = text.mid(i, pair ? 2 : 1);
        if (codeOf(c) < 0 && !chars.contains(one))
            chars += one;
        i += pair ? 1 : 0;
    }
    return chars;
}

QString UnheldChars(const QString& text)
{
    return CharsWithout(text, Cp1252Byte);
}

int64_t BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned)
{
    return UnpackBcd(buf, pos, len, isSigned);
}

void BcdNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned, int64_t value)
{
    if (!isSigned && value < 0)
        throw ERangeError();
    PackBcd(buf, pos, len, isSigned, value);
}

int64_t BinNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len)
{
    TEcrBlockBuf::Check(pos, len);
    int64_t v = 0;
    for (int i = 0; i < len; ++i) {
        const uint8_t c = buf[pos + i];
        // Non-digits count as 0, so "1A" reads 10.
        v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return v;
}

void BinNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, int64_t value)
{
    TEcrBlockBuf::Check(pos, len);
    const QByteArray text = QByteArray::number(qlonglong(value));
    // For example, 5 in a 3-byte field is written as "005", while 1000 is refused.
    if (value < 0 || text.size() > len)
        throw ERangeError();
    const int pad = len - int(text.size());
    for (int i = 0; i < len; ++i)
        buf[pos + i] = i < pad ? '0' : uint8_t(text[i - pad]);
}

int64_t ExpNumFromBuf(const TEcrBlockBuf& buf, int pos)
{
    const uint8_t b = buf[pos];
    if (b == 0)
        return 0;
    const int h = b >> 4, d = b & 0x0F;
    // A zero digit count rounds (h+1)/10 half to even. h=4 reads 0, h=5 reads 1 and h=9 reads 1.
    if (d == 0) { // (h + 1) / 10, rounded half to even
        const int q = (h + 1) / 10, rem = (h + 1) % 10;
        return rem > 5 || (rem == 5 && (q & 1)) ? q + 1 : q;
    }
    int64_t v = h + 1;
    // 0x43 reads (4+1)*10*10, which is 500.
    for (int i = 1; i < d; ++i)
        v *= 10;
    return v;
}

void ExpNumToBuf(TEcrBlockBuf& buf, int pos, int64_t value)
{
    TecPrgCodecUnit::writeExpNum(buf, pos, value, false);
}

void ExpNumRoundedToBuf(TEcrBlockBuf& buf, int pos, int64_t value)
{
    TecPrgCodecUnit::writeExpNum(buf, pos, value, true);
}

void StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s)
{
    TEcrBlockBuf::Check(pos, len);
    s.clear();
    s.reserve(len);
    for (int i = 0; i < len; ++i) {
        const uint8_t b = buf[pos + i];
        // All len bytes are kept, so trailing padding spaces stay in the string.
        s.append(b == 0x0E ? QChar('~') : TecPrgCodecUnit::charOf(b));
    }
}

void StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s)
{
    TEcrBlockBuf::Check(pos, len);
    for (int i = 0; i < len; ++i) {
        // Each UTF-16 unit is converted on its own. Past the text's end a space is written, and a
        // unit with no byte becomes '?'.
        int b = i < s.size() ? Cp1252Byte(s.at(i).unicode()) : ' ';
        if (b < 0)
            b = '?';
        buf[pos + i] = b == '~' ? 0x0E : uint8_t(b);
    }
}

bool BoolFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t bit)
{
    if (bit > 7)
        throw ERangeError();
    return (buf[pos] >> bit) & 1;
}

void BoolToBuf(TEcrBlockBuf& buf, int pos, uint8_t bit, bool value)
{
    if (bit > 7)
        throw ERangeError();
    if (!value)
        return;
    // The bit's weight is added rather than ORed in, so a byte whose sum would exceed 255 is
    // refused.
    const int sum = buf[pos] + (1 << bit);
    if (sum > 255)
        throw ERangeError();
    buf[pos] = uint8_t(sum);
}

int BitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count)
{
    if (count == 0)
        return 0;
    if (firstBit > 7 || firstBit + count - 1 > 7)
        throw ERangeError();
    // The field is read as a decimal number. "13" is 13, or 1101 in binary, so firstBit 2 with
    // count 2 yields 3.
    const int x = int(BinNumFromBuf(buf, pos, 2));
    return (x >> firstBit) & ((1 << count) - 1);
}

void BitsToBuf(TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count, int value)
{
    // The position is checked before the zero-count shortcut, so a bad position is still reported.
    TEcrBlockBuf::Check(pos, 2);
    if (count == 0)
        return;
    if (firstBit > 7 || firstBit + count - 1 > 7 || value < 0 || (int64_t(value) << firstBit) > 255)
        throw ERangeError();
    const int mask = ((1 << count) - 1) << firstBit;
    const int x = (int(BinNumFromBuf(buf, pos, 2)) & ~mask) | ((value << firstBit) & mask);
    // The result must still fit two decimal digits. "05" with firstBit 4, count 2 and value 3
    // becomes 53, but a result above 99 is refused.
    if (x > 99)
        throw ERangeError();
    BinNumToBuf(buf, pos, 2, x);
}

} // namespace TecPrgCodec
