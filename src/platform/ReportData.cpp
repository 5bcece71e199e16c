/*
 * Turns field values held as QVariant into report text and numbers, and keeps rows of such values
 * in memory. FieldDisplayText formats by a requested kind or, for Auto, by the variant's own type,
 * calling itself again with the matching kind. FieldAsFloat and FieldIsNullOrZero treat a null
 * value as zero. MemoryDataSource keeps a case-folded name index, a kind per field and rows as
 * long as the field list, with a current-row cursor that Value, SetValue and DisplayText use.
 */
#include "ReportData.h"

#include "SysFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A value of a date or time kind as a TDateTime; false when it is neither a
// date-time type nor a number.
bool asDateTime(const QVariant& v, TDateTime& out)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        out = QDateToDateTime(v.toDate());
        return true;
    case QMetaType::QDateTime:
        out = QDateTimeToDateTime(v.toDateTime());
        return true;
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        out = EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
        return true;
    }
    default:
        break;
    }
    bool ok = false;
    // Any other value that converts to a number is taken as the TDateTime number itself, so a
    // QString "45000.5" passes too.
    out = v.toDouble(&ok);
    return ok;
}

} // namespace

QString FieldDisplayText(const QVariant& value, ReportFieldKind kind)
{
    if (isNull(value))
        return QString();
    TDateTime dt = 0;
    switch (kind) {
    case ReportFieldKind::String:
        return value.toString();
    case ReportFieldKind::Integer:
        // Text that is not a number converts to 0 here rather than being shown as it is.
        return QString::number(value.toLongLong());
    case ReportFieldKind::Number:
        return FloatToStr(FieldAsFloat(value));
    case ReportFieldKind::Money:
        // Fifteen significant digits, with the decimals taken from the currency setting of
        // FormatSettings.
        return FloatToStrF(FieldAsFloat(value), TFloatFormat::ffCurrency, 15, FormatSettings().CurrencyDecimals);
    case ReportFieldKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ReportFieldKind::Date:
        // A value that is neither typed as a date or time nor numeric is shown as its own text.
        return asDateTime(value, dt) ? DateToStr(dt) : value.toString();
    case ReportFieldKind::Time:
        return asDateTime(value, dt) ? TimeToStr(dt) : value.toString();
    case ReportFieldKind::DateTime:
        return asDateTime(value, dt) ? DateTimeToStr(dt) : value.toString();
    case ReportFieldKind::Auto:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return FieldDisplayText(value, ReportFieldKind::Boolean);
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldDisplayText(value, ReportFieldKind::Number);
    case QMetaType::QDate:
        return FieldDisplayText(value, ReportFieldKind::Date);
    case QMetaType::QTime:
        return FieldDisplayText(value, ReportFieldKind::Time);
    case QMetaType::QDateTime:
        return FieldDisplayText(value, ReportFieldKind::DateTime);
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

double FieldAsFloat(const QVariant& value)
{
    if (isNull(value))
        return 0;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Text is trimmed and must parse entirely as a number: " 2.5 " gives 2.5, while "abc"
        // gives 0.
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return value.toDouble();
}

bool FieldIsNullOrZero(const QVariant& value)
{
    if (isNull(value))
        return true;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok && d == 0; // a text that is not a number is not zero
    }
    return value.toDouble() == 0;
}

QString ReportDataSource::DisplayText(int field) const
{
    // Uses FieldDisplayText's default kind; MemoryDataSource's version passes each field's own
    // kind.
    return FieldDisplayText(Value(field));
}

QVariant ReportDataSource::FieldValue(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw EReportError(QStringLiteral("Field '%1' not found").arg(name));
    return Value(i);
}

// ---- MemoryDataSource -----------------------------------------------------

MemoryDataSource::MemoryDataSource(const QStringList& fields)
{
    for (const QString& f : fields)
        AddField(f);
}

int MemoryDataSource::AddField(const QString& name, ReportFieldKind kind)
{
    // Names are compared case-folded, so adding "Total" after "TOTAL" throws as a duplicate.
    const QString key = name.toCaseFolded();
    if (m_index.contains(key))
        throw EReportError(QStringLiteral("Duplicate field name '%1'").arg(name));
    m_index.insert(key, int(m_names.size()));
    m_names << name;
    m_kinds.push_back(kind);
    // Existing rows get a null for the new field, so every row stays as long as the field list and
    // Value can index it.
    for (QVariantList& row : m_rows)
        row.append(QVariant());
    return int(m_names.size()) - 1;
}

void MemoryDataSource::AppendRow(const QVariantList& values)
{
    // A row with fewer values is padded with nulls; more values than fields is an error.
    if (values.size() > m_names.size())
        throw EReportError(QStringLiteral("Row has %1 values for %2 fields").arg(values.size()).arg(m_names.size()));
    QVariantList row = values;
    while (row.size() < m_names.size())
        row.append(QVariant());
    m_rows.push_back(std::move(row));
}

void MemoryDataSource::SetValue(const QString& field, const QVariant& value)
{
    const int i = FieldIndex(field);
    if (i < 0)
        throw EReportError(QStringLiteral("Field '%1' not found").arg(field));
    if (m_rows.empty())
        throw EReportError(QStringLiteral("No current row"));
    // Writes into the row under the cursor; AppendRow does not move the cursor, so First, Next or
    // Prior selects the row.
    m_rows[size_t(m_row)][i] = value;
}

bool MemoryDataSource::First()
{
    // The cursor is reset even with no rows, and false tells the caller there is nothing to read.
    m_row = 0;
    return !m_rows.empty();
}

bool MemoryDataSource::Next()
{
    // Stops on the last row and returns false without moving; Prior stops on the first row the
    // same way.
    if (m_row + 1 >= int(m_rows.size()))
        return false;
    ++m_row;
    return true;
}

bool MemoryDataSource::Prior()
{
    if (m_row <= 0)
        return false;
    --m_row;
    return true;
}

int MemoryDataSource::FieldIndex(const QString& name) const
{
    return m_index.value(name.toCaseFolded(), -1);
}

QVariant MemoryDataSource::Value(int field) const
{
    // With no rows or an index out of range the result is a null QVariant, which displays as empty
    // text.
    if (m_rows.empty() || field < 0 || field >= int(m_names.size()))
        return QVariant();
    return m_rows[size_t(m_row)][field];
}

QString MemoryDataSource::DisplayText(int field) const
{
    if (field < 0 || field >= int(m_kinds.size()))
        return QString();
    return FieldDisplayText(Value(field), m_kinds[size_t(field)]);
}
