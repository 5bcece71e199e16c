#pragma once
// The printed forms of the FS 2600 reports.
//
// Every form has the FS 2600 page header: the common header with the
// register number ("Misc Info 3") in the place of the totalizer, the row
// "Polled Register:" and the two consolidation marks ("CONSOLIDATION" for a
// consolidation of polls, "Consolidated Data" for "AREA 3" and "AREA 4").
//
//   TQrEcrRptTecFs2600Cashier    per cashier its code and names, then 95 lines
//   TQrEcrRptTecFs2600Financial  the poll's row as 96 lines
//   TQrEcrRptTecFs2600Media      the poll's row as 26 lines
//
// A line shows a caption and its count, amount or item quantity (the
// fields' display text). Under Zero Skip each line decides for itself: it
// is left out when the fields it tests, as a rule those it shows (the count
// first), are all null or 0; the financial "CUR1" to "CUR5" test their
// amount only.

#include "EcrRptQr.h"
#include "EcrRptQrLines.h"

#include <span>

// The page header all FS 2600 forms share.
class TQrEcrRptTecFs2600 : public TQrEcrRpt {
protected:
    // The page header with `title` and `regCaption` before the register number.
    TQrEcrRptTecFs2600(tEcrRpt& owner, const char* title, const char* regCaption);
};

class TQrEcrRptTecFs2600Cashier : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600Cashier(tEcrRpt& owner);
};

class TQrEcrRptTecFs2600Financial : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600Financial(tEcrRpt& owner);
};

class TQrEcrRptTecFs2600Media : public TQrEcrRptTecFs2600 {
public:
    explicit TQrEcrRptTecFs2600Media(tEcrRpt& owner);
};

// The lines of the three forms, in print order.
std::span<const TotalLine> Fs2600CashierLines();
std::span<const TotalLine> Fs2600FinancialLines();
std::span<const TotalLine> Fs2600MediaLines();

// The maker of a form by name (RegisterQrForm).
template <class Form> std::unique_ptr<TQrEcrRpt> MakeFs2600Form(tEcrRpt& owner)
{
    return std::make_unique<Form>(owner);
}

// Makes the FS 2600 forms known by name (the report types name them).
void RegisterTecFs2600Forms();
