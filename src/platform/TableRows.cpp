/*
 * Keeps a window of up to 1024 consecutive rows of a cursor's order, read from SQL in pages, and
 * uses it to answer the cursor's moves, positions and counts. Paging goes by key: pieces turns a
 * row's order key and row id into conditions for the rows after or before it, and fetch, extend
 * and countBefore run those conditions. The window and the row count are each stamped with the
 * shared data generation and the cursor's configuration, and either is read again once its stamp
 * no longer matches. The cursor's own updates and deletes patch both in place while their stamps
 * still match.
 */
#include "TableRows.h"

#include "SchemaEngine.h"
#include "TableCounts.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// This is also the smallest request extend makes, so even a single step reads a full page.
constexpr int kRowsPage = 64;        // rows read in one query while moving or drawing
// extend asks for at most half of this many rows.
constexpr size_t kRowsWindow = 1024; // rows kept in the window at most

QString rowsWhere(const QStringList& conds)
{
    return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

} // namespace

// ---- reading ----------------------------------------------------------------------------

CursorRow TableCursor::Rows::Read(QSqlQuery& q) const
{
    CursorRow r;
    // Column 0 is the row id and the fields follow from column 1, so an order field's value sits
    // at 1 plus its field index. The key holds these values in the order's sequence.
    r.Id = q.value(0).toLongLong();
    r.Values = m_c.readRow(q, 1);
    r.Key.reserve(qsizetype(m_c.m_order.size()));
    for (const OrderField& o : m_c.m_order)
        r.Key << q.value(1 + o.Field);
    return r;
}

QString TableCursor::Rows::select() const
{
    return QStringLiteral("SELECT _rowid_, ") + m_c.columns() + QStringLiteral(" FROM ") + m_c.quotedTable();
}

bool TableCursor::Rows::current() const
{
    // The window goes stale after any data change counted in the shared generation, and after any
    // change to the cursor's configuration.
    return m_gen == m_c.m_shared->DataGeneration && m_config == m_c.m_config;
}

void TableCursor::Rows::stamp()
{
    m_gen = m_c.m_shared->DataGeneration;
    m_config = m_c.m_config;
}

void TableCursor::Rows::Clear()
{
    // Empties the window and zeroes both stamps. The first position becomes unknown (-1) and
    // neither end is known.
    m_win.clear();
    m_first = -1;
    m_atStart = m_atEnd = false;
    m_gen = m_countGen = 0;
}

// ---- keys -------------------------------------------------------------------------------

std::vector<TableCursor::Rows::Piece> TableCursor::Rows::pieces(const QVariantList& key, qint64 id, bool after) const
{
    // Each piece is one AND of conditions, and the pieces taken in turn select, in order, the rows
    // strictly beyond the given row. For an order on A then B, key (5, "x"), row id 10, going
    // after: first A = 5 AND B = "x" AND _rowid_ > 10, then A = 5 AND B > "x", then A > 5.
    const std::vector<OrderField>& order = m_c.m_order;
    const auto name = [&](size_t i) { return SchemaEngine::QuoteName(m_c.m_def->Fields[order[i].Field].Name); };
    const auto equal = [&](Piece& p, size_t i) {
        if (key.value(qsizetype(i)).isNull()) {
            p.Conds << name(i) + QStringLiteral(" IS NULL");
        } else {
            p.Conds << name(i) + (order[i].NoCase ? QStringLiteral(" = ? COLLATE NOCASE") : QStringLiteral(" = ?"));
            p.Params << key.value(qsizetype(i));
        }
    };
    std::vector<Piece> out;
    // Equal in every field, beyond the row id.
    Piece same;
    for (size_t i = 0; i < order.size(); ++i)
        equal(same, i);
    same.Conds << (after ? QStringLiteral("_rowid_ > ?") : QStringLiteral("_rowid_ < ?"));
    same.Params << id;
    out.push_back(same);
    // Equal in the fields before field i, beyond the key in field i. Blanks
    // sort first in an ascending field and last in a descending one.
    for (size_t i = order.size(); i-- > 0;) {
        Piece prefix;
        for (size_t k = 0; k < i; ++k)
            equal(prefix, k);
        const QVariant v = key.value(qsizetype(i));
        const QString collate = order[i].NoCase ? QStringLiteral(" COLLATE NOCASE") : QString();
        // after differs from Desc exactly when the step runs towards larger values of this field.
        // From a blank key, every non-blank value lies in that direction.
        if (after != order[i].Desc) { // towards larger values
            Piece p = prefix;
            if (v.isNull()) {
                p.Conds << name(i) + QStringLiteral(" IS NOT NULL");
            } else {
                p.Conds << name(i) + QStringLiteral(" > ?") + collate;
                p.Params << v;
            }
            out.push_back(p);
        } else if (!v.isNull()) { // towards smaller values, then the blanks
            Piece p = prefix;
            p.Conds << name(i) + QStringLiteral(" < ?") + collate;
            p.Params << v;
            out.push_back(p);
            prefix.Conds << name(i) + QStringLiteral(" IS NULL");
            out.push_back(prefix);
        }
    }
    return out;
}

std::vector<CursorRow> TableCursor::Rows::fetch(const QVariantList& key, qint64 id, bool after, int limit)
{
    std::vector<CursorRow> out;
    for (const Piece& p : pieces(key, id, after)) {
        QStringList conds;
        QVariantList params;
        m_c.rangeSql(conds, params);
        conds << p.Conds;
        // The LIMIT shrinks by the rows already found: with a limit of 64 and 10 rows from the
        // first piece, the next query runs with 54.
        params << p.Params << (limit - int(out.size()));
        // Going back, the order is reversed so that the nearest rows come first.
        QSqlQuery& q = m_c.run(select() + rowsWhere(conds) + m_c.orderSql(!after) + QStringLiteral(" LIMIT ?"), params);
        while (q.next())
            out.push_back(Read(q));
        q.finish();
        if (int(out.size()) >= limit)
            break;
    }
    return out;
}

int TableCursor::Rows::countBefore(const QVariantList& key, qint64 id)
{
    qint64 n = 0;
    // The backward pieces select exactly the rows before the given one, so the sum of their counts
    // is its 0-based position.
    for (const Piece& p : pieces(key, id, false)) {
        QStringList conds;
        QVariantList params;
        m_c.rangeSql(conds, params);
        conds << p.Conds;
        params << p.Params;
        QSqlQuery& q = m_c.run(QStringLiteral("SELECT COUNT(*) FROM ") + m_c.quotedTable() + rowsWhere(conds), params);
        if (q.next())
            n += q.value(0).toLongLong();
        q.finish();
    }
    return int(n);
}

bool TableCursor::Rows::Next(const QVariantList& key, qint64 id, bool after, CursorRow& out)
{
    std::vector<CursorRow> rows = fetch(key, id, after, 1);
    if (rows.empty())
        return false;
    out = std::move(rows.front());
    return true;
}

// ---- the window -------------------------------------------------------------------------

void TableCursor::Rows::seed(const CursorRow& row)
{
    // A window of one row whose position is not yet known (m_first -1).
    m_win.clear();
    m_win.push_back(row);
    m_first = -1;
    m_atStart = m_atEnd = false;
    m_hint = 0;
    stamp();
}

int TableCursor::Rows::indexOf(qint64 id)
{
    if (!current())
        return -1;
    // The last index found is tried first, since steps usually start from the row just reached.
    if (m_hint >= 0 && m_hint < int(m_win.size()) && m_win[size_t(m_hint)].Id == id)
        return m_hint;
    for (size_t i = 0; i < m_win.size(); ++i)
        if (m_win[i].Id == id)
            return m_hint = int(i);
    return -1;
}

int TableCursor::Rows::extend(bool back, int want)
{
    if (m_win.empty() || (back ? m_atEnd : m_atStart))
        return 0;
    // back means towards the end of the order. A request of 3 is raised to 64, and one of 900 is
    // cut to 512.
    want = std::clamp(want, kRowsPage, int(kRowsWindow / 2));
    const CursorRow& edge = back ? m_win.back() : m_win.front();
    std::vector<CursorRow> rows = fetch(edge.Key, edge.Id, back, want);
    const int added = int(rows.size());
    if (back) {
        for (CursorRow& r : rows)
            m_win.push_back(std::move(r));
        m_atEnd = added < want;
    } else {
        // Rows going back arrive nearest first, so pushing each one to the front keeps the window
        // in order.
        for (CursorRow& r : rows)
            m_win.push_front(std::move(r));
        if (m_first >= 0)
            m_first -= added;
        // Getting fewer rows than asked means the start was reached, which also fixes the first
        // row's position at 0.
        m_atStart = added < want;
        if (m_atStart)
            m_first = 0;
    }
    trim(back);
    return added;
}

void TableCursor::Rows::trim(bool keepBack)
{
    // Rows are dropped from the side away from the growth, so the rows just read are kept. Each
    // drop at the front moves the known first position on by one.
    while (m_win.size() > kRowsWindow) {
        if (keepBack) {
            m_win.pop_front();
            if (m_first >= 0)
                ++m_first;
            m_atStart = false;
        } else {
            m_win.pop_back();
            m_atEnd = false;
        }
    }
}

int TableCursor::Rows::firstPosition()
{
    // Worked out only when asked: 0 at the start, the count less the window size at the end,
    // otherwise counted before the front row.
    if (m_first < 0) {
        if (m_atStart)
            m_first = 0;
        else if (m_atEnd)
            m_first = Count() - int(m_win.size());
        else
            m_first = countBefore(m_win.front().Key, m_win.front().Id);
    }
    return m_first;
}

void TableCursor::Rows::loadAround(int position)
{
    const int count = Count();
    // Reads from the nearer end with the offset rounded down to a whole page, so the page contains
    // the position. With 1000 rows, position 900 reads back from the end at offset 64, giving rows
    // 872 to 935. Position 130 reads forward at offset 128, giving rows 128 to 191.
    const bool fromStart = position < count - position;
    const int distance = fromStart ? position : count - 1 - position;
    const int skip = distance - distance % kRowsPage;
    QStringList conds;
    QVariantList params;
    m_c.rangeSql(conds, params);
    params << kRowsPage << skip;
    QSqlQuery& q = m_c.run(select() + rowsWhere(conds) + m_c.orderSql(!fromStart) + QStringLiteral(" LIMIT ? OFFSET ?"),
                           params);
    m_win.clear();
    while (q.next()) {
        if (fromStart)
            m_win.push_back(Read(q));
        else
            m_win.push_front(Read(q));
    }
    q.finish();
    m_first = fromStart ? skip : count - skip - int(m_win.size());
    m_atStart = m_first == 0;
    m_atEnd = m_first + int(m_win.size()) >= count;
    m_hint = 0;
    stamp();
}

// ---- what the cursor asks ---------------------------------------------------------------

bool TableCursor::Rows::End(bool last, CursorRow& out)
{
    // When the window is current and already reaches that end, its edge row is the answer and no
    // query runs.
    if (current() && !m_win.empty() && (last ? m_atEnd : m_atStart)) {
        out = last ? m_win.back() : m_win.front();
        return true;
    }
    QStringList conds;
    QVariantList params;
    m_c.rangeSql(conds, params);
    QSqlQuery& q = m_c.run(select() + rowsWhere(conds) + m_c.orderSql(last) + QStringLiteral(" LIMIT 1"), params);
    const bool found = q.next();
    if (found)
        out = Read(q);
    q.finish();
    if (!found) {
        // An empty range has no rows, so the window is dropped.
        Clear();
        return false;
    }
    seed(out);
    if (last) {
        m_atEnd = true;
    } else {
        m_atStart = true;
        m_first = 0;
    }
    return true;
}

int TableCursor::Rows::Step(const CursorRow& from, int distance, CursorRow& to)
{
    to = from;
    if (distance == 0)
        return 0;
    // A row outside the window starts a new one-row window.
    int i = indexOf(from.Id);
    if (i < 0) {
        seed(from);
        i = 0;
    }
    const bool forward = distance > 0;
    const int want = forward ? distance : -distance;
    int moved = 0;
    for (;;) {
        // room is how many rows the window holds beyond i in the step's direction.
        const int room = forward ? int(m_win.size()) - 1 - i : i;
        if (want - moved <= room) {
            i += forward ? want - moved : moved - want;
            moved = want;
            break;
        }
        moved += room;
        i = forward ? int(m_win.size()) - 1 : 0;
        const int added = extend(forward, want - moved);
        if (added == 0)
            break;
        // After a forward extension the index is counted from the back, because trimming may have
        // dropped front rows; a backward trim drops only back rows, so counting from the front
        // stays right there. With 10 rows at i 9 and 64 added, i becomes 73 - 64 = 9, the same
        // row.
        i = forward ? int(m_win.size()) - 1 - added : added;
    }
    m_hint = i;
    to = m_win[size_t(i)];
    // The signed number of rows moved, which is less than asked when an end of the order was hit.
    return forward ? moved : -moved;
}

int TableCursor::Rows::Count()
{
    // The count has its own stamps, so it stays known while the window is read again.
    if (m_countGen == m_c.m_shared->DataGeneration && m_countConfig == m_c.m_config)
        return m_count;
    QStringList conds;
    QVariantList params;
    m_c.rangeSql(conds, params);
    if (conds.isEmpty()) {
        // The whole table: its kept count, the same at any size.
        m_count = int(TableCounts::Rows(*m_c.m_db, m_c.m_tableName));
    } else {
        // With a range, the rows in that range are counted by query.
        QSqlQuery& q = m_c.run(QStringLiteral("SELECT COUNT(*) FROM ") + m_c.quotedTable() + rowsWhere(conds), params);
        m_count = q.next() ? q.value(0).toInt() : 0;
        q.finish();
    }
    m_countGen = m_c.m_shared->DataGeneration;
    m_countConfig = m_c.m_config;
    return m_count;
}

int TableCursor::Rows::PositionOf(const CursorRow& row)
{
    const int i = indexOf(row.Id);
    if (i >= 0)
        return firstPosition() + i;
    // A row outside the window is counted up to, and the window restarts at it with that position
    // known.
    const int position = countBefore(row.Key, row.Id);
    seed(row);
    m_first = position;
    m_atStart = position == 0;
    return position;
}

const CursorRow* TableCursor::Rows::At(int position)
{
    const int count = Count();
    // The pointer refers into the window, so it is good only until the window next changes.
    if (position < 0 || position >= count)
        return nullptr;
    if (current() && !m_win.empty()) {
        int first = firstPosition();
        // Positions within two pages of the window grow it. Positions farther away reload a page
        // around the position instead.
        if (position < first && first - position <= 2 * kRowsPage) {
            extend(false, first - position);
            first = firstPosition();
        } else if (position >= first + int(m_win.size()) && position - (first + int(m_win.size())) < 2 * kRowsPage) {
            extend(true, position - (first + int(m_win.size())) + 1);
            first = firstPosition();
        }
        if (position >= first && position < first + int(m_win.size()))
            return &m_win[size_t(position - first)];
    }
    loadAround(position);
    if (position >= m_first && position < m_first + int(m_win.size()))
        return &m_win[size_t(position - m_first)];
    return nullptr;
}

// ---- the cursor's own writes ------------------------------------------------------------

void TableCursor::Rows::Updated(const CursorRow& row, quint64 before)
{
    // A row edited in place that kept its key leaves the order as it was.
    if (m_gen != before || m_config != m_c.m_config)
        return;
    // before is the generation seen before the cursor's own write. The patch applies only to a
    // window stamped at that generation, so a window that was already stale stays stale.
    const auto it = std::find_if(m_win.begin(), m_win.end(), [&](const CursorRow& r) { return r.Id == row.Id; });
    // A row that is not in the window, or whose key changed so it may now stand elsewhere, leaves
    // the window stale so it is read again.
    if (it == m_win.end() || it->Key != row.Key)
        return;
    it->Values = row.Values;
    // Advancing the stamp keeps the patched window current even though the write moved the
    // generation on.
    m_gen = m_c.m_shared->DataGeneration;
    if (m_countGen == before && m_countConfig == m_c.m_config)
        m_countGen = m_gen;
}

void TableCursor::Rows::Deleted(qint64 id, quint64 before)
{
    const quint64 now = m_c.m_shared->DataGeneration;
    if (m_gen != before || m_config != m_c.m_config)
        return;
    const auto it = std::find_if(m_win.begin(), m_win.end(), [&](const CursorRow& r) { return r.Id == id; });
    if (it == m_win.end())
        return; // somewhere else in the order (or outside it): positions are not known any more
    m_win.erase(it);
    m_gen = now;
    // The count drops by one only when it was known at the generation before the delete.
    if (m_countGen == before && m_countConfig == m_c.m_config) {
        --m_count;
        m_countGen = now;
    }
}

std::vector<CursorRow> TableCursor::Rows::RowsWith(int field, const QVariantList& values)
{
    std::vector<CursorRow> out;
    if (values.isEmpty())
        return out;
    QStringList conds;
    QVariantList params;
    m_c.rangeSql(conds, params);
    const FieldDef& def = m_c.m_def->Fields[field];
    QStringList marks;
    for (const QVariant& v : values) {
        try {
            // Each value is converted the way the field stores it, so the IN list compares against
            // stored values.
            params << FieldValue::ToSql(def.Type, FieldValue::FromVariant(def, v));
            marks << QStringLiteral("?");
        } catch (const Exception&) {
            // A value the field cannot hold is held by no row.
        }
    }
    // When no value converts, no row can match and no query runs.
    if (marks.isEmpty())
        return out;
    conds << SchemaEngine::QuoteName(m_c.m_def->Fields[field].Name) + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) +
                 QLatin1Char(')');
    // Rows come back within the cursor's range and in its order.
    QSqlQuery& q = m_c.run(select() + rowsWhere(conds) + m_c.orderSql(false), params);
    while (q.next())
        out.push_back(Read(q));
    q.finish();
    return out;
}
