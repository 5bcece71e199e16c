#pragma once
// The reports of the TEC 1350.
//
// The 1350 answers a report request with blocks of its own layout: a
// 25-byte header, records, 3 trailing bytes. Block 1 only opens the report,
// block 2 is the header block, data comes from block 3 on, and the end block
// carries the status "$".
//
//   offset  bytes  every block / header block (block 2)
//   4       1      data marker "1"; a block without it is ignored
//   9       1      the request letter echoed: "1", "3", "A" or "C"
//   11      1      status; "$" marks the end block
//   12      2      BCD: "Misc Info 1"
//   14      1      binary: "Misc Info 2"
//   16      3      year (two digits, 90-99 the 1990s, 00-89 the 2000s),
//                  month, day, each one BCD byte; bytes 16-39 are also
//                  "Misc Data 1" as text (up to a zero byte)
//   23      3      BCD: "Misc Info 3" (the register number)
//   25      n*size the records (blocks 3 and later)
//   len-5   2      BCD: "Z Counter" (block 2, and the end block of a reset)
//   len-3   3      trailer
//
// A data block of length L holds (L - 28) / record size records, whole and
// not above the type's maximum, else ERecMismatch; record i starts at
// 25 + i * size. The header block must hold its 28 bytes at least.
//
// Request letters (options 1 area and 2 mode): daily read "1" (X, AREA 1),
// daily reset "3" (Z, AREA 1), periodic read "A" (X, AREA 2), periodic reset
// "C" (Z, AREA 2), followed by the type's code byte.
//
// Whatever a type carries from block to block (work areas, the pending
// department, PLU or hour of its typed records) starts empty with every
// replay (BeginSave), so nothing of an earlier poll reaches the next one: a
// data record before any header record of its poll has no code and is not
// stored under one.

#include "EcrRptTec.h"

#include <optional>

class tEcrRptTec1350 : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTec1350, tEcrRptTec)
    using tEcrRptTecDescribed::tEcrRptTecDescribed;

    static constexpr int16_t HeaderLen1350 = 25;
    static constexpr int16_t FrameLen1350 = 28;

    // The status character of the last block that carried the marker.
    QString Status;

    // The plain record count check (no frame taken off).
    uint16_t RecsInThisBlock(int32_t len, int32_t recSize, int32_t maxRecs) const override;
    // RecsInThisBlock on len - 28.
    virtual uint16_t RecsInDataBlock(int32_t len, int32_t recSize, int32_t maxRecs) const;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    // Block 2: the poll's header row; any other block (the end block of a
    // reset): the Z counter of this replay's poll.
    void ParseHeader(TableCursor& table, TEcrBlockBuf& buf) override;
    QString RequestLetter() const override;
    void BeginSave(TableCursor& table) override;

protected:
    // The records of data block BlockNo (counted by RecsInDataBlock): by
    // default one row each.
    virtual void TakeRecords(TableCursor& table, TEcrBlockBuf& buf);
    // Copies the record of data block BlockNo into its 224-byte slice of
    // `area` at (BlockNo - 3) * 224: only the bytes the block holds, the rest
    // of the slice zero; a slice past the area's end raises.
    void CopyToSlice(TEcrBlockBuf& area, const TEcrBlockBuf& buf) const;
};

// The financial report: the data of blocks 3 to 8 (daily) or 3 to 7
// (periodic) gathered in a work area, one row at the last of them. Each
// block's data is one record, whatever its length; a block of its 28 frame
// bytes only holds none, so a poll whose end block comes in place of its
// last data block has no row.
class tEcrRptTec1350Financial : public tEcrRptTec1350 {
    RUV_CLASS(tEcrRptTec1350Financial, tEcrRptTec1350)
    tEcrRptTec1350Financial();
    TEcrBlockBuf WorkArea;
    int16_t PrgRecSize() const override { return int16_t(BlockLen); }
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;
    // The block whose data completes the row: 7 periodic, 8 daily, 0 for
    // any other area option.
    int LastDataBlock() const;

protected:
    void TakeRecords(TableCursor& table, TEcrBlockBuf& buf) override;
};

// The clerk report: daily, one row from blocks 3 and 4 with the in-drawer
// totals; periodic, a row for each data block.
class tEcrRptTec1350Clerk : public tEcrRptTec1350 {
    RUV_CLASS(tEcrRptTec1350Clerk, tEcrRptTec1350)
    tEcrRptTec1350Clerk();
    TEcrBlockBuf WorkArea;
    int16_t PrgRecSize() const override { return int16_t(BlockLen - FrameLen1350); }
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;

protected:
    void TakeRecords(TableCursor& table, TEcrBlockBuf& buf) override;
};

// The media report: one 176-byte record, one row per poll.
class tEcrRptTec1350Media : public tEcrRptTec1350 {
    RUV_CLASS(tEcrRptTec1350Media, tEcrRptTec1350)
    tEcrRptTec1350Media();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;

protected:
    void TakeRecords(TableCursor& table, TEcrBlockBuf& buf) override;

private:
    bool m_rowStored = false;
};

// The department report: every record a row; header records (type "4")
// set the pending kind and code, data records (type "1") store totals
// under them. "Data Type": "0" header or count, "1" department, "2" group,
// "3" the third kind.
class tEcrRptTec1350Dept : public tEcrRptTec1350 {
    RUV_CLASS(tEcrRptTec1350Dept, tEcrRptTec1350)
    tEcrRptTec1350Dept();
    int32_t PendingMode = 0; // 0 none, 1 department, 2 group, 3 third kind
    int64_t PendingCode = 0;
    int64_t PendingCount = 0;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;
};

// Typed records keyed by the last header record: the hourly and PLU reports.
class tEcrRptTec1350Keyed : public tEcrRptTec1350 {
public:
    using tEcrRptTec1350::tEcrRptTec1350;
    void BeginSave(TableCursor& table) override;

protected:
    // Header records ("4") set the pending value, data records ("1") with
    // one make a row, others are skipped.
    void TakeRecords(TableCursor& table, TEcrBlockBuf& buf) override;
    // The pending value of a header record at pos; nothing when it holds none.
    virtual std::optional<double> HeaderValue(const TEcrBlockBuf& buf, int pos) = 0;
    std::optional<double> Pending;
};

class tEcrRptTec1350Hourly : public tEcrRptTec1350Keyed {
    RUV_CLASS(tEcrRptTec1350Hourly, tEcrRptTec1350)
    tEcrRptTec1350Hourly();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;

protected:
    // The hour HHMM at 14; an hour that is no time of day holds none (its
    // records are skipped, SaveLog says so).
    std::optional<double> HeaderValue(const TEcrBlockBuf& buf, int pos) override;
};

class tEcrRptTec1350PLU : public tEcrRptTec1350Keyed {
    RUV_CLASS(tEcrRptTec1350PLU, tEcrRptTec1350)
    tEcrRptTec1350PLU();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;

protected:
    explicit tEcrRptTec1350PLU(const TecRptDesc& desc) : tEcrRptTec1350Keyed(desc) {}
    std::optional<double> HeaderValue(const TEcrBlockBuf& buf, int pos) override;
};

// The PLU report again, each row with the PLU's "Link Dept" from the 1350
// PLU program's table (0 when the PLU or the program is missing).
class tEcrRptTec1350PLUByDept : public tEcrRptTec1350PLU {
    RUV_CLASS(tEcrRptTec1350PLUByDept, tEcrRptTec1350PLU)
    tEcrRptTec1350PLUByDept();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    // The PLU program's table is open while a replay runs.
    void BeginSave(TableCursor& table) override;
    void EndSave(TableCursor& table) override;

private:
    std::unique_ptr<TableCursor> m_plus;
};

// Registers the 1350 report types, their printed forms and option dialogs.
void RegisterTec1350Reports();
