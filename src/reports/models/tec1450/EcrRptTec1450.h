#pragma once
// The report types of the FS 1450, MA 1450 and MA 1650: their cashier and
// financial reports, and the MA 1650's PLU reports.
//
// Cashier reports: after the header block each cashier comes as seven
// blocks of one record each, cashier block c = (BlockNo - 1) mod 7 (0
// standing for 7). Cashier block 1 appends the cashier's row:
//   0-3 not read; 4 code, 1 byte BCD; 5 "Upper Name", 6 characters;
//   11-20 not read; 21 "Lower Name", 6 characters; 27-31 not read;
//   32 twelve 16-byte total items
// the other blocks hold total items from offset 0; cashier block 7 posts
// the row. "Number" is BlockNo - 1, so cashier k is stored as 7 x k. The FS
// 1450 sends records of exactly 224 bytes (192 in cashier block 7); the MA
// 1450 and MA 1650 send the block's whole data area as the record, and an
// item beyond a short record stays empty. The end block's Z counter lies 26
// bytes before its end.
//
// Financial reports: blocks 2 to 8 carry one record each; the first 224
// bytes of block b's record go to (b - 2) x 224 of the gathered record, and
// block 8 appends, reads and posts the poll's one row (1520 bytes of 95
// items on the FS 1450, 1536 bytes of 96 on the MA models). Items 1 and 2
// (GT, Net GT) have a 9-byte amount and a 2-byte count. The FS 1450 sends
// 224 bytes a block (176 in block 8), the MA models the block's data area.
//
// Where each item lies and what it stores is the item table of each type
// (EcrRptTec1450.cpp), from which come both its table and its decoding.
//
// Every poll starts from an empty gathered record and no pending cashier.
// A replay that ends inside a cashier's blocks, or before the financial
// row's block, stores no row for it and says so in SaveLog.
//
// Which blocks are read: the MA models read only blocks with "1" at offset 4
// and nothing of a reset with "Clear Data Only" (no header row either); the
// FS 1450 cashier report tests the "1" only and stores such a reset; the FS
// 1450 financial report reads every block.
//
// The MA 1650 PLU reports are the generic PLU reports under their own
// tables, with one rule more: a PLU whose 14-digit code begins with 0002
// (a PLU sold by amount) gets "GS Item" := "GS Amt" / its "Preset Price" in
// the model's PLU program, rounded to hundredths half to even, when that
// price is above 0; otherwise the register's count stays.

#include "EcrRptTec.h"
#include "EcrRptTecItems.h"
#include "EcrRptTecPLU.h"

#include <span>

// How a cashier or financial type of the family takes its blocks.
struct Tec1450Layout {
    enum class Kind : uint8_t { Cashier, Financial };
    Kind Type;
    std::span<const TecItem> Items;
    // The record size of the last block of a cashier or of the financial
    // record when records have a fixed size (224 the others); 0: every
    // record is the block's whole data area.
    int16_t LastRecSize;
    bool TestsMarker;         // only blocks with "1" at offset 4
    bool SkipsClearDataOnly;  // nothing of a reset with "Clear Data Only"
    // The summed columns of a cashier type consolidated by its code and
    // name; nullptr: no consolidation lists.
    const QStringList& (*SumFields)() = nullptr;
};

// The family's block loops: the seven-block cashier and the gathered
// financial record.
class Tec1450Report : public tEcrRptTecDescribed {
public:
    Tec1450Report(const TecRptDesc& desc, const Tec1450Layout& layout) : tEcrRptTecDescribed(desc), m_layout(&layout) {}
    const Tec1450Layout& Layout() const { return *m_layout; }

    // The records of the financial blocks, gathered.
    TEcrBlockBuf ReportBuffer;
    // The block of the financial record that completes the row.
    static constexpr int LastFinancialBlock = 8;

    // The cashier block (1 to 7) that block BlockNo carries.
    int CashierBlock() const;

    int16_t PrgRecSize() const override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void BeginSave(TableCursor& table) override;
    void EndSave(TableCursor& table) override;
    // "Code", "Upper Name", "Lower Name" and the layout's summed columns.
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;

protected:
    bool AcceptBlock(const TEcrBlockBuf& buf) const override;

private:
    void cashierBlock(TableCursor& table, TEcrBlockBuf& buf);
    void readCashier(TableCursor& table, const TEcrBlockBuf& buf, int pos);
    void dropPendingCashier(TableCursor& table, const QString& why);
    const Tec1450Layout* m_layout;
    bool m_rowStored = false; // the financial row of this poll
};

// ---- FS 1450 ----------------------------------------------------------------

class tEcrRptTec1450Cashier : public Tec1450Report {
    RUV_CLASS(tEcrRptTec1450Cashier, tEcrRptTec)
    tEcrRptTec1450Cashier();
};

class tEcrRptTec1450Financial : public Tec1450Report {
    RUV_CLASS(tEcrRptTec1450Financial, tEcrRptTec)
    tEcrRptTec1450Financial();
};

// ---- MA 1450 ----------------------------------------------------------------

class tEcrRptTecMa1450 : public Tec1450Report {
    RUV_CLASS(tEcrRptTecMa1450, tEcrRptTec)
protected:
    using Tec1450Report::Tec1450Report;
};

class tEcrRptTecMa1450Cashier : public tEcrRptTecMa1450 {
    RUV_CLASS(tEcrRptTecMa1450Cashier, tEcrRptTecMa1450)
    tEcrRptTecMa1450Cashier();
};

class tEcrRptTecMa1450Financial : public tEcrRptTecMa1450 {
    RUV_CLASS(tEcrRptTecMa1450Financial, tEcrRptTecMa1450)
    tEcrRptTecMa1450Financial();
    QString TableName() const override { return QStringLiteral("tEcrRptTecMa1450Financ"); }
};

// ---- MA 1650 ----------------------------------------------------------------

class tEcrRptTecMa1650 : public Tec1450Report {
    RUV_CLASS(tEcrRptTecMa1650, tEcrRptTec)
protected:
    using Tec1450Report::Tec1450Report;
};

class tEcrRptTecMa1650Cashier : public tEcrRptTecMa1650 {
    RUV_CLASS(tEcrRptTecMa1650Cashier, tEcrRptTecMa1650)
    tEcrRptTecMa1650Cashier();
};

// Its printed form captions each line with the item's name in the model's
// "Financial Report Item" program (the names program).
class tEcrRptTecMa1650Financial : public tEcrRptTecMa1650 {
    RUV_CLASS(tEcrRptTecMa1650Financial, tEcrRptTecMa1650)
    tEcrRptTecMa1650Financial();
    QString TableName() const override { return QStringLiteral("tEcrRptTecMa1650Financ"); }
    // As the base, but a poll id that is not in the poll table shows "No Data Available".
    void Present(bool print, int32_t pollId) override;
    // A replay also opens the item program's table, which creates it with
    // its default rows when it does not exist yet (a failure to do so is a
    // SaveLog line; the poll goes on).
    void BeginSave(TableCursor& table) override;
};

class tEcrRptTecMA1650PLU : public tEcrRptTecPLU {
    RUV_CLASS(tEcrRptTecMA1650PLU, tEcrRptTecPLU)
    tEcrRptTecMA1650PLU();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;

protected:
    using tEcrRptTecPLU::tEcrRptTecPLU;
};

class tEcrRptTecMA1650PLUByDept : public tEcrRptTecMA1650PLU {
    RUV_CLASS(tEcrRptTecMA1650PLUByDept, tEcrRptTecMA1650PLU)
    tEcrRptTecMA1650PLUByDept();
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// The tables: "tEcrRptTec1450Cashier" 165 fields, key "Poll Id", "Number";
// "tEcrRptTecMa1650Cashier" and "tEcrRptTecMa1450Cashier" 157 fields, key
// "Poll Id", "Number", "Code"; "tEcrRptTec1450Financial" 155 fields,
// "tEcrRptTecMa1650Financ" and "tEcrRptTecMa1450Financ" 152 fields (renamed
// from "...Financial"), key "Poll Id".
void DefineTec1450CashierTable(TableDef& def);
void DefineTecMa1650CashierTable(TableDef& def);
void DefineTecMa1450CashierTable(TableDef& def);
void DefineTec1450FinancialTable(TableDef& def);
void DefineTecMa1650FinancialTable(TableDef& def);
void DefineTecMa1450FinancialTable(TableDef& def);

// Registers the family's report classes.
void RegisterTec1450Reports();
