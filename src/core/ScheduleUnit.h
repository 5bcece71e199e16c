#pragma once
// Schedules: a named list of timed events (tSchEvent), each running one
// script on one machine at a time of day. Schedules live one per row in the
// object table "Sched" of the data alias, keyed by ScheduleId.
//
// A schedule is started by the calendar scheduler (unattended) or by the
// user from the schedule list with a run mode:
//
//   std::unique_ptr<tSchedule> s = LoadScheduleById("Nightly");
//   tSchedule::Start(std::move(s), /*calendar*/ true);   // the runner takes it
//
// Start hands the schedule to the installed runner (IScheduleRunner,
// ScheduleWindows.h), which computes each event's run time (PrepareRun),
// lists the events and fires each one when its time has come
// (tSchEvent::Run). An event queues its script's actions on its machine's
// comm port as poll events and folds their results into its status: all
// succeeded "Successfull", all failed "Failed", mixed "Partial".
//
// Whoever frees a schedule whose events may still be running calls
// DetachCallbacks first; a result that arrives later reaches nothing.

#include "BusyFlag.h"
#include "ObjArray.h"
#include "ObjectFileStore.h"
#include "ScrptUnit.h"

#include <QStringList>
#include <functional>
#include <memory>

// Status of an event.
enum TSchEventStatus : uint8_t {
    sesPending = 0,
    sesInProcess = 1,
    sesSuccessful = 2,
    sesPartial = 3,
    sesFailed = 4,
};

// Whom an event tells that it has ended: its final status.
using TSchEventCallback = std::function<void(int status)>;

class tSchEvent : public TComponent {
    RUV_CLASS(tSchEvent, TComponent)
    // An empty event as the stream reader builds it.
    tSchEvent() = default;
    ~tSchEvent() override;

    QString GetMachineId() const { return m_machineId; }
    void SetMachineId(const QString& id) { m_machineId = id; }
    QString GetScriptId() const { return m_scriptId; }
    void SetScriptId(const QString& id) { m_scriptId = id; }
    // The time of day: only the fraction of a day is kept.
    TDateTime GetTimeOfDay() const;
    void SetTimeOfDay(TDateTime value);

    TDateTime RunTime = 0;  // when the runner fires the event (set by PrepareRun)
    // In memory only: the moment the calendar scheduler means the event to
    // run (its time on the scheduling day, or its overdue time); 0 when the
    // calendar did not start it. A run as scheduled fires the event then, at
    // once when that moment has passed, never at the next day's time.
    TDateTime CalendarTime = 0;
    uint8_t Status = sesPending;
    uint8_t Result = 0;     // the running fold of the action results
    QString CommPort;       // the machine's comm port, taken at Run

    // The script, loaded at the first Run and kept; nullptr before.
    tScrpt* Script() const { return m_script.get(); }

    // "2003/03/05  14:07:09   <machine>  <script>  <status name>".
    QString GetDisplayLine() const;
    // The machine id and the script id, each padded with blanks to 20
    // characters, then the time of day in the system's time format.
    QString GetListText() const;
    // "Pending", "In Process", "Successfull", "Partial", "Failed"; "UNDEFINED" otherwise.
    static QString StatusName(int status);
    QString GetStatusName() const { return StatusName(Status); }

    // Runs the event's script on its machine through the poll queue with
    // the schedule's report and export options; `callback` hears the final
    // status once the script's last action has reported. A missing machine
    // fails the event at once with "Machine <id> does not exist" (no
    // callback). A script that is missing, cannot be read or has no actions
    // fails the event at once and calls the callback.
    void Run(bool printAfterSave, bool exportAfterSave, bool appendExport, const QString& exportFileName,
             bool calendar, const QString& schedId, TSchEventCallback callback);
    // Forgets the callbacks of Run (the event's and its script's).
    void DetachCallback();

private:
    friend void ReadSchEvent(TObject*, TObjectReader&);
    friend void WriteSchEvent(const TObject*, TObjectWriter&);
    friend void SchEventFoldResult(tSchEvent& event, int result, int finished);
    void fail(const QString& message, bool report);
    QString m_machineId;
    QString m_scriptId;
    TDateTime m_timeOfDay = 0;
    std::unique_ptr<tScrpt> m_script;
    TSchEventCallback m_callback;
};

// Folds one action result (2 success, 4 failure) into the event's result;
// once `finished` reaches the script's action count the event takes the
// folded status and calls its callback.
void SchEventFoldResult(tSchEvent& event, int result, int finished);

// What a prepared run hands its runner besides the schedule.
struct TScheduleRunOptions {
    bool AutoReport = false;
    bool AutoExport = false;
    bool AppendExport = false;
    QString ExportFileName;
};

class tSchedule : public TComponent {
    RUV_CLASS(tSchedule, TComponent)
    // An empty schedule: no events, not started by the calendar.
    tSchedule();
    ~tSchedule() override;

    QString ScheduleId;
    bool AutoExport = false; // export each polled report after it is saved
    bool AutoReport = false; // print each polled report after it is saved
    // 0 a new export file each run (the old one is deleted), 1 append to it,
    // 2 a new file whose name carries the run's date and time.
    int32_t AppendFile = 0;
    QString FileName;        // the export file
    QString ExportProcId;    // kept and streamed; nothing reads it

    // In memory only (never streamed). The run mode: 0 as scheduled, 1 as a
    // list now, 2 as a list after RunOffset, 3 with the scheduled intervals
    // after RunOffset; the schedule list sets them, a loaded schedule has 0.
    int32_t RunMode = 0;
    TDateTime RunOffset = 0;
    bool Calendar = false;       // started by the calendar (set by PrepareRun)
    TDateTime CalendarDay = 0;   // the scheduling day the calendar started it for; 0 otherwise

    // The events in stored order (1-based), owned by the schedule.
    TArray* GetEvents() const { return m_events.get(); }
    int EventCount() const { return m_events->Count(); }
    tSchEvent* Event(int i) const { return m_events->GetAs<tSchEvent>(i); }
    // Appends the event (the schedule takes it).
    void AddEvent(std::unique_ptr<tSchEvent> event);
    // Frees event i (1-based), keeping the order of the others.
    void DeleteEvent(int i) { m_events->DeleteKeepOrder(i); }

    // "Schedule Maintenance" with the ids in use; True on OK.
    bool Edit(const QStringList& idsInUse);

    // Prepares a run at `now`: stores the calendar flag, sets every event
    // Pending with its run time by the run mode, and prepares the export
    // file by AppendFile (deleting the old file where a new one is due).
    // As scheduled (mode 0) an event runs today at its time of day while that
    // is still ahead, else tomorrow; one the calendar gave a CalendarTime
    // runs at that moment instead.
    TScheduleRunOptions PrepareRun(bool calendar, TDateTime now);
    // Starts the schedule: the installed runner takes it and fires its
    // events. Raises (the schedule freed) when no runner can take it.
    static void Start(std::unique_ptr<tSchedule> schedule, bool calendar);

    // Forgets every event's callbacks, so that results of events still
    // queued reach nothing once the schedule is freed.
    void DetachCallbacks();

private:
    friend void ReadSchedule(TObject*, TObjectReader&);
    friend void WriteSchedule(const TObject*, TObjectWriter&);
    std::unique_ptr<TArray> m_events;
};

// The marker that opens the current stored layout of a schedule.
inline const QString ScheduleLayoutMarker = QStringLiteral("VERSION2(9-27-2001)");

// The export file name of AppendFile 2: the name without its extension, " ",
// month-day-year, " ", hour.minute.second (no leading zeros), the extension.
QString DatedExportFileName(const QString& fileName, TDateTime moment);

// Stream procedures, layout version 1. tSchEvent: machine id, script id,
// time of day (float). tSchedule: the marker "VERSION2(9-27-2001)",
// ScheduleId, FileName, AppendFile, AutoExport, AutoReport, the events
// (nested TArray), ExportProcId. The reader also takes the older layout
// without marker: ScheduleId, AutoExport, AutoReport, events, ExportProcId.
void WriteSchEvent(const TObject* obj, TObjectWriter& w);
void ReadSchEvent(TObject* obj, TObjectReader& r);
void WriteSchedule(const TObject* obj, TObjectWriter& w);
void ReadSchedule(TObject* obj, TObjectReader& r);

// Calls every pair of events equal ("CompareSchEvent").
uint8_t CompareSchEvent(const TObject* a, const TObject* b);

// The object file over "Sched": key field SchedId (string of size 32), index
// "SchedId" (primary, unique).
class tSchedFile : public TTextKeyFile<tSchedule, &tSchedule::ScheduleId> {
    RUV_CLASS(tSchedFile, TObjectFile)
    explicit tSchedFile(TObjectDatabase* database);
};

// Opens the schedules file once, creating its table when missing; any other
// failure propagates (an existing table is never replaced).
tSchedFile& OpenSchedFile();
// Closes and frees the schedules file (the end of the program; tests between homes).
void CloseSchedFile();

// A copy of the schedule with that id, owned by the caller; nothing when
// there is none. A stored schedule that cannot be read raises.
std::unique_ptr<tSchedule> LoadScheduleById(const QString& id);
// Fills `list` (cleared first) with the ids of all usable schedules, in the
// order of the "SchedId" index, and cleans the table on the way: events
// whose machine or script no longer exists are dropped (the schedule is
// written back) and schedules left without events are deleted. Stored
// schedules that cannot be read are left out and kept; one message names them.
void LoadScheduleList(QStringList& list);
// "Schedule List" (mode 1 maintains, 0 chooses a schedule to run); a copy
// of the chosen schedule with its run mode and offset, or nothing.
std::unique_ptr<tSchedule> SelectSchedule(int mode);
// "Scheduled Event" for the event; True on OK.
bool EditSchEvent(tSchEvent& event);

// The schedule list's writes, each under the schedules file's busy flag.
// InsertSchedule adds the schedule as a new record (a taken id raises
// EOdbKeyViolation); RewriteSchedule writes it over the record of `oldId`
// (it may carry a new id), false when there is none; DeleteSchedule
// removes the record of that id, readable or not.
void InsertSchedule(const tSchedule& schedule);
bool RewriteSchedule(const QString& oldId, const tSchedule& schedule);
void DeleteSchedule(const QString& id);

// Registers tSchEvent, tSchedule and "CompareSchEvent" (and scripts,
// actions, machines). Safe to call twice.
void RegisterScheduleClasses();
