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
#include "SerialLine.h"
#include "TickClock.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>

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
    virtual void ReceivePrg(tEcrPrg* program);
    virtual void SendPrg(tEcrPrg* program);
    virtual void PollRpt(tEcrRpt* report);
    // Logs on to the register; its outcome is the session's logon result.
    virtual void Start();
    // Called by the session once the logon has succeeded.
    virtual void LoggedOn();
    // Stops listening to the line and the block timer; no step runs any more.
    virtual void Cancel();
    // Late events do nothing any more (the window's Cancel).
    void ResetHandler();
    // An action is running (a step handler is in charge and has not ended).
    bool ActionRunning() const { return bool(StepHandler); }
    void NoHandler() {}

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
    // The line went away: the running action fails. The base shows the
    // reason and posts MpmFailed when an action was running.
    virtual void LineLost(const QString& reason);
    // An error escaped a step handler: the running action fails. The base
    // shows the message and posts MpmFailed.
    virtual void StepError(const QString& message);
    // Output of a step has gone out: the protocol hands on what it held back.
    virtual void OutputDone() {}

    // Posts the outcome of an action to the session owner.
    void PostResult(bool success);
    // Starts a step handler on a fresh action.
    void StartStep(std::function<void()> handler);

private:
    void startOutput();
    void onOutputFinished();
    void startReportAction(tActnRpt& action);

    TickClock* m_clock = nullptr;
    ClockTimer* m_tmrBlock = nullptr;
    SerialSequence* m_out = nullptr;
    bool m_sending = false;
    bool m_queued = false; // m_out holds steps not yet started
    bool m_timerWanted = false;
    qint64 m_timerInterval = 1000;
    BlockFileWriter m_workFile;
    QMetaObject::Connection m_rx;
    QMetaObject::Connection m_drop;
};
