// The SL 9000 driver's receive of a program and poll of a report: the state
// table GetPrgStep and ReadRptStep run, from the select to the saved work file.
#include "CommSl9000.h"
#include "CommSl9000Timing.h"

#include "BlockFile.h"
#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "Sl9000Transfer.h"
#include "TableCursor.h"
#include "TecTransfer.h"

using SD = TecDetector;

// Receive a program (report false) or poll a report: one table, the rows in
// which the two differ tell them apart. Answers whether the event was acted on.
bool TdmCommTecSL9000::getPrg(bool report)
{
    // The event is read once, so every branch below judges the same one.
    const PollMsg msg = StepMsg;
    switch (StepState) {
    case PollInit:
        if (msg == InitMsg) {
            // A type the driver cannot transfer still counts as acted on, so the event is not
            // passed on.
            if (!TakeTransferTypes())
                return true;
            newStage(nullptr);
            AnnounceTransfer();
        }
        // A report also listens for EOT to its select, which the row below treats as a refusal.
        if (report)
            on({SD::adpEot});
        // Any other event in PollInit, as from a retry, selects again without redoing the set-up.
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
        // To the receive an EOT here is not acted on; to the report it counts like a time-out.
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
            // The stored count restarts only once the command is taken, just before the first poll
            // for a block.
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
            // Part of an answer and no more: it is refused with a NAK after the pause, not counted
            // as a retry.
            if (m_tokenizer.PendingBytes() > 0) {
                AppendProgress(QStringLiteral("G"));
                SendNak(TickClock::Ticks(Sl9000Timing::kNakPauseTicks));
                return true;
            }
            // Out of retries is still acted on: RetryAfterTimeOut has settled the state.
            if (!RetryAfterTimeOut())
                return true;
            PauseTicks(Sl9000Timing::kRetryTicks);
            Await({SD::adpAck, SD::adpEot});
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
            if (!RetryAfterTimeOut())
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
            Await({SD::adpAck});
            // A report asks with reset when option 2 is 1 and sends its range; a program asks with
            // an all-'0' range.
            Send(report ? Sl9000Frame::Request(rptJob(), Report->GetOpt(2) == 1, reportRange())
                        : Sl9000Frame::Request(prgJob(), false));
            StepState = PollNextBlk;
            return true;
        case TimeOut:
            if (!RetryAfterTimeOut())
                return true;
            Await({SD::adpEot, SD::adpBlk});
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
            // The "990" command follows the clearing stage; its reply is awaited in PollSntIdEnq.
            sendCommand("990");
            StepState = PollSntIdEnq;
            return true;
        case TimeOut:
            if (RetryAfterTimeOut())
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
            if (!RetryAfterTimeOut())
                return true;
            Await({SD::adpEot});
            Send(Sl9000Frame::Poll());
            return true;
        default: return false;
        }

    case PollGood:
        // A report is saved on whatever event reaches this state.
        if (report) {
            saveReport();
            return true;
        }
        switch (msg) {
        // Whether the EOT was acted on is what saveProgram answers.
        case GotEot: return saveProgram();
        case GotBlock:
            StepState = PollNextBlk;
            onFrame(false);
            return true;
        case TimeOut:
            if (!RetryAfterTimeOut())
                return true;
            sendAck();
            return true;
        default: return false;
        }

    default: return false;
    }
}
