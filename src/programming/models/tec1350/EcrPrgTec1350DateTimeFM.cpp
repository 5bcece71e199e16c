// The 1350's Date and Time screen.

#include "EcrPrgTec1350DateTimeFM.h"

#include "EcrPrgTec1350Types.h"
#include "SysUtils.h"
#include "UiServices.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace EcrPrgTec1350DateTimeFM {

QGroupBox* clockGroup(QWidget* parent, const QString& title, QDateEdit*& date, QTimeEdit*& time)
{
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    date = new QDateEdit(box);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    time = new QTimeEdit(box);
    time->setDisplayFormat(QStringLiteral("hh:mm"));
    form->addRow(QStringLiteral("Month/Day/Year"), date);
    form->addRow(QStringLiteral("Time"), time);
    return box;
}

} // namespace EcrPrgTec1350DateTimeFM

void Tec1350DateTimeScreen::Activate()
{
    const TDateTime now = Tec1350::ClockNow();
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(now, h, m, s, ms);
    CompDate = DateTimeToQDate(now);
    CompTime = QTime(h, m);
    TableCursor& t = Table();
    t.CheckBrowseMode();
    const auto value = [&t](const char* field) { return t.FieldByName(QLatin1String(field)).AsInteger(); };
    const QDate stored(value("Year"), value("Month"), value("Day"));
    RegDate = stored.isValid() ? stored : CompDate;
    h = value("Hour");
    m = value("Minute");
    RegTime = QTime(h >= 0 && h <= 23 ? h : 0, m >= 0 && m <= 59 ? m : 0);
    Send = value("Computer") != 0 ? 1 : 0;
}

void Tec1350DateTimeScreen::OkClick(int)
{
    TableCursor& t = Table();
    t.Edit();
    const auto set = [&t](const char* field, int v) { t.FieldByName(QLatin1String(field)).SetAsInteger(v); };
    set("Year", RegDate.year());
    set("Month", RegDate.month());
    set("Day", RegDate.day());
    set("Hour", RegTime.hour());
    set("Minute", RegTime.minute());
    set("Computer", Send);
    t.Post();
    ModalResult = mrOk;
    RequestClose();
}

TfrmEcrPrgTec1350DateTime::TfrmEcrPrgTec1350DateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<Tec1350DateTimeScreen>(table, prg), parent)
{
    using EcrPrgTec1350DateTimeFM::clockGroup;
    m_clock = static_cast<Tec1350DateTimeScreen*>(&Screen());
    setObjectName(QStringLiteral("frmEcrPrgTec1350DateTime"));
    auto* v = new QVBoxLayout(Body());
    auto* send = new QGroupBox(QStringLiteral("Send To Register"), Body());
    send->setObjectName(QStringLiteral("rgSend"));
    auto* sendRow = new QHBoxLayout(send);
    rbComputer = new QRadioButton(QStringLiteral("Current Computer Time"), send);
    rbRegister = new QRadioButton(QStringLiteral("Register/User Modified Time"), send);
    sendRow->addWidget(rbComputer);
    sendRow->addWidget(rbRegister);
    v->addWidget(send);
    auto* row = new QHBoxLayout;
    row->addWidget(clockGroup(Body(), QStringLiteral("Register/User Modified Time"), dtpRegDate, dtpRegTime));
    row->addWidget(clockGroup(Body(), QStringLiteral("Current Computer Time"), dtpCompDate, dtpCompTime));
    dtpCompDate->setEnabled(false);
    dtpCompTime->setEnabled(false);
    v->addLayout(row);
    v->addStretch();

    Tec1350DateTimeScreen* c = m_clock;
    LoadControls = [this, c] {
        dtpRegDate->setDate(c->RegDate);
        dtpRegTime->setTime(c->RegTime);
        dtpCompDate->setDate(c->CompDate);
        dtpCompTime->setTime(c->CompTime);
        (c->Send ? rbRegister : rbComputer)->setChecked(true);
    };
    SaveControls = [this, c] {
        c->RegDate = dtpRegDate->date();
        c->RegTime = dtpRegTime->time();
        c->Send = rbRegister->isChecked() ? 1 : 0;
    };
}
