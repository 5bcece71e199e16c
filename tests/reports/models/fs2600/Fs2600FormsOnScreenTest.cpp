// The FS 2600 forms as the user reaches them from a poll: printed on the
// printer, shown in the print preview and saved from there as a PDF.

#include "Fs2600FormHome.h"
#include "Poppler.h"
#include "ReportPreview.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPrinterInfo>
#include <QTimer>

namespace {

// The seventeen FS 2600 report classes whose forms the tests below go through. For each one,
// form() takes the model's report of that class, or makes one of its own, and makes it the report
// that addRows writes polls of.
const char* const kForms[] = {
    "tEcrRptTecFs2600Cashier",  "tEcrRptTecFs2600Financial", "tEcrRptTecFs2600Media",   "tEcrRptTecFs2600PLU",
    "tEcrRptTecFs2600PLUByDept", "tEcrRptTecFs2600PluGrp",   "tEcrRptTecFs2600PLUStck", "tEcrRptTecFs2600ClkDaily",
    "tEcrRptTecFs2600ClkPrdc",  "tEcrRptTecFs2600ClkWkly",   "tEcrRptTecFs2600Customer", "tEcrRptTecFs2600DayPart",
    "tEcrRptTecFs2600ComboTL",  "tEcrRptTecFs2600ComboHr",   "tEcrRptTecFs2600ComboDtl",
    "tEcrRptTecFs2600ChkwithSales", "tEcrRptTecFs2600ChkwoSales"};

// Runs `step` on the next modal window other than `other`, once it shows.
void onModal(std::function<void(QWidget*)> step, QWidget* other = nullptr)
{
    // Checks every 20 ms instead of blocking. The caller arms this before a call such as Present,
    // which opens the window and runs its own event loop, and that loop is what fires the timer.
    // Until a fitting window is up, the check arms itself again, so `step` runs once.
    QTimer::singleShot(20, [step, other] {
        QWidget* w = QApplication::activeModalWidget();
        // Either no modal window is up yet, or only `other` is, a window the caller wants to wait
        // past.
        if (!w || w == other)
            onModal(step, other);
        else
            step(w);
    });
}

// Where a printed text's ink lies across the page, in millimetres.
std::pair<double, double> inkSpan(const PageText& t)
{
    // Measures the text with a font built from the family, point size and boldness that the
    // laid-out page recorded for it.
    QFont font(t.Font.Family);
    font.setPointSizeF(t.Font.PointSize);
    font.setBold(t.Font.Bold);
    const QFontMetricsF metrics(font);
    // Pixels divided by the font's dots per inch give inches, and times 25.4 give millimetres: 96
    // pixels at 96 dpi are one inch, 25.4 mm.
    const double w = metrics.horizontalAdvance(t.Text) / metrics.fontDpi() * 25.4;
    // The box can be wider than the ink, so where the ink sits follows the alignment.
    // Right-aligned ink ends at the box's right edge, centred ink straddles its centre, and
    // anything else starts at its left edge.
    switch (t.Align) {
    case ReportAlign::Right:
        return {t.Box.right() - w, t.Box.right()};
    case ReportAlign::Center:
        return {t.Box.center().x() - w / 2, t.Box.center().x() + w / 2};
    default:
        return {t.Box.left(), t.Box.left() + w};
    }
}

// The texts of the first band named `band`, by item.
QMap<QString, PageText> bandTexts(const ReportDocument& doc, const QString& band)
{
    QMap<QString, PageText> out;
    // Pages and bands are scanned in order, and the first band of that name ends the search, so
    // only a poll's first detail line is looked at. No such band gives an empty map, and of two
    // texts with the same item name the later one replaces the earlier.
    for (const ReportPage& p : doc.Pages)
        for (const PageBand& b : p.Bands)
            if (b.Name == band) {
                for (const PageText& t : b.Texts)
                    out.insert(t.Item, t);
                return out;
            }
    return out;
}

class Fs2600FormsOnScreen : public Fs2600FormHome {
protected:
    // Poll `id` of `r` previewed through Present, saved from the preview
    // window as a PDF and the window closed; the PDF's text.
    QString previewedText(tEcrRpt& r, int id)
    {
        // One PDF per poll id, in the fixture's folder.
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(id));
        bool shown = false;
        // Armed before Present, which does not return while the preview is open. The step saves
        // the PDF and closes whatever window it got, so Present returns even when that window is
        // not a preview; `shown` then stays false.
        onModal([&](QWidget* w) {
            auto* preview = qobject_cast<ReportPreviewDialog*>(w);
            shown = preview != nullptr;
            if (preview)
                preview->Preview().SaveAs(pdf, ReportPreview::Format::Pdf);
            w->close();
        });
        // false shows the poll on screen; true sends it to the printer, as the next test shows.
        r.Present(false, id);
        EXPECT_TRUE(shown);
        QProcess p;
        // pdftotext must be on the path. It writes the text to standard output ("-"), and -layout
        // keeps words in their places on the line.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(Fs2600FormsOnScreen, PrintingWithoutAPrinterSaysSo)
{
    // The test is about what a machine without printers says, so a machine with a printer has
    // nothing to show.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    for (const char* cls : kForms) {
        SCOPED_TRACE(cls);
        tEcrRptTec& r = form(cls);
        // An empty fill still makes one row, with every field null, so the poll has data and only
        // the missing printer can stop it.
        const int id = addRows({set({})});
        try {
            r.Present(true, id);
            ADD_FAILURE() << "printed without a printer";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("You have no printers installed."));
        }
    }
}

TEST_F(Fs2600FormsOnScreen, NamesPrintInTheRegistersCodePage)
{
    // Bytes 0x80 to 0x9F are the code page's own characters, not control
    // codes; the rest of the upper half is as in Latin-1.
    struct Case {
        const char* cls;
        QList<QByteArray> records;
        const char* upper;
        const char* lower;
    };
    // The same header and end blocks frame each case's records in the replay.
    const QByteArray header = headerBlock({});
    const QByteArray end = dataBlock({}, 'E', 8);
    const Case cases[] = {
        {"tEcrRptTecFs2600Cashier", cashierBlocks(3, "\x80URO\x8A", "\x9F\xE9\x96X", {{1, 1, totalItem(500, 1)}}),
         "€UROŠ", "Ÿé–X"},
        {"tEcrRptTecFs2600ChkwoSales",
         {dataBlock({typed('5', {{4, bcd(1, false, 17)}, {5, "\x80URO\x8A"}}), typed('5', {{5, "\x9F\xE9\x96X"}}),
                     typed('1', {{6, bcd(5, true, 995)}})})},
         "€UROŠ", "Ÿé–X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRptTec& r = form(c.cls);
        const int id = replay(r, QList<QByteArray>{header} + c.records + QList<QByteArray>{end});
        // Joins upper and lower name with '|', counts a null lower name as empty and leaves out
        // rows with no upper name; stored.first() is then the first named row.
        const QStringList stored = rows(QStringLiteral("SELECT \"Upper Name\" || '|' || IFNULL(\"Lower Name\", '') FROM "
                                                       "\"%1\" WHERE \"Poll Id\" = %2 AND \"Upper Name\" <> ''")
                                            .arg(r.DataTableName())
                                            .arg(id));
        ASSERT_FALSE(stored.isEmpty());
        // The check track keeps the lower name on a row of its own.
        const bool oneRow = QLatin1String(c.cls).contains(QLatin1String("Cashier"));
        EXPECT_EQ(stored.first(), QString::fromUtf8(c.upper) + QLatin1Char('|') +
                                      (oneRow ? QString::fromUtf8(c.lower) : QString()));
        // Both names must reach the previewed PDF, whichever rows they are stored in.
        const QString text = previewedText(r, id);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.upper))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.lower))) << text.toStdString();
    }
}

TEST_F(Fs2600FormsOnScreen, AFourteenDigitPluCodeEndsBeforeTheLinkDepartment)
{
    for (const char* cls : {"tEcrRptTecFs2600PLU", "tEcrRptTecFs2600PLUByDept"}) {
        SCOPED_TRACE(cls);
        tEcrRptTec& r = form(cls);
        // The largest fourteen-digit code; as a double it is exact, being below 2^53.
        const int id = addRows({set({{"Number", 1}, {"Code", 99999999999999.0}, {"LinkDp", 99}, {"GS Amt1", 1},
                                     {"GS Item1", 1}})});
        const QMap<QString, PageText> line = bandTexts(printed(r, id, false), QStringLiteral("DetailBand1"));
        ASSERT_TRUE(line.contains("txtCode") && line.contains("lblCode") && line.contains("lblLinkDp"));
        // Printed in full, with no exponent and no decimals.
        EXPECT_EQ(line["txtCode"].Text, QStringLiteral("99999999999999"));
        // Compared by ink, not by text boxes: the code's ink must end before the link department
        // label's ink starts, and start after the code label's ink ends.
        EXPECT_LT(inkSpan(line["txtCode"]).second, inkSpan(line["lblLinkDp"]).first);
        EXPECT_GT(inkSpan(line["txtCode"]).first, inkSpan(line["lblCode"]).second);
    }
}

TEST_F(Fs2600FormsOnScreen, APollWithoutRowsSaysSoAndShowsNoForm)
{
    // Collects any document a form shows or prints while it lives; it must stay empty when no form
    // appears.
    KeptForms kept;
    for (const char* cls : kForms) {
        SCOPED_TRACE(cls);
        tEcrRptTec& r = form(cls);
        const int id = addRows({set({})});
        TableCursor t;
        r.OpenRptTable(t);
        // The range keeps the cursor on this poll's rows, which are deleted until none is left, so
        // the poll row stays but has no data rows.
        t.SetRange({id}, {id});
        while (!t.IsEmpty())
            t.Delete();
        // Cleared so that only this form's two messages are compared, one from the preview and one
        // from printing.
        ui.Messages.clear();
        r.Present(false, id);
        r.Present(true, id);
        EXPECT_EQ(ui.Messages, QStringList({"No Data Available", "No Data Available"}));
    }
    EXPECT_TRUE(kept.Docs.empty());
}

} // namespace
