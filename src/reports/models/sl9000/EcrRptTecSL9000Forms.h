#pragma once
// The printed forms and option dialogs of the SL 9000 reports.
//
// Forms (the page header with "Reg No: " and "Misc Info 3" in place of
// "Totalizer:"; column headings in bold over a line; a line per row; the
// summary band "Totals" with the column sums):
//   TQrEcrRptTecSL9000Hourly    Period, the hour ("12:00 am - 12:59 am" ..
//                               "11:00 pm - 11:59 pm"), Weight, Count, Dollars
//   TQrEcrRptTecSL9000PLU       PLU Number, Name ("Name1" of the scale's PLU
//   TQrEcrRptTecSL9000MarkDown  program of its ROM), Dept Number, Weight,
//   TQrEcrRptTecSL9000Rewrap    Count, Dollars
//   TQrEcrRptTecSL9000Vendor    Vendor Number, Name ("Vendor_Name"), Customer,
//                               Count, Dollars; vendor 99 never prints
// A name not found prints "Undefined". Under Zero Skip a line whose
// weight, count and amount (the vendor's count and amount) are all null or
// 0 is left out. The sums cover every row but vendor 99's, the lines left
// out by Zero Skip included.
//
// Dialogs (both: "Mode" read or reset into option 2, "Z Report Options"
// into option 5, shown in reset mode only):
//   TfmEcrRptOptTecSL9000       the hourly and vendor reports
//   TfmEcrRptOptTecSL9000PLU    the PLU, mark-down and rewrap reports, with
//                               "PLU Range": all PLUs, or From and To (0 to
//                               999999) into option numbers 0 to 2; Accept
//                               refuses a From above To ("Range To must be
//                               greater than Range From") and writes nothing

#include "EcrRptOptTec.h"
#include "EcrRptQr.h"

// What the forms of the SL 9000 share: the page header, the headings, the
// summary band, the Zero Skip test of a line.
class TQrEcrRptTecSL9000 : public TQrEcrRpt {
public:
    TQrEcrRptTecSL9000(tEcrRpt& owner, const QString& title);
    ReportBand* SummaryBand1 = nullptr;

protected:
    // A heading (bold): right-aligned at `at`, or starting there.
    void AddHeading(const char* caption, double at, bool right = true);
    // A value of the row in the detail band, right-aligned at `right`, with its mask.
    void AddValue(const char* name, const char* field, double right, const char* mask = nullptr);
    // The sum of a field in the summary band, with its mask.
    ReportItem& AddTotal(const char* name, const char* field, double right, const char* mask);
};

class TQrEcrRptTecSL9000Hourly : public TQrEcrRptTecSL9000 {
public:
    explicit TQrEcrRptTecSL9000Hourly(tEcrRpt& owner);
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
    // The hour of a period 0 to 23 ("01:00 pm - 01:59 pm"); empty for any other.
    static QString HourCaption(int period);
};

// The PLU, mark-down and rewrap forms: one layout.
class TQrEcrRptTecSL9000PLU : public TQrEcrRptTecSL9000 {
public:
    explicit TQrEcrRptTecSL9000PLU(tEcrRpt& owner, const QString& title = QStringLiteral("PLU Report"));
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
};

class TQrEcrRptTecSL9000Vendor : public TQrEcrRptTecSL9000 {
public:
    explicit TQrEcrRptTecSL9000Vendor(tEcrRpt& owner);
    void DetailBand1BeforePrint(ReportBand& band, bool& printBand);
    // The band the sums count: every row but vendor 99's.
    ReportBand* SumBand = nullptr;
};

class ReportOptionsSl9000 : public ReportOptions {
public:
    explicit ReportOptionsSl9000(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTecSL9000"); }
    void LoadOptions() override;

protected:
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;
};

class ReportOptionsSl9000PLU : public ReportOptionsSl9000 {
public:
    explicit ReportOptionsSl9000PLU(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTecSL9000PLU"); }
    void LoadOptions() override;

protected:
    bool ValidateFields() override;
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;
};

using TfmEcrRptOptTecSL9000 = TfmEcrRptOptOf<ReportOptionsSl9000>;
using TfmEcrRptOptTecSL9000PLU = TfmEcrRptOptOf<ReportOptionsSl9000PLU>;

// Registers the forms and dialogs above by name.
void RegisterSl9000Forms();
