/*
 * Checks the codecs that read and write fields at an offset in a TEcrBlockBuf: packed decimal with
 * an optional sign nibble, zero-padded ASCII digits, a one-byte amount made of a leading digit and
 * a digit count, space-padded text, and single bits or bit groups held in two ASCII digits. Each
 * writer is checked against its reader on the same bytes. Writes that do not fit throw
 * ERangeError, and for the ASCII digits and the bit groups the tests also check that a failing
 * write leaves the buffer as it was.
 */
#include "TecPrgCodec.h"
#include "BlockBufBytes.h"

#include <gtest/gtest.h>

using namespace TecPrgCodec;

namespace {

// Each case gives the bytes in hex, whether the field is signed, the value read, and whether
// writing that value gives the same bytes again.
TEST(TecPrgCodec, BcdNumbers)
{
    const struct {
        const char* hex;
        bool isSigned;
        int64_t value;
        bool writesBack;
    } cases[] = {
        {"42", false, 42, true},  {"a5", false, 105, false}, {"ff", false, 165, false},
        {"005d", true, -5, true}, {"012c", true, 12, true},  {"012d", true, -12, true},
        {"012f", true, 12, false}, {"025d", true, -25, true}, {"007c", true, 7, true},
        {"ffff", false, 16665, false}, // no 65535 rule here
    };
    // Digits above 9 still count at their place: a5 is 10 tens and 5, which is 105, and ffff is 15
    // thousands, hundreds, tens and ones, which is 16665. Signed fields keep the sign in the last
    // nibble, c for plus and d for minus, so 025d reads -25, and 012f reads 12 but writes back
    // with c.
    for (const auto& c : cases) {
        const QByteArray b = QByteArray::fromHex(c.hex);
        TEcrBlockBuf buf(b);
        EXPECT_EQ(BcdNumFromBuf(buf, 0, uint8_t(b.size()), c.isSigned), c.value) << c.hex;
        if (c.writesBack) {
            TEcrBlockBuf out;
            BcdNumToBuf(out, 0, uint8_t(b.size()), c.isSigned, c.value);
            EXPECT_EQ(BufBytes(out, 0, int(b.size())), b) << c.hex;
        }
    }
    // One unsigned byte holds 0 to 99, and two signed bytes hold three digits plus the sign, so
    // -1000 is out of range.
    TEcrBlockBuf buf;
    EXPECT_THROW(BcdNumToBuf(buf, 0, 1, false, -1), ERangeError);
    EXPECT_THROW(BcdNumToBuf(buf, 0, 1, false, 100), ERangeError);
    EXPECT_THROW(BcdNumToBuf(buf, 0, 2, true, -1000), ERangeError);
}

TEST(TecPrgCodec, AsciiDigits)
{
    TEcrBlockBuf buf;
    buf[4] = 'x';
    // Writes 42 as four zero-padded ASCII digits and leaves the byte after the field alone.
    BinNumToBuf(buf, 0, 4, 42);
    EXPECT_EQ(BufBytes(buf, 0, 5), QByteArray("0042x"));
    EXPECT_EQ(BinNumFromBuf(buf, 0, 4), 42);

    TEcrBlockBuf spaced(QByteArray("  42"));
    EXPECT_EQ(BinNumFromBuf(spaced, 0, 4), 42);
    // Spaces and other non-digits read as zeros, so 1, a, 2 and a space give 1020.
    TEcrBlockBuf mixed(QByteArray("1a2 "));
    EXPECT_EQ(BinNumFromBuf(mixed, 0, 4), 1020);

    BinNumToBuf(buf, 0, 4, 0);
    EXPECT_EQ(BufBytes(buf, 0, 4), QByteArray("0000"));
    BinNumToBuf(buf, 0, 4, 9999);
    EXPECT_EQ(BufBytes(buf, 0, 4), QByteArray("9999"));
    // Only 0 to 9999 fit four digits, and the failing writes leave the earlier 9999 in place.
    EXPECT_THROW(BinNumToBuf(buf, 0, 4, 10000), ERangeError);
    EXPECT_THROW(BinNumToBuf(buf, 0, 4, -1), ERangeError);
    EXPECT_EQ(BufBytes(buf, 0, 5), QByteArray("9999x"));
}

TEST(TecPrgCodec, OneByteAmountLimits)
{
    const struct {
        int64_t value;
        uint8_t byte;
        int64_t readBack;
    } cases[] = {
        {0, 0x00, 0}, {1, 0x01, 1}, {50, 0x42, 50}, {999, 0x83, 900}, {567, 0x43, 500},
        {100, 0x03, 100}, {9900, 0x84, 9000}, {900000000, 0x89, 900000000},
    };
    // In these cases the high nibble is the leading digit less one and the low nibble is the digit
    // count, so 0x42 is 5 in two digits, which is 50. Only the leading digit is kept, so 999 reads
    // back as 900 and 567 as 500.
    for (const auto& c : cases) {
        TEcrBlockBuf buf;
        ExpNumToBuf(buf, 0, c.value);
        EXPECT_EQ(buf[0], c.byte) << c.value;
        EXPECT_EQ(ExpNumFromBuf(buf, 0), c.readBack) << c.value;
    }
    TEcrBlockBuf buf;
    EXPECT_THROW(ExpNumToBuf(buf, 0, 1000000000), ERangeError);
    EXPECT_THROW(ExpNumToBuf(buf, 0, -5), ERangeError);
    // The rounded writer takes up to 15 digits.
    ExpNumRoundedToBuf(buf, 0, 2000000000);
    EXPECT_EQ(buf[0], 0x1A);
    EXPECT_EQ(ExpNumFromBuf(buf, 0), 2000000000);
    ExpNumRoundedToBuf(buf, 0, 999999999999999);
    EXPECT_EQ(buf[0], 0x9F);
    EXPECT_EQ(ExpNumFromBuf(buf, 0), 1000000000000000);
    EXPECT_THROW(ExpNumRoundedToBuf(buf, 0, 1000000000000000), ERangeError);
    EXPECT_THROW(ExpNumRoundedToBuf(buf, 0, -5), ERangeError);
    // A digit count of 0 scales by a tenth, rounded half to even.
    const struct {
        uint8_t byte;
        int64_t value;
    } tenths[] = {{0x30, 0}, {0x40, 0}, {0x50, 1}, {0xE0, 2}, {0xF0, 2}, {0x90, 1}};
    // Here the value is the leading digit over ten, rounded half to even: 0x40 is 0.5 and gives 0,
    // and 0xE0 is 1.5 and gives 2.
    for (const auto& t : tenths) {
        TEcrBlockBuf b;
        b[0] = t.byte;
        EXPECT_EQ(ExpNumFromBuf(b, 0), t.value) << int(t.byte);
    }
}

TEST(TecPrgCodec, Text)
{
    TEcrBlockBuf buf;
    // The tilde is written as 0x0e and reads back as a tilde. The field is padded with spaces to
    // six bytes, and byte 6 stays zero.
    StrToBuf(buf, 0, 6, QStringLiteral("A~B"));
    EXPECT_EQ(BufBytes(buf, 0, 7).toHex(), QByteArray("410e4220202000"));
    QString s;
    StrFromBuf(buf, 0, 6, s);
    EXPECT_EQ(s, "A~B   ");
    // Text longer than the field is cut to six bytes.
    StrToBuf(buf, 0, 6, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(BufBytes(buf, 0, 7), QByteArray("ABCDEF\0", 7));
    TEcrBlockBuf zeros(QByteArray("A\0B", 3));
    StrFromBuf(zeros, 0, 3, s);
    EXPECT_EQ(s, QString::fromLatin1("A\0B", 3)); // all bytes, zero bytes included
}

TEST(TecPrgCodec, FlagsAndTwoDigitBitGroups)
{
    TEcrBlockBuf buf;
    // Setting bit 7 of byte 0 gives 0x80.
    BoolToBuf(buf, 0, 7, true);
    EXPECT_EQ(buf[0], 0x80);
    BoolToBuf(buf, 1, 3, false);
    EXPECT_EQ(buf[1], 0x00);
    EXPECT_TRUE(BoolFromBuf(buf, 0, 7));

    // A bit group lives in two ASCII digits: 05 is 5, binary 101, so bits 0 and 1 read 1, and bit
    // 2 reads 1.
    TEcrBlockBuf g(QByteArray("05"));
    EXPECT_EQ(BitsFromBuf(g, 0, 0, 2), 1);
    EXPECT_EQ(BitsFromBuf(g, 0, 2, 1), 1);
    // Setting bits 1 and 2 to 3 turns 5 into 7, which is written back as 07.
    BitsToBuf(g, 0, 1, 2, 3);
    EXPECT_EQ(BufBytes(g, 0, 2), QByteArray("07"));
    EXPECT_THROW(BitsToBuf(g, 0, 6, 2, 3), ERangeError); // 07 with bits 6..7 set is over 99
    EXPECT_EQ(BufBytes(g, 0, 2), QByteArray("07"));
    // A 4 does not fit in two bits.
    EXPECT_THROW(BitsToBuf(g, 0, 6, 2, 4), ERangeError);
}

} // namespace
