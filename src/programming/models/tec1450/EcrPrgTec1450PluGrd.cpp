// The PLU grids of the FS 1450, MA 1450, FS 1650 and MA 1650
// (TfrmEcrPrgTecFs1450PluGrd and its sisters) and their "User Defined
// Defaults" dialogs: the tables of the shared PLU grid (PluGridScreen.h).
// Each model's fields are its PLU row's (EcrPrgTec1450Rows.cpp), so a field
// the model lacks is never set or checked.
//
// New rows: "Link-Dept" 1, amounts and numbers 0, "Price Status" on and
// every other flag off, "DtDeleted" the zero date, "DtAdded" now; the FS 1650
// names the PLU "PLU# <code>", the MA 1650 numbers it after the highest
// "Number", and a copy too (its key holds the number, and the keyboard finds
// PLUs by it).
// Register defaults of Fill Blanks differ by model in "Link-Dept" (0 on the
// FS 1650) and "Price Status" (off on the MA 1450 and FS 1650); the MA 1650
// names a PLU by its code in 13 digits and gives a blank "Number" the row's
// place, in the user-defined fill as well. Its Verify also refuses two
// neighbouring rows of one code, and two PLUs of one "Number". Verify of the
// other three refuses a code of 0 after a blank one.

#include "EcrPrgTec1450PluFm.h"
#include "EcrPrgTec1450Screens.h"
#include "EcrPrgTec1450Types.h"
#include "PluGridWindows.h"
#include "TableCursor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace Tec1450PluGrd {

using Tec1450::Model;

struct ModelGrid {
    Model M;
    const char* Grid;
    const char* Fill;
    const PrgTypeRow& Row;
};

const QString kCode = QStringLiteral("PLU Code");

bool isStamp(const char* field)
{
    return QLatin1String(field).startsWith(QLatin1String("Dt"));
}

// The model's fields before its date stamps, in table order.
QStringList fieldsOf(const PrgTypeRow& row)
{
    QStringList out;
    for (const PrgField& f : row.Fields)
        if (!isStamp(f.Name))
            out << QLatin1String(f.Name);
    return out;
}

bool isFlag(const PrgTypeRow& row, const QString& field)
{
    for (const PrgField& f : row.Fields)
        if (field == QLatin1String(f.Name))
            return f.Type == FieldType::Logical;
    return false;
}

int64_t codeOf(TableCursor& row)
{
    const double v = row.FieldByName(kCode).AsFloat();
    return std::isfinite(v) ? int64_t(std::llround(v)) : 0;
}

// "PLU123"; the MA 1650's "PLU0000000000123" ("PLU0000000000000" for none).
QVariant registerName(TableCursor& row, bool thirteenDigits)
{
    const int64_t code = codeOf(row);
    if (!thirteenDigits)
        return QStringLiteral("PLU%1").arg(code);
    return QStringLiteral("PLU%1").arg(code > 0 ? code : 0, 13, 10, QLatin1Char('0'));
}

// The numbers a new row and the register defaults set to 0.
const QStringList kZeros = {"Preset Price", "Unit Price",      "Whole Pkg Qty", "PLU Grp",
                            "Link-PLU",     "MandM",           "Tare No",       "Unit Weight Code"};

const QString kNumber = QStringLiteral("Number");

// The highest "Number" of the stored rows (0 for none), read in the order of
// its index by a cursor of its own.
int highestNumber(TableCursor& row)
{
    TableCursor numbers(row.GetDatabase(), row.TableName());
    numbers.Open();
    numbers.SetIndexFieldNames(kNumber);
    numbers.Last();
    return numbers.IsEmpty() ? 0 : numbers.FieldByName(kNumber).AsInteger();
}

// "Number" after the highest one and after the row count, which is the row
// count + 1 while no PLU was deleted: the keyboard finds PLUs by it, so the
// number a deleted PLU leaves is never given to another while a PLU above it
// keeps its own (and rows still without one, which Fill Blanks numbers by
// their place, keep theirs free).
PluFieldValue nextNumber()
{
    return {kNumber, {}, [](TableCursor& row) {
                return QVariant(std::max(highestNumber(row), row.RecordCount()) + 1);
            }};
}

std::vector<PluFieldValue> newRow(const ModelGrid& g)
{
    std::vector<PluFieldValue> d;
    for (const QString& f : fieldsOf(g.Row)) {
        if (f == kNumber)
            d.push_back(nextNumber());
        else if (f == QLatin1String("PLU Name") && g.M == Tec1450::Fs1650)
            d.push_back({f, {}, [](TableCursor& row) { return QVariant(QStringLiteral("PLU# %1").arg(codeOf(row))); }});
        else if (f == QLatin1String("Link-Dept"))
            d.push_back({f, 1});
        else if (isFlag(g.Row, f))
            d.push_back({f, f == QLatin1String("Price Status")});
        else if (kZeros.contains(f))
            d.push_back({f, 0});
    }
    d.push_back({QStringLiteral("DtDeleted"), 0.0});
    d.push_back({QStringLiteral("DtAdded"), {}, {}, true});
    return d;
}

std::vector<PluFieldValue> registerDefaults(const ModelGrid& g)
{
    const bool ma1650 = g.M == Tec1450::Ma1650;
    std::vector<PluFieldValue> d;
    for (const QString& f : fieldsOf(g.Row)) {
        if (f == kCode) {
            if (ma1650)
                d.push_back({f, 1});
        } else if (f == QLatin1String("PLU Name")) {
            d.push_back({f, {}, [ma1650](TableCursor& row) { return registerName(row, ma1650); }});
        } else if (f == QLatin1String("Number")) {
            d.push_back({f, {}, [](TableCursor& row) { return QVariant(row.RecNo()); }});
        } else if (f == QLatin1String("Link-Dept")) {
            d.push_back({f, g.M == Tec1450::Fs1650 ? 0 : 1});
        } else if (f == QLatin1String("Price Status")) {
            d.push_back({f, g.M == Tec1450::Fs1450 || ma1650});
        } else if (isFlag(g.Row, f)) {
            d.push_back({f, false});
        } else if (kZeros.contains(f)) {
            d.push_back({f, 0});
        }
    }
    return d;
}

std::vector<PluCheck> checks(const ModelGrid& g)
{
    QStringList fields = fieldsOf(g.Row);
    std::vector<PluCheck> c;
    if (g.M == Tec1450::Ma1650) {
        // "Number" first, then the code above 0, then the others in table order.
        fields.removeAll(kCode);
        fields.removeAll(QStringLiteral("Number"));
        c.push_back({QStringLiteral("Number")});
        c.push_back({kCode, PluCheck::AboveZero});
    }
    for (const PluCheck& b : PluBlankChecks(fields))
        c.push_back(b);
    if (g.M == Tec1450::Fs1450)
        c.front().Message = QStringLiteral("Field PLU Code is blank.");
    // A code of 0 is no PLU either, as on the MA 1650.
    if (g.M != Tec1450::Ma1650)
        c.insert(c.begin() + 1, {kCode, PluCheck::AboveZero});
    return c;
}

// ---- the "User Defined Defaults" dialogs ----

struct FlagBox {
    const char* Field;
    const char* Control;
    const char* Caption;
};
// clang-format off
constexpr FlagBox kFlagBoxes[] = {
    {"SI 1", "chkSI1", "Net to S.I. 1"},          {"SI 2", "chkSI2", "Net to S.I. 2"},
    {"Food Stamp", "chkFoodStamp", "Food Stamp"}, {"Lock", "chkLock", "Lock"},
    {"Set Menu", "chkSetMenu", "Set Menu"},       {"Hi Cone", "chkHiCone", "HI-CONE"},
    {"Quantity Entry", "chkQtyEntry", "Quantity Entry Compulsory"},
    {"Scale Entry", "chkScale", "Scale Entry Compulsory"},
    {"Modifier PLU", "chkModifier", "Modifier PLU"}, {"Comp Mod Entry", "chkCompMod", "Compulsory Modifier Entry"},
    {"Delete", "chkDelete", "Delete PLU"},
    {"Tare 3 Entry", "chkTare3", "Tare 3 Entry Compulsory"}, {"Tax Symbol", "chkTaxSymbol", "Tax Symbol \"F\" Print"},
    {"Canada Quantity", "chkCanada", "Canada Non-Taxable Quantity"},
    {"Age Limit 2", "chkAge2", "Alcohol Age Limit Check Req."},
    {"Age Limit 1", "chkAge1", "Cigarette Age Limit Check Req."}, {"Price Print", "chkPricePrint", "Price Print"},
};
// The MA 1650's second status group.
constexpr const char* kStatus2[] = {"Tare 3 Entry", "Tax Symbol", "Canada Quantity", "Age Limit 2", "Age Limit 1",
                                    "Price Print"};
// clang-format on

PluFillDialogSpec fillSpec(const ModelGrid& g)
{
    using C = PluFillControl;
    using T = PluFillTarget;
    const QStringList fields = fieldsOf(g.Row);
    const bool ma = g.M == Tec1450::Ma1450 || g.M == Tec1450::Ma1650, ma1650 = g.M == Tec1450::Ma1650;
    const bool has1650 = g.M == Tec1450::Fs1650 || ma1650;
    PluFillDialogSpec s;
    s.ClassName = QLatin1String(g.Fill);
    s.Centred = true;
    s.NumberField = kCode;
    auto& c = s.Controls;
    c.push_back({"edtDescriptor", "Descriptor", C::Edit, "PLU", 16});
    c.push_back({"chkAddNumber", "Add Number to Descriptor", C::Check, "1"});
    c.push_back({"edtPresetPrice", "Preset Price", C::Edit, "0", 7, {}, {}, {}, true});
    c.push_back({"chkPreset", "Preset", C::Check, "0"});
    c.push_back({"edtDept", "Linked Dept. Code", C::Edit, "1", 2, {}, {}, {}, true});
    c.push_back({"edtWholePkg", "Whole Package Qty", C::Edit, "0", 2, {}, {}, {}, true});
    c.push_back({"edtPluGroup", "PLU Group No.", C::Edit, "0", 2, {}, {}, {}, true});
    if (ma) {
        c.push_back({"edtUnitPrice", "Unit Price", C::Edit, "0", 7, {}, {}, {}, true});
        c.push_back({"edtLinkPlu", "Link-PLU No.", C::Edit, "0", 2, {}, {}, {}, true});
        c.push_back({"edtMandM", "M and M Table No.", C::Edit, "0", 3, {}, {}, {}, true});
    }
    if (has1650) {
        c.push_back({"edtTare", "Tare No.", C::Edit, "0", ma1650 ? 1 : 2, {}, {}, {}, true});
        c.push_back({"cbxUnitWeight", "Unit Weight Code", C::List, "0", 0, Tec1450::UnitWeightTexts()});
    }
    if (ma1650)
        c.push_back({"edtDollar", "Dollar Disc/Extra Charge Code", C::Edit, "0", 1, {}, {}, {}, true});
    for (int n = 1; n <= 4; ++n)
        c.push_back({QStringLiteral("chkTax%1").arg(n), QStringLiteral("Tax %1").arg(n), C::Check, "0", 0, {},
                     QStringLiteral("Tax Status")});
    for (const FlagBox& b : kFlagBoxes) {
        if (!fields.contains(QLatin1String(b.Field)))
            continue;
        QString group = QStringLiteral("Status Selections");
        if (ma1650)
            group = std::find_if(std::begin(kStatus2), std::end(kStatus2), [&b](const char* f) {
                        return QLatin1String(f) == QLatin1String(b.Field);
                    }) != std::end(kStatus2)
                        ? QStringLiteral(" Status 2 Selections ")
                        : QStringLiteral(" Status 1 Selections ");
        c.push_back({QLatin1String(b.Control), QLatin1String(b.Caption), C::Check, "0", 0, {}, group});
    }

    const double none = std::nan("");
    s.Checks.push_back({"edtPresetPrice", 0, 9999.99, "Preset Price must be between $0.00 and $9,999.99"});
    if (ma)
        s.Checks.push_back({"edtUnitPrice", 0, 9999.99, "Unit Price must be between $0.00 and $9,999.99"});
    s.Checks.push_back({"edtDept", 1, 60, "Linked Dept. Code must be between 1 and 60"});
    s.Checks.push_back({"edtWholePkg", 0, none, "Whole Package Qty must be between 0 and 99"});
    s.Checks.push_back({"edtPluGroup", 0, none, "PLU Group No. must be between 0 and 99"});
    if (ma)
        s.Checks.push_back({"edtMandM", 0, 255, "M and M Table No. must be between 0 and 255"});

    // A value for every field of the model, in field order; the code stays as it is.
    const std::pair<const char*, const char*> edits[] = {
        {"Link-Dept", "edtDept"},   {"Preset Price", "edtPresetPrice"}, {"Whole Pkg Qty", "edtWholePkg"},
        {"PLU Grp", "edtPluGroup"}, {"Unit Price", "edtUnitPrice"},     {"Link-PLU", "edtLinkPlu"},
        {"MandM", "edtMandM"},      {"Tare No", "edtTare"}};
    for (const QString& f : fields) {
        if (f == QLatin1String("PLU Name"))
            s.Targets.push_back({f, "edtDescriptor", T::TextAndNumber, {}, {}, "chkAddNumber"});
        else if (f == QLatin1String("Number"))
            s.Targets.push_back({f, {}, T::RecordNumber});
        else if (f == QLatin1String("Unit Weight Code"))
            s.Targets.push_back({f, "cbxUnitWeight", T::Position});
        else if (f == QLatin1String("Price Status"))
            s.Targets.push_back({f, "chkPreset", T::Checked});
        else if (f.startsWith(QLatin1String("Tax ")) && f.size() == 5)
            s.Targets.push_back({f, QStringLiteral("chkTax") + f.back(), T::Checked});
        else
            for (const auto& [field, control] : edits)
                if (f == QLatin1String(field))
                    s.Targets.push_back({f, control});
        for (const FlagBox& b : kFlagBoxes)
            if (f == QLatin1String(b.Field))
                s.Targets.push_back({f, b.Control, T::Checked});
    }
    return s;
}

PluGridSpec gridSpec(const ModelGrid& g, const PluFillDialogSpec& fill)
{
    const bool ma1650 = g.M == Tec1450::Ma1650;
    PluGridSpec s;
    s.ClassName = QLatin1String(g.Grid);
    s.CodeField = kCode;
    s.NameField = QStringLiteral("PLU Name");
    // Only the FS 1450 finds or begins a PLU through the box; the others show the code.
    s.BoxEnabled = g.M == Tec1450::Fs1450;
    s.BoxLabel = QStringLiteral("PLU Code");
    s.BoxMask = ma1650 ? QStringLiteral("0000000000000") : QStringLiteral("000000");
    s.BoxMaxLength = ma1650 ? 13 : 6;
    s.BoxHigh = ma1650 ? QStringLiteral("9999999999999") : QStringLiteral("999999");
    s.NameLabel = QStringLiteral("PLU Name");
    s.NewRow = newRow(g);
    if (ma1650)
        s.CopyValues = {nextNumber()};
    s.BlankFrom = 1; // from the second field to the fourth-last: all but the code and the stamps
    s.BlankKeepLast = 3;
    s.Checks = checks(g);
    s.VerifyNote = ma1650 ? QStringLiteral("This button checks for incorrect PLU Fields")
                          : QStringLiteral("This button checks for incorrect PLU fields.");
    s.VerifiedMessage = ma1650 ? QStringLiteral("PLU Table Verified") : QStringLiteral("Verify function completed");
    if (ma1650) {
        s.DuplicateField = kCode;
        s.DuplicateMessage = QStringLiteral("This file will not send correctly because There is a duplicate "
                                            "PLU/UPC.  Please remove/change duplicate before sending!");
        s.UniqueField = kNumber;
    }
    s.RegisterDefaults = registerDefaults(g);
    s.UserDefaults = &fill;
    s.FillNote = g.M == Tec1450::Fs1450 || g.M == Tec1450::Ma1450
                     ? QStringLiteral("This button fills blank PLU fields with default values.")
                 : ma1650 ? QStringLiteral("This button fills in blank PLU Fields with default values")
                          : QStringLiteral("This button fills in blank PLU fields with default values.");
    s.FilledMessage = ma1650 ? QStringLiteral("Fill Blanks has completed.") : QStringLiteral("Fill blanks function completed");
    s.Listings = TecPluGridSpec().Listings;
    return s;
}

const ModelGrid kGrids[] = {
    {Tec1450::Fs1450, "TfrmEcrPrgTecFs1450PluGrd", "TfrmEcrPrgTecfs1450FillPLU", Tec1450::kFs1450PLU},
    {Tec1450::Ma1450, "TfrmEcrPrgTecMa1450PluGrd", "TfrmEcrPrgTecMa1450FillPLU", Tec1450::kMa1450PLU},
    {Tec1450::Fs1650, "TfrmEcrPrgTecFs1650PluGrd", "TfrmEcrPrgTecFs1650FillPLU", Tec1450::kFs1650PLU},
    {Tec1450::Ma1650, "TfrmEcrPrgTecMa1650PluGrd", "TfrmEcrPrgTecMa1650FillPLU", Tec1450::kMa1650PLU},
};

struct Specs {
    PluFillDialogSpec Fill;
    PluGridSpec Grid;
};

const Specs& specsOf(const ModelGrid& g)
{
    static std::map<QString, std::unique_ptr<Specs>> made;
    std::unique_ptr<Specs>& s = made[QLatin1String(g.Grid)];
    if (!s) {
        s = std::make_unique<Specs>();
        s->Fill = fillSpec(g);
        s->Grid = gridSpec(g, s->Fill);
    }
    return *s;
}

} // namespace Tec1450PluGrd

const PluGridSpec* Tec1450PluGridSpec(const QString& gridClass)
{
    using namespace Tec1450PluGrd;
    for (const ModelGrid& g : kGrids)
        if (gridClass == QLatin1String(g.Grid))
            return &specsOf(g).Grid;
    return nullptr;
}

void RegisterTec1450PluGrids()
{
    using namespace Tec1450PluGrd;
    RegisterPluGridWindows();
    for (const ModelGrid& g : kGrids) {
        const PluGridSpec* s = &specsOf(g).Grid;
        RegisterPrgScreen(QLatin1String(g.Grid), [s](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
            return new TfrmPluGrid(t, p, *s, parent);
        });
    }
}
