#pragma once
// The detail band of the script and schedule listings: an id and a memo
// with one line per entry (action or event). Heights are in the listings'
// own units of 1/96 inch: the band starts `bandStart` high with a memo of
// one line (ListingLine); every entry after the first adds a line to both.
// An entry that brings the band within 84 units of the report's height
// (band + 34 > report height - 50) ends the memo: one more line, "More
// Events Not Listed.", when entries remain unlisted.

#include "ReportEngine.h"

#include <QStringList>

struct TListingMemo {
    QString Text;     // the memo's lines, '\n' between them
    double Band = 0;  // band height, in units
    double Memo = 0;  // memo height, in units
    bool Cut = false; // "More Events Not Listed." ends the memo
};

constexpr double ListingLine = 17;
// Millimetres of a listing unit (1/96 inch).
constexpr double ListingUnitMm = kMmPerInch / 96.0;

TListingMemo FitListingMemo(const QStringList& entries, double bandStart, double reportHeight);
// The report's height for that rule, in listing units: the height a detail
// band has on one page (paper less margins, page and column headers and
// footer) + 50, so that no band, its closing line included, is taller than
// a page.
double ListingReportHeight(const Report& report);

// The listings' detail rows in memory and the report over them: the page
// header "TitleBand1" with the title (bold, centred), the date and time
// (left) and the page number (right), and the column header
// "ColumnHeaderBand1" with its captions at the given left edges (mm).
class TListingReport : public Report {
public:
    TListingReport(const QString& title, bool landscape);
    MemoryDataSource& Rows() { return m_rows; }
    void AddColumnHeaders(const QStringList& captions, const std::vector<double>& lefts);

private:
    MemoryDataSource m_rows;
};
