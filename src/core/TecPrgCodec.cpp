#include "TecPrgCodec.h"

namespace TecPrgCodec {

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
        v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return v;
}

void BinNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, int64_t value)
{
    TEcrBlockBuf::Check(pos, len);
    const QByteArray text = QByteArray::number(qlonglong(value));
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
    if (d == 0) { // (h + 1) / 10, rounded half to even
        const int q = (h + 1) / 10, rem = (h + 1) % 10;
        return rem > 5 || (rem == 5 && (q & 1)) ? q + 1 : q;
    }
    int64_t v = h + 1;
    for (int i = 1; i < d; ++i)
        v *= 10;
    return v;
}

void ExpNumToBuf(TEcrBlockBuf& buf, int pos, int64_t value)
{
    TEcrBlockBuf::Check(pos, 1);
    if (value < 0)
        throw ERangeError();
    if (value == 0) {
        buf[pos] = 0;
        return;
    }
    const QByteArray text = QByteArray::number(qlonglong(value));
    if (text.size() > 9)
        throw ERangeError();
    buf[pos] = uint8_t((text[0] - '0' - 1) * 16 + text.size());
}

void StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s)
{
    TEcrBlockBuf::Check(pos, len);
    s.clear();
    s.reserve(len);
    for (int i = 0; i < len; ++i) {
        const uint8_t b = buf[pos + i];
        s.append(b == 0x0E ? QChar('~') : QChar(b));
    }
}

void StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s)
{
    TEcrBlockBuf::Check(pos, len);
    const QByteArray bytes = BytesFromStr(s);
    for (int i = 0; i < len; ++i) {
        uint8_t b = i < bytes.size() ? uint8_t(bytes[i]) : ' ';
        buf[pos + i] = b == '~' ? 0x0E : b;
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
    const int x = int(BinNumFromBuf(buf, pos, 2));
    return (x >> firstBit) & ((1 << count) - 1);
}

void BitsToBuf(TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count, int value)
{
    TEcrBlockBuf::Check(pos, 2);
    if (count == 0)
        return;
    if (firstBit > 7 || firstBit + count - 1 > 7 || value < 0 || (int64_t(value) << firstBit) > 255)
        throw ERangeError();
    const int mask = ((1 << count) - 1) << firstBit;
    const int x = (int(BinNumFromBuf(buf, pos, 2)) & ~mask) | ((value << firstBit) & mask);
    if (x > 99)
        throw ERangeError();
    BinNumToBuf(buf, pos, 2, x);
}

} // namespace TecPrgCodec
