/*
 * Lays out the MA 1535 program types that map one register record to one table row, and lists them
 * in TypeRows with the gathered rows and logon of EcrPrgTecMA1535Rows. Each PrgField array names a
 * table field, its byte offset and length in the record, and the codec that converts it: scaled
 * BCD numbers, text, whole tens or units digits, plain bits, or flags packed as the values 1, 2
 * and 4 of a digit. Each PrgTypeRow binds one array to a class name, a code byte, a record size,
 * capabilities and forms. Every RecSize here equals the end of its last field, and every CodeByte
 * equals its Code's first character. Parent names tie types to their base class, and Next names
 * link the option programs into a chain.
 */
#include "EcrPrgTecMA1535Types.h"

#include "EcrPrgTecMA1535Rows.h"
#include "PrgRow.h"

namespace EcrPrgTecMA1535Types {

using namespace PrgLayout;
using F = FieldType;

// Send, receive and maintain. Every type here carries these caps except the five chained links
// after Miscellaneous Options, which carry 0.
constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;
// The generic maintenance grid; kNameGrid is the number+name grid used for the group names and the
// message lines.
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";
constexpr const char* kNameGrid = "TfrmEcrPrgTecMa1535DeptNameGrd";
// The parent of every type here except the advertisement and report-header messages, whose parent
// is the store message.
constexpr const char* kBase = "tEcrPrgTecMA1535";

// A flag of a flag digit: value 1, 2 or 4 of the tens or the units digit.
constexpr PrgField DigitFlag(const char* name, int offset, bool tens, int value)
{
    // Value 1, 2 or 4 becomes bit 0, 1 or 2, plus 4 for the tens digit: tens value 4 is bit 6
    // (0x40) and units value 2 is bit 1 (0x02). For these values this matches optionBit in
    // EcrPrgTecMA1535Rows, so both agree on the ma1535.flag codec.
    return Field(name, F::Logical, "ma1535.flag", offset, 1, (value == 4 ? 2 : value - 1) + (tens ? 4 : 0));
}
constexpr PrgField DigitFlagOff(const char* name, int offset, bool tens, int value)
{
    // The same bit as DigitFlag, but through the ma1535.flagoff codec, the codec the option tables
    // give to flags read inverted.
    return Field(name, F::Logical, "ma1535.flagoff", offset, 1, (value == 4 ? 2 : value - 1) + (tens ? 4 : 0));
}
constexpr PrgField Digit(const char* name, int offset, bool tens, FieldType type = F::Long)
{
    // A whole digit of the byte, read as a number: the codec gets 1 for the tens digit and 0 for
    // the units. Halo and Lalo share a department's byte 24 this way.
    return Field(name, type, "ma1535.digit", offset, 1, tens ? 1 : 0);
}
constexpr bool kTens = true;
constexpr bool kUnits = false;

// ---- cashiers, departments, groups ------------------------------------------------

const PrgField kCashierFields[] = {
    Position("Cashier Num"),
    Text("Cashier Name", 0, 18),
    Bcd("Cashier Code", 18, 2),
    Bcd("HaloLalo", 20, 1),
    Bcd("Comm Rate", 21, 2, F::Number, 100),
    Bcd("Comm Factor", 23, 1, F::Short),
    DigitFlag("ProhibRtn", 24, kTens, 1),
    DigitFlag("ProhibDiscChg", 24, kTens, 2),
    DigitFlag("ProhibNegPLUDept", 24, kTens, 4),
    DigitFlag("ProhibTxExVCpSCp", 24, kUnits, 1),
    DigitFlag("ProhibLThanZero", 24, kUnits, 2),
    DigitFlag("ProhibPaidOut", 24, kUnits, 4),
    Bcd("Cashier Status", 25, 1, F::Short),
};

// Price1 is four BCD bytes with a scale of 100. Tax1 to Tax4 and FS are plain bits 0 to 4 of byte
// 22 through ma1535.bitset, not digit flags. Byte 25 holds three tens-digit flags with the age
// restriction as its units digit, and byte 26's tens digit leaves value 4 unused. The last field,
// at byte 27, makes the 28-byte record.
const PrgField kDeptFields[] = {
    Position("Dept Number"),
    Text("Dept Name", 0, 18),
    Bcd("Price1", 18, 4, F::Money, 100),
    Field("Tax1", F::Logical, "ma1535.bitset", 22, 1, 0),
    Field("Tax2", F::Logical, "ma1535.bitset", 22, 1, 1),
    Field("Tax3", F::Logical, "ma1535.bitset", 22, 1, 2),
    Field("Tax4", F::Logical, "ma1535.bitset", 22, 1, 3),
    Field("FS", F::Logical, "ma1535.bitset", 22, 1, 4),
    Bcd("Group No", 23, 1, F::Number),
    Digit("Halo", 24, kTens, F::Short),
    Digit("Lalo", 24, kUnits, F::Short),
    DigitFlag("Single", 25, kTens, 1),
    DigitFlag("Sign", 25, kTens, 2),
    DigitFlag("Hash", 25, kTens, 4),
    Digit("Age Restr", 25, kUnits, F::Short),
    DigitFlag("Store Coupon", 26, kTens, 1),
    DigitFlag("Gas", 26, kTens, 2),
    DigitFlag("Scale", 26, kUnits, 1),
    DigitFlag("Tare2", 26, kUnits, 2),
    DigitFlag("FS Print", 26, kUnits, 4),
    Bcd("Zero Price Code", 27, 1, F::Short),
};

// The record is just the 18 name bytes; Group Number is a Position field, not a record byte.
const PrgField kDeptGrpFields[] = {Position("Group Number"), Text("Group Name", 0, 18)};

// RecSize 26 ends after Cashier Status at byte 25. The six prohibition flags share byte 24, and
// Comm Rate is two BCD bytes with a scale of 100.
const PrgTypeRow kCashier{.Class = "tEcrPrgTecMA1535Cashier", .Name = "Cashier", .Code = "\x02", .RecSize = 26,
                          .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTec1535CashierQR",
                          .DetailForm = "TfrmEcrPrgTec1535Cashier", .MaintForm = kGrid, .Fields = kCashierFields,
                          .Parent = kBase, .CodeByte = 2};
const PrgTypeRow kDept{.Class = "tEcrPrgTecMA1535Dept", .Name = "Department", .Code = "\x03", .RecSize = 28,
                       .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecMa1535DeptQr",
                       .DetailForm = "TfrmEcrPrgTec1535Department", .MaintForm = kGrid, .Fields = kDeptFields,
                       .Parent = kBase, .CodeByte = 3};
// Edited in the number+name grid, with no detail form.
const PrgTypeRow kDeptGrp{.Class = "tEcrPrgTecMA1535DeptGrp", .Name = "Department Group Name", .Code = "\x13",
                          .RecSize = 18, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                          .PrintForm = "TFrmEcrPrgTec1535DeptGrpQr", .MaintForm = kNameGrid,
                          .Fields = kDeptGrpFields, .Parent = kBase, .CodeByte = 0x13};

// ---- media, presets, rates, limits -------------------------------------------------

const PrgField kMediaKeyFields[] = {
    Position("Media Number"),
    Text("Caption", 0, 12),
    Digit("Halo", 12, kTens),
    Digit("Lalo", 12, kUnits),
    DigitFlag("NoOverTend", 13, kTens, 1),
    DigitFlag("NoShortTend", 13, kTens, 2),
    DigitFlag("NoDrawerOpen", 13, kTens, 4),
    DigitFlag("NonAddReq", 13, kUnits, 1),
    DigitFlag("STBfFinalReq", 13, kUnits, 2),
    DigitFlag("PriceTendReq", 13, kUnits, 4),
};

// The register's bits stand for permissions withheld.
const PrgField kMediaKey2Fields[] = {
    Position("Media Key"),
    Bcd("EFTStatus", 0, 1),
    DigitFlagOff("ManCardNoEntryOK", 1, kTens, 1),
    DigitFlagOff("AuthOffLineOK", 1, kTens, 2),
    DigitFlagOff("SignColPrnt", 1, kTens, 4),
    DigitFlagOff("StoreRcptIssued", 1, kUnits, 1),
    DigitFlagOff("TenderOpOK", 1, kUnits, 2),
};

// Price is four BCD bytes with a scale of 100 and Halo is one byte. The four tax flags use tens
// values 1, 2 and 4 and units value 1 of byte 5, for a 6-byte record.
const PrgField kChgDiscFields[] = {
    Position("Key Number"),
    Bcd("Price", 0, 4, F::Money, 100),
    Bcd("Halo", 4, 1),
    DigitFlag("Tax1", 5, kTens, 1),
    DigitFlag("Tax2", 5, kTens, 2),
    DigitFlag("Tax3", 5, kTens, 4),
    DigitFlag("Tax4", 5, kUnits, 1),
};

// The rate is two BCD bytes with a scale of 100. The taxes follow the charge/discount preset's
// digit layout, here in byte 2.
const PrgField kPercentFields[] = {
    Position("Key Number"),
    Bcd("Rate", 0, 2, F::Number, 100),
    DigitFlag("Tax1", 2, kTens, 1),
    DigitFlag("Tax2", 2, kTens, 2),
    DigitFlag("Tax3", 2, kTens, 4),
    DigitFlag("Tax4", 2, kUnits, 1),
};

// Byte 12 holds two decimal-point digits. Rate is three bytes from offset 13, and it also hands
// the ma1535.rate codec the name RateDecPt, the same row's rate decimal-point field.
const PrgField kExchangeFields[] = {
    Position("Rate Number"),
    Text("Caption", 0, 12),
    Digit("RateDecPt", 12, kTens),
    Digit("AmtDecPt", 12, kUnits),
    Field("Rate", F::Number, "ma1535.rate", 13, 3, 0, 1, "RateDecPt"),
};

// A single byte of tax flags, with the same digit layout as the presets.
const PrgField kCouponFields[] = {
    Position("Coupon Number"),
    DigitFlag("Tax1", 0, kTens, 1),
    DigitFlag("Tax2", 0, kTens, 2),
    DigitFlag("Tax3", 0, kTens, 4),
    DigitFlag("Tax4", 0, kUnits, 1),
};

const PrgField kAgeLimitFields[] = {Position("Age Number"), Bcd("AgeLimit", 0, 1)};

// Timer1 is one byte at 0, and the other timers are two bytes each from offset 2. Byte 8's units
// digit holds the two print flags, which gives a 9-byte record.
const PrgField kEftFields[] = {
    Position("Line Number"),
    Bcd("Timer1", 0, 1),
    Bcd("Timer2", 2, 2),
    Bcd("Timer3", 4, 2),
    Bcd("Timer4", 6, 2),
    DigitFlag("NoPrntOnRcpt", 8, kUnits, 1),
    DigitFlag("NoPrntOnRcptJrnl", 8, kUnits, 2),
};

// ItemNumber is a Short position, and the 12-byte caption goes through ma1535.text7 instead of the
// Text helper.
const PrgField kFinRptFields[] = {Position("ItemNumber", F::Short), Field("Caption", F::Alpha, "ma1535.text7", 0, 12)};

// A caption shown as a blank is one space.
const char* const kFinRptCaptions[] = {
    "GT",           "NET GT",       "GS",           "%+",           "ADD ON",       "NS W/O Tax",
    "TAX 1",        "TAX 2",        "TAX 3",        "TAX 4",        "NS W/ Tax",    "HASH DPT",
    "-HASH DPT",    "% -",          "DISC",         "V.CPN",        "BTR",          "- DPT",
    "SP.ROUND",     "MEDIA TL",     " ",            "FS TL",        "R/A",          "PO",
    "LOAN",         "PICK UP",      "CASH ID",      "CHECK ID",     "CHARGE ID",    "COUPON ID",
    "CREDIT - 1 ID", "CREDIT - 2 ID", "CREDIT - 3 ID", "CREDIT - 4 ID", "CREDIT - 5 ID", "FS ID",
    "FS CG",        "CASH DIF",     "CHECK DIF",    "CHARGE DIF",   "COUPON DIF",   "CREDIT - 1 DIF",
    "CREDIT - 2 DIF", "CREDIT - 3 DIF", "CREDIT - 4 DIF", "CREDIT - 5 DIF", "VOID/CORR", "ALL VOID",
    "S.CPN",        "RTN",          "ITEM %+",      "ITEM ADD ON",  "ITEM %-",      "ITEM DISC",
    "- TAX",        "REG -",        "TXBL TL 1",    "TXBL TL 2",    "TXBL TL 3",    "TXBL TL 4",
    "EX CUS",       "TAX EX 1",     "TAX EX 2",     "TAX EX 3",     "TAX EX 4",     " ",
    "CLEAR CTR",    "NO-SALE",      "VALI CTR",     "POWER OFF/ON", "#INICIAL",     "DEPT-TRN",
    "DEPT-PRG",     " ",            "CASHIER-PRG",  "DEPT-SALE",    " ",            "CASHIER SALE",
    "END-BASE",     "PLU-START",    "PLU-END",      " ",            " ",            " ",
    " ",            "PLU-TYPE",     "DEPT",         "PLU",          "CASHIER",      " ",
    " ",            " ",            "NET-GT",       "COMMISSION",   "MISC VOID",    " ",
    " ",            " ",            " ",
};
// Keeps the captions at 99, the DefaultRows of kFinRpt, one caption per default row; adding or
// dropping one stops the build here.
static_assert(std::size(kFinRptCaptions) == 99);
const PrgDefault kFinRptDefaults[] = {{.Field = "Caption", .PerRowText = kFinRptCaptions}};

// 14 bytes: a 12-character caption, Halo and Lalo as the two digits of byte 12, and six tender
// flags filling both digits of byte 13.
const PrgTypeRow kMediaKey{.Class = "tEcrPrgTecMa1535MediaTenderKey", .Name = "Media Tender Key", .Code = "\x08",
                           .RecSize = 14, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                           .PrintForm = "TFrmEcrPrgTecMa1535MediaTenderKeyQr", .DetailForm = "TFrmEcrPrg1535MediaKeyFM",
                           .MaintForm = kGrid, .Fields = kMediaKeyFields, .Parent = kBase, .CodeByte = 8};
// Two bytes: the EFT status, then five inverted flags in byte 1, where units value 4 has no flag.
// One form serves as both detail and maintenance.
const PrgTypeRow kMediaKey2{.Class = "tEcrPrgTecMa1535MediaTenderKey2", .Name = "Media Tender Key (EFT)",
                            .Code = "X", .RecSize = 2, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                            .DetailForm = "TFrmEcrPrgTec1535MediaKey2", .MaintForm = "TFrmEcrPrgTec1535MediaKey2",
                            .Fields = kMediaKey2Fields, .Parent = kBase, .CodeByte = 'X'};
const PrgTypeRow kChgDisc{.Class = "tEcrPrgTecMA1535ChgDiscPreset",
                          .Name = "+ (Amount Charge) and - (Amount Discount) Preset", .Code = "8", .RecSize = 6,
                          .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .DetailForm = "TFrmEcrPrgTec1535ChgDiscPreset",
                          .MaintForm = "TFrmEcrPrgTec1535ChgDiscPreset", .Fields = kChgDiscFields, .Parent = kBase,
                          .CodeByte = '8'};
const PrgTypeRow kPercent{.Class = "tEcrPrgTecMa1535PercentPresetRate", .Name = "%+ and %- Preset Key Rate Setting",
                          .Code = "6", .RecSize = 3, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                          .DetailForm = "TFrmEcrPrgTec1535PercentPresetFM",
                          .MaintForm = "TFrmEcrPrgTec1535PercentPresetFM", .Fields = kPercentFields, .Parent = kBase,
                          .CodeByte = '6'};
const PrgTypeRow kExchange{.Class = "tEcrPrgTecMa1535FCXChange", .Name = "Foreign Currency Exchange Rate",
                           .Code = "7", .RecSize = 16, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                           .MaintForm = "TFrmEcrPrgTec1535FCXChange", .Fields = kExchangeFields, .Parent = kBase,
                           .CodeByte = '7'};
const PrgTypeRow kCoupon{.Class = "tEcrPrgTecMA1535CouponStatus", .Name = "Coupon, Bottle Rtn Taxable Status",
                         .Code = "S", .RecSize = 1, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                         .DetailForm = "TFrmEcrPrgTec1535CouponStatus", .MaintForm = "TFrmEcrPrgTec1535CouponStatus",
                         .Fields = kCouponFields, .Parent = kBase, .CodeByte = 'S'};
const PrgTypeRow kAgeLimit{.Class = "tEcrPrgTecMA1535AgeLimit", .Name = "Age Limit", .Code = "U", .RecSize = 1,
                           .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .DetailForm = "TFrmEcrPrg1535AgeLimitFM",
                           .MaintForm = "TFrmEcrPrg1535AgeLimitFM", .Fields = kAgeLimitFields, .Parent = kBase,
                           .CodeByte = 'U'};
const PrgTypeRow kEft{.Class = "tEcrPrgTecMA1535EFT", .Name = "Electronic Fund Transfer", .Code = "Y", .RecSize = 9,
                      .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .MaintForm = "TFrmEcrPrgTec1535EFT",
                      .Fields = kEftFields, .Parent = kBase, .CodeByte = 'Y'};
// 99 default rows, each given its caption through kFinRptDefaults.
const PrgTypeRow kFinRpt{.Class = "tEcrPrgTecMa1535FinRptItems", .Name = "Financial Report Items", .Code = "\x09",
                         .RecSize = 12, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                         .PrintForm = "TFrmEcrPrgTecMA1535FinRptItemsQr", .MaintForm = kGrid, .Fields = kFinRptFields,
                         .DefaultRows = 99, .Defaults = kFinRptDefaults, .Parent = kBase, .CodeByte = 9};

// ---- in-store marking bar codes ------------------------------------------------------

const PrgField kBarCodeFields[] = {
    Position("Record Number"),
    Field("Flag Code", F::Long, "ma1535.flagcode", 0, 2),
    Bcd("Fld1Digit", 2, 1),
    Bcd("Fld2Data", 3, 1),
    Bcd("PriceChkDigit", 4, 1),
    Bcd("FC Conv", 5, 1),
};
// Flag Code is two bytes through ma1535.flagcode, and the other four fields are one BCD byte each,
// for 6 bytes.
const PrgTypeRow kBarCode{.Class = "tEcrPrgTecMa1535InStoreBarCode", .Name = "In-Store Marking Bar Code",
                          .Code = "B", .RecSize = 6, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                          .DetailForm = "TFrmEcrPrgTec1535BarCode", .MaintForm = "TFrmEcrPrgTec1535BarCode",
                          .Fields = kBarCodeFields, .Parent = kBase, .CodeByte = 'B'};

// ---- messages and tare -----------------------------------------------------------------

const PrgField kLine24Fields[] = {Position("Line Number"), Text("Line Text", 0, 24)};
const PrgField kLine10Fields[] = {Position("Line Number"), Text("Line Text", 0, 10)};
const PrgField kLine42Fields[] = {Position("Line Number"), Text("Line Text", 0, 42)};
const PrgField kLine12Fields[] = {Position("Line Number"), Text("Line Text", 0, 12)};

// 24-byte lines in the number+name grid; the advertisement and report-header rows reuse
// kLine24Fields under this row as parent.
const PrgTypeRow kStoreMsg{.Class = "tEcrPrgTecMA1535StoreMsg", .Name = "Store Message", .Code = "\x01",
                           .RecSize = 24, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                           .PrintForm = "TFrmEcrPrgTecMA1535StoreMsgQr", .MaintForm = kNameGrid,
                           .Fields = kLine24Fields, .Parent = kBase, .CodeByte = 1};
// The advertisement and the report header are store messages of other codes.
const PrgTypeRow kAdMsg{.Class = "tEcrPrgTecMA1535AdMsg", .Name = "Advertisement Message", .Code = "1",
                        .RecSize = 24, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                        .PrintForm = "TFrmEcrPrgTecMA1535AdMsgQr", .MaintForm = kNameGrid, .Fields = kLine24Fields,
                        .Parent = "tEcrPrgTecMA1535StoreMsg", .CodeByte = '1'};
// Printed through the store message's print form, not a form of its own.
const PrgTypeRow kReportMsg{.Class = "tEcrPrgTecMA1535ReportMsg", .Name = "Machine Message (Report Header Name)",
                            .Code = "2", .RecSize = 24, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                            .PrintForm = "TFrmEcrPrgTecMA1535StoreMsgQr", .MaintForm = kNameGrid,
                            .Fields = kLine24Fields, .Parent = "tEcrPrgTecMA1535StoreMsg", .CodeByte = '2'};
// 10-character lines, each one record of the display message.
const PrgTypeRow kDisplayMsg{.Class = "tEcrPrgTecMA1535DisplayMsg", .Name = "Display Message (Upper-Row Message)",
                             .Code = "\x17", .RecSize = 10, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                             .PrintForm = "TFrmEcrPrgTecMA1535DisplayMsgQr", .MaintForm = kNameGrid,
                             .Fields = kLine10Fields, .Parent = kBase, .CodeByte = 0x17};
const PrgTypeRow kEndorseMsg{.Class = "tEcrPrgTecMA1535EndorseMsg",
                             .Name = "Endorsement (or France Check Print) Message", .Code = "\"", .RecSize = 42,
                             .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecMA1535EndorseMsgQr",
                             .MaintForm = kNameGrid, .Fields = kLine42Fields, .Parent = kBase, .CodeByte = '"'};
// The only message row here without a print form.
const PrgTypeRow kLineItemMsg{.Class = "tEcrPrgTecMA1535LineItemMsg", .Name = "Print Message (Print Line Item Name)",
                              .Code = "\x10", .RecSize = 12, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                              .MaintForm = kNameGrid, .Fields = kLine12Fields, .Parent = kBase, .CodeByte = 0x10};

const PrgField kTareFields[] = {Position("Tare Table No"), Bcd("Tare Wt", 0, 2)};
// Tare Wt is two BCD bytes, and one form serves as both detail and maintenance.
const PrgTypeRow kTare{.Class = "tEcrPrgTecMa1535TareTable", .Name = "Tare Table Setting", .Code = "V", .RecSize = 2,
                       .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .DetailForm = "TFrmEcrPrgTec1535TareTable",
                       .MaintForm = "TFrmEcrPrgTec1535TareTable", .Fields = kTareFields, .Parent = kBase,
                       .CodeByte = 'V'};

// ---- the chained option programs ------------------------------------------------------
// Miscellaneous Options -> Rounding -> Register Number -> Line Feed -> Unit
// Weight -> Manager Pass Code, over one connection; only the first is
// offered by itself, and its screen edits all six.

const PrgField kFoodStampFields[] = {Position("Line Number", F::Short), Bcd("FoodStamp", 0, 1, F::Short)};
const PrgField kRoundFields[] = {Position("Line Number", F::Short), Bcd("RoundOpt", 0, 1, F::Short)};
// Register number and pass code take two BCD bytes; the other chained values take one.
const PrgField kRegNoFields[] = {Position("Line Number", F::Short), Bcd("RegNo", 0, 2, F::Short)};
const PrgField kLineFeedFields[] = {Position("Line Number", F::Short), Bcd("Line Feed No", 0, 1, F::Short)};
const PrgField kUnitWtFields[] = {Position("Line Number", F::Short), Bcd("UnitWt", 0, 1, F::Short)};
const PrgField kPassCodeFields[] = {Position("Line Number", F::Short), Bcd("PassCode", 0, 2, F::Short)};

// Carries kSRM while the five links after it carry 0. Its Next starts the chain by class name,
// each link names the next, and Manager Pass Code, with no Next, ends it; all six hang on the
// shared base class.
const PrgTypeRow kMiscOpts{.Class = "tEcrPrgTecMA1535MiscOpts", .Name = "Miscellaneous Options", .Code = "T",
                           .RecSize = 1, .SendCap = 1, .RecvCap = 1, .Caps = kSRM,
                           .MaintForm = "TFrmEcrPrgTecMa1535MiscOpt", .Fields = kFoodStampFields, .Parent = kBase,
                           .CodeByte = 'T', .Next = "tEcrPrgTecMA1535RoundOpts"};
const PrgTypeRow kRoundOpts{.Class = "tEcrPrgTecMA1535RoundOpts", .Name = "Rounding Options", .Code = "G",
                            .RecSize = 1, .SendCap = 1, .RecvCap = 1, .Caps = 0, .MaintForm = kGrid,
                            .Fields = kRoundFields, .Parent = kBase, .CodeByte = 'G',
                            .Next = "tEcrPrgTecMA1535RegNo"};
// Code "C" here is the register-number link; the logon row in EcrPrgTecMA1535Rows has the same
// code byte, 67.
const PrgTypeRow kRegNo{.Class = "tEcrPrgTecMA1535RegNo", .Name = "Register Number", .Code = "C", .RecSize = 2,
                        .SendCap = 1, .RecvCap = 1, .Caps = 0, .MaintForm = kGrid, .Fields = kRegNoFields,
                        .Parent = kBase, .CodeByte = 'C', .Next = "tEcrPrgTecMA1535LineFeed"};
const PrgTypeRow kLineFeed{.Class = "tEcrPrgTecMA1535LineFeed", .Name = "Line Feed Number", .Code = "F",
                           .RecSize = 1, .SendCap = 1, .RecvCap = 1, .Caps = 0, .MaintForm = kGrid,
                           .Fields = kLineFeedFields, .Parent = kBase, .CodeByte = 'F',
                           .Next = "tEcrPrgTecMA1535GenWtUnit"};
const PrgTypeRow kGenWtUnit{.Class = "tEcrPrgTecMA1535GenWtUnit", .Name = "General Unit Weight", .Code = "W",
                            .RecSize = 1, .SendCap = 1, .RecvCap = 1, .Caps = 0, .MaintForm = kGrid,
                            .Fields = kUnitWtFields, .Parent = kBase, .CodeByte = 'W',
                            .Next = "tEcrPrgTecMA1535MgrPassCode"};
const PrgTypeRow kMgrPassCode{.Class = "tEcrPrgTecMA1535MgrPassCode", .Name = "Manager Pass Code", .Code = "9",
                              .RecSize = 2, .SendCap = 1, .RecvCap = 1, .Caps = 0, .MaintForm = kGrid,
                              .Fields = kPassCodeFields, .Parent = kBase, .CodeByte = '9'};

} // namespace EcrPrgTecMA1535Types

namespace Ma1535 {

// The 99 captions in Financial Report Items row order, the same list that fills its default rows.
std::span<const char* const> FinancialReportCaptions()
{
    return EcrPrgTecMA1535Types::kFinRptCaptions;
}

// The list is built on the first call, and LogonRow(), TaxTableRow() and the two option accessors
// build their own static rows at that point.
std::span<const PrgTypeRow* const> TypeRows()
{
    using namespace EcrPrgTecMA1535Types;
    // Parents before the types below them (the store message before its two).
    static const PrgTypeRow* const rows[] = {
        &LogonRow(),  &kCashier,     &kDept,        &kDeptGrp,   &kMediaKey,  &kMediaKey2,        &kChgDisc,
        &kPercent,    &kExchange,    &kCoupon,      &kAgeLimit,  &kEft,       &kFinRpt,           &kBarCode,
        &kStoreMsg,   &kAdMsg,       &kReportMsg,   &kDisplayMsg, &kEndorseMsg, &kLineItemMsg,    &kTare,
        &TaxTableRow(), &SystemOptionsRow(), &ReportOptionsRow(), &kMiscOpts, &kRoundOpts, &kRegNo, &kLineFeed,
        &kGenWtUnit, &kMgrPassCode,
    };
    // The span covers all 30 entries; the pointers stay valid because every row listed is a static
    // object.
    return rows;
}

} // namespace Ma1535
