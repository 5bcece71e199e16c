/*
 * Builds the cashier and financial report forms of several register models, and the options dialog
 * for their PLU and customer range reports. Each form's lines start from a base table:
 * changedLines edits that table by caption, and namedLines gives every line a band name from runs
 * of numbers. The constructors pass the result to the shared total-line builders; the MA financial
 * forms go through setUpMaLine so their values are right-aligned. Each derived table is built once
 * in a function-local static, and the band names live in a static store that grows with every
 * namedLines call. The MA 1650 form also recaptions each printing line from a names table, keyed
 * by the number in that line's band run.
 */
#include "models/tec1450/EcrRptTec1450Qr.h"
#include "models/tec1450/EcrRptOptTec1450Range.h"

#include "EcrRptQrLines.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Short aliases keep each table row on one line. Ctr or Itm picks the column a line's count is
// right-aligned to (see setUpMaLine).
constexpr CountColumn Ctr = CountColumn::Counter;
constexpr CountColumn Itm = CountColumn::Item;

// The bands of a form's lines are named in runs: prefix + from .. to.
struct BandRun {
    // Stem of the band names; each number of the run is appended in decimal, e.g. "ChildBand" with
    // 10..11 gives "ChildBand10" and "ChildBand11".
    const char* Prefix;
    // Inclusive bounds; a run with From greater than To contributes nothing.
    int From, To;
};

// The numbers of the runs, in their order.
std::vector<int> runNumbers(std::initializer_list<BandRun> runs)
{
    std::vector<int> out;
    // Expands each inclusive run in turn, e.g. {2,4} then {7,7} gives 2,3,4,7. The result lines up
    // index for index with the names namedLines gives for the same runs.
    for (const BandRun& r : runs)
        for (int n = r.From; n <= r.To; ++n)
            out.push_back(n);
    return out;
}

// The lines with their band names, one name a line in the order of the runs
// (the names live as long as the program).
std::vector<TotalLine> namedLines(std::span<const TotalLine> lines, std::initializer_list<BandRun> runs)
{
    // Each name is a heap QByteArray owned by a unique_ptr, so growing the vector never moves the
    // bytes a line's Band points into. The store only grows, by one entry per named line per call.
    static std::vector<std::unique_ptr<QByteArray>> names;
    // The lines are copied, so the source table keeps its own Band pointers.
    std::vector<TotalLine> out(lines.begin(), lines.end());
    size_t i = 0;
    // Naming stops at whichever runs out first. Lines past the runs keep their Band, and run
    // numbers past the lines go unused: 88 lines with runs 2..9 and 10..99 end at "ChildBand89".
    for (const BandRun& r : runs)
        for (int n = r.From; n <= r.To && i < out.size(); ++n, ++i) {
            // QByteArray::number gives unpadded decimal, so 2 becomes "QRChildBand2".
            names.push_back(std::make_unique<QByteArray>(QByteArray(r.Prefix) + QByteArray::number(n)));
            out[i].Band = names.back()->constData();
        }
    return out;
}

// A change of a form's lines against the lines it is made from: Lines stand
// in place of the base line captioned At (none: that line is left out), or,
// with After, follow it.
struct LineEdit {
    // Caption of the base line to change, matched with strcmp, so case and spacing must match
    // exactly.
    const char* At;
    // Left empty with After false, the base line is removed; left empty with After true, nothing
    // changes.
    std::vector<TotalLine> Lines = {};
    bool After = false;
};

// A form's lines made from another form's, as the item tables are: the base
// lines in their order with the edits made. Captions are looked up among the
// base lines alone; one that names no base line is a fault of the tables.
std::vector<TotalLine> changedLines(std::span<const TotalLine> base, std::initializer_list<LineEdit> edits)
{
    // strcmp needs non-null captions on both sides; the tables here give string literals for every
    // caption and every At.
    const auto captioned = [](const TotalLine& l, const char* caption) { return std::strcmp(l.Caption, caption) == 0; };
    // All edits are checked before anything is built, so a misspelt caption throws logic_error
    // when the table is first used instead of silently changing nothing.
    for (const LineEdit& e : edits)
        if (std::none_of(base.begin(), base.end(), [&](const TotalLine& l) { return captioned(l, e.At); }))
            throw std::logic_error(std::string("no line ") + e.At + " to change");
    std::vector<TotalLine> out;
    // Each base line is tested against every edit. A caption shared by several base lines is
    // changed at each of them, and lines added by an edit are never searched.
    for (const TotalLine& l : base) {
        bool replaced = false;
        std::vector<TotalLine> after;
        // Edits apply in list order: replacement lines go straight to out and follow-up lines
        // collect in after. A replacement and a follow-up at the same caption therefore give the
        // replacement, then the follow-up.
        for (const LineEdit& e : edits) {
            if (!captioned(l, e.At))
                continue;
            std::vector<TotalLine>& to = e.After ? after : out;
            to.insert(to.end(), e.Lines.begin(), e.Lines.end());
            replaced = replaced || !e.After;
        }
        // The base line survives only when no replacing edit named it; an After edit alone keeps
        // it, as "CHECK TL" is kept when "Chg TL" follows it.
        if (!replaced)
            out.push_back(l);
        // Follow-ups land after the base line or its replacement. Moving a line takes an After
        // edit at the new place plus a removing edit at the old caption, as fs1450FinancialLines
        // does with "Chg TL".
        out.insert(out.end(), after.begin(), after.end());
    }
    return out;
}

// ---- cashier forms ----------------------------------------------------------

// The FS 1450's, and the lines the MA cashier forms are made from.
const TotalLine kFs1450CashierLines[] = {
    {nullptr, "GS", "GS", AmtCnt, Itm},
    {nullptr, "%I (%+)", "Prct1", AmtCnt, Ctr},
    {nullptr, "%II (%+)", "Prct2", AmtCnt, Ctr},
    {nullptr, "NS (without tax)", "NS", AmtCnt, Itm},
    {nullptr, "TAX 1", "Tax01", Amt},
    {nullptr, "TAX 2", "Tax02", Amt},
    {nullptr, "TAX 3", "Tax03", Amt},
    {nullptr, "TAX 4", "Tax04", Amt},
    {nullptr, "TAX 5 (manual)", "Tax05", Amt},
    {nullptr, "NS (with tax)", "NS tax", AmtCnt, Itm},
    {nullptr, "CHG TIP", "Chg Tip", AmtCnt, Ctr},
    {nullptr, "HASH DP TL", "Hash", AmtCnt, Itm},
    {nullptr, "-HASH DP", "Neg Hash", AmtCnt, Itm},
    {nullptr, "%I ST(%-)", "ST01", AmtCnt, Ctr},
    {nullptr, "%II ST(%-)", "ST02", AmtCnt, Ctr},
    {nullptr, "GST", "GST", Amt},
    {nullptr, "VCPN", "Vcpn", AmtCnt, Ctr},
    {nullptr, "BR(Inside)", "BR", AmtCnt, Itm},
    {nullptr, "DOLL DISC", "DolDisc", AmtCnt, Ctr},
    {nullptr, "MEDIA TL", "Media", AmtCnt, Ctr},
    {nullptr, "CASH TL", "Cash", AmtCnt, Ctr},
    {nullptr, "CHECK TL", "Check", AmtCnt, Ctr},
    {nullptr, "Chg TL", "Chg", AmtCnt, Ctr},
    {nullptr, "MISC TL", "Misc", AmtCnt, Ctr},
    {nullptr, "CPN TL", "CPN", AmtCnt, Ctr},
    {nullptr, "CREDIT1 TL", "Credit01", AmtCnt, Ctr},
    {nullptr, "CREDIT2 TL", "Credit02", AmtCnt, Ctr},
    {nullptr, "CREDIT3 TL", "Credit03", AmtCnt, Ctr},
    {nullptr, "CREDIT4 TL", "Credit04", AmtCnt, Ctr},
    {nullptr, "Food Stamp", "FdStmp", AmtCnt, Ctr},
    {nullptr, "R/A", "RA", AmtCnt, Ctr},
    {nullptr, "PO", "PO", AmtCnt, Ctr},
    {nullptr, "LOAN", "Loan", Amt},
    {nullptr, "PICK UP", "Pickup", AmtCnt, Ctr},
    {nullptr, "CASH ID", "Cash Id", Amt},
    {nullptr, "CHECK ID", "Check Id", AmtCnt, Ctr},
    {nullptr, "Chg ID", "Chg Id", AmtCnt, Ctr},
    {nullptr, "MISC ID", "Misc Id", AmtCnt, Ctr},
    {nullptr, "CPN ID", "CPN Id", AmtCnt, Ctr},
    {nullptr, "CREDIT1 ID", "Crdt Id01", AmtCnt, Ctr},
    {nullptr, "CREDIT2 ID", "Crdt Id02", AmtCnt, Ctr},
    {nullptr, "CREDIT3 ID", "Crdt Id03", AmtCnt, Ctr},
    {nullptr, "CREDIT4 ID", "Crdt Id04", AmtCnt, Ctr},
    {nullptr, "Food Stamp ID", "FdStmp Id", AmtCnt, Ctr},
    {nullptr, "CORR", "Corr", AmtCnt, Ctr},
    {nullptr, "VOID", "Void", AmtCnt, Ctr},
    {nullptr, "MISC VOID", "Misc Vd", AmtCnt, Ctr},
    {nullptr, "ALL VOID", "All Vd", AmtCnt, Ctr},
    {nullptr, "%1 ITM (%-)", "Prct Itm01", AmtCnt, Ctr},
    {nullptr, "%2 ITM (%-)", "Prct Itm02", AmtCnt, Ctr},
    {nullptr, "FdStmp Chg", "FdStmp Chg", Amt},
    {nullptr, "SCPN", "Scpn", AmtCnt, Itm},
    {nullptr, "RTN", "Rtn", AmtCnt, Itm},
    {nullptr, "TRF(+)", "Trf", Amt},
    {nullptr, "TRF(-)", "Trf Neg", Amt},
    {nullptr, "PB TL", "PB Tl", AmtCnt, Ctr},
    {nullptr, "DOLL DISC ITM", "DolDisc Itm", AmtCnt, Ctr},
    {nullptr, "-DP TL", "Neg DP", AmtCnt, Itm},
    {nullptr, "-TAX", "Neg Tax", Amt},
    {nullptr, "-Sales", "Neg Sales", AmtCnt, Ctr},
    {nullptr, "REGI. MINUS", "Reg Minus", AmtCnt, Ctr},
    {nullptr, "TXBL TL1", "TXBL01", Amt},
    {nullptr, "TXBL TL2", "TXBL02", Amt},
    {nullptr, "TXBL TL3", "TXBL03", Amt},
    {nullptr, "TXBL TL4", "TXBL04", Amt},
    {nullptr, "SI1 TL", "SI1", AmtCnt, Ctr},
    {nullptr, "SI2 TL", "SI2", AmtCnt, Ctr},
    {nullptr, "EX CUS", "EX CUS", Cnt, Ctr},
    {nullptr, "EX1", "EX01", Amt},
    {nullptr, "EX2", "EX02", Amt},
    {nullptr, "EX3", "EX03", Amt},
    {nullptr, "EX4", "EX04", Amt},
    {nullptr, "GST Txbl", "GST Txbl", Amt},
    {nullptr, "CUR1", "Cur01", AmtCnt, Ctr},
    {nullptr, "CUR2", "Cur02", AmtCnt, Ctr},
    {nullptr, "CUR3", "Cur03", AmtCnt, Ctr},
    {nullptr, "CUR4", "Cur04", AmtCnt, Ctr},
    {nullptr, "CUR5", "Cur05", AmtCnt, Ctr},
    {nullptr, "SP ROUND for Foreign Cur.", "SP Round", Amt},
    {nullptr, "NS ITEM/CUS", "NS Item/Cus", Cnt, Itm},
    {nullptr, "NS WO TAX/CUS", "NSwoTx/Cus", Amt},
    {nullptr, "NS CTR", "NS TL", Cnt, Ctr},
    {nullptr, "TRAY CTR", "Tray", Cnt, Ctr},
    {nullptr, "VL CTR", "VL", Cnt, Ctr},
    {nullptr, "TIP PAID", "Tip Pd", AmtCnt, Ctr},
    {nullptr, "EAT IN", "EatIn", AmtCnt, Itm},
    {nullptr, "TAKE OUT", "TakeOut", AmtCnt, Itm},
    {nullptr, "GST Ex", "Gst Ex", Amt},
};
// 5.3 mm lines with their own columns.
const TotalLayout kFs1450CashierPrint{4.2, 65.6, 163.0, 112.2};
// Every line of the 1450 cashier form is given this height before the lines are added.
constexpr double kFs1450CashierLine = 5.3;



// Line 80 takes the model's stem; lines 48 and 49 are left out by their
// amounts alone.
std::span<const TotalLine> maCashierLines()
{
    // Built on the first call; the static vector owns the lines the returned span views. "CHG
    // TIP", "TRAY CTR", "TIP PAID", "EAT IN" and "TAKE OUT" are dropped and "GST Ex" becomes seven
    // lines. The 88 base lines become 89, matching the 89 band names the MA cashier constructor
    // hands out.
    static const std::vector<TotalLine> lines = changedLines(
        kFs1450CashierLines,
        {
            {"%I (%+)", {{nullptr, "%I (%+)", "Prct1", AmtCnt, Ctr, 0, 63.5}}},
            {"%II (%+)", {{nullptr, "%II (%+)", "Prct2", AmtCnt, Ctr, 0, 63.5}}},
            {"CHG TIP"},
            {"%1 ITM (%-)", {{nullptr, "%1 ITM (%-)", "Prct Itm01", AmtCnt, Ctr, Amt}}},
            {"%2 ITM (%-)", {{nullptr, "%2 ITM (%-)", "Prct Itm02", AmtCnt, Ctr, Amt}}},
            {"CUR1", {{nullptr, "CUR1", "Cur01", Amt}}},
            {"CUR2", {{nullptr, "CUR2", "Cur02", Amt}}},
            {"CUR3", {{nullptr, "CUR3", "Cur03", Amt}}},
            {"CUR4", {{nullptr, "CUR4", "Cur04", Amt}}},
            {"CUR5", {{nullptr, "CUR5", "Cur05", Amt}}},
            {"NS ITEM/CUS", {{nullptr, "NS ITEM/CUS", "NS Item/Cus", Cnt, Itm, 0, 158.8}}},
            {"NS WO TAX/CUS", {{nullptr, "NS WO TAX/CUS", nullptr, Amt}}},
            {"TRAY CTR"},
            {"TIP PAID"},
            {"EAT IN"},
            {"TAKE OUT"},
            {"GST Ex",
             {{nullptr, "HOLD CTR", "Hold", Cnt, Ctr},
              {nullptr, "GST Ex", "GST Ex", Amt, Ctr, 0, 0, 7.4},
              {nullptr, "TRF TL", "Trf Tl", Amt, Ctr, 0, 0, 6.9},
              {nullptr, "TRF(+) GT", "Trf Gt", Amt},
              {nullptr, "TRF(-) GT", "Trf Neg Gt", Amt},
              {nullptr, "PB RA", "PB RA", Amt},
              {nullptr, "PB RO", "PB RO", Amt}}},
        });
    return lines;
}
constexpr int kPerCustomerLine = 79; // line 80

// ---- financial forms --------------------------------------------------------

// The MA 1450's, and the lines the other financial forms are made from. Line
// 44 is left out by its count and amount although it shows the amount alone;
// lines 47 and 51 by their amounts alone.
const TotalLine kMa1450FinancialLines[] = {
    {"DetailBand1", "GT", "GT", Amt},
    {nullptr, "NET GT", "Net GT", Amt},
    {nullptr, "GS", "GS", AmtCnt, Itm},
    {nullptr, "%I (%+)", "Prct1", AmtCnt, Ctr},
    {nullptr, "%II (%+)", "Prct2", AmtCnt, Ctr},
    {nullptr, "NS (without tax)", "NS", AmtCnt, Itm},
    {nullptr, "GST", "GST", Amt},
    {nullptr, "TAX 1", "Tax01", Amt},
    {nullptr, "TAX 2", "Tax02", Amt},
    {nullptr, "TAX 3", "Tax03", Amt},
    {nullptr, "TAX 4", "Tax04", Amt},
    {nullptr, "TAX 5 (manual)", "Tax05", Amt},
    {nullptr, "NS (with tax)", "NS tax", AmtCnt, Itm},
    {nullptr, "HASH DP TL", "Hash", AmtCnt, Itm},
    {nullptr, "-HASH DP", "Neg Hash", AmtCnt, Itm},
    {nullptr, "%I ST(%-)", "ST01", AmtCnt, Ctr},
    {nullptr, "%II ST(%-)", "ST02", AmtCnt, Ctr},
    {nullptr, "V. CPN", "Vcpn", AmtCnt, Ctr},
    {nullptr, "DOLL DISC", "DolDisc", AmtCnt, Ctr},
    {nullptr, "BR (inside)", "BR", AmtCnt, Itm},
    {nullptr, "MEDIA TL", "Media", AmtCnt, Ctr},
    {nullptr, "CASH TL", "Cash", AmtCnt, Ctr},
    {nullptr, "CHECK TL", "Check", AmtCnt, Ctr},
    {nullptr, "MISC TL", "Misc", AmtCnt, Ctr},
    {nullptr, "CPN TL", "CPN", AmtCnt, Ctr},
    {nullptr, "CREDIT1 TL", "Credit01", AmtCnt, Ctr},
    {nullptr, "CREDIT2 TL", "Credit02", AmtCnt, Ctr},
    {nullptr, "CREDIT3 TL", "Credit03", AmtCnt, Ctr},
    {nullptr, "CREDIT4 TL", "Credit04", AmtCnt, Ctr},
    {nullptr, "FOOD STAMP TL", "FdStmp", AmtCnt, Ctr},
    {nullptr, "R/A", "RA", AmtCnt, Ctr},
    {nullptr, "PO", "PO", AmtCnt, Ctr},
    {nullptr, "LOAN", "Loan", Amt},
    {nullptr, "PICK UP", "Pickup", AmtCnt, Ctr},
    {nullptr, "CASH ID", "Cash Id", Amt},
    {nullptr, "CHECK ID", "Check Id", AmtCnt, Ctr},
    {nullptr, "Chg ID", "Chg Id", AmtCnt, Ctr},
    {nullptr, "MISC ID", "Misc Id", AmtCnt, Ctr},
    {nullptr, "CPN ID", "CPN Id", AmtCnt, Ctr},
    {nullptr, "CREDIT1 ID", "Crdt Id01", AmtCnt, Ctr},
    {nullptr, "CREDIT2 ID", "Crdt Id02", AmtCnt, Ctr},
    {nullptr, "CREDIT3 ID", "Crdt Id03", AmtCnt, Ctr},
    {nullptr, "CREDIT4 ID", "Crdt Id04", AmtCnt, Ctr},
    {nullptr, "FOOD STAMP ID", "FdStmp Id", Amt, Ctr, AmtCnt},
    {nullptr, "FOOD STAMP CHANGE", "FdStmp Chg", Amt},
    {nullptr, "PB R/A", "PB RA", Amt},
    {nullptr, "CORR", "Corr", AmtCnt, Ctr, Amt},
    {nullptr, "VOID", "Void", AmtCnt, Ctr},
    {nullptr, "MISC VOID", "Misc Vd", AmtCnt, Ctr},
    {nullptr, "ALL VOID", "All Vd", AmtCnt, Ctr},
    {nullptr, "%I ITM (%-)", "Prct Itm01", AmtCnt, Ctr, Amt},
    {nullptr, "%II ITM (%-)", "Prct Itm02", AmtCnt, Ctr},
    {nullptr, "DOLL DISC ITM", "DolDisc Itm", AmtCnt, Ctr},
    {nullptr, "S.CPN", "Scpn", AmtCnt, Itm},
    {nullptr, "-DP TL", "Neg DP", AmtCnt, Itm},
    {nullptr, "RTN", "Rtn", AmtCnt, Itm},
    {nullptr, "-TAX", "Neg Tax", Amt},
    {nullptr, "-Sales", "Neg Sales", AmtCnt, Ctr},
    {nullptr, "REGI. MINUS", "Reg Minus", AmtCnt, Ctr},
    {nullptr, "TRF TL", "TRF Tl", Amt},
    {nullptr, "TRF (+)", "Trf", Amt},
    {nullptr, "TRF (-)", "Trf Neg", Amt},
    {nullptr, "PB TL", "PBtl", AmtCnt, Ctr},
    {nullptr, "PB PO", "PB PO", Amt},
    {nullptr, "GST TXBL", "GST Txbl", Amt},
    {nullptr, "TXBL TL1", "TXBL01", Amt},
    {nullptr, "TXBL TL2", "TXBL02", Amt},
    {nullptr, "TXBL TL3", "TXBL03", Amt},
    {nullptr, "TXBL TL4", "TXBL04", Amt},
    {nullptr, "SI1 TL", "SI1", AmtCnt, Ctr},
    {nullptr, "SI2 TL", "SI2", AmtCnt, Ctr},
    {nullptr, "EX CUS", "EX CUS", Cnt, Ctr},
    {nullptr, "GST EX", "GST Ex", Amt},
    {nullptr, "EX1", "EX01", Amt},
    {nullptr, "EX2", "EX02", Amt},
    {nullptr, "EX3", "EX03", Amt},
    {nullptr, "EX4", "EX04", Amt},
    {nullptr, "FS EX1", "Fs EX01", Amt},
    {nullptr, "FS EX2", "Fs EX02", Amt},
    {nullptr, "FS EX3", "Fs EX03", Amt},
    {nullptr, "FS EX4", "Fs EX04", Amt},
    {nullptr, "CUR1", "Cur01", Amt},
    {nullptr, "CUR2", "Cur02", Amt},
    {nullptr, "CUR3", "Cur03", Amt},
    {nullptr, "CUR4", "Cur04", Amt},
    {nullptr, "CUR5", "Cur05", Amt},
    {nullptr, "SP ROUND for Foreign Cur.", "SP Round", Amt},
    {nullptr, "NS ITEM/CUS", "NS Item/Cus", Cnt, Itm},
    {nullptr, "NS WO TAX/CUS", "NSwoTx/Cus", Amt},
    {nullptr, "NS CTR", "NS TL", Cnt, Ctr},
    {nullptr, "VL CTR", "VL", Cnt, Ctr},
    {nullptr, "HOLD CTR", "Hold", Cnt, Ctr},
    {nullptr, "TRF (+) GT", "TRF Gt", Amt},
    {nullptr, "TRF (-) GT", "TRF Gt Neg", Amt},
    {nullptr, "Chg TL", "Chg", AmtCnt, Ctr},
};


// Financial lines of the 1450 form, made from the MA 1450 table. "Chg TL" moves up to follow
// "CHECK TL", "HOLD CTR" gives way to five lines, "PB R/A", "TRF TL", "PB PO" and both GT
// transfers are dropped, and other lines are recaptioned or retyped in place. The 95 base lines
// become 94.
std::span<const TotalLine> fs1450FinancialLines()
{
    static const std::vector<TotalLine> lines = changedLines(
        kMa1450FinancialLines,
        {
            {"%I (%+)", {{nullptr, "%I (%+)", "Prct1", AmtCnt, Ctr, 0, 61.4}}},
            {"%II (%+)", {{nullptr, "%II (%+)", "Prct2", AmtCnt, Ctr, 0, 61.4}}},
            {"BR (inside)", {{nullptr, "BR (inside)", "BR", AmtCnt, Itm, 0, 158.8}}},
            {.At = "CHECK TL", .Lines = {{nullptr, "Chg TL", "Chg", AmtCnt, Ctr}}, .After = true},
            {"FOOD STAMP ID", {{nullptr, "FOOD STAMP ID", "FdStmp Id", AmtCnt, Ctr}}},
            {"PB R/A"},
            {"CORR", {{nullptr, "CORR", "Corr", AmtCnt, Ctr}}},
            {"%I ITM (%-)", {{nullptr, "%I ITM (%-)", "Prct Itm01", AmtCnt, Ctr}}},
            {"RTN", {{nullptr, "RTN", "RTN", AmtCnt, Itm}}},
            {"TRF TL"},
            {"PB PO"},
            {"EX CUS", {{nullptr, "TAX EX CUS", "EX CUS", Cnt, Ctr}}},
            {"GST EX", {{nullptr, "GST TAX EX", "GST Ex", Amt}}},
            {"EX1", {{nullptr, "TAX EX1", "EX01", Amt}}},
            {"EX2", {{nullptr, "TAX EX2", "EX02", Amt}}},
            {"EX3", {{nullptr, "TAX EX3", "EX03", Amt}}},
            {"EX4", {{nullptr, "TAX EX4", "EX04", Amt}}},
            {"FS EX1", {{nullptr, "FS EX1", "FS EX01", Amt}}},
            {"FS EX2", {{nullptr, "FS EX2", "FS EX02", Amt}}},
            {"FS EX3", {{nullptr, "FS EX3", "FS EX03", Amt}}},
            {"FS EX4", {{nullptr, "FS EX4", "FS EX04", Amt}}},
            {"CUR1", {{nullptr, "CUR1", "Cur01", AmtCnt, Ctr}}},
            {"CUR2", {{nullptr, "CUR2", "Cur02", AmtCnt, Ctr}}},
            {"CUR3", {{nullptr, "CUR3", "Cur03", AmtCnt, Ctr}}},
            {"CUR4", {{nullptr, "CUR4", "Cur04", AmtCnt, Ctr}}},
            {"CUR5", {{nullptr, "CUR5", "Cur05", AmtCnt, Ctr}}},
            {"NS ITEM/CUS", {{nullptr, "NS ITEM/CUS", "NS Item/Cus", Cnt, Itm, 0, 158.8}}},
            {"HOLD CTR",
             {{nullptr, "TRAY CTR", "Tray", Cnt, Ctr},
              {nullptr, "CHARGE TIP", "Chg Tip", AmtCnt, Ctr},
              {nullptr, "TIP PAID", "Tip Pd", AmtCnt, Ctr},
              {nullptr, "EAT IN", "EatIn", AmtCnt, Itm},
              {nullptr, "TAKE OUT", "TakeOut", AmtCnt, Itm}}},
            {"TRF (+) GT"},
            {"TRF (-) GT"},
            {"Chg TL"},
        });
    return lines;
}

// The MA 1650's: each line's caption is looked up under the item its band is
// numbered with. Item 30 never prints; items 47, 51 and 85 to 89 are left
// out by their amounts alone.
std::span<const TotalLine> ma1650FinancialLines()
{
    // The resulting 96 lines match the 96 run numbers in the MA 1650 constructor. "EBT F/S" is
    // added after "CREDIT4 TL" and lands at position 30. "PB R/A" and both GT transfer lines move
    // to follow "PB TL" and "TRF (-)", and "ITEM/CUS" follows "SP ROUND" in place of "NS WO
    // TAX/CUS".
    static const std::vector<TotalLine> lines = changedLines(
        kMa1450FinancialLines,
        {
            {.At = "CHECK TL", .Lines = {{nullptr, "CPN TL", "Chg", AmtCnt, Ctr}}, .After = true},
            {"CPN TL"},
            {.At = "CREDIT4 TL", .Lines = {{nullptr, "EBT F/S", "CPN", NoPart}}, .After = true},
            {"CPN ID"},
            {"FOOD STAMP ID",
             {{nullptr, "EBT F/S ID", "CPN Id", AmtCnt, Ctr}, {nullptr, "FOOD STAMP ID", "FdStmp Id", AmtCnt, Ctr}}},
            {"PB R/A"},
            {"RTN", {{nullptr, "RTN", "Rtn", AmtCnt, Ctr}}},
            {.At = "TRF (-)",
             .Lines = {{nullptr, "TRF (+) GT", "TRF Gt", Amt}, {nullptr, "TRF (-) GT", "TRF Gt Neg", Amt}},
             .After = true},
            {.At = "PB TL", .Lines = {{nullptr, "PB R/A", "PB RA", Amt}}, .After = true},
            {"EX1", {{nullptr, "TAX1 EX", "EX01", Amt}}},
            {"EX2", {{nullptr, "TAX2 EX", "EX02", Amt}}},
            {"EX3", {{nullptr, "TAX3 EX", "EX03", Amt}}},
            {"CUR1", {{nullptr, "CUR1", "Cur01", AmtCnt, Ctr, Amt}}},
            {"CUR2", {{nullptr, "CUR2", "Cur02", AmtCnt, Ctr, Amt}}},
            {"CUR3", {{nullptr, "CUR3", "Cur03", AmtCnt, Ctr, Amt}}},
            {"CUR4", {{nullptr, "CUR4", "Cur04", AmtCnt, Ctr, Amt}}},
            {"CUR5", {{nullptr, "CUR5", "Cur05", AmtCnt, Ctr, Amt}}},
            {.At = "SP ROUND for Foreign Cur.", .Lines = {{nullptr, "ITEM/CUS", "NSwoTx/Cus", Amt}}, .After = true},
            {"NS WO TAX/CUS"},
            {"TRF (+) GT"},
            {"TRF (-) GT"},
            {"Chg TL", {{nullptr, "OFFLINE AUTH", "Reset", Cnt, Ctr}}},
        });
    return lines;
}
// The MA financial forms' page: 9.906 mm margins, the middle values at
// 95.25 mm, 4.2 mm lines whose values end at the column edges.
constexpr double kMaLine = 4.2;
// Right edges for counts tallied by counter, amounts, and counts tallied by item. The column
// headings in addMaColumnHeads sit 0.2 to 0.3 mm further right.
constexpr double kCounterEdge = 74.6, kAmountEdge = 124.1, kItemEdge = 168.3;

void setUpMaFinancialPage(TQrEcrRpt& form)
{
    constexpr double m = 9.906;
    form.SetPage(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(m, m, m, m));
    form.SetTitle(QStringLiteral("Financial Report"));
}

// The three value columns' headings of the MA financial forms, right-aligned.
void addMaColumnHeads(TQrEcrRpt& form)
{
    // Runs first, because the three labels are then found on ColumnHeaderBand1 and used without a
    // null check.
    AddTotalColumnHeader(form, 11.4);
    const std::pair<const char*, double> edges[] = {{"QRLabel13", 74.9}, {"QRLabel14", 124.4}, {"QRLabel15", 168.5}};
    for (auto [item, edge] : edges)
        form.ColumnHeaderBand1->FindItem(QLatin1String(item))->RightAt(edge);
}

// A line of the MA financial forms on `band`, its values right-aligned.
void setUpMaLine(TQrEcrRpt& form, ReportBand& band, TotalLine line)
{
    // The height is forced for every MA line, so any height in the table is ignored. The line is
    // taken by value, so the caller's copy stays unchanged.
    line.Height = kMaLine;
    SetUpTotalLine(form, band, line);
    const QString name = QLatin1String(line.Band);
    // Value items are found by name: "txt" + band + "Count" or "Amount", e.g.
    // "txtChildBand5Count". An item that is not found is skipped.
    if (ReportItem* count = band.FindItem(QStringLiteral("txt") + name + QStringLiteral("Count")))
        count->RightAt(line.Column == CountColumn::Item ? kItemEdge : kCounterEdge);
    if (ReportItem* amount = band.FindItem(QStringLiteral("txt") + name + QStringLiteral("Amount")))
        amount->RightAt(kAmountEdge);
}

// Puts the three title-band fields on one left edge. The cashier and 1450 financial forms pass
// 95.3; the MA financial forms pass 95.25.
void setMiddleValues(TQrEcrRpt& form, double left)
{
    for (const char* text : {"QRDBText6", "QRDBText4", "QRDBText5"})
        form.TitleBand1->FindItem(QLatin1String(text))->SetLeft(left);
}

// "Misc Data 3" (the polled registers beyond the first 32 characters) in
// place of the totalizer, under `caption`.
void showRegisterNumber(TQrEcrRpt& form, const char* caption, double valueLeft)
{
    // Both items are used without a null check, so the title band must already hold QRLabel7 and
    // QRDBText9. SetFieldName returns the item, so SetLeft chains onto it.
    form.TitleBand1->FindItem(QStringLiteral("QRLabel7"))->SetCaption(QLatin1String(caption));
    form.TitleBand1->FindItem(QStringLiteral("QRDBText9"))->SetFieldName(QStringLiteral("Misc Data 3")).SetLeft(valueLeft);
}

} // namespace

TQrEcrRptTec1450Cashier::TQrEcrRptTec1450Cashier(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Cashier Report"));
    // The polled-register row comes before showRegisterNumber and setMiddleValues, which both work
    // on items of TitleBand1.
    AddPolledRegisterRow({.Framed = true});
    showRegisterNumber(*this, "Reg No.:", 158.8);
    setMiddleValues(*this, 95.3);
    AddTotalColumnHeader(*this, 7.1);
    AddCashierHeading(*this);
    // The second run covers more numbers than there are lines, so naming stops at the 88th line,
    // "ChildBand89".
    std::vector<TotalLine> lines = namedLines(kFs1450CashierLines, {{"QRChildBand", 2, 9}, {"ChildBand", 10, 99}});
    for (TotalLine& l : lines)
        l.Height = kFs1450CashierLine;
    // This is the only form that passes its own print layout; the other forms take AddTotalLines'
    // default.
    AddTotalLines(*this, *DetailBand1, lines, kFs1450CashierPrint);
}

TQrEcrRptTecMaCashier::TQrEcrRptTecMaCashier(tEcrRpt& owner, const char* perCustomerStem) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Cashier Report"));
    AddPolledRegisterRow({.Framed = true});
    showRegisterNumber(*this, "Register #:", 160.9);
    setMiddleValues(*this, 95.3);
    AddTotalColumnHeader(*this, 7.1);
    AddCashierHeading(*this);
    // ChildBand1 is added before the lines. The line names start at QRChildBand2, and the
    // "ChildBand" runs begin at 10, so no name clashes with it.
    DetailBand1->AddChild(QStringLiteral("ChildBand1"), 6.4);
    // The runs give exactly 89 names for the 89 lines. The numbers 12, 20 to 22, 24 to 25, 27 to
    // 28, 88 and 94 to 98 go to no line.
    std::vector<TotalLine> lines = namedLines(maCashierLines(), {{"QRChildBand", 2, 9},
                                                           {"ChildBand", 10, 11},
                                                           {"ChildBand", 13, 19},
                                                           {"ChildBand", 23, 23},
                                                           {"ChildBand", 26, 26},
                                                           {"ChildBand", 29, 87},
                                                           {"ChildBand", 89, 93},
                                                           {"ChildBand", 99, 104}});
    // Index 79 always exists because the table has 89 lines; only the pointer is stored in the
    // line.
    lines[kPerCustomerLine].Item = perCustomerStem;
    AddTotalLines(*this, *DetailBand1, lines);
}

TQrEcrRptTec1450Financ::TQrEcrRptTec1450Financ(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    SetTitle(QStringLiteral("Financial Report"));
    AddPolledRegisterRow({.Framed = true});
    setMiddleValues(*this, 95.3);
    AddTotalColumnHeader(*this, 11.4);
    const std::span<const TotalLine> all = fs1450FinancialLines();
    // The first line, "GT", keeps its table band "DetailBand1" and is set up directly on
    // DetailBand1. The other 93 lines get ChildBand1 to ChildBand93 from the run and are added by
    // AddTotalLines.
    SetUpTotalLine(*this, *DetailBand1, all.front());
    AddTotalLines(*this, *DetailBand1, namedLines(all.subspan(1), {{"ChildBand", 1, 98}}));
}

TQrEcrRptTecMa1650Financ::TQrEcrRptTecMa1650Financ(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    // Only the MA financial forms set a Letter page here; the other constructors leave the page as
    // TQrEcrRpt sets it.
    setUpMaFinancialPage(*this);
    AddPolledRegisterRow({.Framed = true});
    setMiddleValues(*this, 95.25);
    addMaColumnHeads(*this);
    // The print handlers below read captions from tblDesc. They test it for null, so if no table
    // is open the table captions print unchanged.
    OpenNames(); // the "Financial Report Item" program's table
    // The runs give 96 numbers, 1 to 95 and 97, one per line. Number 57 alone takes the
    // "ChildBand" stem.
    const std::initializer_list<BandRun> runs = {{"DetailBand", 1, 1},   {"bChildBand", 2, 56},  {"ChildBand", 57, 57},
                                                 {"bChildBand", 58, 95}, {"bChildBand", 97, 97}};
    const std::vector<TotalLine> lines = namedLines(ma1650FinancialLines(), runs);
    const std::vector<int> items = runNumbers(runs);
    for (size_t i = 0; i < lines.size(); ++i) {
        const TotalLine& line = lines[i];
        ReportBand* band = i == 0 ? DetailBand1 : DetailBand1->AddChild(QLatin1String(line.Band), kMaLine);
        setUpMaLine(*this, *band, line);
        if (line.Shows == NoPart) { // a line that never prints
            band->BeforePrint = [](ReportBand&, bool& print) { print = false; };
            continue;
        }
        // A line that prints takes its item's programmed name as its caption.
        band->BeforePrint = [this, skip = band->BeforePrint, item = items[i]](ReportBand& b, bool& print) {
            skip(b, print);
            // If the line is suppressed, no table is open, or the item has no row, the caption
            // from the table stays.
            if (!print || !tblDesc || !tblDesc->FindKey({item}))
                return;
            const QString name = tblDesc->FieldByName("Name").AsString().trimmed();
            // A blank or whitespace-only name keeps the table caption. Otherwise the label "lbl"
            // plus the band name is renamed, e.g. "lblbChildBand2".
            if (!name.isEmpty())
                b.FindItem(QStringLiteral("lbl") + b.Name())->SetCaption(name);
        };
    }
}

TQrEcrRptTecMa1450Financ::TQrEcrRptTecMa1450Financ(tEcrRpt& owner) : TQrEcrRpt(owner)
{
    setUpMaFinancialPage(*this);
    AddPolledRegisterRow({.Framed = true});
    setMiddleValues(*this, 95.25);
    addMaColumnHeads(*this);
    // 95 names for the 95 lines. The last line, "Chg TL", takes ChildBand23, the number the first
    // run skips; 92, 93 and 95 to 98 go unused.
    const std::vector<TotalLine> lines = namedLines(kMa1450FinancialLines, {{"DetailBand", 1, 1},
                                                                       {"ChildBand", 1, 22},
                                                                       {"ChildBand", 24, 91},
                                                                       {"ChildBand", 94, 94},
                                                                       {"ChildBand", 99, 100},
                                                                       {"ChildBand", 23, 23}});
    setUpMaLine(*this, *DetailBand1, lines.front());
    // Child bands are added in table order, so the printed order follows the table, not the band
    // numbers.
    for (size_t i = 1; i < lines.size(); ++i)
        setUpMaLine(*this, *DetailBand1->AddChild(QLatin1String(lines[i].Band), kMaLine), lines[i]);
}

ReportOptionsTec1450Range::ReportOptionsTec1450Range(tEcrRpt& owner, Kind kind) : ReportOptions(owner), m_kind(kind)
{
    const bool plu = kind == Kind::PLU;
    // Read (X) is always offered; Reset (Z) is added only for PLU.
    rgMode.Items = {QStringLiteral("Read Reports (X)")};
    if (plu)
        rgMode.Items << QStringLiteral("Reset Reports (Z)");
    rgArea.Items = {QStringLiteral("Daily"), QStringLiteral("Periodic (GT)")};
    // One caption serves both the second range choice and the group box holding the From/To edits.
    const QString range = plu ? QStringLiteral("PLU Range") : QStringLiteral("Customer Range");
    rgRange.Caption = QStringLiteral("Area to Poll");
    rgRange.Items = {QStringLiteral("All"), range};
    gbRange.Name = QStringLiteral("gbRange");
    gbRange.Caption = range;
    // The last field of each edit is 4 for PLU ranges and 12 for customer ranges.
    const int digits = plu ? 4 : 12;
    gbRange.Edits = {{QStringLiteral("OvcFrom"), QStringLiteral("lblFrom"), QStringLiteral("From"), {}, digits},
                     {QStringLiteral("OvcTo"), QStringLiteral("lblTo"), QStringLiteral("To"), {}, digits}};
    if (plu) {
        // Only the PLU kind fills rgZReport; its visibility is handled in GroupClicked.
        rgZReport.Items = {QStringLiteral("Clear Data and Create Report"), QStringLiteral("Clear Data Only")};
        rgZReport.Columns = 2;
    }
}

QString ReportOptionsTec1450Range::ClassName() const
{
    // The returned name differs by kind, so the PLU and customer dialogs are told apart by it.
    return m_kind == Kind::PLU ? QStringLiteral("TfmEcrRptOptTec1450PLU") : QStringLiteral("TfmEcrRptOptTec1450Cust");
}

void ReportOptionsTec1450Range::LoadOptions()
{
    // The saved values are loaded first; the GroupClicked calls then set visibility from the
    // loaded selections rather than the defaults.
    LoadCommonOrLast();
    LoadRange();
    GroupClicked(rgRange);
    GroupClicked(rgMode);
}

bool ReportOptionsTec1450Range::ValidateFields()
{
    // Only the From/To range is checked; the radio groups need no validation here.
    return ValidateRange();
}

void ReportOptionsTec1450Range::SaveOptions()
{
    SaveCommon();
    // A fixed option value is written on every save, after the common options and before the
    // range.
    SetOpt(7, 2);
    SaveRange();
}

void ReportOptionsTec1450Range::GroupClicked(OptRadioGroup& group)
{
    if (&group == &rgMode)
        rgZReport.Visible = rgMode.ItemIndex != 0;
    else if (&group == &rgRange)
        gbRange.Visible = rgRange.ItemIndex != 0;
}
