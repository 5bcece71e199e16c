// tHistory: starting the queued events, retrying and cancelling them, and
// queuing what the user asks for.

#include "HistoryUnit.h"
#include "ObjectFileStore.h"

#include "Database.h"
#include "GlobalValues.h"
#include "ObjPerst.h"
#include "PollingWindows.h"
#include "ReceivedReports.h"
#include "SavedJobs.h"
#include "ScrptUnit.h"
#include "StopPoints.h"
#include "UiServices.h"

#include <QDebug>
#include <algorithm>

namespace {

// The SchedId given to every event queued here at the user's request (AskAgain and
// queueUserEvents), each with Calendar false.
const QString kUserScript = QStringLiteral("User");

} // namespace

// ---- starting events ------------------------------------------------------

void tHistory::StartNext(const QString& port)
{
    // A port already running a session is left alone, and the busy flag set next is what stops a
    // second call from starting another event on it.
    if (IsPortBusy(port) || m_pendingIds.isEmpty())
        return;
    SetPortBusy(port, true);
    // Each turn picks one event. A turn that fails its event for a missing machine goes round
    // again, so one missing machine does not stall the port. Every way out except a successful
    // start falls through to freeing the port.
    for (;;) {
        // The port's events in list order; the first of those in the lowest
        // pass is due (first-pass events, DefRetryCount -1, before deferred ones).
        std::unique_ptr<tHistoryEvent> due;
        // Walks a copy, because LoadPendingEvent moves an unreadable record into the History and
        // takes its id out of m_pendingIds during the walk.
        for (const QString& id : QStringList(m_pendingIds)) {
            std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(id);
            if (!e || e->Mode != port)
                continue;
            // Strict "<" keeps the earliest of equal passes, and values below -1 count as -1.
            // Example: events in list order with DefRetryCount 0, -1, -1 pick the second.
            if (!due || std::max(e->DefRetryCount, -1) < std::max(due->DefRetryCount, -1))
                due = std::move(e);
        }
        if (!due)
            break;
        std::unique_ptr<tMachine> machine = GetMachine(due->MachineId);
        if (!machine) {
            const QString why = QStringLiteral("Machine ") + due->MachineId + QStringLiteral(" does not exist");
            log(why);
            // Moves the event into the History as failed, with this text as its Message, and calls
            // its callback with hrFailure.
            finish(*due, hsFailed, true, why);
            continue;
        }
        IPollSessionOwner* owner = PollSessionOwner();
        // Without an owner nothing can run the event, so it stays pending and the port is freed.
        if (!owner) {
            log(QStringLiteral("No session owner to start event %1 on %2").arg(due->HisEvId, port));
            break;
        }
        const QString id = due->HisEvId;
        // The port records its event before the hand-over, so PortEvent names it while the session
        // starts.
        SetPortEvent(port, id);
        try {
            // Both the machine and the event pass to the session owner, and the port stays busy
            // after the return.
            owner->StartNewSessionHistory(std::move(machine), std::move(due));
        } catch (const std::exception& x) {
            log(QStringLiteral("The session for event %1 on %2 could not be started: %3")
                    .arg(id, port, QString::fromUtf8(x.what())));
            // The event stays pending, and SetPortBusy below clears the id recorded above.
            break;
        }
        return;
    }
    SetPortBusy(port, false);
}

// Hands the session on this port the next pending event of the same machine. The search starts
// just after the current event and runs to the end of the list; when the current id is missing or
// last, it starts from the first id. Example: with ids A, B, C, current B searches C only, and
// current C searches A, B and C. Only events of no later pass qualify. The first match must be
// queued on the session's ComPort, or the result is false and event is unchanged. On true the old
// event is freed and replaced.
bool tHistory::NextOnConnection(std::unique_ptr<tHistoryEvent>& event)
{
    if (m_pendingIds.isEmpty() || !event)
        return false;
    const QStringList ids = m_pendingIds;
    const qsizetype i = ids.indexOf(event->HisEvId);
    const qsizetype start = (i < 0 || i == ids.size() - 1) ? 0 : i + 1;
    std::unique_ptr<tHistoryEvent> next;
    for (qsizetype k = start; k < ids.size() && !next; ++k) {
        std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(ids[k]);
        if (e && e->MachineId == event->MachineId && e->DefRetryCount <= event->DefRetryCount)
            next = std::move(e);
    }
    if (!next || next->Mode != event->ComPort)
        return false;
    SetPortEvent(next->ComPort, next->HisEvId);
    event = std::move(next);
    return true;
}

// ---- retries and cancelling -----------------------------------------------

void tHistory::RetryLater(const QString& machineId, const QString& reason)
{
    // Pushes each of the machine's events that is not running one pass further. InitRetryCount
    // counts quick retries up to m_initRetry - 1. Then a deferred pass starts: RetryTime becomes
    // now, InitRetryCount returns to -1, DefRetryCount rises. With both used up, the event fails
    // with the reason. Example with both limits at 1: Init -1→0; then Def -1→0 with Init -1; then
    // Init -1→0; then failed. The empty check keeps count above zero.
    if (m_pendingIds.isEmpty())
        return;
    std::unique_ptr<IProgress> progress = Ui().OpenProgress(QStringLiteral("History List to Retry Later"));
    const QStringList ids = m_pendingIds;
    const int count = int(ids.size());
    // Walks a copy from the last id back, because finish archives events and takes their ids out
    // of m_pendingIds.
    for (int pos = count - 1; pos >= 0; --pos) {
        std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(ids[pos]);
        if (e && e->MachineId == machineId && e->Status != hsActive) {
            if (e->InitRetryCount < m_initRetry - 1) {
                ++e->InitRetryCount;
                e->Status = hsRetry;
                SaveEvent(*e);
            } else if (e->DefRetryCount < m_defRetry - 1) {
                e->RetryTime = Now();
                e->InitRetryCount = -1;
                ++e->DefRetryCount;
                e->Status = hsRetry;
                SaveEvent(*e);
            } else {
                finish(*e, hsFailed, true, reason);
            }
        }
        // Rises from 100/count at the last id to 100 at the first.
        progress->SetPercent((count - pos) * 100 / count);
    }
}

void tHistory::CancelMachine(const QString& machineId)
{
    endMachineEvents(machineId, hsUserCancel, QStringLiteral("Cancelling History List"), {});
}

void tHistory::FailMachine(const QString& machineId, const QString& reason)
{
    endMachineEvents(machineId, hsFailed, QStringLiteral("Failing History List"), reason);
}

// Shared by CancelMachine and FailMachine: every pending event of the machine that is not running
// is finished with the given status, and its callback gets hrFailure. The reason becomes the
// Message only for hsFailed, so a cancel keeps its Message. With no ids the loop never runs, so
// count is never a divisor at zero. The bar stops one step short: 4 ids show 0, 25, 50, 75.
void tHistory::endMachineEvents(const QString& machineId, int status, const QString& caption,
                                const QString& reason)
{
    std::unique_ptr<IProgress> progress = Ui().OpenProgress(caption);
    const QStringList ids = m_pendingIds;
    const int count = int(ids.size());
    for (int pos = count - 1; pos >= 0; --pos) {
        std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(ids[pos]);
        if (e && e->MachineId == machineId && e->Status != hsActive)
            finish(*e, status, true, reason);
        progress->SetPercent((count - pos - 1) * 100 / count);
    }
}

// Cancels every non-running event of every machine, walking the list forward; with 4 ids the bar
// shows 0, 25, 50, 75.
void tHistory::CancelAllPending()
{
    std::unique_ptr<IProgress> progress = Ui().OpenProgress(QStringLiteral("Failing History List"));
    const QStringList ids = m_pendingIds;
    const int count = int(ids.size());
    for (int pos = 0; pos < count; ++pos) {
        std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(ids[pos]);
        if (e && e->Status != hsActive)
            finish(*e, hsUserCancel, true);
        progress->SetPercent(pos * 100 / count);
    }
}

// Settles every pending event, running ones included, as it stands when the program ends. Events
// whose work is found stored are saved as successful, and the rest fail. No callback is called in
// either case.
void tHistory::FailAllPending()
{
    const QStringList ids = m_pendingIds;
    for (qsizetype pos = ids.size() - 1; pos >= 0; --pos) {
        std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(ids[pos]);
        if (!e)
            continue;
        if (!workStored(*e)) {
            // The History says why: the program ended under a running event,
            // or before a waiting one began; for a poll of several registers,
            // whose reports were not stored.
            finish(*e, hsFailed, false,
                   (e->Status == hsActive ? QStringLiteral("Ruvello ended while the event was running")
                                          : QStringLiteral("Ruvello ended before the event began")) +
                       pollReports(*e, [](Database& db, const QString& job, int32_t registers) {
                           // For a poll, the Message also names the registers whose reports are
                           // missing.
                           return MissingReportsText(MissingRegisters(db, job, registers));
                       }));
            continue;
        }
        // Its poll or program was stored whole before the program ended.
        log(QStringLiteral("Event %1 (machine %2) had stored its work when the program ended: recorded as successful")
                .arg(e->HisEvId, e->MachineId));
        // hsSuccessful only when no retry of either kind was taken; for example, InitRetryCount 0
        // gives hsSuccessWithRetry.
        e->Status = e->InitRetryCount == -1 && e->DefRetryCount == -1 ? hsSuccessful : hsSuccessWithRetry;
        e->State = hsPolling;
        e->Mode = HistoryMode;
        SaveEvent(*e);
    }
    // Marks of an earlier run are of no use any more.
    ForgetSavedJob(StoreDatabaseOf(pending()));
    if (ProgDatabaseOpen())
        ForgetSavedJob(OpenDatabase(ProgDatabaseName));
}

// Looks the event's work up in its job database under JobKeyOf(id, EventTime). A poll with a
// report asks ReportJobDone, passing the report's option 7; any other action asks JobSaved. No job
// database, or an Exception while looking, counts as not stored, which makes FailAllPending fail
// the event.
bool tHistory::workStored(const tHistoryEvent& e)
{
    try {
        Database* db = JobDatabase(e.GetAction());
        const QString job = JobKeyOf(e.HisEvId, e.EventTime);
        // A poll is done once the report of every register it reads is
        // stored, and the reset of a reset read that a later pass confirms
        // is no longer due.
        if (const auto* poll = As<tActnRpt>(e.GetAction()); db && poll && poll->Report)
            return ReportJobDone(*db, job, poll->Report->GetOpt(7));
        return db && JobSaved(*db, job);
    } catch (const Exception& x) {
        log(QStringLiteral("Event %1: its stored work could not be looked for: %2").arg(e.HisEvId, x.Message()));
        return false;
    }
}

// True when any port is busy or any pending record has status hsActive; loading may move
// unreadable records into the History on the way.
bool tHistory::AnyActive()
{
    for (const tHisMaint& p : m_ports)
        if (p.Busy)
            return true;
    for (const QString& id : QStringList(m_pendingIds)) {
        std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(id);
        if (e && e->Status == hsActive)
            return true;
    }
    return false;
}

// Refused (false) while AnyActive. Otherwise empties both tables in one transaction and drops the
// queue's in-memory state. m_lastPendingId is kept, so new ids continue the old numbering.
bool tHistory::ClearHistoryAndPending()
{
    if (AnyActive())
        return false;
    std::vector<THistoryCallback> callbacks;
    {
        TBusyFlag::Scope busy(m_busy);
        tPendingFile& p = pending();
        tHistoryFile& h = history();
        Database& db = StoreDatabaseOf(p);
        {
            Transaction tr(db);
            db.Exec(QStringLiteral("DELETE FROM \"%1\"").arg(p.TableName()));
            db.Exec(QStringLiteral("DELETE FROM \"%1\"").arg(h.TableName()));
            tr.Commit();
        }
        // Neither file may stand on a row that is gone.
        for (TObjectFile* f : std::initializer_list<TObjectFile*>{&p, &h}) {
            QString readError;
            f->FirstReadable(readError);
            f->SetObject(nullptr);
        }
        // Callbacks are gathered before the options are cleared, and each is called with hrFailure
        // only after the busy scope has closed.
        for (const QString& id : m_pendingIds)
            if (auto it = m_options.constFind(id); it != m_options.constEnd() && it->Callback)
                callbacks.push_back(it->Callback);
        m_pendingIds.clear();
        m_options.clear();
        m_jobs.Clear();
    }
    for (const THistoryCallback& c : callbacks)
        c(hrFailure);
    return true;
}

// ---- asking the user ------------------------------------------------------

bool tHistory::AskAgain(std::unique_ptr<tHistoryEvent>& event, const tMachine& machine)
{
    // Replaces a program send or receive, or a report poll, with a new one of the same kind that
    // the user picks for the same machine; the selection argument is 0 for send and 1 for receive.
    // Any other action, no choice, or a report whose options dialog is not accepted returns false
    // and leaves the event untouched.
    tActn* old = event ? event->GetAction() : nullptr;
    tEcr* model = machine.GetEcr();
    if (m_askingEnded || !old || !model)
        return false;
    std::unique_ptr<tActn> next;
    if (old->Is<tActnPrgSnd>() || old->Is<tActnPrgRec>()) {
        std::unique_ptr<tEcrPrg> prg = model->SelectAPrg(old->Is<tActnPrgSnd>() ? 0 : 1);
        if (prg) {
            next = tActn::New(old->ClassType(), &machine, *model);
            static_cast<TProgramAction*>(next.get())->SetProgram(*prg);
        }
    } else if (old->Is<tActnRpt>()) {
        std::unique_ptr<tEcrRpt> rpt = model->SelectARpt();
        if (rpt && PollingWindows().MntRptOpts(*rpt)) {
            next = tActn::New(tActnRpt::StaticClass(), &machine, *model);
            static_cast<tActnRpt*>(next.get())->SetReport(*rpt);
        }
    }
    if (!next)
        return false;
    // The new event keeps the old ScriptId and JobId and joins the end of the queue. event then
    // becomes the reloaded copy, with its options restored and JobKey set, and the old event is
    // freed. If the reload fails, event is empty and the result is false.
    std::unique_ptr<tHistoryEvent> e =
        tHistoryEvent::Create(false, kUserScript, event->ScriptId, machine.MachineId, machine.CommPort, next.get(), nullptr);
    e->JobId = event->JobId; // one more of the same job
    AddPending(*e);
    event = LoadPendingEvent(e->HisEvId);
    return event != nullptr;
}

void tHistory::queueUserEvents(const tMachine& machine, const QString& scriptId,
                               std::vector<std::unique_ptr<tActn>> actions)
{
    // Create sets no JobId, so AddPending files each event under m_openJob, and the scope is held
    // over the whole loop. Each event holds its own copy of its action.
    TJobScope job(*this);
    for (const std::unique_ptr<tActn>& a : actions) {
        std::unique_ptr<tHistoryEvent> e =
            tHistoryEvent::Create(false, kUserScript, scriptId, machine.MachineId, machine.CommPort, a.get(), nullptr);
        AddPending(*e);
    }
}

namespace {

// machine.GetEcr() must not be null; queuePrograms checks it first.
std::unique_ptr<tActn> programAction(TClassRef kind, const tMachine& machine, const tEcrPrg& prg)
{
    std::unique_ptr<tActn> a = tActn::New(kind, &machine, *machine.GetEcr());
    static_cast<TProgramAction*>(a.get())->SetProgram(prg);
    return a;
}

} // namespace

// pick 0 queues every program in the model's list, 1 the programs chosen in a dialog, and any
// other value one chosen program; kindNo is 0 for send and 1 for receive. No machine, or backing
// out of a dialog, queues nothing. With pick 0, an empty list still ends in StartNext, and names
// with no program behind them are skipped.
void tHistory::queuePrograms(TClassRef kind, const QString& scriptId, int pick)
{
    std::unique_ptr<tMachine> machine = SelectMachine(0);
    if (!machine || !machine->GetEcr())
        return;
    tEcr& model = *machine->GetEcr();
    const int kindNo = kind == tActnPrgSnd::StaticClass() ? 0 : 1;
    std::vector<std::unique_ptr<tActn>> actions;
    if (pick == 0) { // all
        QStringList names;
        if (kindNo == 0)
            model.PrgsToSendAll(names);
        else
            model.PrgsToSave(names);
        std::unique_ptr<IProgress> progress = Ui().OpenProgress(QStringLiteral("Getting Program List"));
        for (int i = 0; i < names.size(); ++i) {
            if (std::unique_ptr<tEcrPrg> prg = model.ClonePrgByName(names[i]))
                actions.push_back(programAction(kind, *machine, *prg));
            // Runs only when names is not empty, so the divisor is never zero.
            progress->SetPercent(i * 100 / int(names.size()));
        }
    } else if (pick == 1) { // several
        std::optional<TEcrPrgChoices> chosen = model.SelectPrgs(kindNo);
        if (!chosen)
            return;
        for (const TEcrPrgChoice& c : *chosen)
            if (c.Prg)
                actions.push_back(programAction(kind, *machine, *c.Prg));
    } else { // one
        std::unique_ptr<tEcrPrg> prg = model.SelectAPrg(kindNo);
        if (!prg)
            return;
        actions.push_back(programAction(kind, *machine, *prg));
    }
    queueUserEvents(*machine, scriptId, std::move(actions));
    // Starts the machine's port at once; if that port is busy, StartNext returns and the events
    // wait.
    StartNext(machine->CommPort);
}

void tHistory::SendAll()
{
    queuePrograms(tActnPrgSnd::StaticClass(), QStringLiteral("Send All"), 0);
}

void tHistory::SaveAll()
{
    queuePrograms(tActnPrgRec::StaticClass(), QStringLiteral("Save All"), 0);
}

void tHistory::SendPrograms()
{
    queuePrograms(tActnPrgSnd::StaticClass(), QStringLiteral("Send Programs"), 1);
}

void tHistory::SavePrograms()
{
    queuePrograms(tActnPrgRec::StaticClass(), QStringLiteral("Save Programs"), 1);
}

void tHistory::SendAProg()
{
    queuePrograms(tActnPrgSnd::StaticClass(), QStringLiteral("Send a Prog"), 2);
}

void tHistory::SaveAProg()
{
    queuePrograms(tActnPrgRec::StaticClass(), QStringLiteral("Save a Prog"), 2);
}

// One action chosen through tActn::SelectAction, queued under script "Prompted" and started on its
// port.
void tHistory::Prompted()
{
    std::unique_ptr<tMachine> machine = SelectMachine(0);
    if (!machine || !machine->GetEcr())
        return;
    std::unique_ptr<tActn> action;
    if (!tActn::SelectAction(machine.get(), action, *machine->GetEcr()))
        return;
    std::vector<std::unique_ptr<tActn>> actions;
    actions.push_back(std::move(action));
    queueUserEvents(*machine, QStringLiteral("Prompted"), std::move(actions));
    StartNext(machine->CommPort);
}
