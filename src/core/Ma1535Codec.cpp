/*
 * Reads and writes the register's numeric fields inside a block buffer: packed BCD and ASCII-digit
 * report values, and the PLU stock field with its sign digit. Each function checks the field's
 * position and length with TEcrBlockBuf::Check before touching a byte. A two-byte FF FF field
 * means 65535 in both directions.
 */
#include "Ma1535Codec.h"

namespace Ma1535Codec {

int64_t BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned)
{
    TEcrBlockBuf::Check(pos, len);
    if (len == 2 && buf[pos] == 0xFF && buf[pos + 1] == 0xFF)
        return 65535;
    int64_t v = 0;
    for (int i = 0; i < len; ++i) {
        const uint8_t b = buf[pos + i];
        // In a signed field, a first byte whose high nibble is 1 contributes only its low nibble:
        // bytes 15 20 give 5, then (5*10+2)*10+0 = 520.
        if (isSigned && i == 0 && (b >> 4) == 1)
            v = b & 0x0F;
        else
            v = (v * 10 + (b >> 4)) * 10 + (b & 0x0F);
    }
    // The sign is not in the field at all but in the low nibble of the byte just before pos.
    return isSigned && (buf[pos - 1] & 0x0F) == 1 ? -v : v;
}

int64_t DigitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len)
{
    TEcrBlockBuf::Check(pos, len);
    int64_t v = 0;
    for (int i = 0; i < len; ++i) {
        const char c = char(buf[pos + i]);
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        // Each character adds exactly one decimal place even when it is worth 10 to 15, so a high
        // value carries into the place above.
        v = v * 10 + digit;
    }
    return v;
}

int64_t StockFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned)
{
    TEcrBlockBuf::Check(pos, len);
    if (len == 2 && buf[pos] == 0xFF && buf[pos + 1] == 0xFF)
        return 65535;
    const bool negative = isSigned && len > 0 && (buf[pos] >> 4) == 1;
    int64_t v = 0;
    for (int i = 0; i < len; ++i) {
        const uint8_t b = buf[pos + i];
        // When negative, the leading sign nibble counts as 0: 10 00 55 00 gives 5500, returned as
        // -5500.
        v = (v * 10 + (i == 0 && negative ? 0 : b >> 4)) * 10 + (b & 0x0F);
    }
    return negative ? -v : v;
}

void StockToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, int64_t value)
{
    TEcrBlockBuf::Check(pos, len);
    if (len == 2 && value == 65535) {
        buf[pos] = 0xFF;
        buf[pos + 1] = 0xFF;
        return;
    }
    if (len == 0 || len > 9)
        throw ERangeError();
    int64_t top = 1; // 10^(2 len - 1)
    for (int i = 1; i < 2 * len; ++i)
        top *= 10;
    const int64_t magnitude = value < 0 ? -value : value;
    // A negative value gives its first digit to the sign.
    if (magnitude >= (value < 0 ? top : 10 * top))
        throw ERangeError();
    // Adding top puts the sign digit 1 in front of the magnitude: -5500 in 4 bytes is 10000000 +
    // 5500 = 10005500.
    int64_t v = value < 0 ? top + magnitude : magnitude;
    // Digits are taken from the right, two per byte, with the more significant digit in the high
    // nibble.
    for (int i = len - 1; i >= 0; --i) {
        const int lo = int(v % 10);
        v /= 10;
        const int hi = int(v % 10);
        v /= 10;
        buf[pos + i] = uint8_t(hi << 4 | lo);
    }
}

} // namespace Ma1535Codec
