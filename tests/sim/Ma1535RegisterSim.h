#pragma once
// An MA 1535 register on the far end of a line, playing the register side of
// the MA 1535 protocol from tables of its programs and reports:
//
//   receive/report request D9 m c X S  -> the first block of program or report
//                                         c, or EOT when it has none
//   next command D9 06 DF 42           -> the reply's next block, or EOT after
//                                         its last; unanswered outside a reply
//   send request D0 m c X S            -> ACK, then the data blocks of c
//                                         (2 counter bytes, a record of c's
//                                         size, the check pair) -> ACK each
//   end block FF FF 00 02              -> ACK
//   reset command DC m c X S           -> unanswered (recorded)
//   NAK 10 15                          -> the last block again
//
// Blocks carry real check pairs: a first block is D9 06 DF, three header
// bytes, the record and its check pair; a later one two header bytes, the
// record and its check pair. ACK is D0 06 00 00, EOT FF FF 00 00.
// Faults are queued and taken by the next answer they fit. The trace lists
// both directions: "< REQ A", "> BLOCK 1/2", "< NEXT", "> EOT", "< SENDREQ A",
// "> ACK", "< DATA 1", "< END", "< RESET y", ...

#include "SimChannel.h"
#include "TickClock.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

class Ma1535RegisterSim : public QObject {
    Q_OBJECT
public:
    enum class Fault : uint8_t {
        Silence,   // the next answer of any kind is not sent
        Nak,       // the next ACK is a NAK instead
        DropLine,  // instead of the next answer the line is closed
        LateBlock, // the next block goes out SetLateMs later
    };

    explicit Ma1535RegisterSim(SimChannel& line, QObject* parent = nullptr);

    // The register's programs: records by code; a send of the code is read
    // in records of recordSize bytes.
    void SetProgram(char code, const QList<QByteArray>& records, int recordSize);
    // The register's reports: 45-byte lines by code.
    void SetReport(char code, const QList<QByteArray>& lines);
    // The blocks as the register sends them for records.
    static QList<QByteArray> Blocks(const QList<QByteArray>& records);
    // The records received by sends of a code, in order.
    QList<QByteArray> DataReceived(char code) const { return m_data.value(code); }
    // Every frame received, as it came.
    const QList<QByteArray>& Frames() const { return m_frames; }
    // The machine number of the last request.
    int LastMachine() const { return m_machine; }

    void InjectFault(Fault fault, int times = 1);
    int PendingFaults() const { return int(m_faults.size()); }
    // The clock of LateBlock and of FrameTimes.
    void SetClock(TickClock& clock) { m_clock = &clock; }
    // Sends at the line's speed: a byte is 11 bit times (odd parity).
    void SetBaudRate(int baud, TickClock& clock) { m_line.SetThrottle(baud, clock, 11); }
    // How late a LateBlock comes.
    void SetLateMs(qint64 ms) { m_lateMs = ms; }
    // When each frame of Frames() arrived, on the clock (0 without one).
    const QList<qint64>& FrameTimes() const { return m_times; }
    // Called with the trace entry of everything received ("< NEXT",
    // "< DATA 2", ...) before it is answered; may inject faults.
    void SetReceiveHandler(std::function<void(const QString& entry)> handler) { m_onReceive = std::move(handler); }

    const QStringList& Trace() const { return m_trace; }
    void ClearTrace() { m_trace.clear(); }

private:
    void onBytes(const QByteArray& bytes);
    bool takeFrame();
    void trace(const QString& entry);
    void out(const QString& what, const QByteArray& bytes);
    bool takeFault(Fault wanted, bool any);
    bool withheld();
    void sendBlock();
    void answerEot();
    void answerAck();
    void request(const QByteArray& frame);

    SimChannel& m_line;
    QByteArray m_in;
    QHash<char, QList<QByteArray>> m_programs;
    QHash<char, int> m_recordSizes;
    QHash<char, QList<QByteArray>> m_reports;
    QHash<char, QList<QByteArray>> m_data;
    QList<QByteArray> m_reply; // blocks of the reply under way
    int m_next = 0;            // the block sent last
    bool m_inReply = false;
    char m_sending = 0; // the code of a send under way
    int m_dataIndex = 0;
    int m_machine = -1;
    std::deque<Fault> m_faults;
    std::function<void(const QString&)> m_onReceive;
    qint64 m_lateMs = 0;
    TickClock* m_clock = nullptr;
    QList<QByteArray> m_frames;
    QList<qint64> m_times;
    QStringList m_trace;
};
