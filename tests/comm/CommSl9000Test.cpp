// The SL 9000 protocol driver: its frames and BCCs, the tokenizer, and the
// driver against the simulated scale on a pseudo-terminal: logon, program
// receive and send with the status replies, report polls, the PLU delete
// queue, and the faults of a busy scale and a bad line.

#include "CommSl9000.h"

#include "ActnUnit.h"
#include "BlockFile.h"
#include "CommDrivers.h"
#include "Failure.h"
#include "RecordingUi.h"
#include "Sl9000Sim.h"
#include "Sl9000TestTypes.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecText.h"

namespace {

using Sl9000DriverLine = DriverLine<TdmCommTecSL9000, Sl9000Sim>;

// ---- frames ------------------------------------------------------------------------

TEST(Sl9000Frames, CommandsAndRequestsCarryTheirBcc)
{
    using namespace Sl9000Frame;
    // Each case pairs a built frame with its expected bytes, written as spaced hex that Hex turns
    // into bytes.
    const struct {
        QByteArray frame;
        const char* bytes;
    } cases[] = {
        {Command("840"), "01 30 31 30 30 30 02 44 38 34 30 19 03 51"},
        {Command("990"), "01 30 31 30 30 30 02 44 39 39 30 19 03 5d"},
        {Command("890"), "01 30 31 30 30 30 02 44 38 39 30 19 03 5c"},
        {Command("812"), "01 30 31 30 30 30 02 44 38 31 32 19 03 56"},
        {Request("840", false), "01 30 31 30 30 30 02 33 32 30 30 30 30 30 30 38 34 30 30 32 30"
                                " 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 03 3f"},
        {Request("912", true, PluRange(15, 2500)),
         "01 30 31 30 30 30 02 34 32 30 30 30 30 30 30 39 31 32 30 32 30"
         " 30 30 30 30 30 30 30 30 31 35 30 30 30 30 30 30 32 35 30 30 03 3d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.frame, Hex(c.bytes)) << c.bytes;
    // PluRange writes both numbers as ten zero-padded digits, the first number first; a second
    // number of 0 gives ten zeros.
    EXPECT_EQ(PluRange(15, 2500), "00000000150000002500");
    EXPECT_EQ(PluRange(150, 0), "00000001500000000000");
    // Without a range, the 14 bytes from offset 7 hold the job code among fixed digits, and the 20
    // range bytes at offset 21 are all '0'.
    EXPECT_EQ(Request("812", false).mid(7, 14), "32000000812020");
    EXPECT_EQ(Request("812", false).mid(21, 20), QByteArray(20, '0'));
}

TEST(Sl9000Frames, DataFramesAreNumberedFromZeroModuloAThousandWithEmOnlyInTheLast)
{
    using namespace Sl9000Frame;
    // The block number counts from 1, while the frame number counts from 0 modulo 1000. Block 1
    // gives "000", block 2 "001", block 1000 "999", and block 1001 wraps back to "000".
    const struct {
        int32_t blockNo;
        int size;
        bool last;
        const char* number;
        const char* length;
    } cases[] = {
        {1, 170, false, "000", "170"}, {2, 9, true, "001", "009"}, {1001, 1, false, "000", "001"}, {1000, 0, true, "999", "000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blockNo);
        const QByteArray data(c.size, 'x');
        const QByteArray f = Data(c.blockNo, "721", data, c.last);
        // Every data frame opens with SOH and "01".
        EXPECT_EQ(f.left(3), QByteArray("\x01" "01", 3));
        EXPECT_EQ(f.mid(3, 3), c.number);
        // The fifteen bytes from offset 6 are STX, '2', two zero bytes, the job padded to eight
        // digits, and the data length in three digits.
        EXPECT_EQ(f.mid(6, 15), QByteArray("\x02" "2\0\0" "00000721", 12) + c.length);
        EXPECT_EQ(f.mid(21, c.size), data);
        // After the data comes EM on the last frame only, then ETX, then the BCC. The BCC is
        // calculated over every byte between the leading SOH and the BCC itself.
        EXPECT_EQ(f.mid(21 + c.size), (c.last ? QByteArray("\x19") : QByteArray()) + "\x03" + char(CalcBcc(f.mid(1, f.size() - 2))));
        EXPECT_EQ(EndsWithEm(f), c.last);
    }
    // 999 bytes, the most three digits can announce, still fit.
    EXPECT_EQ(Data(1, "721", QByteArray(999, 'x'), true).mid(18, 3), "999");
    // A longer block cannot be announced in three digits: it is refused, not cut.
    EXPECT_EQ(FailureOf([] { Data(1, "721", QByteArray(1000, 'x'), true); }),
              "Block of 1000 bytes is too long for the scale (at most 999)");
}

// Renders each token as its kind name plus its bytes in hex, joined by " | ", so a whole token
// stream is compared as one string.
QString sl9000Units(const std::vector<Sl9000Unit>& units)
{
    QStringList out;
    for (const Sl9000Unit& u : units)
        out << TecUnitKindName(u.kind) + (u.bytes.isEmpty() ? QString() : QLatin1Char(' ') + QString::fromLatin1(u.bytes.toHex(' ')));
    return out.join(QStringLiteral(" | "));
}

TEST(Sl9000Tokenizer, ControlBytesInsideAFrameAreData)
{
    // A frame whose data holds EOT, ACK, NAK and ENQ. Inside a frame these bytes must neither end
    // it nor be taken as replies.
    const QByteArray inner = Sl9000Frame::Frame(0, QByteArray("3\x04\x06\x15\x05", 5));
    QByteArray badBcc = Sl9000Frame::Command("840");
    // The BCC byte is overwritten, so the frame fails its check and comes out as a BadFrame token.
    badBcc[badBcc.size() - 1] = char(0x50);
    // A PLU flag byte 0x03 (Bold1 and Bold2) inside a frame's data.
    const QByteArray flags = Sl9000Frame::Data(1, "880", QByteArray("AB\x03" "CD", 5), true, '3');
    QByteArray parity = Sl9000Frame::Frame(0, "C");
    // Sets the high bit on 'C' and on ETX, as a line with parity delivers them. The tokenizer must
    // strip it and yield the frame exactly as built without it.
    for (char& b : parity)
        if (b == 'C' || b == 0x03)
            b = char(b | 0x80); // the parity bit set on the line
    // pending is the number of bytes the tokenizer still holds for an unfinished frame. Each run
    // of EOT, address, letter and ENQ comes out as one Enq token carrying the three bytes in
    // between.
    const struct {
        const char* name;
        QByteArray bytes;
        QString expected;
        int pending;
    } cases[] = {
        {"EOT, ACK and NAK inside a frame", inner + "\x04", "Frame " + QString::fromLatin1(inner.toHex(' ')) + " | Eot", 0},
        {"a bad BCC", badBcc, "BadFrame " + QString::fromLatin1(badBcc.toHex(' ')), 0},
        {"an ETX among the data a frame announces", flags + "\x06",
         "Frame " + QString::fromLatin1(flags.toHex(' ')) + " | Ack", 0},
        {"the parity bit is dropped", parity, "Frame " + QString::fromLatin1(Sl9000Frame::Frame(0, "C").toHex(' ')), 0},
        {"select and poll carry their address", QByteArray("\x04" "01q\x05\x06\x04" "01p\x05\x15", 12),
         "Eot | Enq 30 31 71 | Ack | Eot | Enq 30 31 70 | Nak", 0},
        {"a frame not yet ended", Sl9000Frame::Command("840").left(9), "", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Byte by byte, as a slow line delivers them.
        Sl9000Tokenizer t;
        std::vector<Sl9000Unit> got;
        for (char b : c.bytes)
            for (Sl9000Unit& u : t.Feed(QByteArray(1, b)))
                got.push_back(u);
        EXPECT_EQ(sl9000Units(got), c.expected);
        EXPECT_EQ(t.PendingBytes(), c.pending);
    }
}

// ---- the driver against the simulated scale ----------------------------------------

class CommSl9000Test : public StorageHome {
protected:
    void SetUp() override
    {
        // Registers the test model types, builds the test machine and attaches the driver and
        // simulated scale to it. Job 840 is given the reply every logon receives.
        StorageHome::SetUp();
        RegisterSl9000TestTypes();
        machine = TecTestMachine(QStringLiteral("tEcrTecSl9000TestModel"));
        link = std::make_unique<Sl9000DriverLine>();
        link->Attach(*machine, Home());
        Scale().SetJob("840", {QByteArray("SL9000 V2.80")});
    }
    void TearDown() override
    {
        // The line is dropped before the machine it was attached to, the reverse of the order in
        // which they were built.
        link.reset();
        machine.reset();
        StorageHome::TearDown();
    }

    tEcr& Model() { return *machine->GetEcr(); }
    TdmCommTecSL9000& Driver() { return link->driver; }
    Sl9000Sim& Scale() { return link->reg; }
    // These casts rely on the registered test model having the PLU program at 1, the delete queue
    // at 2 and the PLU report at 1.
    tEcrPrgSl9000TestPlu& Plu() { return *static_cast<tEcrPrgSl9000TestPlu*>(Model().Prg(1)); }
    tEcrPrgSl9000TestDeleteQueue& Queue() { return *static_cast<tEcrPrgSl9000TestDeleteQueue*>(Model().Prg(2)); }
    tEcrRptSl9000TestPlu& Report() { return *static_cast<tEcrRptSl9000TestPlu*>(Model().Rpt(1)); }

    std::optional<tMpMessage> LogOn()
    {
        // Runs the logon exchange, then clears the scale's trace and the progress lines, so a
        // test's checks see only what follows.
        Driver().Start();
        std::optional<tMpMessage> m = link->Run();
        Scale().ClearTrace();
        link->progress.Clear();
        return m;
    }
    std::optional<tMpMessage> Program(TClassRef kind, const tEcrPrg& prg)
    {
        // Creates an action of the given class for the machine and gives it the program. It then
        // hands the action to the driver and runs the line until the session yields its message.
        std::unique_ptr<tActn> a = tActn::New(kind, machine.get(), Model());
        static_cast<TProgramAction&>(*a).SetProgram(prg);
        Driver().PerformAction(*a);
        return link->Run();
    }
    std::optional<tMpMessage> Receive(const tEcrPrg& prg) { return Program(tActnPrgRec::StaticClass(), prg); }
    std::optional<tMpMessage> Send(const tEcrPrg& prg) { return Program(tActnPrgSnd::StaticClass(), prg); }
    std::optional<tMpMessage> Poll(int mode, int clearOnly = 0, int range = 0, int from = 0, int to = 0)
    {
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), machine.get(), Model());
        auto& r = static_cast<tActnRpt&>(*a);
        r.SetReport(Report());
        // Option 2 is the mode, which the report test uses as 0 to read and 1 to reset, and option
        // 5 clears data only. Numeric options 0 to 2 hold the range flag and its first and last
        // PLU.
        r.Report->SetOpt(2, mode);
        r.Report->SetOpt(5, clearOnly);
        r.Report->SetOptNum(0, range);
        r.Report->SetOptNum(1, from);
        r.Report->SetOptNum(2, to);
        Driver().PerformAction(*a);
        return link->Run();
    }
    // The report's rows, poll by poll (none before its table exists).
    QStringList ReportRows()
    {
        // Rows come as "Line Data", ordered by poll and then by line, so the rows of several polls
        // compare in sequence.
        if (!Data().TableExists("Sl9000TestPlu"))
            return {};
        return Column(Data(), "SELECT \"Line\" || ' ' || \"Data\" FROM \"Sl9000TestPlu\" ORDER BY \"Poll Id\", \"Line\"");
    }
    qsizetype Polls()
    {
        // Without an AllPolls table the count is zero.
        return Data().TableExists("AllPolls") ? Column(Data(), "SELECT \"Poll Id\" FROM \"AllPolls\"").size() : 0;
    }
    // Faults injected when the scale receives entry for the n-th time.
    void OnReceived(const QString& entry, int nth, Sl9000Sim::Fault fault, int times = 1)
    {
        // The count lives in a shared pointer, so the handler, copied by value, keeps one count
        // across calls. Only the nth receipt of entry injects the fault, with times passed on.
        auto seen = std::make_shared<int>(0);
        Scale().SetReceiveHandler([=, this](const QString& e) {
            if (e == entry && ++*seen == nth)
                Scale().InjectFault(fault, times);
        });
    }

    RecordingUi ui;
    Sl9000TestLogon logon;
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<Sl9000DriverLine> link;
};

} // namespace

TEST_F(CommSl9000Test, AsksForSevenBitsEvenParityAndLogsOnByReceivingJob840)
{
    // The driver records the framing it asks for, whatever the line accepts: seven data bits, even
    // parity and 9600 baud.
    EXPECT_EQ(Driver().FramingAsked.dataBits, QSerialPort::Data7);
    EXPECT_EQ(Driver().FramingAsked.parity, QSerialPort::EvenParity);
    EXPECT_EQ(Driver().FramingAsked.baudRate, 9600);
    // A pseudo-terminal that refuses the framing is used as it is; one that takes it has it.
    if (Driver().FramingRefused.isEmpty()) {
        // The pseudo-terminal took the framing, so the line now has seven data bits.
        EXPECT_EQ(link->line.Settings().dataBits, QSerialPort::Data7);
    } else {
        // The pseudo-terminal refused the framing, so the port log holds exactly one line saying
        // so.
        EXPECT_TRUE(link->line.LogLines().filter("7E1 refused by pseudo-terminal: ").size() == 1);
    }

    Driver().Start();
    ASSERT_EQ(link->Run(), MpmSuccessfull);
    // In the trace "<" marks what the scale receives and ">" what it sends. The logon sends
    // command 840 and takes status reply C, then requests job 840 and takes its one data frame.
    EXPECT_EQ(Scale().Trace(), QStringList({"< SEL", "> ACK", "< CMD 840", "> ACK", "< POLL", "> C", "< ACK", "> EOT",
                                            "< SEL", "> ACK", "< REQ 3 840", "> ACK", "< POLL", "> DATA 1/1", "< ACK",
                                            "> EOT"}));
    EXPECT_EQ(Scale().Requests(), QList<QByteArray>({Sl9000Frame::Request("840", false)}));
    const std::vector<QByteArray> stored = ReadBlockFile(Driver().WorkFilePath());
    ASSERT_EQ(stored.size(), 1u);
    // Worked: 21 header bytes, the 12 bytes of "SL9000 V2.80", then EM, ETX and BCC make 36.
    EXPECT_EQ(stored[0].size(), 36);
    // The last argument of Data sets the byte after STX, which is '2' when it is left out, as the
    // data-frame test shows.
    EXPECT_EQ(stored[0], Sl9000Frame::Data(1, "840", "SL9000 V2.80", true, '3'));
    EXPECT_EQ(static_cast<tEcrPrgSl9000TestLogon*>(Driver().LogonPrg())->Rows(), QStringList({"SL9000 V2.80"}));
    EXPECT_EQ(link->Lines(), QStringList({"Saving Program Opening Communications", "AAPeAAPE",
                                          "Saving Program to Database Completed."}));
    // No timer is left running once the session ends.
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
    EXPECT_EQ(CreateCommDriver(Model())->metaObject()->className(), QByteArray("TdmCommTecSL9000"));
    // The port log: each step's state and event, and the end.
    QStringList steps;
    // Each port-log line is read past its 13-character prefix. Lines beginning "in " or "out " and
    // the framing lines are dropped, leaving the state-event steps.
    for (const QString& l : link->line.LogLines())
        if (!l.mid(13).startsWith("in ") && !l.mid(13).startsWith("out ") && !l.contains("7E1"))
            steps << l.mid(13);
    EXPECT_EQ(steps.mid(0, 4), QStringList({"GetPrg-PollInit-Msg_InitMsg", "Saving_Program_Opening Communications",
                                            "GetPrg-PollSntSelct-Msg_GotAck", "GetPrg-PollSntCmnd-Msg_GotAck"}));
    EXPECT_EQ(steps.mid(steps.size() - 2), QStringList({"GetPrg-PollGood-Msg_GotEot", "GetPrgCmplt-PollDone"}));
}

TEST_F(CommSl9000Test, FiveSelectsUnansweredFailAReceive)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // The next five selects get no answer.
    Scale().InjectFault(Sl9000Sim::Fault::Silence, 5);
    const qint64 start = link->clock.NowMs();
    ASSERT_EQ(Receive(Plu()), MpmFailed);
    EXPECT_EQ(Scale().Trace().count("< SEL"), 5);
    // Only the logon's command went out, because with every select silent the receive never sends
    // 880.
    EXPECT_EQ(Scale().Commands().size(), 1) << "only the logon's";
    EXPECT_EQ(link->Lines().last(), "TTTTTF");
    // Lower bound on the time taken: five waits of 2000 ms and four pauses of
    // TickClock::Ticks(15).
    EXPECT_GE(link->clock.NowMs() - start, 5 * 2000 + 4 * TickClock::Ticks(15));
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
}

TEST_F(CommSl9000Test, AReceiveEndsAtTheFrameWhoseEmIsThirdFromTheEnd)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // EM inside the records of the first two frames; the last frame's EM follows its records.
    const QList<QByteArray> frames = {QByteArray("\x19" "AB", 3), QByteArray("C\x19" "D", 3), QByteArray("EF")};
    Scale().SetJob("880", frames);
    ASSERT_EQ(Receive(Plu()), MpmSuccessfull);
    const std::vector<QByteArray> stored = ReadBlockFile(Driver().WorkFilePath());
    ASSERT_EQ(stored.size(), 3u);
    // Each block is stored as its data frame, numbered in order, with EM in the third only.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stored[size_t(i)], Sl9000Frame::Data(i + 1, "880", frames[i], i == 2, '3')) << i;
    EXPECT_EQ(Plu().Rows().size(), 3);
    EXPECT_EQ(Scale().Commands(), QList<QByteArray>({"840", "880"}));
    EXPECT_EQ(Scale().Trace().count("< POLL"), 4);
}

TEST_F(CommSl9000Test, AFrameWithABadBccIsRefusedWithNakAfterASecondAndTakenAgain)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Scale().SetJob("880", {"AB", "CD"});
    // The scale's reply "C" comes with a bad BCC.
    Scale().InjectFault(Sl9000Sim::Fault::BadBcc);
    const qint64 start = link->clock.NowMs();
    ASSERT_EQ(Receive(Plu()), MpmSuccessfull);
    // The driver answers the bad frame with NAK, and takes the resent C with ACK.
    EXPECT_EQ(Scale().Trace().mid(4, 5), QStringList({"< POLL", "> C", "< NAK", "> C", "< ACK"}));
    // The NAK comes no sooner than TickClock::Ticks(18) after the start.
    EXPECT_GE(link->clock.NowMs() - start, TickClock::Ticks(18));
    EXPECT_EQ(Plu().Rows(), QStringList({"AB", "CD"}));
    EXPECT_EQ(link->Lines()[1], "AACPeAAPPE");
}

TEST_F(CommSl9000Test, AReportReadsItsRangeAndAResetClearsTheTotalsWith990)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // A read requests job 812, with the PLU range when range is 1. A reset requests 912 and then
    // sends command 990. A clear-only reset stores no rows and records no poll.
    const struct {
        const char* name;
        int mode, clearOnly, range;
        QByteArray request;
        QList<QByteArray> commands;
        QStringList rows;
    } cases[] = {
        {"read, all PLUs", 0, 0, 0, Sl9000Frame::Request("812", false), {"812"}, {"1 P1", "2 P2"}},
        {"read, PLU range", 0, 0, 1, Sl9000Frame::Request("812", false, Sl9000Frame::PluRange(15, 2500)), {"812"},
         {"1 P1", "2 P2"}},
        {"reset", 1, 0, 0, Sl9000Frame::Request("912", true), {"912", "990"}, {"1 P1", "2 P2"}},
        {"reset, clear data only", 1, 1, 0, Sl9000Frame::Request("912", true), {"912", "990"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both jobs are set afresh for each case, so every poll is answered with the same two
        // frames.
        for (const char* job : {"812", "912"})
            Scale().SetJob(job, {"P1", "P2"});
        // Taken before the poll, so each case checks only what it added.
        const QStringList rowsBefore = ReportRows();
        const int pollsBefore = Polls();
        const qsizetype commandsBefore = Scale().Commands().size();
        ASSERT_EQ(Poll(c.mode, c.clearOnly, c.range, 15, 2500), MpmSuccessfull);
        EXPECT_EQ(Scale().Requests().last(), c.request);
        EXPECT_EQ(Scale().Commands().mid(commandsBefore), c.commands);
        EXPECT_EQ(ReportRows().mid(rowsBefore.size()), c.rows);
        // A poll is recorded only when it stores rows.
        EXPECT_EQ(Polls() - pollsBefore, c.rows.isEmpty() ? 0 : 1);
        // Byte 7 of the first stored block, right after STX, is '4' after a reset and '3' after a
        // read.
        EXPECT_EQ(ReadBlockFile(Driver().WorkFilePath()).front()[7], c.mode == 1 ? '4' : '3');
        EXPECT_EQ(link->Lines().last(), "");
        // A report ends with "Save Completed" followed by an empty progress line.
        EXPECT_EQ(link->Lines()[link->Lines().size() - 2], "Save Completed");
    }
}

TEST_F(CommSl9000Test, ABusyScaleFailsAReceiveAndAReportAlike)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Scale().SetJob("880", {"X"});
    Scale().SetJob("812", {"X"});
    // Busy codes 13 and 12 each give their own message, in a receive and a report alike. Code 14
    // shows no message line.
    const struct {
        QByteArray code;
        bool report;
        QStringList lines;
    } cases[] = {
        {"13", false, {"Saving Program PLU", "AAP", "Terminal Busy - In process of other transmission (LON)", "F"}},
        {"13", true, {"Reading Report PLU", "AAP", "Terminal Busy - In process of other transmission (LON)", "F"}},
        {"12", true, {"Reading Report PLU", "AAP", "Terminal Busy - Label or Receipt Printing", "F"}},
        {"14", false, {"Saving Program PLU", "AAPF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + (c.report ? " report" : " receive"));
        link->progress.Clear();
        Scale().ClearTrace();
        Scale().SetBusy(c.code);
        ASSERT_EQ(c.report ? Poll(0) : Receive(Plu()), MpmFailed);
        EXPECT_EQ(link->Lines(), c.lines);
        // The scale is found busy before any report request goes out.
        EXPECT_FALSE(Scale().Trace().contains(QStringLiteral("< REQ 3 812")));
        EXPECT_EQ(link->clock.ActiveTimers(), 0);
    }
    // No failed case stores PLU rows or records a poll.
    EXPECT_TRUE(Plu().Rows().isEmpty());
    EXPECT_EQ(Polls(), 0);
}

TEST_F(CommSl9000Test, AReportFrameAskedForAgainAfterSilenceIsStoredOnce)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Scale().SetJob("812", {"P1", "P2", "P3"});
    // The scale does not answer the ACK of the second frame.
    OnReceived("< ACK", 3, Sl9000Sim::Fault::Silence);
    ASSERT_EQ(Poll(0), MpmSuccessfull);
    EXPECT_EQ(ReportRows(), QStringList({"1 P1", "2 P2", "3 P3"}));
    const QStringList t = Scale().Trace();
    const qsizetype second = t.indexOf("> DATA 2/3");
    ASSERT_GE(second, 0);
    // After the silence the driver sends NAK and the scale sends frame 2 again. The work file
    // still holds three blocks, not four.
    EXPECT_EQ(t.mid(second, 5), QStringList({"> DATA 2/3", "< ACK", "< NAK", "> DATA 2/3", "< ACK"}));
    EXPECT_EQ(ReadBlockFile(Driver().WorkFilePath()).size(), 3u);
}

TEST_F(CommSl9000Test, ASendGoesFrameByFrameAndEndsWithTheStatusOf890)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // A 170-byte row and a 9-byte row go as one frame each, with EM only in the second.
    const QByteArray big(170, 'B');
    Plu().SetRows({big, "123456789"});
    ASSERT_EQ(Send(Plu()), MpmSuccessfull);
    EXPECT_EQ(Scale().Commands().mid(1), QList<QByteArray>({"721", "890"}));
    EXPECT_EQ(Scale().DataFrames(),
              QList<QByteArray>({Sl9000Frame::Data(1, "721", big, false), Sl9000Frame::Data(2, "721", "123456789", true)}));
    // The trace shows command 721 and its status C, then each data frame after a select of its
    // own, numbered 000 and 001. Last comes command 890, whose poll is answered F.
    EXPECT_EQ(Scale().Trace(),
              QStringList({"< SEL", "> ACK", "< CMD 721", "> ACK", "< POLL", "> C", "< ACK", "> EOT", "< SEL", "> ACK",
                           "< DATA 000", "> ACK", "< SEL", "> ACK", "< DATA 001", "> ACK", "< SEL", "> ACK",
                           "< CMD 890", "> ACK", "< POLL", "> F", "< ACK", "> EOT"}));
    EXPECT_GT(Plu().LastSnt, 0);
    // SendTotal counts the two data frames.
    EXPECT_EQ(Driver().SendTotal, 2);
    EXPECT_EQ(link->Lines(), QStringList({"Sending Program PLU", "AAPeAAAAPE"}));
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
}

TEST_F(CommSl9000Test, ADataFrameRefusedWithNakGoesAgainFiveTimesAtMost)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Plu().SetRows({"ONE"});
    // Frames sent are one plus the NAKs, up to five retries; six NAKs still send six frames and
    // then fail.
    const struct {
        int naks;
        tMpMessage result;
        int framesSent;
        const char* letters;
    } cases[] = {
        {1, MpmSuccessfull, 2, "AAPeANAAPE"},
        {5, MpmSuccessfull, 6, "AAPeANNNNNAAPE"},
        {6, MpmFailed, 6, "AAPeANNNNNNF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naks);
        link->progress.Clear();
        Scale().ClearTrace();
        // The second select the scale receives is the one before the data frame; the first comes
        // before command 721.
        OnReceived("< SEL", 2, Sl9000Sim::Fault::Nak, c.naks);
        ASSERT_EQ(Send(Plu()), c.result);
        EXPECT_EQ(Scale().Trace().count("< FRAME 2") + Scale().Trace().count("< DATA 000"), c.framesSent);
        EXPECT_EQ(link->Lines().last(), c.letters);
    }
}

TEST_F(CommSl9000Test, AStatusGNamesTheErrorAndThePluAndFailsTheSend)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Plu().SetRows({"ONE"});
    // Status G with a digit, 1 and 200: each digit names its error, and every case ends with
    // "Stopped on PLU 200"; digit 1 adds nothing before it.
    const struct {
        char digit;
        QStringList lines;
    } cases[] = {
        {'2', {"Over PLU Capacity", "", "Stopped on PLU 200"}},
        {'6', {"NC", "", "Stopped on PLU 200"}},
        {'7', {"NC", "", "Stopped on PLU 200"}},
        {'8', {"Data Error", "", "Stopped on PLU 200"}},
        {'1', {"Stopped on PLU 200"}},
        {'9', {"Reply to 890 Command - Unkown Error", "", "Stopped on PLU 200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digit);
        link->progress.Clear();
        // Cleared for each case, so the check shows that a failed send leaves it at 0.
        Plu().LastSnt = 0;
        Scale().SetStatus(Sl9000Sim::StatusG(c.digit, 1, 200));
        ASSERT_EQ(Send(Plu()), MpmFailed);
        EXPECT_EQ(link->Lines(), QStringList({"Sending Program PLU", "AAPeAAAP"}) + c.lines + QStringList({"F"}));
        EXPECT_EQ(Plu().LastSnt, 0);
        // The only frame of a one-block send carries EM.
        EXPECT_EQ(Scale().DataFrames().last(), Sl9000Frame::Data(1, "721", "ONE", true));
    }
}

TEST_F(CommSl9000Test, ASendWithoutAStatusReplyFailsAtTheTwentyFirstEot)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Plu().SetRows({"ONE"});
    // With no status for 890, each poll after it is answered EOT. After 21 polls the send fails
    // with "No status reply to 890 Command".
    Scale().SetStatus({});
    ASSERT_EQ(Send(Plu()), MpmFailed);
    const QStringList t = Scale().Trace();
    const QStringList after890 = t.mid(t.indexOf("< CMD 890"));
    EXPECT_EQ(after890.count("< POLL"), 21);
    EXPECT_EQ(after890.count("> EOT"), 21);
    EXPECT_EQ(link->Lines(), QStringList({"Sending Program PLU", "AAPeAAA" + QString(19, QLatin1Char('e')),
                                          "No status reply to 890 Command", "F"}));
    EXPECT_EQ(Plu().LastSnt, 0);
}

TEST_F(CommSl9000Test, AnEotAnsweringTheRetryOfAFrameSelectFailsTheSendAtOnce)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Plu().SetRows({"ONE"});
    // The select before the first frame goes unanswered; the poll of the retry gets EOT.
    OnReceived("< SEL", 2, Sl9000Sim::Fault::Silence);
    const qint64 start = link->clock.NowMs();
    ASSERT_EQ(Send(Plu()), MpmFailed);
    EXPECT_EQ(link->Lines().last(), "AAPeTeF");
    // The send fails without waiting out further retries, under two 2000 ms waits plus 500 ms.
    EXPECT_LE(link->clock.NowMs() - start, 2 * 2000 + 500);
    // No data frame reached the scale.
    EXPECT_TRUE(Scale().DataFrames().isEmpty());
}

TEST_F(CommSl9000Test, TheDeleteQueueKeepsWhatTheScaleDidNotReach)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    using Rows = QList<std::pair<int, int>>;
    // Queue rows are pairs. Status G naming 1 and 200 stops at the pair (1, 200), and the rows
    // after it are kept for a later attempt.
    const Rows queue = {{1, 100}, {1, 200}, {2, 250}, {1, 300}};
    const struct {
        const char* name;
        Rows rows;
        int option1;
        QByteArray status;
        tMpMessage result;
        Rows kept;
        QString last;
        int dataFrames;
    } cases[] = {
        {"stopped inside the queue", queue, 0, Sl9000Sim::StatusG('1', 1, 200), MpmFailed, {{2, 250}, {1, 300}},
         "Trying remaining PLUs", 4},
        {"stopped at its last row", queue, 0, Sl9000Sim::StatusG('1', 1, 300), MpmSuccessfull, {},
         "No PLUs remaining to attempt to delete", 4},
        {"empty with option 1 set", {}, 1, "F", MpmSuccessfull, {}, "No Data for: PLU Delete Indiv", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link->progress.Clear();
        Scale().ClearTrace();
        // DataFrames keeps growing across cases, so the count taken before the send is subtracted.
        const qsizetype framesBefore = Scale().DataFrames().size();
        Queue().SetQueue(c.rows);
        Queue().SetOpt(1, c.option1);
        Scale().SetStatus(c.status);
        std::unique_ptr<tActn> a = tActn::New(tActnPrgSnd::StaticClass(), machine.get(), Model());
        static_cast<TProgramAction&>(*a).SetProgram(Queue());
        // The option is set on the action's program as well as on the queue.
        static_cast<TProgramAction&>(*a).Program->SetOpt(1, c.option1);
        Driver().PerformAction(*a);
        ASSERT_EQ(link->Run(), c.result);
        EXPECT_EQ(Queue().Queue(), c.kept);
        const QStringList lines = link->Lines();
        EXPECT_TRUE(lines.contains(c.last)) << lines.join('|').toStdString();
        // Option 1 ends at 1 after a failure and at 0 after a success, even when it started at 1.
        EXPECT_EQ(Queue().GetOpt(1), c.result == MpmFailed ? 1 : 0);
        EXPECT_EQ(Scale().DataFrames().size() - framesBefore, c.dataFrames);
        // Nothing runs on after the outcome: no chained send restarts.
        EXPECT_FALSE(link->Run(50).has_value());
    }
    // The first four data frames are those of the first case, and the check reads ten bytes at
    // data offset 21 of the fourth.
    EXPECT_EQ(Scale().DataFrames().mid(0, 4).last().mid(21, 10), "0001000300");
}

TEST_F(CommSl9000Test, ADeviceThatIsNoPseudoTerminalLineMustTakeTheFraming)
{
    // The terminal multiplexer opens as a serial device and refuses 7 data
    // bits as a port without that framing would; it is no terminal line.
    SerialLine other;
    // /dev/ptmx opens as a serial device but is not a pseudo-terminal line, so its refusal of
    // seven data bits is not excused.
    other.Open("/dev/ptmx");
    TdmCommTecSL9000 d;
    CommProgressLines progress;
    SessionMessages owner;
    // Create fails with the refusal. The driver has still recorded the framing it asked for, and
    // the line keeps eight data bits.
    const QString failure = FailureOf([&] { d.Create(*machine, other, link->clock, 1, &owner, progress); });
    EXPECT_TRUE(failure.startsWith("Serial port /dev/ptmx refuses the data bits")) << failure.toStdString();
    EXPECT_EQ(d.FramingAsked.dataBits, QSerialPort::Data7);
    EXPECT_EQ(other.Settings().dataBits, QSerialPort::Data8);
}
