#pragma once
// The credit card report: one row per 16-byte record (the credit records do
// not use the total item's widths),
//
//   byte 0   "6" reset-counter line, anything else a company line
//   4        company: company code, BCD 1
//   6        company: gross sales amount, BCD 5, / 100
//   12       company: transaction count, BCD 4
//   11 / 13  reset line: reset counter BCD 2, register number BCD 3
//
// "Data Type": 0 reset line, 1 company line. "Number" is
// (block - 1) * 14 + record - 1, so the first record of block 2 is 13. The
// printed form names each company from the model's credit card name program.

#include "EcrRptTec.h"

class tEcrRptTecCrdtCard : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecCrdtCard, tEcrRptTec)
    tEcrRptTecCrdtCard();

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// "tEcrRptTecCrdtCard.DB": 8 fields, primary index "Poll Id", "Number", "Code".
void DefineTecCrdtCardTable(TableDef& def);
