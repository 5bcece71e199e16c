/*
 * Implements the block framing and the byte tokenizer. Encode and Stored build the line form and
 * the stored form of a block around the same check byte, and PayloadOf strips the five framing
 * bytes again. The tokenizer is a five-state machine that keeps its state across Feed calls. Idle
 * and IdleDle recognise control units and collect stray address text. InBlock and BlockDle build
 * the stored block while XOR-ing its data, and CheckByte compares the received check byte to emit
 * a Frame or BadFrame. Each unit emitted through push clears the pending count and the address
 * text.
 */
#include "TecFraming.h"

#include <array>
#include <utility>

using namespace TecCtl;

namespace {
// Only the last 8 stray bytes before a unit are kept as its address text.
constexpr int kAddressKeep = 8;
// DLE STX + DLE ETX + check byte.
constexpr int kFraming = 5;
} // namespace

uint8_t TecFrame::CheckByte(QByteArrayView payload)
{
    // Starting from ETX folds the ETX byte into the XOR; for a payload of the single byte 41 the
    // check is 03 ^ 41 = 42.
    uint8_t x = uint8_t(ETX);
    for (char c : payload)
        x ^= uint8_t(c);
    return x;
}

QByteArray TecFrame::Encode(QByteArrayView payload, TecCheck check)
{
    QByteArray out;
    // payload.size() / 8 is headroom for doubled DLEs; the reserve is only a hint, and append
    // grows past it when more DLEs occur.
    out.reserve(payload.size() + payload.size() / 8 + kFraming);
    out.append(DLE).append(STX);
    for (char c : payload) {
        out.append(c);
        if (c == DLE)
            out.append(DLE);
    }
    out.append(DLE).append(ETX);
    // The check byte is computed over the undoubled payload and is itself never doubled.
    out.append(char(check == TecCheck::Xor ? CheckByte(payload) : 0));
    return out;
}

QByteArray TecFrame::Stored(QByteArrayView payload, TecCheck check)
{
    QByteArray out;
    out.reserve(payload.size() + kFraming);
    out.append(DLE).append(STX).append(payload.data(), payload.size()).append(DLE).append(ETX);
    out.append(char(check == TecCheck::Xor ? CheckByte(payload) : 0));
    return out;
}

QByteArray TecFrame::PayloadOf(QByteArrayView stored)
{
    if (stored.size() < kFraming)
        return {};
    // sliced(2, size - 5) skips DLE STX in front and DLE ETX plus the check byte at the end; a
    // 7-byte stored block yields a 2-byte payload, a 5-byte one an empty payload.
    return stored.sliced(2, stored.size() - kFraming).toByteArray();
}

TecDetector TecDetectorOf(TecUnitKind kind)
{
    switch (kind) {
    case TecUnitKind::FrameStart:
    case TecUnitKind::Frame:
    case TecUnitKind::BadFrame: return TecDetector::adpBlk;
    case TecUnitKind::Eot: return TecDetector::adpEot;
    case TecUnitKind::Enq: return TecDetector::adpEnq;
    case TecUnitKind::Ack: return TecDetector::adpAck;
    case TecUnitKind::Ack0: return TecDetector::adpAck0;
    case TecUnitKind::Ack1: return TecDetector::adpAck1;
    case TecUnitKind::Nak: return TecDetector::adpNak;
    }
    // Reached only for a value outside the listed enumerators; it falls back to the block
    // detector.
    return TecDetector::adpBlk;
}

QString TecDetectorName(TecDetector d)
{
    // Indexed by the enum value, so this order must match the order of TecDetector.
    static const std::array<const char*, kTecDetectorCount> names = {
        "adpEot", "adpAck", "adpNak", "adpBlk", "adpAck0", "adpAck1", "adpEnq"};
    return QString::fromLatin1(names[size_t(d)]);
}

QString TecUnitKindName(TecUnitKind kind)
{
    // Indexed by the enum value, so this order must match the order of TecUnitKind's 9 kinds.
    static const std::array<const char*, 9> names = {
        "FrameStart", "Frame", "BadFrame", "Eot", "Enq", "Ack", "Ack0", "Ack1", "Nak"};
    return QString::fromLatin1(names[size_t(kind)]);
}

void TecTokenizer::Reset()
{
    m_state = Idle;
    m_block.clear();
    m_check = 0;
    m_tooLong = false;
    m_address.clear();
    m_pending = 0;
}

void TecTokenizer::startBlock()
{
    m_state = InBlock;
    m_block.clear();
    // The check starts at 0 here; the ETX is XOR-ed in when DLE ETX arrives, so the final value
    // equals CheckByte of the data.
    m_block.append(DLE).append(STX);
    m_check = 0;
    m_tooLong = false;
}

void TecTokenizer::blockByte(char c)
{
    // The XOR keeps running after an overflow, even though the bytes are no longer stored.
    m_check ^= uint8_t(c);
    if (m_tooLong)
        return;
    // Room must stay for DLE ETX and the check byte.
    if (m_block.size() + 1 + 3 > kTecMaxFrameBytes) {
        m_tooLong = true;
        m_block.clear();
        m_block.squeeze();
        return;
    }
    m_block.append(c);
}

void TecTokenizer::push(std::vector<TecUnit>& out, TecUnitKind kind, QByteArray bytes, TecFrameFault fault)
{
    out.push_back(TecUnit{kind, fault, std::move(bytes)});
    m_pending = 0;
    m_address.clear();
}

void TecTokenizer::stray(char c)
{
    m_address.append(c);
    if (m_address.size() > kAddressKeep)
        m_address.remove(0, m_address.size() - kAddressKeep);
}

std::vector<TecUnit> TecTokenizer::Feed(QByteArrayView bytes)
{
    std::vector<TecUnit> out;
    for (char c : bytes) {
        ++m_pending;
        switch (m_state) {
        case Idle:
            switch (c) {
            case DLE: m_state = IdleDle; break;
            case EOT: push(out, TecUnitKind::Eot); break;
            // For 04 "01p" 05, the 04 emits Eot and clears the text, "01p" is collected as stray
            // bytes, and the 05 emits Enq carrying "01p".
            case ENQ: push(out, TecUnitKind::Enq, m_address); break;
            case NAK: push(out, TecUnitKind::Nak); break;
            default: stray(c); break;
            }
            break;
        case IdleDle:
            m_state = Idle;
            switch (c) {
            case STX:
                startBlock();
                // FrameStart is pushed directly rather than through push, so the pending count
                // keeps running through the block; the address text is cleared by hand.
                out.push_back(TecUnit{TecUnitKind::FrameStart, TecFrameFault::None, {}});
                m_address.clear();
                break;
            case '0': push(out, TecUnitKind::Ack0); break;
            case '1': push(out, TecUnitKind::Ack1); break;
            case ACK: push(out, TecUnitKind::Ack); break;
            case NAK: push(out, TecUnitKind::Nak); break;
            case EOT: push(out, TecUnitKind::Eot); break;
            case ENQ: push(out, TecUnitKind::Enq, m_address); break;
            // A DLE that led to nothing: the new one may still start a unit.
            case DLE: m_state = IdleDle; break;
            // The DLE before an unknown byte is dropped; only this byte is kept as address text.
            default: stray(c); break;
            }
            break;
        case InBlock:
            if (c == DLE)
                m_state = BlockDle;
            else
                blockByte(c);
            break;
        case BlockDle:
            switch (c) {
            case DLE: // a doubled DLE is one data byte
                blockByte(DLE);
                m_state = InBlock;
                break;
            case ETX:
                // ETX joins the check here, matching CheckByte's start value.
                m_check ^= uint8_t(ETX);
                if (!m_tooLong)
                    m_block.append(DLE).append(ETX);
                m_state = CheckByte;
                break;
            // The partial block is discarded and a fresh FrameStart is emitted.
            case STX: // the block never ended; a new one begins
                startBlock();
                out.push_back(TecUnit{TecUnitKind::FrameStart, TecFrameFault::None, {}});
                break;
            default:
                // A DLE that was not doubled: kept as the two data bytes it
                // is, which the register's check byte covers as sent.
                blockByte(DLE);
                blockByte(c);
                m_state = InBlock;
                break;
            }
            break;
        case CheckByte: {
            m_state = Idle;
            if (m_tooLong) {
                m_block.clear();
                // For an overlong block the check byte is consumed but never compared; the unit
                // carries no bytes.
                push(out, TecUnitKind::BadFrame, {}, TecFrameFault::TooLong);
                break;
            }
            m_block.append(c);
            const bool good = uint8_t(c) == m_check;
            // std::exchange hands the built block to the unit and leaves m_block empty; the
            // received check byte is stored even when it did not match.
            push(out, good ? TecUnitKind::Frame : TecUnitKind::BadFrame, std::exchange(m_block, {}),
                 good ? TecFrameFault::None : TecFrameFault::BadCheck);
            break;
        }
        }
    }
    return out;
}
