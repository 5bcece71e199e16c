/*
 * Drives the report engine end to end. Each test builds a Report from bands and items over a
 * MemoryDataSource, calls Layout to get a ReportDocument of pages of placed bands, and checks band
 * order, positions, texts and totals, often through the document's Dump or PlainText. Layout walks
 * the rows, placing page headers and footers, group headers and footers when a key changes, and
 * the summary at the end, and starts a new page when the next band would pass the body's bottom.
 * Band and report hooks run during layout and can change items, heights, frames or whether a band
 * prints.
 */
#include "ReportEngine.h"
#include "SampleReport.h"

#include <gtest/gtest.h>

namespace {

// Bands of one page by name, in print order.
QStringList bandNames(const ReportPage& page)
{
    QStringList out;
    for (const PageBand& b : page.Bands)
        out << b.Name;
    return out;
}

// Returns a pointer into page.Bands, valid only while that page lives, or nullptr when no band has
// the name.
const PageBand* findBand(const ReportPage& page, const QString& name)
{
    for (const PageBand& b : page.Bands)
        if (b.Name == name)
            return &b;
    return nullptr;
}

// A numbered list: page header 20 mm, title 15 mm (first page only), column
// header 10 mm, lines of 5 mm, page footer 10 mm, on Letter with 10 mm margins.
struct ListReport {
    // Rows is declared before Rpt, so it exists when SetDataSource takes its address and outlives
    // the report.
    MemoryDataSource Rows{{"N"}};
    Report Rpt;
    explicit ListReport(int n)
    {
        for (int i = 1; i <= n; ++i)
            Rows.AppendRow({i});
        Rpt.SetDataSource(&Rows);
        ReportBand* ph = Rpt.AddBand(BandKind::PageHeader, "Header", 20);
        ph->AddLabel("", "Page:", 150, 2);
        // This system item is Texts[1] of the header, which the test reads as the page number on
        // each page.
        ph->AddSystem("", SystemData::PageNumber, 170, 2);
        Rpt.AddBand(BandKind::Title, "Title", 15)->AddLabel("", "List", 0, 2).CenterOnBand();
        Rpt.AddBand(BandKind::ColumnHeader, "Columns", 10)->AddLabel("", "No.", 5, 2);
        Rpt.AddBand(BandKind::Detail, "Line", 5)->AddField("", "N", 0, 0).RightAt(20);
        // The footer's only item prints "Page " plus the number, so its Texts[0] reads "Page 2" on
        // page 2.
        Rpt.AddBand(BandKind::PageFooter, "Footer", 10)->AddSystem("", SystemData::PageNumber, 0, 2).SetCaption("Page ");
    }
};

TEST(ReportLayout, LongReportBreaksIntoPagesWithHeadersRepeated)
{
    ListReport list(100);
    const ReportDocument doc = list.Rpt.Layout();
    // Body ends at 279.4 - 10 - 10 (footer) = 259.4 mm. Page 1 starts its lines at
    // 10 + 20 + 15 + 10 = 55 mm: 40 lines; later pages at 40 mm: 43 lines.
    ASSERT_EQ(doc.PageCount(), 3);
    // 40 + 43 + 17 = 100 rows; the third page takes the remaining 17.
    const int expectLines[] = {40, 43, 17};
    int next = 1;
    for (int p = 0; p < 3; ++p) {
        const ReportPage& page = doc.Pages[size_t(p)];
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(page.Number, p + 1);
        QStringList names = bandNames(page);
        const QStringList head = p == 0 ? QStringList{"Header", "Title", "Columns"} : QStringList{"Header", "Columns"};
        EXPECT_EQ(names.mid(0, head.size()), head);
        EXPECT_EQ(names.last(), "Footer");
        EXPECT_EQ(names.count("Line"), expectLines[p]);
        EXPECT_EQ(page.Bands[0].Texts[1].Text, QString::number(p + 1));
        EXPECT_EQ(page.Bands.back().Texts[0].Text, QStringLiteral("Page %1").arg(p + 1));
        // The footer sits at the body's bottom, 259.4 mm, on every page, not directly after the
        // last line.
        EXPECT_DOUBLE_EQ(page.Bands.back().Rect.top(), 259.4);
        const PageBand* first = findBand(page, "Line");
        ASSERT_TRUE(first);
        EXPECT_DOUBLE_EQ(first->Rect.top(), p == 0 ? 55.0 : 40.0);
        EXPECT_EQ(first->Texts[0].Text, QString::number(next)); // no line lost or repeated
        next += expectLines[p];
        for (const PageBand& b : page.Bands) {
            if (b.Name == "Line") {
                // The 1e-9 allows for rounding when 5 mm heights are added in floating point.
                EXPECT_LE(b.Rect.bottom(), 259.4 + 1e-9);
            }
        }
    }
}

TEST(ReportLayout, FirstPageHeaderAndLastPageFooterOptions)
{
    ListReport list(60);
    // With the first-page header off, page 1 begins with the title at the 10 mm top margin. With
    // the last-page footer off, page 2 ends on a detail line.
    list.Rpt.SetFirstPageHeader(false);
    list.Rpt.SetLastPageFooter(false);
    const ReportDocument doc = list.Rpt.Layout();
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(bandNames(doc.Pages[0]).mid(0, 2), (QStringList{"Title", "Columns"}));
    EXPECT_DOUBLE_EQ(doc.Pages[0].Bands[0].Rect.top(), 10.0);
    EXPECT_EQ(bandNames(doc.Pages[0]).last(), "Footer");
    EXPECT_EQ(bandNames(doc.Pages[1]).mid(0, 2), (QStringList{"Header", "Columns"}));
    EXPECT_EQ(bandNames(doc.Pages[1]).last(), "Line");
}

TEST(ReportLayout, BandTallerThanAPageGetsAPageOfItsOwn)
{
    ListReport list(3);
    // A 300 mm detail band cannot fit a Letter page, yet each of the three rows still gets one
    // page of its own.
    list.Rpt.Band(BandKind::Detail)->SetHeight(300);
    const ReportDocument doc = list.Rpt.Layout();
    ASSERT_EQ(doc.PageCount(), 3);
    for (const ReportPage& page : doc.Pages)
        EXPECT_EQ(bandNames(page).count("Line"), 1);
}

TEST(ReportLayout, EmptyDataPrintsNothingUnlessAsked)
{
    SampleReport s(0);
    // With no rows, Layout gives zero pages unless print-if-empty is set. It then gives one page
    // holding only the four bands listed, with no group or detail bands.
    EXPECT_EQ(s.Rpt.Layout().PageCount(), 0);
    s.Rpt.SetPrintIfEmpty(true);
    const ReportDocument doc = s.Rpt.Layout();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(bandNames(doc.Pages[0]),
              (QStringList{"TitleBand1", "ColumnHeaderBand1", "SummaryBand1", "PageFooterBand1"}));
    // Texts[2] is the summary's amount total, which is "$.00" when no row was summed.
    EXPECT_EQ(findBand(doc.Pages[0], "SummaryBand1")->Texts[2].Text, "$.00");
}

TEST(ReportLayout, NestedGroupsBreakAndSumPerGroup)
{
    MemoryDataSource rows({"Store", "Dept", "Amt"});
    // The rows are sorted by store, then dept. Store 2 begins with dept 2, the same dept value as
    // the last store-1 row.
    for (auto [store, dept, amt] : {std::tuple{1, 1, 1.0}, {1, 1, 2.0}, {1, 2, 3.0}, {2, 2, 4.0}, {2, 2, 5.0}})
        rows.AppendRow({store, dept, amt});
    Report r;
    r.SetDataSource(&rows);
    // Groups are added outer first, and a group key is either a field name or a function of the
    // data source.
    ReportGroup& store = r.AddGroup("StoreHead", 6, "Store");
    store.Header->AddLabel("", "Store", 0, 0);
    store.Header->AddField("", "Store", 20, 0);
    ReportBand* storeFoot = r.AddGroupFooter(store, "StoreFoot", 6);
    storeFoot->AddField("", "Store", 0, 0); // the group's own value, not the next row's
    storeFoot->AddSum("", "Amt", 20, 0).SetMask("0.00");
    // The key function reads "dept" in lower case, which works because field lookup ignores case.
    ReportGroup& dept = r.AddGroup("DeptHead", 6, [](ReportDataSource& d) { return d.FieldValue("dept"); });
    dept.Header->AddLabel("", "Dept", 0, 0);
    dept.Header->AddField("", "Dept", 20, 0);
    ReportBand* deptFoot = r.AddGroupFooter(dept, "DeptFoot", 6);
    deptFoot->AddField("", "DEPT", 0, 0);
    deptFoot->AddSum("", "Amt", 20, 0).SetMask("0.00");
    r.AddBand(BandKind::Detail, "Detail", 5)->AddField("", "Amt", 0, 0).SetMask("0.00");
    r.AddBand(BandKind::Summary, "Summary", 6)->AddSum("", "Amt", 0, 0).SetMask("0.00");

    // Each footer shows its own group's value and the sum of only that group's rows, and it prints
    // before the next header. For example, dept 2 totals 3.00 under store 1 and 4 + 5 = 9.00 under
    // store 2, and the summary adds all rows to 15.00.
    EXPECT_EQ(r.Layout().Dump(),
              "page 1 of 1\n"
              "  StoreHead: Store | 1\n"
              "  DeptHead: Dept | 1\n"
              "  Detail: 1.00\n"
              "  Detail: 2.00\n"
              "  DeptFoot: 1 | 3.00\n"
              "  DeptHead: Dept | 2\n"
              "  Detail: 3.00\n"
              "  DeptFoot: 2 | 3.00\n"
              "  StoreFoot: 1 | 6.00\n"
              "  StoreHead: Store | 2\n"
              "  DeptHead: Dept | 2\n" // the outer break restarts the inner group
              "  Detail: 4.00\n"
              "  Detail: 5.00\n"
              "  DeptFoot: 2 | 9.00\n"
              "  StoreFoot: 2 | 9.00\n"
              "  Summary: 15.00\n");
}

TEST(ReportLayout, GroupContinuingOnANewPageDoesNotRepeatItsHeader)
{
    MemoryDataSource rows({"G"});
    for (int i = 0; i < 8; ++i)
        rows.AppendRow({1});
    Report r;
    // A 100 x 60 mm page without margins holds six 10 mm bands. The header plus five details fill
    // page 1, and page 2 holds the other three details and the footer.
    r.SetPage(QPageSize(QSizeF(100, 60), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    r.SetDataSource(&rows);
    ReportGroup& g = r.AddGroup("GroupHead", 10, "G");
    r.AddGroupFooter(g, "GroupFoot", 10);
    r.AddBand(BandKind::Detail, "Detail", 10);
    const ReportDocument doc = r.Layout();
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(bandNames(doc.Pages[0]), (QStringList{"GroupHead", "Detail", "Detail", "Detail", "Detail", "Detail"}));
    EXPECT_EQ(bandNames(doc.Pages[1]), (QStringList{"Detail", "Detail", "Detail", "GroupFoot"}));
}

// Lines left out by their print hook, a child printed after a hidden parent,
// and totals over all rows or over the rows whose line printed.
TEST(ReportLayout, PrintHookLeavesLinesOutAndSumsCountAllOrPrinted)
{
    MemoryDataSource rows;
    rows.AddField("Code", ReportFieldKind::Integer);
    rows.AddField("Count", ReportFieldKind::Number);
    rows.AddField("Amount", ReportFieldKind::Money);
    rows.AppendRow({1, 0, 0.0});         // zero line: left out
    rows.AppendRow({0, 2, 1.5});         // code 0: its line is left out, its values line prints
    rows.AppendRow({2, QVariant(), -1.0}); // negative amount prints
    rows.AppendRow({3, 5, QVariant()});  // count alone prints
    rows.AppendRow({4, QVariant(), QVariant()});
    Report r;
    r.SetDataSource(&rows);
    int detailCalls = 0;
    ReportBand* line = r.AddBand(BandKind::Detail, "Line", 5);
    line->AddField("", "Code", 0, 0);
    // A detail hook runs once per row whether or not the line then prints.
    line->BeforePrint = [&](ReportBand&, bool& print) {
        EXPECT_TRUE(print); // true on entry
        ++detailCalls;
        print = rows.FieldValue("Code").toInt() != 0;
    };
    // The child band follows Line on each row and prints even when Line was suppressed, as the
    // code-0 row shows.
    ReportBand* values = line->AddChild("Values", 5);
    values->AddField("", "Count", 20, 0);
    values->AddField("", "Amount", 40, 0);
    values->BeforePrint = [&](ReportBand&, bool& print) {
        print = !(FieldIsNullOrZero(rows.FieldValue("Count")) && FieldIsNullOrZero(rows.FieldValue("Amount")));
    };
    ReportBand* sum = r.AddBand(BandKind::Summary, "Summary", 6);
    // The "all" total counts every row: 0 + 1.5 - 1 = 0.5. "byLine" counts only rows whose Line
    // printed (codes 1 to 4): 0 - 1 = -1. "byValues" counts rows whose Values band printed (rows 2
    // to 4): 1.5 - 1 = 0.5, and "count" sums Count over those rows: 2 + 5 = 7.
    ReportItem& all = sum->AddSum("all", "Amount", 0, 0);
    ReportItem& byLine = sum->AddSum("byLine", "Amount", 20, 0).SetSumScope(SumScope::PrintedRecords);
    ReportItem& byValues = sum->AddSum("byValues", "Amount", 40, 0).SetSumScope(SumScope::PrintedRecords, values);
    sum->AddSum("count", "Count", 60, 0).SetSumScope(SumScope::PrintedRecords, values);

    // The sums have no mask and print as plain numbers, while the Money field shows -1 as ($1.00).
    EXPECT_EQ(r.Layout().Dump(),
              "page 1 of 1\n"
              "  Line: 1\n"
              "  Values: 2 | $1.50\n"
              "  Line: 2\n"
              "  Values:  | ($1.00)\n"
              "  Line: 3\n"
              "  Values: 5 | \n"
              "  Line: 4\n"
              "  Summary: 0.5 | -1 | 0.5 | 7\n");
    EXPECT_EQ(detailCalls, 5);
    EXPECT_DOUBLE_EQ(all.SumValue(), 0.5);
    EXPECT_DOUBLE_EQ(byLine.SumValue(), -1.0);
    EXPECT_DOUBLE_EQ(byValues.SumValue(), 0.5);
}

// Hooks relabel and move items, enable hidden ones, frame a band and grow it;
// the report's own hook runs once per layout and a second layout gives the
// same pages.
TEST(ReportLayout, HooksChangeItemsBeforeTheBandPrints)
{
    // poll is a second source, placed on its only row by First; the header's field reads it
    // instead of the report's rows.
    MemoryDataSource poll({"Machine Id", "Misc Info 3"});
    poll.AppendRow({"7", -1});
    poll.First();
    MemoryDataSource rows({"Lines"});
    rows.AppendRow({QStringLiteral("one")});
    rows.AppendRow({QStringLiteral("one\ntwo\nthree")});
    rows.AppendRow({QStringLiteral("last")});

    Report r;
    r.SetDataSource(&rows);
    ReportBand* head = r.AddBand(BandKind::PageHeader, "TitleBand1", 20);
    head->AddLabel("QRLabel1", "Machine ID:", 4.2, 10.1);
    head->AddField("QRDBText3", "Machine Id", 33.9, 10.1).SetDataSource(&poll);
    head->AddLabel("lblConsol2", "CONSOLIDATION", 33.9, 15).SetEnabled(false);
    // When Misc Info 3 is -1, the hook renames a label, moves a field to 97.9 mm and enables a
    // label that was added disabled. The dump shows all three changes.
    head->BeforePrint = [&](ReportBand& band, bool&) {
        if (poll.FieldValue("Misc Info 3").toInt() == -1) {
            band.FindItem("QRLabel1")->SetCaption("First Store:");
            band.FindItem("QRDBText3")->SetLeft(97.9);
            band.FindItem("lblConsol2")->SetEnabled(true);
        }
    };
    ReportBand* memo = r.AddBand(BandKind::Detail, "Memo", 5);
    memo->AddField("lines", "Lines", 2, 0);
    // Each row sets the height to 5 mm per text line and frames only the top of rows with several
    // lines, so the three-line row is 15 mm tall.
    memo->BeforePrint = [&](ReportBand& band, bool&) {
        const int n = int(rows.FieldValue("Lines").toString().count('\n')) + 1;
        band.SetHeight(5.0 * n);
        band.SetFrame(n > 1 ? FrameTop : FrameNone);
    };
    int runs = 0;
    r.BeforePrint = [&](Report&) { ++runs; };

    const ReportDocument doc = r.Layout();
    const QString expect = "page 1 of 1\n"
                           "  TitleBand1: First Store: | 7 | CONSOLIDATION\n"
                           "  Memo: one\n"
                           "  Memo [frame T]: one\\ntwo\\nthree\n"
                           "  Memo: last\n";
    EXPECT_EQ(doc.Dump(), expect);
    const ReportPage& page = doc.Pages[0];
    // Text boxes are in page coordinates: the 10 mm default margin plus the item's left within its
    // band.
    EXPECT_DOUBLE_EQ(page.Bands[0].Texts[1].Box.left(), 10 + 97.9);
    EXPECT_DOUBLE_EQ(page.Bands[2].Rect.height(), 15.0);
    // The last memo starts after the 10 mm margin, the 20 mm header, the 5 mm first memo and the
    // 15 mm grown memo: 50 mm.
    EXPECT_DOUBLE_EQ(page.Bands[3].Rect.top(), 10 + 20 + 5 + 15.0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(r.Layout().Dump(), expect);
    EXPECT_EQ(runs, 2);
}

TEST(ReportLayout, SumOverPrintedRowsNeedsABandOfTheDetailChain)
{
    SampleReport s(3);
    ReportBand* summary = s.Rpt.Band(BandKind::Summary);
    // A PrintedRecords sum scoped to the summary band makes Layout throw EReportError. Dropping
    // the band argument makes the layout valid again.
    summary->FindItem("qrSumCount")->SetSumScope(SumScope::PrintedRecords, summary);
    EXPECT_THROW(s.Rpt.Layout(), EReportError);
    summary->FindItem("qrSumCount")->SetSumScope(SumScope::PrintedRecords);
    EXPECT_EQ(s.Rpt.Layout().PageCount(), 1);
}

TEST(ReportData, MemoryRowsAndValues)
{
    MemoryDataSource rows({"Poll Id", "GS Amount"});
    // Field names must be unique regardless of case, so "gs amount" clashes with "GS Amount".
    EXPECT_THROW(rows.AddField("gs amount"), EReportError);
    EXPECT_FALSE(rows.First());
    rows.AppendRow({1, 2.5});
    // A short row is padded with nulls, while a row with more values than fields throws.
    rows.AppendRow({2});
    EXPECT_TRUE(rows.First());
    EXPECT_FALSE(rows.Prior());
    EXPECT_EQ(rows.FieldIndex("POLL ID"), 0);
    EXPECT_EQ(rows.FieldValue("gs AMOUNT").toDouble(), 2.5);
    EXPECT_TRUE(rows.Next());
    EXPECT_FALSE(rows.Next()); // stays on the last row
    EXPECT_EQ(rows.FieldValue("Poll Id").toInt(), 2);
    EXPECT_TRUE(rows.FieldValue("GS Amount").isNull());
    EXPECT_THROW(rows.FieldValue("Nope"), EReportError);
    EXPECT_THROW(rows.AppendRow({1, 2, 3}), EReportError);

    struct Case {
        QVariant value;
        bool zero;
    } cases[] = {{QVariant(), true},  {0, true},       {0.0, true},      {QString("0.00"), true},
                 {-1.0, false},       {0.001, false},  {5, false},       {QString("abc"), false},
                 {QString(), false},  {QVariant(QMetaType(QMetaType::Double)), true}};
    for (const Case& c : cases)
        EXPECT_EQ(FieldIsNullOrZero(c.value), c.zero) << c.value.toString().toStdString();
}

TEST(ReportLayout, FieldTextsMasksAndOtherSources)
{
    MemoryDataSource rows;
    rows.AddField("Money", ReportFieldKind::Money);
    rows.AddField("Number", ReportFieldKind::Number);
    rows.AddField("Long", ReportFieldKind::Integer);
    rows.AddField("Flag", ReportFieldKind::Boolean);
    rows.AddField("Day", ReportFieldKind::Date);
    rows.AddField("Stamp", ReportFieldKind::DateTime);
    rows.AddField("Text", ReportFieldKind::String);
    rows.AppendRow({1234.5, 2.5, 42, true, QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(7, 5)), "abc"});
    rows.AppendRow({-3.0, QVariant(), QVariant(), false, QVariant(), QVariant(), QVariant()});
    MemoryDataSource other({"Store"});
    other.AppendRow({12});
    other.First();

    Report r;
    r.SetDataSource(&rows);
    ReportBand* d = r.AddBand(BandKind::Detail, "D", 5);
    // Names match regardless of case. An unknown field prints empty here, whereas FieldValue on an
    // unknown name throws.
    for (const char* f : {"money", "NUMBER", "Long", "Flag", "Day", "Stamp", "Text", "Missing"})
        d->AddField("", f, 0, 0);
    d->AddField("", "Money", 0, 0).SetMask("#,##0.0");
    d->AddField("", "Day", 0, 0).SetMask("mmm d, yyyy");
    // An item with its own source reads that source's current row, 12, on every line.
    d->AddField("", "Store", 0, 0).SetDataSource(&other);
    // The context gives the data source and the page number; the null Long on row 2 gives an empty
    // string before "/1".
    d->AddComputed("", [](const ReportContext& c) { return c.Data->FieldValue("Long").toString() + "/" + QString::number(c.PageNumber); }, 0, 0);
    // Money prints as currency with thousands separators and parentheses for negatives. Unmasked
    // dates print as month/day/year, and date-times use a 12-hour clock with seconds.
    EXPECT_EQ(r.Layout().Dump(),
              "page 1 of 1\n"
              "  D: $1,234.50 | 2.5 | 42 | True | 2/29/2024 | 2/29/2024 7:05:00 AM | abc |  | 1,234.5 | Feb 29, 2024 | 12 | 42/1\n"
              "  D: ($3.00) |  |  | False |  |  |  |  | -3.0 |  | 12 | /1\n");
}

TEST(ReportLayout, HookErrorsLeaveTheLayoutAndTheNextLayoutStartsAfresh)
{
    SampleReport s(5);
    ReportBand* detail = s.Rpt.Band(BandKind::Detail);
    auto good = detail->BeforePrint;
    // The hook's error must leave Layout unchanged and reset the page number to 0.
    detail->BeforePrint = [&](ReportBand&, bool&) { s.Rows.FieldValue("No Such Field"); };
    try {
        s.Rpt.Layout();
        FAIL() << "no error";
    } catch (const EReportError& e) {
        EXPECT_EQ(e.Message(), "Field 'No Such Field' not found");
    }
    EXPECT_EQ(s.Rpt.PageNumber(), 0);
    detail->BeforePrint = good;
    const ReportDocument doc = s.Rpt.Layout();
    ASSERT_EQ(doc.PageCount(), 1);
    // Five sample rows have counts 1 to 5 at $1.25 each, so 1.25 x 15 = $18.75.
    EXPECT_EQ(findBand(doc.Pages[0], "SummaryBand1")->Texts[2].Text, "$18.75");
}

TEST(ReportLayout, SampleReportDump)
{
    SampleReport s(12);
    s.ZeroSkip = true;
    // Rows 7 (index 6) has no sales and is left out; department 2 starts at row 11.
    EXPECT_EQ(s.Rpt.Layout().Dump(),
              "page 1 of 1\n"
              "  TitleBand1 [frame LTRB]: Sample Report | Date Printed: | 3/6/2024 9:15:00 AM | Page: | 1 | Machine ID: | REG-01 | Store Number: | 12 | Polled Date: | 3/5/2024 6:30:00 PM\n"
              "  ColumnHeaderBand1 [frame LTRB]: Code | Name | Count | Amount\n"
              "  qrDeptGroup [frame B]: Dept: | 1\n"
              "  DetailBand1: 1000 | ITEM 1 | 1 | $1.25\n"
              "  DetailBand1: 1001 | ITEM 2 | 2 | $2.50\n"
              "  DetailBand1: 1002 | ITEM 3 | 3 | $3.75\n"
              "  DetailBand1: 1003 | ITEM 4 | 4 | $5.00\n"
              "  DetailBand1: 1004 | ITEM 5 | 5 | $6.25\n"
              "  DetailBand1: 1005 | ITEM 6 | 1 | $1.25\n"
              "  DetailBand1: 1007 | ITEM 8 | 3 | $3.75\n"
              "  DetailBand1: 1008 | ITEM 9 | 4 | $5.00\n"
              "  DetailBand1: 1009 | ITEM 10 | 5 | $6.25\n"
              "  qrDeptFooter [frame T]: 28 | $35.00\n"
              "  qrDeptGroup [frame B]: Dept: | 2\n"
              "  DetailBand1: 1010 | ITEM 11 | 1 | $1.25\n"
              "  DetailBand1: 1011 | ITEM 12 | 2 | $2.50\n"
              "  qrDeptFooter [frame T]: 3 | $3.75\n"
              "  SummaryBand1 [frame T]: Total | 31 | $38.75\n"
              "  PageFooterBand1: Page 1\n");
}

// A column is 25.4 / 12 mm wide, so 50.8 mm is column 24 and 4.2 mm rounds to column 2. "Report",
// centred in 24 columns, gets 9 leading spaces.
TEST(ReportLayout, PlainTextPlacesColumns)
{
    MemoryDataSource rows;
    rows.AddField("Name");
    rows.AddField("Amount", ReportFieldKind::Money);
    rows.AppendRow({"CASH TL", 1234.5});
    rows.AppendRow({"CHECK TL", -3.0});
    Report r;
    r.SetDataSource(&rows);
    r.SetPage(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    ReportBand* h = r.AddBand(BandKind::ColumnHeader, "H", 12);
    h->AddLabel("", "Report", 0, 0).CenterIn(0, 50.8);        // columns 0 to 24
    h->AddLabel("", "Amount", 0, 6).RightAt(50.8);
    ReportBand* d = r.AddBand(BandKind::Detail, "D", 4.2);
    d->AddField("", "Name", 4.2, 0);                            // column 2
    d->AddField("", "Amount", 0, 0).RightAt(50.8);              // ends at column 24
    r.AddBand(BandKind::Summary, "S", 20)->AddLabel("", "end", 4.2, 14);
    const ReportDocument doc = r.Layout();
    EXPECT_EQ(doc.PlainText(),
              "         Report\r\n"
              "                  Amount\r\n"
              "  CASH TL      $1,234.50\r\n"
              "  CHECK TL       ($3.00)\r\n"
              "\r\n"
              "\r\n"
              "\r\n" // 18.2 mm below the last line: four lines of 6 to the inch
              "  end\r\n");
    // In plain text, a form feed separates one page's last line from the next page's first.
    ReportDocument two = doc;
    two.Pages.push_back(doc.Pages[0]);
    EXPECT_TRUE(two.PlainText().contains("  end\r\n\f\r\n         Report\r\n"));
}

} // namespace
