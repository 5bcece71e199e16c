#pragma once
// Field values: what a field of each type holds, how values of other kinds
// are assigned to it, how it reads as other kinds, and how it is stored in
// SQLite. The table cursor and the schema engine share these rules, so a
// value converted by a table upgrade is the value an assignment would give.
//
// In memory a field holds a QVariant of one kind per type, or a null
// QVariant when it is blank:
//   Alpha, Memo            QString (never empty: assigning "" blanks the field)
//   Number, Money          double
//   Short, Long, AutoInc   int
//   Logical                bool
//   Date, Time, Timestamp  double, a TDateTime (Date whole days, Time the fraction)
//   Blob, FmtMemo, Ole, Graphic  QByteArray (never empty)
// In SQLite: text, real, integer (Logical 0/1), dates as ISO text
// ("2003-03-05", "14:07:09.000", "2003-03-05 14:07:09.000"), blobs.
//
// Assignment rules:
//   - an Alpha field keeps the first Size characters;
//   - a fractional value given to an integer field rounds half to even
//     (2.5 -> 2, 3.5 -> 4); a value outside the type's range raises
//     EDatabaseError "<v> is not a valid value for field '<name>'. The allowed range is <lo> to <hi>";
//   - text given to another type is parsed ("'<text>' is not a valid integer value", ... on failure);
//     empty text blanks the field;
//   - Logical text matches "True"/"False" by any leading part, any case.
// Text forms (AsString) are the run-time library's under FormatSettings():
// numbers by FloatToStr, Logical "True"/"False", Date by DateToStr
// ("3/5/2003"), Time by TimeToStr ("2:07:09 PM"), Timestamp by DateTimeToStr
// (the time left out at midnight). Parsing takes month/day/year (two-digit
// years 50-99 are the 1900s), hours with or without AM/PM, seconds and
// milliseconds left out or not, and the ISO forms.

#include "SysUtils.h"
#include "TableDefs.h"

#include <QByteArray>
#include <QVariant>

namespace FieldValue {

QVariant FromString(const FieldDef& f, const QString& s);
QVariant FromFloat(const FieldDef& f, double v);
QVariant FromInteger(const FieldDef& f, qint64 v);
QVariant FromBool(const FieldDef& f, bool v);
// `kind` says what the date-time means (Date, Time or Timestamp), for text targets.
QVariant FromDateTime(const FieldDef& f, TDateTime v, FieldType kind = FieldType::Timestamp);
QVariant FromBytes(const FieldDef& f, const QByteArray& v);
// By the variant's own type (QString, double, integers, bool, QByteArray, QDate, QTime, QDateTime).
QVariant FromVariant(const FieldDef& f, const QVariant& v);
// A value held by field `from` as field `to` would hold it after assignment.
QVariant Convert(const FieldDef& from, const QVariant& v, const FieldDef& to);

QString AsString(const FieldDef& f, const QVariant& v);
int AsInteger(const FieldDef& f, const QVariant& v);
double AsFloat(const FieldDef& f, const QVariant& v);
bool AsBoolean(const FieldDef& f, const QVariant& v);
TDateTime AsDateTime(const FieldDef& f, const QVariant& v);
QByteArray AsBytes(const FieldDef& f, const QVariant& v);
// The text a grid shows: AsString, but Money in the currency form
// ("$1,234.56", "($1.00)") and blob kinds as "(MEMO)", "(BLOB)", ... ("(memo)"
// when blank).
QString DisplayText(const FieldDef& f, const QVariant& v);

QVariant ToSql(FieldType type, const QVariant& v);
QVariant FromSql(FieldType type, const QVariant& v);

QString DateTimeText(TDateTime v, FieldType kind);
bool ParseDateTimeText(const QString& s, FieldType kind, TDateTime& out);
QString IsoText(TDateTime v, FieldType kind);
bool ParseIsoText(const QString& s, FieldType kind, TDateTime& out);

} // namespace FieldValue
