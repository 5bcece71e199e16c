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

class tEcrPrg;

#include <QString>
#include <limits>
#include <optional>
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
// The first check, in their order, that the current row fails; null when it
// passes them all. A blank field reads as 0, or passes with blankPasses.
const FieldBounds* FirstFailedCheck(TableCursor& row, std::span<const FieldBounds> checks, bool blankPasses = false);
// The message of that failure: TooHigh above the bound, else TooLow.
QString FailedCheckMessage(TableCursor& row, const FieldBounds& check);

// Moves to the row numbered n; false (the cursor where it was) when there is none.
bool FindNumberedRow(TableCursor& table, int n);
// The row numbered n in edit state; a missing row is begun with its "Number".
void EditNumberedRow(TableCursor& table, int n);
// The same for a table numbered in another field ("Line Number").
bool FindNumberedRow(TableCursor& table, int n, const QString& numberField);
void EditNumberedRow(TableCursor& table, int n, const QString& numberField);

// A row against the register record of its program, field by field: each
// field is packed alone as a send packs it. A program whose record is not
// described, and a field the record does not hold, pass every check.
namespace PrgRecord {
// Why the register does not take the row's value of the field, naming it by
// label and giving the range it takes: "<label> is out of the register's
// range (0 to 99).", or the characters of a text it has no code for;
// nothing when it takes it.
std::optional<QString> Refusal(TableCursor& row, tEcrPrg* prg, const QString& field, const QString& label);
// The refusal of the first field of the row, in table order, that the
// register does not take (named by its field name); nothing when it takes them all.
std::optional<QString> FirstRefusal(TableCursor& row, tEcrPrg* prg);
// Rounds the row's number in the field as the record does (its scale,
// halves to even), so that what is shown, stored and sent agree.
void Round(TableCursor& row, tEcrPrg* prg, const QString& field);
// Characters of the field's text in the record; 0 when the field is no text
// of a described record, or a text the record keeps as a code.
int TextWidth(tEcrPrg* prg, const QString& field);
} // namespace PrgRecord
