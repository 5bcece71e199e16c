#pragma once
// How a table cursor reads its rows (TableCursor's own helper; the rules it
// serves are in TableCursor.h).
//
// A row of the cursor's order is known by its key: the values of the
// order's fields as stored, then its row id, which breaks ties. The rows
// after a key are read with queries that the order's index answers
// directly (equal leading fields, then the next field beyond its value), so
// a move reads the rows it moves over and none before them, wherever the
// row stands in a table of any size. A position (RecNo, a grid's row) is
// counted in the index when it is asked for, from the row or from the end
// of the order nearer to it.
//
// The rows last read or moved over stay in a window of consecutive rows
// of the order, from which moves and a grid's drawing are served; it is
// read again once the table was written or the order or range changed. The
// cursor's own writes keep it where they can (a row edited in place, a row
// deleted).

#include "TableCursor.h"

#include <deque>

// A row as read: its row id, its field values (as FieldValue holds them)
// and its key in the cursor's order (the order's fields as stored).
struct CursorRow {
    qint64 Id = 0;
    std::vector<QVariant> Values;
    QVariantList Key;
};

class TableCursor::Rows {
public:
    explicit Rows(TableCursor& cursor) : m_c(cursor) {}

    // Forgets the window and the count.
    void Clear();

    // The first (or last) row of the order; false when there is none.
    bool End(bool last, CursorRow& out);
    // The row `distance` rows on from `from` in the order (back for a
    // negative distance), or the last one there is on the way: the distance
    // moved. `from` must be a row of the order.
    int Step(const CursorRow& from, int distance, CursorRow& to);
    // The nearest row strictly after (or before) a key; false when there is none.
    bool Next(const QVariantList& key, qint64 id, bool after, CursorRow& out);
    // The rows in the order (or range).
    int Count();
    // The 0-based position of a row of the order.
    int PositionOf(const CursorRow& row);
    // The row at a 0-based position; nullptr outside the order.
    const CursorRow* At(int position);

    // The cursor's own writes. Each tells the generation the table had
    // before it; the window (and the count) stay when they were current.
    void Updated(const CursorRow& row, quint64 before);
    void Deleted(qint64 id, quint64 before);

    // The rows of the order whose field holds one of the values, in the order.
    std::vector<CursorRow> RowsWith(int field, const QVariantList& values);

    // A row read by a query selecting the row id and every field.
    CursorRow Read(QSqlQuery& q) const;

private:
    struct Piece {
        QStringList Conds;
        QVariantList Params;
    };
    bool current() const;
    void stamp();
    // The rows strictly after (or before) a key, nearest first, as
    // consecutive pieces of the order, each an index search.
    std::vector<Piece> pieces(const QVariantList& key, qint64 id, bool after) const;
    // Up to `limit` rows strictly after (or before) a key, nearest first.
    std::vector<CursorRow> fetch(const QVariantList& key, qint64 id, bool after, int limit);
    int countBefore(const QVariantList& key, qint64 id);
    // The window holds only this row (its position unknown).
    void seed(const CursorRow& row);
    int indexOf(qint64 id);
    // Reads up to `want` further rows at the back (or front) of the window: the rows added.
    int extend(bool back, int want);
    void trim(bool keepBack);
    // The window becomes the page of rows around a position, read from the nearer end.
    void loadAround(int position);
    int firstPosition();
    QString select() const;

    TableCursor& m_c;
    std::deque<CursorRow> m_win;
    int m_first = -1; // position of the window's first row; -1 unknown
    bool m_atStart = false, m_atEnd = false;
    quint64 m_gen = 0, m_config = 0;
    int m_count = -1;
    quint64 m_countGen = 0, m_countConfig = 0;
    int m_hint = 0;
};
