// The PLU detail screens of the four models (EcrPrgTec1450PluFm.h).

#include "EcrPrgTec1450PluFm.h"

#include "EcrPrgTec1450Frame.h"
#include "EcrPrgTec1450Screens.h"
#include "PluGridScreen.h"
#include "PrgRowChecks.h"
#include "UiServices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <cmath>
#include <map>
#include <memory>

namespace Tec1450PluFm {

using namespace Tec1450;

// Model masks: an entry's mask names the models it belongs to. kMa covers both MA models, and
// k1650 covers both 1650s.
constexpr uint8_t kMa = Ma1450 | Ma1650;
constexpr uint8_t k1650 = Fs1650 | Ma1650;
// Group captions. Controls given the same caption string share that group; only the MA 1650 splits
// its flags into Status 1 and Status 2.
constexpr const char* kStatus = "Status Selections";
constexpr const char* kStatus1 = "Status 1 Selections";
constexpr const char* kStatus2 = "Status 2 Selections";
constexpr const char* kTax = "Tax Status";
// These are the three models whose flags sit in the single "Status Selections" group. The MA 1650
// is left out because its flags use kStatus1 and kStatus2.
constexpr uint8_t kOneGroup = Fs1450 | Ma1450 | Fs1650;

// In the order the screen shows them: the boxes, then the groups.
constexpr ForModels<PlainControl> kControls[] = {
    {{"Descriptor", "PLU Name", 16, nullptr, "edtName"}, Fs1450},
    {{"PLU Name", "PLU Name", 16, nullptr, "edtName"}, Ma1450 | k1650},
    // Three bytes of cents in every model's record: "9999.99".
    {{"Preset Price", "Preset Price", 7, nullptr, "edtPresetPrice"}, kAll},
    {{"Preset", "Price Status", 0, nullptr, "chkPreset", true}, kAll},
    {{"Number", "Number", 7, nullptr, "edtNumber"}, Ma1650},
    {{"Linked Dept. Code", "Link-Dept", 2, nullptr, "edtLinkDept"}, kAll},
    {{"Whole Package Qty", "Whole Pkg Qty", 2, nullptr, "edtWholePkg"}, kAll},
    {{"PLU Group No.", "PLU Grp", 2, nullptr, "edtPluGrp"}, kAll},
    {{"Link-PLU No.", "Link-PLU", 2, nullptr, "edtLinkPlu"}, Ma1450},
    {{"Link-PLU", "Link-PLU", 2, nullptr, "edtLinkPlu"}, Ma1650},
    {{"M and M Table No.", "MandM", 3, nullptr, "edtMandM"}, kMa},
    {{"Unit Price of Indiv Split Packages", "Unit Price", 7, nullptr, "edtUnitPrice"}, Ma1450},
    {{"Unit Price of Indiv Split Pkgs", "Unit Price", 7, nullptr, "edtUnitPrice"}, Ma1650},
    {{"Tare No.", "Tare No", 1, nullptr, "edtTareNo"}, k1650},
    {{"Modifier PLU", "Modifier PLU", 0, nullptr, "chkModifier", true}, Fs1650},
    {{"Compulsory Modifier Entry", "Comp Mod Entry", 0, nullptr, "chkCompMod", true}, Fs1650},
    {{"Tax 1", "Tax 1", 0, kTax, "chkTax1", true}, kAll},
    {{"Tax 2", "Tax 2", 0, kTax, "chkTax2", true}, kAll},
    {{"Tax 3", "Tax 3", 0, kTax, "chkTax3", true}, kAll},
    {{"Tax 4", "Tax 4", 0, kTax, "chkTax4", true}, kAll},
    {{"Net to S.I. 1", "SI 1", 0, kStatus, "chkSI1", true}, kOneGroup},
    {{"Net to S.I. 2", "SI 2", 0, kStatus, "chkSI2", true}, kOneGroup},
    {{"Food Stamp", "Food Stamp", 0, kStatus, "chkFoodStamp", true}, kOneGroup},
    {{"Lock", "Lock", 0, kStatus, "chkLock", true}, kOneGroup},
    {{"Set Menu ", "Set Menu", 0, kStatus, "chkSetMenu", true}, Fs1450 | Fs1650},
    {{"HI-CONE", "Hi Cone", 0, kStatus, "chkHiCone", true}, Ma1450},
    {{"Scale Entry Compulsory", "Scale Entry", 0, kStatus, "chkScale", true}, Fs1650},
    {{"Net to S.I. 1", "SI 1", 0, kStatus1, "chkSI1", true}, Ma1650},
    {{"Net to S.I. 2", "SI 2", 0, kStatus1, "chkSI2", true}, Ma1650},
    {{"Food Stamp", "Food Stamp", 0, kStatus1, "chkFoodStamp", true}, Ma1650},
    {{"Lock", "Lock", 0, kStatus1, "chkLock", true}, Ma1650},
    {{"Delete PLU", "Delete", 0, kStatus1, "chkDelete", true}, Ma1650},
    {{"Scale Entry Compulsory", "Scale Entry", 0, kStatus1, "chkScale", true}, Ma1650},
    {{"Quantity Entry Compulsory", "Quantity Entry", 0, kStatus1, "chkQtyEntry", true}, Ma1650},
    {{"HI-CONE", "Hi Cone", 0, kStatus1, "chkHiCone", true}, Ma1650},
    {{"Tare 3 Entry Compulsory", "Tare 3 Entry", 0, kStatus2, "chkTare3", true}, Ma1650},
    {{"Canada Non-taxable Quantity", "Canada Quantity", 0, kStatus2, "chkCanada", true}, Ma1650},
    {{"Tax Symbol \"F\" Print", "Tax Symbol", 0, kStatus2, "chkTaxSymbol", true}, Ma1650},
    {{"Cigarette Age Limit Check Required", "Age Limit 1", 0, kStatus2, "chkAge1", true}, Ma1650},
    {{"Price Print", "Price Print", 0, kStatus2, "chkPricePrint", true}, Ma1650},
    {{"Alcohol Age Limit Check Required", "Age Limit 2", 0, kStatus2, "chkAge2", true}, Ma1650},
};

// In hundredths, checked in this order.
#define RUV_RANGE(field, low, high, message) FieldBounds{field, low, high, message, message}
// These messages are shared by several entries of kChecks below.
constexpr const char* kCode6 = "PLU Code must be between 0 and 999999";
constexpr const char* kPrice = "Preset Price must be between $0.00 and $9,999.99";
constexpr const char* kDept60 = "Linked Dept. Code must be between 1 and 60";
constexpr const char* kDept99 = "Linked Dept. Code must be between 1 and 99";
constexpr const char* kWhole = "Whole Package Qty must be between 0 and 99";
constexpr const char* kGroup = "PLU Group No. must be between 0 and 99";
// Each entry gives a field's bounds for the models in its mask. As an example, "Link-Dept" on the
// 1450s runs from 100 to 6000 hundredths, so 1 to 60; a typed 61 is 6100 and gets kDept60. The MA
// 1450's "PLU Code" high of 99999900 is 999999. Entries with kNoUpperBound check only the low end.
constexpr ForModels<FieldBounds> kChecks[] = {
    {RUV_RANGE("PLU Code", 0, kNoUpperBound, kCode6), Fs1450 | Fs1650},
    {RUV_RANGE("PLU Code", 0, 99999900, kCode6), Ma1450},
    {RUV_RANGE("PLU Code", 0, kNoUpperBound, "PLU Code must be between 0 and 99999999999999"), Ma1650},
    {RUV_RANGE("Preset Price", 0, 999999, kPrice), kAll},
    {RUV_RANGE("Link-Dept", 100, 6000, kDept60), Fs1450 | Ma1450},
    {RUV_RANGE("Link-Dept", 100, kNoUpperBound, kDept99), k1650},
    {RUV_RANGE("Unit Price", 0, 999999, "Unit Price of Indiv Split Packages must be between $0.00 and $9,999.99"),
     kMa},
    {RUV_RANGE("Whole Pkg Qty", 0, kNoUpperBound, kWhole), Fs1450 | k1650},
    {RUV_RANGE("Whole Pkg Qty", 0, 9900, kWhole), Ma1450},
    {RUV_RANGE("PLU Grp", 0, kNoUpperBound, kGroup), Fs1450 | k1650},
    {RUV_RANGE("PLU Grp", 0, 9900, kGroup), Ma1450},
    {RUV_RANGE("Link-PLU", 0, 9900, "Link-PLU No. must be between 0 and 99"), kMa},
    {RUV_RANGE("MandM", 0, 25500, "M and M Table No. must be between 0 and 255"), kMa},
};
#undef RUV_RANGE

// These are each model's controls and checks, picked from the two tables by mask. kScreens below
// points its PlainScreenDesc at them, so they must outlive every screen.
constexpr auto kFs1450Controls = OfModel<kControls, Fs1450>();
constexpr auto kMa1450Controls = OfModel<kControls, Ma1450>();
constexpr auto kFs1650Controls = OfModel<kControls, Fs1650>();
constexpr auto kMa1650Controls = OfModel<kControls, Ma1650>();
constexpr auto kFs1450Checks = OfModel<kChecks, Fs1450>();
constexpr auto kMa1450Checks = OfModel<kChecks, Ma1450>();
constexpr auto kFs1650Checks = OfModel<kChecks, Fs1650>();
constexpr auto kMa1650Checks = OfModel<kChecks, Ma1650>();

// Ties a model to its detail screen's description and to the class name of its PLU grid.
// PluDetailSpecOf uses the grid name to take the grid's new-row values.
struct ModelScreen {
    Model M;
    PlainScreenDesc Plain;
    const char* Grid;
};
// There is one entry per model. screenOf and RegisterTec1450PluDetails both walk this table.
const ModelScreen kScreens[] = {
    {Fs1450, {"TfrmEcrPrgTecFs1450PLU", true, kFs1450Controls, kFs1450Checks}, "TfrmEcrPrgTecFs1450PluGrd"},
    {Ma1450, {"TfrmEcrPrgTecMa1450PLU", true, kMa1450Controls, kMa1450Checks}, "TfrmEcrPrgTecMa1450PluGrd"},
    {Fs1650, {"TfrmEcrPrgTecFs1650PLU", true, kFs1650Controls, kFs1650Checks}, "TfrmEcrPrgTecFs1650PluGrd"},
    {Ma1650, {"TfrmEcrPrgTecMa1650PLU", true, kMa1650Controls, kMa1650Checks}, "TfrmEcrPrgTecMa1650PluGrd"},
};

// A linear search of kScreens. Any model without an entry throws instead of returning.
const ModelScreen& screenOf(Model m)
{
    for (const ModelScreen& s : kScreens)
        if (s.M == m)
            return s;
    throw Exception(QStringLiteral("No PLU detail screen for model %1").arg(int(m)));
}

// This must equal the length of UnitWeightTexts(): 1 + 9 + 2 = 12. Loaded counts a stored value
// from 0 to 11 as a list position.
constexpr int kUnitWeights = 12; // "Default" and the eleven weights
const QString kUnitWeight = QStringLiteral("Unit Weight Code");
const QString kCode = QStringLiteral("PLU Code");

// Digits from d (most significant first) as a number.
int64_t digitsValue(std::initializer_list<int> digits)
{
    // Folds the digits left to right; for example {1, 2, 3} gives ((0*10+1)*10+2)*10+3 = 123.
    int64_t v = 0;
    for (int d : digits)
        v = v * 10 + d;
    return v;
}

} // namespace Tec1450PluFm

namespace Tec1450 {

// Tracing the header's example: 123453 gives d = 1,2,3,4,5,3. Since d6 is 3, the result is
// {1,2,3,0,0,0,0,0,4,5} = 1230000045. A five-digit code such as 12345 gets d1 = 0.
std::optional<int64_t> ExpandPluCode(int64_t code)
{
    using Tec1450PluFm::digitsValue;
    // Codes below 10000 or above six digits have no expansion, so the caller refuses them.
    if (code < 10000 || code > 999999)
        return std::nullopt;
    int d[6];
    // Peels the digits from the right, so d[5] holds the last digit and d[0] the first.
    for (int i = 5; i >= 0; --i, code /= 10)
        d[i] = int(code % 10);
    const auto [d1, d2, d3, d4, d5, d6] = d;
    // The last digit chooses where the four or five zeros go.
    switch (d6) {
    case 0:
    case 1:
    case 2: return digitsValue({d1, d2, d6, 0, 0, 0, 0, d3, d4, d5});
    case 3: return digitsValue({d1, d2, d3, 0, 0, 0, 0, 0, d4, d5});
    case 4: return digitsValue({d1, d2, d3, d4, 0, 0, 0, 0, 0, d5});
    default: return digitsValue({d1, d2, d3, d4, d5, 0, 0, 0, 0, d6});
    }
}

QStringList UnitWeightTexts()
{
    // The positions run from 0 to 11 and are what "Unit Weight Code" stores. Position 0 is
    // "Default", 1 to 9 are the whole weights, and 10 and 11 are the fractions.
    QStringList weights = {QStringLiteral("Default")};
    for (int n = 1; n <= 9; ++n)
        weights << QStringLiteral("%1LB/%1Kg").arg(n);
    weights << QStringLiteral("1/2LB/100g") << QStringLiteral("1/4LB/N/A");
    return weights;
}

const PluDetailSpec& PluDetailSpecOf(Model model)
{
    using namespace Tec1450PluFm;
    // The specs are built on first use per model and kept for the program's life. Each lives
    // behind a unique_ptr, so a returned reference stays valid as the map grows. If screenOf
    // throws, the entry is left null and the next call tries again.
    static std::map<int, std::unique_ptr<PluDetailSpec>> made;
    std::unique_ptr<PluDetailSpec>& s = made[int(model)];
    if (!s) {
        const ModelScreen& m = screenOf(model);
        s = std::make_unique<PluDetailSpec>();
        s->Plain = &m.Plain;
        s->Caption = QStringLiteral("PLU Table");
        s->CodeField = kCode;
        s->BoxLabel = QStringLiteral("PLU Code");
        // Only the MA 1650 takes a 13-digit code in the box; the other models take 6 digits.
        s->BoxMask = model == Ma1650 ? QStringLiteral("0000000000000") : QStringLiteral("000000");
        s->BoxHigh = model == Ma1650 ? QStringLiteral("9999999999999") : QStringLiteral("999999");
        // The MA 1650's box keeps the focus; the others go on to the name.
        s->NameField = model == Ma1650 ? QString() : QStringLiteral("PLU Name");
        // A new row as the grid begins one, whatever its register-default setting.
        s->NewRow = Tec1450PluGridSpec(QLatin1String(m.Grid))->NewRow;
    }
    // The NewRow line above dereferences the grid spec found by class name. kScreens' grid names
    // match the classes EcrPrgTec1450PluGrd.cpp lists.
    return *s;
}

} // namespace Tec1450

// ---- Tec1450PluScreen ----

Tec1450PluScreen::Tec1450PluScreen(TableCursor& table, tEcrPrg* prg, Tec1450::Model model)
    : PluDetailScreen(table, prg, Tec1450::PluDetailSpecOf(model)), m_model(model)
{
}

// An example on the MA 1650: a stored 25 is not listed, so UnitWeight becomes 0 and DollarMode
// becomes true. On the FS 1650 the same 25 gives UnitWeight 0 with no dollar mode, and Derive
// later writes 0 over it.
void Tec1450PluScreen::Loaded(TableCursor& row)
{
    if (!HasUnitWeight())
        return;
    const TableField& f = row.FieldByName(Tec1450PluFm::kUnitWeight);
    const double v = f.AsFloat();
    // The IsNull test comes first so a blank field counts as unlisted. The floor test rejects
    // values like 2.5.
    const bool listed = !f.IsNull() && v >= 0 && v < Tec1450PluFm::kUnitWeights && v == std::floor(v);
    UnitWeight = listed ? int(v) : 0;
    DollarMode = HasDollarMode() && !listed;
}

// Returns true without touching the row on the 1450s. In dollar mode the typed code is already in
// the field from SaveControls, so it is only checked here.
bool Tec1450PluScreen::Derive(TableCursor& row)
{
    if (!HasUnitWeight())
        return true;
    TableField& f = row.FieldByName(Tec1450PluFm::kUnitWeight);
    if (DollarMode) {
        // Only a negative value is refused here. edtDollar's validator already limits the typed
        // code to two digits.
        if (f.AsFloat() < 0)
            return RefuseField(Tec1450PluFm::kUnitWeight,
                               QStringLiteral("Dollar Discount/Extra Charge Code must be between 0 and 99"));
        return true;
    }
    // The row is put into edit state only when the field differs from the list position, so an
    // unchanged row stays unedited.
    if (f.IsNull() || f.AsInteger() != UnitWeight)
        return Guarded([&] {
            row.Edit();
            f.SetAsInteger(UnitWeight);
        });
    return true;
}

// ApplyTexts runs first so the box and controls reach the table before the code is read. On a
// refused code nothing is edited.
bool Tec1450PluScreen::Expand()
{
    TableCursor& t = Table();
    if (!ApplyTexts(t))
        return false;
    const double code = t.FieldByName(Tec1450PluFm::kCode).AsFloat();
    const std::optional<int64_t> expanded =
        code == std::floor(code) && std::abs(code) < 1e15 ? Tec1450::ExpandPluCode(int64_t(code)) : std::nullopt;
    if (!expanded)
        return RefuseField(Tec1450PluFm::kCode, QStringLiteral("PLU Code must be 5 or 6 digits long"));
    const bool ok = Guarded([&] {
        t.Edit();
        t.FieldByName(Tec1450PluFm::kCode).SetAsFloat(double(*expanded));
    });
    // CodeText is reread from the field even when the edit failed, so the box shows what the table
    // actually holds.
    CodeText = t.FieldByName(Tec1450PluFm::kCode).AsString();
    return ok;
}

// ---- the window ----

TfrmEcrPrgTec1450PLU::TfrmEcrPrgTec1450PLU(TableCursor& table, tEcrPrg* prg, Tec1450::Model model, QWidget* parent)
    : TfrmPluDetail(std::make_unique<Tec1450PluScreen>(table, prg, model), Tec1450::PluDetailSpecOf(model), parent)
{
    // The constructor handed the base a Tec1450PluScreen, so the cast back is exact.
    m_plu = static_cast<Tec1450PluScreen*>(&Detail());
    if (model == Tec1450::Ma1650) {
        btnExpand = new QPushButton(QStringLiteral("Expand from 6 Digit to 13 Digit Code"), Body());
        btnExpand->setObjectName(QStringLiteral("btnExpand"));
        btnExpand->setAutoDefault(false);
        // Puts the button before the last item of the code row.
        CodeRow->insertWidget(CodeRow->count() - 1, btnExpand);
        // SaveControls runs first so typed values reach the screen before Expand reads the table.
        // LoadControls then shows the expanded code. SaveControls may be empty, hence its test.
        connect(btnExpand, &QPushButton::clicked, this, [this] {
            if (SaveControls)
                SaveControls();
            act([this] { m_plu->Expand(); });
            LoadControls();
        });
    }
    // The FS 1450 and MA 1450 have no unit weight group.
    if (!m_plu->HasUnitWeight())
        return;

    auto* group = new QGroupBox(QStringLiteral("Unit Weight"), Body());
    group->setObjectName(QStringLiteral("rgUnitDollar"));
    auto* form = new QFormLayout(group);
    cbxUnitWeight = new QComboBox(group);
    cbxUnitWeight->setObjectName(QStringLiteral("cbxUnitWeight"));
    cbxUnitWeight->addItems(Tec1450::UnitWeightTexts());
    // Only the MA 1650 gets the radio pair and the dollar code box. On the FS 1650 those pointers
    // stay null, which showMode and the wrappers below test.
    if (m_plu->HasDollarMode()) {
        rbUnitWeight = new QRadioButton(QStringLiteral("Unit Weight Code"), group);
        rbUnitWeight->setObjectName(QStringLiteral("rbUnitWeight"));
        rbDollar = new QRadioButton(QStringLiteral("Dollar Discount/Extra Charge Code"), group);
        rbDollar->setObjectName(QStringLiteral("rbDollar"));
        edtDollar = new QLineEdit(group);
        edtDollar->setObjectName(QStringLiteral("edtDollar"));
        edtDollar->setMaxLength(2);
        edtDollar->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), edtDollar));
        form->addRow(rbUnitWeight, cbxUnitWeight);
        form->addRow(rbDollar, edtDollar);
        connect(rbUnitWeight, &QRadioButton::clicked, this, [this] {
            m_plu->DollarMode = false;
            showMode();
        });
        connect(rbDollar, &QRadioButton::clicked, this, [this] {
            m_plu->DollarMode = true;
            showMode();
        });
    } else {
        form->addRow(QStringLiteral("Unit Weight Code"), cbxUnitWeight);
    }
    // Places the group before the last item of the top layout.
    TopLayout()->insertWidget(TopLayout()->count() - 1, group, 0, Qt::AlignLeft);
    // activated fires only on the user's choice. The setCurrentIndex in LoadControls therefore
    // never writes back into UnitWeight.
    connect(cbxUnitWeight, &QComboBox::activated, this, [this](int i) { m_plu->UnitWeight = i; });

    // The base's load and save are copied, then wrapped. The base part runs first, and the unit
    // weight controls follow.
    const std::function<void()> load = LoadControls, save = SaveControls;
    LoadControls = [this, load] {
        load();
        cbxUnitWeight->setCurrentIndex(m_plu->UnitWeight);
        if (edtDollar)
            edtDollar->setText(m_plu->Table().FieldByName(QStringLiteral("Unit Weight Code")).AsString());
        showMode();
    };
    SaveControls = [this, save] {
        save();
        // currentIndex() is -1 when nothing is chosen, which would be no list position, so it is
        // clamped to 0.
        m_plu->UnitWeight = std::max(0, cbxUnitWeight->currentIndex());
        // Outside dollar mode the typed code is ignored and Derive writes the list position
        // instead.
        if (edtDollar && m_plu->DollarMode)
            m_plu->SetText(QStringLiteral("Unit Weight Code"), edtDollar->text());
    };
    // Refusals of "Unit Weight Code" focus the dollar box on the MA 1650. Every other refusal goes
    // on to the handler that was there before.
    const std::function<void(const QString&)> refused = m_plu->OnRefused;
    m_plu->OnRefused = [this, refused](const QString& field) {
        if (edtDollar && field == QLatin1String("Unit Weight Code"))
            edtDollar->setFocus();
        else if (refused)
            refused(field);
    };
}

void TfrmEcrPrgTec1450PLU::showMode()
{
    // Without the radio pair (FS 1650) the combo stays enabled at all times.
    if (!rbUnitWeight)
        return;
    // Keeps both radios and the enabled state of the combo and dollar box in step with DollarMode
    // after a load or a click.
    const bool dollar = m_plu->DollarMode;
    rbUnitWeight->setChecked(!dollar);
    rbDollar->setChecked(dollar);
    cbxUnitWeight->setEnabled(!dollar);
    edtDollar->setEnabled(dollar);
}

void RegisterTec1450PluDetails()
{
    // Each model's factory captures its model by value, so every class name opens its own model's
    // screen.
    for (const Tec1450PluFm::ModelScreen& s : Tec1450PluFm::kScreens) {
        const Tec1450::Model m = s.M;
        RegisterPrgScreen(QLatin1String(s.Plain.Class), [m](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
            return new TfrmEcrPrgTec1450PLU(t, p, m, parent);
        });
        RegisterPrgRowChecks(s.Plain); // the grid checks a row as OK does
    }
}
