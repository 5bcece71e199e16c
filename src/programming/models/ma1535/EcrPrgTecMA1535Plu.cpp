// The MA 1535's PLU programs and side tables (EcrPrgTecMA1535Plu.h has the
// records).

#include "EcrPrgTecMA1535Plu.h"

#include "EcrPrgTecLayouts.h"
#include "PluSalePriced.h"
#include "TableCursor.h"
#include "WallClock.h"

namespace EcrPrgTecMA1535Plu {

using namespace PrgLayout;
using F = FieldType;

// Send, receive and maintenance; the PLU row and the four side tables with a register code use
// this, while the change row is send only and the sale row is maintenance only.
constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;
// Parent class of every row here except "PLU Changes Only", whose parent is the PLU class itself.
constexpr const char* kBase = "tEcrPrgTecMA1535";
constexpr const char* kNameGrid = "TfrmEcrPrgTecMa1535DeptNameGrd";
constexpr const char* kPluClass = "tEcrPrgTecMa1535PLU";
constexpr const char* kChangeClass = "tEcrPrgTecMa1535PLUChange";
// One name ties three things together: the sale pricing of the PLU program, the change builder's
// sale lookup, and the PC-only sale table row further down.
constexpr const char* kSaleClass = "tEcrPrgTecMA1535PLUSale";

// Stays null until SetPluClock is called, and PluNow then falls back to the system clock.
const WallClock* gClock = nullptr;

// Every tax flag lives in byte 37 and is told apart only by the bit argument: 0 to 3 for Tax1 to
// Tax4 and 4 for Food Stamp, as kPluFields uses it.
constexpr PrgField taxBit(const char* name, int bit)
{
    return Field(name, F::Logical, "ma1535.bitset", 37, 1, uint8_t(bit));
}
// A flag of the flag byte: value 1, 2 or 4 of its tens or units digit.
constexpr PrgField flagOf(const char* name, bool tens, int value)
{
    // The argument packs digit and weight into one number: the weight 1, 2 or 4 becomes 0, 1 or 2,
    // and tens adds 4. For example, MandM (tens, 4) gives 2 + 4 = 6, and Manual Tare (units, 2)
    // gives 1, so the six flags get 4, 5, 6 and 0, 1, 2.
    return Field(name, F::Logical, "ma1535.flag", 40, 1, uint8_t((value == 4 ? 2 : value - 1) + (tens ? 4 : 0)));
}

// The offsets run without a gap from 0 to 46: code 0 to 6, name 7 to 24, prices at 25, 29 and 33,
// then one byte each up to Wt Code at 46. That fills the 47-byte RecSize of both PLU rows. Halo
// and Lalo share byte 41, told apart by the argument 1 for tens and 0 for units. The Kept stamps
// take no record bytes.
const PrgField kPluFields[] = {
    Bcd("PLU Code", 0, 7, F::Number),
    Position(),
    Text("PLU Name", 7, 18),
    Bcd("Price1", 25, 4, F::Money, 100),
    Bcd("Price2", 29, 4, F::Money, 100),
    Bcd("Price3", 33, 4, F::Money, 100),
    taxBit("Tax1", 0),
    taxBit("Tax2", 1),
    taxBit("Tax3", 2),
    taxBit("Tax4", 3),
    taxBit("Food Stamp", 4),
    Bcd("Group No", 38, 1, F::Short),
    Bcd("Link Dept No", 39, 1, F::Short),
    flagOf("Negative", true, 1),
    flagOf("HiCone", true, 2),
    flagOf("MandM", true, 4),
    flagOf("Scale", false, 1),
    flagOf("Manual Tare", false, 2),
    flagOf("FS Print", false, 4),
    Field("Halo", F::Short, "ma1535.digit", 41, 1, 1),
    Field("Lalo", F::Short, "ma1535.digit", 41, 1, 0),
    Bcd("Link PLU1", 42, 1, F::Short),
    Bcd("Link PLU2", 43, 1, F::Short),
    Bcd("Link PLU3", 44, 1, F::Short),
    Bcd("Tare Table", 45, 1, F::Short),
    Bcd("Wt Code", 46, 1, F::Short),
    Kept("DtModified", F::Timestamp),
    Kept("DtAdded", F::Timestamp),
    Kept("DtDeleted", F::Timestamp),
};
// "DeptLink" orders by linked department first and PLU code within it; the other three indexes are
// single fields.
constexpr PrgIndex kPluIndexes[] = {{.Name = "PLU Code", .Fields = "PLU Code"},
                                    {.Name = "Number", .Fields = "Number"},
                                    {.Name = "PLU Name", .Fields = "PLU Name"},
                                    {.Name = "DeptLink", .Fields = "Link Dept No;PLU Code"}};

// What a change row copies besides Price1 (and "Number", which the build
// copies by itself).
constexpr PluChangeColumn kChangeColumns[] = {
    {"PLU Code", "PLU Code"},     {"PLU Name", "PLU Name"},         {"Price2", "Price2"},
    {"Price3", "Price3"},         {"Tax1", "Tax1"},                 {"Tax2", "Tax2"},
    {"Tax3", "Tax3"},             {"Tax4", "Tax4"},                 {"Food Stamp", "Food Stamp"},
    {"Group No", "Group No"},     {"Link Dept No", "Link Dept No"}, {"Negative", "Negative"},
    {"HiCone", "HiCone"},         {"MandM", "MandM"},               {"Scale", "Scale"},
    {"Manual Tare", "Manual Tare"}, {"FS Print", "FS Print"},       {"Halo", "Halo"},
    {"Lalo", "Lalo"},             {"Link PLU1", "Link PLU1"},       {"Link PLU2", "Link PLU2"},
    {"Link PLU3", "Link PLU3"},   {"Tare Table", "Tare Table"},     {"Wt Code", "Wt Code"},
};

// The argument is ignored: the change table is always built from the PLU program's table.
QStringList changePrograms(const QString&)
{
    return {QLatin1String(kPluClass)};
}

// Sale prices are whole cents: digits beyond the cent are cut off.
const PluSalePricing kPricing{.SaleClass = kSaleClass, .Code = "PLU Code", .PriceAt = 25, .PriceWidth = 4,
                              .Now = &Ma1535::PluNow};
// Both the price read and the change column written are Price1. Cents are dropped the same way as
// in kPricing, so a change row and a normal PLU send agree on a sale price.
const PluChangeSpec kChangeSpec{.Programs = changePrograms, .SaleClass = kSaleClass, .Code = "PLU Code",
                                .Price = "Price1", .ChangePrice = "Price1", .Columns = kChangeColumns,
                                .SaleCents = PluSale::BeyondCents::Dropped};

} // namespace EcrPrgTecMA1535Plu

// Only the pointer is stored. The caller keeps the clock alive while PLU sends, receives or builds
// may run, and passes nullptr to return to the system clock.
void Ma1535::SetPluClock(const WallClock* clock)
{
    EcrPrgTecMA1535Plu::gClock = clock;
}

TDateTime Ma1535::PluNow()
{
    // gClock is read on every call, so a clock set after the programs were made still takes
    // effect.
    return (EcrPrgTecMA1535Plu::gClock ? *EcrPrgTecMA1535Plu::gClock : SystemWallClock()).Now();
}

// A plain PLU program whose sends price PLUs on an active sale list through kPricing; kPlu's Make
// creates it.
class tEcrPrgTecMa1535PLU : public PluSalePriced {
    RUV_PRG_CLASS(tEcrPrgTecMa1535PLU)
    explicit tEcrPrgTecMa1535PLU(const PrgTypeRow& row) : PluSalePriced(row, EcrPrgTecMA1535Plu::kPricing) {}
};

// ---- PLU Changes Only -----------------------------------------------------------------

tEcrPrgTecMa1535PLUChange::tEcrPrgTecMa1535PLUChange(const PrgTypeRow& row)
    : tEcrPrgTecDescribed(row), m_changes(*this, EcrPrgTecMA1535Plu::kChangeSpec)
{
    // The builder's stamps then follow SetPluClock too, so tests and sends share one notion of
    // now.
    m_changes.SetClock(&Ma1535::PluNow);
}

void tEcrPrgTecMa1535PLUChange::BeforeSendPass()
{
    // The count must be taken after the rebuild, so option 6 holds the row count of the table this
    // send actually uses.
    BuildChangeTable();
    SetOpt(6, OpenPrgTable().RecordCount());
}

void tEcrPrgTecMa1535PLUChange::SendEnded(bool)
{
    // Cleared whether or not the send succeeded; the outcome only matters to MarkSent.
    SetOpt(6, 0);
}

namespace EcrPrgTecMA1535Plu {

// Sent only on its own request: it has no receive or maintenance capability and takes no part in a
// send of all programs.
constexpr tEcrPrgCapSet kSendOnly = EcrPrgSend | EcrPrgNotSendAll;

// Keyed by code and receive place, so two rows may share a code; the grid's duplicate check warns
// about this before sending.
const PrgTypeRow kPlu{.Class = kPluClass, .Name = "PLU", .Code = "\x04", .RecSize = 47, .SendCap = 1, .RecvCap = 1,
                      .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1535PLURptQR", .DetailForm = "TfrmEcrPrgTec1535PLU",
                      .MaintForm = "TfrmEcrPrgTec1535PluGrd", .Fields = kPluFields, .KeyFields = "PLU Code;Number",
                      .Indexes = kPluIndexes, .Parent = kBase, .Make = &PrgClass<tEcrPrgTecMa1535PLU>};
// Same code byte, record, fields, indexes and forms as kPlu; only the class, the capabilities and
// the parent differ.
const PrgTypeRow kPluChange{.Class = kChangeClass, .Name = "PLU Changes Only", .Code = "\x04", .RecSize = 47,
                            .SendCap = 1, .RecvCap = 1, .Caps = kSendOnly, .PrintForm = "TFrmEcrPrgTec1535PLURptQR",
                            .DetailForm = "TfrmEcrPrgTec1535PLU", .MaintForm = "TfrmEcrPrgTec1535PluGrd",
                            .Fields = kPluFields, .KeyFields = "PLU Code;Number", .Indexes = kPluIndexes,
                            .Parent = kPluClass, .Make = &PrgClass<tEcrPrgTecMa1535PLUChange>};

// ---- side tables ----------------------------------------------------------------------

// The stock's code has no sign: plain BCD reads every code back.
const PrgField kStockFields[] = {
    Bcd("PLU Code", 0, 7, F::Number),
    Field("PLU Stock", F::Number, "ma1535.stock", 7, 4, 0, 1000),
};
// The group number comes from the row's position, so the 18-byte record holds only the name.
const PrgField kPluGrpFields[] = {Position("PLU Group Num"), Text("PLU Group Name", 0, 18)};
const PrgField kCshrRptFields[] = {Position("Line Number"), Bcd("PLU Code", 0, 7, F::Number)};
// Like the cashier report table: a 7-byte code per record, numbered by position.
const PrgField kLinkFields[] = {Position("PLU Table"), Bcd("PLU Number", 0, 7, F::Number)};

// 11 bytes: the 7-byte code and the 4-byte stock.
const PrgTypeRow kStock{.Class = "tEcrPrgTecMa1535PLUStock", .Name = "PLU Stock", .Code = "e", .RecSize = 11,
                        .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecMA1535PLUStockQr",
                        .MaintForm = kNameGrid, .Fields = kStockFields, .Parent = kBase};
// CodeByte 41 is the ASCII value of the code character ")"; the cashier report (53, "5") and the
// link table (37, "%") follow the same pattern.
const PrgTypeRow kPluGrp{.Class = "tEcrPrgTecMA1535PLUGrp", .Name = "PLU Group Name", .Code = ")", .RecSize = 18,
                         .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecMA1535PLUGrpQr",
                         .MaintForm = kNameGrid, .Fields = kPluGrpFields, .Parent = kBase, .CodeByte = 41};
const PrgTypeRow kCshrRpt{.Class = "tEcrPrgTecMA1535PLUCshrRpt", .Name = "PLU Cashier Report Setting", .Code = "5",
                          .RecSize = 7, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                          .PrintForm = "TFrmEcrPrgTecMA1535PLUCshrRptQr", .MaintForm = kNameGrid,
                          .Fields = kCshrRptFields, .Parent = kBase, .CodeByte = 53};
const PrgTypeRow kLink{.Class = "tEcrPrgTecMA1535PLULink", .Name = "PLU Link Table", .Code = "%", .RecSize = 7,
                       .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecMA1535PLULinkQr",
                       .MaintForm = kNameGrid, .Fields = kLinkFields, .Parent = kBase, .CodeByte = 37};
// Kept on the PC only: never sent or received.
const PrgTypeRow kSale{.Class = kSaleClass, .Name = "PLU Sale", .Code = "", .RecSize = 0, .SendCap = 0,
                       .RecvCap = 0, .Caps = EcrPrgMaint, .PrintForm = "TFrmEcrPrgTecMA1535PLUSaleQr",
                       .DetailForm = "TfrmEcrPrgTec1535PLUSale", .MaintForm = "TFrmEcrPrgMntGrd",
                       .Fields = TecGeneric::kPluSaleFields, .Parent = kBase};

// kPlu must come before kPluChange, because the change row names the PLU class as its parent.
const PrgTypeRow* const kRows[] = {&kPlu, &kPluChange, &kStock, &kPluGrp, &kCshrRpt, &kLink, &kSale};

} // namespace EcrPrgTecMA1535Plu

std::span<const PrgTypeRow* const> Ma1535::PluRows()
{
    // The span views the static array, so it stays valid for the whole program.
    return EcrPrgTecMA1535Plu::kRows;
}
