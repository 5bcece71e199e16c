// The SL 9000 driver's send of a program: the state table SndPrgStep runs,
// the scale's status replies and the stop of the PLU delete queue.
#include "CommSl9000.h"
#include "CommSl9000Timing.h"

#include "BlockFile.h"
#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "Sl9000Transfer.h"
#include "TableCursor.h"
#include "TecTransfer.h"

using SD = TecDetector;

// ---- the send ---------------------------------------------------------------------------

// The next block of the send file framed in SendFrame; false (and failed)
// when the file ends before its count.
bool TdmCommTecSL9000::nextSendBlock()
{
    QByteArray data;
    if (!ReadSendBlock(SendFile.get(), data))
        return false;
    SendFrame = Sl9000Frame::Data(BlockNo, prgJob(), data, BlockNo == SendTotal);
    return true;
}

void TdmCommTecSL9000::sendFrame()
{
    Await({SD::adpAck, SD::adpNak});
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
        AddProgressMsg(Sl9000UnknownError(), true);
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
            SendTotal = OpenSendFile();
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
            AnnounceTransfer();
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
            if (!RetryAfterTimeOut())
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
            if (RetryAfterTimeOut()) {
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
                AddProgressMsg(Sl9000UnknownError(), true);
                StepState = PollFailed;
            }
            return true;
        case GotEot:
            if (!pollAfterEot(false))
                StepState = PollFailed;
            return true;
        case TimeOut:
            if (RetryAfterTimeOut())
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
            if (RetryAfterTimeOut())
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
            if (!RetryAfterTimeOut())
                return true;
            Await({SD::adpEot});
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
            if (RetryAfterTimeOut())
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
