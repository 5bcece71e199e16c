#pragma once
// The salesperson report: one row per 16-byte record. A salesperson's header
// record is followed by its total records, which carry its code forward:
//
//   byte 0   "3" header (gross sales), "1" total, "6" reset counter
//   4        header: salesperson code, BCD 1; total: its kind, 0x84 net
//            sales, 0x86 net sales with tax, 0x63 returns
//   5 / 11   header and total: amount BCD 6 and item count BCD 5, / 100
//   9 / 13   reset line: reset counter BCD 2, register number BCD 3
//
// "Data Type": 0 header, 1 net sales, 2 net sales with tax, 3 returns, 4
// reset counter. A header or total row holds its own pair of values and 0 in
// the other three pairs; every row but the header's takes the code of the
// last header before it in the poll (0 before the first). "Number" is
// (block - 2) * 14 + record + 1. Records of another type or kind are not stored.

#include "EcrRptTec.h"

class tEcrRptTecSalesPerson : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecSalesPerson, tEcrRptTec)
    tEcrRptTecSalesPerson();

    // The code of the last salesperson header of the poll.
    int32_t CurrentCode = 0;

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;

protected:
    void StartPoll() override { CurrentCode = 0; }
};

// "tEcrRptTecSalesPerson.DB": 14 fields, primary index "Poll Id", "Number", "Code".
void DefineTecSalesPersonTable(TableDef& def);
