// The Hayes dialling layer against the modem simulator on a
// pseudo-terminal, with a TEC register behind the modem.

#include "HayesModem.h"

#include "ModemSim.h"
#include "QtPrinters.h"
#include "SimChannel.h"
#include "TecFraming.h"
#include "TecRegisterSim.h"
#include "WaitFor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Fixture with a pseudo-terminal pair. ModemSim drives one end on the manual clock, a
// TecRegisterSim sits on the simulator's data channel, and HayesModem talks through SerialLine to
// the other end. The members depend on each other in declaration order: sim uses wire and clock,
// reg uses sim, and modem uses line and clock.
struct Dial : ::testing::Test {
    ManualTickClock clock;
    PtyChannel wire;
    ModemSim sim{wire, clock};
    TecRegisterSim reg{sim.DataChannel()};
    SerialLine line;
    HayesModem modem{line, clock};
    // Empty until dialFinished fires, so has_value() means the dial has ended; a test that dials
    // again resets it first.
    std::optional<HayesModem::DialResult> result;
    QString text;
    QStringList progress;
    int lost = 0, hungUp = 0;
    // Every byte the line receives, modem answers included, until connectCall clears it.
    QByteArray got;

    void SetUp() override
    {
        QObject::connect(&modem, &HayesModem::dialFinished, [this](HayesModem::DialResult r, const QString& t) {
            result = r;
            text = t;
        });
        QObject::connect(&modem, &HayesModem::progress, [this](const QString& l) { progress << l; });
        QObject::connect(&modem, &HayesModem::carrierLost, [this] { ++lost; });
        QObject::connect(&modem, &HayesModem::hungUp, [this] { ++hungUp; });
        QObject::connect(&line, &SerialLine::received, [this](const QByteArray& b) { got += b; });
    }
    // True once dialFinished has been recorded within WaitFor's limit.
    bool dialled() { return WaitFor([&] { return result.has_value(); }); }
    // Opens and dials with no scripted answer, which the simulator answers with "CONNECT 9600".
    void connectCall()
    {
        modem.OpenAndDial(wire.DevicePath(), {}, "555-1234");
        ASSERT_TRUE(dialled());
        ASSERT_EQ(result, HayesModem::DialResult::Connected);
        // Drops the result lines, so later checks see only bytes passed through in data mode.
        got.clear();
    }
};

TEST_F(Dial, ConnectThenDataPassesThrough)
{
    connectCall();
    EXPECT_EQ(text, "CONNECT 9600");
    EXPECT_EQ(modem.LastResult(), "CONNECT 9600");
    EXPECT_TRUE(modem.IsConnected());
    // The dial command keeps only the digits: "555-1234" becomes "ATDT5551234" after the init
    // "ATE0V1".
    EXPECT_EQ(sim.Commands(), QStringList({"ATE0V1", "ATDT5551234"}));
    EXPECT_EQ(progress, QStringList({"OK", "CONNECT 9600"}));
    // The register behind the modem answers the select.
    line.Write(TecSeq::Eot());
    line.Write(TecSeq::Select());
    // An exact match shows that no modem text mixes into the data stream once connected.
    ASSERT_TRUE(WaitFor([&] { return got == TecSeq::Ack0(); }));
    EXPECT_EQ(reg.Trace(), QStringList({"< EOT", "< EOT", "< SEL", "> ACK0"}));
}

// Each answer is checked in a fresh clock, pty, simulator and modem, so no state carries from one
// case to the next. A suffix such as "/ARQ" still counts as Connected, and "NO DIALTONE" is
// reported as Busy.
TEST(HayesResults, Table)
{
    struct Case {
        const char* answer;
        HayesModem::DialResult result;
    };
    const Case cases[] = {
        {"CONNECT", HayesModem::DialResult::Connected},
        {"CONNECT 2400/ARQ", HayesModem::DialResult::Connected},
        {"BUSY", HayesModem::DialResult::Busy},
        {"NO DIALTONE", HayesModem::DialResult::Busy},
        {"NO CARRIER", HayesModem::DialResult::Failed},
        {"NO ANSWER", HayesModem::DialResult::Failed},
        {"ERROR", HayesModem::DialResult::Failed},
    };
    for (const Case& c : cases) {
        ManualTickClock clock;
        PtyChannel wire;
        ModemSim sim(wire, clock);
        sim.ScriptDial(c.answer);
        SerialLine line;
        HayesModem modem(line, clock);
        std::optional<HayesModem::DialResult> result;
        QString text;
        QObject::connect(&modem, &HayesModem::dialFinished, [&](HayesModem::DialResult r, const QString& t) {
            result = r;
            text = t;
        });
        modem.OpenAndDial(wire.DevicePath(), {}, "0301234");
        ASSERT_TRUE(WaitFor([&] { return result.has_value(); })) << c.answer;
        EXPECT_EQ(*result, c.result) << c.answer;
        // The text passed with the result is the answer line unchanged.
        EXPECT_EQ(text, c.answer);
        EXPECT_EQ(modem.IsConnected(), c.result == HayesModem::DialResult::Connected);
    }
}

// ATZ does not turn echo off, so both "ATZ" and "ATDT1" come back. The progress list holds only
// "OK" and "BUSY", showing that echoed commands are neither results nor progress.
TEST_F(Dial, EchoedCommandsAreNotResults)
{
    sim.SetEcho(true); // the init command is echoed before E0 takes effect
    sim.ScriptDial("BUSY");
    modem.SetInitCommand("ATZ"); // echo stays on: "ATDT..." comes back too
    modem.OpenAndDial(wire.DevicePath(), {}, "1");
    ASSERT_TRUE(dialled());
    EXPECT_EQ(result, HayesModem::DialResult::Busy);
    EXPECT_EQ(progress, QStringList({"OK", "BUSY"}));
}

TEST_F(Dial, NoAnswerWithinTheDialTimeOut)
{
    // An empty script leaves the dial unanswered, so only the modem's own timer can end it.
    sim.ScriptDial(""); // the modem never answers the dial
    modem.OpenAndDial(wire.DevicePath(), {}, "1");
    ASSERT_TRUE(WaitFor([&] { return sim.Dialled().size() == 1; }));
    // The dial time-out is 60000 ms on the manual clock. At 59999 ms nothing has happened; the
    // next millisecond ends the dial inside Advance itself, since no event loop runs before the
    // check.
    clock.Advance(59999);
    Settle();
    EXPECT_FALSE(result.has_value());
    clock.Advance(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, HayesModem::DialResult::Failed);
    EXPECT_EQ(text, "Dial timed out");
    EXPECT_EQ(modem.CurrentState(), HayesModem::State::Idle);
}

// No simulator is on the wire, so the init command gets no answer and fails the dial after 5000
// ms. The failure is emitted exactly once.
TEST(HayesModem, SilentPortFailsTheInitCommand)
{
    ManualTickClock clock;
    PtyChannel wire; // nothing answers
    SerialLine line;
    HayesModem modem(line, clock);
    QSignalSpy finished(&modem, &HayesModem::dialFinished);
    modem.OpenAndDial(wire.DevicePath(), {}, "1");
    clock.Advance(5000);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].value<HayesModem::DialResult>(), HayesModem::DialResult::Failed);
    EXPECT_EQ(modem.LastResult(), "No answer from the modem");
}

TEST(HayesModem, DialNeedsAnOpenLine)
{
    SerialLine line;
    // Built without a clock and never opened: Dial throws and the state does not leave Idle.
    HayesModem modem(line);
    EXPECT_THROW(modem.Dial("1"), ESerialError);
    EXPECT_EQ(modem.CurrentState(), HayesModem::State::Idle);
}

// The scripted answers are used in order. Attempt 1 gets BUSY and waits 30000 ms; attempt 2 gets
// NO ANSWER and waits another 30000 ms; attempt 3 connects. So BUSY and NO ANSWER are redialled
// within the three attempts, while ERROR ends the dial at once.
TEST_F(Dial, RedialsAfterBusyButNotAfterError)
{
    sim.ScriptDial("BUSY");
    sim.ScriptDial("NO ANSWER");
    sim.ScriptDial("CONNECT 9600");
    modem.SetDialAttempts(3, 30000);
    modem.OpenAndDial(wire.DevicePath(), {}, "1");
    ASSERT_TRUE(WaitFor([&] { return modem.CurrentState() == HayesModem::State::WaitingRedial; }));
    EXPECT_FALSE(result.has_value());
    clock.Advance(30000);
    ASSERT_TRUE(WaitFor([&] { return modem.Attempt() == 2 && modem.CurrentState() == HayesModem::State::WaitingRedial; }));
    clock.Advance(30000);
    ASSERT_TRUE(dialled());
    EXPECT_EQ(result, HayesModem::DialResult::Connected);
    EXPECT_EQ(sim.Dialled(), QStringList({"1", "1", "1"}));

    // An ERROR is final.
    sim.DropCarrier();
    ASSERT_TRUE(WaitFor([&] { return lost == 1; }));
    result.reset();
    sim.ScriptDial("ERROR");
    sim.ScriptDial("CONNECT");
    modem.Dial("2");
    ASSERT_TRUE(dialled());
    EXPECT_EQ(result, HayesModem::DialResult::Failed);
    // "CONNECT" stays in the script unused, because no second attempt is made.
    EXPECT_EQ(modem.Attempt(), 1);
}

TEST_F(Dial, CarrierLossFromTheFarSide)
{
    connectCall();
    // Data that merely holds the words is not a lost carrier.
    reg.SendRaw("NO CARRIER\r\n.");
    ASSERT_TRUE(WaitFor([&] { return got.endsWith("."); }));
    EXPECT_EQ(lost, 0);
    sim.DropCarrier();
    ASSERT_TRUE(WaitFor([&] { return lost == 1; }));
    EXPECT_FALSE(modem.IsConnected());
    EXPECT_EQ(modem.LastResult(), "NO CARRIER");
}

TEST_F(Dial, DroppedLineIsACarrierLoss)
{
    connectCall();
    // Closing the pty is reported as a carrier loss and closes the line, so a later HangUp emits
    // nothing.
    wire.Close();
    ASSERT_TRUE(WaitFor([&] { return lost == 1; }));
    EXPECT_FALSE(line.IsOpen());
    modem.HangUp(); // nothing left to hang up
    EXPECT_EQ(hungUp, 0);
}

TEST_F(Dial, HangUpWithTheEscape)
{
    connectCall();
    clock.Advance(5000);
    modem.HangUp();
    EXPECT_EQ(modem.CurrentState(), HayesModem::State::HangingUp);
    // A pseudo-terminal has no DTR: the guard time, then "+++".
    clock.Advance(1099);
    Settle();
    EXPECT_FALSE(sim.EscapePending());
    clock.Advance(1);
    ASSERT_TRUE(WaitFor([&] { return sim.EscapePending(); }));
    clock.Advance(1100); // the modem's guard time ends, then ours: "ATH"
    ASSERT_TRUE(WaitFor([&] { return hungUp == 1 && sim.HangUps() == 1; }));
    EXPECT_FALSE(sim.InCall());
    EXPECT_EQ(sim.Commands().last(), "ATH");
    // A hang-up that was asked for is not reported as a lost carrier.
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(modem.CurrentState(), HayesModem::State::Idle);
}

TEST_F(Dial, HangUpWhileDialling)
{
    // The simulator holds its CONNECT back for 30000 ms. The 60000 ms advance below passes both
    // that delay and the dial time-out, yet no dial result ever comes after the hang-up.
    sim.ScriptDial("CONNECT", 30000);
    modem.OpenAndDial(wire.DevicePath(), {}, "1");
    ASSERT_TRUE(WaitFor([&] { return sim.Dialled().size() == 1; }));
    modem.HangUp();
    ASSERT_TRUE(WaitFor([&] { return hungUp == 1; }));
    EXPECT_FALSE(result.has_value());
    clock.Advance(60000);
    Settle();
    EXPECT_FALSE(sim.InCall());
    EXPECT_FALSE(result.has_value());
}

TEST(HayesModem, DialableAddress)
{
    // Spaces, dashes, parentheses, dots and "+" are dropped; W is upper-cased and kept, as are
    // comma, "*" and "#".
    EXPECT_EQ(HayesModem::DialableAddress("555-1234"), "5551234");
    EXPECT_EQ(HayesModem::DialableAddress("(030) 12 34.56"), "030123456");
    EXPECT_EQ(HayesModem::DialableAddress("9w,555*70#"), "9W,555*70#");
    // No CR or LF gets through, so nothing can follow the dial command.
    EXPECT_EQ(HayesModem::DialableAddress("+49 30\r\nATH"), "4930AT");
}

} // namespace
