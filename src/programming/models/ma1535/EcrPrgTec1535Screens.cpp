// The MA 1535 screens written as data: the plain one-row screens, the cells
// screens with their checks, the print forms, and the registration of every
// screen of the family.

#include "EcrPrgTec1535Screens.h"

#include "EcrPrgCellsFm.h"
#include "EcrPrgTecMA1535KeyboardFm.h"
#include "EcrPrgTecMA1535Rows.h"
#include "EcrPrgTecMa1535DeptNameGrd.h"
#include "EcrPrgTecQr.h"
#include "PrgRowChecks.h"
#include "TableCursor.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace EcrPrgTec1535Screens {

using K = PrgCellKind;

// ---- lists -------------------------------------------------------------------------

const char* const kHaloItems[] = {"No Limit", "0 - 9", "0 - 99", "0 - 999", "0 - 9999", "0 - 99999", "0 - 999999",
                                  "0 - 9999999"};
// Index 0 sets no limit; each later index n raises the lower bound to 10^(n-1), e.g. index 3 is
// "100 - 9999999".
const char* const kLaloItems[] = {"No Limit",        "1 - 9999999",      "10 - 9999999",      "100 - 9999999",
                                  "1000 - 9999999",  "10000 - 9999999",  "100000 - 9999999", "1000000 - 9999999"};
const char* const kFactorItems[] = {"Fixed", "Calculated"};
const char* const kCashierStatusItems[] = {"Cashier for Sale Items", "Supervisor", "Cashier for Training Entries"};
const char* const kEftItems[] = {"Not accessed to the EFT terminal", "Credit", "Debit"};
const char* const kAmtDecItems[] = {"O digits", "1 digit", "2 digits", "3 digits"};
const char* const kFoodStampItems[] = {"General type", "Illinois type", "New Jersey type"};
const char* const kRoundItems[] = {"Round down", "Round off", "Round up"};
// Eleven items; the weight choice built from this list sets ItemBase to 1.
const char* const kUnitWtItems[] = {"1 LB / 1 Kg", "2 LB / 2 Kg", "3 LB / 3 Kg", "4 LB / 4 Kg",
                                    "5 LB / 5 Kg", "6 LB / 6 Kg", "7 LB / 7 Kg", "8 LB / 8 Kg",
                                    "9 LB / 9 Kg", "1/2 LB / 100 g", "1/4 LB / ---"};

// Copies each C string into the list in order; an empty span gives an empty list.
QStringList items(std::span<const char* const> list)
{
    QStringList out;
    for (const char* s : list)
        out << QLatin1String(s);
    return out;
}

// ---- the plain one-row screens ---------------------------------------------------------

const char* const kProhib = " Prohibitions ";
// The number is read only; the six prohibitions share the " Prohibitions " group.
const PlainControl kCashierControls[] = {
    {.Label = "Cashier Number", .Field = "Cashier Num", .MaxLen = 2, .ReadOnly = true},
    {.Label = "Cashier Name", .Field = "Cashier Name", .MaxLen = 18},
    {.Label = "Cashier Code", .Field = "Cashier Code", .MaxLen = 3},
    {.Label = "Halo/Lalo", .Field = "HaloLalo", .MaxLen = 2},
    {.Label = "Commission Factor", .Field = "Comm Factor", .Name = "cboFactor", .Items = kFactorItems},
    {.Label = "Commission Rate", .Field = "Comm Rate", .MaxLen = 5},
    {.Label = "Cashier Status", .Field = "Cashier Status", .Name = "cboStatus", .Items = kCashierStatusItems},
    {.Label = "Prohib. of Returns and Bottle Rtn", .Field = "ProhibRtn", .Group = kProhib, .Check = true},
    {.Label = "Prohib. of Discount and Charge", .Field = "ProhibDiscChg", .Group = kProhib, .Check = true},
    {.Label = "Prohib. of Neg PLU/Dept Entry.", .Field = "ProhibNegPLUDept", .Group = kProhib, .Check = true},
    {.Label = "Prohib. of Tax Ex, VCpn and SCpn", .Field = "ProhibTxExVCpSCp", .Group = kProhib, .Check = true},
    {.Label = "Prohib. of Less Than Zero Totals", .Field = "ProhibLThanZero", .Group = kProhib, .Check = true},
    {.Label = "Prohib. Paid Out", .Field = "ProhibPaidOut", .Group = kProhib, .Check = true},
};
// Each pair of bounds is a hundred times the range its messages give: Cashier Code 999 becomes
// 99900 and HaloLalo 77 becomes 7700.
const FieldBounds kCashierChecks[] = {
    {"Comm Rate", 0, 9999, "Commission Rate must be between 00.00 and 99.99",
     "Commission Rate must be between 00.00 and 99.99"},
    {"Cashier Code", 0, 99900, "Cashier Code must be between 0 and 999", "Cashier Code must be between 0 and 999"},
    {"HaloLalo", 0, 7700, "HALO/LALO must be between 0 and 77", "HALO/LALO must be between 0 and 77"},
};

const char* const kStatus1 = " Status 1 ";
const char* const kStatus2 = " Status 2 ";
const char* const kTaxStatus = " Tax Status";
// The number is read only and sets no MaxLen; the check boxes fall into the Status 1, Status 2 and
// Tax Status groups.
const PlainControl kDeptControls[] = {
    {.Label = "Department Number", .Field = "Dept Number", .ReadOnly = true},
    {.Label = "Department Name", .Field = "Dept Name", .MaxLen = 18},
    {.Label = "Price 1", .Field = "Price1", .MaxLen = 9},
    {.Label = "Halo", .Field = "Halo", .MaxLen = 1},
    {.Label = "Lalo", .Field = "Lalo", .MaxLen = 1},
    {.Label = "Age Restriction", .Field = "Age Restr", .MaxLen = 1},
    {.Label = "Zero Price Code", .Field = "Zero Price Code", .MaxLen = 1},
    {.Label = "Group Number", .Field = "Group No", .MaxLen = 1},
    {.Label = "Single", .Field = "Single", .Group = kStatus1, .Check = true},
    {.Label = "Hash", .Field = "Hash", .Group = kStatus1, .Check = true},
    {.Label = "Negative", .Field = "Sign", .Group = kStatus1, .Check = true},
    {.Label = "FS Print", .Field = "FS Print", .Group = kStatus2, .Check = true},
    {.Label = "Store Coupon", .Field = "Store Coupon", .Group = kStatus2, .Check = true},
    {.Label = "Scale", .Field = "Scale", .Group = kStatus2, .Check = true},
    {.Label = "Manual Tare", .Field = "Tare2", .Group = kStatus2, .Check = true},
    {.Label = "Gasoline", .Field = "Gas", .Group = kStatus2, .Check = true},
    {.Label = "Food Stamp", .Field = "FS", .Group = kTaxStatus, .Check = true},
    {.Label = "Tax 1", .Field = "Tax1", .Group = kTaxStatus, .Check = true},
    {.Label = "Tax 2", .Field = "Tax2", .Group = kTaxStatus, .Check = true},
    {.Label = "Tax 3", .Field = "Tax3", .Group = kTaxStatus, .Check = true},
    {.Label = "Tax 4", .Field = "Tax4", .Group = kTaxStatus, .Check = true},
};
// The bounds are again a hundred times the stated range, e.g. Price1 999999.99 becomes 99999999.
// Where the two messages differ, the first speaks of a value too large and the second of a
// negative one.
const FieldBounds kDeptChecks[] = {
    {"Halo", 0, 700, "Halo digit must be between 0 and 7", "Halo digit must be between 0 and 7"},
    {"Price1", 0, 99999999, "Price 1 must be less than 999999.99", "Price 1 must not be negative"},
    {"Lalo", 0, 700, "Lalo digit must be between 0 and 7", "Lalo digit must be between 0 and 7"},
    {"Age Restr", 0, 400, "Age restriction digit must be between 0 and 4",
     "Age restriction digit must be between 0 and 4"},
};

const char* const kCode1 = " Status Code 1 Table ";
const char* const kCode2 = " Status Code 2 Table ";
// kPlainScreens gives this screen no bounds, so its Halo and Lalo come only from the two fixed
// lists.
const PlainControl kMediaKeyControls[] = {
    {.Label = "Caption", .Field = "Caption", .MaxLen = 12},
    {.Label = "Halo", .Field = "Halo", .Name = "cboHalo", .Items = kHaloItems},
    {.Label = "Lalo", .Field = "Lalo", .Name = "cboLalo", .Items = kLaloItems},
    {.Label = "Over-tendering (tendering an amount larger than the sale total) is prohibited.",
     .Field = "NoOverTend", .Group = kCode1, .Check = true},
    {.Label = "Short-tendering (tendering an amount less than the sale total) is prohibited.",
     .Field = "NoShortTend", .Group = kCode1, .Check = true},
    {.Label = "Opening the drawer is prohibited.", .Field = "NoDrawerOpen", .Group = kCode1, .Check = true},
    {.Label = "Depressing the [ST] key before finalizing by the tender key is required.", .Field = "STBfFinalReq",
     .Group = kCode2, .Check = true},
    {.Label = "Entering the price at tendering is required.", .Field = "PriceTendReq", .Group = kCode2,
     .Check = true},
    {.Label = "Entering the Non-add # is required.", .Field = "NonAddReq", .Group = kCode2, .Check = true},
};

// The maximum lengths fit the checked ranges: two characters for Timer1's 60, three for the
// others' 255.
const PlainControl kEftControls[] = {
    {.Label = "Timer 1 Setting", .Field = "Timer1", .MaxLen = 2},
    {.Label = "Timer 2 Setting", .Field = "Timer2", .MaxLen = 3},
    {.Label = "Timer 3 Setting", .Field = "Timer3", .MaxLen = 3},
    {.Label = "Timer 4 Setting", .Field = "Timer4", .MaxLen = 3},
    {.Label = "Account Number is not printed on Receipts.", .Field = "NoPrntOnRcpt", .Check = true},
    {.Label = "Account Number is not printed on Receipt Draft/Journal.", .Field = "NoPrntOnRcptJrnl", .Check = true},
};
// Timers 2 to 4 share one range, 100 to 25500, which is 1 to 255 at the same hundredfold scale as
// the other bounds.
#define RUV_TIMER(field)                                                                                              \
    FieldBounds { field, 100, 25500, "Please enter a positive number between 1 and 255",                              \
                  "Please enter a positive number between 1 and 255" }
// Timer1 alone runs from 5 to 60 (500 to 6000).
const FieldBounds kEftChecks[] = {
    {"Timer1", 500, 6000, "Please enter a positive number between 5 and 60",
     "Please enter a positive number between 5 and 60"},
    RUV_TIMER("Timer2"),
    RUV_TIMER("Timer3"),
    RUV_TIMER("Timer4"),
};
#undef RUV_TIMER

// Both FindPlainScreen and RegisterMa1535Screens walk this table. Each entry gives a class name,
// its controls and its bounds.
const PlainScreenDesc kPlainScreens[] = {
    {"TfrmEcrPrgTec1535Cashier", true, kCashierControls, kCashierChecks},
    {"TfrmEcrPrgTec1535Department", true, kDeptControls, kDeptChecks},
    {"TFrmEcrPrg1535MediaKeyFM", true, kMediaKeyControls, {}},
    {"TFrmEcrPrgTec1535EFT", true, kEftControls, kEftChecks},
};

// ---- checks of the cells screens ----------------------------------------------------------

// The number a cell's text stands for; none for a text that is no number.
std::optional<double> numberOf(const QString& text)
{
    // The C locale always reads '.' as the decimal point, whatever the user's locale. Texts that
    // parse to infinity or NaN count as no number, so the range comparisons that follow always
    // mean something.
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Each cell's number from low to high (and whole when asked), in order;
// false at the first that is not, with the message.
bool numbersIn(PrgCellsScreen& s, const QStringList& cells, double low, double high, bool whole, const QString& message)
{
    for (const QString& c : cells) {
        const std::optional<double> v = numberOf(s.Text(c));
        // An empty text is no number and is refused. With whole set, a value such as 2.5 fails
        // because it differs from its floor.
        if (!v || *v < low || *v > high || (whole && *v != std::floor(*v)))
            return s.Refuse(c, message);
    }
    return true;
}

// The digits after the point of a typed number.
int placesOf(const QString& text)
{
    // Counts every character after the first point of the trimmed text: "1.2500" gives 4 and "12"
    // gives 0.
    const qsizetype dot = text.trimmed().indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(text.trimmed().size() - dot - 1);
}

PrgCell check(const QString& name, const QString& label, int row, const char* field, const QString& group,
              const QString& page = {})
{
    // A check box bound to the field of the given row, optionally in a group and on a page.
    return {.Name = name, .Label = label, .Row = row, .Field = QLatin1String(field), .Kind = K::Check,
            .Group = group, .Page = page};
}

PrgCell edit(const QString& name, const QString& label, int row, const char* field, int maxLen,
             const QString& group = {})
{
    // An edit cell of the default kind, limited to maxLen characters.
    return {.Name = name, .Label = label, .Row = row, .Field = QLatin1String(field), .MaxLen = maxLen,
            .Group = group};
}

PrgCell choice(const QString& name, const QString& label, int row, const char* field,
               std::span<const char* const> list, const QString& group = {}, const QString& page = {})
{
    // A choice cell whose items are copied from the list in order.
    return {.Name = name, .Label = label, .Row = row, .Field = QLatin1String(field), .Kind = K::Choice,
            .Items = items(list), .Group = group, .Page = page};
}

// The four tax boxes of a row, named chkTax1<suffix> ...
void addTaxes(PrgCellsLayout& l, int row, const QString& suffix, const QString& group)
{
    // Names follow chkTax<n><suffix>, e.g. "chkTax3b" for tax 3 with suffix "b". The field name
    // "Tax1" to "Tax4" is a temporary that lives until the end of the statement, after the cell
    // has copied it.
    for (int t = 1; t <= 4; ++t)
        l.Cells.push_back(check(QStringLiteral("chkTax%1%2").arg(t).arg(suffix), QStringLiteral("Tax %1 Taxable").arg(t),
                                row, QByteArray("Tax" + QByteArray::number(t)).constData(), group));
}

// ---- the cells screens -----------------------------------------------------------------

PrgCellsLayout mediaKeys()
{
    // Media keys 3 to 9, each in its own row, which is the key number. Each has an EFT choice and
    // five check boxes named by field and key, e.g. "chkAuthOffLineOK5".
    PrgCellsLayout l{.Class = QStringLiteral("TFrmEcrPrgTec1535MediaKey2")};
    const char* const fields[] = {"ManCardNoEntryOK", "AuthOffLineOK", "SignColPrnt", "StoreRcptIssued", "TenderOpOK"};
    const char* const captions[] = {"Card No. Manual Entry is allowed.", "Authorization in off-line status is allowed.",
                                    "Signature column is printed.", "Receipts for the store are issued.",
                                    "Tender operation is allowed."};
    for (int key = 3; key <= 9; ++key) {
        // Keys 3 to 5 share one page, 6 to 8 another, and key 9 has a page to itself.
        const QString page = key <= 5 ? QStringLiteral("Media Key 3-5")
                             : key <= 8 ? QStringLiteral("Media Key 6-8")
                                        : QStringLiteral("Media Key 9");
        const QString group = QStringLiteral(" Media Key %1 ").arg(key);
        // Key 3's combo is "cboEFT"; key n from 4 on gets "cboEFT" plus n-2, so key 9 has
        // "cboEFT7".
        const QString combo = key == 3 ? QStringLiteral("cboEFT") : QStringLiteral("cboEFT%1").arg(key - 2);
        l.Cells.push_back(choice(combo, QStringLiteral("EFT Media Selection"), key, "EFTStatus", kEftItems, group, page));
        for (int i = 0; i < 5; ++i)
            l.Cells.push_back(check(QStringLiteral("chk%1%2").arg(QLatin1String(fields[i])).arg(key),
                                    QLatin1String(captions[i]), key, fields[i], group, page));
    }
    return l;
}

// The two preset keys: " %+ Preset Rate " (key 1) and " %- Preset Rate "
// (key 2), each an amount (edtX, edtX2), a Halo list (charge and discount
// only) and the four taxes; both amounts checked from 0 to high.
PrgCellsLayout presetKeys(const char* cls, const char* stem, const char* field, int maxLen, bool halo, double high,
                          const char* message)
{
    PrgCellsLayout l{.Class = QLatin1String(cls), .Columns = 2};
    const QString groups[] = {QStringLiteral(" %+ Preset Rate "), QStringLiteral(" %- Preset Rate ")};
    QStringList amounts;
    for (int key = 1; key <= 2; ++key) {
        // Key 2's edit and Halo names take the suffix "2", but its tax boxes take "b".
        const QString n = key == 1 ? QString() : QStringLiteral("2");
        l.Cells.push_back(edit(QLatin1String(stem) + n, QLatin1String(field), key, field, maxLen, groups[key - 1]));
        amounts << l.Cells.back().Name;
        if (halo)
            l.Cells.push_back(
                choice(QStringLiteral("cboHalo") + n, QStringLiteral("Halo"), key, "Halo", kHaloItems, groups[key - 1]));
        addTaxes(l, key, key == 1 ? QString() : QStringLiteral("b"), groups[key - 1]);
    }
    // The check copies the names, the bound and the message pointer. Amounts may have fractions
    // because whole is false.
    l.Check = [amounts, high, message](PrgCellsScreen& s) {
        return numbersIn(s, amounts, 0, high, false, QLatin1String(message));
    };
    return l;
}

PrgCellsLayout exchangeRates()
{
    // Four currencies, one row each, numbered 1 to 4.
    PrgCellsLayout l{.Class = QStringLiteral("TFrmEcrPrgTec1535FCXChange"), .Columns = 2};
    for (int n = 1; n <= 4; ++n) {
        const QString group = QStringLiteral(" Foreign Currency %1 ").arg(n);
        l.Cells.push_back(edit(QStringLiteral("edtFC%1Caption").arg(n), QStringLiteral("Caption"), n, "Caption", 12, group));
        l.Cells.push_back(edit(QStringLiteral("edtFC%1Rate").arg(n), QStringLiteral("Rate"), n, "Rate", 9, group));
        l.Cells.push_back(choice(QStringLiteral("cboAmtDec%1").arg(n), QStringLiteral("Converted Amt Dec Places"), n,
                                 "AmtDecPt", kAmtDecItems, group));
    }
    // A rate is shown with its places, which a rate typed again keeps.
    l.Loaded = [](PrgCellsScreen& s) {
        // A currency whose row is not found is skipped and keeps the text already in its cell. The
        // stored place count is clamped to 0 to 9, so a Rate of 1.5 with RateDecPt 4 shows as
        // "1.5000".
        TableCursor& t = *s.TableOf({});
        for (int n = 1; n <= 4; ++n) {
            if (!FindNumberedRow(t, n, QStringLiteral("Rate Number")))
                continue;
            const int places = std::clamp(t.FieldByName("RateDecPt").AsInteger(), 0, 9);
            s.SetText(QStringLiteral("edtFC%1Rate").arg(n),
                      QLocale::c().toString(t.FieldByName("Rate").AsFloat(), 'f', places));
        }
    };
    // Rates are checked in three passes. The first makes sure every rate parses and is at most
    // 999999, the second that none is negative, and the third that each fits the register. So a
    // non-number in rate 4 is reported before a negative rate 1.
    l.Check = [](PrgCellsScreen& s) {
        QStringList rates;
        for (int n = 1; n <= 4; ++n)
            rates << QStringLiteral("edtFC%1Rate").arg(n);
        for (const QString& c : rates) {
            const std::optional<double> v = numberOf(s.Text(c));
            if (!v)
                return s.Refuse(c, QStringLiteral("'%1' is not a valid rate").arg(s.Text(c)));
            if (*v > 999999)
                return s.Refuse(c, QStringLiteral("Rate cannot exceed 999999"));
        }
        for (const QString& c : rates)
            if (*numberOf(s.Text(c)) < 0)
                return s.Refuse(c, QStringLiteral("Rate cannot be negative"));
        // The register keeps six digits and at most eight of them after the point.
        for (const QString& c : rates) {
            const int places = placesOf(s.Text(c));
            // The rate scaled by its typed places gives its digits: "123.4567" has 4 places and
            // 1234567 digits, so it is refused. "0.00000001" has 8 places and 1 digit, so it
            // passes.
            const double digits = std::round(*numberOf(s.Text(c)) * std::pow(10.0, places));
            if (places > 8 || digits > 999999)
                return s.Refuse(c, QStringLiteral("A rate holds at most six digits"));
        }
        return true;
    };
    // The places of the typed text are stored with the row being posted, e.g. "2.50" stores 2, so
    // the next Loaded shows the rate the same way.
    l.BeforePost = [](PrgCellsScreen& s, const QString&, int row, TableCursor& t) {
        t.FieldByName("RateDecPt").SetAsInteger(placesOf(s.Text(QStringLiteral("edtFC%1Rate").arg(row))));
    };
    return l;
}

PrgCellsLayout coupons()
{
    // Three rows of four tax boxes each; the suffixes "", "b" and "c" keep the box names of the
    // rows apart.
    PrgCellsLayout l{.Class = QStringLiteral("TFrmEcrPrgTec1535CouponStatus"), .Columns = 3};
    addTaxes(l, 1, QString(), QStringLiteral(" Store Coupon "));
    addTaxes(l, 2, QStringLiteral("b"), QStringLiteral(" Vendor Coupon "));
    addTaxes(l, 3, QStringLiteral("c"), QStringLiteral(" Bottle Return "));
    return l;
}

// Numbered edits of one field, each its own row.
PrgCellsLayout numberedEdits(const char* cls, const char* name, const char* label, const char* field, int rows,
                             int maxLen, double high, const char* message)
{
    // Row n gets the edit name plus n and the label plus n, and every row uses the same field. The
    // check takes whole numbers from 0 to high.
    PrgCellsLayout l{.Class = QLatin1String(cls)};
    QStringList cells;
    for (int n = 1; n <= rows; ++n) {
        l.Cells.push_back(edit(QLatin1String(name) + QString::number(n), QLatin1String(label) + QString::number(n), n,
                               field, maxLen));
        cells << l.Cells.back().Name;
    }
    l.Check = [cells, high, message](PrgCellsScreen& s) {
        return numbersIn(s, cells, 0, high, true, QLatin1String(message));
    };
    return l;
}

PrgCellsLayout miscOptions()
{
    // Cells from different programs share one screen. Each cell that sets Program reads its own
    // program; cboFS sets none.
    PrgCellsLayout l{.Class = QStringLiteral("TFrmEcrPrgTecMa1535MiscOpt")};
    const QString regNo = QStringLiteral("tEcrPrgTecMA1535RegNo");
    const QString passCodes = QStringLiteral("tEcrPrgTecMA1535MgrPassCode");
    PrgCell reg = edit(QStringLiteral("edtRegNo"), QStringLiteral("Register Number"), 1, "RegNo", 4);
    reg.Program = regNo;
    l.Cells.push_back(reg);
    l.Cells.push_back(choice(QStringLiteral("cboFS"), QStringLiteral("Food Stamp Setting"), 1, "FoodStamp", kFoodStampItems));
    PrgCell weight = choice(QStringLiteral("cboGenWt"), QStringLiteral("General Unit Weight Setting"), 1, "UnitWt",
                            kUnitWtItems);
    weight.ItemBase = 1;
    weight.Program = QStringLiteral("tEcrPrgTecMA1535GenWtUnit");
    l.Cells.push_back(weight);
    PrgCell round = choice(QStringLiteral("cboRound"), QStringLiteral("Rounding Process Setting"), 1, "RoundOpt", kRoundItems);
    round.Program = QStringLiteral("tEcrPrgTecMA1535RoundOpts");
    l.Cells.push_back(round);
    QStringList lines;
    // Twelve items, from "0 Lines" and "1 Line" up to "11 Lines".
    for (int n = 0; n <= 11; ++n)
        lines << (n == 1 ? QStringLiteral("1 Line") : QStringLiteral("%1 Lines").arg(n));
    PrgCell feed{.Name = QStringLiteral("cboLines"), .Label = QStringLiteral("Line Feed Value of Endorsement Message"),
                 .Row = 1, .Field = QStringLiteral("Line Feed No"), .Kind = K::Choice, .Items = lines,
                 .Program = QStringLiteral("tEcrPrgTecMA1535LineFeed")};
    l.Cells.push_back(feed);
    // Two rows of the pass code program on the same field: row 1 is Z mode and row 2 is SET mode.
    for (int n = 1; n <= 2; ++n) {
        PrgCell pass = edit(n == 1 ? QStringLiteral("edtZPass") : QStringLiteral("edtSetPass"),
                            n == 1 ? QStringLiteral("Z - Mode") : QStringLiteral("SET- Mode"), n, "PassCode", 4,
                            QStringLiteral("Manager Pass Codes"));
        pass.Program = passCodes;
        l.Cells.push_back(pass);
    }
    // A pass code shows all four of its digits.
    l.Loaded = [](PrgCellsScreen& s) {
        // Pads to four digits: "42" shows "0042", and a text that is no number shows "0000".
        for (const QString& c : {QStringLiteral("edtZPass"), QStringLiteral("edtSetPass")}) {
            bool ok = false;
            const int code = s.Text(c).toInt(&ok);
            s.SetText(c, QStringLiteral("%1").arg(ok ? code : 0, 4, 10, QLatin1Char('0')));
        }
    };
    // The register number must be whole, 0 to 9999. A pass code starting with a minus gets its own
    // message before the digits test. After that only digits pass, and fewer than four only when
    // the value is 0, so "00" passes but "123" does not.
    l.Check = [](PrgCellsScreen& s) {
        if (!numbersIn(s, {QStringLiteral("edtRegNo")}, 0, 9999, true,
                       QStringLiteral("The Register Number must be between 0 and 9999")))
            return false;
        for (const QString& c : {QStringLiteral("edtZPass"), QStringLiteral("edtSetPass")}) {
            const QString text = s.Text(c).trimmed();
            if (text.startsWith(QLatin1Char('-')))
                return s.Refuse(c, QStringLiteral("The pass code must be positive"));
            bool digits = !text.isEmpty();
            for (QChar ch : text)
                digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
            // Fewer than four digits only for the code 0.
            if (!digits || (text.size() < 4 && text.toInt() != 0))
                return s.Refuse(c, QStringLiteral("The pass code must be 4 digits."));
        }
        return true;
    };
    return l;
}

// The check boxes of an option program: a group per byte, four groups a
// page (pages of addresses), or all on one page.
PrgCellsLayout optionBoxes(const char* cls, std::span<const Ma1535OptionFlag> flags, bool addresses)
{
    // With addresses, each group is one byte and four bytes share a page, e.g. byte 6 gives first
    // = 5 and the page " Address 5 - 8 ". Otherwise byte b names print item codes 2b-1 and 2b,
    // e.g. byte 3 gives "5 - 6". Every box is on row 1.
    PrgCellsLayout l{.Class = QLatin1String(cls), .Columns = addresses ? 2 : 1};
    for (const Ma1535OptionFlag& f : flags) {
        const int b = f.Byte;
        QString group, page;
        if (addresses) {
            group = QStringLiteral(" Address %1 ").arg(b);
            const int first = (b - 1) / 4 * 4 + 1;
            page = QStringLiteral(" Address %1 - %2 ").arg(first).arg(first + 3);
        } else {
            group = QStringLiteral(" Print Item Code %1 - %2 ").arg(2 * b - 1).arg(2 * b);
        }
        l.Cells.push_back(check(QStringLiteral("chk") + QLatin1String(f.Field), QLatin1String(f.Caption), 1, f.Field,
                                group, page));
    }
    return l;
}

// ---- print forms ---------------------------------------------------------------------

using H = PrgPrintHeading;
// In the column strings, entries are split by ';' and '|'. An entry written Caption=Field names
// its field under a different caption, and the fields are those the screens above use, such as
// Dept Number and Comm Rate.
const PrgPrintFormRow kPrintForms[] = {
    {"TFrmEcrPrgTec1535CashierQR", "Cashier Listing", H::PageHeader, "Page:",
     "Cashier Num;Cashier Name;Cashier Code|Halo/Lalo=HaloLalo;Commission Rate=Comm Rate;"
     "Commission Factor=Comm Factor|Returns are Prohibited=ProhibRtn;Disc/Chg Prohibited=ProhibDiscChg;"
     "Neg PLU or Dept Prohibited=ProhibNegPLUDept|Tax Exempt, V&S Cpn Prohib=ProhibTxExVCpSCp;"
     "Less Than 0 Prohibited=ProhibLThanZero;Paid Out Op. Prohibited=ProhibPaidOut|Cashier Status",
     false, false, false, 0, true},
    // Without the "Tax Number" column of old: the department has no such field.
    {"TFrmEcrPrgTecMa1535DeptQr", "Department", H::PageHeader, "Page:",
     "Department Number=Dept Number;Department Name=Dept Name|Price 1=Price1;Group No;HALO=Halo;LALO=Lalo|"
     "Single;Store Coupon;Age Restr.=Age Restr|Hash;Negative=Sign;Food Stamp=FS Print|Gasoline=Gas;Scale;"
     "Manual Tare=Tare2;Zero Price Code",
     false, false, false, 0, true},
    {"TFrmEcrPrgTec1535DeptGrpQr", "Department Group Name", H::TitleBand, "Page :", "Group Number;Group Name", false,
     false, false},
    {"TFrmEcrPrgTecMa1535MediaTenderKeyQr", "Media Tender Key", H::TitleBand, "Page :",
     "Media Num=Media Number;Caption;HALO=Halo;LALO=Lalo;NoOverTend;NoShortTend;NoDrawerOpen;NonAddReq;"
     "STBfFinalReq;PriceTendReq",
     false, true, false},
    {"TFrmEcrPrgTecMA1535FinRptItemsQr", "Financial Report Items", H::TitleBand, "Page :",
     "Item Number=ItemNumber;Caption", false, false, false},
    {"TFrmEcrPrgTecMA1535StoreMsgQr", "Store Message", H::TitleBand, "Page :", "Line Number;Line Text", false, false,
     false},
    {"TFrmEcrPrgTecMA1535AdMsgQr", "Advertisement Message", H::TitleBand, "Page :", "Line Number;Line Text", false,
     false, false},
    {"TFrmEcrPrgTecMA1535DisplayMsgQr", "Display Message", H::TitleBand, "Page :", "Line Number;Line Text", false,
     false, false},
    {"TFrmEcrPrgTecMA1535EndorseMsgQr", "Endorsement Message", H::TitleBand, "Page :", "Line Number;Line Text",
     false, false, false},
};

} // namespace EcrPrgTec1535Screens

// A linear search by class name that returns null when none matches. The pointer points into the
// static table and stays valid.
const PlainScreenDesc* Ma1535::FindPlainScreen(const QString& className)
{
    for (const PlainScreenDesc& d : EcrPrgTec1535Screens::kPlainScreens)
        if (className == QLatin1String(d.Class))
            return &d;
    return nullptr;
}

// A span over the static list, so callers see the same eight items the media key screen uses.
std::span<const char* const> Ma1535::HaloItems()
{
    return EcrPrgTec1535Screens::kHaloItems;
}

// A span over the static Lalo list of eight items.
std::span<const char* const> Ma1535::LaloItems()
{
    return EcrPrgTec1535Screens::kLaloItems;
}

void RegisterMa1535Screens()
{
    using namespace EcrPrgTec1535Screens;
    for (const PlainScreenDesc& d : kPlainScreens) {
        // desc points into the static kPlainScreens, so the pointer the factory captures stays
        // valid for every dialog it later makes.
        const PlainScreenDesc* desc = &d;
        RegisterPrgScreen(QLatin1String(d.Class), [desc](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
            return new TfrmEcrPrgTecPlainDtl(t, p, *desc, parent);
        });
        RegisterPrgRowChecks(d); // its grid checks a row as OK does
    }
    RegisterPrgCellsScreen(mediaKeys());
    // Each message is a string literal, so the pointer the check captures stays valid. The charge
    // and discount amounts take up to 9 characters and get a Halo list.
    RegisterPrgCellsScreen(presetKeys("TFrmEcrPrgTec1535ChgDiscPreset", "edtPrice", "Price", 9, true, 999999.99,
                                      "Please enter a number between 0 and 999999.99"));
    // Both rates: each must fit its four digits.
    RegisterPrgCellsScreen(presetKeys("TFrmEcrPrgTec1535PercentPresetFM", "edtRate", "Rate", 5, false, 99.99,
                                      "Please enter a number between 0.00 and 99.99"));
    RegisterPrgCellsScreen(exchangeRates());
    RegisterPrgCellsScreen(coupons());
    // Four age limits of two characters, whole from 0 to 99; below them, nine tare entries of
    // three characters, whole from 0 to 999.
    RegisterPrgCellsScreen(numberedEdits("TFrmEcrPrg1535AgeLimitFM", "edtAge", "Age Limit ", "AgeLimit", 4, 2, 99,
                                         "Please enter a positive number between 0 and 99"));
    RegisterPrgCellsScreen(numberedEdits("TFrmEcrPrgTec1535TareTable", "edtTare", "Tare Table ", "Tare Wt", 9, 3, 999,
                                         "Please enter a positive number between 0 and 999"));
    RegisterPrgCellsScreen(miscOptions());
    // System options are paged by address, four to a page. Report options share a single page,
    // grouped by print item codes.
    RegisterPrgCellsScreen(optionBoxes("TFrmEcrPrgTec1535SysOptDM", Ma1535::SystemOptionFlags(), true));
    RegisterPrgCellsScreen(optionBoxes("TFrmEcrPrgTec1535RptOptDM", Ma1535::ReportOptionFlags(), false));
    // The bar code and name grid screens have their own classes, so they are registered with
    // factories instead of as data.
    RegisterPrgScreen(QStringLiteral("TFrmEcrPrgTec1535BarCode"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
        return new TFrmEcrPrgTec1535BarCode(t, p, parent);
    });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTecMa1535DeptNameGrd"),
                      [](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
                          return new TfrmEcrPrgTecMa1535DeptNameGrd(t, p, parent);
                      });
    RegisterPrgPrintForms(kPrintForms);
    RegisterMa1535KeyboardScreen();
}
