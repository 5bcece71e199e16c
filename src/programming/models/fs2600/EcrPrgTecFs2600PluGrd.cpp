// The FS 2600's PLU grid and its fill dialog: the tables of the shared PLU grid.

#include "EcrPrgTecFs2600PluGrd.h"
#include "PluGridScreen.h"

#include "TableCursor.h"

#include <cmath>

namespace Fs2600PluGrd {

// The key field; each default name is derived from it.
const QString kCode = QStringLiteral("PLU Code");

// No separator is added: "Menu Table" with 1 gives "Menu Table1", and "Price " with 1 gives "Price
// 1".
QString numbered(const char* field, int n)
{
    return QLatin1String(field) + QString::number(n);
}

// The logical fields in table order, with the fill dialog's check box of each.
struct Flag {
    // Field is the table field, Check the fill dialog's check box, Label its caption and Group its
    // group box.
    const char* Field;
    const char* Check;
    const char* Label;
    const char* Group;
};
// This order sets the order of the logical fields in logicals(), and of the fill dialog's flag
// controls and targets.
const Flag kFlags[] = {
    {"SI 1", "chkSI1", "Net to S.I 1", "Status 1"},
    {"SI 2", "chkSI2", "Net to S.I. 2", "Status 1"},
    {"Mod Entry", "chkModifierEntry", "Modifier Entry", "Status 1"},
    {"Stock", "chkStock", "Stock", "Status 1"},
    {"Modifier", "chkModifier", "Modifier", "Status 1"},
    {"Lock", "chkLock", "Lock", "Status 1"},
    {"Scale Entry", "chkScaleComp", "Scale Entry Compulsory", "Status 2"},
    {"Manual Tare", "chkManComp", "Manual Tare Entry Compulsory", "Status 2"},
    {"Prt Canada", "chkCanada", "Print Canade Tax Symbol", "Status 2"},
    {"Combo", "chkComboFlag", "Combo Exemption Flag", "Status 2"},
    {"Code Shift", "chkCodeShift", "Prohibit \"Code Shift\" Use", "Status 2"},
};

// series("Price ", 5) gives "Price 1" to "Price 5"; a count of 0 gives an empty list.
QStringList series(const char* field, int count)
{
    QStringList out;
    for (int n = 1; n <= count; ++n)
        out << numbered(field, n);
    return out;
}

// The fields after the code, name and department: numbers, logical ones, numbers.
QStringList leadingNumbers()
{
    // Ten fields: five prices, then five menu table links.
    return series("Price ", 5) + series("Menu Table", 5);
}
QStringList logicals()
{
    QStringList f;
    for (const Flag& x : kFlags)
        f << QLatin1String(x.Field);
    // Twenty-four fields: the eleven flags, five presets, then four eat-in and four take-out
    // taxes.
    return f + series("Preset ", 5) + series("Status 1 Tax ", 4) + series("Status 2 Tax ", 4);
}
QStringList trailingNumbers()
{
    return {"PLU Group", "Set Menu", "Tare", "Unit Wght", "Stock Qty", "Min. Stock"};
}

// Every field Verify and Fill Blanks treat, in table order after the code.
QStringList checkedFields()
{
    // That is 2 + 10 + 24 + 6 = 42 fields.
    return QStringList{"PLU Name", "Link Dept"} + leadingNumbers() + logicals() + trailingNumbers();
}

PluFieldValue defaultName()
{
    // The name is computed per row from the row's own code, so each default follows its PLU; for
    // example, code 12 gives PLU00012.
    return {QStringLiteral("PLU Name"), {}, [](TableCursor& row) {
                return QVariant(Fs2600Plu::DefaultPluName(row.FieldByName(kCode).AsFloat()));
            }};
}

// The register's defaults in field order: the name, department 1, the rest 0 or false.
std::vector<PluFieldValue> registerDefaults()
{
    // Department 1 is the lowest value the department check accepts.
    std::vector<PluFieldValue> d{defaultName(), {QStringLiteral("Link Dept"), 1}};
    // The parts are appended in table order: numbers as 0, flags as false, then the trailing
    // numbers as 0.
    for (const auto& part : {PluFixedValues(leadingNumbers(), 0), PluFixedValues(logicals(), false),
                             PluFixedValues(trailingNumbers(), 0)})
        d.insert(d.end(), part.begin(), part.end());
    return d;
}

PluFillDialogSpec fillSpec()
{
    using C = PluFillControl;
    using T = PluFillTarget;
    PluFillDialogSpec s;
    s.ClassName = QStringLiteral("TfrmEcrPrgTecFs2600FillPLU");
    s.NumberField = kCode;
    s.Controls = {{"edtPLUName", "PLU Name", C::Edit, "PLU", 16},
                  {"chkAddNum", "Add Number to PLU Name", C::Check, "1"}};
    // Every numeric edit starts at "0" and may be placed in a group box.
    const auto edit = [&s](const QString& name, const QString& label, int length, const QString& group = {}) {
        s.Controls.push_back({name, label, C::Edit, QStringLiteral("0"), length, {}, group, {}, true});
    };
    // Each price is followed by its preset box, matching the order on the detail screen.
    for (int n = 1; n <= 5; ++n) {
        edit(numbered("edtPrice", n), numbered("Price ", n), 7, QStringLiteral("Preset Prices"));
        s.Controls.push_back({numbered("chkPreset", n), numbered("Preset ", n), C::Check, "0", 0, {},
                              QStringLiteral("Preset Prices")});
    }
    for (int n = 1; n <= 5; ++n)
        edit(numbered("edtLink", n), numbered("Menu Table ", n), 2, QStringLiteral("Menu Table Links"));
    for (const Flag& x : kFlags)
        s.Controls.push_back({x.Check, x.Label, C::Check, "0", 0, {}, x.Group});
    for (int n = 1; n <= 4; ++n)
        s.Controls.push_back({numbered("chkIn", n), numbered("Eat In Tax ", n), C::Check, "0", 0, {},
                              QStringLiteral("Tax Status")});
    for (int n = 1; n <= 4; ++n)
        s.Controls.push_back({numbered("chkOut", n), numbered("Take Out Tax ", n), C::Check, "0", 0, {},
                              QStringLiteral("Tax Status")});
    edit(QStringLiteral("edtDept"), QStringLiteral("Linked Dept. Code"), 2);
    // This changes the department edit just added, because "0" would fail its lower bound of 1.
    s.Controls.back().Initial = QStringLiteral("1");
    edit(QStringLiteral("edtGroup"), QStringLiteral("PLU Group"), 2);
    edit(QStringLiteral("edtSetMenu"), QStringLiteral("Set Menu Number"), 2);
    edit(QStringLiteral("edtStock"), QStringLiteral("Stock Qty"), 7);
    edit(QStringLiteral("edtMinStock"), QStringLiteral("Minimum Stock"), 7);
    edit(QStringLiteral("edtTare"), QStringLiteral("Tare Number"), 1);
    // The list shows the same items as the detail screen's unit weight box, so an index means the
    // same value on both.
    s.Controls.push_back({"cbUnitWeightCode", "Unit Weight", C::List, "0", 0, Fs2600Plu::UnitWeights()});

    // NaN means no upper bound; for these two-digit boxes, the limit comes from the length.
    const double none = std::nan("");
    // These bounds are in plain units (9999.99), not in the hundredths that the detail screen's
    // checks use.
    s.Checks = {{"edtDept", 1, none, "Linked Dept. Code must be between 1 and 99"},
                {"edtGroup", 0, none, "PLU Group must be between 0 and 99"},
                {"edtSetMenu", 0, 50, "Set Menu Number must be between 0 and 50"},
                {"edtStock", 0, 9999.99, "Stock Qty must be between 0.00 and 9999.99"},
                {"edtMinStock", 0, 9999.99, "Minimum Stock must be between 0.00 and 9999.99"}};
    for (int n = 1; n <= 5; ++n)
        s.Checks.push_back({numbered("edtLink", n), 0, none, QStringLiteral("Menu Table %1 must be between 0 and 99").arg(n)});
    for (int n = 1; n <= 5; ++n)
        s.Checks.push_back(
            {numbered("edtPrice", n), 0, 9999.99, QStringLiteral("Price %1 must be between $0.00 and $9,999.99").arg(n)});

    // The name target combines the text with a number, controlled by chkAddNum; the other edit
    // targets copy values directly.
    s.Targets = {{"PLU Name", "edtPLUName", T::TextAndNumber, {}, {}, "chkAddNum"}, {"Link Dept", "edtDept"}};
    for (int n = 1; n <= 5; ++n)
        s.Targets.push_back({numbered("Price ", n), numbered("edtPrice", n)});
    for (int n = 1; n <= 5; ++n)
        s.Targets.push_back({numbered("Menu Table", n), numbered("edtLink", n)});
    for (const Flag& x : kFlags)
        s.Targets.push_back({x.Field, x.Check, T::Checked});
    for (int n = 1; n <= 5; ++n)
        s.Targets.push_back({numbered("Preset ", n), numbered("chkPreset", n), T::Checked});
    for (int n = 1; n <= 4; ++n)
        s.Targets.push_back({numbered("Status 1 Tax ", n), numbered("chkIn", n), T::Checked});
    for (int n = 1; n <= 4; ++n)
        s.Targets.push_back({numbered("Status 2 Tax ", n), numbered("chkOut", n), T::Checked});
    s.Targets.push_back({"PLU Group", "edtGroup"});
    s.Targets.push_back({"Set Menu", "edtSetMenu"});
    s.Targets.push_back({"Tare", "edtTare"});
    // Position writes the chosen item's index; for example, "2LB/2Kg" stores 2.
    s.Targets.push_back({"Unit Wght", "cbUnitWeightCode", T::Position});
    s.Targets.push_back({"Stock Qty", "edtStock"});
    s.Targets.push_back({"Min. Stock", "edtMinStock"});
    return s;
}

PluGridSpec gridSpec()
{
    using L = PluListingColumn;
    PluGridSpec s;
    s.ClassName = QStringLiteral("TfrmEcrPrgTecFs2600PluGrd");
    s.CodeField = kCode;
    s.NameField = QStringLiteral("PLU Name");
    s.BoxEnabled = false;
    s.BoxLabel = QStringLiteral("PLU Code");
    s.NameLabel = QStringLiteral("PLU Name");
    // A new row gets department 1, Preset 1 set, DtDeleted at 0.0 and the code-based name.
    s.NewRow = {{QStringLiteral("Link Dept"), 1},
                {QStringLiteral("Preset 1"), true},
                {QStringLiteral("DtAdded"), {}, {}, true},
                {QStringLiteral("DtDeleted"), 0.0},
                defaultName()};
    s.BlankFrom = 1; // "PLU Name" to "Min. Stock"
    s.BlankKeepLast = 3;
    // The code is checked first, then the blank checks of each of the 42 fields in table order.
    s.Checks = {{kCode, PluCheck::AboveZero}};
    for (const PluCheck& c : PluBlankChecks(checkedFields()))
        s.Checks.push_back(c);
    s.RegisterDefaults = registerDefaults();
    s.UserDefaults = &Fs2600Plu::PluFillDialog();
    s.Listings = PluListingLayouts({{"PLU Num", L::Number, kCode}, {"PLU Name", L::Text, "PLU Name"},
                                    {"Price 1", L::Price, "Price 1"}},
                                   {"Dept Num", L::Number, "Link Dept"});
    return s;
}

} // namespace Fs2600PluGrd

namespace Fs2600Plu {

// The name is "PLU" followed by the code padded to five digits, eight characters in all; 12 gives
// PLU00012.
QString DefaultPluName(double code)
{
    return PaddedPluName(code, 5, 8);
}

std::span<const char* const> UnitWeightItems()
{
    // Twelve items; position 0 is "Default" and position 11 is the last valid unit weight.
    static constexpr const char* kItems[] = {"Default", "1LB/1Kg", "2LB/2Kg", "3LB/3Kg",    "4LB/4Kg",   "5LB/5Kg",
                                             "6LB/6Kg", "7LB/7Kg", "8LB/8Kg", "9LB/9Kg", "1/2LB/100g", "1/4LB/N/A"};
    return kItems;
}

const QStringList& UnitWeights()
{
    // Built once from UnitWeightItems, so the fill dialog's list and the screen's list match index
    // for index.
    static const QStringList list = [] {
        QStringList l;
        for (const char* item : UnitWeightItems())
            l << QLatin1String(item);
        return l;
    }();
    return list;
}

const PluFillDialogSpec& PluFillDialog()
{
    // fillSpec runs on the first call only; the grid's user defaults point at this same object.
    static const PluFillDialogSpec spec = Fs2600PluGrd::fillSpec();
    return spec;
}

const PluGridSpec& PluGrid()
{
    // gridSpec runs once, and the detail screen copies its new-row values from this object.
    static const PluGridSpec spec = Fs2600PluGrd::gridSpec();
    return spec;
}

} // namespace Fs2600Plu
