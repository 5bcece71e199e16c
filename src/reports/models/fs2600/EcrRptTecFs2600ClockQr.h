#pragma once
// The printed forms of the FS 2600 employee clock, customer and day-part
// reports.
//
// The clock tables hold several kinds of row ("Data Type"); every row is
// offered to each line band of the form, and each band shows only its own
// kinds, so a row prints as one line or none.
//
//   TQrEcrRptTecFs2600ClkDaily  0 and 10 the employee line (name from the
//                               employee program, "Undefined" when it has
//                               none), 1 to 3 "Time Slot n", 4 "Clock Out"
//                               (no date or time when the row has no date),
//                               5 "Total Break"/"Total Hours", 6 "Time By
//                               Job Code"
//   TQrEcrRptTecFs2600ClkPrdc,  0 the employee line, 1 a job code line
//   TQrEcrRptTecFs2600ClkWkly
//   TQrEcrRptTecFs2600Customer  a line per customer with its name
//   TQrEcrRptTecFs2600DayPart   a line per hour with its "CodeNumber"
//
// Zero Skip leaves out: employee lines of kind 10 (daily) or 0 (monthly,
// weekly) whose regular and overtime hours are both "0:00 hrs"; daily
// totals whose break total is "0:00 hrs"; customers whose "Counter" is null
// or 0; hours whose "GS Amount" and "GS Count" are both null or 0.

#include "models/fs2600/EcrRptTecFs2600Qr.h"

class TQrEcrRptTecFs2600ClkDaily : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600ClkDaily(tEcrRpt& owner);
};

// The monthly and weekly clock forms.
class TQrEcrRptTecFs2600ClkPeriod : public TQrEcrRptTecFs2600 {
protected:
    TQrEcrRptTecFs2600ClkPeriod(tEcrRpt& owner, const char* title);
};

class TQrEcrRptTecFs2600ClkPrdc : public TQrEcrRptTecFs2600ClkPeriod {
public:
    explicit TQrEcrRptTecFs2600ClkPrdc(tEcrRpt& owner);
};

class TQrEcrRptTecFs2600ClkWkly : public TQrEcrRptTecFs2600ClkPeriod {
public:
    explicit TQrEcrRptTecFs2600ClkWkly(tEcrRpt& owner);
};

class TQrEcrRptTecFs2600Customer : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600Customer(tEcrRpt& owner);
};

class TQrEcrRptTecFs2600DayPart : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600DayPart(tEcrRpt& owner);
};

// Makes the clock, customer and day-part forms known by name.
void RegisterTecFs2600ClockForms();
