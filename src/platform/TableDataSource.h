#pragma once
// A table cursor as the report engine's data source: the report walks the
// cursor's rows in its current order (its range and master link included)
// and prints each field by its kind, so a Money field prints in the currency
// form, a Timestamp as date and time, an integer without decimals.
//
// The cursor is not owned and keeps its own state: the report moves it, so a
// caller that needs its position afterwards takes a bookmark first. Without a
// cursor (or with a closed one) the source has no rows and no fields.

#include "ReportData.h"
#include "TableDefs.h"

class TableCursor;

// The print kind of a table field type (Money -> Money, Long -> Integer, ...).
ReportFieldKind ReportKindOf(FieldType type);

class TableDataSource : public ReportDataSource {
public:
    TableDataSource() = default;
    explicit TableDataSource(TableCursor& cursor) : m_cursor(&cursor) {}

    TableCursor* Cursor() const { return m_cursor; }
    void SetCursor(TableCursor* cursor) { m_cursor = cursor; }

    // Moves as the cursor does; false on an empty (or closed) table, at the
    // last row for Next and at the first row for Prior.
    bool First() override;
    bool Next() override;
    bool Prior() override;

    // -1 for an unknown field or a closed cursor.
    int FieldIndex(const QString& name) const override;
    QVariant Value(int field) const override;
    QString DisplayText(int field) const override;

private:
    bool active() const;
    TableCursor* m_cursor = nullptr;
};
