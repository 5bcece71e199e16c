#pragma once
// The TEC block protocol on the byte level: the framing of blocks, the
// control sequences of both sides, and one tokenizer that turns the byte
// stream of a line into whole units.
//
// A block on the line, in both directions:
//
//   10 02 | payload, each 10 (DLE) sent twice | 10 03 | check byte
//
// The check byte is the XOR of the payload bytes (a doubled DLE counted
// once) and of the ETX byte 03; the DLE before ETX is not counted, and the
// check byte itself is never doubled. The 1350 sends 00 as the check byte of
// the blocks the program sends.
//
// Outside a block the control units are single bytes or DLE pairs:
//   04 EOT, 05 ENQ, 15 NAK (also as 10 15, the program's NAK),
//   10 30 ACK0 ("DLE 0"), 10 31 ACK1 ("DLE 1"), 10 06 ACK.
// The program selects a register with 04 "01q" 05 and polls it with
// 04 "01p" 05; the tokenizer gives the address text before an ENQ with the
// ENQ unit, so a register can tell a select from a poll.
//
// Bytes inside a block never raise control units: a block holding 10 10 03
// (a data byte 10 followed by 03, as in a date of 3 October) is one block,
// and an 04 or 05 in it is data.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace TecCtl {
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char EOT = 0x04;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char DLE = 0x10;
constexpr char NAK = 0x15;
} // namespace TecCtl

// What the program sends.
namespace TecSeq {
inline const QByteArray Eot() { return QByteArray(1, TecCtl::EOT); }
inline const QByteArray Enq() { return QByteArray(1, TecCtl::ENQ); }
// Second half of a select, sent a pause of 10 ticks after a lone EOT.
inline const QByteArray Select() { return QByteArray("\x04" "01q" "\x05", 5); }
inline const QByteArray Poll() { return QByteArray("\x04" "01p" "\x05", 5); }
// Acknowledges a received block.
inline const QByteArray Ack0() { return QByteArray("\x10\x30", 2); }
inline const QByteArray Ack1() { return QByteArray("\x10\x31", 2); }
// The program's negative acknowledgement.
inline const QByteArray DleNak() { return QByteArray("\x10\x15", 2); }
inline const QByteArray Nak() { return QByteArray(1, TecCtl::NAK); }
} // namespace TecSeq

// The longest block accepted, counted as the work file stores it: DLE STX,
// the payload with single DLEs, DLE ETX and the check byte.
constexpr int kTecMaxFrameBytes = 6000;

enum class TecCheck : uint8_t {
    Xor,  // the XOR check byte
    Zero, // 00, as the 1350 expects from the program
};

namespace TecFrame {
// The check byte of a payload: XOR of its bytes and of ETX.
uint8_t CheckByte(QByteArrayView payload);
// The payload as it goes on the line: DLE STX, payload with DLEs doubled,
// DLE ETX, check byte.
QByteArray Encode(QByteArrayView payload, TecCheck check = TecCheck::Xor);
// The block as the work file stores it: DLE STX, payload (single DLEs),
// DLE ETX, check byte.
QByteArray Stored(QByteArrayView payload, TecCheck check = TecCheck::Xor);
// The payload of a stored block (its bytes between DLE STX and DLE ETX);
// empty when the block is shorter than its framing.
QByteArray PayloadOf(QByteArrayView stored);
} // namespace TecFrame

// What the tokenizer found.
enum class TecUnitKind : uint8_t {
    FrameStart, // DLE STX outside a block: a block has begun (a block time-out runs from here)
    Frame,      // a whole block whose check byte matched
    BadFrame,   // a whole block whose check byte did not match, or a block that was too long
    Eot,        // 04 (or 10 04)
    Enq,        // 05 (or 10 05); carries the address text received before it
    Ack,        // 10 06
    Ack0,       // 10 30
    Ack1,       // 10 31
    Nak,        // 15 or 10 15
};

enum class TecFrameFault : uint8_t {
    None,
    BadCheck, // the check byte did not match
    TooLong,  // longer than kTecMaxFrameBytes
};

// The packet detectors a TEC driver switches on and off, named as the
// driver names them. Every unit belongs to one of them.
enum class TecDetector : uint8_t { adpEot, adpAck, adpNak, adpBlk, adpAck0, adpAck1, adpEnq };
constexpr int kTecDetectorCount = 7;

TecDetector TecDetectorOf(TecUnitKind kind);
QString TecDetectorName(TecDetector d);
QString TecUnitKindName(TecUnitKind kind);

struct TecUnit {
    TecUnitKind kind = TecUnitKind::Eot;
    TecFrameFault fault = TecFrameFault::None;
    // Frame, and BadFrame with BadCheck: the block as the work file stores it
    // (DLE STX, payload with single DLEs, DLE ETX, check byte as received).
    // BadFrame with TooLong: empty. Enq: the address text received since the
    // previous unit ("01q" for a select, "01p" for a poll, else usually
    // empty), at most its last 8 bytes. Other units: empty.
    QByteArray bytes;

    // The payload of a Frame or BadFrame (empty for a TooLong one).
    QByteArray Payload() const { return TecFrame::PayloadOf(bytes); }
    // Offset i counted from the DLE STX, as the driver reads status bytes;
    // -1 when the block is shorter.
    int ByteAt(int i) const { return i >= 0 && i < bytes.size() ? uint8_t(bytes[i]) : -1; }
};

// The set of enabled detectors. A driver keeps one and drops every unit
// whose detector is off (Accepts).
class TecDetectorSet {
public:
    void Enable(TecDetector d) { m_bits |= bit(d); }
    void Disable(TecDetector d) { m_bits &= ~bit(d); }
    void Set(TecDetector d, bool on) { on ? Enable(d) : Disable(d); }
    void EnableAll() { m_bits = (1u << kTecDetectorCount) - 1; }
    void Clear() { m_bits = 0; }
    bool IsEnabled(TecDetector d) const { return m_bits & bit(d); }
    bool Accepts(const TecUnit& u) const { return IsEnabled(TecDetectorOf(u.kind)); }
    bool IsEmpty() const { return m_bits == 0; }

private:
    static uint32_t bit(TecDetector d) { return 1u << unsigned(d); }
    uint32_t m_bits = 0;
};

// Turns the bytes of a line, as they arrive in pieces of any size, into
// units. Bytes that make no unit (noise, the text of an address) are
// dropped; a DLE STX inside a block that never ended starts the block anew.
class TecTokenizer {
public:
    // Feeds the next bytes and returns the units they completed, in order.
    std::vector<TecUnit> Feed(QByteArrayView bytes);
    // Forgets a partial unit (after a block time-out).
    void Reset();
    // A block has begun and not yet ended.
    bool InFrame() const { return m_state == InBlock || m_state == BlockDle || m_state == CheckByte; }
    // Bytes received since the last unit that made no unit yet ("bytes
    // waiting" for a driver that timed out).
    int PendingBytes() const { return m_pending; }

private:
    enum State { Idle, IdleDle, InBlock, BlockDle, CheckByte };
    void startBlock();
    void blockByte(char c);
    void push(std::vector<TecUnit>& out, TecUnitKind kind, QByteArray bytes = {}, TecFrameFault fault = TecFrameFault::None);
    void stray(char c);

    State m_state = Idle;
    QByteArray m_block; // the stored form being built
    uint8_t m_check = 0;
    bool m_tooLong = false;
    QByteArray m_address;
    int m_pending = 0;
};
