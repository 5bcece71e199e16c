#pragma once
// The printed forms and option dialogs of the 1350 reports.
//
// Forms (each over its report type's table, the poll's page header with
// "Reg. No:"/"Reg No:" and "Misc Info 3", "Polled Register:" and the
// consolidation marker):
//   TQrEcrRptTec1350Financial  73 total lines, Count / Amount / Number of Items
//   TQrEcrRptTec1350Media      11 lines, Count / Amount
//   TQrEcrRptTec1350Clerk      per clerk: its code and name (always printed),
//                              then 16 lines; the name from the 1350 clerk
//                              program ("Undefined" when not found)
//   TQrEcrRptTec1350Dept       a line per department ("1") and group ("2")
//                              row with its name from the department or group
//                              program; rows "0" and "3" never print; the
//                              code-1 rows always print, headed "Department"
//                              or "Group"
//   TQrEcrRptTec1350PLU        a line per PLU with its name, the total line
//   TQrEcrRptTec1350PLUByDept  the PLU lines by linked department, each with
//                              its subtotals (of the lines printed)
//   TQrEcrRptTec1350Hourly     a line per hour
// Under Zero Skip every line is decided by itself: it is left out when all
// the fields it tests are null or 0. Subtotals and totals print with two
// decimals, however many digits they have.
//
// Option dialogs:
//   TfmEcrRptOptTec1350       mode and area by report (the department and
//                             financial reports both modes and areas, the
//                             hourly report both modes, daily only, the
//                             media report read, daily only); Accept clears
//                             the range
//   TfmEcrRptOptTec1350Clerk  mode, area, the clerk (0 to 8): Accept stores
//                             OptNums 1, the clerk, 0
//   TfmEcrRptOptTec1350PLU    mode, area "Daily", all PLUs or a range From
//                             and To (0 to 9999)

#include "EcrRptOptTec.h"
#include "EcrRptQr.h"

class TQrEcrRptTec1350Financial : public TQrEcrRpt {
public:
    explicit TQrEcrRptTec1350Financial(tEcrRpt& owner);
};

class TQrEcrRptTec1350Media : public TQrEcrRpt {
public:
    explicit TQrEcrRptTec1350Media(tEcrRpt& owner);
};

class TQrEcrRptTec1350Clerk : public TQrEcrRpt {
public:
    explicit TQrEcrRptTec1350Clerk(tEcrRpt& owner);
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};

class TQrEcrRptTec1350Dept : public TQrEcrRpt {
public:
    explicit TQrEcrRptTec1350Dept(tEcrRpt& owner);
    // The group program's table (the department program's is tblDesc).
    TableCursor* tblDesc2 = nullptr;
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);

private:
    std::unique_ptr<TableCursor> m_groups;
};

class TQrEcrRptTec1350PLU : public TQrEcrRpt {
public:
    explicit TQrEcrRptTec1350PLU(tEcrRpt& owner);
    ReportBand* SummaryBand1 = nullptr;
    virtual void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};

class TQrEcrRptTec1350PLUByDept : public TQrEcrRptTec1350PLU {
public:
    explicit TQrEcrRptTec1350PLUByDept(tEcrRpt& owner);
    ReportBand* QRGroup1 = nullptr;
    ReportBand* qrDeptFooter = nullptr;
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand) override;
    void qrDeptFooterBeforePrint(ReportBand& band);

private:
    // The department's subtotals of the printed lines, in ten-thousandths.
    int64_t m_subAmount = 0;
    int64_t m_subQty = 0;
};

class TQrEcrRptTec1350Hourly : public TQrEcrRpt {
public:
    explicit TQrEcrRptTec1350Hourly(tEcrRpt& owner);
};

class ReportOptionsTec1350 : public ReportOptions {
public:
    explicit ReportOptionsTec1350(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTec1350"); }
    void LoadOptions() override;

protected:
    void SaveOptions() override;
};

class ReportOptionsTec1350Clerk : public ReportOptions {
public:
    explicit ReportOptionsTec1350Clerk(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTec1350Clerk"); }
    void LoadOptions() override;

protected:
    bool ValidateFields() override;
    void SaveOptions() override;
};

class ReportOptionsTec1350PLU : public ReportOptions {
public:
    explicit ReportOptionsTec1350PLU(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTec1350PLU"); }
    void LoadOptions() override;

protected:
    bool ValidateFields() override;
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;
};

using TfmEcrRptOptTec1350 = TfmEcrRptOptOf<ReportOptionsTec1350>;
using TfmEcrRptOptTec1350Clerk = TfmEcrRptOptOf<ReportOptionsTec1350Clerk>;
using TfmEcrRptOptTec1350PLU = TfmEcrRptOptOf<ReportOptionsTec1350PLU>;

// Registers the forms and dialogs above by name.
void RegisterTec1350Forms();
