#pragma once
// An SL 9000 scale on the far end of a line, playing the scale's side of the
// SL 9000 protocol (CommSl9000.h) from a table:
//
//   select EOT "01q" ENQ      -> ACK
//   command frame "D" job EM  -> ACK, and a reply queued: "C"; for "890" the
//                                status reply (SetStatus); "A" with a code
//                                when SetBusy asked for it
//   request frame "3"/"4"     -> ACK, and the job's data frames queued, of
//                                kind "3" or "4" as the request asked
//   data frame "2"            -> ACK, the frame stored
//   a frame with a bad BCC    -> NAK (so is any frame while a Nak fault waits)
//   poll EOT "01p" ENQ        -> the next queued frame, or EOT
//   ACK after a frame         -> EOT
//   NAK                       -> the frame again
//
// Its data frames are laid out like the program's (Sl9000Frame::Data):
// "3"/"4", 00 00, "00000", job, length, records, EM on the last; block
// numbers "000", "001", ... The trace lists both directions: "< SEL",
// "> ACK", "< CMD 840", "< POLL", "> C", "< ACK", "> EOT", "< REQ 3 840",
// "> DATA 1/2", "< DATA 000", "< NAK", "< BAD", "> NAK", "> A 13", "> F",
// "> G 2", ...

#include "SimChannel.h"

#include "CommSl9000.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

class Sl9000Sim : public QObject {
    Q_OBJECT
public:
    enum class Fault : uint8_t {
        Silence,  // the next answer of any kind is not sent
        BadBcc,   // the next frame goes out with a wrong BCC
        Nak,      // the next frame received is answered NAK
    };

    explicit Sl9000Sim(SimChannel& line, QObject* parent = nullptr);

    // The data of a job: the records of each frame, in order.
    void SetJob(const QByteArray& job, const QList<QByteArray>& frames);
    // The next command is answered "A" with this two-digit busy code.
    void SetBusy(const QByteArray& code) { m_busy = code; }
    // The text of the status reply to "890" ("F" unless set); empty: the
    // scale sends none and answers the polls with EOT.
    void SetStatus(const QByteArray& text) { m_status = text; }
    // A "G" status text: error digit, department (4 digits), PLU (6 digits).
    static QByteArray StatusG(char digit, int dept, int plu);

    // Job codes of the commands received, in order.
    const QList<QByteArray>& Commands() const { return m_commands; }
    // The requests received, whole frames.
    const QList<QByteArray>& Requests() const { return m_requests; }
    // The data frames received, whole frames.
    const QList<QByteArray>& DataFrames() const { return m_data; }

    void InjectFault(Fault fault, int times = 1);
    // Called with the trace entry of everything received before it is
    // answered; may inject faults.
    void SetReceiveHandler(std::function<void(const QString& entry)> handler) { m_onReceive = std::move(handler); }

    const QStringList& Trace() const { return m_trace; }
    void ClearTrace() { m_trace.clear(); }

private:
    void onBytes(const QByteArray& bytes);
    void handle(const Sl9000Unit& u);
    void frame(const QByteArray& f);
    void received(const QString& entry);
    bool takeFault(Fault kind);
    bool withheld();
    void answer(const QString& what, const QByteArray& bytes);
    void sendFrame(const QString& what, QByteArray f);

    SimChannel& m_line;
    Sl9000Tokenizer m_tokenizer;
    QHash<QByteArray, QList<QByteArray>> m_jobs;
    QByteArray m_busy;
    QByteArray m_status = "F";
    struct Queued {
        QString what;
        QByteArray frame;
    };
    std::deque<Queued> m_queue;
    Queued m_last;           // the frame sent last
    bool m_awaitAck = false; // a frame went and its ACK is due
    QList<QByteArray> m_commands;
    QList<QByteArray> m_requests;
    QList<QByteArray> m_data;
    std::deque<Fault> m_faults;
    std::function<void(const QString&)> m_onReceive;
    QStringList m_trace;
};
