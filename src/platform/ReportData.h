#pragma once
// The rows a report prints. The report engine reads its detail rows, and the
// values of field-bound labels, through ReportDataSource: a cursor over rows
// with named fields, matched without regard to letter case. A table cursor of
// the storage layer is adapted to it; MemoryDataSource holds rows in memory.

#include "SysUtils.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The kind of a field, which decides its display text when no mask is set.
enum class ReportFieldKind {
    Auto,     // by the value's own type
    String,
    Integer,
    Number,   // floating value in the general form
    Money,    // the currency form of the regional settings: "$1,234.50", "($3.00)"
    Boolean,  // "True" / "False"
    Date,     // a QDate, or a TDateTime number
    Time,     // a QTime, or a TDateTime number
    DateTime, // a QDateTime, or a TDateTime number
};

// A missing field asked for by name, or a data source used wrongly.
RUV_EXCEPTION(EReportError, Exception)

// The display text of a value: nothing for null; otherwise as the kind says
// (SysFormat's general, currency and date-time forms).
QString FieldDisplayText(const QVariant& value, ReportFieldKind kind = ReportFieldKind::Auto);

// A number from a value: int, double, bool or numeric text; 0 for null.
double FieldAsFloat(const QVariant& value);
// True when the value is null or equals 0 as a number (a negative value or a
// text that is not a number is not zero).
bool FieldIsNullOrZero(const QVariant& value);

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;

    // Moves to the first row; false when there is none.
    virtual bool First() = 0;
    // Moves to the next row; at the last row stays there and answers false.
    virtual bool Next() = 0;
    // Moves back one row; at the first row stays there and answers false.
    virtual bool Prior() = 0;

    // The index of a field, names compared without regard to case; -1 when
    // the source has no such field.
    virtual int FieldIndex(const QString& name) const = 0;
    // The value of a field of the current row; a null QVariant for null.
    virtual QVariant Value(int field) const = 0;
    // The field's text for printing; by default FieldDisplayText of the value.
    virtual QString DisplayText(int field) const;

    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
    // The value of a named field; raises EReportError "Field 'name' not found".
    QVariant FieldValue(const QString& name) const;
};

// Rows held in memory, for tests and for lists built by the program itself.
class MemoryDataSource : public ReportDataSource {
public:
    MemoryDataSource() = default;
    explicit MemoryDataSource(const QStringList& fields);

    // Adds a field at the end; returns its index.
    int AddField(const QString& name, ReportFieldKind kind = ReportFieldKind::Auto);
    // Appends a row, values in field order; missing trailing values are null.
    void AppendRow(const QVariantList& values);
    // Sets a value of the current row.
    void SetValue(const QString& field, const QVariant& value);

    int FieldCount() const { return int(m_names.size()); }
    int RowCount() const { return int(m_rows.size()); }
    // The current row, 0-based; -1 when there are no rows.
    int RecNo() const { return m_rows.empty() ? -1 : m_row; }

    bool First() override;
    bool Next() override;
    bool Prior() override;
    int FieldIndex(const QString& name) const override;
    QVariant Value(int field) const override;
    QString DisplayText(int field) const override;

private:
    QStringList m_names;
    std::vector<ReportFieldKind> m_kinds;
    QHash<QString, int> m_index; // case-folded name -> index
    std::vector<QVariantList> m_rows;
    int m_row = 0;
};
