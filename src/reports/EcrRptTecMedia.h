#pragma once
// The media report and the all-media report, one row per poll each.
//
// Media ("B"): blocks 2 and 3 each carry one record; the first 224 bytes of
// each go to ReportBuffer (slots 0 and 1; a shorter record leaves the rest
// of its slot zero) and block 3 decodes the 28 total items of 16 bytes
// there, amounts / 100, counts whole (the item table in the .cpp; see
// GatherItems, EcrRptTecItems.h). Blocks after block 3 are checked but not
// read; a poll without block 3 stores no row.
//
// All media ("G"): block 2's record gives
//   5   media total amount, BCD 6, / 100   "Media Amount"
//   11  media total count, BCD 5           "Media Count"
//   21  cash in drawer, BCD 6, / 100       "CashId Amount"
//   45  register number, BCD 3             "Reg No"
// Only the first data block makes the row.
//
// The end block of either leaves the header's Z counter as block 1 gave it.

#include "EcrRptTec.h"

class tEcrRptTecMedia : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecMedia, tEcrRptTec)
    tEcrRptTecMedia();


    // The records of blocks 2 and 3 gathered, 224 bytes each.
    TEcrBlockBuf ReportBuffer;

    // The whole data area of the block is one record.
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;

    // The block whose record completes the report.
    static constexpr int LastBlock = 3;

protected:
    void StartPoll() override { ReportBuffer.Clear(); }
};

class tEcrRptTecAllMedia : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecAllMedia, tEcrRptTec)
    tEcrRptTecAllMedia();

    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;

protected:
    void StartPoll() override { m_rowStored = false; }

private:
    bool m_rowStored = false;
};

// "tEcrRptTecMedia.DB": "Poll Id", then each item's amount and count; 55 fields.
void DefineTecMediaTable(TableDef& def);
// "tEcrRptTecAllMedia.DB": 5 fields, primary index "Poll Id".
void DefineTecAllMediaTable(TableDef& def);
