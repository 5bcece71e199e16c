#pragma once
// The MA 1535 types whose records do not map one to a row, and the logon.
//
// tEcrPrgTecMA1535Default, "Opening Communications" (code "C"): created by
// the driver at logon and received without a byte on the line; it writes no
// send file and loads no received file.
//
// Gathered rows: one table row from several consecutive one-record blocks.
// The row's layout (its PrgTypeRow) describes the blocks' records one after
// another as one record (RecSize bytes); PrgRecSize is the record of one
// block, which is what the driver frames.
//
//   tEcrPrgTecMA1535SysOpt   "System Options", code 0x18: 12 one-byte blocks,
//                            option bytes 1 to 12 (the screen's addresses)
//   tEcrPrgTecMA1535RptOpt   "Report Print Options", code 0x11: 3 one-byte
//                            blocks (print item codes 1-2, 3-4, 5-6)
//   tEcrPrgTecMa1535TaxTable "Tax Table", code 0x12: 101 four-byte blocks a
//                            tax table: the rate (BCD 2 at 2 of the first,
//                            in 0.0001), the limit (BCD 4, the second) and
//                            break points 1 to 99 (BCD 2 at 2 of the rest)
//
// An option byte holds two flag digits (tens, units), each up to three flags
// of the values 1, 2 and 4, read plainly (set when present) or inverted (set
// when absent) as the option's table says. The option table holds one row;
// a receive replaces it only when every byte has arrived (a shorter receive
// fails and keeps the row there was), and a send gives exactly the 12 (3)
// bytes of the first row. Tax tables are received only; a group short of its 101
// records is not stored.

#include "PrgDescribed.h"

#include <span>
#include <vector>

// How an option's digit carries it.
enum class Ma1535Reading : uint8_t {
    Set,     // set when its value is present in the digit
    Clear,   // set when its value is absent
    RateAll, // system byte 6's "rate printed for all time": codec ma1535.rateall
};

// One option flag: its field, the byte (1 ..) and digit it lies in, its
// value there (1, 2 or 4), how it is read, and its check box's caption.
struct Ma1535OptionFlag {
    const char* Field;
    int8_t Byte;
    bool Tens;
    uint8_t Value;
    Ma1535Reading Reading;
    const char* Caption;
};

namespace Ma1535 {
// The 68 system options and the 12 report print options, in table order.
std::span<const Ma1535OptionFlag> SystemOptionFlags();
std::span<const Ma1535OptionFlag> ReportOptionFlags();

const PrgTypeRow& LogonRow();
const PrgTypeRow& SystemOptionsRow();
const PrgTypeRow& ReportOptionsRow();
const PrgTypeRow& TaxTableRow();
} // namespace Ma1535

class tEcrPrgTecMA1535Default : public tEcrPrgTecDescribed {
    RUV_PRG_CLASS(tEcrPrgTecMA1535Default)
    using tEcrPrgTecDescribed::tEcrPrgTecDescribed;
    // The logon has nothing to send or to load.
    void WriteSendFile(const QString& fileName, bool isNew) override;
    void SaveFromWorkFile(const QString& fileName) override;
};

// A row gathered from Blocks() one-record blocks of BlockRecSize() bytes.
class Ma1535GatheredRow : public tEcrPrgTecDescribed {
public:
    Ma1535GatheredRow(const PrgTypeRow& row, int blockRecSize);

    // The record of one block.
    int16_t PrgRecSize() const override { return int16_t(m_blockRec); }
    int Blocks() const { return Row().RecSize / m_blockRec; }

    // The row's whole record (every block's record in turn) at pos; pos
    // moves past it.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void RecToBuf(TEcrBlockBuf& buf, TableCursor& table, int16_t recIndex, int16_t& pos) override;

    void BeginReceive(TableCursor& table) override;
    // Block n's record goes to its place in the row; the row's last block
    // stores the row (StoreRow).
    void TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    // Block n of the rows in table order (OneRow: of the first row only).
    void FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet, int32_t& len) override;

protected:
    // The whole record, gathered, into the table: the row's number is the
    // row's place in the receive (1, 2, ...).
    virtual void StoreRow(TableCursor& table, TEcrBlockBuf& record, int rowNumber) = 0;
    // Whether the table holds one row only (sent alone, replaced only whole).
    virtual bool OneRow() const = 0;
    // Bits the record carries besides its fields.
    virtual void AddConstants(TEcrBlockBuf&, int, TableCursor&) {}

private:
    int m_blockRec;
    std::vector<uint8_t> m_gathered; // the current row's blocks so far
    int m_blocksTaken = 0;
    int m_rowsTaken = 0;
    TEcrBlockBuf m_sendRecord; // the row being sent
};

// The system and report options: one row, replaced only by a whole receive.
class Ma1535OptionBytes : public Ma1535GatheredRow {
public:
    explicit Ma1535OptionBytes(const PrgTypeRow& row) : Ma1535GatheredRow(row, 1) {}
    // A received file short of the option bytes fails the receive ("Got 11
    // of the 12 bytes of System Options ..."); the row stays as it was.
    void SaveFromWorkFile(const QString& fileName) override;

protected:
    void StoreRow(TableCursor& table, TEcrBlockBuf& record, int rowNumber) override;
    bool OneRow() const override { return true; }
};

class tEcrPrgTecMA1535SysOpt : public Ma1535OptionBytes {
    RUV_PRG_CLASS(tEcrPrgTecMA1535SysOpt)
    using Ma1535OptionBytes::Ma1535OptionBytes;

protected:
    // Byte 4's units digit always carries the value 4.
    void AddConstants(TEcrBlockBuf& buf, int at, TableCursor& table) override;
};

class tEcrPrgTecMA1535RptOpt : public Ma1535OptionBytes {
    RUV_PRG_CLASS(tEcrPrgTecMA1535RptOpt)
    using Ma1535OptionBytes::Ma1535OptionBytes;

protected:
    // Byte 1's units digit carries the value 4 when "VOIDPrnt" is clear, as
    // its tens digit does.
    void AddConstants(TEcrBlockBuf& buf, int at, TableCursor& table) override;
};

class tEcrPrgTecMa1535TaxTable : public Ma1535GatheredRow {
    RUV_PRG_CLASS(tEcrPrgTecMa1535TaxTable)
    explicit tEcrPrgTecMa1535TaxTable(const PrgTypeRow& row) : Ma1535GatheredRow(row, 4) {}

protected:
    void StoreRow(TableCursor& table, TEcrBlockBuf& record, int rowNumber) override;
    bool OneRow() const override { return false; }
};
