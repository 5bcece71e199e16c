#pragma once
// The 1350's Date and Time screen TfrmEcrPrgTec1350DateTime: the generic
// clock screen (EcrPrgTecDateTimeFM.h) over a row without seconds or day of
// the week, the send choice above the clocks and the PC's time from the
// family's clock. An impossible stored hour or minute shows 0 and a date
// that is no calendar date shows today, in the controls only.

#include "EcrPrgTecDateTimeFM.h"

const DateTimeSpec& Tec1350ClockSpec();

class Tec1350DateTimeScreen : public DateTimeScreen {
public:
    Tec1350DateTimeScreen(TableCursor& table, tEcrPrg* prg) : DateTimeScreen(table, prg, Tec1350ClockSpec()) {}
};

class TfrmEcrPrgTec1350DateTime : public TfrmEcrPrgTecDateTime {
public:
    TfrmEcrPrgTec1350DateTime(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
};
