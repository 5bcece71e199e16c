// TableCursor: the order (an index or fields), finding rows by key, ranges
// and bookmarks, and the SQL that expresses them.

#include "TableCursor.h"

#include "TableCursorSql.h"
#include "TableRows.h"

#include <QSqlQuery>
#include <algorithm>

using cursorsql::addEquality;
using cursorsql::quote;
using cursorsql::Sql;

// ---- SQL pieces ------------------------------------------------------------------------------

QString TableCursor::orderSql(bool reverse) const
{
    // Each order field is sorted descending when its own direction differs from reverse. A Desc
    // field with reverse true therefore sorts ascending. _rowid_ is appended last, so rows with
    // equal keys keep one fixed order both ways.
    QStringList parts;
    for (const OrderField& o : m_order) {
        QString s = quote(m_def->Fields[o.Field].Name);
        if (o.NoCase)
            s += QStringLiteral(" COLLATE NOCASE");
        if (o.Desc != reverse)
            s += QStringLiteral(" DESC");
        parts << s;
    }
    parts << (reverse ? QStringLiteral("_rowid_ DESC") : QStringLiteral("_rowid_"));
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

void cursorsql::addEquality(Sql& sql, const QStringList& names, const std::vector<bool>& nocase, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        // A null value becomes IS NULL and binds nothing. This is why params can be shorter than
        // conds.
        if (values[i].isNull()) {
            sql.conds << names[i] + QStringLiteral(" IS NULL");
        } else {
            sql.conds << names[i] + (nocase[i] ? QStringLiteral(" = ? COLLATE NOCASE") : QStringLiteral(" = ?"));
            sql.params << values[i];
        }
    }
}

// The leading order fields compared with as many values, in the order's
// direction: (a, b) >= (?, ?) reads "not before this key".
QString TableCursor::keyCompare(int count, const char* op) const
{
    // The direction of the first order field governs the whole tuple comparison. With count 2,
    // ">=" and a Desc first field, the result is "(a, b) <= (?, ?)". Only ">=" and "<=" are
    // expected, since any other operator is turned into ">=".
    QString o = QLatin1String(op);
    if (!m_order.empty() && m_order[0].Desc)
        o = o == QLatin1String(">=") ? QStringLiteral("<=") : QStringLiteral(">=");
    QStringList left, right;
    for (int i = 0; i < count; ++i) {
        left << quote(m_def->Fields[m_order[size_t(i)].Field].Name);
        right << (m_order[size_t(i)].NoCase ? QStringLiteral("? COLLATE NOCASE") : QStringLiteral("?"));
    }
    if (count == 1)
        return left[0] + QLatin1Char(' ') + o + QLatin1Char(' ') + right[0];
    return QStringLiteral("(%1) %2 (%3)").arg(left.join(QStringLiteral(", ")), o, right.join(QStringLiteral(", ")));
}

void TableCursor::rangeSql(QStringList& conds, QVariantList& params) const
{
    // This condition matches no row.
    if (m_rangeNone) {
        conds << QStringLiteral("0");
        return;
    }
    if (!m_ranged)
        return;
    // When the start and end keys are equal, each of their leading values is matched by equality
    // instead of by two comparisons.
    if (m_rangeEquality) {
        Sql w;
        QStringList names;
        std::vector<bool> nocase;
        for (const OrderField& o : m_order) {
            names << quote(m_def->Fields[o.Field].Name);
            nocase.push_back(o.NoCase);
        }
        addEquality(w, names, nocase, m_rangeStart);
        conds << w.conds;
        params << w.params;
        return;
    }
    // An empty start or end leaves that side of the range open.
    if (!m_rangeStart.isEmpty()) {
        conds << keyCompare(int(m_rangeStart.size()), ">=");
        params << m_rangeStart;
    }
    if (!m_rangeEnd.isEmpty()) {
        conds << keyCompare(int(m_rangeEnd.size()), "<=");
        params << m_rangeEnd;
    }
}

// ---- order, search, range -------------------------------------------------------------------------

void TableCursor::setOrder(std::vector<OrderField> order)
{
    // The order is stored even while inactive. When active, a pending edit is settled, the range
    // and master link are dropped, and the master range is applied again under the new order.
    m_order = std::move(order);
    if (!Active())
        return;
    CheckBrowseMode();
    m_ranged = m_rangeNone = false;
    m_linkApplied = false;
    invalidateOrder();
    notify(CursorEvent::RowsChanged);
    if (m_master)
        applyMasterRange(true);
}

void TableCursor::SetIndexName(const QString& name)
{
    // Without a table definition the name is only kept; it is resolved when one exists.
    if (!m_def) {
        m_indexName = name;
        m_indexFieldNames.clear();
        return;
    }
    std::vector<OrderField> order;
    const IndexDef* ix = m_def->FindIndex(name);
    // An empty name gives an empty order, which sorts by rowid only. Every field of the index
    // takes the index's case rule and direction.
    if (!ix && !name.isEmpty())
        throw EDatabaseError(QStringLiteral("Index not found: %1").arg(name));
    if (ix) {
        const bool nocase = ix->Options.testFlag(IndexOption::CaseInsensitive);
        const bool desc = ix->Options.testFlag(IndexOption::Descending);
        for (const QString& f : ix->Fields)
            order.push_back(OrderField{m_def->FieldIndex(f), nocase, desc});
    }
    // Lookups that can throw come before any state changes, so a bad name leaves the current order
    // as it was.
    if (Active())
        CheckBrowseMode();
    m_indexName = ix ? ix->Name : QString();
    m_indexFieldNames.clear();
    setOrder(std::move(order));
}

void TableCursor::SetIndexFieldNames(const QString& fields)
{
    if (!m_def) {
        m_indexFieldNames = fields;
        m_indexName.clear();
        return;
    }
    // Names are separated by semicolons and trimmed; an unknown name throws before the order
    // changes.
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<OrderField> order;
    for (const QString& n : names) {
        const int i = m_def->FieldIndex(n.trimmed());
        if (i < 0)
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(n.trimmed()));
        order.push_back(OrderField{i, false, false});
    }
    // An index that starts with these fields lends them its case rule and direction.
    for (const IndexDef& ix : m_def->Indexes) {
        // The first index whose leading fields equal these fields in this order wins. For
        // "Code;Name" and a case-insensitive index on Code, Name and Date, both fields become
        // NoCase.
        bool starts = ix.Fields.size() >= names.size();
        for (int k = 0; starts && k < names.size(); ++k)
            starts = m_def->FieldIndex(ix.Fields[k]) == order[size_t(k)].Field;
        if (starts) {
            for (OrderField& o : order) {
                o.NoCase = ix.Options.testFlag(IndexOption::CaseInsensitive);
                o.Desc = ix.Options.testFlag(IndexOption::Descending);
            }
            break;
        }
    }
    if (Active())
        CheckBrowseMode();
    m_indexFieldNames = fields;
    m_indexName.clear();
    setOrder(std::move(order));
}

QList<IndexDef> TableCursor::IndexDefs() const
{
    return m_def ? m_def->Indexes : QList<IndexDef>();
}

QStringList TableCursor::OrderFields() const
{
    QStringList out;
    if (m_def)
        for (const OrderField& o : m_order)
            out << m_def->Fields[o.Field].Name;
    return out;
}

QVariant TableCursor::keyValue(int orderIndex, const QVariant& v) const
{
    // The value is converted through the field's own type, so FindKey and ranges bind the same
    // form that the table stores. The conversion can throw for a value the field cannot hold.
    const FieldDef& f = m_def->Fields[m_order[size_t(orderIndex)].Field];
    return FieldValue::ToSql(f.Type, FieldValue::FromVariant(f, v));
}

// Takes 1 up to as many values as the order has fields. It moves to the first row, in order and
// within the range, whose leading fields equal them. With no match the current row stays and false
// is returned.
bool TableCursor::FindKey(const QVariantList& key)
{
    checkActive();
    CheckBrowseMode();
    if (m_order.empty())
        throw EDatabaseError(QStringLiteral("No index is selected for table %1").arg(m_tableName));
    if (key.isEmpty() || key.size() > int(m_order.size()))
        throw EDatabaseError(QStringLiteral("A key of %1 values does not fit the index of table %2").arg(key.size()).arg(m_tableName));
    Sql w;
    rangeSql(w.conds, w.params);
    QStringList names;
    std::vector<bool> nocase;
    QVariantList values;
    for (int i = 0; i < key.size(); ++i) {
        names << quote(m_def->Fields[m_order[size_t(i)].Field].Name);
        nocase.push_back(m_order[size_t(i)].NoCase);
        try {
            values << keyValue(i, key[i]);
        } catch (const Exception&) {
            return false; // a value the field cannot hold matches no row
        }
    }
    addEquality(w, names, nocase, values);
    if (!positionOn(run(QStringLiteral("SELECT _rowid_, ") + columns() + QStringLiteral(" FROM ") + quotedTable() +
                            w.where() + orderSql(false) + QStringLiteral(" LIMIT 1"),
                        w.params)))
        return false;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

void TableCursor::FindNearest(const QVariantList& key)
{
    checkActive();
    CheckBrowseMode();
    if (m_order.empty())
        throw EDatabaseError(QStringLiteral("No index is selected for table %1").arg(m_tableName));
    QVariantList values;
    // Values are taken up to the first one that converts to null. Extra values beyond the order's
    // length are ignored.
    for (int i = 0; i < key.size() && i < int(m_order.size()); ++i) {
        const QVariant v = keyValue(i, key[i]);
        if (v.isNull())
            break; // a blank sorts first: every row is at or after it
        values << v;
    }
    if (values.isEmpty()) {
        First();
        return;
    }
    Sql w;
    rangeSql(w.conds, w.params);
    w.conds << keyCompare(int(values.size()), ">=");
    w.params << values;
    // The target is the first row in the range at or after the key. When every row sorts before
    // it, the cursor goes to the last row.
    if (!positionOn(run(QStringLiteral("SELECT _rowid_, ") + columns() + QStringLiteral(" FROM ") + quotedTable() +
                            w.where() + orderSql(false) + QStringLiteral(" LIMIT 1"),
                        w.params))) {
        Last();
        return;
    }
    m_bof = m_eof = false;
    scrolled();
}

void TableCursor::SetRange(const QVariantList& start, const QVariantList& end)
{
    checkActive();
    CheckBrowseMode();
    if (m_order.empty())
        throw EDatabaseError(QStringLiteral("No index is selected for table %1").arg(m_tableName));
    if (start.size() > int(m_order.size()) || end.size() > int(m_order.size()))
        throw EDatabaseError(QStringLiteral("A range key has more values than the index of table %1").arg(m_tableName));
    // Conversion stops at the first null, so a null ends the key. A start and end of only nulls
    // leave both sides open.
    auto convert = [&](const QVariantList& in) {
        QVariantList out;
        for (int i = 0; i < in.size(); ++i) {
            const QVariant v = keyValue(i, in[i]);
            if (v.isNull())
                break;
            out << v;
        }
        return out;
    };
    m_rangeStart = convert(start);
    m_rangeEnd = convert(end);
    // Equal keys select exact matches. For example start {5} and end {5} give "Code = 5" instead
    // of "Code >= 5 AND Code <= 5".
    m_rangeEquality = m_rangeStart == m_rangeEnd;
    m_ranged = true;
    m_rangeNone = false;
    invalidateOrder();
    notify(CursorEvent::RowsChanged);
    First();
}

void TableCursor::CancelRange()
{
    checkActive();
    CheckBrowseMode();
    if (!m_ranged && !m_rangeNone)
        return;
    m_ranged = m_rangeNone = false;
    invalidateOrder();
    notify(CursorEvent::RowsChanged);
    // The current row is kept when there is one; otherwise the cursor goes to the first row.
    if (!m_hasRow)
        First();
}

// ---- bookmarks -----------------------------------------------------------------------------------------

TableBookmark TableCursor::GetBookmark() const
{
    // A bookmark is invalid while there is no row or while inserting, since the new row has no
    // rowid yet.
    return TableBookmark{m_rowId, m_hasRow && m_state != CursorState::Insert};
}

void TableCursor::GotoBookmark(const TableBookmark& bookmark)
{
    checkActive();
    CheckBrowseMode();
    // A bookmark is found by rowid alone. A missing row or an invalid bookmark throws "Record not
    // found".
    if (bookmark.Valid) {
        QSqlQuery& q = statement(m_sqlRow);
        q.bindValue(0, bookmark.RowId);
        if (!q.exec())
            m_db->Fail(q, m_sqlRow);
        if (positionOn(q)) {
            m_bof = m_eof = false;
            scrolled();
            return;
        }
    }
    throw EDatabaseError(QStringLiteral("Record not found"));
}

bool TableCursor::BookmarkValid(const TableBookmark& bookmark)
{
    checkActive();
    if (!bookmark.Valid)
        return false;
    // Checks only that the row still exists in the table; the range is not applied.
    QSqlQuery& q = statement(QStringLiteral("SELECT 1 FROM ") + quotedTable() + QStringLiteral(" WHERE _rowid_=?"));
    q.bindValue(0, bookmark.RowId);
    if (!q.exec())
        m_db->Fail(q, q.lastQuery());
    const bool found = q.next();
    q.finish();
    return found;
}
