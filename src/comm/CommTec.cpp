#include "CommTec.h"

#include "EcrCatalogue.h"
#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "TableCursor.h"
#include "TecTransfer.h"

#include <bit>

using TD = TecDetector;

namespace {

// A command is sent at most this often without being acknowledged.
constexpr int kMaxCommandTries = 5;
// Block time-out of a block that has begun: 4000 ticks.
constexpr int kBlockTimeoutTicks = 4000;

QByteArray be16(int32_t v)
{
    QByteArray b(2, '\0');
    b[0] = char((v >> 8) & 0xFF);
    b[1] = char(v & 0xFF);
    return b;
}

// value as count bytes of packed BCD, most significant first; 0 or less gives zeros.
QByteArray bcd(int64_t value, int count)
{
    TEcrBlockBuf buf;
    if (value > 0)
        PackBcd(buf, 0, uint8_t(count), false, value);
    return buf.Left(count);
}

// Why a type cannot be transferred: the catalogue's own refusal for a type
// that is not built yet.
QString notTransferable(const TObject* type, const QString& name, const char* kind)
{
    if (const auto* unbuilt = dynamic_cast<const IUnbuiltType*>(type)) {
        const QString why = unbuilt->NotAvailable();
        if (!why.isEmpty())
            return why;
    }
    return QStringLiteral("%1 is not a TEC %2 type").arg(name, QLatin1String(kind));
}

// A declared type whose layout is not built yet.
bool tecTypeUnbuilt(const TObject* type)
{
    const auto* u = dynamic_cast<const IUnbuiltType*>(type);
    return u && !u->NotAvailable().isEmpty();
}

// The letter a retried step appends for the event that made it retry.
QString eventLetter(PollMsg msg, QChar eot)
{
    switch (msg) {
    case GotEot: return QString(eot);
    case GotAck1: return QStringLiteral("A");
    case GotAck0: return QStringLiteral("a");
    case GotNak: return QStringLiteral("N");
    case TimeOut: return QStringLiteral("T");
    default: return {};
    }
}

} // namespace

TdmCommTec::TdmCommTec(QObject* parent) : TdmCommBase(parent) {}

TdmCommTec::~TdmCommTec() = default;

void TdmCommTec::Create(tMachine& machine, SerialLine& port, TickClock& clock, int slot, QObject* ownerWindow,
                        ICommProgress& progress)
{
    TdmCommBase::Create(machine, port, clock, slot, ownerWindow, progress);
    Detectors.Clear();
    m_tokenizer.Reset();
    m_held.clear();
    delete m_blockTimer;
    m_blockTimer = clock.CreateTimer(this);
    connect(m_blockTimer, &ClockTimer::timeout, this, &TdmCommTec::onBlockTimeout);
}

QString TdmCommTec::modelName() const
{
    const tEcr* model = SessionMachine ? SessionMachine->GetEcr() : nullptr;
    return model ? model->ModelName() : QString();
}

bool TdmCommTec::Is1350() const
{
    return modelName() == QLatin1String("1350");
}

QByteArray TdmCommTec::Frame(const QByteArray& payload) const
{
    return TecFrame::Encode(payload, Is1350() ? TecCheck::Zero : TecCheck::Xor);
}

// ---- the actions ------------------------------------------------------------

void TdmCommTec::Start()
{
    tEcr* model = SessionMachine ? SessionMachine->GetEcr() : nullptr;
    const QString cls = Is1350() ? QStringLiteral("tEcrPrgTec1350Default") : QStringLiteral("tEcrPrgTecDefault");
    try {
        m_logonPrg = CreateEcrPrg(cls, model);
    } catch (const std::exception& e) {
        AddProgressMsg(ExceptionMessage(e), true);
        PostResult(false);
        return;
    }
    ReceivePrg(m_logonPrg.get());
}

void TdmCommTec::ReceivePrg(tEcrPrg* program)
{
    Program = program;
    m_action = Action::Receive;
    StartStep([this] { GetPrgStep(); });
}

void TdmCommTec::SendPrg(tEcrPrg* program)
{
    TermBlockNo = 0;
    Program = program;
    m_action = Action::Send;
    StartStep([this] { SndPrgStep(); });
}

void TdmCommTec::PollRpt(tEcrRpt* report)
{
    Report = report;
    m_action = Action::Poll;
    StartStep([this] { ReadRptStep(); });
}

void TdmCommTec::Cancel()
{
    TdmCommBase::Cancel();
    Detectors.Clear();
    if (m_blockTimer)
        m_blockTimer->Stop();
    m_held.clear();
}

// The type of the action must be one the driver can transfer; otherwise the
// action fails at once with the reason.
bool TdmCommTec::startTransfer()
{
    m_cmdTries = 0;
    m_haveBlock = false;
    m_fileStarted = false;
    m_lastReal = InitMsg;
    QString why;
    if (m_action == Action::Poll) {
        m_tecRpt = dynamic_cast<ITecReport*>(Report);
        if (!m_tecRpt || tecTypeUnbuilt(Report))
            why = Report ? notTransferable(Report, Report->RptName(), "report") : QStringLiteral("No report to poll");
    } else {
        m_tecPrg = dynamic_cast<ITecProgram*>(Program);
        if (!m_tecPrg || tecTypeUnbuilt(Program))
            why = Program ? notTransferable(Program, Program->PrgName(), "program")
                          : QStringLiteral("No program to transfer");
    }
    if (why.isEmpty())
        return true;
    AddProgressMsg(why, true);
    StepState = PollFailed;
    return false;
}

// ---- line units ---------------------------------------------------------------

void TdmCommTec::LineBytes(const QByteArray& bytes)
{
    for (TecUnit& u : m_tokenizer.Feed(bytes))
        m_held.push_back(std::move(u));
    // The bytes of a block still arriving keep the wait for it alive.
    if (m_tokenizer.InFrame())
        KeepTimerAlive();
    deliver();
}

void TdmCommTec::OutputDone()
{
    deliver();
}

// Units are handed to the step only once its own bytes have gone out.
void TdmCommTec::deliver()
{
    while (!m_held.empty() && !Sending()) {
        const TecUnit u = std::move(m_held.front());
        m_held.pop_front();
        handleUnit(u);
    }
}

void TdmCommTec::handleUnit(const TecUnit& u)
{
    if (!Detectors.Accepts(u))
        return;
    switch (u.kind) {
    case TecUnitKind::FrameStart:
        m_blockTimer->Start(TickClock::Ticks(kBlockTimeoutTicks));
        return;
    case TecUnitKind::Frame:
        m_blockTimer->Stop();
        Buf = u.bytes;
        return FireEvent(GotBlock);
    case TecUnitKind::BadFrame:
        // A bad check byte, or a block too long for the buffer.
        m_blockTimer->Stop();
        if (ActionRunning())
            AppendProgress(QStringLiteral("C"));
        return FireEvent(BadCrc);
    case TecUnitKind::Eot: return FireEvent(GotEot);
    case TecUnitKind::Enq: return FireEvent(GotEnq);
    case TecUnitKind::Ack: return FireEvent(GotAck);
    case TecUnitKind::Ack0: return FireEvent(GotAck0);
    case TecUnitKind::Ack1: return FireEvent(GotAck1);
    case TecUnitKind::Nak: return FireEvent(GotNak);
    }
}

void TdmCommTec::onBlockTimeout()
{
    AddProgress(QStringLiteral("Timed out waiting for block to finish.") + TecDetectorName(TD::adpBlk));
    AddPortLog(QStringLiteral("Block_Time_Out"));
    m_tokenizer.Reset();
}

void TdmCommTec::LineLost(const QString& reason)
{
    if (m_action == Action::None)
        return;
    AddProgressMsg(QStringLiteral("Line Dropped: ") + reason, true);
    DropOutput();
    m_held.clear();
    StepState = PollFailed;
    endOfStep();
}

void TdmCommTec::StepError(const QString& message)
{
    AddProgressMsg(message, true);
    DropOutput();
    StepState = PollFailed;
    endOfStep();
}

// ---- sequences and detectors ------------------------------------------------------

void TdmCommTec::select()
{
    Send(TecSeq::Eot());
    PauseTicks(10);
    Send(TecSeq::Select());
}

void TdmCommTec::poll()
{
    Send(TecSeq::Poll());
}

void TdmCommTec::sendAck0()
{
    Send(TecSeq::Ack0());
}

void TdmCommTec::sendNak()
{
    ++NakCount;
    if (NakCount >= 5) {
        StepState = PollFailed;
        return;
    }
    PauseMs(2000);
    Send(TecSeq::DleNak());
    TimerOn();
    on({TD::adpEot, TD::adpBlk, TD::adpNak});
    StepMsg = SentNak;
}

// Part of an answer came and no more: what came is refused.
bool TdmCommTec::nakBytesWaiting()
{
    if (m_tokenizer.PendingBytes() == 0)
        return false;
    AppendProgress(QStringLiteral("G"));
    sendNak();
    return true;
}

// The answers to a select and a command.
void TdmCommTec::onSelectAnswers()
{
    on({TD::adpAck0, TD::adpAck1, TD::adpNak, TD::adpEot});
}

// A bad block or a line error ("c"): while retries are left, refused.
void TdmCommTec::refuseBlock(std::initializer_list<TecDetector> ds)
{
    if (StepMsg == CommErr)
        AppendProgress(QStringLiteral("c"));
    TimerOn();
    if (retryOrFail()) {
        on(ds);
        sendNak();
    }
}

// The letter of the event, then, while retries are left, the step again
// from its select.
void TdmCommTec::retrySelect()
{
    AppendProgress(eventLetter(StepMsg, QLatin1Char('e')));
    if (retryOrFail())
        selectAgain();
}

// The step starts again with a select (the event stays the one handled).
void TdmCommTec::selectAgain()
{
    StepState = PollInit;
    switch (m_action) {
    case Action::Receive: return getPrg();
    case Action::Send: return sndPrg();
    case Action::Poll: return readRpt();
    case Action::None: return;
    }
}

void TdmCommTec::on(std::initializer_list<TecDetector> ds)
{
    for (TecDetector d : ds)
        Detectors.Enable(d);
}

void TdmCommTec::off(std::initializer_list<TecDetector> ds)
{
    for (TecDetector d : ds)
        Detectors.Disable(d);
}

bool TdmCommTec::retryOrFail()
{
    if (Retries > 3) {
        StepState = PollFailed;
        return false;
    }
    ++Retries;
    return true;
}

bool TdmCommTec::commandTry()
{
    if (++m_cmdTries > kMaxCommandTries) {
        StepState = PollFailed;
        return false;
    }
    return true;
}

// ---- commands and data blocks ----------------------------------------------

QByteArray TdmCommTec::prgCode() const
{
    return m_tecPrg ? BytesFromStr(m_tecPrg->GetTecPrgCode()) : QByteArray();
}

QByteArray TdmCommTec::BuildCommandBlock(int len, char kind, bool send, uint8_t flag, const QByteArray& code)
{
    QByteArray p("\x01\xF0", 2);
    p += send ? '@' : '0';
    switch (kind) {
    case '4':
        TermBlockNo = 0;
        p += be16(0);
        break;
    case '6':
        p += be16(TermBlockNo);
        ++TermBlockNo;
        break;
    case '3': p += be16(ClearPass ? 0 : BlockNo); break;
    default: p += be16(0); break;
    }
    p += char(len);
    p += kind == '6' ? '4' : kind;
    p += code;
    if (kind == 'D')
        p += code == "G7" ? 'D' : '8';
    else
        p += send ? '7' : '8';
    p += QByteArray("O\x00\x01\x00\x00\x00", 6);
    p += char(flag);

    uint8_t status = 0;
    bool final = false;
    if (kind == '3') {
        if (len == 52)
            status = Report && Report->GetOpt(4) == 2 ? 0x00 : 0x10;
        else
            status = ClearPass ? 0x02 : 0x01;
    } else if (kind == '6') {
        status = 0x01;
    } else {
        final = BlockNo == SendTotal;
        status = final ? 0x02 : 0x00;
    }
    FinalSent = final;
    p += char(status);
    p += QByteArray(kind == '4' || kind == '6' ? 1 : 10, '\0');

    const bool longRequest = kind == '3' && len == 52;
    if (longRequest && Report) {
        p += bcd(Report->OptNums[1], 7);
        p += bcd(Report->OptNums[2], 7);
    }
    if (send && kind == '4')
        p += terminalFlags();
    if (longRequest)
        p += registerFlags();
    return p;
}

QByteArray TdmCommTec::Build1350CommandBlock(char kind, bool send, const QByteArray& code)
{
    QByteArray p("\x01\xF0", 2);
    p += send ? '@' : '0';
    p += QByteArray("\x00\x00", 2);
    p += char(kind == '3' ? 0x21 : 0x11);
    if (kind == 'D') {
        if (code == "L")
            p += QByteArray("0\x05\x10", 3);
        else if (code == "P")
            p += QByteArray("0\x01\x17", 3);
        else
            p += '0' + code;
    } else if (send) {
        p += QByteArray("@\x01", 2) + code;
    } else if (kind == '3') {
        p += '0' + code;
    } else {
        p += QByteArray("0\x11", 2) + code;
    }
    p += QByteArray("\x16\x00\x00", 3);
    p += char(send || kind == '3' || kind == 'D' ? 0x00 : 0x01);
    FinalSent = BlockNo == SendTotal;
    p += char(FinalSent ? 0x00 : kind == '3' && !FullRequest ? 0x02 : 0x00);
    p += QByteArray(9, '\0');
    if (kind == '3') {
        if (Report && Report->OptNums[0] == 1) {
            p += QByteArray(2, '\0') + bcd(Report->OptNums[1], 2);
            p += QByteArray(2, '\0') + bcd(Report->OptNums[2], 2);
        } else {
            p += QByteArray(8, '\0');
        }
    }
    if (kind != 'D') {
        p += QByteArray(7, '\0');
        const bool clerk = kind == '3' && Report && Report->ClassName() == QLatin1String("tEcrRptTec1350Clerk");
        p += char(clerk ? Report->OptNums[1] & 0xFF : 0);
    }
    return p;
}

QByteArray TdmCommTec::receiveCommand()
{
    return Is1350() ? Build1350CommandBlock('4', false, prgCode()) : BuildCommandBlock(13, '4', false, 0x01, prgCode());
}

QByteArray TdmCommTec::sendCommand(char kind)
{
    return Is1350() ? Build1350CommandBlock(kind, true, prgCode()) : BuildCommandBlock(29, kind, true, 0x00, prgCode());
}

QByteArray TdmCommTec::requestCommand()
{
    const QByteArray code = BytesFromStr(m_tecRpt->RequestLetter() + m_tecRpt->GetTecRptCode());
    return Is1350() ? Build1350CommandBlock('3', false, code)
                    : BuildCommandBlock(FullRequest ? 52 : 22, '3', false, 0x00, code);
}

QByteArray TdmCommTec::preamble(const QByteArray& code)
{
    return Is1350() ? Build1350CommandBlock('D', false, code) : BuildCommandBlock(22, 'D', false, 0x00, code);
}

// "@", then one byte per terminal 2 to 16: "@" for an in-line terminal.
QByteArray TdmCommTec::terminalFlags() const
{
    QByteArray f(16, '\0');
    f[0] = '@';
    for (int i = 0; i < m_inLine.size() && i < 15; ++i)
        if (m_inLine[i])
            f[i + 1] = '@';
    return f;
}

// One byte per register 1 to 16: "@" when bit n of option 7 is set.
QByteArray TdmCommTec::registerFlags() const
{
    QByteArray f(16, '\0');
    const int32_t regs = Report ? Report->GetOpt(7) : 0;
    for (int n = 1; n <= 16; ++n)
        if (regs & (1 << n))
            f[n - 1] = '@';
    return f;
}

// The in-line terminals of the models that have them, from rows 2 to 16 of
// the terminal connection program.
void TdmCommTec::readTerminals()
{
    m_inLine.clear();
    Targets = 0;
    const QString model = modelName();
    if (model != QLatin1String("Fs2600") && model != QLatin1String("Fs1650") && model != QLatin1String("Ma1650"))
        return;
    tEcrPrg* terms = tEcr::FindPrgByClass(SessionMachine->GetEcr(), QStringLiteral("tEcrPrgTecTermConct"));
    if (!terms)
        return;
    TableCursor& t = terms->OpenPrgTable();
    int row = 1;
    for (t.First(); !t.Eof() && row <= 16; t.Next(), ++row)
        if (row >= 2)
            m_inLine << t.FieldByName(QStringLiteral("InLine Add")).AsBoolean();
    t.Close();
    Targets = int32_t(m_inLine.count(true));
}

QByteArray TdmCommTec::BuildDataBlock(const QByteArray& data)
{
    const bool first = BlockNo == 1;
    const bool last = BlockNo == SendTotal;
    const int recSize = Program ? Program->PrgRecSize() : 0;
    const int recs = recSize > 0 ? int(data.size() / recSize) : 0;
    QByteArray p("\x01\xF0" "A", 3);
    ++TermBlockNo;
    if (Is1350()) {
        p += be16(BlockNo);
        p += char((data.size() + (first ? 25 : 17)) & 0xFF);
        p += QByteArray("@\x01", 2) + prgCode();
        p += char(SendTotal == 1 ? 0x16 : first ? 0x12 : last ? 0x14 : 0x10);
        p += '\0';
        p += QByteArray("\x00\x00\x10\x00", 4);
        p += be16(recs);
        p += QByteArray(first ? 14 : 6, '\0');
        return p + data;
    }
    p += be16(BlockNo - 1);
    p += char((data.size() + (first ? 37 : 15)) & 0xFF);
    p += '4' + prgCode() + '7';
    p += first ? (SendTotal == 1 ? 'O' : 'S') : (last ? 'E' : 'M');
    p += QByteArray("\x00\x01\x00\x00\x00\x00\x10\x00", 8);
    if (first) {
        p += terminalFlags();
        p += '\0';
        p += char(recs & 0xFF);
        p += QByteArray(4, '\0');
        p += be16(m_tecPrg ? m_tecPrg->PrgRecordCount() : 0);
    } else {
        p += be16(recs);
    }
    return p + data;
}

bool TdmCommTec::nextSendBlock()
{
    QByteArray data;
    if (!m_sendFile || !m_sendFile->ReadBlock(data))
        return false;
    SendFrame = Frame(BuildDataBlock(data));
    m_blockAcked = false;
    return true;
}

// ---- the step handlers ---------------------------------------------------------

QString TdmCommTec::stepPrefix() const
{
    switch (m_action) {
    case Action::Receive: return QStringLiteral("GetPrg");
    case Action::Send: return QStringLiteral("SndPrg");
    case Action::Poll: return QStringLiteral("ReadRpt");
    case Action::None: break;
    }
    return {};
}

void TdmCommTec::stepBegin()
{
    TimerOff();
    AddPortLog(stepPrefix() + QLatin1Char('-') + PollStateName(StepState) + QStringLiteral("-Msg_") +
               PollMsgName(StepMsg));
}

void TdmCommTec::stepEnd()
{
    LastMsg = StepMsg;
    endOfStep();
}

void TdmCommTec::GetPrgStep()
{
    stepBegin();
    getPrg();
    stepEnd();
}

void TdmCommTec::SndPrgStep()
{
    stepBegin();
    off({TD::adpAck});
    sndPrg();
    stepEnd();
}

void TdmCommTec::ReadRptStep()
{
    stepBegin();
    readRpt();
    stepEnd();
}

// The end of every step: a finished action turns everything off, stamps a
// sent program, goes on with the program it names next, or tells the session.
void TdmCommTec::endOfStep()
{
    if (StepState == PollCanceled)
        StepState = PollFailed;
    if (StepState != PollDone && StepState != PollFailed)
        return;
    const bool ok = StepState == PollDone;
    const Action action = m_action;
    if (!ok)
        AppendProgress(QStringLiteral("F"));
    else if (action == Action::Send)
        AppendProgress(QStringLiteral("E"));
    Detectors.Clear();
    TimerOff();
    m_blockTimer->Stop();
    m_sendFile.reset();
    if (!ok) {
        DropOutput(); // a pause before a retry that will not come
        DiscardWorkFile();
    }
    if (action == Action::Send && m_tecPrg) {
        if (ok)
            m_tecPrg->MarkSent();
        m_tecPrg->SendEnded(ok);
    }
    if (ok && (action == Action::Receive || action == Action::Send) && Program) {
        if (const TClassRef next = Program->NextPrgToSend()) {
            if (tEcrPrg* nextPrg = tEcr::FindPrgByClass(SessionMachine->GetEcr(), next->ClassName())) {
                if (action == Action::Receive)
                    ReceivePrg(nextPrg);
                else
                    SendPrg(nextPrg);
                return;
            }
        }
    }
    const QString prefix = stepPrefix();
    m_action = Action::None;
    ResetHandler();
    PostResult(ok);
    const QString done = action == Action::Send ? QStringLiteral("Complt-") : QStringLiteral("Cmplt-");
    AddPortLog(prefix + done + PollStateName(StepState));
}

// Receive a program.
void TdmCommTec::getPrg()
{
    switch (StepState) {
    case PollInit:
        if (StepMsg == InitMsg) {
            if (!startTransfer())
                return;
            NakCount = Retries = 0;
            AddProgressMsg(QStringLiteral("Saving Program ") + Program->PrgName(), true);
            AddPortLog(QStringLiteral("Saving_Program_") + Program->PrgName());
        }
        SetTimerInterval(2000);
        TimerOn();
        onSelectAnswers();
        select();
        StepState = PollSntSelct;
        return;

    case PollSntSelct:
        switch (StepMsg) {
        case GotAck0:
            AppendProgress(QStringLiteral("a"));
            onSelectAnswers();
            TimerOn();
            if (!commandTry())
                return;
            Send(Frame(receiveCommand()));
            Retries = 0;
            StepState = PollSntCmnd;
            return;
        case GotEot:
        case GotAck1:
        case GotNak:
        case TimeOut:
            PauseTicks(15);
            retrySelect();
            return;
        default: return;
        }

    case PollSntCmnd:
        switch (StepMsg) {
        case GotAck1:
            AppendProgress(QStringLiteral("A"));
            m_cmdTries = 0;
            on({TD::adpEot, TD::adpBlk, TD::adpEnq});
            off({TD::adpNak});
            TimerOn();
            Send(TecSeq::Eot());
            PauseTicks(2);
            poll();
            Retries = 0;
            m_fileStarted = false;
            m_haveBlock = false;
            StepState = PollNextBlk;
            return;
        case GotAck0:
            AppendProgress(QStringLiteral("E"));
            if (!retryOrFail())
                return;
            if (LastMsg == TimeOut) {
                selectAgain();
            } else {
                onSelectAnswers();
                TimerOn();
                poll();
            }
            return;
        case GotNak:
            AppendProgress(QStringLiteral("N"));
            if (retryOrFail()) {
                PauseTicks(15);
                selectAgain();
            }
            return;
        case TimeOut:
            if (nakBytesWaiting())
                return;
            AppendProgress(QStringLiteral("T"));
            if (retryOrFail()) {
                onSelectAnswers();
                TimerOn();
                PauseTicks(15);
                poll();
            }
            return;
        case GotEot:
            AppendProgress(QStringLiteral(" Nothing allocated"));
            StepState = PollFailed;
            return;
        default: return;
        }

    case PollNextBlk:
        switch (StepMsg) {
        case GotBlock:
            AppendProgress(QStringLiteral("P"));
            m_haveBlock = true;
            examineProgramBlock(true);
            return;
        case GotEnq:
            // The register asks whether its block arrived: it is acknowledged
            // again, and not stored a second time.
            AppendProgress(QStringLiteral("Q"));
            PauseTicks(15);
            if (m_haveBlock)
                examineProgramBlock(false);
            else
                TimerOn();
            return;
        case GotEot:
            SetTimerInterval(3000);
            on({TD::adpBlk, TD::adpEnq});
            TimerOn();
            PauseTicks(2);
            poll();
            return;
        case BadCrc:
        case CommErr:
            refuseBlock({TD::adpEot, TD::adpBlk, TD::adpEnq});
            return;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            SetTimerInterval(3000);
            if (!retryOrFail())
                return;
            on({TD::adpEot, TD::adpBlk, TD::adpEnq});
            TimerOn();
            if (LastMsg == GotBlock) {
                PauseTicks(15);
                poll();
            } else {
                sendNak();
            }
            return;
        default: return;
        }

    case PollGood:
        if (StepMsg == GotEot) {
            AppendProgress(QStringLiteral("E"));
            AddProgress(QStringLiteral("Saving Program to Database "));
            UpdateWorkFileCount();
            try {
                Program->SaveFromWorkFile(WorkFilePath());
            } catch (const std::exception& e) {
                AddProgressMsg(ExceptionMessage(e), true);
                StepState = PollFailed;
                return;
            }
            AppendProgress(QStringLiteral("Completed."));
            StepState = PollDone;
        } else if (StepMsg == TimeOut) {
            AppendProgress(QStringLiteral("T"));
            if (retryOrFail()) {
                on({TD::adpEot});
                TimerOn();
                sendAck0();
            }
        }
        return;

    default: return;
    }
}

// A received program block: acknowledged, stored (when store), and its
// status bytes decide whether more blocks follow.
void TdmCommTec::examineProgramBlock(bool store)
{
    SetTimerInterval(2000);
    Retries = NakCount = 0;
    on({TD::adpEot, TD::adpEnq});
    TimerOn();
    const TecUnit block{TecUnitKind::Frame, TecFrameFault::None, Buf};
    if (block.ByteAt(16) == '1') {
        AddProgressMsg(QStringLiteral("Terminal Not Ready, Communications Failing"), true);
        Detectors.Clear();
        StepState = PollFailed;
        return;
    }
    sendAck0();
    const int b11 = block.ByteAt(11), b12 = block.ByteAt(12);
    const auto storeBlock = [&] {
        if (!store)
            return;
        if (m_fileStarted) {
            WriteWorkBlock();
        } else {
            CreateWorkFile();
            m_fileStarted = true;
        }
    };
    if (b12 == 'O' || b11 == '&') {
        if (store) {
            CreateWorkFile();
            m_fileStarted = true;
        }
        StepState = PollGood;
    } else if (b12 == 'E' || b11 == 0x04 || b11 == '$') {
        storeBlock();
        StepState = PollGood;
    } else {
        on({TD::adpBlk});
        storeBlock();
    }
}

// Send a program.
void TdmCommTec::sndPrg()
{
    switch (StepState) {
    case PollInit:
        if (StepMsg == InitMsg) {
            if (!startTransfer())
                return;
            m_tecPrg->BeforeSendPass();
            Program->WriteSendFile(WorkFilePath(), true);
            m_sendFile = std::make_unique<BlockFileReader>(WorkFilePath());
            SendTotal = m_sendFile->Count();
            AddPortLog(QStringLiteral("Sending_%1_blocks.").arg(SendTotal));
            if (SendTotal == 0) {
                AddProgressMsg(QStringLiteral("No Data for: ") + Program->PrgName(), true);
                StepState = PollDone;
                return;
            }
            NakCount = Retries = BlockNo = 0;
            m_blockAcked = true;
            AddProgressMsg(QStringLiteral("Sending Program ") + Program->PrgName(), true);
            AddPortLog(QStringLiteral("Sending_Program_") + Program->PrgName());
            readTerminals();
        }
        SetTimerInterval(2000);
        onSelectAnswers();
        TimerOn();
        select();
        StepState = PollSntSelct;
        return;

    case PollSntSelct:
        switch (StepMsg) {
        case GotAck0:
            AppendProgress(QStringLiteral("a"));
            Retries = 0;
            if (!commandTry())
                return;
            Send(Frame(sendCommand('4')));
            // The command's answer is waited for like every other.
            TimerOn();
            StepState = PollSntCmnd;
            return;
        case GotEot:
        case GotAck1:
        case GotNak:
        case TimeOut:
            retrySelect();
            return;
        default: return;
        }

    case PollSntCmnd:
        switch (StepMsg) {
        case GotAck1:
            AppendProgress(QStringLiteral("A"));
            m_cmdTries = 0;
            Retries = 0;
            SetTimerInterval(3000);
            TimerOn();
            on({TD::adpBlk});
            if (BlockNo != 3 && BlockNo != 4)
                on({TD::adpEot});
            Send(TecSeq::Eot());
            PauseTicks(10);
            poll();
            StepState = PollNextBlk;
            return;
        case GotAck0:
            AppendProgress(QStringLiteral("a"));
            if (!retryOrFail())
                return;
            if (LastMsg == TimeOut) {
                selectAgain();
            } else {
                onSelectAnswers();
                TimerOn();
                Send(TecSeq::Enq());
            }
            return;
        case GotNak:
            AppendProgress(QStringLiteral("N"));
            if (retryOrFail()) {
                selectAgain();
            }
            return;
        case TimeOut:
            if (nakBytesWaiting())
                return;
            AppendProgress(QStringLiteral("T"));
            if (retryOrFail()) {
                onSelectAnswers();
                TimerOn();
                Send(TecSeq::Enq());
            }
            return;
        case GotEot:
            AppendProgress(QStringLiteral(" Nothing allocated"));
            StepState = PollFailed;
            return;
        default: return;
        }

    case PollNextBlk:
        switch (StepMsg) {
        case GotBlock: {
            AppendProgress(QStringLiteral("P"));
            Retries = NakCount = 0;
            SetTimerInterval(2000);
            TimerOn();
            const bool errorMsg = modelName() == QLatin1String("Ma1650") &&
                                  Program->ClassName() == QLatin1String("tEcrPrgTec1650ErrorMsg");
            if (errorMsg)
                off({TD::adpEot});
            else
                on({TD::adpEot});
            sendAck0();
            StepState = BlockNo == SendTotal ? PollCnsldt : PollSndFrstBlk;
            return;
        }
        case GotEot:
            // A register that answers every poll with EOT gives up in time.
            AppendProgress(QStringLiteral("e"));
            if (retryOrFail()) {
                on({TD::adpEot, TD::adpBlk});
                TimerOn();
                PauseTicks(15);
                poll();
            }
            return;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            SetTimerInterval(2000);
            if (retryOrFail()) {
                on({TD::adpEot, TD::adpBlk});
                TimerOn();
                Send(TecSeq::Enq());
            }
            return;
        default: return;
        }

    case PollSndFrstBlk:
        switch (StepMsg) {
        case GotEot:
            AppendProgress(QStringLiteral("e"));
            Retries = 0;
            on({TD::adpAck0});
            TimerOn();
            PauseTicks(15);
            select();
            StepState = PollSntIdEnq;
            return;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (retryOrFail()) {
                on({TD::adpEot});
                TimerOn();
                Send(TecSeq::Enq());
            }
            return;
        default: return;
        }

    case PollSntIdEnq:
        switch (StepMsg) {
        case GotAck0:
            Retries = 0;
            // A block the register never acknowledged is sent again.
            if (m_blockAcked) {
                ++BlockNo;
                if (!nextSendBlock()) {
                    AddProgress(QStringLiteral("Unexpected EOF"));
                    AddPortLog(QStringLiteral("Unexpected_EOF"));
                    StepState = PollCanceled;
                    return;
                }
            }
            on({TD::adpAck1, TD::adpAck0, TD::adpNak});
            TimerOn();
            Send(SendFrame);
            StepState = PollSndNxtBlk;
            return;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            if (retryOrFail()) {
                on({TD::adpAck0});
                TimerOn();
                PauseTicks(15);
                select();
            }
            return;
        default: return;
        }

    case PollSndNxtBlk:
        switch (StepMsg) {
        case GotAck1:
            AppendProgress(QStringLiteral("A"));
            Retries = 0;
            m_blockAcked = true;
            if (BlockNo == SendTotal) {
                on({TD::adpBlk});
                TimerOn();
                Send(TecSeq::Eot());
                PauseTicks(15);
                if (Is1350()) {
                    select();
                    StepState = PollCnsldt;
                } else {
                    poll();
                    StepState = PollNextBlk;
                }
            } else {
                on({TD::adpAck0});
                TimerOn();
                Send(TecSeq::Eot());
                PauseTicks(7);
                select();
                StepState = PollSntIdEnq;
            }
            return;
        case GotAck0:
            AppendProgress(QStringLiteral("a"));
            if (Retries < 4) {
                ++Retries;
                PauseTicks(15);
                on({TD::adpAck1, TD::adpAck0, TD::adpNak});
                TimerOn();
                Send(TecSeq::Enq());
            } else {
                StepState = PollFailed;
            }
            return;
        case GotNak:
            AppendProgress(QStringLiteral("N"));
            if (Retries < 5) {
                ++Retries;
                PauseTicks(6);
                on({TD::adpAck1, TD::adpAck0, TD::adpNak});
                TimerOn();
                Send(SendFrame);
            } else {
                StepState = PollFailed;
            }
            return;
        case TimeOut:
            // Unacknowledged: the block goes again after a new select.
            AppendProgress(QStringLiteral("T"));
            if (retryOrFail()) {
                on({TD::adpAck0});
                TimerOn();
                PauseTicks(15);
                select();
                StepState = PollSntIdEnq;
            }
            return;
        default: return;
        }

    case PollCnsldt:
        switch (StepMsg) {
        case GotEot:
        case TimeOut:
            if (StepMsg == TimeOut) {
                AppendProgress(QStringLiteral("T"));
                if (Retries >= 4) {
                    StepState = PollFailed;
                    return;
                }
                ++Retries;
            }
            if (FinalSent) {
                StepState = PollDone;
                return;
            }
            if (m_tecPrg->AnotherSendPass()) {
                SendPrg(Program);
                return;
            }
            on({TD::adpAck0});
            TimerOn();
            PauseTicks(15);
            select();
            // A time-out counts against the retries; only the register's EOT restarts them.
            if (StepMsg == GotEot)
                Retries = 0;
            return;
        case GotAck0: {
            AppendProgress(QStringLiteral("a"));
            onSelectAnswers();
            TimerOn();
            QByteArray cmd;
            if (Targets < 1) {
                cmd = sendCommand('4');
            } else {
                cmd = sendCommand('6');
                --Targets;
            }
            Retries = 0;
            if (!commandTry())
                return;
            Send(Frame(cmd));
            StepState = PollSntCmnd;
            return;
        }
        case GotAck1:
            AppendProgress(QStringLiteral("A"));
            on({TD::adpEot, TD::adpBlk});
            TimerOn();
            Send(TecSeq::Eot());
            PauseTicks(15);
            poll();
            Retries = 0;
            StepState = PollNextBlk;
            return;
        default: return;
        }

    case PollCanceled:
        StepState = PollFailed;
        return;

    default: return;
    }
}

// Poll a report.
void TdmCommTec::readRpt()
{
    switch (StepState) {
    case PollInit:
        if (StepMsg == InitMsg) {
            if (!startTransfer())
                return;
            NakCount = Retries = 0;
            FullRequest = true;
            ClearPass = false;
            Targets = std::popcount(uint32_t(Report->GetOpt(7)) & 0x1FFFFu);
            AddProgressMsg(QStringLiteral("Reading Report ") + Report->RptName(), true);
            AddPortLog(QStringLiteral("Reading_Report_") + Report->RptName());
        }
        SetTimerInterval(3000);
        TimerOn();
        on({TD::adpAck0});
        FirstOfPart = true;
        BlockNo = PartBlocks = 0;
        select();
        StepState = PollSntSelct;
        return;

    case PollSntSelct:
        switch (StepMsg) {
        case GotAck0:
            on({TD::adpAck1, TD::adpNak});
            TimerOn();
            if (!commandTry())
                return;
            Send(Frame(preamble(Is1350() ? QByteArray("L") : QByteArray("G7"))));
            return;
        case GotAck1:
            AppendProgress(QStringLiteral("A"));
            m_cmdTries = 0;
            on({TD::adpAck0, TD::adpBlk});
            TimerOn();
            Send(TecSeq::Eot());
            PauseTicks(5);
            poll();
            StepState = PollSendCmnd;
            return;
        case GotNak:
        case TimeOut:
            retrySelect();
            return;
        default: return;
        }

    case PollSendCmnd:
        switch (StepMsg) {
        case GotAck0: {
            on({TD::adpAck1, TD::adpNak});
            TimerOn();
            const bool consolidated = Targets == 1 && (Report->GetOpt(7) & 1);
            const QByteArray cmd = consolidated ? preamble("GE") : requestCommand();
            if (!commandTry())
                return;
            Send(Frame(cmd));
            StepState = PollSntCmnd;
            return;
        }
        case GotBlock:
            AppendProgress(QStringLiteral("P"));
            NakCount = 0;
            on({TD::adpEot});
            TimerOn();
            sendAck0();
            return;
        case GotEot:
            PauseTicks(5);
            TimerOn();
            on({TD::adpAck0});
            select();
            return;
        case GotAck1:
            AppendProgress(QStringLiteral("A"));
            StepMsg = TimeOut;
            readRpt();
            return;
        case GotNak:
        case TimeOut:
            AppendProgress(eventLetter(StepMsg, QLatin1Char('e')));
            if (retryOrFail()) {
                StepState = PollSntSelct;
                StepMsg = GotAck1;
                readRpt();
            }
            return;
        default: return;
        }

    case PollSntCmnd:
        switch (StepMsg) {
        case GotAck1: {
            AppendProgress(QStringLiteral("A"));
            m_cmdTries = 0;
            on({TD::adpAck0, TD::adpBlk});
            off({TD::adpNak});
            TimerOn();
            const bool group = modelName() == QLatin1String("Ma1650") &&
                               Report->ClassName() == QLatin1String("tEcrRptTecGroup");
            if (group)
                off({TD::adpEot});
            else
                on({TD::adpEot});
            Send(TecSeq::Eot());
            PauseTicks(10);
            poll();
            m_haveBlock = false;
            m_lastReal = InitMsg;
            StepState = PollNextBlk;
            return;
        }
        case GotEot:
            on({TD::adpAck0});
            TimerOn();
            poll();
            m_haveBlock = false;
            m_lastReal = InitMsg;
            StepState = PollNextBlk;
            return;
        case BadCrc:
        case CommErr:
            refuseBlock({TD::adpEot, TD::adpBlk});
            return;
        case GotAck0:
            AppendProgress(QStringLiteral("a"));
            StepMsg = TimeOut;
            readRpt();
            return;
        case GotNak:
        case TimeOut:
            AppendProgress(eventLetter(StepMsg, QLatin1Char('e')));
            if (Retries < 4) {
                ++Retries;
                StepState = PollSendCmnd;
                readRpt();
            } else {
                StepState = PollFailed;
            }
            return;
        default: return;
        }

    case PollNextBlk:
        readRptNextBlk();
        return;

    case PollGood:
        readRptGood();
        return;

    default: return;
    }
}

void TdmCommTec::readRptNextBlk()
{
    const PollMsg msg = StepMsg;
    switch (msg) {
    case GotBlock:
        AppendProgress(QStringLiteral("P"));
        NakCount = 0;
        off({TD::adpNak});
        TimerOn();
        on({TD::adpEot});
        ++BlockNo;
        ++PartBlocks;
        sendAck0();
        m_haveBlock = true;
        examineReportBlock(true);
        break;
    case GotEnq:
        // The register asks whether its block arrived: acknowledged again,
        // and not stored a second time.
        if (m_lastReal == GotBlock) {
            sendAck0();
            examineReportBlock(false);
        } else {
            TimerOn();
            on({TD::adpBlk});
            PauseTicks(15);
            poll();
        }
        return;
    case GotEot:
        TimerOn();
        if (BlockNo < 3)
            on({TD::adpEot});
        else
            off({TD::adpEot});
        on({TD::adpBlk, TD::adpEnq});
        afterReportEot();
        break;
    case GotAck0:
        if (Is1350()) {
            Send(Frame(preamble("P")));
            TimerOn();
            on({TD::adpAck1, TD::adpEot});
        } else {
            AppendProgress(QStringLiteral("a"));
        }
        break;
    case GotAck1:
        TimerOn();
        on({TD::adpBlk, TD::adpEnq});
        Send(TecSeq::Eot());
        PauseTicks(5);
        poll();
        break;
    case GotNak:
        AppendProgress(QStringLiteral("N"));
        TimerOn();
        on({TD::adpEot, TD::adpBlk, TD::adpEnq});
        poll();
        break;
    case BadCrc:
    case CommErr:
        refuseBlock({TD::adpEot, TD::adpBlk});
        break;
    case TimeOut:
        // Up to 5 time-outs while the register's blocks are awaited; each
        // prompts the register as the last event that was no time-out did.
        AppendProgress(QStringLiteral("T"));
        ++NakCount;
        if (NakCount >= 5) {
            StepState = PollFailed;
            return;
        }
        on({TD::adpEnq, TD::adpBlk, TD::adpEot});
        TimerOn();
        PauseTicks(15);
        switch (m_lastReal) {
        case GotBlock: sendAck0(); break;
        case GotEot: afterReportEot(); break;
        case InitMsg: poll(); break;
        default:
            StepMsg = m_lastReal;
            readRptNextBlk();
            StepMsg = TimeOut;
            break;
        }
        return;
    default: return;
    }
    m_lastReal = msg;
}

// After the register's EOT: the next report part is selected, or the
// register polled again.
void TdmCommTec::afterReportEot()
{
    const TecUnit last{TecUnitKind::Frame, TecFrameFault::None, Buf};
    if (m_haveBlock && last.ByteAt(11) == '&') {
        Send(TecSeq::Eot());
        PauseTicks(5);
        select();
    } else if (!Is1350() || FullRequest) {
        PauseTicks(5);
        poll();
    } else {
        select();
    }
}

void TdmCommTec::examineReportBlock(bool store)
{
    const TecUnit block{TecUnitKind::Frame, TecFrameFault::None, Buf};
    const int b11 = block.ByteAt(11), b12 = block.ByteAt(12);
    if (b12 == 'O') {
        if (store)
            CreateWorkFile();
        StepState = PollGood;
    } else if (b12 == 'E' || b11 == '$') {
        if (store)
            storeReportBlock();
        FirstOfPart = true;
        StepState = PollGood;
    } else if (b11 == '&' && !FullRequest) {
        if (store)
            CreateWorkFile();
        FirstOfPart = true;
        StepState = PollGood;
    } else {
        on({TD::adpBlk});
        if (store)
            storeReportBlock();
    }
}

// The first block of a report part starts its work file.
void TdmCommTec::storeReportBlock()
{
    if (FirstOfPart) {
        CreateWorkFile();
        FirstOfPart = false;
    } else {
        WriteWorkBlock();
    }
}

bool TdmCommTec::clearPassReport() const
{
    const QString name = Report->RptName();
    return (name == QLatin1String("Cashier") && Report->OptNums[0] == 1) || name == QLatin1String("Customer") ||
           name == QLatin1String("PLU") || (name == QLatin1String("Emp Clock In/Out Daily") && Report->GetOpt(6) != 2) ||
           name == QLatin1String("Emp Clock In/Out Weekly") || name == QLatin1String("Emp Clock In/Out Monthly");
}

void TdmCommTec::readRptGood()
{
    AppendProgress(QStringLiteral("E"));
    AddProgress(QStringLiteral("Saving Report to Database "));
    UpdateWorkFileCount();
    if (!(Report->GetOpt(4) == 2 && PartBlocks <= 1)) {
        try {
            Report->SaveFromWorkFile(WorkFilePath());
        } catch (const std::exception& e) {
            AddProgressMsg(ExceptionMessage(e), true);
            try {
                Report->DeleteLastPoll();
            } catch (const std::exception& del) {
                AddProgressMsg(ExceptionMessage(del), true);
            }
            StepState = PollFailed;
            return;
        }
        for (const QString& line : Report->SaveLog)
            AddProgress(line);
    }
    PartBlocks = 0;
    AddProgressMsg(QStringLiteral("Save Completed"), true);
    --Targets;

    const auto nextPass = [&] {
        on({TD::adpEot});
        TimerOn();
        FullRequest = false;
        StepState = PollSendCmnd;
    };
    if (Targets > 0) {
        // The next register of the poll starts with fresh retries.
        nextPass();
        Retries = NakCount = m_cmdTries = 0;
    } else if (Report->GetOpt(2) == 1 && Targets == 0 && clearPassReport()) {
        nextPass();
        ClearPass = true;
    } else if (Is1350() && Report->GetOpt(2) == 1 && FullRequest) {
        nextPass();
    } else {
        StepState = PollDone;
    }
}
