#pragma once
// The banded report engine. A Report is a page set-up, a data source and
// bands; each band holds items (labels) placed in millimetres from the band's
// top-left corner. Report::Layout() runs the report over its data source and
// gives the page model (ReportPage.h), which ReportOutput.h paints to a
// printer, a PDF file or an image and ReportPreview.h shows.
//
// Bands, in the order they print:
//   PageHeader    at the top of every page (of the first too unless
//                 SetFirstPageHeader(false))
//   Title         once, on the first page, under the page header
//   ColumnHeader  under the page header (and title) on every page
//   GroupHeader   before the first row of each group (AddGroup); groups nest
//                 in the order they are added, outermost first
//   Detail        once per row of the data source
//   GroupFooter   after the last row of each group
//   Summary       once after the last row
//   PageFooter    at the foot of every page (of the last too unless
//                 SetLastPageFooter(false)); its height is kept free on
//                 every page
// Any band may have a chain of child bands (AddChild), printed right after
// it, each deciding for itself whether it prints: a child prints after its
// parent whether or not the parent printed.
//
// Before a band prints, its BeforePrint hook runs with the band and a print
// flag that is true on entry; leaving it false leaves the band out of this
// pass (the hook runs again for the next row or page). Hooks may change the
// band's height and frame and its items' captions, positions, enabled state
// and fonts: what a band prints is taken right after its hook has run. The
// report's own BeforePrint runs once at the start of every Layout().
//
// Items:
//   AddLabel     static text (the caption), changeable by hooks
//   AddField     a field of the data source (or of another source, for the
//                values of a header row): the field's display text, or the
//                value under a mask; null prints nothing, a field the source
//                lacks prints nothing
//   AddComputed  text from a callback, evaluated where the band prints
//   AddSystem    page number, date and time of printing, report title
//                (after the item's caption, as a prefix)
//   AddSum       the sum of a field over the detail rows: all rows, or only
//                the rows whose counting band printed (SetSumScope); in a
//                group footer the sum covers the group's rows only
//   AddLine      a straight line in band coordinates
// A band's height does not grow with its items; a memo is a label whose
// caption holds '\n' line breaks and whose height the hook sets.
//
// A band that does not fit in what is left of the page moves to the next
// page, which starts with the page header and column header; a band taller
// than a whole page is placed on a fresh page and runs off its foot. A group
// that continues on a new page does not repeat its header. With no rows the
// report has no pages, unless SetPrintIfEmpty(true): then the headers,
// summary and footers print once.
//
// Exceptions raised by hooks and callbacks leave Layout() and nothing is
// printed; the next Layout() starts afresh.

#include "ReportData.h"
#include "ReportPage.h"
#include "SysUtils.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class Report;
class ReportBand;

// Millimetres in an inch, for forms measured in inches.
constexpr double kMmPerInch = 25.4;

enum class SystemData { PageNumber, Date, Time, DateTime, ReportTitle };
enum class SumScope { AllRecords, PrintedRecords };

// What a computed item's callback may look at.
struct ReportContext {
    const Report& Rpt;
    ReportDataSource* Data; // the report's data source (may be null)
    int PageNumber;
    TDateTime PrintTime;
};

class ReportItem {
public:
    enum class Kind { Label, Field, Computed, System, Sum, Line };
    using ComputeFn = std::function<QString(const ReportContext&)>;

    Kind ItemKind() const { return m_kind; }
    ReportBand& Band() const { return *m_band; }
    const QString& Name() const { return m_name; }

    // Placement, in millimetres from the band's top-left corner. A width of
    // 0 runs to the band's right edge (left aligned) or is measured back from
    // the right edge given by RightAt. A left-aligned text that would run
    // into the next text on its line is cut before it, ending in "...";
    // right-aligned texts (numbers) are never cut.
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; } // 0: one line of the font
    ReportItem& SetLeft(double mm) { m_left = mm; return *this; }
    ReportItem& SetTop(double mm) { m_top = mm; return *this; }
    ReportItem& SetWidth(double mm) { m_width = mm; return *this; }
    ReportItem& SetHeight(double mm) { m_height = mm; return *this; }
    // Right aligned so that the text ends at `right`.
    ReportItem& RightAt(double right);
    // Right aligned or centred in the box from `left` to `right`.
    ReportItem& RightIn(double left, double right);
    ReportItem& CenterIn(double left, double right);
    // Centred on the whole width of the band.
    ReportItem& CenterOnBand();
    ReportAlign Alignment() const { return m_align; }
    bool AlignedToBand() const { return m_alignToBand; }
    ReportItem& SetAlignment(ReportAlign a) { m_align = a; return *this; }

    // Label text, or for a system item the text printed before its value.
    const QString& Caption() const { return m_caption; }
    ReportItem& SetCaption(const QString& text) { m_caption = text; return *this; }
    // A disabled item prints nothing.
    bool Enabled() const { return m_enabled; }
    ReportItem& SetEnabled(bool on) { m_enabled = on; return *this; }

    const ReportFont& Font() const { return m_font; }
    ReportItem& SetFont(const ReportFont& f) { m_font = f; return *this; }
    ReportItem& SetFontSize(double points) { m_font.PointSize = points; return *this; }
    ReportItem& SetBold(bool on = true) { m_font.Bold = on; return *this; }
    ReportItem& SetItalic(bool on = true) { m_font.Italic = on; return *this; }
    ReportItem& SetUnderline(bool on = true) { m_font.Underline = on; return *this; }

    // Field and sum items: the field name, the source (null: the report's),
    // and the mask for numbers (FormatFloat) or date-time values
    // (FormatDateTime). Without a mask a field prints its display text and
    // a sum its general form.
    const QString& FieldName() const { return m_field; }
    ReportItem& SetFieldName(const QString& name) { m_field = name; return *this; }
    ReportDataSource* DataSource() const { return m_source; }
    ReportItem& SetDataSource(ReportDataSource* source) { m_source = source; return *this; }
    const QString& Mask() const { return m_mask; }
    ReportItem& SetMask(const QString& mask) { m_mask = mask; return *this; }

    // Computed items.
    ReportItem& SetCompute(ComputeFn fn) { m_compute = std::move(fn); return *this; }
    // System items.
    SystemData System() const { return m_system; }

    // Sum items: which rows count. PrintedRecords counts a row only when
    // `countingBand` (default: the detail band; it must be the detail band or
    // one of its children, else Layout() raises EReportError) printed for it.
    ReportItem& SetSumScope(SumScope scope, ReportBand* countingBand = nullptr);
    SumScope Scope() const { return m_scope; }
    // The sum so far (after Layout(): the last value printed or accumulated).
    double SumValue() const { return m_sum; }

    // Line items: from (Left, Top) to (Left + Width, Top + Height), pen width.
    double LineWidth() const { return m_lineWidth; }
    ReportItem& SetLineWidth(double mm) { m_lineWidth = mm; return *this; }

private:
    friend class ReportBand;
    friend class ReportRun;
    ReportItem(ReportBand* band, Kind kind, QString name) : m_band(band), m_kind(kind), m_name(std::move(name)) {}
    ReportItem& alignIn(double left, double right, ReportAlign align);

    ReportBand* m_band;
    Kind m_kind;
    QString m_name;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    ReportAlign m_align = ReportAlign::Left;
    bool m_alignToBand = false;
    QString m_caption;
    bool m_enabled = true;
    ReportFont m_font;
    QString m_field;
    ReportDataSource* m_source = nullptr;
    QString m_mask;
    ComputeFn m_compute;
    SystemData m_system = SystemData::PageNumber;
    SumScope m_scope = SumScope::AllRecords;
    ReportBand* m_countingBand = nullptr;
    double m_sum = 0;
    double m_lineWidth = 0.26;
};

class ReportBand {
public:
    using BeforePrintFn = std::function<void(ReportBand& band, bool& printBand)>;

    BandKind Kind() const { return m_kind; }
    const QString& Name() const { return m_name; }
    Report& Owner() const { return *m_report; }
    // The band this one is a child of (null for a main band), and its child.
    ReportBand* Parent() const { return m_parent; }
    ReportBand* Child() const { return m_child.get(); }

    double Height() const { return m_height; }
    void SetHeight(double mm) { m_height = mm; }
    int Frame() const { return m_frame; }           // FrameSide flags
    void SetFrame(int sides) { m_frame = sides; }
    double FrameWidth() const { return m_frameWidth; }
    void SetFrameWidth(double mm) { m_frameWidth = mm; }

    // Runs before each printing of the band; see the header comment.
    BeforePrintFn BeforePrint;

    // Appends a child band at the end of this band's chain.
    ReportBand* AddChild(const QString& name, double height);

    ReportItem& AddLabel(const QString& name, const QString& caption, double left, double top);
    ReportItem& AddField(const QString& name, const QString& field, double left, double top);
    ReportItem& AddComputed(const QString& name, ReportItem::ComputeFn fn, double left, double top);
    ReportItem& AddSystem(const QString& name, SystemData data, double left, double top);
    ReportItem& AddSum(const QString& name, const QString& field, double left, double top);
    ReportItem& AddLine(const QString& name, double x1, double y1, double x2, double y2);

    const std::vector<std::unique_ptr<ReportItem>>& Items() const { return m_items; }
    // The item of that name in this band (exact name), or null.
    ReportItem* FindItem(const QString& name) const;

private:
    friend class Report;
    friend class ReportRun;
    ReportBand(Report* report, BandKind kind, QString name, double height, ReportBand* parent)
        : m_report(report), m_kind(kind), m_name(std::move(name)), m_height(height), m_parent(parent) {}
    ReportItem& add(ReportItem::Kind kind, const QString& name, double left, double top);

    Report* m_report;
    BandKind m_kind;
    QString m_name;
    double m_height;
    ReportBand* m_parent;
    std::unique_ptr<ReportBand> m_child;
    int m_frame = FrameNone;
    double m_frameWidth = 0.26;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};

// A group: a header band printed whenever the break value changes from one
// row to the next, and an optional footer printed after the group's last row.
struct ReportGroup {
    using BreakFn = std::function<QVariant(ReportDataSource& data)>;
    ReportBand* Header = nullptr;
    ReportBand* Footer = nullptr;
    BreakFn Break;
};

class Report {
public:
    using BeforePrintFn = std::function<void(Report& report)>;

    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Page set-up. Margins in millimetres. Default: Letter, portrait, 10 mm
    // margins, Arial 10 point.
    void SetPage(QPageSize size, QPageLayout::Orientation orientation, QMarginsF margins);
    const QPageSize& PageSize() const { return m_pageSize; }
    QPageLayout::Orientation Orientation() const { return m_orientation; }
    const QMarginsF& Margins() const { return m_margins; }
    QSizeF PaperSize() const;      // millimetres, turned for landscape
    double BandWidth() const;      // paper width less the side margins

    void SetFont(const ReportFont& font) { m_font = font; }
    const ReportFont& Font() const { return m_font; }

    // The report title (system item ReportTitle, the preview window, the PDF).
    void SetTitle(const QString& title) { m_title = title; }
    const QString& Title() const { return m_title; }

    void SetFirstPageHeader(bool on) { m_firstPageHeader = on; }
    void SetLastPageFooter(bool on) { m_lastPageFooter = on; }
    void SetPrintIfEmpty(bool on) { m_printIfEmpty = on; }

    // The detail rows (not owned).
    void SetDataSource(ReportDataSource* data) { m_data = data; }
    ReportDataSource* DataSource() const { return m_data; }

    // The date and time printed by date and time items. Unset (the default),
    // each Layout() takes the clock's time.
    void SetPrintTime(TDateTime when) { m_printTime = when; m_fixedPrintTime = true; }

    // Adds one of the main bands; GroupHeader, GroupFooter and Child bands
    // come from AddGroup, ReportGroup footers and AddChild. Each kind once.
    ReportBand* AddBand(BandKind kind, const QString& name, double height);
    ReportBand* Band(BandKind kind) const;

    // Adds a group inside the groups added before it. The break value is the
    // named field of the data source, or a callback's value.
    ReportGroup& AddGroup(const QString& headerName, double height, const QString& breakField);
    ReportGroup& AddGroup(const QString& headerName, double height, ReportGroup::BreakFn breakValue);
    ReportBand* AddGroupFooter(ReportGroup& group, const QString& name, double height);
    const std::vector<std::unique_ptr<ReportGroup>>& Groups() const { return m_groups; }

    // Any band by name (child and group bands included), or null.
    ReportBand* FindBand(const QString& name) const;
    // The first item of that name in any band, or null.
    ReportItem* FindItem(const QString& name) const;

    // Runs once at the start of every Layout(), before any band.
    BeforePrintFn BeforePrint;

    // The page being laid out (valid in hooks and callbacks during Layout()).
    int PageNumber() const { return m_pageNumber; }

    // Lays the report out over its data source; see the header comment.
    ReportDocument Layout();

private:
    friend class ReportRun;
    friend class ReportBand;
    ReportBand* newBand(BandKind kind, const QString& name, double height, ReportBand* parent);

    QPageSize m_pageSize{QPageSize::Letter};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    ReportFont m_font{QStringLiteral("Arial"), 10};
    QString m_title;
    bool m_firstPageHeader = true;
    bool m_lastPageFooter = true;
    bool m_printIfEmpty = false;
    ReportDataSource* m_data = nullptr;
    TDateTime m_printTime = 0;
    bool m_fixedPrintTime = false;
    std::vector<std::unique_ptr<ReportBand>> m_mainBands; // Title ... PageFooter, group bands
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
    int m_pageNumber = 0;
};
