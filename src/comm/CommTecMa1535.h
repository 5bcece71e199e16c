#pragma once
// The MA 1535 protocol driver: fixed-size binary blocks, no TEC framing.
//
// What goes on the line (bytes in hex; X S is the check pair of the bytes
// before it, Ma1535Frame::CheckPair):
//
//   receive request   D9 machine code X S        PC -> register
//   send request      D0 machine code X S
//   report request    D9 machine code X S
//   reset command     DC machine code X S        after a report read in reset mode
//   next command      D9 06 DF 42                asks for the next block
//   data block        counter-low counter-high record X S   (counter base 255)
//   end block         FF FF 00 02
//   ACK packet        D0 06 ? ?                  register -> PC
//   EOT packet        FF FF ? ?
//   NAK               10 15                      both ways
//   first block       D9 06 DF + 3 header bytes, record, 2 check bytes
//   later blocks      2 header bytes, record, 2 check bytes
//
// A report line is 45 bytes (first block 53, later 49); a program record is
// PrgRecSize bytes (first block + 8, later + 4). Each received block goes
// into the work file with the length of the whole packet: the record, its
// two check bytes, then zero filler.
//
// The tokenizer is driven by size: at the start of a unit it tells the
// enabled control units apart by their first two bytes, otherwise it reads
// exactly the size of a block. Bytes of a block never make a control unit,
// so FF FF inside a record never ends a report. Once a first block has been
// received on a connection, later blocks are recognised by their size alone.
//
//   receive a program  GetPrgStep   request, blocks into the work file, the
//                                   program's SaveFromWorkFile
//   send a program     SndPrgStep   send file, request, data blocks, end block
//   poll a report      ReadRptStep  request, blocks into the work file, the
//                                   report's SaveFromWorkFile, then in reset
//                                   mode the reset command (the job's reset
//                                   is due from the save until it has gone)
//
// The logon receives "Opening Communications" (tEcrPrgTecMA1535Default)
// without a byte on the line.

#include "CommBase.h"
#include "TecFraming.h"

#include <memory>
#include <optional>

class BlockFileReader;

namespace Ma1535Frame {
// The check pair over bytes: X, their XOR; S, so that the bytes, X and S
// add up to 0 modulo 256.
QByteArray CheckPair(QByteArrayView bytes);
// A five-byte request: lead (D9 receive or report, D0 send, DC reset),
// machine number and code, then the check pair.
QByteArray Request(uint8_t lead, uint8_t machine, char code);
constexpr uint8_t kReceive = 0xD9;
constexpr uint8_t kSend = 0xD0;
constexpr uint8_t kReset = 0xDC;
// D9 06 DF 42.
QByteArray NextCommand();
// FF FF 00 02.
QByteArray EndBlock();
// A data block the program sends: counter mod 255, counter div 255, the
// record, the check pair over all of these.
QByteArray DataBlock(int32_t counter, QByteArrayView record);
// A received block as the work file keeps it: the packet from offset 6
// (first block) or 2 onward, then as many zero bytes, so its length stays
// the packet's.
QByteArray Stored(QByteArrayView packet, bool first);
// The header of a first block.
inline QByteArray BlockStart() { return QByteArray("\xD9\x06\xDF", 3); }
constexpr int kReportLine = 45;
} // namespace Ma1535Frame

struct Ma1535Unit {
    TecDetector kind = TecDetector::adpBlk; // adpBlk, adpEot, adpAck or adpNak
    QByteArray bytes;                       // the whole packet
};

// Cuts the line's bytes into the units a driver has switched on.
class Ma1535Tokenizer {
public:
    void Feed(QByteArrayView bytes) { m_buf += bytes; }
    // The size of a block (all of it, header and check bytes included).
    void SetBlockSize(int size) { m_blockSize = size; }
    int BlockSize() const { return m_blockSize; }
    // The first bytes of a block; empty: any byte starts one.
    void SetBlockStart(const QByteArray& start) { m_blockStart = start; }
    const QByteArray& BlockStart() const { return m_blockStart; }
    // The next whole unit among the enabled ones. Bytes that start none of
    // them are dropped; none when the bytes held make no whole unit yet.
    std::optional<Ma1535Unit> Next(const TecDetectorSet& enabled);
    // A block has begun and not ended.
    bool InBlock() const { return m_inBlock; }
    // Bytes held that made no unit yet.
    int Pending() const { return int(m_buf.size()); }
    // Forgets every byte held (a block that did not complete in time).
    void Reset();

private:
    QByteArray m_buf;
    QByteArray m_blockStart = Ma1535Frame::BlockStart();
    int m_blockSize = 55;
    bool m_inBlock = false;
};

class TdmCommTecMa1535 : public TdmCommBase {
    Q_OBJECT
public:
    explicit TdmCommTecMa1535(QObject* parent = nullptr);
    ~TdmCommTecMa1535() override;

    int32_t BlockCounter = 0; // counter of the sent data blocks
    bool GotData = false;     // a block arrived since the receive or poll started
    QByteArray SendFrame;     // the frame last sent (request, data block, end block)
    int32_t BlocksSent = 0;   // data blocks sent in this send
    int32_t SendTotal = 0;    // blocks in the send file
    Ma1535Tokenizer& Tokenizer() { return m_tokenizer; }

    void Create(tMachine& machine, SerialLine& port, TickClock& clock, int slot, QObject* ownerWindow,
                ICommProgress& progress) override;
    // Logs on: "Opening Communications", no traffic.
    void Start() override;

protected:
    void LineBytes(const QByteArray& bytes) override;
    void OutputDone() override;
    void ListenAfterNak() override;
    void BeginAction(CommAction action) override;
    void DropUnits() override;
    void UnitTimedOut() override;
    void GetPrgStep() override;
    void SndPrgStep() override;
    void ReadRptStep() override;

private:
    void getPrg();
    void sndPrg();
    void readRpt();
    void sendReceiveRequest(char code);
    void retryRequest();
    void storeBlock(int laterSize);
    void pollCanceled();
    void sendReset();
    void stepEnd(PollState good);
    bool nextSendBlock();
    void sendFrame();
    void deliver();
    void handleUnit(const Ma1535Unit& u);
    uint8_t machineNumber() const;
    char prgCode() const;
    char rptCode() const;
    bool isLogonProgram() const;
    bool isChangeProgram() const;

    Ma1535Tokenizer m_tokenizer;
    bool m_emptySend = false; // the send file held no blocks
};
