/*
 * Reads a row's fields as whole hundredths and tests them against bounds, and finds or opens rows
 * by their "Number" field. FirstFailedCheck and FailedCheckMessage each read the field again, so
 * the message matches the failure only if the row is unchanged between the two calls.
 */
#include "EcrPrgTecChecks.h"

#include <cmath>

qint64 Hundredths(double value)
{
    return std::llround(value * 100.0);
}

const FieldBounds* FirstFailedCheck(TableCursor& row, std::span<const FieldBounds> checks)
{
    for (const FieldBounds& c : checks) {
        const qint64 v = Hundredths(row.FieldByName(QLatin1String(c.Field)).AsFloat());
        // A value of 4.25 reads as 425, so the bounds are compared in the same hundredths.
        if (v > c.Max || v < c.Min)
            return &c;
    }
    return nullptr;
}

QString FailedCheckMessage(TableCursor& row, const FieldBounds& check)
{
    const qint64 v = Hundredths(row.FieldByName(QLatin1String(check.Field)).AsFloat());
    return QLatin1String(v > check.Max ? check.TooHigh : check.TooLow);
}

bool FindNumberedRow(TableCursor& table, int n)
{
    // By the field, not the key: a received table need not be keyed on it.
    return table.Locate(QStringLiteral("Number"), {n});
}

void EditNumberedRow(TableCursor& table, int n)
{
    if (FindNumberedRow(table, n)) {
        table.Edit();
        return;
    }
    // No row numbered n exists, so one is appended and its number set; the caller fills the other
    // fields and posts.
    table.Append();
    table.FieldByName("Number").SetAsInteger(n);
}
