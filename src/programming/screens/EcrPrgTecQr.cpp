// The generic TEC programs' print forms (list and card forms made from rows)
// and the families' forms registered beside them.

#include "EcrPrgTecQr.h"
#include "PrgPrintFormMakers.h"

#include "ReportData.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace EcrPrgTecQr {

using Heading = PrgPrintHeading;
using FormRow = PrgPrintFormRow;

// Nine columns shared by the Key Status and System Option forms: "Number", then eight columns
// headed "Bit 1" to "Bit 8" that print the fields Bit1 to Bit8, each written as "Heading=Field"
// for columnsOf to split.
constexpr const char* kKeys8 = "Number;Bit 1=Bit1;Bit 2=Bit2;Bit 3=Bit3;Bit 4=Bit4;Bit 5=Bit5;Bit 6=Bit6;"
                               "Bit 7=Bit7;Bit 8=Bit8";

// The generic forms, which findForm searches before any family's row, so a family row with one of
// these class names is never used. Every row leaves FontSize at 0 and Card false, so each prints
// as a list (addListBands) or, for the two rows whose Rounding flag is set, as the fixed rounding
// table, whose Columns text is then not read. Only the Customer row sets HeadingsOnFirstPage,
// which puts its column headings in a title band.
const FormRow kForms[] = {
    {"TFrmEcrPrgTecCashierNameQr", "Cashier Table", Heading::TitleBand, "",
     "Cashier Code;Cashier Name;Status Code", false, false, false},
    {"TFrmEcrPrgTecComboRptQr", "Combination Report", Heading::PageHeader, "", "Number;Rpt1;Rpt2;Rpt3;Rpt4;Rpt5",
     false, false, false},
    {"TFrmEcrPrgTecCrdtCrdNameQr", "Credit Card Name", Heading::TitleBand, "", "Number;Name", false, false, false},
    {"TFrmEcrPrgTecCstmrFileQr", "Customer", Heading::PageHeader, "Page:",
     "Customer Code=Code;Customer Name=Name;Amount", true, false, false},
    {"TFrmEcrPrgTecEndorsmtQr", "Endorsement", Heading::TitleBand, "", "Name 1;Name 2;Name 3", false, false, false},
    {"TFrmEcrPrgTecFinRptItemQr", "Financial Report Item", Heading::TitleBand, "", "Number;Name", false, false,
     false},
    {"TFrmEcrPrgTecFrCurRd1Qr", "Foreign Currency Rounding 1", Heading::PageHeader, "", "Max#/Rounding Value#=",
     false, true, true},
    {"TFrmEcrPrgTecFrCurRd2Qr", "Foreign Currency Rounding 2", Heading::PageHeader, "", "Max#/Rounding Value#=",
     false, true, true},
    {"TFrmEcrPrgTecFuncKeyQr", "Function Key", Heading::TitleBand, "",
     "Number;Key 1=Key1;Key 2=Key2;Key 3=Key3;Key 4=Key4;Key 5=Key5;Key 6=Key6;Key 7=Key7;Key 8=Key8;Key 9=Key9;"
     "Key 10=Key10",
     false, true, false},
    {"TFrmEcrPrgTecHrRangeQr", "Hourly Range Table", Heading::TitleBand, "", "Number;Time", false, false, false},
    {"TFrmEcrPrgTecKeyStatusQr", "Key Status", Heading::TitleBand, "", kKeys8, false, false, false},
    {"TFrmEcrPrgTecLinkPLUQr", "Link PLU", Heading::TitleBand, "", "Number;Code", false, false, false},
    {"TFrmEcrPrgTecMajorGrpQr", "Major Group", Heading::TitleBand, "", "Number;Name", false, false, false},
    {"TFrmEcrPrgTecMediaWarngQr", "Media Pickup Warning", Heading::TitleBand, "", "Number;Amount", false, false,
     false},
    {"TFrmEcrPrgTecMinorGrpQr", "Minor Group", Heading::TitleBand, "", "Number;Name", false, false, false},
    {"TFrmEcrPrgTecNegAmtLimitQr", "Negative Amount Limit", Heading::TitleBand, "",
     "Number;Negative Amount=Negative Amt", false, false, false},
    {"TFrmEcrPrgTecPLUGrpQr", "PLU Group Name", Heading::TitleBand, "", "Number;Name", false, false, false},
    {"TFrmEcrPrgTecPLUSaleQr", "PLU Sale", Heading::PageHeader, "",
     "List Number=List Num;List Name;List Begin Date;List End Date;List Items", false, false, false},
    {"TFrmEcrPrgTecPrtLineItemQr", "Print Line Item Name Table", Heading::TitleBand, "", "Number;Name", false, false,
     false},
    {"TFrmEcrPrgTecReadResetRptQr", "Read Reset Report", Heading::TitleBand, "", "Number;Name", false, false, false},
    {"TFrmEcrPrgTecRptPrtItemQr", "Report Print Item", Heading::TitleBand, "", "Number;Status", false, false, false},
    {"TFrmEcrPrgTecSalesPersonQr", "Salesperson", Heading::TitleBand, "", "Number;Code;Name", false, false, false},
    {"TFrmEcrPrgTecSetMenuQr", "Set Menu", Heading::PageHeader, "Page #:",
     "Number;PLU Code1;PLU Code2;PLU Code3;PLU Code4;PLU Code5;PLU Code6;PLU Code7;PLU Code8", false, false, false},
    {"TFrmEcrPrgTecStrComMsgQr", "Store Commercial Message", Heading::TitleBand, "", "Number;Message", false, false,
     false},
    {"TFrmEcrPrgTecSystemOptQr", "System Option", Heading::TitleBand, "", kKeys8, false, false, false},
};

// Half an inch in millimetres, used on all four sides of the page in both orientations; the band
// heights and positions in this file are in the same millimetres (kLine, textMm).
constexpr double kMargin = 0.5 * kMmPerInch;
// List and card-column forms scale this by FontSize / 10, so a form with FontSize 8 gets 4 mm
// lines; card and rounding forms keep 5 mm.
constexpr double kLine = 5.0; // one detail line of Arial 10, in millimetres

// The families' forms, in the order they were added.
std::vector<const FormRow*>& familyForms()
{
    // A function-local static, so it exists before any family registers. It keeps pointers, so
    // each registered row must outlive every form made from it.
    static std::vector<const FormRow*> forms;
    return forms;
}

// The generic rows are searched first, then the families' rows in registration order. Names must
// match exactly, case included; the first match is returned, and null when no row has the name.
const FormRow* findForm(const QString& name)
{
    for (const FormRow& f : kForms)
        if (name == QLatin1String(f.ClassName))
            return &f;
    for (const FormRow* f : familyForms())
        if (name == QLatin1String(f->ClassName))
            return f;
    return nullptr;
}

// The heading band: run date and time at the left, the title centred in
// 20 point, the page number (after its label) at the right.
void addHeading(Report& r, const FormRow& f)
{
    // A title band prints the heading once; any other value gives a page header.
    const BandKind kind = f.Head == Heading::TitleBand ? BandKind::Title : BandKind::PageHeader;
    ReportBand* band = r.AddBand(kind, QStringLiteral("HeadingBand"), 12);
    band->AddSystem(QStringLiteral("RunDate"), SystemData::DateTime, 0, 2);
    band->AddLabel(QStringLiteral("Title"), QLatin1String(f.Title), 0, 0).SetFontSize(20).CenterOnBand();
    ReportItem& page = band->AddSystem(QStringLiteral("PageNumber"), SystemData::PageNumber, 0, 2);
    const QString label = QLatin1String(f.PageLabel);
    // An empty label leaves no caption, so the number prints alone; a label such as "Page:"
    // becomes "Page: " before the number.
    page.SetCaption(label.isEmpty() ? QString() : label + QLatin1Char(' '));
    // Right-aligned at the band's right edge, opposite the run date at the left.
    page.RightAt(r.BandWidth());
}

// A column: its heading lines, its field, its share of the width and the
// detail line it prints on.
struct Column {
    // One entry per "|" part of the heading, each printed on its own heading line.
    QStringList Heading;
    QString Field;
    // The column's share of its detail line's width, relative to the other columns on that line.
    double Weight = 1;
    // 0 for the first detail line, one more for each empty part before the column.
    int Line = 0;
};

// "Heading", "Heading=Field"; "Unit|Price" heads in two lines, "Name*4" is
// four times as wide as a plain column; an empty column (";;") starts a
// second detail line. Without "=" the field is the heading on one line.
QList<Column> columnsOf(const FormRow& f)
{
    QList<Column> out;
    int line = 0;
    for (const QString& part : QString::fromLatin1(f.Columns).split(QLatin1Char(';'))) {
        if (part.isEmpty()) {
            ++line;
            continue;
        }
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        QString head = eq < 0 ? part : part.left(eq);
        double weight = 1;
        // Only the heading part is searched for "*": "Unit|Price*2=Cost" gives weight 2, headings
        // "Unit" and "Price" and field "Cost", while a "*" after "=" stays in the field name.
        if (const qsizetype star = head.indexOf(QLatin1Char('*')); star >= 0) {
            weight = head.mid(star + 1).toDouble();
            head = head.left(star);
        }
        // Without "=", the "|" breaks become spaces in the field name, so "Unit|Price" reads the
        // field "Unit Price".
        const QString field = eq < 0 ? QString(head).replace(QLatin1Char('|'), QLatin1Char(' ')) : part.mid(eq + 1);
        out.append(Column{head.split(QLatin1Char('|')), field, weight > 0 ? weight : 1, line});
    }
    return out;
}

// The width of a text in the report's font, in millimetres.
double textMm(const Report& r, const QString& text, bool bold)
{
    QFont font(r.Font().Family);
    // Measured at 1000 pixels to keep precision, then scaled. The advance divided by 1000 is the
    // width in ems; multiplied by the point size it gives points, and points over 72 times
    // kMmPerInch give millimetres. For example, an advance of 2000 at 10 point is 20 points, which
    // is 20/72 of an inch.
    font.setPixelSize(1000);
    font.setBold(bold);
    return QFontMetricsF(font).horizontalAdvance(text) / 1000 * r.Font().PointSize * kMmPerInch / 72;
}

// A heading beside its value in a card, the pair `width` wide at (left, top).
void addCardPair(Report& r, ReportBand* detail, int n, const QString& heading, const QString& field, double left,
                 double top, double width)
{
    // The caption is named "lbl<n>" and the field "fld<n>", so n must be unique in the band; both
    // callers number pairs from 1 across the whole card.
    ReportItem& caption =
        detail->AddLabel(QStringLiteral("lbl") + QString::number(n), heading + QLatin1Char(':'), left, top);
    caption.SetBold();
    // The caption is as wide as the bold heading with its colon and a space, capped at 10 mm less
    // than the pair so the value keeps at least 10 mm. For example, a 50 mm pair with a 45 mm
    // heading gives a 40 mm caption and a 10 mm value.
    const double captionWidth = std::min(width - 10, textMm(r, heading + QStringLiteral(": "), true));
    caption.SetWidth(captionWidth);
    detail->AddField(QStringLiteral("fld") + QString::number(n), field, left + captionWidth, top)
        .SetWidth(width - captionWidth);
}

// A card: each row's headings beside their values, a line of the form's
// columns after each "|".
void addCardBands(Report& r, const FormRow& f)
{
    // Here "|" splits detail lines, not heading lines, so a heading cannot span two lines. The
    // band is the line count times kLine plus 3 mm: three lines give 18 mm.
    const QStringList lines = QString::fromLatin1(f.Columns).split(QLatin1Char('|'));
    ReportBand* detail = r.AddBand(BandKind::Detail, QStringLiteral("Detail"), lines.size() * kLine + 3);
    int n = 0;
    for (int line = 0; line < lines.size(); ++line) {
        // A copy of the row whose Columns points at this line's Latin-1 bytes, which `columns`
        // holds for as long as columnsOf reads them.
        FormRow one = f;
        const QByteArray columns = lines[line].toLatin1();
        one.Columns = columns.constData();
        const QList<Column> cols = columnsOf(one);
        // Each pair on a line gets an equal share of the band width whatever its weight. Pairs are
        // placed by their index on the line, not by the Line that an empty part would set.
        const double width = r.BandWidth() / double(cols.size());
        for (int i = 0; i < cols.size(); ++i, ++n)
            addCardPair(r, detail, n + 1, cols[i].Heading.join(QLatin1Char(' ')), cols[i].Field, i * width,
                        line * kLine, width);
    }
}

// A card in columns: each "|" part a column of "Heading" or "Heading=Field"
// items top to bottom, "#Text" a heading over the items below it, an empty
// item a blank line.
void addCardColumnBands(Report& r, const FormRow& f)
{
    // The band is as tall as the column with the most ";" items. Each "|" column gets an equal
    // share of the width, and each item sits at its own row index, so a skipped empty item leaves
    // a gap. For example, "#Totals;Cash=Cash Amt;;Check" prints bold "Totals" on row 0, the pair
    // Cash over the field "Cash Amt" on row 1, nothing on row 2, and Check over the field "Check"
    // on row 3.
    const QStringList columns = QString::fromLatin1(f.Columns).split(QLatin1Char('|'));
    const double line = f.FontSize > 0 ? kLine * f.FontSize / 10 : kLine;
    qsizetype lines = 1;
    for (const QString& c : columns)
        lines = std::max(lines, c.split(QLatin1Char(';')).size());
    ReportBand* detail = r.AddBand(BandKind::Detail, QStringLiteral("Detail"), double(lines) * line + 3);
    const double width = r.BandWidth() / double(columns.size());
    int n = 0, heads = 0;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const QStringList items = columns[c].split(QLatin1Char(';'));
        for (qsizetype k = 0; k < items.size(); ++k) {
            const QString& item = items[k];
            const double left = double(c) * width, top = double(k) * line;
            if (item.isEmpty())
                continue;
            // Headings are named hdr1, hdr2 and so on, counted apart from the pairs' lbl/fld
            // numbers.
            if (item.startsWith(QLatin1Char('#'))) {
                detail->AddLabel(QStringLiteral("hdr") + QString::number(++heads), item.mid(1), left, top)
                    .SetWidth(width)
                    .SetBold();
                continue;
            }
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            // Items here have no "*" weight or "|" heading break. Without "=", the item is both
            // the heading and the field.
            addCardPair(r, detail, ++n, eq < 0 ? item : item.left(eq), eq < 0 ? item : item.mid(eq + 1), left, top,
                        width);
        }
    }
}

void addListBands(Report& r, const FormRow& f)
{
    const QList<Column> cols = columnsOf(f);
    // The line count is the last column's Line plus one, so empty parts after the last column add
    // no line; with no columns there is one line.
    const int lines = cols.isEmpty() ? 1 : cols.last().Line + 1;
    std::vector<double> weights(size_t(lines), 0.0);
    std::vector<qsizetype> headLines(size_t(lines), 1);
    // For each detail line, the total weight of its columns and the greatest number of heading
    // lines among them.
    for (const Column& c : cols) {
        weights[size_t(c.Line)] += c.Weight;
        headLines[size_t(c.Line)] = std::max(headLines[size_t(c.Line)], c.Heading.size());
    }
    const double line = f.FontSize > 0 ? kLine * f.FontSize / 10 : kLine;
    // The first line's headings start 1 mm down; each later line's headings start below all the
    // heading rows of the lines above it.
    std::vector<double> headTop(size_t(lines), 1.0);
    for (int l = 1; l < lines; ++l)
        headTop[size_t(l)] = headTop[size_t(l - 1)] + double(headLines[size_t(l - 1)]) * line;
    // With one detail line whose tallest heading is "Unit|Price", at 5 mm lines: 1 + 2 × 5 + 1 =
    // 12 mm.
    const double headHeight = headTop.back() + double(headLines.back()) * line + 1;
    // A title band prints the headings once, on the first page; a column header prints them over
    // the detail.
    ReportBand* heads = r.AddBand(f.HeadingsOnFirstPage ? BandKind::Title : BandKind::ColumnHeader,
                                  QStringLiteral("Headings"), headHeight);
    ReportBand* detail = r.AddBand(BandKind::Detail, QStringLiteral("Detail"), line * lines);
    std::vector<double> left(size_t(lines), 0.0);
    for (int i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        const size_t l = size_t(c.Line);
        // For example, "Number;Name*3" on a band 200 mm wide gives Number 50 mm and Name 150 mm,
        // side by side from the left.
        const double width = r.BandWidth() * c.Weight / weights[l];
        const QString n = QString::number(i + 1);
        // The first heading line is "lbl<i>" and later ones are "lbl<i>_<k>", so a two-line
        // heading of the third column gives lbl3 and lbl3_1.
        for (qsizetype k = 0; k < c.Heading.size(); ++k)
            heads->AddLabel(QStringLiteral("lbl") + n + (k ? QStringLiteral("_%1").arg(k) : QString()), c.Heading[k],
                            left[l], headTop[l] + double(k) * line)
                .SetWidth(width)
                .SetBold();
        detail->AddField(QStringLiteral("fld") + n, c.Field, left[l], double(c.Line) * line).SetWidth(width);
        left[l] += width;
    }
}

// The rounding tables: "Number" at the left, then five columns of four
// lines, column c holding Max 2c-1, Rounding Value 2c-1, Max 2c, Rounding
// Value 2c, each after its number.
void addRoundingBands(Report& r)
{
    // The row's Columns text is not used. There is a 7 mm heading band with one bold label.
    ReportBand* heads = r.AddBand(BandKind::ColumnHeader, QStringLiteral("Headings"), 7);
    heads->AddLabel(QStringLiteral("lblMax"), QStringLiteral("Max#/Rounding Value#"), 0, 1).SetBold();
    // Four detail lines plus 2 mm: 22 mm at 5 mm lines.
    ReportBand* detail = r.AddBand(BandKind::Detail, QStringLiteral("Detail"), 4 * kLine + 2);
    detail->AddLabel(QStringLiteral("lblNumber"), QStringLiteral("Number"), 0, 0);
    detail->AddField(QStringLiteral("fldNumber"), QStringLiteral("Number"), 16, 0).SetWidth(12);
    // The five columns start at 30 mm, after the "Number" label at 0 and its 12 mm field at 16 mm,
    // and share the rest of the width equally.
    const double colWidth = (r.BandWidth() - 30) / 5;
    for (int c = 1; c <= 5; ++c) {
        const double left = 30 + (c - 1) * colWidth;
        // For c = 2 the numbers are 3, 3, 4, 4, so the lines print Max 3, Rounding Value 3, Max 4
        // and Rounding Value 4. Across c = 1 to 5 the fields are Max 1 to 10 and Rounding Value 1
        // to 10.
        const int numbers[4] = {2 * c - 1, 2 * c - 1, 2 * c, 2 * c};
        for (int line = 0; line < 4; ++line) {
            const QString n = QString::number(numbers[line]);
            const QString field = (line % 2 == 0 ? QStringLiteral("Max ") : QStringLiteral("Rounding Value ")) + n;
            // The id is "<column>_<line>", for example lbl2_1 and fld2_1 for Rounding Value 3,
            // unique in the band.
            const QString id = QString::number(c) + QLatin1Char('_') + QString::number(line);
            detail->AddLabel(QStringLiteral("lbl") + id, n, left, line * kLine).SetWidth(8);
            // The number label is 8 mm wide; the field takes the rest of the column less a 2 mm
            // gap.
            detail->AddField(QStringLiteral("fld") + id, field, left + 8, line * kLine).SetWidth(colWidth - 10);
        }
    }
}

} // namespace EcrPrgTecQr

// A row whose name the generic table or an earlier registration already has is skipped, so the
// first registration of a name wins. Rows are kept by address.
void RegisterPrgPrintForms(std::span<const PrgPrintFormRow> rows)
{
    for (const PrgPrintFormRow& r : rows)
        if (!EcrPrgTecQr::findForm(QLatin1String(r.ClassName)))
            EcrPrgTecQr::familyForms().push_back(&r);
}

// The generic rows in their table's order, then the families' rows in registration order, which is
// the same order findForm searches.
std::vector<const PrgPrintFormRow*> PrgPrintFormRows()
{
    std::vector<const PrgPrintFormRow*> out;
    for (const EcrPrgTecQr::FormRow& f : EcrPrgTecQr::kForms)
        out.push_back(&f);
    const auto& family = EcrPrgTecQr::familyForms();
    out.insert(out.end(), family.begin(), family.end());
    return out;
}

// Row names come first, then the makers' names. CreatePrgPrintForm tries rows before makers, so a
// maker whose name a row also has is never built.
QStringList PrgPrintFormNames()
{
    QStringList out;
    for (const PrgPrintFormRow* f : PrgPrintFormRows())
        out << QLatin1String(f->ClassName);
    out << PrgPrintFormMakerNames();
    return out;
}

// Letter portrait with kMargin on each side, Arial 10. The first page's header and the last page's
// footer both print, and an empty data source prints no page.
std::unique_ptr<Report> CreatePrgPrintBase(ReportDataSource* data)
{
    auto r = std::make_unique<Report>();
    const double m = EcrPrgTecQr::kMargin;
    r->SetPage(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(m, m, m, m));
    r->SetFont(ReportFont{QStringLiteral("Arial"), 10});
    r->SetFirstPageHeader(true);
    r->SetLastPageFooter(true);
    r->SetPrintIfEmpty(false);
    r->SetDataSource(data);
    return r;
}

// Landscape sets the page again with the same margins; a FontSize above 0 replaces the base's 10
// point. The heading band is added here, before any band the caller adds.
std::unique_ptr<Report> CreatePrgPrintHeaded(const PrgPrintFormRow& f, ReportDataSource* data)
{
    std::unique_ptr<Report> r = CreatePrgPrintBase(data);
    if (f.Landscape) {
        const double m = EcrPrgTecQr::kMargin;
        r->SetPage(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(m, m, m, m));
    }
    if (f.FontSize > 0)
        r->SetFont(ReportFont{QStringLiteral("Arial"), double(f.FontSize)});
    r->SetTitle(QLatin1String(f.Title));
    EcrPrgTecQr::addHeading(*r, f);
    return r;
}

// Rows are tried first, then a registered maker; the result is null when neither has the name.
std::unique_ptr<Report> CreatePrgPrintForm(const QString& className, ReportDataSource* data)
{
    const EcrPrgTecQr::FormRow* f = EcrPrgTecQr::findForm(className);
    if (!f) {
        const PrgPrintFormMaker maker = FindPrgPrintFormMaker(className);
        return maker ? maker(data) : nullptr;
    }
    std::unique_ptr<Report> r = CreatePrgPrintHeaded(*f, data);
    // Rounding is tested first, so a row with both Rounding and Card still prints the rounding
    // table. A card with CardColumns prints in columns, a plain card in lines, and every other row
    // as a list.
    if (f->Rounding)
        EcrPrgTecQr::addRoundingBands(*r);
    else if (f->Card && f->CardColumns)
        EcrPrgTecQr::addCardColumnBands(*r, *f);
    else if (f->Card)
        EcrPrgTecQr::addCardBands(*r, *f);
    else
        EcrPrgTecQr::addListBands(*r, *f);
    return r;
}
