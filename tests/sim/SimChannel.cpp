/*
 * Send() either passes bytes straight to writeRaw or, with a baud rate set, appends them to a
 * queue that pace() drains on the TickClock as fast as the elapsed time allows. PtyChannel
 * implements the wire on a pseudo-terminal master: a read notifier drains everything available
 * into one received(), and writeRaw buffers output in m_out, which flushOut writes until the
 * terminal stops taking bytes and then resumes when a write notifier reports room.
 */
#include "SimChannel.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

void SimChannel::SetThrottle(int baud, TickClock& clock, int bitsPerByte)
{
    // A negative baud counts as unthrottled, and bitsPerByte is kept at least 1 so pace() never
    // divides by zero.
    m_baud = std::max(baud, 0);
    m_bitsPerByte = std::max(bitsPerByte, 1);
    m_clock = &clock;
    delete m_timer;
    m_timer = clock.CreateTimer(this);
    connect(m_timer, &ClockTimer::timeout, this, &SimChannel::pace);
    // Turning the throttle off sends whatever the old throttle still held at once; the old timer
    // is already gone, so nothing else would send it.
    if (m_baud == 0 && !m_queue.isEmpty()) {
        writeRaw(std::exchange(m_queue, {}));
    }
}

void SimChannel::Send(const QByteArray& bytes)
{
    if (!IsOpen() || bytes.isEmpty())
        return;
    if (m_baud == 0) {
        writeRaw(bytes);
        return;
    }
    if (m_queue.isEmpty()) {
        // The line was idle: time counts from now.
        m_start = m_clock->NowMs();
        m_sent = 0;
    }
    m_queue += bytes;
    if (!m_timer->IsActive())
        pace();
}

void SimChannel::pace()
{
    if (!IsOpen()) {
        m_queue.clear();
        return;
    }
    const qint64 perSecond = std::max(m_baud / m_bitsPerByte, 1);
    // Bytes owed since the line went busy, minus those already sent: at 9600 baud and 10 bits,
    // perSecond is 960; 250 ms after m_start with 100 sent, due = 250 * 960 / 1000 - 100 = 140.
    const qint64 due = (m_clock->NowMs() - m_start) * perSecond / 1000 - m_sent;
    const qint64 n = std::min<qint64>(due, m_queue.size());
    if (n > 0) {
        writeRaw(m_queue.left(n));
        m_queue.remove(0, n);
        m_sent += n;
    }
    if (m_queue.isEmpty())
        return;
    // The time at which the next byte has gone out, at least 2 ms away.
    const qint64 next = m_start + (m_sent + 1) * 1000 / perSecond + ((m_sent + 1) * 1000 % perSecond ? 1 : 0);
    m_timer->Start(std::max<qint64>(next - m_clock->NowMs(), 2));
}

PtyChannel::PtyChannel(QObject* parent) : SimChannel(parent)
{
    m_read = std::make_unique<QSocketNotifier>(m_pty.MasterFd(), QSocketNotifier::Read);
    m_write = std::make_unique<QSocketNotifier>(m_pty.MasterFd(), QSocketNotifier::Write);
    // The master is almost always writable, so the write notifier is enabled only while m_out
    // holds bytes.
    m_write->setEnabled(false);
    connect(m_read.get(), &QSocketNotifier::activated, this, &PtyChannel::onReadable);
    connect(m_write.get(), &QSocketNotifier::activated, this, &PtyChannel::flushOut);
}

PtyChannel::~PtyChannel()
{
    m_read.reset();
    m_write.reset();
}

void PtyChannel::Close()
{
    if (!m_pty.IsOpen())
        return;
    m_read->setEnabled(false);
    m_write->setEnabled(false);
    m_out.clear();
    m_pty.Close();
    emit closed();
}

void PtyChannel::onReadable()
{
    QByteArray got;
    char buf[4096];
    // Reads until read() returns 0 or fails, which is EAGAIN on this non-blocking descriptor once
    // it is drained, and retries on EINTR.
    for (;;) {
        const ssize_t r = ::read(m_pty.MasterFd(), buf, sizeof buf);
        if (r > 0) {
            got.append(buf, r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        break;
    }
    if (!got.isEmpty()) {
        m_bytesIn += got.size();
        // Set while received() runs so that a ReadUntil() called from a handler does nothing
        // instead of delivering bytes reentrantly.
        m_handing = true;
        emit received(got);
        m_handing = false;
    }
}

void PtyChannel::ReadUntil(qint64 total, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    // total is compared with BytesIn, which counts from the channel's creation; each poll waits at
    // most 10 ms.
    while (!m_handing && m_pty.IsOpen() && m_bytesIn < total && !deadline.hasExpired()) {
        pollfd p{m_pty.MasterFd(), POLLIN, 0};
        if (::poll(&p, 1, 10) > 0)
            onReadable();
    }
}

void PtyChannel::writeRaw(const QByteArray& bytes)
{
    if (!m_pty.IsOpen())
        return;
    m_out += bytes;
    flushOut();
}

void PtyChannel::flushOut()
{
    while (!m_out.isEmpty() && m_pty.IsOpen()) {
        const ssize_t w = ::write(m_pty.MasterFd(), m_out.constData(), size_t(m_out.size()));
        if (w > 0) {
            m_out.remove(0, w);
            m_bytesOut += w;
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        break; // the terminal's buffer is full: wait until it takes more
    }
    // Close() has already disabled both notifiers, so they are left alone once the terminal is
    // closed.
    if (m_pty.IsOpen())
        m_write->setEnabled(!m_out.isEmpty());
}
