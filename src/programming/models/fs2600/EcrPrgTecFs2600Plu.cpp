// The FS 2600's PLU table, its sale lists, PLU groups and stock, and the two
// change programs built from them (EcrPrgTecFs2600Plu.h has the records).

#include "EcrPrgTecFs2600Plu.h"

#include "EcrModelUnit.h"
#include "EcrPrgTecFs2600Rows.h"
#include "EcrPrgTecLayouts.h"
#include "PluSalePriced.h"
#include "TableCursor.h"
#include "TecPrgCodec.h"
#include "WallClock.h"

namespace Fs2600Plu {

using namespace PrgLayout;
using namespace Fs2600Prg;
using F = FieldType;

// Each class name is spelled once here and used both by the type rows and by the change specs'
// program lists, so a rename needs only this string changed.
constexpr const char* kPluClass = "tEcrPrgTecFs2600PLU";
constexpr const char* kSaleClass = "tEcrPrgTecFs2600PLUSale";
constexpr const char* kChangeClass = "tEcrPrgTecFs2600PLUChange";
// Byte offset of Price 1 in the 67-byte PLU record, the same as the Bcd("Price 1", 24, 3, ...)
// field. kPricing takes its PriceAt from it, so the two must move together.
constexpr int kPrice1At = 24;

// Not owned: SetClock stores the pointer as given, and while it is null ClockNow uses the system
// clock.
const WallClock* gClock = nullptr;

// Codes of 14 digits: a Number column holds every one of them.
const PrgField kPluFields[] = {
    Bcd("PLU Code", 0, 7, F::Number),
    Text("PLU Name", 7, 16),
    Bcd("Link Dept", 23, 1),
    Bcd("Price 1", 24, 3, F::Money, 100),
    Bcd("Price 2", 27, 3, F::Money, 100),
    Bcd("Price 3", 30, 3, F::Money, 100),
    Bcd("Price 4", 33, 3, F::Money, 100),
    Bcd("Price 5", 36, 3, F::Money, 100),
    Bcd("Menu Table1", 39, 1),
    Bcd("Menu Table2", 40, 1),
    Bcd("Menu Table3", 41, 1),
    Bcd("Menu Table4", 42, 1),
    Bcd("Menu Table5", 43, 1),
    Flag("SI 1", 44, 1),
    Flag("SI 2", 44, 2),
    Flag("Mod Entry", 44, 4),
    Flag("Stock", 44, 0),
    Flag("Modifier", 44, 5),
    Flag("Lock", 44, 6),
    Flag("Scale Entry", 45, 0),
    Flag("Manual Tare", 45, 1),
    Flag("Prt Canada", 45, 2),
    Flag("Combo", 45, 3),
    Flag("Code Shift", 45, 4),
    Flag("Preset 1", 46, 0),
    Flag("Preset 2", 46, 1),
    Flag("Preset 3", 46, 2),
    Flag("Preset 4", 46, 3),
    Flag("Preset 5", 46, 4),
    Flag("Status 1 Tax 1", 47, 0),
    Flag("Status 1 Tax 2", 47, 1),
    Flag("Status 1 Tax 3", 47, 2),
    Flag("Status 1 Tax 4", 47, 3),
    Flag("Status 2 Tax 1", 48, 0),
    Flag("Status 2 Tax 2", 48, 1),
    Flag("Status 2 Tax 3", 48, 2),
    Flag("Status 2 Tax 4", 48, 3),
    Bcd("PLU Group", 49, 1),
    Bcd("Set Menu", 51, 1),
    // Written and read at 57: a tare read from elsewhere would not come back.
    Bcd("Tare", 57, 1),
    Bcd("Unit Wght", 58, 1),
    SignedBcd("Stock Qty", 59, 4, F::Number, 100),
    SignedBcd("Min. Stock", 63, 4, F::Number, 100),
    Kept("DtModified", F::Timestamp),
    Kept("DtDeleted", F::Timestamp),
    Kept("DtAdded", F::Timestamp),
};
// Shared by the PLU and PLU Changes Only rows. LinkDept orders rows by department, then by code
// within it.
constexpr PrgIndex kPluIndexes[] = {{.Name = "Name", .Fields = "PLU Name"},
                                    {.Name = "LinkDept", .Fields = "Link Dept;PLU Code"}};

// The 16-character name fills the whole record; rows are numbered by Position(), 99 by default.
const PrgField kPluGrpFields[] = {Position(), Text("Name", 0, 16)};

// The 12-byte record holds the code as BCD 7 (14 digits), the stock as BCD 4 in whole units, and
// Status in bit 1 of byte 11.
const PrgField kPluStockFields[] = {
    Bcd("Code", 0, 7, F::Number),
    Bcd("Stock", 7, 4),
    Flag("Status", 11, 1),
};

// 23 bytes: the code, five prices of BCD 3 in hundredths from byte 7, and all five preset flags in
// bits 0 to 4 of the last byte. The fields are listed price then flag, not in byte order.
const PrgField kPriceChangeFields[] = {
    Bcd("Code", 0, 7, F::Number),
    Bcd("Price 1", 7, 3, F::Money, 100),
    Flag("Preset 1", 22, 0),
    Bcd("Price 2", 10, 3, F::Money, 100),
    Flag("Preset 2", 22, 1),
    Bcd("Price 3", 13, 3, F::Money, 100),
    Flag("Preset 3", 22, 2),
    Bcd("Price 4", 16, 3, F::Money, 100),
    Flag("Preset 4", 22, 3),
    Bcd("Price 5", 19, 3, F::Money, 100),
    Flag("Preset 5", 22, 4),
};

// What a PLU change row copies besides "Price 1": every column of the record.
constexpr PluChangeColumn kChangeColumns[] = {
    {"PLU Code", "PLU Code"},
    {"PLU Name", "PLU Name"},
    {"Link Dept", "Link Dept"},
    {"Price 2", "Price 2"},
    {"Price 3", "Price 3"},
    {"Price 4", "Price 4"},
    {"Price 5", "Price 5"},
    {"Menu Table1", "Menu Table1"},
    {"Menu Table2", "Menu Table2"},
    {"Menu Table3", "Menu Table3"},
    {"Menu Table4", "Menu Table4"},
    {"Menu Table5", "Menu Table5"},
    {"Stock", "Stock"},
    {"SI 1", "SI 1"},
    {"SI 2", "SI 2"},
    {"Mod Entry", "Mod Entry"},
    {"Modifier", "Modifier"},
    {"Lock", "Lock"},
    {"Scale Entry", "Scale Entry"},
    {"Manual Tare", "Manual Tare"},
    {"Prt Canada", "Prt Canada"},
    {"Combo", "Combo"},
    {"Code Shift", "Code Shift"},
    {"Preset 1", "Preset 1"},
    {"Preset 2", "Preset 2"},
    {"Preset 3", "Preset 3"},
    {"Preset 4", "Preset 4"},
    {"Preset 5", "Preset 5"},
    {"Status 1 Tax 1", "Status 1 Tax 1"},
    {"Status 1 Tax 2", "Status 1 Tax 2"},
    {"Status 1 Tax 3", "Status 1 Tax 3"},
    {"Status 1 Tax 4", "Status 1 Tax 4"},
    {"Status 2 Tax 1", "Status 2 Tax 1"},
    {"Status 2 Tax 2", "Status 2 Tax 2"},
    {"Status 2 Tax 3", "Status 2 Tax 3"},
    {"Status 2 Tax 4", "Status 2 Tax 4"},
    {"PLU Group", "PLU Group"},
    {"Set Menu", "Set Menu"},
    {"Tare", "Tare"},
    {"Unit Wght", "Unit Wght"},
    {"Stock Qty", "Stock Qty"},
    {"Min. Stock", "Min. Stock"},
};
// Copies a PLU's code into this record's "Code", then its presets and prices 2 to 5. As with
// kChangeColumns, Price 1 is left to the spec's Price and ChangePrice.
constexpr PluChangeColumn kPriceColumns[] = {
    {"PLU Code", "Code"},   {"Preset 1", "Preset 1"}, {"Price 2", "Price 2"}, {"Preset 2", "Preset 2"},
    {"Price 3", "Price 3"}, {"Preset 3", "Preset 3"}, {"Price 4", "Price 4"}, {"Preset 4", "Preset 4"},
    {"Price 5", "Price 5"}, {"Preset 5", "Preset 5"},
};

// The argument is ignored: every call gives the PLU class alone.
QStringList changePrograms(const QString&)
{
    return {QLatin1String(kPluClass)};
}
// Like changePrograms, with the PLU Changes Only class added.
QStringList pricePrograms(const QString&)
{
    return {QLatin1String(kPluClass), QLatin1String(kChangeClass)};
}

// Sale prices are whole cents: digits beyond the cent are cut off.
const PluSalePricing kPricing{.SaleClass = kSaleClass, .Code = "PLU Code", .PriceAt = kPrice1At, .PriceWidth = 3,
                              .Now = &Fs2600Prg::ClockNow, .SaleCents = PluSale::BeyondCents::Dropped,
                              .Added = "DtAdded", .Deleted = "DtDeleted"};
// The two specs differ only in their program list and columns. Both take the price from Price 1
// and drop digits beyond the cent.
const PluChangeSpec kChangeSpec{.Programs = changePrograms, .SaleClass = kSaleClass, .Code = "PLU Code",
                                .Price = "Price 1", .ChangePrice = "Price 1", .Columns = kChangeColumns,
                                .SaleCents = PluSale::BeyondCents::Dropped};
const PluChangeSpec kPriceSpec{.Programs = pricePrograms, .SaleClass = kSaleClass, .Code = "PLU Code",
                               .Price = "Price 1", .ChangePrice = "Price 1", .Columns = kPriceColumns,
                               .SaleCents = PluSale::BeyondCents::Dropped};

} // namespace Fs2600Plu

// The caller must keep the clock alive for as long as it is set; passing nullptr goes back to the
// system clock.
void Fs2600Prg::SetClock(const WallClock* clock)
{
    Fs2600Plu::gClock = clock;
}

TDateTime Fs2600Prg::ClockNow()
{
    // With no clock set, a fresh SystemWallClock gives the time.
    return (Fs2600Plu::gClock ? *Fs2600Plu::gClock : SystemWallClock()).Now();
}

// A PLU an active sale list names goes at its sale price and counts as
// changed until five minutes after the send; a received PLU is new and
// changed at the receive, not deleted.
class tEcrPrgTecFs2600PLU : public PluSalePriced {
    RUV_PRG_CLASS(tEcrPrgTecFs2600PLU)
    explicit tEcrPrgTecFs2600PLU(const PrgTypeRow& row) : PluSalePriced(row, Fs2600Plu::kPricing) {}
};

// ---- PLU Changes Only -----------------------------------------------------------------

tEcrPrgTecFs2600PLUChange::tEcrPrgTecFs2600PLUChange(const PrgTypeRow& row)
    : tEcrPrgTecDescribed(row), m_changes(*this, Fs2600Plu::kChangeSpec)
{
    // The lambda asks ClockNow at each call, so a clock set later with SetClock also reaches an
    // object built earlier.
    m_changes.SetClock([] { return Fs2600Prg::ClockNow(); });
}

// Option 6 carries the batch state across transactions: 0 means none is under way, 1 that another
// batch follows, 2 that the current one is the last so far. Only at 0 is the change table built
// afresh.
void tEcrPrgTecFs2600PLUChange::BeforeSendPass()
{
    // The packed count from an earlier WriteSendFile is dropped, so PrgRecordCount falls back to
    // the capped table count.
    m_fileRows.reset();
    m_inSend = true;
    if (GetOpt(6) != 0)
        return; // the rows an earlier transaction left go on
    BuildChangeTable();
    SetOpt(6, 2);
}

// True only when endBatch left 1. The state goes back to 2, and the next endBatch may raise it
// again. With batch N and 2N + 5 rows: pass one leaves 1, pass two leaves 1 again (N + 5 > N), and
// pass three packs 5, never fills a batch, so this gives false.
bool tEcrPrgTecFs2600PLUChange::AnotherSendPass()
{
    if (GetOpt(6) != 1)
        return false;
    SetOpt(6, 2);
    return true;
}

// Whatever the outcome, the next send builds its change table again.
void tEcrPrgTecFs2600PLUChange::SendEnded(bool)
{
    SetOpt(6, 0);
    m_inSend = false;
    m_fileRows.reset();
}

// After WriteSendFile this is the number of rows it packed. Otherwise it is the table's count, cut
// to kChangeBatch because one transaction never carries more.
int32_t tEcrPrgTecFs2600PLUChange::PrgRecordCount()
{
    if (m_fileRows)
        return *m_fileRows;
    return std::min<int32_t>(tEcrPrgTecDescribed::PrgRecordCount(), Fs2600Prg::kChangeBatch);
}

// m_fileRows is cleared for the write, so the count seen while writing is the capped table count;
// afterwards it becomes the number of rows really packed.
void tEcrPrgTecFs2600PLUChange::WriteSendFile(const QString& fileName, bool isNew)
{
    m_packed = 0;
    m_fileRows.reset();
    tEcrPrgTecDescribed::WriteSendFile(fileName, isNew);
    m_fileRows = m_packed;
}

void tEcrPrgTecFs2600PLUChange::FillSendBlock(TEcrBlockBuf& buf, int32_t& blockNo, TableCursor& dataSet,
                                              int32_t& len)
{
    // m_packed counts across all blocks of one transaction, so it restarts at the first data
    // block.
    if (blockNo == FirstDataBlk() - 1)
        m_packed = 0;
    if (!BeginSendBlock(blockNo, dataSet, len))
        return;
    // A full batch ends the transaction with an empty block even when rows remain; those go in the
    // next pass.
    if (m_packed >= Fs2600Prg::kChangeBatch) {
        len = 0;
        return;
    }
    len = RecOffset();
    int i = 0;
    try {
        // The framing derives each block's limit from the send cap and the block number.
        const int limit = Framing().SendLimit(MaxRecsInBlk(PrgDirection::Send), blockNo);
        // Packs at least one row and stops at the end of the table, at the block's limit or at a
        // full batch, whichever comes first.
        do {
            int16_t pos = int16_t(len + i * PrgRecSize());
            RecToBuf(buf, dataSet, int16_t(i), pos);
            ++i;
            ++m_packed;
            dataSet.Next();
        } while (!dataSet.Eof() && i != limit && m_packed < Fs2600Prg::kChangeBatch);
    } catch (const std::exception& e) {
        len = 0;
        RaisePackError(dataSet, e);
    }
    ++blockNo;
    len += i * PrgRecSize();
    // A full batch's rows leave the table only during a send pass (m_inSend is set by
    // BeforeSendPass and cleared by SendEnded); a fill outside one leaves them in place.
    if (m_packed == Fs2600Prg::kChangeBatch && m_inSend)
        endBatch(dataSet);
}

// A whole batch is in the send file: its rows leave the table, and option 6
// says whether another transaction follows.
void tEcrPrgTecFs2600PLUChange::endBatch(TableCursor& dataSet)
{
    // The test uses the count before the deletion: with batch N, a table of exactly N rows gives
    // 2, one of N + 1 rows gives 1.
    SetOpt(6, dataSet.RecordCount() > Fs2600Prg::kChangeBatch ? 1 : 2);
    // Deletes up to kChangeBatch rows from the top of the table, stopping early if it empties.
    dataSet.First();
    for (int n = 0; n < Fs2600Prg::kChangeBatch && !dataSet.Eof(); ++n)
        dataSet.Delete();
}

// ---- PLU Price Change -------------------------------------------------------------------

tEcrPrgTecFs2600PLUPrstPrc::tEcrPrgTecFs2600PLUPrstPrc(const PrgTypeRow& row)
    : tEcrPrgTecDescribed(row), m_changes(*this, Fs2600Plu::kPriceSpec)
{
    m_changes.SetClock([] { return Fs2600Prg::ClockNow(); });
}

namespace Fs2600Plu {

// Sending, with EcrPrgNotSendAll, and neither receive nor maintenance.
constexpr tEcrPrgCapSet kSendOnly = EcrPrgSend | EcrPrgNotSendAll;

// The 67 bytes end with Min. Stock at 63. Records go up to 3 a block sent and up to 4 received. No
// DefaultRows are given, so a new table is empty.
const PrgTypeRow kPlu{.Class = kPluClass, .Name = "PLU", .Code = "P7", .RecSize = 67, .SendCap = 3, .RecvCap = 4,
                      .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600PLUQr", .DetailForm = "TfrmEcrPrgTecFs2600PLU",
                      .MaintForm = "TfrmEcrPrgTecFs2600PluGrd", .Fields = kPluFields, .Indexes = kPluIndexes,
                      .Parent = kBase, .Make = &PrgClass<tEcrPrgTecFs2600PLU>};
// No code, record size or send and receive caps: the sale lists are only maintained. kPricing and
// both change specs find them by kSaleClass.
const PrgTypeRow kPluSale{.Class = kSaleClass, .Name = "PLU Sale", .Code = "", .RecSize = 0, .SendCap = 0,
                          .RecvCap = 0, .Caps = EcrPrgMaint, .PrintForm = "TFrmEcrPrgTec2600PLUSaleQr",
                          .DetailForm = "TfrmEcrPrgTecFs2600PLUSale", .MaintForm = kGrid,
                          .Fields = TecGeneric::kPluSaleFields};
const PrgTypeRow kPluGrp{.Class = "tEcrPrgTecFs2600PLUGrp", .Name = "PLU Group Name", .Code = "Px", .RecSize = 16,
                         .SendCap = 14, .RecvCap = 14, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFs2600PLUGrpQr",
                         .MaintForm = kGrid, .Fields = kPluGrpFields, .DefaultRows = 99, .Parent = kBase};
// Empty code and Caps 0; the 12-byte layout is kPluStockFields.
const PrgTypeRow kPluStock{.Class = "tEcrPrgTecFs2600PluStock", .Name = "PLU Stock", .Code = "", .RecSize = 12,
                           .SendCap = 18, .RecvCap = 18, .Caps = 0, .PrintForm = "TFrmEcrPrgTecFs2600PLUStockQr",
                           .DetailForm = "TfrmEcrPrgTecFs2600PLUStock", .MaintForm = kGrid,
                           .Fields = kPluStockFields, .Parent = kBase};
// The change record is the PLU record and one zero byte.
const PrgTypeRow kPluChange{.Class = kChangeClass, .Name = "PLU Changes Only", .Code = "QN", .RecSize = 68,
                            .SendCap = 3, .RecvCap = 3, .Caps = kSendOnly, .PrintForm = "TFrmEcrPrgTecFs2600PLUQr",
                            .DetailForm = "TfrmEcrPrgTecFs2600PLU", .MaintForm = "TfrmEcrPrgTecFs2600PluGrd",
                            .Fields = kPluFields,
                            .Indexes = kPluIndexes, .Parent = kPluClass,
                            .Make = &PrgClass<tEcrPrgTecFs2600PLUChange>};
// 23-byte records, 10 a block, built from PLU rows through kPriceSpec. This row names no forms.
const PrgTypeRow kPluPrstPrc{.Class = "tEcrPrgTecFs2600PLUPrstPrc", .Name = "PLU Price Change", .Code = "Pg",
                             .RecSize = 23, .SendCap = 10, .RecvCap = 10, .Caps = kSendOnly,
                             .Fields = kPriceChangeFields, .Parent = kBase,
                             .Make = &PrgClass<tEcrPrgTecFs2600PLUPrstPrc>};

// These rows are const and so local to this file; PluRows hands out this array as the only way out
// for each of them.
const PrgTypeRow* const kRows[] = {&kPlu, &kPluChange, &kPluGrp, &kPluPrstPrc, &kPluSale, &kPluStock};

} // namespace Fs2600Plu

Fs2600Prg::Rows Fs2600Prg::PluRows()
{
    return Fs2600Plu::kRows;
}
