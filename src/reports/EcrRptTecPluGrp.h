#pragma once
// The PLU group report: one row per 16-byte record,
//
//   byte 0   "3" group line, "1" report total, "6" reset counter
//   4        group line: group code; reset line: the counter (BCD 1)
//   5 / 11   group line and total: amount BCD 6 and item count BCD 5, / 100
//
// "Data Type": 0 report total, 1 reset counter, 2 group line. A group line
// stores its group's name from the model's PLU group name program while the
// poll is stored ("Undefined" when the program's table has none), so later
// changes of the program leave stored polls as they were. "Number" is
// (block - 1) * 14 + record + 1; records of another type are not stored.

#include "EcrRptTec.h"

class tEcrRptTecPluGrp : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecPluGrp, tEcrRptTec)
    tEcrRptTecPluGrp();

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// "tEcrRptTecPluGrp.DB": 10 fields, primary index "Poll Id", "Number", "Code".
void DefineTecPluGrpTable(TableDef& def);
