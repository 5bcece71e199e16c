// The printed forms of the SL 9000 reports (laid out from polls in their
// tables, the names from the scale's programs) and their two option
// dialogs, headless and as windows driven by keys and clicks.

#include "Sl9000Home.h"

#include "EcrRptOptFrmU.h"
#include "ReportOutput.h"
#include "models/sl9000/EcrRptTecSL9000Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture over Sl9000Home that fills polls with report rows, writes scale program tables, and
// saves each rendered form as a PNG and a PDF.
class Sl9000FormsTest : public Sl9000Home {
protected:
    // A poll of report r with a report row per fill.
    int AddRows(tEcrRpt& r, const QList<RowFill>& fills)
    {
        // addRows works on the fixture's rpt, so it is pointed at r first. The id returned is that
        // of the new poll.
        rpt = dynamic_cast<tEcrRptTec*>(&r);
        return addRows(fills);
    }
    // Dereferences the found report, so the class must exist in the current model.
    template <class T> T& Rpt(const char* cls) { return *Report<T>(QLatin1String(cls)); }
    // Rows of a scale program: values in field order after emptying it.
    void ProgramRows(const char* cls, const QStringList& fields, const QList<QVariantList>& data)
    {
        TableCursor& t = Prg(cls).OpenPrgTable();
        // The table is emptied first, so only the given rows remain. Values are matched to fields
        // by position, so each row needs at least fields.size() values.
        t.EmptyTable();
        for (const QVariantList& row : data) {
            t.Append();
            for (int i = 0; i < fields.size(); ++i)
                t.FieldByName(fields[i]).SetValue(row[i]);
            // Each row is posted before the next Append, and the table is closed once all rows are
            // in.
            t.Post();
        }
        t.Close();
    }
    void SavePicture(const ReportDocument& doc, const QString& name)
    {
        // The output folder is created on every call. Page 0 becomes the PNG, and the whole
        // document goes to the PDF of the same name.
        QDir().mkpath(QStringLiteral(RUV_TEST_BINARY_DIR "/sl9000forms"));
        const QImage page = RenderPage(doc, 0, 72);
        // A null image means page 0 did not render, and the test fails.
        EXPECT_FALSE(page.isNull());
        page.save(QStringLiteral(RUV_TEST_BINARY_DIR "/sl9000forms/%1.png").arg(name));
        WritePdf(doc, QStringLiteral(RUV_TEST_BINARY_DIR "/sl9000forms/%1.pdf").arg(name));
    }
};

// One hourly row. The arguments are QVariants, so a null amount can be passed.
RowFill hour(int period, QVariant weight, QVariant packages, QVariant amount)
{
    return RowValues({{"Period", period}, {"Weight", weight}, {"Package", packages}, {"Amount", amount}});
}

} // namespace

TEST_F(Sl9000FormsTest, HourlyLinesNameTheirHourAndZeroSkipLeavesEmptyHoursOut)
{
    // 0 maps to 12 am, 12 to 12 pm and 13 to 01 pm. 24 lies outside the day and gets an empty
    // caption.
    EXPECT_EQ(TQrEcrRptTecSL9000Hourly::HourCaption(0), "12:00 am - 12:59 am");
    EXPECT_EQ(TQrEcrRptTecSL9000Hourly::HourCaption(9), "09:00 am - 09:59 am");
    EXPECT_EQ(TQrEcrRptTecSL9000Hourly::HourCaption(12), "12:00 pm - 12:59 pm");
    EXPECT_EQ(TQrEcrRptTecSL9000Hourly::HourCaption(13), "01:00 pm - 01:59 pm");
    EXPECT_EQ(TQrEcrRptTecSL9000Hourly::HourCaption(23), "11:00 pm - 11:59 pm");
    EXPECT_EQ(TQrEcrRptTecSL9000Hourly::HourCaption(24), "");

    auto& hourly = Rpt<tEcrRptTecSL9000Hourly>("tEcrRptTecSL9000Hourly");
    // Hour 1 is all zeros with a null amount, hour 12 has only a weight, and period 30 lies beyond
    // the last hour.
    const int id = AddRows(hourly, {hour(0, 1.5, 12, 12.34), hour(1, 0, 0, QVariant()), hour(12, 0.001, 0, 0),
                                    hour(23, 2, 1, 1234567.8), hour(30, 0, 1, 0)});
    // With Zero Skip only hour 1 drops out. Hour 12 stays because its weight of 0.001 is nonzero,
    // and period 30 prints with the 11 pm caption. Totals: weight 1.5+0.001+2+0 = 3.501, packages
    // 12+0+1+1 = 14, amount 12.34+0+1234567.8+0 = 1234580.14.
    EXPECT_EQ(BandLines(printed(hourly, id, true), {"DetailBand1", "SummaryBand1"}),
              "DetailBand1: 0 | 12:00 am - 12:59 am | 1.500 | 12 | $12.34\n"
              "DetailBand1: 12 | 12:00 pm - 12:59 pm | 0.001 | 0 | $0.00\n"
              "DetailBand1: 23 | 11:00 pm - 11:59 pm | 2.000 | 1 | $1,234,567.80\n"
              "DetailBand1: 30 | 11:00 pm - 11:59 pm | 0.000 | 1 | $0.00\n"
              "SummaryBand1 [frame T]: Totals | 3.501 | 14 | $1,234,580.14\n");
    const ReportDocument all = printed(hourly, id, false);
    // Without Zero Skip the all-zero hour 1 prints as well.
    EXPECT_EQ(BandLines(all, {"DetailBand1"}).find("01:00 am - 01:59 am") != std::string::npos, true);
    // The page header: the title and "Reg No: " where the registers have "Totalizer:".
    const QString head = DumpLines(all).first();
    EXPECT_TRUE(head.contains("Hourly Report")) << head.toStdString();
    EXPECT_TRUE(head.contains("Reg No: ")) << head.toStdString();
    EXPECT_FALSE(head.contains("Totalizer:"));
    SavePicture(all, "TQrEcrRptTecSL9000Hourly");
}

TEST_F(Sl9000FormsTest, PluLinesPrintTheNameOfThePluProgramOfTheScalesRom)
{
    // Each case pairs an SL 9000 model with one of its PLU reports and the title that report
    // prints.
    const struct {
        const char* model;
        const char* report;
        const char* title;
    } cases[] = {
        {"tEcrTecSL9000V28", "tEcrRptTecSL9000PLU", "PLU Report"},
        {"tEcrTecSL9000V23", "tEcrRptTecSL9000MkDown", "PLU Mark Down Report"},
        {"tEcrTecSL9000V10", "tEcrRptTecSL9000Rewrap", "PLU Rewrap Report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        // The model is switched per case, and the PLU program table is the one named for that
        // model.
        UseModel(c.model);
        // PLU 40's name is not ASCII, to check that it prints as UTF-8. PLU 13 gets no program
        // row.
        ProgramRows(Sl9000PluClass(QLatin1String(c.model)).toLatin1().constData(), {"PLU_Number", "Name1"},
                    {{12, "BREAD"}, {40, QString::fromUtf8("CAFÉ")}});
        auto& r = Rpt<tEcrRptTecSL9000>(c.report);
        const auto row = [](int plu, int dept, double weight, double packages, double amount) {
            return RowValues({{"PLU_Number", plu}, {"Dept_Number", dept}, {"Weight", weight}, {"Package", packages},
                        {"Amount", amount}});
        };
        // PLU 13 is all zeros.
        const int id = AddRows(r, {row(12, 1, 1.5, 3, 7.47), row(13, 1, 0, 0, 0), row(40, 2, 0, 1, 2.5)});
        const ReportDocument doc = printed(r, id, true);
        // Zero Skip drops PLU 13, and names come from the program. Totals: weight 1.5, packages
        // 3+1 = 4, amount 7.47+2.5 = 9.97.
        EXPECT_EQ(BandLines(doc, {"DetailBand1", "SummaryBand1"}),
                  "DetailBand1: 12 | BREAD | 1 | 1.500 | 3 | $7.47\n"
                  "DetailBand1: 40 | " + std::string("CAF\xc3\x89") + " | 2 | 0.000 | 1 | $2.50\n"
                  "SummaryBand1 [frame T]: Totals | 1.500 | 4 | $9.97\n");
        EXPECT_TRUE(DumpLines(doc).first().contains(QLatin1String(c.title)));
        // Without Zero Skip PLU 13 prints, named "Undefined".
        EXPECT_NE(BandLines(printed(r, id, false), {"DetailBand1"}).find("13 | Undefined | 1 | 0.000 | 0 | $0.00"),
                  std::string::npos);
        // Only the first case's form is saved as a picture.
        if (QLatin1String(c.report) == QLatin1String("tEcrRptTecSL9000PLU"))
            SavePicture(doc, "TQrEcrRptTecSL9000PLU");
    }
}

TEST_F(Sl9000FormsTest, VendorNinetyNineNeverPrintsNorCountsAndZeroSkippedLinesStillSum)
{
    // Vendor 99 has a program name, yet it is expected never to print.
    ProgramRows("tEcrPrgTecSL9000Vendor", {"Vendor_Number", "Vendor_Name"}, {{3, "FARM"}, {99, "HOUSE"}});
    auto& vendor = Rpt<tEcrRptTecSL9000Vendor>("tEcrRptTecSL9000Vendor");
    const auto row = [](int count, int number, int customers, double packages, double amount) {
        return RowValues({{"Count", count}, {"Vendor_Number", number}, {"Customer", customers}, {"Package", packages},
                    {"Amount", amount}});
    };
    // Vendor 7 has customers but no packages or amount. Vendor 99 carries 5 customers, 5 packages
    // and 500.
    const int id = AddRows(vendor, {row(1, 3, 10, 20, 20), row(2, 7, 4, 0, 0), row(3, 99, 5, 5, 500),
                                    row(11, 8, 1, 2, 3.5)});
    // Zero Skip drops vendor 7 despite its 4 customers. Vendor 99 is left out of both the lines
    // and the totals: packages are 20+2 = 22, not 27, and the amount is 20+3.5 = 23.50.
    const std::string skipped = BandLines(printed(vendor, id, true), {"DetailBand1", "SummaryBand1"});
    EXPECT_EQ(skipped,
              "DetailBand1: 3 | FARM | 10 | 20 | $20.00\n"
              "DetailBand1: 8 | Undefined | 1 | 2 | $3.50\n"
              "SummaryBand1 [frame T]: Totals | 22 | $23.50\n");
    // Without Zero Skip vendor 7 prints, and since it adds only zeros the totals stay the same.
    EXPECT_EQ(BandLines(printed(vendor, id, false), {"DetailBand1", "SummaryBand1"}),
              "DetailBand1: 3 | FARM | 10 | 20 | $20.00\n"
              "DetailBand1: 7 | Undefined | 4 | 0 | $0.00\n"
              "DetailBand1: 8 | Undefined | 1 | 2 | $3.50\n"
              "SummaryBand1 [frame T]: Totals | 22 | $23.50\n");
    SavePicture(printed(vendor, id, false), "TQrEcrRptTecSL9000Vendor");
}

TEST_F(Sl9000FormsTest, APollWithoutRowsShowsNoDataAvailable)
{
    auto& vendor = Rpt<tEcrRptTecSL9000Vendor>("tEcrRptTecSL9000Vendor");
    // One scale frame with no records still saves a poll, but with no report rows.
    vendor.SaveFromWorkFile(writeFile({ScaleFrame({}, true, 1, "832")}));
    ASSERT_GT(vendor.PollId, 0);
    // KeptForms catches any presented document. None is made, and the message is shown instead.
    KeptForms kept;
    vendor.Present(false, vendor.PollId);
    EXPECT_TRUE(kept.Docs.empty());
    EXPECT_EQ(ui.Messages, QStringList({"No Data Available"}));
}

// ---- option dialogs ------------------------------------------------------------------

TEST_F(Sl9000FormsTest, ThePlainDialogSetsModeAndTheZOption)
{
    auto& hourly = Rpt<tEcrRptTecSL9000Hourly>("tEcrRptTecSL9000Hourly");
    EXPECT_EQ(OptFormClass("TfmEcrRptOptTecSL9000"), hourly.GetOptFrmClass());
    // Options 2 and 5 are set to 1. LoadOptions shows them as mode index 1 and Z option index 1.
    hourly.SetOpt(2, 1);
    hourly.SetOpt(5, 1);
    std::unique_ptr<ReportOptions> o = CreateReportOptions(QStringLiteral("TfmEcrRptOptTecSL9000"), hourly);
    o->LoadOptions();
    EXPECT_EQ(o->rgMode.ItemIndex, 1);
    EXPECT_EQ(o->rgMode.Items, QStringList({"Read Reports (X)", "Reset Reports (Z)"}));
    EXPECT_TRUE(o->rgZReport.Visible);
    EXPECT_EQ(o->rgZReport.ItemIndex, 1);
    // Choosing mode 0 hides the Z group, but a click on the hidden group still changes its value.
    o->ClickItem(o->rgMode, 0);
    EXPECT_FALSE(o->rgZReport.Visible);
    o->ClickItem(o->rgZReport, 0); // hidden, still kept
    // Accept writes both values back as 0. The plain dialog has no range group at all.
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrOk);
    EXPECT_EQ(hourly.GetOpt(2), 0);
    EXPECT_EQ(hourly.GetOpt(5), 0);
    EXPECT_FALSE(o->rgRange.Exists());
}

TEST_F(Sl9000FormsTest, ThePluDialogChecksItsRangeBeforeItStoresAnything)
{
    auto& plu = Rpt<tEcrRptTecSL9000PLU>("tEcrRptTecSL9000PLU");
    EXPECT_EQ(OptFormClass("TfmEcrRptOptTecSL9000PLU"), plu.GetOptFrmClass());
    const auto open = [&] {
        std::unique_ptr<ReportOptions> o = CreateReportOptions(QStringLiteral("TfmEcrRptOptTecSL9000PLU"), plu);
        o->LoadOptions();
        return o;
    };
    std::unique_ptr<ReportOptions> o = open();
    EXPECT_EQ(o->rgRange.Items, QStringList({"All", "PLU Range"}));
    EXPECT_FALSE(o->gbRange.Visible);
    EXPECT_EQ(o->gbRange.Edits[0].Text, "0");
    // From above To: refused, nothing written; a Cancel after it keeps every option.
    const auto opts = plu.Opts;
    const auto nums = plu.OptNums;
    o->ClickItem(o->rgMode, 1);
    o->ClickItem(o->rgRange, 1);
    EXPECT_TRUE(o->gbRange.Visible);
    o->SetEditText(0, "100");
    o->SetEditText(1, "50");
    // From 100 above To 50 is refused. The dialog stays open, focus moves to the To edit (index
    // 1), and one message is shown.
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrNone);
    EXPECT_EQ(o->FocusEdit, 1);
    EXPECT_EQ(ui.Messages, QStringList({"Range To must be greater than Range From"}));
    o->btnCancelClick();
    EXPECT_EQ(plu.Opts, opts);
    EXPECT_EQ(plu.OptNums, nums);
    // From equal to To is one PLU.
    o = open();
    o->ClickItem(o->rgRange, 1);
    o->SetEditText(0, "50");
    o->SetEditText(1, "50");
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrOk);
    EXPECT_EQ((std::array<int64_t, 3>{plu.OptNums[0], plu.OptNums[1], plu.OptNums[2]}),
              (std::array<int64_t, 3>{1, 50, 50}));
    // "All" clears the range whatever the edits hold; reopened, the box is hidden.
    o = open();
    // Reopened, the dialog shows the stored range: the box is visible and To reads 50.
    EXPECT_TRUE(o->gbRange.Visible);
    EXPECT_EQ(o->gbRange.Edits[1].Text, "50");
    // With "All" chosen, the 999999 typed afterwards is ignored and all three numbers become 0.
    o->ClickItem(o->rgRange, 0);
    o->SetEditText(0, "999999");
    o->btnAcceptClick();
    EXPECT_EQ((std::array<int64_t, 3>{plu.OptNums[0], plu.OptNums[1], plu.OptNums[2]}),
              (std::array<int64_t, 3>{0, 0, 0}));
    // Reopened after that, the box is hidden and From is back to "0".
    o = open();
    EXPECT_FALSE(o->gbRange.Visible);
    EXPECT_EQ(o->gbRange.Edits[0].Text, "0");
}

TEST_F(Sl9000FormsTest, ThePluDialogWindowAsAUserDrivesIt)
{
    auto& plu = Rpt<tEcrRptTecSL9000PLU>("tEcrRptTecSL9000PLU");
    const auto opts = plu.Opts;
    const auto nums = plu.OptNums;
    std::unique_ptr<TfmEcrRptOpt> fm = CreateOptionDialog(QStringLiteral("TfmEcrRptOptTecSL9000PLU"), plu);
    ASSERT_NE(fm, nullptr);
    fm->setWindowTitle(plu.RptName());
    fm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fm.get()));
    EXPECT_FALSE(fm->Group("gbPluRange")->isVisible());
    EXPECT_FALSE(fm->Group("rgZReport")->isVisible());
    // A double click on "PLU Range" (on its circle: press, release, the double click, release)
    // chooses it once; the range box shows.
    const auto onCircle = [](QAbstractButton* b) { return QPoint(6, b->height() / 2); };
    QAbstractButton* pluRange = fm->Item("rgRange", 1);
    QTest::mousePress(pluRange, Qt::LeftButton, {}, onCircle(pluRange));
    QTest::mouseRelease(pluRange, Qt::LeftButton, {}, onCircle(pluRange));
    QTest::mouseDClick(pluRange, Qt::LeftButton, {}, onCircle(pluRange));
    QTest::mouseRelease(pluRange, Qt::LeftButton, {}, onCircle(pluRange));
    // The second click of the double click leaves the radio checked rather than toggling it off.
    EXPECT_TRUE(pluRange->isChecked());
    EXPECT_TRUE(fm->Group("gbPluRange")->isVisible());
    // Choosing mode 1 shows the Z group.
    QTest::mouseClick(fm->Item("rgMode", 1), Qt::LeftButton, {}, onCircle(fm->Item("rgMode", 1)));
    EXPECT_TRUE(fm->Group("rgZReport")->isVisible());
    // Typing: at most six characters; letters and digits of other scripts are no number.
    QLineEdit* from = fm->Edit(0);
    QLineEdit* to = fm->Edit(1);
    from->selectAll();
    // Eight digits are typed and the edit keeps the first six.
    QTest::keyClicks(from, "12345678");
    EXPECT_EQ(from->text(), "123456");
    to->selectAll();
    QTest::keyClicks(to, "5");
    // An Arabic-Indic three, as a keyboard of that script types it.
    QKeyEvent three(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("٣"));
    QApplication::sendEvent(to, &three);
    QTest::keyClicks(to, "x");
    // The edit takes letters and other scripts as typed; the check happens only at Accept.
    EXPECT_EQ(to->text(), QString::fromUtf8("5٣x"));
    // Accept refuses, leaves the dialog open and shows two messages, the first about an invalid
    // number.
    QTest::mouseClick(fm->btnAccept, Qt::LeftButton);
    EXPECT_TRUE(fm->isVisible());
    EXPECT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(ui.Messages.value(0).endsWith(" is not a valid number.")) << ui.Messages.join('|').toStdString();
    // From above To: the message, the focus on To, the dialog open.
    ui.Messages.clear();
    to->selectAll();
    QTest::keyClicks(to, "50");
    QTest::mouseClick(fm->btnAccept, Qt::LeftButton);
    EXPECT_TRUE(fm->isVisible());
    EXPECT_EQ(ui.Messages, QStringList({"Range To must be greater than Range From"}));
    EXPECT_TRUE(to->hasFocus());
    // The screenshot shows the dialog in this refused state.
    QDir().mkpath(QStringLiteral(RUV_TEST_BINARY_DIR "/sl9000forms"));
    fm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/sl9000forms/TfmEcrRptOptTecSL9000PLU.png"));
    // Escape closes it as Cancel: every option as it was.
    QTest::keyClick(fm.get(), Qt::Key_Escape);
    EXPECT_FALSE(fm->isVisible());
    EXPECT_EQ(fm->result(), mrCancel);
    EXPECT_EQ(plu.Opts, opts);
    EXPECT_EQ(plu.OptNums, nums);

    // Again, mended and accepted with the keyboard; the close box of another writes nothing.
    fm = CreateOptionDialog(QStringLiteral("TfmEcrRptOptTecSL9000PLU"), plu);
    fm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fm.get()));
    QTest::mouseClick(fm->Item("rgRange", 1), Qt::LeftButton, {}, QPoint(6, fm->Item("rgRange", 1)->height() / 2));
    fm->Edit(0)->selectAll();
    QTest::keyClicks(fm->Edit(0), "15");
    fm->Edit(1)->selectAll();
    QTest::keyClicks(fm->Edit(1), "2500");
    fm->btnAccept->setFocus();
    QTest::keyClick(fm->btnAccept, Qt::Key_Space);
    EXPECT_FALSE(fm->isVisible());
    EXPECT_EQ((std::array<int64_t, 3>{plu.OptNums[0], plu.OptNums[1], plu.OptNums[2]}),
              (std::array<int64_t, 3>{1, 15, 2500}));
    // Another dialog chooses "All" and is closed without Accept, so the stored range stays as
    // accepted.
    const auto accepted = plu.OptNums;
    std::unique_ptr<TfmEcrRptOpt> plain = CreateOptionDialog(QStringLiteral("TfmEcrRptOptTecSL9000PLU"), plu);
    plain->show();
    QTest::mouseClick(plain->Item("rgRange", 0), Qt::LeftButton, {}, QPoint(6, plain->Item("rgRange", 0)->height() / 2));
    plain->close();
    EXPECT_EQ(plu.OptNums, accepted);

    // Option 2 set to 1 makes the vendor's plain dialog open in Z mode for its screenshot, and it
    // is then cancelled.
    auto& vendor = Rpt<tEcrRptTecSL9000Vendor>("tEcrRptTecSL9000Vendor");
    vendor.SetOpt(2, 1);
    std::unique_ptr<TfmEcrRptOpt> vfm = CreateOptionDialog(QStringLiteral("TfmEcrRptOptTecSL9000"), vendor);
    vfm->setWindowTitle(vendor.RptName());
    vfm->show();
    vfm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/sl9000forms/TfmEcrRptOptTecSL9000.png"));
    vfm->btnCancelClick();
}
