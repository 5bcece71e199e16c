#pragma once
// Output of the page model: painting on a printer, a PDF writer or an image,
// and the PDF and text files of the export.

#include "ReportPage.h"

#include <QImage>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>
#include <optional>

class QFont;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class Report;

// Paints one page with `pxPerMm` device pixels to the millimetre; the
// painter's origin is the paper's top-left corner.
// The width, in millimetres, the text takes in the font on paper.
double TextWidthMm(const ReportFont& font, const QString& text);
// The text cut to at most `mm` millimetres, ending in "..." when cut.
QString FitTextMm(const ReportFont& font, const QString& text, double mm);

void PaintPage(QPainter& painter, const ReportDocument& doc, const ReportPage& page, double pxPerMm);

// Sets the device to the document's paper with no margins (a QPrinter to
// full-page mode) and paints the pages; the page ranges chosen on the device
// (a print dialog's "pages from ... to") are honoured. A document without
// pages paints nothing. Raises EInOutError when the device cannot be opened.
void PaintDocument(const ReportDocument& doc, QPagedPaintDevice& device);
void PrintDocument(const ReportDocument& doc, QPrinter& printer);

// Lays the report out and prints it on the printer.
void PrintReport(Report& report, QPrinter& printer);

// Writes the pages as a PDF file or as plain text (ReportDocument::PlainText,
// one byte per character), with WriteOwnFile (OwnFile.h): the file is
// replaced only when the whole of it was written, never written through a
// link nor into a file of another user. Raises EInOutError "Cannot create
// file ..." when it cannot be written, EReportError when the document has
// no pages.
void WritePdf(const ReportDocument& doc, const QString& path);
void WriteText(const ReportDocument& doc, const QString& path);

// One page as an image at `dpi` dots per inch (white paper).
QImage RenderPage(const ReportDocument& doc, int pageIndex, double dpi);

// Prints plain text lines, one per line, in the font, on as many pages as
// they take (the screens' Print buttons). EInOutError when the printer
// cannot be opened.
void PrintTextLines(const QStringList& lines, const QFont& font, QPrinter& printer);
// The same on InstalledPrinter(); the printer's error is shown through Ui().
void PrintLinesOnDefaultPrinter(const QStringList& lines, const QFont& font);

// What every Print says when the computer has no printer.
QString NoPrintersText();
// The printer a Print uses: the default printer, else the first one
// installed; without any, NoPrintersText() is shown through Ui() and there
// is none.
std::optional<QPrinterInfo> InstalledPrinter();
