#pragma once
// The customer report: for each customer account the customer number and
// the gross sales charged to it. A row takes the records of a block two at a
// time, the customer record (even index) first, its amount record second:
//
//   byte 0   "4" customer record, "1" amount record
//   10       customer: the customer number, BCD 6 (12 digits)   "Code"
//   5        amount: gross sales amount, BCD 6, / 100           "GS Amt"
//
// "Data Type" is 1 after an amount record and 0 after a record of another
// type (a customer record leaves it as it is). "Number" is
// (block - 1) * 14 + record - 1, the odd record writing last: block 2 gives
// 14, 16, ... 26. A block with an odd number of records leaves its last row
// half made: it is stored when it holds a customer number, as the next
// block or the end of the poll would otherwise drop or close it unfinished.
// The report keeps the report code 0.

#include "EcrRptTec.h"

class tEcrRptTecCustomer : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecCustomer, tEcrRptTec)
    tEcrRptTecCustomer();

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
};

// "tEcrRptTecCustomer.DB": 5 fields, primary index "Poll Id", "Number", "Code".
void DefineTecCustomerTable(TableDef& def);
