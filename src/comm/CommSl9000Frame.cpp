// The SL 9000's frames (Sl9000Frame) and the tokenizer that cuts the line's
// bytes into frames and control units (Sl9000Tokenizer).
#include "CommSl9000.h"
#include "Sl9000Transfer.h"

// ---- the wire -------------------------------------------------------------------

uint8_t Sl9000Frame::CalcBcc(QByteArrayView bytes)
{
    uint8_t x = 0;
    for (char c : bytes)
        x ^= uint8_t(c);
    return x;
}

namespace {
// Turns value into exactly width decimal digits: 7 at width 3 gives "007", and because the
// truncate flag is set, a longer number is cut to its first width digits, so 1234 gives "123".
QByteArray sl9000Digits(int64_t value, int width)
{
    return QByteArray::number(qlonglong(value)).rightJustified(width, '0', true);
}
} // namespace

QByteArray Sl9000Frame::Frame(int blockNo, QByteArrayView text)
{
    QByteArray f(1, Sl9000Ctl::SOH);
    f += "01";
    // Folds any block number into 0 to 999, negatives included: -1 gives ((-1 % 1000) + 1000) %
    // 1000 = 999, and 1000 gives 0, so the three digits never overflow.
    f += sl9000Digits(((blockNo % 1000) + 1000) % 1000, 3);
    f += TecCtl::STX;
    f += text;
    f += TecCtl::ETX;
    // The check byte covers everything after SOH up to and including ETX; the tokenizer checks the
    // same span, which is the frame less its first and last byte.
    f += char(CalcBcc(QByteArrayView(f).sliced(1)));
    return f;
}

QByteArray Sl9000Frame::Select()
{
    return TecSeq::Select();
}

QByteArray Sl9000Frame::Poll()
{
    return TecSeq::Poll();
}

QByteArray Sl9000Frame::Command(const QByteArray& job)
{
    // A command is sent as block 0: its text is "D", the job, then EM.
    return Frame(0, "D" + job + Sl9000Ctl::EM);
}

QByteArray Sl9000Frame::Request(const QByteArray& job, bool reset, const QByteArray& range)
{
    // "4" asks with reset, "3" without; the range field is twenty bytes, twenty '0's when no range
    // is given.
    QByteArray text(reset ? "4" : "3");
    text += "2000000";
    text += job;
    text += "020";
    text += range.isEmpty() ? QByteArray(20, '0') : range;
    return Frame(0, text);
}

QByteArray Sl9000Frame::PluRange(int64_t from, int64_t to)
{
    // Twenty bytes to fill the range field of Request: from 1 to 250 gives "0000000001" then
    // "0000000250".
    return "0000" + sl9000Digits(from, 6) + "0000" + sl9000Digits(to, 6);
}

QByteArray Sl9000Frame::Data(int32_t blockNo, const QByteArray& job, const QByteArray& data, bool last, char kind)
{
    // The length field has three digits: a longer block cannot be announced.
    if (data.size() > 999)
        throw Exception(QStringLiteral("Block of %1 bytes is too long for the scale (at most 999)").arg(data.size()));
    // The kind byte lands at frame offset 7, where Kind reads it; with a three-byte job the length
    // digits land at offsets 18 to 20, where etxInData reads them.
    QByteArray text(1, kind);
    text += QByteArray(2, '\0');
    text += "00000";
    text += job;
    text += sl9000Digits(data.size(), 3);
    text += data;
    if (last)
        text += Sl9000Ctl::EM;
    // Blocks are counted from 1 here but sent from 0: block 1 goes out as "000".
    return Frame(blockNo - 1, text);
}

char Sl9000Frame::Kind(const QByteArray& frame)
{
    // Offset 7 is the first text byte, after SOH, "01", three block digits and STX; a shorter
    // frame gives NUL.
    return frame.size() > 7 ? frame[7] : '\0';
}

bool Sl9000Frame::EndsWithEm(const QByteArray& frame)
{
    // A frame ends EM, ETX, check byte, so the EM of a last block sits third from the end.
    return frame.size() >= 3 && frame[frame.size() - 3] == Sl9000Ctl::EM;
}

int64_t Sl9000Frame::Number(const QByteArray& frame, int pos, int len)
{
    // -1 for a field outside the frame or holding a non-digit; "0042" gives 42.
    if (pos < 0 || pos + len > frame.size())
        return -1;
    int64_t n = 0;
    for (int i = pos; i < pos + len; ++i) {
        const char c = frame[i];
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// ---- the tokenizer --------------------------------------------------------------

std::vector<Sl9000Unit> Sl9000Tokenizer::Feed(QByteArrayView bytes)
{
    // Bytes between frames are kept as the address; a frame runs from SOH to the byte after its
    // closing ETX.
    std::vector<Sl9000Unit> out;
    for (char raw : bytes) {
        const char c = char(raw & 0x7F); // 7 data bits; the parity bit is not data
        if (m_inFrame) {
            m_frame += c;
            // The byte after the closing ETX is the check byte: it is compared with the XOR of the
            // bytes from after SOH through ETX.
            if (m_checkNext) {
                const bool good =
                    Sl9000Frame::CalcBcc(QByteArrayView(m_frame).sliced(1, m_frame.size() - 2)) == uint8_t(c);
                // Good or bad, the unit carries the whole frame, SOH and check byte included.
                out.push_back({good ? TecUnitKind::Frame : TecUnitKind::BadFrame, m_frame});
                Reset();
            } else if (c == TecCtl::ETX && !etxInData()) {
                m_checkNext = true;
            } else if (m_frame.size() > kMaxFrame) {
                out.push_back({TecUnitKind::BadFrame, {}});
                Reset();
            }
            continue;
        }
        switch (c) {
        case Sl9000Ctl::SOH:
            m_inFrame = true;
            m_frame = QByteArray(1, c);
            m_address.clear();
            break;
        case TecCtl::EOT:
            out.push_back({TecUnitKind::Eot, {}});
            m_address.clear();
            break;
        case TecCtl::ENQ:
            // ENQ carries the bytes that came since the last control unit, as the address it was
            // sent to.
            out.push_back({TecUnitKind::Enq, m_address});
            m_address.clear();
            break;
        case TecCtl::ACK:
            out.push_back({TecUnitKind::Ack, {}});
            m_address.clear();
            break;
        case TecCtl::NAK:
            out.push_back({TecUnitKind::Nak, {}});
            m_address.clear();
            break;
        default:
            // Keeps only the last eight bytes: "0123456789" leaves "23456789".
            m_address = (m_address + c).right(8);
            break;
        }
    }
    return out;
}

// A data frame ("2", "3", "4") announces the length of its data: an ETX
// byte among them (a PLU flag byte of Bold1 and Bold2) is data, not its end.
bool Sl9000Tokenizer::etxInData() const
{
    const int at = int(m_frame.size()) - 1; // the ETX just taken
    // An ETX within the header is always an end of frame.
    if (at < Sl9000Block::HeaderLen)
        return false;
    const char kind = m_frame[7];
    if (kind != '2' && kind != '3' && kind != '4')
        return false;
    const int64_t len = Sl9000Frame::Number(m_frame, 18, 3);
    // An unreadable length gives -1 and the ETX ends the frame; otherwise an ETX at any of the len
    // positions after the header is data.
    return len >= 0 && at < Sl9000Block::HeaderLen + len;
}

void Sl9000Tokenizer::Reset()
{
    // The address is left as it is: it belongs to the bytes between frames.
    m_frame.clear();
    m_inFrame = false;
    m_checkNext = false;
}
