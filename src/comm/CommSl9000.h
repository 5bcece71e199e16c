#pragma once
// The SL 9000 protocol driver: a character protocol at 7 data bits, even
// parity. The program selects the scale with EOT "01q" ENQ and polls it with
// EOT "01p" ENQ; both sides exchange frames
//
//   01 | "01" | block number, 3 digits | 02 | text | 03 | BCC
//
// whose BCC is the XOR of every byte after the SOH up to and including the
// ETX. Texts the program sends:
//
//   command          "D", job code, EM (19)                       block "000"
//   read request     "3", "2", "000000", job code, "020", 20 x "0"
//   report request   "3" read / "4" read and reset, "2", "000000", job code,
//                    "020", then 20 x "0" or the PLU range
//                    "0000" + start (6 digits) + "0000" + end (6 digits)
//   data frame       "2", 00 00, "00000", job code, length (3 digits), data,
//                    EM on the last block; block number (n - 1) mod 1000
//
// The scale's frames say at text offset 0 (frame offset 7) what they are:
// "3"/"4" data (EM third from the end on the last one), "C" command taken,
// "A" busy (code at frame offsets 15-16), "F"/"G" the status after the "890"
// command (digit at 16, department at 17-20, PLU at 21-26). "990" clears the
// totals of a report just read in reset mode.
//
// One tokenizer cuts the line's bytes (masked to 7 bits) into frames and the
// control units EOT, ACK and NAK; bytes inside a frame never make control
// units, and an ETX inside the data a data frame announces does not end it. The steps switch the packet detectors on and off as the scale's
// protocol needs; a unit whose detector is off is dropped, and a detector
// that fired stays off until a step switches it on again.
//
//   receive a program  GetPrgStep   select, command, "C", select, read
//                                   request, data frames into the work file,
//                                   the program's SaveFromWorkFile
//   poll a report      ReadRptStep  the same with the report request; in
//                                   reset mode the "990" command afterwards
//   send a program     SndPrgStep   select, command, "C", data frames each
//                                   after a select, "890", the status reply
//
// Programs are reached through ITecProgram (job code, sent stamp) and
// ISl9000Program (the PLU delete queue), reports through ITecReport.

#include "CommBase.h"
#include "TecFraming.h"

#include <memory>
#include <vector>

class BlockFileReader;

namespace Sl9000Ctl {
constexpr char SOH = 0x01;
constexpr char EM = 0x19;
} // namespace Sl9000Ctl

namespace Sl9000Frame {
// XOR of the bytes.
uint8_t CalcBcc(QByteArrayView bytes);
// A frame around a text: SOH, "01", the block number (mod 1000, three
// digits), STX, the text, ETX and the BCC.
QByteArray Frame(int blockNo, QByteArrayView text);
// EOT "01q" ENQ and EOT "01p" ENQ.
QByteArray Select();
QByteArray Poll();
// The command frame of a three-digit job code.
QByteArray Command(const QByteArray& job);
// A read request (reset false) or report request; range: the 20 characters
// of the range part (twenty "0" when empty).
QByteArray Request(const QByteArray& job, bool reset, const QByteArray& range = {});
// The range part of a report request for a PLU range.
QByteArray PluRange(int64_t from, int64_t to);
// A data frame: blockNo counted from 1, EM when last; data of more than 999
// bytes raises Exception (its length has three digits). The program sends
// kind "2"; the scale's data frames are laid out alike with "3" (read) or
// "4" (read and reset).
QByteArray Data(int32_t blockNo, const QByteArray& job, const QByteArray& data, bool last, char kind = '2');
// The text byte at frame offset 7 (0 when the frame is shorter).
char Kind(const QByteArray& frame);
// A received frame of data ends its transfer: EM is its third byte from the end.
bool EndsWithEm(const QByteArray& frame);
// The decimal number in frame bytes [pos, pos + len); -1 when not digits.
int64_t Number(const QByteArray& frame, int pos, int len);
} // namespace Sl9000Frame

struct Sl9000Unit {
    TecUnitKind kind = TecUnitKind::Eot; // Frame, BadFrame, Eot, Enq, Ack or Nak
    // Frame and BadFrame: the whole frame, SOH to BCC. Enq: the address text
    // received since the last unit ("01q", "01p").
    QByteArray bytes;
};

// Cuts a line's bytes into frames and control units.
class Sl9000Tokenizer {
public:
    static constexpr int kMaxFrame = 2048;
    std::vector<Sl9000Unit> Feed(QByteArrayView bytes);
    // A frame has begun and not ended.
    bool InFrame() const { return m_inFrame; }
    // Bytes of a frame not ended yet.
    int PendingBytes() const { return m_inFrame ? int(m_frame.size()) : 0; }
    void Reset();

private:
    bool etxInData() const;

    QByteArray m_frame;
    QByteArray m_address;
    bool m_inFrame = false;
    bool m_checkNext = false; // the ETX has come, the BCC is next
};

class TdmCommTecSL9000 : public TdmCommBase {
    Q_OBJECT
public:
    explicit TdmCommTecSL9000(QObject* parent = nullptr);
    ~TdmCommTecSL9000() override;

    // The class of the logon program, "tEcrPrgTecSL9000Default" (job "840").
    // Tests of the line name a scale program type of their own here while
    // the scale's program types are not built.
    static QString LogonClass();
    static void SetLogonClass(const QString& className);

    int32_t BlockNo = 0;   // number of the data block being sent
    int32_t SendTotal = 0; // blocks in the send file
    QByteArray SendFrame;  // the data frame last built
    // The framing Create asked of the line (7 data bits, even parity), and
    // the line's refusal when a pseudo-terminal would not take it.
    SerialSettings FramingAsked;
    QString FramingRefused;

    void Create(tMachine& machine, SerialLine& port, TickClock& clock, int slot, QObject* ownerWindow,
                ICommProgress& progress) override;
    // Logs on: receives "Opening Communications" (job "840") from the scale.
    void Start() override;

protected:
    void LineBytes(const QByteArray& bytes) override;
    void OutputDone() override;
    void ListenAfterNak() override;
    QByteArray NakSequence() const override;
    void BeginAction(CommAction action) override;
    void DropUnits() override;
    void UnitTimedOut() override;
    void GetPrgStep() override;
    void SndPrgStep() override;
    void ReadRptStep() override;

private:
    bool getPrg(bool report);
    bool sndPrg();
    void stepBegin();
    void stepEnd(bool acted, PollMsg event);

    void select();
    void poll();
    void sendAck();
    void sendCommand(const QByteArray& job);
    void retrySelect(bool report);
    bool pollAfterEot(bool eotLetter);
    void newStage(const char* letter);
    void onFrame(bool report);
    bool busy(const QByteArray& frame);
    void storeFrame();
    bool saveProgram();
    void saveReport();
    bool nextSendBlock();
    void sendFrame();
    void statusReply();
    void stoppedOn(char digit, int64_t dept, int64_t plu);
    void deleteQueueStop(int64_t dept, int64_t plu);
    QByteArray prgJob() const;
    QByteArray rptJob() const;
    QByteArray reportRange() const;
    bool listening(TecDetector d) const { return Detectors.IsEnabled(d); }
    void deliver();
    void handleUnit(const Sl9000Unit& u);

    Sl9000Tokenizer m_tokenizer;
    std::vector<Sl9000Unit> m_held; // units waiting for the step's bytes to go out
    int32_t m_stored = 0;    // frames stored in this transfer's work file
    QByteArray m_lastStored; // block number of the last frame stored
};
