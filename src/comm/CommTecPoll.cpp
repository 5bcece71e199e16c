// The TEC driver's poll of a report: the state table ReadRptStep runs, the
// report parts' blocks into the work file and the confirming pass of a reset.
#include "CommTecShared.h"

// Poll a report.
void TdmCommTec::readRpt()
{
    switch (StepState) {
    case PollInit:
        if (StepMsg == InitMsg) {
            if (!startTransfer())
                return;
            FullRequest = true;
            ClearPass = false;
            m_confirming = false;
            Targets = std::popcount(uint32_t(Report->GetOpt(7)) & 0x1FFFFu);
            m_registers = PolledRegisters(Report->GetOpt(7));
            m_registerAt = 0;
            BeginReportPart(m_registers.first());
            AnnounceTransfer();
        }
        SetTimerInterval(3000);
        Await({TD::adpAck0});
        FirstOfPart = true;
        BlockNo = PartBlocks = 0;
        select();
        StepState = PollSntSelct;
        return;

    case PollSntSelct:
        switch (StepMsg) {
        case GotAck0:
            Await({TD::adpAck1, TD::adpNak});
            if (!sendCommandFrame(preamble(Is1350() ? QByteArray("L") : QByteArray("G7"))))
                return;
            return;
        case GotAck1:
            commandTaken();
            Await({TD::adpAck0, TD::adpBlk});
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
            Await({TD::adpAck1, TD::adpNak});
            const bool consolidated = Targets == 1 && (Report->GetOpt(7) & 1);
            const QByteArray cmd = consolidated ? preamble("GE") : requestCommand();
            if (!sendCommandFrame(cmd))
                return;
            StepState = PollSntCmnd;
            return;
        }
        case GotBlock:
            AppendProgress(QStringLiteral("P"));
            NakCount = 0;
            Await({TD::adpEot});
            sendAck0();
            return;
        case GotEot:
            PauseTicks(5);
            Await({TD::adpAck0});
            select();
            return;
        case GotAck1:
            AppendProgress(QStringLiteral("A"));
            StepMsg = TimeOut;
            readRpt();
            return;
        case GotNak:
        case TimeOut:
            AppendProgress(EventLetter(StepMsg, QLatin1Char('e')));
            if (RetryOrFail()) {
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
            commandTaken();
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
            Await({TD::adpAck0});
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
            AppendProgress(EventLetter(StepMsg, QLatin1Char('e')));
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
        Await({TD::adpEot});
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
            Await({TD::adpBlk});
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
            Await({TD::adpAck1, TD::adpEot});
        } else {
            AppendProgress(QStringLiteral("a"));
        }
        break;
    case GotAck1:
        Await({TD::adpBlk, TD::adpEnq});
        Send(TecSeq::Eot());
        PauseTicks(5);
        poll();
        break;
    case GotNak:
        AppendProgress(QStringLiteral("N"));
        Await({TD::adpEot, TD::adpBlk, TD::adpEnq});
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
        Await({TD::adpEnq, TD::adpBlk, TD::adpEot});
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
    // The acknowledgement of the part's last block, queued above, lets a
    // register that is reset clear what it sent: kept on the disk first.
    if (store && StepState == PollGood && !emptyReportPart())
        KeepReportPart();
    // On the pass that confirms a reset, that acknowledgement is what the
    // register resets on: settled as soon as the line has taken it.
    if (StepState == PollGood && m_confirming) {
        m_confirming = false;
        ResetGoingOut();
        SettleResetOnceSent();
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

bool TdmCommTec::emptyReportPart() const
{
    return Report->GetOpt(4) == 2 && PartBlocks <= 1;
}

// What follows the save of a report part, with the registers still to read
// after it.
TdmCommTec::PartEnd TdmCommTec::afterPart(int32_t targetsLeft) const
{
    const bool reset = Report->GetOpt(2) == 1;
    if (targetsLeft > 0)
        return PartEnd::NextRegister;
    if (reset && targetsLeft == 0 && clearPassReport())
        return PartEnd::ClearingPass;
    if (Is1350() && reset && FullRequest)
        return PartEnd::SecondRequest;
    return PartEnd::LastPart;
}

void TdmCommTec::readRptGood()
{
    const auto confirms = [](PartEnd end) { return end == PartEnd::ClearingPass || end == PartEnd::SecondRequest; };
    AppendProgress(QStringLiteral("E"));
    AddProgress(QStringLiteral("Saving Report to Database "));
    UpdateWorkFileCount();
    // The register resets only on a pass that follows this save.
    const bool due = confirms(afterPart(Targets - 1));
    if (due)
        ResetDueAfterSave();
    if (emptyReportPart())
        SkipReportPart();
    else if (!SaveReportFromWorkFile())
        return;
    PartBlocks = 0;
    AddProgressMsg(QStringLiteral("Save Completed"), true);
    --Targets;

    // What the report held may end the read here (a daily clock report whose
    // register refused the reset): then nothing is left to confirm.
    const PartEnd next = afterPart(Targets);
    if (due && !confirms(next))
        ResetSettled();
    const auto nextPass = [&] {
        Await({TD::adpEot});
        FullRequest = false;
        StepState = PollSendCmnd;
    };
    switch (next) {
    case PartEnd::NextRegister:
        // The next register of the poll starts with fresh retries.
        nextPass();
        Retries = NakCount = m_cmdTries = 0;
        if (m_registerAt + 1 < m_registers.size())
            ++m_registerAt;
        BeginReportPart(m_registers[m_registerAt]);
        return;
    case PartEnd::ClearingPass:
        nextPass();
        ClearPass = true;
        m_confirming = true;
        return;
    case PartEnd::SecondRequest:
        nextPass();
        m_confirming = true;
        return;
    case PartEnd::LastPart:
        StepState = PollDone;
        return;
    }
}
