/*
 * Describes the Tec register models for the model chooser and the drivers. Each model class has
 * one constant descriptor, which names the manufacturer, model and ROM, the chooser level it asks
 * for next, the driver, the exchange, and the program and report classes (by class name) that a
 * model of it holds. Each class's Desc answers that descriptor, so the model classes add no code
 * of their own here. RegisterTecModels registers the shared model stream procedures for the
 * classes. ReadTecTerminals reads which rows of the terminal-connection program have "InLine Add"
 * set, and returns a 16-byte map and a count.
 */
#include "EcrTecUnit.h"
#include "EcrExchange.h"
#include "EcrPrgUnit.h"
#include "ObjPerst.h"
#include "TableCursor.h"

namespace {

// The manufacturer's chooser level, in this order. tEcrTec1450 is in no list.
const char* const kTecModels[] = {
    "tEcrTec1350", "tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecMA1535",
    "tEcrTecFs1650", "tEcrTecMa1650", "tEcrTecFs2600", "tEcrTecSL9000",
};
// The SL9000's ROM-version level, in this order. Each entry has its own descriptor below, with the
// version in its ROM name and its own program list.
const char* const kSL9000Roms[] = {"tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28"};

// Program and report types of each model, in creation order: the order of the
// model's lists, of every program-name list and of a send of all programs.
const char* const k1350Prgs[] = {
    "tEcrPrgTec1350Cash", "tEcrPrgTec1350Clerk", "tEcrPrgTec1350DateTime", "tEcrPrgTec1350Default",
    "tEcrPrgTec1350DP", "tEcrPrgTec1350Financial", "tEcrPrgTec1350FrCur", "tEcrPrgTec1350GP",
    "tEcrPrgTec1350HrRange", "tEcrPrgTec1350Sfkc", "tEcrPrgTec1350CaTax", "tEcrPrgTec1350Other",
    "tEcrPrgTec1350PrctRate", "tEcrPrgTec1350PLU", "tEcrPrgTec1350PLUPreset", "tEcrPrgTec1350PLUPrice",
    "tEcrPrgTec1350PLUSale", "tEcrPrgTec1350PrtLine", "tEcrPrgTec1350StrComMsg", "tEcrPrgTec1350SystemOpt",
    "tEcrPrgTec1350Tax",
};
// Every 1350 report type is a 1350 class of its own; none is shared with another model's list.
const char* const k1350Rpts[] = {
    "tEcrRptTec1350Clerk", "tEcrRptTec1350Dept", "tEcrRptTec1350Financial", "tEcrRptTec1350Hourly",
    "tEcrRptTec1350Media", "tEcrRptTec1350PLU", "tEcrRptTec1350PLUByDept",
};
// Shares most of its generic tEcrPrgTec classes with the Ma1450, Fs1650 and Ma1650 lists. The
// department, Sfkc and PLU programs are Fs1450 classes.
const char* const kFs1450Prgs[] = {
    "tEcrPrgTecLimitFunc", "tEcrPrgTecCashierName", "tEcrPrgTecComboRpt", "tEcrPrgTecCrdtCrdName",
    "tEcrPrgTecDateTime", "tEcrPrgTecFs1450Dept", "tEcrPrgTecDptPrstPrc", "tEcrPrgTecDrwrWarng",
    "tEcrPrgTecEndorsmt", "tEcrPrgTecFinRptItem", "tEcrPrgTecFuncKey", "tEcrPrgTecFrCurRd1",
    "tEcrPrgTecFrCurRd2", "tEcrPrgTecHrRange", "tEcrPrgTecInlineTrans", "tEcrPrgTecKeyStatus",
    "tEcrPrgTecFs1450Sfkc", "tEcrPrgTecMajorGrp", "tEcrPrgTecMediaWarng", "tEcrPrgTecMinorGrp",
    "tEcrPrgTecNegAmtLimit", "tEcrPrgTecNonTaxQty", "tEcrPrgTecPercentRate", "tEcrPrgTecFs1450PLU",
    "tEcrPrgTecFs1450PLUChange", "tEcrPrgTecPLUGrp", "tEcrPrgTecFs1450PLUPreset", "tEcrPrgTecPLUPrstPrc",
    "tEcrPrgTecPLUSale", "tEcrPrgTecPrtLineItem", "tEcrPrgTecReadResetRpt", "tEcrPrgTecRptPrtItem",
    "tEcrPrgTecSalesPerson", "tEcrPrgTecSetMenu", "tEcrPrgTecSlipPrt", "tEcrPrgTecStrComMsg",
    "tEcrPrgTecSystemOpt",
};
// Uses the shared tEcrRptTec report types except for the cashier and financial reports, which are
// 1450 classes.
const char* const kFs1450Rpts[] = {
    "tEcrRptTecAllMedia", "tEcrRptTec1450Cashier", "tEcrRptTecCrdtCard", "tEcrRptTecDept",
    "tEcrRptTec1450Financial", "tEcrRptTecGroup", "tEcrRptTecHourly", "tEcrRptTecMedia", "tEcrRptTecPLU",
    "tEcrRptTecPLUByDept", "tEcrRptTecPluGrp", "tEcrRptTecSalesPerson",
};
// Differs from the Fs1450 list in four ways: it adds tEcrPrgTecCstmrFile and tEcrPrgTecLinkPLU, it
// uses the Ma1450 department, Sfkc and PLU classes, and it has no tEcrPrgTecSetMenu or
// tEcrPrgTecSlipPrt.
const char* const kMa1450Prgs[] = {
    "tEcrPrgTecLimitFunc", "tEcrPrgTecCashierName", "tEcrPrgTecComboRpt", "tEcrPrgTecCrdtCrdName",
    "tEcrPrgTecCstmrFile", "tEcrPrgTecDateTime", "tEcrPrgTecMa1450Dept", "tEcrPrgTecDptPrstPrc",
    "tEcrPrgTecDrwrWarng", "tEcrPrgTecEndorsmt", "tEcrPrgTecFinRptItem", "tEcrPrgTecFuncKey",
    "tEcrPrgTecFrCurRd1", "tEcrPrgTecFrCurRd2", "tEcrPrgTecHrRange", "tEcrPrgTecInlineTrans",
    "tEcrPrgTecKeyStatus", "tEcrPrgTecMa1450Sfkc", "tEcrPrgTecLinkPLU", "tEcrPrgTecMajorGrp",
    "tEcrPrgTecMediaWarng", "tEcrPrgTecMinorGrp", "tEcrPrgTecNegAmtLimit", "tEcrPrgTecNonTaxQty",
    "tEcrPrgTecPercentRate", "tEcrPrgTecMa1450PLU", "tEcrPrgTecMa1450PLUChange", "tEcrPrgTecPLUGrp",
    "tEcrPrgTecMa1450PLUPreset", "tEcrPrgTecPLUPrstPrc", "tEcrPrgTecPLUSale", "tEcrPrgTecPrtLineItem",
    "tEcrPrgTecReadResetRpt", "tEcrPrgTecRptPrtItem", "tEcrPrgTecSalesPerson", "tEcrPrgTecStrComMsg",
    "tEcrPrgTecSystemOpt",
};
// Holds the Fs1450 report types plus the customer report, with the Ma1450 cashier and financial
// classes in place of the 1450 ones.
const char* const kMa1450Rpts[] = {
    "tEcrRptTecAllMedia", "tEcrRptTecMa1450Cashier", "tEcrRptTecCrdtCard", "tEcrRptTecCustomer",
    "tEcrRptTecDept", "tEcrRptTecMa1450Financial", "tEcrRptTecGroup", "tEcrRptTecHourly", "tEcrRptTecMedia",
    "tEcrRptTecPLU", "tEcrRptTecPLUByDept", "tEcrRptTecPluGrp", "tEcrRptTecSalesPerson",
};
// Every program class here belongs to the MA 1535 alone. The list shares none with the other
// models, just as the model has a driver of its own below.
const char* const kMA1535Prgs[] = {
    "tEcrPrgTecMA1535AdMsg", "tEcrPrgTecMA1535AgeLimit", "tEcrPrgTecMA1535Cashier",
    "tEcrPrgTecMA1535ChgDiscPreset", "tEcrPrgTecMA1535CouponStatus", "tEcrPrgTecMA1535Dept",
    "tEcrPrgTecMA1535DeptGrp", "tEcrPrgTecMA1535DisplayMsg", "tEcrPrgTecMA1535EFT",
    "tEcrPrgTecMA1535EndorseMsg", "tEcrPrgTecMa1535FCXChange", "tEcrPrgTecMa1535FinRptItems",
    "tEcrPrgTecMA1535GenWtUnit", "tEcrPrgTecMa1535InStoreBarCode", "tEcrPrgTecMA1535LineFeed",
    "tEcrPrgTecMA1535LineItemMsg", "tEcrPrgTecMa1535MediaTenderKey", "tEcrPrgTecMa1535MediaTenderKey2",
    "tEcrPrgTecMA1535MgrPassCode", "tEcrPrgTecMA1535MiscOpts", "tEcrPrgTecMa1535PercentPresetRate",
    "tEcrPrgTecMa1535PLU", "tEcrPrgTecMa1535PLUChange", "tEcrPrgTecMA1535PLUCshrRpt",
    "tEcrPrgTecMA1535PLUGrp", "tEcrPrgTecMA1535PLULink", "tEcrPrgTecMA1535PLUPreset",
    "tEcrPrgTecMA1535PLUSale", "tEcrPrgTecMa1535PLUStock", "tEcrPrgTecMA1535RegNo",
    "tEcrPrgTecMA1535ReportMsg", "tEcrPrgTecMA1535RoundOpts", "tEcrPrgTecMA1535RptOpt",
    "tEcrPrgTecMA1535StoreMsg", "tEcrPrgTecMA1535skfc", "tEcrPrgTecMA1535SysOpt", "tEcrPrgTecMa1535TareTable",
};
// The cashier, department, financial and PLU reports each come twice: as a plain type and as an
// Acc type.
const char* const kMA1535Rpts[] = {
    "tEcrRptTecMa1535Cashier", "tEcrRptTecMa1535CashierAcc", "tEcrRptTecMa1535Dept",
    "tEcrRptTecMa1535DeptAcc", "tEcrRptTecMa1535Financial", "tEcrRptTecMa1535FinancialAcc",
    "tEcrRptTecMa1535Hourly", "tEcrRptTecMa1535InDrawer", "tEcrRptTecMa1535PLU", "tEcrRptTecMa1535PLUAcc",
    "tEcrRptTecMa1535PLUByGroup", "tEcrRptTecMa1535PLUClerkSales",
};
// Carries tEcrPrgTecTermConct, which ReadTecTerminals reads; so do the Ma1650 and Fs2600 lists.
// The tEcrPrgTec1650 display and error-message classes are shared with the Ma1650.
const char* const kFs1650Prgs[] = {
    "tEcrPrgTecLimitFunc", "tEcrPrgTecCashierName", "tEcrPrgTecComboRpt", "tEcrPrgTecCrdtCrdName",
    "tEcrPrgTecCstmrFile", "tEcrPrgTecDateTime", "tEcrPrgTecFs1650Dept", "tEcrPrgTec1650DsplyMsg",
    "tEcrPrgTec1650DsplyUpRow", "tEcrPrgTecDptPrstPrc", "tEcrPrgTecDrwrWarng", "tEcrPrgTecEndorsmt",
    "tEcrPrgTec1650ErrorMsg", "tEcrPrgTecFinRptItem", "tEcrPrgTecFuncKey", "tEcrPrgTecFrCurRd1",
    "tEcrPrgTecFrCurRd2", "tEcrPrgTecHrRange", "tEcrPrgTecInlineTrans", "tEcrPrgTecKeyStatus",
    "tEcrPrgTecFs1650Sfkc", "tEcrPrgTecMajorGrp", "tEcrPrgTecMediaWarng", "tEcrPrgTecMinorGrp",
    "tEcrPrgTecNegAmtLimit", "tEcrPrgTecNonTaxQty", "tEcrPrgTecPercentRate", "tEcrPrgTecFs1650PLU",
    "tEcrPrgTecFs1650PLUChange", "tEcrPrgTecPLUGrp", "tEcrPrgTecFs1650PLUPreset", "tEcrPrgTecPLUPrstPrc",
    "tEcrPrgTecPLUSale", "tEcrPrgTecPrtLineItem", "tEcrPrgTecReadResetRpt", "tEcrPrgTecFs1650RKP",
    "tEcrPrgTecRptPrtItem", "tEcrPrgTecSalesPerson", "tEcrPrgTecSetMenu", "tEcrPrgTecSlipPrt",
    "tEcrPrgTecStrComMsg", "tEcrPrgTecSystemOpt", "tEcrPrgTecTareWght", "tEcrPrgTecTermConct",
};
// Uses only the generic tEcrRptTec classes, including the generic cashier and financial types
// where the 1450 and Ma1650 lists use model classes.
const char* const kFs1650Rpts[] = {
    "tEcrRptTecAllMedia", "tEcrRptTecCashier", "tEcrRptTecCrdtCard", "tEcrRptTecCustomer", "tEcrRptTecDept",
    "tEcrRptTecFinancial", "tEcrRptTecGroup", "tEcrRptTecHourly", "tEcrRptTecMedia", "tEcrRptTecPLU",
    "tEcrRptTecPLUByDept", "tEcrRptTecPluGrp", "tEcrRptTecSalesPerson",
};
// Also carries tEcrPrgTecTermConct. It is the only list here that has tEcrPrgTecMa1650NonTaxQty in
// place of the shared tEcrPrgTecNonTaxQty.
const char* const kMa1650Prgs[] = {
    "tEcrPrgTecMa1650AgeLimit", "tEcrPrgTecLimitFunc", "tEcrPrgTecMa1650BarcdFlag", "tEcrPrgTecCashierName",
    "tEcrPrgTecComboRpt", "tEcrPrgTecMa1650ComtMsg", "tEcrPrgTecCrdtCrdName", "tEcrPrgTecCstmrFile",
    "tEcrPrgTecDateTime", "tEcrPrgTecMa1650Dept", "tEcrPrgTec1650DsplyMsg", "tEcrPrgTec1650DsplyUpRow",
    "tEcrPrgTecDptPrstPrc", "tEcrPrgTecDrwrWarng", "tEcrPrgTecEndorsmt", "tEcrPrgTec1650ErrorMsg",
    "tEcrPrgTecFinRptItem", "tEcrPrgTecFuncKey", "tEcrPrgTecFrCurRd1", "tEcrPrgTecFrCurRd2",
    "tEcrPrgTecHrRange", "tEcrPrgTecInlineTrans", "tEcrPrgTecKeyStatus", "tEcrPrgTecMa1650Sfkc",
    "tEcrPrgTecLinkPLU", "tEcrPrgTecMajorGrp", "tEcrPrgTecMediaWarng", "tEcrPrgTecMinorGrp",
    "tEcrPrgTecNegAmtLimit", "tEcrPrgTecMa1650NegCrdChk", "tEcrPrgTecMa1650NonTaxQty",
    "tEcrPrgTecPercentRate", "tEcrPrgTecMa1650PLU", "tEcrPrgTecMa1650PLUChange", "tEcrPrgTecPLUGrp",
    "tEcrPrgTecMa1650PLUPreset", "tEcrPrgTecPLUPrstPrc", "tEcrPrgTecPLUSale", "tEcrPrgTecMa1650PluUnitPrc",
    "tEcrPrgTecPrtLineItem", "tEcrPrgTecMa1650RamAlloc", "tEcrPrgTecReadResetRpt", "tEcrPrgTecRptPrtItem",
    "tEcrPrgTecSalesPerson", "tEcrPrgTecStrComMsg", "tEcrPrgTecSystemOpt", "tEcrPrgTecTareWght",
    "tEcrPrgTecTermConct",
};
// Like the Fs1650 list, but with Ma1650 classes for the cashier, financial, PLU and
// PLU-by-department reports.
const char* const kMa1650Rpts[] = {
    "tEcrRptTecAllMedia", "tEcrRptTecMa1650Cashier", "tEcrRptTecCrdtCard", "tEcrRptTecCustomer",
    "tEcrRptTecDept", "tEcrRptTecMa1650Financial", "tEcrRptTecGroup", "tEcrRptTecHourly", "tEcrRptTecMedia",
    "tEcrRptTecMA1650PLU", "tEcrRptTecMA1650PLUByDept", "tEcrRptTecPluGrp", "tEcrRptTecSalesPerson",
};
// Mostly Fs2600 classes. Only tEcrPrgTecComboRpt, DateTime, FrCurRd1, FrCurRd2, InlineTrans,
// SlipPrt, TareWght and TermConct are shared with other models.
const char* const kFs2600Prgs[] = {
    "tEcrPrgTecFs2600LimitFunc", "tEcrPrgTecFs2600CaTaxGrat", "tEcrPrgTecFs2600CashierName",
    "tEcrPrgTecComboRpt", "tEcrPrgTecFs2600Combo", "tEcrPrgTecFs2600CrdtCrdName", "tEcrPrgTecFs2600Cstmr",
    "tEcrPrgTecDateTime", "tEcrPrgTecFs2600DayPrt", "tEcrPrgTecFs2600Dept", "tEcrPrgTecFs2600DiscLmt",
    "tEcrPrgTecFs2600DrwrWarng", "tEcrPrgTecFs2600DsplyMsg", "tEcrPrgTecFs2600DsplyUpRow",
    "tEcrPrgTecFs2600Emply", "tEcrPrgTecFs2600ErrorMsg", "tEcrPrgTecFs2600FinRptItem",
    "tEcrPrgTecFs2600FuncKey", "tEcrPrgTecFrCurRd1", "tEcrPrgTecFrCurRd2", "tEcrPrgTecFs2600GuideMsg",
    "tEcrPrgTecFs2600HrRange", "tEcrPrgTecInlineTrans", "tEcrPrgTecFs2600InvComMsg",
    "tEcrPrgTecFs2600JobCdWrkTm", "tEcrPrgTecFs2600KeyStatus", "tEcrPrgTecFs2600MajorGrp",
    "tEcrPrgTecFs2600MediaWarng", "tEcrPrgTecFs2600Menu", "tEcrPrgTecFs2600MinorGrp",
    "tEcrPrgTecFs2600PercentRate", "tEcrPrgTecFs2600PLU", "tEcrPrgTecFs2600PLUChange",
    "tEcrPrgTecFs2600PLUGrp", "tEcrPrgTecFs2600PLUKey", "tEcrPrgTecFs2600PLUPrstPrc",
    "tEcrPrgTecFs2600PLUSale", "tEcrPrgTecFs2600PluStock", "tEcrPrgTecFs2600PrtLineItem",
    "tEcrPrgTecFs2600RcptPrtLogo", "tEcrPrgTecFs2600ReadResetRpt", "tEcrPrgTecFs2600RKP",
    "tEcrPrgTecFs2600RptPrtItem", "tEcrPrgTecFs2600SetMenu", "tEcrPrgTecFs2600Sfkc", "tEcrPrgTecSlipPrt",
    "tEcrPrgTecFs2600StrComMsg", "tEcrPrgTecFs2600SystemOpt", "tEcrPrgTecTareWght", "tEcrPrgTecFs2600TendUp",
    "tEcrPrgTecTermConct",
};
// Shares only tEcrRptTecGroup and tEcrRptTecHourly with the other lists. The order is the creation
// order and is not alphabetical, so a type added here lands exactly where it is placed.
const char* const kFs2600Rpts[] = {
    "tEcrRptTecFs2600AllMedia", "tEcrRptTecFs2600CrdtCard", "tEcrRptTecFs2600Customer",
    "tEcrRptTecFs2600Dept", "tEcrRptTecGroup", "tEcrRptTecHourly", "tEcrRptTecFs2600PLU",
    "tEcrRptTecFs2600PLUByDept", "tEcrRptTecFs2600PluGrp", "tEcrRptTecFs2600Cashier",
    "tEcrRptTecFs2600ComboDtl", "tEcrRptTecFs2600DayPart", "tEcrRptTecFs2600ClkDaily",
    "tEcrRptTecFs2600ClkPrdc", "tEcrRptTecFs2600ClkWkly", "tEcrRptTecFs2600Financial",
    "tEcrRptTecFs2600Media",
};
// V10 lists tEcrPrgTecSL9000PLU and its change program before the delete programs. V23 and V28 put
// their own PLU classes after PLUSale, so a send of all programs reaches the PLU programs at a
// different point in each ROM version.
const char* const kSL9000V10Prgs[] = {
    "tEcrPrgTecSL9000DateTime", "tEcrPrgTecSL9000Ingredient", "tEcrPrgTecSL9000NumOfPLU",
    "tEcrPrgTecSL9000Nutrition", "tEcrPrgTecSL9000PLU", "tEcrPrgTecSL9000PLUChange",
    "tEcrPrgTecSL9000PLUDeleteAll", "tEcrPrgTecSL9000PLUDeleteIndiv", "tEcrPrgTecSL9000PLUSale",
    "tEcrPrgTecSL9000SpeedKey", "tEcrPrgTecSL9000Vendor",
};
// The reports are the same for all three ROM versions.
const char* const kSL9000Rpts[] = {
    "tEcrRptTecSL9000Hourly", "tEcrRptTecSL9000MkDown", "tEcrRptTecSL9000PLU", "tEcrRptTecSL9000Rewrap",
    "tEcrRptTecSL9000Vendor",
};
// The V10 programs with the V23 PLU and PLU-change classes, placed after tEcrPrgTecSL9000PLUSale.
const char* const kSL9000V23Prgs[] = {
    "tEcrPrgTecSL9000DateTime", "tEcrPrgTecSL9000Ingredient", "tEcrPrgTecSL9000NumOfPLU",
    "tEcrPrgTecSL9000Nutrition", "tEcrPrgTecSL9000PLUDeleteAll", "tEcrPrgTecSL9000PLUDeleteIndiv",
    "tEcrPrgTecSL9000PLUSale", "tEcrPrgTecSL9000PLUV23", "tEcrPrgTecSL9000PLUV23Change",
    "tEcrPrgTecSL9000SpeedKey", "tEcrPrgTecSL9000Vendor",
};
// The same as V23 except for the two PLU classes, which are the V28 ones.
const char* const kSL9000V28Prgs[] = {
    "tEcrPrgTecSL9000DateTime", "tEcrPrgTecSL9000Ingredient", "tEcrPrgTecSL9000NumOfPLU",
    "tEcrPrgTecSL9000Nutrition", "tEcrPrgTecSL9000PLUDeleteAll", "tEcrPrgTecSL9000PLUDeleteIndiv",
    "tEcrPrgTecSL9000PLUSale", "tEcrPrgTecSL9000PLUV28", "tEcrPrgTecSL9000PLUV28Change",
    "tEcrPrgTecSL9000SpeedKey", "tEcrPrgTecSL9000Vendor",
};

// The manufacturer name shared by every descriptor in this file.
constexpr const char* kTec = "Tec";
// The ROM name of every descriptor except the three SL9000 ROM versions, which carry "1.0", "2.3"
// and "2.8".
constexpr const char* kNoRom = "ROM UNDEFINED";
// The level of a descriptor that needs no further choice. Each descriptor using it carries program
// and report lists; the three that name ChooseModel or ChooseRomVersion carry none.
constexpr int kItself = -1;

// Manufacturer, model and ROM names; the level GetModel asks for; driver;
// next chooser level; program and report types. The MA 1535 keeps the
// manufacturer's level list, and each ROM version the scale's, as the classes
// they derive from; no chooser asks them for it.
const TEcrModelDesc kTecDesc{kTec, "Model Undefined", kNoRom, ChooseModel, EcrDriver::Tec, kTecModels, {}, {}, &TecExchange::Tec};
const TEcrModelDesc k1350Desc{kTec, "1350", kNoRom, kItself, EcrDriver::Tec, {}, k1350Prgs, k1350Rpts, &TecExchange::T1350};
// Names ChooseRomVersion but carries no level, program or report list; its class is in no chooser
// list and is not registered in RegisterTecModels.
const TEcrModelDesc k1450Desc{kTec, "1450", kNoRom, ChooseRomVersion, EcrDriver::Tec, {}, {}, {}, &TecExchange::T1450};
const TEcrModelDesc kFs1450Desc{kTec, "Fs1450", kNoRom, kItself, EcrDriver::Tec, {}, kFs1450Prgs, kFs1450Rpts, &TecExchange::Fs1450};
const TEcrModelDesc kMa1450Desc{kTec, "Ma1450", kNoRom, kItself, EcrDriver::Tec, {}, kMa1450Prgs, kMa1450Rpts, &TecExchange::Ma1450};
// The MA 1535 and the SL9000 descriptors are the only ones with a driver other than
// EcrDriver::Tec.
const TEcrModelDesc kMA1535Desc{
    kTec, "Ma1535", kNoRom, kItself, EcrDriver::TecMa1535, kTecModels, kMA1535Prgs, kMA1535Rpts, &TecExchange::Ma1535};
const TEcrModelDesc kFs1650Desc{kTec, "Fs1650", kNoRom, kItself, EcrDriver::Tec, {}, kFs1650Prgs, kFs1650Rpts, &TecExchange::Fs1650};
const TEcrModelDesc kMa1650Desc{kTec, "Ma1650", kNoRom, kItself, EcrDriver::Tec, {}, kMa1650Prgs, kMa1650Rpts, &TecExchange::Ma1650};
const TEcrModelDesc kFs2600Desc{kTec, "Fs2600", kNoRom, kItself, EcrDriver::Tec, {}, kFs2600Prgs, kFs2600Rpts, &TecExchange::Fs2600};
// The scale level: asks for the ROM version from kSL9000Roms and carries no programs or reports
// itself.
const TEcrModelDesc kSL9000Desc{
    kTec, "SL9000", kNoRom, ChooseRomVersion, EcrDriver::TecSL9000, kSL9000Roms, {}, {}, &TecExchange::SL9000};
// V10 uses the scale's own exchange, TecExchange::SL9000, while V23 and V28 each have one of their
// own. All three share kSL9000Rpts.
const TEcrModelDesc kSL9000V10Desc{
    kTec, "SL9000", "1.0", kItself, EcrDriver::TecSL9000, kSL9000Roms, kSL9000V10Prgs, kSL9000Rpts, &TecExchange::SL9000};
const TEcrModelDesc kSL9000V23Desc{
    kTec, "SL9000", "2.3", kItself, EcrDriver::TecSL9000, kSL9000Roms, kSL9000V23Prgs, kSL9000Rpts, &TecExchange::SL9000V23};
const TEcrModelDesc kSL9000V28Desc{
    kTec, "SL9000", "2.8", kItself, EcrDriver::TecSL9000, kSL9000Roms, kSL9000V28Prgs, kSL9000Rpts, &TecExchange::SL9000V28};

} // namespace

// Each Desc answers a namespace-scope constant, so the reference it returns stays valid for the
// whole run.
const TEcrModelDesc& tEcrTec::Desc() const { return kTecDesc; }
const TEcrModelDesc& tEcrTec1350::Desc() const { return k1350Desc; }
const TEcrModelDesc& tEcrTec1450::Desc() const { return k1450Desc; }
const TEcrModelDesc& tEcrTecFs1450::Desc() const { return kFs1450Desc; }
const TEcrModelDesc& tEcrTecMa1450::Desc() const { return kMa1450Desc; }
const TEcrModelDesc& tEcrTecMA1535::Desc() const { return kMA1535Desc; }
const TEcrModelDesc& tEcrTecFs1650::Desc() const { return kFs1650Desc; }
const TEcrModelDesc& tEcrTecMa1650::Desc() const { return kMa1650Desc; }
const TEcrModelDesc& tEcrTecFs2600::Desc() const { return kFs2600Desc; }
const TEcrModelDesc& tEcrTecSL9000::Desc() const { return kSL9000Desc; }
const TEcrModelDesc& tEcrTecSL9000V10::Desc() const { return kSL9000V10Desc; }
const TEcrModelDesc& tEcrTecSL9000V23::Desc() const { return kSL9000V23Desc; }
const TEcrModelDesc& tEcrTecSL9000V28::Desc() const { return kSL9000V28Desc; }

// Gives twelve of the thirteen model classes here the shared model stream procedures ReadEcr and
// WriteEcr. tEcrTec1450 is the one not registered.
void RegisterTecModels()
{
    RegisterStreamable<tEcrTec>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTec1350>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecFs1450>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecMa1450>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecMA1535>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecFs1650>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecMa1650>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecFs2600>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecSL9000>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecSL9000V10>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecSL9000V23>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrTecSL9000V28>({ReadEcr}, {WriteEcr});
}

// Builds a 16-byte map with '@' at each set position, plus InLine, the count of set rows after the
// first. Example: with "InLine Add" nonzero in rows 2 and 5, the map starts '@','@',0,0,'@' and
// InLine is 2.
TecTerminals ReadTecTerminals(const tEcr* model)
{
    // All bytes start at zero and the count at 0. This default, with byte 0 set, is what a null
    // model, any other model, or a model without the program gets back.
    TecTerminals t{QByteArray(16, '\0'), 0};
    // Byte 0 is '@' on every return, whatever the table holds, and is never counted in InLine.
    t.Map[0] = '@';
    if (!model)
        return t;
    const QString name = model->ModelName();
    // Only these three models' program lists carry tEcrPrgTecTermConct, so the lookup is skipped
    // for every other model.
    if (name != QLatin1String("Fs2600") && name != QLatin1String("Fs1650") && name != QLatin1String("Ma1650"))
        return t;
    // The model's program object with that class name, or null when the model holds none.
    tEcrPrg* terms = tEcr::FindPrgByClass(model, QStringLiteral("tEcrPrgTecTermConct"));
    if (!terms)
        return t;
    TableCursor& table = terms->OpenPrgTable();
    // row counts table rows from 1 and advances with Next, so the flag in row n goes to byte n-1.
    int row = 1;
    // At most 16 rows are read and later rows are ignored, which keeps every index inside the
    // 16-byte map.
    for (table.First(); !table.Eof() && row <= 16; table.Next(), ++row) {
        // Row 1 is skipped because its byte is already '@'. InLine therefore ranges from 0 to 15.
        if (row >= 2 && table.FieldByName(QStringLiteral("InLine Add")).AsInteger() != 0) {
            t.Map[row - 1] = '@';
            ++t.InLine;
        }
    }
    // The program table is closed again before returning; the result holds only copied values.
    table.Close();
    return t;
}
