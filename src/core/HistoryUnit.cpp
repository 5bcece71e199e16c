#include "HistoryUnit.h"
#include "ObjectFileStore.h"

#include "Database.h"
#include "GlobalValues.h"
#include "ObjPerst.h"
#include "PollingWindows.h"
#include "SavedJobs.h"
#include "ScrptUnit.h"
#include "StopPoints.h"
#include "UiServices.h"

#include <QDebug>
#include <algorithm>

const QString HistoryMode = QStringLiteral("History");
const QString EventMachinesKey = QStringLiteral("EventMachines");

namespace {

const QString kHisEvId = QStringLiteral("HisEvId");
const QString kUser = QStringLiteral("User");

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

qint64 idNumber(const QString& id)
{
    bool ok = false;
    const qint64 n = id.toLongLong(&ok);
    return ok ? n : -1;
}

// A copy of an event read back with its machine found again.
std::unique_ptr<tHistoryEvent> cloneEvent(const tHistoryEvent& e)
{
    TEventMachines machines;
    machines.Find = [](const QString& id) { return GetMachine(id); };
    std::unique_ptr<TObject> o = CloneObject(&e, EventMachinesKey, &machines);
    return std::unique_ptr<tHistoryEvent>(static_cast<tHistoryEvent*>(o.release()));
}

} // namespace

QString HistoryIdText(qint64 number)
{
    return QString::number(number).rightJustified(6, QLatin1Char('0'));
}

// ---- tHistoryEvent --------------------------------------------------------

tHistoryEvent::~tHistoryEvent()
{
    try {
        m_actions.reset();
    } catch (...) {
        // An action that fails while it is freed leaves nothing to report.
    }
}

std::unique_ptr<tHistoryEvent> tHistoryEvent::Create(bool calendar, const QString& schedId, const QString& scriptId,
                                                     const QString& machineId, const QString& commPort,
                                                     const tActn* action, THistoryCallback callback)
{
    tHistory& queue = CreateHistory();
    auto e = std::make_unique<tHistoryEvent>();
    e->Callback = std::move(callback);
    e->MachineId = machineId;
    e->EventTime = queue.Now();
    e->ScriptId = scriptId;
    e->Calendar = calendar;
    e->SchedId = schedId;
    e->Status = hsPending;
    e->InitRetryCount = -1;
    e->DefRetryCount = -1;
    e->Mode = commPort;
    e->State = hsPending;
    e->ComPort = commPort;
    e->RetryTime = 0;
    e->HisEvId = queue.NextPendingId();
    e->SetAction(action);
    return e;
}

tActn* tHistoryEvent::GetAction() const
{
    return m_actions && m_actions->Count() > 0 ? As<tActn>(m_actions->Get(1)) : nullptr;
}

void tHistoryEvent::SetAction(const tActn* action)
{
    m_actions.reset();
    if (!action)
        return;
    m_actions = std::make_unique<TArray>(action->ClassType(), CompareActns, 1, 1);
    std::unique_ptr<tActn> copy = CloneActn(action, action->Machine());
    copy->CopyOptionsFrom(*action);
    m_actions->Add(copy.release());
}

void tHistoryEvent::Report(int result) const
{
    if (Callback)
        Callback(result);
}

void ReadEventFields(tHistoryEvent& e, TObjectReader& r)
{
    e.HisEvId = r.ReadString();
    e.MachineId = r.ReadString();
    e.Mode = r.ReadString();
    e.Calendar = r.ReadBoolean();
    e.SchedId = r.ReadString();
    e.ScriptId = r.ReadString();
    e.State = r.ReadInteger();
    e.Status = r.ReadInteger();
    e.DefRetryCount = r.ReadInteger();
    e.InitRetryCount = r.ReadInteger();
    e.EventTime = r.ReadFloat();
    e.ComPort = r.ReadString();
}

void WriteHistoryEvent(const TObject* obj, TObjectWriter& w)
{
    auto* e = static_cast<const tHistoryEvent*>(obj);
    w.WriteString(e->HisEvId);
    w.WriteString(e->MachineId);
    w.WriteString(e->Mode);
    w.WriteBoolean(e->Calendar);
    w.WriteString(e->SchedId);
    w.WriteString(e->ScriptId);
    w.WriteInteger(e->State);
    w.WriteInteger(e->Status);
    w.WriteInteger(e->DefRetryCount);
    w.WriteInteger(e->InitRetryCount);
    w.WriteFloat(e->EventTime);
    w.WriteString(e->ComPort);
    try {
        WriteNestedObject(w, e->m_actions.get());
    } catch (const std::exception& x) {
        throw EWriteError(QStringLiteral("could not write action\n") + QString::fromUtf8(x.what()));
    }
}

void ReadHistoryEvent(TObject* obj, TObjectReader& r)
{
    auto* e = static_cast<tHistoryEvent*>(obj);
    ReadEventFields(*e, r);
    e->m_actions.reset();
    TObjectStream& s = r.ObjectStream();
    auto* machines = As<TEventMachines>(s.Context(EventMachinesKey));
    tMachine* machine = machines ? machines->Get(e->MachineId) : nullptr;
    struct ContextScope {
        TObjectStream& s;
        TObject* previous;
        ~ContextScope() { s.SetContext(ActnMachineKey, previous); }
    } scope{s, s.Context(ActnMachineKey)};
    s.SetContext(ActnMachineKey, machine);
    e->m_actions = ReadNestedAs<TArray>(r);
    if (e->m_actions)
        for (TObject* a : *e->m_actions)
            if (!a || !a->Is<tActn>())
                throw EReadError(QStringLiteral("Invalid property value"));
}

void WriteHistoryEvent2(const TObject* obj, TObjectWriter& w)
{
    WriteHistoryEvent(obj, w);
    w.WriteString(static_cast<const tHistoryEvent*>(obj)->Message);
}

void ReadHistoryEvent2(TObject* obj, TObjectReader& r)
{
    ReadHistoryEvent(obj, r);
    static_cast<tHistoryEvent*>(obj)->Message = r.ReadString();
}

tMachine* TEventMachines::Get(const QString& id)
{
    auto it = m_found.find(id);
    if (it == m_found.end())
        it = m_found.emplace(id, Find ? Find(id) : nullptr).first;
    return it->second.get();
}

// ---- the event files ------------------------------------------------------

tHistoryFileBase::tHistoryFileBase(TObjectDatabase* database, const QString& tableName)
    : TTextKeyFile(database, tableName, kHisEvId, 10)
{
}

void tHistoryFileBase::SetReadContext(TObjectStream& stream)
{
    // A fresh lookup for every read: machines edited meanwhile are found as they are now.
    m_machines = std::make_unique<TEventMachines>();
    m_machines->Find = [](const QString& id) { return GetMachine(id); };
    stream.SetContext(EventMachinesKey, m_machines.get());
}

QByteArray tHistoryFileBase::StoredBytes(const QString& id)
{
    QSqlQuery q = StoreDatabaseOf(*this).Exec(
        QStringLiteral("SELECT \"Object\" FROM \"%1\" WHERE \"%2\" = ?").arg(TableName(), kHisEvId), {id});
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

std::unique_ptr<tHistoryEvent> tHistoryFileBase::ReadStored(const QByteArray& bytes)
{
    std::unique_ptr<TObject> o = ReadStoredObject(bytes);
    if (!o || !o->Is<tHistoryEvent>())
        return nullptr;
    return std::unique_ptr<tHistoryEvent>(static_cast<tHistoryEvent*>(o.release()));
}

// ---- tHistory -------------------------------------------------------------

tHistory::tHistory(TComponent* owner) : TComponent(owner), m_now([] { return QDateTimeToDateTime(QDateTime::currentDateTime()); })
{
    TBusyFlag::Scope busy(m_busy);
    // Ids in numeric order: "1000000" comes after "999999".
    QSqlQuery q = StoreDatabaseOf(pending()).Exec(QStringLiteral("SELECT \"%1\" FROM \"Pending\"").arg(kHisEvId));
    std::vector<std::pair<qint64, QString>> ids;
    while (q.next()) {
        const QString id = q.value(0).toString();
        ids.emplace_back(idNumber(id), id);
    }
    std::sort(ids.begin(), ids.end());
    for (const auto& [n, id] : ids) {
        m_pendingIds << id;
        m_lastPendingId = std::max(m_lastPendingId, n);
    }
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
    for (const QString& id : m_pendingIds)
        m_lastPendingId = std::max(m_lastPendingId, idNumber(id));
    return HistoryIdText(++m_lastPendingId);
}

void tHistory::log(const QString& line) const
{
    if (IPollSessionOwner* owner = PollSessionOwner())
        owner->QueueLog(line);
    else
        qWarning().noquote() << "Poll queue:" << line;
}

void tHistory::restoreOptions(tHistoryEvent& e) const
{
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
    if (!event.IsPending()) {
        ArchiveEvent(event);
        return;
    }
    TBusyFlag::Scope busy(m_busy);
    tPendingFile& f = pending();
    if (f.FindKey(event.HisEvId)) {
        f.SetObject(&event);
        f.Update();
    }
    f.SetObject(nullptr);
    auto it = m_options.find(event.HisEvId);
    if (it != m_options.end()) {
        it->RetryTime = event.RetryTime;
        if (event.Callback)
            it->Callback = event.Callback;
    }
}

void tHistory::ArchiveEvent(tHistoryEvent& event)
{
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
    tHistoryFile& h = history();
    Database& db = StoreDatabaseOf(h);
    HistoryStore& store = historyStore();
    if (!store.idIndexed) {
        // Longer ids are larger: an index in that order finds the last id at once.
        db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"History#ids\" ON \"History\" (length(\"%1\"), \"%1\")")
                    .arg(kHisEvId));
        store.idIndexed = true;
    }
    try {
        Transaction tr(db);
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
    m_pendingIds.removeAll(pendingId);
    m_options.remove(pendingId);
    try {
        if (Database* other = JobDatabase(event.GetAction()); other && other != &db)
            ForgetSavedJob(*other, job);
    } catch (const Exception& e) {
        log(QStringLiteral("The mark of event %1 could not be removed: %2").arg(pendingId, e.Message()));
    }
}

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

void tHistory::RequeueEvent(tHistoryEvent& event)
{
    const QString historyId = event.HisEvId;
    event.HisEvId = NextPendingId();
    AddPending(event);
    DeleteHistoryEvent(historyId);
}

std::unique_ptr<tHistoryEvent> tHistory::LoadPendingEvent(const QString& id)
{
    QString unreadable;
    std::unique_ptr<tHistoryEvent> e = loadPending(id, &unreadable);
    if (!unreadable.isEmpty())
        moveUnreadable(id, unreadable);
    return e;
}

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
                r.ReadWord();
                ReadEventFields(*e, r);
            }
        } catch (const Exception&) {
            // Whatever was read stays.
        }
        e->HisEvId = id;
    }
    restoreOptions(*e);
    log(QStringLiteral("Pending event %1 (machine %2) could not be read (%3); moved to the History as failed")
            .arg(id, e->MachineId, why));
    e->Status = hsFailed;
    e->Mode = HistoryMode;
    ArchiveEvent(*e);
    e->Report(hrFailure);
}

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

// ---- starting events ------------------------------------------------------

void tHistory::StartNext(const QString& port)
{
    if (IsPortBusy(port) || m_pendingIds.isEmpty())
        return;
    SetPortBusy(port, true);
    for (;;) {
        // The port's events in list order; the first of those in the lowest
        // pass is due (first-pass events, DefRetryCount -1, before deferred ones).
        std::unique_ptr<tHistoryEvent> due;
        for (const QString& id : QStringList(m_pendingIds)) {
            std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(id);
            if (!e || e->Mode != port)
                continue;
            if (!due || std::max(e->DefRetryCount, -1) < std::max(due->DefRetryCount, -1))
                due = std::move(e);
        }
        if (!due)
            break;
        std::unique_ptr<tMachine> machine = GetMachine(due->MachineId);
        if (!machine) {
            const QString why = QStringLiteral("Machine ") + due->MachineId + QStringLiteral(" does not exist");
            log(why);
            finish(*due, hsFailed, true, why);
            continue;
        }
        IPollSessionOwner* owner = PollSessionOwner();
        if (!owner) {
            log(QStringLiteral("No session owner to start event %1 on %2").arg(due->HisEvId, port));
            break;
        }
        const QString id = due->HisEvId;
        SetPortEvent(port, id);
        try {
            owner->StartNewSessionHistory(std::move(machine), std::move(due));
        } catch (const std::exception& x) {
            log(QStringLiteral("The session for event %1 on %2 could not be started: %3")
                    .arg(id, port, QString::fromUtf8(x.what())));
            break;
        }
        return;
    }
    SetPortBusy(port, false);
}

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
    if (m_pendingIds.isEmpty())
        return;
    std::unique_ptr<IProgress> progress = Ui().OpenProgress(QStringLiteral("History List to Retry Later"));
    const QStringList ids = m_pendingIds;
    const int count = int(ids.size());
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

void tHistory::FailAllPending()
{
    const QStringList ids = m_pendingIds;
    for (qsizetype pos = ids.size() - 1; pos >= 0; --pos) {
        std::unique_ptr<tHistoryEvent> e = LoadPendingEvent(ids[pos]);
        if (!e)
            continue;
        if (!workStored(*e)) {
            finish(*e, hsFailed, false);
            continue;
        }
        // Its poll or program was stored whole before the program ended.
        log(QStringLiteral("Event %1 (machine %2) had stored its work when the program ended: recorded as successful")
                .arg(e->HisEvId, e->MachineId));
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

bool tHistory::workStored(const tHistoryEvent& e)
{
    try {
        Database* db = JobDatabase(e.GetAction());
        return db && JobSaved(*db, JobKeyOf(e.HisEvId, e.EventTime));
    } catch (const Exception& x) {
        log(QStringLiteral("Event %1: its stored work could not be looked for: %2").arg(e.HisEvId, x.Message()));
        return false;
    }
}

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
    std::unique_ptr<tHistoryEvent> e =
        tHistoryEvent::Create(false, kUser, event->ScriptId, machine.MachineId, machine.CommPort, next.get(), nullptr);
    e->JobId = event->JobId; // one more of the same job
    AddPending(*e);
    event = LoadPendingEvent(e->HisEvId);
    return event != nullptr;
}

void tHistory::queueUserEvents(const tMachine& machine, const QString& scriptId,
                               std::vector<std::unique_ptr<tActn>> actions)
{
    TJobScope job(*this);
    for (const std::unique_ptr<tActn>& a : actions) {
        std::unique_ptr<tHistoryEvent> e =
            tHistoryEvent::Create(false, kUser, scriptId, machine.MachineId, machine.CommPort, a.get(), nullptr);
        AddPending(*e);
    }
}

namespace {

std::unique_ptr<tActn> programAction(TClassRef kind, const tMachine& machine, const tEcrPrg& prg)
{
    std::unique_ptr<tActn> a = tActn::New(kind, &machine, *machine.GetEcr());
    static_cast<TProgramAction*>(a.get())->SetProgram(prg);
    return a;
}

} // namespace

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

void tHistory::SetPortEvent(const QString& port, const QString& id)
{
    auto it = portEntry(port);
    if (it == m_ports.end()) {
        m_ports.push_back({port, id, false, nullptr});
        return;
    }
    it->HisEvId = id;
}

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

tHistory& CreateHistory()
{
    HistoryStore& s = historyStore();
    if (!s.queue)
        s.queue = std::make_unique<tHistory>();
    return *s.queue;
}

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

std::unique_ptr<tHistoryEvent> GetHistoryEvent(const QString& id)
{
    tHistoryFile& f = OpenHistoryFile();
    std::unique_ptr<tHistoryEvent> e;
    if (f.FindKey(id))
        e = cloneEvent(*static_cast<tHistoryEvent*>(f.GetObject()));
    f.SetObject(nullptr);
    return e;
}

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

void RegisterHistoryClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterScrptClasses();
    RegisterStreamable<tHistoryEvent>({ReadHistoryEvent, ReadHistoryEvent2}, {WriteHistoryEvent, WriteHistoryEvent2});
    RegisterCompareFunc(QStringLiteral("CompareHistoryEvents"), [](const TObject*, const TObject*) -> uint8_t {
        return cmpEqual;
    });
    RegisterCompareFunc(QStringLiteral("CompareHistoryMaint"), [](const TObject*, const TObject*) -> uint8_t {
        return cmpEqual;
    });
}
