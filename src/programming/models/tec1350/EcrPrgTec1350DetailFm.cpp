// The 1350's department and PLU detail screens (EcrPrgTec1350DetailFm.h).

#include "EcrPrgTec1350DetailFm.h"

#include "EcrPrgTec1350PluGrd.h"
#include "EcrPrgTec1350SettingsFM.h"
#include "InputGuards.h"
#include "PrgRowChecks.h"
#include "UiServices.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace EcrPrgTec1350DetailFm {

constexpr const char* kListing = "Listing Capacity";
// Each entry gives a caption, the table field and a length, then an optional caption (Listing
// Capacity for LC) and the object name. The check boxes have length 0 and end in true.
constexpr PlainControl kDeptControls[] = {
    {"Code", "Code", 2, nullptr, "edtCode"},
    {"Name", "Name", 8, nullptr, "edtName"},
    {"Price", "Price", 7, nullptr, "edtPrice"},
    {"Group No.", "GP", 2, nullptr, "edtGP"},
    {"Gross Profit Rate", "Profit Rate", 5, nullptr, "edtProfitRate"},
    {"Preset", "Preset DP", 0, nullptr, "chkOther", true},
    {"Single Item", "Single Item", 0, nullptr, "chkSingle", true},
    {"Negative", "Negative DP", 0, nullptr, "chkNegative", true},
    {"Food Stamp/GST", "Food Stampable/GST TXBL", 0, nullptr, "chkFoodStamp", true},
    {"Taxable 1", "TXBL1 DP", 0, nullptr, "chkTax1", true},
    {"Taxable 2", "TXBL2 DP", 0, nullptr, "chkTax2", true},
    {"Taxable 3", "TXBL3 DP", 0, nullptr, "chkTax3", true},
    {"Other Income DP", "HASH DP", 0, nullptr, "DBCheckBox1", true},
    {"Value", "LC", 2, kListing, "edtLC"},
};
// The low and the high refusal share one message.
#define RUV_RANGE(field, low, high, message) FieldBounds{field, low, high, message, message}
// The bounds are in stored units, a hundred times the figures in the messages: Code 4000 is
// department 40, Price 999999 is $9,999.99, and GP 1500 is group 15.
constexpr FieldBounds kDeptChecks[] = {
    RUV_RANGE("Code", 0, 4000, "Code must be between 0 and 40"),
    RUV_RANGE("Price", 0, 999999, "Price must be between $0.00 and $9,999.99"),
    RUV_RANGE("GP", 0, 1500, "Group No. must be between 0 and 15"),
    RUV_RANGE("Profit Rate", 0, 9999, "Gross Profit Rate must be between $0.00 and $99.99"),
};

// Below, Link Dept is checked as 100 to 4000, which is departments 1 to 40 in the same hundredfold
// units.
constexpr PlainControl kPluControls[] = {
    {"Name", "Name", 12, nullptr, "edtName"},
    {"Link Dept", "Link Dept", 2, nullptr, "edtLinkDept"},
    {"Price", "Price", 7, nullptr, "edtPrice"},
    {"Preset", "Preset", 0, nullptr, "chkPreset", true},
    {"Split Price Qty", "Split Price Qn", 2, nullptr, "edtSplitPrice"},
};
// The code's and the quantity's upper ends are the boxes' four and two digits.
constexpr FieldBounds kPluChecks[] = {
    RUV_RANGE("Code", 0, kNoUpperBound, "PLU Code must be between 0 and 9999"),
    RUV_RANGE("Link Dept", 100, 4000, "Link Dept must be between 1 and 40"),
    RUV_RANGE("Price", 0, 999999, "Price must be between $0.00 and $9,999.99"),
    RUV_RANGE("Split Price Qn", 0, kNoUpperBound, "Whole Pkg Qty must be between 0 and 99"),
};
#undef RUV_RANGE

const PlainScreenDesc kDept{"TfrmEcrPrgTec1350DP", true, kDeptControls, kDeptChecks};
const PlainScreenDesc kPlu{"TfrmEcrPrgTec1350PLU", true, kPluControls, kPluChecks};

constexpr int kDeptDigits = 7; // a department's amounts hold seven digits
// The listing-capacity field: its edit, the refusal and the exit hook all find it by this name.
const QString kLC = QStringLiteral("LC");

// The department's listing capacity, after its range checks: OK's and the grid's.
std::optional<RowRefusal> capacityRefusal(TableCursor& row, bool blankPasses)
{
    // Validate passes false, so on OK a blank capacity is judged by ListingCapacityAmount like any
    // other text. With true, a blank passes unchecked.
    const QString digits = row.FieldByName(kLC).AsString();
    if (blankPasses && digits.trimmed().isEmpty())
        return std::nullopt;
    QString refused;
    // Only the refusal text is used here; an empty text means the digits were accepted.
    Tec1350::ListingCapacityAmount(digits, &refused, kDeptDigits);
    if (refused.isEmpty())
        return std::nullopt;
    return RowRefusal{kLC, refused};
}

} // namespace EcrPrgTec1350DetailFm

namespace Tec1350 {

const PlainScreenDesc& DeptDetail()
{
    return EcrPrgTec1350DetailFm::kDept;
}

const PluDetailSpec& PluDetail()
{
    // Built once, on the first call. The new row comes from the PLU grid, so a row added here
    // matches one added there. The code box takes four digits, up to 9999.
    static const PluDetailSpec spec = [] {
        PluDetailSpec s;
        s.Plain = &EcrPrgTec1350DetailFm::kPlu;
        s.Caption = QStringLiteral("PLU Table");
        s.CodeField = QStringLiteral("Code");
        s.BoxLabel = QStringLiteral("PLU Code");
        s.BoxMask = QStringLiteral("0000");
        s.BoxHigh = QStringLiteral("9999");
        s.NewRow = PluGrid().NewRow;
        return s;
    }();
    return spec;
}

} // namespace Tec1350

// ---- the department ----

bool Tec1350DeptScreen::Validate()
{
    TableCursor& t = Table();
    // The range checks run first, then the capacity check, then whether the row fits the program's
    // record. The first refusal stops OK.
    if (!Check(t))
        return false;
    if (const std::optional<RowRefusal> refused = EcrPrgTec1350DetailFm::capacityRefusal(t, false)) {
        Ui().ShowMessage(refused->Message);
        // The refused field is kept for focusing and passed to any OnRefused listener.
        FocusField = refused->Field;
        if (OnRefused)
            OnRefused(FocusField);
        return false;
    }
    return FitsRecord(t, Prg());
}

TfrmEcrPrgTec1350DP::TfrmEcrPrgTec1350DP(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmEcrPrgTecPlainDtl(std::make_unique<Tec1350DeptScreen>(table, prg), parent)
{
    setWindowTitle(QStringLiteral("Department"));
    // LC is an edit, not a check box, so the cast holds; the amount box goes beside it.
    edtLC = static_cast<QLineEdit*>(FieldControl(EcrPrgTec1350DetailFm::kLC));
    edtValue = Tec1350::AddAmountBeside(edtLC, QStringLiteral("edtValue"));
    auto* form = qobject_cast<QFormLayout*>(edtLC->parentWidget()->layout());
    auto* note = new QLabel(QStringLiteral("Value is a 2 digit number\n1st Digit - Top Digit Value\n"
                                           "2nd Digit - Number of Max Digits"),
                            edtLC->parentWidget());
    note->setObjectName(QStringLiteral("lblValueNote"));
    form->addRow(note);
    edtValue->setToolTip(QStringLiteral("Amount"));
    // Leaving the listing capacity, once the row took its text (a text
    // that is no number is the row's refusal, told once).
    Plain().OnLeft = [this](const QString& field) {
        if (field.compare(EcrPrgTec1350DetailFm::kLC, Qt::CaseInsensitive) == 0)
            exitLC();
    };
    // The old loader is copied before it is replaced, so the base loading still runs first and the
    // amount is then worked out from the loaded text. Calling LoadControls itself inside the new
    // loader would recurse.
    const std::function<void()> load = LoadControls;
    LoadControls = [this, load] {
        load();
        edtValue->setText(
            Tec1350::ListingCapacityAmount(edtLC->text(), nullptr, EcrPrgTec1350DetailFm::kDeptDigits));
    };
}

void TfrmEcrPrgTec1350DP::exitLC()
{
    // No message is shown while the screen is closing.
    if (Plain().CloseRequested())
        return;
    QString refused;
    // The amount is refreshed on every exit. A refusal is shown, and focus goes back to the
    // capacity edit.
    edtValue->setText(Tec1350::ListingCapacityAmount(edtLC->text(), &refused, EcrPrgTec1350DetailFm::kDeptDigits));
    if (!refused.isEmpty()) {
        Ui().ShowMessage(refused);
        FocusBack(*edtLC);
    }
}

// ---- the PLU ----

bool Tec1350PluScreen::Derive(TableCursor& row)
{
    TableField& split = row.FieldByName("Split Price");
    // Split Price follows the quantity: 3 gives true, and 0 or a negative gives false.
    const bool on = row.FieldByName("Split Price Qn").AsFloat() > 0;
    // A row that already matches is left alone, so a consistent row is never put into edit state.
    if (!split.IsNull() && split.AsBoolean() == on)
        return true;
    return Guarded([&] {
        row.Edit();
        split.SetAsBoolean(on);
    });
}

TfrmEcrPrgTec1350PLU::TfrmEcrPrgTec1350PLU(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmPluDetail(std::make_unique<Tec1350PluScreen>(table, prg), Tec1350::PluDetail(), parent)
{
    auto* quantity = static_cast<QLineEdit*>(FieldControl(QStringLiteral("Split Price Qn")));
    // The form the quantity stands in, to put "Split Price" below it.
    QFormLayout* form = nullptr;
    // Finds the form layout, among the top layout's items, that holds the quantity edit.
    for (int i = 0; !form && i < TopLayout()->count(); ++i) {
        auto* f = qobject_cast<QFormLayout*>(TopLayout()->itemAt(i)->layout());
        if (f && f->indexOf(quantity) >= 0)
            form = f;
    }
    cbSplitPrice = new QComboBox(Body());
    cbSplitPrice->setObjectName(QStringLiteral("cbSplitPrice"));
    cbSplitPrice->addItems({QStringLiteral("False"), QStringLiteral("True")});
    // Display only; Derive sets the table field itself.
    cbSplitPrice->setEnabled(false);
    cbSplitPrice->setToolTip(QStringLiteral("True while the Split Price Qty is above 0"));
    // Without such a form, the combo goes in before the top layout's last item.
    if (form)
        form->addRow(QStringLiteral("Split Price"), cbSplitPrice);
    else
        TopLayout()->insertWidget(TopLayout()->count() - 1, cbSplitPrice);
    // Text that is no number reads as 0, which shows False.
    const auto follow = [this, quantity] { cbSplitPrice->setCurrentIndex(quantity->text().toDouble() > 0 ? 1 : 0); };
    connect(quantity, &QLineEdit::textChanged, this, follow);
    const std::function<void()> load = LoadControls;
    // The combo is set again after each load, because textChanged does not fire when the loaded
    // text equals the text already shown.
    LoadControls = [load, follow] {
        load();
        follow();
    };
}

// The department's rows also get the listing-capacity check; the PLU's rows get only their ranges.
void RegisterTec1350DetailScreens()
{
    // The grids check their rows as these screens' OK does.
    RegisterPrgRowChecks(EcrPrgTec1350DetailFm::kDept, EcrPrgTec1350DetailFm::capacityRefusal);
    RegisterPrgRowChecks(EcrPrgTec1350DetailFm::kPlu);
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTec1350DP"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTec1350DP(t, p, parent);
    });
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTec1350PLU"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmEcrPrgTec1350PLU(t, p, parent);
    });
}
