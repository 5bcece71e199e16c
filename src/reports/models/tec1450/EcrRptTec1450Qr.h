#pragma once
// The printed cashier and financial reports of the FS 1450, MA 1450 and MA
// 1650. Each prints a fixed list of total lines (EcrRptQrLines.h), every
// line deciding for itself under Zero Skip; the page header carries the
// polled registers and the consolidation markers ("Consolidated Data" for
// "AREA 3" and "AREA 4", "CONSOLIDATION" for a consolidation made here).
//
//   TQrEcrRptTec1450Cashier    per cashier: the heading line (code and name)
//                              and 88 lines of 5.3 mm; "Reg No.:" shows
//                              "Misc Data 3"
//   TQrEcrRptTecMa1450Cashier  per cashier: the heading, a spacer and 89
//   TQrEcrRptTecMa1650Cashier  lines; "Register #:" shows "Misc Data 3";
//                              they differ in line 80's field only
//   TQrEcrRptTec1450Financ     94 lines, the first ("GT") in the detail band
//   TQrEcrRptTecMa1650Financ   96 lines of 4.2 mm, values right-aligned; each
//                              line's caption is the name of its item number
//                              in the "Financial Report Item" program
//                              (tblDesc) when that name is not empty
//   TQrEcrRptTecMa1450Financ   95 lines laid out as the MA 1650's, fixed
//                              captions, "Chg TL" last

#include "EcrRptQr.h"

class TQrEcrRptTec1450Cashier : public TQrEcrRpt {
public:
    explicit TQrEcrRptTec1450Cashier(tEcrRpt& owner);
};

class TQrEcrRptTecMaCashier : public TQrEcrRpt {
protected:
    // The field stem of line 80, the amount per customer without tax.
    TQrEcrRptTecMaCashier(tEcrRpt& owner, const char* perCustomerStem);
};

class TQrEcrRptTecMa1450Cashier : public TQrEcrRptTecMaCashier {
public:
    explicit TQrEcrRptTecMa1450Cashier(tEcrRpt& owner) : TQrEcrRptTecMaCashier(owner, "NSwoTx/Cus") {}
};

class TQrEcrRptTecMa1650Cashier : public TQrEcrRptTecMaCashier {
public:
    explicit TQrEcrRptTecMa1650Cashier(tEcrRpt& owner) : TQrEcrRptTecMaCashier(owner, "NS wo Tax/Cus") {}
};

class TQrEcrRptTec1450Financ : public TQrEcrRpt {
public:
    explicit TQrEcrRptTec1450Financ(tEcrRpt& owner);
};

class TQrEcrRptTecMa1650Financ : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecMa1650Financ(tEcrRpt& owner);
};

class TQrEcrRptTecMa1450Financ : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecMa1450Financ(tEcrRpt& owner);
};
