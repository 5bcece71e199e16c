#include "EcrPrgTecQr.h"

#include "ReportData.h"

namespace EcrPrgTecQr {

enum class Heading { TitleBand, PageHeader };

// One print form. Columns: "Heading" prints the field of the same name,
// "Heading=Field" another field; separated by ";".
struct FormRow {
    const char* ClassName;
    const char* Title;
    Heading Head;
    const char* PageLabel;      // printed before the page number
    const char* Columns;
    bool HeadingsOnFirstPage;   // the column headings in a title band
    bool Landscape;
    bool Rounding;              // the four-line rounding table detail
};

constexpr const char* kKeys8 = "Number;Bit 1=Bit1;Bit 2=Bit2;Bit 3=Bit3;Bit 4=Bit4;Bit 5=Bit5;Bit 6=Bit6;"
                               "Bit 7=Bit7;Bit 8=Bit8";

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

constexpr double kMargin = 0.5 * kMmPerInch;
constexpr double kLine = 5.0; // one detail line of Arial 10, in millimetres

const FormRow* findForm(const QString& name)
{
    for (const FormRow& f : kForms)
        if (name == QLatin1String(f.ClassName))
            return &f;
    return nullptr;
}

// The heading band: run date and time at the left, the title centred in
// 20 point, the page number (after its label) at the right.
void addHeading(Report& r, const FormRow& f)
{
    const BandKind kind = f.Head == Heading::TitleBand ? BandKind::Title : BandKind::PageHeader;
    ReportBand* band = r.AddBand(kind, QStringLiteral("HeadingBand"), 12);
    band->AddSystem(QStringLiteral("RunDate"), SystemData::DateTime, 0, 2);
    band->AddLabel(QStringLiteral("Title"), QLatin1String(f.Title), 0, 0).SetFontSize(20).CenterOnBand();
    ReportItem& page = band->AddSystem(QStringLiteral("PageNumber"), SystemData::PageNumber, 0, 2);
    const QString label = QLatin1String(f.PageLabel);
    page.SetCaption(label.isEmpty() ? QString() : label + QLatin1Char(' '));
    page.RightAt(r.BandWidth());
}

struct Column {
    QString Heading, Field;
};

QList<Column> columnsOf(const FormRow& f)
{
    QList<Column> out;
    for (const QString& part : QString::fromLatin1(f.Columns).split(QLatin1Char(';'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        out.append(eq < 0 ? Column{part, part} : Column{part.left(eq), part.mid(eq + 1)});
    }
    return out;
}

void addListBands(Report& r, const FormRow& f)
{
    const QList<Column> cols = columnsOf(f);
    const double width = r.BandWidth() / double(cols.size());
    ReportBand* heads =
        r.AddBand(f.HeadingsOnFirstPage ? BandKind::Title : BandKind::ColumnHeader, QStringLiteral("Headings"), 7);
    ReportBand* detail = r.AddBand(BandKind::Detail, QStringLiteral("Detail"), kLine);
    for (int i = 0; i < cols.size(); ++i) {
        const double left = i * width;
        heads->AddLabel(QStringLiteral("lbl") + QString::number(i + 1), cols[i].Heading, left, 1)
            .SetWidth(width)
            .SetBold();
        detail->AddField(QStringLiteral("fld") + QString::number(i + 1), cols[i].Field, left, 0).SetWidth(width);
    }
}

// The rounding tables: "Number" at the left, then five columns of four
// lines, column c holding Max 2c-1, Rounding Value 2c-1, Max 2c, Rounding
// Value 2c, each after its number.
void addRoundingBands(Report& r)
{
    ReportBand* heads = r.AddBand(BandKind::ColumnHeader, QStringLiteral("Headings"), 7);
    heads->AddLabel(QStringLiteral("lblMax"), QStringLiteral("Max#/Rounding Value#"), 0, 1).SetBold();
    ReportBand* detail = r.AddBand(BandKind::Detail, QStringLiteral("Detail"), 4 * kLine + 2);
    detail->AddLabel(QStringLiteral("lblNumber"), QStringLiteral("Number"), 0, 0);
    detail->AddField(QStringLiteral("fldNumber"), QStringLiteral("Number"), 16, 0).SetWidth(12);
    const double colWidth = (r.BandWidth() - 30) / 5;
    for (int c = 1; c <= 5; ++c) {
        const double left = 30 + (c - 1) * colWidth;
        const int numbers[4] = {2 * c - 1, 2 * c - 1, 2 * c, 2 * c};
        for (int line = 0; line < 4; ++line) {
            const QString n = QString::number(numbers[line]);
            const QString field = (line % 2 == 0 ? QStringLiteral("Max ") : QStringLiteral("Rounding Value ")) + n;
            const QString id = QString::number(c) + QLatin1Char('_') + QString::number(line);
            detail->AddLabel(QStringLiteral("lbl") + id, n, left, line * kLine).SetWidth(8);
            detail->AddField(QStringLiteral("fld") + id, field, left + 8, line * kLine).SetWidth(colWidth - 10);
        }
    }
}

} // namespace EcrPrgTecQr

QStringList PrgPrintFormNames()
{
    QStringList out;
    for (const EcrPrgTecQr::FormRow& f : EcrPrgTecQr::kForms)
        out << QLatin1String(f.ClassName);
    return out;
}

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

std::unique_ptr<Report> CreatePrgPrintForm(const QString& className, ReportDataSource* data)
{
    const EcrPrgTecQr::FormRow* f = EcrPrgTecQr::findForm(className);
    if (!f)
        return nullptr;
    std::unique_ptr<Report> r = CreatePrgPrintBase(data);
    if (f->Landscape) {
        const double m = EcrPrgTecQr::kMargin;
        r->SetPage(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(m, m, m, m));
    }
    r->SetTitle(QLatin1String(f->Title));
    EcrPrgTecQr::addHeading(*r, *f);
    if (f->Rounding)
        EcrPrgTecQr::addRoundingBands(*r);
    else
        EcrPrgTecQr::addListBands(*r, *f);
    return r;
}
