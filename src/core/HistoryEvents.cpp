// Queued events: their fields, how they are stored, and the files of
// pending and finished events.

#include "HistoryUnit.h"
#include "ObjectFileStore.h"

#include "Database.h"
#include "ObjPerst.h"
#include "ScrptUnit.h"

// The stream context key for a TEventMachines; ReadHistoryEvent finds the event's machine through
// it.
const QString EventMachinesKey = QStringLiteral("EventMachines");

namespace {

// Key column of the event tables, also used in the SQL of StoredBytes.
const QString kEventKeyField = QStringLiteral("HisEvId");

} // namespace

// ---- tHistoryEvent --------------------------------------------------------

tHistoryEvent::~tHistoryEvent()
{
    try {
        m_actions.reset();
    } catch (...) {
        // An action that fails while it is freed leaves nothing to report.
    }
}

// Builds a first-pass event: both retry counts are -1, status and state are hsPending, and the
// time comes from the queue's clock. The queue is created if there is none. Mode and ComPort both
// start as the port. Each call takes a new id from NextPendingId, but the event is not queued
// until AddPending.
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
    // The action is the single element of m_actions, read at Get(1).
    return m_actions && m_actions->Count() > 0 ? As<tActn>(m_actions->Get(1)) : nullptr;
}

void tHistoryEvent::SetAction(const tActn* action)
{
    m_actions.reset();
    if (!action)
        return;
    // The event keeps its own copy, cloned for the same machine and carrying the source's options;
    // the array owns it after release.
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

// Same order as WriteHistoryEvent, up to the action. RetryTime, JobId and Callback are not stored;
// tHistory keeps them per id in m_options. moveUnreadable uses this alone to salvage the values
// before a bad action.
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
        // Any failure writing the actions becomes an EWriteError.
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
    // Puts the stream's previous ActnMachineKey context back on every exit, throws included.
    struct ContextScope {
        TObjectStream& s;
        TObject* previous;
        ~ContextScope() { s.SetContext(ActnMachineKey, previous); }
    } scope{s, s.Context(ActnMachineKey)};
    // The nested actions are read with the event's machine, which is nullptr if it cannot be
    // found.
    s.SetContext(ActnMachineKey, machine);
    e->m_actions = ReadNestedAs<TArray>(r);
    if (e->m_actions)
        for (TObject* a : *e->m_actions)
            if (!a || !a->Is<tActn>())
                throw EReadError(QStringLiteral("Invalid property value"));
}

// The second registered format: the first one followed by Message.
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

// Each id is looked up at most once per TEventMachines. Misses are cached as nullptr too, as is
// every id when Find is unset.
tMachine* TEventMachines::Get(const QString& id)
{
    auto it = m_found.find(id);
    if (it == m_found.end())
        it = m_found.emplace(id, Find ? Find(id) : nullptr).first;
    return it->second.get();
}

// ---- the event files ------------------------------------------------------

tHistoryFileBase::tHistoryFileBase(TObjectDatabase* database, const QString& tableName)
    : TTextKeyFile(database, tableName, kEventKeyField, 10)
{
}

// m_machines stays owned by the file, so the pointer set on the stream outlives the read.
void tHistoryFileBase::SetReadContext(TObjectStream& stream)
{
    // A fresh lookup for every read: machines edited meanwhile are found as they are now.
    m_machines = std::make_unique<TEventMachines>();
    m_machines->Find = [](const QString& id) { return GetMachine(id); };
    stream.SetContext(EventMachinesKey, m_machines.get());
}

// The raw Object column of the row, or empty when there is no row.
QByteArray tHistoryFileBase::StoredBytes(const QString& id)
{
    QSqlQuery q = StoreDatabaseOf(*this).Exec(
        QStringLiteral("SELECT \"Object\" FROM \"%1\" WHERE \"%2\" = ?").arg(TableName(), kEventKeyField), {id});
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

// Returns nullptr when the bytes hold anything but an event.
std::unique_ptr<tHistoryEvent> tHistoryFileBase::ReadStored(const QByteArray& bytes)
{
    std::unique_ptr<TObject> o = ReadStoredObject(bytes);
    if (!o || !o->Is<tHistoryEvent>())
        return nullptr;
    return std::unique_ptr<tHistoryEvent>(static_cast<tHistoryEvent*>(o.release()));
}

void RegisterHistoryClasses()
{
    // Runs once per process, registering the script classes first. Both compare functions rank
    // every pair equal.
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
