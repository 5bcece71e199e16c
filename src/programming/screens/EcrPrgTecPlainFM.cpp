// The plain screens of the generic TEC programs (EcrPrgTecPlainFM.h): their table, rows and windows.

#include "EcrPrgTecPlainFM.h"

#include "EcrPrgTecChecks.h"
#include "EcrPrgUnit.h"
#include "FieldValue.h"
#include "InputGuards.h"
#include "PrgRowChecks.h"
#include "SysUtils.h"
#include "UiServices.h"
#include "WindowTeardown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace EcrPrgTecPlainFM {

// The upper bound shared by every row of kLimitFuncChecks; with the lower bound 0 it keeps each
// tender limit and HALO/LALO between nothing and the largest amount the messages name.
constexpr qint64 kMoney999999 = 99999999; // $999,999.99 in hundredths

// Builds one FieldBounds from a field and its label, pasting the label in front of both messages.
// Because the label is joined by adjacent literals, it must be a string literal:
// RUV_LIMIT_ROW("CHG", "Charge Tender") gives "Charge Tender must be $999,999.99 or less.".
#define RUV_LIMIT_ROW(field, label)                                                                            \
    FieldBounds { field, 0, kMoney999999, label " must be $999,999.99 or less.", label " must be positive." }
// One bound per field of kLimitFuncControls, the same twelve fields in the same order.
const FieldBounds kLimitFuncChecks[] = {
    RUV_LIMIT_ROW("AT/TL", "Cash Tender"),
    RUV_LIMIT_ROW("CHK TEND", "Check Tender"),
    RUV_LIMIT_ROW("CHG", "Charge Tender"),
    RUV_LIMIT_ROW("MISC TEND", "Miscellaneous Tender"),
    RUV_LIMIT_ROW("CPN", "Media-Coupon Tender"),
    RUV_LIMIT_ROW("CREDIT 1", "Credit 1 Tender"),
    RUV_LIMIT_ROW("CREDIT 2", "Credit 2 Tender"),
    RUV_LIMIT_ROW("CREDIT 3", "Credit 3 Tender"),
    RUV_LIMIT_ROW("CREDIT 4", "Credit 4 Tender"),
    RUV_LIMIT_ROW("FSTL TEND", "Food Stamp Tender"),
    RUV_LIMIT_ROW("HALO", "HALO"),
    RUV_LIMIT_ROW("LALO", "LALO"),
};
#undef RUV_LIMIT_ROW

// Group titles: controls whose group has the same text share one box, because PlainControls keys
// its boxes by this text.
const char* const kMedia = "Media Keys";
const char* const kCommon = "Common Limit for all Departments";
// Each row gives label, field, most characters, group box and object name. The ten tenders fill
// the "Media Keys" box and HALO/LALO the common box; twelve controls stay under the side-by-side
// threshold, so the boxes stack.
const PlainControl kLimitFuncControls[] = {
    {"Cash Tender", "AT/TL", 9, kMedia, "edtMedia1"},
    {"Check Tender", "CHK TEND", 9, kMedia, "edtMedia2"},
    {"Charge Tender", "CHG", 9, kMedia, "edtMedia3"},
    {"Miscellaneous Tender", "MISC TEND", 9, kMedia, "edtMedia4"},
    {"Media-Coupon Tender", "CPN", 9, kMedia, "edtMedia5"},
    {"Credit 1 Tender", "CREDIT 1", 9, kMedia, "edtMedia6"},
    {"Credit 2 Tender", "CREDIT 2", 9, kMedia, "edtMedia7"},
    {"Credit 3 Tender", "CREDIT 3", 9, kMedia, "edtMedia8"},
    {"Credit 4 Tender", "CREDIT 4", 9, kMedia, "edtMedia9"},
    {"Food Stamp Tender", "FSTL TEND", 9, kMedia, "edtMedia10"},
    {"Common High Limit (HALO)", "HALO", 9, kCommon, "HALO"},
    {"Common Low Limit (LALO)", "LALO", 9, kCommon, "LALO"},
};

// No upper bound and an empty first message; only the second message can reach the user.
const FieldBounds kCashierChecks[] = {
    {"Cashier Code", 0, kNoUpperBound, "", "Cashier Code must be between 0 and 99"},
};
// The training flag is a check box on "Status Code" with no length, saved as "True" or "False".
const PlainControl kCashierControls[] = {
    {"Cashier Code", "Cashier Code", 2},
    {"Cashier Name", "Cashier Name", 12},
    {"Training Cashier", "Status Code", 0, nullptr, "chkTraining", true},
};

// Amounts are in hundredths, as the messages show: 9999999999 is $99,999,999.99.
const FieldBounds kCstmrFileChecks[] = {
    {"Code", 0, kNoUpperBound, "", "Code must be between 0 and 999999999999"},
    {"Amount", -9999999999, 9999999999, "Amount must be between -$99,999,999.99 and $99,999,999.99",
     "Amount must be between -$99,999,999.99 and $99,999,999.99"},
};
const PlainControl kCstmrFileControls[] = {{"Code", "Code", 12}, {"Name", "Name", 16}, {"Amount", "Amount", 12}};

const char* const kRoundMax = "Max. Value of the Digit Subject to Rounding ";
const char* const kRoundPost = "Post Rounding Value (00-09)";
// Stringizes the number into label and field: RUV_ROUND_PAIR(3) gives {"Max 3", "Max 3", 1,
// kRoundMax}.
#define RUV_ROUND_PAIR(n) {"Max " #n, "Max " #n, 1, kRoundMax}
#define RUV_ROUND_POST(n) {"Rounding Value " #n, "Rounding Value " #n, 2, kRoundPost}
// 1 + 10 + 10 = 21 controls, more than 14, so the two round boxes are laid side by side where the
// screen is wide enough.
const PlainControl kFrCurRdControls[] = {
    {"Number (1-5)", "Number", 1},
    RUV_ROUND_PAIR(1), RUV_ROUND_PAIR(2), RUV_ROUND_PAIR(3), RUV_ROUND_PAIR(4), RUV_ROUND_PAIR(5),
    RUV_ROUND_PAIR(6), RUV_ROUND_PAIR(7), RUV_ROUND_PAIR(8), RUV_ROUND_PAIR(9), RUV_ROUND_PAIR(10),
    RUV_ROUND_POST(1), RUV_ROUND_POST(2), RUV_ROUND_POST(3), RUV_ROUND_POST(4), RUV_ROUND_POST(5),
    RUV_ROUND_POST(6), RUV_ROUND_POST(7), RUV_ROUND_POST(8), RUV_ROUND_POST(9), RUV_ROUND_POST(10),
};
#undef RUV_ROUND_PAIR
#undef RUV_ROUND_POST

const PlainControl kMediaWarngControls[] = {{"Number (1-10)", "Number", 2}, {"Amount", "Amount", 9}};
const PlainControl kNegAmtLimitControls[] = {{"Number ", "Number", 9}, {"Negative Amount", "Negative Amt", 7}};
// No length given: an Alpha field's own size limits the edit, any other field has no limit.
const PlainControl kSalesPersonControls[] = {{"Code", "Code"}, {"Name", "Name"}};
const PlainControl kSetMenuControls[] = {
    {"PLU Code 1", "PLU Code1"}, {"PLU Code 2", "PLU Code2"}, {"PLU Code 3", "PLU Code3"},
    {"PLU Code 4", "PLU Code4"}, {"PLU Code 5", "PLU Code5"}, {"PLU Code 6", "PLU Code6"},
    {"PLU Code 7", "PLU Code7"}, {"PLU Code 8", "PLU Code8"},
};
// An empty label: labelOf then names the field by its group, "Time".
const PlainControl kDrwrWarngControls[] = {{"", "Time", 2, "Time"}};

// 0 to 9999 hundredths, the $0.00 to $99.99 both messages state.
const FieldBounds kNonTaxChecks[] = {
    {"Amount", 0, 9999, "Non-Taxable Limit Amount must be between $0.00 and $99.99",
     "Non-Taxable Limit Amount must be between $0.00 and $99.99"},
};
const PlainControl kNonTaxControls[] = {{"Non-Taxable Amount Limit", "Amount", 5}};
const PlainControl kSlipPrtControls[] = {
    {"Number of  Feed Lines", "Feed Lines", 2},
    {"Max. Print Line Numbers", "Max Print", 2},
};

// RUV_WEIGHT(4) gives {"Weight 4", "Weight 4", 3, nullptr, "edtWeight4"}.
#define RUV_WEIGHT(n) {"Weight " #n, "Weight " #n, 3, nullptr, "edtWeight" #n}
const PlainControl kTareWghtControls[] = {
    RUV_WEIGHT(1), RUV_WEIGHT(2), RUV_WEIGHT(3), RUV_WEIGHT(4), RUV_WEIGHT(5),
    RUV_WEIGHT(6), RUV_WEIGHT(7), RUV_WEIGHT(8), RUV_WEIGHT(9),
    {"General Unit Weight Code", "Code", 2, nullptr, "edtCode"},
};
#undef RUV_WEIGHT

// Each screen: window class, whether it is a detail (grid) screen, its controls and its bounds ({}
// for none). Both rounding screens share one control list.
const PlainScreenDesc kScreens[] = {
    {"TfrmEcrPrgTecCashier", true, kCashierControls, kCashierChecks},
    {"TfrmEcrPrgTecCstmrFile", true, kCstmrFileControls, kCstmrFileChecks},
    {"TfrmEcrPrgTecFrCurRd1", true, kFrCurRdControls, {}},
    {"TfrmEcrPrgTecFrCurRd2", true, kFrCurRdControls, {}},
    {"TFrmEcrPrgTecMediaWarngFm", true, kMediaWarngControls, {}},
    {"TfrmEcrPrgTecNegAmtLimit", true, kNegAmtLimitControls, {}},
    {"TfrmEcrPrgTecSalesperson", true, kSalesPersonControls, {}},
    {"TfrmEcrPrgTecSetMenu", true, kSetMenuControls, {}},
    {"TfrmEcrPrgTecDrwrWrn", false, kDrwrWarngControls, {}},
    {"TfrmEcrPrgTecNonTax", false, kNonTaxControls, kNonTaxChecks},
    {"TfrmEcrPrgTecSlipPrint", false, kSlipPrtControls, {}},
    {"TfrmEcrPrgTecLimitFunc", false, kLimitFuncControls, kLimitFuncChecks},
    {"TfrmEcrPrgTecTareWght", false, kTareWghtControls, {}},
};

// The time of day of a stored time (its fraction of a day), to the minute.
QTime timeOf(TDateTime v)
{
    // The fraction of the day in minutes, rounded: 2.75 gives 0.75 × 1440 = 1080, 18:00. floor
    // keeps negative values' fraction positive, and % wraps a fraction that rounds up to 1440 back
    // to 00:00.
    const int minutes = int(std::lround((v - std::floor(v)) * 24 * 60)) % (24 * 60);
    return QTime(minutes / 60, minutes % 60);
}

// The group boxes of a long form side by side, in as many rows as the width
// of the screen needs: the most columns whose widest boxes (at the least
// width a layout gives them) fit beside each other, the boxes in order row
// by row.
QLayout* sideBySide(QWidget* body, const std::vector<QGroupBox*>& boxes)
{
    // With no screen at all the room is unlimited, so every box goes in one row.
    const QScreen* screen = body->screen() ? body->screen() : QGuiApplication::primaryScreen();
    // What the window's frame and the margins of the window and its body take.
    constexpr int kMargins = 80;
    const int room = screen ? screen->availableGeometry().width() - kMargins : std::numeric_limits<int>::max();
    const int count = int(boxes.size());
    const int spacing = body->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    // Width of a grid of the given columns: box i sits in column i % columns, so column c holds
    // boxes c, c+columns, …. Widths 200, 300, 250 with spacing 6 give 762 for three columns and 6
    // + 250 + 300 = 556 for two.
    const auto widthOf = [&](int columns) {
        int width = spacing * (columns - 1);
        for (int c = 0; c < columns; ++c) {
            int widest = 0;
            for (int i = c; i < count; i += columns)
                widest = std::max(widest, boxes[size_t(i)]->minimumSizeHint().width());
            width += widest;
        }
        return width;
    };
    // Starts with every box in one row and drops a column until the grid fits or one column is
    // left.
    int columns = count;
    while (columns > 1 && widthOf(columns) > room)
        --columns;
    // All boxes fit: a single top-aligned row instead of a grid.
    if (columns == count) {
        auto* row = new QHBoxLayout;
        row->setAlignment(Qt::AlignTop);
        for (QGroupBox* box : boxes)
            row->addWidget(box, 0, Qt::AlignTop);
        return row;
    }
    auto* grid = new QGridLayout;
    for (int i = 0; i < count; ++i)
        grid->addWidget(boxes[size_t(i)], i / columns, i % columns, Qt::AlignTop);
    // The stretch in the empty column after the last keeps the columns packed to the left.
    grid->setColumnStretch(columns, 1);
    return grid;
}

// The controls of a plain screen in the body of its window.
class PlainControls {
public:
    // Builds the body's layout from the description; `above` may add widgets to the top layout
    // before any control.
    PlainControls(QWidget* body, const PlainScreenDesc& desc, TableCursor& table,
                  const std::function<void(QWidget*, QBoxLayout*)>& above = {})
        : m_desc(desc)
    {
        auto* top = new QVBoxLayout(body);
        if (above)
            above(body, top);
        // Long forms put their group boxes side by side.
        const bool sideBySideBoxes = desc.Controls.size() > 14;
        std::vector<QGroupBox*> boxes;
        QFormLayout* loose = nullptr;
        QMap<QString, QFormLayout*> groups;
        for (const PlainControl& c : desc.Controls) {
            QFormLayout* form = nullptr;
            // A group's box is made at its first control; later controls of the same title join it
            // wherever they stand in the list.
            if (c.Group) {
                const QString g = QLatin1String(c.Group);
                form = groups.value(g);
                if (!form) {
                    auto* box = new QGroupBox(g, body);
                    form = new QFormLayout(box);
                    groups.insert(g, form);
                    if (sideBySideBoxes)
                        boxes.push_back(box);
                    else
                        top->addWidget(box, 0, Qt::AlignTop);
                }
            } else {
                if (!loose) {
                    loose = new QFormLayout;
                    top->addLayout(loose);
                }
                form = loose;
            }
            const QString field = QLatin1String(c.Field);
            // Without a given name: "edt" and the field without spaces, "PLU Code1" giving
            // "edtPLUCode1".
            const QString name = c.Name ? QLatin1String(c.Name) : QStringLiteral("edt") + QString(field).remove(QLatin1Char(' '));
            QWidget* w;
            if (c.Check) {
                auto* box = new QCheckBox(QLatin1String(c.Label), body);
                form->addRow(box);
                w = box;
            } else if (!c.Items.empty()) {
                auto* list = new QComboBox(body);
                for (const char* item : c.Items)
                    list->addItem(QLatin1String(item));
                form->addRow(QLatin1String(c.Label), list);
                w = list;
            } else if (c.TimeOfDay) {
                auto* time = new QTimeEdit(body);
                time->setDisplayFormat(QStringLiteral("HH:mm"));
                form->addRow(QLatin1String(c.Label), time);
                w = time;
            } else {
                auto* edit = new QLineEdit(body);
                const TableField* f = table.FindField(field);
                // The control's own length wins, then an Alpha field's size; a field the table
                // lacks or of another type gives 0, no limit.
                const int max = c.MaxLen ? c.MaxLen : (f && f->DataType() == FieldType::Alpha ? f->Size() : 0);
                if (max > 0) {
                    edit->setMaxLength(max);
                    // Wide enough for its longest text, also in a narrow group box.
                    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(std::min(max, 24), QLatin1Char('0'))) + 16);
                }
                edit->setReadOnly(c.ReadOnly);
                if (c.ReadOnly)
                    edit->setFocusPolicy(Qt::NoFocus);
                form->addRow(QLatin1String(c.Label), edit);
                w = edit;
            }
            w->setObjectName(name);
            // A control's index in m_widgets equals its index in desc.Controls; Load, Save, Focus
            // and Widget rely on that.
            const int at = int(m_widgets.size());
            // A check box or a list writes when it is used, an edit or a time
            // picker when the user moves on to another control; each marks
            // that the user changed it since the row was shown.
            const auto changed = [this, at] {
                if (!m_loading)
                    m_changed[size_t(at)] = true;
            };
            // clicked and activated fire only on user action and send the field on; toggled and
            // currentIndexChanged also fire when Load sets the value, which m_loading keeps from
            // marking a change.
            if (auto* box = qobject_cast<QCheckBox*>(w)) {
                QObject::connect(box, &QCheckBox::clicked, box, [this, at] { left(at); });
                QObject::connect(box, &QCheckBox::toggled, box, changed);
            } else if (auto* list = qobject_cast<QComboBox*>(w)) {
                QObject::connect(list, &QComboBox::activated, list, [this, at] { left(at); });
                QObject::connect(list, &QComboBox::currentIndexChanged, list, changed);
            } else {
                WhenLeft(*w, [this, at] { left(at); });
                if (auto* time = qobject_cast<QTimeEdit*>(w))
                    QObject::connect(time, &QTimeEdit::timeChanged, time, changed);
                else
                    QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, w, changed);
            }
            m_widgets.push_back(w);
            m_changed.push_back(false);
        }
        if (!boxes.empty())
            top->addLayout(sideBySide(body, boxes));
        // Keeps the controls at the top when the window is taller than they need.
        top->addStretch();
    }

    void Load(TableCursor& row)
    {
        // The guard clears the flag on every way out, also when a field accessor throws.
        m_loading = true;
        const auto loaded = qScopeGuard([this] { m_loading = false; });
        std::fill(m_changed.begin(), m_changed.end(), false);
        for (int i = 0; i < int(m_widgets.size()); ++i) {
            // A control whose field the row lacks keeps what it showed.
            const TableField* f = row.FindField(QLatin1String(m_desc.Controls[i].Field));
            if (!f)
                continue;
            if (auto* box = qobject_cast<QCheckBox*>(m_widgets[i]))
                box->setChecked(f->AsBoolean());
            else if (auto* list = qobject_cast<QComboBox*>(m_widgets[i]); list && m_desc.Controls[i].ItemText)
                list->setCurrentIndex(list->findText(f->AsString(), Qt::MatchFixedString));
            else if (list)
                list->setCurrentIndex(f->IsNull() || f->AsInteger() >= list->count() ? -1 : f->AsInteger());
            else if (auto* time = qobject_cast<QTimeEdit*>(m_widgets[i]))
                time->setTime(timeOf(f->IsNull() ? 0.0 : f->AsDateTime()));
            else
                static_cast<QLineEdit*>(m_widgets[i])->setText(f->AsString());
        }
    }
    // The controls the user changed since the row was shown, as texts of
    // the row: a control left as shown writes nothing (an empty time stays
    // empty, not 00:00). A list showing nothing chosen always goes, for
    // the row's check to refuse it.
    void Save(PlainRow& plain)
    {
        for (int i = 0; i < int(m_widgets.size()); ++i) {
            const QString field = QLatin1String(m_desc.Controls[i].Field);
            auto* shownList = qobject_cast<QComboBox*>(m_widgets[i]);
            // An index list at -1 is written even unchanged, as "-1", the text ApplyTexts refuses
            // with "Please choose".
            const bool noneChosen = shownList && !m_desc.Controls[i].ItemText && shownList->currentIndex() < 0;
            if (!m_changed[size_t(i)] && !noneChosen)
                continue;
            if (auto* box = qobject_cast<QCheckBox*>(m_widgets[i]))
                plain.SetText(field, box->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
            else if (auto* list = qobject_cast<QComboBox*>(m_widgets[i]); list && m_desc.Controls[i].ItemText) {
                if (list->currentIndex() >= 0) // nothing chosen: the stored text stays
                    plain.SetText(field, list->currentText());
            } else if (list)
                plain.SetText(field, QString::number(list->currentIndex()));
            else if (auto* time = qobject_cast<QTimeEdit*>(m_widgets[i]))
                plain.SetText(field, FieldValue::DateTimeText(EncodeTime(time->time().hour(), time->time().minute(), 0, 0),
                                                  FieldType::Time));
            else
                plain.SetText(field, static_cast<QLineEdit*>(m_widgets[i])->text());
        }
    }
    // Fields compare without case, since the refused field's name comes from the row or the
    // pending texts.
    void Focus(const QString& field)
    {
        for (int i = 0; i < int(m_widgets.size()); ++i)
            if (QString::compare(QLatin1String(m_desc.Controls[i].Field), field, Qt::CaseInsensitive) == 0)
                FocusBack(*m_widgets[i]);
    }

    // The first control on the field, or nullptr when none has it.
    QWidget* Widget(const QString& field) const
    {
        for (int i = 0; i < int(m_widgets.size()); ++i)
            if (QString::compare(QLatin1String(m_desc.Controls[i].Field), field, Qt::CaseInsensitive) == 0)
                return m_widgets[i];
        return nullptr;
    }

    // A control left (its field): its text goes into the row, as a
    // data-aware edit does.
    std::function<void(const QString& field)> OnLeave;

private:
    void left(int at)
    {
        // OnLeave may show a message box, which takes the focus and would call left again; the
        // flag stops that nested call.
        if (m_leaving || !OnLeave)
            return; // the refusal's own message box takes the focus
        m_leaving = true;
        OnLeave(QLatin1String(m_desc.Controls[size_t(at)].Field));
        m_leaving = false;
    }
    // Held by reference: the description must outlive the controls, as the static kScreens does.
    const PlainScreenDesc& m_desc;
    std::vector<QWidget*> m_widgets;
    std::vector<bool> m_changed; // by control, since Load
    bool m_loading = false;
    bool m_leaving = false;
};

// Ties one screen's row to its controls: the window loads and saves through them, a refusal
// focuses the refused control, and leaving a control writes it at once.
template <class Window, class Screen>
std::shared_ptr<PlainControls> bindPlain(Window* w, Screen* plain, TableCursor& table,
                                         const std::function<void(QWidget*, QBoxLayout*)>& above = {})
{
    // The window's hooks hold the shared pointer, so the controls live as long as those hooks even
    // when the caller drops the result.
    auto controls = std::make_shared<PlainControls>(w->Body(), plain->Desc(), table, above);
    w->LoadControls = [controls, plain] { controls->Load(plain->Table()); };
    w->SaveControls = [controls, plain] { controls->Save(*plain); };
    plain->OnRefused = [controls](const QString& field) { controls->Focus(field); };
    // A shared pointer captured here would make the controls own themselves and never be freed.
    PlainControls* c = controls.get(); // the hook lives in the controls it belongs to
    controls->OnLeave = [c, plain](const QString& field) {
        // An edit that loses the focus because Cancel (or Escape) closes the
        // window keeps its text out of the row Cancel has just restored.
        if (plain->CloseRequested())
            return;
        // Moves the changed controls into the pending texts and writes them into the row; OnLeft
        // runs only when every text was taken.
        c->Save(*plain);
        if (plain->ApplyTexts(plain->Table()) && plain->OnLeft)
            plain->OnLeft(field);
    };
    return controls;
}

// Registers a window class under a screen name; `args` go before the parent.

} // namespace EcrPrgTecPlainFM

std::span<const PlainScreenDesc> PlainScreens()
{
    // A span over the static table, valid for the whole run.
    return EcrPrgTecPlainFM::kScreens;
}

std::span<const PlainControl> TecLimitFuncControls()
{
    return EcrPrgTecPlainFM::kLimitFuncControls;
}

// Exact, case-sensitive class name; the first match, or nullptr.
const PlainScreenDesc* FindPlainScreen(const QString& className)
{
    for (const PlainScreenDesc& d : EcrPrgTecPlainFM::kScreens)
        if (className == QLatin1String(d.Class))
            return &d;
    return nullptr;
}

// ---- PlainRow ----

bool PlainRow::refuse(const QString& field, const QString& message)
{
    // An empty message shows no box; the field is still noted and focused.
    if (!message.isEmpty())
        Ui().ShowMessage(message);
    FocusField = field;
    if (OnRefused)
        OnRefused(field);
    return false;
}

// Lists with nothing chosen are refused first, before any field of the row is touched.
bool PlainRow::ApplyTexts(TableCursor& row)
{
    FocusField.clear();
    for (const PlainControl& c : m_desc->Controls) {
        // A list with nothing chosen: the field would take no item of it.
        if (!c.Items.empty() && m_pending.value(QLatin1String(c.Field)) == QLatin1String("-1"))
            return refuse(QLatin1String(c.Field), QStringLiteral("Please choose the %1.").arg(QLatin1String(c.Label)));
    }
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        TableField* f = row.FindField(it.key());
        // Texts for fields the row lacks, or equal to what it holds, are skipped and do not put
        // the row in edit state.
        if (!f || f->AsString() == it.value())
            continue;
        if (f->DataType() == FieldType::Alpha && !StorableText(it.key(), it.value()))
            return refuse(it.key(), QString());
        try {
            // The row enters edit state only at its first real change.
            if (row.State() == CursorState::Browse)
                row.Edit();
            f->SetAsString(it.value());
            PrgRecord::Round(row, m_prg, it.key());
        } catch (const std::exception& e) {
            // A text the field refuses, or a failed rounding, becomes a message with the field's
            // label. Pending texts stay for the next try; fields already written stay written.
            return refuse(it.key(), FieldEntryMessage(labelOf(it.key()), ExceptionMessage(e)));
        }
    }
    // Cleared only after every text was stored.
    m_pending.clear();
    return true;
}

QString PlainRow::labelOf(const QString& field) const
{
    for (const PlainControl& c : m_desc->Controls)
        if (field.compare(QLatin1String(c.Field), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(*c.Label ? c.Label : c.Group ? c.Group : c.Field).trimmed();
    // A field no control shows is named as it stands.
    return field;
}

bool PlainRow::FitsRecord(TableCursor& row, tEcrPrg* prg)
{
    for (const PlainControl& c : m_desc->Controls) {
        const QString field = QLatin1String(c.Field);
        // Controls are asked in their order; the first refusal is shown and stops the check.
        if (const std::optional<QString> refused = PrgRecord::Refusal(row, prg, field, labelOf(field)))
            return refuse(field, *refused);
    }
    return true;
}

bool PlainRow::Check(TableCursor& row)
{
    // The texts go into the row first, so the bounds judge the values the user entered.
    if (!ApplyTexts(row))
        return false;
    if (const FieldBounds* bad = FirstFailedCheck(row, m_desc->Checks))
        return refuse(QLatin1String(bad->Field), FailedCheckMessage(row, *bad));
    return true;
}

// ---- the windows ----

void SilenceControls(QWidget& form)
{
    EndWindowHandlers(form);
}

TfrmEcrPrgTecPlainCtrl::TfrmEcrPrgTecPlainCtrl(TableCursor& table, tEcrPrg* prg, const PlainScreenDesc& desc,
                                               QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<PlainCtrlScreen>(table, prg, desc), parent)
{
    m_plain = static_cast<PlainCtrlScreen*>(&Screen());
    // mid(1) drops the class name's first letter: "TfrmEcrPrgTecCashier" names the window
    // "frmEcrPrgTecCashier".
    setObjectName(QLatin1String(desc.Class).mid(1));
    // The result is dropped; the window's hooks keep the controls alive.
    EcrPrgTecPlainFM::bindPlain(this, m_plain, table);
}

TfrmEcrPrgTecPlainDtl::TfrmEcrPrgTecPlainDtl(TableCursor& table, tEcrPrg* prg, const PlainScreenDesc& desc,
                                             QWidget* parent)
    : TFrmEcrPrgMntCtrlDtl(std::make_unique<PlainDetailScreen>(table, prg, desc), parent)
{
    m_plain = static_cast<PlainDetailScreen*>(&DetailScreen());
    setObjectName(QLatin1String(desc.Class).mid(1));
    m_controls = EcrPrgTecPlainFM::bindPlain(this, m_plain, table);
}

// A screen made by the caller: its own description and table build the controls, with `above`
// adding widgets over them.
TfrmEcrPrgTecPlainDtl::TfrmEcrPrgTecPlainDtl(std::unique_ptr<PlainDetailScreen> screen, QWidget* parent,
                                             const MakeAbove& above)
    : TFrmEcrPrgMntCtrlDtl(std::move(screen), parent)
{
    m_plain = static_cast<PlainDetailScreen*>(&DetailScreen());
    setObjectName(QLatin1String(m_plain->Desc().Class).mid(1));
    m_controls = EcrPrgTecPlainFM::bindPlain(this, m_plain, m_plain->Table(), above);
}

QWidget* TfrmEcrPrgTecPlainDtl::FieldControl(const QString& field) const
{
    return m_controls->Widget(field);
}

QBoxLayout* TfrmEcrPrgTecPlainDtl::TopLayout() const
{
    // The body's layout is the vertical layout PlainControls put on it.
    return qobject_cast<QBoxLayout*>(Body()->layout());
}

void RegisterPlainScreens(std::span<const PlainScreenDesc> screens)
{
    for (const PlainScreenDesc& d : screens) {
        // The factory keeps this pointer, so the span's elements must outlive the registration.
        const PlainScreenDesc* desc = &d;
        // Detail screens register their row check too, so the grid refuses a row as OK does.
        if (d.Detail)
            RegisterPrgRowChecks(d); // its grid checks a row as OK does
        // Each registered name picks the window by the Detail flag: a grid window for detail
        // screens, a single-row window otherwise.
        RegisterPrgScreen(QLatin1String(d.Class), [desc](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
            if (desc->Detail)
                return new TfrmEcrPrgTecPlainDtl(t, p, *desc, parent);
            return new TfrmEcrPrgTecPlainCtrl(t, p, *desc, parent);
        });
    }
}
