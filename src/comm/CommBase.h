#pragma once
// The register driver base: one driver per polling session turns the
// actions of the poll queue (receive a program, send a program, poll a
// report) into line traffic on the session's open serial line, writes what
// it receives into the block work file, hands that file to the program or
// report object, and tells the session owner the outcome by posting the
// session message (MpmSuccessfull or MpmFailed, GlobalTypes.h).
//
// A session creates the driver its machine's model names (CreateCommDriver,
// CommDrivers.h) and gives it what it runs on, all owned by the session:
//
//   std::unique_ptr<TdmCommBase> d = CreateCommDriver(*machine.GetEcr());
//   d->Create(machine, line, clock, slot, sessionOwner, progress);
//   d->Start();                  // logon; its outcome is the session message
//   ...                          // MpmSuccessfull: the session calls
//   d->LoggedOn();
//   d->PerformAction(action);    // each action; its outcome is posted again
//
// Every packet, time-out and line error becomes one call of the protocol's
// step handler, which keeps its state in StepState and StepMsg only. Nothing
// waits or loops: what a step sends, with its pauses, goes out as one
// SerialSequence on the session's clock, and the block timer (TmrBlock)
// starts once the step's last byte is queued. Units that arrive while a
// step's bytes are still going out are handed on when they have gone.

#include "BlockFile.h"
#include "GlobalTypes.h"
#include "ReceivedReports.h"
#include "SerialLine.h"
#include "TecFraming.h"
#include "TickClock.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class ITecProgram;
class ITecReport;
class tActn;
class tActnRpt;
class tEcr;
class tEcrPrg;
class tEcrRpt;
class tMachine;

// The state of a step handler. Values 0 to 14; the names appear in the
// port log ("GetPrg-PollSntSelct-Msg_GotAck0").
enum PollState : uint8_t {
    PollInit,
    PollSntSelct,
    PollSntIdEnq,
    PollSendCmnd,
    PollSntCmnd,
    PollNextBlk,
    PollSndFrstBlk,
    PollSndNxtBlk,
    PollGetStatus,
    PollClearing,
    PollCnsldt,
    PollGood,
    PollDone,
    PollCanceled,
    PollFailed,
};

// The event a step handler handles. Values 0 to 14.
enum PollMsg : uint8_t {
    InitMsg,
    GotBlock,
    GotStat,
    GotErr,
    GotEnq,
    GotEot,
    BadCrc,
    CommErr,
    GotAck,
    GotAck0,
    GotAck1,
    GotNak,
    TimeOut,
    SentNak,
    DoneMsg,
};

QString PollStateName(int state);
QString PollMsgName(int msg);

// The action a driver's step handler runs.
enum class CommAction : uint8_t { None, Receive, Send, Poll };

// Where a driver shows its progress: the status lines of the communication
// window. The window implements it; CommProgressLines keeps the lines as text.
class ICommProgress {
public:
    virtual ~ICommProgress() = default;
    // Adds a line: the current time (long time format), a blank and the
    // text; then an empty line when blankLine is set.
    virtual void AddStatusLine(const QString& text, bool blankLine) = 0;
    // Appends the text to the last line (a new line when there is none).
    virtual void ShowStatusMsg(const QString& text) = 0;
};

// Status lines held as text.
class CommProgressLines : public ICommProgress {
public:
    void AddStatusLine(const QString& text, bool blankLine) override;
    void ShowStatusMsg(const QString& text) override;
    // The lines as shown: time stamp, blank, text (an empty line stays empty).
    QStringList Lines() const;
    // The lines without their time stamps.
    QStringList Texts() const;
    void Clear() { m_lines.clear(); }
    // Where the time stamps come from (default: the system clock).
    void SetClock(std::function<TDateTime()> now) { m_now = std::move(now); }

private:
    struct Line {
        QString stamp; // empty for an empty line and what is appended to it
        QString text;
    };
    QList<Line> m_lines;
    std::function<TDateTime()> m_now;
};

// Why a transfer failed, as the driver (or the window) knows it; Final when
// no retry can change it (a type that cannot be transferred, a table the
// register cannot take).
struct TTransferFailure {
    QString Reason;
    bool Final = false;
};

class TdmCommBase : public QObject {
    Q_OBJECT
public:
    explicit TdmCommBase(QObject* parent = nullptr);
    ~TdmCommBase() override;

    // ---- the step machine ----
    PollMsg StepMsg = InitMsg;
    PollState StepState = PollInit;
    tMachine* SessionMachine = nullptr; // the session's copy of the machine; not owned
    SerialLine* Port = nullptr;         // the session's line; not owned
    tEcrPrg* Program = nullptr;         // the program being received or sent (the model's own)
    tEcrRpt* Report = nullptr;          // the report being polled (the model's own)
    // The protocol state machine now in charge; empty: nothing handles events.
    std::function<void()> StepHandler;
    // The units the running step listens for: the driver drops every unit
    // whose detector is off.
    TecDetectorSet Detectors;
    // The logon program created by Start (owned; its owner is the model).
    tEcrPrg* LogonPrg() const { return m_logonPrg.get(); }
    ICommProgress* Progress = nullptr;
    QObject* OwnerWindow = nullptr; // target of the session message
    uint8_t Slot = 0;               // 1 to 128
    // The last block received, as the work file stores it.
    QByteArray Buf;
    int32_t BufLen() const { return int32_t(Buf.size()); }
    // Blocks written to the work file since it was created.
    int32_t BlockCount() const { return m_workFile.BlockCount(); }

    // The work file "<title>WORKFILE<slot>.ECR": in WorkFolder (the data
    // folder unless set), WorkTitle "Ruvello" unless set.
    QString WorkFolder;
    QString WorkTitle = QStringLiteral("Ruvello");
    QString WorkFilePath() const;

    // ---- what the session calls ----
    // Keeps the machine, line, clock, slot, session owner and progress
    // display (none owned); listens to the line; sets the line to the
    // machine's baud rate (when it has one), 8 data bits, odd parity for the
    // model "Ma1535" and none otherwise, flow control by RTS. A setting the
    // device refuses raises ESerialError.
    virtual void Create(tMachine& machine, SerialLine& port, TickClock& clock, int slot, QObject* ownerWindow,
                        ICommProgress& progress);
    // Runs one action of the poll queue on the logged-on line: a program
    // send or receive with the model's own program of the action's class
    // (options copied from the action's program), or a report poll with the
    // model's own report of the action's report name (options and run
    // options copied). Any other action, or a program or report the model
    // does not have, shows "Action not implemented, [This should be an
    // exceptions]" and fails at once.
    virtual void PerformAction(tActn& action);
    // Shows "Action not implemented, ..." and fails the action at once.
    void ActionNotImplemented();
    // Start an action on the program or report (the model's own): its
    // protocol's state table (GetPrgStep, SndPrgStep, ReadRptStep) handles
    // every event from then on, each after StepBegin.
    virtual void ReceivePrg(tEcrPrg* program);
    virtual void SendPrg(tEcrPrg* program);
    virtual void PollRpt(tEcrRpt* report);
    // Logs on to the register; its outcome is the session's logon result.
    virtual void Start();
    // Called by the session once the logon has succeeded.
    virtual void LoggedOn();
    // Stops listening to the line, the block and unit timers and every
    // detector, and drops the units begun or held back; no step runs any more.
    virtual void Cancel();
    // Late events do nothing any more (the window's Cancel).
    void ResetHandler();
    // An action is running (a step handler is in charge and has not ended).
    bool ActionRunning() const { return bool(StepHandler); }
    void NoHandler() {}

    // Why the last action failed (empty while none did): the error that
    // ended it, or, where the steps only failed, what the register last did
    // (no answer, NAK, EOT). Cleared when an action starts.
    const TTransferFailure& Failure() const { return m_failure; }

    // ---- what every protocol's steps share ----
    int32_t NakCount = 0;      // negative acknowledgements sent in the current stage
    int32_t Retries = 0;       // retries of the current stage
    PollMsg LastMsg = InitMsg; // the last event a step acted on
    CommAction CurrentAction() const { return m_action; }

    // ---- progress and the port log ----
    void AddProgress(const QString& text);
    void AddProgressMsg(const QString& text, bool blankLine);
    void AppendProgress(const QString& text);
    // Into the line's port log, while the line is open.
    void AddPortLog(const QString& text);

    // Runs the step handler with the event (a line error is CommErr). An
    // error that escapes the handler ends the action as failed.
    void FireEvent(PollMsg msg);

    // ---- the work file ----
    // Creates the file (an old one is replaced), count 0, and writes Buf as
    // block 1; the block counter restarts with the file.
    void CreateWorkFile();
    // Appends Buf as the next block.
    void WriteWorkBlock();
    // Writes the block counter into the count and closes the file for the
    // program or report object to read.
    void UpdateWorkFileCount();
    // Closes and deletes the work file, so no partial capture is left.
    void DiscardWorkFile();

    TickClock& Clock() const { return *m_clock; }
    ClockTimer* TmrBlock() const { return m_tmrBlock; }

protected:
    // ---- what a step sends ----
    // Bytes and pauses are queued in order and go out when the handler
    // returns; TimerOn arms TmrBlock for when they have gone.
    void Send(const QByteArray& bytes);
    void PauseTicks(int ticks);
    void PauseMs(qint64 ms);
    void SetTimerInterval(qint64 ms) { m_timerInterval = ms; }
    void TimerOn() { m_timerWanted = true; }
    void TimerOff();
    // Restarts a running TmrBlock with its full interval (bytes of a block
    // are still arriving).
    void KeepTimerAlive();
    // A step's bytes are still going out.
    bool Sending() const { return m_sending; }
    // Drops what the step has queued and not yet sent.
    void DropOutput();

    // Bytes from the line, for the protocol's tokenizer.
    virtual void LineBytes(const QByteArray& bytes) = 0;
    // The line went away: a running action drops its units (DropUnits) and
    // fails ("Line Dropped: " and the reason, then CompleteAction).
    virtual void LineLost(const QString& reason);
    // An error escaped a step handler: the action fails with its message.
    virtual void StepError(const QString& message);
    // The transfer cannot go as it stands (ETransferRefused): its message
    // and detail as status lines, and the action fails for good.
    void TransferRefused(const QString& message, const QString& detail);
    // Output of a step has gone out: the protocol hands on what it held back.
    virtual void OutputDone() {}

    // Posts the outcome of an action to the session owner.
    void PostResult(bool success);
    // Starts a step handler on a fresh action.
    void StartStep(CommAction action, std::function<void()> handler);
    // Queues a call after what the step has queued so far (a continuation).
    // An error that escapes it ends the running action as failed, as one
    // that escapes a step does.
    void Then(std::function<void()> fn);

    // "GetPrg", "SndPrg" or "ReadRpt", after the running action.
    QString StepPrefix() const;
    // The start of every step: the block timer stops, and the port log gets
    // "<prefix>-<state>-Msg_<event>".
    void StepBegin();
    // The letter a step appends for an event: "A" an acknowledgement (DLE 1
    // or the ACK packet), "a" DLE 0, "N" a NAK, "T" a time-out, "P" a block,
    // "c" a line error, eot for an EOT; none for the others.
    static QString EventLetter(PollMsg msg, QChar eot = QLatin1Char('e'));
    // While retries are left (Retries below limit): counts one and answers
    // true; otherwise the step fails (PollFailed).
    bool RetryOrFail(int limit = 4);
    // A time-out: "T" appended, then RetryOrFail.
    bool RetryAfterTimeOut(int limit = 4);
    // The negative acknowledgement of a block: NakCount + 1; the fifth fails
    // the step. Otherwise, after a pause, NakSequence goes out, the block timer
    // runs again, ListenAfterNak switches on what may answer it, and the
    // event becomes SentNak.
    void SendNak(qint64 pauseMs);
    virtual void ListenAfterNak() {}
    // The bytes of that negative acknowledgement: DLE NAK.
    virtual QByteArray NakSequence() const { return QByteArray("\x10\x15", 2); }

    // The program and report of the action as the TEC register types: false
    // (and the step failed with the reason) for a type that cannot be
    // transferred, such as one not built yet.
    bool TakeTransferTypes();
    ITecProgram* TecPrg = nullptr;
    ITecReport* TecRpt = nullptr;
    // The program or report loads the work file. An error shows its message
    // with a blank line and fails the step; a report deletes the poll row it
    // has just added. A report's save log follows as progress lines.
    bool SaveProgramFromWorkFile();
    bool SaveReportFromWorkFile();

    // ---- the report parts of a queued poll (ReceivedReports.h) ----
    // A poll reads one report part per register. The protocol names the
    // register of the part it reads next; the part's save then leaves the
    // part's mark, so that a poll of several registers counts as stored only
    // once each register's part is. Without a part named, the save leaves
    // the job's own mark.
    void BeginReportPart(int reg);
    // The report part in the work file is whole: before the acknowledgement
    // that lets the register clear it goes out, a reset read of a queued job
    // keeps its blocks in a file of their own, on the disk, until the part's
    // save has committed. A part never stored stays in its file, which its
    // event names when it moves into the History. EInOutError when the file
    // cannot be written: the step fails and nothing is acknowledged.
    void KeepReportPart();
    // The part holds nothing to store: it counts as stored all the same.
    void SkipReportPart();
    // A reset read whose register resets only after the report's save (a
    // pass that confirms the reset, a reset command sent after the save):
    // before that save the job's reset is marked due, on the disk
    // (ResetDueAfterSave). Before the bytes that reset the register go out,
    // it is marked sent (ResetGoingOut, while they are queued and not yet
    // gone); once the line has taken them, settled (SettleResetOnceSent,
    // queued after them); when the register refused the reset, as the save
    // found, settled at once (ResetSettled). A program ended between the
    // marks leaves the event failed, saying that the report was stored and
    // the register was not reset, or, once the bytes were on their way, may
    // not have been. A mark that cannot be made raises: the save, or the
    // bytes, do not happen. One that cannot be settled is shown as a progress
    // line; the register was reset all the same, and the event's move into
    // the History takes the marks away in its own transaction.
    void ResetDueAfterSave();
    void ResetGoingOut();
    void SettleResetOnceSent();
    void ResetSettled();
    // The next block of a send file into data and Buf. At the end of the file,
    // or when it holds fewer blocks than its count: Buf empty, "Unexpected
    // EOF" appended, the port log "Unexpected_EOF", the step failed, false.
    bool ReadSendBlock(BlockFileReader* file, QByteArray& data);

    // Ends the running action: "F" after a failure, "E" after a sent
    // program; everything of the transfer stopped (EndTransfer); a failed
    // capture discarded; a sent program stamped (MarkSent) and told the send
    // ended. A received or sent program that names a next program the model
    // holds starts it on the same line; otherwise the session is told the
    // outcome (after postPauseTicks) and the port log gets
    // "<prefix>Cmplt-<state>" ("SndPrgComplt-" for a send).
    void CompleteAction(bool ok, int postPauseTicks = 0);
    // Stops what the transfer holds: every detector, the unit timer, the
    // send file.
    virtual void EndTransfer();
    // A step that leaves StepState at `good` or PollFailed completes the
    // action (CompleteAction, ok when good).
    void FinishStep(PollState good, int postPauseTicks = 0);

    // ---- what a protocol gives ----
    // Its state tables, one an action (see ReceivePrg).
    virtual void GetPrgStep() = 0;
    virtual void SndPrgStep() = 0;
    virtual void ReadRptStep() = 0;
    // What an action starts with before its first step (default: nothing).
    virtual void BeginAction(CommAction) {}
    // Drops the unit the tokenizer has begun and the units held back (a
    // cancel, a line lost during an action).
    virtual void DropUnits() {}
    // The wait for a unit that has begun arriving (created by Create), and
    // what happens when it runs out.
    ClockTimer* UnitTimer() const { return m_unitTimer; }
    virtual void UnitTimedOut() {}

    // Logs on by receiving the program of class `cls` made for the model;
    // a class that cannot be made fails the logon with its message.
    void ReceiveLogon(const QString& cls);
    // Switches detectors on or off.
    void on(std::initializer_list<TecDetector> ds);
    void off(std::initializer_list<TecDetector> ds);
    // Waits for an answer: the detectors switched on, the block timer armed
    // (TimerOn).
    void Await(std::initializer_list<TecDetector> ds);
    // The start of a transfer on the progress lines and in the port log:
    // "Saving Program <name>", "Sending Program <name>" or "Reading Report
    // <name>" after the running action ("Saving_Program_<name>" in the log).
    void AnnounceTransfer();
    // The send file of the program being sent.
    std::unique_ptr<BlockFileReader> SendFile;
    // Writes the program's send file and opens it as SendFile; its blocks
    // (the port log "Sending_<n>_blocks.").
    int32_t OpenSendFile();

private:
    void startOutput();
    void onOutputFinished();
    void startReportAction(tActnRpt& action);
    void startAction(CommAction action, void (TdmCommBase::*stateTable)());

    TickClock* m_clock = nullptr;
    ClockTimer* m_tmrBlock = nullptr;
    ClockTimer* m_unitTimer = nullptr;
    std::unique_ptr<tEcrPrg> m_logonPrg;
    SerialSequence* m_out = nullptr;
    bool m_sending = false;
    bool m_queued = false; // m_out holds steps not yet started
    bool m_timerWanted = false;
    qint64 m_timerInterval = 1000;
    CommAction m_action = CommAction::None;
    TTransferFailure m_failure;
    BlockFileWriter m_workFile;
    QString m_jobKey;          // the queue's job of the running poll
    int m_partRegister = -1;   // the register of the report part read; -1: none named
    TKeptReport m_kept;        // the part kept until its save commits
    bool m_resetDue = false;   // the job's reset is marked due and not settled
    QMetaObject::Connection m_rx;
    QMetaObject::Connection m_drop;
};
