/*
 * Incoming bytes are split by the tokenizer into units for onUnit(), which records each unit in
 * m_received and the trace and plays the register's side of the TEC line protocol. A select is
 * answered ACK0, a poll gets the next block of the current reply or EOT, an ACK0 after a block
 * gets the next block or EOT, a NAK or bare ENQ repeats the last answer through m_last, and a good
 * frame gets ACK1. Good frames also go to answerCommand(), which parses program and report
 * commands and queues the blocks the register sends on later polls. Injected faults are each taken
 * by the first answer they fit.
 */
#include "TecRegisterSim.h"

namespace {
QString hexShort(const QByteArray& b)
{
    // Trace text: at most the first 16 bytes in hex, with "..." when more follow.
    return QString::fromLatin1(b.left(16).toHex()) + (b.size() > 16 ? QStringLiteral("...") : QString());
}
} // namespace

TecRegisterSim::TecRegisterSim(SimChannel& line, QObject* parent) : QObject(parent), m_line(line)
{
    connect(&m_line, &SimChannel::received, this, &TecRegisterSim::onBytes);
}

void TecRegisterSim::QueueReply(const QList<QByteArray>& payloads)
{
    queueReply(payloads, 0);
}

void TecRegisterSim::queueReply(const QList<QByteArray>& payloads, int clears)
{
    // clears is the register whose report counts as cleared once the whole reply is acknowledged;
    // 0 means none.
    m_replies.push_back(Reply{payloads, clears});
}

void TecRegisterSim::InjectFault(Fault fault, int times)
{
    for (int i = 0; i < times; ++i)
        m_faults.push_back(fault);
}

void TecRegisterSim::SendRaw(const QByteArray& bytes)
{
    // Raw bytes bypass faults and m_last, so a later NAK repeats the previous answer, not these
    // bytes.
    out(QStringLiteral("RAW ") + hexShort(bytes), bytes);
}

QList<QByteArray> TecRegisterSim::ReceivedFrames() const
{
    QList<QByteArray> out;
    for (const Received& r : m_received)
        if (r.kind == Received::Frame)
            out.append(r.payload);
    return out;
}

void TecRegisterSim::trace(const QString& entry)
{
    m_trace.append(entry);
    emit traced(entry);
}

void TecRegisterSim::record(Received::Kind kind, QByteArray payload, const QString& text)
{
    m_received.append(Received{kind, std::move(payload)});
    trace(QStringLiteral("< ") + text);
}

void TecRegisterSim::onBytes(const QByteArray& bytes)
{
    for (const TecUnit& u : m_tokenizer.Feed(bytes)) {
        // A DropLine fault can close the line while a chunk is being handled; the units after it
        // then go unanswered.
        if (!m_line.IsOpen())
            return;
        onUnit(u);
    }
}

void TecRegisterSim::onUnit(const TecUnit& u)
{
    switch (u.kind) {
    case TecUnitKind::FrameStart:
    // A frame start and a bare ACK are neither recorded nor answered.
    case TecUnitKind::Ack:
        return;
    case TecUnitKind::Eot:
        record(Received::Eot, {}, QStringLiteral("EOT"));
        return;
    case TecUnitKind::Ack1:
        record(Received::Ack1, {}, QStringLiteral("ACK1"));
        return;
    case TecUnitKind::Enq:
        if (u.bytes == m_address + 'q') {
            record(Received::Select, {}, QStringLiteral("SEL"));
            // m_last is set before answering, so a NAK or ENQ repeats the answer and again takes
            // any fault that fits.
            m_last = [this] { answerAck('0'); };
            answerAck('0');
        } else if (u.bytes == m_address + 'p') {
            record(Received::Poll, {}, QStringLiteral("POLL"));
            poll();
        } else if (u.bytes.isEmpty()) {
            record(Received::Enq, {}, QStringLiteral("ENQ"));
            repeatLast();
        } else {
            // Another register's address.
            record(Received::Enq, u.bytes, QStringLiteral("ENQ ") + QString::fromLatin1(u.bytes));
        }
        return;
    case TecUnitKind::Ack0:
        record(Received::Ack0, {}, QStringLiteral("ACK0"));
        // Only an ACK0 owed for a block advances the reply; any other ACK0 just gets EOT.
        if (m_awaitingAck) {
            m_awaitingAck = false;
            ++m_next;
            if (m_next < m_current.size()) {
                sendBlock();
                return;
            }
            m_inReply = false;
            // A reply queued with clears 3 emits cleared(3) only after its last block is
            // acknowledged.
            if (m_currentClears > 0) {
                m_cleared.append(m_currentClears);
                emit cleared(m_currentClears);
                m_currentClears = 0;
            }
        }
        m_last = [this] { answerEot(); };
        answerEot();
        return;
    case TecUnitKind::Nak:
        record(Received::Nak, {}, QStringLiteral("NAK"));
        repeatLast();
        return;
    case TecUnitKind::Frame:
    case TecUnitKind::BadFrame: {
        // With incoming checks off, a frame whose only fault is a bad check counts as good.
        const bool good = u.kind == TecUnitKind::Frame ||
                          (!m_checkIncoming && u.fault == TecFrameFault::BadCheck);
        const QByteArray payload = u.Payload();
        if (!good) {
            record(Received::BadFrame, payload, QStringLiteral("BADFRAME"));
            Fault f;
            // Only Silence and DropLine fit Answer::Other, so a fault taken here always replaces
            // the NAK.
            if (takeFault(Answer::Other, &f) && withheld(f))
                return;
            out(QStringLiteral("NAK"), TecSeq::Nak());
            return;
        }
        Fault frameFault;
        // The frame fault is taken before the frame is recorded, so a FrameNak frame is recorded
        // as BadFrame and left out of ReceivedFrames().
        const bool faulted = takeFault(Answer::Frame, &frameFault);
        if (faulted && frameFault == Fault::FrameNak) {
            record(Received::BadFrame, payload, QStringLiteral("FRAME ") + hexShort(payload));
            out(QStringLiteral("NAK"), TecSeq::Nak());
            return;
        }
        record(Received::Frame, payload, QStringLiteral("FRAME ") + hexShort(payload));
        // A silenced frame is recorded but not parsed or passed to the frame handler, and m_last
        // is left unchanged.
        if (faulted && frameFault == Fault::FrameSilence) {
            trace(QStringLiteral("> (silence)"));
            return;
        }
        // Replies are queued before the frame handler runs, so the handler already sees them.
        if (m_answerCommands)
            answerCommand(payload);
        if (m_onFrame)
            m_onFrame(payload);
        if (faulted && frameFault == Fault::FrameEot) {
            m_last = [this] { answerEot(); };
            out(QStringLiteral("EOT"), TecSeq::Eot());
            return;
        }
        m_last = [this] { answerAck('1'); };
        answerAck('1');
        return;
    }
    }
}

bool TecRegisterSim::takeFault(Answer answer, Fault* fault)
{
    // Searches the whole list and takes the first fault that fits, so faults of other kinds do not
    // block it. With [BadCheck, Nak] queued, an ACK answer takes Nak and leaves BadCheck for the
    // next block.
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        bool fits = false;
        switch (*it) {
        case Fault::BadCheck: fits = answer == Answer::Block; break;
        case Fault::Nak: fits = answer == Answer::Ack; break;
        case Fault::EarlyEot: fits = answer == Answer::Block || answer == Answer::Ack; break;
        case Fault::Silence:
        // Silence and DropLine can replace any answer except the one to a received frame.
        case Fault::DropLine: fits = answer != Answer::Frame; break;
        case Fault::FrameNak:
        case Fault::FrameSilence:
        case Fault::FrameEot: fits = answer == Answer::Frame; break;
        }
        if (fits) {
            *fault = *it;
            m_faults.erase(it);
            return true;
        }
    }
    return false;
}

void TecRegisterSim::out(const QString& what, const QByteArray& bytes)
{
    trace(QStringLiteral("> ") + what);
    m_line.Send(bytes);
}

bool TecRegisterSim::withheld(Fault fault)
{
    // Silence and a dropped line take the place of any answer.
    if (fault == Fault::Silence) {
        trace(QStringLiteral("> (silence)"));
        return true;
    }
    if (fault == Fault::DropLine) {
        trace(QStringLiteral("> DROP"));
        m_line.Close();
        return true;
    }
    return false;
}

void TecRegisterSim::answerAck(char which)
{
    Fault f;
    if (takeFault(Answer::Ack, &f)) {
        if (withheld(f))
            return;
        if (f == Fault::Nak)
            return out(QStringLiteral("NAK"), TecSeq::Nak());
        if (f == Fault::EarlyEot)
            return out(QStringLiteral("EOT"), TecSeq::Eot());
    }
    out(QStringLiteral("ACK") + QLatin1Char(which), which == '0' ? TecSeq::Ack0() : TecSeq::Ack1());
}

void TecRegisterSim::answerEot()
{
    Fault f;
    // As for bad frames, a fault taken here is always Silence or DropLine.
    if (takeFault(Answer::Other, &f) && withheld(f))
        return;
    out(QStringLiteral("EOT"), TecSeq::Eot());
}

void TecRegisterSim::poll()
{
    // A reply still in progress is continued, so a poll after an EarlyEot or a silenced block
    // sends block m_next again.
    if (!m_inReply) {
        // An empty reply in the queue is used up by one poll, which is answered EOT.
        if (m_replies.empty() || m_replies.front().blocks.isEmpty()) {
            if (!m_replies.empty())
                m_replies.pop_front();
            m_last = [this] { answerEot(); };
            answerEot();
            return;
        }
        m_current = m_replies.front().blocks;
        m_currentClears = m_replies.front().clears;
        m_replies.pop_front();
        m_inReply = true;
        m_next = 0;
    }
    sendBlock();
}

void TecRegisterSim::sendBlock()
{
    // A NAK or ENQ after this block sends the same block again.
    m_last = [this] { sendBlock(); };
    const QString label = QStringLiteral("BLOCK %1/%2").arg(m_next + 1).arg(m_current.size());
    QByteArray frame = TecFrame::Encode(m_current[m_next]);
    Fault f;
    if (takeFault(Answer::Block, &f)) {
        // A block not sent is still waited for as if it had gone.
        m_awaitingAck = f != Fault::EarlyEot;
        if (withheld(f))
            return;
        if (f == Fault::EarlyEot) // the block stays due for the next poll
            return out(QStringLiteral("EOT"), TecSeq::Eot());
        if (f == Fault::BadCheck) {
            // XOR with 0x5A corrupts the last byte, so the program's check of this block fails.
            frame[frame.size() - 1] = char(frame.back() ^ 0x5A);
            return out(QStringLiteral("BADCHECK ") + label, frame);
        }
    }
    m_awaitingAck = true;
    out(label, frame);
}

void TecRegisterSim::repeatLast()
{
    if (m_last)
        m_last();
}

// ---- the register's programs and reports ----

bool TecRegisterSim::ParseCommand(const QByteArray& p, Command* out)
{
    // A command payload is at least 12 bytes long, begins 01 F0, and has '0' or '@' in its third
    // byte.
    if (p.size() < 12 || uint8_t(p[0]) != 0x01 || uint8_t(p[1]) != 0xF0 || (p[2] != '0' && p[2] != '@'))
        return false;
    Command c;
    c.payload = p;
    c.direction = p[2];
    const uint8_t fifth = uint8_t(p[5]);
    // A fifth byte of 0x11 or 0x21 marks the 1350 layout; any other value uses the generic layout,
    // with the kind at 6, the code at 7..8 and the status at 17.
    if (fifth == 0x11 || fifth == 0x21) {
        // The 1350: the code runs from after its lead bytes to 16 00 00.
        const int end = p.indexOf(QByteArray("\x16\x00\x00", 3), 6);
        // The status byte lies four bytes after the start of 16 00 00, so the payload must reach
        // past it.
        if (end < 0 || end + 4 >= p.size())
            return false;
        int from = 7;
        if (c.direction == '@' || (fifth == 0x11 && uint8_t(p[7]) == 0x11))
            from = 8; // '@' 01 code, '0' 11 code
        c.kind = fifth == 0x21 ? '3' : '4';
        // A '0' command with 0x11 whose seventh byte is not 0x11 is a 'D' command; its lead bytes
        // 05 10 and 01 17 are named "L" and "P", and any other lead is kept as the code.
        if (c.direction == '0' && fifth == 0x11 && uint8_t(p[7]) != 0x11) {
            c.kind = 'D';
            const QByteArray lead = p.mid(7, end - 7);
            c.code = lead == QByteArray("\x05\x10", 2) ? QByteArray("L")
                     : lead == QByteArray("\x01\x17", 2) ? QByteArray("P")
                                                          : lead;
        } else {
            c.code = p.mid(from, end - from);
        }
        c.status = uint8_t(p[end + 4]);
        // A report request resets when its code begins '3' or 'C' on the 1350, or 'Z' or 'V' in
        // the generic layout.
        c.reset = c.kind == '3' && !c.code.isEmpty() && (c.code[0] == '3' || c.code[0] == 'C');
    } else {
        c.code = p.mid(7, 2);
        c.status = uint8_t(p[17]);
        // A "6" command goes out as "4" with the status 01.
        c.kind = p[6] == '4' && c.direction == '@' && c.status == 0x01 ? '6' : p[6];
        c.reset = c.kind == '3' && !c.code.isEmpty() && (c.code[0] == 'Z' || c.code[0] == 'V');
    }
    *out = c;
    return true;
}

QByteArray TecRegisterSim::StatusBlock(const QByteArray& code)
{
    // The code is cut or padded with spaces to two bytes: "5" becomes "5 ".
    return QByteArray("\x01\xF0" "A\x00\x00\x0D" "4", 7) + code.left(2).leftJustified(2, ' ') +
           QByteArray("8O\x00\x01\x00\x00\x00\x00\x00", 9);
}

void TecRegisterSim::answerReportRequest(const Command& c)
{
    // A long request names its registers by '@' flags in its last 16 bytes, flag n at index n-1:
    // '@' at indexes 0 and 2 selects registers 1 and 3.
    const bool longRequest = c.payload.size() > 5 && uint8_t(c.payload[5]) == 52;
    if (longRequest) {
        m_requested.clear();
        const QByteArray flags = c.payload.right(16);
        for (int n = 1; n <= 16; ++n)
            if (flags[n - 1] == '@')
                m_requested << n;
        m_requestAt = 0;
    } else if (c.status != 0x02) {
        ++m_requestAt; // the next register
    }
    const int reg = m_requestAt < m_requested.size() ? m_requested[m_requestAt] : 1;
    // A report set for this register and code wins over the general one.
    const auto own = m_registerReports.constFind({reg, c.code});
    const QList<QByteArray> blocks = own != m_registerReports.constEnd() ? *own : m_reports.value(c.code);
    // With m_confirmResets, only a request of status 02 clears; no clear is recorded when there
    // are no blocks to send.
    const bool clears = c.reset && (!m_confirmResets || c.status == 0x02);
    queueReply(blocks, clears && !blocks.isEmpty() ? reg : 0);
}

void TecRegisterSim::answerCommand(const QByteArray& p)
{
    Command c;
    if (ParseCommand(p, &c)) {
        m_commands.append(c);
        switch (c.kind) {
        case '4':
        case '6':
            // Direction '0' asks for a program, answered with its stored blocks; '@' sends one,
            // answered with a status block.
            if (c.direction == '0')
                QueueReply(m_programs.value(c.code));
            else
                QueueReply({StatusBlock(c.code)});
            return;
        case '3': answerReportRequest(c); return;
        case 'D': QueueReply({StatusBlock(c.code)}); return;
        default: return;
        }
    }
    // Frames that are not commands but have 'A' in their third byte are data blocks from the
    // program.
    if (p.size() < 11 || p[2] != 'A')
        return;
    // A data block: generic "4" code "7" type, or the 1350's "@" 01 code status.
    QByteArray code;
    bool last = false;
    if (p[6] == '4') {
        code = p.mid(7, 2);
        // In the generic layout, 'O' or 'E' at index 10 marks the last block.
        last = p[10] == 'O' || p[10] == 'E';
    } else {
        // The code ends at the status byte (10, 12, 14 or 16) that 00 follows.
        const auto isStatus = [](char b) { return b == 0x10 || b == 0x12 || b == 0x14 || b == 0x16; };
        int at = 8;
        // On the 1350 the code is scanned from index 8; when no status byte followed by 00 is
        // found, the code runs to the second-to-last byte and the block is not the last.
        while (at + 1 < p.size() && !(isStatus(p[at]) && p[at + 1] == 0))
            ++at;
        code = p.mid(8, at - 8);
        // Status 16 or 14 marks the last block; 10 or 12 means more follow.
        last = at + 1 < p.size() && (p[at] == 0x16 || p[at] == 0x14);
    }
    // Blocks are stored by code; after the last one, a status block is queued for the next poll.
    m_data[code].append(p);
    if (last)
        QueueReply({StatusBlock(code)});
}
