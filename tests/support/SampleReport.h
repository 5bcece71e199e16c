/*
 * Builds the whole sample report in its constructor: Rows holds the item lines, Poll holds the
 * single row that feeds the page header, and Rpt is given its title, print time and bands. Rpt
 * keeps pointers to Rows and Poll and a detail callback bound to this object, so the object must
 * outlive any use of the report.
 */
#pragma once
// A report of the shape the printed forms have: a framed page header with the
// poll row's values, a column header, department groups with subtotals, one
// line per row with a zero-line rule, a summary with totals and a page
// footer. Used by the report engine's tests and benchmark.

#include "ReportData.h"
#include "ReportEngine.h"
#include "SysUtils.h"

#include <tuple>

struct SampleReport {
    MemoryDataSource Rows;
    MemoryDataSource Poll; // the one header row
    Report Rpt;
    // Read each time a detail line is about to print, so setting it after construction still
    // changes which lines appear.
    bool ZeroSkip = false;

    // `lines` rows, ten to a department; every seventh row has no sales.
    explicit SampleReport(int lines)
    {
        Rows.AddField("Dept", ReportFieldKind::Integer);
        Rows.AddField("Code", ReportFieldKind::Integer);
        Rows.AddField("Name", ReportFieldKind::String);
        Rows.AddField("GS Count", ReportFieldKind::Number);
        Rows.AddField("GS Amount", ReportFieldKind::Money);
        // Row i goes to department i/10+1 with code 1000+i. For example, i=3 gives Dept 1, Code
        // 1003, Count 4 and Amount 5.00, and i=6 (6%7==6) gives Count 0 and a null Amount.
        for (int i = 0; i < lines; ++i) {
            const bool empty = i % 7 == 6;
            Rows.AppendRow({i / 10 + 1, 1000 + i, QStringLiteral("ITEM %1").arg(i + 1),
                            empty ? QVariant(0) : QVariant(i % 5 + 1),
                            empty ? QVariant() : QVariant((i % 5 + 1) * 1.25)});
        }
        Poll.AddField("Machine Id");
        Poll.AddField("Store Number", ReportFieldKind::Integer);
        Poll.AddField("Poll Date", ReportFieldKind::DateTime);
        Poll.AppendRow({QStringLiteral("REG-01"), 12, QDateTime(QDate(2024, 3, 5), QTime(18, 30))});
        // Moves Poll to its one row before the header fields bound to it are read.
        Poll.First();

        Rpt.SetTitle(QStringLiteral("Sample Report"));
        Rpt.SetDataSource(&Rows);
        // A fixed print time keeps the printed date the same from run to run.
        Rpt.SetPrintTime(EncodeDate(2024, 3, 6) + EncodeTime(9, 15, 0, 0));

        ReportBand* head = Rpt.AddBand(BandKind::PageHeader, "TitleBand1", 21.0);
        head->SetFrame(FrameAll);
        head->AddSystem("QRSysData1", SystemData::ReportTitle, 0, 1.1).CenterOnBand().SetFontSize(18);
        head->AddLabel("QRLabel10", "Date Printed:", 4.2, 1.6);
        head->AddSystem("QRSysData2", SystemData::DateTime, 25.4, 1.6);
        head->AddLabel("QRLabel12", "Page:", 168.5, 1.6);
        head->AddSystem("QRSysData4", SystemData::PageNumber, 179.4, 1.6);
        head->AddLabel("QRLabel1", "Machine ID:", 4.2, 10.1);
        head->AddField("QRDBText3", "Machine Id", 33.9, 10.1).SetDataSource(&Poll);
        head->AddLabel("QRLabel2", "Store Number:", 4.2, 15.3);
        head->AddField("QRDBText1", "Store Number", 33.9, 15.3).SetDataSource(&Poll);
        head->AddLabel("QRLabel3", "Polled Date:", 74.1, 10.1);
        head->AddField("QRDBText6", "Poll Date", 95.8, 10.1).SetDataSource(&Poll);

        ReportBand* cols = Rpt.AddBand(BandKind::ColumnHeader, "ColumnHeaderBand1", 7.1);
        cols->SetFrame(FrameAll);
        // A right edge of 0 leaves the label left-aligned at x 30, which lines Name up with the
        // detail band's name field. The other labels end at the same right edges as their detail
        // columns.
        for (auto [name, caption, right] : {std::tuple{"lblCode", "Code", 20.0}, std::tuple{"lblName", "Name", 0.0},
                                            std::tuple{"lblCount", "Count", 124.4},
                                            std::tuple{"lblAmount", "Amount", 168.5}}) {
            ReportItem& it = cols->AddLabel(name, caption, 30, 1.5).SetBold().SetUnderline();
            if (right > 0)
                it.RightAt(right);
        }

        // Rows are appended in ascending Dept order, so each department forms one unbroken run of
        // ten rows. The last run may be shorter.
        ReportGroup& dept = Rpt.AddGroup("qrDeptGroup", 6.3, "Dept");
        dept.Header->SetFrame(FrameBottom);
        dept.Header->AddLabel("lblDept", "Dept:", 3.7, 1.0).SetBold();
        dept.Header->AddField("qrtDept", "Dept", 19.1, 1.0);
        ReportBand* foot = Rpt.AddGroupFooter(dept, "qrDeptFooter", 6.1);
        foot->SetFrame(FrameTop);
        // The subtotals end at the same right edges as the Count and Amount columns, 124.4 and
        // 168.5.
        foot->AddSum("qlblSubQty", "GS Count", 0, 1.0).RightAt(124.4);
        foot->AddSum("qlblSubAmt", "GS Amount", 0, 1.0).RightAt(168.5).SetMask("$###,###,###.00");

        ReportBand* detail = Rpt.AddBand(BandKind::Detail, "DetailBand1", 5.0);
        detail->AddField("qrtCode", "Code", 0, 0.5).RightAt(20.0);
        detail->AddField("qrtName", "Name", 30.0, 0.5);
        detail->AddField("qrtCount", "GS Count", 0, 0.5).RightAt(124.4);
        detail->AddField("qrtAmount", "GS Amount", 0, 0.5).RightAt(168.5);
        // A line is hidden only when ZeroSkip is set and both its count and amount are null or
        // zero. Row i=6 (count 0, null amount) is hidden, while any row with a count of 1 or more
        // prints.
        detail->BeforePrint = [this](ReportBand&, bool& print) {
            print = !(ZeroSkip && FieldIsNullOrZero(Rows.FieldValue("GS Count")) &&
                      FieldIsNullOrZero(Rows.FieldValue("GS Amount")));
        };

        ReportBand* sum = Rpt.AddBand(BandKind::Summary, "SummaryBand1", 6.9);
        sum->SetFrame(FrameTop);
        sum->AddLabel("lblTotal", "Total", 4.2, 1.0).SetBold();
        sum->AddSum("qrSumCount", "GS Count", 0, 1.0).RightAt(124.4);
        // The grand totals use the same right edges and money mask as the department subtotals.
        sum->AddSum("qrSumAmount", "GS Amount", 0, 1.0).RightAt(168.5).SetMask("$###,###,###.00");

        ReportBand* pf = Rpt.AddBand(BandKind::PageFooter, "PageFooterBand1", 6.0);
        // The page number is centred on the footer band and starts with the caption "Page ".
        pf->AddSystem("qrPageFoot", SystemData::PageNumber, 0, 1.0).SetCaption("Page ").CenterOnBand();
    }
};
