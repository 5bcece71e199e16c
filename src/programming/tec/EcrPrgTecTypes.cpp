/*
 * Defines the catalogue rows of the generic TEC programs and registers them. Each row joins a
 * class name, a transfer code (two characters, "#" for the 1350), the record size, the records per
 * block in each direction, the capability flags, the forms and the field layout. Rows that name no
 * Make, Framing or Key keep those members' defaults. The rows stay private to this file and are
 * reached through the pointer array kTypes. Types() hands that array out as a span, and
 * RegisterTecPrograms passes it to RegisterPrgTypes after the codecs.
 */
#include "EcrPrgTecTypes.h"

#include "EcrPrgTecLayouts.h"
#include "EcrPrgTecPrice.h"

namespace TecGeneric {

using namespace TecLayout;

namespace {

// Send, receive and maintain: 31 of the 35 rows defined in this file use this set.
constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;
// Send and maintain without receive, plus EcrPrgNotSendAll. Only kDptPrstPrc uses it in this file.
constexpr tEcrPrgCapSet kSMN = EcrPrgSend | EcrPrgMaint | EcrPrgNotSendAll;
// The shared grid maintenance form, named as MaintForm by the rows that have no editor of their
// own.
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";

// The other models' logon row keeps only a position. The 1350's row adds the 24-character message
// that fills its whole 24-byte record.
const PrgField kDefaultFields[] = {Position()};
const PrgField k1350DefaultFields[] = {Position(), Text("Message", 0, 24)};

// The one default value of kTareWght: 1 for the field "Code".
const PrgDefault kTareWghtDefaults[] = {{.Field = "Code", .Value = 1}};

// The only row in this file with its own framing. Caps 0 gives it no send, receive or maintain
// flag, and its block carries 7 records of 24 bytes.
const PrgTypeRow kTec1350Default{.Class = "tEcrPrgTec1350Default", .Name = "Opening Communications", .Code = "#",
                                 .RecSize = 24, .SendCap = 7, .RecvCap = 7, .Caps = 0, .MaintForm = kGrid,
                                 .Fields = k1350DefaultFields, .Framing = &PrgFramings::Tec1350};
const PrgTypeRow kCashierName{.Class = "tEcrPrgTecCashierName", .Name = "Cashier", .Code = "PD", .RecSize = 18,
                              .SendCap = 12, .RecvCap = 12, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecCashierNameQr",
                              .DetailForm = "TfrmEcrPrgTecCashier", .MaintForm = kGrid, .Fields = kCashierNameFields};
const PrgTypeRow kComboRpt{.Class = "tEcrPrgTecComboRpt", .Name = "Combination Report", .Code = "Po", .RecSize = 5,
                           .SendCap = 3, .RecvCap = 3, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecComboRptQr",
                           .MaintForm = "TfrmEcrPrgTecComboRpt", .Fields = kComboRptFields, .DefaultRows = 3};
const PrgTypeRow kCrdtCrdName{.Class = "tEcrPrgTecCrdtCrdName", .Name = "Credit Card Name", .Code = "Pq",
                              .RecSize = 12, .SendCap = 12, .RecvCap = 12, .Caps = kSRM,
                              .PrintForm = "TFrmEcrPrgTecCrdtCrdNameQr", .MaintForm = kGrid,
                              .Fields = kNumberedNameFields, .DefaultRows = 12};
// RecvCap is one above SendCap here, as it is in kFinRptItem, kMinorGrp, kPLUGrp, kPrtLineItem,
// kReadResetRpt, kSalesPerson and kSetMenu. In kLinkPLU it is two above. The two limits are set
// separately, so change each on its own.
const PrgTypeRow kCstmrFile{.Class = "tEcrPrgTecCstmrFile", .Name = "Customer", .Code = "PW", .RecSize = 28,
                            .SendCap = 7, .RecvCap = 8, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecCstmrFileQr",
                            .DetailForm = "TfrmEcrPrgTecCstmrFile", .MaintForm = kGrid, .Fields = kCstmrFileFields};
// Shares code "P0" and the 10-byte record with kDefault below. This row adds the fields, the kSRM
// caps, a default row and its own class through Make.
const PrgTypeRow kDateTime{.Class = "tEcrPrgTecDateTime", .Name = "Date/Time", .Code = "P0", .RecSize = 10,
                           .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .MaintForm = "TfrmEcrPrgTecDateTime",
                           .Fields = kDateTimeFields, .DefaultRows = 1, .Make = &kDateTimeClass};
// Caps 0 and a position as its only field set it apart from kDateTime, although the two share a
// code.
const PrgTypeRow kDefault{.Class = "tEcrPrgTecDefault", .Name = "Opening Communications", .Code = "P0", .RecSize = 10,
                          .SendCap = 1, .RecvCap = 1, .Caps = 0, .MaintForm = kGrid, .Fields = kDefaultFields};
// The row is sent but never received, with EcrPrgNotSendAll set. A block holds 43 records of 5
// bytes.
const PrgTypeRow kDptPrstPrc{.Class = "tEcrPrgTecDptPrstPrc", .Name = "Dept Preset Price Change", .Code = "QU",
                             .RecSize = 5, .SendCap = 43, .RecvCap = 43, .Caps = kSMN,
                             .MaintForm = "TfrmEcrPrgTecDptPrstPrc", .Fields = kDptPrstPrcFields};
// Key is None here. kEndorsmt, kNonTaxQty, kSlipPrt and kTareWght use Repeating, and every other
// row in this file keeps the default key.
const PrgTypeRow kDrwrWarng{.Class = "tEcrPrgTecDrwrWarng", .Name = "Drawer Warning Time", .Code = "Q5", .RecSize = 1,
                            .SendCap = 2, .RecvCap = 2, .Caps = kSRM, .MaintForm = "TfrmEcrPrgTecDrwrWrn",
                            .Fields = kDrwrWarngFields, .DefaultRows = 1, .Key = PrgKey::None};
const PrgTypeRow kEndorsmt{.Class = "tEcrPrgTecEndorsmt", .Name = "Endorsement", .Code = "Pr", .RecSize = 91,
                           .SendCap = 2, .RecvCap = 2, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecEndorsmtQr",
                           .MaintForm = kGrid, .Fields = kEndorsmtFields, .DefaultRows = 1, .Key = PrgKey::Repeating,
                           .Make = &kEndorsmtClass};
// kNumberedNameFields serves each 12-byte name row: kCrdtCrdName, kFinRptItem, kMajorGrp,
// kMinorGrp, kPrtLineItem and kReadResetRpt.
const PrgTypeRow kFinRptItem{.Class = "tEcrPrgTecFinRptItem", .Name = "Financial Report Item", .Code = "PJ",
                             .RecSize = 12, .SendCap = 18, .RecvCap = 19, .Caps = kSRM,
                             .PrintForm = "TFrmEcrPrgTecFinRptItemQr", .MaintForm = "TfrmEcrPrgTecFinRptItem",
                             .Fields = kNumberedNameFields, .DefaultRows = 120};
// Twenty default rows against 11 records per block, unlike the rows whose SendCap is one above
// DefaultRows.
const PrgTypeRow kFuncKey{.Class = "tEcrPrgTecFuncKey", .Name = "Function Key", .Code = "Q1", .RecSize = 10,
                          .SendCap = 11, .RecvCap = 11, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecFuncKeyQr",
                          .MaintForm = kGrid, .Fields = kFuncKeyFields, .DefaultRows = 20};
// The two rounding rows differ in class, code (QC, QD), forms and fields, but not in record size,
// block caps or default rows.
const PrgTypeRow kFrCurRd1{.Class = "tEcrPrgTecFrCurRd1", .Name = "Foreign Currency Rounding 1", .Code = "QC",
                           .RecSize = 20, .SendCap = 6, .RecvCap = 6, .Caps = kSRM,
                           .PrintForm = "TFrmEcrPrgTecFrCurRd1Qr", .DetailForm = "TfrmEcrPrgTecFrCurRd1",
                           .MaintForm = kGrid, .Fields = kFrCurRd1Fields, .DefaultRows = 5};
const PrgTypeRow kFrCurRd2{.Class = "tEcrPrgTecFrCurRd2", .Name = "Foreign Currency Rounding 2", .Code = "QD",
                           .RecSize = 20, .SendCap = 6, .RecvCap = 6, .Caps = kSRM,
                           .PrintForm = "TFrmEcrPrgTecFrCurRd2Qr", .DetailForm = "TfrmEcrPrgTecFrCurRd2",
                           .MaintForm = kGrid, .Fields = kFrCurRd2Fields, .DefaultRows = 5};
// SendCap is one above DefaultRows here, 25 against 24. The same holds in kKeyStatus, kMajorGrp,
// kMediaWarng, kNegAmtLimit, kFrCurRd1, kFrCurRd2, kRptPrtItem and kTermConct, and in each one-row
// program with SendCap 2.
const PrgTypeRow kHrRange{.Class = "tEcrPrgTecHrRange", .Name = "Hourly Range", .Code = "PE", .RecSize = 2,
                          .SendCap = 25, .RecvCap = 25, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecHrRangeQr",
                          .MaintForm = "TfrmEcrPrgTecHrRange", .Fields = kHrRangeFields, .DefaultRows = 24,
                          .Make = &kHrRangeClass};
// Caps 0, like the two logon rows, although it has its own fields and eight default rows.
const PrgTypeRow kInlineTrans{.Class = "tEcrPrgTecInlineTrans", .Name = "Inline Transmission", .Code = "PQ",
                              .RecSize = 2, .SendCap = 8, .RecvCap = 8, .Caps = 0, .MaintForm = kGrid,
                              .Fields = kInlineTransFields, .DefaultRows = 8};
const PrgTypeRow kKeyStatus{.Class = "tEcrPrgTecKeyStatus", .Name = "Key Status", .Code = "Ps", .RecSize = 1,
                            .SendCap = 51, .RecvCap = 51, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecKeyStatusQr",
                            .MaintForm = kGrid, .Fields = kKeyStatusFields, .DefaultRows = 50};
const PrgTypeRow kLimitFunc{.Class = "tEcrPrgTecLimitFunc", .Name = "Amount Limit for Function Key ", .Code = "Pk",
                            .RecSize = 42, .SendCap = 2, .RecvCap = 2, .Caps = kSRM,
                            .MaintForm = "TfrmEcrPrgTecLimitFunc", .Fields = kLimitFuncFields, .DefaultRows = 1};
const PrgTypeRow kLinkPLU{.Class = "tEcrPrgTecLinkPLU", .Name = "Link-PLU", .Code = "Pu", .RecSize = 7, .SendCap = 31,
                          .RecvCap = 33, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecLinkPLUQr", .MaintForm = kGrid,
                          .Fields = kLinkPLUFields};
const PrgTypeRow kMajorGrp{.Class = "tEcrPrgTecMajorGrp", .Name = "Major Group Name", .Code = "P3", .RecSize = 12,
                           .SendCap = 11, .RecvCap = 11, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecMajorGrpQr",
                           .MaintForm = "TfrmEcrPrgTecMajorGrp", .Fields = kNumberedNameFields, .DefaultRows = 10};
const PrgTypeRow kMediaWarng{.Class = "tEcrPrgTecMediaWarng", .Name = "Media Pickup Warning", .Code = "Q0",
                             .RecSize = 4, .SendCap = 11, .RecvCap = 11, .Caps = kSRM,
                             .PrintForm = "TFrmEcrPrgTecMediaWarngQr", .DetailForm = "TFrmEcrPrgTecMediaWarngFm",
                             .MaintForm = kGrid, .Fields = kMediaWarngFields, .DefaultRows = 10};
const PrgTypeRow kMinorGrp{.Class = "tEcrPrgTecMinorGrp", .Name = "Minor Group Name", .Code = "P4", .RecSize = 12,
                           .SendCap = 18, .RecvCap = 19, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecMinorGrpQr",
                           .MaintForm = "TfrmEcrPrgTecMinorGrp", .Fields = kNumberedNameFields, .DefaultRows = 30};
const PrgTypeRow kNegAmtLimit{.Class = "tEcrPrgTecNegAmtLimit", .Name = "Neg Amount Limit", .Code = "Q2",
                              .RecSize = 3, .SendCap = 7, .RecvCap = 7, .Caps = kSRM,
                              .PrintForm = "TFrmEcrPrgTecNegAmtLimitQr", .DetailForm = "TfrmEcrPrgTecNegAmtLimit",
                              .MaintForm = kGrid, .Fields = kNegAmtLimitFields, .DefaultRows = 6};
const PrgTypeRow kNonTaxQty{.Class = "tEcrPrgTecNonTaxQty", .Name = "Non-Taxable Amount Limit", .Code = "PN",
                            .RecSize = 2, .SendCap = 2, .RecvCap = 2, .Caps = kSRM,
                            .MaintForm = "TfrmEcrPrgTecNonTax", .Fields = kNonTaxQtyFields, .DefaultRows = 1,
                            .Key = PrgKey::Repeating};
const PrgTypeRow kPLUGrp{.Class = "tEcrPrgTecPLUGrp", .Name = "PLU Group Name", .Code = "Px", .RecSize = 16,
                         .SendCap = 13, .RecvCap = 14, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecPLUGrpQr",
                         .MaintForm = kGrid, .Fields = kPLUGrpFields, .DefaultRows = 99};
// Each model's own editor (the class chooses it by the model).
const PrgTypeRow kPrtLineItem{.Class = "tEcrPrgTecPrtLineItem", .Name = "Print Line Item Name", .Code = "PI",
                              .RecSize = 12, .SendCap = 18, .RecvCap = 19, .Caps = kSRM,
                              .PrintForm = "TFrmEcrPrgTecPrtLineItemQr", .MaintForm = "TfrmEcrPrgTecFs1450PrtLineItem",
                              .Fields = kNumberedNameFields, .DefaultRows = 100, .Make = &kPrtLineItemClass};
const PrgTypeRow kReadResetRpt{.Class = "tEcrPrgTecReadResetRpt", .Name = "Read Reset Report Name", .Code = "Q6",
                               .RecSize = 12, .SendCap = 18, .RecvCap = 19, .Caps = kSRM,
                               .PrintForm = "TFrmEcrPrgTecReadResetRptQr", .MaintForm = kGrid,
                               .Fields = kNumberedNameFields, .DefaultRows = 99};
// One-byte records, 121 per block, so each block carries 121 record bytes.
const PrgTypeRow kRptPrtItem{.Class = "tEcrPrgTecRptPrtItem", .Name = "Report Print Item", .Code = "Pw", .RecSize = 1,
                             .SendCap = 121, .RecvCap = 121, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecRptPrtItemQr",
                             .MaintForm = kGrid, .Fields = kRptPrtItemFields, .DefaultRows = 120};
const PrgTypeRow kSalesPerson{.Class = "tEcrPrgTecSalesPerson", .Name = "Salesperson", .Code = "Pp", .RecSize = 13,
                              .SendCap = 17, .RecvCap = 18, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecSalesPersonQr",
                              .DetailForm = "TfrmEcrPrgTecSalesperson", .MaintForm = kGrid,
                              .Fields = kSalesPersonFields, .DefaultRows = 99};
const PrgTypeRow kSetMenu{.Class = "tEcrPrgTecSetMenu", .Name = "Set Menu", .Code = "Q9", .RecSize = 56, .SendCap = 3,
                          .RecvCap = 4, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecSetMenuQr",
                          .DetailForm = "TfrmEcrPrgTecSetMenu", .MaintForm = kGrid, .Fields = kSetMenuFields,
                          .DefaultRows = 30};
const PrgTypeRow kSlipPrt{.Class = "tEcrPrgTecSlipPrt", .Name = "Slip Print Line Number", .Code = "QA", .RecSize = 2,
                          .SendCap = 2, .RecvCap = 2, .Caps = kSRM, .MaintForm = "TfrmEcrPrgTecSlipPrint",
                          .Fields = kSlipPrtFields, .DefaultRows = 1, .Key = PrgKey::Repeating};
const PrgTypeRow kStrComMsg{.Class = "tEcrPrgTecStrComMsg", .Name = "Store/Commercial Message", .Code = "PF",
                            .RecSize = 24, .SendCap = 7, .RecvCap = 7, .Caps = kSRM,
                            .PrintForm = "TFrmEcrPrgTecStrComMsgQr", .MaintForm = "TfrmEcrPrgTecStrComMsg",
                            .Fields = kStrComMsgFields, .DefaultRows = 7};
// Reuses kKeyStatusFields with the same one-byte records, but its SendCap is 50 where kKeyStatus
// has 51.
const PrgTypeRow kSystemOpt{.Class = "tEcrPrgTecSystemOpt", .Name = "System Options", .Code = "PB", .RecSize = 1,
                            .SendCap = 50, .RecvCap = 50, .Caps = kSRM, .PrintForm = "TFrmEcrPrgTecSystemOptQr",
                            .MaintForm = "TfrmEcrPrgTecSytemOpt", .Fields = kKeyStatusFields, .DefaultRows = 50};
// The only row in this file that sets Defaults.
const PrgTypeRow kTareWght{.Class = "tEcrPrgTecTareWght", .Name = "Tare-Unit Weight", .Code = "Pv", .RecSize = 19,
                           .SendCap = 1, .RecvCap = 1, .Caps = kSRM, .MaintForm = "TfrmEcrPrgTecTareWght",
                           .Fields = kTareWghtFields, .DefaultRows = 1, .Defaults = kTareWghtDefaults,
                           .Key = PrgKey::Repeating};
const PrgTypeRow kTermConct{.Class = "tEcrPrgTecTermConct", .Name = "Terminal Connection", .Code = "QS", .RecSize = 4,
                            .SendCap = 17, .RecvCap = 17, .Caps = kSRM, .MaintForm = "TfrmEcrPrgTecTermConct",
                            .Fields = kTermConctFields, .DefaultRows = 16};

// 38 entries: the 35 rows above plus kPercentRate, kPLUPrstPrc and kPLUSale from
// EcrPrgTecPrice.cpp. Only addresses are taken, so the array is constant-initialized and does not
// depend on when that file's rows are initialized.
const PrgTypeRow* const kTypes[] = {
    &kTec1350Default, &kCashierName, &kComboRpt,    &kCrdtCrdName,  &kCstmrFile,    &kDateTime,   &kDefault,
    &kDptPrstPrc,     &kDrwrWarng,   &kEndorsmt,    &kFinRptItem,   &kFuncKey,      &kFrCurRd1,   &kFrCurRd2,
    &kHrRange,        &kInlineTrans, &kKeyStatus,   &kLimitFunc,    &kLinkPLU,      &kMajorGrp,   &kMediaWarng,
    &kMinorGrp,       &kNegAmtLimit, &kNonTaxQty,   &kPercentRate,  &kPLUGrp,       &kPLUPrstPrc, &kPLUSale,
    &kPrtLineItem,    &kReadResetRpt, &kRptPrtItem, &kSalesPerson,  &kSetMenu,      &kSlipPrt,    &kStrComMsg,
    &kSystemOpt,      &kTareWght,    &kTermConct,
};

} // namespace

// The span views kTypes itself, so it stays valid for the whole run and keeps the array's order.
std::span<const TecPrgDesc* const> Types()
{
    return kTypes;
}

} // namespace TecGeneric

void RegisterTecPrograms()
{
    // The codecs are registered before the rows reach RegisterPrgTypes.
    TecGeneric::RegisterTecGenericCodecs();
    RegisterPrgTypes(TecGeneric::Types());
}
