// The register simulator, driven through the serial line on a
// pseudo-terminal by a scripted program side.

#include "TecRegisterSim.h"

#include "QtPrinters.h"
#include "SerialLine.h"
#include "SimChannel.h"
#include "TecFraming.h"
#include "TecText.h"
#include "WaitFor.h"

#include <QSignalSpy>
#include <deque>
#include <gtest/gtest.h>

namespace {

// Puts the simulated register on one end of a pseudo-terminal and a SerialLine on the other. What
// the register sends is tokenized and queued as text, and the helpers write the program side's
// bytes and then wait for the register's next unit.
struct Exchange : ::testing::Test {
    PtyChannel wire;
    TecRegisterSim reg{wire};
    SerialLine line;
    TecTokenizer tokenizer;
    std::deque<QString> units;

    void SetUp() override
    {
        // FrameStart is skipped so each block appears once, as Frame or BadFrame. Units show
        // payload bytes only, which is why the expected texts carry bare payload hex.
        QObject::connect(&line, &SerialLine::received, [this](const QByteArray& b) {
            for (const TecUnit& u : tokenizer.Feed(b))
                if (u.kind != TecUnitKind::FrameStart)
                    units.push_back(UnitText(u, UnitBytes::Payload));
        });
        line.Open(wire.DevicePath());
    }
    // The next unit from the register.
    QString next()
    {
        // If WaitFor times out, "(nothing)" makes the comparison fail with a readable value
        // instead of popping an empty queue.
        if (!WaitFor([&] { return !units.empty(); }))
            return "(nothing)";
        QString u = units.front();
        units.pop_front();
        return u;
    }
    QString send(const QByteArray& bytes)
    {
        line.Write(bytes);
        return next();
    }
    QString select()
    {
        line.Write(TecSeq::Eot());
        return send(TecSeq::Select());
    }
    QString poll() { return send(TecSeq::Poll()); }
    // For steps where the register sends no reply: waits on its trace rather than on a unit.
    void waitTrace(const QString& entry)
    {
        ASSERT_TRUE(WaitFor([&] { return reg.Trace().contains(entry); })) << entry.toStdString();
    }
};

// A program's blocks: the first carries a header dated 3 October (10 03 in
// its payload) and DLEs; the last is marked "E" at offset 12.
const QByteArray kBlock1 = Hex("01 f0 41 00 00 20 34 50 30 37 4d 00 01 10 03 19 10 10 02");
const QByteArray kBlock2 = Hex("01 f0 41 00 01 20 34 50 30 37 45 00 01 04 05 15");
const QByteArray kCommand = Hex("01 f0 30 00 00 0d 34 50 30 38 4f 00 01");

TEST_F(Exchange, ReceiveAProgram)
{
    reg.QueueReply({kBlock1, kBlock2});
    EXPECT_EQ(select(), "Ack0");
    EXPECT_EQ(send(TecFrame::Encode(kCommand)), "Ack1");
    line.Write(TecSeq::Eot());
    EXPECT_EQ(poll(), "Frame " + QString::fromLatin1(kBlock1.toHex(' ')));
    EXPECT_EQ(send(TecSeq::Ack0()), "Frame " + QString::fromLatin1(kBlock2.toHex(' ')));
    EXPECT_EQ(send(TecSeq::Ack0()), "Eot");
    // ReceivedFrames holds payloads without framing, and only of blocks the register acknowledged,
    // as the NAK case below also shows.
    EXPECT_EQ(reg.ReceivedFrames(), QList<QByteArray>({kCommand}));
    EXPECT_TRUE(reg.Idle());
    // ">" marks what the register sent and "<" what it received. Each block of the queued reply
    // waits for ACK0 before the next one, and the last ACK0 is answered with EOT.
    EXPECT_EQ(reg.Trace(), QStringList({"< EOT", "< EOT", "< SEL", "> ACK0", "< FRAME 01f03000000d345030384f0001",
                                        "> ACK1", "< EOT", "< EOT", "< POLL", "> BLOCK 1/2", "< ACK0", "> BLOCK 2/2", "< ACK0",
                                        "> EOT"}));
    // A poll with nothing queued, and an acknowledgement repeated after the
    // end, both get EOT.
    EXPECT_EQ(poll(), "Eot");
    EXPECT_EQ(send(TecSeq::Ack0()), "Eot");
}

TEST_F(Exchange, SendBlocksToTheRegister)
{
    // The frame handler sees each block before the register acknowledges it.
    QList<QByteArray> seen;
    // The handler runs when the block arrives, before ACK1 goes out, so the reply it queues is
    // ready for the poll that follows.
    reg.SetFrameHandler([&](const QByteArray& p) {
        seen << p;
        if (p == kCommand)
            reg.QueueReply({kBlock2});
    });
    EXPECT_EQ(select(), "Ack0");
    EXPECT_EQ(send(TecFrame::Encode(kCommand)), "Ack1");
    EXPECT_EQ(poll(), "Frame " + QString::fromLatin1(kBlock2.toHex(' ')));
    EXPECT_EQ(send(TecSeq::Ack0()), "Eot");
    EXPECT_EQ(select(), "Ack0");
    EXPECT_EQ(send(TecFrame::Encode(kBlock1)), "Ack1");
    EXPECT_EQ(seen, QList<QByteArray>({kCommand, kBlock1}));
    EXPECT_EQ(reg.ReceivedFrames(), seen);

    // A block with a wrong check byte is refused with NAK and not recorded.
    QByteArray bad = TecFrame::Encode(kBlock2);
    // Flipping the lowest bit of the last byte, the check byte, leaves the payload intact but
    // makes the check wrong.
    bad[bad.size() - 1] = char(bad.back() ^ 1);
    EXPECT_EQ(send(bad), "Nak");
    EXPECT_EQ(reg.ReceivedFrames().size(), 2);
    // The 1350 sends check byte 00; a register told so takes it.
    reg.SetCheckIncoming(false);
    EXPECT_EQ(send(TecFrame::Encode(kBlock2, TecCheck::Zero)), "Ack1");
    EXPECT_EQ(reg.ReceivedFrames().last(), kBlock2);
}

TEST_F(Exchange, OtherAddressesAreNotAnswered)
{
    reg.SetAddress("03");
    line.Write(Hex("04 30 31 71 05"));
    // No reply comes for another address, so the test waits for the trace entry before sending the
    // next select.
    waitTrace("< ENQ 01q");
    EXPECT_EQ(send(Hex("04 30 33 71 05")), "Ack0");
}

TEST_F(Exchange, BadCheckByteThenNakResends)
{
    reg.QueueReply({kBlock1});
    reg.InjectFault(TecRegisterSim::Fault::BadCheck);
    EXPECT_EQ(poll(), "BadFrame/BadCheck " + QString::fromLatin1(kBlock1.toHex(' ')));
    // DLE NAK asks for the block again, and the resent block has a correct check byte: the fault
    // spoiled one sending only.
    EXPECT_EQ(send(TecSeq::DleNak()), "Frame " + QString::fromLatin1(kBlock1.toHex(' ')));
    EXPECT_EQ(send(TecSeq::Ack0()), "Eot");
}

TEST_F(Exchange, NakInsteadOfAcknowledgement)
{
    reg.InjectFault(TecRegisterSim::Fault::Nak);
    EXPECT_EQ(select(), "Nak");
    // A fault spoils one answer and is then used up.
    EXPECT_EQ(select(), "Ack0");
    EXPECT_EQ(reg.PendingFaults(), 0);
}

TEST_F(Exchange, SilenceThenEnqRepeatsTheAnswer)
{
    reg.InjectFault(TecRegisterSim::Fault::Silence);
    line.Write(TecSeq::Eot());
    line.Write(TecSeq::Select());
    waitTrace("> (silence)");
    EXPECT_TRUE(units.empty());
    // ENQ after the silence asks again, and the register sends the ACK0 it held back.
    EXPECT_EQ(send(TecSeq::Enq()), "Ack0");
}

TEST_F(Exchange, EarlyEotKeepsTheBlockForTheNextPoll)
{
    reg.QueueReply({kBlock1, kBlock2});
    reg.InjectFault(TecRegisterSim::Fault::EarlyEot);
    // The poll gets EOT, but the register keeps its first block, so the next poll receives it.
    EXPECT_EQ(poll(), "Eot");
    EXPECT_EQ(poll(), "Frame " + QString::fromLatin1(kBlock1.toHex(' ')));
    reg.InjectFault(TecRegisterSim::Fault::EarlyEot);
    // An EOT where the command's acknowledgement belongs.
    EXPECT_EQ(select(), "Eot");
}

TEST_F(Exchange, DroppedLine)
{
    QSignalSpy dropped(&line, &SerialLine::dropped);
    reg.InjectFault(TecRegisterSim::Fault::DropLine);
    line.Write(TecSeq::Eot());
    line.Write(TecSeq::Select());
    // The register drops the line on the select. The SerialLine reports this once and closes, and
    // the pseudo-terminal is closed too.
    ASSERT_TRUE(WaitFor([&] { return dropped.count() == 1; }));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_FALSE(wire.IsOpen());
    EXPECT_EQ(reg.Trace().last(), "> DROP");
}

TEST_F(Exchange, ThrottledToNinetySixHundredBaud)
{
    ManualTickClock clock;
    reg.SetBaudRate(9600, clock);
    const QByteArray payload(955, 'A'); // 960 bytes on the line: one second
    reg.QueueReply({payload});
    line.Write(TecSeq::Poll());
    waitTrace("> BLOCK 1/1");
    // The whole block waits in the pseudo-terminal and the manual clock releases it at the baud
    // rate: 9600 baud gives 960 bytes a second, so 480 bytes leave in 500 ms.
    EXPECT_EQ(wire.PendingOutput(), 960);
    clock.Advance(500);
    EXPECT_EQ(wire.PendingOutput(), 480);
    Settle();
    // With half the block delivered, the tokenizer has produced only a FrameStart, which the
    // fixture skips, so no unit is queued yet.
    EXPECT_TRUE(units.empty());
    clock.Advance(500);
    EXPECT_EQ(wire.PendingOutput(), 0);
    EXPECT_EQ(next(), "Frame " + QString::fromLatin1(payload.toHex(' ')));
}

} // namespace
