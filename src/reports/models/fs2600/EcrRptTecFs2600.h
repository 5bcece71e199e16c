#pragma once
// The FS 2600's report types.
//
// The register answers a report request with TEC report blocks (EcrRptTec.h):
// block 1 is the header block, records start at offset 30, the last 3 bytes
// are a trailer, "1" at offset 4 marks a data block. On top of that:
//
//   8-12   the block kind: the types that read five characters keep all of
//          them, the others byte 12 alone; "E" at 12 marks the end block,
//          "D" at 8 with "S" at 12 a D-S block (the media report's holds no
//          items, the day-part report's one 25-byte record)
//   len-10 the end block's Z counter (2 bytes BCD), for every type here
//
// Apart from the 224-byte records of the cashier, financial and media
// reports (16-byte total items read by place) every record is 16 bytes and
// starts with its record type: "1" a total line (amount signed BCD 6 at 5,
// count signed BCD 5 at 11), "3" a group or code header, "4" an item header
// (a PLU, customer, hour or clock event), "5" a name line, "6" a closing line.
//
// Every type is a row (Fs2600RptDesc) with a class for what it does with its
// records; the record layouts are tables of columns and items in the units.
// What a type carries from one record to the next (counters, open rows, the
// totals of a report gathered over several blocks) starts afresh with every
// save (BeginSave); a row still open when the save ends is stored (EndSave)
// where a part of a row is still worth keeping (PLU, customer, day part).
//
// "Number" of the types whose blocks hold as many records as they carry
// (department, PLU group, credit card, combo total, day part) is a count of
// the poll's records: 13 for the first record of block 2 (-1 for the PLU
// group), one more for each record after it, across blocks of any size.

#include "EcrRptTec.h"
#include "EcrRptTecMedia.h"
#include "TableCursor.h"

// A FS 2600 report type: the TEC row, the table's name when it is not the
// class name (the table then takes over one kept under the class name), and
// the characters of the block kind it keeps (1: byte 12; 5: bytes 8 to 12).
struct Fs2600RptDesc {
    TecRptDesc Tec;
    const char* Table = nullptr;
    int8_t KindChars = 1;
};

// The table of a column list, its primary index on the columns numbered
// (from 1) in Key.
template <const auto& Columns, int... Key> void DefineFs2600Columns(TableDef& def)
{
    DefineTecColumns(def, Columns, {Key...});
}

class tEcrRptTecFs2600 : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecFs2600, tEcrRptTec)
    explicit tEcrRptTecFs2600(const Fs2600RptDesc& desc);
    const Fs2600RptDesc& Fs2600Desc() const { return *m_fsDesc; }

    QString TableName() const override;
    void DefineTable(TableDef& def) const override;
    // One row per record, every record of the blocks after the header block.
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void BeginSave(TableCursor& table) override;

    // The end block; a D-S block ("D" first, "S" last of five kind characters).
    bool IsEndBlock() const { return BlockKind.endsWith(QLatin1Char('E')); }
    bool IsDsBlock() const;

protected:
    // BeginBlock, keeping five kind characters where the type reads five.
    bool BeginFs2600Block(TableCursor& table, TEcrBlockBuf& buf);
    // The place of the record at hand among the poll's records (from 0).
    int PollRecordNo() const { return m_pollRecords; }
    void CountRecord() { ++m_pollRecords; }
    // A record's row: "Poll Id" PollId and "Number" number.
    void NumberRow(TableCursor& table, int number) const;
    // "Number" of a record counted through the poll: 13 for its first record.
    int CountedNumber() const { return 13 + PollRecordNo(); }
    // "Number" of the record recIndex of 14-record blocks counted from block 1.
    int PlacedNumber(int recIndex) const { return (BlockNo - 1) * 14 + recIndex - 1; }
    // A text of the record's bytes (up to a zero byte), in the register's code page.
    QString TextAt(const TEcrBlockBuf& buf, int pos, int len) const;
    // A date or a time of the record into a field; one the calendar or the
    // clock does not have leaves the field empty, with a line in SaveLog.
    void DateToField(TableField& field, const TEcrBlockBuf& buf, int pos);
    void TimeToField(TableField& field, const TEcrBlockBuf& buf, int pos);
    // Posts a row still being inserted or edited.
    static void PostOpenRow(TableCursor& table);
    // A row of "Poll Id" PollId with every other field 0 ("0" for texts,
    // midnight for times) but those in skip, posted; EditZeroRow opens it again.
    void AppendZeroRow(TableCursor& table, const QStringList& skip = {});
    void EditZeroRow(TableCursor& table);

private:
    const Fs2600RptDesc* m_fsDesc;
    int m_pollRecords = 0;
    std::optional<TableBookmark> m_zeroRow;
};

// ---- the types ----------------------------------------------------------------

class tEcrRptTecFs2600AllMedia : public tEcrRptTecAllMedia {
    RUV_CLASS(tEcrRptTecFs2600AllMedia, tEcrRptTecAllMedia)
    QString GetTecRptCode() const override { return QStringLiteral("B"); }
};

class tEcrRptTecFs2600Dept : public tEcrRptTecFs2600 {
    RUV_CLASS(tEcrRptTecFs2600Dept, tEcrRptTecFs2600)
    tEcrRptTecFs2600Dept();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// One row per cashier, from seven blocks of one 224-byte record; block 1
// adds a row of zeros that the first cashier fills.
class tEcrRptTecFs2600Cashier : public tEcrRptTecFs2600 {
    RUV_CLASS(tEcrRptTecFs2600Cashier, tEcrRptTecFs2600)
    tEcrRptTecFs2600Cashier();
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void EndSave(TableCursor& table) override;
    // The part (1 to 7) of a cashier that block BlockNo carries.
    int Part() const;
};

// The total items of a report of one row of totals (EcrRptTecItems.h).
struct Fs2600Totals;

// One row of totals per poll, gathered from one record a block in blocks 2
// to LastBlock into TotalsBuf; an end block's record holds what it carries.
class tEcrRptTecFs2600Gathered : public tEcrRptTecFs2600 {
public:
    tEcrRptTecFs2600Gathered(const Fs2600RptDesc& desc, const Fs2600Totals& totals, int lastBlock);

    TEcrBlockBuf TotalsBuf;

    int16_t PrgRecSize() const override;
    int16_t GetMaxRecsInBlk() const override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;

private:
    const Fs2600Totals* m_totals;
    int m_lastBlock;
};

class tEcrRptTecFs2600Financial : public tEcrRptTecFs2600Gathered {
    RUV_CLASS(tEcrRptTecFs2600Financial, tEcrRptTecFs2600)
    tEcrRptTecFs2600Financial();
};

class tEcrRptTecFs2600Media : public tEcrRptTecFs2600Gathered {
    RUV_CLASS(tEcrRptTecFs2600Media, tEcrRptTecFs2600)
    tEcrRptTecFs2600Media();
};

// One row per PLU: a "4" record opens it, the "1" records after it fill
// price levels 1 to 5, a "6" record closes it.
class tEcrRptTecFs2600PLU : public tEcrRptTecFs2600 {
    RUV_CLASS(tEcrRptTecFs2600PLU, tEcrRptTecFs2600)
    tEcrRptTecFs2600PLU();

    // The price level the next "1" record fills; -1 after a closing record.
    int PriceLevel = 0;

    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;
    void EndSave(TableCursor& table) override;

protected:
    explicit tEcrRptTecFs2600PLU(const Fs2600RptDesc& desc) : tEcrRptTecFs2600(desc) {}

private:
    std::optional<TableBookmark> m_lastRow; // the row the last closing record posted
};

// The PLU report with each PLU's department from the PLU program's "Link Dept".
class tEcrRptTecFs2600PLUByDept : public tEcrRptTecFs2600PLU {
    RUV_CLASS(tEcrRptTecFs2600PLUByDept, tEcrRptTecFs2600PLU)
    tEcrRptTecFs2600PLUByDept();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

class tEcrRptTecFs2600PluGrp : public tEcrRptTecFs2600 {
    RUV_CLASS(tEcrRptTecFs2600PluGrp, tEcrRptTecFs2600)
    tEcrRptTecFs2600PluGrp();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

class tEcrRptTecFs2600PLUStck : public tEcrRptTecFs2600 {
    RUV_CLASS(tEcrRptTecFs2600PLUStck, tEcrRptTecFs2600)
    tEcrRptTecFs2600PLUStck();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// The employee clock reports: an employee line ("3" with 0xFE at +1 opens
// the employee's detail), then totals and job-code lines ("3") until a
// job-code line with 0 at +1; the daily report also has clock events ("4").
class tEcrRptTecFs2600Clock : public tEcrRptTecFs2600 {
public:
    using tEcrRptTecFs2600::tEcrRptTecFs2600;

    bool EmplOpen = false;

    void BeginSave(TableCursor& table) override;

protected:
    // "Code", "WrkHrs" and "Overwrk" of an employee or job-code line.
    void ReadHours(TableCursor& table, const TEcrBlockBuf& buf, int pos) const;
};

class tEcrRptTecFs2600ClkDaily : public tEcrRptTecFs2600Clock {
    RUV_CLASS(tEcrRptTecFs2600ClkDaily, tEcrRptTecFs2600)
    tEcrRptTecFs2600ClkDaily();

    // The number of the next clock-in slot.
    int32_t SlotNo = 1;

    // A refusal (no data block, "N" at offset 15) while option 6 is 0
    // ("Cancel Reset Report (Z)") sets option 6 to 2, which tells the driver
    // to leave out the reset's second pass.
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;
};

class tEcrRptTecFs2600ClkPeriod : public tEcrRptTecFs2600Clock {
public:
    using tEcrRptTecFs2600Clock::tEcrRptTecFs2600Clock;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

class tEcrRptTecFs2600ClkWkly : public tEcrRptTecFs2600ClkPeriod {
    RUV_CLASS(tEcrRptTecFs2600ClkWkly, tEcrRptTecFs2600)
    tEcrRptTecFs2600ClkWkly();
};

class tEcrRptTecFs2600ClkPrdc : public tEcrRptTecFs2600ClkPeriod {
    RUV_CLASS(tEcrRptTecFs2600ClkPrdc, tEcrRptTecFs2600)
    tEcrRptTecFs2600ClkPrdc();
};

class tEcrRptTecFs2600ComboDtl : public tEcrRptTecFs2600 {
    RUV_CLASS(tEcrRptTecFs2600ComboDtl, tEcrRptTecFs2600)
    tEcrRptTecFs2600ComboDtl();
    // The code of the last combo record of the poll.
    int64_t ComboCode = 0;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;
};

class tEcrRptTecFs2600ComboHr : public tEcrRptTecFs2600 {
    RUV_CLASS(tEcrRptTecFs2600ComboHr, tEcrRptTecFs2600)
    tEcrRptTecFs2600ComboHr();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

class tEcrRptTecFs2600ComboTL : public tEcrRptTecFs2600 {
    RUV_CLASS(tEcrRptTecFs2600ComboTL, tEcrRptTecFs2600)
    tEcrRptTecFs2600ComboTL();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// Check tracks: names in two "5" records (code and upper half, then the
// lower half), "1" sales lines, with sales a "6" reset line.
class tEcrRptTecFs2600Chk : public tEcrRptTecFs2600 {
public:
    tEcrRptTecFs2600Chk(const Fs2600RptDesc& desc, bool withSales)
        : tEcrRptTecFs2600(desc), m_withSales(withSales)
    {
    }
    // The next name record carries the lower half of the name.
    bool LowerNext = false;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;

private:
    bool m_withSales;
};

class tEcrRptTecFs2600ChkwithSales : public tEcrRptTecFs2600Chk {
    RUV_CLASS(tEcrRptTecFs2600ChkwithSales, tEcrRptTecFs2600)
    tEcrRptTecFs2600ChkwithSales();
};

class tEcrRptTecFs2600ChkwoSales : public tEcrRptTecFs2600Chk {
    RUV_CLASS(tEcrRptTecFs2600ChkwoSales, tEcrRptTecFs2600)
    tEcrRptTecFs2600ChkwoSales();
};

class tEcrRptTecFs2600CrdtCard : public tEcrRptTecFs2600 {
    RUV_CLASS(tEcrRptTecFs2600CrdtCard, tEcrRptTecFs2600)
    tEcrRptTecFs2600CrdtCard();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// Reports of record pairs: a row of zeros at block 1, then one row for each
// two records; a row left open by a block's last record is finished by the
// next block, or stored when the save ends.
class tEcrRptTecFs2600Paired : public tEcrRptTecFs2600 {
public:
    using tEcrRptTecFs2600::tEcrRptTecFs2600;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void EndSave(TableCursor& table) override;

protected:
    // The fields the row of zeros leaves empty.
    virtual QStringList ZeroRowSkips() const { return {}; }
    // Whether the first pair of block 2 fills the row of zeros.
    virtual bool FirstPairFillsZeroRow() const { return false; }
};

class tEcrRptTecFs2600Customer : public tEcrRptTecFs2600Paired {
    RUV_CLASS(tEcrRptTecFs2600Customer, tEcrRptTecFs2600)
    tEcrRptTecFs2600Customer();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

class tEcrRptTecFs2600DayPart : public tEcrRptTecFs2600Paired {
    RUV_CLASS(tEcrRptTecFs2600DayPart, tEcrRptTecFs2600)
    tEcrRptTecFs2600DayPart();
    // 25 in a D-S block, else 16; one record in a D-S block.
    int16_t PrgRecSize() const override;
    int16_t GetMaxRecsInBlk() const override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;

protected:
    QStringList ZeroRowSkips() const override { return {QStringLiteral("CodeNumber")}; }
    bool FirstPairFillsZeroRow() const override { return true; }
};

namespace TecFs2600 {
// "*", the report code of every type.
inline constexpr uint8_t kStar = 42;
// The twenty report types in the order they are registered for streaming.
std::span<const Fs2600RptDesc* const> Types();
// The rows of the types of totals by item (department, cashier, financial,
// media; EcrRptTecFs2600Totals.cpp), of the PLU reports
// (EcrRptTecFs2600PluRecords.cpp) and of the types of typed 16-byte records
// that keep state of their own (clock, combo, check track, credit card,
// customer, day part; EcrRptTecFs2600TypedRecords.cpp).
extern const Fs2600RptDesc kDept, kCashier, kFinancial, kMedia;
extern const Fs2600RptDesc kPlu, kPluByDept, kPluGrp, kPluStck;
extern const Fs2600RptDesc kClkDaily, kClkWkly, kClkPrdc, kComboDtl, kComboHr, kComboTL, kChkwithSales, kChkwoSales,
    kCrdtCard, kCustomer, kDayPart;
} // namespace TecFs2600

// Registers the FS 2600's report classes for streaming.
void RegisterTecFs2600Reports();
