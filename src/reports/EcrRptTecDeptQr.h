#pragma once
// The printed department report. Of the rows of a poll it prints four kinds,
// one line each, by "Data Type":
//   0 department line   code (bold), name, "GS", "GS Amount", "GS Count"
//   3 returns           "RTN", "RTN Amount", "RTN Count"
//   7 totals            "Totals", "DP Amount", "DP Count"
//   8 negative totals   "Negative Totals", "Neg DP Amount", "Neg DP Count"
// Every other kind is stored and consolidated but never printed. Zero Skip
// leaves out a line whose amount and count are both null or 0.
//
// The department name comes from the names table tblDesc (the model's
// department program table, see tEcrRptTecDept::NamesProgramClass): the row whose "Dept Code" (or, without that
// field, "Code") equals the line's code as text, letter case ignored; a code
// that is not there, or no names table at all, prints "Undefined".
//
// A returns or totals line draws a frame line above itself and a negative
// totals line none; a department line keeps what the line before it had
// (the first of a run has none). The code and name show on department lines
// only.

#include "EcrRptQr.h"

class TQrEcrRptTecDept : public TQrEcrRpt {
public:
    // The form of a report; for a department report (tEcrRptTecDept) the
    // names table is its model's department program table.
    explicit TQrEcrRptTecDept(tEcrRpt& owner);

    // Once at the start of every run: the code shows, and no frame line yet.
    void QrEcrRptTecDeptBeforePrint();
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);

private:
    QString departmentName();
};
