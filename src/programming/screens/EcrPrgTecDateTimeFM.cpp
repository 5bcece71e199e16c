// The date and time screen TfrmEcrPrgTecDateTime (EcrPrgTecDateTimeFM.h).

#include "EcrPrgTecDateTimeFM.h"

#include "SysUtils.h"
#include "UiServices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// Sunday comes first so that the list index equals QDate::dayOfWeek() % 7 (Sunday 7 % 7 = 0,
// Monday 1). RegDay and CompDay use the same numbering.
QStringList DayNames()
{
    return {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
            QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
            QStringLiteral("Saturday")};
}

DateTimeScreen::DateTimeScreen(TableCursor& table, tEcrPrg* prg, const DateTimeSpec& spec)
    : PrgCtrlScreen(table, prg), m_spec(spec)
{
}

void DateTimeScreen::Activate()
{
    // Clock, when the spec provides one, replaces the system clock.
    const TDateTime now = m_spec.Clock ? m_spec.Clock() : Now();
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(now, h, m, s, ms);
    CompDate = DateTimeToQDate(now);
    // Without seconds in the spec, the computer time is truncated to the minute (for example
    // 14:07:33 becomes 14:07:00).
    CompTime = QTime(h, m, m_spec.Seconds ? s : 0);
    CompDay = CompDate.dayOfWeek() % 7;

    TableCursor& t = Table();
    // With BadStored set, an inactive or empty table leaves RegDate and RegTime as they were. Send
    // also keeps its value.
    if (m_spec.BadStored && (!t.Active() || t.IsEmpty()))
        return;
    t.CheckBrowseMode();
    auto value = [&t](const char* field) { return t.FieldByName(QLatin1String(field)).AsInteger(); };
    // Any nonzero "Computer" value counts as 1, sending the row's date and time.
    Send = value("Computer") != 0 ? 1 : 0;
    // Year lets a family map its stored year to a calendar year before the date is built.
    const int year = m_spec.Year ? m_spec.Year(value("Year")) : value("Year");
    const QDate stored(year, value("Month"), value("Day"));
    h = value("Hour");
    m = value("Minute");
    s = m_spec.Seconds ? value("Second") : 0;
    if (m_spec.BadStored) {
        const QTime time(h, m, s);
        // The stored values are reported unchanged, with minute and second padded to two digits:
        // month 2, day 30, year 2024 at 13:05:00 reads "2", "30", "2024", "13", "05", "00".
        // Returning here leaves the previous RegDate and RegTime on screen.
        if (!stored.isValid() || !time.isValid()) {
            Ui().ShowMessage(QString::fromLatin1(m_spec.BadStored)
                                 .arg(value("Month"))
                                 .arg(value("Day"))
                                 .arg(value("Year"))
                                 .arg(h)
                                 .arg(m, 2, 10, QLatin1Char('0'))
                                 .arg(s, 2, 10, QLatin1Char('0')));
            return;
        }
        RegDate = stored;
        RegTime = time;
    } else {
        // An impossible date falls back to today's computer date. Each time part out of range
        // falls to 0 on its own: hour 25, minute 30 becomes 00:30. Only the working copy changes;
        // the row does not.
        RegDate = stored.isValid() ? stored : CompDate;
        RegTime = QTime(h >= 0 && h <= 23 ? h : 0, m >= 0 && m <= 59 ? m : 0, s >= 0 && s <= 59 ? s : 0);
    }
    const int day = m_spec.DayOfWeek ? value("Day of Week") : -1;
    // A stored day of the week from 0 to 6 is kept even if it disagrees with the date; anything
    // else, including a spec without the field, is derived from RegDate.
    RegDay = day >= 0 && day <= 6 ? day : RegDate.dayOfWeek() % 7;
}

void DateTimeScreen::SetRegDate(const QDate& date)
{
    RegDate = date;
    // The day of the week follows the newly chosen date, replacing whatever day was stored or
    // picked before.
    RegDay = date.dayOfWeek() % 7;
}

void DateTimeScreen::OkClick(int)
{
    // An invalid date or time can remain, for example when a BadStored report returned early, so
    // the row is not touched until both are valid.
    if (!RegDate.isValid() || !RegTime.isValid()) {
        Ui().ShowMessage(QStringLiteral("Please choose a date and a time."));
        return;
    }
    TableCursor& t = Table();
    // If Guarded or PostPending reports failure, the screen stays open so the user can correct the
    // values.
    const bool ok = Guarded([&] {
        t.Edit();
        auto set = [&t](const char* field, int v) { t.FieldByName(QLatin1String(field)).SetAsInteger(v); };
        // "Era" is written as 0 only by specs that also hold "Day of Week".
        if (m_spec.DayOfWeek)
            set("Era", 0);
        set("Year", RegDate.year());
        set("Month", RegDate.month());
        set("Day", RegDate.day());
        if (m_spec.DayOfWeek)
            set("Day of Week", RegDay);
        set("Hour", RegTime.hour());
        set("Minute", RegTime.minute());
        if (m_spec.Seconds)
            set("Second", RegTime.second());
        set("Computer", Send);
    });
    if (!ok || !PostPending())
        return;
    ModalResult = mrOk;
    RequestClose();
}

namespace EcrPrgTecDateTimeFM {

// A group of date, time and (with the day of the week) day list.
QGroupBox* clockGroup(QWidget* parent, const QString& title, const DateTimeSpec& spec, QDateEdit*& date,
                      QTimeEdit*& time, QComboBox*& day)
{
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    date = new QDateEdit(box);
    date->setCalendarPopup(true);
    // The display format matches the "Month/Day/Year" label beside it.
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy")); // as its label says
    time = new QTimeEdit(box);
    time->setDisplayFormat(QLatin1String(spec.TimeFormat));
    form->addRow(QStringLiteral("Month/Day/Year"), date);
    form->addRow(QStringLiteral("Time"), time);
    // day is assigned only here. Without the day of the week, the caller's pointer keeps its
    // nullptr initializer, and later code tests for that.
    if (spec.DayOfWeek) {
        day = new QComboBox(box);
        day->addItems(DayNames());
        form->addRow(QStringLiteral("Day of the Week"), day);
    }
    return box;
}

} // namespace EcrPrgTecDateTimeFM

// Delegates to the other constructor with the default DateTimeSpec: seconds, day of the week, and
// the send choice below the clocks.
TfrmEcrPrgTecDateTime::TfrmEcrPrgTecDateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TfrmEcrPrgTecDateTime(std::make_unique<DateTimeScreen>(table, prg), parent)
{
}

TfrmEcrPrgTecDateTime::TfrmEcrPrgTecDateTime(std::unique_ptr<DateTimeScreen> clock, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::move(clock), parent)
{
    using EcrPrgTecDateTimeFM::clockGroup;
    // The base owns the screen, so this cast recovers the DateTimeScreen passed in.
    m_clock = static_cast<DateTimeScreen*>(&Screen());
    const DateTimeSpec& spec = m_clock->Spec();
    setObjectName(QStringLiteral("frmEcrPrgTecDateTime"));
    auto* v = new QVBoxLayout(Body());
    auto* row = new QHBoxLayout;
    row->addWidget(clockGroup(Body(), QStringLiteral("Register/User Modified Time"), spec, dtpRegDate, dtpRegTime,
                              cbxRegDay));
    row->addWidget(clockGroup(Body(), QStringLiteral("Current Computer Time"), spec, dtpCompDate, dtpCompTime,
                              cbxCompDay));
    dtpRegDate->setObjectName(QStringLiteral("dtpRegDate"));
    dtpRegTime->setObjectName(QStringLiteral("dtpRegTime"));
    // The computer clock group is display only. Its day list, when present, is disabled too.
    dtpCompDate->setEnabled(false);
    dtpCompTime->setEnabled(false);
    if (cbxCompDay)
        cbxCompDay->setEnabled(false);
    auto* send = new QGroupBox(QStringLiteral("Send To Register"), Body());
    send->setObjectName(QStringLiteral("rgSend"));
    auto* sendRow = new QHBoxLayout(send);
    rbComputer = new QRadioButton(QStringLiteral("Current Computer Time"), send);
    rbRegister = new QRadioButton(QStringLiteral("Register/User Modified Time"), send);
    sendRow->addWidget(rbComputer);
    sendRow->addWidget(rbRegister);
    // SendFirst only decides whether the send group goes above or below the two clocks.
    if (spec.SendFirst)
        v->addWidget(send);
    v->addLayout(row);
    if (!spec.SendFirst)
        v->addWidget(send);
    v->addStretch();

    DateTimeScreen* c = m_clock;
    // Editing the date moves the register's day list to match, through SetRegDate.
    connect(dtpRegDate, &QDateEdit::dateChanged, this, [this, c](const QDate& d) {
        c->SetRegDate(d);
        if (cbxRegDay)
            cbxRegDay->setCurrentIndex(c->RegDay);
    });
    LoadControls = [this, c] {
        // Blocking dateChanged keeps the loaded date from calling SetRegDate, which would replace
        // a stored day of the week with the one derived from the date.
        const QSignalBlocker block(dtpRegDate);
        // An invalid RegDate or RegTime is not loaded, so the control keeps what it already shows.
        if (c->RegDate.isValid())
            dtpRegDate->setDate(c->RegDate);
        if (c->RegTime.isValid())
            dtpRegTime->setTime(c->RegTime);
        dtpCompDate->setDate(c->CompDate);
        dtpCompTime->setTime(c->CompTime);
        // cbxRegDay and cbxCompDay are built together from the same spec, so both exist or neither
        // does.
        if (cbxRegDay) {
            cbxRegDay->setCurrentIndex(c->RegDay);
            cbxCompDay->setCurrentIndex(c->CompDay);
        }
        (c->Send ? rbRegister : rbComputer)->setChecked(true);
    };
    SaveControls = [this, c] {
        c->RegDate = dtpRegDate->date();
        c->RegTime = dtpRegTime->time();
        if (cbxRegDay)
            c->RegDay = cbxRegDay->currentIndex();
        c->Send = rbRegister->isChecked() ? 1 : 0;
    };
}
