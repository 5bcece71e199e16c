/*
 * Lays out the printed financial report as a fixed column of total lines. The constructor reuses
 * items of the inherited title band for the register number, then adds the polled-register row and
 * the total column header. It puts the first line, GT, on the detail band and then adds the other
 * lines from kFinancialLines in array order. The placement, captions and Zero Skip of each line
 * are left to SetUpTotalLine and AddTotalLines, so a line is added, moved or dropped by editing
 * the array.
 */
#include "EcrRptTecFinancQr.h"

#include "EcrRptQrLines.h"

namespace {

// The first line, printed by the detail band, and the lines after it.
const TotalLine kFirstLine = {"DetailBand1", "GT", "GT", Amt};
// Each entry names its band, the printed caption, the field name its values come from, what the
// line shows (Amt, Cnt or AmtCnt) and, where a count shows, its CountColumn. A further shown kind
// replaces the Zero Skip test: FdStmp Id shows Amt but tests AmtCnt, while Corr and Cur01 to Cur05
// show AmtCnt but test Amt. The print order is this array's, not the order of the table's fields.
// For example, Chg Tip is item 14 of the table but prints as ChildBand95, and Reset, the last
// item, prints as ChildBand93.
const TotalLine kFinancialLines[] = {
    {"ChildBand1", "NET GT", "Net GT", Amt},
    {"ChildBand2", "GS", "GS", AmtCnt, CountColumn::Item},
    {"ChildBand3", "%I (%+)", "Prct1", AmtCnt, CountColumn::Counter},
    {"ChildBand4", "%II (%+)", "Prct2", AmtCnt, CountColumn::Counter},
    {"ChildBand5", "NS (without tax)", "NS", AmtCnt, CountColumn::Item},
    {"ChildBand6", "GST", "GST", Amt},
    {"ChildBand7", "TAX 1", "Tax01", Amt},
    {"ChildBand8", "TAX 2", "Tax02", Amt},
    {"ChildBand9", "TAX 3", "Tax03", Amt},
    {"ChildBand10", "TAX 4", "Tax04", Amt},
    {"ChildBand11", "TAX 5 (manual)", "Tax05", Amt},
    {"ChildBand12", "NS (with tax)", "NS tax", AmtCnt, CountColumn::Item},
    {"ChildBand13", "HASH DP TL", "Hash", AmtCnt, CountColumn::Item},
    {"ChildBand14", "-HASH DP", "Neg Hash", AmtCnt, CountColumn::Item},
    {"ChildBand15", "%I ST(%-)", "ST01", AmtCnt, CountColumn::Counter},
    {"ChildBand16", "%II ST(%-)", "ST02", AmtCnt, CountColumn::Counter},
    {"ChildBand17", "V. CPN", "Vcpn", AmtCnt, CountColumn::Counter},
    {"ChildBand18", "DOLL DISC", "DolDisc", AmtCnt, CountColumn::Counter},
    {"ChildBand19", "BR (inside)", "BR", AmtCnt, CountColumn::Item},
    {"ChildBand20", "MEDIA TL", "Media", AmtCnt, CountColumn::Counter},
    {"ChildBand21", "CASH TL", "Cash", AmtCnt, CountColumn::Counter},
    {"ChildBand22", "CHECK TL", "Check", AmtCnt, CountColumn::Counter},
    {"ChildBand23", "Chg TL", "Chg", AmtCnt, CountColumn::Counter},
    {"ChildBand24", "MISC TL", "Misc", AmtCnt, CountColumn::Counter},
    {"ChildBand25", "CPN TL", "CPN", AmtCnt, CountColumn::Counter},
    {"ChildBand26", "CREDIT1 TL", "Credit01", AmtCnt, CountColumn::Counter},
    {"ChildBand27", "CREDIT2 TL", "Credit02", AmtCnt, CountColumn::Counter},
    {"ChildBand28", "CREDIT3 TL", "Credit03", AmtCnt, CountColumn::Counter},
    {"ChildBand29", "CREDIT4 TL", "Credit04", AmtCnt, CountColumn::Counter},
    {"ChildBand30", "FOOD STAMP TL", "FdStmp", AmtCnt, CountColumn::Counter},
    {"ChildBand31", "R/A", "RA", AmtCnt, CountColumn::Counter},
    {"ChildBand32", "PO", "PO", AmtCnt, CountColumn::Counter},
    {"ChildBand33", "LOAN", "Loan", Amt},
    {"ChildBand34", "PICK UP", "Pickup", AmtCnt, CountColumn::Counter},
    {"ChildBand35", "CASH ID", "Cash Id", Amt},
    {"ChildBand36", "CHECK ID", "Check Id", AmtCnt, CountColumn::Counter},
    {"ChildBand37", "Chg ID", "Chg Id", AmtCnt, CountColumn::Counter},
    {"ChildBand38", "MISC ID", "Misc Id", AmtCnt, CountColumn::Counter, 0, 0, 8.5},
    {"ChildBand39", "CPN ID", "CPN Id", AmtCnt, CountColumn::Counter},
    {"ChildBand40", "CREDIT1 ID", "Crdt Id01", AmtCnt, CountColumn::Counter},
    {"ChildBand41", "CREDIT2 ID", "Crdt Id02", AmtCnt, CountColumn::Counter},
    {"ChildBand42", "CREDIT3 ID", "Crdt Id03", AmtCnt, CountColumn::Counter},
    {"ChildBand43", "CREDIT4 ID", "Crdt Id04", AmtCnt, CountColumn::Counter},
    {"ChildBand44", "FOOD STAMP ID", "FdStmp Id", Amt, CountColumn::Counter, AmtCnt},
    {"ChildBand45", "FOOD STAMP CHANGE", "FdStmp Chg", Amt},
    {"ChildBand46", "PB R/A", "PB RA", Amt},
    {"ChildBand47", "CORR", "Corr", AmtCnt, CountColumn::Counter, Amt},
    {"ChildBand48", "VOID", "Void", AmtCnt, CountColumn::Counter},
    {"ChildBand49", "MISC VOID", "Misc Vd", AmtCnt, CountColumn::Counter},
    {"ChildBand50", "ALL VOID", "All Vd", AmtCnt, CountColumn::Counter},
    {"ChildBand51", "%I ITM (%-)", "Prct Itm01", AmtCnt, CountColumn::Counter},
    {"ChildBand52", "%II ITM (%-)", "Prct Itm02", AmtCnt, CountColumn::Counter},
    {"ChildBand53", "DOLL DISC ITM", "DolDisc Itm", AmtCnt, CountColumn::Counter},
    {"ChildBand54", "S.CPN", "Scpn", AmtCnt, CountColumn::Item},
    {"ChildBand55", "-DP TL", "Neg DP", AmtCnt, CountColumn::Item},
    {"ChildBand56", "RTN", "Rtn", AmtCnt, CountColumn::Item},
    {"ChildBand57", "-TAX", "Neg Tax", Amt},
    {"ChildBand58", "-Sales", "Neg Sales", AmtCnt, CountColumn::Counter},
    {"ChildBand59", "REGI. MINUS", "Reg Minus", AmtCnt, CountColumn::Counter},
    {"ChildBand60", "TRF TL", "TRF Tl", Amt},
    {"ChildBand61", "TRF (+)", "Trf", Amt},
    {"ChildBand62", "TRF (-)", "Trf Neg", Amt},
    {"ChildBand63", "PB TL", "PBtl", AmtCnt, CountColumn::Counter},
    {"ChildBand64", "PB PO", "PB PO", Amt},
    {"ChildBand65", "GST TXBL", "GST Txbl", Amt},
    {"ChildBand66", "TXBL TL1", "TXBL01", Amt},
    {"ChildBand67", "TXBL TL2", "TXBL02", Amt},
    {"ChildBand68", "TXBL TL3", "TXBL03", Amt},
    {"ChildBand69", "TXBL TL4", "TXBL04", Amt},
    {"ChildBand70", "SI1 TL", "SI1", AmtCnt, CountColumn::Counter},
    {"ChildBand71", "SI2 TL", "SI2", AmtCnt, CountColumn::Counter},
    {"ChildBand72", "EX CUS", "EX CUS", Cnt, CountColumn::Counter},
    {"ChildBand73", "GST EX", "GST Ex", Amt},
    {"ChildBand74", "EX1", "EX01", Amt},
    {"ChildBand75", "EX2", "EX02", Amt},
    {"ChildBand76", "EX3", "EX03", Amt},
    {"ChildBand77", "EX4", "EX04", Amt},
    {"ChildBand78", "FS EX1", "Fs EX01", Amt},
    {"ChildBand79", "FS EX2", "Fs EX02", Amt},
    {"ChildBand80", "FS EX3", "Fs EX03", Amt, CountColumn::Counter, 0, 0, 8.5},
    {"ChildBand81", "FS EX4", "Fs EX04", Amt},
    {"ChildBand82", "CUR!", "Cur01", AmtCnt, CountColumn::Counter, Amt},
    {"ChildBand83", "CUR2", "Cur02", AmtCnt, CountColumn::Counter, Amt},
    {"ChildBand84", "CUR3", "Cur03", AmtCnt, CountColumn::Counter, Amt},
    {"ChildBand85", "CUR4", "Cur04", AmtCnt, CountColumn::Counter, Amt},
    {"ChildBand86", "CUR5", "Cur05", AmtCnt, CountColumn::Counter, Amt},
    {"ChildBand87", "SP ROUND for Foreign Cur.", "SP Round", Amt},
    {"ChildBand88", "NS ITEM/CUS", "NS Item/Cus", Cnt, CountColumn::Item},
    {"ChildBand89", "NS WO TAX/CUS", "NSwoTx/Cus", Amt},
    {"ChildBand90", "NS CTR", "NS TL", Cnt, CountColumn::Counter},
    {"ChildBand91", "VL CTR", "VL", Cnt, CountColumn::Counter},
    {"ChildBand93", "RESET CTR", "Reset", Cnt, CountColumn::Counter},
    {"ChildBand94", "TRAY CTR", "Tray", Cnt, CountColumn::Counter},
    {"ChildBand95", "CHARGE TIP", "Chg Tip", AmtCnt, CountColumn::Counter},
    {"ChildBand96", "TIP PAID", "Tip Pd", AmtCnt, CountColumn::Counter},
    {"ChildBand97", "EAT IN", "EatIn", AmtCnt, CountColumn::Counter},
    {"ChildBand98", "TAKE OUT", "TakeOut", AmtCnt, CountColumn::Counter},
    {"ChildBand99", "TRF (+) GT", "TRF Gt", Amt},
    {"ChildBand100", "TRF (-) GT", "TRF Gt Neg", Amt},
};

} // namespace

TQrEcrRptTecFinanc::TQrEcrRptTecFinanc(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Financial Report"));

    // These title band items come with the base form, so they are found by name rather than added.
    TitleBand1->FindItem(QStringLiteral("QRLabel7"))->SetCaption(QStringLiteral("Reg No:"));
    TitleBand1->FindItem(QStringLiteral("QRDBText9"))->SetFieldName(QStringLiteral("Misc Info 3"));
    // Unlike the other forms, which pass captions, this one names the three items of the polled
    // register row.
    AddPolledRegisterRow(QStringLiteral("QRLabel92"), QStringLiteral("QRDBText91"), QStringLiteral("QRDBText158"));

    AddTotalColumnHeader(*this, 11.4);

    SetUpTotalLine(*this, *DetailBand1, kFirstLine);
    // No ChildBand92 is listed. The names run up to ChildBand100 while the array holds 99 lines,
    // which makes 100 with GT.
    AddTotalLines(*this, *DetailBand1, kFinancialLines);
}
