#pragma once
// The wire a simulator talks on: bytes in (received), bytes out (Send), and
// the line going away. PtyChannel is the master side of a pseudo-terminal;
// a modem simulator offers one for the register behind it.
//
// Send() can be paced to a baud rate (10 bit times per byte, 9600 baud =
// 960 bytes/s) on a clock, so a benchmark sees the line's real speed.

#include "PtyPair.h"
#include "TickClock.h"

#include <QByteArray>
#include <QObject>
#include <memory>

class QSocketNotifier;

class SimChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Sends at once, or paced when a throttle is set. Dropped when closed.
    void Send(const QByteArray& bytes);
    // baud 0 (the default) sends at once. A byte takes bitsPerByte bit
    // times: start, data, parity when there is one, stop.
    void SetThrottle(int baud, TickClock& clock, int bitsPerByte = 10);
    // Bytes still held back by the throttle.
    qint64 PendingOutput() const { return m_queue.size(); }
    virtual bool IsOpen() const = 0;
    // Drops the line.
    virtual void Close() = 0;

signals:
    void received(const QByteArray& bytes);
    void closed();

protected:
    virtual void writeRaw(const QByteArray& bytes) = 0;

private:
    void pace();

    int m_baud = 0;
    int m_bitsPerByte = 10;
    ClockTimer* m_timer = nullptr;
    TickClock* m_clock = nullptr;
    QByteArray m_queue;
    qint64 m_start = 0;
    qint64 m_sent = 0;
};

class PtyChannel : public SimChannel {
    Q_OBJECT
public:
    explicit PtyChannel(QObject* parent = nullptr);
    ~PtyChannel() override;
    // The device the code under test opens.
    const QString& DevicePath() const { return m_pty.DevicePath(); }
    bool IsOpen() const override { return m_pty.IsOpen(); }
    // Closes the pseudo-terminal: the code under test sees the line drop.
    void Close() override;
    // Bytes written into the terminal and read from it, and bytes sent but
    // not yet taken by the terminal. Compared with what the other side counts,
    // they tell whether anything is still on its way.
    qint64 BytesOut() const { return m_bytesOut; }
    qint64 BytesIn() const { return m_bytesIn; }
    qint64 Unwritten() const { return m_out.size(); }
    // Reads what the terminal holds at once, without the event loop, until
    // `total` bytes have been read in all (BytesIn) or `limitMs` has passed;
    // what it reads is received() as usual. Nothing while a received() is
    // being handled.
    void ReadUntil(qint64 total, int limitMs = 10000);

protected:
    void writeRaw(const QByteArray& bytes) override;

private:
    void onReadable();
    void flushOut();

    PtyPair m_pty;
    qint64 m_bytesOut = 0;
    qint64 m_bytesIn = 0;
    std::unique_ptr<QSocketNotifier> m_read;
    std::unique_ptr<QSocketNotifier> m_write;
    QByteArray m_out;
    bool m_handing = false; // received() is being handled
};
