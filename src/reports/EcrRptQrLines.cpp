#include "EcrRptQrLines.h"

namespace {

constexpr double kLineHeight = 7.1;
constexpr double kTextTop = 1.0;
constexpr double kCaptionLeft = 4.2;
constexpr double kAmountLeft = 110.1;
constexpr double kCounterLeft = 59.3;
constexpr double kItemLeft = 160.9;

} // namespace

void AddTotalColumnHeader(TQrEcrRpt& form, double height)
{
    ReportBand* h = form.ColumnHeaderBand1;
    h->SetHeight(height);
    h->SetFrame(FrameAll);
    const std::pair<const char*, double> headings[] = {{"Counter", 61.4}, {"Amount", 111.1}, {"Item", 160.9}};
    for (auto [caption, left] : headings)
        h->AddLabel(QStringLiteral("lbl") + QLatin1String(caption), QLatin1String(caption), left, kTextTop)
            .SetBold()
            .SetUnderline();
}

void SetUpTotalLine(TQrEcrRpt& form, ReportBand& band, const TotalLine& line)
{
    const QString name = QLatin1String(line.Band);
    const QString amount = QLatin1String(line.Item) + QStringLiteral(" Amount");
    const QString count = QLatin1String(line.Item) + QStringLiteral(" Count");
    band.SetHeight(line.Height > 0 ? line.Height : kLineHeight);
    band.AddLabel(QStringLiteral("lbl") + name, QLatin1String(line.Caption), kCaptionLeft, kTextTop);
    // Texts in the order they stand from left to right.
    const double countLeft =
        line.CountLeft > 0 ? line.CountLeft : line.Column == CountColumn::Item ? kItemLeft : kCounterLeft;
    const auto addCount = [&] {
        if (line.Shows & Cnt)
            band.AddField(QStringLiteral("txt") + name + QStringLiteral("Count"), count, countLeft, kTextTop);
    };
    if (countLeft < kAmountLeft)
        addCount();
    if (line.Shows & Amt)
        band.AddField(QStringLiteral("txt") + name + QStringLiteral("Amount"), amount, kAmountLeft, kTextTop);
    if (countLeft >= kAmountLeft)
        addCount();

    const uint8_t tests = line.Tests ? line.Tests : line.Shows;
    QStringList tested;
    if (tests & Cnt)
        tested << count;
    if (tests & Amt)
        tested << amount;
    band.BeforePrint = [&form, tested](ReportBand&, bool& print) { print = !form.ZeroSkipped(tested); };
}

void AddTotalLines(TQrEcrRpt& form, ReportBand& parent, std::span<const TotalLine> lines)
{
    for (const TotalLine& line : lines)
        SetUpTotalLine(form, *parent.AddChild(QLatin1String(line.Band), kLineHeight), line);
}
