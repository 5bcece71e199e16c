/*
 * Keeps the one queue of pending events (tHistory) and the files of pending and finished events,
 * all held in a static HistoryStore until FreeHistory. Pending events are rows of the "Pending"
 * table. The queue mirrors their ids in m_pendingIds in numeric order, and m_options keeps per id
 * what the stored record lacks (callback, retry time, job, export settings), which restoreOptions
 * puts back on every load. An event leaves the queue through archive, which renumbers it into the
 * "History" table and deletes its pending row in one transaction. m_ports tracks, per port, a
 * running session, its event id and any monitor window.
 */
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

// The Mode of an event taken out of the queue; while an event is pending, Mode holds its port.
const QString HistoryMode = QStringLiteral("History");

namespace {

const QString kHisEvId = QStringLiteral("HisEvId");

// Created on first use and emptied by FreeHistory.
struct HistoryStore {
    std::unique_ptr<tHistory> queue;
    std::unique_ptr<tPendingFile> pending;
    std::unique_ptr<tHistoryFile> history;
    bool idIndexed = false; // the History's ids have their index in numeric order
};

HistoryStore& historyStore()
{
    static HistoryStore s;
    return s;
}

// The number of an id, or -1 when it is not one: "000042" gives 42, "abc" gives -1.
qint64 idNumber(const QString& id)
{
    bool ok = false;
    const qint64 n = id.toLongLong(&ok);
    return ok ? n : -1;
}

// A copy of an event read back with its machine found again.
std::unique_ptr<tHistoryEvent> cloneEvent(const tHistoryEvent& e)
{
    // The lookup is local to this copy, so each copy finds its machine again.
    TEventMachines machines;
    machines.Find = [](const QString& id) { return GetMachine(id); };
    std::unique_ptr<TObject> o = CloneObject(&e, EventMachinesKey, &machines);
    return std::unique_ptr<tHistoryEvent>(static_cast<tHistoryEvent*>(o.release()));
}

} // namespace

// Zero-padded to six digits, so 42 gives "000042". Longer numbers are kept whole, so 1234567 stays
// "1234567"; past six digits, text order no longer matches number order.
QString HistoryIdText(qint64 number)
{
    return QString::number(number).rightJustified(6, QLatin1Char('0'));
}

// ---- tHistory -------------------------------------------------------------

tHistory::tHistory(TComponent* owner) : TComponent(owner), m_now([] { return QDateTimeToDateTime(QDateTime::currentDateTime()); })
{
    // The busy flag stays up over the whole load.
    TBusyFlag::Scope busy(m_busy);
    // Ids in numeric order: "1000000" comes after "999999".
    QSqlQuery q = StoreDatabaseOf(pending()).Exec(QStringLiteral("SELECT \"%1\" FROM \"Pending\"").arg(kHisEvId));
    std::vector<std::pair<qint64, QString>> ids;
    while (q.next()) {
        const QString id = q.value(0).toString();
        // Non-numeric ids get -1 and so sort first.
        ids.emplace_back(idNumber(id), id);
    }
    std::sort(ids.begin(), ids.end());
    for (const auto& [n, id] : ids) {
        m_pendingIds << id;
        m_lastPendingId = std::max(m_lastPendingId, n);
    }
    // When the History section lacks them, the defaults are 1, 1 and 30.
    std::unique_ptr<SettingsFile> settings = OpenSettings(QStringLiteral("History"));
    m_initRetry = settings->ReadInteger(QStringLiteral("InitRetry"), 1);
    m_defRetry = settings->ReadInteger(QStringLiteral("DefRetry"), 1);
    m_waitTime = settings->ReadInteger(QStringLiteral("WaitTime"), 30);
}

tHistory::~tHistory() = default;

tPendingFile& tHistory::pending()
{
    return OpenStoreFile(historyStore().pending);
}

tHistoryFile& tHistory::history()
{
    return OpenStoreFile(historyStore().history);
}

QString tHistory::NextPendingId()
{
    // Rescans the queued ids on every call, so a new id is above every queued one; History ids are
    // not consulted, because archive numbers events anew. Example: last 41 with "000050" queued
    // gives "000051".
    for (const QString& id : m_pendingIds)
        m_lastPendingId = std::max(m_lastPendingId, idNumber(id));
    return HistoryIdText(++m_lastPendingId);
}

void tHistory::log(const QString& line) const
{
    // With no session owner, the line goes to the Qt warning log.
    if (IPollSessionOwner* owner = PollSessionOwner())
        owner->QueueLog(line);
    else
        qWarning().noquote() << "Poll queue:" << line;
}

void tHistory::restoreOptions(tHistoryEvent& e) const
{
    // Cleared first, so an event with no entry gets no callback; its other fields stay as read.
    e.Callback = nullptr;
    auto it = m_options.constFind(e.HisEvId);
    if (it == m_options.constEnd())
        return;
    e.Callback = it->Callback;
    e.RetryTime = it->RetryTime;
    e.JobId = it->JobId;
    if (tActn* a = e.GetAction()) {
        a->PrintAfterSave = it->PrintAfterSave;
        a->ExportAfterSave = it->ExportAfterSave;
        a->AppendExport = it->AppendExport;
        a->ExportFileName = it->ExportFileName;
    }
}

// ---- adding, saving, archiving --------------------------------------------

void tHistory::AddPending(tHistoryEvent& event)
{
    // The row is inserted before anything in memory changes, so a failed insert leaves the queue
    // as it was. An event with no JobId joins m_openJob, and m_jobs counts it in. The options
    // copied below are what later loads get back.
    TBusyFlag::Scope busy(m_busy);
    tPendingFile& f = pending();
    f.SetObject(nullptr);
    f.SetObject(&event);
    f.Insert();
    f.SetObject(nullptr);
    tEventOptions o;
    o.Callback = event.Callback;
    o.RetryTime = event.RetryTime;
    if (!event.JobId)
        event.JobId = m_openJob;
    o.JobId = event.JobId;
    m_jobs.Added(o.JobId);
    if (const tActn* a = event.GetAction()) {
        o.PrintAfterSave = a->PrintAfterSave;
        o.ExportAfterSave = a->ExportAfterSave;
        o.AppendExport = a->AppendExport;
        o.ExportFileName = a->ExportFileName;
    }
    m_options.insert(event.HisEvId, o);
    m_pendingIds << event.HisEvId;
    m_lastPendingId = std::max(m_lastPendingId, idNumber(event.HisEvId));
}

void tHistory::SaveEvent(tHistoryEvent& event)
{
    // An event no longer pending goes to the History instead of being updated.
    if (!event.IsPending()) {
        ArchiveEvent(event);
        return;
    }
    TBusyFlag::Scope busy(m_busy);
    tPendingFile& f = pending();
    // A record already gone is not created again.
    if (f.FindKey(event.HisEvId)) {
        f.SetObject(&event);
        f.Update();
    }
    f.SetObject(nullptr);
    auto it = m_options.find(event.HisEvId);
    if (it != m_options.end()) {
        it->RetryTime = event.RetryTime;
        // A cleared callback does not wipe the one kept in the options.
        if (event.Callback)
            it->Callback = event.Callback;
    }
}

void tHistory::ArchiveEvent(tHistoryEvent& event)
{
    // Read before archive removes the options; 0 means the event belongs to no job. m_jobs hears
    // of it only when archive returns, after the busy scope closes.
    const int job = m_options.value(event.HisEvId).JobId;
    {
        TBusyFlag::Scope busy(m_busy);
        archive(event);
    }
    if (job)
        m_jobs.Finished(job, event);
}

void tHistory::archive(tHistoryEvent& event)
{
    // Into the History and out of "Pending" in one transaction: an event is
    // in one table or the other, whatever stops the program.
    const QString pendingId = event.HisEvId;
    const QString job = JobKeyOf(pendingId, event.EventTime);
    // A poll stored while its reset was still due says so; a report the
    // register sent and the tables never got stays in its file, and the
    // event says where. A successful poll's register took its reset: a mark
    // of it left because it could not be settled goes with the job's marks
    // in the transaction below.
    const bool successful = event.Status == hsSuccessful || event.Status == hsSuccessWithRetry;
    const QString reports = pollReports(event, [successful](Database& db, const QString& job, int32_t registers) {
        return (successful ? QString() : UnconfirmedResetText(db, job, registers)) +
               SettleKeptReports(db, job, registers);
    });
    // Each text begins "; ": a Message of its own starts after that.
    const QString said = reports.mid(2);
    // Example: Message "X" with reports "; Y" gives "X; Y". An empty Message gets "Y", and a
    // Message that already holds "Y" is left alone.
    if (!said.isEmpty() && !event.Message.contains(said))
        event.Message += event.Message.isEmpty() ? said : reports;
    tHistoryFile& h = history();
    Database& db = StoreDatabaseOf(h);
    HistoryStore& store = historyStore();
    // Issued once per HistoryStore; FreeHistory resets the flag.
    if (!store.idIndexed) {
        // Longer ids are larger: an index in that order finds the last id at once.
        db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"History#ids\" ON \"History\" (length(\"%1\"), \"%1\")")
                    .arg(kHisEvId));
        store.idIndexed = true;
    }
    try {
        Transaction tr(db);
        // One above the highest History number: an empty History gives -1 + 1, so "000000".
        event.HisEvId = HistoryIdText(lastHistoryId() + 1);
        try {
            h.SetObject(&event);
            h.Insert();
        } catch (...) {
            h.SetObject(nullptr);
            throw;
        }
        h.SetObject(nullptr);
        StopPoint("event half moved");
        deletePendingRow(pendingId);
        ForgetSavedJob(db, job);
        tr.Commit();
    } catch (...) {
        event.HisEvId = pendingId; // an event that cannot be stored there stays pending
        throw;
    }
    // Memory follows only after the commit.
    m_pendingIds.removeAll(pendingId);
    m_options.remove(pendingId);
    try {
        // When the action's job database is another database, its mark is removed outside the
        // transaction, and a failure there is only logged.
        if (Database* other = JobDatabase(event.GetAction()); other && other != &db)
            ForgetSavedJob(*other, job);
    } catch (const Exception& e) {
        log(QStringLiteral("The mark of event %1 could not be removed: %2").arg(pendingId, e.Message()));
    }
}

// Text about a poll's received reports, produced by the given function. It is empty for a
// non-poll, for a poll without a report, when there is no job database, or after an Exception
// (which is logged).
QString tHistory::pollReports(const tHistoryEvent& e,
                              const std::function<QString(Database&, const QString&, int32_t)>& text)
{
    const auto* poll = As<tActnRpt>(e.GetAction());
    if (!poll || !poll->Report)
        return {};
    try {
        Database* db = JobDatabase(poll);
        return db ? text(*db, JobKeyOf(e.HisEvId, e.EventTime), poll->Report->GetOpt(7)) : QString();
    } catch (const Exception& x) {
        log(QStringLiteral("Event %1: its received reports could not be looked for: %2").arg(e.HisEvId, x.Message()));
        return {};
    }
}

// Ordered by length, then text, so the descending walk meets "1000000" before "999999".
// Non-numeric ids are skipped, and -1 means there are none.
qint64 tHistory::lastHistoryId()
{
    QSqlQuery q = StoreDatabaseOf(history()).Exec(
        QStringLiteral("SELECT \"%1\" FROM \"History\" ORDER BY length(\"%1\") DESC, \"%1\" DESC").arg(kHisEvId));
    while (q.next()) {
        const qint64 n = idNumber(q.value(0).toString());
        if (n >= 0)
            return n;
    }
    return -1;
}

void tHistory::RemovePending(const tHistoryEvent& event)
{
    TBusyFlag::Scope busy(m_busy);
    removePending(event.HisEvId);
}

// Memory first, then the row.
void tHistory::removePending(const QString& id)
{
    m_pendingIds.removeAll(id);
    m_options.remove(id);
    deletePendingRow(id);
}

void tHistory::deletePendingRow(const QString& id)
{
    tPendingFile& f = pending();
    bool found = false;
    // A row found is deleted; when FindKey throws, the row is deleted by its id instead.
    try {
        found = f.FindKey(id);
    } catch (const Exception&) {
        f.DeleteStored(id); // a row that cannot be read goes all the same
        return;
    }
    if (found)
        f.Delete();
    f.SetObject(nullptr);
}

// Moves a History event back into the queue under a new pending id, which the event object takes.
// The History row is deleted only after AddPending succeeds.
void tHistory::RequeueEvent(tHistoryEvent& event)
{
    const QString historyId = event.HisEvId;
    event.HisEvId = NextPendingId();
    AddPending(event);
    DeleteHistoryEvent(historyId);
}

// Returns nullptr for an id with no row or with an unreadable record. An unreadable record is
// archived as failed and its id leaves m_pendingIds, so callers that loop over the list walk a
// copy.
std::unique_ptr<tHistoryEvent> tHistory::LoadPendingEvent(const QString& id)
{
    QString unreadable;
    std::unique_ptr<tHistoryEvent> e = loadPending(id, &unreadable);
    if (!unreadable.isEmpty())
        moveUnreadable(id, unreadable);
    return e;
}

// Database errors propagate. Any other Exception means the record itself could not be read, and
// its message is handed back through unreadable.
std::unique_ptr<tHistoryEvent> tHistory::loadPending(const QString& id, QString* unreadable)
{
    TBusyFlag::Scope busy(m_busy);
    tPendingFile& f = pending();
    std::unique_ptr<tHistoryEvent> e;
    try {
        if (f.FindKey(id))
            e = cloneEvent(*static_cast<tHistoryEvent*>(f.GetObject()));
    } catch (const EDatabaseError&) {
        f.SetObject(nullptr);
        throw;
    } catch (const Exception& x) {
        *unreadable = x.Message();
    }
    f.SetObject(nullptr);
    if (e) {
        restoreOptions(*e);
        if (tActn* a = e->GetAction())
            a->JobKey = JobKeyOf(e->HisEvId, e->EventTime); // the driver hands it to what it saves
    }
    return e;
}

void tHistory::moveUnreadable(const QString& id, const QString& why)
{
    // What can still be read of the record (the values before its action)
    // goes into the History as a failed event.
    auto e = std::make_unique<tHistoryEvent>();
    e->HisEvId = id;
    {
        TBusyFlag::Scope busy(m_busy);
        TObjectStream s(pending().StoredBytes(id));
        TObjectReader r(s, s.Stream());
        try {
            r.ReadSignature();
            if (r.ReadString() == tHistoryEvent::StaticClass()->ClassName()) {
                // One word follows the class name before the fields.
                r.ReadWord();
                ReadEventFields(*e, r);
            }
        } catch (const Exception&) {
            // Whatever was read stays.
        }
        // Set again because ReadEventFields overwrote it with the stored value.
        e->HisEvId = id;
    }
    restoreOptions(*e);
    log(QStringLiteral("Pending event %1 (machine %2) could not be read (%3); moved to the History as failed")
            .arg(id, e->MachineId, why));
    e->Status = hsFailed;
    e->Mode = HistoryMode;
    // Archived with whatever was salvaged; then the callback, if any, gets hrFailure.
    ArchiveEvent(*e);
    e->Report(hrFailure);
}

// The reason replaces the Message only for hsFailed. When report is set, every status reports
// hrFailure, a cancel included.
void tHistory::finish(tHistoryEvent& e, int status, bool report, const QString& reason)
{
    if (status == hsFailed && !reason.isEmpty())
        e.Message = reason;
    e.Status = status;
    e.Mode = HistoryMode;
    SaveEvent(e);
    if (report)
        e.Report(hrFailure);
}

// ---- lists ----------------------------------------------------------------

std::vector<std::pair<QString, std::unique_ptr<tHistoryEvent>>> tHistory::ListPortEvents(const QString& port)
{
    std::vector<std::pair<QString, std::unique_ptr<tHistoryEvent>>> out;
    for (const QString& id : QStringList(m_pendingIds)) {
        std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(id);
        if (e && e->Mode == port)
            out.emplace_back(id, std::move(e));
    }
    return out;
}

// Ports are compared case-insensitively here, while portEntry matches them exactly.
QStringList tHistory::ListPorts()
{
    QStringList ports;
    for (const QString& id : QStringList(m_pendingIds)) {
        std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(id);
        if (e && !ports.contains(e->Mode, Qt::CaseInsensitive))
            ports << e->Mode;
    }
    return ports;
}

QString tHistory::StatusName(int code)
{
    switch (code) {
    case hsLogon: return QStringLiteral("Logon");
    case hsPolling: return QStringLiteral("Polling");
    case hsUserCancel: return QStringLiteral("User Cancel");
    case hsFailed: return QStringLiteral("Failed");
    case hsPending: return QStringLiteral("Pending");
    case hsActive: return QStringLiteral("Active");
    case hsBusy: return QStringLiteral("Busy");
    case hsSuccessful: return QStringLiteral("Successful");
    case hsRetry: return QStringLiteral("Retry");
    case hsDeviceBusy: return QStringLiteral("Device Busy");
    case hsPhoneBusy: return QStringLiteral("Phone Busy");
    case hsLogonSuccessful: return QStringLiteral("Logon Successful");
    case hsSuccessWithRetry: return QStringLiteral("Success With Retry");
    default: return QStringLiteral("Undefined");
    }
}

// ---- ports ----------------------------------------------------------------

std::vector<tHisMaint>::iterator tHistory::portEntry(const QString& port)
{
    // Exact, case-sensitive match.
    return std::find_if(m_ports.begin(), m_ports.end(), [&](const tHisMaint& p) { return p.Port == port; });
}

std::vector<tHisMaint>::const_iterator tHistory::portEntry(const QString& port) const
{
    return std::find_if(m_ports.begin(), m_ports.end(), [&](const tHisMaint& p) { return p.Port == port; });
}

bool tHistory::IsPortBusy(const QString& port) const
{
    auto it = portEntry(port);
    return it != m_ports.end() && it->Busy;
}

// Creates the entry if it is missing. Freeing a port clears its event id, and an entry that is
// neither busy nor showing a window is removed, so PortIndex values of later entries shift.
void tHistory::SetPortBusy(const QString& port, bool busy)
{
    auto it = portEntry(port);
    if (it == m_ports.end()) {
        m_ports.push_back({port, QString(), busy, nullptr});
        it = m_ports.end() - 1;
    }
    it->Busy = busy;
    if (!busy)
        it->HisEvId.clear();
    if (!it->Busy && !it->Window)
        m_ports.erase(it);
}

// A port with no entry gets a non-busy one holding the id.
void tHistory::SetPortEvent(const QString& port, const QString& id)
{
    auto it = portEntry(port);
    if (it == m_ports.end()) {
        m_ports.push_back({port, id, false, nullptr});
        return;
    }
    it->HisEvId = id;
}

// The position in m_ports, or -1 for none; it shifts when earlier entries are removed.
int tHistory::PortIndex(const QString& port) const
{
    auto it = portEntry(port);
    return it == m_ports.end() ? -1 : int(it - m_ports.begin());
}

QString tHistory::PortEvent(const QString& port) const
{
    auto it = portEntry(port);
    return it == m_ports.end() ? QString() : it->HisEvId;
}

// An open monitor is brought to the front. Otherwise one is opened with the port's index, and a
// port left with neither a window nor a session loses its entry.
void tHistory::ShowPortMonitor(const QString& port)
{
    auto it = portEntry(port);
    if (it == m_ports.end()) {
        m_ports.push_back({port, QString(), false, nullptr});
        it = m_ports.end() - 1;
    }
    if (it->Window) {
        it->Window->BringToFront();
        return;
    }
    it->Window = PollingWindows().OpenPortMonitor(port, int(it - m_ports.begin()));
    if (!it->Window && !it->Busy)
        m_ports.erase(it);
}

void tHistory::PortMonitorClosed(const QString& port)
{
    auto it = portEntry(port);
    if (it == m_ports.end())
        return;
    it->Window = nullptr;
    if (!it->Busy)
        m_ports.erase(it);
}

// ---- the queue and the History file ---------------------------------------

tHistory* History()
{
    return historyStore().queue.get();
}

// Created on the first call; History() returns nullptr before that and after FreeHistory.
tHistory& CreateHistory()
{
    HistoryStore& s = historyStore();
    if (!s.queue)
        s.queue = std::make_unique<tHistory>();
    return *s.queue;
}

// Resetting idIndexed makes the next archive issue the index statement again.
void FreeHistory()
{
    HistoryStore& s = historyStore();
    s.queue.reset();
    s.idIndexed = false;
    CloseStoreFile(s.pending);
    CloseStoreFile(s.history);
}

tHistoryFile& OpenHistoryFile()
{
    return OpenStoreFile(historyStore().history);
}

// Returns nullptr when the id is not in the History; read errors propagate.
std::unique_ptr<tHistoryEvent> GetHistoryEvent(const QString& id)
{
    tHistoryFile& f = OpenHistoryFile();
    std::unique_ptr<tHistoryEvent> e;
    if (f.FindKey(id))
        e = cloneEvent(*static_cast<tHistoryEvent*>(f.GetObject()));
    f.SetObject(nullptr);
    return e;
}

// The History counterpart of deletePendingRow: a record that cannot be read is deleted by its id.
void DeleteHistoryEvent(const QString& id)
{
    tHistoryFile& f = OpenHistoryFile();
    bool found = false;
    try {
        found = f.FindKey(id);
    } catch (const Exception&) {
        f.DeleteStored(id);
        return;
    }
    if (found)
        f.Delete();
    f.SetObject(nullptr);
}
