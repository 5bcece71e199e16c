// The item tables of the 1450 family's cashier and financial types, and the
// tables they define, written out whole and compared with the stored copy:
// stored polls and the registers' records depend on every field name,
// order, type and place in them.

#include "Tec1450Blocks.h"

#include "models/tec1450/EcrRptTec1450.h"

#include <QFile>

using namespace Tec1450Test;

namespace {

class Tec1450ItemTables : public Tec1450Home {};

// One line per item: field count, read flag, count type and divisor, part and slot, amount and
// count widths, and old item name, or "-" when there is none. A change to any of these shows as a
// difference from the stored copy.
QString describe(const TecItem& it)
{
    return QStringLiteral("item %1 fields %2 read %3 count %4/%5 at %6.%7 widths %8/%9 old %10")
        .arg(QLatin1String(it.Item))
        .arg(it.Fields)
        .arg(it.Read)
        .arg(FieldTypeName(it.CountType))
        .arg(it.CountDiv)
        .arg(it.Part)
        .arg(it.Slot)
        .arg(it.AmountWidth)
        .arg(it.CountWidth)
        .arg(it.OldItem ? QLatin1String(it.OldItem) : QLatin1String("-"));
}

// Fields are listed in definition order, each with type, size and old name, followed by every
// index with its field list and numeric options. A reordered field therefore changes the text.
QString describe(const TableDef& def)
{
    QStringList out;
    for (const FieldDef& f : def.Fields)
        out << QStringLiteral("field %1 %2 %3 old %4").arg(f.Name, FieldTypeName(f.Type)).arg(f.Size).arg(f.OldName);
    for (const IndexDef& i : def.Indexes)
        out << QStringLiteral("index '%1' %2 options %3").arg(i.Name, i.FieldList()).arg(int(i.Options));
    return out.join(QLatin1Char('\n'));
}

TEST_F(Tec1450ItemTables, AreAsStored)
{
    const std::pair<const char*, const char*> types[] = {
        {"tEcrTecFs1450", "tEcrRptTec1450Cashier"},     {"tEcrTecFs1450", "tEcrRptTec1450Financial"},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Cashier"},   {"tEcrTecMa1450", "tEcrRptTecMa1450Financial"},
        {"tEcrTecMa1650", "tEcrRptTecMa1650Cashier"},   {"tEcrTecMa1650", "tEcrRptTecMa1650Financial"},
    };
    QStringList out;
    for (const auto& [modelCls, rptCls] : types) {
        use(modelCls, rptCls);
        out << QStringLiteral("== %1 %2").arg(QLatin1String(rptCls), rpt->DataTableName());
        // A report whose class is not a Tec1450Report makes this reference dynamic_cast throw
        // std::bad_cast.
        for (const TecItem& it : dynamic_cast<Tec1450Report&>(*rpt).Layout().Items)
            out << describe(it);
        // The table is defined fresh from the report, so the comparison covers what the report
        // would create, not any stored database.
        TableDef def(rpt->DataTableName());
        rpt->DefineTable(def);
        out << describe(def);
    }
    const QString text = out.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QFile stored(QStringLiteral(RUV_TEST_SOURCE_DIR "/fixtures/rpt1450/item-tables.txt"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << stored.fileName().toStdString();
    // The failure message carries both texts in full; nothing is written out for comparison.
    EXPECT_EQ(QString::fromUtf8(stored.readAll()).toStdString(), text.toStdString());
}

} // namespace
