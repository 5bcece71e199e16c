#pragma once
// The smaller SL 9000 screens and the family's screen registration: the
// scale clock TfrmEcrPrgTecSL9000DateTime ("Date and Time"), the PLU
// counters TfrmEcrPrgTecSL9000NumOfPLU ("Number of PLUs", read-only), and the
// nutrition and vendor detail screens (plain screens: edits bound to the
// fields; a vendor number outside 0 to 39 is refused). The PLU grids, PLU
// detail and sale screens, speed keys, ingredients and print forms have
// units of their own.

#include "EcrPrgMntWidgets.h"

#include <QDate>
#include <QTime>

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

namespace Sl9000Screens {
// The year of the scale's clock as the screen shows it: above 99 as it is,
// 71 to 99 the 1900s, 0 to 70 the 2000s.
int FullYear(int stored);
} // namespace Sl9000Screens

class Sl9000DateTimeScreen : public PrgCtrlScreen {
public:
    using PrgCtrlScreen::PrgCtrlScreen;
    // FormActivate (the base activation is not run): the computer's clock,
    // the row's date and time (a stored value that is no date or time is
    // reported and the shown values stay), the send choice.
    void Activate() override;
    // btnOKClick: the shown date and time and the choice into the row.
    void OkClick(int tag = 0) override;

    QDateTime Computer;        // dtpCompDate, dtpCompTime
    QDate RegDate;             // dtpRegDate
    QTime RegTime;             // dtpRegTime
    int Send = 0;              // rgSend: 0 the computer's clock, 1 the row's
};

class TfrmEcrPrgTecSL9000DateTime : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TfrmEcrPrgTecSL9000DateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    Sl9000DateTimeScreen& Clock() const { return *m_clock; }
    QDateEdit* dtpRegDate;
    QTimeEdit* dtpRegTime;
    QDateEdit* dtpCompDate;
    QTimeEdit* dtpCompTime;
    QRadioButton* rbComputer;
    QRadioButton* rbRegister;

private:
    Sl9000DateTimeScreen* m_clock;
};

// The counters: shown, never edited (the program is receive-only).
class TfrmEcrPrgTecSL9000NumOfPLU : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TfrmEcrPrgTecSL9000NumOfPLU(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    QLineEdit* edtUsed;
    QLineEdit* edtAvail;
};

// Shows a one-row report of a screen's table in the print preview
// ("You have no printers installed." without a printer).
void PreviewSl9000Report(QWidget* parent, TableCursor& table,
                         const std::function<std::unique_ptr<class Report>(class ReportDataSource*)>& make);

// Registers the family's screens (grids, detail screens, speed keys, clock,
// counters, ingredients, nutrition, vendors, sale list) and its print forms.
void RegisterSl9000Screens();
