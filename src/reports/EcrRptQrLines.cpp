/*
 * Turns TotalLine records into bands: AddTotalLines adds one child band per line, and
 * SetUpTotalLine fills it with a caption, amount and count fields placed by the layout, plus a
 * handler that asks the form's ZeroSkipped about the line's tested fields.
 */
#include "EcrRptQrLines.h"

namespace {

constexpr double kTextTop = 1.0;

} // namespace

void AddTotalColumnHeader(TQrEcrRpt& form, double height)
{
    form.AddColumnHeads({{"Counter", 61.4}, {"Amount", 111.1}, {"Item", 160.9}});
    form.ColumnHeaderBand1->SetHeight(height);
    form.ColumnHeaderBand1->SetFrame(FrameAll);
}

void AddCashierHeading(TQrEcrRpt& form)
{
    ReportBand* d = form.DetailBand1;
    d->SetHeight(7.7);
    d->SetFrame(FrameAll);
    d->AddField(QStringLiteral("QRDBText12"), QStringLiteral("Code"), 5.6, 1.0).SetBold().SetUnderline();
    d->AddField(QStringLiteral("QRDBText13"), QStringLiteral("Upper Name"), 0, 1.0)
        .RightIn(16.9, 38.1)
        .SetBold()
        .SetUnderline();
    d->AddField(QStringLiteral("QRDBText14"), QStringLiteral("Lower Name"), 38.1, 1.0).SetBold().SetUnderline();
}

void SetUpTotalLine(TQrEcrRpt& form, ReportBand& band, const TotalLine& line, const TotalLayout& layout)
{
    const QString name = QLatin1String(line.Band);
    const QString amount = QLatin1String(line.Item) + QStringLiteral(" Amount");
    const QString count = QLatin1String(line.Item) + QStringLiteral(" Count");
    band.SetHeight(line.Height > 0 ? line.Height : layout.LineHeight);
    band.AddLabel(QStringLiteral("lbl") + name, QLatin1String(line.Caption), layout.CaptionLeft, kTextTop);
    // Texts in the order they stand from left to right.
    const double countLeft = line.CountLeft > 0                  ? line.CountLeft
                             : line.Column == CountColumn::Item ? layout.ItemLeft
                                                                : layout.CounterLeft;
    const auto addCount = [&] {
        if (line.Shows & Cnt)
            band.AddField(QStringLiteral("txt") + name + QStringLiteral("Count"), count, countLeft, kTextTop);
    };
    // Adding the count before or after the amount keeps the texts in left-to-right order; with the
    // default layout a count at 59.3 goes first, and one at 160.9 goes after the amount at 110.1.
    if (countLeft < layout.AmountLeft)
        addCount();
    if (line.Shows & Amt) {
        ReportItem& a =
            band.AddField(QStringLiteral("txt") + name + QStringLiteral("Amount"), amount, layout.AmountLeft, kTextTop);
        if (layout.AmountRight > 0)
            a.RightAt(layout.AmountRight);
    }
    if (countLeft >= layout.AmountLeft)
        addCount();

    // Count goes before amount, so Zero Skip tests the count first.
    const uint8_t tests = line.Tests ? line.Tests : line.Shows;
    QStringList tested;
    if (tests & Cnt)
        tested << count;
    if (tests & Amt)
        tested << amount;
    // tested is captured by value because the handler runs long after this call returns; form is
    // captured by reference and must outlive the band.
    band.BeforePrint = [&form, tested](ReportBand&, bool& print) { print = !form.ZeroSkipped(tested); };
}

void AddTotalLines(TQrEcrRpt& form, ReportBand& parent, std::span<const TotalLine> lines, const TotalLayout& layout)
{
    for (const TotalLine& line : lines)
        SetUpTotalLine(form, *parent.AddChild(QLatin1String(line.Band), layout.LineHeight), line, layout);
}
