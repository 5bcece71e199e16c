/*
 * Turns a TecItem list into table fields and reads each item's amount and count from a record into
 * the current row. AddItemFields and ItemFieldNames walk the list in the same order, so the
 * table's field order follows the list. ReadPlacedItems and ReadItemsInOrder both go through
 * ReadItem, which has the report's AmtCntFromBuf skip whatever the register does not send.
 * GatherItems copies one record per block into a gathered buffer that the caller keeps between
 * blocks, and reads the items from it only at the last block.
 */
#include "EcrRptTecItems.h"

#include "TableCursor.h"

#include <algorithm>
#include <cstring>

namespace {

// Every total item takes 16 bytes, whatever of it is read.
constexpr int kItemSize = 16;

} // namespace

void AddItemFields(TableDef& def, std::span<const TecItem> items)
{
    for (const TecItem& it : items) {
        if (it.Fields & Amt) {
            QString name = it.AmountField();
            // Only the defined field carries the ';' suffix; ItemFieldNames still gives the plain
            // name.
            if (it.OldItem)
                name += QLatin1Char(';') + QLatin1String(it.OldItem) + QStringLiteral(" Amount");
            def.AddField(name, FieldType::Money);
        }
        if (it.Fields & Cnt)
            def.AddField(it.CountField(), it.CountType);
    }
}

QStringList ItemFieldNames(std::span<const TecItem> items)
{
    QStringList names;
    for (const TecItem& it : items) {
        if (it.Fields & Amt)
            names << it.AmountField();
        if (it.Fields & Cnt)
            names << it.CountField();
    }
    return names;
}

void ReadItem(const tEcrRptTec& rpt, TableCursor& table, const TEcrBlockBuf& buf, int16_t& pos, const TecItem& item)
{
    // A value the table has in Fields but that is missing from Read is skipped, so its field is
    // left unwritten.
    const TotalItemFlags flags = TotalItemFlags((item.Read & Amt ? 0 : SkipAmount) | (item.Read & Cnt ? 0 : SkipCount));
    rpt.AmtCntFromBuf(table, buf, pos, QLatin1String(item.Item), flags,
                      item.CountWidth ? item.CountWidth : rpt.CountWidth,
                      item.AmountWidth ? item.AmountWidth : rpt.AmountWidth, item.CountDiv, 100);
}

void ReadPlacedItems(const tEcrRptTec& rpt, TableCursor& table, const TEcrBlockBuf& buf, int pos,
                     std::span<const TecItem> items, int part)
{
    for (const TecItem& it : items) {
        if (it.Part != part || it.Read == NoPart)
            continue;
        // Slots count from 1: slot 1 is read at pos, slot 3 at pos + 32.
        int16_t at = int16_t(pos + kItemSize * (it.Slot - 1));
        ReadItem(rpt, table, buf, at, it);
    }
}

void ReadItemsInOrder(const tEcrRptTec& rpt, TableCursor& table, const TEcrBlockBuf& buf, int pos,
                      std::span<const TecItem> items)
{
    for (const TecItem& it : items) {
        if (it.Read == NoPart)
            continue;
        int16_t at = int16_t(pos);
        ReadItem(rpt, table, buf, at, it);
        // pos advances only for sent items, so a NoPart item takes up no bytes.
        pos += kItemSize;
    }
}

void DefineItemTable(TableDef& def, std::span<const TecItem> items)
{
    def.AddField(QStringLiteral("Poll Id"), FieldType::Long);
    AddItemFields(def, items);
    def.AddIndex(QString(), {1}, 6); // primary
}

void GatherItems(const tEcrRptTec& rpt, TableCursor& table, TEcrBlockBuf& gathered, const TEcrBlockBuf& buf,
                 int pos, int lastBlock, std::span<const TecItem> items)
{
    if (rpt.BlockNo < 2 || rpt.BlockNo > lastBlock)
        return;
    // Block 2 goes to offset 0 and block 3 to offset 224.
    const int slot = (rpt.BlockNo - 2) * GatheredSlotSize;
    // A longer record keeps only its first 224 bytes, and a negative length becomes 0.
    const int len = std::clamp(rpt.BlockLen - tEcrRptTec::FrameLen, 0, GatheredSlotSize);
    TEcrBlockBuf::Check(pos, len);
    // The slot is zeroed first, so a short record leaves no bytes behind from an earlier poll.
    std::memset(gathered.Data() + slot, 0, GatheredSlotSize);
    std::memcpy(gathered.Data() + slot, buf.Data() + pos, size_t(len));
    if (rpt.BlockNo != lastBlock)
        return;
    table.FieldByName("Poll Id").SetAsInteger(rpt.PollId);
    // The first item's Part decides for the whole list whether items are placed or read in order.
    if (!items.empty() && items.front().Part != 0)
        ReadPlacedItems(rpt, table, gathered, 0, items, items.front().Part);
    else
        ReadItemsInOrder(rpt, table, gathered, 0, items);
}
