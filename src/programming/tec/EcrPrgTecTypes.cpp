#include "EcrPrgTecTypes.h"

namespace TecGeneric {

using namespace TecLayout;

namespace {

constexpr tEcrPrgCapSet kSRM = EcrPrgSend | EcrPrgReceive | EcrPrgMaint;
constexpr tEcrPrgCapSet kM = EcrPrgMaint;
constexpr tEcrPrgCapSet kSN = EcrPrgSend | EcrPrgNotSendAll;
constexpr tEcrPrgCapSet kSMN = EcrPrgSend | EcrPrgMaint | EcrPrgNotSendAll;
constexpr const char* kGrid = "TFrmEcrPrgMntGrd";

const TecPrgField kDefaultFields[] = {Position()};
const TecPrgField k1350DefaultFields[] = {Position(), Text("Message", 0, 24)};

// Class, PrgName, code, record bytes, records per block sent / received,
// capabilities, print / detail / maintenance form, fields.
const TecPrgDesc kTec1350Default{"tEcrPrgTec1350Default", "Opening Communications", "#", 24, 7, 7, 0,
                                 nullptr, nullptr, kGrid, k1350DefaultFields};
const TecPrgDesc kCashierName{"tEcrPrgTecCashierName", "Cashier", "PD", 18, 12, 12, kSRM,
                              "TFrmEcrPrgTecCashierNameQr", "TfrmEcrPrgTecCashier", kGrid};
const TecPrgDesc kComboRpt{"tEcrPrgTecComboRpt", "Combination Report", "Po", 5, 3, 3, kSRM,
                           "TFrmEcrPrgTecComboRptQr", nullptr, "TfrmEcrPrgTecComboRpt"};
const TecPrgDesc kCrdtCrdName{"tEcrPrgTecCrdtCrdName", "Credit Card Name", "Pq", 12, 12, 12, kSRM,
                              "TFrmEcrPrgTecCrdtCrdNameQr", nullptr, kGrid};
const TecPrgDesc kCstmrFile{"tEcrPrgTecCstmrFile", "Customer", "PW", 28, 7, 8, kSRM,
                            "TFrmEcrPrgTecCstmrFileQr", "TfrmEcrPrgTecCstmrFile", kGrid};
const TecPrgDesc kDateTime{"tEcrPrgTecDateTime", "Date/Time", "P0", 10, 1, 1, kSRM,
                           nullptr, nullptr, "TfrmEcrPrgTecDateTime"};
const TecPrgDesc kDefault{"tEcrPrgTecDefault", "Opening Communications", "P0", 10, 1, 1, 0,
                          nullptr, nullptr, kGrid, kDefaultFields};
const TecPrgDesc kDptPrstPrc{"tEcrPrgTecDptPrstPrc", "Dept Preset Price Change", "QU", 5, 43, 43, kSMN,
                             nullptr, nullptr, "TfrmEcrPrgTecDptPrstPrc"};
const TecPrgDesc kDrwrWarng{"tEcrPrgTecDrwrWarng", "Drawer Warning Time", "Q5", 1, 2, 2, kSRM,
                            nullptr, nullptr, "TfrmEcrPrgTecDrwrWrn", {}, 0, false};
const TecPrgDesc kEndorsmt{"tEcrPrgTecEndorsmt", "Endorsement", "Pr", 91, 2, 2, kSRM,
                           "TFrmEcrPrgTecEndorsmtQr", nullptr, kGrid};
const TecPrgDesc kFinRptItem{"tEcrPrgTecFinRptItem", "Financial Report Item", "PJ", 12, 18, 19, kSRM,
                             "TFrmEcrPrgTecFinRptItemQr", nullptr, "TfrmEcrPrgTecFinRptItem"};
const TecPrgDesc kFuncKey{"tEcrPrgTecFuncKey", "Function Key", "Q1", 10, 11, 11, kSRM,
                          "TFrmEcrPrgTecFuncKeyQr", nullptr, kGrid};
const TecPrgDesc kFrCurRd1{"tEcrPrgTecFrCurRd1", "Foreign Currency Rounding 1", "QC", 20, 6, 6, kSRM,
                           "TFrmEcrPrgTecFrCurRd1Qr", "TfrmEcrPrgTecFrCurRd1", kGrid};
const TecPrgDesc kFrCurRd2{"tEcrPrgTecFrCurRd2", "Foreign Currency Rounding 2", "QD", 20, 6, 6, kSRM,
                           "TFrmEcrPrgTecFrCurRd2Qr", "TfrmEcrPrgTecFrCurRd2", kGrid};
const TecPrgDesc kHrRange{"tEcrPrgTecHrRange", "Hourly Range", "PE", 2, 25, 25, kSRM,
                          "TFrmEcrPrgTecHrRangeQr", nullptr, "TfrmEcrPrgTecHrRange"};
const TecPrgDesc kInlineTrans{"tEcrPrgTecInlineTrans", "Inline Transmission", "PQ", 2, 8, 8, 0,
                              nullptr, nullptr, kGrid};
const TecPrgDesc kKeyStatus{"tEcrPrgTecKeyStatus", "Key Status", "Ps", 1, 51, 51, kSRM,
                            "TFrmEcrPrgTecKeyStatusQr", nullptr, kGrid};
const TecPrgDesc kLimitFunc{"tEcrPrgTecLimitFunc", "Amount Limit for Function Key ", "Pk", 42, 2, 2, kSRM,
                            nullptr, nullptr, "TfrmEcrPrgTecLimitFunc"};
const TecPrgDesc kLinkPLU{"tEcrPrgTecLinkPLU", "Link-PLU", "Pu", 7, 31, 33, kSRM,
                          "TFrmEcrPrgTecLinkPLUQr", nullptr, kGrid};
const TecPrgDesc kMajorGrp{"tEcrPrgTecMajorGrp", "Major Group Name", "P3", 12, 11, 11, kSRM,
                           "TFrmEcrPrgTecMajorGrpQr", nullptr, "TfrmEcrPrgTecMajorGrp"};
const TecPrgDesc kMediaWarng{"tEcrPrgTecMediaWarng", "Media Pickup Warning", "Q0", 4, 11, 11, kSRM,
                             "TFrmEcrPrgTecMediaWarngQr", "TFrmEcrPrgTecMediaWarngFm", kGrid};
const TecPrgDesc kMinorGrp{"tEcrPrgTecMinorGrp", "Minor Group Name", "P4", 12, 18, 19, kSRM,
                           "TFrmEcrPrgTecMinorGrpQr", nullptr, "TfrmEcrPrgTecMinorGrp"};
const TecPrgDesc kNegAmtLimit{"tEcrPrgTecNegAmtLimit", "Neg Amount Limit", "Q2", 3, 7, 7, kSRM,
                              "TFrmEcrPrgTecNegAmtLimitQr", "TfrmEcrPrgTecNegAmtLimit", kGrid};
const TecPrgDesc kNonTaxQty{"tEcrPrgTecNonTaxQty", "Non-Taxable Amount Limit", "PN", 2, 2, 2, kSRM,
                            nullptr, nullptr, "TfrmEcrPrgTecNonTax"};
// Its records are 81 bytes, or 2 (the layout alternates between the two).
const TecPrgDesc kPercentRate{"tEcrPrgTecPercentRate", "Percent/SI/Exchange Rate & Tax Table", "QX", 81, 100,
                              100, kSRM, nullptr, nullptr, "TfrmEcrPrgTecPercentRate"};
const TecPrgDesc kPLUGrp{"tEcrPrgTecPLUGrp", "PLU Group Name", "Px", 16, 13, 14, kSRM,
                         "TFrmEcrPrgTecPLUGrpQr", nullptr, kGrid};
const TecPrgDesc kPLUPrstPrc{"tEcrPrgTecPLUPrstPrc", "PLU Price Change", "Pg", 12, 18, 18, kSN};
// Never transferred: no code, no records.
const TecPrgDesc kPLUSale{"tEcrPrgTecPLUSale", "PLU Sale", "", 0, 0, 0, kM,
                          "TFrmEcrPrgTecPLUSaleQr", "TfrmEcrPrgTecPLUSale", kGrid};
// Its maintenance screen is chosen by the owning model (with its layout).
const TecPrgDesc kPrtLineItem{"tEcrPrgTecPrtLineItem", "Print Line Item Name", "PI", 12, 18, 19, kSRM,
                              "TFrmEcrPrgTecPrtLineItemQr", nullptr, nullptr};
const TecPrgDesc kReadResetRpt{"tEcrPrgTecReadResetRpt", "Read Reset Report Name", "Q6", 12, 18, 19, kSRM,
                               "TFrmEcrPrgTecReadResetRptQr", nullptr, kGrid};
const TecPrgDesc kRptPrtItem{"tEcrPrgTecRptPrtItem", "Report Print Item", "Pw", 1, 121, 121, kSRM,
                             "TFrmEcrPrgTecRptPrtItemQr", nullptr, kGrid};
const TecPrgDesc kSalesPerson{"tEcrPrgTecSalesPerson", "Salesperson", "Pp", 13, 17, 18, kSRM,
                              "TFrmEcrPrgTecSalesPersonQr", "TfrmEcrPrgTecSalesperson", kGrid};
const TecPrgDesc kSetMenu{"tEcrPrgTecSetMenu", "Set Menu", "Q9", 56, 3, 4, kSRM,
                          "TFrmEcrPrgTecSetMenuQr", "TfrmEcrPrgTecSetMenu", kGrid};
const TecPrgDesc kSlipPrt{"tEcrPrgTecSlipPrt", "Slip Print Line Number", "QA", 2, 2, 2, kSRM,
                          nullptr, nullptr, "TfrmEcrPrgTecSlipPrint"};
const TecPrgDesc kStrComMsg{"tEcrPrgTecStrComMsg", "Store/Commercial Message", "PF", 24, 7, 7, kSRM,
                            "TFrmEcrPrgTecStrComMsgQr", nullptr, "TfrmEcrPrgTecStrComMsg"};
const TecPrgDesc kSystemOpt{"tEcrPrgTecSystemOpt", "System Options", "PB", 1, 50, 50, kSRM,
                            "TFrmEcrPrgTecSystemOptQr", nullptr, "TfrmEcrPrgTecSytemOpt"};
const TecPrgDesc kTareWght{"tEcrPrgTecTareWght", "Tare-Unit Weight", "Pv", 19, 1, 1, kSRM,
                           nullptr, nullptr, "TfrmEcrPrgTecTareWght"};
const TecPrgDesc kTermConct{"tEcrPrgTecTermConct", "Terminal Connection", "QS", 4, 17, 17, kSRM,
                            nullptr, nullptr, "TfrmEcrPrgTecTermConct"};

const TecPrgDesc* const kTypes[] = {
    &kTec1350Default, &kCashierName, &kComboRpt,    &kCrdtCrdName,  &kCstmrFile,    &kDateTime,   &kDefault,
    &kDptPrstPrc,     &kDrwrWarng,   &kEndorsmt,    &kFinRptItem,   &kFuncKey,      &kFrCurRd1,   &kFrCurRd2,
    &kHrRange,        &kInlineTrans, &kKeyStatus,   &kLimitFunc,    &kLinkPLU,      &kMajorGrp,   &kMediaWarng,
    &kMinorGrp,       &kNegAmtLimit, &kNonTaxQty,   &kPercentRate,  &kPLUGrp,       &kPLUPrstPrc, &kPLUSale,
    &kPrtLineItem,    &kReadResetRpt, &kRptPrtItem, &kSalesPerson,  &kSetMenu,      &kSlipPrt,    &kStrComMsg,
    &kSystemOpt,      &kTareWght,    &kTermConct,
};

} // namespace

std::span<const TecPrgDesc* const> Types()
{
    return kTypes;
}

tEcrPrgTec1350Default::tEcrPrgTec1350Default() : tEcrPrgTecDescribed(kTec1350Default) {}

void tEcrPrgTec1350Default::TakeRecvBlock(TableCursor& table, TEcrBlockBuf& buf)
{
    if (BlockNo < FirstDataBlk() || BlockNo > LastDataBlk())
        return;
    StartRecvBlock();
    // Every block of the 1350 has the same 25-byte header: 2 bytes less than
    // the framing RecsInThisBlock takes off.
    const int n = RecsInThisBlock(BlockLen - 2 - BlkExtraBytes(), PrgRecSize(), MaxRecsInBlk(PrgDirection::Receive));
    AppendRecords(table, buf, n, HeaderLen + RecOffset());
}

} // namespace TecGeneric

void RegisterTecPrograms()
{
    RegisterTecPrgClass<TecGeneric::tEcrPrgTec1350Default>(TecGeneric::kTec1350Default);
    RegisterTecPrgTypes(TecGeneric::Types());
}
