#pragma once
// The smaller SL 9000 screens and the family's screen registration: the
// scale clock TfrmEcrPrgTecSL9000DateTime ("Date and Time"), the PLU
// counters TfrmEcrPrgTecSL9000NumOfPLU ("Number of PLUs", read-only), and the
// nutrition and vendor detail screens (plain screens: edits bound to the
// fields; a vendor number outside 0 to 39 is refused). The PLU grids, PLU
// detail and sale screens, speed keys, ingredients and print forms have
// units of their own.

#include "EcrPrgMntWidgets.h"
#include "EcrPrgTecDateTimeFM.h"

class QLineEdit;

namespace Sl9000Screens {
// The year of the scale's clock as the screen shows it: above 99 as it is,
// 71 to 99 the 1900s, 0 to 70 the 2000s.
int FullYear(int stored);
} // namespace Sl9000Screens

// The scale's clock: the generic clock screen (EcrPrgTecDateTimeFM.h) with
// seconds and a 12-hour time, the year as FullYear reads it; a stored value
// that is no date or time is reported and the shown values stay.
const DateTimeSpec& Sl9000ClockSpec();

class Sl9000DateTimeScreen : public DateTimeScreen {
public:
    Sl9000DateTimeScreen(TableCursor& table, tEcrPrg* prg) : DateTimeScreen(table, prg, Sl9000ClockSpec()) {}
};

// Its Print previews the clock's report.
class TfrmEcrPrgTecSL9000DateTime : public TfrmEcrPrgTecDateTime {
public:
    TfrmEcrPrgTecSL9000DateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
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
