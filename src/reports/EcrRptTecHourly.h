#pragma once
// The hourly report: for each time slot of the day the gross sales amount,
// item count and customer count, and the report's reset counter. A row is
// built from two consecutive 16-byte records (a pair, the r-th at 30 + 32 * r;
// an odd last record is not read):
//
//   byte 0   "6" reset-counter line, anything else a time-slot line
//   3        time slot: the time of day, BCD HHMM
//   5 / 11   time slot: gross sales amount BCD 6 and item count BCD 5, / 100
//   27       time slot: customer count, BCD 5 (the second record's count)
//   41       reset line: reset counter, BCD 2 (in the pair after it; zeros
//            when the block ends before)
//
// The blocks carry a five-character kind at offsets 8 to 12 (the fifth is
// the block kind, "E" on the end block) that sets the record size and the
// most records a block may hold:
//   fifth "E"               16 bytes, any number
//   fifth "M"               16 bytes, up to 14 (7 rows)
//   first "D", fifth "S"    one record of 25 bytes (no row)
//   first "D", other        one record of 16 bytes (no row)
//   any other               16 bytes, up to 13 (6 rows)
// "Number" is (block - 1) * 14 + row + 1.

#include "EcrRptTec.h"

class tEcrRptTecHourly : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecHourly, tEcrRptTec)
    tEcrRptTecHourly();

    // The five characters at offsets 8 to 12 of the last accepted block.
    QString BlockKindText;

    int16_t PrgRecSize() const override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;
    int16_t GetMaxRecsInBlk() const override;
};

// "tEcrRptTecHourly.DB": 7 fields, primary index "Poll Id", "Number", "Code".
void DefineTecHourlyTable(TableDef& def);
