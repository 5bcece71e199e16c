/*
 * Incoming bytes are split by Sl9000Tokenizer into units for handle(), which answers selects,
 * polls, ACKs and NAKs and passes whole frames to frame(). frame() records commands, requests and
 * data frames and queues the reply frames the scale sends, one on each later poll. Every answer
 * goes through answer() or sendFrame(), which consume waiting faults first. Each unit is logged
 * through received() before it is answered, so a receive handler can inject a fault that hits that
 * very answer. m_last and m_awaitAck let a NAK resend the last frame and an ACK be followed by
 * EOT.
 */
#include "Sl9000Sim.h"

Sl9000Sim::Sl9000Sim(SimChannel& line, QObject* parent) : QObject(parent), m_line(line)
{
    connect(&m_line, &SimChannel::received, this, &Sl9000Sim::onBytes);
}

void Sl9000Sim::SetJob(const QByteArray& job, const QList<QByteArray>& frames)
{
    m_jobs[job] = frames;
}

QByteArray Sl9000Sim::StatusG(char digit, int dept, int plu)
{
    // StatusG('2', 12, 345) gives "G00000000" "2" "0012" "000345"; the digit sits at index 9,
    // where frame() reads it for the trace.
    return "G00000000" + QByteArray(1, digit) + QByteArray::number(dept).rightJustified(4, '0') +
           QByteArray::number(plu).rightJustified(6, '0');
}

void Sl9000Sim::InjectFault(Fault fault, int times)
{
    // Faults are kept in order; a count of zero or less adds none.
    for (int i = 0; i < times; ++i)
        m_faults.push_back(fault);
}

void Sl9000Sim::onBytes(const QByteArray& bytes)
{
    for (const Sl9000Unit& u : m_tokenizer.Feed(bytes))
        handle(u);
}

void Sl9000Sim::received(const QString& entry)
{
    m_trace << QStringLiteral("< ") + entry;
    if (m_onReceive)
        m_onReceive(QStringLiteral("< ") + entry);
}

// A fault of the kind waiting at the front of the faults, taken.
bool Sl9000Sim::takeFault(Fault kind)
{
    // Only the front fault is looked at, so a fault of another kind waiting in front holds this
    // one back until its own kind of answer takes it.
    if (m_faults.empty() || m_faults.front() != kind)
        return false;
    m_faults.pop_front();
    return true;
}

bool Sl9000Sim::withheld()
{
    return takeFault(Fault::Silence);
}

void Sl9000Sim::answer(const QString& what, const QByteArray& bytes)
{
    if (withheld())
        return;
    m_trace << QStringLiteral("> ") + what;
    m_line.Send(bytes);
}

void Sl9000Sim::sendFrame(const QString& what, QByteArray f)
{
    if (withheld())
        return;
    // m_last keeps the frame before a BadBcc fault alters the copy sent, so a NAK resend goes out
    // with the right BCC.
    m_last = {what, f};
    m_awaitAck = true;
    if (takeFault(Fault::BadBcc))
        f[f.size() - 1] = char(f[f.size() - 1] ^ 0x01);
    m_trace << QStringLiteral("> ") + what;
    m_line.Send(f);
}

void Sl9000Sim::handle(const Sl9000Unit& u)
{
    const QByteArray ack(1, TecCtl::ACK);
    switch (u.kind) {
    case TecUnitKind::Enq:
        // Selects and polls are told apart by the last three bytes of the ENQ unit; any other ENQ
        // is ignored.
        if (u.bytes.endsWith("01q")) {
            received(QStringLiteral("SEL"));
            answer(QStringLiteral("ACK"), ack);
        } else if (u.bytes.endsWith("01p")) {
            received(QStringLiteral("POLL"));
            if (m_queue.empty()) {
                answer(QStringLiteral("EOT"), QByteArray(1, TecCtl::EOT));
                return;
            }
            // The reply leaves the queue as it is sent; a NAK resends it from m_last, not from the
            // queue.
            Queued next = m_queue.front();
            m_queue.pop_front();
            sendFrame(next.what, next.frame);
        }
        return;
    case TecUnitKind::Ack:
        received(QStringLiteral("ACK"));
        // Only an ACK owed for a frame this side sent is answered with EOT; other ACKs are only
        // traced.
        if (m_awaitAck) {
            m_awaitAck = false;
            answer(QStringLiteral("EOT"), QByteArray(1, TecCtl::EOT));
        }
        return;
    case TecUnitKind::Nak:
        received(QStringLiteral("NAK"));
        if (!m_last.frame.isEmpty())
            sendFrame(m_last.what, m_last.frame);
        return;
    case TecUnitKind::BadFrame:
        received(QStringLiteral("BAD"));
        answer(QStringLiteral("NAK"), QByteArray(1, TecCtl::NAK));
        return;
    case TecUnitKind::Frame: frame(u.bytes); return;
    default: return;
    }
}

void Sl9000Sim::frame(const QByteArray& f)
{
    const QByteArray ack(1, TecCtl::ACK);
    const char kind = Sl9000Frame::Kind(f);
    // The Nak fault is checked before the kind, so a frame of any kind can be NAKed, and it is
    // then not stored in Commands, Requests or DataFrames.
    if (takeFault(Fault::Nak)) {
        received(QStringLiteral("FRAME ") + QLatin1Char(kind));
        answer(QStringLiteral("NAK"), QByteArray(1, TecCtl::NAK));
        return;
    }
    if (kind == 'D') {
        const QByteArray job = f.mid(8, 3);
        m_commands << job;
        received(QStringLiteral("CMD ") + QString::fromLatin1(job));
        answer(QStringLiteral("ACK"), ack);
        // A busy code wins over every other reply and is used once. A status reply is queued only
        // for job "890", and an empty status queues nothing, so the next poll gets EOT.
        if (!m_busy.isEmpty()) {
            m_queue.push_back({QStringLiteral("A ") + QString::fromLatin1(m_busy),
                               Sl9000Frame::Frame(0, "A0000000" + m_busy)});
            m_busy.clear();
        } else if (job != "890") {
            m_queue.push_back({QStringLiteral("C"), Sl9000Frame::Frame(0, "C")});
        } else if (!m_status.isEmpty()) {
            const QString what = m_status.startsWith('G') ? QStringLiteral("G ") + QLatin1Char(m_status[9])
                                                          : QString::fromLatin1(m_status.left(1));
            m_queue.push_back({what, Sl9000Frame::Frame(0, m_status)});
        }
        return;
    }
    if (kind == '3' || kind == '4') {
        // The reply comes from the job's table; an unknown job queues no frames, so polls are
        // answered with EOT.
        const QByteArray job = f.mid(15, 3);
        m_requests << f;
        received(QStringLiteral("REQ %1 %2").arg(QLatin1Char(kind)).arg(QString::fromLatin1(job)));
        answer(QStringLiteral("ACK"), ack);
        const QList<QByteArray> frames = m_jobs.value(job);
        // Block numbers start at 1 for the first frame; the last frame gets the end mark, and each
        // carries the kind of the request.
        for (int i = 0; i < frames.size(); ++i)
            m_queue.push_back({QStringLiteral("DATA %1/%2").arg(i + 1).arg(frames.size()),
                               Sl9000Frame::Data(i + 1, job, frames[i], i + 1 == frames.size(), kind)});
        return;
    }
    if (kind == '2') {
        m_data << f;
        received(QStringLiteral("DATA ") + QString::fromLatin1(f.mid(3, 3)));
        answer(QStringLiteral("ACK"), ack);
        return;
    }
    // Frames of any other kind are traced but not answered.
    received(QStringLiteral("FRAME ") + QLatin1Char(kind));
}
