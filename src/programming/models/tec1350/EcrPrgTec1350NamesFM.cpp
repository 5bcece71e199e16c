// The 1350's name list screens: the financial report names and the print
// line names, on the shared name editor (PrintLineNames.h).

#include "EcrPrgTec1350NamesFM.h"

namespace EcrPrgTec1350NamesFM {

// The 77 lines of the financial report, one row each.
constexpr PrintLineDescriptor kFinancialItems[] = {
    {"Grand Total", 8},
    {"NET GT", 8},
    {"Gross Sale", 8},
    {"% + (% 1)", 8},
    {"% + (% 2)", 8},
    {"Net Sale Without Tax", 8},
    {"GST (Exclusive)", 8},
    {"Tax 1", 8},
    {"Tax 2", 8},
    {"Tax 3", 8},
    {"Manual Tax ", 8},
    {"Exempted GST (Inclusive)", 8},
    {"Net Sale With Tax", 8},
    {"Other Income Sales", 8},
    {"% - on Subtotal (% 1)", 8},
    {"% - on Subtotal (% 2)", 8},
    {"Vendor Coupon", 8},
    {"Dollar Discount", 8},
    {"All Media Sales", 8},
    {"Cash Sales ", 8},
    {"Media 1 Sales (Check)", 8},
    {"Media 2 Sales (Charge)", 8},
    {"Media 3 Sales (Misc.)", 8},
    {"Media 4 Sales (Coupon)", 8},
    {"Media 5 Sales (FS)", 8},
    {"Received-on-Account", 8},
    {"Paid-Out", 8},
    {"Cash-in-drawer", 8},
    {"Check-in-drawer", 8},
    {"Charge-in-drawer", 8},
    {"Misc-in-drawer", 8},
    {"Coupon-in-drawer", 8},
    {"Food Stamp-in-drawer", 8},
    {"Food Stamp Change", 8},
    {"Item Correct", 8},
    {"Misc. Void", 8},
    {"All Void (Cancel)", 8},
    {"All Void", 8},
    {"% - on Line Items (% 1)", 8},
    {"% - on Line Items (% 2)", 8},
    {"Store Coupon", 8},
    {"Negative Depts Total", 8},
    {"Returned Merchandise", 8},
    {"Negative Tax", 8},
    {"Negative Mode Total", 8},
    {"Transfer Balance GT", 8},
    {"Transfer + GT", 8},
    {"Transfer - GT", 8},
    {"Transfer + Daily", 8},
    {"Transfer - Daily", 8},
    {"Previous Balance Sales", 8},
    {"PB R/A (PB Paid)", 8},
    {"PB PO (PB Refunded)", 8},
    {"GST Non-taxable Total", 8},
    {"GST Taxable Total", 8},
    {"GST (Inclusive)", 8},
    {"Taxable Total 1", 8},
    {"Taxable Total 2", 8},
    {"Taxable Total 3", 8},
    {"Tax-exempt Customer", 8},
    {"GST Exempt Transaction", 8},
    {"Tax 1 Exempt", 8},
    {"Tax 2 Exempt", 8},
    {"Tax 3 Exempt", 8},
    {"FS Amount Tax 1 Exempt", 8},
    {"FS Amount Tax 2 Exempt", 8},
    {"FS Amount Tax 3 Exempt", 8},
    {"Net Sale without Tax (New Net Sale)", 8},
    {"Foreign Currency 1", 8},
    {"Foreign Currency 2", 8},
    {"Foreign Currency 3", 8},
    {"Foreign Currency 4", 8},
    {"No-sale Counter", 8},
    {"Validation Counter", 8},
    {"Taxes Consolidated", 8},
    {"Negative Total 1 (Cashier)", 8},
    {"Negative Total 2 (Cashier)", 8},
};
// Keeps the item list at the 77 lines that kFinancial declares as its row count.
static_assert(std::size(kFinancialItems) == 77);

constexpr PrintLineDescriptor kPrintLineItems[] = {
    {"Subtotal ", 8},
    {"Cash Tendered ", 8},
    {"Sales Total ", 8},
    {"Change due ", 8},
    {"Cash Refunded", 8},
    {"Unit Price Symbol", 1},
    {"Amount Mark ($, etc)", 1},
    {"Sale Item Count Symbol", 4},
    {"Register No. Symbol", 2},
    {"Cashier/Clerk Symbol", 2},
    {"Time Symbol", 2},
    {"Customer Count ", 2},
    {"Previous Balance +", 8},
    {"Previous Balance -", 8},
    {"Transfered Amount", 8},
    {"Taxable Total", 8},
    {"Post-issue Receipt Header", 8},
    {"PLU Symbol ", 3},
    {"Cashier Signing Symbol", 4},
    {"Cashier Sign ON", 4},
    {"Cashier Sign OFF", 4},
    {"Food Stampable Total", 8},
    {"Food Stamp", 8},
    {"Food Stamp Change", 8},
    {"Group Subtotal", 8},
    {"GST Taxable Status", 2},
    {"PST Taxable Status", 2},
    {"Both GST and PST Taxable Status", 2},
    {"Normal Keyboard Layout Change Symbol", 4},
    {"Normal Keyboard Layout Change ON", 4},
    {"Normal Keyboard Layout Change OFF", 4},
    {"Power Failure Symbol", 8},
};
// Thirty-two descriptors for 25 print line rows, so descriptors do not map one to one onto rows.
static_assert(std::size(kPrintLineItems) == 32);
// The rows with a special layout: row 6 is skipped, row 7 uses layout A, rows 8 and 22 use layout
// B, and rows 17 and 24 use layout D. Rows not listed have no entry here.
constexpr PrintLineRow kPrintLineLayouts[] = {
    {6, PrintLineLayout::Skipped}, {7, PrintLineLayout::A},  {8, PrintLineLayout::B},
    {17, PrintLineLayout::D},      {22, PrintLineLayout::B}, {24, PrintLineLayout::D},
};

// The financial list has one row per item (77 rows) and an empty layout table. The closing 8
// matches the 8-character names both lists use.
constexpr PrintLineSpec kFinancial{"TfrmEcrPrgTec1350Financial", 77, {}, kFinancialItems, 8};
// The print line list gives its row count, 25, apart from its descriptor count. It is the only one
// of the two with a layout table, so these rows are laid out by kPrintLineLayouts rather than one
// descriptor each.
constexpr PrintLineSpec kPrintLines{"TfrmEcrPrgTec1350PrtLine", 25, kPrintLineLayouts, kPrintLineItems, 8};

} // namespace EcrPrgTec1350NamesFM

namespace Tec1350 {

// Returns a reference to constexpr namespace data, valid for the whole run.
const PrintLineSpec& FinancialNames()
{
    return EcrPrgTec1350NamesFM::kFinancial;
}

const PrintLineSpec& PrintLineNames()
{
    return EcrPrgTec1350NamesFM::kPrintLines;
}

} // namespace Tec1350

void RegisterTec1350NameScreens()
{
    // Each spec is registered under its own ClassName. The lambda keeps the spec pointer by value,
    // and because it points at static data it stays valid after the loop. The explicit return type
    // converts the new window to QDialog*.
    for (const PrintLineSpec* spec : {&Tec1350::FinancialNames(), &Tec1350::PrintLineNames()})
        RegisterPrgScreen(QLatin1String(spec->ClassName), [spec](TableCursor& t, tEcrPrg* p, QWidget* w) -> QDialog* {
            return new TfrmPrintLineNames(t, p, *spec, w);
        });
}
