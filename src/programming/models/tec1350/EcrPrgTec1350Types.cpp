/*
 * Declares every TEC 1350 program type as a constant row, and Types() collects them in
 * registration order. Each row ties a record size and per-block send/receive counts to a field
 * list. In that list, Bcd, Flag, Byte and Text1350 entries map byte offsets and widths within the
 * record, while Position and Kept entries occupy no record bytes. Defaults, indexes and keyboard
 * framing hang off the rows as further constant tables. The keyboard's per-position "Key" and
 * "BtnType" defaults are fixed at compile time from kKeyOfPosition and Tec1350::KeyCapAt.
 */
#include "EcrPrgTec1350Types.h"

#include "EcrPrgTec1350Tax.h"
#include "EcrPrgTecPrice.h"
#include "PrgFieldSet.h"
#include "PrgTypes.h"

#include <array>

namespace EcrPrgTec1350Types {

using namespace PrgLayout;
using F = FieldType;

// Send, receive and maintain, the caps of most rows; Date/Time drops receive, PLU Price Change
// sends only and is left out of Send All, and PLU Preset has none.
constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;
// Parent class name given to every row declared in this file; the sale row takes its fields from
// TecGeneric::kPLUSale.
constexpr const char* kBase = "tEcrPrgTec1350";
// Maintenance form shared only by the department row, which adds its own detail form.
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";

// A text field in the register's character set.
constexpr PrgField Text1350(const char* name, int offset, int width)
{
    // Every 1350 name and message goes through the "tec1350.text" conversion; offset and width
    // count bytes of the record.
    return Field(name, F::Alpha, "tec1350.text", offset, width);
}

// ---- setting programs ----------------------------------------------------------------

const PrgField kCashFields[] = {
    Bcd("Cash 1", 0, 3, F::Money, 100),
    Bcd("Cash 2", 3, 3, F::Money, 100),
    Bcd("Cash 3", 6, 3, F::Money, 100),
};
// Two unsigned BCD bytes hold four digits, and the scale of 100 makes the largest limit 99.99.
const PrgField kCaTaxFields[] = {Bcd("Taxable Amount", 0, 2, F::Money, 100)};
// "Computer" is not in the record: 0 sends the PC's clock, anything else the row.
const PrgField kDateTimeFields[] = {
    Bcd("Year", 0, 2),   Bcd("Month", 2, 1),  Bcd("Day", 3, 1),
    Bcd("Hour", 4, 1),   Bcd("Minute", 5, 1), Kept("Computer", F::Long),
};
// Five BCD bytes give ten digits; with the scale of 1,000,000 that is four whole digits and six
// decimals, so 0001500000 reads 1.5.
const PrgField kFrCurFields[] = {Position(), Bcd("Rate", 0, 5, F::Number, 1000000)};
// "Active" is not a field of its own on the line: an inactive range is FF 00.
const PrgField kHrRangeFields[] = {Position(), Time("Time", 0, 2), Position("Active", F::Logical)};
// The fields run gap-free from byte 0 to byte 14, matching the record size of 15.
const PrgField kOtherFields[] = {
    Bcd("ALDP", 0, 1),
    Bcd("AL/TL", 1, 1),
    Bcd("Check", 2, 1),
    Bcd("Chg", 3, 1),
    Bcd("Misc", 4, 1),
    Bcd("CPN", 5, 1),
    Bcd("Food Stamp", 6, 1),
    Bcd("Reg No", 7, 3),
    Bcd("VCPN", 10, 2, F::Number, 100),
    Bcd("Drawer Wrng", 12, 1),
    Bcd("GST Rate", 13, 2, F::Number, 100),
};
// A new Other row starts with 15 in "Drawer Wrng" rather than zero.
const PrgDefault kOtherDefaults[] = {{.Field = "Drawer Wrng", .Value = 15}};
// Six BCD digits at a scale of 10000, so 125000 on the line reads 12.5 and the top is 99.9999.
const PrgField kPrctRateFields[] = {Position(), Bcd("Rate", 0, 3, F::Number, 10000)};
// Each of the 30 rows is one byte whose eight bits are flags; "Bit1" is bit 0 and "Bit8" bit 7.
const PrgField kSystemOptFields[] = {
    Position(),         Flag("Bit1", 0, 0), Flag("Bit2", 0, 1), Flag("Bit3", 0, 2), Flag("Bit4", 0, 3),
    Flag("Bit5", 0, 4), Flag("Bit6", 0, 5), Flag("Bit7", 0, 6), Flag("Bit8", 0, 7),
};

// ---- names, departments and PLUs ----------------------------------------------------

const PrgField kClerkFields[] = {Bcd("Number", 0, 2), Text1350("Name", 2, 8)};
// One name for each of the eight default clerk rows, taken in row order.
const char* const kClerkNames[] = {" CL1", " CL2", " CL3", " CL4", " CL5", " CL6", " CL7", " CL8"};
// "Number" takes the row's own number, so default row 3 is clerk 3 named " CL3".
const PrgDefault kClerkDefaults[] = {{.Field = "Number", .RowNumber = true}, {.Field = "Name", .PerRowText = kClerkNames}};

// Listed in display order, not byte order: byte 0 code, byte 1 the eight flags, 2 LC, 3 GP, 5–6
// profit, 7–9 price, 10–17 name, filling the 18-byte record.
const PrgField kDeptFields[] = {
    Bcd("Code", 0, 1),
    Text1350("Name", 10, 8),
    Bcd("Price", 7, 3, F::Money, 100),
    Flag("Preset DP", 1, 4),
    Flag("Single Item", 1, 3),
    Flag("Negative DP", 1, 5),
    Flag("HASH DP", 1, 7),
    Flag("Food Stampable/GST TXBL", 1, 6),
    Flag("TXBL1 DP", 1, 0),
    Flag("TXBL2 DP", 1, 1),
    Flag("TXBL3 DP", 1, 2),
    Bcd("Profit Rate", 5, 2, F::Money, 100), // byte 4 is sent as 0 and not read
    Bcd("LC", 2, 1),
    Bcd("GP", 3, 1),
};

// One code byte and an 8-byte name fill the 9-byte group record.
const PrgField kGroupFields[] = {Bcd("Code", 0, 1), Text1350("Name", 1, 8)};
// Fifteen names, one for each default group row and matching the 15 records of a block.
const char* const kGroupNames[] = {"~G~P01", "~G~P02", "~G~P03", "~G~P04", "~G~P05", "~G~P06", "~G~P07", "~G~P08",
                                   "~G~P09", "~G~P10", "~G~P11", "~G~P12", "~G~P13", "~G~P14", "~G~P15"};
// Row n gets code n and the n-th name.
const PrgDefault kGroupDefaults[] = {{.Field = "Code", .RowNumber = true}, {.Field = "Name", .PerRowText = kGroupNames}};

// Shared by Financial Report Name and Print Line Item Name; the record is the 8-byte name alone,
// and the row's place is its number.
const PrgField kNameFields[] = {Position(), Text1350("Name", 0, 8)};
// The 24-byte message is the whole record.
const PrgField kMessageFields[] = {Position(), Text1350("Message", 0, 24)};

// Bytes 0–1 code, 2 department, 3–14 name, 15 the two flag bits, 16–18 price, 19 split quantity:
// 20 bytes; the three timestamps live only on the PC.
const PrgField kPluFields[] = {
    Bcd("Code", 0, 2),
    Bcd("Link Dept", 2, 1),
    Text1350("Name", 3, 12),
    Flag("Split Price", 15, 6),
    Flag("Preset", 15, 7),
    Bcd("Price", 16, 3, F::Money, 100), // a sale price in its place while a list runs
    Bcd("Split Price Qn", 19, 1),
    Kept("DtModified", F::Timestamp),
    Kept("DtDeleted", F::Timestamp),
    Kept("DtAdded", F::Timestamp),
};
// "LinkDept" orders PLUs by department and then by code within it.
const PrgIndex kPluIndexes[] = {{"LinkDept", "Link Dept;Code"}, {"Name", "Name"}};
// A new PLU starts as code 1, "PLU00001", department 1 and preset, with all three timestamps set
// to the moment the row is made.
const PrgDefault kPluDefaults[] = {
    {.Field = "Code", .Value = 1},        {.Field = "Name", .Text = "PLU00001"},
    {.Field = "Link Dept", .Value = 1},   {.Field = "Preset", .Value = 1},
    {.Field = "DtModified", .Now = true}, {.Field = "DtDeleted", .Now = true},
    {.Field = "DtAdded", .Now = true},
};

// ---- the keyboard and its PLU preset keys --------------------------------------------

// The designer's place of every key position ("Key" of rows 1 to 129).
constexpr int32_t kKeyOfPosition[] = {
    129, 1,   9,   23,  30,  36,  44,  51,  57,  72,  79,  86,  93,  99,  106, 77,  87,  8,   15,  22,  29,  40,
    43,  50,  64,  71,  78,  85,  92,  109, 110, 111, 112, 7,   14,  21,  28,  35,  42,  56,  63,  70,  76,  84,
    91,  113, 105, 114, 115, 2,   16,  24,  31,  37,  45,  52,  58,  65,  73,  80,  94,  100, 107, 116, 117, 3,
    10,  17,  25,  38,  46,  53,  59,  66,  74,  88,  95,  101, 108, 118, 119, 4,   11,  18,  32,  39,  47,  54,
    60,  67,  81,  89,  96,  120, 102, 121, 122, 6,   13,  20,  27,  34,  41,  49,  62,  69,  123, 83,  90,  98,
    104, 124, 125, 5,   12,  19,  26,  33,  48,  55,  61,  68,  75,  82,  97,  126, 103, 127, 128,
};
// The static_assert holds the table at 129 entries, the keyboard's SendCap, RecvCap, DefaultRows
// and first block.
constexpr int kKeyPositions = int(std::size(kKeyOfPosition));
static_assert(kKeyPositions == 129);

// Evaluated at compile time; position n goes to slot n-1, and positions KeyCapAt leaves empty get
// 0, so caps[42] is 2 for position 43 and caps[0] is 0.
constexpr std::array<int32_t, kKeyPositions> makeCaps()
{
    // Value-initialised so every slot is defined before the loop fills it, as a constexpr array
    // must be.
    std::array<int32_t, kKeyPositions> caps{};
    for (int n = 1; n <= kKeyPositions; ++n)
        caps[size_t(n - 1)] = Tec1350::KeyCapAt(n).value_or(0);
    return caps;
}
// Feeds the per-row "BtnType" default, so row 16 starts at -1 and row 47 at 1.
constexpr std::array<int32_t, kKeyPositions> kCapOfPosition = makeCaps();

// How the designer shows a key, kept on the PC only.
#define RUV_1350_KEY_LOOK                                                                                             \
    Kept("BtnType", F::Long), Kept("Title", F::Alpha, 50), Kept("Color", F::Long), Kept("FontName", F::Alpha, 50),   \
        Kept("FontColor", F::Long), Kept("FontSize", F::Long), Kept("FontBold", F::Logical),                          \
        Kept("FontItalic", F::Logical), Kept("FontUnderline", F::Logical), Kept("FontStrikeOut", F::Logical),         \
        Kept("Picture", F::Blob)
// The keyboard record is the single code byte at offset 0; "Key" and the look fields stay on the
// PC.
const PrgField kKeyboardFields[] = {Position(), Kept("Key", F::Long), Byte("Code", 0, F::Long), RUV_1350_KEY_LOOK};
// A preset record is a 2-byte BCD PLU code followed by the same PC-only look as a keyboard key.
const PrgField kPresetFields[] = {Position(), Bcd("Code", 0, 2), RUV_1350_KEY_LOOK};
#undef RUV_1350_KEY_LOOK

// Unique, so kKeyOfPosition may name each designer place only once.
const PrgIndex kKeyboardIndexes[] = {{.Name = "Key", .Fields = "Key", .Unique = true}};
// PerRow gives row n the n-th entry: row 1 starts with "Key" 129 and row 2 with "Key" 1.
const PrgDefault kKeyboardDefaults[] = {
    {.Field = "Key", .PerRow = kKeyOfPosition},
    {.Field = "BtnType", .PerRow = kCapOfPosition},
    {.Field = "Color", .Value = 0xFFFFFF},
    {.Field = "FontSize", .Value = 8},
    {.Field = "FontName", .Text = "Arial"},
};
// Same starting look as the keyboard keys, without a per-position place or cap type.
const PrgDefault kPresetDefaults[] = {
    {.Field = "Color", .Value = 0xFFFFFF},
    {.Field = "FontSize", .Value = 8},
    {.Field = "FontName", .Text = "Arial"},
};
// 129 codes, then 42 more; the keyboard holds no further positions.
const int16_t kKeyboardBlocks[] = {129, 42};
// constinit makes this framing constant-initialised, so it is in place before any dynamic
// initialisation that reads the keyboard row; blocks of 129 and 42 cap the line at 171 codes.
constinit const PrgFraming kKeyboardFraming{.Name = "TEC 1350 keyboard", .FirstHeader = 25, .Header = 25,
                                            .Trailer = 3, .Send = PrgSendCount::Listed, .Blocks = kKeyboardBlocks};

// Two BCD bytes of code and three of price make the 5-byte record.
const PrgField kPriceChangeFields[] = {Bcd("Code", 0, 2), Bcd("Price", 2, 3, F::Money, 100)};

// ---- the rows ------------------------------------------------------------------------

const PrgTypeRow kCash{.Class = "tEcrPrgTec1350Cash", .Name = "Cash Key Price", .Code = "\x92", .RecSize = 9,
                       .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1350CashQr",
                       .MaintForm = "TfrmEcrPrgTec1350Cash", .Fields = kCashFields, .DefaultRows = 1,
                       .Parent = kBase};
const PrgTypeRow kCaTax{.Class = "tEcrPrgTec1350CaTax", .Name = "Non-Taxable Amount Limit", .Code = "\x86",
                        .RecSize = 2, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                        .PrintForm = "TFrmEcrPrgTec1350CaTaxQr", .MaintForm = "TfrmEcrPrgTec1350CaTax",
                        .Fields = kCaTaxFields, .DefaultRows = 1, .Parent = kBase};
// The 2-byte number and 8-byte name make the 10-byte record, eight to a block.
const PrgTypeRow kClerk{.Class = "tEcrPrgTec1350Clerk", .Name = "Clerk", .Code = "K", .RecSize = 10, .SendCap = 8,
                        .RecvCap = 8, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1350ClerkQr",
                        .MaintForm = "TfrmEcrPrgTec1350Clerk", .Fields = kClerkFields, .DefaultRows = 8,
                        .Defaults = kClerkDefaults, .Parent = kBase};
// Receive is absent from its caps, and its own class from Make decides between the PC clock and
// the row.
const PrgTypeRow kDateTime{.Class = "tEcrPrgTec1350DateTime", .Name = "Date/Time", .Code = "\x02", .RecSize = 6,
                           .SendCap = 1, .RecvCap = 1, .Caps = EcrPrgSend | EcrPrgMaint,
                           .PrintForm = "TFrmEcrPrgTec1350DateTimeQr", .MaintForm = "TfrmEcrPrgTec1350DateTime",
                           .Fields = kDateTimeFields, .DefaultRows = 1, .Parent = kBase,
                           .Make = &Tec1350::kDateTimeClass};
// Without DefaultRows, a new department table starts empty and is edited in the shared grid.
const PrgTypeRow kDP{.Class = "tEcrPrgTec1350DP", .Name = "Department", .Code = "\x1A", .RecSize = 18, .SendCap = 12,
                     .RecvCap = 12, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1350DPQr",
                     .DetailForm = "TfrmEcrPrgTec1350DP", .MaintForm = kGrid, .Fields = kDeptFields,
                     .Parent = kBase};
// A block sends 28 records but receives 29.
const PrgTypeRow kFinancial{.Class = "tEcrPrgTec1350Financial", .Name = "Financial Report Name", .Code = "\x0E",
                            .RecSize = 8, .SendCap = 28, .RecvCap = 29, .Caps = kSRM,
                            .PrintForm = "TFrmEcrPrgTec1350FinancialQr", .MaintForm = "TfrmEcrPrgTec1350Financial",
                            .Fields = kNameFields, .DefaultRows = 77, .Parent = kBase};
const PrgTypeRow kFrCur{.Class = "tEcrPrgTec1350FrCur", .Name = "Foreign Currency", .Code = "X", .RecSize = 5,
                        .SendCap = 4, .RecvCap = 4, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1350FrCurQr",
                        .MaintForm = "TfrmEcrPrgTec1350FrCur", .Fields = kFrCurFields, .DefaultRows = 4,
                        .Parent = kBase};
const PrgTypeRow kGP{.Class = "tEcrPrgTec1350GP", .Name = "Group", .Code = "\x10", .RecSize = 9, .SendCap = 15,
                     .RecvCap = 15, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1350GPQr",
                     .MaintForm = "TfrmEcrPrgTec1350GP", .Fields = kGroupFields, .DefaultRows = 15,
                     .Defaults = kGroupDefaults, .Parent = kBase};
// Make supplies the class that maps the FF 00 inactive form to and from "Active".
const PrgTypeRow kHrRange{.Class = "tEcrPrgTec1350HrRange", .Name = "Hourly Range Table", .Code = "L", .RecSize = 2,
                          .SendCap = 24, .RecvCap = 24, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1350HrRangeQr",
                          .MaintForm = "TfrmEcrPrgTec1350HrRange", .Fields = kHrRangeFields, .DefaultRows = 24,
                          .Parent = kBase, .Make = &Tec1350::kHrRangeClass};
const PrgTypeRow kOther{.Class = "tEcrPrgTec1350Other", .Name = "Other", .Code = "y", .RecSize = 15, .SendCap = 1,
                        .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1350OtherQr",
                        .MaintForm = "TfrmEcrPrgTec1350Other", .Fields = kOtherFields, .DefaultRows = 1,
                        .Defaults = kOtherDefaults, .Parent = kBase};
// A block sends 10 PLUs but receives 11; Make supplies the class behind the sale prices and
// received timestamps.
const PrgTypeRow kPLU{.Class = "tEcrPrgTec1350PLU", .Name = "PLU", .Code = "m", .RecSize = 20, .SendCap = 10,
                      .RecvCap = 11, .Caps = kSRM, .PrintForm = "TfrmEcrPrgTec1350PLUQr",
                      .DetailForm = "TfrmEcrPrgTec1350PLU", .MaintForm = "TfrmEcrPrgTec1350PluGrd",
                      .Fields = kPluFields, .DefaultRows = 1, .Defaults = kPluDefaults, .Indexes = kPluIndexes,
                      .Parent = kBase, .Make = &Tec1350::kPluClass};
// With no caps it is not sent or received on its own; the keyboard row's Next brings it over the
// line, and receive updates existing rows by "Number".
const PrgTypeRow kPLUPreset{.Class = "tEcrPrgTec1350PLUPreset", .Name = "PLU Preset Code", .Code = "\x1E",
                            .RecSize = 2, .SendCap = 111, .RecvCap = 116, .Caps = 0,
                            .MaintForm = "TfrmEcrPrgTec1350Keyboard", .Fields = kPresetFields, .DefaultRows = 258,
                            .Defaults = kPresetDefaults, .Parent = kBase, .Load = PrgLoad::UpdateByNumber};
// Without DefaultRows it starts empty; its class rebuilds the rows before each send.
const PrgTypeRow kPLUPrice{.Class = "tEcrPrgTec1350PLUPrice", .Name = "PLU Price Change", .Code = "\x0A",
                           .RecSize = 5, .SendCap = 45, .RecvCap = 45, .Caps = EcrPrgSend | EcrPrgNotSendAll,
                           .MaintForm = "TfrmEcrPrgTec1350PLUPrice", .Fields = kPriceChangeFields, .Parent = kBase,
                           .Make = &Tec1350::kPluPriceClass};
const PrgTypeRow kPrctRate{.Class = "tEcrPrgTec1350PrctRate", .Name = "Percent Rate", .Code = "[", .RecSize = 3,
                           .SendCap = 2, .RecvCap = 2, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1350PrctRateQr",
                           .MaintForm = "TfrmEcrPrgTec1350PrctRate", .Fields = kPrctRateFields, .DefaultRows = 2,
                           .Parent = kBase};
const PrgTypeRow kPrtLine{.Class = "tEcrPrgTec1350PrtLine", .Name = "Print Line Item Name", .Code = "\x0F",
                          .RecSize = 8, .SendCap = 25, .RecvCap = 25, .Caps = kSRM,
                          .PrintForm = "TFrmEcrPrgTec1350PrtLineQr", .MaintForm = "TfrmEcrPrgTec1350PrtLine",
                          .Fields = kNameFields, .DefaultRows = 25, .Parent = kBase};
// One row per key position, updated in place by "Number" on receive; the preset codes follow
// through Next.
const PrgTypeRow kSfkc{.Class = "tEcrPrgTec1350Sfkc", .Name = "Keyboard", .Code = "^", .RecSize = 1, .SendCap = 129,
                       .RecvCap = 129, .Caps = kSRM, .MaintForm = "TfrmEcrPrgTec1350Keyboard",
                       .Fields = kKeyboardFields, .DefaultRows = kKeyPositions, .Defaults = kKeyboardDefaults,
                       .Indexes = kKeyboardIndexes, .Parent = kBase, .Framing = &kKeyboardFraming,
                       .Load = PrgLoad::UpdateByNumber, .Next = "tEcrPrgTec1350PLUPreset",
                       .Make = &Tec1350::kKeyboardClass};
const PrgTypeRow kStrComMsg{.Class = "tEcrPrgTec1350StrComMsg", .Name = "Store/Commercial Message", .Code = "#",
                            .RecSize = 24, .SendCap = 7, .RecvCap = 7, .Caps = kSRM,
                            .PrintForm = "TFrmEcrPrgTec1350StrComMsgQr", .MaintForm = "TfrmEcrPrgTec1350StrComMsg",
                            .Fields = kMessageFields, .DefaultRows = 7, .Parent = kBase};
const PrgTypeRow kSystemOpt{.Class = "tEcrPrgTec1350SystemOpt", .Name = "System Options", .Code = "1", .RecSize = 1,
                            .SendCap = 30, .RecvCap = 30, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1350SystemOptQr",
                            .MaintForm = "TfrmEcrPrgTec1350SytemOpt", .Fields = kSystemOptFields,
                            .DefaultRows = 30, .Parent = kBase};

// The sale lists are the generic TEC ones on the 1350 (kept on the PC, never sent).
PrgTypeRow makePluSale()
{
    // Copies every setting of the generic sale row, then gives it the 1350 class and detail form
    // and drops its print form.
    PrgTypeRow r = TecGeneric::kPLUSale;
    r.Class = "tEcrPrgTec1350PLUSale";
    r.PrintForm = nullptr;
    r.DetailForm = "TfrmEcrPrgTec1350PLUSale";
    return r;
}

} // namespace EcrPrgTec1350Types

namespace Tec1350 {

std::span<const PrgTypeRow* const> Types()
{
    using namespace EcrPrgTec1350Types;
    // Built on the first call, so the copy of TecGeneric::kPLUSale is taken after namespace-scope
    // initialisation rather than at an unordered point during it.
    static const PrgTypeRow sale = makePluSale();
    // Twenty rows; the order here is the registration order, and the tax row comes from TaxRow().
    static const PrgTypeRow* const types[] = {
        &kCash,    &kCaTax,  &kClerk,      &kDateTime, &kDP,   &kFinancial, &kFrCur,
        &kGP,      &kHrRange, &kOther,     &kPLU,      &kPLUPreset, &kPLUPrice, &kPrctRate,
        &sale,     &kPrtLine, &kSfkc,      &kStrComMsg, &kSystemOpt, &TaxRow(),
    };
    // The span refers to a function-local static array, so it stays valid for the rest of the
    // program.
    return types;
}

} // namespace Tec1350
