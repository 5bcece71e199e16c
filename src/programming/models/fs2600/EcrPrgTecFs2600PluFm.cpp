// The FS 2600's PLU detail screen (EcrPrgTecFs2600PluFm.h).

#include "EcrPrgTecFs2600PluFm.h"

#include "EcrPrgTecFs2600PluGrd.h"
#include "VantrelEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace Fs2600PluFm {

// Controls that name the same group string below share one group box; the constructor reaches the
// price and tax groups through a control's parent widget, so these controls must stay in their
// groups.
constexpr const char* kPrices = "Preset Prices";
constexpr const char* kLinks = "Menu Table Links";
constexpr const char* kStatus1 = "Status 1";
constexpr const char* kStatus2 = "Status 2";
constexpr const char* kTax = "Tax Status";

// Each price expands to two entries: the seven-character price box and its preset check box. For
// example, RUV_PRICE(2) gives field "Price 2" in "edtPrice2" and field "Preset 2" in "chkPreset2",
// which are the names the constructor looks up.
#define RUV_PRICE(n) {"Price " #n, "Price " #n, 7, kPrices, "edtPrice" #n}, {"Preset", "Preset " #n, 0, kPrices, "chkPreset" #n, true}
// The field name has no space before the number ("Menu Table3"), unlike the label.
#define RUV_LINK(n) {"Menu Table " #n, "Menu Table" #n, 2, kLinks, "edtLink" #n}
// Eat-in taxes write the "Status 1 Tax" fields and take-out taxes write "Status 2 Tax"; the
// constructor later moves these boxes' texts into tooltips.
#define RUV_TAX(n) {"Eat In Tax " #n, "Status 1 Tax " #n, 0, kTax, "chkIn" #n, true}
#define RUV_TAX_OUT(n) {"Take Out Tax " #n, "Status 2 Tax " #n, 0, kTax, "chkOut" #n, true}
// The boxes before the groups, so that Tab follows the screen from the top.
const PlainControl kControls[] = {
    {"PLU Name", "PLU Name", 16, nullptr, "edtPluName"},
    {"Stock Qty", "Stock Qty", 7, nullptr, "edtStock"},
    {"Minimum Stock", "Min. Stock", 7, nullptr, "edtMinStock"},
    {"Tare Number", "Tare", 1, nullptr, "edtTare"},
    {"Unit Weight", "Unit Wght", 0, nullptr, "edtUnitWeightCode", false, Fs2600Plu::UnitWeightItems()},
    {"Linked Dept. Code", "Link Dept", 2, nullptr, "edtDept"},
    {"Set Menu Number", "Set Menu", 2, nullptr, "edtSetMenu"},
    {"PLU Group", "PLU Group", 2, nullptr, "edtGroup"},
    RUV_PRICE(1), RUV_PRICE(2), RUV_PRICE(3), RUV_PRICE(4), RUV_PRICE(5),
    RUV_LINK(1), RUV_LINK(2), RUV_LINK(3), RUV_LINK(4), RUV_LINK(5),
    {"Net to S.I. 1", "SI 1", 0, kStatus1, "chkSI1", true},
    {"Net to S.I. 2", "SI 2", 0, kStatus1, "chkSI2", true},
    {"Modifier Entry", "Mod Entry", 0, kStatus1, "chkModifierEntry", true},
    {"Modifier", "Modifier", 0, kStatus1, "chkModifier", true},
    {"Lock", "Lock", 0, kStatus1, "chkLock", true},
    {"Stock", "Stock", 0, kStatus1, "chkStock", true},
    {"Scale Entry Complusory", "Scale Entry", 0, kStatus2, "chkScaleComp", true},
    {"Manual Tare Entry Compulsory", "Manual Tare", 0, kStatus2, "chkManComp", true},
    {"Print Canada Tax Symbol", "Prt Canada", 0, kStatus2, "chkCanada", true},
    {"Combo Exemption Flag", "Combo", 0, kStatus2, "chkComboFlag", true},
    {"Prohibit \"Code Shift\" use", "Code Shift", 0, kStatus2, "chkCodeShift", true},
    RUV_TAX(1), RUV_TAX(2), RUV_TAX(3), RUV_TAX(4),
    RUV_TAX_OUT(1), RUV_TAX_OUT(2), RUV_TAX_OUT(3), RUV_TAX_OUT(4),
};
#undef RUV_PRICE
#undef RUV_LINK
#undef RUV_TAX
#undef RUV_TAX_OUT

// In hundredths, in the order OK checks them. The upper ends of the code and
// the two-digit fields are the boxes' lengths.
#define RUV_RANGE(field, low, high, message) FieldBounds{field, low, high, message, message}
// A menu table link of 7 is checked as 700 against 0.
#define RUV_LINK(n) RUV_RANGE("Menu Table" #n, 0, kNoUpperBound, "Menu Table " #n " must be between 0 and 99")
// 999999 hundredths is $9,999.99, the bound the message states.
#define RUV_PRICE(n) RUV_RANGE("Price " #n, 0, 999999, "Price " #n " must be between $0.00 and $9,999.99")
// The lower bound for "Link Dept" is 100, which is 1.00, so a department of 0 fails. The Set Menu
// bound 5000 is 50.00.
constexpr FieldBounds kChecks[] = {
    RUV_RANGE("PLU Code", 0, kNoUpperBound, "PLU Code must be between 0 and 999999"),
    RUV_RANGE("Link Dept", 100, kNoUpperBound, "Linked Dept. Code must be between 1 and 99"),
    RUV_RANGE("PLU Group", 0, kNoUpperBound, "PLU Group must be between 0 and 99"),
    RUV_RANGE("Set Menu", 0, 5000, "Set Menu Number must be between 0 and 50"),
    RUV_RANGE("Stock Qty", 0, 999999, "Stock Qty must be between 0.00 and 9999.99"),
    RUV_RANGE("Min. Stock", 0, 999999, "Minimum Stock must be between 0.00 and 9999.99"),
    RUV_LINK(1), RUV_LINK(2), RUV_LINK(3), RUV_LINK(4), RUV_LINK(5),
    RUV_PRICE(1), RUV_PRICE(2), RUV_PRICE(3), RUV_PRICE(4), RUV_PRICE(5),
};
#undef RUV_RANGE
#undef RUV_LINK
#undef RUV_PRICE

// Joins the screen's class name, its controls and the OK checks into one description for the
// shared detail screen.
const PlainScreenDesc kPlain{"TfrmEcrPrgTecFs2600PLU", true, kControls, kChecks};

// Lays a group box's controls out again as a grid, row by row (null: an empty cell).
void regrid(QGroupBox* box, const std::vector<std::vector<QWidget*>>& rows)
{
    // A widget holds only one layout, and the QGridLayout constructed on the box installs itself
    // there, so the old form layout must go first.
    delete box->layout(); // the widgets stay children of the box
    auto* grid = new QGridLayout(box);
    // Rows may differ in length, and a null leaves its cell empty; the tax grid uses this for its
    // top-left corner.
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            if (QWidget* w = rows[r][c])
                grid->addWidget(w, r, c);
}

// Builds a centred heading owned by the box, used for the "Tax 1" to "Tax 4" column titles.
QLabel* caption(QGroupBox* box, const QString& text)
{
    auto* label = new QLabel(text, box);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace Fs2600PluFm

const PluDetailSpec& Fs2600Plu::PluDetail()
{
    // The spec is built on the first call and then shared by every screen.
    static const PluDetailSpec spec = [] {
        PluDetailSpec s;
        s.Plain = &Fs2600PluFm::kPlain;
        s.Caption = QStringLiteral("PLU Table");
        s.CodeField = QStringLiteral("PLU Code");
        s.BoxLabel = QStringLiteral("PLU Code");
        s.BoxMask = QStringLiteral("000000");
        s.BoxHigh = QStringLiteral("999999");
        s.NameField = QStringLiteral("PLU Name");
        // A new PLU as the grid begins one, named by the code typed.
        s.NewRow = PluGrid().NewRow;
        return s;
    }();
    return spec;
}

// Keeps the layout the shared screen builds and reshapes only two groups and the box widths.
TfrmEcrPrgTecFs2600PLU::TfrmEcrPrgTecFs2600PLU(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmPluDetail(table, prg, Fs2600Plu::PluDetail(), parent)
{
    using Fs2600PluFm::caption;
    const auto control = [this](const QString& field) { return FieldControl(field); };
    // For example, numbered("Price ", 3) gives "Price 3"; the prefix carries any space.
    const auto numbered = [](const char* field, int n) { return QLatin1String(field) + QString::number(n); };

    // The preset flag beside its price.
    auto* prices = static_cast<QGroupBox*>(control(QStringLiteral("Price 1"))->parentWidget());
    // The form layout must be read before regrid deletes it, because labelForField is the only
    // link from each price box to its caption.
    auto* priceForm = static_cast<QFormLayout*>(prices->layout());
    std::vector<std::vector<QWidget*>> priceRows;
    for (int n = 1; n <= 5; ++n) {
        QWidget* price = control(numbered("Price ", n));
        // Each row has three columns: the "Price n" caption, the price box, and the preset check
        // box.
        priceRows.push_back({priceForm->labelForField(price), price, control(numbered("Preset ", n))});
    }
    Fs2600PluFm::regrid(prices, priceRows);

    // Tax status: eat in and take out by rows, the four taxes by columns.
    auto* tax = static_cast<QGroupBox*>(control(QStringLiteral("Status 1 Tax 1"))->parentWidget());
    // Row 0 starts with an empty cell, so the four tax headings sit over columns 1 to 4, above the
    // check boxes.
    std::vector<std::vector<QWidget*>> taxRows{{nullptr}};
    for (int n = 1; n <= 4; ++n)
        taxRows[0].push_back(caption(tax, numbered("Tax ", n)));
    // Row 1 is eat in (Status 1) and row 2 is take out (Status 2), each with its label in column
    // 0.
    for (const auto& [title, field] : {std::pair{"EAT IN", "Status 1 Tax "}, std::pair{"TAKE OUT", "Status 2 Tax "}}) {
        taxRows.push_back({new QLabel(QLatin1String(title), tax)});
        for (int n = 1; n <= 4; ++n) {
            auto* box = static_cast<QCheckBox*>(control(numbered(field, n)));
            // The text stays available as the accessible name and the tooltip, so the cleared box
            // under its column heading is still identified.
            box->setAccessibleName(box->text());
            box->setToolTip(box->text());
            box->setText(QString());
            taxRows.back().push_back(box);
        }
    }
    Fs2600PluFm::regrid(tax, taxRows);
    // Cells [1..2][1..4] are the eight check boxes; column 0 holds the row labels. Alignment is
    // set on the new grid, which is why it comes after regrid.
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 4; ++c)
            tax->layout()->setAlignment(taxRows[r][c], Qt::AlignCenter);

    // The boxes keep the width of their texts rather than the window's.
    edtPLUCode->setMaximumWidth(edtPLUCode->minimumWidth());
    // Only the top layout's form layouts are changed; the regridded groups are not form layouts.
    for (int i = 0; i < TopLayout()->count(); ++i)
        if (auto* form = qobject_cast<QFormLayout*>(TopLayout()->itemAt(i)->layout()))
            form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    // A stored unit weight beyond the list shows "Default", which OK then stores.
    edtUnitWeightCode = static_cast<QComboBox*>(control(QStringLiteral("Unit Wght")));
    // The old loader is copied first, because a lambda that called LoadControls itself would call
    // the wrapper.
    const std::function<void()> load = LoadControls;
    LoadControls = [this, load] {
        load();
        // The original loader runs first; no current item (index -1) is then turned into index 0,
        // "Default".
        if (edtUnitWeightCode->currentIndex() < 0)
            edtUnitWeightCode->setCurrentIndex(0);
    };
}
