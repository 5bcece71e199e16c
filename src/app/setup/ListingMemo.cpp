/*
 * Sizes the detail band and memo of the script and schedule listings, one memo line per entry. It
 * cuts the memo when the band would grow too tall for the page height that ListingReportHeight
 * derives. It also builds the report those listings share, with a page header and column headers.
 */
#include "ListingMemo.h"

TListingMemo FitListingMemo(const QStringList& entries, double bandStart, double reportHeight)
{
    TListingMemo m;
    m.Band = bandStart;
    // The memo starts one line high for the first entry; later entries each add a line to both
    // heights.
    m.Memo = ListingLine;
    QStringList lines;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            m.Band += ListingLine;
            m.Memo += ListingLine;
        }
        lines << entries[i];
        // Example: bandStart 40 and reportHeight 300 give a limit of 250. After entry i (0-based)
        // the band is 40 + 17i, which first exceeds the limit at i = 11 (227 + 34 > 250). If
        // entries remain, one more line makes band 244 and memo 221, giving 13 lines including the
        // notice. A last entry over the limit is kept without the notice.
        if (m.Band + 34 > reportHeight - 50 && i + 1 < entries.size()) {
            m.Band += ListingLine;
            m.Memo += ListingLine;
            lines << QStringLiteral("More Events Not Listed.");
            m.Cut = true;
            break;
        }
    }
    m.Text = lines.join(QLatin1Char('\n'));
    return m;
}

double ListingReportHeight(const Report& report)
{
    // The height a detail band can have on one page, plus 50: the rule cuts
    // a band once it comes within 34 of that height, and the closing line
    // then still fits on the page.
    double free = report.PaperSize().height() - report.Margins().top() - report.Margins().bottom();
    for (BandKind kind : {BandKind::PageHeader, BandKind::ColumnHeader, BandKind::PageFooter})
        if (const ReportBand* band = report.Band(kind))
            free -= band->Height();
    // The free height is in millimetres; dividing by ListingUnitMm converts it to listing units
    // before the 50 is added.
    return free / ListingUnitMm + 50;
}

TListingReport::TListingReport(const QString& title, bool landscape)
{
    SetPage(QPageSize(QPageSize::Letter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(10, 10, 10, 10));
    SetTitle(title);
    SetDataSource(&m_rows);
    ReportBand* header = AddBand(BandKind::PageHeader, QStringLiteral("TitleBand1"), 16);
    header->AddLabel(QStringLiteral("lblTitle"), title, 0, 0).CenterOnBand().SetFontSize(14).SetBold();
    header->AddSystem(QStringLiteral("qrsDateTime"), SystemData::DateTime, 0, 9);
    header->AddSystem(QStringLiteral("qrsPage"), SystemData::PageNumber, 0, 9)
        .SetCaption(QStringLiteral("Page "))
        .RightAt(BandWidth());
}

void TListingReport::AddColumnHeaders(const QStringList& captions, const std::vector<double>& lefts)
{
    ReportBand* band = AddBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    band->SetFrame(FrameBottom);
    // `lefts` must have at least as many entries as `captions`; it is indexed without a check.
    for (qsizetype i = 0; i < captions.size(); ++i)
        band->AddLabel(QStringLiteral("lblHead%1").arg(i + 1), captions[i], lefts[size_t(i)], 1).SetBold();
}
