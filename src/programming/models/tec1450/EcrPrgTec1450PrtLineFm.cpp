// The print line name editors of the FS 1450, MA 1450, FS 1650 and MA 1650
// (TfrmEcrPrgTecFs1450PrtLineItem and its sisters): each model's rows, their
// layouts and its descriptors for the shared editor (PrintLineNames.h).

#include "EcrPrgTec1450Screens.h"
#include "PrintLineNames.h"

namespace Tec1450PrtLineFm {

using L = PrintLineLayout;

// clang-format off
#define RUV_1450_LINES_HEAD                                                                                           \
    {"Subtotal in transactions", 8}, {"Cash Tendered in transactions", 8}, {"Sale Total of each transaction", 8},    \
    {"Change due in transactions", 8}, {"Cash Refunded", 8}, {"Negative Department Total (on reports)", 8},          \
    {"Unit Price Symbol", 1}, {"Amount Mark ($, etc)", 1}, {"Sale Item Count Symbol on Receipts", 4},                \
    {"Register No. Symbol", 2}, {"Cashier/Clerk Symbol", 2}, {"Time Symbol", 2}, {"Customer Count (on reports)", 2}
// Each macro is a run of descriptors pasted into the model tables below and undefined right after
// them, so an edit to one run reaches every table that uses it; this run appears only in the two
// 1650 tables, directly after the shared head.
#define RUV_1450_LINES_WEIGHTS                                                                                        \
    {"LB Weight (for Scale Entry, Tare Weight, and General Unit Weight)", 2}, {"LB Weight (for PLU Reports)", 1},    \
    {"Gram Weight (for Tare Weight, and General Unit Weight)", 2},                                                   \
    {"KG Unit Weight (for PLU Reports, and General Unit Weight)", 1}
#define RUV_1450_LINES_TOTALS                                                                                         \
    {"PLU Symbol (when no name is programmed for the PLU)", 3}, {"Taxable Total (by [TXBL TOTAL] key)", 8},          \
    {"Food Stampable Total (by [FSTL TEND] key)", 8}, {"Food Stamp", 8}, {"Food Stamp Change", 8}
#define RUV_1450_LINES_DAYS                                                                                           \
    {"Sunday (as part of the date print line)", 4}, {"Monday (as part of the date print line)", 4},                  \
    {"Tuesday (as part of the date print line)", 4}, {"Wednesday (as part of the date print line)", 4},              \
    {"Thursday (as part of the date print line)", 4}, {"Friday (as part of the date print line)", 4},                \
    {"Saturday (as part of the date print line)", 4}, {"Training ON/OFF operation, Cashier Report", 10},             \
    {"Cashier Sign ON", 10}, {"Cashier Sign OFF", 10}, {"Cashier Sign IN", 10}, {"Cashier Sign OUT", 10}
#define RUV_1450_LINES_TABLES                                                                                         \
    {"Tray Total", 8}, {"Call No.", 8}, {"Menu Shift 1", 8}, {"Menu Shift 2", 8}, {"Menu Shift 3", 8},               \
    {"Guest No.", 8}
#define RUV_1450_LINES_CHARGE                                                                                         \
    {"Previous Balance (Credit)", 8}, {"Previous Balance (Debit)", 8}, {"Transferred Amount in Charge Posting", 8},  \
    {"ON portion of Training ON/OFF", 4}, {"OFF portion of Training ON/OFF", 4}, {"Check No. Symbol", 8}
#define RUV_1450_LINES_HOLD {"Gallon (Gasoline Entry)", 3}, {"Hold operation", 10}, {"Recall operation", 10}
#define RUV_1450_LINES_PERCENT {"% Calculation on Additional Item Entries after Subtotal and % Entries", 8}

// The FS 1450 list has 13 head lines, its own 6, then 5 totals, 12 days and 6 tables lines, 42 in
// all; it uses neither the charge run nor the hold run.
constexpr PrintLineDescriptor kFs1450[] = {
    RUV_1450_LINES_HEAD,
    {"Previous Balance", 8}, {"Transferred Amount in PB or Drive-Through Entry", 8},
    {"On portion of Training ON/OFF", 4}, {"OFF portion of Training ON/OFF", 4}, {"Check No. Symbol", 8},
    {"Post-issue Receipt Header", 8},
    RUV_1450_LINES_TOTALS, RUV_1450_LINES_DAYS, RUV_1450_LINES_TABLES,
};
// The MA 1450 list adds up as 13 + 6 charge + 1 + 5 + 3 hold + 12 + 1 percent = 41. Post-issue
// Receipt Header takes 10 here against 8 on the FS 1450, so equal names do not mean equal second
// values.
constexpr PrintLineDescriptor kMa1450[] = {
    RUV_1450_LINES_HEAD, RUV_1450_LINES_CHARGE, {"Post-issue Receipt Header", 10},
    RUV_1450_LINES_TOTALS, RUV_1450_LINES_HOLD, RUV_1450_LINES_DAYS, RUV_1450_LINES_PERCENT,
};
// The FS 1650 list has 13 + 4 weights + its own 8 + 5 + 12 + 6 tables + 4 RKP error lines = 52.
constexpr PrintLineDescriptor kFs1650[] = {
    RUV_1450_LINES_HEAD, RUV_1450_LINES_WEIGHTS,
    {"Previous Balance +", 8}, {"Previous Balance -", 8},
    {"Transferred Amount in PB, Drive-Through and Check Track Entry", 8}, {"On portion of Training ON/OFF", 4},
    {"OFF portion of Training ON/OFF", 4}, {"Check No. Symbol", 8}, {"Manual Scale Header on Receipts", 8},
    {"Post-issue Receipt Header", 10},
    RUV_1450_LINES_TOTALS, RUV_1450_LINES_DAYS, RUV_1450_LINES_TABLES,
    {"RKP 1 Error", 8}, {"RKP 2 Error", 8}, {"RKP 3 Error", 8}, {"RKP 4 Error", 8},
};
// The MA 1650 list has 13 + 4 + 6 charge + 2 + 5 + 3 hold + 12 = 45, then four single lines with
// the percent run among them, giving 50.
constexpr PrintLineDescriptor kMa1650[] = {
    RUV_1450_LINES_HEAD, RUV_1450_LINES_WEIGHTS, RUV_1450_LINES_CHARGE,
    {"Manual Scale Header on Receipts", 8}, {"Post-issue Receipt Header", 10},
    RUV_1450_LINES_TOTALS, RUV_1450_LINES_HOLD, RUV_1450_LINES_DAYS,
    {"Scanning Entry by Coupons", 12}, RUV_1450_LINES_PERCENT, {"Store Copy (for Store Receipt)", 10},
    {"Reservation", 12}, {"Age Confirmation for Sales Item Entry of Cigarette or Alcoholic Beverage", 12},
};
#undef RUV_1450_LINES_HEAD
#undef RUV_1450_LINES_WEIGHTS
#undef RUV_1450_LINES_TOTALS
#undef RUV_1450_LINES_DAYS
#undef RUV_1450_LINES_TABLES
#undef RUV_1450_LINES_CHARGE
#undef RUV_1450_LINES_HOLD
#undef RUV_1450_LINES_PERCENT
// An edit to a shared run changes the count of several tables at once. These checks stop the build
// until each changed count is stated again, which is the point at which that model's row table and
// spec line need checking too.
static_assert(std::size(kFs1450) == 42 && std::size(kMa1450) == 41 && std::size(kFs1650) == 52 &&
              std::size(kMa1650) == 50);

// All four models share these six rows with a layout other than the plain one. Take each spec's
// second value less its skipped entries: the FS 1450 gives 44 − 10 = 34 for 42 descriptors and the
// MA 1450 gives 33 for 41, eight short each. The 1650s, which also set row 10 to C, fall 11 short
// (41 for 52, 39 for 50).
#define RUV_1450_SPLIT_ROWS {7, L::A}, {8, L::B}, {15, L::D}, {28, L::D}, {29, L::D}, {30, L::D}
constexpr PrintLineRow kFs1450Rows[] = {RUV_1450_SPLIT_ROWS, {10, L::Skipped}, {12, L::Skipped}, {14, L::Skipped},
    {16, L::Skipped}, {18, L::Skipped}, {25, L::Skipped}, {26, L::Skipped}, {27, L::Skipped}, {37, L::Skipped},
    {38, L::Skipped}};
constexpr PrintLineRow kMa1450Rows[] = {RUV_1450_SPLIT_ROWS, {10, L::Skipped}, {14, L::Skipped}, {16, L::Skipped},
    {18, L::Skipped}, {37, L::Skipped}};
// From row 45 on, every row up to 58 is skipped, just under this model's spec value of 62.
constexpr PrintLineRow kFs1650Rows[] = {RUV_1450_SPLIT_ROWS, {10, L::C}, {14, L::Skipped}, {16, L::Skipped},
    {25, L::Skipped}, {26, L::Skipped}, {27, L::Skipped}, {37, L::Skipped}, {38, L::Skipped},
    {45, L::Skipped}, {46, L::Skipped}, {47, L::Skipped}, {48, L::Skipped}, {49, L::Skipped}, {50, L::Skipped},
    {51, L::Skipped}, {52, L::Skipped}, {53, L::Skipped}, {54, L::Skipped}, {55, L::Skipped}, {56, L::Skipped},
    {57, L::Skipped}, {58, L::Skipped}};
// Rows 39 to 43 and 45 to 62 are skipped here, while row 44 stays in use; 62 is two below this
// model's spec value of 64.
constexpr PrintLineRow kMa1650Rows[] = {RUV_1450_SPLIT_ROWS, {10, L::C}, {14, L::Skipped}, {16, L::Skipped},
    {39, L::Skipped}, {40, L::Skipped}, {41, L::Skipped}, {42, L::Skipped}, {43, L::Skipped},
    {45, L::Skipped}, {46, L::Skipped}, {47, L::Skipped}, {48, L::Skipped}, {49, L::Skipped}, {50, L::Skipped},
    {51, L::Skipped}, {52, L::Skipped}, {53, L::Skipped}, {54, L::Skipped}, {55, L::Skipped}, {56, L::Skipped},
    {57, L::Skipped}, {58, L::Skipped}, {59, L::Skipped}, {60, L::Skipped}, {61, L::Skipped}, {62, L::Skipped}};
#undef RUV_1450_SPLIT_ROWS
// clang-format on

constexpr PrintLineSpec kSpecs[] = {
    {"TfrmEcrPrgTecFs1450PrtLineItem", 44, kFs1450Rows, kFs1450},
    {"TfrmEcrPrgTecMa1450PrtLineItem", 38, kMa1450Rows, kMa1450},
    {"TfrmEcrPrgTecFs1650PrtLineItem", 62, kFs1650Rows, kFs1650},
    {"TfrmEcrPrgTecMa1650PrtLineItem", 64, kMa1650Rows, kMa1650},
};

} // namespace Tec1450PrtLineFm

// Walks the four specs and compares the whole class name, case included. The pointer returned
// points into the static table and stays valid for the whole run; any name not among the four,
// including other families' screens, gives nullptr.
const PrintLineSpec* Tec1450PrintLineSpec(const QString& screenClass)
{
    for (const PrintLineSpec& s : Tec1450PrtLineFm::kSpecs)
        if (screenClass == QLatin1String(s.ClassName))
            return &s;
    return nullptr;
}

void RegisterTec1450PrintLines()
{
    for (const PrintLineSpec& s : Tec1450PrtLineFm::kSpecs) {
        // The lambda keeps a pointer to the static spec rather than a copy; the spec outlives
        // every dialog, so each factory call reads the same object.
        const PrintLineSpec* spec = &s;
        // One factory per class name; each call builds a new dialog with the given parent from the
        // cursor, the program and that model's spec.
        RegisterPrgScreen(QLatin1String(s.ClassName), [spec](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
            return new TfrmPrintLineNames(t, p, *spec, parent);
        });
    }
}
