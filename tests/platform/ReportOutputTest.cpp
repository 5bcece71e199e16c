/*
 * Writes laid-out sample reports through the output functions and checks the results from outside.
 * PDFs are read back with the poppler tools pdftotext and pdfinfo to check page count, paper size,
 * title, per-page headers, word positions, and that each detail line appears once and in order.
 * The text file must equal PlainText, and failed writes must throw and leave an existing file
 * unchanged. One page is rendered to an image, and its pixels are probed for frames and text.
 */
#include "ReportOutput.h"
#include "Poppler.h"
#include "SampleReport.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The item numbers of the sample's detail lines ("1000  ITEM 1  1  $1.25"), per page.
std::vector<QStringList> numbersPerPage(const QString& text)
{
    std::vector<QStringList> pages;
    // Blank pieces between form feeds are skipped, so the result has one entry per page with text.
    for (const QString& page : text.split(QLatin1Char('\f'))) {
        if (page.trimmed().isEmpty())
            continue;
        QStringList nums;
        // The match captures n from a line that starts with a number, spaces and "ITEM n"; leading
        // spaces allow for the layout indentation.
        static const QRegularExpression item(QStringLiteral("^\\s*\\d+\\s+ITEM (\\d+)\\b"));
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            const auto m = item.match(line);
            if (m.hasMatch())
                nums << m.captured(1);
        }
        pages.push_back(nums);
    }
    return pages;
}

// The box, in points, of the first word `word` in `pdftotext -bbox` output.
QRectF wordBox(const QString& bbox, const QString& word)
{
    // The word is escaped, so "$1.25" matches literally. When the word is missing, the result is
    // an empty QRectF whose left and right are 0.
    const QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                               "yMax=\"([\\d.]+)\">%1</word>")
                                    .arg(QRegularExpression::escape(word)));
    const auto m = re.match(bbox);
    if (!m.hasMatch())
        return QRectF();
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// 72 points per inch divided by 25.4 mm per inch gives about 2.835 pt per mm.
constexpr double kPtPerMm = 72 / 25.4;

TEST(ReportOutput, PdfHoldsEveryPageWithItsHeaderAndLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.pdf");
    SampleReport s(120);
    const ReportDocument doc = s.Rpt.Layout();
    // Twelve departments of 62.4 mm (header, ten lines, footer) in 225.3 mm of
    // body per page, and the summary: four pages.
    ASSERT_EQ(doc.PageCount(), 4);
    WritePdf(doc, path);

    RUN_POPPLER(text, "pdftotext", "-layout", path, "-");
    const auto pages = numbersPerPage(text);
    ASSERT_EQ(pages.size(), 4u);
    int next = 1;
    const QStringList pageTexts = text.split(QLatin1Char('\f'));
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString& pt = pageTexts[qsizetype(p)];
        EXPECT_TRUE(pt.contains("Sample Report"));
        EXPECT_TRUE(pt.contains(QRegularExpression(QStringLiteral("Page:\\s+%1\\b").arg(p + 1))));
        EXPECT_TRUE(pt.contains(QRegularExpression(QStringLiteral("Code\\s+Name\\s+Count\\s+Amount"))));
        EXPECT_TRUE(pt.contains(QStringLiteral("Page %1").arg(p + 1)));
        EXPECT_TRUE(pt.contains("REG-01"));
        ASSERT_FALSE(pages[p].isEmpty());
        for (const QString& n : pages[p])
            EXPECT_EQ(n.toInt(), next++); // in order, none lost, none twice
    }
    // The item numbers run from 1 to 120 across all pages, so next ends at 121.
    EXPECT_EQ(next, 121);
    EXPECT_TRUE(pageTexts[3].contains(QRegularExpression(QStringLiteral("Total\\s+309\\s+\\$386\\.25"))));

    // Positions: "Page:" starts 168.5 mm into the band, the amounts end at
    // 168.5 mm; the band starts at the 10 mm margin.
    RUN_POPPLER(bbox, "pdftotext", "-bbox", "-f", "1", "-l", "1", path, "-");
    // 178.5 mm is the 10 mm margin plus the 168.5 mm offset within the band; the tolerance is half
    // a point.
    EXPECT_NEAR(wordBox(bbox, "Page:").left(), 178.5 * kPtPerMm, 0.5);
    EXPECT_NEAR(wordBox(bbox, "$1.25").right(), 178.5 * kPtPerMm, 0.5);

    RUN_POPPLER(info, "pdfinfo", path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))));
    // 612 x 792 pts is Letter, 8.5 by 11 inches at 72 pt per inch.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Sample Report"))));
}

TEST(ReportOutput, PrinterGetsTheDocumentsPaperAndItsPageRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    SampleReport s(120);
    s.Rpt.SetPage(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(12.7, 12.7, 12.7, 12.7));
    const ReportDocument doc = s.Rpt.Layout();
    ASSERT_GE(doc.PageCount(), 3);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The printer asks for A4 and page 2 only. The output is a single landscape Letter page, so
    // the document's paper wins while the printer's page range is kept.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFromTo(2, 2);
    PrintDocument(doc, printer);

    RUN_POPPLER(info, "pdfinfo", path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))));
    RUN_POPPLER(text, "pdftotext", "-layout", path, "-");
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page:\\s+2\\b"))));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Page:\\s+1\\b"))));
    // Drawn from the paper's corner whatever margins the printer keeps.
    RUN_POPPLER(bbox, "pdftotext", "-bbox", path, "-");
    // With 12.7 mm margins, "Page:" sits at the margin plus 168.5 mm.
    EXPECT_NEAR(wordBox(bbox, "Page:").left(), (12.7 + 168.5) * kPtPerMm, 0.5);
}

TEST(ReportOutput, TextFileIsThePlainTextRendering)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.txt");
    SampleReport s(60);
    const ReportDocument doc = s.Rpt.Layout();
    ASSERT_EQ(doc.PageCount(), 2);
    WriteText(doc, path);
    const QByteArray bytes = FileBytes(path);
    // The file holds PlainText as Latin-1, so two pages give exactly one form feed.
    EXPECT_EQ(bytes, doc.PlainText().toLatin1());
    EXPECT_EQ(bytes.count('\f'), 1);
    EXPECT_TRUE(bytes.contains("Date Printed: 3/6/2024 9:15:00 AM"));
    EXPECT_TRUE(bytes.contains("\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n")); // every line ends CR LF
}

TEST(ReportOutput, FailedWritesReportAndKeepTheOldFile)
{
    QTemporaryDir dir;
    SampleReport s(3);
    const ReportDocument doc = s.Rpt.Layout();
    const QString bad = dir.filePath("missing/dir/out.pdf");
    try {
        WritePdf(doc, bad);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\"").arg(bad))) << e.what();
    }
    EXPECT_THROW(WriteText(doc, bad), EInOutError);

    const QString keep = dir.filePath("keep.pdf");
    QFile f(keep);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier");
    f.close();
    // An empty document makes both writers throw EReportError, and keep.pdf still holds its
    // earlier bytes.
    EXPECT_THROW(WritePdf(ReportDocument{}, keep), EReportError);
    EXPECT_THROW(WriteText(ReportDocument{}, keep), EReportError);
    EXPECT_EQ(FileBytes(keep), "earlier");
}

TEST(ReportOutput, RenderedPageShowsFramesAndText)
{
    SampleReport s(40);
    const ReportDocument doc = s.Rpt.Layout();
    // Rendering at 100 dpi gives Letter as 850 x 1100 pixels.
    const QImage img = RenderPage(doc, 0, 100);
    ASSERT_EQ(img.size(), QSize(850, 1100));
    img.save(QDir(RUV_TEST_BINARY_DIR).filePath("reportengine-sample-page1.png"));

    // A pixel is dark when its grey level is below 128. darkIn counts dark pixels in the
    // rectangle, including its right and bottom edges.
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    auto darkIn = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += dark(x, y);
        return n;
    };
    // k converts millimetres to pixels at 100 dpi, about 3.94 px per mm.
    const double k = 100 / 25.4;
    // The page header frame: its left side at 10 mm, from 10 mm down to 31 mm.
    EXPECT_GT(darkIn(QRect(int(10 * k) - 1, int(20 * k), 3, 1)), 0);
    // The title, centred, 18 point, near the top of the header.
    EXPECT_GT(darkIn(QRect(int(90 * k), int(12 * k), int(36 * k), int(5 * k))), 50);
    // Nothing in the left margin.
    EXPECT_EQ(darkIn(QRect(0, 0, int(9 * k), img.height())), 0);
}

} // namespace
