// The poll queue: retry rules, one session per port, the order of due
// events, the open line, cancelling, failing, requeueing, the user commands,
// event ids, unreadable records and the start-up clean-up.

#include "FakeSessionOwner.h"
#include "Failure.h"
#include "ObjPerst.h"
#include "PollingHome.h"
#include "RecordingUi.h"
#include "ScriptedEcrWindows.h"
#include "ScriptedPollingWindows.h"

#include <gtest/gtest.h>

namespace {

// Three machines are stored for every test: A and C share COM1 and B is on COM2. This lets tests
// check one session per port and the order between machines on the same port.
class Queue : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        // Registration comes before any event is created, streamed or read back in these tests.
        RegisterHistoryClasses();
        for (auto [id, port] : {std::pair{"A", "COM1"}, {"B", "COM2"}, {"C", "COM1"}}) {
            machines[id] = NewMachine(id, port);
            Store(*machines[id]);
        }
    }
    void TearDown() override
    {
        // FreeHistory drops the in-memory queue, so the next CreateHistory starts again from what
        // is stored. The tests also use this to reload the queue as at start-up.
        FreeHistory();
        PollingHome::TearDown();
    }
    // Every call goes through CreateHistory and installs a clock that reads the fixture's now
    // again, so a test moves time just by changing now.
    tHistory& queue()
    {
        tHistory& q = CreateHistory();
        q.SetClock([this] { return now; });
        return q;
    }
    // A report poll event for the machine, queued.
    QString add(const char* machineId, int report = 1, THistoryCallback cb = nullptr, const char* script = "S")
    {
        tMachine& m = *machines.at(machineId);
        // Builds a report-poll action for the given report of the machine's model. It wraps the
        // action in a non-calendar event under schedule Sched1, and AddPending stores that event
        // and gives it the id returned here.
        auto a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
        static_cast<tActnRpt*>(a.get())->SetReport(*m.GetEcr()->Rpt(report));
        auto e = tHistoryEvent::Create(false, "Sched1", script, m.MachineId, m.CommPort, a.get(), std::move(cb));
        queue().AddPending(*e);
        return e->HisEvId;
    }
    std::unique_ptr<tHistoryEvent> historyEvent(const QString& id) { return GetHistoryEvent(id); }
    // Id, status name and machine of every History record, in id order.
    QStringList historyRows()
    {
        QStringList rows;
        // Ids come from the History table in id order, and each one is read back through
        // GetHistoryEvent, so the status shown is the stored one.
        for (const QString& id : Column(Data(), "SELECT \"HisEvId\" FROM \"History\" ORDER BY \"HisEvId\"")) {
            std::unique_ptr<tHistoryEvent> e = GetHistoryEvent(id);
            rows << id + " " + tHistory::StatusName(e->Status) + " " + e->MachineId;
        }
        return rows;
    }

    // Actions built by add take pointers to these machines, so the machines must outlive every
    // event in the test.
    std::map<QString, std::unique_ptr<tMachine>> machines;
    // Fake time returned by the queue's clock. Tests advance it to see which time a deferred retry
    // keeps.
    TDateTime now = 45000.5;
};

} // namespace

TEST_F(Queue, RetrySettingsGiveTheNumberOfAttemptsAndTheStatusOfEach)
{
    struct Case {
        int initRetry, defRetry; // -1: not in the settings file (defaults 1 and 1)
        QStringList afterEachFailure; // status InitRetryCount/DefRetryCount
    };
    // Worked counts: the defaults 1 and 1 give (1+1)x(1+1) = 4 attempts, 0 and 0 give 1, 2 and 1
    // give 3x2 = 6, and 0 and 2 give 1x3 = 3.
    const Case cases[] = {
        {-1, -1, {"Retry 0/-1", "Retry -1/0", "Retry 0/0", "Failed 0/0"}},
        {0, 0, {"Failed -1/-1"}},
        {2, 1, {"Retry 0/-1", "Retry 1/-1", "Retry -1/0", "Retry 0/0", "Retry 1/0", "Failed 1/0"}},
        {0, 2, {"Retry -1/0", "Retry -1/1", "Failed -1/1"}},
    };
    for (const Case& c : cases) {
        // Each case starts with a fresh queue, so it reads the retry settings written just below.
        FreeHistory();
        // A value of -1 leaves the settings file untouched, so the queue uses its defaults.
        if (c.initRetry >= 0) {
            OpenSettings("History")->WriteInteger("InitRetry", c.initRetry);
            OpenSettings("History")->WriteInteger("DefRetry", c.defRetry);
        }
        FakeSessionOwner sessions;
        std::vector<int> results;
        const QString id = add("A", 1, [&](int r) { results.push_back(r); });
        EXPECT_EQ(queue().GetWaitTime(), 30);
        queue().StartNext("COM1");
        QStringList seen;
        int attempts = 0;
        // The loop stops once the fake owner has no session on COM1, meaning the queue gave up.
        // The cap of 20 ends it if that never happens.
        while (sessions.Running.count("COM1") && attempts < 20) {
            ++attempts;
            // Each attempt moves the clock slightly, so a deferred pass gets a new start time.
            now += 0.001;
            // The callback gets the pending id. The event is read back to record the status and
            // both counters the queue saved after this failure.
            sessions.Fail("COM1", [&](const QString& pendingId) {
                std::unique_ptr<tHistoryEvent> e = queue().LoadPendingEvent(pendingId);
                if (!e) // archived: the History's last record
                    e = GetHistoryEvent(Column(Data(), "SELECT MAX(\"HisEvId\") FROM \"History\"").value(0));
                seen << QStringLiteral("%1 %2/%3")
                            .arg(tHistory::StatusName(e->Status))
                            .arg(e->InitRetryCount)
                            .arg(e->DefRetryCount);
            });
        }
        const int expected = int(c.afterEachFailure.size());
        EXPECT_EQ(attempts, expected) << c.initRetry << "," << c.defRetry;
        const int initRetry = c.initRetry < 0 ? 1 : c.initRetry, defRetry = c.defRetry < 0 ? 1 : c.defRetry;
        EXPECT_EQ(attempts, (initRetry + 1) * (defRetry + 1)) << "(InitRetry + 1) x (DefRetry + 1)";
        EXPECT_EQ(seen, c.afterEachFailure) << c.initRetry << "," << c.defRetry;
        // The event's own callback fires only once, with hrFailure, after the last attempt.
        EXPECT_EQ(results, std::vector<int>{hrFailure}) << "one report, at the end";
        // After giving up, the queue holds nothing and COM1 is free again.
        EXPECT_TRUE(queue().GetPendingIds().isEmpty());
        EXPECT_FALSE(queue().IsPortBusy("COM1"));
    }
}

TEST_F(Queue, ADeferredAttemptKeepsItsRetryTimeForTheSession)
{
    FakeSessionOwner sessions;
    const QString id = add("A");
    queue().StartNext("COM1");
    sessions.Fail("COM1"); // immediate retry
    EXPECT_EQ(sessions.EventOn("COM1").RetryTime, 0);
    // The clock is moved before the second failure to show that the deferred pass stores the time
    // it began, 45000.75, with DefRetryCount 0.
    now = 45000.75;
    sessions.Fail("COM1"); // deferred: the time the pass began
    // Three sessions: the first attempt, the immediate retry and the deferred one.
    ASSERT_EQ(sessions.Started.size(), 3);
    EXPECT_EQ(sessions.EventOn("COM1").RetryTime, 45000.75);
    EXPECT_EQ(sessions.EventOn("COM1").DefRetryCount, 0);
    EXPECT_EQ(queue().GetWaitTime(), 30);
}

TEST_F(Queue, EachPortRunsOneEventAtATimeAndDeferredEventsWaitBehindFirstPassOnes)
{
    FakeSessionOwner sessions;
    // a1, a2 and c1 are on COM1, and b1 is on COM2.
    const QString a1 = add("A"), b1 = add("B"), a2 = add("A"), c1 = add("C");
    // a1 already failed its first pass.
    std::unique_ptr<tHistoryEvent> e = queue().LoadPendingEvent(a1);
    // Marking a1 as Retry with DefRetryCount 0 makes it a deferred event. It must therefore wait
    // behind a2 and c1, which are still on their first pass.
    e->DefRetryCount = 0;
    e->Status = hsRetry;
    queue().SaveEvent(*e);

    queue().StartNext("COM1");
    queue().StartNext("COM2");
    queue().StartNext("COM1"); // busy: nothing
    EXPECT_EQ(sessions.Started, QStringList({"COM1 " + a2 + " A S", "COM2 " + b1 + " B S"}));
    EXPECT_TRUE(queue().IsPortBusy("COM1"));
    EXPECT_EQ(queue().PortEvent("COM1"), a2);

    // Three successes on COM1: the first ends a2 and starts c1, the second ends c1 and starts a1,
    // and the third ends a1 with nothing left to start.
    sessions.Succeed("COM1");
    sessions.Succeed("COM1");
    sessions.Succeed("COM1");
    EXPECT_EQ(sessions.Started.mid(2), QStringList({"COM1 " + c1 + " C S", "COM1 " + a1 + " A S"}));
    sessions.Succeed("COM2");
    EXPECT_FALSE(queue().IsPortBusy("COM1"));
    EXPECT_FALSE(queue().IsPortBusy("COM2"));
    EXPECT_EQ(queue().PortIndex("COM1"), -1) << "an idle port without window has no entry";
    EXPECT_TRUE(queue().GetPendingIds().isEmpty());
    // History ids follow the order in which events finished. a1 needed a retry, so it ends as
    // Success With Retry.
    EXPECT_EQ(historyRows(), QStringList({"000000 Successful A", "000001 Successful C", "000002 Success With Retry A",
                                          "000003 Successful B"}));
}

TEST_F(Queue, TheOpenLineTakesTheSameMachinesNextEvent)
{
    FakeSessionOwner sessions;
    // C's event sits between A's two events on COM1, so the open line must skip over it.
    const QString a1 = add("A"), c1 = add("C"), a2 = add("A"), b1 = add("B");
    queue().StartNext("COM1");
    // Succeeding with the line kept open makes the queue start the same machine's next event. The
    // fake owner marks it as open line.
    sessions.Succeed("COM1", true);
    EXPECT_EQ(sessions.Started, QStringList({"COM1 " + a1 + " A S", "COM1 " + a2 + " A S (open line)"}));
    EXPECT_EQ(queue().PortEvent("COM1"), a2);
    sessions.Succeed("COM1", true); // nothing more for A: the line closes, C is next
    EXPECT_EQ(sessions.Started.last(), "COM1 " + c1 + " C S");
    // c1 stays in the pending list while it runs, as a running event does.
    EXPECT_EQ(queue().GetPendingIds(), QStringList({c1, b1}));
}

TEST_F(Queue, CancelFailAndRequeue)
{
    RecordingUi ui;
    FakeSessionOwner sessions;
    std::map<QString, std::vector<int>> results;
    // note builds a callback that records each result under its tag, so every event's outcome can
    // be checked on its own.
    auto note = [&](const char* tag) { return [&results, tag](int r) { results[tag].push_back(r); }; };
    const QString a1 = add("A", 1, note("a1")), a2 = add("A", 2, note("a2")), b1 = add("B", 1, note("b1")),
                  a3 = add("A", 3, note("a3"));
    queue().StartNext("COM1"); // a1 runs: Active

    // Cancelling machine A fails only its waiting events a2 and a3, reports hrFailure to each and
    // archives them as User Cancel. The running a1 is left alone.
    queue().CancelMachine("A");
    EXPECT_EQ(queue().GetPendingIds(), QStringList({a1, b1})) << "the running event stays";
    EXPECT_EQ(results["a2"], std::vector<int>{hrFailure});
    EXPECT_EQ(results["a3"], std::vector<int>{hrFailure});
    EXPECT_TRUE(results["a1"].empty());
    EXPECT_EQ(historyRows(), QStringList({"000000 User Cancel A", "000001 User Cancel A"}));
    // The first progress entry is the opening of the Cancelling History List dialog.
    EXPECT_EQ(ui.ProgressLog.first(), "open Cancelling History List");

    // CancelAllPending also spares the running a1, and fails b1.
    queue().CancelAllPending();
    EXPECT_EQ(queue().GetPendingIds(), QStringList({a1}));
    EXPECT_EQ(results["b1"], std::vector<int>{hrFailure});

    // The running event fails for good.
    sessions.EventOn("COM1").Mode = HistoryMode;
    sessions.EventOn("COM1").Status = hsFailed;
    queue().SaveEvent(sessions.EventOn("COM1"));
    EXPECT_EQ(sessions.EventOn("COM1").HisEvId, "000003") << "archived under a new id";
    EXPECT_TRUE(queue().GetPendingIds().isEmpty());
    EXPECT_EQ(RowCount("Pending"), 0);

    // The user retries it from the History.
    std::unique_ptr<tHistoryEvent> again = GetHistoryEvent("000003");
    // These fields turn the archived record into a fresh user retry: pending again, both counters
    // at -1, Mode set to the port's value and the User schedule.
    again->Status = again->State = hsPending;
    again->InitRetryCount = again->DefRetryCount = -1;
    again->Mode = again->ComPort;
    again->ScriptId = "User Retry";
    again->SchedId = "User";
    // Requeueing gives the event a new pending id, one past a3's, and removes its History record.
    queue().RequeueEvent(*again);
    EXPECT_EQ(again->HisEvId, HistoryIdText(a3.toInt() + 1)) << "ids are never given twice";
    EXPECT_FALSE(GetHistoryEvent("000003"));
    // The fake owner's slot and the port flag are cleared by hand, because the archived event's
    // session was never reported as finished.
    sessions.Running.clear();
    queue().SetPortBusy("COM1", false);
    queue().StartNext("COM1");
    EXPECT_EQ(sessions.Started.last(), "COM1 " + again->HisEvId + " A User Retry");
    ASSERT_TRUE(sessions.EventOn("COM1").GetAction());
    // The action is stored with the event and read back, so its title still names report 1.
    EXPECT_EQ(sessions.EventOn("COM1").GetAction()->DispTitle(), "REPORT POLL - " + machines["A"]->GetEcr()->Rpt(1)->RptName());
}

TEST_F(Queue, UserCommandsQueueOneEventPerProgramAndStartThePort)
{
    // The scripted windows answer the machine prompt, and the pickers answer program or report
    // choices in order.
    ScriptedPollingWindows windows;
    ScriptedEcrPickers pickers;
    tEcr& model = *machines["A"]->GetEcr();
    QStringList sendAll, saveAll;
    // The expected counts for Send All and Save All come from the model's own program lists.
    model.PrgsToSendAll(sendAll);
    model.PrgsToSave(saveAll);
    const QString p1 = model.Prg(1)->PrgName(), p2 = model.Prg(2)->PrgName();
    struct Case {
        void (tHistory::*command)();
        QStringList answers; // picker answers
        const char* scriptId;
        const char* actionClass;
        int events;
    };
    // Each case calls one user command through a member pointer. The last case gives the picker an
    // empty name, which queues nothing and starts no session.
    const Case cases[] = {
        {&tHistory::SendAll, {}, "Send All", "tActnPrgSnd", int(sendAll.size())},
        {&tHistory::SaveAll, {}, "Save All", "tActnPrgRec", int(saveAll.size())},
        {&tHistory::SendPrograms, {p1 + "|" + p2}, "Send Programs", "tActnPrgSnd", 2},
        {&tHistory::SavePrograms, {p2}, "Save Programs", "tActnPrgRec", 1},
        {&tHistory::SendAProg, {p1}, "Send a Prog", "tActnPrgSnd", 1},
        {&tHistory::SaveAProg, {p2}, "Save a Prog", "tActnPrgRec", 1},
        {&tHistory::SaveAProg, {""}, "Save a Prog", "tActnPrgRec", 0},
    };
    for (const Case& c : cases) {
        FakeSessionOwner sessions;
        windows.Machines = {"A"};
        pickers.Answers.assign(c.answers.begin(), c.answers.end());
        (queue().*c.command)();
        const auto events = queue().ListPortEvents("COM1");
        ASSERT_EQ(int(events.size()), c.events) << c.scriptId;
        for (const auto& [id, e] : events) {
            EXPECT_EQ(e->ScriptId, c.scriptId);
            EXPECT_EQ(e->SchedId, "User");
            EXPECT_FALSE(e->Calendar);
            EXPECT_EQ(e->GetAction()->ClassName(), c.actionClass);
        }
        EXPECT_EQ(sessions.Started.size(), c.events ? 1 : 0) << c.scriptId << ": the port starts its first event";
        // Clearing the pending events and finishing any running session leaves COM1 free for the
        // next case.
        queue().CancelAllPending();
        if (sessions.Running.count("COM1"))
            sessions.Succeed("COM1");
    }
    // No machine chosen: nothing.
    FakeSessionOwner sessions;
    windows.Machines = {""};
    queue().SendAll();
    EXPECT_TRUE(queue().GetPendingIds().isEmpty());

    // Prompted: any action kind with its options.
    windows.Machines = {"B"};
    // Prompted asks for an action title and then a report, so these answers pick report 2 of B's
    // model, and the event runs on COM2.
    windows.ActionTitles = {"REPORT POLL"};
    pickers.Answers = {machines["B"]->GetEcr()->Rpt(2)->RptName()};
    queue().Prompted();
    ASSERT_EQ(sessions.Started.size(), 1);
    EXPECT_TRUE(sessions.Started[0].endsWith(" B Prompted"));
    EXPECT_EQ(sessions.EventOn("COM2").GetAction()->ClassName(), "tActnRpt");
}

TEST_F(Queue, AskAgainQueuesOneMoreOfTheSameKind)
{
    ScriptedPollingWindows windows;
    ScriptedEcrPickers pickers;
    FakeSessionOwner sessions;
    windows.Machines = {"A"};
    const QString p1 = machines["A"]->GetEcr()->Prg(1)->PrgName(), p3 = machines["A"]->GetEcr()->Prg(3)->PrgName();
    pickers.Answers = {p1};
    queue().SendAProg();
    // A reference to the running slot's event, so that AskAgain can replace it in place.
    std::unique_ptr<tHistoryEvent>& running = sessions.Running.at("COM1").Event;
    const QString first = running->HisEvId;
    pickers.Answers = {p3};
    // AskAgain queues one more Send a Prog for the newly picked program and puts it in the running
    // slot under a new id. The picker is asked with kind 0.
    EXPECT_TRUE(queue().AskAgain(running, *machines["A"]));
    EXPECT_NE(running->HisEvId, first);
    EXPECT_EQ(running->ScriptId, "Send a Prog");
    EXPECT_EQ(running->GetAction()->DispTitle(), "PROGRAM SEND - " + p3);
    EXPECT_EQ(pickers.Kinds.back(), 0);
    pickers.Answers = {""};
    // An empty answer makes AskAgain return false.
    EXPECT_FALSE(queue().AskAgain(running, *machines["A"]));
}

TEST_F(Queue, IdsKeepSixDigitsAndGoOnPast999999)
{
    FakeSessionOwner sessions;
    EXPECT_EQ(add("B"), "000001");
    tMachine& a = *machines["A"];
    auto action = tActn::New(tActnRpt::StaticClass(), &a, *a.GetEcr());
    auto e = tHistoryEvent::Create(false, "User", "S", "A", "COM1", action.get(), nullptr);
    // Forcing id 999999 shows that the next ids go on to seven digits, 1000000 and 1000001, rather
    // than wrapping back.
    e->HisEvId = "999999";
    queue().AddPending(*e);
    EXPECT_EQ(add("A"), "1000000");
    EXPECT_EQ(add("A"), "1000001");

    // Read again at start-up: numeric order, and the ids go on from the largest.
    FreeHistory();
    // After a reload the pending ids come back in numeric order. Text order would put 999999 after
    // 1000000.
    EXPECT_EQ(queue().GetPendingIds(), QStringList({"000001", "999999", "1000000", "1000001"}));
    EXPECT_EQ(add("B"), "1000002");

    // The History counts on past "999999" as well.
    queue().FailAllPending();
    EXPECT_EQ(historyRows().size(), 5);
    // The last History record is re-inserted as 999999, so the next archived event must get
    // 1000000.
    std::unique_ptr<tHistoryEvent> h = GetHistoryEvent("000004");
    h->HisEvId = "999999";
    DeleteHistoryEvent("000004");
    tHistoryFile& f = OpenHistoryFile();
    f.SetObject(h.get());
    f.Insert();
    const QString next = add("A");
    std::unique_ptr<tHistoryEvent> last = queue().LoadPendingEvent(next);
    last->Status = hsFailed;
    queue().SaveEvent(*last);
    EXPECT_EQ(last->HisEvId, "1000000");
    // HistoryIdText pads small numbers to six digits.
    EXPECT_EQ(HistoryIdText(7), "000007");
}

TEST_F(Queue, AnUnreadablePendingRecordEndsInTheHistory)
{
    FakeSessionOwner sessions;
    const QString a1 = add("A", 1, nullptr, "Nightly"), c1 = add("C");
    // The stored action's class name is changed to one that is not registered, so the record
    // cannot be read once the queue is reloaded.
    SetStoredBlob("Pending", "HisEvId", a1, Patched(StoredBlob("Pending", "HisEvId", a1), "tActnRpt", "tActnXyz"));
    FreeHistory();
    queue().StartNext("COM1");
    EXPECT_EQ(sessions.Started, QStringList({"COM1 " + c1 + " C S"})) << "the port goes on";
    ASSERT_EQ(sessions.Log.size(), 1);
    EXPECT_TRUE(sessions.Log[0].startsWith("Pending event " + a1 + " (machine A) could not be read"))
        << sessions.Log[0].toStdString();
    // The unreadable record is archived as Failed under History id 000000, keeping the machine,
    // script and port from its plain fields.
    std::unique_ptr<tHistoryEvent> h = GetHistoryEvent("000000");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Status, hsFailed);
    EXPECT_EQ(h->Mode, HistoryMode);
    EXPECT_EQ(h->MachineId, "A");
    EXPECT_EQ(h->ScriptId, "Nightly");
    EXPECT_EQ(h->ComPort, "COM1");
    EXPECT_EQ(queue().GetPendingIds(), QStringList({c1}));
    // Only c1 is left in the Pending table; the unreadable row is removed.
    EXPECT_EQ(RowCount("Pending"), 1);
}

TEST_F(Queue, AnEventWhoseMachineIsGoneFailsAndThePortGoesOn)
{
    FakeSessionOwner sessions;
    RecordingUi ui;
    std::vector<int> results;
    const QString a1 = add("A", 1, [&](int r) { results.push_back(r); }), c1 = add("C");
    // Machine A is removed from the Machine table before the port starts.
    Data().Exec("DELETE FROM \"Machine\" WHERE \"MachineId\" = 'A'");
    CloseMachineFile();
    queue().StartNext("COM1");
    // The missing machine is only logged, with no message box. Its event reports hrFailure, is
    // archived as Failed, and C's event starts next.
    EXPECT_EQ(sessions.Log, QStringList({"Machine A does not exist"}));
    EXPECT_TRUE(ui.Messages.isEmpty()) << "no box";
    EXPECT_EQ(results, std::vector<int>{hrFailure});
    EXPECT_EQ(historyRows(), QStringList({"000000 Failed A"}));
    EXPECT_EQ(sessions.Started, QStringList({"COM1 " + c1 + " C S"}));
}

TEST_F(Queue, ASessionThatCannotStartLeavesTheEventPendingAndThePortFree)
{
    FakeSessionOwner sessions;
    // Refuse makes the fake owner decline to start any session.
    sessions.Refuse = true;
    const QString a1 = add("A");
    queue().StartNext("COM1");
    // A refused start leaves the port free and the event pending, so a later StartNext can still
    // run it.
    EXPECT_FALSE(queue().IsPortBusy("COM1"));
    EXPECT_EQ(queue().GetPendingIds(), QStringList({a1}));
    EXPECT_TRUE(sessions.Log.value(0).contains("No free session slot"));
    sessions.Refuse = false;
    queue().StartNext("COM1");
    EXPECT_EQ(sessions.Started.size(), 1);
}

TEST_F(Queue, EventsLeftByAnEarlierRunAreFailedAtStartUp)
{
    {
        // The scope ends while A's event is still Active, as if the program had stopped during it.
        FakeSessionOwner sessions;
        add("A");
        add("B");
        queue().StartNext("COM1"); // Active when the program ended
    }
    FreeHistory();
    tHistory& q = queue();
    ASSERT_EQ(q.GetPendingIds().size(), 2);
    q.FailAllPending();
    EXPECT_TRUE(q.GetPendingIds().isEmpty());
    EXPECT_EQ(RowCount("Pending"), 0);
    // B, which never started, is archived before A, and each record gets a different reason
    // message.
    EXPECT_EQ(historyRows(), QStringList({"000000 Failed B", "000001 Failed A"}));
    // Each says why it failed.
    EXPECT_EQ(GetHistoryEvent("000000")->Message, "Ruvello ended before the event began");
    EXPECT_EQ(GetHistoryEvent("000001")->Message, "Ruvello ended while the event was running");
}

TEST_F(Queue, AScriptQueuesItsActionsInOrderAndCountsTheirResults)
{
    FakeSessionOwner sessions;
    // A script of three report polls on machine A, each for a different report.
    std::unique_ptr<tScrpt> s = tScrpt::Create(nullptr, machines["A"]->GetEcr());
    s->ScrptID = "Nightly";
    for (int i = 1; i <= 3; ++i) {
        auto a = tActn::New(tActnRpt::StaticClass(), machines["A"].get(), *machines["A"]->GetEcr());
        static_cast<tActnRpt*>(a.get())->SetReport(*machines["A"]->GetEcr()->Rpt(i));
        s->AddAction(std::move(a));
    }
    std::vector<std::pair<int, int>> reports;
    // The flags passed to Run show up on the first queued action: the calendar flag, print after
    // save, append export and the export file name. The callback gets a result code and the
    // running count of finished actions.
    s->Run(*machines["A"], "Morning", true, true, false, true, "out.txt",
           [&](int result, int finished) { reports.emplace_back(result, finished); });
    EXPECT_EQ(queue().GetPendingIds(), QStringList({"000001", "000002", "000003"}));
    ASSERT_EQ(sessions.Started, QStringList({"COM1 000001 A Nightly"}));
    const tActn* a = sessions.EventOn("COM1").GetAction();
    EXPECT_TRUE(a->PrintAfterSave);
    EXPECT_TRUE(a->AppendExport);
    EXPECT_EQ(a->ExportFileName, "out.txt");
    EXPECT_TRUE(sessions.EventOn("COM1").Calendar);
    EXPECT_EQ(sessions.EventOn("COM1").SchedId, "Morning");
    sessions.Succeed("COM1", true);
    sessions.Succeed("COM1", true);
    // Cancelling A after two successes leaves the running third action alone, and it still reports
    // when it finishes.
    queue().CancelMachine("A");
    // Each finished action reports result 2 together with the number of actions finished so far.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
    sessions.Succeed("COM1");
    EXPECT_EQ(reports.back(), std::make_pair(2, 3));
    EXPECT_EQ(s->FinishedCount(), 3);
}

TEST_F(Queue, PortsMonitorsAndStatusTexts)
{
    ScriptedPollingWindows windows;
    add("A");
    add("B");
    add("C");
    // ListPorts gives each port that has queued events once, COM1 before COM2.
    EXPECT_EQ(queue().ListPorts(), QStringList({"COM1", "COM2"}));
    const auto com1 = queue().ListPortEvents("COM1");
    ASSERT_EQ(com1.size(), 2u);
    EXPECT_EQ(com1[1].second->MachineId, "C");

    // A second ShowPortMonitor for the same port only raises the open monitor instead of asking
    // for another.
    queue().ShowPortMonitor("COM2");
    queue().ShowPortMonitor("COM2");
    EXPECT_EQ(windows.Asked, QStringList({"monitor COM2 0"}));
    EXPECT_EQ(windows.Monitors[0]->raised, 1);
    queue().SetPortBusy("COM2", true);
    // Closing the monitor of a busy port keeps the port's entry, which goes away only once the
    // port is idle.
    queue().PortMonitorClosed("COM2");
    EXPECT_EQ(queue().PortIndex("COM2"), 0) << "busy: the entry stays";
    queue().SetPortBusy("COM2", false);
    EXPECT_EQ(queue().PortIndex("COM2"), -1);

    // Codes 1 to 14 have fixed names. Code 0 reads as Undefined, the same as code 9.
    const std::pair<int, const char*> names[] = {{1, "Logon"}, {2, "Polling"}, {3, "User Cancel"}, {4, "Failed"},
                                                 {5, "Pending"}, {6, "Active"}, {7, "Busy"}, {8, "Successful"},
                                                 {9, "Undefined"}, {10, "Retry"}, {11, "Device Busy"},
                                                 {12, "Phone Busy"}, {13, "Logon Successful"},
                                                 {14, "Success With Retry"}, {0, "Undefined"}};
    for (auto [code, text] : names)
        EXPECT_EQ(tHistory::StatusName(code), text) << code;
}

TEST_F(Queue, AnActionThatCannotBeWrittenAddsNothing)
{
    tMachine& a = *machines["A"];
    auto action = tActn::New(tActnRpt::StaticClass(), &a, *a.GetEcr());
    static_cast<tActnRpt*>(action.get())->SetReport(*a.GetEcr()->Rpt(1));
    auto e = tHistoryEvent::Create(false, "User", "S", "A", "COM1", action.get(), nullptr);
    // A report whose class is not registered cannot be streamed.
    class tLoose : public tEcrRpt {
        RUV_CLASS(tLoose, tEcrRpt)
    };
    // Swapping in the unregistered report makes AddPending fail with the streaming error, and
    // nothing is stored.
    static_cast<tActnRpt*>(e->GetAction())->Report = std::make_unique<tLoose>();
    EXPECT_EQ(FailureOf([&] { queue().AddPending(*e); }), "could not write action\nClass not registered");
    EXPECT_TRUE(queue().GetPendingIds().isEmpty());
    EXPECT_EQ(RowCount("Pending"), 0);
}

TEST_F(Queue, AnEventKeepsItsFailureLineAndEventsOfTheFirstLayoutStillRead)
{
    tMachine& m = *machines.at("A");
    auto a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
    static_cast<tActnRpt*>(a.get())->SetReport(*m.GetEcr()->Rpt(1));
    auto e = tHistoryEvent::Create(false, "Sched1", "S", m.MachineId, m.CommPort, a.get(), nullptr);
    e->Status = hsFailed;
    e->Message = QStringLiteral("Serial port /dev/ttyNOPE does not exist");
    // A round trip in the current layout keeps the Message line.
    const QByteArray now = StreamObject(e.get());
    std::unique_ptr<TObject> back = UnstreamObject(now);
    ASSERT_TRUE(back && back->Is<tHistoryEvent>());
    EXPECT_EQ(static_cast<tHistoryEvent&>(*back).Message, e->Message);

    // The first layout: version word 1 and nothing after the actions.
    e->Message.clear();
    QByteArray old = StreamObject(e.get());
    const QByteArray name = QByteArrayLiteral("tHistoryEvent");
    // The two bytes right after the class name are the version word, 2, low byte first. Writing 1
    // there and chopping the trailing Message bytes yields the first layout.
    const qsizetype at = old.indexOf(name) + name.size();
    ASSERT_EQ(old.mid(at, 2), QByteArray("\x02\x00", 2));
    old[at] = 1;
    old.chop(2); // the empty Message
    back = UnstreamObject(old);
    ASSERT_TRUE(back && back->Is<tHistoryEvent>());
    const auto& read = static_cast<tHistoryEvent&>(*back);
    // When read in the first layout, Message is empty, while status, action and machine still come
    // back.
    EXPECT_EQ(read.Message, "");
    EXPECT_EQ(read.Status, hsFailed);
    ASSERT_TRUE(read.GetAction());
    EXPECT_EQ(read.MachineId, "A");
}
