/*
 * Turns the millimetre page model into output: it measures text for layout, paints pages onto any
 * paged device or image, and writes PDF and text files. PaintPage is the one drawing routine.
 * PaintDocument drives it across a paged device and honours the device's page ranges.
 * PrintDocument, PrintReport and WritePdf all go through PaintDocument, while RenderPage calls
 * PaintPage directly on an image. Text measurement shares one process-wide cache of font metrics,
 * and the plain-line printing helpers report failures through Ui() instead of throwing.
 */
#include "ReportOutput.h"

#include "OwnFile.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "SysUtils.h"
#include "UiServices.h"

#include <QBuffer>
#include <QImage>
#include <QFontMetricsF>
#include <QFont>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// Any value that is not Right or Center, including Left, falls through to Qt::AlignLeft.
Qt::Alignment alignmentFlags(ReportAlign a)
{
    switch (a) {
    case ReportAlign::Right: return Qt::AlignRight;
    case ReportAlign::Center: return Qt::AlignHCenter;
    case ReportAlign::Left: break;
    }
    return Qt::AlignLeft;
}

QFont qfont(const ReportFont& f)
{
    QFont q(f.Family);
    q.setPointSizeF(f.PointSize);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    return q;
}

// Turns a millimetre box into device pixels by scaling all four values; for example, a 10×5 mm box
// at k=4 becomes 40×20 px.
QRectF scaled(const QRectF& r, double k)
{
    return QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
}

// Used by the file exports so that an empty document raises EReportError instead of producing an
// empty file.
void requirePages(const ReportDocument& doc)
{
    if (doc.Pages.empty())
        throw EReportError(QStringLiteral("The report has no pages"));
}

} // namespace

double TextWidthMm(const ReportFont& font, const QString& text)
{
    // Measured at a fine resolution, so hinting does not count; the metrics
    // of each font are made once (layouts measure every line of a report).
    constexpr double dpi = 1200;
    // Never freed: fonts must not outlive the application object at exit.
    static QImage* probe = [] {
        auto* p = new QImage(1, 1, QImage::Format_Mono);
        // 1200 / 0.0254 gives about 47244 dots per metre, so metrics made on this image measure at
        // 1200 dpi.
        p->setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        p->setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        return p;
    }();
    static auto* metrics = new QHash<QString, QFontMetricsF>;
    // The cache key holds the family, the size and three 0/1 style digits, so fonts that differ
    // only in bold, italic or underline get separate metrics.
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(font.Family)
                            .arg(font.PointSize)
                            .arg(int(font.Bold))
                            .arg(int(font.Italic))
                            .arg(int(font.Underline));
    auto it = metrics->constFind(key);
    if (it == metrics->constEnd())
        it = metrics->insert(key, QFontMetricsF(qfont(font), probe));
    // The advance is in 1200-dpi pixels; for example, 600 px is 600 × 25.4 / 1200 = 12.7 mm.
    return it->horizontalAdvance(text) * 25.4 / dpi;
}

// Each shorter try is measured again with "..." appended. If even an empty cut does not fit, the
// result is "..." alone, which can still be wider than mm.
QString FitTextMm(const ReportFont& font, const QString& text, double mm)
{
    if (TextWidthMm(font, text) <= mm)
        return text;
    const QString dots = QStringLiteral("...");
    QString cut = text;
    while (!cut.isEmpty() && TextWidthMm(font, cut + dots) > mm)
        cut.chop(1);
    return cut + dots;
}

void PaintPage(QPainter& painter, const ReportDocument&, const ReportPage& page, double pxPerMm)
{
    // The save/restore pair hands the caller's pen, font and render hints back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PageBand& band : page.Bands) {
        for (const PageLine& l : band.Lines) {
            // The pen width is rounded to whole pixels, with a minimum of 1; for example, 0.26 mm
            // at 300 dpi (11.81 px/mm) gives 3.07, which becomes 3 px. Square caps extend each end
            // by half the width, so frame sides close at the corners.
            QPen pen(Qt::black, std::max(1.0, std::round(l.Width * pxPerMm)));
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(l.Line.p1() * pxPerMm, l.Line.p2() * pxPerMm));
        }
        // Texts are drawn after the band's lines, so they lie on top of frame rules.
        painter.setPen(Qt::black);
        for (const PageText& t : band.Texts) {
            if (t.Text.isEmpty())
                continue;
            painter.setFont(qfont(t.Font));
            // AlignTop puts the first line at the top of the box. TextDontClip lets text that
            // overflows the box still show instead of being cut.
            painter.drawText(scaled(t.Box, pxPerMm), int(alignmentFlags(t.Align) | Qt::AlignTop | Qt::TextDontClip), t.Text);
        }
    }
    painter.restore();
}

void PaintDocument(const ReportDocument& doc, QPagedPaintDevice& device)
{
    // An empty document returns here, before the layout is set or the painter is opened, so the
    // device is left untouched.
    if (doc.Pages.empty())
        return;
    device.setPageLayout(doc.PaperLayout());
    // An empty range set means every page. Ranges are matched against the 1-based page.Number, not
    // the position in Pages.
    const QPageRanges ranges = device.pageRanges();
    QPainter painter;
    if (!painter.begin(&device))
        throw EInOutError(QStringLiteral("Cannot open the printer"));
    // The horizontal logical dpi is used for both axes.
    const double pxPerMm = device.logicalDpiX() / 25.4;
    bool first = true;
    for (const ReportPage& page : doc.Pages) {
        if (!ranges.isEmpty() && !ranges.contains(page.Number))
            continue;
        // newPage is called only between pages that are actually painted, so pages skipped by the
        // range leave no blank sheets.
        if (!first)
            device.newPage();
        first = false;
        PaintPage(painter, doc, page, pxPerMm);
    }
    painter.end();
}

void PrintDocument(const ReportDocument& doc, QPrinter& printer)
{
    // Full-page mode puts the painter origin at the paper corner, which is where the model's
    // coordinates start. The document name is set only if the caller left it empty.
    printer.setFullPage(true);
    if (printer.docName().isEmpty())
        printer.setDocName(doc.Title);
    PaintDocument(doc, printer);
}

void PrintReport(Report& report, QPrinter& printer)
{
    PrintDocument(report.Layout(), printer);
}

void WritePdf(const ReportDocument& doc, const QString& path)
{
    requirePages(doc);
    // The PDF is built in memory. The writer goes out of scope at the closing brace, and only
    // after that are the bytes handed to WriteOwnFile.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(doc.Title);
        writer.setCreator(QStringLiteral("Ruvello"));
        PaintDocument(doc, writer);
    }
    WriteOwnFile(path, pdf.data());
}

void WriteText(const ReportDocument& doc, const QString& path)
{
    requirePages(doc);
    // toLatin1 turns characters outside Latin-1 into '?'.
    WriteOwnFile(path, doc.PlainText().toLatin1());
}

QImage RenderPage(const ReportDocument& doc, int pageIndex, double dpi)
{
    // pageIndex is 0-based, unlike ReportPage::Number.
    if (pageIndex < 0 || pageIndex >= doc.PageCount())
        throw ERangeError();
    const double pxPerMm = dpi / 25.4;
    const QSizeF mm = doc.PaperSize();
    // For example, Letter paper (215.9×279.4 mm) at 96 dpi gives an 816×1056 image.
    QImage img(int(std::lround(mm.width() * pxPerMm)), int(std::lround(mm.height() * pxPerMm)), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintPage(painter, doc, doc.Pages[size_t(pageIndex)], pxPerMm);
    return img;
}

void PrintTextLines(const QStringList& lines, const QFont& font, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw EInOutError(QStringLiteral("Cannot open the printer %1").arg(printer.printerName()));
    // Binding the font to the printer resolves its point size against the printer's resolution
    // instead of the screen's.
    painter.setFont(QFont(font, painter.device()));
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int height = page.height();
    int y = 0;
    for (const QString& line : lines) {
        // A new page starts when the next line would pass the bottom, but never before the first
        // line of a page, so a line taller than the page still prints once.
        if (y + metrics.lineSpacing() > height && y > 0) {
            printer.newPage();
            y = 0;
        }
        // The line's baseline goes at y plus the ascent, so y marks the top of the line.
        painter.drawText(0, y + metrics.ascent(), line);
        y += metrics.lineSpacing();
    }
    painter.end();
}

QString NoPrintersText()
{
    return QStringLiteral("You have no printers installed.");
}

std::optional<QPrinterInfo> InstalledPrinter()
{
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (!def.isNull())
        return def;
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    if (!all.isEmpty())
        return all.first();
    // The message is shown here, so callers only need to stop when nothing is returned.
    Ui().ShowMessage(NoPrintersText());
    return std::nullopt;
}

void PrintLinesOnDefaultPrinter(const QStringList& lines, const QFont& font)
{
    const std::optional<QPrinterInfo> info = InstalledPrinter();
    if (!info)
        return;
    QPrinter printer(*info);
    try {
        PrintTextLines(lines, font, printer);
    } catch (const std::exception& error) {
        Ui().ShowMessage(ExceptionMessage(error));
    }
}
