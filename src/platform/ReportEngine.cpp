/*
 * Implements the builders of ReportItem, ReportBand and Report, and ReportRun, the single pass
 * behind Report::Layout(). Layout() builds a fresh ReportRun, which resets every sum item, runs
 * the report's BeforePrint hook, then walks the data source with First, Next and Prior. For each
 * row it prints group headers, the detail chain and its sums, and group footers when a break value
 * changes; the summary and page footer come last. Each band printing goes through its hook, then
 * through place(), which turns its items into texts and lines in page millimetres and appends them
 * to the last page. The run shares the vertical cursor, the body bottom and Report::m_pageNumber
 * across pages, and resets the page number to 0 when it finishes or throws.
 */
#include "ReportEngine.h"

#include "ReportOutput.h"
#include "SysFormat.h"

#include <QDateTime>

#include <map>

// ---- ReportItem -------------------------------------------------------------

ReportItem& ReportItem::RightAt(double right)
{
    // With a width set, the box ends at `right`: width 20 and right 100 give left 80, width 20.
    // With width 0 the box spans from the band's left edge, so right 100 gives left 0, width 100.
    return m_width > 0 ? alignIn(right - m_width, right, ReportAlign::Right) : alignIn(0, right, ReportAlign::Right);
}

ReportItem& ReportItem::alignIn(double left, double right, ReportAlign align)
{
    // Clearing m_alignToBand means a later RightIn or CenterIn overrides an earlier CenterOnBand.
    m_left = left;
    m_width = right - left;
    m_align = align;
    m_alignToBand = false;
    return *this;
}

ReportItem& ReportItem::RightIn(double left, double right) { return alignIn(left, right, ReportAlign::Right); }
ReportItem& ReportItem::CenterIn(double left, double right) { return alignIn(left, right, ReportAlign::Center); }

ReportItem& ReportItem::CenterOnBand()
{
    // Left and width are kept but ignored by place() while m_alignToBand is set; the text box
    // becomes the whole band width.
    m_align = ReportAlign::Center;
    m_alignToBand = true;
    return *this;
}

ReportItem& ReportItem::SetSumScope(SumScope scope, ReportBand* countingBand)
{
    // A null counting band stands for the detail band; Layout() checks it before any hook runs.
    m_scope = scope;
    m_countingBand = countingBand;
    return *this;
}

// ---- ReportBand -------------------------------------------------------------

ReportBand* ReportBand::AddChild(const QString& name, double height)
{
    // The new band is appended after the chain's last band, and that last band (not necessarily
    // this one) becomes its parent and owns it.
    ReportBand* last = this;
    while (last->m_child)
        last = last->m_child.get();
    last->m_child.reset(new ReportBand(m_report, BandKind::Child, name, height, last));
    return last->m_child.get();
}

ReportItem& ReportBand::add(ReportItem::Kind kind, const QString& name, double left, double top)
{
    // Items are held through unique_ptr, so the reference handed back stays valid as more items
    // are added.
    m_items.emplace_back(new ReportItem(this, kind, name));
    ReportItem& it = *m_items.back();
    it.m_left = left;
    it.m_top = top;
    return it;
}

ReportItem& ReportBand::AddLabel(const QString& name, const QString& caption, double left, double top)
{
    return add(ReportItem::Kind::Label, name, left, top).SetCaption(caption);
}

ReportItem& ReportBand::AddField(const QString& name, const QString& field, double left, double top)
{
    return add(ReportItem::Kind::Field, name, left, top).SetFieldName(field);
}

ReportItem& ReportBand::AddComputed(const QString& name, ReportItem::ComputeFn fn, double left, double top)
{
    return add(ReportItem::Kind::Computed, name, left, top).SetCompute(std::move(fn));
}

ReportItem& ReportBand::AddSystem(const QString& name, SystemData data, double left, double top)
{
    ReportItem& it = add(ReportItem::Kind::System, name, left, top);
    it.m_system = data;
    return it;
}

ReportItem& ReportBand::AddSum(const QString& name, const QString& field, double left, double top)
{
    return add(ReportItem::Kind::Sum, name, left, top).SetFieldName(field);
}

ReportItem& ReportBand::AddLine(const QString& name, double x1, double y1, double x2, double y2)
{
    ReportItem& it = add(ReportItem::Kind::Line, name, x1, y1);
    // The end point is stored as an offset from the start, so width and height may be negative.
    it.m_width = x2 - x1;
    it.m_height = y2 - y1;
    return it;
}

ReportItem* ReportBand::FindItem(const QString& name) const
{
    // The first item with exactly this name wins; names are not required to be unique.
    for (const auto& it : m_items)
        if (it->Name() == name)
            return it.get();
    return nullptr;
}

// ---- Report -----------------------------------------------------------------

Report::Report() = default;
Report::~Report() = default;

void Report::SetPage(QPageSize size, QPageLayout::Orientation orientation, QMarginsF margins)
{
    m_pageSize = std::move(size);
    m_orientation = orientation;
    m_margins = margins;
}

QSizeF Report::PaperSize() const
{
    const QSizeF s = m_pageSize.size(QPageSize::Millimeter);
    // Landscape swaps the sides: Letter's 215.9 × 279.4 mm becomes 279.4 × 215.9 mm.
    return m_orientation == QPageLayout::Landscape ? s.transposed() : s;
}

double Report::BandWidth() const
{
    // With the default Letter portrait and 10 mm margins: 215.9 − 10 − 10 = 195.9 mm.
    return PaperSize().width() - m_margins.left() - m_margins.right();
}

ReportBand* Report::newBand(BandKind kind, const QString& name, double height, ReportBand* parent)
{
    m_mainBands.emplace_back(new ReportBand(this, kind, name, height, parent));
    return m_mainBands.back().get();
}

ReportBand* Report::AddBand(BandKind kind, const QString& name, double height)
{
    // These kinds can occur several times per report, so they are created only by AddGroup,
    // AddGroupFooter and AddChild.
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter || kind == BandKind::Child)
        throw EReportError(QStringLiteral("%1 bands are added through their group or parent band").arg(BandKindName(kind)));
    if (Band(kind))
        throw EReportError(QStringLiteral("The report already has a %1 band").arg(BandKindName(kind)));
    return newBand(kind, name, height, nullptr);
}

ReportBand* Report::Band(BandKind kind) const
{
    for (const auto& b : m_mainBands)
        if (b->Kind() == kind && kind != BandKind::GroupHeader && kind != BandKind::GroupFooter)
            return b.get();
    return nullptr;
}

ReportGroup& Report::AddGroup(const QString& headerName, double height, const QString& breakField)
{
    // The field name is captured by value; a missing field raises EReportError from FieldValue
    // only when Layout() evaluates the break.
    return AddGroup(headerName, height, [breakField](ReportDataSource& data) { return data.FieldValue(breakField); });
}

ReportGroup& Report::AddGroup(const QString& headerName, double height, ReportGroup::BreakFn breakValue)
{
    auto g = std::make_unique<ReportGroup>();
    // Group bands are also kept in m_mainBands, so FindBand, FindItem and the sum collection in
    // Run() reach them.
    g->Header = newBand(BandKind::GroupHeader, headerName, height, nullptr);
    g->Break = std::move(breakValue);
    m_groups.push_back(std::move(g));
    return *m_groups.back();
}

ReportBand* Report::AddGroupFooter(ReportGroup& group, const QString& name, double height)
{
    // Each group has at most one footer; a second call raises EReportError naming the header band.
    if (group.Footer)
        throw EReportError(QStringLiteral("The group %1 already has a footer").arg(group.Header->Name()));
    group.Footer = newBand(BandKind::GroupFooter, name, height, nullptr);
    return group.Footer;
}

ReportBand* Report::FindBand(const QString& name) const
{
    // Each main band's child chain is searched too, and the first band with this exact name is
    // returned.
    for (const auto& b : m_mainBands)
        for (ReportBand* c = b.get(); c; c = c->Child())
            if (c->Name() == name)
                return c;
    return nullptr;
}

ReportItem* Report::FindItem(const QString& name) const
{
    for (const auto& b : m_mainBands)
        for (ReportBand* c = b.get(); c; c = c->Child())
            if (ReportItem* it = c->FindItem(name))
                return it;
    return nullptr;
}

// ---- the layout run ---------------------------------------------------------

// One pass of a report over its data source, building the page model.
class ReportRun {
public:
    explicit ReportRun(Report& r) : m_r(r) {}

    ReportDocument Run()
    {
        m_doc.Title = m_r.m_title;
        m_doc.PageSize = m_r.m_pageSize;
        m_doc.Orientation = m_r.m_orientation;
        m_doc.Margins = m_r.m_margins;
        m_paper = m_r.PaperSize();
        // The time is taken once per run, so every date and time item on every page shows the same
        // moment.
        m_printTime = m_r.m_fixedPrintTime ? m_r.m_printTime : QDateTimeToDateTime(QDateTime::currentDateTime());
        m_r.m_pageNumber = 0;

        ReportBand* detail = m_r.Band(BandKind::Detail);
        // Sum items are collected from every band and child, reset to 0, and validated before the
        // report's hook runs. A bad counting band therefore fails before any hook.
        for (const auto& b : m_r.m_mainBands)
            for (ReportBand* c = b.get(); c; c = c->Child())
                for (const auto& it : c->m_items)
                    if (it->m_kind == ReportItem::Kind::Sum) {
                        it->m_sum = 0;
                        m_sums.push_back(it.get());
                        if (it->m_scope == SumScope::PrintedRecords)
                            checkCountingBand(*it, it->m_countingBand ? it->m_countingBand : detail);
                    }

        // The data source is read only after this hook, so the hook may still replace it.
        if (m_r.BeforePrint)
            m_r.BeforePrint(m_r);

        ReportDataSource* data = m_r.m_data;
        const bool hasRows = data && data->First();
        // With no rows and no print-if-empty, the document has no pages and the page number stays
        // 0.
        if (!hasRows && !m_r.m_printIfEmpty)
            return std::move(m_doc);

        startPage();
        if (hasRows)
            runRows(*data);
        // The summary goes through printChain, so it moves to a new page when it does not fit. A
        // null band prints nothing.
        printChain(m_r.Band(BandKind::Summary));
        finishPage(true);
        m_r.m_pageNumber = 0;
        return std::move(m_doc);
    }

private:
    // breakFrom is the outermost group whose value changed; it starts at 0 so every header prints
    // for the first row. Example with groups Region and City and rows (N,A),(N,A),(N,B): at row 3
    // only City differs, so breakFrom is 1. City's footer prints with row 2 current, then City's
    // header prints and its footer sums restart.
    void runRows(ReportDataSource& data)
    {
        const auto& groups = m_r.m_groups;
        const size_t n = groups.size();
        std::vector<QVariant> values(n);
        ReportBand* detail = m_r.Band(BandKind::Detail);
        size_t breakFrom = 0; // groups from here on start at this row
        for (;;) {
            for (size_t g = breakFrom; g < n; ++g) {
                values[g] = groups[g]->Break(data);
                // Footer sums are reset just as the group starts, so they cover only this group's
                // rows.
                resetSums(groups[g]->Footer);
                printChain(groups[g]->Header);
            }
            // The print flags of the detail chain start false for each row; printChain records
            // what actually printed.
            for (ReportBand* b = detail; b; b = b->Child())
                m_printedThisRow[b] = false;
            printChain(detail);
            // Sums are added after the detail prints, so a sum item placed in the detail band
            // shows the total of the rows before this one.
            accumulate(data);

            if (!data.Next()) {
                // Next() leaves the cursor on the last row, so every footer prints while that row
                // is current.
                printFooters(0);
                return;
            }
            breakFrom = n;
            // Groups are compared outermost first; a change in an outer group also restarts every
            // inner one.
            for (size_t g = 0; g < n; ++g)
                if (groups[g]->Break(data) != values[g]) {
                    breakFrom = g;
                    break;
                }
            if (breakFrom < n) {
                // The footers print while the group's last row is current.
                data.Prior();
                printFooters(breakFrom);
                data.Next();
            }
        }
    }

    // A sum over printed rows counts by a band that prints once per row.
    void checkCountingBand(const ReportItem& sum, const ReportBand* counting) const
    {
        // Only a band in the detail chain gets a print flag per row; any other band, or a null one
        // when there is no detail band, raises EReportError.
        for (const ReportBand* b = m_r.Band(BandKind::Detail); b; b = b->Child())
            if (b == counting)
                return;
        throw EReportError(QStringLiteral("The sum %1 of %2 counts printed rows by %3, which is not the detail band or one of its children")
                               .arg(sum.Name(), sum.FieldName(), counting ? counting->Name() : QStringLiteral("a missing detail band")));
    }

    void printFooters(size_t from)
    {
        const auto& groups = m_r.m_groups;
        // Innermost first, down to `from`; the `g-- > from` form avoids wrapping below zero with
        // an unsigned index.
        for (size_t g = groups.size(); g-- > from;)
            printChain(groups[g]->Footer);
    }

    void resetSums(ReportBand* footer)
    {
        // Only sums in the footer chain are reset; sums in other bands run over all rows.
        for (ReportBand* b = footer; b; b = b->Child())
            for (const auto& it : b->m_items)
                if (it->m_kind == ReportItem::Kind::Sum)
                    it->m_sum = 0;
    }

    void accumulate(ReportDataSource& data)
    {
        ReportBand* detail = m_r.Band(BandKind::Detail);
        for (ReportItem* s : m_sums) {
            if (s->m_scope == SumScope::PrintedRecords) {
                // A PrintedRecords sum skips the row unless its counting band's hook let it print
                // for this row.
                ReportBand* counting = s->m_countingBand ? s->m_countingBand : detail;
                auto it = m_printedThisRow.find(counting);
                if (it == m_printedThisRow.end() || !it->second)
                    continue;
            }
            // A missing field raises EReportError here; a null value adds 0.
            s->m_sum += FieldAsFloat(data.FieldValue(s->m_field));
        }
    }

    // ---- pages ----

    double chainHeight(ReportBand* b) const
    {
        // The full chain is counted, even bands whose hooks may later hide them, so their space is
        // always kept free.
        double h = 0;
        for (; b; b = b->Child())
            h += b->Height();
        return h;
    }

    void startPage()
    {
        ReportPage page;
        page.Number = int(m_doc.Pages.size()) + 1;
        m_doc.Pages.push_back(std::move(page));
        // The page number is set before the header hooks run, so they and their items see the new
        // page.
        m_r.m_pageNumber = m_doc.Pages.back().Number;
        m_y = m_r.m_margins.top();
        // The body ends above the whole page-footer chain. Header bands placed below do not test
        // this bound.
        m_bodyBottom = m_paper.height() - m_r.m_margins.bottom() - chainHeight(m_r.Band(BandKind::PageFooter));
        m_pageHasBody = false;

        const bool first = m_doc.Pages.size() == 1;
        // Page header: every page except, optionally, the first. Title: first page only. Column
        // header: every page.
        if (!first || m_r.m_firstPageHeader)
            printHeaderChain(m_r.Band(BandKind::PageHeader));
        if (first)
            printHeaderChain(m_r.Band(BandKind::Title));
        printHeaderChain(m_r.Band(BandKind::ColumnHeader));
    }

    void finishPage(bool last)
    {
        ReportBand* footer = m_r.Band(BandKind::PageFooter);
        // On the last page the footer is skipped when SetLastPageFooter(false) was called.
        if (!footer || (last && !m_r.m_lastPageFooter))
            return;
        std::vector<ReportBand*> printing;
        // Hooks run before measuring, because they may hide bands or change their heights.
        for (ReportBand* b = footer; b; b = b->Child())
            if (beforePrint(b))
                printing.push_back(b);
        double total = 0;
        for (ReportBand* b : printing)
            total += b->Height();
        // The printed bands are stacked so that the last ends at the bottom margin. Example: paper
        // 279.4 mm, bottom margin 10, bands of 8 and 4 mm give tops 257.4 and 265.4.
        double y = m_paper.height() - m_r.m_margins.bottom() - total;
        for (ReportBand* b : printing) {
            place(b, y);
            y += b->Height();
        }
    }

    bool beforePrint(ReportBand* b)
    {
        bool print = true;
        // The flag is true on entry; only a hook can clear it.
        if (b->BeforePrint)
            b->BeforePrint(*b, print);
        return print;
    }

    void printHeaderChain(ReportBand* b)
    {
        for (; b; b = b->Child())
            if (beforePrint(b)) {
                place(b, m_y);
                m_y += b->Height();
            }
    }

    void printChain(ReportBand* b)
    {
        for (; b; b = b->Child()) {
            // The hook runs before the fit test, so a height it sets is the height that is
            // measured.
            const bool print = beforePrint(b);
            auto it = m_printedThisRow.find(b);
            // Only detail-chain bands are in the map; other bands leave it untouched.
            if (it != m_printedThisRow.end())
                it->second = print;
            if (!print)
                continue;
            // A break happens only when the page already holds a body band, so a band taller than
            // a page lands on a fresh page instead of breaking forever. The 1e-9 absorbs rounding
            // when bands fill the body exactly.
            if (m_pageHasBody && m_y + b->Height() > m_bodyBottom + 1e-9) {
                finishPage(false);
                startPage();
            }
            place(b, m_y);
            m_y += b->Height();
            m_pageHasBody = true;
        }
    }

    // ---- one band instance ----

    ReportFont resolve(const ReportFont& f) const
    {
        ReportFont r = f;
        const ReportFont& base = m_r.m_font;
        // An empty family or non-positive size falls back to the report font. The style flags are
        // ORed, so a report-wide bold cannot be turned off for one item.
        if (r.Family.isEmpty())
            r.Family = base.Family;
        if (r.PointSize <= 0)
            r.PointSize = base.PointSize;
        r.Bold = r.Bold || base.Bold;
        r.Italic = r.Italic || base.Italic;
        r.Underline = r.Underline || base.Underline;
        return r;
    }

    QString itemText(const ReportItem& it)
    {
        switch (it.m_kind) {
        case ReportItem::Kind::Label:
            return it.m_caption;
        case ReportItem::Kind::Field: {
            // A missing source or a field the source lacks prints nothing rather than raising.
            ReportDataSource* src = it.m_source ? it.m_source : m_r.m_data;
            if (!src)
                return QString();
            const int f = src->FieldIndex(it.m_field);
            if (f < 0)
                return QString();
            if (it.m_mask.isEmpty())
                return src->DisplayText(f);
            const QVariant v = src->Value(f);
            if (!v.isValid() || v.isNull())
                return QString();
            // Date and time values are converted to TDateTime for the mask. Text ignores the mask.
            // Every other type is formatted as the number FieldAsFloat gives.
            switch (v.typeId()) {
            case QMetaType::QDate:
                return FormatDateTime(it.m_mask, QDateToDateTime(v.toDate()));
            case QMetaType::QDateTime:
                return FormatDateTime(it.m_mask, QDateTimeToDateTime(v.toDateTime()));
            case QMetaType::QTime: {
                const QTime t = v.toTime();
                return FormatDateTime(it.m_mask, EncodeTime(t.hour(), t.minute(), t.second(), t.msec()));
            }
            case QMetaType::QString:
            case QMetaType::QByteArray:
                return src->DisplayText(f);
            default:
                return FormatFloat(it.m_mask, FieldAsFloat(v));
            }
        }
        case ReportItem::Kind::Computed:
            // The callback gets the report's data source, not the item's own source.
            return it.m_compute ? it.m_compute(ReportContext{m_r, m_r.m_data, m_r.m_pageNumber, m_printTime}) : QString();
        case ReportItem::Kind::System:
            switch (it.m_system) {
            // The caption is a prefix: caption "Page " on page 3 gives "Page 3".
            case SystemData::PageNumber: return it.m_caption + QString::number(m_r.m_pageNumber);
            case SystemData::Date: return it.m_caption + DateToStr(m_printTime);
            case SystemData::Time: return it.m_caption + TimeToStr(m_printTime);
            case SystemData::DateTime: return it.m_caption + DateTimeToStr(m_printTime);
            case SystemData::ReportTitle: return it.m_caption + m_r.m_title;
            }
            return QString();
        case ReportItem::Kind::Sum:
            return it.m_mask.isEmpty() ? FloatToStr(it.m_sum) : FormatFloat(it.m_mask, it.m_sum);
        case ReportItem::Kind::Line:
            break;
        }
        return QString();
    }

    void place(ReportBand* b, double top)
    {
        PageBand pb;
        pb.Name = b->Name();
        pb.Kind = b->Kind();
        const double left = m_r.m_margins.left();
        const double width = m_r.BandWidth();
        // A band always spans the full width between the side margins, starting at the top margin
        // edge it was given.
        pb.Rect = QRectF(left, top, width, b->Height());

        const QRectF& r = pb.Rect;
        const int fr = b->Frame();
        pb.Frame = fr;
        // Each frame side becomes a line along that edge of the band rectangle, drawn at the
        // band's frame width.
        if (fr & FrameLeft)
            pb.Lines.push_back({QLineF(r.topLeft(), r.bottomLeft()), b->FrameWidth()});
        if (fr & FrameTop)
            pb.Lines.push_back({QLineF(r.topLeft(), r.topRight()), b->FrameWidth()});
        if (fr & FrameRight)
            pb.Lines.push_back({QLineF(r.topRight(), r.bottomRight()), b->FrameWidth()});
        if (fr & FrameBottom)
            pb.Lines.push_back({QLineF(r.bottomLeft(), r.bottomRight()), b->FrameWidth()});

        std::vector<bool> leftAligned; // per text
        for (const auto& up : b->m_items) {
            const ReportItem& it = *up;
            if (!it.m_enabled)
                continue;
            if (it.m_kind == ReportItem::Kind::Line) {
                // Line items are shifted by the left margin and the band's top, like texts.
                const QPointF p(left + it.m_left, top + it.m_top);
                pb.Lines.push_back({QLineF(p, p + QPointF(it.m_width, it.m_height)), it.m_lineWidth});
                continue;
            }
            PageText t;
            t.Item = it.m_name;
            t.Text = itemText(it);
            t.Font = resolve(it.m_font);
            t.Align = it.m_align;
            double x = left + it.m_left;
            double w = it.m_width;
            if (it.m_alignToBand) {
                x = left;
                w = width;
            } else if (w <= 0) {
                // Width 0 runs the box to the band's right edge.
                w = std::max(0.0, width - it.m_left);
            }
            double h = it.m_height;
            if (h <= 0) {
                const int lines = int(t.Text.count(QLatin1Char('\n'))) + 1;
                // Points convert to millimetres through 25.4/72, with 1.2 line spacing: two lines
                // at 10 pt give 2 × 10 × 25.4 / 72 × 1.2 ≈ 8.47 mm.
                h = lines * t.Font.PointSize * kMmPerInch / 72.0 * 1.2;
            }
            t.Box = QRectF(x, top + it.m_top, w, h);
            pb.Texts.push_back(std::move(t));
            // Kept in step with pb.Texts; line and disabled items add to neither.
            leftAligned.push_back(!it.m_alignToBand && it.m_align == ReportAlign::Left);
        }
        // Runs after all texts of the band are known, because each cut depends on its neighbours.
        stopAtNextText(pb.Texts, leftAligned);
        m_doc.Pages.back().Bands.push_back(std::move(pb));
    }

    // Each line of the text cut to `mm`, ending in "..." where cut.
    static QString fitLines(const ReportFont& font, const QString& text, double mm)
    {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = FitTextMm(font, line, mm);
        return lines.join(QLatin1Char('\n'));
    }
    // Where a text shows, left to right.
    static double shownLeft(const PageText& t)
    {
        switch (t.Align) {
        case ReportAlign::Left: break;
        // Right and centred texts start where their measured width places them, which can be left
        // of the box.
        case ReportAlign::Right: return t.Box.right() - TextWidthMm(t.Font, t.Text);
        case ReportAlign::Center: return t.Box.center().x() - TextWidthMm(t.Font, t.Text) / 2;
        }
        return t.Box.left();
    }
    // A left-aligned text (a long PLU name) ends where the next text on its
    // line begins, cut there with "...", instead of running into the next
    // column. Numbers, right-aligned, are never cut.
    static void stopAtNextText(std::vector<PageText>& texts, const std::vector<bool>& leftAligned)
    {
        // A text that only touches the next one (a label ending half a
        // millimetre into its value) is left whole.
        constexpr double gap = 0.5;
        // A cut needs the next text to begin at least a millimetre before this one ends.
        constexpr double overlap = 1.0;
        for (size_t i = 0; i < texts.size(); ++i) {
            PageText& t = texts[i];
            if (!leftAligned[i] || t.Text.isEmpty())
                continue;
            double widest = 0;
            for (const QString& line : t.Text.split(QLatin1Char('\n')))
                widest = std::max(widest, TextWidthMm(t.Font, line));
            // `end` is where the widest line's ink stops, which may lie past the box.
            const double end = t.Box.left() + widest;
            // The limit starts past both the box and the ink, so the text is cut only when another
            // text begins inside it.
            double limit = std::max(t.Box.right(), end);
            for (size_t j = 0; j < texts.size(); ++j) {
                const PageText& other = texts[j];
                // Only a text that could show left of this one's end is measured.
                if (j == i || other.Text.isEmpty() || other.Box.top() >= t.Box.bottom() ||
                    other.Box.bottom() <= t.Box.top() || other.Box.left() >= end ||
                    other.Box.right() <= t.Box.left() + gap)
                    continue;
                const double from = shownLeft(other);
                // Example: text at left 10, 40 mm wide (end 50), beside a right-aligned value
                // shown from 45. Since 45 > 10.5 and 45 < 49, the limit becomes 44.5, and the text
                // is cut to fit 34.5 mm. A value shown from 49.5 would not cut it.
                if (from > t.Box.left() + gap && from < end - overlap)
                    limit = std::min(limit, from - gap);
            }
            if (limit < end) {
                t.Box.setRight(limit);
                t.Text = fitLines(t.Font, t.Text, t.Box.width());
            }
        }
    }

    Report& m_r;
    ReportDocument m_doc;
    QSizeF m_paper;
    TDateTime m_printTime = 0;
    // The vertical cursor in page millimetres from the paper's top; the next band is placed here.
    double m_y = 0;
    double m_bodyBottom = 0;
    // True once a body band is on the current page; headers do not set it.
    bool m_pageHasBody = false;
    // Every sum item of the report, reset at the start of Run().
    std::vector<ReportItem*> m_sums;
    std::map<ReportBand*, bool> m_printedThisRow; // the detail chain's bands: printed for this row?
};

ReportDocument Report::Layout()
{
    // Each call builds a fresh run, so the cursor and page state never carry over between layouts.
    ReportRun run(*this);
    try {
        return run.Run();
    } catch (...) {
        // The partial document is dropped, and the page number is reset before the exception
        // continues.
        m_pageNumber = 0;
        throw;
    }
}

QString BandKindName(BandKind kind)
{
    // Lower-case names, used inside EReportError messages.
    switch (kind) {
    case BandKind::Title: return QStringLiteral("title");
    case BandKind::PageHeader: return QStringLiteral("page header");
    case BandKind::ColumnHeader: return QStringLiteral("column header");
    case BandKind::GroupHeader: return QStringLiteral("group header");
    case BandKind::Detail: return QStringLiteral("detail");
    case BandKind::GroupFooter: return QStringLiteral("group footer");
    case BandKind::Summary: return QStringLiteral("summary");
    case BandKind::PageFooter: return QStringLiteral("page footer");
    case BandKind::Child: return QStringLiteral("child");
    }
    return QString();
}
