#pragma once
// The TEC program base and the logon programs.
//
// tEcrPrgTec is the base of every TEC program type. A type adds only its
// constants (PrgName, GetTecPrgCode, PrgRecSize, MaxRecsInBlk, PrgCapSet),
// its table (DefineTable) and its record conversion (BufToRec, RecToBuf,
// with the TEC field codecs below); the blocks, the send file, the record
// count and the sent stamp are here.
//
// A received block as a program type sees it (the driver's stored frame,
// offsets from its DLE STX):
//
//   0   header, 29 bytes in block 1 (the first block of the program), 23 in
//       the others; offset 12 holds the block's type letter (the driver's)
//   29 / 23 (+ RecOffset)  the records, PrgRecSize bytes each
//   then a 3-byte trailer (DLE ETX and the check byte), then BlkExtraBytes
//
// A send block holds only the records, from RecOffset on: block 0 (the first)
// MaxRecsInBlk - 1 records, every later block MaxRecsInBlk + 1, MaxRecsInBlk
// read while PrgSendingFlag is set; the driver frames them for the line.

#include "EcrPrgUnit.h"
#include "TecTransfer.h"

// True from the moment the block builder starts a data block until the block
// parser next handles one: while it is set a type's MaxRecsInBlk reports its
// sending capacity, otherwise its receiving capacity. One flag for all
// program objects.
extern bool PrgSendingFlag;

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
    int16_t MaxRecsInBlk() const override;

    // The block builder: the next send block from the table's current row
    // (block 0 starts at the first row); len 0 when there is nothing more.
    // A record that cannot be converted shows "Got Exception Converting Data,
    // Aborting" and ends the send file before its block.
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;
    // The block parser: appends the records of the block (BlockNo, BlockLen
    // set), blocks FirstDataBlk to LastDataBlk only; a length that is not a
    // whole number of records raises ERecMismatch.
    void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    // The send file, always written afresh (isNew is not needed by any
    // caller), without the sent stamp: the driver stamps with MarkSent once
    // the program has gone to the register.
    void WriteSendFile(const QString& fileName, bool isNew) override;

    // ITecProgram: the code (empty here; every type answers its own), the
    // row count of the table and the sent stamp.
    QString GetTecPrgCode() const override { return {}; }
    QString TecPrgCode() const { return GetTecPrgCode(); }
    int32_t PrgRecordCount() override;
    void MarkSent() override;

protected:
    // Appends count records of the block, the first at firstPos: a row each,
    // filled by BufToRec and posted.
    void AppendRecords(TableCursor& table, TEcrBlockBuf& buf, int count, int firstPos);
};

// The logon program of the TEC models but the 1350: the register's date and
// time program, received at every logon; only the exchange matters. Its
// table "Number" keeps one row, 1.
class tEcrPrgTecDefault : public tEcrPrgTec {
    RUV_CLASS(tEcrPrgTecDefault, tEcrPrgTec)
    QString PrgName() const override;
    QString GetTecPrgCode() const override { return QStringLiteral("P0"); }
    int16_t PrgRecSize() const override { return 10; }
    int16_t MaxRecsInBlk() const override { return 1; }
    tEcrPrgCapSet PrgCapSet() const override { return 0; }
    void DefineTable(TableDef& def) const override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void RecToBuf(TEcrBlockBuf&, TableCursor&, int16_t, int16_t&) override {}
};

// The logon program of the 1350: messages of 24 bytes, 7 to a block, in
// blocks whose header is 25 bytes long in every block.
class tEcrPrgTec1350Default : public tEcrPrgTec {
    RUV_CLASS(tEcrPrgTec1350Default, tEcrPrgTec)
    static constexpr int HeaderLen = 25;

    QString PrgName() const override;
    QString GetTecPrgCode() const override { return QStringLiteral("#"); }
    int16_t PrgRecSize() const override { return 24; }
    int16_t MaxRecsInBlk() const override { return 7; }
    tEcrPrgCapSet PrgCapSet() const override { return 0; }
    void DefineTable(TableDef& def) const override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void RecToBuf(TEcrBlockBuf&, TableCursor&, int16_t, int16_t&) override {}
    void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf) override;
};

// Registers the TEC program classes built so far with the class registry.
void RegisterTecPrograms();
