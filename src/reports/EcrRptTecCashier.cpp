/*
 * Turns the register's cashier report into one table row per cashier, built from eight consecutive
 * blocks. ProcessBlock works out which part a block carries: part 1 opens a new row, parts 2 to 8
 * fill the open row, and part 8 posts it. BufToRec writes the key fields, reads the code and names
 * from part 1, then hands the part's bytes to ReadPlacedItems with kCashierItems, whose part and
 * slot entries say which totals that part holds. The cursor's insert state is the only link
 * between blocks, so the blocks must arrive in order. The same item table also supplies the
 * table's fields and the SQL field and sum lists.
 */
#include "EcrRptTecCashier.h"

#include "EcrReportForms.h"
#include "EcrRptTecItems.h"
#include "TableCursor.h"

namespace {

using TecFieldTypes::L;
using TecFieldTypes::N;

// The cashier's totals in the order of the table's fields: item, table
// fields, what the register sends, count type and divisor, part and slot.
const TecItem kCashierItems[] = {
    {"GS", AmtCnt, AmtCnt, N, 100, 1, 1},
    {"Prct1", AmtCnt, AmtCnt, L, 1, 1, 2},
    {"Prct2", AmtCnt, AmtCnt, L, 1, 1, 3},
    {"NS", AmtCnt, AmtCnt, N, 100, 1, 4},
    {"GST", Amt, Amt, L, 1, 1, 5},
    {"Tax01", Amt, Amt, L, 1, 1, 6},
    {"Tax02", Amt, Amt, L, 1, 1, 7},
    {"Tax03", Amt, Amt, L, 1, 1, 8},
    {"Tax04", Amt, Amt, L, 1, 1, 9},
    {"Tax05", Amt, Amt, L, 1, 1, 10},
    {"NS tax", AmtCnt, AmtCnt, N, 100, 1, 11},
    {"Chg Tip", AmtCnt, AmtCnt, L, 1, 1, 12},
    {"Hash", AmtCnt, AmtCnt, N, 100, 2, 1},
    {"Neg Hash", AmtCnt, AmtCnt, N, 100, 2, 2},
    {"ST01", AmtCnt, AmtCnt, L, 1, 2, 3},
    {"ST02", AmtCnt, AmtCnt, L, 1, 2, 4},
    {"Vcpn", AmtCnt, AmtCnt, L, 1, 2, 5},
    {"DolDisc", AmtCnt, AmtCnt, L, 1, 2, 6},
    {"BR", AmtCnt, AmtCnt, L, 100, 2, 7},
    {"Media", AmtCnt, AmtCnt, L, 1, 2, 8},
    {"Cash", AmtCnt, AmtCnt, L, 1, 2, 9},
    {"Check", AmtCnt, AmtCnt, L, 1, 2, 10},
    {"Chg", AmtCnt, AmtCnt, L, 1, 2, 11},
    {"Misc", AmtCnt, AmtCnt, L, 1, 2, 12},
    {"CPN", AmtCnt, AmtCnt, L, 1, 2, 13},
    {"Credit01", AmtCnt, AmtCnt, L, 1, 2, 14},
    {"Credit02", AmtCnt, AmtCnt, L, 1, 3, 1},
    {"Credit03", AmtCnt, AmtCnt, L, 1, 3, 2},
    {"Credit04", AmtCnt, AmtCnt, L, 1, 3, 3},
    {"FdStmp", AmtCnt, AmtCnt, L, 1, 3, 4},
    {"RA", AmtCnt, AmtCnt, L, 1, 3, 5},
    {"PO", AmtCnt, AmtCnt, L, 1, 3, 6},
    {"Loan", Amt, Amt, L, 1, 3, 7},
    {"Pickup", AmtCnt, AmtCnt, L, 1, 3, 8},
    {"Cash Id", Amt, Amt, L, 1, 3, 9},
    {"Check Id", AmtCnt, AmtCnt, L, 1, 3, 10},
    {"Chg Id", AmtCnt, AmtCnt, L, 1, 3, 11},
    {"Misc Id", AmtCnt, AmtCnt, L, 1, 3, 12},
    {"CPN Id", AmtCnt, AmtCnt, L, 1, 3, 13},
    {"Crdt Id01", AmtCnt, AmtCnt, L, 1, 3, 14},
    {"Crdt Id02", AmtCnt, AmtCnt, L, 1, 4, 1},
    {"Crdt Id03", AmtCnt, AmtCnt, L, 1, 4, 2},
    {"Crdt Id04", AmtCnt, AmtCnt, L, 1, 4, 3},
    {"FdStmp Id", AmtCnt, AmtCnt, L, 1, 4, 4},
    {"FdStmp Chg", AmtCnt, Amt, L, 1, 4, 5},
    {"Tip Pd", AmtCnt, AmtCnt, L, 1, 4, 6},
    {"EatIn", AmtCnt, AmtCnt, L, 1, 4, 7},
    {"TakeOut", AmtCnt, AmtCnt, L, 1, 4, 8},
    {"Corr", AmtCnt, AmtCnt, L, 1, 4, 9},
    {"Void", AmtCnt, AmtCnt, L, 1, 4, 10},
    {"Misc Vd", AmtCnt, AmtCnt, L, 1, 4, 11},
    {"All Vd", AmtCnt, AmtCnt, L, 1, 4, 12},
    {"Prct Itm01", AmtCnt, Amt, L, 1, 4, 13},
    {"Prct Itm02", AmtCnt, Amt, L, 1, 4, 14},
    {"Scpn", AmtCnt, AmtCnt, L, 100, 5, 2},
    {"Rtn", AmtCnt, AmtCnt, L, 100, 5, 4},
    {"DolDisc Itm", AmtCnt, AmtCnt, L, 1, 5, 1},
    {"Neg DP", AmtCnt, AmtCnt, N, 100, 5, 3},
    {"Neg Tax", Amt, Amt, L, 1, 5, 5},
    {"Neg Sales", AmtCnt, AmtCnt, L, 1, 5, 6},
    {"Reg Minus", AmtCnt, AmtCnt, L, 1, 5, 7},
    {"GST Tl", Amt, NoPart, L, 1},
    {"Trf", Amt, Amt, L, 1, 5, 8},
    {"Trf Neg", Amt, Amt, L, 1, 5, 9},
    {"PB Tl", AmtCnt, AmtCnt, L, 1, 5, 10},
    {"GST Txbl", Amt, Amt, L, 1, 5, 11},
    {"TXBL01", Amt, Amt, L, 1, 5, 12},
    {"TXBL02", Amt, Amt, L, 1, 5, 13},
    {"TXBL03", Amt, Amt, L, 1, 5, 14},
    {"TXBL04", Amt, Amt, L, 1, 6, 1},
    {"SI1", AmtCnt, AmtCnt, L, 1, 6, 2},
    {"SI2", AmtCnt, AmtCnt, L, 1, 6, 3},
    {"EX CUS", Cnt, Cnt, L, 1, 6, 4},
    {"EX01", Amt, Amt, L, 1, 6, 6},
    {"EX02", Amt, Amt, L, 1, 6, 7},
    {"EX03", Amt, Amt, L, 1, 6, 8},
    {"EX04", Amt, Amt, L, 1, 6, 9},
    {"Fs EX01", Amt, Amt, L, 1, 6, 10},
    {"Fs EX02", Amt, Amt, L, 1, 6, 11},
    {"Fs EX03", Amt, Amt, L, 1, 6, 12},
    {"Fs EX04", Amt, Amt, L, 1, 6, 13},
    {"Gst Ex", Amt, Amt, L, 1, 6, 5},
    {"Cur01", AmtCnt, AmtCnt, L, 1, 6, 14},
    {"Cur02", AmtCnt, AmtCnt, L, 1, 7, 1},
    {"Cur03", AmtCnt, AmtCnt, L, 1, 7, 2},
    {"Cur04", AmtCnt, AmtCnt, L, 1, 7, 3},
    {"Cur05", AmtCnt, AmtCnt, L, 1, 7, 4},
    {"SP Round", Amt, Amt, L, 1, 7, 5},
    {"Combo", Amt, NoPart, L, 1},
    {"NS Item/Cus", Cnt, Cnt, N, 100, 7, 6},
    {"NS wo Tax/Cus", Amt, Amt, L, 1, 7, 7},
    {"NS TL", Cnt, Cnt, L, 1, 7, 8},
    {"VL", Cnt, Cnt, L, 1, 7, 9},
    {"Tray", Cnt, Cnt, L, 1, 7, 10},
    {"Trf Tl", Amt, Amt, L, 1, 7, 11},
    {"Trf Gt", Amt, Amt, L, 1, 7, 12},
    {"Trf Neg Gt", Amt, Amt, L, 1, 7, 13},
    {"PB RA", Amt, Amt, L, 1, 7, 14},
    {"PB RO", Amt, Amt, L, 1, 8, 1},
    {"Reset", Cnt, Cnt, L, 1, 8, 2},
};

// Its record size (by part) and lists (from the items) are its own.
const TecRptDesc kCashierType{
    .Class = "tEcrRptTecCashier", .Name = "Cashier", .RptCode = 42, .Code = "D", .RecSize = 224, .MaxRecs = 1,
    .QrForm = "TQrEcrRptTecCashier", .OptForms = {"TfmEcrRptOptTec1450", "TfmEcrRptOptTec"},
    .DefineTable = DefineTecCashierTable, .CountWidth = 5, .AmountWidth = 6,
};

// Part 1's cashier fields before the totals.
constexpr int kCodeAt = 4, kUpperNameAt = 5, kLowerNameAt = 21, kNameLen = 6, kPart1ItemsAt = 32;

// Built once, on the first call, from kCashierItems. The field list and the sum list both use it,
// so their totals keep the item table's order.
const QStringList& cashierSumFields()
{
    static const QStringList fields = ItemFieldNames(kCashierItems);
    return fields;
}

// The cashier's identity columns. They lead the field list and are left out of the sum list.
QStringList groupFields()
{
    return {QStringLiteral("Code"), QStringLiteral("Upper Name"), QStringLiteral("Lower Name")};
}

} // namespace

// The descriptor gives a record size of 224 and at most one record per block; PrgRecSize overrides
// the size for part 8.
tEcrRptTecCashier::tEcrRptTecCashier() : tEcrRptTecDescribed(kCashierType) {}

int tEcrRptTecCashier::Part() const
{
    // Blocks repeat in groups of eight after the header block. Block 2 gives 1 % 8 = 1, so part 1;
    // block 9 gives 8 % 8 = 0, which maps to part 8; block 10 starts the next cashier at part 1.
    const int p = (BlockNo - 1) % 8;
    return p == 0 ? 8 : p;
}

int16_t tEcrRptTecCashier::PrgRecSize() const
{
    // RecsInThisBlock uses this size to count the records in part 8's shorter block.
    return Part() == 8 ? 48 : 224;
}

void tEcrRptTecCashier::SetSQLGroupList()
{
    SQLGroupList = groupFields();
}

void tEcrRptTecCashier::SetSQLFieldsList()
{
    SQLFieldsList = groupFields() + cashierSumFields();
}

void tEcrRptTecCashier::SetSQLSumFieldsList()
{
    SQLSumFieldsList = cashierSumFields();
}

void tEcrRptTecCashier::ProcessBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    // If BeginBlock refuses the block, the open row is left as it was.
    if (!BeginBlock(table, buf))
        return;
    const int part = Part();
    // The record count depends on BlockLen and this part's record size, capped at the block
    // maximum.
    const uint16_t n = RecsInThisBlock(BlockLen, PrgRecSize(), GetMaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        if (part == 1) {
            // A row still being inserted means the previous cashier never reached part 8, so that
            // partial row is dropped.
            if (table.State() == CursorState::Insert)
                table.Cancel(); // the cashier before never came whole
            table.Append();
        } else if (table.State() != CursorState::Insert) {
            continue; // the cashier's first part carried nothing: it is not stored
        }
        // Each record is read from just after the block header, and BufToRec reads its fields
        // relative to that offset.
        int16_t pos = HeaderLen;
        BufToRec(table, buf, int16_t(i), pos);
        // Posting ends the insert state. Parts 2 to 8 that follow without a new part 1 are then
        // skipped.
        if (part == 8)
            table.Post();
    }
}

void tEcrRptTecCashier::BufToRec(TableCursor& table, TEcrBlockBuf& buf, int16_t, int16_t& pos)
{
    table.FieldByName("Poll Id").SetAsInteger(PollId);
    // This is rewritten on every part, so the posted value comes from part 8's block. For the
    // first cashier that is block 9, giving 8; the second cashier's part 8 is block 17, giving 16.
    table.FieldByName("Number").SetAsInteger(BlockNo - 1);
    const int part = Part();
    int start = pos;
    if (part == 1) {
        table.FieldByName("Code").SetAsInteger(BcdNumFromBuf(buf, start + kCodeAt, 1, false));
        const auto name = [&](int at, const char* field) {
            QString s;
            StrFromBuf(buf, start + at, kNameLen, s);
            // With no zero byte, indexOf returns -1 and left(-1) keeps all six characters.
            table.FieldByName(field).SetAsString(s.left(s.indexOf(QChar(0)))); // a zero byte ends it
        };
        name(kUpperNameAt, "Upper Name");
        name(kLowerNameAt, "Lower Name");
        // In part 1 the total items begin after the 32 bytes of cashier fields. Other parts start
        // their items at the record start.
        start += kPart1ItemsAt;
    }
    // The part number picks out the items placed in this record.
    ReadPlacedItems(*this, table, buf, start, kCashierItems, part);
}

// Five identity and key fields come first, then the item fields, in kCashierItems order.
void DefineTecCashierTable(TableDef& def)
{
    def.AddField(QStringLiteral("Poll Id"), FieldType::Long);
    def.AddField(QStringLiteral("Number"), FieldType::Long);
    def.AddField(QStringLiteral("Code"), FieldType::Long);
    def.AddField(QStringLiteral("Upper Name"), FieldType::Alpha, kNameLen);
    def.AddField(QStringLiteral("Lower Name"), FieldType::Alpha, kNameLen);
    AddItemFields(def, kCashierItems);
    // Field numbers 1 and 2 are "Poll Id" and "Number", in the order they are added above.
    def.AddIndex(QString(), {1, 2}, 6); // primary
}

std::span<const TecItem> TecCashierItems()
{
    // The array has static storage, so the returned span stays valid for the life of the program.
    return kCashierItems;
}
