#pragma once
// The 1350's Date and Time screen TfrmEcrPrgTec1350DateTime: the stored
// date and time of the one-row table beside the PC's clock, and which of the
// two goes to the register ("Computer": 0 the PC's clock at sending time, 1
// the row). The controls are the working copy: an impossible stored hour or
// minute shows 0 and a date that is no calendar date shows today, in the
// controls only, so Cancel leaves the row as it was. OK writes the date, the
// hour and minute (seconds dropped) and "Computer".

#include "EcrPrgMntWidgets.h"

#include <QDate>
#include <QTime>

class QDateEdit;
class QRadioButton;
class QTimeEdit;

class Tec1350DateTimeScreen : public PrgCtrlScreen {
public:
    using PrgCtrlScreen::PrgCtrlScreen;
    // FormActivate: the family's clock and the row into the controls.
    void Activate() override;
    void OkClick(int tag = 0) override;

    QDate RegDate;
    QTime RegTime;
    QDate CompDate;
    QTime CompTime;
    int Send = 0; // 0 "Current Computer Time", 1 "Register/User Modified Time"
};

class TfrmEcrPrgTec1350DateTime : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTec1350DateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    Tec1350DateTimeScreen& Clock() const { return *m_clock; }

    QDateEdit* dtpRegDate;
    QTimeEdit* dtpRegTime;
    QDateEdit* dtpCompDate;
    QTimeEdit* dtpCompTime;
    QRadioButton* rbComputer;
    QRadioButton* rbRegister;

private:
    Tec1350DateTimeScreen* m_clock;
};
