// The TEC driver's receive of a program: the state table GetPrgStep runs
// and the check of a program block.
#include "CommTecShared.h"

// Receive a program.
void TdmCommTec::getPrg()
{
    switch (StepState) {
    case PollInit:
        // Only the first call starts the transfer, and a false startTransfer leaves the state at
        // PollInit. A later entry with another message skips that and just selects again.
        if (StepMsg == InitMsg) {
            if (!startTransfer())
                return;
            AnnounceTransfer();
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
            if (!sendCommandFrame(receiveCommand()))
                return;
            Retries = 0;
            StepState = PollSntCmnd;
            return;
        // Any answer to the select other than ACK0, or no answer at all, waits 15 ticks and
        // selects again.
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
            commandTaken();
            // From here blocks, EOT and ENQ are awaited and NAK no longer is. The two flags
            // cleared below make the first stored block create the work file.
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
        default:
            commandNotTaken("E", 15, &TdmCommTec::poll);
            return;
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
            // With a block in hand, that same block is acknowledged again. Before any block has
            // arrived, only the time-out is restarted.
            if (m_haveBlock)
                examineProgramBlock(false);
            else
                TimerOn();
            return;
        case GotEot:
            SetTimerInterval(3000);
            Await({TD::adpBlk, TD::adpEnq});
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
            if (!RetryOrFail())
                return;
            Await({TD::adpEot, TD::adpBlk, TD::adpEnq});
            // After a block the register is polled again; otherwise a NAK asks for the block once
            // more.
            if (LastMsg == GotBlock) {
                PauseTicks(15);
                poll();
            } else {
                SendNak(2000);
            }
            return;
        default: return;
        }

    case PollGood:
        if (StepMsg == GotEot) {
            AppendProgress(QStringLiteral("E"));
            AddProgress(QStringLiteral("Saving Program to Database "));
            UpdateWorkFileCount();
            // A failed save returns with the state still PollGood.
            if (!SaveProgramFromWorkFile())
                return;
            AppendProgress(QStringLiteral("Completed."));
            StepState = PollDone;
        } else if (StepMsg == TimeOut) {
            // The last block's acknowledgement is repeated while the closing EOT is awaited.
            if (RetryAfterTimeOut()) {
                Await({TD::adpEot});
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
    Await({TD::adpEot, TD::adpEnq});
    const TecUnit block{TecUnitKind::Frame, TecFrameFault::None, Buf};
    // A '1' at offset 16 fails the receive at once: no acknowledgement is sent and every detector
    // is switched off.
    if (block.ByteAt(16) == '1') {
        AddProgressMsg(QStringLiteral("Terminal Not Ready, Communications Failing"), true);
        Detectors.Clear();
        StepState = PollFailed;
        return;
    }
    sendAck0();
    const int b11 = block.ByteAt(11), b12 = block.ByteAt(12);
    // The first block stored creates the work file and each later one is appended. With store
    // false nothing is written.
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
    // 'O' at offset 12 or '&' at 11 ends the receive with this block. CreateWorkFile is called
    // even when a file was already started.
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
