#pragma once
// The printed forms of the MA 1535 reports (the financial and cashier forms
// are in EcrRptTecMa1535FinQR.h):
//
//   TQrEcrRptTecMa1535Dept           "Department", "Dept. (Accumulative)": a
//                                    line per department, the grand total
//   TQrEcrRptTecMa1535Hourly         a line per hour: "12:00 - 12:59" for
//                                    "Hourly Id" 13, the count, "$" and the
//                                    total in general form ("$1234.5")
//   TQrEcrRptTecMa1535InDrawer       a line per media ("CASH ID" for id 1 to
//                                    "CREDIT-5 ID" for 9), the total in drawer
//   TQrEcrRptTecMa1535PLU            "PLU", "PLU (Accumulative)": per PLU a
//                                    main line and the second and third
//                                    prices (landscape); the stock column
//                                    only on "PLU"
//   TQrEcrRptTecMa1535PLUByGroup     the same grouped by "Group", with group
//                                    and report totals ("6.00", "3.25")
//   TQrEcrRptTecMa1535PLUClerkSales  per clerk a heading with the clerk's
//                                    number and name, then the clerk's PLUs
//
// Every line is decided by Zero Skip on its own. An id without a name (an
// hour or media outside its range) prints a blank label.

#include "EcrRptQr.h"

#include <initializer_list>

// A value of the base page header shown by an MA 1535 form: its label's
// component name ("QRLabel1" "Machine ID:", ...), placed anew.
struct Ma1535HeaderValue {
    const char* Label;
    double LabelLeft;
    double TextLeft;
    double Top;
};

// Lays out the base page header: its height, framed; the values listed at
// their places, every other value of the base header disabled; "Date
// Printed:" and "Page:" with their values at the places given.
void PlaceMa1535Header(TQrEcrRpt& form, double height, std::initializer_list<Ma1535HeaderValue> shown,
                       double pageLeft = 168.5, double pageValueLeft = 179.4, double dateTop = 1.6);
// The title from the poll row's "Report Name", centred in the box from left
// to right, in place of the fixed title.
void TitleFromReportName(TQrEcrRpt& form, double left, double right);
// The open table of a program of the report's model (nullptr without it).
std::unique_ptr<TableCursor> OpenMa1535Program(const TQrEcrRpt& form, const char* program);

class TQrEcrRptTecMa1535Dept : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecMa1535Dept(tEcrRpt& owner);
    ReportBand* QRBand1 = nullptr; // the summary
    // The sum of "Total" over the poll's rows, taken at the start of each run.
    double GrandTotal = 0;
};

class TQrEcrRptTecMa1535Hourly : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecMa1535Hourly(tEcrRpt& owner);
};

class TQrEcrRptTecMa1535InDrawer : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecMa1535InDrawer(tEcrRpt& owner);
    ReportBand* QRBand1 = nullptr; // the summary
};

class TQrEcrRptTecMa1535PLU : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecMa1535PLU(tEcrRpt& owner);
    ReportBand* ChildBand2 = nullptr; // the second price
    ReportBand* ChildBand1 = nullptr; // the third price

protected:
    // The main line, the two price lines and their Zero Skip handlers,
    // placed from `shift` (the PLU-by-group form's columns lie further left).
    struct Columns {
        double Stock, StockEnd, Count, CountEnd, PriceLabel, PriceCount, PriceCountEnd;
        bool GroupName;
    };
    void AddLines(const Columns& c);
    // Called with the amounts a printed line adds (stock, quantity, amount).
    virtual void LinePrinted(double /*stock*/, double /*qty*/, double /*amount*/) {}
};

class TQrEcrRptTecMa1535PLUByGroup : public TQrEcrRptTecMa1535PLU {
public:
    explicit TQrEcrRptTecMa1535PLUByGroup(tEcrRpt& owner);
    ReportBand* QRGroup1 = nullptr;
    ReportBand* qrGroupFooter = nullptr;
    ReportBand* qrSummaryBand = nullptr;

protected:
    void LinePrinted(double stock, double qty, double amount) override;

private:
    // Stock and quantity as printed; amounts in ten-thousandths, exact.
    double m_groupStock = 0, m_groupQty = 0, m_stock = 0, m_qty = 0;
    int64_t m_groupAmount = 0, m_amount = 0;
};

class TQrEcrRptTecMa1535PLUClerkSales : public TQrEcrRpt {
public:
    explicit TQrEcrRptTecMa1535PLUClerkSales(tEcrRpt& owner);
    ReportBand* ChildBand1 = nullptr; // the PLU line
    // The model's cashier and PLU program tables (null without them).
    TableCursor* tblCashier = nullptr;
    TableCursor* tblPLU = nullptr;

private:
    std::unique_ptr<TableCursor> m_cashiers, m_plus;
    QVariant m_lastClerk; // the clerk of the last heading
    bool m_first = true;
};

// "$" and the value in general form, exact to four decimals ("$1234.5",
// "$-3.25", "$100").
QString Ma1535Dollars(double value);
// A total with two decimals, no separators and no sign of currency ("6.00").
QString Ma1535Total(double value);

// Adds the MA 1535 forms and option dialog to the report library.
void RegisterMa1535Forms();
