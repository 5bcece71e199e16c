/*
 * Checks the TEC line framing: TecFrame builds and takes apart blocks, and TecTokenizer turns
 * bytes from the line into units such as EOT, ENQ with its address, the acknowledgements, NAK and
 * blocks. A tokenizer keeps its state between Feed calls, so a block or an address can span
 * several calls. Units are compared as text from UnitTexts.
 */
#include "TecFraming.h"

#include "QtPrinters.h"
#include "TecText.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

// A fresh tokenizer for each call keeps one case's leftover state out of the next.
QStringList tokenize(const QByteArray& bytes)
{
    TecTokenizer t;
    return UnitTexts(t.Feed(bytes));
}

TEST(TecFraming, EncodeDoublesDleAndCountsItOnce)
{
    struct Case {
        const char* payload;
        const char* wire;
    };
    // The check byte is the XOR of each payload byte, taken once, with ETX 03: for "30 10 03 45"
    // that is 30^10=20, ^03=23, ^45=66, ^03=65, the last wire byte. Only DLEs in the payload are
    // doubled, never the closing 10 03 or the check byte.
    const Case cases[] = {
        {"", "10 02 10 03 03"},
        {"41", "10 02 41 10 03 42"},
        {"10", "10 02 10 10 10 03 13"},
        // 3 October in a header: 10 03 inside the payload
        {"30 10 03 45", "10 02 30 10 10 03 45 10 03 65"},
        // a check byte of 10 is not doubled
        {"13", "10 02 13 10 03 10"},
        {"10 10", "10 02 10 10 10 10 10 03 03"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TecFrame::Encode(Hex(c.payload)).toHex(' '), Hex(c.wire).toHex(' ')) << c.payload;
        EXPECT_EQ(TecFrame::CheckByte(Hex(c.payload)), uint8_t(Hex(c.wire).back())) << c.payload;
    }
    // Stored is the form a tokenizer reports a block in, with DLEs single: 41^10^42^03 gives the
    // check byte 10.
    EXPECT_EQ(TecFrame::Stored(Hex("41 10 42")), Hex("10 02 41 10 42 10 03 10"));
    EXPECT_EQ(TecFrame::PayloadOf(Hex("10 02 41 10 42 10 03 10")), Hex("41 10 42"));
    EXPECT_EQ(TecFrame::PayloadOf(Hex("10 02 10")), QByteArray());
    // The 1350 gets check byte 00 from the program.
    EXPECT_EQ(TecFrame::Encode(Hex("41"), TecCheck::Zero), Hex("10 02 41 10 03 00"));
}

TEST(TecFraming, Units)
{
    struct Case {
        const char* name;
        const char* wire;
        QStringList units;
    };
    // Outside a block, EOT clears any address bytes gathered so far, and ENQ reports at most the
    // last 8 bytes before it as its address. Inside a block, only DLE ETX ends it, and the next
    // byte is the check byte whatever its value.
    const Case cases[] = {
        {"eot", "04", {"Eot"}},
        {"dle eot", "10 04", {"Eot"}},
        {"enq", "05", {"Enq"}},
        {"select", "04 30 31 71 05", {"Eot", "Enq 30 31 71"}},
        {"poll", "04 30 31 70 05", {"Eot", "Enq 30 31 70"}},
        {"ack0", "10 30", {"Ack0"}},
        {"ack1", "10 31", {"Ack1"}},
        {"dle ack", "10 06", {"Ack"}},
        {"nak", "15", {"Nak"}},
        {"program's nak", "10 15", {"Nak"}},
        {"good block", "10 02 41 42 10 03 00", {"FrameStart", "Frame 10 02 41 42 10 03 00"}},
        {"control bytes inside a block are data", "10 02 04 05 15 10 03 17",
         {"FrameStart", "Frame 10 02 04 05 15 10 03 17"}},
        {"doubled dle stored once, check byte 10, then eot", "10 02 41 10 10 42 10 03 10 04",
         {"FrameStart", "Frame 10 02 41 10 42 10 03 10", "Eot"}},
        {"header dated 3 October", "10 02 30 10 10 03 45 10 03 65",
         {"FrameStart", "Frame 10 02 30 10 03 45 10 03 65"}},
        {"bad check byte", "10 02 41 10 03 00", {"FrameStart", "BadFrame/BadCheck 10 02 41 10 03 00"}},
        {"garbage between blocks", "ff 7e 10 02 41 10 03 42 55 aa 10 02 42 10 03 41",
         {"FrameStart", "Frame 10 02 41 10 03 42", "FrameStart", "Frame 10 02 42 10 03 41"}},
        {"stray dle before a block", "10 10 02 41 10 03 42", {"FrameStart", "Frame 10 02 41 10 03 42"}},
        {"a block that never ended is dropped at the next start", "10 02 41 10 02 42 10 03 41",
         {"FrameStart", "FrameStart", "Frame 10 02 42 10 03 41"}},
        {"undoubled dle inside a block kept as data", "10 02 41 10 30 10 03 62",
         {"FrameStart", "Frame 10 02 41 10 30 10 03 62"}},
        {"noise before eot is not an address", "41 04 05", {"Eot", "Enq"}},
        {"only the last 8 bytes of an address", "41 42 43 44 45 46 47 48 49 4a 05", {"Enq 43 44 45 46 47 48 49 4a"}},
        {"dle with a byte of no meaning", "10 41 05", {"Enq 41"}},
        {"ack after a block", "10 02 41 10 03 42 10 30", {"FrameStart", "Frame 10 02 41 10 03 42", "Ack0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokenize(Hex(c.wire)), c.units) << c.name;
}

// Every case together, then cut at every byte position and fed in pieces:
// the units never depend on how the bytes arrive.
TEST(TecFraming, SplitAtEveryPosition)
{
    // One stream holds noise, a block whose payload is full of control bytes and DLEs, ACK0, a
    // select, a block with check byte 10, EOT, a block with a wrong check byte, ACK1 and both
    // forms of NAK.
    const QByteArray stream = Hex("ff 7e") + TecFrame::Encode(Hex("01 f0 30 10 03 45 04 05 15 10 10")) +
                              Hex("10 30 04 30 31 71 05 55") + TecFrame::Encode(Hex("13")) + Hex("04") +
                              Hex("10 02 41 10 03 00 10 31 15 10 15");
    const QStringList whole = tokenize(stream);
    ASSERT_EQ(whole, QStringList({"FrameStart", "Frame 10 02 01 f0 30 10 03 45 04 05 15 10 10 10 03 80",
                                  "Ack0", "Eot", "Enq 30 31 71", "FrameStart", "Frame 10 02 13 10 03 10", "Eot",
                                  "FrameStart", "BadFrame/BadCheck 10 02 41 10 03 00", "Ack1", "Nak", "Nak"}));
    // cut runs from 0 to stream.size(), so the first and last passes also feed an empty piece,
    // which must yield nothing and disturb no state.
    for (int cut = 0; cut <= stream.size(); ++cut) {
        TecTokenizer t;
        QStringList got = UnitTexts(t.Feed(stream.left(cut)));
        got += UnitTexts(t.Feed(stream.mid(cut)));
        EXPECT_EQ(got, whole) << "cut at " << cut;
    }
    TecTokenizer t;
    QStringList bytewise;
    for (char c : stream)
        bytewise += UnitTexts(t.Feed(QByteArray(1, c)));
    EXPECT_EQ(bytewise, whole);
}

TEST(TecFraming, RoundTripOfRandomPayloads)
{
    std::mt19937 rng(1424);
    // Two thirds of the bytes come from this list, so doubled DLEs, 10 03 inside a payload and
    // check bytes of 10 turn up often.
    const char hot[] = {0x10, 0x03, 0x02, 0x04, 0x05, 0x15, 0x30, 0x31};
    // One tokenizer serves all 300 frames, so each frame must leave it with no leftover state.
    TecTokenizer t;
    for (int n = 0; n < 300; ++n) {
        QByteArray payload;
        const int len = int(rng() % 400);
        for (int i = 0; i < len; ++i)
            payload.append(rng() % 3 ? hot[rng() % sizeof hot] : char(rng() % 256));
        const auto units = t.Feed(TecFrame::Encode(payload));
        ASSERT_EQ(units.size(), 2u) << n;
        EXPECT_EQ(units[0].kind, TecUnitKind::FrameStart);
        EXPECT_EQ(units[1].kind, TecUnitKind::Frame) << n;
        EXPECT_EQ(units[1].Payload(), payload) << n;
        EXPECT_EQ(units[1].bytes, TecFrame::Stored(payload)) << n;
    }
}

TEST(TecFraming, LongestBlockAndTooLong)
{
    TecTokenizer t;
    // Stored as 6000 bytes: the longest block taken.
    const QByteArray longest(kTecMaxFrameBytes - 5, 'A');
    // Encode adds 5 bytes (DLE STX, DLE ETX, check) to a payload without DLEs, so
    // kTecMaxFrameBytes - 5 letters land exactly on the limit.
    auto units = t.Feed(TecFrame::Encode(longest));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1].kind, TecUnitKind::Frame);
    EXPECT_EQ(units[1].bytes.size(), kTecMaxFrameBytes);

    // One byte more is a bad block, and the line goes on after it.
    units = t.Feed(TecFrame::Encode(longest + 'A') + TecSeq::Ack0());
    // FrameStart, the bad block, then the Ack0: the tokenizer resumes right after dropping the
    // long block.
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(UnitText(units[1]), "BadFrame/TooLong");
    EXPECT_EQ(units[2].kind, TecUnitKind::Ack0);

    // A huge block full of DLEs and control bytes: one bad block, no
    // control units from inside it, and nothing kept of it.
    QByteArray huge;
    // Odd positions are DLE and even ones cycle through 04, 05 and 06, so Encode doubles 25000
    // DLEs.
    for (int i = 0; i < 50000; ++i)
        huge.append(i % 2 ? char(0x10) : char(0x04 + i % 3));
    units = t.Feed(TecFrame::Encode(huge) + Hex("04"));
    EXPECT_EQ(UnitTexts(units), QStringList({"FrameStart", "BadFrame/TooLong", "Eot"}));
}

TEST(TecFraming, PendingBytesAndReset)
{
    TecTokenizer t;
    EXPECT_FALSE(t.InFrame());
    EXPECT_TRUE(t.Feed(Hex("55 66")).empty());
    // Bytes outside any unit count as pending. Here that is 2, then 5 once the started block's 3
    // bytes are added.
    EXPECT_EQ(t.PendingBytes(), 2);
    EXPECT_EQ(t.Feed(Hex("10 02 41")).size(), 1u); // the start only
    EXPECT_TRUE(t.InFrame());
    EXPECT_EQ(t.PendingBytes(), 5);
    t.Reset();
    EXPECT_FALSE(t.InFrame());
    EXPECT_EQ(t.PendingBytes(), 0);
    // After a reset the rest of the old block is noise up to the next unit.
    EXPECT_EQ(UnitTexts(t.Feed(Hex("42 10 03 00 04"))), QStringList({"Eot"}));
    EXPECT_EQ(t.PendingBytes(), 0);
    t.Feed(Hex("10 02 41 10 03"));
    EXPECT_TRUE(t.InFrame()); // the check byte is still to come
}

TEST(TecFraming, DetectorsOfUnits)
{
    struct Case {
        TecUnitKind kind;
        const char* detector;
    };
    const Case cases[] = {
        {TecUnitKind::FrameStart, "adpBlk"}, {TecUnitKind::Frame, "adpBlk"}, {TecUnitKind::BadFrame, "adpBlk"},
        {TecUnitKind::Eot, "adpEot"},        {TecUnitKind::Enq, "adpEnq"},   {TecUnitKind::Ack, "adpAck"},
        {TecUnitKind::Ack0, "adpAck0"},      {TecUnitKind::Ack1, "adpAck1"}, {TecUnitKind::Nak, "adpNak"},
    };
    // All three block kinds share adpBlk, so enabling it passes starts, good blocks and bad blocks
    // alike.
    for (const Case& c : cases)
        EXPECT_EQ(TecDetectorName(TecDetectorOf(c.kind)), c.detector) << int(c.kind);

    TecDetectorSet on;
    EXPECT_TRUE(on.IsEmpty());
    on.Enable(TecDetector::adpAck0);
    on.Enable(TecDetector::adpBlk);
    TecTokenizer t;
    QStringList kept;
    // Encode doubles the payload's DLE (04 10 10 31) and it stays data. The check byte is
    // 04^10^31^03 = 26.
    for (const TecUnit& u : t.Feed(Hex("04 10 30 10 31 15") + TecFrame::Encode(Hex("04 10 31"))))
        if (on.Accepts(u))
            kept << UnitText(u);
    // The EOT, ACK1 and NAK are dropped; the block's own 04 and 10 31 never
    // were units.
    EXPECT_EQ(kept, QStringList({"Ack0", "FrameStart", "Frame 10 02 04 10 31 10 03 26"}));
    on.Set(TecDetector::adpBlk, false);
    EXPECT_FALSE(on.IsEnabled(TecDetector::adpBlk));
    on.EnableAll();
    EXPECT_TRUE(on.IsEnabled(TecDetector::adpEnq));
    on.Clear();
    EXPECT_TRUE(on.IsEmpty());
}

TEST(TecFraming, StatusBytesByOffsetFromDleStx)
{
    // Offsets count from the DLE STX: byte 11 and 12 are payload bytes 9 and 10.
    const QByteArray payload = Hex("01 f0 30 00 00 0d 34 50 30 26 4f");
    TecTokenizer t;
    const auto units = t.Feed(TecFrame::Encode(payload));
    ASSERT_EQ(units.size(), 2u);
    const TecUnit& u = units[1];
    // ByteAt counts from DLE STX, so the 11 payload bytes are at 2 to 12, DLE ETX at 13 and 14,
    // and the check byte at 15.
    EXPECT_EQ(u.ByteAt(0), 0x10);
    EXPECT_EQ(u.ByteAt(1), 0x02);
    EXPECT_EQ(u.ByteAt(11), '&');
    EXPECT_EQ(u.ByteAt(12), 'O');
    EXPECT_EQ(u.ByteAt(13), 0x10);
    EXPECT_EQ(u.ByteAt(14), 0x03);
    EXPECT_EQ(u.ByteAt(15), TecFrame::CheckByte(payload));
    // An offset before 0 or past the check byte gives -1, not a byte.
    EXPECT_EQ(u.ByteAt(16), -1);
    EXPECT_EQ(u.ByteAt(99), -1);
    EXPECT_EQ(u.ByteAt(-1), -1);
}

} // namespace
