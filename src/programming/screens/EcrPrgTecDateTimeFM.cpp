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
