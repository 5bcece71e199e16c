/*
 * Lays out the printed cashier report. It sets the title and the polled register row, then moves
 * six text items in the first title band to two column positions. It adds the totals column header
 * and each cashier's heading. Last, it adds one detail line for each entry of kCashierLines, in
 * table order. Each entry gives a band name, caption, table field, value kind and, where present,
 * the count column and further numbers that AddTotalLines receives.
 */
#include "EcrRptTecCashierQr.h"

#include "EcrRptQrLines.h"

namespace {

// The total lines under each cashier's heading, in print order.
const TotalLine kCashierLines[] = {
    {"QRChildBand2", "GS", "GS", AmtCnt, CountColumn::Item},
    {"QRChildBand3", "%I (%+)", "Prct1", AmtCnt, CountColumn::Counter, 0, 63.5},
    {"QRChildBand4", "%II (%+)", "Prct2", AmtCnt, CountColumn::Counter, 0, 63.5},
    {"QRChildBand5", "NS (without tax)", "NS", AmtCnt, CountColumn::Item},
    {"QRChildBand6", "TAX 1", "Tax01", Amt},
    {"QRChildBand7", "TAX 2", "Tax02", Amt},
    {"QRChildBand8", "TAX 3", "Tax03", Amt},
    {"QRChildBand9", "TAX 4", "Tax04", Amt},
    {"ChildBand10", "TAX 5 (manual)", "Tax05", Amt},
    {"ChildBand11", "NS (with tax)", "NS tax", AmtCnt, CountColumn::Item},
    {"ChildBand12", "CHG TIP", "Chg Tip", AmtCnt, CountColumn::Counter},
    {"ChildBand13", "HASH DP TL", "Hash", AmtCnt, CountColumn::Item},
    {"ChildBand14", "-HASH DP", "Neg Hash", AmtCnt, CountColumn::Item},
    {"ChildBand15", "%I ST(%-)", "ST01", AmtCnt, CountColumn::Counter},
    {"ChildBand16", "%II ST(%-)", "ST02", AmtCnt, CountColumn::Counter},
    {"ChildBand17", "GST", "GST", Amt},
    {"ChildBand18", "VCPN", "Vcpn", AmtCnt, CountColumn::Counter},
    {"ChildBand19", "BR(Inside)", "BR", AmtCnt, CountColumn::Item},
    {"ChildBand23", "DOLL DISC", "DolDisc", AmtCnt, CountColumn::Counter},
    {"ChildBand26", "MEDIA TL", "Media", AmtCnt, CountColumn::Counter},
    {"ChildBand29", "CASH TL", "Cash", AmtCnt, CountColumn::Counter},
    {"ChildBand30", "CHECK TL", "Check", AmtCnt, CountColumn::Counter},
    {"ChildBand31", "Chg TL", "Chg", AmtCnt, CountColumn::Counter},
    {"ChildBand32", "MISC TL", "Misc", AmtCnt, CountColumn::Counter},
    {"ChildBand33", "CPN TL", "CPN", AmtCnt, CountColumn::Counter},
    {"ChildBand34", "CREDIT1 TL", "Credit01", AmtCnt, CountColumn::Counter},
    {"ChildBand35", "CREDIT2 TL", "Credit02", AmtCnt, CountColumn::Counter},
    {"ChildBand36", "CREDIT3 TL", "Credit03", AmtCnt, CountColumn::Counter},
    {"ChildBand37", "CREDIT4 TL", "Credit04", AmtCnt, CountColumn::Counter},
    {"ChildBand38", "Food Stamp", "FdStmp", AmtCnt, CountColumn::Counter},
    {"ChildBand39", "R/A", "RA", AmtCnt, CountColumn::Counter},
    {"ChildBand40", "PO", "PO", AmtCnt, CountColumn::Counter},
    {"ChildBand41", "LOAN", "Loan", Amt},
    {"ChildBand42", "PICK UP", "Pickup", AmtCnt, CountColumn::Counter},
    {"ChildBand43", "CASH ID", "Cash Id", Amt},
    {"ChildBand44", "CHECK ID", "Check Id", AmtCnt, CountColumn::Counter},
    {"ChildBand45", "Chg ID", "Chg Id", AmtCnt, CountColumn::Counter},
    {"ChildBand46", "MISC ID", "Misc Id", AmtCnt, CountColumn::Counter},
    {"ChildBand47", "CPN ID", "CPN Id", AmtCnt, CountColumn::Counter},
    {"ChildBand48", "CREDIT1 ID", "Crdt Id01", AmtCnt, CountColumn::Counter},
    {"ChildBand49", "CREDIT2 ID", "Crdt Id02", AmtCnt, CountColumn::Counter},
    {"ChildBand50", "CREDIT3 ID", "Crdt Id03", AmtCnt, CountColumn::Counter},
    {"ChildBand51", "CREDIT4 ID", "Crdt Id04", AmtCnt, CountColumn::Counter},
    {"ChildBand52", "Food Stamp ID", "FdStmp Id", AmtCnt, CountColumn::Counter},
    {"ChildBand53", "CORR", "Corr", AmtCnt, CountColumn::Counter},
    {"ChildBand54", "VOID", "Void", AmtCnt, CountColumn::Counter},
    {"ChildBand55", "MISC VOID", "Misc Vd", AmtCnt, CountColumn::Counter},
    {"ChildBand56", "ALL VOID", "All Vd", AmtCnt, CountColumn::Counter},
    {"ChildBand57", "%1 ITM (%-)", "Prct Itm01", AmtCnt, CountColumn::Counter},
    {"ChildBand58", "%2 ITM (%-)", "Prct Itm02", AmtCnt, CountColumn::Counter},
    {"ChildBand59", "FdStmp Chg", "FdStmp Chg", Amt},
    {"ChildBand60", "SCPN", "Scpn", AmtCnt, CountColumn::Item},
    {"ChildBand61", "RTN", "Rtn", AmtCnt, CountColumn::Item},
    {"ChildBand62", "TRF(+)", "Trf", Amt},
    {"ChildBand63", "TRF(-)", "Trf Neg", Amt},
    {"ChildBand64", "PB TL", "PB Tl", AmtCnt, CountColumn::Counter},
    {"ChildBand65", "DOLL DISC ITM", "DolDisc Itm", AmtCnt, CountColumn::Counter},
    {"ChildBand66", "-DP TL", "Neg DP", AmtCnt, CountColumn::Item},
    {"ChildBand67", "-TAX", "Neg Tax", Amt},
    {"ChildBand68", "-Sales", "Neg Sales", AmtCnt, CountColumn::Counter},
    {"ChildBand69", "REGI. MINUS", "Reg Minus", AmtCnt, CountColumn::Counter},
    {"ChildBand70", "TXBL TL1", "TXBL01", Amt},
    {"ChildBand71", "TXBL TL2", "TXBL02", Amt},
    {"ChildBand72", "TXBL TL3", "TXBL03", Amt},
    {"ChildBand73", "TXBL TL4", "TXBL04", Amt},
    {"ChildBand74", "SI1 TL", "SI1", AmtCnt, CountColumn::Counter},
    {"ChildBand75", "SI2 TL", "SI2", AmtCnt, CountColumn::Counter},
    {"ChildBand76", "EX CUS", "EX CUS", Cnt, CountColumn::Counter},
    {"ChildBand77", "EX1", "EX01", Amt},
    {"ChildBand78", "EX2", "EX02", Amt},
    {"ChildBand79", "EX3", "EX03", Amt},
    {"ChildBand80", "EX4", "EX04", Amt},
    {"ChildBand81", "GST Txbl", "GST Txbl", Amt},
    {"ChildBand82", "CUR1", "Cur01", AmtCnt, CountColumn::Counter},
    {"ChildBand83", "CUR2", "Cur02", AmtCnt, CountColumn::Counter},
    {"ChildBand84", "CUR3", "Cur03", AmtCnt, CountColumn::Counter},
    {"ChildBand85", "CUR4", "Cur04", AmtCnt, CountColumn::Counter},
    {"ChildBand86", "CUR5", "Cur05", AmtCnt, CountColumn::Counter},
    {"ChildBand87", "SP ROUND for Foreign Cur.", "SP Round", Amt},
    {"ChildBand89", "NS ITEM/CUS", "NS Item/Cus", Cnt, CountColumn::Item, 0, 158.8},
    {"ChildBand90", "NS WO TAX/CUS", "NS wo Tax/Cus", Amt},
    {"ChildBand91", "NS CTR", "NS TL", Cnt, CountColumn::Counter},
    {"ChildBand92", "TRAY CTR", "Tray", Cnt, CountColumn::Counter},
    {"ChildBand93", "VL CTR", "VL", Cnt, CountColumn::Counter},
    {"ChildBand96", "TIP PAID", "Tip Pd", AmtCnt, CountColumn::Counter},
    {"ChildBand97", "EAT IN", "EatIn", AmtCnt, CountColumn::Counter},
    {"ChildBand98", "TAKE OUT", "TakeOut", AmtCnt, CountColumn::Counter},
    {"ChildBand99", "GST Ex", "GST Ex", Amt, CountColumn::Counter, 0, 0, 7.4},
    {"ChildBand100", "TRF TL", "Trf Tl", Amt, CountColumn::Counter, 0, 0, 6.9},
    {"ChildBand101", "TRF(+) GT", "Trf Gt", Amt},
    {"ChildBand102", "TRF(-) GT", "Trf Neg Gt", Amt},
    {"ChildBand103", "PB RA", "PB RA", Amt},
    {"ChildBand104", "PB RO", "PB RO", Amt},
};

} // namespace

TQrEcrRptTecCashier::TQrEcrRptTecCashier(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Cashier Report"));

    // The framed register row uses the named label and the two data text items for its caption and
    // register list.
    AddPolledRegisterRow({.RegCaption = "Register No:",
                          .Framed = true,
                          .Label = "QRLabel16",
                          .List = "QRDBText15",
                          .ListMore = "QRDBText16"});
    // FindItem's result is used without a check, so every item named in these two loops must
    // already be in TitleBand1.
    ReportBand* h = TitleBand1;
    // These three items are aligned at 95.2, and the next three at 160.9.
    for (const char* text : {"QRDBText6", "QRDBText4", "QRDBText5"})
        h->FindItem(QLatin1String(text))->SetLeft(95.2);
    for (const char* text : {"QRDBText9", "QRDBText7", "QRDBText8"})
        h->FindItem(QLatin1String(text))->SetLeft(160.9);

    AddTotalColumnHeader(*this, 7.1);

    // The heading is added before the total lines, so it comes first for each cashier.
    AddCashierHeading(*this);
    // The lines go on DetailBand1 in the order of kCashierLines, which is the print order.
    AddTotalLines(*this, *DetailBand1, kCashierLines);
}
