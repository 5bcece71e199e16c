// The printed forms of the 1350 reports, laid out from polls stored in
// their tables, and the option dialogs of the 1350.

#include "Tec1350Home.h"

#include "EcrRptOptFrmU.h"
#include "ReportOutput.h"
#include "models/tec1350/EcrRptTec1350Forms.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>

namespace {

class Tec1350FormsTest : public Tec1350Home {
protected:
    // A poll of report `r` with one report row per fill.
    int addRows1350(tEcrRptTec& r, const QList<RowFill>& fills)
    {
        // The fixture's rpt is pointed at r before addRows runs, and each call rebinds it to the
        // report passed in.
        rpt = &r;
        return addRows(fills);
    }
    // The printed lines of these bands.
    std::string lines1350(tEcrRpt& r, int id, bool zeroSkip, const QStringList& bands)
    {
        // Prints poll id with Zero Skip on or off, then keeps the lines of the named bands, e.g.
        // "DetailBand1: ..." per printed line.
        return BandLines(printed(r, id, zeroSkip), bands);
    }
};

// Sets fields by name; a field not named stays null.
RowFill set1350(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    return RowValues(values);
}

} // namespace

TEST_F(Tec1350FormsTest, DepartmentLinesByTypeWithTheirNames)
{
    // Code 4 has an empty name and prints blank, while code 9 is absent and prints "Undefined".
    programTable("tEcrPrgTec1350DP", {{"Code", FieldType::Long}, {"Name", FieldType::Alpha}},
                 {{1, "PRODUCE"}, {3, "DELI"}, {4, ""}});
    programTable("tEcrPrgTec1350GP", {{"Code", FieldType::Long}, {"Name", FieldType::Alpha}}, {{1, "FOOD"}});
    auto& dept = report1350<tEcrRptTec1350Dept>();
    // GS Count defaults to 0, so only rows 1, 3 and 7 set it.
    const auto row = [](int number, int code, const char* type, double amount, int count, int gs = 0) {
        return set1350({{"Number", number}, {"Code", code}, {"Data Type", type}, {"DP Amount", amount},
                        {"DP Count", count}, {"GS Count", gs}});
    };
    // Data Type "1" rows are departments and "2" is a group named from the GP table. Rows of type
    // "0" and "3" never appear in the output.
    const int id = addRows1350(dept, {row(1, 1, "1", 0, 0, 5), row(2, 2, "1", 0, 0), row(3, 3, "1", 0, 4, 2),
                                      row(4, 4, "1", 9.5, 1), row(5, 5, "0", 7, 7), row(6, 1, "3", 5, 5),
                                      row(7, 1, "2", 12.5, 3, 8), row(8, 9, "1", 1, 1)});
    // Under Zero Skip row 2, with amount, count and GS all zero, is dropped. Row 1 stays because
    // its GS count is 5. Only the first line of each kind carries its label, "Department" or
    // "Group".
    EXPECT_EQ(lines1350(dept, id, true, {"DetailBand1"}),
              "DetailBand1: Department | 1 | PRODUCE | $0.00 | 0 | 5\n"
              "DetailBand1: 3 | DELI | $0.00 | 4 | 2\n"
              "DetailBand1: 4 |  | $9.50 | 1 | 0\n"
              "DetailBand1: Group | 1 | FOOD | $12.50 | 3\n"
              "DetailBand1: 9 | Undefined | $1.00 | 1 | 0\n");
    // Without Zero Skip department 2 prints too; types "0" and "3" never.
    EXPECT_EQ(lines1350(dept, id, false, {"DetailBand1"}),
              "DetailBand1: Department | 1 | PRODUCE | $0.00 | 0 | 5\n"
              "DetailBand1: 2 | Undefined | $0.00 | 0 | 0\n"
              "DetailBand1: 3 | DELI | $0.00 | 4 | 2\n"
              "DetailBand1: 4 |  | $9.50 | 1 | 0\n"
              "DetailBand1: Group | 1 | FOOD | $12.50 | 3\n"
              "DetailBand1: 9 | Undefined | $1.00 | 1 | 0\n");
}

TEST_F(Tec1350FormsTest, PluByDepartmentSubtotalsThePrintedLines)
{
    // Only PLU 11 has a name here; codes 12, 14 and 15 print "Undefined".
    programTable("tEcrPrgTec1350PLU", {{"Code", FieldType::Long}, {"Link Dept", FieldType::Long}, {"Name", FieldType::Alpha}},
                 {{11, 1, "APPLES"}});
    auto& plu = report1350<tEcrRptTec1350PLUByDept>();
    const auto row = [](int dept, int number, int code, double amount, double items) {
        return set1350({{"Link Dept", dept}, {"Number", number}, {"Code", code}, {"Amt", amount}, {"Item", items}});
    };
    // PLU 13 has amount and items both zero, so Zero Skip drops it and it adds nothing to
    // department 1's footer.
    const int id = addRows1350(plu, {row(1, 2, 11, 1.5, 1), row(1, 3, 12, 2.25, 2), row(1, 4, 13, 0, 0),
                                     row(2, 5, 14, 4, 1), row(3, 6, 15, 1234567.89, 3)});
    // Footers sum each department's lines: 1.50 + 2.25 = 3.75 and 1 + 2 = 3. The summary adds them
    // all: 3.75 + 4.00 + 1,234,567.89 = 1,234,575.64, with 3 + 1 + 3 = 7 items.
    EXPECT_EQ(lines1350(plu, id, true, {"QRGroup1", "DetailBand1", "qrDeptFooter", "SummaryBand1"}),
              "QRGroup1 [frame B]: Dept: | 1\n"
              "DetailBand1: 11 | APPLES | $1.50 | 1\n"
              "DetailBand1: 12 | Undefined | $2.25 | 2\n"
              "qrDeptFooter [frame T]: $3.75 | 3.00\n"
              "QRGroup1 [frame B]: Dept: | 2\n"
              "DetailBand1: 14 | Undefined | $4.00 | 1\n"
              "qrDeptFooter [frame T]: $4.00 | 1.00\n"
              "QRGroup1 [frame B]: Dept: | 3\n"
              "DetailBand1: 15 | Undefined | $1,234,567.89 | 3\n"
              "qrDeptFooter [frame T]: $1,234,567.89 | 3.00\n"
              "SummaryBand1 [frame T]: Total | $1,234,575.64 | 7.00\n");
}

TEST_F(Tec1350FormsTest, PluAndHourlyLinesUnderZeroSkip)
{
    auto& plu = report1350<tEcrRptTec1350PLU>();
    const auto pluRow = [](int number, double amount, double items) {
        return set1350({{"Number", number}, {"Code", 100 + number}, {"Amt", amount}, {"Item", items}});
    };
    // PLU 1 has neither amount nor items and is dropped; PLU 2 (items only) and PLU 3 (amount
    // only) each keep their line.
    const int id = addRows1350(plu, {pluRow(1, 0, 0), pluRow(2, 0, 2), pluRow(3, 2.5, 0)});
    // The summary total prints as a plain 2.50 without the currency sign, unlike the detail lines.
    EXPECT_EQ(lines1350(plu, id, true, {"DetailBand1", "SummaryBand1"}),
              "DetailBand1: 102 | Undefined | $0.00 | 2\n"
              "DetailBand1: 103 | Undefined | $2.50 | 0\n"
              "SummaryBand1 [frame T]: Total | 2.50 | 2.00\n");

    auto& hourly = report1350<tEcrRptTec1350Hourly>();
    const auto slot = [](int number, int hour, double amount, int customers) {
        // The hour is stored as a time value in Code and prints in 12-hour form, so hour 10 prints
        // "10:00:00 AM".
        return set1350({{"Number", number}, {"Code", EncodeTime(hour, 0, 0, 0)}, {"Amt", amount}, {"Cust Cnt", customers}});
    };
    // Slot 1 is all zero and is skipped; slots 2 and 3 each have one non-zero value and print.
    const int hid = addRows1350(hourly, {slot(1, 9, 0, 0), slot(2, 10, 0, 1), slot(3, 11, 12.5, 0)});
    EXPECT_EQ(lines1350(hourly, hid, true, {"DetailBand1"}),
              "DetailBand1: 10:00:00 AM | $0.00 | 1\n"
              "DetailBand1: 11:00:00 AM | $12.50 | 0\n");
}

TEST_F(Tec1350FormsTest, TheClerkHeadingPrintsAboveAZeroGrossSale)
{
    programTable("tEcrPrgTec1350Clerk", {{"Number", FieldType::Long}, {"Name", FieldType::Alpha}},
                 {{3, "ANN"}, {4, ""}}, 8);
    auto& clerk = report1350<tEcrRptTec1350Clerk>();
    // Clerk 1's gross sale amount is 0 and its line is absent even though its count is 2.5. Its
    // media line, with amount 0 and count 5, prints, and so does its Neg1 line.
    const int id = addRows1350(clerk, {set1350({{"Number", 1}, {"Code", 3}, {"GS Amount", 0}, {"GS Count", 2.5},
                                                {"Media Amount", 0}, {"Media Count", 5}, {"Neg1 Amount", 1.25}}),
                                       set1350({{"Number", 2}, {"Code", 4}, {"GS Amount", 7}}),
                                       set1350({{"Number", 3}, {"Code", 8}})});
    // Each clerk's heading prints whatever its values. Clerk 3 has none and prints only "8 |
    // Undefined", and clerk 4's empty name leaves the field blank. Clerk 2's null gross sale count
    // prints as nothing.
    EXPECT_EQ(lines1350(clerk, id, true, {"DetailBand1", "GrossSaleBand", "ChildBand"}),
              "DetailBand1: 3 | ANN\n"
              "ChildBand4: Media Total | 5 | $0.00\n"
              "ChildBand12: NEG 1 Data | $1.25\n"
              "DetailBand1: 4 | \n"
              "GrossSaleBand: Gross Sale | $7.00 | \n"
              "DetailBand1: 8 | Undefined\n");
}

TEST_F(Tec1350FormsTest, FinancialAndMediaLinesDecideEachForThemselves)
{
    auto& fin = report1350<tEcrRptTec1350Financial>();
    // GT Amount 0.001 rounds to $0.00 but is not zero, so it prints under Zero Skip. The negative
    // percent charge prints in parentheses as ($1.50).
    const int id = addRows1350(fin, {set1350({{"GT Amount", 0.001}, {"GS Amount", 0}, {"GS Count", 3},
                                              {"NS Amount", 0}, {"NS Count", 4}, {"Prct1 Count", 0},
                                              {"Prct1 Amount", -1.5}, {"Vali Count", 2}})});
    EXPECT_EQ(lines1350(fin, id, true, {"DetailBand1", "ChildBand"}),
              "DetailBand1: Grand Total | $0.00\n"
              "ChildBand2: Gross Sale | $0.00 | 3\n"
              "ChildBand3: Percent Charge1 (%+) | 0 | ($1.50)\n"
              "ChildBand72: Validation Print | 2\n");
    const ReportDocument all = printed(fin, id, false);
    // Without Zero Skip the detail line and every child band print: 73 lines in all.
    EXPECT_EQ(QString::fromStdString(BandLines(all, {"DetailBand1", "ChildBand"})).count(QLatin1Char('\n')), 73);

    auto& media = report1350<tEcrRptTec1350Media>();
    // Media Amount 0 with no count prints no line under Zero Skip, while Cur2's count of 1 keeps
    // its line despite the zero amount.
    const int mid = addRows1350(media, {set1350({{"Media Amount", 0}, {"Cur2 Count", 1}, {"Cur2 Amount", 0}})});
    EXPECT_EQ(lines1350(media, mid, true, {"DetailBand1", "QRChildBand"}),
              "QRChildBand8: Foreign Currency 2-in-drawer | 1 | $0.00\n");
    // Without Zero Skip every line prints, a null value as nothing.
    const QStringList lines = DumpLines(printed(media, mid, false));
    // The null Cash-in-drawer value prints as an empty field after the separator.
    EXPECT_TRUE(lines.contains("QRChildBand1: Cash-in-drawer | ")) << lines.join('\n').toStdString();
    EXPECT_EQ(QString::fromStdString(BandLines(printed(media, mid, false), {"DetailBand1", "QRChildBand"}))
                  .count(QLatin1Char('\n')),
              11);
}

TEST_F(Tec1350FormsTest, TheFormsPrintPagesWithTheRegisterNumber)
{
    auto& media = report1350<tEcrRptTec1350Media>();
    const int id = addRows1350(media, {set1350({{"Media Amount", 1}})});
    const QStringList dump = DumpLines(printed(media, id, false));
    ASSERT_FALSE(dump.isEmpty());
    EXPECT_TRUE(dump.first().contains("Media-in-Drawer Report")) << dump.first().toStdString();
    // The page heading carries the register number and polled register of the poll that
    // addRows1350 stored.
    EXPECT_TRUE(dump.first().contains("Reg. No: | 2")) << dump.first().toStdString();
    EXPECT_TRUE(dump.first().contains("Polled Register: | Master   3   ")) << dump.first().toStdString();
    EXPECT_FALSE(dump.first().contains("CONSOLIDATION"));
    // A consolidated poll ("Misc Info 3" -1) says so after "Polled Register:".
    const int consolidated = addPoll(set1350({{"Media Amount", 1}}), QStringLiteral("AREA 1"), -1);
    // addPoll's last argument of -1 is the "Misc Info 3" value that marks the poll as
    // consolidated.
    const QString head = DumpLines(printed(media, consolidated, false)).first();
    EXPECT_TRUE(head.contains("CONSOLIDATION")) << head.toStdString();
}

TEST_F(Tec1350FormsTest, TheDepartmentPageRenders)
{
    programTable("tEcrPrgTec1350DP", {{"Code", FieldType::Long}, {"Name", FieldType::Alpha}}, {{1, "PRODUCE"}});
    auto& dept = report1350<tEcrRptTec1350Dept>();
    const int id = addRows1350(dept, {set1350({{"Number", 1}, {"Code", 1}, {"Data Type", "1"}, {"DP Amount", 12.5},
                                               {"DP Count", 3}, {"GS Count", 2}}),
                                      set1350({{"Number", 2}, {"Code", 1}, {"Data Type", "2"}, {"DP Amount", 40},
                                               {"DP Count", 9}})});
    // Only a non-null page is required; the saved image is left in the build tree for inspection,
    // and its save result is not checked.
    const QImage page = RenderPage(printed(dept, id, true), 0, 72);
    EXPECT_FALSE(page.isNull());
    // The output directory is created first because QImage::save does not create missing
    // directories.
    QDir().mkpath(QStringLiteral(RUV_TEST_BINARY_DIR "/rpt1350"));
    page.save(QStringLiteral(RUV_TEST_BINARY_DIR "/rpt1350/TQrEcrRptTec1350Dept.png"));
}

// ---- option dialogs -------------------------------------------------------------------

namespace {

std::unique_ptr<ReportOptions> options1350(const char* cls, tEcrRpt& r)
{
    // The dialog is looked up by class name. EXPECT_NE records a failure without stopping, so
    // LoadOptions runs only when a dialog was created.
    std::unique_ptr<ReportOptions> o = CreateReportOptions(QLatin1String(cls), r);
    EXPECT_NE(o, nullptr) << cls;
    if (o)
        o->LoadOptions();
    return o;
}

} // namespace

TEST_F(Tec1350FormsTest, DialogsOfferTheChoicesOfTheirReport)
{
    struct Case {
        const char* report;
        QStringList modes;
        QStringList areas;
    };
    const QStringList both = {"Read Reports (X)", "Reset Reports (Z)"};
    const Case cases[] = {
        {"tEcrRptTec1350Dept", both, {"Daily", "Periodic (GT)"}},
        {"tEcrRptTec1350Financial", both, {"Daily", "Periodic (GT)"}},
        {"tEcrRptTec1350Hourly", both, {"Daily"}},
        {"tEcrRptTec1350Media", {"Read Reports (X)"}, {"Daily"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        tEcrRpt* r = model->FindRptByClass(QLatin1String(c.report));
        // Option 1 (area), option 2 (mode) and a range of 1..10 are preset so the test can show
        // what the dialog does with choices it does not offer.
        r->SetOpt(1, 1);
        r->SetOpt(2, 1);
        r->SetOptNum(0, 1);
        r->SetOptNum(1, 10);
        std::unique_ptr<ReportOptions> o = options1350("TfmEcrRptOptTec1350", *r);
        EXPECT_EQ(o->rgMode.Items, c.modes);
        EXPECT_EQ(o->rgArea.Items, c.areas);
        // A stored choice the list does not offer shows its last item.
        EXPECT_EQ(o->rgMode.ItemIndex, c.modes.size() - 1);
        EXPECT_EQ(o->rgArea.ItemIndex, c.areas.size() - 1);
        // Accepting writes the shown indices back: area to option 1 and mode to option 2, as the
        // next two checks trace.
        o->btnAcceptClick();
        EXPECT_EQ(r->GetOpt(1), c.areas.size() - 1);
        EXPECT_EQ(r->GetOpt(2), c.modes.size() - 1);
        EXPECT_EQ(r->OptNums[0] + r->OptNums[1] + r->OptNums[2], 0); // the range is cleared
    }
}

TEST_F(Tec1350FormsTest, AcceptStoresTheClerkOrTheRangeAndCancelNothing)
{
    auto& clerk = report1350<tEcrRptTec1350Clerk>(0, 0);
    std::unique_ptr<ReportOptions> o = options1350("TfmEcrRptOptTec1350Clerk", clerk);
    // Area 1 and clerk code 3 are stored as OptNums {1, 3, 0}.
    o->ClickItem(o->rgArea, 1);
    o->SetEditText(0, "3");
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrOk);
    EXPECT_EQ((std::array<int64_t, 3>{clerk.OptNums[0], clerk.OptNums[1], clerk.OptNums[2]}),
              (std::array<int64_t, 3>{1, 3, 0}));
    EXPECT_EQ(clerk.GetOpt(1), 1);
    o = options1350("TfmEcrRptOptTec1350Clerk", clerk);
    EXPECT_EQ(o->gbRange.Edits[0].Text, "3");
    // Code 9 is out of range, so the accept shows a message, keeps the dialog open (mrNone) and
    // leaves the stored clerk at 3.
    o->SetEditText(0, "9");
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrNone);
    EXPECT_EQ(ui.Messages.value(0), "The clerk code must be between 0 and 8.");
    EXPECT_EQ(clerk.OptNums[1], 3);

    auto& plu = report1350<tEcrRptTec1350PLU>(0, 0);
    struct Case {
        int range;
        const char* from;
        const char* to;
        std::array<int64_t, 3> stored;
    };
    // With the range chosen (1), both edits are stored after a leading 1. With the range off (0),
    // all three are cleared even though the edits were filled.
    const Case cases[] = {{1, "10", "250", {1, 10, 250}}, {0, "10", "250", {0, 0, 0}}};
    for (const Case& c : cases) {
        o = options1350("TfmEcrRptOptTec1350PLU", plu);
        o->ClickItem(o->rgRange, c.range);
        // The range edits are visible only while rgRange is on item 1.
        EXPECT_EQ(o->gbRange.Visible, c.range == 1);
        o->SetEditText(0, c.from);
        o->SetEditText(1, c.to);
        o->btnAcceptClick();
        EXPECT_EQ((std::array<int64_t, 3>{plu.OptNums[0], plu.OptNums[1], plu.OptNums[2]}), c.stored);
    }
    // Cancel leaves every option as it was.
    plu.SetOptNum(0, 1);
    plu.SetOptNum(1, 10);
    const auto opts = plu.Opts;
    const auto nums = plu.OptNums;
    o = options1350("TfmEcrRptOptTec1350PLU", plu);
    // A stored range (OptNums[0] = 1) opens the dialog with its edits visible.
    EXPECT_TRUE(o->gbRange.Visible);
    o->ClickItem(o->rgMode, 1);
    o->ClickItem(o->rgRange, 0);
    // Cancel discards both clicks, so Opts and OptNums compare equal to the copies taken before
    // opening.
    o->btnCancelClick();
    EXPECT_EQ(plu.Opts, opts);
    EXPECT_EQ(plu.OptNums, nums);
}

TEST_F(Tec1350FormsTest, TheDialogWindowShowsItsGroups)
{
    auto& plu = report1350<tEcrRptTec1350PLU>(0, 0);
    // Stored OptNums {1, 10, 250} fill the edits: Edit(1) shows OptNums[2], the same pairing by
    // which SetEditText(1, ...) was stored above.
    plu.SetOptNum(0, 1);
    plu.SetOptNum(1, 10);
    plu.SetOptNum(2, 250);
    std::unique_ptr<TfmEcrRptOpt> fm = CreateOptionDialog(QStringLiteral("TfmEcrRptOptTec1350PLU"), plu);
    ASSERT_NE(fm, nullptr);
    fm->setWindowTitle(plu.RptName());
    // The window is shown before its widgets are queried and grabbed.
    fm->show();
    ASSERT_NE(fm->Group(QStringLiteral("rgRange")), nullptr);
    EXPECT_EQ(fm->Group(QStringLiteral("rgRange"))->title(), "Area to Poll");
    ASSERT_NE(fm->Edit(1), nullptr);
    EXPECT_EQ(fm->Edit(1)->text(), "250");
    QDir().mkpath(QStringLiteral(RUV_TEST_BINARY_DIR "/rpt1350"));
    fm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/rpt1350/TfmEcrRptOptTec1350PLU.png"));
    fm->btnCancelClick();
}
