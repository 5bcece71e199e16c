#pragma once
// What the generic TEC program screens share: the range checks a screen runs
// over its row on OK, and the rows of the tables that number their rows
// ("Number" 1, 2, ...), which the screens show in fixed places.
//
//   const FieldBounds checks[] = {{"Amount", 0, 9999, "Amount too high", "Amount too low"}};
//   if (const FieldBounds* bad = FirstFailedCheck(row, checks))
//       Ui().ShowMessage(QLatin1String(bad->TooHigh)); // and focus bad->Field
//
// A numbered row is found by its key, never by its place: a table that lacks
// row 5 shows nothing for 5, and writing 5 creates the row.

#include "TableCursor.h"

#include <QString>
#include <limits>
#include <span>

// A field's value read as a number, in hundredths, against its bounds (in
// hundredths too). The field above `Max` fails with `TooHigh`, below `Min`
// with `TooLow`; a check without an upper bound has Max at the largest value.
struct FieldBounds {
    const char* Field;
    qint64 Min;
    qint64 Max;
    const char* TooHigh;
    const char* TooLow;
};
inline constexpr qint64 kNoUpperBound = std::numeric_limits<qint64>::max();

// The hundredths of a value, rounded to the nearest.
qint64 Hundredths(double value);
// The first check, in their order, that the current row fails; null when it passes them all.
const FieldBounds* FirstFailedCheck(TableCursor& row, std::span<const FieldBounds> checks);
// The message of that failure: TooHigh above the bound, else TooLow.
QString FailedCheckMessage(TableCursor& row, const FieldBounds& check);

// Moves to the row numbered n; false (the cursor where it was) when there is none.
bool FindNumberedRow(TableCursor& table, int n);
// The row numbered n in edit state; a missing row is begun with its "Number".
void EditNumberedRow(TableCursor& table, int n);
// The same for a table numbered in another field ("Line Number").
bool FindNumberedRow(TableCursor& table, int n, const QString& numberField);
void EditNumberedRow(TableCursor& table, int n, const QString& numberField);
