// Sessions end to end: the poll queue, the session owner, the
// communication window and the TEC driver on a pseudo-terminal, with the
// simulated register at the far end, directly or behind the simulated Hayes
// modem. Bytes travel for real while the manual clock stands still; the
// clock moves to its next timer only when the line is quiet.

#include "ComCtrlFmU.h"

#include "ActnUnit.h"
#include "CommLog.h"
#include "CommPorts.h"
#include "CommunicateLogic.h"
#include "DmAllPolls.h"
#include "EcrRptTec.h"
#include "GlobalValues.h"
#include "Locations.h"
#include "ModemSim.h"
#include "PollingHome.h"
#include "RecordingUi.h"
#include "SimChannel.h"
#include "TecRegisterSim.h"
#include "TecReportHome.h"
#include "TecTestTypes.h"
#include "TecText.h"
#include "WaitFor.h"
#include "WallClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace {

// The one block every far end's register answers its P0 program with; P0 is the command Logons
// counts.
const QByteArray kDateTime = Hex("24 10 03 14 30 00 00 00 00 00");

// Turns the blocks of departmentPoll for a Z counter into the payloads the register sends; with
// 4321 from the FarEnd, the first test finds 4321 in the stored poll's Z Counter.
QList<QByteArray> departmentPayloads(int zCounter)
{
    QList<QByteArray> out;
    for (const QByteArray& b : departmentPoll(zCounter))
        out << Payload(b);
    return out;
}

// One far end: a pseudo-terminal with a register on it, directly or behind a modem.
struct FarEnd {
    // The parameter modem shadows the member, hence this->modem on assignment, while the test at
    // the register's construction reads the bool. Behind a modem the register talks on the modem's
    // data channel, so every byte passes the simulated modem first. The modem must exist before
    // the register is built on its channel.
    explicit FarEnd(ManualTickClock& clock, bool modem)
    {
        if (modem)
            this->modem = std::make_unique<ModemSim>(wire, clock);
        reg = std::make_unique<TecRegisterSim>(modem ? this->modem->DataChannel() : static_cast<SimChannel&>(wire));
        // The register then answers the "R5" department request with the payloads for Z counter
        // 4321.
        reg->AnswerCommands(true);
        reg->SetProgram("P0", TecProgramReply("P0", {kDateTime}, 1));
        reg->SetReport("R5", departmentPayloads(4321));
    }
    // Declared first, the pty is built before the constructor body uses it and destroyed after the
    // modem and register, as members go in reverse order.
    PtyChannel wire;
    std::unique_ptr<ModemSim> modem;
    std::unique_ptr<TecRegisterSim> reg;
    // Counts every P0 the register parsed, answered or not: the failing-logon test expects 4
    // though none succeeds.
    int Logons() const
    {
        int n = 0;
        for (const TecRegisterSim::Command& c : reg->Commands())
            n += c.code == "P0";
        return n;
    }
};

// The window factory records, for each window, its far end's byte counts at that moment; Quiet
// compares the window's own line counts against the growth since then.
class Sessions : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        RegisterHistoryClasses();
        // The History reads the manual clock, so retry waits follow it and log stamps show its
        // time.
        CreateHistory().SetClock([this] { return clock.Now(); });
        owner = std::make_unique<TfmComCtrl>(queue, clock, [this](const TCommWindowParams& p) {
            auto w = std::make_unique<TCommunicateLogic>(p);
            // The window's line is counted from here: its port is quiet now.
            FarEnd* end = portEnds.value(p.Machine->CommPort);
            watch.push_back({w.get(), end ? end->wire.BytesIn() : 0, end ? end->wire.BytesOut() : 0, end});
            return w;
        });
        // Unregistered first in TearDown, so nothing reaches the owner while it is destroyed.
        SetPollSessionOwner(owner.get());
    }
    void TearDown() override
    {
        SetPollSessionOwner(nullptr);
        // The owner and its sessions go before the far ends, so no window outlives the pty its
        // line was opened on.
        owner.reset();
        ends.clear();
        FreeHistory();
        FreeAllPolls();
        PollingHome::TearDown();
    }

    FarEnd& AddFarEnd(const QString& port, bool modem = false)
    {
        // The modem runs its timers on the same tick clock RunAll advances.
        ends.push_back(std::make_unique<FarEnd>(clock.Ticks(), modem));
        FarEnd& end = *ends.back();
        if (modem) {
            // The modem entry names the pty and the init string "ATE0V1", which the modem test
            // expects as its first command.
            SaveModems({TModemEntry{port, end.wire.DevicePath(), "ATE0V1"}});
        } else {
            // Maps the port's COM name to the pty: mid(13) drops "Direct to COM", so "Direct to
            // COM2" writes key "COM2".
            OpenSettings("Ports")->WriteString("COM" + port.mid(13), end.wire.DevicePath());
        }
        // Keyed by the machine's CommPort, which the window factory looks up.
        portEnds[port] = &end;
        return end;
    }
    tMachine& AddMachine(const QString& id, const QString& port)
    {
        // The machine is stored so the queue can find it, and kept in machines so QueuePoll can
        // build actions on it; a repeated id replaces the earlier one.
        std::unique_ptr<tMachine> m = NewMachine(id, port);
        m->SwitchType = "None";
        m->SwitchNumber = 0;
        Store(*m);
        machines[id] = std::move(m);
        return *machines[id];
    }
    // Queues a department poll (periodic, read) for the machine.
    QString QueuePoll(const QString& machineId)
    {
        // at() throws for an id never added.
        tMachine& m = *machines.at(machineId);
        tEcrRpt* dept = m.GetEcr()->FindRptByClass("tEcrRptTecDept");
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
        auto& r = static_cast<tActnRpt&>(*a);
        r.SetReport(*dept);
        r.Report->SetOpt(1, 1);
        // Option 2 is 0, so this is not a reset read.
        r.Report->SetOpt(2, 0);
        std::unique_ptr<tHistoryEvent> e = tHistoryEvent::Create(
            false, "User", "Nightly", m.MachineId, m.CommPort, a.get(),
            [this, id = m.MachineId](int result) { results << QStringLiteral("%1 %2").arg(id).arg(result); });
        CreateHistory().AddPending(*e);
        return e->HisEvId;
    }

    // Every byte written by one side has been read by the other.
    bool Quiet()
    {
        for (auto& e : ends)
            if (e->wire.Unwritten() != 0)
                return false;
        for (const Watch& w : watch) {
            // alive is checked before Line(), so a window no slot holds any more is never touched.
            if (!w.end || !alive(w.logic) || !w.logic->Line().IsOpen())
                continue;
            const SerialLine& line = w.logic->Line();
            if (line.BytesToWrite() != 0 || w.end->wire.BytesIn() - w.in0 != line.BytesWritten() ||
                line.BytesReceived() != w.end->wire.BytesOut() - w.out0)
                return false;
        }
        return true;
    }
    // Compares pointers only, scanning slots 1 through kSessionSlots inclusive.
    bool alive(TCommunicateLogic* logic) const
    {
        for (int s = 1; s <= kSessionSlots; ++s)
            if (TPollSession* p = owner->Slot(s); p && p->CommForm() == logic)
                return true;
        return false;
    }
    bool Settle() { return SettleUntilQuiet([this] { return Quiet(); }); }
    // Runs the queue until nothing is pending and every session has ended.
    bool RunAll(int maxTimers = 20000)
    {
        for (int i = 0; i < maxTimers; ++i) {
            if (!Settle())
                return false;
            if (CreateHistory().GetPendingIds().isEmpty() && owner->SessionCount() == 0 && owner->SlotTop == 0)
                return true;
            // Forget the windows that are gone.
            std::erase_if(watch, [this](const Watch& w) { return !alive(w.logic); });
            if (!clock.Ticks().AdvanceToNext())
                return false;
        }
        return false;
    }

    // "<status> <machine>" of the History, in id order.
    QStringList HistoryRows()
    {
        QStringList out;
        // Ids whose event GetHistoryEvent cannot load are left out.
        for (const QString& id : Column(Data(), "SELECT \"HisEvId\" FROM \"History\" ORDER BY \"HisEvId\""))
            if (std::unique_ptr<tHistoryEvent> e = GetHistoryEvent(id))
                out << tHistory::StatusName(e->Status) + " " + e->MachineId;
        return out;
    }
    QStringList LogEntries(const QString& machineId)
    {
        // One entry per log row of the machine, oldest first by ID.
        return Column(Data(), QStringLiteral("SELECT \"LogEntry\" FROM \"CommLog\" WHERE \"MachineID\" = '%1' ORDER BY "
                                             "\"ID\"")
                                  .arg(machineId));
    }

    // A window with its far end's pty counts taken when the window was made.
    struct Watch {
        TCommunicateLogic* logic;
        qint64 in0, out0;
        FarEnd* end;
    };

    RecordingUi ui;
    // Starts at 10 PM: the deleted-machine test expects "10:00:00 PM" in its log entry.
    ManualWallClock clock{EncodeDate(2024, 3, 5) + EncodeTime(22, 0, 0, 0)};
    THistorySessionQueue queue;
    std::unique_ptr<TfmComCtrl> owner;
    std::vector<std::unique_ptr<FarEnd>> ends;
    QHash<QString, FarEnd*> portEnds;
    std::map<QString, std::unique_ptr<tMachine>> machines;
    std::vector<Watch> watch;
    QStringList results;
};

} // namespace

TEST_F(Sessions, AQueuedDepartmentPollFillsTheTablesAndLogsTheSession)
{
    FarEnd& end = AddFarEnd("Direct to COM1");
    AddMachine("M1", "Direct to COM1");
    QueuePoll("M1");
    CreateHistory().StartNext("Direct to COM1");
    // RunAll only returns true once the queue is empty and every session has ended, so everything
    // below reads finished state.
    ASSERT_TRUE(RunAll());

    EXPECT_EQ(HistoryRows(), QStringList({"Successful M1"}));
    EXPECT_EQ(results, QStringList({"M1 2"}));
    EXPECT_EQ(end.Logons(), 1);
    EXPECT_FALSE(CreateHistory().IsPortBusy("Direct to COM1"));
    // The poll: its header row and its department rows.
    const QStringList polls = Column(Data(), "SELECT \"Poll Id\" || ' ' || \"EcrRptClass\" || ' ' || \"Machine Id\" "
                                             "|| ' ' || \"Z Counter\" FROM \"AllPolls\"");
    ASSERT_EQ(polls.size(), 1);
    EXPECT_TRUE(polls[0].endsWith(" tEcrRptTecDept M1 4321")) << polls[0].toStdString();
    EXPECT_EQ(Column(Data(), "SELECT COUNT(*) FROM \"tEcrRptTecDept\"").value(0), "12");
    // One log row, whose lines are the session text file's.
    const QStringList rows =
        Column(Data(), "SELECT \"Result\" || '|' || \"MachineID\" || '|' || \"Duration\" || '|' || ifnull(\"CommType\", '') "
                       "FROM "
                       "\"CommLog\"");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith("Successful|M1|0:00:")) << rows[0].toStdString();
    const QString entry = LogEntries("M1").value(0);
    QStringList texts;
    // Strips the leading stamp, such as "10:00:01 PM " or "22:00:01 ", so lines compare as bare
    // text.
    static const QRegularExpression stamp(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d( [AP]M)? "));
    for (QString l : SplitLogLines(entry))
        texts << l.remove(stamp);
    EXPECT_EQ(texts.first(), "Initiating Communications");
    EXPECT_EQ(texts.last(), "Terminating Communications");
    EXPECT_TRUE(texts.contains("Using Direct to COM1"));
    EXPECT_TRUE(texts.contains("Saving Program Opening Communications"));
    QFile file(CommErrorFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The session's text file holds exactly the log row's entry, in Latin-1.
    EXPECT_EQ(file.readAll(), entry.toLatin1());
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}

TEST_F(Sessions, EventsOfOneMachineShareTheConnectionWhileAnotherPortRunsBesideIt)
{
    FarEnd& one = AddFarEnd("Direct to COM1");
    FarEnd& two = AddFarEnd("Direct to COM2");
    AddMachine("M1", "Direct to COM1");
    AddMachine("M2", "Direct to COM2");
    QueuePoll("M1");
    QueuePoll("M2");
    QueuePoll("M1");
    CreateHistory().StartNext("Direct to COM1");
    CreateHistory().StartNext("Direct to COM2");
    // StartNext opens each port's session at once, before any clock move.
    EXPECT_EQ(owner->SessionCount(), 2) << "one session per port, side by side";
    ASSERT_TRUE(RunAll());

    EXPECT_EQ(one.Logons(), 1) << "the second event ran on the open line";
    EXPECT_EQ(two.Logons(), 1);
    QStringList requests;
    for (const TecRegisterSim::Command& c : one.reg->Commands())
        requests << QString::fromLatin1(c.code);
    // Both M1 events requested their report on one logon.
    EXPECT_EQ(requests.count("R5"), 2);
    QStringList history = HistoryRows();
    // Sorted, as the order of events across the two ports is not fixed.
    history.sort();
    EXPECT_EQ(history, QStringList({"Successful M1", "Successful M1", "Successful M2"}));
    EXPECT_EQ(LogEntries("M1").size(), 1) << "one connection, one log row";
    EXPECT_EQ(LogEntries("M2").size(), 1);
    EXPECT_EQ(Column(Data(), "SELECT COUNT(*) FROM \"AllPolls\"").value(0), "3");
}

TEST_F(Sessions, ALogonThatKeepsFailingFailsOnlyItsMachine)
{
    // M1's register has no logon program: every logon ends in EOT.
    FarEnd& bad = AddFarEnd("Direct to COM1");
    // An empty reply for P0 means no logon succeeds on this register.
    bad.reg->SetProgram("P0", {});
    AddFarEnd("Direct to COM2");
    AddMachine("M1", "Direct to COM1");
    AddMachine("M2", "Direct to COM2");
    QueuePoll("M1");
    QueuePoll("M1");
    QueuePoll("M2");
    CreateHistory().StartNext("Direct to COM1");
    CreateHistory().StartNext("Direct to COM2");
    ASSERT_TRUE(RunAll());

    // The defaults, InitRetry 1 and DefRetry 1: four attempts, the third
    // after WaitTime.
    EXPECT_EQ(bad.Logons(), 4);
    const QStringList entries = LogEntries("M1");
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[0].contains("Retry Number 1"));
    EXPECT_TRUE(entries[2].contains("Waiting for Deferred Retry in 30 seconds"));
    QStringList history = HistoryRows();
    history.sort();
    EXPECT_EQ(history, QStringList({"Failed M1", "Failed M1", "Successful M2"}))
        << "Failed, not User Cancel; the other machine's work went on";
    QStringList sorted = results;
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({"M1 4", "M1 4", "M2 2"}));
}

TEST_F(Sessions, APollThroughAModem)
{
    FarEnd& end = AddFarEnd("Shop Modem", true);
    // With this setting on, call progress is written to APROTAPI.HIS, read below.
    OpenSettings("COMM_MONITOR")->WriteBool("TAPI", true); // the call progress kept in its history
    AddMachine("M1", "Shop Modem");
    QueuePoll("M1");
    CreateHistory().StartNext("Shop Modem");
    ASSERT_TRUE(RunAll());

    QFile calls(DataPathFor("APROTAPI.HIS"));
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    EXPECT_TRUE(calls.readAll().contains("Shop Modem CONNECT 9600"));
    EXPECT_EQ(end.modem->Dialled(), QStringList({"5550100"}));
    EXPECT_EQ(end.modem->Commands().first(), "ATE0V1");
    EXPECT_EQ(end.modem->HangUps(), 1) << "hung up with the escape and ATH";
    EXPECT_FALSE(end.modem->InCall());
    EXPECT_EQ(end.Logons(), 1);
    EXPECT_EQ(HistoryRows(), QStringList({"Successful M1"}));
    const QString entry = LogEntries("M1").value(0);
    EXPECT_TRUE(entry.contains("CONNECT 9600")) << entry.toStdString();
    EXPECT_EQ(Column(Data(), "SELECT COUNT(*) FROM \"AllPolls\"").value(0), "1");
}

TEST_F(Sessions, ABusyModemIsRetriedByTheQueuesRules)
{
    FarEnd& end = AddFarEnd("Shop Modem", true);
    // Two dials answer BUSY; the next, unscripted, connects.
    end.modem->ScriptDial("BUSY");
    end.modem->ScriptDial("BUSY");
    AddMachine("M1", "Shop Modem");
    QueuePoll("M1");
    CreateHistory().StartNext("Shop Modem");
    ASSERT_TRUE(RunAll());

    // Two dials in the first session (InitRetry + 1, WaitTime apart), the
    // deferred retry after WaitTime, connected on the third.
    EXPECT_EQ(end.modem->Dialled().size(), 3);
    const QStringList entries = LogEntries("M1");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].contains("TAPIFAIL"));
    EXPECT_EQ(entries[0].count("BUSY"), 2);
    EXPECT_TRUE(entries[1].contains("Waiting for Deferred Retry in 30 seconds"));
    // One log row per session: the busy first session, then the deferred one that connected.
    EXPECT_EQ(Column(Data(), "SELECT \"Result\" FROM \"CommLog\" ORDER BY \"ID\""),
              QStringList({"Busy", "Successful"}));
    EXPECT_EQ(HistoryRows(), QStringList({"Success With Retry M1"}));
}

TEST_F(Sessions, WhatTheQueueFailsByItselfIsKeptWithTheCommunicationLog)
{
    AddFarEnd("Direct to COM1");
    AddMachine("M1", "Direct to COM1");
    QueuePoll("M1");
    // Removed from the store after its poll is queued, so StartNext finds the machine gone.
    machines.erase("M1");
    DeleteMachine("M1");
    CreateHistory().StartNext("Direct to COM1");
    // Checked straight after StartNext, without RunAll: the event is failed and logged without any
    // session being opened.
    EXPECT_EQ(HistoryRows(), QStringList({"Failed M1"}));
    const QStringList rows = Column(Data(), "SELECT \"Result\" || '|' || \"LogEntry\" FROM \"CommLog\"");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith("Failed|10:00:00 PM Machine M1 does not exist")) << rows[0].toStdString();
    EXPECT_EQ(owner->SessionCount(), 0);
}

TEST_F(Sessions, AFailedEventKeepsTheLineThatSaysWhy)
{
    // COM7 is mapped to a device that is not there; M2's poll succeeds.
    OpenSettings("Ports")->WriteString("COM7", "/dev/ttyNOPE");
    AddFarEnd("Direct to COM2");
    AddMachine("M1", "Direct to COM7");
    AddMachine("M2", "Direct to COM2");
    QueuePoll("M1");
    QueuePoll("M2");
    CreateHistory().StartNext("Direct to COM7");
    CreateHistory().StartNext("Direct to COM2");
    ASSERT_TRUE(RunAll());

    QStringList messages;
    for (const QString& id : Column(Data(), "SELECT \"HisEvId\" FROM \"History\" ORDER BY \"HisEvId\""))
        if (std::unique_ptr<tHistoryEvent> e = GetHistoryEvent(id))
            messages << tHistory::StatusName(e->Status) + " " + e->MachineId + ": " + e->Message;
    messages.sort();
    // M2's event carries an empty Message, hence the bare "Successful M2: ".
    EXPECT_EQ(messages, QStringList({"Failed M1: Serial port /dev/ttyNOPE does not exist", "Successful M2: "}));
}
