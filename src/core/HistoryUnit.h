#pragma once
// The poll queue. Every job on a register is a poll event (tHistoryEvent)
// that wraps one action for one machine. Pending events live in the object
// table "Pending"; finished ones move to "History". Events queue by the name
// of their machine's comm port: one session runs per port at a time, and the
// queue (tHistory, one instance for the program) hands the next due event of
// an idle port, with a copy of its machine, to the session owner
// (IPollSessionOwner). Failures follow the retry rules: InitRetry immediate
// retries per pass, DefRetry deferred passes, WaitTime seconds before a
// deferred attempt (settings of section "History").
//
// Event ids are decimal numbers written with at least six digits ("000001";
// "1000000" after "999999"). A new pending id is the largest pending id
// given out so far + 1; an archived event takes the largest History id + 1
// ("000000" for an empty History). Ids never repeat within a table.
//
// Callbacks, report options and the deferred-retry time of pending events
// are kept in memory beside their ids (they are not part of the stored
// event); pending events left over from an earlier run are therefore failed
// into the History at start-up (FailAllPending).
//
// Nothing here runs the event loop; long walks show Ui() progress windows.
// Time comes from the queue's clock (SetClock) so tests run fast.

#include "ActnUnit.h"
#include "BusyFlag.h"
#include "ObjArray.h"
#include "ObjectFileStore.h"
#include "PollSessionOwner.h"
#include "PollingWindows.h"
#include "PromptedJobs.h"

#include <QHash>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class Database;

// Status and state codes of an event.
enum THistoryStatus : int32_t {
    hsLogon = 1,
    hsPolling = 2,
    hsUserCancel = 3,
    hsFailed = 4,
    hsPending = 5,
    hsActive = 6,
    hsBusy = 7,
    hsSuccessful = 8,
    hsRetry = 10,
    hsDeviceBusy = 11,
    hsPhoneBusy = 12,
    hsLogonSuccessful = 13,
    hsSuccessWithRetry = 14,
};
// Result codes given to an event's callback.
enum THistoryResult : int { hrSuccess = 2, hrFailure = 4 };

// Whom an event tells its result (2 success, 4 failure or cancel).
using THistoryCallback = std::function<void(int result)>;

// The queue name of finished events.
extern const QString HistoryMode;

class tHistoryEvent : public TComponent {
    RUV_CLASS(tHistoryEvent, TComponent)
    // A plain event as the stream reader builds it.
    tHistoryEvent() = default;
    ~tHistoryEvent() override;

    // A new pending event for the action (the event keeps its own copy),
    // created now with the next pending id of the queue (created when there
    // is none): Status and State Pending, both retry counters -1, Mode and
    // ComPort the comm port.
    static std::unique_ptr<tHistoryEvent> Create(bool calendar, const QString& schedId, const QString& scriptId,
                                                 const QString& machineId, const QString& commPort,
                                                 const tActn* action, THistoryCallback callback);

    QString MachineId;
    TDateTime EventTime = 0;
    QString HisEvId;
    int32_t InitRetryCount = -1; // immediate retries done in this pass
    int32_t DefRetryCount = -1;  // deferred passes done; the pass in which the event may start
    int32_t Status = hsPending;
    bool Calendar = false;
    QString SchedId;  // schedule id, or "User"
    QString ScriptId; // script id, or the user command's name
    QString Mode;     // the comm port while pending, "History" once finished
    int32_t State = hsPending;
    QString ComPort;
    TDateTime RetryTime = 0; // when the last deferred pass began (not stored)
    // Why the event failed, as its session said it (a port that does not
    // exist, a modem error, the driver's error); empty otherwise.
    QString Message;
    THistoryCallback Callback;
    // The job started by hand that the event belongs to; 0: none (not stored).
    int JobId = 0;

    // The event's action (its own), or nullptr.
    tActn* GetAction() const;
    // Replaces the action by a copy of the given one (its machine and report options too).
    void SetAction(const tActn* action);
    TArray* Actions() const { return m_actions.get(); }
    // Calls the callback, when there is one.
    void Report(int result) const;
    // Status 5, 6 and 10 keep an event pending; any other is final.
    bool IsPending() const { return Status == hsPending || Status == hsActive || Status == hsRetry; }

private:
    friend void ReadHistoryEvent(TObject*, TObjectReader&);
    friend void WriteHistoryEvent(const TObject*, TObjectWriter&);
    friend void ReadEventFields(tHistoryEvent&, TObjectReader&);
    std::unique_ptr<TArray> m_actions;
};

// Stream procedures, layout version 1: HisEvId, MachineId, Mode, Calendar,
// SchedId, ScriptId, State, Status, DefRetryCount, InitRetryCount, EventTime
// (float), ComPort, then the action array (nested). The actions are read
// with the event's machine as their context (see TEventMachines). An action
// that cannot be written fails the whole write. Layout version 2 (written
// now) adds Message after the actions; version 1 reads it empty.
void WriteHistoryEvent(const TObject* obj, TObjectWriter& w);
void ReadHistoryEvent(TObject* obj, TObjectReader& r);
void WriteHistoryEvent2(const TObject* obj, TObjectWriter& w);
void ReadHistoryEvent2(TObject* obj, TObjectReader& r);
// The twelve values before the actions.
void ReadEventFields(tHistoryEvent& e, TObjectReader& r);

// The reading context of events (key EventMachinesKey): finds the machine
// of an event by its id, once per id for the life of the lookup.
class TEventMachines : public TObject {
    RUV_CLASS(TEventMachines, TObject)
    std::function<std::unique_ptr<tMachine>(const QString&)> Find;
    tMachine* Get(const QString& id);

private:
    std::map<QString, std::unique_ptr<tMachine>> m_found;
};
extern const QString EventMachinesKey;

// The object files over "Pending" and "History": key field HisEvId (string
// of size 10), index "HisEvId" (primary, unique). They read events with
// their machines found by GetMachine.
class tHistoryFileBase : public TTextKeyFile<tHistoryEvent, &tHistoryEvent::HisEvId> {
    RUV_CLASS(tHistoryFileBase, TObjectFile)
    tHistoryFileBase(TObjectDatabase* database, const QString& tableName);
    // The stored bytes of the row with that id (empty when none).
    QByteArray StoredBytes(const QString& id);
    // The event of a row's stored bytes, read as the file reads its rows
    // (nothing when they hold no event); the reader's errors are raised.
    std::unique_ptr<tHistoryEvent> ReadStored(const QByteArray& bytes);

protected:
    void SetReadContext(TObjectStream& stream) override;

private:
    std::unique_ptr<TEventMachines> m_machines;
};
class tPendingFile : public tHistoryFileBase {
    RUV_CLASS(tPendingFile, tHistoryFileBase)
    explicit tPendingFile(TObjectDatabase* database) : tHistoryFileBase(database, QStringLiteral("Pending")) {}
};
class tHistoryFile : public tHistoryFileBase {
    RUV_CLASS(tHistoryFile, tHistoryFileBase)
    explicit tHistoryFile(TObjectDatabase* database) : tHistoryFileBase(database, QStringLiteral("History")) {}
};

// "000001": at least six digits.
QString HistoryIdText(qint64 number);

// The in-memory extras of one pending event.
struct tEventOptions {
    THistoryCallback Callback;
    bool PrintAfterSave = false;
    bool ExportAfterSave = false;
    bool AppendExport = false;
    QString ExportFileName;
    TDateTime RetryTime = 0;
    int JobId = 0;
};

// The state of one port in the queue.
struct tHisMaint {
    QString Port;
    QString HisEvId; // the event the port is working on
    bool Busy = false;
    IPortMonitor* Window = nullptr;
};

class tHistory : public TComponent {
    RUV_CLASS(tHistory, TComponent)
    // Lists the pending ids (in id order) and reads the retry settings.
    explicit tHistory(TComponent* owner = nullptr);
    ~tHistory() override;

    // The clock of event times and retry times (default: the system clock).
    void SetClock(std::function<TDateTime()> now) { m_now = std::move(now); }
    TDateTime Now() const { return m_now(); }

    const QStringList& GetPendingIds() const { return m_pendingIds; }
    // Takes the next pending id: the largest pending id given out so far + 1.
    // An id taken is never given again, whether or not its event is added.
    QString NextPendingId();

    int32_t GetInitRetry() const { return m_initRetry; }
    int32_t GetDefRetry() const { return m_defRetry; }
    int32_t GetWaitTime() const { return m_waitTime; }
    void SetInitRetry(int32_t v) { m_initRetry = v; }
    void SetDefRetry(int32_t v) { m_defRetry = v; }
    void SetWaitTime(int32_t v) { m_waitTime = v; }

    // Adds the event to "Pending" and to the pending list with its callback
    // and report options.
    void AddPending(tHistoryEvent& event);
    // A pending status (5, 6, 10) rewrites the event's pending record; any
    // other moves it into the History under a new id (ArchiveEvent).
    void SaveEvent(tHistoryEvent& event);
    void ArchiveEvent(tHistoryEvent& event);
    void RemovePending(const tHistoryEvent& event);
    // A finished event (a copy) goes back into the queue under a new pending
    // id; the History record the History file stands on is deleted.
    void RequeueEvent(tHistoryEvent& event);
    // A copy of the pending event with that id, its callback, report options
    // and retry time restored; nothing when there is none. A record that
    // cannot be read is moved into the History as failed.
    std::unique_ptr<tHistoryEvent> LoadPendingEvent(const QString& id);

    // Starts the next due event of an idle port: events still in their
    // first pass before deferred ones, the earliest in the list first. A due
    // event whose machine no longer exists is failed into the History and
    // the port goes on with its next event.
    void StartNext(const QString& port);
    // The same machine's next pending event for the open line after `event`
    // finished; replaces `event` and answers True, else False.
    bool NextOnConnection(std::unique_ptr<tHistoryEvent>& event);
    // Applies the retry rules to every pending event of the machine that is
    // not Active; those that fail keep the reason as their Message.
    void RetryLater(const QString& machineId, const QString& reason = {});
    // Cancels every pending event of the machine that is not Active (status
    // User Cancel, callback 4).
    void CancelMachine(const QString& machineId);
    // Fails every pending event of the machine that is not Active (status
    // Failed, callback 4): the machine could not be reached, its other
    // machines' and ports' work goes on.
    void FailMachine(const QString& machineId, const QString& reason = {});
    // Fails every pending event that is not Active (callback 4).
    void CancelAllPending();
    // At start-up: every event left pending by an earlier run is failed into
    // the History, but for one whose poll or received program was stored
    // whole (SavedJobs.h; a poll of several registers: every register's
    // report, ReceivedReports.h) and, for a reset read that the register
    // takes after the save, whose reset was confirmed: that one is recorded
    // as successful. A failed poll of several registers names the registers
    // whose reports were not stored, a poll stored while its reset was due
    // says that the register was not reset, and an event whose poll
    // received a report it did not store names the file that keeps it.
    void FailAllPending();
    // Whether any port runs a session or any pending event is Active.
    bool AnyActive();
    // Empties the Pending and History tables in one transaction and forgets
    // every pending id; the callback of each event that was pending hears
    // 4 (its work will not happen). Refuses, changing nothing, while
    // AnyActive(): False then. Pending ids go on rising from the last one.
    bool ClearHistoryAndPending();
    // After a successful "Send a Prog", "Save a Prog" or "Prompted": lets the
    // user pick one more program or report of the same kind; a new event for
    // it replaces `event` (True).
    // False, asking nothing, once EndAsking() was called.
    bool AskAgain(std::unique_ptr<tHistoryEvent>& event, const tMachine& machine);
    // The program is closing: sessions that are running finish and store
    // their work, but no picker opens for one more.
    void EndAsking() { m_askingEnded = true; }

    // The user commands: a machine is chosen, the programs (or the action)
    // picked, one event queued per program, and the port started. The events
    // of one command form a job (PromptedJobs.h).
    void SendAll();
    void SaveAll();
    void SendPrograms();
    void SavePrograms();
    void SendAProg();
    void SaveAProg();
    void Prompted();
    // Events queued while a scope lives form one job started by hand (a
    // script run from the menu).
    class TJobScope {
    public:
        explicit TJobScope(tHistory& queue) : m_queue(queue), m_before(queue.m_openJob)
        {
            queue.m_openJob = queue.m_jobs.Begin();
        }
        ~TJobScope() { m_queue.m_openJob = m_before; }
        TJobScope(const TJobScope&) = delete;
        TJobScope& operator=(const TJobScope&) = delete;

    private:
        tHistory& m_queue;
        int m_before;
    };

    // The pending events of a queue (comm port), in list order.
    std::vector<std::pair<QString, std::unique_ptr<tHistoryEvent>>> ListPortEvents(const QString& port);
    // The distinct queue names of the pending events (letter case ignored), in order of first appearance.
    QStringList ListPorts();
    static QString StatusName(int code);

    bool IsPortBusy(const QString& port) const;
    void SetPortBusy(const QString& port, bool busy);
    void SetPortEvent(const QString& port, const QString& id);
    // The port's place in the port list; -1 when it has no entry.
    int PortIndex(const QString& port) const;
    // The current event of a port ("" when none).
    QString PortEvent(const QString& port) const;
    void ShowPortMonitor(const QString& port);
    void PortMonitorClosed(const QString& port);

private:
    bool m_askingEnded = false;
    tPendingFile& pending();
    tHistoryFile& history();
    void addPending(tHistoryEvent& event);
    void savePending(tHistoryEvent& event);
    void archive(tHistoryEvent& event);
    qint64 lastHistoryId();
    void removePending(const QString& id);
    void deletePendingRow(const QString& id);
    // Whether the event's poll or received program is stored (SavedJobs.h;
    // a poll of several registers: every register's report, ReceivedReports.h;
    // a reset read: and its reset settled).
    bool workStored(const tHistoryEvent& e);
    // A text about the reports of the event's poll (ReceivedReports.h:
    // MissingReportsText, UnconfirmedResetText, SettleKeptReports), from the
    // job's database, key and register bits; empty for other work.
    QString pollReports(const tHistoryEvent& e,
                        const std::function<QString(Database& db, const QString& job, int32_t registers)>& text);
    std::unique_ptr<tHistoryEvent> loadPending(const QString& id, QString* unreadable);
    void restoreOptions(tHistoryEvent& event) const;
    void moveUnreadable(const QString& id, const QString& why);
    void finish(tHistoryEvent& event, int status, bool report, const QString& reason = {});
    void endMachineEvents(const QString& machineId, int status, const QString& caption, const QString& reason);
    void log(const QString& line) const;
    std::vector<tHisMaint>::iterator portEntry(const QString& port);
    std::vector<tHisMaint>::const_iterator portEntry(const QString& port) const;
    void queueUserEvents(const tMachine& machine, const QString& scriptId,
                         std::vector<std::unique_ptr<tActn>> actions);
    void queuePrograms(TClassRef kind, const QString& scriptId, int pick);

    QStringList m_pendingIds;
    QHash<QString, tEventOptions> m_options;
    qint64 m_lastPendingId = 0;
    int32_t m_initRetry = 1;
    int32_t m_defRetry = 1;
    int32_t m_waitTime = 30;
    std::vector<tHisMaint> m_ports;
    std::function<TDateTime()> m_now;
    TBusyFlag m_busy{"The poll queue"};
    TPromptedJobs m_jobs;
    int m_openJob = 0; // the job new events join (TJobScope)
};

// The queue; nullptr until created.
tHistory* History();
// The queue, created when there is none.
tHistory& CreateHistory();
// Frees the queue and closes the Pending and History files (the end of the
// program; tests between homes).
void FreeHistory();

// A copy of the History event with that id; nothing when there is none.
std::unique_ptr<tHistoryEvent> GetHistoryEvent(const QString& id);
// Deletes that event from the History.
void DeleteHistoryEvent(const QString& id);
// The History file, opened once.
tHistoryFile& OpenHistoryFile();

// Registers the event class (and scripts, actions, machines). Safe to call twice.
void RegisterHistoryClasses();
