// Every line of the 1450 family's printed cashier and financial forms,
// written out whole and compared with the stored copy: each band with its
// place, frame and texts (item, box, alignment, font) when every amount and
// count holds a value, and which lines Zero Skip keeps when only the counts
// or only the amounts do. The forms' line tables share most of their rows;
// this keeps every form's own lines as they print.

#include "Tec1450Blocks.h"

#include <QFile>

using namespace Tec1450Test;

namespace {

class Tec1450FormLines : public Tec1450Home {
protected:
    // A poll of the current report whose amounts and counts are set by
    // `value` (field index, is an amount).
    int pollWith(const std::function<double(int, bool)>& value)
    {
        return addPoll([&](TableCursor& t) {
            for (int i = 0; i < t.FieldCount(); ++i) {
                TableField& f = t.Fields(i);
                const QString name = f.FieldName();
                if (name.endsWith(QLatin1String(" Amount")))
                    f.SetAsFloat(value(i, true));
                else if (name.endsWith(QLatin1String(" Count")))
                    f.SetAsFloat(value(i, false));
            }
        });
    }
};

QString alignName(ReportAlign a)
{
    return a == ReportAlign::Left ? QStringLiteral("L") : a == ReportAlign::Right ? QStringLiteral("R") : QStringLiteral("C");
}

QString mm(double v)
{
    return QString::number(v, 'f', 2);
}

// The bands of a laid-out form with their geometry and texts.
QStringList describe(const ReportDocument& doc)
{
    QStringList out;
    for (const ReportPage& page : doc.Pages) {
        out << QStringLiteral("page %1").arg(page.Number);
        for (const PageBand& b : page.Bands) {
            out << QStringLiteral("  %1 at %2,%3 size %4x%5 frame %6 lines %7")
                       .arg(b.Name, mm(b.Rect.left()), mm(b.Rect.top()), mm(b.Rect.width()), mm(b.Rect.height()))
                       .arg(b.Frame)
                       .arg(b.Lines.size());
            for (const PageText& t : b.Texts)
                out << QStringLiteral("    %1 [%2] box %3,%4 %5x%6 %7 %8 %9%10%11%12")
                           .arg(t.Item, t.Text, mm(t.Box.left()), mm(t.Box.top()), mm(t.Box.width()),
                                mm(t.Box.height()), alignName(t.Align), t.Font.Family)
                           .arg(t.Font.PointSize)
                           .arg(t.Font.Bold ? QStringLiteral(" bold") : QString())
                           .arg(t.Font.Italic ? QStringLiteral(" italic") : QString())
                           .arg(t.Font.Underline ? QStringLiteral(" underline") : QString());
        }
    }
    return out;
}

// The names of the detail band and its children that printed.
QString linesPrinted(const ReportDocument& doc)
{
    QStringList names;
    for (const ReportPage& page : doc.Pages)
        for (const PageBand& b : page.Bands)
            if (b.Kind == BandKind::Detail || b.Kind == BandKind::Child)
                names << b.Name;
    return names.join(QLatin1Char(' '));
}

TEST_F(Tec1450FormLines, AreAsStored)
{
    const std::pair<const char*, const char*> forms[] = {
        {"tEcrTecFs1450", "tEcrRptTec1450Cashier"},     {"tEcrTecFs1450", "tEcrRptTec1450Financial"},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Cashier"},   {"tEcrTecMa1450", "tEcrRptTecMa1450Financial"},
        {"tEcrTecMa1650", "tEcrRptTecMa1650Cashier"},   {"tEcrTecMa1650", "tEcrRptTecMa1650Financial"},
    };
    QStringList out;
    for (const auto& [modelCls, rptCls] : forms) {
        use(modelCls, rptCls);
        out << QStringLiteral("== %1").arg(QLatin1String(rptCls));
        const int all = pollWith([](int i, bool amount) { return amount ? i * 1.01 : i + 1; });
        out << describe(printed(all, false));
        const int counts = pollWith([](int, bool amount) { return amount ? 0 : 1; });
        out << QStringLiteral("zero skip, counts only: ") + linesPrinted(printed(counts, true));
        const int amounts = pollWith([](int, bool amount) { return amount ? 1 : 0; });
        out << QStringLiteral("zero skip, amounts only: ") + linesPrinted(printed(amounts, true));
    }
    const QString text = out.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QFile stored(QStringLiteral(RUV_TEST_SOURCE_DIR "/fixtures/rpt1450/form-lines.txt"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << stored.fileName().toStdString();
    const QString want = QString::fromUtf8(stored.readAll());
    if (want != text) { // what printed, to compare with the stored copy
        QFile got(QStringLiteral(RUV_TEST_BINARY_DIR "/form-lines.txt"));
        if (got.open(QIODevice::WriteOnly | QIODevice::Truncate))
            got.write(text.toUtf8());
    }
    EXPECT_EQ(want.toStdString(), text.toStdString());
}

} // namespace
