/*
 * Plays the register end of an MA 1535 line. Bytes from the channel collect in m_in, and takeFrame
 * cuts one whole frame at a time and routes it by its first byte to the request, NEXT, NAK or
 * data-block path. A receive or report request builds its reply with Blocks and sends one block
 * per NEXT, then EOT. A send request sets m_sending, so later frames are read as data blocks of
 * that code's record size until the end block. takeFault moves a fitting queued fault to the
 * front, where withheld or the answer using it removes it. Each frame in and answer out is traced.
 */
#include "Ma1535RegisterSim.h"

#include "CommTecMa1535.h"

namespace Ma1535SimWire {
const QByteArray kAck("\xD0\x06\x00\x00", 4);
const QByteArray kEot("\xFF\xFF\x00\x00", 4);
const QByteArray kNak("\x10\x15", 2);
} // namespace Ma1535SimWire

Ma1535RegisterSim::Ma1535RegisterSim(SimChannel& line, QObject* parent) : QObject(parent), m_line(line)
{
    connect(&m_line, &SimChannel::received, this, &Ma1535RegisterSim::onBytes);
}

void Ma1535RegisterSim::SetProgram(char code, const QList<QByteArray>& records, int recordSize)
{
    m_programs[code] = records;
    m_recordSizes[code] = recordSize;
}

void Ma1535RegisterSim::SetReport(char code, const QList<QByteArray>& lines)
{
    m_reports[code] = lines;
}

// Block 0 gets the fixed six-byte header. Block i gets a two-byte counter of i + 1, low byte
// first, in base 255: for i = 300 the counter is 301, so the bytes are 46 and 1. The check pair is
// computed over the header and the record together.
QList<QByteArray> Ma1535RegisterSim::Blocks(const QList<QByteArray>& records)
{
    QList<QByteArray> out;
    for (int i = 0; i < records.size(); ++i) {
        QByteArray b = i == 0 ? QByteArray("\xD9\x06\xDF\x00\x01\x00", 6)
                              : QByteArray(1, char((i + 1) % 255)) + char((i + 1) / 255);
        b += records[i];
        out << b + Ma1535Frame::CheckPair(b);
    }
    return out;
}

void Ma1535RegisterSim::InjectFault(Fault fault, int times)
{
    for (int i = 0; i < times; ++i)
        m_faults.push_back(fault);
}

void Ma1535RegisterSim::trace(const QString& entry)
{
    m_trace << entry;
    // Only received entries reach the handler, and they reach it before the answer goes out, so a
    // fault queued there is taken by the answer to this same frame.
    if (m_onReceive && entry.startsWith(QLatin1Char('<')))
        m_onReceive(entry);
}

void Ma1535RegisterSim::out(const QString& what, const QByteArray& bytes)
{
    trace(QStringLiteral("> ") + what);
    m_line.Send(bytes);
}

// The first queued fault that fits the answer: silence and a dropped line fit
// any answer, the others only their own kind.
bool Ma1535RegisterSim::takeFault(Fault wanted, bool any)
{
    // The fitting fault moves to the front and the rest keep their order: [LateBlock, Nak] with
    // Nak wanted becomes [Nak, LateBlock]. withheld and the callers' pop_front then act on that
    // front entry.
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        const bool fits = *it == wanted || (any && (*it == Fault::Silence || *it == Fault::DropLine));
        if (fits) {
            const Fault f = *it;
            m_faults.erase(it);
            m_faults.push_front(f); // withheld() takes it from the front
            return true;
        }
    }
    return false;
}

// Takes a silence or a dropped line from the front of the queue, if it is there.
bool Ma1535RegisterSim::withheld()
{
    if (m_faults.empty())
        return false;
    const Fault f = m_faults.front();
    if (f == Fault::Silence) {
        m_faults.pop_front();
        trace(QStringLiteral("> (silence)"));
        return true;
    }
    if (f == Fault::DropLine) {
        m_faults.pop_front();
        trace(QStringLiteral("> DROP"));
        m_line.Close();
        return true;
    }
    return false;
}

void Ma1535RegisterSim::onBytes(const QByteArray& bytes)
{
    m_in += bytes;
    // Stops when no whole frame is left or the line has closed, as after a DropLine. A frame split
    // across deliveries waits in m_in for its remaining bytes.
    while (m_line.IsOpen() && takeFrame()) {
    }
}

// Reads one frame of the program from the bytes held; false when they hold
// no whole frame yet.
bool Ma1535RegisterSim::takeFrame()
{
    if (m_in.isEmpty())
        return false;
    const auto take = [this](int n) {
        const QByteArray f = m_in.left(n);
        m_in.remove(0, n);
        m_frames << f;
        m_times << (m_clock ? m_clock->NowMs() : 0);
        return f;
    };
    const uint8_t b0 = uint8_t(m_in[0]);
    // A D0 that comes before the first data block of a send is read as a new send request, not as
    // data.
    const bool repeatedRequest = m_sending && m_dataIndex == 0 && b0 == 0xD0;
    if (m_sending && !repeatedRequest) {
        if (b0 == 0xFF) {
            if (m_in.size() < 4)
                return false;
            // A stray FF is dropped one byte at a time until the buffer lines up with a frame
            // start.
            if (m_in.left(4) != Ma1535Frame::EndBlock()) {
                m_in.remove(0, 1);
                return true;
            }
            take(4);
            trace(QStringLiteral("< END"));
            m_sending = 0;
            answerAck();
            return true;
        }
        // A data frame is 2 counter bytes, a record of the code's size and 2 check bytes; a
        // 40-byte record makes a 44-byte frame. The check pair is not verified.
        const int size = 2 + m_recordSizes.value(m_sending) + 2;
        if (m_in.size() < size)
            return false;
        const QByteArray f = take(size);
        const int counter = uint8_t(f[0]) + 255 * uint8_t(f[1]);
        ++m_dataIndex;
        trace(QStringLiteral("< DATA %1").arg(counter));
        // A send is refused only when the front fault is a Nak. takeFault may instead have brought
        // a Silence or DropLine forward, which withheld carries out next; in either case the block
        // is not stored.
        const bool refused = takeFault(Fault::Nak, true) && m_faults.front() == Fault::Nak;
        if (refused) {
            m_faults.pop_front();
            out(QStringLiteral("NAK"), Ma1535SimWire::kNak);
            return true;
        }
        if (withheld())
            return true;
        // Only accepted blocks are kept, without their counter and check bytes.
        m_data[m_sending] << f.mid(2, size - 4);
        out(QStringLiteral("ACK"), Ma1535SimWire::kAck);
        return true;
    }
    switch (b0) {
    case 0xD9:
        if (m_in.size() < 4)
            return false;
        if (m_in.left(4) == Ma1535Frame::NextCommand()) {
            take(4);
            trace(QStringLiteral("< NEXT"));
            if (!m_inReply)
                return true; // the EOT has gone: nothing more to answer
            if (++m_next < m_reply.size()) {
                sendBlock();
            } else {
                m_inReply = false;
                answerEot();
            }
            return true;
        }
        // A D9 that is not the next command is a receive or report request, five bytes like D0 and
        // DC.
        [[fallthrough]];
    case 0xD0:
    case 0xDC:
        if (m_in.size() < 5)
            return false;
        request(take(5));
        return true;
    case 0x10:
        if (m_in.size() < 2)
            return false;
        // A 10 not followed by 15 is dropped by itself, and the next byte is tried as a frame
        // start.
        if (uint8_t(m_in[1]) != 0x15) {
            m_in.remove(0, 1);
            return true;
        }
        take(2);
        trace(QStringLiteral("< NAK"));
        // A NAK resends block m_next. Outside a reply it is only traced.
        if (m_inReply)
            sendBlock();
        return true;
    default:
        m_in.remove(0, 1);
        return true;
    }
}

void Ma1535RegisterSim::request(const QByteArray& f)
{
    const uint8_t lead = uint8_t(f[0]);
    const char code = f[2];
    m_machine = uint8_t(f[1]);
    const QString c = QString(QLatin1Char(code));
    if (lead == 0xDC) {
        trace(QStringLiteral("< RESET ") + c);
        return;
    }
    if (lead == 0xD0) {
        trace(QStringLiteral("< SENDREQ ") + c);
        // A code never set with SetProgram has record size 0, so its send request gets EOT.
        if (m_recordSizes.value(code) <= 0)
            return answerEot(); // a program the register does not take
        m_sending = code;
        m_dataIndex = 0;
        return answerAck();
    }
    trace(QStringLiteral("< REQ ") + c);
    // A report takes precedence over a program with the same code. A code with neither gives no
    // blocks, so the answer is EOT.
    m_reply = Blocks(m_reports.contains(code) ? m_reports.value(code) : m_programs.value(code));
    if (m_reply.isEmpty()) {
        m_inReply = false;
        return answerEot();
    }
    m_inReply = true;
    m_next = 0;
    sendBlock();
}

void Ma1535RegisterSim::sendBlock()
{
    const QString label = QStringLiteral("BLOCK %1/%2").arg(m_next + 1).arg(m_reply.size());
    const QByteArray block = m_reply[m_next];
    // If the fault brought forward is a Silence or DropLine, withheld carries it out and this
    // block is not sent. Otherwise the front is the LateBlock, and delivering it late needs a
    // clock set with SetClock.
    if (takeFault(Fault::LateBlock, true)) {
        if (withheld())
            return;
        m_faults.pop_front();
        trace(QStringLiteral("> (late) ") + label);
        // The label and block are captured by value, so a later change to m_reply or m_next does
        // not alter what goes out.
        m_clock->SingleShot(m_lateMs, this, [this, label, block] { out(label, block); });
        return;
    }
    out(label, block);
}

void Ma1535RegisterSim::answerEot()
{
    if (takeFault(Fault::Silence, true) && withheld())
        return;
    out(QStringLiteral("EOT"), Ma1535SimWire::kEot);
}

void Ma1535RegisterSim::answerAck()
{
    // A Nak fault turns this ACK into a NAK. A Silence or DropLine brought forward withholds the
    // answer instead.
    if (takeFault(Fault::Nak, true)) {
        if (withheld())
            return;
        m_faults.pop_front();
        return out(QStringLiteral("NAK"), Ma1535SimWire::kNak);
    }
    out(QStringLiteral("ACK"), Ma1535SimWire::kAck);
}
