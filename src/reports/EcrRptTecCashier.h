#pragma once
// The cashier report: one row of "tEcrRptTecCashier" per cashier, with the
// cashier's code, name and totals.
//
// The register sends each cashier in eight blocks after the header block,
// one record each: parts 1 to 7 of 224 bytes (block length 257), part 8 of
// 48 bytes (block length 81). Block b carries part (b - 1) mod 8, 0 standing
// for part 8. Part 1 starts the cashier's row:
//   0-3 not read; 4 code, 1 byte BCD; 5 "Upper Name", 6 characters;
//   11-20 not read; 21 "Lower Name", 6 characters; 27-31 not read;
//   32 twelve 16-byte total items
// parts 2 to 7 hold 14 items each and part 8 two (then 16 bytes not read);
// part 8 posts the row. Where each item lies and what it stores is the item
// table in the unit. "Number" is 8 x the cashier's place in the poll.
//
// A cashier whose part 8 never comes is not stored (its row is dropped when
// the next cashier starts or the replay ends); parts of a cashier whose part
// 1 carried no record are ignored.

#include "EcrRptTec.h"

#include <span>

struct TecItem;

class tEcrRptTecCashier : public tEcrRptTecDescribed {
    RUV_CLASS(tEcrRptTecCashier, tEcrRptTec)
    tEcrRptTecCashier();


    // 48 for part 8, 224 for the other parts.
    int16_t PrgRecSize() const override;
    void BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t recIndex, int16_t& pos) override;
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;
    void ProcessBlock(TableCursor& table, TEcrBlockBuf& buf) override;

    // The part (1 to 8) of a cashier that block BlockNo carries.
    int Part() const;
};

// "tEcrRptTecCashier.DB": 165 fields, primary index "Poll Id", "Number".
void DefineTecCashierTable(TableDef& def);

// The cashier's total items in the order of its table's fields; the tables of
// other families are made from them where they agree.
std::span<const TecItem> TecCashierItems();
