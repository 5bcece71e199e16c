/*
 * Runs one polling session as a state machine over its history event. Messages from Deliver or
 * Abort go into an inbox, and drain runs them one at a time, never while a step or its timed
 * continuation is open. Handlers set the event's status and state, save it through the queue and
 * move SessState from logon through logging-on and polling to done or abort; later keeps a step
 * open until its timer fires. Reaching done or abort starts closing: the window is terminated, and
 * after a tick wait the port is freed, the next work on it started and the slot released.
 */
#include "PollingSessionU.h"

#include "ActnUnit.h"
#include "SerialLine.h"
#include "SessionScope.h"
#include "WallClock.h"

namespace {

// The events whose success lets the user pick one more program or report.
bool asksAgain(const QString& scriptId)
{
    return scriptId == QLatin1String("Send a Prog") || scriptId == QLatin1String("Save a Prog") ||
           scriptId == QLatin1String("Prompted");
}

// The waits are in milliseconds, the close wait in clock ticks; the busy limit counts busy
// timeouts while logging on.
constexpr qint64 kLogonRetryWaitMs = 1000;
constexpr qint64 kActionRetryWaitMs = 3000;
constexpr qint64 kCancelWaitMs = 2000;
constexpr qint64 kDeviceBusyWaitMs = 20000;
constexpr int kCloseWaitTicks = 18;
constexpr int kMaxBusyRetries = 5;

} // namespace

// Truncates toward zero: a 2900 ms gap gives 2 seconds, and a reversed pair gives -2.
int64_t WholeSecondsBetween(TDateTime from, TDateTime to)
{
    return (DateTimeMs(to) - DateTimeMs(from)) / 1000;
}

TPollSession::TPollSession(const TSessionServices& services, std::unique_ptr<tMachine> machine,
                           std::unique_ptr<tHistoryEvent> event, int slot)
    : SessEvent(std::move(event)), SessMachine(std::move(machine)), SessSlot(uint8_t(slot)),
      OwnerWindow(services.OwnerWindow), m_services(services), m_queue(*services.Queue)
{
    // The slot must lie in 1 to kSessionSlots; any value in that range fits the uint8_t member.
    RangeCheck(slot, 1, kSessionSlots);
    m_port = SessEvent->ComPort;
}

TPollSession::~TPollSession() = default;

// ---- delivery -------------------------------------------------------------

void TPollSession::Deliver(tMpMessage message)
{
    // Once closing has begun, new messages are dropped rather than queued.
    if (m_closing)
        return;
    m_inbox.push_back(Item{false, message});
    drain();
}

void TPollSession::Abort()
{
    if (m_closing)
        return;
    m_inbox.push_back(Item{true, MpmFailed});
    drain();
}

void TPollSession::drain()
{
    // A message that arrives during a step waits in the inbox; finishStep drains it once the step
    // and all its timers have ended.
    while (!m_stepping && !m_closing && !m_inbox.empty()) {
        const Item item = m_inbox.front();
        m_inbox.pop_front();
        runItem(item);
    }
}

void TPollSession::runItem(const Item& item)
{
    runStep([this, &item] {
        if (item.abort)
            abort();
        else
            handle(item.message);
    });
}

void TPollSession::later(qint64 ms, std::function<void()> fn)
{
    // m_pending counts outstanding timers. While it is non-zero, runStep does not finish the step,
    // so the inbox stays blocked through the wait.
    ++m_pending;
    m_services.Clock->Timers().SingleShot(ms, this, [this, fn = std::move(fn)] {
        --m_pending;
        runStep(fn);
    });
}

// A step, or the part of it that follows a wait. It has ended when it left
// no wait behind.
void TPollSession::runStep(const std::function<void()>& fn)
{
    TSessionScope scope(SessSlot);
    m_stepping = true;
    try {
        fn();
    } catch (...) {
        // The session stays where the error left it; the error goes on to
        // the program's handler, and a later message (the watchdog's) moves it.
        if (m_pending == 0)
            m_stepping = false;
        throw;
    }
    // Only a step that left no timer ends here; otherwise the last timer's runStep ends it.
    if (m_pending == 0)
        finishStep();
}

void TPollSession::finishStep()
{
    m_stepping = false;
    // In done, leftover messages are handled once (done ignores late failures and cancels) before
    // closing; an aborted session has its inbox cleared by startClosing.
    if (SessState == MpsDone || SessState == MpsAbort) {
        // Messages that came while the last step ran meet the closed session.
        while (SessState == MpsDone && !m_inbox.empty()) {
            const Item item = m_inbox.front();
            m_inbox.pop_front();
            if (!item.abort)
                handle(item.message);
        }
        startClosing();
        return;
    }
    drain();
}

// ---- closing --------------------------------------------------------------

void TPollSession::startClosing()
{
    // Setting m_closing first makes Deliver, Abort and drain refuse any further message.
    m_closing = true;
    m_inbox.clear();
    auto afterLine = [this] {
        m_services.Clock->Timers().SingleShot(TickClock::Ticks(kCloseWaitTicks), this, [this] {
            TSessionScope scope(SessSlot);
            closed();
        });
    };
    if (!m_window) {
        afterLine();
        return;
    }
    try {
        // The window gets MpmFailed for an abort and otherwise the last handled message, with
        // afterLine for it to run. If Terminate throws, afterLine runs here so closing still goes
        // on.
        m_window->Terminate(SessState == MpsAbort ? MpmFailed : SessMsg, afterLine);
    } catch (const std::exception& e) {
        line(ExceptionMessage(e));
        afterLine();
    }
}

void TPollSession::closed()
{
    // Each step is tried: a port left busy would stop its queue for good.
    try {
        m_queue.SetPortBusy(m_port, false);
    } catch (const std::exception& e) {
        line(ExceptionMessage(e));
    }
    try {
        // The next work starts on the machine's CommPort, while the busy flag above was cleared on
        // m_port, which is taken from the event's ComPort.
        m_queue.StartNext(SessMachine->CommPort);
    } catch (const std::exception& e) {
        line(ExceptionMessage(e));
    }
    SessState = MpsClosed;
    try {
        m_services.Release(SessSlot);
    } catch (const std::exception&) {
        line(QStringLiteral("Error releasing session"));
    }
}

// ---- the state table ------------------------------------------------------

void TPollSession::handle(tMpMessage message)
{
    SessMsg = message;
    // Why it failed, as the driver or the window knows it, with every message
    // that fails the event: a dropped line reaches the session as the
    // window's MpmTapiClosed before the driver's MpmFailed, and a busy modem
    // only as MpmTapiBusy. A line that could not be opened has said so to the
    // session itself.
    if (m_window && (message == MpmFailed || message == MpmTapiClosed || message == MpmTapiBusy)) {
        const TTransferFailure failure = m_window->Failure();
        if (!failure.Reason.isEmpty())
            m_failure = failure;
    }
    switch (SessState) {
    case MpsLogon: return logon(message);
    case MpsLoggingOn: return loggingOn(message);
    case MpsPolling: return polling(message);
    case MpsDone: return done(message);
    case MpsInitial:
    case MpsLoggedOn:
    case MpsClosed:
    case MpsAbort: break;
    }
    const QString text = QStringLiteral("Unexpected State:") + MpStateIdent(SessState) + QStringLiteral(" Message: ") +
                         MpMessageIdent(message);
    line(text);
    if (m_window)
        m_window->PortLog(text);
}

void TPollSession::logon(tMpMessage message)
{
    switch (message) {
    case MpmInitial:
        // The event is marked active in logon and saved, then the line opens now or after the
        // deferred-retry wait.
        setStatus(hsActive, hsLogon);
        save();
        openLine();
        SessState = MpsLoggingOn;
        return;
    // Re-arms the watchdog, stops the busy timer and opens the line at once, skipping openLine's
    // wait check.
    case MpmBusyTimeOut:
        window().SetWatchdog(true);
        setStatus(hsActive, hsDeviceBusy);
        save();
        window().StopBusyTimer();
        openLineNow();
        SessState = MpsLoggingOn;
        return;
    case MpmUserCancel:
        line(QStringLiteral("Cancelling Initializing Communications"));
        // A single cancel during logon escalates to cancelling all of the machine's events.
        return handle(MpmUserCancelAll);
    case MpmUserCancelAll: return cancelAll(true);
    default: return;
    }
}

void TPollSession::loggingOn(tMpMessage message)
{
    switch (message) {
    case MpmSuccessfull:
        window().SetCancelEnabled(false);
        setStatus(hsActive, hsLogonSuccessful);
        save();
        SessMsg = MpmPollStart;
        window().LoggedOn();
        SessState = MpsPolling;
        return handle(MpmPollStart);
    case MpmFailed: return loggingOnFailed();
    case MpmBusyTimeOut:
        // After 5 busy timeouts the event fails as Device Busy. Before that, each timeout counts a
        // retry and reopens through openLine, which may wait again.
        if (BusyRetries >= kMaxBusyRetries) {
            m_failure = {QStringLiteral("Device Busy"), false};
            setStatus(hsFailed, hsPhoneBusy);
            finishEvent();
            report(hrFailure);
            SessState = MpsDone;
            return;
        }
        ++BusyRetries;
        window().SetWatchdog(true);
        setStatus(hsActive, hsPhoneBusy);
        save();
        window().StopBusyTimer();
        openLine();
        return;
    case MpmTapiBusy:
        // A busy modem defers the event while deferred retries remain, and the machine's other
        // events are retried later with the reason; otherwise the event and the machine fail.
        SessEvent->State = hsDeviceBusy;
        if (defRetryLeft()) {
            deferEvent();
            save();
            m_queue.RetryLater(SessMachine->MachineId, notRun());
        } else {
            SessEvent->Status = hsFailed;
            finishEvent();
            report(hrFailure);
            m_queue.FailMachine(SessMachine->MachineId, notRun());
        }
        SessState = MpsDone;
        return;
    case MpmUserCancel:
        line(QStringLiteral("Cancelling Initializing Communications"));
        return handle(MpmUserCancelAll);
    case MpmUserCancelAll: return cancelAll(true);
    default: return unexpectedMessage(message);
    }
}

void TPollSession::loggingOnFailed()
{
    line(QStringLiteral("Logon Failed"));
    const QString machineId = SessMachine->MachineId;
    // With GetInitRetry 3, counts -1, 0 and 1 are below 2 and retry; count 2 falls through to the
    // deferred-retry check.
    if (initRetryLeft()) {
        // The event stays Active: the queue starts it again at once, in a new session.
        setStatus(hsActive, hsLogon);
        ++SessEvent->InitRetryCount;
        save();
        m_queue.RetryLater(machineId, notRun());
        // The first failure takes the count from -1 to 0, so the line reads Retry Number 1.
        const int retry = SessEvent->InitRetryCount + 1;
        // The state is set to done before the wait, so finishStep closes the session after the
        // timer has shown the retry line.
        SessState = MpsDone;
        later(kLogonRetryWaitMs, [this, retry] {
            line(QStringLiteral("Retry Number ") + QString::number(retry));
            window().Focus();
        });
        return;
    }
    if (defRetryLeft()) {
        m_queue.RetryLater(machineId, notRun());
        deferEvent();
        SessEvent->State = hsLogon;
        save();
    } else {
        // Only this machine's work is given up; other machines go on.
        m_queue.FailMachine(machineId, notRun());
        setStatus(hsFailed, hsLogon);
        finishEvent();
        report(hrFailure);
    }
    SessState = MpsDone;
}

void TPollSession::cancelAll(bool machineFirst)
{
    const QString machineId = SessMachine->MachineId;
    line(QStringLiteral("Cancelling All Events for Machine:"));
    line(QStringLiteral("    ") + machineId);
    // machineFirst cancels the machine's queued events before this event is finished (during
    // logon) or after it (during polling).
    if (machineFirst)
        m_queue.CancelMachine(machineId);
    setStatus(hsUserCancel, hsLogon);
    finishEvent();
    if (!machineFirst)
        m_queue.CancelMachine(machineId);
    report(hrFailure);
    SessState = MpsDone;
}

void TPollSession::polling(tMpMessage message)
{
    switch (message) {
    case MpmPollStart: return pollStart();
    case MpmSuccessfull: return pollSucceeded();
    case MpmFailed: return pollFailed();
    case MpmUserCancel: return userCancel();
    case MpmUserCancelAll: return cancelAll(false);
    case MpmTapiClosed:
        // The line is gone: the machine's next events start in a new
        // session (a new call), not on the dead line.
        setStatus(hsFailed, hsPolling);
        finishEvent();
        window().StopDriver();
        report(hrFailure);
        SessState = MpsDone;
        return;
    default: return unexpectedMessage(message);
    }
}

void TPollSession::pollStart()
{
    // The machine record is written back before each poll start and after each success.
    m_queue.UpdateMachine(*SessMachine);
    setStatus(hsActive, hsPolling);
    save();
    // checkBound may replace SessEvent with a freshly loaded copy, so it runs before perform reads
    // the action.
    checkBound();
    window().Focus();
    perform();
    window().SetCancelEnabled(true);
}

void TPollSession::pollSucceeded()
{
    window().SetCancelEnabled(false);
    // A receive ends with the driver's "... Completed." line; a send says it too.
    if (const tActn* a = SessEvent->GetAction(); a && a->Is<tActnPrgSnd>())
        line(QStringLiteral("Send Completed"));
    m_queue.UpdateMachine(*SessMachine);
    SessEvent->Message.clear();
    SessEvent->Mode = HistoryMode;
    // Both retry counts still at -1 means the event never retried, giving Successful; otherwise
    // the status is Success with retry.
    SessEvent->Status =
        SessEvent->InitRetryCount == -1 && SessEvent->DefRetryCount == -1 ? hsSuccessful : hsSuccessWithRetry;
    SessEvent->State = hsPolling;
    save();
    report(hrSuccess);
    // More work for this machine on the connection keeps the session polling; only when none
    // remains may the script ask again.
    if (nextOnLine()) {
        window().SetCancelEnabled(true);
        return;
    }
    if (asksAgain(SessEvent->ScriptId)) {
        // The pickers may open here: the watchdog cancels them when nobody answers.
        if (m_queue.AskAgain(SessEvent, *SessMachine) && SessEvent) {
            setStatus(hsActive, hsPolling);
            save();
            window().Focus();
            perform();
            window().SetCancelEnabled(true);
            return;
        }
    }
    SessState = MpsDone;
}

void TPollSession::pollFailed()
{
    window().SetCancelEnabled(false);
    line(QStringLiteral("Failed"));
    SessEvent->Message = m_failure.Reason;
    // A refusal no retry can change (a type that cannot be transferred, a
    // table the register cannot take) fails the event at once.
    if (m_failure.Final)
        line(QStringLiteral("Not retried: ") + m_failure.Reason);
    else if (initRetryLeft()) {
        // Reached only for a non-final failure with initial retries left; the same action is
        // retried on this line after kActionRetryWaitMs.
        ++SessEvent->InitRetryCount;
        setStatus(hsActive, hsPolling);
        save();
        const int retry = SessEvent->InitRetryCount + 1;
        later(kActionRetryWaitMs, [this, retry] {
            line(QStringLiteral("Retry Number ") + QString::number(retry));
            window().Focus();
            perform();
            window().SetCancelEnabled(true);
        });
        return;
    }
    // A deferred event gets status Retry and RetryTime now, so openLine in a later session waits
    // GetWaitTime seconds from this moment.
    if (!m_failure.Final && defRetryLeft()) {
        deferEvent();
    } else {
        SessEvent->Status = hsFailed;
        SessEvent->Mode = HistoryMode;
        report(hrFailure);
    }
    SessEvent->State = hsPolling;
    save();
    // Even after a failure, the session goes on with the next event on the connection if there is
    // one.
    if (nextOnLine())
        window().SetCancelEnabled(true);
    else
        SessState = MpsDone;
}

void TPollSession::userCancel()
{
    setStatus(hsUserCancel, hsPolling);
    finishEvent();
    line(QStringLiteral("Cancelling ") + actionName());
    report(hrFailure);
    // After a cancel, the session waits kCancelWaitMs before taking the next event on the line or
    // closing.
    later(kCancelWaitMs, [this] {
        if (nextOnLine())
            window().SetCancelEnabled(true);
        else
            SessState = MpsDone;
    });
}

void TPollSession::done(tMpMessage message)
{
    switch (message) {
    case MpmFailed:
    case MpmUserCancel:
    case MpmUserCancelAll:
    case MpmTapiBusy:
    case MpmTapiClosed: return; // late news of a session that is closing
    default:
        if (m_window)
            m_window->SaveCommErr();
        return unexpectedMessage(message);
    }
}

void TPollSession::abort()
{
    // Abort acts only in logon, logging-on and polling; any other state ignores it.
    if (SessState != MpsLogon && SessState != MpsLoggingOn && SessState != MpsPolling)
        return;
    if (SessEvent && SessEvent->IsPending()) {
        // Given up by the watchdog: its reason, unless a failure said more.
        if (m_failure.Reason.isEmpty() && m_window)
            m_failure = m_window->Failure();
        if (m_failure.Reason.isEmpty())
            m_failure.Reason = QStringLiteral("No Activity. Closing");
        SessEvent->Status = hsFailed;
        finishEvent();
        report(hrFailure);
    }
    if (m_window)
        m_window->StopDriver();
    SessState = MpsAbort;
}

// ---- recurring steps ------------------------------------------------------

void TPollSession::openLine()
{
    if (!m_window) {
        TCommWindowParams p;
        p.Machine = SessMachine.get();
        p.Slot = SessSlot;
        p.CommType = CommType;
        p.OwnerWindow = OwnerWindow;
        p.Clock = m_services.Clock;
        // GetInitRetry 2 gives 3 dial attempts and GetWaitTime 30 gives 30000 ms between redials;
        // negative settings count as 0.
        p.DialAttempts = std::max(m_queue.GetInitRetry(), 0) + 1;
        p.RedialWaitMs = qint64(std::max(m_queue.GetWaitTime(), 0)) * 1000;
        p.PortIndex = std::max(m_queue.PortIndex(m_port), 0);
        p.AbortSession = [this] { Abort(); };
        m_window = m_services.CreateWindow(p);
        m_window->Show();
    }
    // Seconds since RetryTime on the queue clock, floored at 0. With RetryTime 20 s ago and a 30 s
    // wait, the busy timer is set to 10000 ms and the watchdog is off meanwhile.
    const int64_t elapsed = std::max<int64_t>(WholeSecondsBetween(SessEvent->RetryTime, m_queue.Now()), 0);
    const int64_t wait = m_queue.GetWaitTime();
    if (elapsed >= wait) {
        openLineNow();
        return;
    }
    line(QStringLiteral("Waiting for Deferred Retry in %1 seconds").arg(wait - elapsed));
    window().StartBusyTimer((wait - elapsed) * 1000);
    window().SetWatchdog(false);
}

void TPollSession::openLineNow()
{
    try {
        window().OpenLine(SessMachine->CommPort, SessMachine->DialStr);
        window().Focus();
    } catch (const EPortInUse&) {
        line(QStringLiteral("Device Busy"));
        window().StartBusyTimer(kDeviceBusyWaitMs);
        window().SetWatchdog(false);
    } catch (const std::exception& e) {
        // A line that cannot be opened fails the logon at once.
        line(ExceptionMessage(e));
        m_failure = {ExceptionMessage(e), false};
        // The failure is posted to the owner rather than handled inside the running step.
        PostSessionMessage(OwnerWindow, SessSlot, MpmFailed);
    }
}

bool TPollSession::nextOnLine()
{
    if (!m_queue.NextOnConnection(SessEvent))
        return false;
    setStatus(hsActive, hsPolling);
    save();
    window().Focus();
    checkBound();
    perform();
    return true;
}

void TPollSession::perform()
{
    // The recorded failure is cleared before each action, so any later reason belongs to that
    // action.
    m_failure = {};
    window().PerformAction(SessEvent->GetAction());
}

// An action whose program or report has lost its model is read again from
// the queue, where its machine is found anew.
void TPollSession::checkBound()
{
    const tActn* a = SessEvent->GetAction();
    if (!a || a->IsBound())
        return;
    if (std::unique_ptr<tHistoryEvent> again = m_queue.LoadPendingEvent(SessEvent->HisEvId))
        SessEvent = std::move(again);
}

bool TPollSession::initRetryLeft() const
{
    // With a limit of 0, even a fresh count of -1 has no retry left; a limit of 1 gives one retry.
    return SessEvent->InitRetryCount < m_queue.GetInitRetry() - 1;
}

bool TPollSession::defRetryLeft() const
{
    return SessEvent->DefRetryCount < m_queue.GetDefRetry() - 1;
}

void TPollSession::deferEvent()
{
    SessEvent->RetryTime = m_queue.Now();
    SessEvent->Status = hsRetry;
    // A deferral restarts the initial retries from -1 and counts one more deferred retry.
    SessEvent->InitRetryCount = -1;
    ++SessEvent->DefRetryCount;
}

QString TPollSession::notRun() const
{
    return m_failure.Reason.isEmpty() ? QString() : QStringLiteral("Not run: ") + m_failure.Reason;
}

void TPollSession::finishEvent()
{
    // Only a failed event keeps the failure reason as its message; any other status clears it.
    SessEvent->Message = SessEvent->Status == hsFailed ? m_failure.Reason : QString();
    SessEvent->Mode = HistoryMode;
    save();
}

void TPollSession::setStatus(int32_t status, int32_t state)
{
    SessEvent->Status = status;
    SessEvent->State = state;
}

void TPollSession::save()
{
    m_queue.SaveEvent(*SessEvent);
}

void TPollSession::report(int result)
{
    SessEvent->Report(result);
}

void TPollSession::line(const QString& text, bool blank)
{
    if (m_window)
        m_window->AddStatusLine(text, blank);
}

void TPollSession::unexpectedMessage(tMpMessage message)
{
    const QString text = QStringLiteral("Unexpected Message: ") + MpMessageIdent(message) + QStringLiteral(" State: ") +
                         MpStateIdent(SessState);
    line(text);
    if (m_window)
        m_window->PortLog(text);
}

QString TPollSession::actionName() const
{
    const tActn* a = SessEvent->GetAction();
    return a ? a->SubTitle() : QString();
}

ICommWindow& TPollSession::window()
{
    // A step that needs a window that was never created throws here, and runStep passes the error
    // on.
    if (!m_window)
        throw Exception(QStringLiteral("The session has no communication window"));
    return *m_window;
}
