/*
 * Carries a Tec register session over the serial line: bytes from the line are cut into units by
 * the tokenizer, queued in m_held until the driver's own output is done, then turned into events
 * that the step handlers getPrg, sndPrg and readRpt act on, with stepEnd closing every step. The
 * command and data blocks those handlers send are built here, with a separate layout and frame
 * check for the model named "1350". Block counters BlockNo, SendTotal and TermBlockNo, and the
 * FinalSent flag, are shared between the builders and the handlers. A command is tried at most
 * five times before the step fails, and a block that has begun must end within its own time-out.
 */
#include "CommTecShared.h"

#include <bit>

namespace {

// A command is sent at most this often without being acknowledged.
constexpr int kMaxCommandTries = 5;
// Block time-out of a block that has begun: 4000 ticks.
constexpr int kBlockTimeoutTicks = 4000;

// High byte first: 0x1234 gives 0x12, 0x34; bits above the sixteenth are dropped.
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

} // namespace

TdmCommTec::TdmCommTec(QObject* parent) : TdmCommBase(parent) {}

TdmCommTec::~TdmCommTec() = default;

void TdmCommTec::Create(tMachine& machine, SerialLine& port, TickClock& clock, int slot, QObject* ownerWindow,
                        ICommProgress& progress)
{
    // A partial frame or queued units from an earlier session must not reach the new one.
    TdmCommBase::Create(machine, port, clock, slot, ownerWindow, progress);
    m_tokenizer.Reset();
    m_held.clear();
}

QString TdmCommTec::modelName() const
{
    const tEcr* model = SessionMachine ? SessionMachine->GetEcr() : nullptr;
    return model ? model->ModelName() : QString();
}

bool TdmCommTec::Is1350() const
{
    // No machine or no model gives an empty name, so the default layout is used.
    return modelName() == QLatin1String("1350");
}

QByteArray TdmCommTec::Frame(const QByteArray& payload) const
{
    return TecFrame::Encode(payload, Is1350() ? TecCheck::Zero : TecCheck::Xor);
}

// ---- the actions ------------------------------------------------------------

void TdmCommTec::Start()
{
    ReceiveLogon(Is1350() ? QStringLiteral("tEcrPrgTec1350Default") : QStringLiteral("tEcrPrgTecDefault"));
}

void TdmCommTec::BeginAction(CommAction action)
{
    // Only a send restarts the terminal block count.
    if (action == CommAction::Send)
        TermBlockNo = 0;
}

void TdmCommTec::DropUnits()
{
    m_held.clear();
}

// A transfer starts with its counters afresh; the type of the action must be
// one the driver can transfer, otherwise the action fails at once with the
// reason.
bool TdmCommTec::startTransfer()
{
    NakCount = Retries = 0;
    m_cmdTries = 0;
    m_haveBlock = false;
    m_fileStarted = false;
    m_lastReal = InitMsg;
    // Counters are reset before the type check, so a refused type still leaves them clean.
    return TakeTransferTypes();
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
    // Units wait while output is still going; OutputDone calls here again, and they are handled in
    // the order they came.
    while (!m_held.empty() && !Sending()) {
        const TecUnit u = std::move(m_held.front());
        m_held.pop_front();
        handleUnit(u);
    }
}

void TdmCommTec::handleUnit(const TecUnit& u)
{
    // A unit the current detectors do not take is dropped and raises no event.
    if (!Detectors.Accepts(u))
        return;
    switch (u.kind) {
    case TecUnitKind::FrameStart:
        // The start of a frame arms the block time-out; a good or bad end stops it.
        UnitTimer()->Start(TickClock::Ticks(kBlockTimeoutTicks));
        return;
    case TecUnitKind::Frame:
        UnitTimer()->Stop();
        // Buf holds the frame before GotBlock fires, so the handler reads it from there.
        Buf = u.bytes;
        return FireEvent(GotBlock);
    case TecUnitKind::BadFrame:
        // A bad check byte, or a block too long for the buffer.
        UnitTimer()->Stop();
        // The "C" is written here, so refuseBlock adds only the "c" of a line error.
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

void TdmCommTec::UnitTimedOut()
{
    AddProgress(QStringLiteral("Timed out waiting for block to finish.") + TecDetectorName(TD::adpBlk));
    AddPortLog(QStringLiteral("Block_Time_Out"));
    // The partial block is thrown away, so the next bytes begin a new unit.
    m_tokenizer.Reset();
}

// ---- sequences and detectors ------------------------------------------------------

void TdmCommTec::select()
{
    Send(TecSeq::Eot());
    // The EOT ends whatever the line was doing before the select goes out.
    PauseTicks(10);
    Send(TecSeq::Select());
}

void TdmCommTec::poll()
{
    Send(TecSeq::Poll());
}

void TdmCommTec::enquire()
{
    Send(TecSeq::Enq());
}

void TdmCommTec::sendAck0()
{
    Send(TecSeq::Ack0());
}

void TdmCommTec::ListenAfterNak()
{
    on({TD::adpEot, TD::adpBlk, TD::adpNak});
}

// Part of an answer came and no more: what came is refused.
bool TdmCommTec::nakBytesWaiting()
{
    // Nothing partial: the caller goes on with its usual time-out handling.
    if (m_tokenizer.PendingBytes() == 0)
        return false;
    AppendProgress(QStringLiteral("G"));
    SendNak(2000);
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
    if (RetryOrFail()) {
        on(ds);
        SendNak(2000);
    }
}

// The letter of the event, then, while retries are left, the step again
// from its select.
void TdmCommTec::retrySelect()
{
    AppendProgress(EventLetter(StepMsg, QLatin1Char('e')));
    if (RetryOrFail())
        selectAgain();
}

// The step starts again with a select (the event stays the one handled).
void TdmCommTec::selectAgain()
{
    // The handler runs at once with the event still in StepMsg, so its PollInit row sees that
    // event, not InitMsg.
    StepState = PollInit;
    switch (CurrentAction()) {
    case CommAction::Receive: return getPrg();
    case CommAction::Send: return sndPrg();
    case CommAction::Poll: return readRpt();
    case CommAction::None: return;
    }
}

bool TdmCommTec::commandTry()
{
    // The first five tries pass; on the sixth the step fails.
    if (++m_cmdTries > kMaxCommandTries) {
        StepState = PollFailed;
        return false;
    }
    return true;
}

bool TdmCommTec::sendCommandFrame(const QByteArray& command)
{
    if (!commandTry())
        return false;
    Send(Frame(command));
    return true;
}

void TdmCommTec::commandTaken()
{
    AppendProgress(QStringLiteral("A"));
    // The try count restarts for the next command.
    m_cmdTries = 0;
}

void TdmCommTec::commandNotTaken(const char* ack0Mark, int pauseTicks, void (TdmCommTec::*askAgain)())
{
    switch (StepMsg) {
    case GotAck0:
        AppendProgress(QLatin1String(ack0Mark));
        if (!RetryOrFail())
            return;
        // After a time-out an ACK0 restarts from the select; otherwise the same question is asked
        // again at once.
        if (LastMsg == TimeOut) {
            selectAgain();
        } else {
            onSelectAnswers();
            TimerOn();
            (this->*askAgain)();
        }
        return;
    case GotNak:
        AppendProgress(QStringLiteral("N"));
        if (RetryOrFail()) {
            if (pauseTicks > 0)
                PauseTicks(pauseTicks);
            selectAgain();
        }
        return;
    case TimeOut:
        // Part of an answer is refused first, and no retry is counted for it.
        if (nakBytesWaiting())
            return;
        if (RetryAfterTimeOut()) {
            onSelectAnswers();
            TimerOn();
            if (pauseTicks > 0)
                PauseTicks(pauseTicks);
            (this->*askAgain)();
        }
        return;
    case GotEot:
        // An EOT ends the action as failed at once, with no retry.
        AppendProgress(QStringLiteral(" Nothing allocated"));
        StepState = PollFailed;
        return;
    default: return;
    }
}

// ---- commands and data blocks ----------------------------------------------

QByteArray TdmCommTec::prgCode() const
{
    // Empty when there is no Tec program.
    return TecPrg ? BytesFromStr(TecPrg->GetTecPrgCode()) : QByteArray();
}

QByteArray TdmCommTec::BuildCommandBlock(int len, char kind, bool send, uint8_t flag, const QByteArray& code)
{
    QByteArray p("\x01\xF0", 2);
    p += send ? '@' : '0';
    // Kind '4' restarts the terminal count and sends 0; each '6' sends the count and then raises
    // it, so the first '6' after a '4' sends 0 and the next sends 1.
    switch (kind) {
    case '4':
        TermBlockNo = 0;
        p += be16(0);
        break;
    case '6':
        p += be16(TermBlockNo);
        ++TermBlockNo;
        break;
    // A request sends BlockNo, or 0 on the clearing pass.
    case '3': p += be16(ClearPass ? 0 : BlockNo); break;
    default: p += be16(0); break;
    }
    p += char(len);
    // A '6' goes on the wire as kind '4'; only its block number differs.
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
        // Only kinds other than '3' and '6' can mark the final block, so FinalSent stays false for
        // requests and terminal blocks.
        final = BlockNo == SendTotal;
        status = final ? 0x02 : 0x00;
    }
    FinalSent = final;
    p += char(status);
    // Kinds '4' and '6' are padded with one byte, the others with ten.
    p += QByteArray(kind == '4' || kind == '6' ? 1 : 10, '\0');

    const bool longRequest = kind == '3' && len == 52;
    // A 52-byte request adds two seven-byte BCD option numbers and the sixteen register flags.
    if (longRequest && Report) {
        p += bcd(Report->OptNums[1], 7);
        p += bcd(Report->OptNums[2], 7);
    }
    // Only a send command carries the terminal map.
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
    // Unlike the other layout, FinalSent is set here for every kind, requests included.
    FinalSent = BlockNo == SendTotal;
    // Zero on the final block; otherwise 0x02 only for a request that is not full.
    p += char(FinalSent ? 0x00 : kind == '3' && !FullRequest ? 0x02 : 0x00);
    p += QByteArray(9, '\0');
    if (kind == '3') {
        // With option 0 set to 1, each of the two values takes two zero bytes and two BCD bytes,
        // the same eight bytes as the zero fill.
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
        // Only a clerk report sends a value here: the low byte of option 1.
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
    const QByteArray code = BytesFromStr(TecRpt->RequestLetter() + TecRpt->GetTecRptCode());
    // A full request announces 52 bytes, the short one 22; the code is the request letter then the
    // report code.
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
    // Whatever readTerminals last read.
    return m_terminals.Map;
}

// One byte per register 1 to 16: "@" when bit n of option 7 is set.
QByteArray TdmCommTec::registerFlags() const
{
    QByteArray f(16, '\0');
    const int32_t regs = Report ? Report->GetOpt(7) : 0;
    // Register n uses bit n, so bit 0 is never read: option 7 = 6 sets bits 1 and 2, marking f[0]
    // and f[1].
    for (int n = 1; n <= 16; ++n)
        if (regs & (1 << n))
            f[n - 1] = '@';
    return f;
}

// The in-line terminals of the models that have them, from rows 2 to 16 of
// the terminal connection program.
void TdmCommTec::readTerminals()
{
    m_terminals = ReadTecTerminals(SessionMachine ? SessionMachine->GetEcr() : nullptr);
    // The count of in-line terminals becomes the number of targets.
    Targets = int32_t(m_terminals.InLine);
}

QByteArray TdmCommTec::BuildDataBlock(const QByteArray& data)
{
    const bool first = BlockNo == 1;
    const bool last = BlockNo == SendTotal;
    // The record size is asked per block from the Tec program, then falls back to the program's
    // own size.
    int recSize = TecPrg ? TecPrg->SendRecSize(BlockNo) : 0;
    if (recSize == 0 && Program)
        recSize = Program->PrgRecSize();
    // 120 bytes of 40-byte records gives 3; an unknown size gives 0.
    const int recs = recSize > 0 ? int(data.size() / recSize) : 0;
    QByteArray p("\x01\xF0" "A", 3);
    // Every data block moves the terminal count on.
    ++TermBlockNo;
    if (Is1350()) {
        p += be16(BlockNo);
        // The length byte is data plus 25 on the first block, else 17, kept to eight bits: 100
        // bytes on block 1 gives 125.
        p += char((data.size() + (first ? 25 : 17)) & 0xFF);
        p += QByteArray("@\x01", 2) + prgCode();
        // 0x16 for the only block, 0x12 for the first of several, 0x14 for the last, 0x10 for the
        // rest.
        p += char(SendTotal == 1 ? 0x16 : first ? 0x12 : last ? 0x14 : 0x10);
        p += '\0';
        p += QByteArray("\x00\x00\x10\x00", 4);
        p += be16(recs);
        p += QByteArray(first ? 14 : 6, '\0');
        return p + data;
    }
    // This layout numbers blocks from 0, while the 1350 layout sends BlockNo itself.
    p += be16(BlockNo - 1);
    p += char((data.size() + (first ? 37 : 15)) & 0xFF);
    p += '4' + prgCode() + '7';
    // 'O' for the only block, 'S' for the first of several, 'E' for the last, 'M' for the rest.
    p += first ? (SendTotal == 1 ? 'O' : 'S') : (last ? 'E' : 'M');
    p += QByteArray("\x00\x01\x00\x00\x00\x00\x10\x00", 8);
    if (first) {
        p += terminalFlags();
        p += '\0';
        p += char(recs & 0xFF);
        p += QByteArray(4, '\0');
        p += be16(TecPrg ? TecPrg->PrgRecordCount() : 0);
    } else {
        p += be16(recs);
    }
    return p + data;
}

bool TdmCommTec::nextSendBlock()
{
    QByteArray data;
    // No send file, or a read that fails, gives false with SendFrame left as it was.
    if (!SendFile || !SendFile->ReadBlock(data))
        return false;
    SendFrame = Frame(BuildDataBlock(data));
    // A new block has not yet been acknowledged.
    m_blockAcked = false;
    return true;
}

// ---- the step handlers ---------------------------------------------------------

// The end of every step: a finished action turns everything off, stamps a
// sent program, goes on with the program it names next, or tells the session.
void TdmCommTec::stepEnd()
{
    // The next step reads this event as LastMsg, as commandNotTaken does when it checks for a
    // time-out.
    LastMsg = StepMsg;
    // A canceled step ends as failed.
    if (StepState == PollCanceled)
        StepState = PollFailed;
    FinishStep(PollDone);
}

void TdmCommTec::GetPrgStep()
{
    getPrg();
    stepEnd();
}

void TdmCommTec::SndPrgStep()
{
    // ACK is turned off before the step, so it is heard only where the step turns it on again.
    off({TD::adpAck});
    sndPrg();
    stepEnd();
}

void TdmCommTec::ReadRptStep()
{
    readRpt();
    stepEnd();
}
