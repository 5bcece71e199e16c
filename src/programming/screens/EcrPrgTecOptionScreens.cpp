// The option, plain, date and numbered-row screens of the generic TEC
// programs, in one unit: the plain screens (EcrPrgTecPlainFM.h), date and
// time, hourly ranges, group names, store message, terminal connection and
// system options, each behind its own header.

#include "EcrPrgTecPlainFM.h"
#include "EcrPrgTecDateTimeFM.h"
#include "EcrPrgTecHrRangeFM.h"
#include "EcrPrgTecGrpNameFM.h"
#include "EcrPrgTecStrComMsgFM.h"
#include "EcrPrgTecTermConctFM.h"
#include "EcrPrgTecSystemOptFM.h"

#include "Database.h"
#include "EcrModelUnit.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgUnit.h"
#include "InputGuards.h"
#include "SysUtils.h"
#include "TecPrgDesc.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

// ==== EcrPrgTecPlainFM ====

namespace EcrPrgTecPlainFM {

constexpr qint64 kMoney999999 = 99999999; // $999,999.99 in hundredths

#define RUV_LIMIT_ROW(field, label)                                                                            \
    FieldBounds { field, 0, kMoney999999, label " must be $999,999.99 or less.", label " must be positive." }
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

const char* const kMedia = "Media Keys";
const char* const kCommon = "Common Limit for all Departments";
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

const FieldBounds kCashierChecks[] = {
    {"Cashier Code", 0, kNoUpperBound, "", "Cashier Code must be between 0 and 99"},
};
const PlainControl kCashierControls[] = {
    {"Cashier Code", "Cashier Code", 2},
    {"Cashier Name", "Cashier Name", 12},
    {"Training Cashier", "Status Code", 0, nullptr, "chkTraining", true},
};

const FieldBounds kCstmrFileChecks[] = {
    {"Code", 0, kNoUpperBound, "", "Code must be between 0 and 999999999999"},
    {"Amount", -9999999999, 9999999999, "Amount must be between -$99,999,999.99 and $99,999,999.99",
     "Amount must be between -$99,999,999.99 and $99,999,999.99"},
};
const PlainControl kCstmrFileControls[] = {{"Code", "Code", 12}, {"Name", "Name", 16}, {"Amount", "Amount", 12}};

const char* const kRoundMax = "Max. Value of the Digit Subject to Rounding ";
const char* const kRoundPost = "Post Rounding Value (00-09)";
#define RUV_ROUND_PAIR(n) {"Max " #n, "Max " #n, 1, kRoundMax}
#define RUV_ROUND_POST(n) {"Rounding Value " #n, "Rounding Value " #n, 2, kRoundPost}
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
const PlainControl kSalesPersonControls[] = {{"Code", "Code"}, {"Name", "Name"}};
const PlainControl kSetMenuControls[] = {
    {"PLU Code 1", "PLU Code1"}, {"PLU Code 2", "PLU Code2"}, {"PLU Code 3", "PLU Code3"},
    {"PLU Code 4", "PLU Code4"}, {"PLU Code 5", "PLU Code5"}, {"PLU Code 6", "PLU Code6"},
    {"PLU Code 7", "PLU Code7"}, {"PLU Code 8", "PLU Code8"},
};
const PlainControl kDrwrWarngControls[] = {{"", "Time", 2, "Time"}};

const FieldBounds kNonTaxChecks[] = {
    {"Amount", 0, 9999, "Non-Taxable Limit Amount must be between $0.00 and $99.99",
     "Non-Taxable Limit Amount must be between $0.00 and $99.99"},
};
const PlainControl kNonTaxControls[] = {{"Non-Taxable Amount Limit", "Amount", 5}};
const PlainControl kSlipPrtControls[] = {
    {"Number of  Feed Lines", "Feed Lines", 2},
    {"Max. Print Line Numbers", "Max Print", 2},
};

#define RUV_WEIGHT(n) {"Weight " #n, "Weight " #n, 3, nullptr, "edtWeight" #n}
const PlainControl kTareWghtControls[] = {
    RUV_WEIGHT(1), RUV_WEIGHT(2), RUV_WEIGHT(3), RUV_WEIGHT(4), RUV_WEIGHT(5),
    RUV_WEIGHT(6), RUV_WEIGHT(7), RUV_WEIGHT(8), RUV_WEIGHT(9),
    {"General Unit Weight Code", "Code", 2, nullptr, "edtCode"},
};
#undef RUV_WEIGHT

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

// The controls of a plain screen in the body of its window.
class PlainControls {
public:
    PlainControls(QWidget* body, const PlainScreenDesc& desc, TableCursor& table) : m_desc(desc)
    {
        auto* top = new QVBoxLayout(body);
        // Long forms put their group boxes side by side.
        QBoxLayout* boxes = top;
        if (desc.Controls.size() > 14) {
            boxes = new QHBoxLayout;
            boxes->setAlignment(Qt::AlignTop);
        }
        QFormLayout* loose = nullptr;
        QMap<QString, QFormLayout*> groups;
        for (const PlainControl& c : desc.Controls) {
            QFormLayout* form = nullptr;
            if (c.Group) {
                const QString g = QLatin1String(c.Group);
                form = groups.value(g);
                if (!form) {
                    auto* box = new QGroupBox(g, body);
                    form = new QFormLayout(box);
                    groups.insert(g, form);
                    boxes->addWidget(box, 0, Qt::AlignTop);
                }
            } else {
                if (!loose) {
                    loose = new QFormLayout;
                    top->addLayout(loose);
                }
                form = loose;
            }
            const QString field = QLatin1String(c.Field);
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
            } else {
                auto* edit = new QLineEdit(body);
                const TableField* f = table.FindField(field);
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
            const int at = int(m_widgets.size());
            if (auto* box = qobject_cast<QCheckBox*>(w))
                QObject::connect(box, &QCheckBox::clicked, box, [this, at] { left(at); });
            else if (auto* list = qobject_cast<QComboBox*>(w))
                QObject::connect(list, &QComboBox::activated, list, [this, at] { left(at); });
            else
                QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::editingFinished, w, [this, at] { left(at); });
            m_widgets.push_back(w);
        }
        if (boxes != top)
            top->addLayout(boxes);
        top->addStretch();
    }

    void Load(TableCursor& row)
    {
        for (int i = 0; i < int(m_widgets.size()); ++i) {
            const TableField* f = row.FindField(QLatin1String(m_desc.Controls[i].Field));
            if (!f)
                continue;
            if (auto* box = qobject_cast<QCheckBox*>(m_widgets[i]))
                box->setChecked(f->AsBoolean());
            else if (auto* list = qobject_cast<QComboBox*>(m_widgets[i]))
                list->setCurrentIndex(f->IsNull() || f->AsInteger() >= list->count() ? -1 : f->AsInteger());
            else
                static_cast<QLineEdit*>(m_widgets[i])->setText(f->AsString());
        }
    }
    void Save(PlainRow& plain)
    {
        for (int i = 0; i < int(m_widgets.size()); ++i) {
            const QString field = QLatin1String(m_desc.Controls[i].Field);
            if (auto* box = qobject_cast<QCheckBox*>(m_widgets[i]))
                plain.SetText(field, box->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
            else if (auto* list = qobject_cast<QComboBox*>(m_widgets[i]))
                plain.SetText(field, QString::number(list->currentIndex()));
            else
                plain.SetText(field, static_cast<QLineEdit*>(m_widgets[i])->text());
        }
    }
    void Focus(const QString& field)
    {
        for (int i = 0; i < int(m_widgets.size()); ++i)
            if (QString::compare(QLatin1String(m_desc.Controls[i].Field), field, Qt::CaseInsensitive) == 0)
                m_widgets[i]->setFocus();
    }

    // A control left: its text goes into the row, as a data-aware edit does.
    std::function<void()> OnLeave;

private:
    void left(int)
    {
        if (m_leaving || !OnLeave)
            return; // the refusal's own message box takes the focus
        m_leaving = true;
        OnLeave();
        m_leaving = false;
    }
    const PlainScreenDesc& m_desc;
    std::vector<QWidget*> m_widgets;
    bool m_leaving = false;
};

template <class Window, class Screen> void bindPlain(Window* w, Screen* plain, TableCursor& table)
{
    auto controls = std::make_shared<PlainControls>(w->Body(), plain->Desc(), table);
    w->LoadControls = [controls, plain] { controls->Load(plain->Table()); };
    w->SaveControls = [controls, plain] { controls->Save(*plain); };
    plain->OnRefused = [controls](const QString& field) { controls->Focus(field); };
    PlainControls* c = controls.get(); // the hook lives in the controls it belongs to
    controls->OnLeave = [c, plain] {
        // An edit that loses the focus because Cancel (or Escape) closes the
        // window keeps its text out of the row Cancel has just restored.
        if (plain->CloseRequested())
            return;
        c->Save(*plain);
        plain->ApplyTexts(plain->Table());
    };
}

// Registers a window class under a screen name; `args` go before the parent.
template <class Window, class... Args> void registerWindow(const char* name, Args... args)
{
    RegisterPrgScreen(QLatin1String(name), [args...](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
        return new Window(t, p, args..., parent);
    });
}

} // namespace EcrPrgTecPlainFM

std::span<const PlainScreenDesc> PlainScreens()
{
    return EcrPrgTecPlainFM::kScreens;
}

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
    if (!message.isEmpty())
        Ui().ShowMessage(message);
    FocusField = field;
    if (OnRefused)
        OnRefused(field);
    return false;
}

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
        if (!f || f->AsString() == it.value())
            continue;
        if (f->DataType() == FieldType::Alpha && !StorableText(it.key(), it.value()))
            return refuse(it.key(), QString());
        try {
            if (row.State() == CursorState::Browse)
                row.Edit();
            f->SetAsString(it.value());
            PrgRecord::Round(row, m_prg, it.key());
        } catch (const std::exception& e) {
            return refuse(it.key(), FieldEntryMessage(labelOf(it.key()), ExceptionMessage(e)));
        }
    }
    m_pending.clear();
    return true;
}

QString PlainRow::labelOf(const QString& field) const
{
    for (const PlainControl& c : m_desc->Controls)
        if (field.compare(QLatin1String(c.Field), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(*c.Label ? c.Label : c.Group ? c.Group : c.Field).trimmed();
    return field;
}

bool PlainRow::FitsRecord(TableCursor& row, tEcrPrg* prg)
{
    for (const PlainControl& c : m_desc->Controls) {
        const QString field = QLatin1String(c.Field);
        if (const std::optional<QString> refused = PrgRecord::Refusal(row, prg, field, labelOf(field)))
            return refuse(field, *refused);
    }
    return true;
}

bool PlainRow::Check(TableCursor& row)
{
    if (!ApplyTexts(row))
        return false;
    if (const FieldBounds* bad = FirstFailedCheck(row, m_desc->Checks))
        return refuse(QLatin1String(bad->Field), FailedCheckMessage(row, *bad));
    return true;
}

// ---- the windows ----

void SilenceControls(QWidget& form)
{
    for (QWidget* w : form.findChildren<QWidget*>())
        w->blockSignals(true);
}

TfrmEcrPrgTecPlainCtrl::TfrmEcrPrgTecPlainCtrl(TableCursor& table, tEcrPrg* prg, const PlainScreenDesc& desc,
                                               QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<PlainCtrlScreen>(table, prg, desc), parent)
{
    m_plain = static_cast<PlainCtrlScreen*>(&Screen());
    setObjectName(QLatin1String(desc.Class).mid(1));
    EcrPrgTecPlainFM::bindPlain(this, m_plain, table);
}

TfrmEcrPrgTecPlainDtl::TfrmEcrPrgTecPlainDtl(TableCursor& table, tEcrPrg* prg, const PlainScreenDesc& desc,
                                             QWidget* parent)
    : TFrmEcrPrgMntCtrlDtl(std::make_unique<PlainDetailScreen>(table, prg, desc), parent)
{
    m_plain = static_cast<PlainDetailScreen*>(&DetailScreen());
    setObjectName(QLatin1String(desc.Class).mid(1));
    EcrPrgTecPlainFM::bindPlain(this, m_plain, table);
}

void RegisterPlainScreens(std::span<const PlainScreenDesc> screens)
{
    for (const PlainScreenDesc& d : screens) {
        const PlainScreenDesc* desc = &d;
        RegisterPrgScreen(QLatin1String(d.Class), [desc](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
            if (desc->Detail)
                return new TfrmEcrPrgTecPlainDtl(t, p, *desc, parent);
            return new TfrmEcrPrgTecPlainCtrl(t, p, *desc, parent);
        });
    }
}

void RegisterTecGenericScreens()
{
    RegisterPlainScreens(EcrPrgTecPlainFM::kScreens);
    using namespace EcrPrgTecPlainFM;
    registerWindow<TfrmEcrPrgTecDateTime>("TfrmEcrPrgTecDateTime");
    registerWindow<TfrmEcrPrgTecHrRange>("TfrmEcrPrgTecHrRange");
    registerWindow<TfrmEcrPrgTecGrpName>("TfrmEcrPrgTecMajorGrp", 10);
    registerWindow<TfrmEcrPrgTecGrpName>("TfrmEcrPrgTecMinorGrp", 30);
    registerWindow<TfrmEcrPrgTecStrComMsg>("TfrmEcrPrgTecStrComMsg");
    registerWindow<TfrmEcrPrgTecTermConct>("TfrmEcrPrgTecTermConct");
    registerWindow<TfrmEcrPrgTecSytemOpt>("TfrmEcrPrgTecSytemOpt");
}

// ==== EcrPrgTecDateTimeFM ====

QStringList DayNames()
{
    return {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
            QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
            QStringLiteral("Saturday")};
}

void DateTimeScreen::Activate()
{
    const TDateTime now = Now();
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(now, h, m, s, ms);
    CompDate = DateTimeToQDate(now);
    CompTime = QTime(h, m, s);
    CompDay = CompDate.dayOfWeek() % 7;

    TableCursor& t = Table();
    auto value = [&t](const char* field) { return t.FieldByName(QLatin1String(field)).AsInteger(); };
    const QDate stored(value("Year"), value("Month"), value("Day"));
    RegDate = stored.isValid() ? stored : CompDate;
    h = value("Hour");
    m = value("Minute");
    s = value("Second");
    RegTime = QTime(h >= 0 && h <= 23 ? h : 0, m >= 0 && m <= 59 ? m : 0, s >= 0 && s <= 59 ? s : 0);
    const int day = value("Day of Week");
    RegDay = day >= 0 && day <= 6 ? day : RegDate.dayOfWeek() % 7;
    Send = value("Computer") != 0 ? 1 : 0;
}

void DateTimeScreen::SetRegDate(const QDate& date)
{
    RegDate = date;
    RegDay = date.dayOfWeek() % 7;
}

void DateTimeScreen::OkClick(int)
{
    TableCursor& t = Table();
    t.Edit();
    auto set = [&t](const char* field, int v) { t.FieldByName(QLatin1String(field)).SetAsInteger(v); };
    set("Era", 0);
    set("Year", RegDate.year());
    set("Month", RegDate.month());
    set("Day", RegDate.day());
    set("Day of Week", RegDay);
    set("Hour", RegTime.hour());
    set("Minute", RegTime.minute());
    set("Second", RegTime.second());
    set("Computer", Send);
    if (!PostPending())
        return;
    ModalResult = mrOk;
    RequestClose();
}

namespace EcrPrgTecDateTimeFM {

// A group of date, time and day list.
QGroupBox* clockGroup(QWidget* parent, const QString& title, QDateEdit*& date, QTimeEdit*& time, QComboBox*& day)
{
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    date = new QDateEdit(box);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy")); // as its label says
    time = new QTimeEdit(box);
    time->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    day = new QComboBox(box);
    day->addItems(DayNames());
    form->addRow(QStringLiteral("Month/Day/Year"), date);
    form->addRow(QStringLiteral("Time"), time);
    form->addRow(QStringLiteral("Day of the Week"), day);
    return box;
}

} // namespace EcrPrgTecDateTimeFM

TfrmEcrPrgTecDateTime::TfrmEcrPrgTecDateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<DateTimeScreen>(table, prg), parent)
{
    m_clock = static_cast<DateTimeScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecDateTime"));
    auto* v = new QVBoxLayout(Body());
    auto* row = new QHBoxLayout;
    row->addWidget(EcrPrgTecDateTimeFM::clockGroup(Body(), QStringLiteral("Register/User Modified Time"), dtpRegDate,
                                                   dtpRegTime, cbxRegDay));
    QGroupBox* pc = EcrPrgTecDateTimeFM::clockGroup(Body(), QStringLiteral("Current Computer Time"), dtpCompDate,
                                                    dtpCompTime, cbxCompDay);
    dtpCompDate->setEnabled(false);
    dtpCompTime->setEnabled(false);
    cbxCompDay->setEnabled(false);
    row->addWidget(pc);
    v->addLayout(row);
    auto* send = new QGroupBox(QStringLiteral("Send To Register"), Body());
    auto* sendRow = new QHBoxLayout(send);
    rbComputer = new QRadioButton(QStringLiteral("Current Computer Time"), send);
    rbRegister = new QRadioButton(QStringLiteral("Register/User Modified Time"), send);
    sendRow->addWidget(rbComputer);
    sendRow->addWidget(rbRegister);
    v->addWidget(send);
    v->addStretch();

    DateTimeScreen* c = m_clock;
    connect(dtpRegDate, &QDateEdit::dateChanged, this, [this, c](const QDate& d) {
        c->SetRegDate(d);
        cbxRegDay->setCurrentIndex(c->RegDay);
    });
    LoadControls = [this, c] {
        const QSignalBlocker block(dtpRegDate);
        dtpRegDate->setDate(c->RegDate);
        dtpRegTime->setTime(c->RegTime);
        cbxRegDay->setCurrentIndex(c->RegDay);
        dtpCompDate->setDate(c->CompDate);
        dtpCompTime->setTime(c->CompTime);
        cbxCompDay->setCurrentIndex(c->CompDay);
        (c->Send ? rbRegister : rbComputer)->setChecked(true);
    };
    SaveControls = [this, c] {
        c->RegDate = dtpRegDate->date();
        c->RegTime = dtpRegTime->time();
        c->RegDay = cbxRegDay->currentIndex();
        c->Send = rbRegister->isChecked() ? 1 : 0;
    };
}

// ==== EcrPrgTecHrRangeFM ====

void HrRangeScreen::Activate()
{
    PrgCtrlScreen::Activate();
    TableCursor& t = Table();
    for (int n = 1; n <= kSlots; ++n) {
        if (!FindNumberedRow(t, n) || !t.FieldByName("Active").AsBoolean())
            continue;
        const TDateTime at = t.FieldByName("Time").AsDateTime();
        const int secs = int(std::llround((at - std::floor(at)) * 86400.0)) % 86400;
        m_slots[n - 1] = {QTime(0, 0).addSecs(secs), true};
    }
}

void HrRangeScreen::SetTime(int n, const QTime& time)
{
    m_slots[n - 1] = {time, true};
}

void HrRangeScreen::SetActive(int n, bool active)
{
    m_slots[n - 1].Active = active;
}

bool HrRangeScreen::ExitSlot(int n)
{
    FocusSlot = 0;
    if (!Active(n))
        return true;
    for (int k = n - 1; k >= 1; --k) {
        if (Time(k) >= Time(n)) {
            Ui().ShowMessage(QStringLiteral("Time must be greater than previous times."));
            FocusSlot = n;
            return false;
        }
    }
    return true;
}

void HrRangeScreen::OkClick(int)
{
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    for (int n = 1; n <= kSlots; ++n) {
        EditNumberedRow(t, n);
        t.FieldByName("Time").SetAsDateTime(Time(n).msecsSinceStartOfDay() / 86400000.0);
        t.FieldByName("Active").SetAsBoolean(Active(n));
        t.Post();
    }
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

TfrmEcrPrgTecHrRange::TfrmEcrPrgTecHrRange(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<HrRangeScreen>(table, prg), parent)
{
    m_ranges = static_cast<HrRangeScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecHrRange"));
    auto* grid = new QGridLayout(Body());
    constexpr int kRows = HrRangeScreen::kSlots / 2;
    for (int n = 1; n <= HrRangeScreen::kSlots; ++n) {
        const int row = (n - 1) % kRows, col = (n - 1) / kRows * 3;
        auto* picker = new QTimeEdit(Body());
        picker->setObjectName(QStringLiteral("DateTimePicker%1").arg(n));
        picker->setDisplayFormat(QStringLiteral("hh:mm"));
        auto* box = new QCheckBox(QStringLiteral("Active"), Body());
        box->setObjectName(QStringLiteral("chkActive%1").arg(n));
        grid->addWidget(new QLabel(QStringLiteral("Time Slot%1").arg(n), Body()), row, col);
        grid->addWidget(picker, row, col + 1);
        grid->addWidget(box, row, col + 2);
        Pickers << picker;
        Actives << box;
        HrRangeScreen* r = m_ranges;
        connect(picker, &QTimeEdit::timeChanged, this, [this, r, n](const QTime& t) {
            r->SetTime(n, t);
            showSlot(n);
        });
        connect(picker, &QTimeEdit::editingFinished, this, [this, r, n] {
            if (m_checking)
                return; // the warning's own message box takes the focus
            m_checking = true;
            if (!r->ExitSlot(n))
                Pickers[n - 1]->setFocus();
            m_checking = false;
        });
        connect(box, &QCheckBox::clicked, this, [this, r, n](bool on) {
            r->SetActive(n, on);
            showSlot(n);
        });
    }
    LoadControls = [this] {
        for (int n = 1; n <= HrRangeScreen::kSlots; ++n)
            showSlot(n);
    };
}

TfrmEcrPrgTecHrRange::~TfrmEcrPrgTecHrRange()
{
    SilenceControls(*this);
}

void TfrmEcrPrgTecHrRange::showSlot(int n)
{
    QTimeEdit* picker = Pickers[n - 1];
    {
        const QSignalBlocker block(picker);
        picker->setTime(m_ranges->Time(n));
    }
    Actives[n - 1]->setChecked(m_ranges->Active(n));
    QPalette pal = picker->palette();
    pal.setColor(QPalette::Base, palette().color(m_ranges->Active(n) ? QPalette::Base : QPalette::Button));
    picker->setPalette(pal);
}

// ==== EcrPrgTecGrpNameFM ====

NumberedTextScreen::NumberedTextScreen(TableCursor& table, tEcrPrg* prg, int rows, const QString& field)
    : PrgCtrlScreen(table, prg), m_field(field)
{
    for (int k = 0; k < rows; ++k)
        Lines << QString();
}

void NumberedTextScreen::Activate()
{
    TableCursor& t = Table();
    for (int k = 1; k <= Rows(); ++k)
        Lines[k - 1] = FindNumberedRow(t, k) ? t.FieldByName(m_field).AsString() : QString();
}

void NumberedTextScreen::OkClick(int)
{
    FocusLine = 0;
    for (int k = 1; k <= Rows(); ++k) {
        if (!StorableText(m_field, Lines[k - 1])) {
            FocusLine = k;
            if (OnRefused)
                OnRefused(k);
            return;
        }
    }
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    for (int k = 1; k <= Rows(); ++k) {
        EditNumberedRow(t, k);
        t.FieldByName(m_field).SetAsString(Stored(Lines[k - 1]));
        t.Post();
    }
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

TfrmEcrPrgTecGrpName::TfrmEcrPrgTecGrpName(TableCursor& table, tEcrPrg* prg, int groups, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<GroupNameScreen>(table, prg, groups), parent)
{
    m_groups = static_cast<GroupNameScreen*>(&Screen());
    setObjectName(groups > 10 ? QStringLiteral("frmEcrPrgTecMinorGrp") : QStringLiteral("frmEcrPrgTecMajorGrp"));
    auto* pnlMinor = new QWidget(Body());
    pnlMinor->setObjectName(QStringLiteral("pnlMinor"));
    auto* grid = new QGridLayout(pnlMinor);
    const int perColumn = 10;
    for (int k = 1; k <= groups; ++k) {
        const int row = (k - 1) % perColumn, col = (k - 1) / perColumn * 2;
        auto* label = new QLabel(QStringLiteral("Group %1").arg(k), pnlMinor);
        label->setObjectName(QStringLiteral("lblMG%1").arg(k));
        auto* edit = new QLineEdit(pnlMinor);
        edit->setObjectName(QStringLiteral("edtMG%1").arg(k));
        edit->setMaxLength(12);
        grid->addWidget(label, row, col);
        grid->addWidget(edit, row, col + 1);
        Edits << edit;
    }
    auto* v = new QVBoxLayout(Body());
    v->addWidget(pnlMinor);
    v->addStretch();
    BindLineEdits(*this, *m_groups, Edits);
}

void BindLineEdits(TFrmEcrPrgMntCtrl& form, NumberedTextScreen& screen, const QList<QLineEdit*>& edits)
{
    NumberedTextScreen* s = &screen;
    form.LoadControls = [s, edits] {
        for (int k = 0; k < s->Rows(); ++k)
            edits[k]->setText(s->Lines[k]);
    };
    s->OnRefused = [edits](int line) { edits[line - 1]->setFocus(); };
    form.SaveControls = [s, edits] {
        for (int k = 0; k < s->Rows(); ++k)
            s->Lines[k] = edits[k]->text();
    };
}

// ==== EcrPrgTecStrComMsgFM ====

TfrmEcrPrgTecStrComMsg::TfrmEcrPrgTecStrComMsg(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<MessageScreen>(table, prg), parent)
{
    m_messages = static_cast<MessageScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecStrComMsg"));
    auto* v = new QVBoxLayout(Body());
    auto* store = new QGroupBox(QStringLiteral("Store Message"), Body());
    auto* commercial = new QGroupBox(QStringLiteral("Commercial Message"), Body());
    auto* storeLines = new QVBoxLayout(store);
    auto* commercialLines = new QVBoxLayout(commercial);
    for (int n = 1; n <= m_messages->Rows(); ++n) {
        QGroupBox* box = n <= 4 ? store : commercial;
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("Edit%1").arg(n));
        edit->setMaxLength(24);
        edit->setFont(QFont(QStringLiteral("Courier New")));
        (n <= 4 ? storeLines : commercialLines)->addWidget(edit);
        Edits << edit;
    }
    v->addWidget(store);
    v->addWidget(commercial);
    v->addStretch();
    BindLineEdits(*this, *m_messages, Edits);
}

// ==== EcrPrgTecTermConctFM ====

QStringList TerminalCaptions()
{
    QStringList out{QStringLiteral("1 (Master)"), QStringLiteral("2 (Backup Master)")};
    for (int n = 3; n <= TermConctScreen::kTerminals; ++n)
        out << (n == 9 ? QStringLiteral("9   (Satellite 7)") : QStringLiteral("%1 (Satellite %2)").arg(n).arg(n - 2));
    return out;
}

void TermConctScreen::Activate()
{
    PrgCtrlScreen::Activate();
    TableCursor& t = Table();
    for (int n = 1; n <= kTerminals; ++n) {
        const bool found = FindNumberedRow(t, n);
        Ticked[n - 1] = found && t.FieldByName("InLine Add").AsInteger() == n;
        RegNum[n - 1] = found ? t.FieldByName("Register No").AsString() : QString();
    }
}

void TermConctScreen::OkClick(int)
{
    FocusTerminal = 0;
    std::array<int, kTerminals> numbers{};
    for (int n = 1; n <= kTerminals; ++n) {
        const QString text = RegNum[n - 1].trimmed();
        bool ok = true;
        numbers[n - 1] = text.isEmpty() ? 0 : text.toInt(&ok);
        // The register holds six unsigned digits: a number below 0 would stop every send of the program.
        const bool inRange = numbers[n - 1] >= 0 && numbers[n - 1] <= kMaxRegisterNumber;
        if (!ok || !inRange) {
            Ui().ShowMessage(!ok ? QStringLiteral("'%1' is not a valid integer value").arg(RegNum[n - 1])
                                 : QStringLiteral("Register Number must be between 0 and 999999"));
            FocusTerminal = n;
            if (OnRefused)
                OnRefused(n);
            return;
        }
    }
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    for (int n = 1; n <= kTerminals; ++n) {
        EditNumberedRow(t, n);
        t.FieldByName("InLine Add").SetAsInteger(Ticked[n - 1] ? n : 0);
        t.FieldByName("Register No").SetAsInteger(numbers[n - 1]);
        t.Post();
    }
    tr.Commit();
    ModalResult = mrOk;
    RequestClose();
}

TfrmEcrPrgTecTermConct::TfrmEcrPrgTecTermConct(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<TermConctScreen>(table, prg), parent)
{
    m_terminals = static_cast<TermConctScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecTermConct"));
    auto* v = new QVBoxLayout(Body());
    auto* group = new QGroupBox(QStringLiteral("In-Line Address and Register Number"), Body());
    auto* grid = new QGridLayout(group);
    const QStringList captions = TerminalCaptions();
    constexpr int kRows = TermConctScreen::kTerminals / 2;
    for (int n = 1; n <= TermConctScreen::kTerminals; ++n) {
        const int row = (n - 1) % kRows, col = (n - 1) / kRows * 2;
        auto* box = new QCheckBox(captions[n - 1], group);
        box->setObjectName(QStringLiteral("chkAddress%1").arg(n));
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("edtRegNum%1").arg(n));
        edit->setMaxLength(6);
        grid->addWidget(box, row, col);
        grid->addWidget(edit, row, col + 1);
        chkAddress << box;
        edtRegNum << edit;
    }
    v->addWidget(group);
    v->addStretch();
    TermConctScreen* s = m_terminals;
    s->OnRefused = [this](int n) { edtRegNum[n - 1]->setFocus(); };
    LoadControls = [this, s] {
        for (int k = 0; k < TermConctScreen::kTerminals; ++k) {
            chkAddress[k]->setChecked(s->Ticked[k]);
            edtRegNum[k]->setText(s->RegNum[k]);
        }
    };
    SaveControls = [this, s] {
        for (int k = 0; k < TermConctScreen::kTerminals; ++k) {
            s->Ticked[k] = chkAddress[k]->isChecked();
            s->RegNum[k] = edtRegNum[k]->text();
        }
    };
}

// ==== EcrPrgTecSystemOptFM ====

QStringList SystemOptScreen::PageNames()
{
    QStringList out;
    for (int p = 0; p < kPages; ++p)
        out << QStringLiteral("System Options %1-%2").arg(3 * p + 1).arg(std::min(3 * p + 3, kSystemOptions));
    return out;
}

void SystemOptScreen::Activate()
{
    const tEcr* model = Prg() ? As<tEcr>(Prg()->Owner()) : nullptr;
    m_texts = SystemOptionTextsOf(model ? model->ModelName() : QString());
    TableCursor& t = Table();
    for (int n = 1; n <= kSystemOptions; ++n) {
        const bool found = FindNumberedRow(t, n);
        for (int b = 1; b <= 8; ++b)
            m_bits[n - 1][b - 1] = found && t.FieldByName(QStringLiteral("Bit%1").arg(b)).AsBoolean();
    }
    m_page = -1;
    ShowPage(0);
}

void SystemOptScreen::ShowPage(int page)
{
    m_page = std::clamp(page, 0, kPages - 1);
}

int SystemOptScreen::OptionInGroup(int group) const
{
    if (m_page < 0)
        return 0;
    const int n = 3 * m_page + group;
    return n <= kSystemOptions ? n : 0;
}

bool SystemOptScreen::Checked(int group, int bit) const
{
    const int n = OptionInGroup(group);
    return n && Bit(n, bit);
}

void SystemOptScreen::SetChecked(int group, int bit, bool on)
{
    if (const int n = OptionInGroup(group))
        m_bits[n - 1][bit - 1] = on;
}

void SystemOptScreen::OkClick(int)
{
    TableCursor& t = Table();
    Transaction tr(t.GetDatabase());
    for (int n = 1; n <= kSystemOptions; ++n) {
        EditNumberedRow(t, n);
        for (int b = 1; b <= 8; ++b)
            t.FieldByName(QStringLiteral("Bit%1").arg(b)).SetAsBoolean(Bit(n, b));
        t.Post();
    }
    tr.Commit();
    RequestClose();
}

TfrmEcrPrgTecSytemOpt::TfrmEcrPrgTecSytemOpt(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<SystemOptScreen>(table, prg), parent)
{
    m_options = static_cast<SystemOptScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTecSytemOpt"));
    auto* row = new QHBoxLayout(Body());
    lstSysOp = new QListWidget(Body());
    lstSysOp->setObjectName(QStringLiteral("lstSysOp"));
    lstSysOp->addItems(SystemOptScreen::PageNames());
    lstSysOp->setFixedWidth(lstSysOp->sizeHintForColumn(0) + 8);
    row->addWidget(lstSysOp);
    pnlSysOp = new QWidget(Body());
    pnlSysOp->setObjectName(QStringLiteral("pnlSysOp"));
    auto* groups = new QVBoxLayout(pnlSysOp);
    QFont bold = font();
    bold.setBold(true);
    for (int g = 0; g < SystemOptScreen::kGroups; ++g) {
        auto* group = new QWidget(pnlSysOp);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(0, 0, 0, 4);
        grid->setVerticalSpacing(1);
        lblSysOp[g] = new QLabel(QStringLiteral("System Option %1").arg(g + 1), group);
        lblSysOp[g]->setObjectName(QStringLiteral("lblSysOp%1").arg(g + 1));
        lblSysOp[g]->setFont(bold);
        grid->addWidget(lblSysOp[g], 0, 0, 1, 2);
        for (int b = 0; b < 8; ++b) {
            auto* bitLabel = new QLabel(QStringLiteral("Bit %1").arg(b + 1), group);
            bitLabel->setObjectName(QStringLiteral("lblBit%1_%2").arg(g + 1).arg(b + 1));
            chkSysOp[g][b] = new QCheckBox(group);
            chkSysOp[g][b]->setObjectName(QStringLiteral("chkSysOp%1_%2").arg(g + 1).arg(b + 1));
            grid->addWidget(bitLabel, b + 1, 0);
            grid->addWidget(chkSysOp[g][b], b + 1, 1);
            SystemOptScreen* s = m_options;
            connect(chkSysOp[g][b], &QCheckBox::clicked, this, [s, g, b](bool on) { s->SetChecked(g + 1, b + 1, on); });
        }
        lblDefault[g] = new QLabel(QStringLiteral("Default Settings"), group);
        lblDefault[g]->setObjectName(QStringLiteral("lblDefault%1").arg(g + 1));
        grid->addWidget(lblDefault[g], 9, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        grpSysOp[g] = group;
        groups->addWidget(group);
    }
    groups->addStretch();
    row->addWidget(pnlSysOp, 1);
    // Wide enough for the longest caption of any model.
    int widest = 0;
    for (const char* m : {"Fs1450", "Ma1450", "Fs1650", "Ma1650"})
        for (const SystemOptionText& t : SystemOptionTextsOf(QLatin1String(m)))
            for (const QString& b : t.Bits)
                widest = std::max(widest, fontMetrics().horizontalAdvance(b));
    pnlSysOp->setMinimumWidth(widest + 100);
    // The button bar stands in a column at the right.
    layout()->removeWidget(PnlCtrl);
    row->addWidget(PnlCtrl);
    if (auto* bar = qobject_cast<QBoxLayout*>(PnlCtrl->layout()))
        bar->setDirection(QBoxLayout::TopToBottom);

    connect(lstSysOp, &QListWidget::currentRowChanged, this, [this](int page) {
        if (page < 0)
            return;
        m_options->ShowPage(page);
        showPage();
    });
    LoadControls = [this] {
        const QSignalBlocker block(lstSysOp);
        lstSysOp->setCurrentRow(m_options->ShownPage());
        showPage();
    };
}

void TfrmEcrPrgTecSytemOpt::showPage()
{
    for (int g = 1; g <= SystemOptScreen::kGroups; ++g) {
        const int n = m_options->OptionInGroup(g);
        grpSysOp[g - 1]->setVisible(n != 0);
        if (!n)
            continue;
        const SystemOptionText& text = m_options->Text(n);
        lblSysOp[g - 1]->setText(text.Title);
        lblDefault[g - 1]->setText(text.Default);
        for (int b = 1; b <= 8; ++b) {
            chkSysOp[g - 1][b - 1]->setText(text.Bits[b - 1]);
            chkSysOp[g - 1][b - 1]->setChecked(m_options->Bit(n, b));
        }
    }
}

void TfrmEcrPrgTecSytemOpt::showEvent(QShowEvent* e)
{
    // Shown again after being minimised: the working copy stays.
    if (e->spontaneous()) {
        QDialog::showEvent(e);
        return;
    }
    TFrmEcrPrgMntCtrl::showEvent(e);
}
