// The SL 9000 PLU grids and their fill dialogs: the tables of the shared PLU
// grid (PluGridScreen.h) for the three record layouts.

#include "EcrPrgTecSL9000PluGrd.h"
#include "EcrPrgTecSL9000PLUSaleFm.h"

#include "EcrModelUnit.h"
#include "EcrPrgTecSL9000Dm.h"
#include "Sl9000Transfer.h"
#include "UiServices.h"

#include <cmath>

namespace EcrPrgTecSL9000PluGrd {

// Maps each "per" list position to the code stored in "Flag", in the order of FlagTexts: position
// 0 gives 10 and position 5 gives 11. FlagCode, FlagPosition, the new row and the fill dialog's
// "Flag" target all read this one table, so reordering it changes what existing rows show.
constexpr int kFlagCodes[] = {10, 20, 40, 50, 30, 11, 21, 41, 51, 31};

const QString kPlu = QStringLiteral("PLU_Number");

// The fields each check and fill visits, in their order.
QStringList baseFields()
{
    // "PLU_Number" must stay first, because checks() drops it with mid(1) and checks the number on
    // its own.
    return {"PLU_Number", "UPC_Number", "Dept_Number", "Name1", "Bold1", "Name2", "Bold2", "Name3", "Bold3",
            "Name4", "Bold4", "Mode", "Flag", "Unit_Price", "Tare_Weight", "Shelf", "Pieces", "Relish"};
}

// True for both 2.3 and 2.8, which share the fields that 1.0 lacks: names 2 to 4 with defaults,
// the bold check boxes, and the tare and safe-handling fields.
bool hasV23(Sl9000Layout l)
{
    return l != Sl9000Layout::V10;
}

// The fields from "Mode" on that a new row and Fill Blanks both set to zero.
void appendZeroTail(std::vector<PluFieldValue>& d, Sl9000Layout layout)
{
    // Every field gets 0, "Flag" included; newRow swaps that "Flag" for a real code afterwards.
    for (const char* f : {"Mode", "Flag", "Unit_Price", "Tare_Weight", "Shelf", "Pieces", "Relish"})
        d.push_back({QLatin1String(f), 0});
    if (hasV23(layout)) {
        d.push_back({"Percent_Tare", 0});
        d.push_back({"Compulsory_Tare", false});
        d.push_back({"Safe_Handling", false});
    }
    if (layout == Sl9000Layout::V28)
        for (const char* f : {"Discount_Type", "Discount", "Logo"})
            d.push_back({QLatin1String(f), 0});
}

// The register defaults of blank fields, in field order.
std::vector<PluFieldValue> registerDefaults(Sl9000Layout layout)
{
    // The order of pushes is the field order the defaults are applied in, so "PLU_Number" comes
    // before the names that are computed from it.
    std::vector<PluFieldValue> d = {{"PLU_Number", 1}, {"UPC_Number", 0}, {"Dept_Number", 1}};
    for (int n = 1; n <= 4; ++n) {
        // On 1.0 only "Name1" gets a default; the bold flags are pushed for all four lines on
        // every layout.
        if (n == 1 || hasV23(layout))
            d.push_back({QStringLiteral("Name%1").arg(n), {}, [n](TableCursor& row) {
                             return QVariant(Sl9000Screens::PatternName(row.FieldByName("PLU_Number").AsFloat(), n));
                         }});
        d.push_back({QStringLiteral("Bold%1").arg(n), n == 1});
    }
    appendZeroTail(d, layout);
    return d;
}

// The values of a new row after the base defaults, then its stamps. Its
// "Flag" is the first unit's code, which the detail screen shows for it, so
// a new row begun in the grid and one begun on the detail screen agree.
std::vector<PluFieldValue> newRow(Sl9000Layout layout)
{
    // Departments start at 0 here, while the register defaults give 1.
    std::vector<PluFieldValue> d = {{"UPC_Number", 0}, {"Dept_Number", 0}};
    for (int n = 1; n <= 4; ++n)
        d.push_back({QStringLiteral("Bold%1").arg(n), false});
    appendZeroTail(d, layout);
    // appendZeroTail stored "Flag" as 0, which is no code in kFlagCodes, so FlagPosition(0) would
    // be -1. Replacing it with 10 makes the row open at list position 0.
    for (PluFieldValue& v : d)
        if (v.Field == QLatin1String("Flag"))
            v.Value = kFlagCodes[0];
    // The 2.3 grid stamps "DtModified" where the others set "DtDeleted" to the zero date.
    if (layout == Sl9000Layout::V23)
        d.push_back({"DtModified", {}, {}, true});
    else
        d.push_back({"DtDeleted", 0.0});
    d.push_back({"DtAdded", {}, {}, true});
    return d;
}

std::vector<PluCheck> checks(Sl9000Layout layout)
{
    // The fields that PluBlankChecks receives: the base fields after "PLU_Number", minus names 2
    // to 4, plus the layout's extra fields.
    QStringList blank = baseFields().mid(1);
    blank.removeAll(QStringLiteral("Name2"));
    blank.removeAll(QStringLiteral("Name3"));
    blank.removeAll(QStringLiteral("Name4"));
    if (hasV23(layout))
        blank << "Percent_Tare" << "Compulsory_Tare" << "Safe_Handling";
    if (layout == Sl9000Layout::V28)
        blank << "Discount_Type" << "Discount" << "Logo";
    // The PLU number's own check comes first, so it is reported before any blank field.
    std::vector<PluCheck> c = {{kPlu, PluCheck::AboveZero}};
    for (const PluCheck& b : PluBlankChecks(blank))
        c.push_back(b);
    return c;
}

std::vector<std::vector<PluListingColumn>> listings()
{
    using C = PluListingColumn;
    return PluListingLayouts({{"PLU Num", C::Number, kPlu},
                              {"UPC Num", C::Number, "UPC_Number"},
                              {"PLU Name", C::Text, "Name1"},
                              {"Price 1", C::Price, "Unit_Price"}},
                             {"Dept Num", C::Number, "Dept_Number"});
}

PluGridSpec gridSpec(Sl9000Layout layout)
{
    PluGridSpec s;
    // Any layout other than 1.0 and 2.3 takes the 2.8 class name.
    s.ClassName = layout == Sl9000Layout::V10   ? QStringLiteral("TfrmEcrPrgTecSL9000PluGrd")
                  : layout == Sl9000Layout::V23 ? QStringLiteral("TfrmEcrPrgTecSL9000PluV23Grd")
                                                : QStringLiteral("TfrmEcrPrgTecSL9000PluV28Grd");
    s.CodeField = kPlu;
    s.NameField = QStringLiteral("Name1");
    s.BoxEnabled = layout != Sl9000Layout::V10;
    s.BoxMask = QStringLiteral("0000000000000");
    s.BoxMaxLength = 14;
    s.BoxHigh = QStringLiteral("9999999999999");
    s.NameLabel = QStringLiteral("Name 1");
    s.NewRow = newRow(layout);
    // BlankFrom is counted from the first field, so 2 skips "PLU_Number" and "UPC_Number".
    s.BlankFrom = 2; // from "Dept_Number" to the fourth field from the end
    s.BlankKeepLast = 3;
    s.Checks = checks(layout);
    s.RegisterDefaults = registerDefaults(layout);
    // Points into the static array of FillSpec, so the pointer stays valid for the whole run.
    s.UserDefaults = &Sl9000Screens::FillSpec(layout);
    s.FilledMessage = QStringLiteral("Fill Blanks Completed");
    s.Listings = listings();
    s.ConfirmDelete = layout != Sl9000Layout::V28;
    return s;
}

PluFillDialogSpec fillSpec(Sl9000Layout layout)
{
    using C = PluFillControl;
    using T = PluFillTarget;
    const bool v23 = hasV23(layout), v28 = layout == Sl9000Layout::V28;
    PluFillDialogSpec s;
    s.ClassName = layout == Sl9000Layout::V10   ? QStringLiteral("TfrmEcrPrgTecSL9000FillPLU")
                  : layout == Sl9000Layout::V23 ? QStringLiteral("TfrmEcrPrgTecSL9000FillPLU23")
                                                : QStringLiteral("TfrmEcrPrgTecSL9000FillPLU28");
    // Only the 2.3 fill dialog is centred.
    s.Centred = layout == Sl9000Layout::V23;
    s.NumberField = kPlu;
    auto& c = s.Controls;
    // The tuple holds the control name, caption, kind, initial text and maximum length. The
    // trailing true appears only on numeric edit boxes.
    c.push_back({"edtDept", "Dept. Number", C::Edit, "1", 6, {}, {}, {}, true});
    c.push_back({"cbxMode", "Mode", C::List, "0", 0, Sl9000Screens::ModeTexts()});
    c.push_back({"edtPrice", "Unit Price", C::Edit, "0", 7, {}, {}, {}, true});
    c.push_back({"cbxFlag", "per", C::List, "0", 0, Sl9000Screens::FlagTexts()});
    for (int n = 1; n <= 4; ++n) {
        const QString initial = v28 && n > 1 ? QString() : QStringLiteral("PLU");
        c.push_back({QStringLiteral("edtName%1").arg(n), QStringLiteral("Line %1").arg(n), C::Edit, initial, 32, {},
                     QStringLiteral("Commodity Names")});
        if (v23)
            c.push_back({QStringLiteral("chkBold%1").arg(n), "Bold", C::Check, "0", 0, {}, "Commodity Names"});
    }
    c.push_back({"edtTare", "Tare Weight", C::Edit, "0", 7, {}, {}, {}, true});
    c.push_back({"edtShelf", "Shelf Life", C::Edit, "0", 4, {}, {}, "days", true});
    c.push_back({"edtPieces", "Pieces", C::Edit, "0", 2, {}, {}, {}, true});
    c.push_back({"edtRelish", "Relish", C::Edit, "0", 4, {}, {}, "days", true});
    if (v23) {
        c.push_back({"edtTarePercent", "Percent Tare", C::Edit, "0", 5, {}, {}, "%", true});
        c.push_back({"chkTare", "Compulsory Tare", C::Check, "0"});
        c.push_back({"chkSafe", "Safe Handling", C::Check, "0"});
    }
    if (v28) {
        c.push_back({"cbxDiscountType", "Discount Type", C::List, "0", 0, Sl9000Screens::DiscountTypeTexts()});
        c.push_back({"edtDiscount", "Discount", C::Edit, "0", 6, {}, {}, {}, true});
        c.push_back({"edtLogo", "Logo", C::Edit, "0", 2, {}, {}, {}, true});
    }

    // NaN marks a missing bound, so "edtDept" is checked only against 0.
    const double none = std::nan("");
    s.Checks.push_back({"edtDept", 0, none, "Dept Number must be between 0 and 999999"});
    s.Checks.push_back({"edtPrice", 0, 9999.99, "Unit Price must be between $0.00 and $9,999.99"});
    if (layout == Sl9000Layout::V23)
        s.Checks.push_back({"edtTarePercent", 0, 99.9, "Percent Tare must be between 0.0% and 99.9%"});
    s.Checks.push_back({"edtTare", 0, 999.999, "Tare Weight must be between 0.000 and 999.999"});
    if (v28) {
        // The two discount ranges are mutually exclusive through the list position. With
        // "cbxDiscountType" at 1 a discount of 150 fails the 99.9 limit; at 0 it passes the 999.99
        // limit.
        s.Checks.push_back({"edtDiscount", 0, 99.9, "Discount must be between 0.0% and 99.9% when type Percent selected",
                            "cbxDiscountType", 1});
        s.Checks.push_back({"edtDiscount", 0, 999.99,
                            "Discount must be between 0.00 and 999.99 when type Amount selected", "cbxDiscountType", 0});
        s.Checks.push_back({"edtLogo", 0, 26, "Logo must be between 0 and 26"});
    }

    auto& t = s.Targets;
    t.push_back({"Dept_Number", "edtDept"});
    for (int n = 1; n <= 4; ++n) {
        // Each name line goes to its "NameN" field, and the bold flag goes right after it,
        // following the same interleaving as the defaults.
        t.push_back({QStringLiteral("Name%1").arg(n), QStringLiteral("edtName%1").arg(n), T::TextAndNumber});
        if (v23)
            t.push_back({QStringLiteral("Bold%1").arg(n), QStringLiteral("chkBold%1").arg(n), T::Checked});
        else // the 1.0 dialog has no check boxes: the first line bold, the others not
            t.push_back({QStringLiteral("Bold%1").arg(n), {}, T::Fixed, {}, n == 1});
    }
    // "Mode" and "Discount_Type" store the list position itself, while "Flag" stores the
    // kFlagCodes entry at that position: choosing position 2 stores 40.
    t.push_back({"Mode", "cbxMode", T::Position});
    t.push_back({"Flag", "cbxFlag", T::Code, std::vector<int>(std::begin(kFlagCodes), std::end(kFlagCodes))});
    t.push_back({"Unit_Price", "edtPrice"});
    t.push_back({"Tare_Weight", "edtTare"});
    t.push_back({"Shelf", "edtShelf"});
    t.push_back({"Pieces", "edtPieces"});
    t.push_back({"Relish", "edtRelish"});
    if (v23) {
        t.push_back({"Percent_Tare", "edtTarePercent"});
        t.push_back({"Compulsory_Tare", "chkTare", T::Checked});
        t.push_back({"Safe_Handling", "chkSafe", T::Checked});
    }
    if (v28) {
        t.push_back({"Discount_Type", "cbxDiscountType", T::Position});
        t.push_back({"Discount", "edtDiscount"});
        t.push_back({"Logo", "edtLogo"});
    }
    return s;
}

// Indexes the three static spec arrays, which are built in the order 1.0, 2.3, 2.8.
size_t layoutIndex(Sl9000Layout l)
{
    return l == Sl9000Layout::V10 ? 0 : l == Sl9000Layout::V23 ? 1 : 2;
}

} // namespace EcrPrgTecSL9000PluGrd

// Matched by prefix, so a program class that only starts with one of these names takes that
// layout. Any other class, including a misspelt one, falls back to 1.0.
Sl9000Layout Sl9000Screens::LayoutOfClass(const QString& prgClass)
{
    if (prgClass.startsWith(QLatin1String("tEcrPrgTecSL9000PLUV23")))
        return Sl9000Layout::V23;
    if (prgClass.startsWith(QLatin1String("tEcrPrgTecSL9000PLUV28")))
        return Sl9000Layout::V28;
    return Sl9000Layout::V10;
}

const QStringList& Sl9000Screens::ModeTexts()
{
    // A list position is the "Mode" value: 1, "By Amount", is the mode the detail screen leaves
    // "Pieces" editable for.
    static const QStringList t{QStringLiteral("Weight"), QStringLiteral("By Amount"), QStringLiteral("Fix Price")};
    return t;
}

const QStringList& Sl9000Screens::DiscountTypeTexts()
{
    static const QStringList t{QStringLiteral("Amount"), QStringLiteral("Discount")};
    return t;
}

const QStringList& Sl9000Screens::FlagTexts()
{
    static const QStringList t{QStringLiteral("1 Lb or 1 Kg or 100 g"),
                               QStringLiteral("1/2 Lb"),
                               QStringLiteral("1/4 Lb"),
                               QStringLiteral("1 Kg (Kg base)"),
                               QStringLiteral("100 g (100g base)"),
                               QStringLiteral("1 Lb or 1 Kg or 100 g (Open)"),
                               QStringLiteral("1/2 Lb (Open)"),
                               QStringLiteral("1/4 Lb (Open)"),
                               QStringLiteral("1 Kg (Kg base) (Open)"),
                               QStringLiteral("100 g (100g base) (Open)")};
    return t;
}

int Sl9000Screens::FlagCode(int position)
{
    using EcrPrgTecSL9000PluGrd::kFlagCodes;
    // An out-of-range position, including -1 for nothing selected, gives 0.
    return position >= 0 && position < int(std::size(kFlagCodes)) ? kFlagCodes[position] : 0;
}

int Sl9000Screens::FlagPosition(int code)
{
    using EcrPrgTecSL9000PluGrd::kFlagCodes;
    // A linear search; a code not in the table, such as 0, gives -1. For example, code 41 gives
    // position 7.
    for (int i = 0; i < int(std::size(kFlagCodes)); ++i)
        if (kFlagCodes[i] == code)
            return i;
    return -1;
}

QString Sl9000Screens::PatternName(double plu, int line)
{
    // NaN and infinities count as 0, and fractions round to the nearest whole number.
    const qlonglong n = std::isfinite(plu) ? qlonglong(std::llround(plu)) : 0;
    // PLU 0 is shown as 000001. Numbers from 1 to 999999 are padded to six digits, so 42 becomes
    // 000042. Anything else is printed as is: 1234567 prints in full and -5 prints as "-5".
    const QString number = n == 0                 ? QStringLiteral("000001")
                           : n > 0 && n < 1000000 ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))
                                                  : QString::number(n);
    return QStringLiteral("PLU NO. ") + number + QStringLiteral("__________COMM. 0") + QString::number(line);
}

const PluGridSpec& Sl9000Screens::GridSpec(Sl9000Layout layout)
{
    // Built once on the first call. Every caller gets a reference into this array, so the specs
    // must never change after start.
    static const PluGridSpec specs[] = {EcrPrgTecSL9000PluGrd::gridSpec(Sl9000Layout::V10),
                                        EcrPrgTecSL9000PluGrd::gridSpec(Sl9000Layout::V23),
                                        EcrPrgTecSL9000PluGrd::gridSpec(Sl9000Layout::V28)};
    return specs[EcrPrgTecSL9000PluGrd::layoutIndex(layout)];
}

const PluFillDialogSpec& Sl9000Screens::FillSpec(Sl9000Layout layout)
{
    static const PluFillDialogSpec specs[] = {EcrPrgTecSL9000PluGrd::fillSpec(Sl9000Layout::V10),
                                              EcrPrgTecSL9000PluGrd::fillSpec(Sl9000Layout::V23),
                                              EcrPrgTecSL9000PluGrd::fillSpec(Sl9000Layout::V28)};
    return specs[EcrPrgTecSL9000PluGrd::layoutIndex(layout)];
}

QString Sl9000Screens::DeleteQuestion(double plu, const QString& name)
{
    // The PLU is rounded for display, so 12.6 shows as 13.
    return QStringLiteral("Are you sure you want to Delete PLU ") + QString::number(qlonglong(std::llround(plu))) +
           QStringLiteral(" - ") + name + QStringLiteral("\r\n   Yes - Delete PLU and add to PLU Delete Indiv") +
           QStringLiteral("\r\n   No - Delete PLU Only") + QStringLiteral("\r\n   Cancel - Do Nothing");
}

bool Sl9000Screens::ConfirmPluDelete(const tEcr* model, TableCursor& row)
{
    const double plu = row.FieldByName("PLU_Number").AsFloat();
    // The answer defaults to Cancel.
    const int answer = Ui().MessageDlg(DeleteQuestion(plu, row.FieldByName("Name1").AsString()),
                                       TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, mrCancel);
    // Returning true lets the row be deleted; false keeps it.
    if (answer == mrNo)
        return true;
    // Anything other than Yes or No, including closing the dialog, keeps the row.
    if (answer != mrYes)
        return false;
    try {
        // Queued already: it will go all the same.
        tEcrPrgTecSL9000PLUDeleteIndiv::Queue(model, std::llround(plu),
                                              std::llround(row.FieldByName("Dept_Number").AsFloat()));
    } catch (const std::exception& e) {
        // The row is kept, so the grid and the delete queue do not disagree about a PLU that is
        // gone from the grid but never reaches the scale.
        Ui().ShowMessage(QStringLiteral("PLU %1 was not deleted: it could not be added to PLU Delete Indiv. %2")
                             .arg(qlonglong(std::llround(plu)))
                             .arg(ExceptionMessage(e)));
        return false;
    }
    return true;
}

// ---- the window ----

TfrmEcrPrgTecSL9000PluGrd::TfrmEcrPrgTecSL9000PluGrd(TableCursor& table, tEcrPrg* prg, Sl9000Layout layout,
                                                     QWidget* parent)
    : TfrmPluGrid(table, prg, Sl9000Screens::GridSpec(layout), parent)
{
    // Without a program there is no model, and the delete confirmation is then given a null model.
    const tEcr* model = prg ? As<tEcr>(prg->Owner()) : nullptr;
    // The model is taken once, when the window is built, and captured by value.
    PluScreen().ConfirmRowDelete = [model](TableCursor& row) { return Sl9000Screens::ConfirmPluDelete(model, row); };
}

// ---- the sale list ----

const PluSaleSpec& Sl9000Screens::SaleSpec()
{
    // Built once on the first call, with C++20 designated initializers in declaration order.
    static const PluSaleSpec spec{
        .ClassName = QStringLiteral("TfrmEcrPrgTecSL9000PLUSale"),
        .PluClass = [](const QString& modelClass) { return Sl9000PluClass(modelClass); },
        .CodeField = QStringLiteral("PLU_Number"),
        .NameField = QStringLiteral("Name1"),
        .PriceField = QStringLiteral("Unit_Price"),
        // The primary, "LinkDept", "UPCCode" and "Name" indexes: the PLU
        // number and the UPC number are searched.
        .SearchItems =
            [](const QStringList& indexes, const QString&) {
                // Any index list that does not have exactly four entries is returned unchanged.
                QStringList items = indexes;
                if (items.size() == 4) {
                    // Removing the last entry first keeps index 1 pointing at "LinkDept". The
                    // result is the primary and "UPCCode" indexes.
                    items.removeAt(3);
                    items.removeAt(1);
                }
                return items;
            },
        .FindFirstExact = true,
        .FindFirstNeedsValue = true,
        .FindFirstMissing = QStringLiteral("Item Not Found"),
        .RoundSalePrice = true,
        // The PLU's code, name and price, in full: every column would push the price out of view.
        .PluColumns = {QStringLiteral("PLU_Number"), QStringLiteral("Name1"), QStringLiteral("Unit_Price")},
    };
    // Returned by reference to the static, which the sale screen's constructor passes on to
    // TfrmPluSaleEditor.
    return spec;
}
