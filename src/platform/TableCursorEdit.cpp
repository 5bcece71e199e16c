// TableCursor: editing the current row, writing it and deleting rows.

#include "TableCursor.h"

#include "TableCursorSql.h"
#include "TableRows.h"

#include <QSqlQuery>
#include <algorithm>

using cursorsql::quote;
using cursorsql::Sql;

// ---- editing ------------------------------------------------------------------------------------

void TableCursor::Edit()
{
    checkActive();
    // A second call while editing or inserting keeps the values saved by the first call, so Cancel
    // still restores the row as it was first read.
    if (m_state == CursorState::Edit || m_state == CursorState::Insert)
        return;
    // With no current row, editing falls through to inserting a new row.
    if (!m_hasRow) {
        Insert();
        return;
    }
    // m_bufGen is the shared DataGeneration at the time the buffer was read. Post, Delete and
    // EmptyTable all bump that counter, so any mismatch means the buffer may be stale and the row
    // is read again by rowid.
    if (m_bufGen != m_shared->DataGeneration) {
        // Another write may have changed the row since it was read.
        QSqlQuery& q = statement(m_sqlRow);
        q.bindValue(0, m_rowId);
        if (!q.exec())
            m_db->Fail(q, m_sqlRow);
        // positionOn replaces the buffer with the stored values. When no row has this rowid any
        // more, the edit is refused rather than started on values that are gone.
        if (!positionOn(q))
            throw EDBEngineError(DbeRecordDeleted, QStringLiteral("Record/Key deleted."));
        notify(CursorEvent::Scrolled);
    }
    // m_saved keeps the row as stored. Cancel and Delete restore it, and anchor moves from it
    // while the edit is pending.
    m_saved = m_buf;
    m_state = CursorState::Edit;
    m_modified = false;
    notify(CursorEvent::StateChanged);
}

void TableCursor::Insert()
{
    // Insert and Append differ only in where InsertPosition reports the new row.
    beginRow(false);
}

void TableCursor::Append()
{
    beginRow(true);
}

void TableCursor::beginRow(bool append)
{
    checkActive();
    // A pending edit is posted or cancelled first; a failing Post throws before anything below
    // changes.
    CheckBrowseMode();
    // m_return is the spot to come back to if the insert is cancelled or OnNewRecord throws. It
    // records rowid, values, key and bof/eof, and the key only when there was a row.
    m_return = Spot{m_hasRow, m_rowId, m_buf, m_hasRow ? currentKey() : QVariantList(), m_bof, m_eof};
    clearRow();
    m_appending = append;
    m_state = CursorState::Insert;
    // For a detail cursor the current master row seeds the new row. The i-th master field goes
    // into the field of the i-th order field, converted to that field's type, and copying stops at
    // the shorter of the two lists.
    if (m_master && m_master->Active() && m_master->m_hasRow) {
        for (int i = 0; i < m_masterFields.size() && size_t(i) < m_order.size(); ++i) {
            const TableField& mf = m_master->FieldByName(m_masterFields[i]);
            const FieldDef& to = m_def->Fields[m_order[size_t(i)].Field];
            m_buf[size_t(m_order[size_t(i)].Field)] = FieldValue::Convert(mf.Def(), mf.Value(), to);
        }
    }
    if (OnNewRecord) {
        try {
            OnNewRecord(*this);
        } catch (...) {
            m_state = CursorState::Browse;
            m_hasRow = m_return.HasRow;
            m_rowId = m_return.RowId;
            m_buf = m_return.Buf;
            m_key = m_return.Key;
            m_keyConfig = m_config;
            throw;
        }
    }
    // Values set by OnNewRecord or the master copy do not count as user changes, so an untouched
    // new row is cancelled by CheckBrowseMode rather than posted.
    m_modified = false;
    m_bof = m_eof = false;
    notify(CursorEvent::StateChanged);
    if (AfterInsert)
        AfterInsert(*this);
    scrolled();
}

// Returns -1 outside Insert. An appended row reports RecordCount, the place after the last row. A
// row begun with no current row reports 0. Otherwise it reports the 0-based position of the row it
// was begun before: begun on the row at position 3, it reports 3.
int TableCursor::InsertPosition()
{
    if (m_state != CursorState::Insert)
        return -1;
    if (m_appending)
        return RecordCount();
    if (!m_return.HasRow)
        return 0;
    // The row it was begun before: counted once while the table stays as it is.
    if (m_recNoRow != m_return.RowId || m_recNoGen != m_shared->DataGeneration || m_recNoConfig != m_config) {
        m_recNo = m_rows->PositionOf(CursorRow{m_return.RowId, m_return.Buf, m_return.Key});
        m_recNoRow = m_return.RowId;
        m_recNoGen = m_shared->DataGeneration;
        m_recNoConfig = m_config;
    }
    return m_recNo;
}

// ix lists field indexes followed by one flag. A nonzero flag means the key compares
// case-insensitively. For example, {2, 5, 1} asks whether another row has the buffer's values in
// fields 2 and 5, ignoring case.
bool TableCursor::keyTaken(const std::vector<int>& ix)
{
    const size_t n = ix.size() - 1;
    const bool nocase = ix.back() != 0;
    Sql w;
    QStringList names;
    std::vector<bool> cases;
    QVariantList values;
    for (size_t i = 0; i < n; ++i) {
        const int f = ix[i];
        names << quote(m_def->Fields[f].Name);
        cases.push_back(nocase);
        values << FieldValue::ToSql(m_def->Fields[f].Type, m_buf[size_t(f)]);
    }
    addEquality(w, names, cases, values);
    // While editing, the row's own stored copy is excluded, so an unchanged key does not clash
    // with itself.
    if (m_state == CursorState::Edit) {
        w.conds << QStringLiteral("_rowid_ <> ?");
        w.params << m_rowId;
    }
    QSqlQuery& q = statement(QStringLiteral("SELECT 1 FROM ") + quotedTable() + w.where() + QStringLiteral(" LIMIT 1"));
    for (int i = 0; i < w.params.size(); ++i)
        q.bindValue(i, w.params[i]);
    if (!q.exec())
        m_db->Fail(q, q.lastQuery());
    const bool taken = q.next();
    q.finish();
    return taken;
}

// Always throws a key-violation error. Given no index, it names the first unique index whose key
// the buffer repeats. For fields Code and Name it gives "Key violation. Code A1, Name (blank)
// already exist; change the code.", and when no index is found it gives the plain "Key
// violation.".
void TableCursor::failKeyViolation(const std::vector<int>* ix)
{
    // The key another row holds already, by its fields and values.
    if (!ix)
        for (const std::vector<int>& unique : m_uniqueIndexes)
            if (keyTaken(unique)) {
                ix = &unique;
                break;
            }
    QString message = QStringLiteral("Key violation.");
    if (ix) {
        QStringList parts;
        // i + 1 < size stops before the trailing case flag of the index entry.
        for (size_t i = 0; i + 1 < ix->size(); ++i) {
            const FieldDef& f = m_def->Fields[(*ix)[i]];
            const QString value = FieldValue::AsString(f, m_buf[size_t((*ix)[i])]).trimmed();
            parts << f.Name + QLatin1Char(' ') + (value.isEmpty() ? QStringLiteral("(blank)") : value);
        }
        message += QLatin1Char(' ') + parts.join(QStringLiteral(", ")) +
                   (parts.size() > 1 ? QStringLiteral(" already exist; change the code.")
                                     : QStringLiteral(" already exists; change the code."));
    }
    throw EDBEngineError(DbeKeyViolation, message);
}

// Only unique indexes with at least one null field in the buffer are queried. Keys with no nulls
// are left to the database at the write.
void TableCursor::checkUniqueBlanks()
{
    for (const std::vector<int>& ix : m_uniqueIndexes) {
        bool blank = false;
        for (size_t i = 0; i + 1 < ix.size(); ++i)
            blank = blank || m_buf[size_t(ix[i])].isNull();
        // SQLite's unique index judges keys without blanks itself; blank keys
        // equal each other, as the old engine held them.
        if (blank && keyTaken(ix))
            failKeyViolation(&ix);
    }
}

// Lets m_db->Fail report the failed statement. Any other EDBEngineError propagates unchanged. A
// key violation, or a Fail that returns, ends in failKeyViolation, which looks up which unique key
// clashed so the message can name it.
void TableCursor::failWrite(const QSqlQuery& q, const QString& sql)
{
    try {
        m_db->Fail(q, sql);
    } catch (const EDBEngineError& e) {
        if (e.ErrorCode() != DbeKeyViolation)
            throw;
    }
    failKeyViolation(nullptr);
}

// The order of steps is checkSchema, BeforePost, the blank-key check, then the write. A throw at
// any step leaves the cursor in Edit or Insert with its buffer intact.
void TableCursor::Post()
{
    checkActive();
    if (m_state != CursorState::Edit && m_state != CursorState::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    checkSchema();
    if (BeforePost)
        BeforePost(*this);
    if (!m_uniqueIndexes.empty())
        checkUniqueBlanks();
    const int n = int(m_buf.size());
    qint64 id = m_rowId;
    // before is the generation that m_rows->Updated compares its cached rows against.
    const quint64 before = m_shared->DataGeneration;
    const bool editing = m_state == CursorState::Edit;
    if (m_state == CursorState::Insert) {
        if (!m_qInsert)
            m_qInsert = &statement(m_sqlInsert);
        QSqlQuery& q = *m_qInsert;
        // Every field is bound by position. The UPDATE binds the rowid as the one extra parameter
        // after them, at index n.
        for (int i = 0; i < n; ++i)
            q.bindValue(i, FieldValue::ToSql(m_def->Fields[i].Type, m_buf[size_t(i)]));
        if (!q.exec())
            failWrite(q, m_sqlInsert);
        // The new row's rowid becomes the cursor's row id, and an AutoInc field in the buffer
        // takes the same value.
        id = q.lastInsertId().toLongLong();
        const int autoInc = m_def->AutoIncField();
        if (autoInc >= 0)
            m_buf[size_t(autoInc)] = QVariant(int(id));
    } else {
        if (!m_qUpdate)
            m_qUpdate = &statement(m_sqlUpdate);
        QSqlQuery& q = *m_qUpdate;
        for (int i = 0; i < n; ++i)
            q.bindValue(i, FieldValue::ToSql(m_def->Fields[i].Type, m_buf[size_t(i)]));
        q.bindValue(n, m_rowId);
        if (!q.exec())
            failWrite(q, m_sqlUpdate);
    }
    // Bumping the shared generation makes every buffer and cached position read before this write
    // compare as stale. The cursor's own buffer is stamped with the new value just below, since it
    // already holds what was written.
    ++m_shared->DataGeneration;
    m_hasRow = true;
    m_rowId = id;
    m_bufGen = m_shared->DataGeneration;
    m_key = keyOf(m_buf);
    m_keyConfig = m_config;
    // Only an edit is handed to m_rows as an updated row; an insert is not passed to it here.
    if (editing)
        m_rows->Updated(CursorRow{id, m_buf, m_key}, before);
    m_state = CursorState::Browse;
    m_modified = false;
    m_bof = m_eof = false;
    m_saved.clear();
    notify(CursorEvent::StateChanged);
    notify(CursorEvent::RowsChanged);
    if (AfterPost)
        AfterPost(*this);
}

// Does nothing while browsing. Cancelling an insert returns to the saved spot, including bof/eof,
// and clears it. Cancelling an edit puts the stored values back.
void TableCursor::Cancel()
{
    checkActive();
    if (m_state == CursorState::Browse)
        return;
    const bool inserting = m_state == CursorState::Insert;
    if (inserting) {
        m_hasRow = m_return.HasRow;
        m_rowId = m_return.RowId;
        m_buf = m_return.Buf;
        m_key = m_return.Key;
        m_keyConfig = m_config;
        m_bof = m_return.Bof;
        m_eof = m_return.Eof;
        m_return = Spot();
    } else {
        m_buf = m_saved;
    }
    m_saved.clear();
    m_state = CursorState::Browse;
    m_modified = false;
    notify(CursorEvent::StateChanged);
    // Only a cancelled insert changes which row is current, so only it reports a scroll.
    if (inserting)
        scrolled();
}

// Settles a pending edit: a modified row is posted, and may throw, while an untouched one is
// cancelled. Moves, searches and range changes call this first, so moving away from an edited row
// posts it.
void TableCursor::CheckBrowseMode()
{
    checkActive();
    if (m_state == CursorState::Edit || m_state == CursorState::Insert) {
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void TableCursor::Delete()
{
    checkActive();
    // Deleting an unposted new row just discards it; nothing reaches the table.
    if (m_state == CursorState::Insert) {
        Cancel();
        return;
    }
    if (!m_hasRow)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Unposted changes to the current row are dropped before it is deleted.
    if (m_state == CursorState::Edit) {
        m_buf = m_saved;
        m_state = CursorState::Browse;
        m_modified = false;
        notify(CursorEvent::StateChanged);
    }
    if (BeforeDelete)
        BeforeDelete(*this);
    const qint64 id = m_rowId;
    // The key is captured before the row is deleted so its neighbours can still be found.
    const QVariantList key = currentKey();
    QSqlQuery& q = statement(m_sqlDelete);
    q.bindValue(0, id);
    if (!q.exec())
        m_db->Fail(q, m_sqlDelete);
    // Post-increment: before holds the generation the cached rows were built under.
    const quint64 before = m_shared->DataGeneration++;
    m_rows->Deleted(id, before);
    // The next row becomes current, or the one before when it was the last.
    CursorRow next;
    // The row after the deleted key becomes current, else the one before it. With neither, the
    // cursor is empty and both bof and eof are set.
    if (m_rows->Next(key, id, true, next) || m_rows->Next(key, id, false, next)) {
        setRow(std::move(next));
        m_bof = m_eof = false;
    } else {
        clearRow();
        m_bof = m_eof = true;
    }
    notify(CursorEvent::RowsChanged);
    scrolled();
    if (AfterDelete)
        AfterDelete(*this);
}

// An active cursor cancels any pending edit, rather than posting it, then deletes every row and
// ends empty. An inactive one only checks that the table exists and deletes through the database.
void TableCursor::EmptyTable()
{
    Database& db = GetDatabase();
    if (Active()) {
        Cancel();
        QSqlQuery& q = statement(QStringLiteral("DELETE FROM ") + quotedTable());
        if (!q.exec())
            m_db->Fail(q, q.lastQuery());
        ++m_shared->DataGeneration;
        clearRow();
        m_bof = m_eof = true;
        notify(CursorEvent::RowsChanged);
        scrolled();
    } else {
        if (!db.TableExists(m_tableName))
            throw EDBEngineError(DbeNoSuchTable, QStringLiteral("Table does not exist: %1").arg(m_tableName));
        db.Exec(QStringLiteral("DELETE FROM ") + quote(m_tableName));
    }
}
