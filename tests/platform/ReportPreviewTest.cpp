/*
 * Tests that ReportPreview saves a laid-out report as PDF or plain text, reports a failed save
 * through the recording UI, and derives its caption and file names from the report title. It also
 * checks that ReportPreviewDialog puts both save actions on its toolbar and shows as many pages as
 * the document has.
 */
#include "ReportPreview.h"
#include "RecordingUi.h"
#include "SampleReport.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

TEST(ReportPreview, SavesAsPdfAndText)
{
    // RecordingUi collects the messages the preview raises. The test needs it to stay empty after
    // good saves and to hold exactly one after a failed save.
    RecordingUi ui;
    QTemporaryDir dir;
    SampleReport s(30);
    ReportPreview preview(s.Rpt.Layout());

    EXPECT_TRUE(preview.SaveAs(dir.filePath("out"), ReportPreview::Format::Pdf)); // the suffix is added
    // A PDF file starts with the "%PDF-" marker, so checking the prefix shows the file is a PDF
    // and not the text output.
    EXPECT_TRUE(FileBytes(dir.filePath("out.pdf")).startsWith("%PDF-"));
    EXPECT_TRUE(preview.SaveAs(dir.filePath("out.txt"), ReportPreview::Format::Text));
    // The text output must equal the document's plain text converted to Latin-1, byte for byte.
    EXPECT_EQ(FileBytes(dir.filePath("out.txt")), preview.Document().PlainText().toLatin1());
    EXPECT_TRUE(ui.Messages.isEmpty());

    // A folder that does not exist makes the save fail. The failure is reported once, quoting the
    // path, and no file is left behind.
    const QString bad = dir.filePath("no/such/dir/out.pdf");
    EXPECT_FALSE(preview.SaveAs(bad, ReportPreview::Format::Pdf));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].startsWith(QStringLiteral("Cannot create file \"%1\"").arg(bad)));
    EXPECT_FALSE(QFile::exists(bad));
}

TEST(ReportPreview, NamesAndCaption)
{
    ReportDocument doc;
    doc.Title = QStringLiteral("Cashier Report");
    EXPECT_EQ(ReportPreview(doc).Caption(), "Cashier Report");
    EXPECT_EQ(ReportPreview(doc).SuggestedFileName(ReportPreview::Format::Pdf), "Cashier Report.pdf");
    doc.Title = QStringLiteral("PLU / Dept: 1?");
    // The characters "/", ":" and "?" each become "_" while spaces stay, so "PLU / Dept: 1?" gives
    // "PLU _ Dept_ 1_.txt".
    EXPECT_EQ(ReportPreview(doc).SuggestedFileName(ReportPreview::Format::Text), "PLU _ Dept_ 1_.txt");
    doc.Title.clear();
    // With an empty title the two names fall back differently: the caption becomes "Print Preview"
    // and the file name becomes "Report".
    EXPECT_EQ(ReportPreview(doc).Caption(), "Print Preview");
    EXPECT_EQ(ReportPreview(doc).SuggestedFileName(ReportPreview::Format::Pdf), "Report.pdf");
    EXPECT_EQ(ReportPreview::Filter(ReportPreview::Format::Pdf), "PDF files (*.pdf)");
    EXPECT_EQ(ReportPreview::Filter(ReportPreview::Format::Text), "Text files (*.txt)");
}

TEST(ReportPreviewDialog, ShowsThePagesWithSaveActions)
{
    SampleReport s(120);
    ReportPreviewDialog dlg(s.Rpt.Layout());
    EXPECT_EQ(dlg.windowTitle(), "Sample Report");
    QToolBar* bar = dlg.findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->actions().contains(dlg.SavePdfAction()));
    EXPECT_TRUE(bar->actions().contains(dlg.SaveTextAction()));

    dlg.show();
    // The preview widget lays out its pages only after it is shown and its events run.
    // updatePreview then forces a render, so pageCount reflects the whole document.
    QApplication::processEvents();
    auto* view = dlg.findChild<QPrintPreviewWidget*>();
    ASSERT_TRUE(view);
    view->updatePreview();
    QApplication::processEvents();
    EXPECT_EQ(view->pageCount(), dlg.Preview().Document().PageCount());
    // 120 sample rows lay out to four pages.
    EXPECT_EQ(view->pageCount(), 4);
    // The dialog's picture is saved in the test binary folder so the layout can be inspected by
    // eye.
    dlg.grab().save(QDir(RUV_TEST_BINARY_DIR).filePath("reportengine-preview.png"));
    dlg.close();
}

} // namespace
