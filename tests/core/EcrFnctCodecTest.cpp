/*
 * Checks the tEcrFnct codec against fixed byte patterns. It covers packed BCD numbers with an
 * optional sign nibble, three-byte dates in three field orders, two-byte times, bit groups and
 * flags inside one byte, fixed-width text, record counts per block, and the bounds of
 * TEcrBlockBuf. Most cases write through one method and read back through its partner, so both
 * directions are pinned by the same bytes. Bytes are given and compared as hex strings, and each
 * case streams its input so a failing row can be found.
 */
#include "EcrUnit.h"
#include "BlockBufBytes.h"

#include <gtest/gtest.h>

namespace {

// Qt's fromHex skips characters that are not hex digits, and an empty string gives an empty array,
// which the last BCD read case uses as a zero-length field.
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

tEcrFnct fn; // the codec keeps no state

struct BcdCase {
    const char* bytes;
    bool isSigned;
    int64_t value;
};

TEST(Codec, BcdReads)
{
    // For example, ffffff unsigned has six nibbles of 15, so it reads as 15 × 111111 = 1666665,
    // and 123d unsigned reads as 123 × 10 + 13 = 1243.
    const BcdCase cases[] = {
        {"001234", false, 1234},
        {"123d", true, -123},
        {"123c", true, 123},
        {"123d", false, 1243}, // the low nibble 0xD counts as 13 when unsigned
        {"5c", true, 5},
        {"5d", true, -5},
        {"5a", true, 5},       // any low nibble but D is positive
        {"ffff", false, 65535},
        {"ffff", true, 65535}, // the FF FF rule ignores the sign
        {"ffffff", false, 1666665}, // only two bytes make the rule; nibbles count as 15
        {"99999999999999", false, 99999999999999LL},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        const QByteArray b = hex(c.bytes);
        TEcrBlockBuf buf(b);
        EXPECT_EQ(fn.BcdNumFromBuf(buf, 0, uint8_t(b.size()), c.isSigned), c.value) << c.bytes;
    }
}

TEST(Codec, BcdWrites)
{
    const struct {
        int len;
        bool isSigned;
        int64_t value;
        const char* bytes;
    } cases[] = {
        {3, false, 1234, "001234"},
        {2, true, -123, "123d"},
        {2, true, 123, "123c"},
        {1, true, 5, "5c"},
        {2, false, 65535, "ffff"},
        {2, true, 65535, "ffff"},
        {3, false, 65535, "065535"},
        {2, false, -123, "0123"}, // unsigned fields store the magnitude
        {1, true, 0, "0c"},
        {7, false, 12345678901234LL, "12345678901234"},
        {6, true, -12345678901LL, "12345678901d"},
    };
    for (const auto& c : cases) {
        TEcrBlockBuf buf;
        buf[10 + c.len] = 0xAA; // the byte after the field must stay
        fn.BcdNumToBuf(buf, 10, uint8_t(c.len), c.isSigned, c.value);
        EXPECT_EQ(BufBytes(buf, 10, c.len).toHex(), QByteArray(c.bytes)) << c.value;
        EXPECT_EQ(buf[10 + c.len], 0xAA);
        // Signed fields and non-negative values read back as written, while an unsigned -123
        // stored as 0123 comes back as 123.
        EXPECT_EQ(fn.BcdNumFromBuf(buf, 10, uint8_t(c.len), c.isSigned), c.isSigned || c.value >= 0 ? c.value : -c.value);
    }
}

TEST(Codec, BcdWriterRefusesValuesThatDoNotFit)
{
    // An n-byte field holds 2n digits unsigned, or 2n − 1 digits plus a sign nibble when signed.
    // So one byte takes up to 99 or a signed single digit, two signed bytes stop at 999, and zero
    // bytes take nothing.
    const struct {
        int len;
        bool isSigned;
        int64_t value;
    } cases[] = {
        {1, false, 100}, {1, true, 10}, {1, true, -10}, {2, true, 1000}, {2, false, 10000},
        {3, false, 1000000}, {3, true, -100000}, {0, false, 1},
    };
    for (const auto& c : cases) {
        TEcrBlockBuf buf;
        // Byte 4 sits just before the field at offset 5, and bytes 5 and 6 are inside it; all
        // three must survive a refused write, so the range check has to run before any byte
        // changes.
        buf[4] = 0x11;
        buf[5] = 0x22;
        buf[6] = 0x33;
        EXPECT_THROW(fn.BcdNumToBuf(buf, 5, uint8_t(c.len), c.isSigned, c.value), ERangeError) << c.value;
        EXPECT_EQ(BufBytes(buf, 4, 3).toHex(), QByteArray("112233")) << "nothing written for " << c.value;
    }
    // The widest values that fit are accepted.
    TEcrBlockBuf buf;
    EXPECT_NO_THROW(fn.BcdNumToBuf(buf, 0, 1, false, 99));
    EXPECT_NO_THROW(fn.BcdNumToBuf(buf, 0, 2, true, -999));
    // Ten signed bytes hold 19 digits plus the sign, and INT64_MIN has 19 digits, so it is
    // accepted.
    EXPECT_NO_THROW(fn.BcdNumToBuf(buf, 0, 10, true, INT64_MIN));
}

TEST(Codec, Dates)
{
    const struct {
        const char* bytes;
        // As the cases show, layout 0 is year-month-day, 1 is month-day-year and 2 is
        // day-month-year, with each part one BCD byte.
        int layout;
        int y, m, d;
    } cases[] = {
        {"261003", 0, 2026, 10, 3},
        {"100326", 1, 2026, 10, 3},
        {"031026", 2, 2026, 10, 3},
        {"890101", 0, 2089, 1, 1},
        {"900101", 0, 1990, 1, 1},
        {"123199", 1, 1999, 12, 31},
        {"311289", 2, 2089, 12, 31},
        {"000229", 0, 2000, 2, 29},
    };
    for (const auto& c : cases) {
        TEcrBlockBuf buf(hex(c.bytes));
        // Two-digit years 00 to 89 become 20xx and 90 to 99 become 19xx, so 89 gives 2089 and 90
        // gives 1990.
        const TDateTime dt = fn.DateFromBuf(buf, 0, 3, uint8_t(c.layout));
        EXPECT_EQ(DateTimeToQDate(dt), QDate(c.y, c.m, c.d)) << c.bytes;
        TEcrBlockBuf out;
        fn.DateToBuf(out, 0, 3, uint8_t(c.layout), dt);
        EXPECT_EQ(BufBytes(out, 0, 3).toHex(), QByteArray(c.bytes));
    }
}

TEST(Codec, DateEdges)
{
    TEcrBlockBuf zero;
    // An all-zero field reads as date-time 0 instead of raising a conversion error.
    EXPECT_EQ(fn.DateFromBuf(zero, 0, 3, 0), 0.0);

    // Date-time 0 is 30 December 1899; it goes out as 99 12 30 and comes back as 1999.
    TEcrBlockBuf out;
    fn.DateToBuf(out, 0, 3, 0, 0.0);
    EXPECT_EQ(BufBytes(out, 0, 3).toHex(), QByteArray("991230"));
    EXPECT_EQ(DateTimeToQDate(fn.DateFromBuf(out, 0, 3, 0)), QDate(1999, 12, 30));

    // The cases are month 13, 30 February, month 0, 29 February in the non-leap 2027, and 32
    // January; each must raise EConvertError with exactly this text.
    for (const char* bad : {"261300", "260230", "260001", "270229", "260132"}) {
        TEcrBlockBuf buf(hex(bad));
        try {
            fn.DateFromBuf(buf, 0, 3, 0);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    // An unknown layout writes nothing.
    TEcrBlockBuf keep(hex("abcdef"));
    fn.DateToBuf(keep, 0, 3, 7, EncodeDate(2026, 1, 2));
    EXPECT_EQ(BufBytes(keep, 0, 3).toHex(), QByteArray("abcdef"));
}

TEST(Codec, Times)
{
    TEcrBlockBuf buf(hex("0930"));
    int h, m, s, ms;
    // The field is hours then minutes in BCD, so 09 30 reads as 9:30.
    DecodeTime(fn.TimeFromBuf(buf, 0, 2), h, m, s, ms);
    EXPECT_EQ(h * 100 + m, 930);

    TEcrBlockBuf out;
    // The 59 seconds are not stored, since only hours and minutes fit in the two bytes.
    fn.TimeToBuf(out, 0, 2, EncodeTime(23, 59, 59, 0));
    EXPECT_EQ(BufBytes(out, 0, 2).toHex(), QByteArray("2359"));

    for (const char* bad : {"2400", "1260"}) {
        TEcrBlockBuf b(hex(bad));
        try {
            fn.TimeFromBuf(b, 0, 2);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to time encode");
        }
    }
}

TEST(Codec, BitGroupsAndFlags)
{
    TEcrBlockBuf buf(hex("50"));
    // 0x50 is 0101 0000, so the three bits from bit 4 hold 101 and read as 5; a zero-width group
    // reads 0.
    EXPECT_EQ(fn.BitsFromBuf(buf, 0, 4, 3), 5);
    EXPECT_EQ(fn.BitsFromBuf(buf, 0, 0, 0), 0);

    const struct {
        uint8_t before;
        int first, count, value;
        uint8_t after;
    } writes[] = {
        {0xFF, 4, 3, 7, 0xFF},
        {0xFF, 4, 3, 0, 0x8F},
        {0x00, 6, 2, 3, 0xC0},
        {0x5A, 0, 0, 0, 0x5A},
        {0x00, 0, 8, 255, 0xFF},
    };
    // Each write changes only the named bits. Clearing bits 4 to 6 of 0xFF leaves 1000 1111 =
    // 0x8F, and a zero count leaves 0x5A as it was.
    for (const auto& w : writes) {
        TEcrBlockBuf b;
        b[0] = w.before;
        fn.BitsToBuf(b, 0, uint8_t(w.first), uint8_t(w.count), w.value);
        EXPECT_EQ(b[0], w.after);
    }

    TEcrBlockBuf b;
    EXPECT_THROW(fn.BitsToBuf(b, 0, 6, 2, 4), ERangeError); // 4 shl 6 = 256
    // A group must end by bit 7, so bit 8 alone, or three bits from bit 6, reach past the byte.
    EXPECT_THROW(fn.BitsFromBuf(b, 0, 8, 1), ERangeError);
    EXPECT_THROW(fn.BitsFromBuf(b, 0, 6, 3), ERangeError);

    TEcrBlockBuf f(hex("81"));
    // 0x81 has bits 0 and 7 set; setting bit 3 and clearing bit 7 leaves 0000 1001 = 0x09.
    EXPECT_TRUE(fn.BoolFromBuf(f, 0, 0));
    EXPECT_TRUE(fn.BoolFromBuf(f, 0, 7));
    EXPECT_FALSE(fn.BoolFromBuf(f, 0, 3));
    fn.BoolToBuf(f, 0, 3, true);
    fn.BoolToBuf(f, 0, 7, false);
    EXPECT_EQ(f[0], 0x09);
    EXPECT_THROW(fn.BoolToBuf(f, 0, 8, true), ERangeError);
    EXPECT_THROW(fn.BoolFromBuf(f, 0, 8), ERangeError);
}

TEST(Codec, FixedText)
{
    TEcrBlockBuf buf;
    buf[6] = 0x77;
    fn.StrToBuf(buf, 0, 6, QStringLiteral("AB~C"));
    // The tilde is stored as 0xFD and turned back into a tilde on read, and the two unused bytes
    // of the field are zero-filled.
    EXPECT_EQ(BufBytes(buf, 0, 7).toHex(), QByteArray("4142fd43000077"));
    QString s;
    fn.StrFromBuf(buf, 0, 6, s);
    EXPECT_EQ(s, "AB~C");

    // Text longer than the field is cut to four bytes; bytes 4 and 5 still hold the zeros left by
    // the first write.
    fn.StrToBuf(buf, 0, 4, QStringLiteral("ABCDEF"));
    EXPECT_EQ(BufBytes(buf, 0, 6).toHex(), QByteArray("414243440000"));
    fn.StrFromBuf(buf, 0, 4, s);
    EXPECT_EQ(s, "ABCD");

    // The explicit length keeps the 0xE9 byte as a single raw byte.
    TEcrBlockBuf blanks(QByteArray("AB  \xe9", 5));
    fn.StrFromBuf(blanks, 0, 5, s);
    EXPECT_EQ(s, QString::fromLatin1("AB  \xe9")); // trailing blanks kept, other bytes untouched
}

TEST(Codec, RecordCount)
{
    // The count is the length divided by the record size, so 60 / 12 = 5 and 24 / 12 = 2, and an
    // empty block gives 0.
    EXPECT_EQ(fn.RecsInThisBlock(0, 12, 5), 0);
    EXPECT_EQ(fn.RecsInThisBlock(60, 12, 5), 5);
    EXPECT_EQ(fn.RecsInThisBlock(24, 12, 5), 2);

    const struct {
        int len, size, max;
        const char* message;
    } bad[] = {
        {72, 12, 5, "Block Size Mismatch, got: 72  expecting: 60"},
        {10, 0, 5, "Block Size Mismatch, got: 10  expecting: 0"},
        {25, 12, 2, "Block Size Mismatch, got: 25  expecting: 24"},
        {-1, 3, 5000, "Block Size Mismatch, got: 9999  expecting: 15000"}, // a block shorter than its frame
    };
    // The text must match byte for byte, including the double space. In every case the expecting
    // figure is size times max, for example 12 × 5 = 60 for a 72-byte block and 12 × 2 = 24 when
    // 25 bytes make no whole number of records.
    for (const auto& c : bad) {
        try {
            fn.RecsInThisBlock(c.len, c.size, c.max);
            ADD_FAILURE() << c.len;
        } catch (const ERecMismatch& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
    }
    // A length of 65536 raises ERangeError rather than ERecMismatch.
    EXPECT_THROW(fn.RecsInThisBlock(65536, 1, 100000), ERangeError);
}

TEST(Codec, BufferBounds)
{
    TEcrBlockBuf buf;
    // A field that reaches byte 6001, whether from offset 6000 or 5999, throws, while 5999 + 2
    // ending at byte 6000 is accepted; a negative offset throws too.
    EXPECT_THROW(fn.BcdNumFromBuf(buf, 6000, 2, false), ERangeError);
    EXPECT_THROW(fn.StrToBuf(buf, 5999, 3, QStringLiteral("abc")), ERangeError);
    EXPECT_THROW(fn.BcdNumToBuf(buf, -1, 1, false, 1), ERangeError);
    EXPECT_NO_THROW(fn.BcdNumToBuf(buf, 5999, 2, false, 1234));
    EXPECT_THROW(buf.Load(QByteArray(6002, 'x')), ERangeError);

    // Bytes past a loaded block read as zero even after a longer block.
    buf.Load(QByteArray(100, '\x11'));
    // Loading the 10-byte block zeroes the bytes that the earlier 100-byte load left beyond byte
    // 9.
    buf.Load(QByteArray(10, '\x22'));
    EXPECT_EQ(buf[9], 0x22);
    EXPECT_EQ(buf[10], 0);
    EXPECT_EQ(buf[99], 0);
}

TEST(Codec, OptionsAndTableProperties)
{
    // A local instance keeps these option writes off the shared fn.
    tEcrFnct f;
    f.SetOpt(3, 7);
    f.SetOptNum(9, 123456789012LL);
    EXPECT_EQ(f.GetOpt(3), 7);
    EXPECT_DOUBLE_EQ(f.GetOptNum(9), 123456789012.0);
    // Index 9 is accepted and 10 rejected, and a negative index is rejected as well.
    EXPECT_THROW(f.GetOpt(10), ERangeError);
    EXPECT_THROW(f.SetOptNum(-1, 1), ERangeError);
    EXPECT_EQ(f.DataBaseName(), "CV_TEC_DATA");
    EXPECT_EQ(f.TableName(), "tEcrFnct");
    EXPECT_EQ(f.PrgRecSize(), 0);
}

} // namespace
