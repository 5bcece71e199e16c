#pragma once
// The page model: what a laid-out report prints, page by page, in real units.
// Every position is in millimetres from the top-left corner of the paper.
// ReportOutput paints it to a printer, a PDF file or an image; Dump() gives a
// stable text of it for tests and PlainText() a readable text rendering for
// the text export.

#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <vector>

enum class ReportAlign { Left, Right, Center };

// Sides of a band's frame, combined as flags.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter, Child };
QString BandKindName(BandKind kind);

// A font as the report holds it. An empty family or a size of 0 means the
// report's own font (see Report::SetFont).
struct ReportFont {
    QString Family;
    double PointSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const ReportFont&) const = default;
};

// One printed text: drawn inside Box (the top of the first line at the top of
// the box), aligned as Align says; lines break at '\n' only.
struct PageText {
    QString Item; // name of the report item that printed it (may be empty)
    QString Text;
    QRectF Box;
    ReportAlign Align = ReportAlign::Left;
    ReportFont Font; // resolved: family and size always set
};

struct PageLine {
    QLineF Line;
    double Width = 0.26; // pen width in millimetres
};

// One printed band instance with what it holds.
struct PageBand {
    QString Name;
    BandKind Kind = BandKind::Detail;
    QRectF Rect;
    int Frame = FrameNone;       // FrameSide flags, drawn as the first Lines
    std::vector<PageText> Texts; // in the order of the band's items
    std::vector<PageLine> Lines; // frame sides and line items
};

struct ReportPage {
    int Number = 0; // 1-based
    std::vector<PageBand> Bands;
};

class ReportDocument {
public:
    QString Title;
    QPageSize PageSize{QPageSize::Letter};
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF Margins{10, 10, 10, 10}; // millimetres
    std::vector<ReportPage> Pages;

    int PageCount() const { return int(Pages.size()); }
    // The paper size in millimetres, turned for landscape.
    QSizeF PaperSize() const;
    // The paper with no margins, as printers and PDF writers are set up.
    QPageLayout PaperLayout() const;

    // One line per page ("page 1 of 3") and one per band instance: its name,
    // a frame mark, and the texts of its items in their order, separated by
    // " | " (a text's line breaks shown as "\n"):
    //   page 1 of 3
    //     TitleBand1: Date Printed: | 1/2/2024 10:05:00 AM | Cashier Report
    //     ChildBand2 [frame T]: GS | $12.50 | 3
    QString Dump() const;

    // The pages as plain text: texts of one height on one line, placed in
    // columns of 12 characters to the inch, blank lines for larger gaps;
    // lines end with CR LF and pages are separated by a form feed line.
    QString PlainText() const;
};
