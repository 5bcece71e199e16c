/*
 * Implements schedule events and schedules: running an event's script on its machine and folding
 * the action results into one status, computing every event's run time and the export options
 * before a run, streaming both classes, and reading and writing the "Sched" object file.
 * tSchEvent::Run loads the script once and hands it a lambda that calls SchEventFoldResult for
 * each action result; the fold that counts the last action sets Status and calls the event's
 * callback. The schedules file lives in one function-local static store that is opened lazily.
 * Each file operation here takes the store's busy flag while it touches the file.
 */
#include "ScheduleUnit.h"

#include "GlobalValues.h"
#include "ObjPerst.h"
#include "OdbMisc.h"
#include "ScheduleWindows.h"
#include "SysFormat.h"
#include "UiServices.h"
#include "WallClock.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <cmath>

namespace {

const QString kSchedId = QStringLiteral("SchedId");

// The only holder of the opened schedules file and of the busy flag that guards its use;
// scheduleStore creates it on first call.
struct ScheduleStore {
    std::unique_ptr<tSchedFile> file;
    TBusyFlag busy{"The schedules file"};
};

ScheduleStore& scheduleStore()
{
    static ScheduleStore s;
    return s;
}

std::unique_ptr<TArray> newEventArray()
{
    return std::make_unique<TArray>(tSchEvent::StaticClass(), CompareSchEvent, 1, 1);
}

TDateTime fraction(TDateTime v)
{
    // Keeps only the part after the whole days; 37000.75 gives 0.75, that is 18:00.
    return v - std::trunc(v);
}

void deleteFileIfExists(const QString& name)
{
    // Throws only when the file exists and cannot be removed; an empty name or a missing file does
    // nothing.
    if (!name.isEmpty() && QFile::exists(name) && !QFile::remove(name))
        throw EInOutError(QStringLiteral("Cannot delete file \"%1\"").arg(name));
}

} // namespace

// ---- tSchEvent ------------------------------------------------------------

tSchEvent::~tSchEvent() = default;

TDateTime tSchEvent::GetTimeOfDay() const
{
    return fraction(m_timeOfDay);
}

void tSchEvent::SetTimeOfDay(TDateTime value)
{
    // The value is compared before truncation, so any value carrying whole days is stored as its
    // fraction.
    if (value != m_timeOfDay)
        m_timeOfDay = fraction(value);
}

QString tSchEvent::GetDisplayLine() const
{
    const QString key = DateTimeKey(RunTime); // yyyymmddhhnnss
    // For example, key "20030305140709" becomes "2003/03/05  14:07:09"; the slicing expects the
    // 14-character key.
    const QString when = key.mid(0, 4) + QLatin1Char('/') + key.mid(4, 2) + QLatin1Char('/') + key.mid(6, 2) +
        QStringLiteral("  ") + key.mid(8, 2) + QLatin1Char(':') + key.mid(10, 2) + QLatin1Char(':') + key.mid(12, 2);
    return when + QStringLiteral("   ") + m_machineId + QStringLiteral("  ") + m_scriptId + QStringLiteral("  ") +
        GetStatusName();
}

QString tSchEvent::GetListText() const
{
    return m_machineId.leftJustified(20) + QLatin1Char(' ') + m_scriptId.leftJustified(20) + QLatin1Char(' ') +
        TimeToStr(GetTimeOfDay());
}

QString tSchEvent::StatusName(int status)
{
    switch (status) {
    case sesPending:
        return QStringLiteral("Pending");
    case sesInProcess:
        return QStringLiteral("In Process");
    case sesSuccessful:
        return QStringLiteral("Successfull");
    case sesPartial:
        return QStringLiteral("Partial");
    case sesFailed:
        return QStringLiteral("Failed");
    default:
        return QStringLiteral("UNDEFINED");
    }
}

void tSchEvent::fail(const QString& message, bool report)
{
    Status = sesFailed;
    // Result is set too, so a fold that still arrives starts from Failed.
    Result = sesFailed;
    Ui().ShowMessage(message);
    // Only the missing-machine case passes report false; every other failure calls the callback
    // when one is set.
    if (report && m_callback)
        m_callback(Status);
}

void tSchEvent::Run(bool printAfterSave, bool exportAfterSave, bool appendExport, const QString& exportFileName,
                    bool calendar, const QString& schedId, TSchEventCallback callback)
{
    m_callback = std::move(callback);
    std::unique_ptr<tMachine> machine = GetMachine(m_machineId);
    // Cleared first, so a missing machine leaves no port from an earlier run.
    CommPort.clear();
    if (!machine) {
        fail(QStringLiteral("Machine ") + m_machineId + QStringLiteral(" does not exist"), false);
        return;
    }
    CommPort = machine->CommPort;
    // The script's actions take the machine they are loaded for.
    if (!m_script)
        m_script = LoadScript(m_scriptId, machine.get());
    if (!m_script) {
        fail(QStringLiteral("Script ") + m_scriptId + QStringLiteral(" does not exist"), true);
        return;
    }
    if (m_script->Broken()) {
        fail(QStringLiteral("Script ") + m_scriptId + QStringLiteral(" could not be read and does not run"), true);
        return;
    }
    if (m_script->ActionCount() == 0) {
        // Nothing would ever report: the event ends here.
        fail(QStringLiteral("Script ") + m_scriptId + QStringLiteral(" has no actions"), true);
        return;
    }
    // Only a Pending event moves to In Process. Result is reset on every run, so the fold's
    // default branch takes the first action result unchanged.
    if (Status == sesPending)
        Status = sesInProcess;
    Result = sesInProcess;
    m_script->Run(*machine, schedId, calendar, printAfterSave, exportAfterSave, appendExport, exportFileName,
                  [this](int result, int finished) { SchEventFoldResult(*this, result, finished); });
}

void tSchEvent::DetachCallback()
{
    m_callback = nullptr;
    // The script is asked to drop its callback, which is the lambda holding this event.
    if (m_script)
        m_script->DetachCallback();
}

void SchEventFoldResult(tSchEvent& event, int result, int finished)
{
    uint8_t& f = event.Result;
    // The first result after Run is taken unchanged. After that, success then success stays
    // Successful, failure then failure stays Failed, any mix becomes Partial, and Partial never
    // changes; for example, results 2 then 4 give Partial.
    switch (f) {
    case sesSuccessful:
        f = result == sesSuccessful ? sesSuccessful : sesPartial;
        break;
    case sesFailed:
        f = result == sesFailed ? sesFailed : sesPartial;
        break;
    case sesPartial:
        break;
    default:
        f = uint8_t(result);
        break;
    }
    // Earlier results only update Result. Status and the callback change only when finished equals
    // the script's action count.
    if (event.m_script && finished == event.m_script->ActionCount()) {
        event.Status = f;
        if (event.m_callback)
            event.m_callback(f);
    }
}

// ---- tSchedule ------------------------------------------------------------

tSchedule::tSchedule() : m_events(newEventArray()) {}

tSchedule::~tSchedule()
{
    try {
        // The reset runs inside the try so that the destructor lets no exception escape.
        m_events.reset();
    } catch (...) {
        // Errors while the events are freed leave nothing to report.
    }
}

void tSchedule::AddEvent(std::unique_ptr<tSchEvent> event)
{
    // The array is given the event before ownership is released, so if Add throws the unique_ptr
    // still frees it.
    m_events->Add(event.get());
    event.release();
}

bool tSchedule::Edit(const QStringList& idsInUse)
{
    return ScheduleWindows().EditSchedule(*this, idsInUse);
}

TScheduleRunOptions tSchedule::PrepareRun(bool calendar, TDateTime now)
{
    Calendar = calendar;
    // All in milliseconds: nowTime is the time of day and today is the start of the current day.
    const qint64 nowMs = DateTimeMs(now), nowTime = TimeOfDayMs(now), today = nowMs - nowTime;
    const qint64 offset = DateTimeMs(RunOffset);

    // Mode 3 keeps the events' distances from the earliest one still ahead
    // today (or from the earliest of all when none is ahead).
    qint64 base = 0;
    // With events at 08:00, 12:00 and 20:00 and now 10:00, base is 12:00. When every event is at
    // or before now, base is the earliest one.
    if (RunMode == 3 && EventCount() > 0) {
        std::optional<qint64> ahead, any;
        for (TObject* o : *m_events) {
            const qint64 t = TimeOfDayMs(static_cast<tSchEvent*>(o)->GetTimeOfDay());
            any = any ? std::min(*any, t) : t;
            if (t > nowTime)
                ahead = ahead ? std::min(*ahead, t) : t;
        }
        base = ahead ? *ahead : *any;
    }
    bool first = true;
    for (TObject* o : *m_events) {
        auto* e = static_cast<tSchEvent*>(o);
        const qint64 t = TimeOfDayMs(e->GetTimeOfDay());
        e->Status = sesPending;
        qint64 at;
        switch (RunMode) {
        case 1:
            at = nowMs;
            break;
        case 2:
            at = nowMs + offset;
            break;
        case 3:
            // The first event in stored order runs at now plus the offset, whatever its time. Each
            // later event keeps its distance from base; with a 5-minute offset and base 12:00, the
            // 20:00 event runs 8 h 5 min from now.
            at = first ? nowMs + offset : nowMs + offset + (t - base);
            break;
        default:
            // Mode 0 and any unlisted mode value run the events as scheduled.
            if (e->CalendarTime != 0)
                at = DateTimeMs(e->CalendarTime);
            else
                at = nowTime < t ? today + t : today + MsPerDay + t;
            break;
        }
        first = false;
        e->RunTime = MsDateTime(at);
    }

    TScheduleRunOptions run;
    run.AutoReport = AutoReport;
    run.AutoExport = AutoExport;
    run.ExportFileName = FileName;
    // Mode 1 keeps the file and appends to it. Mode 2 exports to a dated name and still deletes
    // the plain FileName. Mode 0 and any other value delete FileName.
    switch (AppendFile) {
    case 1:
        run.AppendExport = true;
        break;
    case 2:
        run.ExportFileName = DatedExportFileName(FileName, now);
        deleteFileIfExists(FileName);
        break;
    default:
        deleteFileIfExists(FileName);
        break;
    }
    return run;
}

void tSchedule::Start(std::unique_ptr<tSchedule> schedule, bool calendar)
{
    // Ownership passes to the runner; the default runner throws, and the schedule is freed as the
    // exception leaves.
    ScheduleRunner().RunSchedule(std::move(schedule), calendar);
}

void tSchedule::DetachCallbacks()
{
    for (TObject* o : *m_events)
        static_cast<tSchEvent*>(o)->DetachCallback();
}

QString DatedExportFileName(const QString& fileName, TDateTime moment)
{
    // The extension starts at the last "." after the last folder separator.
    const qsizetype folder = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= folder)
        dot = fileName.size();
    int y, m, d, h, mi, s, ms;
    DecodeDate(moment, y, m, d);
    DecodeTime(moment, h, mi, s, ms);
    // For example, "out.csv" at 2003-03-05 14:07:09 gives "out 3-5-2003 14.7.9.csv".
    return fileName.left(dot) + QStringLiteral(" %1-%2-%3 %4.%5.%6").arg(m).arg(d).arg(y).arg(h).arg(mi).arg(s) +
        fileName.mid(dot);
}

// ---- streaming ------------------------------------------------------------

void WriteSchEvent(const TObject* obj, TObjectWriter& w)
{
    auto* e = static_cast<const tSchEvent*>(obj);
    // The field order must match ReadSchEvent exactly.
    w.WriteString(e->m_machineId);
    w.WriteString(e->m_scriptId);
    w.WriteFloat(e->m_timeOfDay);
}

void ReadSchEvent(TObject* obj, TObjectReader& r)
{
    auto* e = static_cast<tSchEvent*>(obj);
    e->m_machineId = r.ReadString();
    e->m_scriptId = r.ReadString();
    e->m_timeOfDay = r.ReadFloat();
}

void WriteSchedule(const TObject* obj, TObjectWriter& w)
{
    auto* s = static_cast<const tSchedule*>(obj);
    // The marker comes first so that ReadSchedule can tell the current layout from the older one.
    w.WriteString(ScheduleLayoutMarker);
    w.WriteString(s->ScheduleId);
    w.WriteString(s->FileName);
    w.WriteInteger(s->AppendFile);
    w.WriteBoolean(s->AutoExport);
    w.WriteBoolean(s->AutoReport);
    WriteNestedObject(w, s->m_events.get());
    w.WriteString(s->ExportProcId);
}

void ReadSchedule(TObject* obj, TObjectReader& r)
{
    auto* s = static_cast<tSchedule*>(obj);
    const QString first = r.ReadString();
    // The first string is either the marker or, in the older layout, the schedule id.
    if (first == ScheduleLayoutMarker) {
        s->ScheduleId = r.ReadString();
        s->FileName = r.ReadString();
        s->AppendFile = r.ReadInteger();
    } else {
        // The older layout begins with the id and has no export file.
        s->ScheduleId = first;
        s->FileName.clear();
        s->AppendFile = 0;
    }
    s->AutoExport = r.ReadBoolean();
    s->AutoReport = r.ReadBoolean();
    std::unique_ptr<TArray> events = ReadNestedAs<TArray>(r);
    // A null element or one of any other class rejects the whole stream. When no nested array is
    // read, the schedule gets a fresh empty one.
    if (events)
        for (TObject* e : *events)
            if (!e || !e->Is<tSchEvent>())
                throw EReadError(QStringLiteral("Invalid property value"));
    s->m_events = events ? std::move(events) : newEventArray();
    s->ExportProcId = r.ReadString();
}

uint8_t CompareSchEvent(const TObject*, const TObject*)
{
    // Every pair compares equal, so the comparison gives the events no order of its own.
    return cmpEqual;
}

// ---- the schedules file ---------------------------------------------------

tSchedFile::tSchedFile(TObjectDatabase* database) : TTextKeyFile(database, QStringLiteral("Sched"), kSchedId, 32) {}

tSchedFile& OpenSchedFile()
{
    return OpenStoreFile(scheduleStore().file);
}

void CloseSchedFile()
{
    CloseStoreFile(scheduleStore().file);
}

std::unique_ptr<tSchedule> LoadScheduleById(const QString& id)
{
    ScheduleStore& s = scheduleStore();
    // The flag stays held until the function returns, on every path.
    TBusyFlag::Scope busy(s.busy);
    tSchedFile& f = OpenSchedFile();
    // Forget clears the file's current object on every exit, including a throw from FindKey or
    // CloneAs. The caller gets a clone, never the file's own object.
    struct Forget {
        tSchedFile& f;
        ~Forget() { f.SetObject(nullptr); }
    } forget{f};
    if (!f.FindKey(id))
        return nullptr;
    return CloneAs(static_cast<tSchedule*>(f.GetObject()));
}

// Lists every schedule that can be read. Listing never changes the table:
// an event whose machine or script no longer exists stays stored (it fails
// with its reason when it is due to run, and comes back to life when the
// machine or script does), and an unreadable schedule is named and kept.
void LoadScheduleList(QStringList& list)
{
    ScheduleStore& s = scheduleStore();
    TBusyFlag::Scope busy(s.busy);
    tSchedFile& f = OpenSchedFile();
    list.clear();
    std::unique_ptr<IWaitMessage> wait = Ui().OpenWaitMessage(QStringLiteral("Loading Schedules..."));

    QStringList unreadable;
    f.SetIndexName(kSchedId);
    QString readError;
    // The loop goes on past unreadable records; for those, CurrentObject is not a tSchedule and
    // readError holds the reason.
    for (bool more = f.FirstReadable(readError); more; more = f.NextReadable(readError)) {
        const auto* stored = As<tSchedule>(f.CurrentObject());
        if (!stored) {
            unreadable << f.StoredKey(kSchedId) + QStringLiteral(" (") + readError + QLatin1Char(')');
            continue;
        }
        // An id that appears twice is listed once.
        if (!list.contains(stored->ScheduleId))
            list << stored->ScheduleId;
    }
    // Clears the current object so that the file does not keep the last schedule read.
    f.SetObject(nullptr);
    if (!unreadable.isEmpty())
        Ui().ShowMessage(QStringLiteral("These schedules could not be read and are left out of the list:\n") +
                         unreadable.join(QLatin1Char('\n')));
}

std::unique_ptr<tSchedule> SelectSchedule(int mode)
{
    tSchedFile* f = nullptr;
    {
        // The flag is held only while the file opens and is released before the window runs.
        TBusyFlag::Scope busy(scheduleStore().busy);
        f = &OpenSchedFile();
    }
    return ScheduleWindows().SelectSchedule(mode, *f);
}

bool EditSchEvent(tSchEvent& event)
{
    return ScheduleWindows().EditSchEvent(event);
}

void InsertSchedule(const tSchedule& schedule)
{
    TBusyFlag::Scope busy(scheduleStore().busy);
    InsertStoredObject(OpenSchedFile(), schedule);
}

bool RewriteSchedule(const QString& oldId, const tSchedule& schedule)
{
    TBusyFlag::Scope busy(scheduleStore().busy);
    return OpenSchedFile().RewriteStored(oldId, schedule);
}

void DeleteSchedule(const QString& id)
{
    TBusyFlag::Scope busy(scheduleStore().busy);
    OpenSchedFile().DeleteStored(id);
}

void RegisterScheduleClasses()
{
    // The static flag makes every call after the first return at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterScrptClasses();
    RegisterCompareFunc(QStringLiteral("CompareSchEvent"), CompareSchEvent);
    RegisterStreamable<tSchEvent>({ReadSchEvent}, {WriteSchEvent});
    RegisterStreamable<tSchedule>({ReadSchedule}, {WriteSchedule});
}
