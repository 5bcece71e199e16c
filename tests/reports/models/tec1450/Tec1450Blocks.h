#pragma once
// Blocks of the FS 1450, MA 1450 and MA 1650 cashier and financial reports
// as the registers send them, and a fixture that replays them into the
// reports of one of those models.
//
//   Tec1450Cashier c{.code = 3};                     // values by cashier block and slot
//   cashierBlocks(Fs1450, c, true, 4321)             // seven blocks, the last the end block
//   financialBlocks(Ma, itemValue)                   // the seven data blocks of a financial poll

#include "TecReportHome.h"

#include <functional>

namespace Tec1450Test {

// The two record shapes: the FS 1450 cashier sends 11 items and 16 bytes in
// cashier block 7 (its financial record is 95 items), the MA models 12 items
// (96 items).
enum Shape { Fs1450, Ma };

// Amount (cents) and count of the item at (cashier block or 1, slot).
using ItemValues = std::function<std::pair<int64_t, int64_t>(int block, int slot)>;

// Distinct everywhere: amount block * 1000 + slot cents (negative in odd
// slots of block 3), count block * 100 + slot.
inline std::pair<int64_t, int64_t> distinctItems(int block, int slot)
{
    const int64_t amount = block * 1000 + slot;
    return {block == 3 && slot % 2 ? -amount : amount, block * 100 + slot};
}

struct Tec1450Cashier {
    int code = 1;
    QByteArray upper = "ANN   ", lower = "SMITH ";
    ItemValues values = distinctItems;
};

// Cashier block c of a cashier as its record.
inline QByteArray cashierRecord(Shape shape, const Tec1450Cashier& c, int block)
{
    QByteArray r;
    int items = 14;
    if (block == 1) {
        r = QByteArray(4, '\x11') + bcd(1, false, c.code) + c.upper + QByteArray(10, '\x22') + c.lower +
            QByteArray(5, '\x33');
        items = 12;
    } else if (block == 7) {
        items = shape == Fs1450 ? 11 : 12;
    }
    for (int s = 1; s <= items; ++s) {
        const auto [amount, count] = c.values(block, s);
        r += totalItem(amount, count, char(0x40 + s));
    }
    if (block == 7 && shape == Fs1450)
        r += QByteArray(16, '\x44');
    return r;
}

// The seven blocks of a cashier; the last one the end block when `end`.
inline QList<QByteArray> cashierBlocks(Shape shape, const Tec1450Cashier& c, bool end = false, int zCounter = 0)
{
    QList<QByteArray> blocks;
    for (int b = 1; b <= 7; ++b)
        blocks << dataBlock({cashierRecord(shape, c, b)}, end && b == 7 ? 'E' : 'D', zCounter, 26);
    return blocks;
}

// The financial record: item n (from 1) with values(1, n); items 1 and 2
// with a 9-byte amount and a 2-byte count.
inline QByteArray financialRecord(Shape shape, const ItemValues& values)
{
    QByteArray r;
    const int items = shape == Fs1450 ? 95 : 96;
    for (int n = 1; n <= items; ++n) {
        const auto [amount, count] = values(1, n);
        r += n <= 2 ? totalItem(amount, count, char(n), 9, 2) : totalItem(amount, count, char(n));
    }
    return r;
}

// Blocks 2 to 8 of a financial poll: 224 bytes of the record each, the rest
// in block 8 (the end block when `end`, its Z counter 10 bytes before its end).
inline QList<QByteArray> financialBlocks(Shape shape, const ItemValues& values, bool end = true, int zCounter = 0)
{
    const QByteArray r = financialRecord(shape, values);
    QList<QByteArray> blocks;
    for (int b = 2; b <= 8; ++b)
        blocks << dataBlock({r.mid((b - 2) * 224, 224)}, end && b == 8 ? 'E' : 'D', zCounter);
    return blocks;
}

// Item n of a financial record: amount n * 101 cents, count n * 10 + 5
// (negative amounts for items 40 to 44).
inline std::pair<int64_t, int64_t> financialItem(int, int n)
{
    return {n >= 40 && n <= 44 ? -n * 101 : n * 101, n * 10 + 5};
}

// The fixture: TecReportHome with the model `modelCls` in place of the FS
// 1650 and `rpt` its report of class `rptCls` (use()).
class Tec1450Home : public TecReportHome<> {
protected:
    void use(const char* modelCls, const char* rptCls)
    {
        rpt = nullptr;
        model = CreateEcr(QLatin1String(modelCls), reg.get());
        rpt = Report<tEcrRptTec>(QLatin1String(rptCls));
        ASSERT_NE(rpt, nullptr);
    }
    // The value of a field of the report table's row (Poll Id, Number) or
    // (Poll Id) as text, "null" when empty.
    QString value(const QString& table, const QString& where, const char* field)
    {
        const QStringList v = rows(QStringLiteral("SELECT ifnull(\"%1\", 'null') FROM \"%2\" WHERE %3")
                                       .arg(QLatin1String(field), table, where));
        return v.value(0, QStringLiteral("no row"));
    }
    int count(const QString& sql) { return rows(sql).value(0).toInt(); }
};

} // namespace Tec1450Test
