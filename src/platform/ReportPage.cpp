/*
 * Provides the document's paper geometry and two text renderings of its pages: Dump for tests and
 * PlainText for export. pageText projects the positioned texts onto a fixed character grid. It
 * splits each non-empty line into a segment with a top in millimetres and a start column, then
 * sorts the segments by top. Segments close in height are grouped into a row, ordered by column
 * and padded with spaces, with blank lines standing in for larger vertical gaps. PlainText joins
 * the pages with a form-feed line.
 */
#include "ReportPage.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>

QSizeF ReportDocument::PaperSize() const
{
    const QSizeF s = PageSize.size(QPageSize::Millimeter);
    // In landscape the size is transposed; for example, Letter's 215.9×279.4 becomes 279.4×215.9.
    return Orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QPageLayout ReportDocument::PaperLayout() const
{
    // Full-page mode: a printer must not raise the margins to its own least
    // margins, which would move every position on the page.
    QPageLayout layout(PageSize, Orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QString ReportDocument::Dump() const
{
    QString out;
    for (const ReportPage& page : Pages) {
        out += QStringLiteral("page %1 of %2\n").arg(page.Number).arg(Pages.size());
        for (const PageBand& band : page.Bands) {
            out += QStringLiteral("  ") + band.Name;
            // Frame letters always appear in the order L, T, R, B; for example, Frame 10 (top and
            // bottom) prints " [frame TB]".
            if (band.Frame != FrameNone) {
                QString sides;
                if (band.Frame & FrameLeft)
                    sides += QLatin1Char('L');
                if (band.Frame & FrameTop)
                    sides += QLatin1Char('T');
                if (band.Frame & FrameRight)
                    sides += QLatin1Char('R');
                if (band.Frame & FrameBottom)
                    sides += QLatin1Char('B');
                out += QStringLiteral(" [frame ") + sides + QLatin1Char(']');
            }
            const int frameLines = std::popcount(unsigned(band.Frame));
            if (int(band.Lines.size()) > frameLines)
                out += QStringLiteral(" [lines %1]").arg(int(band.Lines.size()) - frameLines);
            out += QLatin1Char(':');
            for (size_t i = 0; i < band.Texts.size(); ++i) {
                out += i == 0 ? QStringLiteral(" ") : QStringLiteral(" | ");
                QString t = band.Texts[i].Text;
                // Line breaks are escaped so that each band stays on one line of the dump.
                t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
                out += t;
            }
            out += QLatin1Char('\n');
        }
    }
    return out;
}

namespace {

constexpr double kCharMm = 25.4 / 12; // 12 characters to the inch
constexpr double kLineMm = 25.4 / 6;  // 6 lines to the inch
constexpr double kSameLineMm = 1.5;   // texts whose tops are this close share a line

struct Segment {
    double Top;
    int Start; // column
    QString Text;
};

QString pageText(const ReportPage& page, double marginLeft)
{
    std::vector<Segment> segs;
    for (const PageBand& band : page.Bands)
        for (const PageText& t : band.Texts) {
            if (t.Text.isEmpty())
                continue;
            const QStringList lines = t.Text.split(QLatin1Char('\n'));
            // The line height is 1.2 times the font size; for example, 10 pt gives 10 × 25.4 / 72
            // × 1.2 ≈ 4.23 mm.
            const double lineMm = t.Font.PointSize * 25.4 / 72.0 * 1.2;
            for (int i = 0; i < lines.size(); ++i) {
                const QString s = lines[i].trimmed();
                if (s.isEmpty())
                    continue;
                // Positions are measured from the left margin, so text at the margin lands in
                // column 0.
                const double l = t.Box.left() - marginLeft;
                const double r = t.Box.right() - marginLeft;
                const int len = int(s.size());
                int start = 0;
                // Example: a 20–60 mm box with a 10 mm margin gives l=10 and r=50. Left starts at
                // column 5. Right with 6 characters starts at 24−6=18. Center starts at 14−3=11.
                switch (t.Align) {
                case ReportAlign::Left: start = int(std::lround(l / kCharMm)); break;
                case ReportAlign::Right: start = int(std::lround(r / kCharMm)) - len; break;
                case ReportAlign::Center: start = int(std::lround((l + r) / 2 / kCharMm)) - len / 2; break;
                }
                // Negative columns are clamped to 0. The i-th line of a multi-line text lies i
                // line heights below the box top.
                segs.push_back({t.Box.top() + i * lineMm, std::max(0, start), s});
            }
        }
    // A stable sort keeps band and item order among segments with equal tops.
    std::stable_sort(segs.begin(), segs.end(), [](const Segment& a, const Segment& b) { return a.Top < b.Top; });

    QStringList out;
    size_t i = 0;
    double prevTop = 0;
    bool firstRow = true;
    while (i < segs.size()) {
        const double rowTop = segs[i].Top;
        size_t j = i;
        // Rows are measured from the first top of the row, not chained; for example, tops 0, 1.0
        // and 1.4 share a row, but 1.6 starts the next.
        while (j < segs.size() && segs[j].Top - rowTop < kSameLineMm)
            ++j;
        std::vector<Segment> row(segs.begin() + long(i), segs.begin() + long(j));
        std::stable_sort(row.begin(), row.end(), [](const Segment& a, const Segment& b) { return a.Start < b.Start; });
        if (!firstRow) {
            // For example, a 10 mm gap gives floor(2.36) − 1 = 1 blank line; gaps under about 8.47
            // mm add none.
            const int blanks = int(std::floor((rowTop - prevTop) / kLineMm)) - 1;
            for (int k = 0; k < blanks; ++k)
                out << QString();
        }
        QString line;
        for (const Segment& s : row) {
            int start = s.Start;
            // A segment that would start inside the text already placed, or right against it, is
            // pushed to one space past it; after "Total", column 3 becomes column 6.
            if (!line.isEmpty() && start < line.size() + 1)
                start = int(line.size()) + 1;
            line = line.leftJustified(start, QLatin1Char(' ')) + s.Text;
        }
        out << line;
        prevTop = rowTop;
        firstRow = false;
        i = j;
    }
    // The final CR LF makes every line end with CR LF, including the last.
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

QString ReportDocument::PlainText() const
{
    QString out;
    for (size_t p = 0; p < Pages.size(); ++p) {
        // The form-feed line is placed only between pages, never before the first or after the
        // last.
        if (p > 0)
            out += QStringLiteral("\f\r\n");
        out += pageText(Pages[p], Margins.left());
    }
    return out;
}
