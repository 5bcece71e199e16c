/*
 * Turns poll-queue actions into runs of a protocol's step handler and reports each outcome to the
 * session owner by a posted session message; it also keeps plain-text progress lines and the name
 * tables used in the port log. Every entry from the event loop (block timer, line bytes, line
 * drop, output finished) passes through FireEvent, which calls StepHandler and then starts the
 * output the step queued. The block timer is armed only once that output has gone
 * (onOutputFinished), so a time-out never counts the time spent sending. CompleteAction ends an
 * action: it stops the transfer, starts a chained program on success, or posts the result once
 * queued output has drained. Create must run before any action, since it builds the timers and the
 * output sequence that the other methods use.
 */
#include "CommBase.h"

#include "ActnUnit.h"
#include "EcrModelUnit.h"
#include "Locations.h"
#include "MachineUnit.h"
#include "SessionScope.h"
#include "SysFormat.h"
#include "TecTransfer.h"
#include "EcrCatalogue.h"

#include <QDir>
#include <array>

namespace {

// Indexed by PollState value, so the order must match the enum exactly: PollFailed (14) gives
// "PollFailed". A new state needs an entry at the same position and a larger array size.
constexpr std::array<const char*, 15> kStateNames = {
    "PollInit", "PollSntSelct", "PollSntIdEnq", "PollSendCmnd", "PollSntCmnd",
    "PollNextBlk", "PollSndFrstBlk", "PollSndNxtBlk", "PollGetStatus", "PollClearing",
    "PollCnsldt", "PollGood", "PollDone", "PollCanceled", "PollFailed",
};

// Indexed by PollMsg value in enum order, so TimeOut (12) gives "TimeOut"; it must stay in step
// with the enum.
constexpr std::array<const char*, 15> kMsgNames = {
    "InitMsg", "GotBlock", "GotStat", "GotErr", "GotEnq", "GotEot", "BadCrc", "CommErr",
    "GotAck", "GotAck0", "GotAck1", "GotNak", "TimeOut", "SentNak", "DoneMsg",
};

template <size_t N>
QString nameOf(const std::array<const char*, N>& names, int value)
{
    // A value outside the table is shown as its number, so 20 gives "20" and -1 gives "-1",
    // instead of reading past the array.
    if (value < 0 || value >= int(N))
        return QString::number(value);
    return QString::fromLatin1(names[size_t(value)]);
}

const QString kNotImplemented = QStringLiteral("Action not implemented, [This should be an exceptions]");

} // namespace

QString PollStateName(int state)
{
    return nameOf(kStateNames, state);
}

QString PollMsgName(int msg)
{
    return nameOf(kMsgNames, msg);
}

// ---- progress lines -------------------------------------------------------

void CommProgressLines::AddStatusLine(const QString& text, bool blankLine)
{
    // The stamp comes from the injected clock when SetClock gave one, otherwise from the system
    // time. The blank line is a Line with an empty stamp, which Lines() prints as an empty string.
    m_lines.append(Line{TimeToStr(m_now ? m_now() : Now()), text});
    if (blankLine)
        m_lines.append(Line{});
}

void CommProgressLines::ShowStatusMsg(const QString& text)
{
    // With no line yet, the text starts a stampless line, so Lines() shows it without a time.
    if (m_lines.isEmpty())
        m_lines.append(Line{});
    m_lines.last().text += text;
}

QStringList CommProgressLines::Lines() const
{
    QStringList out;
    for (const Line& l : m_lines)
        out << (l.stamp.isEmpty() ? l.text : l.stamp + QLatin1Char(' ') + l.text);
    return out;
}

QStringList CommProgressLines::Texts() const
{
    QStringList out;
    for (const Line& l : m_lines)
        out << l.text;
    return out;
}

// ---- the driver -----------------------------------------------------------

TdmCommBase::TdmCommBase(QObject* parent) : QObject(parent) {}

TdmCommBase::~TdmCommBase()
{
    QObject::disconnect(m_rx);
    QObject::disconnect(m_drop);
}

QString TdmCommBase::WorkFilePath() const
{
    // An empty WorkFolder falls back to DataDir(). Both the received capture and the send file use
    // this same path for the slot.
    return WorkFileName(WorkFolder.isEmpty() ? DataDir() : WorkFolder, WorkTitle, Slot);
}

void TdmCommBase::Create(tMachine& machine, SerialLine& port, TickClock& clock, int slot, QObject* ownerWindow,
                         ICommProgress& progress)
{
    // The slot is checked against 1..kSessionSlots before any member is stored.
    RangeCheck(slot, 1, kSessionSlots);
    SessionMachine = &machine;
    Port = &port;
    m_clock = &clock;
    Slot = uint8_t(slot);
    OwnerWindow = ownerWindow;
    Progress = &progress;
    // Clearing the handler means no event reaches a handler of an earlier action until the next
    // StartStep.
    StepHandler = nullptr;

    // Create may run again: the previous timer and output sequence are deleted and rebuilt. On the
    // first call the pointers are null, and deleting null does nothing.
    delete m_tmrBlock;
    m_tmrBlock = clock.CreateTimer(this);
    m_tmrBlock->SetInterval(m_timerInterval);
    // Every entry from the event loop marks the session's code as running
    // (SessionScope.h): a window a step opens belongs to the session, and
    // nothing of the session is freed under it.
    connect(m_tmrBlock, &ClockTimer::timeout, this, [this] {
        TSessionScope scope(Slot);
        // The timer is stopped before the event, so each arming yields at most one TimeOut.
        m_tmrBlock->Stop();
        FireEvent(TimeOut);
    });
    delete m_out;
    m_out = new SerialSequence(port, clock, this);
    connect(m_out, &SerialSequence::finished, this, [this] {
        TSessionScope scope(Slot);
        onOutputFinished();
    });
    connect(m_out, &SerialSequence::failed, this, [this](const QString& reason) {
        TSessionScope scope(Slot);
        // The sequence has stopped, so nothing is sending any more; LineLost then fails the
        // running action, or does nothing when none runs.
        m_sending = false;
        LineLost(reason);
    });
    Detectors.Clear();
    delete m_unitTimer;
    m_unitTimer = clock.CreateTimer(this);
    connect(m_unitTimer, &ClockTimer::timeout, this, [this] { UnitTimedOut(); });

    // Earlier line connections are cut before reconnecting, so a second Create does not deliver
    // each byte or drop twice.
    QObject::disconnect(m_rx);
    QObject::disconnect(m_drop);
    m_rx = connect(&port, &SerialLine::received, this, [this](const QByteArray& b) {
        TSessionScope scope(Slot);
        LineBytes(b);
    });
    m_drop = connect(&port, &SerialLine::dropped, this, [this](const QString& reason) {
        TSessionScope scope(Slot);
        LineLost(reason);
    });

    // Starts from the line's current settings; the baud rate is kept when the machine's BaudRate
    // is 0 or less.
    SerialSettings s = port.Settings();
    if (machine.BaudRate > 0)
        s.baudRate = machine.BaudRate;
    s.dataBits = QSerialPort::Data8;
    const tEcr* model = machine.GetEcr();
    // Without a model the parity is none.
    s.parity = model && model->ModelName() == QLatin1String("Ma1535") ? QSerialPort::OddParity : QSerialPort::NoParity;
    s.flow = SerialFlow::RtsFlow;
    port.SetSettings(s);
}

void TdmCommBase::PerformAction(tActn& action)
{
    tEcr* model = SessionMachine ? SessionMachine->GetEcr() : nullptr;
    const TClassRef cls = action.ClassType();
    // For a program action, the model's own program of the same class is used. The action's
    // program only supplies the class name, options and option numbers, and the job key is carried
    // over.
    if (cls == tActnPrgSnd::StaticClass() || cls == tActnPrgRec::StaticClass()) {
        auto& held = static_cast<TProgramAction&>(action);
        tEcrPrg* prg = held.Program ? tEcr::FindPrgByClass(model, held.Program->ClassName()) : nullptr;
        // An action with no program, or a class the model lacks, fails at once through
        // ActionNotImplemented.
        if (!prg)
            return ActionNotImplemented();
        prg->Opts = held.Program->Opts;
        prg->OptNums = held.Program->OptNums;
        prg->JobKey = action.JobKey;
        if (cls == tActnPrgSnd::StaticClass())
            SendPrg(prg);
        else
            ReceivePrg(prg);
        return;
    }
    if (cls == tActnRpt::StaticClass())
        return startReportAction(static_cast<tActnRpt&>(action));
    ActionNotImplemented();
}

void TdmCommBase::startReportAction(tActnRpt& action)
{
    tEcr* model = SessionMachine ? SessionMachine->GetEcr() : nullptr;
    // Any index below 1 counts as missing; this includes the 0 used when there is no model, no
    // report list or no report on the action.
    const int index = model && model->Rpts() && action.Report ? model->Rpts()->IndexOf(action.Report.get()) : 0;
    if (index < 1)
        return ActionNotImplemented();
    tEcrRpt* rpt = model->Rpt(index);
    rpt->Opts = action.Report->Opts;
    rpt->OptNums = action.Report->OptNums;
    rpt->PrintAfterSave = action.PrintAfterSave;
    rpt->ExportAfterSave = action.ExportAfterSave;
    rpt->AppendExport = action.AppendExport;
    rpt->ExportFileName = action.ExportFileName;
    rpt->JobKey = action.JobKey;
    PollRpt(rpt);
}

// An action the driver cannot run fails at once rather than leaving the
// session to its no-activity watchdog.
void TdmCommBase::ActionNotImplemented()
{
    // No step handler is started here, so the session is told directly instead of through
    // CompleteAction.
    AddProgress(kNotImplemented);
    PostResult(false);
}

void TdmCommBase::ReceivePrg(tEcrPrg* program)
{
    // Program is set before startAction, so BeginAction and the first step already see it.
    Program = program;
    startAction(CommAction::Receive, &TdmCommBase::GetPrgStep);
}

void TdmCommBase::SendPrg(tEcrPrg* program)
{
    Program = program;
    startAction(CommAction::Send, &TdmCommBase::SndPrgStep);
}

void TdmCommBase::PollRpt(tEcrRpt* report)
{
    Report = report;
    m_jobKey = report ? report->JobKey : QString();
    // A new poll names no register part (-1), holds no kept part and has no reset marked due.
    m_partRegister = -1;
    m_kept = {};
    m_resetDue = false;
    startAction(CommAction::Poll, &TdmCommBase::ReadRptStep);
}

void TdmCommBase::startAction(CommAction action, void (TdmCommBase::*stateTable)())
{
    // BeginAction runs before StartStep, so the protocol's setup precedes the first InitMsg step.
    BeginAction(action);
    StartStep(action, [this, stateTable] {
        // Every event first logs and stops the block timer, then calls the table through the
        // member pointer, which dispatches to the protocol's override.
        StepBegin();
        (this->*stateTable)();
    });
}

void TdmCommBase::Start() {}
void TdmCommBase::LoggedOn() {}

void TdmCommBase::ReceiveLogon(const QString& cls)
{
    tEcr* model = SessionMachine ? SessionMachine->GetEcr() : nullptr;
    try {
        // If the program cannot be made, its message is shown and the logon fails; no step is
        // started. On success m_logonPrg keeps ownership while the step machine uses the raw
        // pointer.
        m_logonPrg = CreateEcrPrg(cls, model);
    } catch (const std::exception& e) {
        AddProgressMsg(ExceptionMessage(e), true);
        PostResult(false);
        return;
    }
    ReceivePrg(m_logonPrg.get());
}

void TdmCommBase::Cancel()
{
    // Listening stops first, so no bytes or drops arrive during the teardown. StepHandler is left
    // in place; ResetHandler clears it.
    QObject::disconnect(m_rx);
    QObject::disconnect(m_drop);
    TimerOff();
    DropOutput();
    Detectors.Clear();
    // m_unitTimer is null until Create, so it is checked.
    if (m_unitTimer)
        m_unitTimer->Stop();
    DropUnits();
}

void TdmCommBase::EndTransfer()
{
    Detectors.Clear();
    m_unitTimer->Stop();
    SendFile.reset();
}

int32_t TdmCommBase::OpenSendFile()
{
    // The send file is written at the work-file path and read back from it block by block.
    Program->WriteSendFile(WorkFilePath(), true);
    SendFile = std::make_unique<BlockFileReader>(WorkFilePath());
    const int32_t blocks = SendFile->Count();
    AddPortLog(QStringLiteral("Sending_%1_blocks.").arg(blocks));
    return blocks;
}

void TdmCommBase::FinishStep(PollState good, int postPauseTicks)
{
    // Any other state leaves the action running. With good PollDone, PollNextBlk does nothing,
    // while PollFailed completes the action with ok false.
    if (StepState == good || StepState == PollFailed)
        CompleteAction(StepState == good, postPauseTicks);
}

void TdmCommBase::on(std::initializer_list<TecDetector> ds)
{
    // Only the detectors change; the block timer is untouched. Await adds the timer.
    for (TecDetector d : ds)
        Detectors.Enable(d);
}

void TdmCommBase::Await(std::initializer_list<TecDetector> ds)
{
    on(ds);
    TimerOn();
}

void TdmCommBase::AnnounceTransfer()
{
    QString doing;
    QString name;
    switch (m_action) {
    case CommAction::Receive:
        doing = QStringLiteral("Saving Program");
        name = Program->PrgName();
        break;
    case CommAction::Send:
        doing = QStringLiteral("Sending Program");
        name = Program->PrgName();
        break;
    case CommAction::Poll:
        doing = QStringLiteral("Reading Report");
        name = Report->RptName();
        break;
    case CommAction::None: return;
    }
    AddProgressMsg(doing + QLatin1Char(' ') + name, true);
    // replace changes doing in place after the progress line has used it. "Sending Program"
    // becomes "Sending_Program_" followed by the name, whose own blanks stay.
    AddPortLog(doing.replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('_') + name);
}

void TdmCommBase::off(std::initializer_list<TecDetector> ds)
{
    for (TecDetector d : ds)
        Detectors.Disable(d);
}

void TdmCommBase::ResetHandler()
{
    StepHandler = nullptr;
}

void TdmCommBase::AddProgress(const QString& text)
{
    AddProgressMsg(text, false);
}

void TdmCommBase::AddProgressMsg(const QString& text, bool blankLine)
{
    // Before Create, Progress is null and the text is dropped.
    if (Progress)
        Progress->AddStatusLine(text, blankLine);
}

void TdmCommBase::AppendProgress(const QString& text)
{
    if (Progress)
        Progress->ShowStatusMsg(text);
}

void TdmCommBase::AddPortLog(const QString& text)
{
    if (Port && Port->IsOpen())
        Port->AddLog(text);
}

void TdmCommBase::FireEvent(PollMsg msg)
{
    // With no handler the event is lost entirely: StepMsg is not updated and no queued output is
    // started.
    if (!StepHandler)
        return;
    StepMsg = msg;
    // The handler may end the action or start the next one: it runs from a copy.
    const std::function<void()> handler = StepHandler;
    // A refusal is caught by its own type first and ends the action as final; any other
    // std::exception goes to StepError.
    try {
        handler();
    } catch (const ETransferRefused& e) {
        TransferRefused(e.Message(), e.Detail);
    } catch (const std::exception& e) {
        StepError(ExceptionMessage(e));
    }
    // Output runs even after an error. The failure paths have already dropped the queue, so this
    // only finishes at once through onOutputFinished.
    startOutput();
}

void TdmCommBase::StartStep(CommAction action, std::function<void()> handler)
{
    m_action = action;
    // The failure is cleared, and the state and event are reset, so a chained action starts clean.
    m_failure = {};
    StepState = PollInit;
    StepMsg = InitMsg;
    StepHandler = std::move(handler);
    TimerOff();
    // The first step runs synchronously, inside the caller of StartStep.
    FireEvent(InitMsg);
}

void TdmCommBase::Then(std::function<void()> fn)
{
    // The continuation runs under the session scope, like the other event-loop entries. An error
    // ends the action only while one is running; otherwise, as for the result notice queued after
    // the end, it becomes a progress line.
    m_out->Then([this, fn = std::move(fn)] {
        TSessionScope scope(Slot);
        try {
            fn();
        } catch (const std::exception& e) {
            if (ActionRunning())
                StepError(ExceptionMessage(e));
            else
                AddProgressMsg(ExceptionMessage(e), true);
        }
    });
    // Marks the queue as holding work, so the next startOutput starts the sequence.
    m_queued = true;
}

QString TdmCommBase::StepPrefix() const
{
    switch (m_action) {
    case CommAction::Receive: return QStringLiteral("GetPrg");
    case CommAction::Send: return QStringLiteral("SndPrg");
    case CommAction::Poll: return QStringLiteral("ReadRpt");
    case CommAction::None: break;
    }
    return {};
}

void TdmCommBase::StepBegin()
{
    TimerOff();
    // The state logged is the one before the table runs. The first step of a receive logs
    // "GetPrg-PollInit-Msg_InitMsg".
    AddPortLog(StepPrefix() + QLatin1Char('-') + PollStateName(StepState) + QStringLiteral("-Msg_") +
               PollMsgName(StepMsg));
}

QString TdmCommBase::EventLetter(PollMsg msg, QChar eot)
{
    switch (msg) {
    case GotEot: return QString(eot);
    case GotAck:
    case GotAck1: return QStringLiteral("A");
    case GotAck0: return QStringLiteral("a");
    case GotNak: return QStringLiteral("N");
    case TimeOut: return QStringLiteral("T");
    case GotBlock: return QStringLiteral("P");
    case CommErr: return QStringLiteral("c");
    default: return {};
    }
}

bool TdmCommBase::RetryOrFail(int limit)
{
    // With the default limit of 4, Retries 0 to 3 each count one more and answer true; at 4 the
    // step fails. Retries is never reset here, so each stage must reset it.
    if (Retries >= limit) {
        StepState = PollFailed;
        return false;
    }
    ++Retries;
    return true;
}

bool TdmCommBase::RetryAfterTimeOut(int limit)
{
    AppendProgress(QStringLiteral("T"));
    return RetryOrFail(limit);
}

void TdmCommBase::SendNak(qint64 pauseMs)
{
    // The count rises before the check, so calls 1 to 4 send a NAK and the fifth fails. On that
    // fifth call StepMsg keeps its previous event.
    ++NakCount;
    if (NakCount >= 5) {
        StepState = PollFailed;
        return;
    }
    // The pause goes ahead of the NAK bytes in the sequence. TimerOn arms the block timer only
    // after both have gone out.
    PauseMs(pauseMs);
    Send(NakSequence());
    TimerOn();
    ListenAfterNak();
    // SentNak as the last event makes a later failure read "The register's blocks kept arriving
    // damaged".
    StepMsg = SentNak;
}

namespace {
// Why a type cannot be transferred: the refusal of a declared type whose
// layout is not built yet, or that it is no TEC type.
QString commBaseNotTransferable(const TObject* type, const QString& name, const char* kind)
{
    // An unbuilt type's own reason wins; otherwise the text is generic, such as "X is not a TEC
    // report type".
    if (const auto* unbuilt = dynamic_cast<const IUnbuiltType*>(type)) {
        const QString why = unbuilt->NotAvailable();
        if (!why.isEmpty())
            return why;
    }
    return QStringLiteral("%1 is not a TEC %2 type").arg(name, QLatin1String(kind));
}

// A declared type whose layout is not built yet.
bool commBaseTypeUnbuilt(const TObject* type)
{
    const auto* u = dynamic_cast<const IUnbuiltType*>(type);
    return u && !u->NotAvailable().isEmpty();
}
} // namespace

namespace {
// Why an action failed whose steps gave up: what the register did last.
QString commBaseStepsFailed(PollMsg last)
{
    // Used only when no other reason was recorded: the last event picks the text, so a final
    // TimeOut gives "No answer from the register".
    switch (last) {
    case TimeOut: return QStringLiteral("No answer from the register");
    case GotNak: return QStringLiteral("The register refused what was sent (NAK)");
    case SentNak:
    case BadCrc: return QStringLiteral("The register's blocks kept arriving damaged");
    case GotEot: return QStringLiteral("The register ended the transfer (EOT)");
    case CommErr: return QStringLiteral("Line error");
    default: return QStringLiteral("The register's answers did not complete the transfer");
    }
}
} // namespace

bool TdmCommBase::TakeTransferTypes()
{
    QString why;
    if (m_action == CommAction::Poll) {
        // A poll checks only Report; the other actions check only Program. A type that casts but
        // is still unbuilt is refused with its NotAvailable text.
        TecRpt = dynamic_cast<ITecReport*>(Report);
        if (!TecRpt || commBaseTypeUnbuilt(Report))
            why = Report ? commBaseNotTransferable(Report, Report->RptName(), "report") : QStringLiteral("No report to poll");
    } else {
        TecPrg = dynamic_cast<ITecProgram*>(Program);
        if (!TecPrg || commBaseTypeUnbuilt(Program))
            why = Program ? commBaseNotTransferable(Program, Program->PrgName(), "program")
                          : QStringLiteral("No program to transfer");
    }
    if (why.isEmpty())
        return true;
    AddProgressMsg(why, true);
    // Final, because no retry can change the type.
    m_failure = {why, true};
    StepState = PollFailed;
    return false;
}

bool TdmCommBase::SaveProgramFromWorkFile()
{
    try {
        Program->SaveFromWorkFile(WorkFilePath());
    } catch (const std::exception& e) {
        AddProgressMsg(ExceptionMessage(e), true);
        // Unlike a refusal, this failure is not marked final.
        m_failure.Reason = ExceptionMessage(e);
        StepState = PollFailed;
        return false;
    }
    return true;
}

bool TdmCommBase::ReadSendBlock(BlockFileReader* file, QByteArray& data)
{
    bool got = false;
    try {
        // A null file and an exception from ReadBlock both count as running out of blocks.
        got = file && file->ReadBlock(data);
    } catch (const std::exception&) {
        got = false; // shorter than its count
    }
    if (!got) {
        Buf.clear();
        AppendProgress(QStringLiteral("Unexpected EOF"));
        AddPortLog(QStringLiteral("Unexpected_EOF"));
        m_failure.Reason = QStringLiteral("Unexpected EOF");
        StepState = PollFailed;
        return false;
    }
    Buf = data;
    return true;
}

void TdmCommBase::CompleteAction(bool ok, int postPauseTicks)
{
    // The action is captured because m_action is reset below, and a chained start replaces it.
    const CommAction action = m_action;
    if (!ok) {
        AppendProgress(QStringLiteral("F"));
        if (m_failure.Reason.isEmpty())
            m_failure.Reason = commBaseStepsFailed(StepMsg);
    } else if (action == CommAction::Send) {
        AppendProgress(QStringLiteral("E"));
    }
    // EndTransfer is virtual, so a protocol's own cleanup runs here too.
    EndTransfer();
    TimerOff();
    if (!ok) {
        DropOutput(); // a pause before a retry that will not come
        DiscardWorkFile();
    }
    if (action == CommAction::Send && TecPrg) {
        if (ok)
            TecPrg->MarkSent();
        TecPrg->SendEnded(ok);
    }
    // Only a successful receive or send chains. The next program starts synchronously with this
    // action's job key, and the return skips the result and log, so the session hears only when
    // the chain ends.
    if (ok && (action == CommAction::Receive || action == CommAction::Send) && Program && SessionMachine) {
        // A class the model does not hold ends the chain here.
        if (tEcrPrg* nextPrg = Program->ChainedPrg(SessionMachine->GetEcr())) {
            nextPrg->JobKey = Program->JobKey; // the job is the whole chain's
            if (action == CommAction::Receive)
                ReceivePrg(nextPrg);
            else
                SendPrg(nextPrg);
            return;
        }
    }
    // The prefix is taken before m_action is reset, which would make it empty. A successful send
    // ending in PollDone logs "SndPrgComplt-PollDone"; a failed receive logs
    // "GetPrgCmplt-PollFailed".
    const QString log = StepPrefix() + (action == CommAction::Send ? QStringLiteral("Complt-") : QStringLiteral("Cmplt-")) +
                        PollStateName(StepState);
    // The action is ended before the result is posted, so late events find no handler and LineLost
    // ignores them.
    m_action = CommAction::None;
    ResetHandler();
    const auto tell = [this, ok, log] {
        PostResult(ok);
        AddPortLog(log);
    };
    // The session hears of the end once the step's last bytes have gone.
    if (postPauseTicks > 0 || m_queued || m_sending) {
        // The pause is queued before the notice, so the session is told after the step's bytes and
        // the pause.
        if (postPauseTicks > 0)
            PauseTicks(postPauseTicks);
        Then(tell);
    } else {
        tell();
    }
}

void TdmCommBase::CreateWorkFile()
{
    const QString path = WorkFilePath();
    // The folder is created if missing. Buf must already hold the first block, which becomes block
    // 1.
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_workFile.Create(path);
    m_workFile.AppendBlock(Buf);
}

void TdmCommBase::WriteWorkBlock()
{
    m_workFile.AppendBlock(Buf);
}

void TdmCommBase::UpdateWorkFileCount()
{
    // The count is written before Close, so the reader sees the number of blocks actually written.
    m_workFile.UpdateCount();
    m_workFile.Close();
}

void TdmCommBase::DiscardWorkFile()
{
    if (m_workFile.IsOpen())
        m_workFile.Discard();
}

void TdmCommBase::Send(const QByteArray& bytes)
{
    // Bytes are only queued here; they leave when the step handler returns and startOutput runs.
    m_out->Send(bytes);
    m_queued = true;
}

void TdmCommBase::PauseTicks(int ticks)
{
    PauseMs(TickClock::Ticks(ticks));
}

void TdmCommBase::PauseMs(qint64 ms)
{
    m_out->PauseMs(ms);
    m_queued = true;
}

void TdmCommBase::TimerOff()
{
    m_timerWanted = false;
    if (m_tmrBlock)
        m_tmrBlock->Stop();
}

void TdmCommBase::KeepTimerAlive()
{
    // Only a running timer is restarted; a stopped one stays stopped.
    if (m_tmrBlock && m_tmrBlock->IsActive())
        m_tmrBlock->Start(m_timerInterval);
}

void TdmCommBase::DropOutput()
{
    if (m_out)
        m_out->Cancel();
    // With both flags clear, the next startOutput finishes at once instead of waiting on a
    // cancelled sequence.
    m_sending = false;
    m_queued = false;
}

void TdmCommBase::startOutput()
{
    if (m_queued) {
        // The flags change before Start, because finished may arrive inside Start and must see
        // m_sending already set.
        m_queued = false;
        m_sending = true;
        m_out->Start(); // finished() may come at once, when no pause is queued
        return;
    }
    // Nothing queued and nothing in flight: the step's output counts as done now, so the timer and
    // OutputDone are not delayed. While sending, the later finished signal does this.
    if (!m_sending)
        onOutputFinished();
}

void TdmCommBase::onOutputFinished()
{
    m_sending = false;
    if (m_timerWanted && m_tmrBlock) {
        m_timerWanted = false;
        // The block timer starts here with its full interval, counted from the last byte sent.
        m_tmrBlock->Start(m_timerInterval);
    }
    OutputDone();
}

void TdmCommBase::LineLost(const QString& reason)
{
    // With no action running, a dropped line fails nothing.
    if (m_action == CommAction::None)
        return;
    DropUnits();
    AddProgressMsg(QStringLiteral("Line Dropped: ") + reason, true);
    m_failure.Reason = QStringLiteral("Line Dropped: ") + reason;
    DropOutput();
    StepState = PollFailed;
    CompleteAction(false);
}

void TdmCommBase::StepError(const QString& message)
{
    AddProgressMsg(message, true);
    m_failure.Reason = message;
    DropOutput();
    StepState = PollFailed;
    CompleteAction(false);
}

void TdmCommBase::TransferRefused(const QString& message, const QString& detail)
{
    // Without a detail, the message carries the blank line; with one, the detail does. The failure
    // reads "message - detail" and is final.
    AddProgressMsg(message, detail.isEmpty());
    if (!detail.isEmpty())
        AddProgressMsg(detail, true);
    m_failure = {detail.isEmpty() ? message : message + QStringLiteral(" - ") + detail, true};
    DropOutput();
    StepState = PollFailed;
    CompleteAction(false);
}

void TdmCommBase::PostResult(bool success)
{
    // The slot tells the owner which session the outcome belongs to.
    PostSessionMessage(OwnerWindow, Slot, success ? MpmSuccessfull : MpmFailed);
}
