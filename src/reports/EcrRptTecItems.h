#pragma once
// The total items of a TEC report record as data. A report type lists its
// items once, in the order of its table's fields; from that one list it both
// defines its table and decodes its records.
//
// An item names the fields "<Item> Amount" (Money) and "<Item> Count" (a
// long integer or a number) of the table, says which of them the table has
// and which of them the register sends, the count's divisor, and where the
// item lies: record `Part` (a report whose record comes in parts), 16-byte
// slot `Slot` from 1. A report whose items follow one another in table order
// leaves Part and Slot 0.
//
//   const TecItem kItems[] = {
//       {"GS", AmtCnt, AmtCnt, FieldType::Number, 100, 1, 1},  // "GS Amount", "GS Count"
//       {"GST", Amt, Amt, FieldType::Long, 1, 1, 2},           // amount only
//       {"Combo", Amt, NoPart, FieldType::Long, 1, 0, 0},      // defined, never sent
//   };
//   AddItemFields(def, kItems);                  // the table's item fields
//   ReadPlacedItems(*this, table, buf, pos, kItems, part);  // one part's items
//
// Reports that store one row of totals per poll (financial, media) gather
// it from one record a block: DefineItemTable gives their table, the base's
// GatherBlocks their block loop and GatherItems their BufToRec.

#include "EcrRptTec.h"
#include "TableDefs.h"

#include <span>

// Which of an item's two values: the amount, the count, both, or neither.
// Short names of the field types the layout tables use most.
namespace TecFieldTypes {
inline constexpr FieldType L = FieldType::Long;
inline constexpr FieldType N = FieldType::Number;
} // namespace TecFieldTypes

enum TecItemParts : uint8_t { NoPart = 0, Amt = 1, Cnt = 2, AmtCnt = 3 };

struct TecItem {
    const char* Item;
    uint8_t Fields;      // the table's fields of the item
    uint8_t Read;        // what the register sends of it (NoPart: not sent)
    FieldType CountType; // of "<Item> Count"
    int16_t CountDiv;    // the count is divided by it (1 or 100)
    int8_t Part = 0;     // where the item lies (0 0: in table order)
    int8_t Slot = 0;
    int8_t AmountWidth = 0; // byte widths other than the report's (0: the report's)
    int8_t CountWidth = 0;
    const char* OldItem = nullptr; // the former name of the item's amount field, kept on upgrade

    QString AmountField() const { return QLatin1String(Item) + QStringLiteral(" Amount"); }
    QString CountField() const { return QLatin1String(Item) + QStringLiteral(" Count"); }
};

// The item fields in list order: the amount field (Money), then the count field.
void AddItemFields(TableDef& def, std::span<const TecItem> items);

// The table's item fields in list order (what consolidation sums).
QStringList ItemFieldNames(std::span<const TecItem> items);

// Reads one sent item at pos into the table's current row (AmtCntFromBuf
// with the item's widths, flags and divisors); pos moves past it.
void ReadItem(const tEcrRptTec& rpt, TableCursor& table, const TEcrBlockBuf& buf, int16_t& pos, const TecItem& item);

// The sent items of record `part`, each from pos + 16 * (Slot - 1).
void ReadPlacedItems(const tEcrRptTec& rpt, TableCursor& table, const TEcrBlockBuf& buf, int pos,
                     std::span<const TecItem> items, int part);

// Every sent item in list order, 16 bytes each from pos.
void ReadItemsInOrder(const tEcrRptTec& rpt, TableCursor& table, const TEcrBlockBuf& buf, int pos,
                      std::span<const TecItem> items);

// The table of one row of totals per poll: "Poll Id" (its primary index),
// then the item fields.
void DefineItemTable(TableDef& def, std::span<const TecItem> items);

// The bytes of each gathered record that are kept.
constexpr int GatheredSlotSize = 224;

// For blocks 2 to lastBlock, each carrying one record at pos (the block's
// whole data area): the record's first GatheredSlotSize bytes go to slot
// BlockNo - 2 of `gathered` (a shorter record leaves the rest of its slot
// zero, so a row depends on its own poll's blocks only); at lastBlock the
// row gets "Poll Id" and every sent item from `gathered`: in order, or at
// its slot when the items are placed (all in one part, the gathered record,
// for a table whose fields do not follow the record). Blocks
// outside 2 to lastBlock change nothing.
void GatherItems(const tEcrRptTec& rpt, TableCursor& table, TEcrBlockBuf& gathered, const TEcrBlockBuf& buf,
                 int pos, int lastBlock, std::span<const TecItem> items);
