// The 1350's small setting screens.

#include "EcrPrgTec1350SettingsFM.h"

#include "EcrPrgTecHrRangeFM.h"
#include "EcrPrgTecStrComMsgFM.h"
#include "InputGuards.h"
#include "UiServices.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace EcrPrgTec1350SettingsFM {

// Each control ties a caption to a table field with an edit length and an object name; the fourth
// item is kListing for the listing capacities and null elsewhere.
constexpr PlainControl kCaTaxControls[] = {
    {"Non-taxable Limit Amount", "Taxable Amount", 5, nullptr, "edtCaTax"},
};
// Bounds are in hundredths of what the message shows: 9999 is $99.99.
constexpr FieldBounds kCaTaxChecks[] = {
    {"Taxable Amount", 0, 9999, "Non-taxable Limit Amount must be between $0.00 and $99.99",
     "Non-taxable Limit Amount must be between $0.00 and $99.99"},
};

constexpr PlainControl kCashControls[] = {
    {"Cash 1", "Cash 1", 7, nullptr, "edtCash1"},
    {"Cash 2", "Cash 2", 7, nullptr, "edtCash2"},
    {"Cash 3", "Cash 3", 7, nullptr, "edtCash3"},
};
// Builds the bounds of cash key n, 0 to 999999 hundredths ($9,999.99); the macro is undefined
// right after its one use.
#define RUV_CASH(n) {"Cash " #n, 0, 999999, "Cash " #n " must be between $0.00 and $9,999.99", \
                     "Cash " #n " must be between $0.00 and $9,999.99"}
constexpr FieldBounds kCashChecks[] = {RUV_CASH(1), RUV_CASH(2), RUV_CASH(3)};
#undef RUV_CASH

constexpr const char* kListing = "Listing Capacity For Media Tender";
// The order counts: digitsControl takes the seven listing capacities from index 4 on, and the
// window's edtDigits1 to edtDigits7 follow them in the same order.
constexpr PlainControl kOtherControls[] = {
    {"Drawer Warning Time (Sec.)", "Drawer Wrng", 2, nullptr, "edtDrwWng"},
    {"Register No.", "Reg No", 6, nullptr, "edtRegNo"},
    {"Vender Coupon", "VCPN", 5, nullptr, "edtVCpn"},
    {"GST Rate (%)", "GST Rate", 5, nullptr, "edtGSTRate"},
    {"AT/TL", "AL/TL", 2, kListing, "edtDigits1"},
    {"Check Tender", "Check", 2, kListing, "edtDigits2"},
    {"Charge", "Chg", 2, kListing, "edtDigits3"},
    {"Miscellaneous Media", "Misc", 2, kListing, "edtDigits4"},
    {"Media-Coupon Tender", "CPN", 2, kListing, "edtDigits5"},
    {"Food Stamp Tender", "Food Stamp", 2, kListing, "edtDigits6"},
    {"Listing Capacity for All Departments", "ALDP", 2, kListing, "edtDigits7"},
};
// The control of listing capacity i (0 to 6): they follow the four settings.
constexpr const PlainControl& digitsControl(int i)
{
    return kOtherControls[size_t(4 + i)];
}
// Only the first four settings have bounds; the listing capacities are checked by exitDigits when
// their edit is left. Drawer Wrng's 100 to 9900 is 1 to 99 seconds.
constexpr FieldBounds kOtherChecks[] = {
    {"Drawer Wrng", 100, 9900, "Drawer Warning Time must be between 1 and 99",
     "Drawer Warning Time must be between 1 and 99"},
    {"Reg No", 0, 9900, "Register No. must be between 0 and 99", "Register No. must be between 0 and 99"},
    {"VCPN", 0, 9999, "Vendor Coupon must be between $0.00 and $99.99",
     "Vendor Coupon must be between $0.00 and $99.99"},
    {"GST Rate", 0, 9999, "GST Rate must be between 0% and 99.99%", "GST Rate must be between 0% and 99.99%"},
};

// RegisterTec1350SettingScreens registers the first two of these as they stand, so Other must stay
// third.
constexpr PlainScreenDesc kPlainScreens[] = {
    {"TfrmEcrPrgTec1350CaTax", false, kCaTaxControls, kCaTaxChecks},
    {"TfrmEcrPrgTec1350Cash", false, kCashControls, kCashChecks},
    {"TfrmEcrPrgTec1350Other", false, kOtherControls, kOtherChecks},
};

} // namespace EcrPrgTec1350SettingsFM

namespace Tec1350 {

std::span<const PlainScreenDesc> PlainScreens()
{
    return EcrPrgTec1350SettingsFM::kPlainScreens;
}

const PlainScreenDesc* FindPlainScreen(const QString& className)
{
    // Null when no screen has that class; the Other window's constructor dereferences the result
    // for its own class.
    for (const PlainScreenDesc& d : EcrPrgTec1350SettingsFM::kPlainScreens)
        if (className == QLatin1String(d.Class))
            return &d;
    return nullptr;
}

QString ListingCapacityAmount(const QString& digits, QString* refused, int maxDigits)
{
    // Each refusal sets the message, when asked for, and shows $0.00.
    const auto refuse = [refused](const char* message) {
        if (refused)
            *refused = QLatin1String(message);
        return QStringLiteral("$0.00");
    };
    // Cleared first, so an empty message afterwards means the code was taken.
    if (refused)
        refused->clear();
    bool number = false;
    const int v = digits.trimmed().toInt(&number);
    if (!number)
        return refuse("Value must be 0 or two digits");
    // 0 is taken and shows $0.00 with no message.
    if (v == 0)
        return QStringLiteral("$0.00");
    // A single digit 1 to 9, a negative number or three digits is refused.
    if (v < 10 || v > 99)
        return refuse("Value must be 0 or two digits");
    const int first = v / 10, count = v % 10;
    // With maxDigits 7, "38" is refused with the range message; with the default 9 any count 1 to
    // 9 passes and only a 0 count is refused below.
    if (maxDigits < 9 && (count == 0 || count > maxDigits)) {
        if (refused)
            *refused = QStringLiteral("Second digit of Value must be between 1 and %1").arg(maxDigits);
        return QStringLiteral("$0.00");
    }
    if (count == 0)
        return refuse("Second digit of Value must be greater than 0");
    // The largest amount of `count` digits, cents included, that begins with `first`.
    const QString d = QString::number(first);
    // Traced: "21" gives $0.02, "52" gives $0.59, "34" gives $ + 3 + one 9 + .99 = $39.99.
    if (count == 1)
        return QStringLiteral("$0.0") + d;
    if (count == 2)
        return QStringLiteral("$0.") + d + QLatin1Char('9');
    return QLatin1Char('$') + d + QString(count - 3, QLatin1Char('9')) + QStringLiteral(".99");
}

QLineEdit* AddAmountBeside(QLineEdit* digits, const QString& name)
{
    // The digits edit must sit in a QFormLayout of its parent; a null edit or one not found in the
    // form leaves row at -1 and throws.
    auto* form = digits ? qobject_cast<QFormLayout*>(digits->parentWidget()->layout()) : nullptr;
    int row = -1;
    QFormLayout::ItemRole role{};
    if (form)
        form->getWidgetPosition(digits, &row, &role);
    if (row < 0)
        throw Exception(QStringLiteral("No listing capacity digits edit for %1").arg(name));
    auto* amount = new QLineEdit(digits->parentWidget());
    amount->setObjectName(name);
    amount->setReadOnly(true);
    amount->setFocusPolicy(Qt::NoFocus);
    // The digits edit leaves the form and returns in an HBox with the amount, in the same row's
    // field role; it is capped at 48 pixels and the amount takes the stretch.
    form->removeWidget(digits);
    auto* pair = new QHBoxLayout;
    digits->setMaximumWidth(48);
    pair->addWidget(digits);
    pair->addWidget(amount, 1);
    form->setLayout(row, QFormLayout::FieldRole, pair);
    return amount;
}

} // namespace Tec1350

// ---- the other settings' window ----

TfrmEcrPrgTec1350Other::TfrmEcrPrgTec1350Other(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmEcrPrgTecPlainCtrl(table, prg, *Tec1350::FindPlainScreen(QStringLiteral("TfrmEcrPrgTec1350Other")), parent)
{
    // Each digits edit gets its amount beside it, in the row of its form.
    for (int i = 0; i < kCapacities; ++i) {
        // The edits are found by kOtherControls' object names, edtDigits1 to edtDigits7;
        // AddAmountBeside throws when one is missing.
        QLineEdit* digits = findChild<QLineEdit*>(QStringLiteral("edtDigits%1").arg(i + 1));
        edtDigits[size_t(i)] = digits;
        edtAmount[size_t(i)] = Tec1350::AddAmountBeside(digits, QStringLiteral("edtAmount%1").arg(i + 1));
    }
    // A digits edit left, once the row took its text (a text that is no
    // number is the row's refusal, told once).
    Plain().OnLeft = [this](const QString& field) {
        // The field name is matched to a digits control without regard to case; other fields are
        // ignored.
        for (int i = 0; i < kCapacities; ++i)
            if (field.compare(QLatin1String(EcrPrgTec1350SettingsFM::digitsControl(i).Field),
                              Qt::CaseInsensitive) == 0)
                exitDigits(i);
    };
    auto* memo = new QLabel(QStringLiteral("For Listing Capacity:\n"
                                           "A two digit number must be entered in the digits field.  The first digit "
                                           "is the value of the first digit in the amount field.  The second digit in "
                                           "the digits field, is the number of total digits in the amount field.\n"
                                           "Example:      34 = $39.99"),
                            Body());
    memo->setObjectName(QStringLiteral("mmoListingCap"));
    memo->setWordWrap(true);
    // The note is added only when the body's layout is a box layout.
    if (auto* top = qobject_cast<QBoxLayout*>(Body()->layout()))
        top->addWidget(memo);
    // The previous loader is copied and run first, so the digits edits hold the row's values
    // before the amounts are worked out; loading shows no refusal.
    const std::function<void()> load = LoadControls;
    LoadControls = [this, load] {
        load();
        for (int i = 0; i < kCapacities; ++i)
            edtAmount[size_t(i)]->setText(Tec1350::ListingCapacityAmount(edtDigits[size_t(i)]->text()));
    };
}

void TfrmEcrPrgTec1350Other::exitDigits(int index)
{
    QLineEdit* digits = edtDigits[size_t(index)];
    // No check while the window is closing, so no message comes up then.
    if (Plain().CloseRequested())
        return;
    QString refused;
    // The amount is updated even for a refused code, which shows $0.00.
    edtAmount[size_t(index)]->setText(Tec1350::ListingCapacityAmount(digits->text(), &refused));
    if (!refused.isEmpty()) {
        // Seven edits share the message: it names the one left.
        Ui().ShowMessage(QStringLiteral("%1 (%2)").arg(
            refused, QLatin1String(EcrPrgTec1350SettingsFM::digitsControl(index).Label)));
        FocusBack(*digits);
    }
}

// ---- the rates ----

Tec1350RateScreen::Tec1350RateScreen(TableCursor& table, tEcrPrg* prg, int rows, double max, QString message,
                                     QStringList labels)
    : NumberedTextScreen(table, prg, rows, QStringLiteral("Rate")), m_max(max), m_message(std::move(message)),
      m_labels(std::move(labels))
{
}

void Tec1350RateScreen::OkClick(int tag)
{
    // FocusLine 0 means no line is refused; each line is trimmed, and an empty one becomes "0", in
    // place.
    FocusLine = 0;
    for (int k = 1; k <= Rows(); ++k) {
        QString& line = Lines[k - 1];
        line = line.trimmed();
        bool number = line.isEmpty();
        const double v = number ? 0 : line.toDouble(&number);
        if (!number || v < 0 || v > m_max) {
            Ui().ShowMessage(k <= m_labels.size() ? QStringLiteral("%1 (%2)").arg(m_message, m_labels[k - 1])
                                                  : m_message);
            FocusLine = k;
            if (OnRefused)
                OnRefused(k);
            return;
        }
        if (line.isEmpty())
            line = QStringLiteral("0");
    }
    NumberedTextScreen::OkClick(tag);
}

// Currency: four lines up to 9999.999999; percent: two lines up to 99.999, each line named by its
// label.
TfrmEcrPrgTec1350Rates::TfrmEcrPrgTec1350Rates(TableCursor& table, tEcrPrg* prg, bool currency, QWidget* parent)
    : TFrmEcrPrgMntCtrl(currency ? std::make_unique<Tec1350RateScreen>(
                                       table, prg, 4, 9999.999999,
                                       QStringLiteral("Exchange Rate must be between 0 and 9999.999999"),
                                       QStringList{"Currency 1", "Currency 2", "Currency 3", "Currency 4"})
                                 : std::make_unique<Tec1350RateScreen>(
                                       table, prg, 2, 99.999, QStringLiteral("Rate must be between 0% and 99.999%"),
                                       QStringList{"% + Rate", "% - Rate"}),
                        parent)
{
    // Screen() is the rate screen made above, so the cast gives back its Rows and Labels.
    m_rates = static_cast<Tec1350RateScreen*>(&Screen());
    setObjectName(currency ? QStringLiteral("frmEcrPrgTec1350FrCur") : QStringLiteral("frmEcrPrgTec1350PrctRate"));
    auto* g = new QGridLayout(Body());
    // Grid row k - 1 holds line k: the currency form reads label, "Exchange Rate", edit; the
    // percent form reads label, edit, "%".
    for (int k = 1; k <= m_rates->Rows(); ++k) {
        auto* edit = new QLineEdit(Body());
        edit->setObjectName(QStringLiteral("edtRate%1").arg(k));
        edit->setMaxLength(currency ? 12 : 7);
        Edits << edit;
        g->addWidget(new QLabel(m_rates->Labels()[k - 1], Body()), k - 1, 0);
        if (currency) {
            g->addWidget(new QLabel(QStringLiteral("Exchange Rate"), Body()), k - 1, 1);
            g->addWidget(edit, k - 1, 2);
        } else {
            g->addWidget(edit, k - 1, 1);
            g->addWidget(new QLabel(QStringLiteral("%"), Body()), k - 1, 2);
        }
    }
    // A stretching row after the last keeps the lines at the top.
    g->setRowStretch(m_rates->Rows(), 1);
    // Edits was filled in line order, edtRate1 first, before being bound to the screen's lines.
    BindLineEdits(*this, *m_rates, Edits);
}

void RegisterTec1350SettingScreens()
{
    // The non-taxable limit and the cash prices; the other settings have a window of their own.
    RegisterPlainScreens(std::span<const PlainScreenDesc>(EcrPrgTec1350SettingsFM::kPlainScreens).first(2));
    // Each window is registered under its class name with a factory that builds it for a table,
    // program and parent.
    const auto reg = [](const char* name, PrgScreenFactory f) { RegisterPrgScreen(QLatin1String(name), std::move(f)); };
    reg("TfrmEcrPrgTec1350Other",
        [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTec1350Other(t, p, w); });
    reg("TfrmEcrPrgTec1350FrCur",
        [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTec1350Rates(t, p, true, w); });
    reg("TfrmEcrPrgTec1350PrctRate",
        [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTec1350Rates(t, p, false, w); });
    reg("TfrmEcrPrgTec1350HrRange",
        [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecHrRange(t, p, w); });
    reg("TfrmEcrPrgTec1350StrComMsg",
        [](TableCursor& t, tEcrPrg* p, QWidget* w) { return new TfrmEcrPrgTecStrComMsg(t, p, w); });
}
