#include "CommSl9000.h"
#include "CommSl9000Timing.h"

#include "BlockFile.h"
#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "Sl9000Transfer.h"
#include "TableCursor.h"
#include "TecTransfer.h"

#include <QFileInfo>

using SD = TecDetector;

// ---- the driver -------------------------------------------------------------------

namespace {
QString& sl9000LogonClass()
{
    static QString cls = QStringLiteral("tEcrPrgTecSL9000Default");
    return cls;
}

// A device that is a pseudo-terminal (it takes no line framing of its own).
bool sl9000PseudoTerminal(const QString& device)
{
    const QString real = QFileInfo(device).canonicalFilePath();
    return (real.isEmpty() ? device : real).startsWith(QLatin1String("/dev/pts/"));
}

} // namespace

QString TdmCommTecSL9000::LogonClass()
{
    return sl9000LogonClass();
}

void TdmCommTecSL9000::SetLogonClass(const QString& className)
{
    sl9000LogonClass() = className;
}

TdmCommTecSL9000::TdmCommTecSL9000(QObject* parent) : TdmCommBase(parent) {}

TdmCommTecSL9000::~TdmCommTecSL9000() = default;

void TdmCommTecSL9000::Create(tMachine& machine, SerialLine& port, TickClock& clock, int slot, QObject* ownerWindow,
                              ICommProgress& progress)
{
    TdmCommBase::Create(machine, port, clock, slot, ownerWindow, progress);
    m_tokenizer.Reset();
    m_held.clear();
    FramingAsked = port.Settings();
    FramingAsked.dataBits = QSerialPort::Data7;
    FramingAsked.parity = QSerialPort::EvenParity;
    FramingRefused.clear();
    try {
        port.SetSettings(FramingAsked);
    } catch (const ESerialError& e) {
        // A pseudo-terminal carries no framing; a real port must take it.
        if (!sl9000PseudoTerminal(port.DevicePath()))
            throw;
        FramingRefused = ExceptionMessage(e);
        AddPortLog(QStringLiteral("7E1 refused by pseudo-terminal: ") + FramingRefused);
    }
    SetTimerInterval(Sl9000Timing::kBlockMs);
}

void TdmCommTecSL9000::Start()
{
    ReceiveLogon(LogonClass());
}

// The program's option 0 tells its table which way it goes: 0 received,
// 1 sent.
void TdmCommTecSL9000::BeginAction(CommAction action)
{
    if (Program && action != CommAction::Poll)
        Program->SetOpt(0, action == CommAction::Send ? 1 : 0);
}

void TdmCommTecSL9000::DropUnits()
{
    m_tokenizer.Reset();
    m_held.clear();
}

QByteArray TdmCommTecSL9000::NakSequence() const
{
    return QByteArray(1, TecCtl::NAK);
}

void TdmCommTecSL9000::ListenAfterNak()
{
    on({SD::adpEot, SD::adpBlk});
}

// ---- line units --------------------------------------------------------------------

void TdmCommTecSL9000::LineBytes(const QByteArray& bytes)
{
    for (Sl9000Unit& u : m_tokenizer.Feed(bytes))
        m_held.push_back(std::move(u));
    if (m_tokenizer.InFrame()) {
        if (!UnitTimer()->IsActive())
            UnitTimer()->Start(TickClock::Ticks(Sl9000Timing::kFrameTicks));
    } else {
        UnitTimer()->Stop();
    }
    deliver();
}

void TdmCommTecSL9000::OutputDone()
{
    deliver();
}

// Units are handed on only once the step's own bytes have gone out, so each
// is taken with the detectors that step left.
void TdmCommTecSL9000::deliver()
{
    while (!Sending() && !m_held.empty()) {
        const Sl9000Unit u = std::move(m_held.front());
        m_held.erase(m_held.begin());
        handleUnit(u);
    }
}

void TdmCommTecSL9000::handleUnit(const Sl9000Unit& u)
{
    SD d;
    switch (u.kind) {
    case TecUnitKind::Frame:
    case TecUnitKind::BadFrame: d = SD::adpBlk; break;
    case TecUnitKind::Eot: d = SD::adpEot; break;
    case TecUnitKind::Ack: d = SD::adpAck; break;
    case TecUnitKind::Nak: d = SD::adpNak; break;
    default: return;
    }
    if (!listening(d) || !ActionRunning())
        return;
    // A packet that has fired stays off until a step switches it on again.
    Detectors.Disable(d);
    switch (u.kind) {
    case TecUnitKind::Frame:
        Buf = u.bytes;
        return FireEvent(GotBlock);
    case TecUnitKind::BadFrame:
        Buf = u.bytes;
        return FireEvent(BadCrc);
    case TecUnitKind::Eot: return FireEvent(GotEot);
    case TecUnitKind::Ack: return FireEvent(GotAck);
    case TecUnitKind::Nak: return FireEvent(GotNak);
    default: return;
    }
}

void TdmCommTecSL9000::UnitTimedOut()
{
    AddProgress(QStringLiteral("Timed out waiting for block to finish. ") + QStringLiteral("Sl9000Tokenizer"));
    AddPortLog(QStringLiteral("Block_Time_Out"));
    m_tokenizer.Reset();
}

// ---- what the steps send ------------------------------------------------------------

void TdmCommTecSL9000::select()
{
    Await({SD::adpAck});
    Send(Sl9000Frame::Select());
}

void TdmCommTecSL9000::poll()
{
    Await({SD::adpBlk, SD::adpEot});
    Send(Sl9000Frame::Poll());
}

void TdmCommTecSL9000::sendAck()
{
    Await({SD::adpEot});
    Send(QByteArray(1, TecCtl::ACK));
}

void TdmCommTecSL9000::sendCommand(const QByteArray& job)
{
    TimerOn();
    Send(Sl9000Frame::Command(job));
}

QByteArray TdmCommTecSL9000::prgJob() const
{
    return TecPrg ? TecPrg->GetTecPrgCode().toLatin1() : QByteArray();
}

QByteArray TdmCommTecSL9000::rptJob() const
{
    return TecRpt ? TecRpt->GetTecRptCode().toLatin1() : QByteArray();
}

// Twenty "0", or the PLU range when the report's range switch is 1.
QByteArray TdmCommTecSL9000::reportRange() const
{
    if (Report->OptNums[0] != 1)
        return {};
    return Sl9000Frame::PluRange(Report->OptNums[1], Report->OptNums[2]);
}

// ---- the steps ------------------------------------------------------------------------

void TdmCommTecSL9000::stepBegin()
{
    off({SD::adpAck, SD::adpNak, SD::adpEot});
}

// Every step that acted on its event keeps it as LastMsg; a step that leaves
// PollDone or PollFailed completes the action.
void TdmCommTecSL9000::stepEnd(bool acted, PollMsg event)
{
    if (acted)
        LastMsg = event;
    FinishStep(PollDone);
}

void TdmCommTecSL9000::GetPrgStep()
{
    const PollMsg event = StepMsg;
    stepBegin();
    stepEnd(getPrg(false), event);
}

void TdmCommTecSL9000::ReadRptStep()
{
    const PollMsg event = StepMsg;
    stepBegin();
    stepEnd(getPrg(true), event);
}

void TdmCommTecSL9000::SndPrgStep()
{
    const PollMsg event = StepMsg;
    stepBegin();
    stepEnd(sndPrg(), event);
}

// A select again after a time-out of the select (or, for a report, its EOT).
void TdmCommTecSL9000::retrySelect(bool report)
{
    if (!RetryOrFail())
        return;
    PauseTicks(Sl9000Timing::kRetryTicks);
    StepState = PollInit;
    getPrg(report);
}

// An event that moves the exchange on: its letter shown, the stage's
// retries and NAKs counted afresh.
void TdmCommTecSL9000::newStage(const char* letter)
{
    if (letter)
        AppendProgress(QLatin1String(letter));
    Retries = NakCount = 0;
}

// The scale answered a poll for a reply with EOT: polled again while fewer
// than 20 such EOTs have come in the stage (false at the limit). The EOT is
// shown from the second on, or from the first when eotLetter is set.
bool TdmCommTecSL9000::pollAfterEot(bool eotLetter)
{
    if (Retries >= Sl9000Timing::kEotLimit)
        return false;
    ++Retries;
    if (eotLetter || Retries > 1)
        AppendProgress(QStringLiteral("e"));
    NakCount = 0;
    poll();
    return true;
}

// "A" (busy): the text of its code with a blank line; the operation fails.
bool TdmCommTecSL9000::busy(const QByteArray& frame)
{
    if (Sl9000Frame::Kind(frame) != 'A')
        return false;
    const QByteArray code = frame.mid(15, 2);
    if (code == "12")
        AddProgressMsg(QStringLiteral("Terminal Busy - Label or Receipt Printing"), true);
    else if (code == "13")
        AddProgressMsg(QStringLiteral("Terminal Busy - In process of other transmission (LON)"), true);
    StepState = PollFailed;
    return true;
}

// A frame of data into the work file. A frame whose block number repeats the
// last one stored is the scale's answer to a NAK of a frame it had sent
// already: acknowledged, not stored twice.
void TdmCommTecSL9000::storeFrame()
{
    const QByteArray number = Buf.mid(3, 3);
    if (m_stored > 0 && number == m_lastStored)
        return;
    if (m_stored == 0)
        CreateWorkFile();
    else
        WriteWorkBlock();
    ++m_stored;
    m_lastStored = number;
}

// A frame in PollNextBlk: acknowledged, then examined.
void TdmCommTecSL9000::onFrame(bool report)
{
    newStage("P");
    sendAck();
    const char kind = Sl9000Frame::Kind(Buf);
    if (kind == '3' || (report && kind == '4')) {
        storeFrame();
        if (Sl9000Frame::EndsWithEm(Buf))
            StepState = kind == '4' ? PollClearing : PollGood;
        return;
    }
    if (kind == 'C') {
        StepState = PollGetStatus;
        return;
    }
    if (busy(Buf))
        return;
    if (report) {
        StepState = PollGetStatus;
        return;
    }
    AddProgressMsg(Sl9000UnknownError(), true);
    StepState = PollFailed;
}

bool TdmCommTecSL9000::saveProgram()
{
    AppendProgress(QStringLiteral("E"));
    AddProgress(QStringLiteral("Saving Program to Database "));
    UpdateWorkFileCount();
    if (!SaveProgramFromWorkFile())
        return true;
    AppendProgress(QStringLiteral("Completed."));
    StepState = PollDone;
    return true;
}

void TdmCommTecSL9000::saveReport()
{
    AppendProgress(QStringLiteral("E"));
    AddProgress(QStringLiteral("Saving Report to Database "));
    UpdateWorkFileCount();
    // Clear data only: the scale's totals are cleared, nothing is loaded.
    const bool clearOnly = Report->GetOpt(2) == 1 && Report->GetOpt(5) == 1;
    if (!clearOnly && !SaveReportFromWorkFile())
        return;
    AddProgressMsg(QStringLiteral("Save Completed"), true);
    StepState = PollDone;
}
