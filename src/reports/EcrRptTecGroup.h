#pragma once
// The group report: for each group and major group the gross sales, the
// group totals and the register number, one row per 16-byte record:
//
//   byte 0   "3" group line (byte 2 0x02: a group, else a major group),
//            "1" group total, "6" register line
//   4        group line: group code, BCD 1
//   5 / 11   group line and total: amount BCD 6 and count BCD 5, both / 100
//   13       register line: register number, BCD 3
//
// "Data Type": 0 group, 1 major group, 2 group total, 3 register line.
// "Number" is (block - 1) * 14 + record + 1, so every row of a poll has its
// own number whatever the blocks hold. A record of another type is not
// stored. The end block does not touch the header's Z counter.

#include "EcrRptTec.h"

class tEcrRptTecGroup : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecGroup, tEcrRptTec)
    tEcrRptTecGroup();

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
};

// "tEcrRptTecGroup.DB": 9 fields, primary index "Poll Id", "Number", "GP Code".
void DefineTecGroupTable(TableDef& def);
