#pragma once
// The TEC program base.
//
// tEcrPrgTec is the base of every TEC program type. A type adds only its
// constants (PrgName, GetTecPrgCode, PrgRecSize, MaxRecsInBlk, PrgCapSet),
// its table (DefineTable) and its record conversion (BufToRec, RecToBuf,
// with the TEC field codecs below); the blocks, the send file, the record
// count and the sent stamp are here. Types are written as data
// (engine/PrgRow.h); the generic ones are in EcrPrgTecTypes.h.
//
// The blocks follow a framing (engine/PrgFraming.h); this base's own are the
// generic TEC blocks (PrgFramings::Tec). A received block as a program type
// sees it (the driver's stored frame, offsets from its DLE STX):
//
//   0   header, 29 bytes in block 1 (the first block of the program), 23 in
//       the others; offset 12 holds the block's type letter (the driver's)
//   29 / 23 (+ RecOffset)  the records, PrgRecSize bytes each
//   then a 3-byte trailer (DLE ETX and the check byte), then BlkExtraBytes
//
// A send block holds only the records, from RecOffset on: block 0 (the first)
// MaxRecsInBlk(Send) - 1 records, every later block MaxRecsInBlk(Send) + 1;
// the driver frames them for the line. The parser counts a received block
// by MaxRecsInBlk(Receive).

#include "EcrPrgUnit.h"
#include "TecTransfer.h"

struct PrgFraming;

// Raised by the block builder when a record cannot be converted: the whole
// send is given up ("Got Exception Converting Data, Aborting"); the detail
// names the program, the row and what the register cannot take.
class ETecPackError : public ETransferRefused {
public:
    using ETransferRefused::ETransferRefused;
};

class tEcrPrgTec : public tEcrPrg, public ITecProgram {
    RUV_CLASS(tEcrPrgTec, tEcrPrg)
    tEcrPrgTec() = default;

    // The base count on the length less 26 (the framing of a block).
    uint16_t RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const override;

    // The TEC field codecs (TecPrgCodec.h): space-filled text with '~' as
    // 0x0E, bit groups in a two-digit ASCII number, flags that add their
    // bit, ASCII decimal numbers and one-byte amount limits.
    int64_t BcdNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned) const override;
    void BcdNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, bool isSigned, int64_t value) const override;
    int BitsFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count) const override;
    void BitsToBuf(TEcrBlockBuf& buf, int pos, uint8_t firstBit, uint8_t count, int value) const override;
    bool BoolFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t bit) const override;
    void BoolToBuf(TEcrBlockBuf& buf, int pos, uint8_t bit, bool value) const override;
    void StrFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len, QString& s) const override;
    void StrToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, const QString& s) const override;
    virtual int64_t BinNumFromBuf(const TEcrBlockBuf& buf, int pos, uint8_t len) const;
    virtual void BinNumToBuf(TEcrBlockBuf& buf, int pos, uint8_t len, int64_t value) const;
    virtual int64_t ExpNumFromBuf(const TEcrBlockBuf& buf, int pos) const;
    virtual void ExpNumToBuf(TEcrBlockBuf& buf, int pos, int64_t value) const;

    // The owning model's block size over PrgRecSize: 0 for every TEC model,
    // so every transferred type answers its own constants.
    int16_t MaxRecsInBlk(PrgDirection dir) const override;

    // The block builder: the next send block from the table's current row
    // (block 0 starts at the first row); len 0 when there is nothing more.
    // A record that cannot be converted raises ETecPackError "Got Exception
    // Converting Data, Aborting".
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;
    // The block parser: appends the records of the block (BlockNo, BlockLen
    // set), blocks FirstDataBlk to LastDataBlk only; a length that is not a
    // whole number of records raises ERecMismatch.
    void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    // The send file, written afresh (the new-file mode only: isNew must be
    // true), without the sent stamp: the driver stamps with MarkSent once the
    // program has gone to the register. When a record cannot be converted no
    // file is left and ETecPackError goes to the caller.
    void WriteSendFile(const QString& fileName, bool isNew) override;

    // The place of the record being read in its receive: 1, 2, 3, ... in the
    // order the records arrive, from the first data block on. The position
    // number ("Number") of the received rows.
    int32_t RecvNumber() const { return m_received; }

    // ITecProgram: the code (empty here; every type answers its own), the
    // row count of the table and the sent stamp.
    QString GetTecPrgCode() const override { return {}; }
    QString TecPrgCode() const { return GetTecPrgCode(); }
    int32_t PrgRecordCount() override;
    void MarkSent() override;

protected:
    // The blocks as a framing lays them out (engine/PrgFraming.h): the next
    // send block, and the records of a received block (BlockNo, BlockLen set).
    void FillFramedBlock(const PrgFraming& framing, TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet,
                         int32_t& len);
    void TakeFramedBlock(const PrgFraming& framing, TableCursor& table, TEcrBlockBuf& buf);
    // The start of every send block: a block before the first data block
    // carries nothing (blockNo counts on), the first data block starts at
    // the table's first row, and at the table's end len is 0. True when a
    // block is to be filled from the current row.
    bool BeginSendBlock(int32_t& blockNo, TableCursor& dataSet, int32_t& len);
    // Gives up a send whose record cannot be converted: ETecPackError "Got
    // Exception Converting Data, Aborting", its detail naming the program,
    // the row of the table and why (the error met).
    [[noreturn]] void RaisePackError(TableCursor& row, const std::exception& why) const;
    // The start of a data block in the parser: the receive count starts
    // again at the first data block.
    void StartRecvBlock();
    // Takes count records of the block, the first at firstPos, each counted
    // (RecvNumber) and handed to TakeRecord.
    void AppendRecords(TableCursor& table, TEcrBlockBuf& buf, int count, int firstPos);
    // One received record at pos, index its place in the block: a row
    // appended, filled by BufToRec and posted.
    virtual void TakeRecord(TableCursor& table, TEcrBlockBuf& buf, int index, int pos);

private:
    int32_t m_received = 0;
};

