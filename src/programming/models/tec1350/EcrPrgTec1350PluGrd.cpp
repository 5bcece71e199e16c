// The 1350's PLU grid and its fill dialog: the tables of the shared PLU grid.

#include "EcrPrgTec1350PluGrd.h"
#include "PluGridScreen.h"

#include "TableCursor.h"

#include <cmath>

namespace EcrPrgTec1350PluGrd {

// The code field's name, shared by the fill dialog's number field, the grid's code field, its
// above-zero check and the listing's first column.
const QString kCode = QStringLiteral("Code");

PluFieldValue defaultName()
{
    // The name has no fixed value: the function reads the row's own Code, so each row gets a name
    // built from its own number.
    return {"Name", {}, [](TableCursor& row) {
                return QVariant(Tec1350::DefaultPluName(row.FieldByName("Code").AsFloat()));
            }};
}

// What a new row and Fill Blanks give, in field order.
std::vector<PluFieldValue> registerDefaults()
{
    return {{"Link Dept", 1}, defaultName(), {"Split Price", false}, {"Preset", true}, {"Price", 0},
            {"Split Price Qn", 0}};
}

std::vector<PluFieldValue> newRow()
{
    // A new row is the register defaults followed by the stamps, with DtDeleted starting at 0.0.
    std::vector<PluFieldValue> d = registerDefaults();
    d.push_back({"DtAdded", {}, {}, true});
    d.push_back({"DtDeleted", 0.0});
    return d;
}

PluFillDialogSpec fillSpec()
{
    using C = PluFillControl;
    using T = PluFillTarget;
    PluFillDialogSpec s;
    s.ClassName = QStringLiteral("TEcrPrgTec1350FillPLU");
    s.NumberField = kCode;
    s.Controls = {
        {"chkAddNum", "Add Number to Name", C::Check, "1"},
        {"edtName", "Name", C::Edit, "PLU", 12},
        {"edtDept", "Link Dept", C::Edit, "1", 2, {}, {}, {}, true},
        {"edtPrice", "Price", C::Edit, "0", 7, {}, {}, {}, true},
        {"cbSplitPrice", "Split Price", C::List, "0", 0, {"False", "True"}},
        {"edtSplitPrice", "Split Price Qty", C::Edit, "0", 2, {}, {}, {}, true},
        {"chkPreset", "Preset", C::Check, "1"},
    };
    // Each target names a table field and the control above that fills it; Name takes edtName's
    // text together with the number under chkAddNum, and Split Price takes the list's position
    // (False 0, True 1).
    s.Targets = {
        {"Link Dept", "edtDept"},
        {"Name", "edtName", T::TextAndNumber, {}, {}, "chkAddNum"},
        {"Split Price", "cbSplitPrice", T::Position},
        {"Preset", "chkPreset", T::Checked},
        {"Price", "edtPrice"},
        {"Split Price Qn", "edtSplitPrice"},
    };
    return s;
}

PluGridSpec gridSpec()
{
    using L = PluListingColumn;
    PluGridSpec s;
    s.ClassName = QStringLiteral("TfrmEcrPrgTec1350PluGrd");
    s.CodeField = kCode;
    s.NameField = QStringLiteral("Name");
    s.BoxEnabled = false;
    s.BoxLabel = QStringLiteral("Code");
    s.BoxMask = QStringLiteral("0000");
    s.BoxMaxLength = 4;
    s.BoxHigh = QStringLiteral("9999");
    s.NameLabel = QStringLiteral("Name");
    s.NewRow = newRow();
    s.BlankFrom = 1; // every field but "Code" and the three stamps
    s.BlankKeepLast = 3;
    // Code is checked first and must be above zero; then each of the six fields the defaults fill
    // must not be blank.
    s.Checks = {{kCode, PluCheck::AboveZero}};
    for (const PluCheck& c :
         PluBlankChecks({"Link Dept", "Name", "Split Price", "Preset", "Price", "Split Price Qn"}))
        s.Checks.push_back(c);
    s.RegisterDefaults = registerDefaults();
    // Points at the function-local static dialog spec, which is never destroyed before the program
    // ends.
    s.UserDefaults = &Tec1350::PluFillDialog();
    s.FilledMessage = QStringLiteral("Blank Fields Filled In");
    // PLU Num, PLU Name and Price 1 as the columns, with Link Dept given apart as the department
    // number column.
    s.Listings = PluListingLayouts({{"PLU Num", L::Number, kCode}, {"PLU Name", L::Text, "Name"},
                                    {"Price 1", L::Price, "Price"}},
                                   {"Dept Num", L::Number, "Link Dept"});
    return s;
}

} // namespace EcrPrgTec1350PluGrd

namespace Tec1350 {

QString DefaultPluName(double code)
{
    return PaddedPluName(code, 4, 7);
}

const PluFillDialogSpec& PluFillDialog()
{
    // Built once on the first call and kept; the grid spec holds a pointer into it, so it outlives
    // every grid.
    static const PluFillDialogSpec spec = EcrPrgTec1350PluGrd::fillSpec();
    return spec;
}

const PluGridSpec& PluGrid()
{
    static const PluGridSpec spec = EcrPrgTec1350PluGrd::gridSpec();
    return spec;
}

} // namespace Tec1350
