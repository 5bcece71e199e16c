#pragma once
// The Date/Time screen TfrmEcrPrgTecDateTime: the stored date and time of the
// one-row table beside the PC's clock, and which of the two goes to the
// register ("Computer": 0 the PC's clock at sending time, 1 the row).
//
// The controls are the working copy. An impossible stored time shows 0 and a
// date that is no calendar date shows today, in the controls only, so Cancel
// leaves the row as it was; a family may have such a row reported instead
// (the shown values then stay). OK writes every field its settings name.
//
// A family's clock is the same screen with a DateTimeSpec: whether the row
// holds seconds and the day of the week (with "Era"), where the send choice
// stands, the clock the PC's time is read from, how a stored year reads.

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"

#include <QDate>
#include <QTime>

class QComboBox;
class QDateEdit;
class QRadioButton;
class QTimeEdit;

struct DateTimeSpec {
    bool Seconds = true;   // a "Second" field
    bool DayOfWeek = true; // "Day of Week" and "Era" fields, and the day lists
    bool SendFirst = false; // the send choice above the two clocks
    const char* TimeFormat = "hh:mm:ss";
    // A stored date or time that is none is reported with this text (%1
    // month, %2 day, %3 year, %4 hour, %5 minute, %6 second) and the shown
    // values stay; without it the controls mend it.
    const char* BadStored = nullptr;
    TDateTime (*Clock)() = nullptr;    // the PC's time; else the screen's clock
    int (*Year)(int stored) = nullptr; // the year a stored one stands for; else itself
};

class DateTimeScreen : public PrgCtrlScreen {
public:
    DateTimeScreen(TableCursor& table, tEcrPrg* prg, const DateTimeSpec& spec = {});
    // FormActivate: the PC's clock and the row into the controls; the row stays in browse state.
    void Activate() override;
    // btnOKClick: the controls into the row, then close.
    void OkClick(int tag = 0) override;

    // dtpRegDateChange: the day list follows the date.
    void SetRegDate(const QDate& date);
    const DateTimeSpec& Spec() const { return m_spec; }

    QDate RegDate;
    QTime RegTime;
    int RegDay = 0; // Sunday 0 ... Saturday 6
    QDate CompDate;
    QTime CompTime;
    int CompDay = 0;
    int Send = 0; // 0 "Current Computer Time", 1 "Register/User Modified Time"

private:
    DateTimeSpec m_spec;
};

// "Sunday" ... "Saturday".
QStringList DayNames();

class TfrmEcrPrgTecDateTime : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecDateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    // A family's clock screen over its own behaviour (a DateTimeScreen).
    TfrmEcrPrgTecDateTime(std::unique_ptr<DateTimeScreen> clock, QWidget* parent = nullptr);
    DateTimeScreen& Clock() const { return *m_clock; }

    QDateEdit* dtpRegDate;
    QTimeEdit* dtpRegTime;
    QComboBox* cbxRegDay = nullptr; // none without the day of the week
    QDateEdit* dtpCompDate;
    QTimeEdit* dtpCompTime;
    QComboBox* cbxCompDay = nullptr;
    QRadioButton* rbComputer;
    QRadioButton* rbRegister;

private:
    DateTimeScreen* m_clock;
};
