#pragma once
// The Date/Time screen TfrmEcrPrgTecDateTime: the stored date and time of the
// one-row table beside the PC's clock, and which of the two goes to the
// register ("Computer": 0 the PC's clock at sending time, 1 the row).
//
// The controls are the working copy: an impossible stored time shows 0 and a
// date that is no calendar date shows today, in the controls only, so Cancel
// leaves the row as it was. OK writes every field.

#include "EcrPrgMntFm.h"
#include "EcrPrgMntWidgets.h"

#include <QDate>
#include <QTime>

class QComboBox;
class QDateEdit;
class QRadioButton;
class QTimeEdit;

class DateTimeScreen : public PrgCtrlScreen {
public:
    using PrgCtrlScreen::PrgCtrlScreen;
    // FormActivate: the PC's clock and the row into the controls; the row stays in browse state.
    void Activate() override;
    // btnOKClick: the controls into the row, then close.
    void OkClick(int tag = 0) override;

    // dtpRegDateChange: the day list follows the date.
    void SetRegDate(const QDate& date);

    QDate RegDate;
    QTime RegTime;
    int RegDay = 0; // Sunday 0 ... Saturday 6
    QDate CompDate;
    QTime CompTime;
    int CompDay = 0;
    int Send = 0; // 0 "Current Computer Time", 1 "Register/User Modified Time"
};

// "Sunday" ... "Saturday".
QStringList DayNames();

class TfrmEcrPrgTecDateTime : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecDateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    DateTimeScreen& Clock() const { return *m_clock; }

    QDateEdit* dtpRegDate;
    QTimeEdit* dtpRegTime;
    QComboBox* cbxRegDay;
    QDateEdit* dtpCompDate;
    QTimeEdit* dtpCompTime;
    QComboBox* cbxCompDay;
    QRadioButton* rbComputer;
    QRadioButton* rbRegister;

private:
    DateTimeScreen* m_clock;
};
