#pragma once
// The financial report: the register's financial totals as one row of
// "tEcrRptTecFinancial" per poll.
//
// After the header block come eight data blocks of one record each. The
// first 224 bytes of each record are collected, block b into the slot at
// (b - 2) x 224 of ReportBuffer; at block 9 the buffer is decoded into the
// row: 100 total items of 16 bytes, in the order of the table's fields (the
// item table in the unit). Items 1 and 2 (GT, Net GT) carry a 9-byte amount
// and a 2-byte count, the others the report's 6 and 5 bytes.
//
// Every poll starts from an empty buffer, and a record shorter than 224
// bytes leaves the rest of its slot zero, so a row depends on its own poll's
// blocks only. Blocks after block 9 are checked but their data is not kept.
// A poll of fewer than nine data blocks stores its header row only.

#include "EcrRptTec.h"

#include <span>

struct TecItem;

class tEcrRptTecFinancial : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecFinancial, tEcrRptTec)
    tEcrRptTecFinancial();

    // The collected records of blocks 2 to 9.
    TEcrBlockBuf ReportBuffer;


    // The whole data area of the block: BlockLen - 33.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;

    // The block whose record completes the report.
    static constexpr int LastBlock = 9;

protected:
    void StartPoll() override { ReportBuffer.Clear(); }
};

// "tEcrRptTecFinancial.DB": "Poll Id" and 159 total fields, primary index "Poll Id".
void DefineTecFinancialTable(TableDef& def);

// The financial report's total items in the order of its table's fields; the tables of
// other families are made from them where they agree.
std::span<const TecItem> TecFinancialItems();
