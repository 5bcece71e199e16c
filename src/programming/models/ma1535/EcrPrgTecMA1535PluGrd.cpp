// The MA 1535's PLU grid, its fill dialog, the PLU detail screen, the sale
// list editor and the print forms: tables of the shared screens.

#include "EcrPrgTecMA1535PluGrd.h"
#include "PluGridScreen.h"

#include "EcrPrgTec1535Screens.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgTecPlainFM.h"
#include "EcrPrgTecQr.h"
#include "TableCursor.h"

#include <algorithm>
#include <cmath>

namespace EcrPrgTecMA1535PluGrd {

// The PLU number field, shared by the fill dialog, the grid's code, check and duplicate settings
// and its first listing column.
const QString kCode = QStringLiteral("PLU Code");

const std::span<const char* const> kHaloItems = Ma1535::HaloItems();
const std::span<const char* const> kLaloItems = Ma1535::LaloItems();
// The combo's item index is the stored "Wt Code" (see the fill target and the detail control). So
// "---" stores 0 and "1/2 LB / 100 g" stores 10.
const char* const kWeightItems[] = {"---",         "1 LB / 1 Kg", "2 LB / 2 Kg",    "3 LB / 3 Kg",
                                    "4 LB / 4 Kg", "5 LB / 5 Kg", "6 LB / 6 Kg",    "7 LB / 7 Kg",
                                    "8 LB / 8 Kg", "9 LB / 9 Kg", "1/2 LB / 100 g", "1/4 LB / ---", ""};

// Each item is read as Latin-1; the order is kept, since the list position is the stored value.
QStringList listOf(std::span<const char* const> items)
{
    QStringList out;
    for (const char* s : items)
        out << QLatin1String(s);
    return out;
}

// The record's fields after the name, in field order, and what a register
// default gives each.
const char* const kTaxFields[] = {"Tax1", "Tax2", "Tax3", "Tax4", "Food Stamp"};
const char* const kStatusFields[] = {"Negative", "HiCone", "MandM", "Scale", "Manual Tare", "FS Print"};
// The 23 fields after "PLU Name" up to "Wt Code". The grid needs each of them filled
// (PluBlankChecks), and each gets a register default.
const char* const kVerified[] = {"Price1",   "Price2",      "Price3",    "Tax1",      "Tax2",      "Tax3",
                                 "Tax4",     "Food Stamp",  "Group No",  "Link Dept No", "Negative", "HiCone",
                                 "MandM",    "Scale",       "Manual Tare", "FS Print", "Halo",     "Lalo",
                                 "Link PLU1", "Link PLU2",  "Link PLU3", "Tare Table", "Wt Code"};
const char* const kStamps[] = {"DtModified", "DtAdded", "DtDeleted"};

// Compares the text, not the pointers, so any copy of a name matches. True for the five tax and
// six status fields, which take false in place of 0.
bool isFlag(const char* field)
{
    const auto in = [field](std::span<const char* const> list) {
        return std::any_of(list.begin(), list.end(), [field](const char* f) { return qstrcmp(f, field) == 0; });
    };
    return in(kTaxFields) || in(kStatusFields);
}

// The name is worked out from the row's own PLU Code when applied, not fixed in advance.
PluFieldValue defaultName()
{
    return {"PLU Name", {}, [](TableCursor& row) {
                return QVariant(Ma1535::DefaultPluName(row.FieldByName("PLU Code").AsFloat()));
            }};
}

// The name comes first, then false for the flags and 0 for the other verified fields. The stamps
// get an entry with no value and the last member set.
std::vector<PluFieldValue> registerDefaults()
{
    std::vector<PluFieldValue> d{defaultName()};
    for (const char* f : kVerified)
        d.push_back({QLatin1String(f), isFlag(f) ? QVariant(false) : QVariant(0)});
    for (const char* f : kStamps)
        d.push_back({QLatin1String(f), {}, {}, true});
    return d;
}

// A new grid row gets an added stamp, a name from its code, Tax1 checked and Link Dept No 0; every
// other field is left as the grid makes it.
std::vector<PluFieldValue> newRow()
{
    return {{"DtAdded", {}, {}, true}, defaultName(), {"Tax1", true}, {"Link Dept No", 0}};
}

PluFillDialogSpec fillSpec()
{
    using C = PluFillControl;
    using T = PluFillTarget;
    // The group titles place the check boxes into two frames, taxes and status.
    const QString tax = QStringLiteral("Tax Status");
    const QString status = QStringLiteral("Status Selections");
    PluFillDialogSpec s;
    s.ClassName = QStringLiteral("TfrmEcrPrgTecMa1535FillPLU");
    s.NumberField = kCode;
    // Each combo's default "0" selects its first item, which is the stored value 0 through
    // T::Position.
    s.Controls = {
        {"edtDesc", "Descriptor", C::Edit, "PLU", 16},
        {"chkAddNum", "Add Number to Descriptor", C::Check, "1"},
        {"edtPrice1", "Price 1", C::Edit, "0", 9, {}, {}, {}, true},
        {"edtPrice2", "Price 2", C::Edit, "0", 9, {}, {}, {}, true},
        {"edtPrice3", "Price 3", C::Edit, "0", 9, {}, {}, {}, true},
        {"edtGroup", "PLU Group No.", C::Edit, "0", 2, {}, {}, {}, true},
        {"edtDept", "Linked Dept. Code", C::Edit, "1", 2, {}, {}, {}, true},
        {"edtLink1", "Link PLU 1", C::Edit, "0", 2, {}, {}, {}, true},
        {"edtLink2", "Link PLU 2", C::Edit, "0", 2, {}, {}, {}, true},
        {"edtLink3", "Link PLU 3", C::Edit, "0", 2, {}, {}, {}, true},
        {"edtTare", "Tare Table", C::Edit, "0", 1, {}, {}, {}, true},
        {"cbHalo", "Halo", C::List, "0", 0, listOf(kHaloItems)},
        {"cbLalo", "Lalo", C::List, "0", 0, listOf(kLaloItems)},
        {"cbWeight", "Weight Code", C::List, "0", 0, listOf(kWeightItems)},
        {"chkTax1", "Tax 1", C::Check, "0", 0, {}, tax},
        {"chkTax2", "Tax 2", C::Check, "0", 0, {}, tax},
        {"chkTax3", "Tax 3", C::Check, "0", 0, {}, tax},
        {"chkTax4", "Tax 4", C::Check, "0", 0, {}, tax},
        {"chkFS", "Food Stamp", C::Check, "0", 0, {}, tax},
        {"chkNegative", "Negative", C::Check, "0", 0, {}, status},
        {"chkHiCone", "HI-CONE", C::Check, "0", 0, {}, status},
        {"chkMandM", "Mix and Match Table", C::Check, "0", 0, {}, status},
        {"chkScale", "Scale Status", C::Check, "0", 0, {}, status},
        {"chkTare", "Manual Tare", C::Check, "0", 0, {}, status},
        {"chkFSPrint", "Food Stamp Print", C::Check, "0", 0, {}, status},
    };
    // The bounds the messages name, compared as numbers.
    s.Checks = {
        {"edtPrice1", 0, 9999.99, "Price 1 must be between $0.00 and $9,999.99"},
        {"edtPrice2", 0, 9999.99, "Price 2 must be between $0.00 and $9,999.99"},
        {"edtPrice3", 0, 9999.99, "Price 3 must be between $0.00 and $9,999.99"},
        {"edtDept", 1, 60, "Linked Dept. Code must be between 1 and 60"},
        {"edtGroup", 0, 99, "PLU Group No. must be between 0 and 99"},
    };
    // The name takes the descriptor, and "Add Number to Descriptor" adds the row's number. The
    // combos store their item index, and all three stamps get the fill time.
    s.Targets = {
        {"PLU Name", "edtDesc", T::TextAndNumber, {}, {}, "chkAddNum"},
        {"Price1", "edtPrice1"},
        {"Price2", "edtPrice2"},
        {"Price3", "edtPrice3"},
        {"Tax1", "chkTax1", T::Checked},
        {"Tax2", "chkTax2", T::Checked},
        {"Tax3", "chkTax3", T::Checked},
        {"Tax4", "chkTax4", T::Checked},
        {"Food Stamp", "chkFS", T::Checked},
        {"Group No", "edtGroup"},
        {"Link Dept No", "edtDept"},
        {"Negative", "chkNegative", T::Checked},
        {"HiCone", "chkHiCone", T::Checked},
        {"MandM", "chkMandM", T::Checked},
        {"Scale", "chkScale", T::Checked},
        {"Manual Tare", "chkTare", T::Checked},
        {"FS Print", "chkFSPrint", T::Checked},
        {"Halo", "cbHalo", T::Position},
        {"Lalo", "cbLalo", T::Position},
        {"Link PLU1", "edtLink1"},
        {"Link PLU2", "edtLink2"},
        {"Link PLU3", "edtLink3"},
        {"Tare Table", "edtTare"},
        {"Wt Code", "cbWeight", T::Position},
        {"DtModified", {}, T::Now},
        {"DtAdded", {}, T::Now},
        {"DtDeleted", {}, T::Now},
    };
    return s;
}

// A grid spec built once by Ma1535::PluGrid.
PluGridSpec gridSpec()
{
    using L = PluListingColumn;
    PluGridSpec s;
    s.ClassName = QStringLiteral("TfrmEcrPrgTec1535PluGrd");
    s.CodeField = kCode;
    s.NameField = QStringLiteral("PLU Name");
    s.BoxLabel = QStringLiteral("PLU Code");
    // The primary index ("PLU Code;Number") is no item of "Search By".
    s.SearchItems = [](QStringList indexes) {
        // Only a first entry with a semicolon is dropped. For example, {"PLU Code;Number", "PLU
        // Name"} gives {"PLU Name"}, while an empty list or one without a composite first entry
        // comes back unchanged.
        if (!indexes.isEmpty() && indexes.first().contains(QLatin1Char(';')))
            indexes.removeFirst();
        return indexes;
    };
    s.NewRow = newRow();
    s.BlankFrom = 1; // every field but "PLU Code" and the three stamps
    s.BlankKeepLast = 3;
    // A code of 0 or below is refused. Then each verified field must not be blank, in kVerified
    // order.
    s.Checks = {{kCode, PluCheck::AboveZero}};
    QStringList verified;
    for (const char* f : kVerified)
        verified << QLatin1String(f);
    for (const PluCheck& c : PluBlankChecks(verified))
        s.Checks.push_back(c);
    // Rows sharing a PLU Code are reported with this message, since the key also includes "Number"
    // and would let them stand.
    s.DuplicateField = kCode;
    s.DuplicateMessage = QStringLiteral("This file will not send correctly because There is a duplicate PLU/UPC.  "
                                        "Please remove/change duplicate before sending!");
    s.RegisterDefaults = registerDefaults();
    // Points at the function-local static, which lives as long as the program, so the grid may
    // keep the pointer.
    s.UserDefaults = &Ma1535::PluFillDialog();
    // Three listings share the code, name and Price 1 columns: one led by a running number, the
    // plain three, and one that adds the linked department.
    const std::vector<L> columns = {{"PLU Code", L::Number, kCode}, {"PLU Name", L::Text, "PLU Name"},
                                    {"Price 1", L::Price, "Price1"}};
    std::vector<L> numbered = {{"Auto Num", L::RunningNumber}};
    numbered.insert(numbered.end(), columns.begin(), columns.end());
    std::vector<L> withDept = columns;
    withDept.push_back({"Link Dept No", L::Number, "Link Dept No"});
    s.Listings = {numbered, columns, withDept};
    return s;
}

// ---- the PLU detail screen -------------------------------------------------------------

const char* const kStatusCode = " Status Code ";
// The spaces are part of the frame titles; the check controls below group by these strings.
const char* const kScaleStatus = " Scale Status ";
const char* const kTaxNumber = " Tax Number ";
const PlainControl kPluControls[] = {
    {.Label = "PLU Number", .Field = "PLU Code", .MaxLen = 14},
    {.Label = "PLU Name", .Field = "PLU Name", .MaxLen = 18},
    {.Label = "Price 1", .Field = "Price1", .MaxLen = 9},
    {.Label = "Price 2", .Field = "Price2", .MaxLen = 9},
    {.Label = "Price 3", .Field = "Price3", .MaxLen = 9},
    {.Label = "Group Number", .Field = "Group No", .MaxLen = 2},
    {.Label = "Link Dept Num", .Field = "Link Dept No", .MaxLen = 2},
    {.Label = "Link PLU 1", .Field = "Link PLU1", .MaxLen = 2},
    {.Label = "Link PLU 2", .Field = "Link PLU2", .MaxLen = 2},
    {.Label = "Link PLU 3", .Field = "Link PLU3", .MaxLen = 2},
    {.Label = "Tare Table", .Field = "Tare Table", .MaxLen = 1},
    {.Label = "Halo", .Field = "Halo", .Name = "cboHalo", .Items = kHaloItems},
    {.Label = "Lalo", .Field = "Lalo", .Name = "cboLalo", .Items = kLaloItems},
    {.Label = "Weight Code", .Field = "Wt Code", .Name = "cboWeight", .Items = kWeightItems},
    {.Label = "Negative", .Field = "Negative", .Group = kStatusCode, .Check = true},
    {.Label = "HI-CONE Status", .Field = "HiCone", .Group = kStatusCode, .Check = true},
    {.Label = "Mix and Match Table", .Field = "MandM", .Group = kStatusCode, .Check = true},
    {.Label = "Manual Tare", .Field = "Manual Tare", .Group = kScaleStatus, .Check = true},
    {.Label = "Food Stamp Symbol Print", .Field = "FS Print", .Group = kScaleStatus, .Check = true},
    {.Label = "Scale Status", .Field = "Scale", .Group = kScaleStatus, .Check = true},
    {.Label = "Tax 1", .Field = "Tax1", .Group = kTaxNumber, .Check = true},
    {.Label = "Tax 2", .Field = "Tax2", .Group = kTaxNumber, .Check = true},
    {.Label = "Tax 3", .Field = "Tax3", .Group = kTaxNumber, .Check = true},
    {.Label = "Tax 4", .Field = "Tax4", .Group = kTaxNumber, .Check = true},
    {.Label = "Food Stamp", .Field = "Food Stamp", .Group = kTaxNumber, .Check = true},
};
// Marks a check with an upper bound only, as kNoUpperBound marks one with a lower bound only.
constexpr qint64 kNoLowerBound = std::numeric_limits<qint64>::min();
// The first message goes with the upper bound and the second with the lower. An entry bounded on
// one side only leaves the other message empty.
const FieldBounds kPluChecks[] = {
    {"PLU Code", 0, kNoUpperBound, "", "PLU Code must be positive"},
    {"Group No", 0, kNoUpperBound, "", "Group Number must be positive"},
    {"Link Dept No", 0, kNoUpperBound, "", "Link Department Number must be positive"},
    {"Price1", kNoLowerBound, 99999999, "Price 1 must be less than 999999.99", ""},
    {"Price2", kNoLowerBound, 99999999, "Price 2 must be less than 999999.99", ""},
    {"Price3", kNoLowerBound, 99999999, "Price 3 must be less than 999999.99", ""},
    {"Link PLU1", 0, 5000, "Link PLU1 must be between 0 and 50", "Link PLU1 must be between 0 and 50"},
    {"Link PLU2", 0, 5000, "Link PLU2 must be between 0 and 50", "Link PLU2 must be between 0 and 50"},
    {"Link PLU3", 0, 5000, "Link PLU3 must be between 0 and 50", "Link PLU3 must be between 0 and 50"},
    {"Tare Table", 0, kNoUpperBound, "", "Tare Table Number must be positive"},
};
// The only screen here; PluDetailScreen hands out this entry and RegisterMa1535PluScreens
// registers it.
const PlainScreenDesc kPluScreens[] = {{"TfrmEcrPrgTec1535PLU", true, kPluControls, kPluChecks}};

// ---- print forms --------------------------------------------------------------------------

using H = PrgPrintHeading;
// A column is either "Caption=Field" or a bare field name, which serves as its own caption. The
// PLU listing alone uses a page header; the others use a title band.
const PrgPrintFormRow kPrintForms[] = {
    {"TFrmEcrPrgTec1535PLURptQR", "PLU LISTING", H::PageHeader, "Page: ",
     "PLU Num=PLU Code;PLU Name;Price 1=Price1;Price 2=Price2;Price 3=Price3;Tax 1=Tax1;Tax 2=Tax2;Tax 3=Tax3;"
     "Tax 4=Tax4;Food Stamp;Group Num=Group No;Link Dept Num=Link Dept No;Sign=Negative;HiCone;"
     "Mix & Match=MandM;Scale;Manual Tare;FS Print;HALO=Halo;LALO=Lalo;Link PLU 1=Link PLU1;"
     "Link PLU 2=Link PLU2;Link PLU 3=Link PLU3;Tare Table;Weight Code=Wt Code",
     false, true, false, 6},
    {"TFrmEcrPrgTecMA1535PLUStockQr", "PLU Stock", H::TitleBand, "Page : ", "PLU Code;PLU Stock", false, false,
     false},
    {"TFrmEcrPrgTecMA1535PLUGrpQr", "PLU Group Name", H::TitleBand, "Page : ",
     "PLU Group Number=PLU Group Num;PLU Group Name", false, false, false},
    {"TFrmEcrPrgTecMA1535PLUCshrRptQr", "PLU Cashier Report Setting", H::TitleBand, "Page : ",
     "Line Number;PLU Code", false, false, false},
    {"TFrmEcrPrgTecMA1535PLULinkQr", "PLU Link Table", H::TitleBand, "Page : ", "PLU Table;PLU Number", false,
     false, false},
    {"TFrmEcrPrgTecMA1535PLUSaleQr", "PLU Sale", H::TitleBand, "Page : ",
     "List Number=List Num;List Name;List Begin Date;List End Date", false, false, false},
};

} // namespace EcrPrgTecMA1535PluGrd

// Depends only on the code, so the grid's register default and new rows give the same name for the
// same PLU.
QString Ma1535::DefaultPluName(double code)
{
    return PaddedPluName(code, 5, 8);
}

const PluFillDialogSpec& Ma1535::PluFillDialog()
{
    // Built on the first call and shared afterwards; the grid's UserDefaults points at this
    // object.
    static const PluFillDialogSpec spec = EcrPrgTecMA1535PluGrd::fillSpec();
    return spec;
}

const PluGridSpec& Ma1535::PluGrid()
{
    static const PluGridSpec spec = EcrPrgTecMA1535PluGrd::gridSpec();
    return spec;
}

const PluSaleSpec& Ma1535::PluSaleList()
{
    // Both lambdas ignore their arguments, so every sale list looks up the one PLU class and
    // searches only by code or name.
    static const PluSaleSpec spec{
        .ClassName = QStringLiteral("TfrmEcrPrgTec1535PLUSale"),
        .PluClass = [](const QString&) { return QStringLiteral("tEcrPrgTecMa1535PLU"); },
        .CodeField = QStringLiteral("PLU Code"),
        .NameField = QStringLiteral("PLU Name"),
        .PriceField = QStringLiteral("Price1"),
        // The PLUs are searched by code or by name.
        .SearchItems = [](const QStringList&, const QString&) { return QStringList{"PLU Code", "PLU Name"}; },
        .FindFirstExact = false,
        .FindFirstNeedsValue = true,
        .FindFirstMissing = QStringLiteral("Item Not Found"),
        .RoundSalePrice = true,
    };
    return spec;
}

const PlainScreenDesc& Ma1535::PluDetailScreen()
{
    return EcrPrgTecMA1535PluGrd::kPluScreens[0];
}

void RegisterMa1535PluScreens()
{
    using namespace EcrPrgTecMA1535PluGrd;
    // The detail screen, the grid, the sale editor, the sale row checks and the print forms are
    // all registered by class name in one call.
    RegisterPlainScreens(kPluScreens);
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTec1535PluGrd"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmPluGrid(t, p, Ma1535::PluGrid(), parent);
    });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTec1535PLUSale"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmPluSaleEditor(t, p, Ma1535::PluSaleList(), parent);
    });
    RegisterPluSaleRowChecks(Ma1535::PluSaleList()); // its grid checks a list as OK does
    RegisterPrgPrintForms(kPrintForms);
}
