/*
 * Builds the PLU, PLU-by-department, PLU group and PLU stock report layouts, and registers each
 * under its class name. The PLU form prints each code line followed by five price-level child
 * lines. Its summary has five total lines, fed by per-level sums in ten-thousandths that the
 * detail handler adds up row by row. The department form reuses that layout and adds a group on
 * "Department", plus a footer of subtotals built through the LevelPrinted hook. All sums are reset
 * by the report's BeforePrint at the start of each run.
 */
#include "models/fs2600/EcrRptTecFs2600PluQr.h"

#include "EcrReportForms.h"
#include "EcrRptTec.h"
#include "ReportData.h"
#include "SysFormat.h"
#include "SysUtils.h"

#include <cmath>
#include <vector>

namespace Fs2600PluForms {
namespace {

// The number of price levels. The field names "GS Amt1" to "GS Amt5" and "GS Item1" to "GS Item5",
// the per-level sums and both chains of child bands follow this count.
constexpr int kLevels = 5;
constexpr double kTextTop = 1.0;

// A value in ten-thousandths (rounded half to even); null is 0.
int64_t tenThousandths(const QVariant& value)
{
    // For example, 2.5 becomes 25000, and a value such as 0.00005 rounds to 0 under half-to-even.
    return value.isNull() ? 0 : int64_t(std::nearbyint(FieldAsFloat(value) * 10000.0));
}

double fromTenThousandths(int64_t v)
{
    // Converts back to a plain number: 12345000 gives 1234.5.
    return double(v) / 10000.0;
}

QString levelField(const char* base, int level)
{
    // Appends the level to a field base: ("GS Amt", 3) gives "GS Amt3".
    return QLatin1String(base) + QString::number(level);
}

// A price-level line, left to right: "Price Level n", "Amount" and the
// amount, "Number of Items" and the item count. A level line shows the
// row's fields, a total line (total) two texts its handler sets.
struct LevelTexts {
    ReportItem* Amount;
    ReportItem* Items;
};
// Adds one level line to `band` and returns its amount and item texts so that a total line's
// handler can caption them. The row fields right-align at slightly different edges from the total
// labels.
LevelTexts addLevelLine(ReportBand& band, int level, bool total)
{
    const QString n = QString::number(level);
    band.AddLabel(QStringLiteral("lblLevel") + n, QStringLiteral("Price Level ") + n, 14.3, kTextTop);
    band.AddLabel(QStringLiteral("lblAmount") + n, QStringLiteral("Amount"), 58.7, kTextTop);
    ReportItem& amount = total ? band.AddLabel(QStringLiteral("txtTotalAmt") + n, QString(), 0, kTextTop).RightAt(111.1)
                               : band.AddField(QStringLiteral("txtAmt") + n, levelField("GS Amt", level), 0, kTextTop)
                                     .RightAt(111.7);
    band.AddLabel(QStringLiteral("lblItems") + n, QStringLiteral("Number of Items"), 125.1, kTextTop);
    ReportItem& items = total
                            ? band.AddLabel(QStringLiteral("txtTotalItem") + n, QString(), 0, kTextTop).RightAt(177.3)
                            : band.AddField(QStringLiteral("txtItem") + n, levelField("GS Item", level), 0, kTextTop)
                                  .RightAt(175.4);
    return {&amount, &items};
}

// A subtotal with two decimals and no thousands separator, however many
// digits it has.
QString subtotal(int64_t tenThousandths)
{
    // Rounds ten-thousandths to hundredths first, then formats with fixed decimals. For example,
    // 123456 becomes 1234.56, rounds to 1235 hundredths and prints as "12.35".
    return FloatToStrF(std::nearbyint(double(tenThousandths) / 100.0) / 100.0, TFloatFormat::ffFixed, 15, 2);
}

} // namespace
} // namespace Fs2600PluForms


// ---- PLU --------------------------------------------------------------------------

TQrEcrRptTecFs2600PLU::TQrEcrRptTecFs2600PLU(tEcrRpt& owner) : TQrEcrRptTecFs2600(owner, "PLU Report", "Reg. No:")
{
    OpenNames();
    ColumnHeaderBand1->SetHeight(0);
    // Clears the five level sums at the start of each print run, so a second run does not add onto
    // the first.
    BeforePrint = [this](Report&) {
        m_amounts.fill(0);
        m_items.fill(0);
    };

    DetailBand1->SetHeight(7.1);
    DetailBand1->AddLabel(QStringLiteral("qrtName"), QString(), 4.2, Fs2600PluForms::kTextTop);
    DetailBand1->AddLabel(QStringLiteral("lblCode"), QStringLiteral("PLU Code"), 50.3, Fs2600PluForms::kTextTop);
    // Right-aligned under the amounts' edge, clear of "Link Dept": a code of
    // all fourteen digits the register sends ran into the caption from 94.7 on.
    DetailBand1->AddField(QStringLiteral("txtCode"), QStringLiteral("Code"), 0, Fs2600PluForms::kTextTop).RightAt(111.7);
    DetailBand1->AddLabel(QStringLiteral("lblLinkDp"), QStringLiteral("Link Dept"), 116.7, Fs2600PluForms::kTextTop);
    DetailBand1->AddField(QStringLiteral("txtLinkDp"), QStringLiteral("LinkDp"), 0, Fs2600PluForms::kTextTop).RightAt(167.0);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };

    // Each level line hangs off the one before it, so the lines follow the code line in level
    // order, from QRChildBand1 to QRChildBand5.
    ReportBand* line = DetailBand1;
    for (int n = 1; n <= Fs2600PluForms::kLevels; ++n) {
        line = line->AddChild(QStringLiteral("QRChildBand%1").arg(n), 4.8);
        Fs2600PluForms::addLevelLine(*line, n, false);
        // A level line prints unless Zero Skip is on and its "GS Item" is null or rounds to 0,
        // whatever its amount is. Only a printed line is passed to LevelPrinted.
        line->BeforePrint = [this, n](ReportBand&, bool& print) {
            const QVariant items = DataSource()->FieldValue(Fs2600PluForms::levelField("GS Item", n));
            print = !ZeroSkip || (!items.isNull() && std::nearbyint(FieldAsFloat(items)) != 0);
            if (print)
                LevelPrinted(n);
        };
    }

    SummaryBand1 = AddBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 6.9);
    SummaryBand1->SetFrame(FrameTop);
    SummaryBand1->AddLabel(QStringLiteral("lblTotal"), QStringLiteral("Total"), 4.2, Fs2600PluForms::kTextTop);
    line = SummaryBand1;
    for (int n = 1; n <= Fs2600PluForms::kLevels; ++n) {
        // The total lines continue the numbering after the detail ones, as QRChildBand6 to
        // QRChildBand10, so that all band names stay distinct.
        line = line->AddChild(QStringLiteral("QRChildBand%1").arg(n + Fs2600PluForms::kLevels), 4.8);
        const Fs2600PluForms::LevelTexts texts = Fs2600PluForms::addLevelLine(*line, n, true);
        // Captions come from the run's level sums. An amount of 12345000 shows "$1,234.50", while
        // items print without fixed decimals. Under Zero Skip a total line drops only when both
        // sums are 0.
        line->BeforePrint = [this, n, texts](ReportBand&, bool& print) {
            const int64_t a = m_amounts[n - 1], i = m_items[n - 1];
            print = !ZeroSkip || a != 0 || i != 0;
            texts.Amount->SetCaption(FormatFloat(QStringLiteral("$###,###,###.00"), Fs2600PluForms::fromTenThousandths(a)));
            texts.Items->SetCaption(FloatToStr(Fs2600PluForms::fromTenThousandths(i)));
        };
    }
}

void TQrEcrRptTecFs2600PLU::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const ReportDataSource* row = DataSource();
    // Every row adds to the summary sums before the print decision below, so the totals also cover
    // rows whose code is null or zero.
    for (int n = 1; n <= Fs2600PluForms::kLevels; ++n) {
        m_amounts[n - 1] += Fs2600PluForms::tenThousandths(row->FieldValue(Fs2600PluForms::levelField("GS Amt", n)));
        m_items[n - 1] += Fs2600PluForms::tenThousandths(row->FieldValue(Fs2600PluForms::levelField("GS Item", n)));
    }
    const QVariant code = row->FieldValue(QStringLiteral("Code"));
    // Only a nonzero code prints. The name is then looked up by the rounded code under "PLU Name".
    printBand = !code.isNull() && FieldAsFloat(code) != 0;
    if (printBand)
        band.FindItem(QStringLiteral("qrtName"))
            ->SetCaption(NameOf(QVariant(qint64(std::llround(FieldAsFloat(code)))), QStringLiteral("PLU Name")));
}

// In the plain PLU form the level hook does nothing.
void TQrEcrRptTecFs2600PLU::LevelPrinted(int) {}

// ---- PLU by department ---------------------------------------------------------------

TQrEcrRptTecFs2600PLUByDept::TQrEcrRptTecFs2600PLUByDept(tEcrRpt& owner) : TQrEcrRptTecFs2600PLU(owner)
{
    // The init-capture copies the base handler before the assignment replaces it, so the level
    // sums are still cleared first. Then the department subtotals are cleared.
    BeforePrint = [this, totals = BeforePrint](Report& report) {
        totals(report);
        m_subAmount = 0;
        m_subQty = 0;
    };
    // Rows are grouped on "Department", and each group header shows the bold "Dept:" caption and
    // the department.
    ReportGroup& g = AddGroup(QStringLiteral("QRGroup1"), 6.3, QStringLiteral("Department"));
    QRGroup1 = g.Header;
    QRGroup1->SetFrame(FrameBottom);
    QRGroup1->AddLabel(QStringLiteral("lblDept"), QStringLiteral("Dept:"), 3.7, Fs2600PluForms::kTextTop).SetBold();
    QRGroup1->AddField(QStringLiteral("txtDept"), QStringLiteral("Department"), 19.1, Fs2600PluForms::kTextTop);

    qrGroupFooter = AddGroupFooter(g, QStringLiteral("qrGroupFooter"), 6.1);
    qrGroupFooter->SetFrame(FrameTop);
    ReportItem& amount = qrGroupFooter->AddLabel(QStringLiteral("qlblSubAmt"), QString(), 0, Fs2600PluForms::kTextTop).RightAt(70.9);
    ReportItem& qty = qrGroupFooter->AddLabel(QStringLiteral("qlblSubQty"), QString(), 0, Fs2600PluForms::kTextTop).RightAt(150.5);
    // Prints the group's subtotals with two decimals, then zeroes them so the next department
    // starts from 0.
    qrGroupFooter->BeforePrint = [this, &amount, &qty](ReportBand&, bool&) {
        amount.SetCaption(Fs2600PluForms::subtotal(m_subAmount));
        qty.SetCaption(Fs2600PluForms::subtotal(m_subQty));
        m_subAmount = 0;
        m_subQty = 0;
    };
}

void TQrEcrRptTecFs2600PLUByDept::LevelPrinted(int level)
{
    // Adds the current row's amount and item count at `level` to the department subtotals, in
    // ten-thousandths.
    m_subAmount += Fs2600PluForms::tenThousandths(DataSource()->FieldValue(Fs2600PluForms::levelField("GS Amt", level)));
    m_subQty += Fs2600PluForms::tenThousandths(DataSource()->FieldValue(Fs2600PluForms::levelField("GS Item", level)));
}

// ---- PLU groups -------------------------------------------------------------------

TQrEcrRptTecFs2600PLUGrp::TQrEcrRptTecFs2600PLUGrp(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "PLU Group Report", "Reg No:")
{
    OpenNames();
    AddColumnHeads({{"Amount", 75.7}, {"Number of Items", 131.5}});
    ColumnHeaderBand1->SetFrame(FrameAll);
    DetailBand1->SetHeight(6.3);
    // Code and the GS pair belong to group rows. The "Grp Tl" pair sits at the same right edges
    // for totals rows, and the handler enables one pair or the other.
    DetailBand1->AddField(QStringLiteral("lblCode"), QStringLiteral("Code"), 5.8, Fs2600PluForms::kTextTop).SetBold();
    DetailBand1->AddLabel(QStringLiteral("lblName"), QString(), 19.1, Fs2600PluForms::kTextTop);
    DetailBand1->AddField(QStringLiteral("lblGSAmt"), QStringLiteral("GS Amount"), 0, Fs2600PluForms::kTextTop).RightAt(88.9);
    DetailBand1->AddField(QStringLiteral("lblGrpTLAmt"), QStringLiteral("Grp Tl Amount"), 0, Fs2600PluForms::kTextTop).RightAt(88.9);
    DetailBand1->AddField(QStringLiteral("lblGSCount"), QStringLiteral("GS Count"), 0, Fs2600PluForms::kTextTop).RightAt(150.3);
    DetailBand1->AddField(QStringLiteral("lblGrpTLCount"), QStringLiteral("Grp Tl Count"), 0, Fs2600PluForms::kTextTop)
        .RightAt(150.3);
    DetailBand1->BeforePrint = [this](ReportBand& band, bool& print) { DetailBand1BeforePrint(band, print); };
}

void TQrEcrRptTecFs2600PLUGrp::DetailBand1BeforePrint(ReportBand& band, bool& printBand)
{
    const QVariant type = DataSource()->FieldValue(QStringLiteral("Data Type"));
    // Exact comparisons: only kind 0 is a group row and only kind 1 is a totals row. A null type
    // or any other value, 0.5 included, never prints.
    const bool group = !type.isNull() && FieldAsFloat(type) == 0;
    const bool totals = !type.isNull() && FieldAsFloat(type) == 1;
    if (!group && !totals) {
        printBand = false;
        return;
    }
    // Zero Skip tests whichever pair of fields the row's kind shows.
    printBand = group ? !ZeroSkipped({"GS Amount", "GS Count"}) : !ZeroSkipped({"Grp Tl Amount", "Grp Tl Count"});
    for (const char* item : {"lblCode", "lblGSAmt", "lblGSCount"})
        band.FindItem(QLatin1String(item))->SetEnabled(group);
    for (const char* item : {"lblGrpTLAmt", "lblGrpTLCount"})
        band.FindItem(QLatin1String(item))->SetEnabled(totals);
    // Only a totals row gets a rule above it. The frame is set on every row so that it does not
    // carry over to later group rows.
    band.SetFrame(totals ? FrameTop : FrameNone);
    const QVariant code = DataSource()->FieldValue(QStringLiteral("Code"));
    // A totals row reads "Totals". A group row takes its name from the rounded code, and a null
    // code is passed on as null.
    band.FindItem(QStringLiteral("lblName"))
        ->SetCaption(totals ? QStringLiteral("Totals")
                            : NameOf(code.isNull() ? code : QVariant(qint64(std::llround(FieldAsFloat(code))))));
}

// ---- PLU stock ---------------------------------------------------------------------

TQrEcrRptTecFs2600PLUStock::TQrEcrRptTecFs2600PLUStock(tEcrRpt& owner)
    : TQrEcrRptTecFs2600(owner, "PLU Stock Report", nullptr)
{
    TitleBand1->SetFrame(FrameLeft | FrameRight | FrameBottom);
    AddColumnHeads({{"Code", 10.6}, {"Stock Qty", 59.3}, {"Register No", 110.1}});
    ColumnHeaderBand1->SetHeight(11.4);
    ColumnHeaderBand1->SetFrame(FrameAll);
    // The fields are left-aligned under their headings, 4.5 down in a 13.2 band, with no row
    // filter or Zero Skip.
    DetailBand1->SetHeight(13.2);
    DetailBand1->AddField(QStringLiteral("txtCode"), QStringLiteral("Code"), 10.6, 4.5);
    DetailBand1->AddField(QStringLiteral("txtStockQty"), QStringLiteral("Stock Qty"), 59.3, 4.5);
    DetailBand1->AddField(QStringLiteral("txtRegNo"), QStringLiteral("Reg No"), 110.1, 4.5);
}

void RegisterTecFs2600PluForms()
{
    // Maps each class name to the factory that builds that form.
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600PLU"), &MakeFs2600Form<TQrEcrRptTecFs2600PLU>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600PLUByDept"), &MakeFs2600Form<TQrEcrRptTecFs2600PLUByDept>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600PLUGrp"), &MakeFs2600Form<TQrEcrRptTecFs2600PLUGrp>);
    RegisterQrForm(QStringLiteral("TQrEcrRptTecFs2600PLUStock"), &MakeFs2600Form<TQrEcrRptTecFs2600PLUStock>);
}
