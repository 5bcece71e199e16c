// The session state machine headless: the real session owner and sessions
// over a fake poll queue and a fake communication window (with the driver
// behind it), on a manual clock. Every call the session makes on either,
// every status line and every callback lands in one log, so each scenario
// reads as the state table does.

#include "ComCtrlFmU.h"

#include "ActnUnit.h"
#include "PollingHome.h"
#include "SerialLine.h"
#include "SessionScope.h"
#include "WallClock.h"

#include <QCoreApplication>
#include <deque>

namespace {

using Log = QStringList;

// Formats an event as status/state, then the two retry counters, plus " H" when the event is in
// history mode. For example, status 6, state 1 and both counters at -1 give "6/1 i-1 d-1", so
// every save in the log shows how the counters moved.
QString eventText(const tHistoryEvent& e)
{
    return QStringLiteral("%1/%2 i%3 d%4%5")
        .arg(e.Status)
        .arg(e.State)
        .arg(e.InitRetryCount)
        .arg(e.DefRetryCount)
        .arg(e.Mode == HistoryMode ? QStringLiteral(" H") : QString());
}

// Stands in for the poll queue. Its retry settings come from public fields that each scenario
// sets, every call the session makes adds one line to the shared log, and NextOnConnection hands
// out pre-built events in order.
class FakeQueue : public ISessionQueue {
public:
    explicit FakeQueue(Log& log, WallClock& clock) : m_log(log), m_clock(clock) {}
    // These defaults match the Scenario defaults; the table runner overwrites all three before
    // each start.
    int InitRetry = 1, DefRetry = 1, WaitTime = 30;
    std::deque<std::unique_ptr<tHistoryEvent>> Nexts; // what NextOnConnection hands out
    bool AskAgainResult = false;
    // An optional hook that runs after a port restart is logged; it is empty unless a test sets
    // it.
    std::function<void(const QString&)> OnStartNext;

    // Reads the shared manual clock, so deferred-retry waits are measured against Advance and
    // never against real time.
    TDateTime Now() const override { return m_clock.Now(); }
    int32_t GetInitRetry() const override { return InitRetry; }
    int32_t GetDefRetry() const override { return DefRetry; }
    int32_t GetWaitTime() const override { return WaitTime; }
    void SaveEvent(tHistoryEvent& e) override { m_log << "save " + eventText(e); }
    void RetryLater(const QString& id, const QString&) override { m_log << "retryLater " + id; }
    void CancelMachine(const QString& id) override { m_log << "cancelMachine " + id; }
    void FailMachine(const QString& id, const QString&) override { m_log << "failMachine " + id; }
    // Moves the front event out and pops it, so each prepared event is handed out at most once. An
    // empty deque logs "next none" and returns false, after which the scenarios show the session
    // either asking again or terminating.
    bool NextOnConnection(std::unique_ptr<tHistoryEvent>& e) override
    {
        if (Nexts.empty()) {
            m_log << "next none";
            return false;
        }
        e = std::move(Nexts.front());
        Nexts.pop_front();
        m_log << "next " + e->HisEvId;
        return true;
    }
    // Logs the answer as 0 or 1. When the answer is yes, the fake replaces the event with a fresh
    // one, id 000009, that keeps the old port and action, so the session runs the same action
    // again. When the answer is no, e is left untouched.
    bool AskAgain(std::unique_ptr<tHistoryEvent>& e, const tMachine&) override
    {
        m_log << QStringLiteral("askAgain %1").arg(AskAgainResult);
        if (AskAgainResult) {
            auto again = std::make_unique<tHistoryEvent>();
            again->HisEvId = "000009";
            again->ComPort = e->ComPort;
            again->Mode = e->ComPort;
            again->SetAction(e->GetAction());
            e = std::move(again);
        }
        return AskAgainResult;
    }
    // Logs the id and always returns nullptr.
    std::unique_ptr<tHistoryEvent> LoadPendingEvent(const QString& id) override
    {
        m_log << "reload " + id;
        return nullptr;
    }
    void SetPortBusy(const QString& port, bool busy) override { m_log << (busy ? "portBusy " : "portFree ") + port; }
    void StartNext(const QString& port) override
    {
        m_log << "startNext " + port;
        if (OnStartNext)
            OnStartNext(port);
    }
    // Every port maps to index 0.
    int PortIndex(const QString&) const override { return 0; }
    void UpdateMachine(tMachine& m) override { m_log << "update " + m.MachineId; }

private:
    Log& m_log;
    WallClock& m_clock;
};

// Chooses how FakeWindow::OpenLine reacts: it succeeds, throws EPortInUse (which the scenarios
// show as "Device Busy" followed by a retry) or throws ESerialError (which fails the logon at
// once).
enum class OpenFault { None, InUse, Error };

// A communication window that only logs. The owner's factory builds one per session from the
// params it passes in; the test keeps those params so that it can call AbortSession on them.
class FakeWindow : public ICommWindow {
public:
    FakeWindow(Log& log, const TCommWindowParams& p, OpenFault fault) : Params(p), m_log(log), m_fault(fault) {}
    TCommWindowParams Params;

    // With blank set, an empty "line " entry follows the text.
    void AddStatusLine(const QString& text, bool blank) override
    {
        m_log << "line " + text;
        if (blank)
            m_log << "line ";
    }
    void ShowStatusMsg(const QString& text) override { m_log << "append " + text; }
    void Show() override { m_log << "show"; }
    void Focus() override { m_log << "focus"; }
    void OpenLine(const QString& port, const QString& dial) override
    {
        m_log << "open " + port + " " + dial;
        if (m_fault == OpenFault::InUse)
            throw EPortInUse(QStringLiteral("in use"));
        if (m_fault == OpenFault::Error)
            throw ESerialError(QStringLiteral("No such device /dev/ttyS0"));
    }
    // Calls closed synchronously, so the session's close path runs straight away with no driver
    // behind it. The logged text comes from MpMessageName, e.g. "terminate User Cancel".
    void Terminate(tMpMessage last, std::function<void()> closed) override
    {
        m_log << "terminate " + MpMessageName(last);
        closed();
    }
    void SetCancelEnabled(bool on) override { m_log << (on ? "cancel on" : "cancel off"); }
    // Logs the requested duration, e.g. "busy 20000" for the retry after a port is found in use.
    void StartBusyTimer(qint64 ms) override { m_log << QStringLiteral("busy %1").arg(ms); }
    void StopBusyTimer() override { m_log << "busy off"; }
    void SetWatchdog(bool on) override { m_log << (on ? "watchdog on" : "watchdog off"); }
    void LoggedOn() override { m_log << "loggedOn"; }
    void PerformAction(tActn* a) override { m_log << "perform " + (a ? a->ClassName() : QStringLiteral("none")); }
    void StopDriver() override { m_log << "stopDriver"; }
    void SaveCommErr() override { m_log << "saveCommErr"; }
    void PortLog(const QString& text) override { m_log << "portLog " + text; }
    void CancelClick() override { m_log << "cancelClick"; }

private:
    Log& m_log;
    OpenFault m_fault;
};

// One scripted input: post a message to slot 1, advance the clock by ms, or abort through the
// first window's params. The helpers below fill only the field that their kind uses.
struct Step {
    enum Kind { Message, Wait, Abort } kind;
    tMpMessage message = MpmInitial;
    qint64 ms = 0;
};
Step msg(tMpMessage m) { return {Step::Message, m, 0}; }
Step wait(qint64 ms) { return {Step::Wait, MpmInitial, ms}; }
Step abortSession() { return {Step::Abort, MpmInitial, 0}; }

// One row of the state table: the queue's retry settings, the event's starting counters, the
// script name, the open fault, how many further events the line gets, the AskAgain answer, the
// steps, the expected log and the slot's final state.
struct Scenario {
    const char* name;
    int initRetry = 1, defRetry = 1, waitTime = 30;
    // Copied into the event as they are; -1 shows in the log as "i-1" or "d-1".
    int initCount = -1, defCount = -1;
    qint64 deferredAgoMs = -1; // the event's retry time that long ago (-1: none)
    const char* script = "Nightly";
    OpenFault open = OpenFault::None;
    int nexts = 0;
    bool askAgain = false;
    std::vector<Step> steps;
    Log expected;
    // With MpsClosed, the runner advances 18 ticks and expects slot 1 to be empty. With any other
    // state, it checks SessState and then releases the slot itself.
    tMpState state = MpsClosed; // MpsClosed: the slot is free again
};

// Runs the real TfmComCtrl over FakeQueue, with a window factory that builds FakeWindow. The
// factory reads windowFails and openFault each time it is called, so a test can change them
// between sessions.
class PollingSession : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        machine = NewMachine("M1");
        tEcr& model = *machine->GetEcr();
        rpt = model.FindRptByClass("tEcrRptTecDept");
        ASSERT_NE(rpt, nullptr);
        // The window goes back to the owner as a unique_ptr, while windows keeps only raw pointers
        // for the test to reach each window's Params.
        owner = std::make_unique<TfmComCtrl>(queue, clock, [this](const TCommWindowParams& p) {
            if (windowFails)
                throw Exception(QStringLiteral("Cannot create the window"));
            auto w = std::make_unique<FakeWindow>(log, p, openFault);
            windows.push_back(w.get());
            return w;
        });
    }
    void TearDown() override
    {
        // The owner, with its sessions, is destroyed before the machine and before the base
        // teardown.
        owner.reset();
        machine.reset();
        PollingHome::TearDown();
    }

    // Builds a pending event for the fixture machine. It carries a tActnRpt on the department
    // report, and its callback logs the result code; the scenarios show "callback 2" after a
    // success and "callback 4" after a failure or cancel.
    std::unique_ptr<tHistoryEvent> NewEvent(const QString& id, const char* script = "Nightly",
                                            const QString& port = "COM1", const QString& machineId = "M1")
    {
        auto e = std::make_unique<tHistoryEvent>();
        e->HisEvId = id;
        e->MachineId = machineId;
        e->ComPort = port;
        e->Mode = port;
        e->ScriptId = script;
        e->Status = hsPending;
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), machine.get(), *machine->GetEcr());
        static_cast<tActnRpt&>(*a).SetReport(*rpt);
        e->SetAction(a.get());
        e->Callback = [this](int r) { log << QStringLiteral("callback %1").arg(r); };
        return e;
    }
    // Gives each session a machine object of its own, separate from the fixture's machine.
    std::unique_ptr<tMachine> MachineCopy(const QString& id = "M1", const QString& port = "COM1")
    {
        std::unique_ptr<tMachine> m = NewMachine(id, port);
        return m;
    }
    void Start(std::unique_ptr<tHistoryEvent> e, const QString& id = "M1", const QString& port = "COM1")
    {
        owner->StartNewSessionHistory(MachineCopy(id, port), std::move(e));
        Settle();
    }
    // Posts the message as the driver would, then settles. Slot 1 is the slot a first session
    // takes.
    void Send(tMpMessage m, int slot = 1)
    {
        PostSessionMessage(owner.get(), slot, m);
        Settle();
    }
    void Advance(qint64 ms)
    {
        clock.Advance(ms);
        Settle();
    }
    // Five rounds of processEvents also deliver events posted while earlier ones were handled,
    // such as a message whose handling posts another. A chain longer than five rounds waits for
    // the next Settle.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    Log log;
    // The clock starts at a fixed instant and moves only through Advance.
    ManualWallClock clock{EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 0, 0)};
    FakeQueue queue{log, clock};
    OpenFault openFault = OpenFault::None;
    bool windowFails = false;
    std::vector<FakeWindow*> windows;
    std::unique_ptr<TfmComCtrl> owner;
    std::unique_ptr<tMachine> machine;
    tEcrRpt* rpt = nullptr;
};

// kStart is the log of every start that opens COM1 without a fault, kLoggedOn is what the first
// MpmSuccessfull adds, and kClosed ends every session that closes.
const Log kStart = {"save 6/1 i-1 d-1", "show", "open COM1 555-0100", "focus"};
const Log kLoggedOn = {"cancel off", "save 6/13 i-1 d-1", "loggedOn", "update M1", "save 6/2 i-1 d-1", "focus",
                       "perform tActnRpt", "cancel on"};
const Log kClosed = {"portFree COM1", "startNext COM1"};
// Lets a single expected line be appended to a Log; adding a whole Log uses QStringList's own
// operator.
Log operator+(Log a, const char* line)
{
    a << QString::fromLatin1(line);
    return a;
}

} // namespace

// Every scenario reuses the fixture. The log, the windows and the queue are reset, event 000001
// starts on COM1, the steps run, and slot 1 is then checked and freed, so the next scenario again
// takes slot 1.
TEST_F(PollingSession, TransitionsOfTheStateTable)
{
    // The cancel line names the report, so it is built from the report rather than written out.
    const QString cancelLine = "line Cancelling " + rpt->RptName();
    const Scenario scenarios[] = {
        {.name = "logon, polling, done, closed",
         .steps = {msg(MpmSuccessfull), msg(MpmSuccessfull)},
         .expected = kStart + kLoggedOn + Log{"cancel off", "update M1", "save 8/2 i-1 d-1 H", "callback 2",
                                               "next none", "terminate Successful"} + kClosed},
        {.name = "a success after retries; the next event of the machine on the open line",
         .initCount = 0, .nexts = 1,
         .steps = {msg(MpmSuccessfull), msg(MpmSuccessfull)},
         .expected = Log{"save 6/1 i0 d-1", "show", "open COM1 555-0100", "focus", "cancel off", "save 6/13 i0 d-1",
                         "loggedOn", "update M1", "save 6/2 i0 d-1", "focus", "perform tActnRpt", "cancel on",
                         "cancel off", "update M1", "save 14/2 i0 d-1 H", "callback 2", "next 000002",
                         "save 6/2 i-1 d-1", "focus", "perform tActnRpt", "cancel on"},
         .state = MpsPolling},
        {.name = "logon failure, an initial retry left: the session closes, the queue starts it again",
         .steps = {msg(MpmFailed), wait(999)},
         .expected = kStart + Log{"line Logon Failed", "save 6/1 i0 d-1", "retryLater M1"},
         .state = MpsDone},
        {.name = "... and after a second the retry number, then the close",
         .steps = {msg(MpmFailed), wait(1000)},
         .expected = kStart + Log{"line Logon Failed", "save 6/1 i0 d-1", "retryLater M1", "line Retry Number 1",
                                  "focus", "terminate Failed"} + kClosed},
        {.name = "logon failure, only a deferred retry left",
         .initCount = 0,
         .steps = {msg(MpmFailed)},
         .expected = Log{"save 6/1 i0 d-1", "show", "open COM1 555-0100", "focus", "line Logon Failed",
                         "retryLater M1", "save 10/1 i-1 d0", "terminate Failed"} + kClosed},
        {.name = "logon failure, no retry left: only this machine's events fail",
         .initCount = 0, .defCount = 0,
         .steps = {msg(MpmFailed)},
         .expected = Log{"save 6/1 i0 d0", "show", "open COM1 555-0100", "focus", "line Logon Failed",
                         "failMachine M1", "save 4/1 i0 d0 H", "callback 4", "terminate Failed"} + kClosed},
        {.name = "a deferred event waits out the rest of WaitTime, then opens",
         .defCount = 0, .deferredAgoMs = 12000,
         .steps = {wait(18000), msg(MpmBusyTimeOut)},
         .expected = Log{"save 6/1 i-1 d0", "show", "line Waiting for Deferred Retry in 18 seconds", "busy 18000",
                         "watchdog off", "watchdog on", "save 6/12 i-1 d0", "busy off", "open COM1 555-0100", "focus"},
         .state = MpsLoggingOn},
        {.name = "a port in use: Device Busy, another try in 20 s",
         .open = OpenFault::InUse,
         .steps = {},
         .expected = Log{"save 6/1 i-1 d-1", "show", "open COM1 555-0100", "line Device Busy", "busy 20000",
                         "watchdog off"},
         .state = MpsLoggingOn},
        {.name = "a port that cannot be opened fails the logon at once",
         .initRetry = 0, .defRetry = 0, .open = OpenFault::Error,
         .steps = {},
         .expected = Log{"save 6/1 i-1 d-1", "show", "open COM1 555-0100", "line No such device /dev/ttyS0",
                         "line Logon Failed", "failMachine M1", "save 4/1 i-1 d-1 H", "callback 4",
                         "terminate Failed"} + kClosed},
        {.name = "a busy modem, a deferred retry left",
         .steps = {msg(MpmTapiBusy)},
         .expected = kStart + Log{"save 10/11 i-1 d0", "retryLater M1", "terminate Busy"} + kClosed},
        {.name = "a busy modem, no retry left: only this machine's events fail",
         .defRetry = 0,
         .steps = {msg(MpmTapiBusy)},
         .expected = kStart + Log{"save 4/11 i-1 d-1 H", "callback 4", "failMachine M1", "terminate Busy"} + kClosed},
        {.name = "a failed action is repeated on the open line after 3 s",
         .initRetry = 2,
         .steps = {msg(MpmSuccessfull), msg(MpmFailed), wait(3000)},
         .expected = kStart + kLoggedOn + Log{"cancel off", "line Failed", "save 6/2 i0 d-1", "line Retry Number 1",
                                               "focus", "perform tActnRpt", "cancel on"},
         .state = MpsPolling},
        {.name = "a failed action with only a deferred retry left stays pending; the line goes on",
         .initCount = 0, .nexts = 1,
         .steps = {msg(MpmSuccessfull), msg(MpmFailed)},
         .expected = Log{"save 6/1 i0 d-1", "show", "open COM1 555-0100", "focus", "cancel off", "save 6/13 i0 d-1",
                         "loggedOn", "update M1", "save 6/2 i0 d-1", "focus", "perform tActnRpt", "cancel on",
                         "cancel off", "line Failed", "save 10/2 i-1 d0", "next 000002", "save 6/2 i-1 d-1", "focus",
                         "perform tActnRpt", "cancel on"},
         .state = MpsPolling},
        {.name = "a failed action without retries fails; nothing else for the machine: done",
         .initRetry = 0, .defRetry = 0,
         .steps = {msg(MpmSuccessfull), msg(MpmFailed)},
         .expected = kStart + kLoggedOn + Log{"cancel off", "line Failed", "callback 4", "save 4/2 i-1 d-1 H",
                                               "next none", "terminate Failed"} + kClosed},
        {.name = "Cancel while polling: this event ends, after 2 s the line goes on or closes",
         .steps = {msg(MpmSuccessfull), msg(MpmUserCancel), wait(2000)},
         .expected = kStart + kLoggedOn + Log{"save 3/2 i-1 d-1 H", cancelLine, "callback 4",
                                               "next none", "terminate User Cancel"} + kClosed},
        {.name = "Cancel All while polling",
         .steps = {msg(MpmSuccessfull), msg(MpmUserCancelAll)},
         .expected = kStart + kLoggedOn + Log{"line Cancelling All Events for Machine:", "line     M1",
                                               "save 3/1 i-1 d-1 H", "cancelMachine M1", "callback 4",
                                               "terminate User Cancel"} + kClosed},
        {.name = "Cancel while logging on cancels all of the machine",
         .steps = {msg(MpmUserCancel)},
         .expected = kStart + Log{"line Cancelling Initializing Communications",
                                  "line Cancelling All Events for Machine:", "line     M1", "cancelMachine M1",
                                  "save 3/1 i-1 d-1 H", "callback 4", "terminate User Cancel"} + kClosed},
        {.name = "the line goes while polling: the event fails and the session closes",
         .nexts = 1,
         .steps = {msg(MpmSuccessfull), msg(MpmTapiClosed)},
         .expected = kStart + kLoggedOn + Log{"save 4/2 i-1 d-1 H", "stopDriver", "callback 4",
                                               "terminate TAPI CLOSED"} + kClosed},
        {.name = "an unexpected message: a status line and a port log line",
         .steps = {msg(MpmDone)},
         .expected = kStart + Log{"line Unexpected Message: MpmDone State: MpsLoggingOn",
                                  "portLog Unexpected Message: MpmDone State: MpsLoggingOn"},
         .state = MpsLoggingOn},
        {.name = "the watchdog's last resort aborts a stalled session",
         .steps = {msg(MpmSuccessfull), abortSession()},
         .expected = kStart + kLoggedOn + Log{"save 4/2 i-1 d-1 H", "callback 4", "stopDriver", "terminate Failed"} +
                     kClosed},
        {.name = "one more program after a successful \"Send a Prog\"",
         .script = "Send a Prog", .askAgain = true,
         .steps = {msg(MpmSuccessfull), msg(MpmSuccessfull)},
         .expected = kStart + kLoggedOn + Log{"cancel off", "update M1", "save 8/2 i-1 d-1 H", "callback 2",
                                               "next none", "askAgain 1", "save 6/2 i-1 d-1", "focus",
                                               "perform tActnRpt", "cancel on"},
         .state = MpsPolling},
        {.name = "the question cancelled closes the session",
         .script = "Prompted",
         .steps = {msg(MpmSuccessfull), msg(MpmSuccessfull)},
         .expected = kStart + kLoggedOn + Log{"cancel off", "update M1", "save 8/2 i-1 d-1 H", "callback 2",
                                               "next none", "askAgain 0", "terminate Successful"} + kClosed},
        {.name = "a message during a step's wait is handled once the step is done",
         .initRetry = 2,
         .steps = {msg(MpmSuccessfull), msg(MpmFailed), msg(MpmUserCancelAll), wait(3000)},
         .expected = kStart + kLoggedOn + Log{"cancel off", "line Failed", "save 6/2 i0 d-1", "line Retry Number 1",
                                               "focus", "perform tActnRpt", "cancel on",
                                               "line Cancelling All Events for Machine:", "line     M1",
                                               "save 3/1 i0 d-1 H", "cancelMachine M1", "callback 4",
                                               "terminate User Cancel"} + kClosed},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        log.clear();
        windows.clear();
        queue.InitRetry = s.initRetry;
        queue.DefRetry = s.defRetry;
        queue.WaitTime = s.waitTime;
        queue.AskAgainResult = s.askAgain;
        queue.Nexts.clear();
        // Further events get ids 000002, 000003 and so on, from i + 2 behind a fixed "00000"
        // prefix.
        for (int i = 0; i < s.nexts; ++i)
            queue.Nexts.push_back(NewEvent(QStringLiteral("00000%1").arg(i + 2)));
        openFault = s.open;
        std::unique_ptr<tHistoryEvent> e = NewEvent("000001", s.script);
        e->InitRetryCount = s.initCount;
        e->DefRetryCount = s.defCount;
        // RetryTime is a TDateTime in days, so the milliseconds are divided by MsPerDay. For
        // example, 12000 ms ago with a WaitTime of 30 s leaves 18 s, which matches "Waiting for
        // Deferred Retry in 18 seconds" and "busy 18000".
        if (s.deferredAgoMs >= 0)
            e->RetryTime = clock.Now() - double(s.deferredAgoMs) / MsPerDay;
        Start(std::move(e));
        for (const Step& step : s.steps) {
            if (step.kind == Step::Message)
                Send(step.message);
            else if (step.kind == Step::Wait)
                Advance(step.ms);
            else
                windows.at(0)->Params.AbortSession();
            Settle();
        }
        // The close: 18 ticks after the line is closed.
        if (s.state == MpsClosed)
            Advance(TickClock::Ticks(18));
        EXPECT_EQ(log, s.expected);
        if (s.state == MpsClosed) {
            // With its only session closed, the owner's top slot drops back to 0.
            EXPECT_EQ(owner->Slot(1), nullptr) << "the slot is free";
            EXPECT_EQ(owner->SlotTop, 0);
        } else {
            ASSERT_NE(owner->Slot(1), nullptr);
            EXPECT_EQ(owner->Slot(1)->SessState, s.state);
            // Releasing the slot by hand leaves slot 1 free for the next scenario.
            owner->ReleaseSession(1);
            Settle();
            EXPECT_EQ(owner->Slot(1), nullptr);
        }
    }
}

// With InitRetry at 3, the failed poll is repeated three times on the open line, 3 s apart. The
// fourth failure, with no deferred retry left, fails the event into the History and closes the
// session.
TEST_F(PollingSession, AFailingPollIsRepeatedOnTheOpenLineThenDeferredOrFailed)
{
    queue.InitRetry = 3;
    queue.DefRetry = 0;
    Start(NewEvent("000001"));
    Send(MpmSuccessfull);
    for (int i = 0; i < 3; ++i) {
        Send(MpmFailed);
        Advance(3000);
    }
    EXPECT_EQ(log.filter("Retry Number"),
              Log({"line Retry Number 1", "line Retry Number 2", "line Retry Number 3"}));
    // The count covers the first run and three repeats.
    EXPECT_EQ(log.count("perform tActnRpt"), 4) << "the first run and three repeats";
    log.clear();
    Send(MpmFailed);
    Advance(TickClock::Ticks(18));
    EXPECT_EQ(log, Log({"cancel off", "line Failed", "callback 4", "save 4/2 i2 d-1 H", "next none",
                        "terminate Failed"}) +
                       "portFree COM1" + "startNext COM1");
    // Every repeat stays on the line that is already open, so only one window was ever made.
    ASSERT_EQ(windows.size(), 1u);
}

// With the port always in use, each MpmBusyTimeOut makes the session try to open it again. Five
// timeouts give six opens and BusyRetries of 5, and the sixth timeout fails the event and
// terminates with "Timeout".
TEST_F(PollingSession, SixBusyTimeOutsInARowFailTheEventAsPhoneBusy)
{
    openFault = OpenFault::InUse;
    Start(NewEvent("000001"));
    for (int i = 0; i < 5; ++i)
        Send(MpmBusyTimeOut);
    EXPECT_EQ(log.count("open COM1 555-0100"), 6) << "the first open and five more, 20 s apart";
    EXPECT_EQ(log.count("line Device Busy"), 6);
    EXPECT_EQ(owner->Slot(1)->BusyRetries, 5);
    log.clear();
    Send(MpmBusyTimeOut);
    Advance(TickClock::Ticks(18));
    EXPECT_EQ(log, Log({"save 4/12 i-1 d-1 H", "callback 4", "terminate Timeout", "portFree COM1", "startNext COM1"}));
}

// Sessions on COM1 to COM3 take slots 1 to 3. SlotTop stays at the highest slot used while any
// slot below it is free, and a new session fills the lowest gap.
TEST_F(PollingSession, NewSessionsTakeTheLowestFreeSlot)
{
    auto port = [](int i) { return QStringLiteral("COM%1").arg(i); };
    for (int i = 1; i <= 3; ++i)
        Start(NewEvent(QStringLiteral("00000%1").arg(i), "Nightly", port(i)), "M1", port(i));
    EXPECT_EQ(owner->SlotTop, 3);
    // The second ends: the top stays, and the next session takes slot 2.
    Send(MpmUserCancelAll, 2);
    Advance(TickClock::Ticks(18));
    EXPECT_EQ(owner->Slot(2), nullptr);
    EXPECT_EQ(owner->SlotTop, 3);
    // With no session in slot 2, the posted message is dropped.
    Send(MpmFailed, 2); // a message for the empty slot is ignored
    Start(NewEvent("000004", "Nightly", port(4)), "M1", port(4));
    ASSERT_NE(owner->Slot(2), nullptr);
    EXPECT_EQ(owner->Slot(2)->SessEvent->HisEvId, "000004");
    // Closing slots 3, 2 and 1 brings the top back to 0 only once all of them are free.
    for (int slot : {3, 2, 1}) {
        Send(MpmUserCancelAll, slot);
        Advance(TickClock::Ticks(18));
    }
    EXPECT_EQ(owner->SlotTop, 0);
    EXPECT_EQ(owner->SessionCount(), 0);

    // All 128 taken: the event stays with the queue, whose port is started
    // again once a slot is free.
    for (int i = 1; i <= kSessionSlots; ++i)
        Start(NewEvent(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), "Nightly", port(i)), "M1", port(i));
    EXPECT_EQ(owner->SlotTop, kSessionSlots);
    // With all kSessionSlots slots taken, the extra start throws "No free session slot" and leaves
    // the event with the queue. Freeing slot 7 then restarts port COM999.
    try {
        owner->StartNewSessionHistory(MachineCopy("M1", "COM999"), NewEvent("000999", "Nightly", "COM999"));
        FAIL() << "no free slot";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No free session slot");
    }
    log.clear();
    Send(MpmUserCancelAll, 7);
    Advance(TickClock::Ticks(18));
    EXPECT_TRUE(log.contains("startNext COM999")) << log.join('\n').toStdString();
    EXPECT_EQ(owner->SessionCount(), kSessionSlots - 1);
}

// With both retry counts at 0, one failure fails the event and closes the session. The scope below
// marks slot 1 as still running code, so the closed session keeps its slot while the scope lives,
// and it is freed by the first Settle after the scope ends.
TEST_F(PollingSession, TheSessionIsFreedOnlyOnceItsCodeHasReturned)
{
    queue.DefRetry = 0;
    queue.InitRetry = 0;
    Start(NewEvent("000001"));
    Send(MpmSuccessfull);
    // The next step opens a window and waits in it (a driver's message box):
    // meanwhile the session is failed and closed.
    bool closedUnder = false;
    {
        // While this scope lives, the session counts as released (SessionCount is 0 and posted
        // messages are not taken), but its slot is not yet emptied.
        TSessionScope driverStep(1);
        Send(MpmFailed);
        Advance(TickClock::Ticks(18));
        EXPECT_TRUE(log.contains("startNext COM1"));
        closedUnder = owner->Slot(1) != nullptr;
        EXPECT_EQ(owner->SessionCount(), 0) << "released: takes no messages";
        Send(MpmSuccessfull);
    }
    EXPECT_TRUE(closedUnder) << "not freed under the driver's step";
    Settle();
    EXPECT_EQ(owner->Slot(1), nullptr);
}

// CancelSession matches both the port and the running event's id. Only a full match acts, in the
// same way as the window's Cancel button.
TEST_F(PollingSession, TheQueueMonitorCancelsTheSessionRunningAnEvent)
{
    Start(NewEvent("000001"));
    Send(MpmSuccessfull);
    EXPECT_FALSE(owner->CancelSession("COM1", "000002")) << "not the event the line runs";
    EXPECT_FALSE(owner->CancelSession("COM2", "000001"));
    log.clear();
    EXPECT_TRUE(owner->CancelSession("COM1", "000001"));
    EXPECT_EQ(log, Log({"cancelClick"})) << "as the window's Cancel";
}

// When the window factory throws, the exception leaves StartNewSessionHistory, and slot 1 and
// SlotTop stay as they were before the call. The next start, with a working factory, takes slot 1
// normally.
TEST_F(PollingSession, ASessionThatCannotTakeItsFirstStepLeavesItsSlot)
{
    windowFails = true;
    try {
        owner->StartNewSessionHistory(MachineCopy(), NewEvent("000001"));
        FAIL() << "the window could not be made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot create the window");
    }
    EXPECT_EQ(owner->Slot(1), nullptr);
    EXPECT_EQ(owner->SlotTop, 0);
    windowFails = false;
    Start(NewEvent("000001"));
    EXPECT_NE(owner->Slot(1), nullptr) << "the queue's next start takes the slot";
}
