/*
 * Adapts an open TableCursor to a row-by-row reader. First, Next and Prior move the cursor and
 * report whether a row is current, and Value and DisplayText read fields by index. Every call
 * returns false, -1 or an empty value when no cursor is attached or it is inactive. ReportKindOf
 * maps each field type to the kind used to format its text.
 */
#include "TableDataSource.h"

#include "TableCursor.h"

ReportFieldKind ReportKindOf(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return ReportFieldKind::String;
    case FieldType::Number:
        return ReportFieldKind::Number;
    case FieldType::Money:
        return ReportFieldKind::Money;
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return ReportFieldKind::Integer;
    case FieldType::Date:
        return ReportFieldKind::Date;
    case FieldType::Time:
        return ReportFieldKind::Time;
    case FieldType::Timestamp:
        return ReportFieldKind::DateTime;
    case FieldType::Logical:
        return ReportFieldKind::Boolean;
    // Byte-valued types, and any type not listed, fall through to Auto.
    case FieldType::Blob:
    case FieldType::FmtMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        break;
    }
    return ReportFieldKind::Auto;
}

bool TableDataSource::active() const
{
    return m_cursor && m_cursor->Active();
}

bool TableDataSource::First()
{
    if (!active())
        return false;
    m_cursor->First();
    return !m_cursor->IsEmpty();
}

bool TableDataSource::Next()
{
    if (!active() || m_cursor->IsEmpty())
        return false;
    m_cursor->Next();
    // Moving past the last row sets eof on the cursor, which ends the iteration here.
    return !m_cursor->Eof();
}

bool TableDataSource::Prior()
{
    if (!active() || m_cursor->IsEmpty())
        return false;
    m_cursor->Prior();
    return !m_cursor->Bof();
}

int TableDataSource::FieldIndex(const QString& name) const
{
    if (!active())
        return -1;
    const TableField* f = m_cursor->FindField(name);
    return f ? f->Index() : -1;
}

QVariant TableDataSource::Value(int field) const
{
    if (!active() || m_cursor->IsEmpty() || field < 0 || field >= m_cursor->FieldCount())
        return {};
    return m_cursor->Fields(field).Value();
}

QString TableDataSource::DisplayText(int field) const
{
    if (!active() || field < 0 || field >= m_cursor->FieldCount())
        return {};
    const TableField& f = m_cursor->Fields(field);
    // Byte types show the field's own display text; all other values are formatted by their kind.
    if (IsBytesType(f.DataType()))
        return f.DisplayText();
    return FieldDisplayText(Value(field), ReportKindOf(f.DataType()));
}
