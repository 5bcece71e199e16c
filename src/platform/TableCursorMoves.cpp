// TableCursor: the current row as read, and moving it through the order.

#include "TableCursor.h"

#include "TableCursorSql.h"
#include "TableRows.h"

#include <QSqlQuery>
#include <algorithm>

using cursorsql::Sql;

// ---- rows ------------------------------------------------------------------------------------

std::vector<QVariant> TableCursor::readRow(QSqlQuery& q, int first) const
{
    // Converts each field from its SQL form, reading field i from column first + i of the query's
    // current row.
    const int n = int(m_def->Fields.size());
    std::vector<QVariant> row(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        row[size_t(i)] = FieldValue::FromSql(m_def->Fields[i].Type, q.value(first + i));
    return row;
}

// Reads at most the first result row, and finishes the query whether or not one was found. With no
// result the current row is left unchanged and false is returned.
bool TableCursor::positionOn(QSqlQuery& q)
{
    if (!q.next()) {
        q.finish();
        return false;
    }
    CursorRow row = m_rows->Read(q);
    q.finish();
    setRow(std::move(row));
    return true;
}

void TableCursor::clearRow()
{
    m_hasRow = false;
    m_rowId = 0;
    // The buffer always keeps one slot per field, all null here.
    m_buf.assign(m_fields.size(), QVariant());
    m_key.clear();
}

void TableCursor::setRow(CursorRow&& row)
{
    m_hasRow = true;
    m_rowId = row.Id;
    m_buf = std::move(row.Values);
    m_key = std::move(row.Key);
    // The key is marked valid for the current order, and the buffer is stamped with the generation
    // that Edit and anchor compare.
    m_keyConfig = m_config;
    m_bufGen = m_shared->DataGeneration;
}

QVariantList TableCursor::keyOf(const std::vector<QVariant>& values) const
{
    QVariantList key;
    for (const OrderField& o : m_order)
        key << FieldValue::ToSql(m_def->Fields[o.Field].Type, values[size_t(o.Field)]);
    return key;
}

QVariantList TableCursor::currentKey() const
{
    // The stored key is reused only while the order configuration it was built for is still
    // current; otherwise it is rebuilt from the buffer.
    return m_keyConfig == m_config ? m_key : keyOf(m_buf);
}

// Finds the row a move starts from. It returns false only when there is no row at all.
bool TableCursor::anchor(CursorRow& out)
{
    if (!m_hasRow)
        return false;
    // In the fast path, neither the data nor the order has changed since the row was read.
    if (m_bufGen == m_shared->DataGeneration && m_keyConfig == m_config) {
        // As stored: a row being edited keeps its stored values until it is posted.
        out = CursorRow{m_rowId, m_state == CursorState::Edit ? m_saved : m_buf, m_key};
        return true;
    }
    // Written since it was read, or the order changed: the row as stored now.
    Sql w;
    // The range conditions are included, so a row that is still stored but now falls outside the
    // range is treated as gone.
    rangeSql(w.conds, w.params);
    w.conds.prepend(QStringLiteral("_rowid_ = ?"));
    w.params.prepend(m_rowId);
    QSqlQuery& q = run(QStringLiteral("SELECT _rowid_, ") + columns() + QStringLiteral(" FROM ") + quotedTable() + w.where(),
                       w.params);
    const bool found = q.next();
    if (found)
        out = m_rows->Read(q);
    q.finish();
    if (found)
        return true;
    // The row is gone or out of range, so its place is taken by whatever row now stands there.
    if (!standWhereItWas())
        return false;
    out = CursorRow{m_rowId, m_buf, m_key};
    return true;
}

bool TableCursor::standWhereItWas()
{
    // The row that now stands where the row was: the next one in the order, else the last one.
    const QVariantList key = currentKey();
    CursorRow row;
    if (m_rows->Next(key, m_rowId, true, row) || m_rows->Next(key, m_rowId, false, row)) {
        setRow(std::move(row));
        return true;
    }
    // No row after or before the old key leaves the cursor without a row.
    clearRow();
    return false;
}

// ---- moving --------------------------------------------------------------------------------------

void TableCursor::First()
{
    toEnd(false);
}

void TableCursor::Last()
{
    toEnd(true);
}

void TableCursor::toEnd(bool last)
{
    checkActive();
    CheckBrowseMode();
    CursorRow row;
    if (m_rows->End(last, row))
        setRow(std::move(row));
    else
        clearRow();
    // First sets bof and Last sets eof. The other flag is set only when the cursor is empty.
    m_bof = !last || !m_hasRow;
    m_eof = last || !m_hasRow;
    scrolled();
}

void TableCursor::Next()
{
    MoveBy(1);
}

void TableCursor::Prior()
{
    MoveBy(-1);
}

int TableCursor::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    CursorRow from;
    // When there is nothing to move from, both ends are reached and the move counts 0.
    if (!anchor(from)) {
        m_bof = m_eof = true;
        return 0;
    }
    CursorRow to;
    // Step returns the signed number of rows actually moved. Asking for 3 with one row left gives
    // 1, and eof is set below.
    const int moved = m_rows->Step(from, distance, to);
    if (moved != 0) {
        setRow(std::move(to));
        m_bof = m_eof = false;
    }
    if (distance > 0 && moved < distance)
        m_eof = true;
    if (distance < 0 && moved > distance)
        m_bof = true;
    // A move that stayed put reports no scroll.
    if (moved != 0)
        scrolled();
    return moved;
}

int TableCursor::RecordCount()
{
    checkActive();
    return m_rows->Count();
}

// Returns the 1-based position of the current row, and 0 with no row or while inserting.
// PositionOf is recounted only when the rowid, data generation or order changes.
int TableCursor::RecNo()
{
    checkActive();
    if (!m_hasRow || m_state == CursorState::Insert)
        return 0;
    CursorRow row;
    if (!anchor(row))
        return 0;
    if (m_recNoRow != m_rowId || m_recNoGen != m_shared->DataGeneration || m_recNoConfig != m_config) {
        m_recNo = m_rows->PositionOf(row);
        m_recNoRow = m_rowId;
        m_recNoGen = m_shared->DataGeneration;
        m_recNoConfig = m_config;
    }
    return m_recNo + 1;
}

void TableCursor::SetRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    const int count = m_rows->Count();
    if (count == 0)
        return;
    // The requested position is clamped into 1..count and then made 0-based. With 10 rows, 0 goes
    // to the first row and 50 to the last.
    const CursorRow* row = m_rows->At(std::clamp(recNo, 1, count) - 1);
    if (!row)
        return;
    setRow(CursorRow(*row));
    m_bof = m_eof = false;
    scrolled();
}

QVariant TableCursor::ValueAt(int position, int field)
{
    checkActive();
    // A field out of range, or a position with no row, gives a null value rather than an error.
    if (field < 0 || field >= int(m_fields.size()))
        return QVariant();
    const CursorRow* row = m_rows->At(position);
    return row ? row->Values[size_t(field)] : QVariant();
}

TableBookmark TableCursor::BookmarkAt(int position)
{
    checkActive();
    const CursorRow* row = m_rows->At(position);
    return row ? TableBookmark{row->Id, true} : TableBookmark{};
}

QVariantList TableCursor::ValuesInOrder(const QString& field, const QVariantList& values)
{
    checkActive();
    const int f = FieldByName(field).Index();
    QVariantList out;
    for (const CursorRow& r : m_rows->RowsWith(f, values))
        out << r.Values[size_t(f)];
    return out;
}

std::vector<int> TableCursor::PositionsOf(const QString& field, const QVariantList& values)
{
    checkActive();
    std::vector<int> out;
    for (const CursorRow& r : m_rows->RowsWith(FieldByName(field).Index(), values))
        out.push_back(m_rows->PositionOf(r));
    return out;
}

void TableCursor::Refresh()
{
    checkActive();
    CheckBrowseMode();
    // Cached rows are dropped, and the current row is read again by rowid. If it has gone, the row
    // standing in its place is used, or no row at all.
    m_rows->Clear();
    m_recNoGen = 0;
    if (m_hasRow) {
        QSqlQuery& q = statement(m_sqlRow);
        q.bindValue(0, m_rowId);
        if (!q.exec())
            m_db->Fail(q, m_sqlRow);
        if (!positionOn(q))
            standWhereItWas();
    }
    notify(CursorEvent::RowsChanged);
}
