// The TEC driver's send of a program: the state table SndPrgStep runs,
// from the select to the final command, in-line terminals included.
#include "CommTecShared.h"

// Send a program.
void TdmCommTec::sndPrg()
{
    switch (StepState) {
    case PollInit:
        if (StepMsg == InitMsg) {
            if (!startTransfer())
                return;
            // BeforeSendPass comes before the send file is opened. OpenSendFile gives the count of
            // blocks, and zero ends the send as done with nothing on the line.
            TecPrg->BeforeSendPass();
            SendTotal = OpenSendFile();
            if (SendTotal == 0) {
                AddProgressMsg(QStringLiteral("No Data for: ") + Program->PrgName(), true);
                StepState = PollDone;
                return;
            }
            BlockNo = 0;
            // BlockNo starts at 0 with m_blockAcked set, so the first ACK0 in PollSntIdEnq
            // advances to block 1 before any frame is sent.
            m_blockAcked = true;
            AnnounceTransfer();
            readTerminals();
        }
        // Later entries with another message skip this setup and select again.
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
            // Command '4' follows the select's ACK0; a failed sendCommandFrame returns with the
            // state unchanged.
            if (!sendCommandFrame(sendCommand('4')))
                return;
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
            commandTaken();
            Retries = 0;
            SetTimerInterval(3000);
            Await({TD::adpBlk});
            // EOT is awaited as well, except while BlockNo is 3 or 4.
            if (BlockNo != 3 && BlockNo != 4)
                on({TD::adpEot});
            Send(TecSeq::Eot());
            PauseTicks(10);
            poll();
            StepState = PollNextBlk;
            return;
        default:
            // Every answer but ACK1 goes to commandNotTaken, with enquire as the way to prompt
            // again.
            commandNotTaken("a", 0, &TdmCommTec::enquire);
            return;
        }

    case PollNextBlk:
        switch (StepMsg) {
        case GotBlock: {
            AppendProgress(QStringLiteral("P"));
            Retries = NakCount = 0;
            SetTimerInterval(2000);
            TimerOn();
            // For the Ma1650 error-message program, no EOT is awaited after this block.
            const bool errorMsg = modelName() == QLatin1String("Ma1650") &&
                                  Program->ClassName() == QLatin1String("tEcrPrgTec1650ErrorMsg");
            if (errorMsg)
                off({TD::adpEot});
            else
                on({TD::adpEot});
            sendAck0();
            // The register's block is acknowledged. Once BlockNo has reached SendTotal the final
            // command follows in PollCnsldt; otherwise the data blocks start. Example: with
            // SendTotal 3, BlockNo 0 here goes to PollSndFrstBlk. After block 3 is taken on a
            // model other than the 1350, the next block here leads to PollCnsldt.
            StepState = BlockNo == SendTotal ? PollCnsldt : PollSndFrstBlk;
            return;
        }
        case GotEot:
            // A register that answers every poll with EOT gives up in time.
            AppendProgress(QStringLiteral("e"));
            if (RetryOrFail()) {
                Await({TD::adpEot, TD::adpBlk});
                PauseTicks(15);
                poll();
            }
            return;
        case TimeOut:
            AppendProgress(QStringLiteral("T"));
            SetTimerInterval(2000);
            if (RetryOrFail()) {
                Await({TD::adpEot, TD::adpBlk});
                enquire();
            }
            return;
        default: return;
        }

    case PollSndFrstBlk:
        switch (StepMsg) {
        // The register's EOT is answered with a select, and its ACK0 lets the next block go.
        case GotEot:
            AppendProgress(QStringLiteral("e"));
            Retries = 0;
            Await({TD::adpAck0});
            PauseTicks(15);
            select();
            StepState = PollSntIdEnq;
            return;
        case TimeOut:
            if (RetryAfterTimeOut()) {
                Await({TD::adpEot});
                enquire();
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
                // If nextSendBlock fails before BlockNo reaches SendTotal, the send file ended
                // early and the send is canceled.
                if (!nextSendBlock()) {
                    AddProgress(QStringLiteral("Unexpected EOF"));
                    AddPortLog(QStringLiteral("Unexpected_EOF"));
                    StepState = PollCanceled;
                    return;
                }
            }
            Await({TD::adpAck1, TD::adpAck0, TD::adpNak});
            // SendFrame is sent as it stands, so without an advance the same frame goes again.
            Send(SendFrame);
            StepState = PollSndNxtBlk;
            return;
        case TimeOut:
            if (RetryAfterTimeOut()) {
                Await({TD::adpAck0});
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
            // After the last block the 1350 is selected for the final command at once. Other
            // models are polled first and answer with a block.
            if (BlockNo == SendTotal) {
                Await({TD::adpBlk});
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
                // Otherwise EOT closes this block's exchange, and a new select leads to the next
                // block.
                Await({TD::adpAck0});
                Send(TecSeq::Eot());
                PauseTicks(7);
                select();
                StepState = PollSntIdEnq;
            }
            return;
        case GotAck0:
            AppendProgress(QStringLiteral("a"));
            // Retries is cleared whenever a block is taken, so the fifth ACK0 in a row fails the
            // send. Each earlier ACK0 enquires again.
            if (Retries < 4) {
                ++Retries;
                PauseTicks(15);
                Await({TD::adpAck1, TD::adpAck0, TD::adpNak});
                enquire();
            } else {
                StepState = PollFailed;
            }
            return;
        case GotNak:
            AppendProgress(QStringLiteral("N"));
            // A NAK resends the same frame after 6 ticks, up to five times; the sixth NAK fails
            // the send.
            if (Retries < 5) {
                ++Retries;
                PauseTicks(6);
                Await({TD::adpAck1, TD::adpAck0, TD::adpNak});
                Send(SendFrame);
            } else {
                StepState = PollFailed;
            }
            return;
        case TimeOut:
            // Unacknowledged: the block goes again after a new select.
            if (RetryAfterTimeOut()) {
                Await({TD::adpAck0});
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
                // Time-outs here count up to four retries; the fifth time-out fails the send.
                if (Retries >= 4) {
                    StepState = PollFailed;
                    return;
                }
                ++Retries;
            }
            // With FinalSent set, the register's EOT or a time-out ends the send. Otherwise, when
            // TecPrg asks for another pass, SendPrg starts the whole send again for Program.
            if (FinalSent) {
                StepState = PollDone;
                return;
            }
            if (TecPrg->AnotherSendPass()) {
                SendPrg(Program);
                return;
            }
            // If neither applies, a select leads to the next command.
            Await({TD::adpAck0});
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
            // With Targets below 1, command '4' is sent. Otherwise command '6' is sent and Targets
            // drops by one. Example: Targets 2 gives '6', then '6', then '4' on successive entries
            // here.
            if (Targets < 1) {
                cmd = sendCommand('4');
            } else {
                cmd = sendCommand('6');
                --Targets;
            }
            Retries = 0;
            if (!sendCommandFrame(cmd))
                return;
            StepState = PollSntCmnd;
            return;
        }
        case GotAck1:
            AppendProgress(QStringLiteral("A"));
            // ACK1 here is followed by EOT and a poll, and the register's block is awaited in
            // PollNextBlk.
            Await({TD::adpEot, TD::adpBlk});
            Send(TecSeq::Eot());
            PauseTicks(15);
            poll();
            Retries = 0;
            StepState = PollNextBlk;
            return;
        default: return;
        }

    case PollCanceled:
        // PollCanceled becomes PollFailed on the next call.
        StepState = PollFailed;
        return;

    default: return;
    }
}
