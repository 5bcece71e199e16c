#include "CommSl9000.h"

#include "BlockFile.h"
#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "Sl9000Transfer.h"
#include "TableCursor.h"
#include "TecTransfer.h"

#include <QFileInfo>

using SD = TecDetector;

namespace Sl9000Timing {
// A frame that has begun must end within 4000 ticks.
constexpr int kFrameTicks = 4000;
// The pause before a NAK (1 second).
constexpr int kNakPauseTicks = 18;
// The pause before a retry of a select or poll.
constexpr int kRetryTicks = 15;
constexpr qint64 kBlockMs = 2000;
// EOTs answering the polls for a reply before the stage gives up.
constexpr int kEotLimit = 20;
} // namespace Sl9000Timing

// ---- the wire -------------------------------------------------------------------

uint8_t Sl9000Frame::CalcBcc(QByteArrayView bytes)
{
    uint8_t x = 0;
    for (char c : bytes)
        x ^= uint8_t(c);
    return x;
}

namespace {
QByteArray sl9000Digits(int64_t value, int width)
{
    return QByteArray::number(qlonglong(value)).rightJustified(width, '0', true);
}
} // namespace

QByteArray Sl9000Frame::Frame(int blockNo, QByteArrayView text)
{
    QByteArray f(1, Sl9000Ctl::SOH);
    f += "01";
    f += sl9000Digits(((blockNo % 1000) + 1000) % 1000, 3);
    f += TecCtl::STX;
    f += text;
    f += TecCtl::ETX;
    f += char(CalcBcc(QByteArrayView(f).sliced(1)));
    return f;
}

QByteArray Sl9000Frame::Select()
{
    return TecSeq::Select();
}

QByteArray Sl9000Frame::Poll()
{
    return TecSeq::Poll();
}

QByteArray Sl9000Frame::Command(const QByteArray& job)
{
    return Frame(0, "D" + job + Sl9000Ctl::EM);
}

QByteArray Sl9000Frame::Request(const QByteArray& job, bool reset, const QByteArray& range)
{
    QByteArray text(reset ? "4" : "3");
    text += "2000000";
    text += job;
    text += "020";
    text += range.isEmpty() ? QByteArray(20, '0') : range;
    return Frame(0, text);
}

QByteArray Sl9000Frame::PluRange(int64_t from, int64_t to)
{
    return "0000" + sl9000Digits(from, 6) + "0000" + sl9000Digits(to, 6);
}

QByteArray Sl9000Frame::Data(int32_t blockNo, const QByteArray& job, const QByteArray& data, bool last, char kind)
{
    // The length field has three digits: a longer block cannot be announced.
    if (data.size() > 999)
        throw Exception(QStringLiteral("Block of %1 bytes is too long for the scale (at most 999)").arg(data.size()));
    QByteArray text(1, kind);
    text += QByteArray(2, '\0');
    text += "00000";
    text += job;
    text += sl9000Digits(data.size(), 3);
    text += data;
    if (last)
        text += Sl9000Ctl::EM;
    return Frame(blockNo - 1, text);
}

char Sl9000Frame::Kind(const QByteArray& frame)
{
    return frame.size() > 7 ? frame[7] : '\0';
}

bool Sl9000Frame::EndsWithEm(const QByteArray& frame)
{
    return frame.size() >= 3 && frame[frame.size() - 3] == Sl9000Ctl::EM;
}

int64_t Sl9000Frame::Number(const QByteArray& frame, int pos, int len)
{
    if (pos < 0 || pos + len > frame.size())
        return -1;
    int64_t n = 0;
    for (int i = pos; i < pos + len; ++i) {
        const char c = frame[i];
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// ---- the tokenizer --------------------------------------------------------------

std::vector<Sl9000Unit> Sl9000Tokenizer::Feed(QByteArrayView bytes)
{
    std::vector<Sl9000Unit> out;
    for (char raw : bytes) {
        const char c = char(raw & 0x7F); // 7 data bits; the parity bit is not data
        if (m_inFrame) {
            m_frame += c;
            if (m_checkNext) {
                const bool good =
                    Sl9000Frame::CalcBcc(QByteArrayView(m_frame).sliced(1, m_frame.size() - 2)) == uint8_t(c);
                out.push_back({good ? TecUnitKind::Frame : TecUnitKind::BadFrame, m_frame});
                Reset();
            } else if (c == TecCtl::ETX && !etxInData()) {
                m_checkNext = true;
            } else if (m_frame.size() > kMaxFrame) {
                out.push_back({TecUnitKind::BadFrame, {}});
                Reset();
            }
            continue;
        }
        switch (c) {
        case Sl9000Ctl::SOH:
            m_inFrame = true;
            m_frame = QByteArray(1, c);
            m_address.clear();
            break;
        case TecCtl::EOT:
            out.push_back({TecUnitKind::Eot, {}});
            m_address.clear();
            break;
        case TecCtl::ENQ:
            out.push_back({TecUnitKind::Enq, m_address});
            m_address.clear();
            break;
        case TecCtl::ACK:
            out.push_back({TecUnitKind::Ack, {}});
            m_address.clear();
            break;
        case TecCtl::NAK:
            out.push_back({TecUnitKind::Nak, {}});
            m_address.clear();
            break;
        default:
            m_address = (m_address + c).right(8);
            break;
        }
    }
    return out;
}

// A data frame ("2", "3", "4") announces the length of its data: an ETX
// byte among them (a PLU flag byte of Bold1 and Bold2) is data, not its end.
bool Sl9000Tokenizer::etxInData() const
{
    const int at = int(m_frame.size()) - 1; // the ETX just taken
    if (at < Sl9000Block::HeaderLen)
        return false;
    const char kind = m_frame[7];
    if (kind != '2' && kind != '3' && kind != '4')
        return false;
    const int64_t len = Sl9000Frame::Number(m_frame, 18, 3);
    return len >= 0 && at < Sl9000Block::HeaderLen + len;
}

void Sl9000Tokenizer::Reset()
{
    m_frame.clear();
    m_inFrame = false;
    m_checkNext = false;
}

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

const QString kUnknownError = QStringLiteral("Unknown Error");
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
    Detectors.Clear();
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
    delete m_frameTimer;
    m_frameTimer = clock.CreateTimer(this);
    connect(m_frameTimer, &ClockTimer::timeout, this, &TdmCommTecSL9000::onFrameTimeout);
    SetTimerInterval(Sl9000Timing::kBlockMs);
}

void TdmCommTecSL9000::Start()
{
    tEcr* model = SessionMachine ? SessionMachine->GetEcr() : nullptr;
    try {
        m_logonPrg = CreateEcrPrg(LogonClass(), model);
    } catch (const std::exception& e) {
        AddProgressMsg(ExceptionMessage(e), true);
        PostResult(false);
        return;
    }
    ReceivePrg(m_logonPrg.get());
}

void TdmCommTecSL9000::ReceivePrg(tEcrPrg* program)
{
    Program = program;
    if (program)
        program->SetOpt(0, 0);
    StartStep(CommAction::Receive, [this] { GetPrgStep(); });
}

void TdmCommTecSL9000::SendPrg(tEcrPrg* program)
{
    Program = program;
    if (program)
        program->SetOpt(0, 1);
    StartStep(CommAction::Send, [this] { SndPrgStep(); });
}

void TdmCommTecSL9000::PollRpt(tEcrRpt* report)
{
    Report = report;
    StartStep(CommAction::Poll, [this] { ReadRptStep(); });
}

void TdmCommTecSL9000::Cancel()
{
    TdmCommBase::Cancel();
    Detectors.Clear();
    if (m_frameTimer)
        m_frameTimer->Stop();
    m_tokenizer.Reset();
    m_held.clear();
}

void TdmCommTecSL9000::EndTransfer()
{
    off({SD::adpBlk, SD::adpEot, SD::adpNak, SD::adpAck});
    m_frameTimer->Stop();
    m_sendFile.reset();
}

void TdmCommTecSL9000::LineLost(const QString& reason)
{
    if (CurrentAction() != CommAction::None) {
        m_tokenizer.Reset();
        m_held.clear();
    }
    TdmCommBase::LineLost(reason);
}

QByteArray TdmCommTecSL9000::NakSequence() const
{
    return QByteArray(1, TecCtl::NAK);
}

void TdmCommTecSL9000::ListenAfterNak()
{
    on({SD::adpEot, SD::adpBlk});
}

void TdmCommTecSL9000::on(std::initializer_list<TecDetector> ds)
{
    for (TecDetector d : ds)
        Detectors.Enable(d);
}

void TdmCommTecSL9000::off(std::initializer_list<TecDetector> ds)
{
    for (TecDetector d : ds)
        Detectors.Disable(d);
}

// ---- line units --------------------------------------------------------------------

void TdmCommTecSL9000::LineBytes(const QByteArray& bytes)
{
    for (Sl9000Unit& u : m_tokenizer.Feed(bytes))
        m_held.push_back(std::move(u));
    if (m_tokenizer.InFrame()) {
        if (!m_frameTimer->IsActive())
            m_frameTimer->Start(TickClock::Ticks(Sl9000Timing::kFrameTicks));
    } else {
        m_frameTimer->Stop();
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

void TdmCommTecSL9000::onFrameTimeout()
{
    AddProgress(QStringLiteral("Timed out waiting for block to finish. ") + QStringLiteral("Sl9000Tokenizer"));
    AddPortLog(QStringLiteral("Block_Time_Out"));
    m_tokenizer.Reset();
}

// ---- what the steps send ------------------------------------------------------------

void TdmCommTecSL9000::select()
{
    TimerOn();
    on({SD::adpAck});
    Send(Sl9000Frame::Select());
}

void TdmCommTecSL9000::poll()
{
    TimerOn();
    on({SD::adpBlk, SD::adpEot});
    Send(Sl9000Frame::Poll());
}

void TdmCommTecSL9000::sendAck()
{
    TimerOn();
    on({SD::adpEot});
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
    StepBegin();
    off({SD::adpAck, SD::adpNak, SD::adpEot});
}

// Every step that acted on its event keeps it as LastMsg; a step that leaves
// PollDone or PollFailed completes the action.
void TdmCommTecSL9000::stepEnd(bool acted, PollMsg event)
{
    if (acted)
        LastMsg = event;
    if (StepState == PollDone || StepState == PollFailed)
        complete();
}

void TdmCommTecSL9000::complete()
{
    CompleteAction(StepState == PollDone);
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
    AddProgressMsg(kUnknownError, true);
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

// Receive a program (report false) or poll a report: one table, the rows in
// which the two differ tell them apart. Answers whether the event was acted on.
bool TdmCommTecSL9000::getPrg(bool report)
{
    const PollMsg msg = StepMsg;
    switch (StepState) {
    case PollInit:
        if (msg == InitMsg) {
            if (!TakeTransferTypes())
                return true;
            newStage(nullptr);
            if (report) {
                AddProgressMsg(QStringLiteral("Reading Report ") + Report->RptName(), true);
                AddPortLog(QStringLiteral("Reading_Report_") + Report->RptName());
            } else {
                AddProgressMsg(QStringLiteral("Saving Program ") + Program->PrgName(), true);
                AddPortLog(QStringLiteral("Saving_Program_") + Program->PrgName());
            }
        }
        if (report)
            on({SD::adpEot});
        select();
        StepState = PollSntSelct;
        return true;

    case PollSntSelct:
        if (msg == GotAck) {
            newStage("A");
            on({SD::adpAck, SD::adpEot});
            sendCommand(report ? rptJob() : prgJob());
            StepState = PollSntCmnd;
            return true;
        }
        if (msg == TimeOut || (report && msg == GotEot)) {
            AppendProgress(EventLetter(msg));
            retrySelect(report);
            return true;
        }
        return false;

    case PollSntCmnd:
        switch (msg) {
        case GotAck:
            newStage("A");
            m_stored = 0;
            m_lastStored.clear();
            poll();
            StepState = PollNextBlk;
            return true;
        case GotEot:
            newStage("e");
            on({SD::adpAck, SD::adpEot});
            sendCommand(report ? rptJob() : prgJob());
            return true;
        case TimeOut:
            if (m_tokenizer.PendingBytes() > 0) {
                AppendProgress(QStringLiteral("G"));
                SendNak(TickClock::Ticks(Sl9000Timing::kNakPauseTicks));
                return true;
            }
            AppendProgress(QStringLiteral("T"));
            if (!RetryOrFail())
                return true;
            PauseTicks(Sl9000Timing::kRetryTicks);
            TimerOn();
            on({SD::adpAck, SD::adpEot});
            Send(Sl9000Frame::Poll());
            return true;
        default: return false;
        }

    case PollNextBlk:
        switch (msg) {
        case GotBlock: onFrame(report); return true;
        case GotEot:
            if (!pollAfterEot(false))
                StepState = PollFailed;
            return true;
        case BadCrc:
        case CommErr:
            AppendProgress(msg == BadCrc ? QStringLiteral("C") : QStringLiteral("c"));
            if (RetryOrFail())
                SendNak(TickClock::Ticks(Sl9000Timing::kNakPauseTicks));
            return true;
        case GotAck:
            newStage("A");
            poll();
            return true;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (!RetryOrFail())
                return true;
            // After a frame the receive polls for the next; the report asks
            // for the frame again.
            if ((LastMsg == GotBlock) == report) {
                SendNak(TickClock::Ticks(Sl9000Timing::kNakPauseTicks));
            } else {
                PauseTicks(Sl9000Timing::kRetryTicks);
                poll();
            }
            return true;
        default: return false;
        }

    case PollGetStatus:
        switch (msg) {
        case GotEot:
            newStage("e");
            select();
            return true;
        case GotAck:
            newStage("A");
            TimerOn();
            on({SD::adpAck});
            Send(report ? Sl9000Frame::Request(rptJob(), Report->GetOpt(2) == 1, reportRange())
                        : Sl9000Frame::Request(prgJob(), false));
            StepState = PollNextBlk;
            return true;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (!RetryOrFail())
                return true;
            TimerOn();
            on({SD::adpEot, SD::adpBlk});
            Send(Sl9000Frame::Select());
            return true;
        default: return false;
        }

    case PollClearing:
        switch (msg) {
        case GotEot:
            newStage(nullptr);
            select();
            return true;
        case GotAck:
            newStage("A");
            on({SD::adpAck});
            sendCommand("990");
            StepState = PollSntIdEnq;
            return true;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (RetryOrFail())
                select();
            return true;
        default: return false;
        }

    case PollSntIdEnq:
        switch (msg) {
        case GotAck:
            newStage("A");
            poll();
            return true;
        case GotBlock:
            // The reply to "990" is acknowledged, not examined.
            newStage("P");
            sendAck();
            StepState = PollGood;
            return true;
        case GotEot:
            if (!pollAfterEot(true))
                StepState = PollFailed;
            return true;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (!RetryOrFail())
                return true;
            TimerOn();
            on({SD::adpEot});
            Send(Sl9000Frame::Poll());
            return true;
        default: return false;
        }

    case PollGood:
        if (report) {
            saveReport();
            return true;
        }
        switch (msg) {
        case GotEot: return saveProgram();
        case GotBlock:
            StepState = PollNextBlk;
            onFrame(false);
            return true;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (!RetryOrFail())
                return true;
            sendAck();
            return true;
        default: return false;
        }

    default: return false;
    }
}

// ---- the send ---------------------------------------------------------------------------

// The next block of the send file framed in SendFrame; false (and failed)
// when the file ends before its count.
bool TdmCommTecSL9000::nextSendBlock()
{
    QByteArray data;
    if (!ReadSendBlock(m_sendFile.get(), data))
        return false;
    SendFrame = Sl9000Frame::Data(BlockNo, prgJob(), data, BlockNo == SendTotal);
    return true;
}

void TdmCommTecSL9000::sendFrame()
{
    TimerOn();
    on({SD::adpAck, SD::adpNak});
    Send(SendFrame);
}

namespace {
// The text of an error digit of a "G" status reply; empty for digit 1.
QString sl9000StatusText(char digit)
{
    switch (digit) {
    case '1': return {};
    case '2': return QStringLiteral("Over PLU Capacity");
    case '3': return QStringLiteral("Mismatch Data Length");
    case '4': return QStringLiteral("Mismatch Code");
    case '5': return QStringLiteral("Format Error");
    case '6':
    case '7': return QStringLiteral("NC");
    case '8': return QStringLiteral("Data Error");
    default: return QStringLiteral("Reply to 890 Command - Unkown Error");
    }
}
} // namespace

// The status reply to "890".
void TdmCommTecSL9000::statusReply()
{
    Program->SetOpt(1, 0);
    const char kind = Sl9000Frame::Kind(Buf);
    if (kind == 'F') {
        StepState = PollGood;
        return;
    }
    if (kind != 'G') {
        AddProgressMsg(kUnknownError, true);
        StepState = PollFailed;
        return;
    }
    const char digit = Buf.size() > 16 ? Buf[16] : '\0';
    stoppedOn(digit, Sl9000Frame::Number(Buf, 17, 4), Sl9000Frame::Number(Buf, 21, 6));
}

void TdmCommTecSL9000::stoppedOn(char digit, int64_t dept, int64_t plu)
{
    const QString text = sl9000StatusText(digit);
    if (!text.isEmpty())
        AddProgressMsg(text, true);
    AddProgressMsg(QStringLiteral("Stopped on PLU %1").arg(qMax<int64_t>(plu, 0)), true);
    const auto* scale = dynamic_cast<const ISl9000Program*>(Program);
    if (digit == '1' && scale && scale->PluDeleteQueue()) {
        deleteQueueStop(dept, plu);
        return;
    }
    StepState = PollFailed;
}

// The scale stopped on an entry of the PLU delete queue: the entries before
// it went, the stopped one was refused. Both leave the queue; the rest is
// tried again by the session's retry.
void TdmCommTecSL9000::deleteQueueStop(int64_t dept, int64_t plu)
{
    AddProgressMsg(QStringLiteral("Removing Sent PLUs and Bad PLUs from Send"), true);
    tEcrPrg* queue = tEcr::FindPrgByClass(SessionMachine->GetEcr(), Program->ClassName());
    if (!queue)
        queue = Program;
    TableCursor& t = queue->OpenPrgTable();
    t.First();
    while (!t.Eof()) {
        const int64_t rowPlu = t.FieldByName(QStringLiteral("PLU_Number")).AsInteger();
        const int64_t rowDept = t.FieldByName(QStringLiteral("Dept_Number")).AsInteger();
        if (!(rowPlu < plu || (rowPlu == plu && rowDept <= dept)))
            break;
        const int before = t.RecordCount();
        t.Delete();
        if (t.RecordCount() == before)
            t.Next();
    }
    const bool remaining = t.RecordCount() > 0;
    t.Close();
    if (remaining) {
        AddProgressMsg(QStringLiteral("Trying remaining PLUs"), true);
        Program->SetOpt(1, 1);
        StepState = PollFailed;
        return;
    }
    AddProgressMsg(QStringLiteral("No PLUs remaining to attempt to delete"), true);
    StepState = PollGood;
}

// Send a program. Answers whether the event was acted on.
bool TdmCommTecSL9000::sndPrg()
{
    const PollMsg msg = StepMsg;
    switch (StepState) {
    case PollInit:
        if (msg == InitMsg) {
            if (!TakeTransferTypes())
                return true;
            Program->WriteSendFile(WorkFilePath(), true);
            m_sendFile = std::make_unique<BlockFileReader>(WorkFilePath());
            SendTotal = m_sendFile->Count();
            AddPortLog(QStringLiteral("Sending_%1_blocks.").arg(SendTotal));
            if (SendTotal == 0) {
                AddProgressMsg(QStringLiteral("No Data for: ") + Program->PrgName(), true);
                // Nothing was sent, so nothing is left to try again: a
                // program that chains to itself while option 1 is set stops.
                Program->SetOpt(1, 0);
                StepState = PollDone;
                return true;
            }
            Retries = 0;
            BlockNo = 0;
            AddProgressMsg(QStringLiteral("Sending Program ") + Program->PrgName(), true);
            AddPortLog(QStringLiteral("Sending_Program_") + Program->PrgName());
        }
        select();
        StepState = PollSntSelct;
        return true;

    case PollSntSelct:
        if (msg == GotAck) {
            newStage("A");
            on({SD::adpAck});
            sendCommand(prgJob());
            StepState = PollSendCmnd;
            return true;
        }
        if (msg == TimeOut) {
            AppendProgress(QStringLiteral("T"));
            if (!RetryOrFail())
                return true;
            StepState = PollInit;
            return sndPrg();
        }
        return false;

    case PollSendCmnd:
        if (msg == GotAck) {
            newStage("A");
            poll();
            StepState = PollSntCmnd;
            return true;
        }
        if (msg == TimeOut) {
            AppendProgress(QStringLiteral("T"));
            if (RetryOrFail()) {
                on({SD::adpAck});
                sendCommand(prgJob());
            }
            return true;
        }
        return false;

    case PollSntCmnd:
        switch (msg) {
        case GotBlock:
            newStage("P");
            if (Sl9000Frame::Kind(Buf) == 'C') {
                sendAck();
                StepState = PollSntIdEnq;
            } else if (!busy(Buf)) {
                AddProgressMsg(kUnknownError, true);
                StepState = PollFailed;
            }
            return true;
        case GotEot:
            if (!pollAfterEot(false))
                StepState = PollFailed;
            return true;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (RetryOrFail())
                poll();
            return true;
        default: return false;
        }

    case PollSntIdEnq:
        if (msg == GotEot) {
            newStage("e");
            select();
            StepState = PollSndFrstBlk;
            return true;
        }
        if (msg == TimeOut) {
            AppendProgress(QStringLiteral("T"));
            if (RetryOrFail())
                sendAck();
            return true;
        }
        return false;

    case PollSndFrstBlk:
    case PollSndNxtBlk:
        switch (msg) {
        case GotAck:
            newStage(StepState == PollSndFrstBlk ? "A" : nullptr);
            ++BlockNo;
            if (StepState == PollSndNxtBlk && BlockNo > SendTotal) {
                on({SD::adpAck});
                sendCommand("890");
                StepState = PollGetStatus;
                return true;
            }
            if (!nextSendBlock())
                return true;
            sendFrame();
            StepState = PollNextBlk;
            return true;
        case GotEot:
            // The scale answered the select or poll of a retry with EOT: it
            // takes no frame now, and nothing else will come.
            AppendProgress(QStringLiteral("e"));
            StepState = PollFailed;
            return true;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (!RetryOrFail())
                return true;
            TimerOn();
            on({SD::adpEot});
            Send(StepState == PollSndFrstBlk ? Sl9000Frame::Poll() : Sl9000Frame::Select());
            return true;
        default: return false;
        }

    case PollNextBlk:
        switch (msg) {
        case GotAck:
            newStage("A");
            select();
            StepState = PollSndNxtBlk;
            return true;
        case GotNak:
        case TimeOut:
            AppendProgress(EventLetter(msg));
            if (RetryOrFail(msg == GotNak ? 5 : 4))
                sendFrame();
            return true;
        default: return false;
        }

    case PollGetStatus:
        switch (msg) {
        case GotAck:
            newStage("A");
            poll();
            return true;
        case GotBlock:
            newStage("P");
            sendAck();
            statusReply();
            return true;
        case GotEot:
            // A send is good only with its status.
            if (!pollAfterEot(false)) {
                AddProgressMsg(QStringLiteral("No status reply to 890 Command"), true);
                StepState = PollFailed;
            }
            return true;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (RetryOrFail())
                poll();
            return true;
        default: return false;
        }

    case PollGood:
        StepState = PollDone;
        return true;

    default: return false;
    }
}
