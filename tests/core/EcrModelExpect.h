/*
 * Holds a reference table of register model classes, one ExpectedModel row per class.
 * ExpectedModels builds the table once and hands out the same vector by const reference, so a test
 * can walk it row by row. The rows form a tree: the root lists the Tec family row, which lists its
 * eight models, and the SL9000 row lists its three ROM versions.
 */
#pragma once
// Every register model class as its manufacturer, model and ROM names, driver,
// next chooser level, and program and report types in creation order, with
// the sizes of its four program-name lists (send, send all, receive, maintain).

#include <QStringList>
#include <vector>

// A plain aggregate filled by brace initialisation in member order, so each row's values must
// follow the order in which the members are declared.
struct ExpectedModel {
    // Each of the 13 rows has a different Class.
    const char* Class;
    // Only the root row keeps the undefined placeholder; every other row has Tec.
    const char* MfgName;
    // The root and Tec family rows keep the undefined placeholder, and the three SL9000 version
    // rows share SL9000 with their parent.
    const char* ModelName;
    // Only the three SL9000 version rows set a ROM, to 1.0, 2.3 and 2.8; all the others keep ROM
    // UNDEFINED.
    const char* RomName;
    // Besides the empty root, most rows use TdmCommTec. MA1535 uses TdmCommTecMa1535, and the
    // SL9000 row and its versions use TdmCommTecSL9000.
    const char* Driver; // driver data module class; empty: none
    // The root lists only tEcrTec, which lists the eight Tec models. MA1535 repeats those same
    // eight, itself included. The SL9000 row and each of its three versions list those three
    // versions, so each version names itself, and the remaining models leave this empty.
    QStringList SubModels;
    // The order is not alphabetical, since CaTax follows Sfkc in the 1350 row, so rows must keep
    // the order as listed. Only the chooser rows tEcr, tEcrTec and tEcrTecSL9000 have no programs.
    // Types without a model prefix, such as tEcrPrgTecDateTime, appear in several models.
    QStringList Prgs;
    // Report counts range from 5 in each SL9000 version to 17 for Fs2600, and every row without
    // programs has no reports either.
    QStringList Rpts;
    // These are sizes of the four lists, not their contents. They are all zero exactly where Prgs
    // is empty, and in every other row each is smaller than the number of program types, for
    // example 18, 17, 16 and 18 against 21 types for the 1350. SendAll never exceeds Send, and
    // Save never exceeds Maint.
    int Send, SendAll, Save, Maint;
};

// Inline so several test files can include the header without duplicate definitions. The
// function-local static is built on the first call, and C++11 guarantees that this happens once
// even under concurrent first calls.
inline const std::vector<ExpectedModel>& ExpectedModels()
{
    // Parents come before children: the root, the Tec family, the eight models in the order
    // tEcrTec lists them, then the three SL9000 versions after their parent. The versions differ
    // in ROM name and in their PLU program pair, but share the same five reports and the counts 9,
    // 6, 5 and 8. Fs1450 and Ma1450 each list 37 program types with the counts 34, 31, 31 and 33.
    static const std::vector<ExpectedModel> models = {
        {"tEcr", "Manufacturer Undefined", "Model Undefined", "ROM UNDEFINED", "",
         {
             "tEcrTec",
         },
         {},
         {},
         0, 0, 0, 0},
        {"tEcrTec", "Tec", "Model Undefined", "ROM UNDEFINED", "TdmCommTec",
         {
             "tEcrTec1350", "tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecMA1535", "tEcrTecFs1650",
             "tEcrTecMa1650", "tEcrTecFs2600", "tEcrTecSL9000",
         },
         {},
         {},
         0, 0, 0, 0},
        {"tEcrTec1350", "Tec", "1350", "ROM UNDEFINED", "TdmCommTec",
         {},
         {
             "tEcrPrgTec1350Cash", "tEcrPrgTec1350Clerk", "tEcrPrgTec1350DateTime", "tEcrPrgTec1350Default",
             "tEcrPrgTec1350DP", "tEcrPrgTec1350Financial", "tEcrPrgTec1350FrCur", "tEcrPrgTec1350GP",
             "tEcrPrgTec1350HrRange", "tEcrPrgTec1350Sfkc", "tEcrPrgTec1350CaTax", "tEcrPrgTec1350Other",
             "tEcrPrgTec1350PrctRate", "tEcrPrgTec1350PLU", "tEcrPrgTec1350PLUPreset",
             "tEcrPrgTec1350PLUPrice", "tEcrPrgTec1350PLUSale", "tEcrPrgTec1350PrtLine",
             "tEcrPrgTec1350StrComMsg", "tEcrPrgTec1350SystemOpt", "tEcrPrgTec1350Tax",
         },
         {
             "tEcrRptTec1350Clerk", "tEcrRptTec1350Dept", "tEcrRptTec1350Financial", "tEcrRptTec1350Hourly",
             "tEcrRptTec1350Media", "tEcrRptTec1350PLU", "tEcrRptTec1350PLUByDept",
         },
         18, 17, 16, 18},
        {"tEcrTecFs1450", "Tec", "Fs1450", "ROM UNDEFINED", "TdmCommTec",
         {},
         {
             "tEcrPrgTecLimitFunc", "tEcrPrgTecCashierName", "tEcrPrgTecComboRpt", "tEcrPrgTecCrdtCrdName",
             "tEcrPrgTecDateTime", "tEcrPrgTecFs1450Dept", "tEcrPrgTecDptPrstPrc", "tEcrPrgTecDrwrWarng",
             "tEcrPrgTecEndorsmt", "tEcrPrgTecFinRptItem", "tEcrPrgTecFuncKey", "tEcrPrgTecFrCurRd1",
             "tEcrPrgTecFrCurRd2", "tEcrPrgTecHrRange", "tEcrPrgTecInlineTrans", "tEcrPrgTecKeyStatus",
             "tEcrPrgTecFs1450Sfkc", "tEcrPrgTecMajorGrp", "tEcrPrgTecMediaWarng", "tEcrPrgTecMinorGrp",
             "tEcrPrgTecNegAmtLimit", "tEcrPrgTecNonTaxQty", "tEcrPrgTecPercentRate", "tEcrPrgTecFs1450PLU",
             "tEcrPrgTecFs1450PLUChange", "tEcrPrgTecPLUGrp", "tEcrPrgTecFs1450PLUPreset",
             "tEcrPrgTecPLUPrstPrc", "tEcrPrgTecPLUSale", "tEcrPrgTecPrtLineItem", "tEcrPrgTecReadResetRpt",
             "tEcrPrgTecRptPrtItem", "tEcrPrgTecSalesPerson", "tEcrPrgTecSetMenu", "tEcrPrgTecSlipPrt",
             "tEcrPrgTecStrComMsg", "tEcrPrgTecSystemOpt",
         },
         {
             "tEcrRptTecAllMedia", "tEcrRptTec1450Cashier", "tEcrRptTecCrdtCard", "tEcrRptTecDept",
             "tEcrRptTec1450Financial", "tEcrRptTecGroup", "tEcrRptTecHourly", "tEcrRptTecMedia",
             "tEcrRptTecPLU", "tEcrRptTecPLUByDept", "tEcrRptTecPluGrp", "tEcrRptTecSalesPerson",
         },
         34, 31, 31, 33},
        {"tEcrTecMa1450", "Tec", "Ma1450", "ROM UNDEFINED", "TdmCommTec",
         {},
         {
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
         },
         {
             "tEcrRptTecAllMedia", "tEcrRptTecMa1450Cashier", "tEcrRptTecCrdtCard", "tEcrRptTecCustomer",
             "tEcrRptTecDept", "tEcrRptTecMa1450Financial", "tEcrRptTecGroup", "tEcrRptTecHourly",
             "tEcrRptTecMedia", "tEcrRptTecPLU", "tEcrRptTecPLUByDept", "tEcrRptTecPluGrp",
             "tEcrRptTecSalesPerson",
         },
         34, 31, 31, 33},
        {"tEcrTecMA1535", "Tec", "Ma1535", "ROM UNDEFINED", "TdmCommTecMa1535",
         {
             "tEcrTec1350", "tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecMA1535", "tEcrTecFs1650",
             "tEcrTecMa1650", "tEcrTecFs2600", "tEcrTecSL9000",
         },
         {
             "tEcrPrgTecMA1535AdMsg", "tEcrPrgTecMA1535AgeLimit", "tEcrPrgTecMA1535Cashier",
             "tEcrPrgTecMA1535ChgDiscPreset", "tEcrPrgTecMA1535CouponStatus", "tEcrPrgTecMA1535Dept",
             "tEcrPrgTecMA1535DeptGrp", "tEcrPrgTecMA1535DisplayMsg", "tEcrPrgTecMA1535EFT",
             "tEcrPrgTecMA1535EndorseMsg", "tEcrPrgTecMa1535FCXChange", "tEcrPrgTecMa1535FinRptItems",
             "tEcrPrgTecMA1535GenWtUnit", "tEcrPrgTecMa1535InStoreBarCode", "tEcrPrgTecMA1535LineFeed",
             "tEcrPrgTecMA1535LineItemMsg", "tEcrPrgTecMa1535MediaTenderKey",
             "tEcrPrgTecMa1535MediaTenderKey2", "tEcrPrgTecMA1535MgrPassCode", "tEcrPrgTecMA1535MiscOpts",
             "tEcrPrgTecMa1535PercentPresetRate", "tEcrPrgTecMa1535PLU", "tEcrPrgTecMa1535PLUChange",
             "tEcrPrgTecMA1535PLUCshrRpt", "tEcrPrgTecMA1535PLUGrp", "tEcrPrgTecMA1535PLULink",
             "tEcrPrgTecMA1535PLUPreset", "tEcrPrgTecMA1535PLUSale", "tEcrPrgTecMa1535PLUStock",
             "tEcrPrgTecMA1535RegNo", "tEcrPrgTecMA1535ReportMsg", "tEcrPrgTecMA1535RoundOpts",
             "tEcrPrgTecMA1535RptOpt", "tEcrPrgTecMA1535StoreMsg", "tEcrPrgTecMA1535skfc",
             "tEcrPrgTecMA1535SysOpt", "tEcrPrgTecMa1535TareTable",
         },
         {
             "tEcrRptTecMa1535Cashier", "tEcrRptTecMa1535CashierAcc", "tEcrRptTecMa1535Dept",
             "tEcrRptTecMa1535DeptAcc", "tEcrRptTecMa1535Financial", "tEcrRptTecMa1535FinancialAcc",
             "tEcrRptTecMa1535Hourly", "tEcrRptTecMa1535InDrawer", "tEcrRptTecMa1535PLU",
             "tEcrRptTecMa1535PLUAcc", "tEcrRptTecMa1535PLUByGroup", "tEcrRptTecMa1535PLUClerkSales",
         },
         30, 29, 29, 30},
        {"tEcrTecFs1650", "Tec", "Fs1650", "ROM UNDEFINED", "TdmCommTec",
         {},
         {
             "tEcrPrgTecLimitFunc", "tEcrPrgTecCashierName", "tEcrPrgTecComboRpt", "tEcrPrgTecCrdtCrdName",
             "tEcrPrgTecCstmrFile", "tEcrPrgTecDateTime", "tEcrPrgTecFs1650Dept", "tEcrPrgTec1650DsplyMsg",
             "tEcrPrgTec1650DsplyUpRow", "tEcrPrgTecDptPrstPrc", "tEcrPrgTecDrwrWarng", "tEcrPrgTecEndorsmt",
             "tEcrPrgTec1650ErrorMsg", "tEcrPrgTecFinRptItem", "tEcrPrgTecFuncKey", "tEcrPrgTecFrCurRd1",
             "tEcrPrgTecFrCurRd2", "tEcrPrgTecHrRange", "tEcrPrgTecInlineTrans", "tEcrPrgTecKeyStatus",
             "tEcrPrgTecFs1650Sfkc", "tEcrPrgTecMajorGrp", "tEcrPrgTecMediaWarng", "tEcrPrgTecMinorGrp",
             "tEcrPrgTecNegAmtLimit", "tEcrPrgTecNonTaxQty", "tEcrPrgTecPercentRate", "tEcrPrgTecFs1650PLU",
             "tEcrPrgTecFs1650PLUChange", "tEcrPrgTecPLUGrp", "tEcrPrgTecFs1650PLUPreset",
             "tEcrPrgTecPLUPrstPrc", "tEcrPrgTecPLUSale", "tEcrPrgTecPrtLineItem", "tEcrPrgTecReadResetRpt",
             "tEcrPrgTecFs1650RKP", "tEcrPrgTecRptPrtItem", "tEcrPrgTecSalesPerson", "tEcrPrgTecSetMenu",
             "tEcrPrgTecSlipPrt", "tEcrPrgTecStrComMsg", "tEcrPrgTecSystemOpt", "tEcrPrgTecTareWght",
             "tEcrPrgTecTermConct",
         },
         {
             "tEcrRptTecAllMedia", "tEcrRptTecCashier", "tEcrRptTecCrdtCard", "tEcrRptTecCustomer",
             "tEcrRptTecDept", "tEcrRptTecFinancial", "tEcrRptTecGroup", "tEcrRptTecHourly", "tEcrRptTecMedia",
             "tEcrRptTecPLU", "tEcrRptTecPLUByDept", "tEcrRptTecPluGrp", "tEcrRptTecSalesPerson",
         },
         41, 38, 38, 40},
        {"tEcrTecMa1650", "Tec", "Ma1650", "ROM UNDEFINED", "TdmCommTec",
         {},
         {
             "tEcrPrgTecMa1650AgeLimit", "tEcrPrgTecLimitFunc", "tEcrPrgTecMa1650BarcdFlag",
             "tEcrPrgTecCashierName", "tEcrPrgTecComboRpt", "tEcrPrgTecMa1650ComtMsg", "tEcrPrgTecCrdtCrdName",
             "tEcrPrgTecCstmrFile", "tEcrPrgTecDateTime", "tEcrPrgTecMa1650Dept", "tEcrPrgTec1650DsplyMsg",
             "tEcrPrgTec1650DsplyUpRow", "tEcrPrgTecDptPrstPrc", "tEcrPrgTecDrwrWarng", "tEcrPrgTecEndorsmt",
             "tEcrPrgTec1650ErrorMsg", "tEcrPrgTecFinRptItem", "tEcrPrgTecFuncKey", "tEcrPrgTecFrCurRd1",
             "tEcrPrgTecFrCurRd2", "tEcrPrgTecHrRange", "tEcrPrgTecInlineTrans", "tEcrPrgTecKeyStatus",
             "tEcrPrgTecMa1650Sfkc", "tEcrPrgTecLinkPLU", "tEcrPrgTecMajorGrp", "tEcrPrgTecMediaWarng",
             "tEcrPrgTecMinorGrp", "tEcrPrgTecNegAmtLimit", "tEcrPrgTecMa1650NegCrdChk",
             "tEcrPrgTecMa1650NonTaxQty", "tEcrPrgTecPercentRate", "tEcrPrgTecMa1650PLU",
             "tEcrPrgTecMa1650PLUChange", "tEcrPrgTecPLUGrp", "tEcrPrgTecMa1650PLUPreset",
             "tEcrPrgTecPLUPrstPrc", "tEcrPrgTecPLUSale", "tEcrPrgTecMa1650PluUnitPrc",
             "tEcrPrgTecPrtLineItem", "tEcrPrgTecMa1650RamAlloc", "tEcrPrgTecReadResetRpt",
             "tEcrPrgTecRptPrtItem", "tEcrPrgTecSalesPerson", "tEcrPrgTecStrComMsg", "tEcrPrgTecSystemOpt",
             "tEcrPrgTecTareWght", "tEcrPrgTecTermConct",
         },
         {
             "tEcrRptTecAllMedia", "tEcrRptTecMa1650Cashier", "tEcrRptTecCrdtCard", "tEcrRptTecCustomer",
             "tEcrRptTecDept", "tEcrRptTecMa1650Financial", "tEcrRptTecGroup", "tEcrRptTecHourly",
             "tEcrRptTecMedia", "tEcrRptTecMA1650PLU", "tEcrRptTecMA1650PLUByDept", "tEcrRptTecPluGrp",
             "tEcrRptTecSalesPerson",
         },
         42, 39, 39, 41},
        {"tEcrTecFs2600", "Tec", "Fs2600", "ROM UNDEFINED", "TdmCommTec",
         {},
         {
             "tEcrPrgTecFs2600LimitFunc", "tEcrPrgTecFs2600CaTaxGrat", "tEcrPrgTecFs2600CashierName",
             "tEcrPrgTecComboRpt", "tEcrPrgTecFs2600Combo", "tEcrPrgTecFs2600CrdtCrdName",
             "tEcrPrgTecFs2600Cstmr", "tEcrPrgTecDateTime", "tEcrPrgTecFs2600DayPrt", "tEcrPrgTecFs2600Dept",
             "tEcrPrgTecFs2600DiscLmt", "tEcrPrgTecFs2600DrwrWarng", "tEcrPrgTecFs2600DsplyMsg",
             "tEcrPrgTecFs2600DsplyUpRow", "tEcrPrgTecFs2600Emply", "tEcrPrgTecFs2600ErrorMsg",
             "tEcrPrgTecFs2600FinRptItem", "tEcrPrgTecFs2600FuncKey", "tEcrPrgTecFrCurRd1",
             "tEcrPrgTecFrCurRd2", "tEcrPrgTecFs2600GuideMsg", "tEcrPrgTecFs2600HrRange",
             "tEcrPrgTecInlineTrans", "tEcrPrgTecFs2600InvComMsg", "tEcrPrgTecFs2600JobCdWrkTm",
             "tEcrPrgTecFs2600KeyStatus", "tEcrPrgTecFs2600MajorGrp", "tEcrPrgTecFs2600MediaWarng",
             "tEcrPrgTecFs2600Menu", "tEcrPrgTecFs2600MinorGrp", "tEcrPrgTecFs2600PercentRate",
             "tEcrPrgTecFs2600PLU", "tEcrPrgTecFs2600PLUChange", "tEcrPrgTecFs2600PLUGrp",
             "tEcrPrgTecFs2600PLUKey", "tEcrPrgTecFs2600PLUPrstPrc", "tEcrPrgTecFs2600PLUSale",
             "tEcrPrgTecFs2600PluStock", "tEcrPrgTecFs2600PrtLineItem", "tEcrPrgTecFs2600RcptPrtLogo",
             "tEcrPrgTecFs2600ReadResetRpt", "tEcrPrgTecFs2600RKP", "tEcrPrgTecFs2600RptPrtItem",
             "tEcrPrgTecFs2600SetMenu", "tEcrPrgTecFs2600Sfkc", "tEcrPrgTecSlipPrt",
             "tEcrPrgTecFs2600StrComMsg", "tEcrPrgTecFs2600SystemOpt", "tEcrPrgTecTareWght",
             "tEcrPrgTecFs2600TendUp", "tEcrPrgTecTermConct",
         },
         {
             "tEcrRptTecFs2600AllMedia", "tEcrRptTecFs2600CrdtCard", "tEcrRptTecFs2600Customer",
             "tEcrRptTecFs2600Dept", "tEcrRptTecGroup", "tEcrRptTecHourly", "tEcrRptTecFs2600PLU",
             "tEcrRptTecFs2600PLUByDept", "tEcrRptTecFs2600PluGrp", "tEcrRptTecFs2600Cashier",
             "tEcrRptTecFs2600ComboDtl", "tEcrRptTecFs2600DayPart", "tEcrRptTecFs2600ClkDaily",
             "tEcrRptTecFs2600ClkPrdc", "tEcrRptTecFs2600ClkWkly", "tEcrRptTecFs2600Financial",
             "tEcrRptTecFs2600Media",
         },
         46, 44, 44, 45},
        {"tEcrTecSL9000", "Tec", "SL9000", "ROM UNDEFINED", "TdmCommTecSL9000",
         {
             "tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28",
         },
         {},
         {},
         0, 0, 0, 0},
        {"tEcrTecSL9000V10", "Tec", "SL9000", "1.0", "TdmCommTecSL9000",
         {
             "tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28",
         },
         {
             "tEcrPrgTecSL9000DateTime", "tEcrPrgTecSL9000Ingredient", "tEcrPrgTecSL9000NumOfPLU",
             "tEcrPrgTecSL9000Nutrition", "tEcrPrgTecSL9000PLU", "tEcrPrgTecSL9000PLUChange",
             "tEcrPrgTecSL9000PLUDeleteAll", "tEcrPrgTecSL9000PLUDeleteIndiv", "tEcrPrgTecSL9000PLUSale",
             "tEcrPrgTecSL9000SpeedKey", "tEcrPrgTecSL9000Vendor",
         },
         {
             "tEcrRptTecSL9000Hourly", "tEcrRptTecSL9000MkDown", "tEcrRptTecSL9000PLU",
             "tEcrRptTecSL9000Rewrap", "tEcrRptTecSL9000Vendor",
         },
         9, 6, 5, 8},
        {"tEcrTecSL9000V23", "Tec", "SL9000", "2.3", "TdmCommTecSL9000",
         {
             "tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28",
         },
         {
             "tEcrPrgTecSL9000DateTime", "tEcrPrgTecSL9000Ingredient", "tEcrPrgTecSL9000NumOfPLU",
             "tEcrPrgTecSL9000Nutrition", "tEcrPrgTecSL9000PLUDeleteAll", "tEcrPrgTecSL9000PLUDeleteIndiv",
             "tEcrPrgTecSL9000PLUSale", "tEcrPrgTecSL9000PLUV23", "tEcrPrgTecSL9000PLUV23Change",
             "tEcrPrgTecSL9000SpeedKey", "tEcrPrgTecSL9000Vendor",
         },
         {
             "tEcrRptTecSL9000Hourly", "tEcrRptTecSL9000MkDown", "tEcrRptTecSL9000PLU",
             "tEcrRptTecSL9000Rewrap", "tEcrRptTecSL9000Vendor",
         },
         9, 6, 5, 8},
        {"tEcrTecSL9000V28", "Tec", "SL9000", "2.8", "TdmCommTecSL9000",
         {
             "tEcrTecSL9000V10", "tEcrTecSL9000V23", "tEcrTecSL9000V28",
         },
         {
             "tEcrPrgTecSL9000DateTime", "tEcrPrgTecSL9000Ingredient", "tEcrPrgTecSL9000NumOfPLU",
             "tEcrPrgTecSL9000Nutrition", "tEcrPrgTecSL9000PLUDeleteAll", "tEcrPrgTecSL9000PLUDeleteIndiv",
             "tEcrPrgTecSL9000PLUSale", "tEcrPrgTecSL9000PLUV28", "tEcrPrgTecSL9000PLUV28Change",
             "tEcrPrgTecSL9000SpeedKey", "tEcrPrgTecSL9000Vendor",
         },
         {
             "tEcrRptTecSL9000Hourly", "tEcrRptTecSL9000MkDown", "tEcrRptTecSL9000PLU",
             "tEcrRptTecSL9000Rewrap", "tEcrRptTecSL9000Vendor",
         },
         9, 6, 5, 8},
    };
    // Every call returns the same vector, and its rows are const, so callers can read the table
    // but not edit it.
    return models;
}
