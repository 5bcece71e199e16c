#include "CommTecMa1535.h"

#include "BlockFile.h"
#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "Ma1535Transfer.h"
#include "TecTransfer.h"

using TD = TecDetector;

namespace Ma1535Timing {
// A block that has begun must complete within 36 ticks.
constexpr int kBlockTicks = 36;
// The pause before a NAK of the program (2 s).
constexpr int kNakPauseTicks = 36;
} // namespace Ma1535Timing

// ---- the wire -------------------------------------------------------------------

QByteArray Ma1535Frame::CheckPair(QByteArrayView bytes)
{
    uint8_t x = 0;
    unsigned sum = 0;
    for (char c : bytes) {
        x ^= uint8_t(c);
        sum += uint8_t(c);
    }
    const uint8_t s = uint8_t(0x100 - ((sum + x) & 0xFF));
    QByteArray out(2, '\0');
    out[0] = char(x);
    out[1] = char(s);
    return out;
}

QByteArray Ma1535Frame::Request(uint8_t lead, uint8_t machine, char code)
{
    QByteArray r(3, '\0');
    r[0] = char(lead);
    r[1] = char(machine);
    r[2] = code;
    return r + CheckPair(r);
}

QByteArray Ma1535Frame::NextCommand()
{
    const QByteArray head("\xD9\x06", 2);
    return head + CheckPair(head);
}

QByteArray Ma1535Frame::EndBlock()
{
    return QByteArray("\xFF\xFF\x00\x02", 4);
}

QByteArray Ma1535Frame::DataBlock(int32_t counter, QByteArrayView record)
{
    QByteArray b(2, '\0');
    b[0] = char(counter % 255);
    b[1] = char(counter / 255);
    b += record;
    return b + CheckPair(b);
}

QByteArray Ma1535Frame::Stored(QByteArrayView packet, bool first)
{
    const qsizetype skip = std::min<qsizetype>(first ? 6 : 2, packet.size());
    return packet.sliced(skip).toByteArray() + QByteArray(skip, '\0');
}

// ---- the tokenizer --------------------------------------------------------------

std::optional<Ma1535Unit> Ma1535Tokenizer::Next(const TecDetectorSet& enabled)
{
    struct Control {
        TecDetector detector;
        uint8_t first, second;
        int size;
    };
    static constexpr Control kControls[] = {
        {TD::adpEot, 0xFF, 0xFF, 4},
        {TD::adpAck, 0xD0, 0x06, 4},
        {TD::adpNak, 0x10, 0x15, 2},
    };
    // A block whose detector was switched off while it came is dropped.
    if (m_inBlock && !enabled.IsEnabled(TD::adpBlk))
        Reset();
    while (!m_buf.isEmpty()) {
        if (!m_inBlock) {
            bool undecided = false; // the first byte may start a control unit
            for (const Control& c : kControls) {
                if (!enabled.IsEnabled(c.detector) || uint8_t(m_buf[0]) != c.first)
                    continue;
                if (m_buf.size() < 2) {
                    undecided = true;
                    continue;
                }
                if (uint8_t(m_buf[1]) != c.second)
                    continue;
                if (m_buf.size() < c.size)
                    return std::nullopt;
                Ma1535Unit u{c.detector, m_buf.left(c.size)};
                m_buf.remove(0, c.size);
                return u;
            }
            bool blockStart = false;
            if (enabled.IsEnabled(TD::adpBlk)) {
                const qsizetype n = std::min(m_buf.size(), m_blockStart.size());
                if (m_buf.left(n) == m_blockStart.left(n)) {
                    if (n < m_blockStart.size())
                        return std::nullopt; // the start string is still arriving
                    blockStart = true;
                }
            }
            if (undecided)
                return std::nullopt;
            if (!blockStart) {
                m_buf.remove(0, 1); // starts nothing that is listened for
                continue;
            }
            m_inBlock = true;
        }
        if (m_buf.size() < m_blockSize)
            return std::nullopt;
        m_inBlock = false;
        Ma1535Unit u{TD::adpBlk, m_buf.left(m_blockSize)};
        m_buf.remove(0, m_blockSize);
        return u;
    }
    return std::nullopt;
}

void Ma1535Tokenizer::Reset()
{
    m_buf.clear();
    m_inBlock = false;
}

// ---- the driver -------------------------------------------------------------------

TdmCommTecMa1535::TdmCommTecMa1535(QObject* parent) : TdmCommBase(parent) {}

TdmCommTecMa1535::~TdmCommTecMa1535() = default;

void TdmCommTecMa1535::Create(tMachine& machine, SerialLine& port, TickClock& clock, int slot, QObject* ownerWindow,
                              ICommProgress& progress)
{
    TdmCommBase::Create(machine, port, clock, slot, ownerWindow, progress);
    m_tokenizer = Ma1535Tokenizer();
    BlockCounter = 0;
    GotData = false;
}

void TdmCommTecMa1535::Start()
{
    ReceiveLogon(QStringLiteral("tEcrPrgTecMA1535Default"));
}

// A receive reads blocks of the program's record and eight bytes, a poll
// blocks of a report line.
void TdmCommTecMa1535::BeginAction(CommAction action)
{
    switch (action) {
    case CommAction::Receive: m_tokenizer.SetBlockSize((Program ? Program->PrgRecSize() : 0) + 8); return;
    case CommAction::Send: BlockCounter = 0; return;
    case CommAction::Poll:
        GotData = false;
        m_tokenizer.SetBlockSize(6 + Ma1535Frame::kReportLine + 2);
        return;
    case CommAction::None: return;
    }
}

void TdmCommTecMa1535::DropUnits()
{
    m_tokenizer.Reset();
}

void TdmCommTecMa1535::ListenAfterNak()
{
    on({TD::adpEot, TD::adpBlk, TD::adpNak});
}

uint8_t TdmCommTecMa1535::machineNumber() const
{
    return SessionMachine ? uint8_t(SessionMachine->MachineNumber & 0xFF) : 0;
}

namespace {
// A type's one-character code as the register reads it.
char ma1535CodeByte(const QString& code)
{
    return code.isEmpty() ? '\0' : code[0].toLatin1();
}
} // namespace

char TdmCommTecMa1535::prgCode() const
{
    return ma1535CodeByte(TecPrg ? TecPrg->GetTecPrgCode() : QString());
}

char TdmCommTecMa1535::rptCode() const
{
    return ma1535CodeByte(TecRpt ? TecRpt->GetTecRptCode() : QString());
}

bool TdmCommTecMa1535::isLogonProgram() const
{
    return Program && Program->ClassName() == QLatin1String("tEcrPrgTecMA1535Default");
}

bool TdmCommTecMa1535::isChangeProgram() const
{
    const auto* ma = dynamic_cast<const IMa1535Program*>(Program);
    return ma && ma->UncountedBlocks();
}

// ---- line units --------------------------------------------------------------------

void TdmCommTecMa1535::LineBytes(const QByteArray& bytes)
{
    m_tokenizer.Feed(bytes);
    deliver();
}

void TdmCommTecMa1535::OutputDone()
{
    deliver();
}

// Bytes are cut into units only once the step's own bytes have gone out, so
// each unit is read with the detectors and block size the step left.
void TdmCommTecMa1535::deliver()
{
    while (!Sending()) {
        const std::optional<Ma1535Unit> u = m_tokenizer.Next(Detectors);
        if (m_tokenizer.InBlock()) {
            if (!UnitTimer()->IsActive())
                UnitTimer()->Start(TickClock::Ticks(Ma1535Timing::kBlockTicks));
            KeepTimerAlive(); // the bytes of a block are still arriving
        }
        if (!u)
            return;
        handleUnit(*u);
    }
}

void TdmCommTecMa1535::handleUnit(const Ma1535Unit& u)
{
    // A packet that has fired stays off until a step switches it on again.
    Detectors.Disable(u.kind);
    if (!ActionRunning())
        return;
    switch (u.kind) {
    case TD::adpBlk:
        UnitTimer()->Stop();
        TimerOff();
        Buf = Ma1535Frame::Stored(u.bytes, !GotData);
        StepState = PollNextBlk;
        return FireEvent(GotBlock);
    case TD::adpEot:
        if (CurrentAction() == CommAction::Send) {
            // The register refuses the send.
            if (!GotData)
                AddProgress(QStringLiteral("No Data in Program ") + Program->PrgName());
            StepState = PollCanceled;
        } else if (GotData) {
            StepState = PollGood;
        } else {
            AddProgress(CurrentAction() == CommAction::Poll ? QStringLiteral("No Data in Report ") + Report->RptName()
                                                            : QStringLiteral("No Data in Program ") + Program->PrgName());
            StepState = PollCanceled;
        }
        return FireEvent(GotEot);
    case TD::adpAck: return FireEvent(GotAck);
    case TD::adpNak: return FireEvent(GotNak);
    default: return;
    }
}

void TdmCommTecMa1535::UnitTimedOut()
{
    AddPortLog(QStringLiteral("Block_Time_Out"));
    m_tokenizer.Reset();
    Detectors.Disable(TD::adpBlk);
    FireEvent(TimeOut);
}

// ---- the steps ------------------------------------------------------------------------

void TdmCommTecMa1535::GetPrgStep()
{
    getPrg();
    stepEnd(PollDone);
}

void TdmCommTecMa1535::SndPrgStep()
{
    off({TD::adpAck, TD::adpNak, TD::adpEot});
    sndPrg();
    stepEnd(PollGood);
}

void TdmCommTecMa1535::ReadRptStep()
{
    off({TD::adpEot, TD::adpBlk, TD::adpAck, TD::adpNak});
    readRpt();
    stepEnd(PollDone);
}

// A receive and a poll end in PollDone, a send in PollGood; a report waits
// 18 ticks before the session is told.
void TdmCommTecMa1535::stepEnd(PollState good)
{
    FinishStep(good, CurrentAction() == CommAction::Poll ? 18 : 0);
}

// A block: the first starts the work file and switches the block detector to
// the size of the later blocks (recognised by their size alone from now on).
void TdmCommTecMa1535::storeBlock(int laterSize)
{
    if (GotData) {
        WriteWorkBlock();
        return;
    }
    CreateWorkFile();
    GotData = true;
    m_tokenizer.SetBlockSize(laterSize);
    m_tokenizer.SetBlockStart({});
}

// The reset command of a report read in reset mode, after its save: marked
// sent before it goes and settled once the line has taken it, as nothing
// answers it; 30 ticks after it the poll ends.
void TdmCommTecMa1535::sendReset()
{
    ResetGoingOut();
    Send(Ma1535Frame::Request(Ma1535Frame::kReset, machineNumber(), rptCode()));
    SettleResetOnceSent();
    PauseTicks(30);
    StepState = PollDone;
    stepEnd(PollDone);
}

// The register had nothing: the EOT is answered and the transfer ends.
void TdmCommTecMa1535::pollCanceled()
{
    AddProgress(QStringLiteral("Poll Canceled"));
    PauseTicks(20);
    Send(Ma1535Frame::NextCommand());
    PauseTicks(20);
    StepState = PollDone;
}

// The request to receive the program or report of the code; its blocks, an
// EOT or a NAK answer it.
void TdmCommTecMa1535::sendReceiveRequest(char code)
{
    SetTimerInterval(4000);
    on({TD::adpEot, TD::adpBlk, TD::adpNak});
    off({TD::adpAck});
    Send(Ma1535Frame::Request(Ma1535Frame::kReceive, machineNumber(), code));
    PauseTicks(2);
    TimerOn();
}

// The request again, while retries are left.
void TdmCommTecMa1535::retryRequest()
{
    if (!RetryOrFail())
        return;
    StepState = PollInit;
    getPrg();
}

// Receive a program.
void TdmCommTecMa1535::getPrg()
{
    switch (StepState) {
    case PollInit:
        GotData = false;
        if (StepMsg == InitMsg) {
            Retries = NakCount = 0;
            AnnounceTransfer();
        }
        if (isLogonProgram()) {
            // The logon needs no traffic.
            Buf.clear();
            CreateWorkFile();
            StepState = PollDone;
            return;
        }
        if (StepMsg == InitMsg && !TakeTransferTypes())
            return;
        sendReceiveRequest(prgCode());
        StepState = PollSntSelct;
        return;

    case PollSntSelct:
        if (StepMsg == GotNak) {
            AppendProgress(QStringLiteral("N"));
            retryRequest();
        } else if (StepMsg == TimeOut) {
            PauseTicks(15);
            AppendProgress(QStringLiteral("T"));
            retryRequest();
        }
        return;

    case PollNextBlk:
        if (StepMsg == GotBlock) {
            AppendProgress(QStringLiteral("P"));
            Retries = NakCount = 0;
            Detectors.Clear();
            on({TD::adpEot, TD::adpBlk});
            storeBlock(Program->PrgRecSize() + 4);
            SetTimerInterval(3000);
            TimerOn();
            PauseTicks(1);
            Send(Ma1535Frame::NextCommand());
            ++BlockCounter;
        } else if (StepMsg == TimeOut) {
            AppendProgress(QStringLiteral("T"));
            SetTimerInterval(3000);
            if (!RetryOrFail())
                return;
            TimerOn();
            Detectors.Clear();
            on({TD::adpEot, TD::adpBlk});
            PauseTicks(15);
            Send(Ma1535Frame::NextCommand());
        }
        return;

    case PollGood:
        if (StepMsg != GotEot)
            return;
        Send(Ma1535Frame::NextCommand());
        AppendProgress(QStringLiteral("E"));
        AddProgress(QStringLiteral("Saving Program to Database "));
        UpdateWorkFileCount();
        if (!SaveProgramFromWorkFile())
            return;
        AppendProgress(QStringLiteral("Completed."));
        StepState = PollDone;
        return;

    case PollCanceled:
        if (StepMsg == GotEot)
            pollCanceled();
        return;

    default: return;
    }
}

// The next record of the send file as a data block in SendFrame; false (and
// failed) when the file ends before its count.
bool TdmCommTecMa1535::nextSendBlock()
{
    QByteArray data;
    if (!ReadSendBlock(SendFile.get(), data))
        return false;
    if (isChangeProgram()) {
        PauseTicks(20);
        BlockCounter = 0;
    } else {
        ++BlockCounter;
    }
    SendFrame = Ma1535Frame::DataBlock(BlockCounter, data);
    return true;
}

// SendFrame goes (again), and the register's ACK or NAK is waited for.
void TdmCommTecMa1535::sendFrame()
{
    Await({TD::adpAck, TD::adpNak});
    Send(SendFrame);
    PauseTicks(1);
}

// Send a program.
void TdmCommTecMa1535::sndPrg()
{
    switch (StepState) {
    case PollInit:
        if (StepMsg == InitMsg) {
            if (!TakeTransferTypes())
                return;
            TecPrg->BeforeSendPass();
            SendTotal = OpenSendFile();
            m_emptySend = SendTotal == 0;
            if (m_emptySend) {
                AddProgressMsg(QStringLiteral("No Data for: ") + Program->PrgName(), true);
                StepState = PollCanceled;
                StepMsg = GotEot;
                sndPrg();
                return;
            }
            Retries = BlocksSent = 0;
            AnnounceTransfer();
        }
        SetTimerInterval(2000);
        Await({TD::adpAck});
        SendFrame = Ma1535Frame::Request(Ma1535Frame::kSend, machineNumber(), prgCode());
        Send(SendFrame);
        StepState = PollSntCmnd;
        return;

    case PollSntCmnd:
        switch (StepMsg) {
        case GotAck:
            AppendProgress(QStringLiteral("A"));
            Retries = 0;
            if (!nextSendBlock())
                return;
            sendFrame();
            ++BlocksSent;
            StepState = PollSndNxtBlk;
            return;
        case TimeOut:
            // The request again; its acknowledgement is listened for too.
            if (!RetryAfterTimeOut())
                return;
            Await({TD::adpAck, TD::adpBlk, TD::adpEot});
            Send(SendFrame);
            PauseTicks(1);
            return;
        default: return;
        }

    case PollSndNxtBlk:
        switch (StepMsg) {
        case GotAck:
            AppendProgress(QStringLiteral("A"));
            Retries = 0;
            if (BlocksSent < SendTotal) {
                if (!nextSendBlock())
                    return;
                sendFrame();
                ++BlocksSent;
                return;
            }
            SendFrame = Ma1535Frame::EndBlock();
            Await({TD::adpAck});
            Send(SendFrame);
            PauseTicks(1);
            StepState = PollDone;
            return;
        case GotNak:
            AppendProgress(QStringLiteral("N"));
            if (RetryOrFail(5))
                sendFrame();
            return;
        case TimeOut:
            if (RetryAfterTimeOut())
                sendFrame();
            return;
        default: return;
        }

    case PollDone:
        switch (StepMsg) {
        case GotAck:
            off({TD::adpAck, TD::adpBlk, TD::adpNak});
            StepState = PollGood;
            return;
        case GotNak: StepState = PollFailed; return;
        case TimeOut:
            // The end block again, while retries are left.
            if (!RetryAfterTimeOut())
                return;
            Await({TD::adpAck});
            Send(SendFrame);
            PauseTicks(1);
            return;
        default: return;
        }

    case PollCanceled:
        if (StepMsg == GotEot) {
            AddProgress(QStringLiteral("Poll Canceled"));
            // An empty send file has nothing to send; an EOT of the register
            // means nothing went.
            StepState = m_emptySend ? PollGood : PollFailed;
        } else {
            StepState = PollFailed;
        }
        return;

    default: return;
    }
}

// Poll a report.
void TdmCommTecMa1535::readRpt()
{
    switch (StepState) {
    case PollInit:
        PauseTicks(18);
        GotData = false;
        if (StepMsg == InitMsg) {
            if (!TakeTransferTypes())
                return;
            Retries = NakCount = 0;
            AnnounceTransfer();
        }
        sendReceiveRequest(rptCode());
        StepState = PollSntCmnd;
        return;

    case PollSntCmnd:
        switch (StepMsg) {
        case GotAck:
            AppendProgress(QStringLiteral("A"));
            LastMsg = GotAck;
            Retries = NakCount = 0;
            Await({TD::adpBlk, TD::adpEot});
            Send(Ma1535Frame::NextCommand());
            StepState = PollNextBlk;
            return;
        case TimeOut:
            // Nothing is sent again: an ACK or EOT of the register is waited for.
            if (!RetryAfterTimeOut())
                return;
            PauseTicks(15);
            Await({TD::adpAck, TD::adpEot});
            return;
        default: return;
        }

    case PollNextBlk:
        switch (StepMsg) {
        case GotBlock:
            AppendProgress(QStringLiteral("P"));
            LastMsg = GotBlock;
            Retries = NakCount = 0;
            on({TD::adpBlk, TD::adpEot});
            storeBlock(2 + Ma1535Frame::kReportLine + 2);
            TimerOn();
            PauseTicks(1);
            Send(Ma1535Frame::NextCommand());
            return;
        case CommErr:
            AppendProgress(QStringLiteral("c"));
            LastMsg = CommErr;
            if (RetryOrFail())
                SendNak(TickClock::Ticks(Ma1535Timing::kNakPauseTicks));
            return;
        case TimeOut:
            if (!RetryAfterTimeOut())
                return;
            if (LastMsg == GotBlock) {
                SendNak(TickClock::Ticks(Ma1535Timing::kNakPauseTicks));
                return;
            }
            PauseTicks(15);
            Await({TD::adpEot, TD::adpBlk});
            Send(Ma1535Frame::NextCommand());
            return;
        default: return;
        }

    case PollGood: {
        PauseTicks(2);
        Send(Ma1535Frame::NextCommand());
        const bool reset = Report->GetOpt(2) == 1;
        AppendProgress(QStringLiteral("E"));
        AddProgress(QStringLiteral("Saving Report to Database "));
        UpdateWorkFileCount();
        // Clear data only: the register is reset, nothing is loaded.
        if (!(reset && Report->GetOpt(5) == 1)) {
            if (reset)
                ResetDueAfterSave();
            if (!SaveReportFromWorkFile())
                return;
        }
        AddProgressMsg(QStringLiteral("Save Completed"), true);
        if (!reset) {
            StepState = PollDone;
            return;
        }
        // The reset command goes out once the save above is done: the
        // register resets only then. The poll ends after it.
        Then([this] { sendReset(); });
        return;
    }

    case PollCanceled:
        if (StepMsg == GotEot)
            pollCanceled();
        return;

    default: return;
    }
}
