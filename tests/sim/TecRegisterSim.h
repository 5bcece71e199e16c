#pragma once
// A TEC register on the far end of a line, playing the register side of the
// TEC block protocol:
//
//   select  (04 "01q" 05)     -> DLE 0
//   a block from the program  -> DLE 1 (recorded, de-framed); a bad check
//                                byte -> NAK (15)
//   poll    (04 "01p" 05)     -> the next queued reply: its first block, or
//                                EOT when no reply is queued
//   DLE 0 after a block       -> the reply's next block, or EOT after its last
//   NAK after a block         -> the same block again
//   ENQ (05)                  -> the last answer again
//
// Replies are queued by the test (QueueReply), by a frame handler that
// looks at what the program sent (SetFrameHandler), or by the register's own
// programs and reports (AnswerCommands). Faults are queued too and taken by
// the next answer they fit. Everything on the line is kept as a trace:
// "< SEL", "> ACK0", "< FRAME 01f0...", "> BLOCK 1/2", ...

#include "SimChannel.h"
#include "TecFraming.h"
#include "TickClock.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

class TecRegisterSim : public QObject {
    Q_OBJECT
public:
    enum class Fault : uint8_t {
        BadCheck, // the next block goes out with a wrong check byte
        Nak,      // the next acknowledgement (DLE 0 / DLE 1) is a NAK instead
        Silence,  // the next answer of any kind is not sent
        DropLine, // instead of the next answer the line is closed
        EarlyEot, // the next block or acknowledgement is an EOT instead (a block stays due)
        // Answers to the next block the program sends:
        FrameNak,     // refused with NAK, as if its check byte were bad
        FrameSilence, // not taken and not answered
        FrameEot,     // taken and answered with EOT instead of DLE 1
    };

    // What the register received, in order.
    struct Received {
        enum Kind : uint8_t { Select, Poll, Enq, Eot, Ack0, Ack1, Nak, Frame, BadFrame };
        Kind kind;
        QByteArray payload; // Frame/BadFrame: the payload; Enq: the address text
    };

    // A command block of the program, as the register reads it.
    struct Command {
        char direction = 0; // '0' receive (the program asks), '@' send
        char kind = 0;      // '3' report request, '4' program, '6' program to an in-line terminal, 'D' preamble
        QByteArray code;    // program code, or request letter and report code
        uint8_t status = 0; // the status byte
        bool reset = false; // a report request that resets: "Z" or "V" (the 1350: "3" or "C")
        QByteArray payload;
    };

    explicit TecRegisterSim(SimChannel& line, QObject* parent = nullptr);

    // ---- the register's own programs and reports ----
    // With commands answered, every block the program sends is read as a
    // register reads it and the reply it asks for is queued for the next poll:
    //   receive command ('0', kind '4')   -> the blocks of SetProgram(code)
    //   send command ('@', kind '4'/'6')   -> a status block
    //   data block ('A')                   -> kept under its program code
    //                                         (DataReceived); the last one
    //                                         ('O' or 'E') -> a status block
    //   report request (kind '3')          -> the blocks of SetReport(letter + code)
    //   report preamble (kind 'D')         -> a status block
    // A program or report the register does not have is answered with EOT.
    // Both the generic command layout and the 1350's are read.
    void AnswerCommands(bool on) { m_answerCommands = on; }
    void SetProgram(const QByteArray& code, const QList<QByteArray>& blocks) { m_programs[code] = blocks; }
    void SetReport(const QByteArray& request, const QList<QByteArray>& blocks) { m_reports[request] = blocks; }
    // An in-line system: the long request (L 52) flags the registers it asks
    // for (bits 1 to 16 of its register flags); it is answered with the
    // report of the first of them, and each short request (L 22) with the
    // report of the next one (a clearing pass, status 02, asks the same one
    // again). A register without a report of its own answers with
    // SetReport's. A register that is not flagged counts as register 1.
    void SetRegisterReport(int reg, const QByteArray& request, const QList<QByteArray>& blocks)
    {
        m_registerReports[{reg, request}] = blocks;
    }
    // The registers that cleared their totals, in order: a reset request
    // (Command::reset) answered with a report, whose last block the program
    // acknowledged (DLE 0). Each is also signalled (cleared).
    const QList<int>& Cleared() const { return m_cleared; }
    // A register whose resets are confirmed: a reset request clears nothing
    // of itself; the clearing pass that follows it (a reset request with the
    // status 02) clears, once the last block of its answer is acknowledged.
    void ConfirmResets(bool on) { m_confirmResets = on; }
    // The data blocks received for a program code, in order (payloads).
    QList<QByteArray> DataReceived(const QByteArray& code) const { return m_data.value(code); }
    // The commands received, in order.
    const QList<Command>& Commands() const { return m_commands; }
    // Reads a command block; false for anything else (a data block).
    static bool ParseCommand(const QByteArray& payload, Command* out);
    // The status block a register answers a command or a program's last
    // data block with.
    static QByteArray StatusBlock(const QByteArray& code);

    // The address answered ("01").
    void SetAddress(const QByteArray& address) { m_address = address; }
    // Blocks (payloads) sent in answer to one poll; an empty list answers
    // the poll with EOT.
    void QueueReply(const QList<QByteArray>& payloads);
    int QueuedReplies() const { return int(m_replies.size()); }
    // Called for every good block the program sends, before the register
    // acknowledges it; may queue replies.
    void SetFrameHandler(std::function<void(const QByteArray& payload)> handler) { m_onFrame = std::move(handler); }
    // The 1350 gets blocks with check byte 00 from the program; with this
    // off the register takes them as good.
    void SetCheckIncoming(bool on) { m_checkIncoming = on; }
    void InjectFault(Fault fault, int times = 1);
    int PendingFaults() const { return int(m_faults.size()); }
    // Paces what the register sends (0: at once).
    void SetBaudRate(int baud, TickClock& clock) { m_line.SetThrottle(baud, clock); }
    // Sends raw bytes (noise, an ENQ of the register, ...).
    void SendRaw(const QByteArray& bytes);

    const QList<Received>& ReceivedUnits() const { return m_received; }
    // The payloads of the good blocks received.
    QList<QByteArray> ReceivedFrames() const;
    const QStringList& Trace() const { return m_trace; }
    void ClearTrace() { m_trace.clear(); }
    // All replies sent and acknowledged.
    bool Idle() const { return m_replies.empty() && !m_inReply; }

signals:
    void traced(const QString& entry);
    // A register cleared its totals (Cleared).
    void cleared(int reg);

private:
    // What the register is about to send; Other is an answer that only
    // silence or a dropped line can replace.
    enum class Answer : uint8_t { Ack, Block, Frame, Other };
    void onBytes(const QByteArray& bytes);
    void onUnit(const TecUnit& u);
    void record(Received::Kind kind, QByteArray payload, const QString& text);
    void trace(const QString& entry);
    // Takes the first queued fault that fits the answer, if any.
    bool takeFault(Answer answer, Fault* fault);
    void out(const QString& what, const QByteArray& bytes);
    bool withheld(Fault fault);
    void answerAck(char which);
    void answerEot();
    void sendBlock();
    void poll();
    void repeatLast();
    void answerCommand(const QByteArray& payload);

    // A reply to one poll, and the register a reset clears once its last
    // block is acknowledged (0: none).
    struct Reply {
        QList<QByteArray> blocks;
        int clears = 0;
    };
    void queueReply(const QList<QByteArray>& payloads, int clears);
    void answerReportRequest(const Command& c);

    SimChannel& m_line;
    TecTokenizer m_tokenizer;
    QByteArray m_address = "01";
    std::deque<Reply> m_replies;
    QList<QByteArray> m_current;
    int m_currentClears = 0;
    int m_next = 0;
    bool m_inReply = false;
    bool m_awaitingAck = false;
    std::function<void()> m_last; // the last answer, for an ENQ
    std::function<void(const QByteArray&)> m_onFrame;
    bool m_checkIncoming = true;
    std::deque<Fault> m_faults;
    QList<Received> m_received;
    QStringList m_trace;
    bool m_answerCommands = false;
    QHash<QByteArray, QList<QByteArray>> m_programs;
    QHash<QByteArray, QList<QByteArray>> m_reports;
    QHash<QByteArray, QList<QByteArray>> m_data;
    QList<Command> m_commands;
    QHash<std::pair<int, QByteArray>, QList<QByteArray>> m_registerReports;
    QList<int> m_requested; // the registers the last long request flagged
    qsizetype m_requestAt = 0;
    QList<int> m_cleared;
    bool m_confirmResets = false;
};
