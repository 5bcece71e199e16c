/*
 * Implements a cursor over one table: it finds its database and table lazily, loads the table
 * definition when it opens, and keeps the current row in a buffer of QVariants that TableField
 * objects read and write by index. Field lookup by name goes through an open-addressed hash table
 * built at open, and names match without regard to case. SQL statements are prepared once for each
 * text, and they are borrowed from and given back to state shared by the cursors on the same
 * table; before a statement is used, the shared schema generation is checked for changes.
 * Observers are told of opening, closing, scrolling and row changes; among them is a detail
 * cursor's master link, which narrows the detail's rows to those matching the master's current
 * row.
 */
#include "TableCursor.h"

#include "SchemaEngine.h"
#include "TableCursorSql.h"
#include "TableRows.h"

#include <QSqlQuery>
#include <algorithm>
#include <type_traits>

using cursorsql::quote;

namespace {

[[noreturn]] void closedError()
{
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// ---- field names without regard to case ----

inline char16_t fold(char16_t c)
{
    // ASCII letters are folded by arithmetic, which avoids a Unicode lookup; other characters use
    // Qt's case folding, so hashing and comparing agree on names such as "NAME" and "name".
    if (c < 128)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar(c).toCaseFolded().unicode();
}

size_t nameHash(QAnyStringView name)
{
    // Each character is folded and then mixed in by XOR and multiply, so names that differ only in
    // case hash alike; the three kinds of string view are read differently but give the same hash
    // for the same text.
    size_t h = 14695981039346656037ull;
    auto add = [&h](char16_t c) { h = (h ^ fold(c)) * 1099511628211ull; };
    name.visit([&](auto v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, QStringView>) {
            for (QChar c : v)
                add(c.unicode());
        } else if constexpr (std::is_same_v<V, QLatin1StringView>) {
            for (qsizetype i = 0; i < v.size(); ++i)
                add(uchar(v.data()[i]));
        } else {
            // UTF-8 that is all ASCII is hashed byte by byte. A byte of 128 or more marks a
            // multi-byte character, so the text is first decoded to UTF-16 and hashes the same
            // characters a QString of the name would.
            bool ascii = true;
            for (qsizetype i = 0; i < v.size(); ++i)
                ascii = ascii && uchar(v.data()[i]) < 128;
            if (ascii) {
                for (qsizetype i = 0; i < v.size(); ++i)
                    add(uchar(v.data()[i]));
            } else {
                for (QChar c : v.toString())
                    add(c.unicode());
            }
        }
    });
    return h;
}

// The same name without regard to case; ASCII compared in place.
bool sameName(QAnyStringView a, const QString& b)
{
    return a.visit([&](auto v) {
        using V = std::decay_t<decltype(v)>;
        // For UTF-16 and Latin-1 each unit is one character, so unequal lengths settle the
        // comparison; UTF-8 lengths count bytes, so unequal lengths there fall back to Qt's full
        // case-insensitive compare.
        if (v.size() != b.size())
            return !std::is_same_v<V, QUtf8StringView> ? false
                                                       : QAnyStringView::compare(a, b, Qt::CaseInsensitive) == 0;
        const QChar* p = b.constData();
        for (qsizetype i = 0; i < v.size(); ++i) {
            char16_t c;
            if constexpr (std::is_same_v<V, QStringView>) {
                c = v[i].unicode();
            } else {
                const uchar u = uchar(v.data()[i]);
                // A non-ASCII UTF-8 byte cannot be compared as a character on its own, so the
                // whole name goes to Qt's comparison.
                if (std::is_same_v<V, QUtf8StringView> && u >= 128)
                    return QAnyStringView::compare(a, b, Qt::CaseInsensitive) == 0;
                c = u;
            }
            // The direct test spares the fold when the characters already match.
            if (c != p[i].unicode() && fold(c) != fold(p[i].unicode()))
                return false;
        }
        return true;
    });
}

} // namespace

// ---- TableField ---------------------------------------------------------------------

const FieldDef& TableField::Def() const
{
    return m_cursor->m_def->Fields[m_index];
}

const QVariant& TableField::value() const
{
    return m_cursor->fieldValue(m_index);
}

void TableField::SetValue(const QVariant& v)
{
    // Each typed setter converts through FieldValue using this field's definition and then goes
    // through setField, which raises unless the cursor is in edit or insert mode.
    m_cursor->setField(m_index, FieldValue::FromVariant(Def(), v));
}

void TableField::SetAsString(const QString& v)
{
    m_cursor->setField(m_index, FieldValue::FromString(Def(), v));
}

void TableField::SetAsInteger(qint64 v)
{
    m_cursor->setField(m_index, FieldValue::FromInteger(Def(), v));
}

void TableField::SetAsFloat(double v)
{
    m_cursor->setField(m_index, FieldValue::FromFloat(Def(), v));
}

void TableField::SetAsBoolean(bool v)
{
    m_cursor->setField(m_index, FieldValue::FromBool(Def(), v));
}

void TableField::SetAsDateTime(TDateTime v)
{
    m_cursor->setField(m_index, FieldValue::FromDateTime(Def(), v));
}

void TableField::SetAsBytes(const QByteArray& v)
{
    m_cursor->setField(m_index, FieldValue::FromBytes(Def(), v));
}

void TableField::Clear()
{
    // A null QVariant is stored without conversion, and it marks the row changed only if the field
    // held a value.
    m_cursor->setField(m_index, QVariant());
}

// ---- master link ----------------------------------------------------------------------

class TableCursor::MasterLink : public CursorObserver {
public:
    explicit MasterLink(TableCursor& detail) : m_detail(detail) {}
    void CursorChanged(TableCursor&, CursorEvent e, int) override
    {
        // Scrolling or written rows re-read the link values and reapply the range only when they
        // differ, while opening or closing the master forces a rebuild; a destroyed master is
        // forgotten, so the detail never reaches it again.
        switch (e) {
        case CursorEvent::Destroyed:
            m_detail.m_master = nullptr;
            break;
        case CursorEvent::Scrolled:
        case CursorEvent::RowsChanged: // a write may have changed the link values
            m_detail.applyMasterRange(false);
            break;
        case CursorEvent::Opened:
        case CursorEvent::Closed:
            m_detail.applyMasterRange(true);
            break;
        default:
            break;
        }
    }

private:
    TableCursor& m_detail;
};

// ---- construction and binding -------------------------------------------------------------

TableCursor::TableCursor() : m_rows(std::make_unique<Rows>(*this)) {}

TableCursor::TableCursor(const QString& databaseName, const QString& tableName)
    : m_databaseName(databaseName), m_rows(std::make_unique<Rows>(*this))
{
    SetTableName(tableName);
}

TableCursor::TableCursor(Database& database, const QString& tableName)
    : m_db(&database), m_dbFixed(true), m_rows(std::make_unique<Rows>(*this))
{
    SetTableName(tableName);
}

TableCursor::~TableCursor()
{
    try {
        Close();
    } catch (...) {
        // Closing only drops a pending change; nothing to report while being destroyed.
    }
    // The cursor leaves the master's observer list before its link is destroyed with it, then
    // tells its own observers (including any detail linked to it) that it is gone.
    if (m_master && m_link)
        m_master->RemoveObserver(m_link.get());
    notify(CursorEvent::Destroyed);
}

void TableCursor::SetDatabaseName(const QString& name)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_databaseName = name;
    // A new name drops any database given directly and the cached definition, so the next
    // GetDatabase opens by name and Definition reads the schema again.
    m_dbFixed = false;
    m_db = nullptr;
    m_def.reset();
}

void TableCursor::SetDatabase(Database* database)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_db = database;
    // A null database returns the cursor to opening by m_databaseName.
    m_dbFixed = database != nullptr;
    m_def.reset();
}

Database& TableCursor::GetDatabase()
{
    // The database is opened by name on first use; Close clears it again unless it was given
    // directly, so a reopened cursor looks it up by name once more.
    if (!m_db)
        m_db = &OpenDatabase(m_databaseName);
    return *m_db;
}

void TableCursor::SetTableName(const QString& name)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_tableName = TableNameFromFile(name);
    m_def.reset();
}

// ---- the table ---------------------------------------------------------------------------

bool TableCursor::Exists()
{
    return GetDatabase().TableExists(m_tableName);
}

void TableCursor::CreateTable(const TableDef& def)
{
    TableDef d = def;
    // A definition without a name takes the cursor's table.
    if (d.Name.isEmpty())
        d.Name = m_tableName;
    SchemaEngine::CreateTable(GetDatabase(), d);
    // The cached definition is dropped, so Definition reads the created table.
    m_def.reset();
}

const TableDef& TableCursor::Definition()
{
    if (!m_def)
        m_def = GetDatabase().TableSchema(m_tableName);
    return *m_def;
}

void TableCursor::Open()
{
    if (Active())
        return;
    Database& db = GetDatabase();
    // Open always reads the schema again rather than relying on a definition cached while closed;
    // the generation taken next is what checkSchema compares against before each statement.
    m_def = db.TableSchema(m_tableName);
    m_shared = db.Shared(m_tableName);
    m_schemaGen = m_shared->SchemaGeneration;
    buildFields();

    // The order: an index chosen while closed, else the primary index.
    std::vector<OrderField> order;
    try {
        // Setting the saved choice again builds the order for the fresh definition, and field
        // names chosen while closed win over an index name. If this fails, the fields and shared
        // state taken so far are released so that the cursor stays closed.
        const QString wantFields = m_indexFieldNames;
        if (!wantFields.isEmpty())
            SetIndexFieldNames(wantFields);
        else
            SetIndexName(m_indexName);
    } catch (...) {
        m_fields.clear();
        m_shared.reset();
        throw;
    }

    // The shared count of open cursors is raised only once opening can no longer fail, and Close
    // lowers it.
    ++m_shared->OpenCursors;
    m_state = CursorState::Browse;
    m_modified = false;
    m_rows->Clear();
    m_ranged = m_rangeNone = false;
    m_linkApplied = false;
    clearRow();
    notify(CursorEvent::Opened);
    // A detail cursor is positioned through its master range, which itself calls First; any other
    // cursor starts at its first row.
    if (m_master)
        applyMasterRange(true);
    else
        First();
}

void TableCursor::Close()
{
    if (!Active())
        return;
    // A pending edit or insert is cancelled, not posted, so closing never writes a row.
    if (m_state == CursorState::Edit || m_state == CursorState::Insert)
        Cancel();
    // Prepared statements go back to the shared state, tagged with the generation they were
    // prepared for, so other cursors on the table can use them.
    releaseStatements(true);
    --m_shared->OpenCursors;
    m_shared.reset();
    m_state = CursorState::Inactive;
    m_hasRow = false;
    m_buf.clear();
    m_saved.clear();
    m_return = Spot();
    m_rows->Clear();
    m_fields.clear();
    m_nameSlots.clear();
    m_bof = m_eof = true;
    if (!m_dbFixed)
        m_db = nullptr;
    notify(CursorEvent::Closed);
}

void TableCursor::buildFields()
{
    const int n = int(m_def->Fields.size());
    m_fields.clear();
    for (int i = 0; i < n; ++i)
        m_fields.push_back(std::unique_ptr<TableField>(new TableField(this, i)));
    // The slot count is a power of two of at least 8 and at least twice the field count: 5 fields
    // give 16 slots, since 8 < 10. This keeps the table at most half full, so an empty slot always
    // ends a probe.
    size_t slotCount = 8;
    while (slotCount < size_t(n) * 2)
        slotCount *= 2;
    m_nameSlots.assign(slotCount, 0);
    for (int i = 0; i < n; ++i) {
        size_t s = nameHash(m_def->Fields[i].Name) & (slotCount - 1);
        while (m_nameSlots[s] != 0)
            s = (s + 1) & (slotCount - 1);
        // Slots hold index + 1 so that 0 can mark an empty slot; a collision moves on to the next
        // slot, wrapping at the end.
        m_nameSlots[s] = i + 1;
    }
    m_buf.assign(size_t(n), QVariant());

    // Unique indexes whose keys may be blank; the AutoInc field is never blank once written.
    m_uniqueIndexes.clear();
    const int autoInc = m_def->AutoIncField();
    for (const IndexDef& ix : m_def->Indexes) {
        if (!ix.IsUnique())
            continue;
        std::vector<int> fields;
        bool hasAutoInc = false;
        for (const QString& f : ix.Fields) {
            const int i = m_def->FieldIndex(f);
            hasAutoInc = hasAutoInc || i == autoInc;
            fields.push_back(i);
        }
        if (!hasAutoInc) {
            fields.push_back(ix.Options.testFlag(IndexOption::CaseInsensitive) ? 1 : 0); // last entry: the case rule
            m_uniqueIndexes.push_back(std::move(fields));
        }
    }

    const QString cols = columns();
    QStringList marks, sets;
    for (int i = 0; i < n; ++i) {
        marks << QStringLiteral("?");
        sets << quote(m_def->Fields[i].Name) + QStringLiteral("=?");
    }
    const QString table = quotedTable();
    // Insert and update bind every column in definition order; update binds the row id last,
    // delete binds only the row id, and m_sqlRow reads one row back with the row id as column 0.
    m_sqlInsert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols, marks.join(QLatin1Char(',')));
    m_sqlUpdate = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?").arg(table, sets.join(QLatin1Char(',')));
    m_sqlDelete = QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(table);
    m_sqlRow = QStringLiteral("SELECT _rowid_, %1 FROM %2 WHERE _rowid_=?").arg(cols, table);
}

void TableCursor::releaseStatements(bool keep)
{
    m_qInsert = m_qUpdate = nullptr;
    // With keep false the statements are simply destroyed, because they were prepared for a
    // definition that has since changed.
    if (keep && m_shared)
        m_shared->KeepStatements(m_statements, m_schemaGen);
    m_statements.clear();
}

void TableCursor::checkActive() const
{
    if (m_state == CursorState::Inactive)
        closedError();
}

void TableCursor::checkSchema()
{
    // Another cursor or writer may have changed the table's definition. The cursor carries on only
    // if every field keeps its name and layout; it then takes the new definition and prepares its
    // statements afresh.
    if (m_shared->SchemaGeneration == m_schemaGen)
        return;
    std::shared_ptr<const TableDef> now = m_db->TableSchema(m_tableName);
    bool same = now->Fields.size() == m_def->Fields.size();
    for (int i = 0; same && i < now->Fields.size(); ++i)
        same = now->Fields[i].Name == m_def->Fields[i].Name && now->Fields[i].SameLayout(m_def->Fields[i]);
    if (!same)
        throw EDatabaseError(QStringLiteral("The definition of table %1 changed while it was open; close and open it again")
                                 .arg(m_tableName));
    m_def = now;
    releaseStatements(false); // prepared for the old definition
    m_schemaGen = m_shared->SchemaGeneration;
}

QSqlQuery& TableCursor::statement(const QString& sql)
{
    checkSchema();
    // A statement this cursor already holds is found by its SQL text; failing that, a shared one
    // given back by another cursor is reused, and only then is a new one prepared on the database
    // connection.
    for (auto& s : m_statements)
        if (s.first == sql)
            return *s.second;
    std::unique_ptr<QSqlQuery> q = m_shared->TakeStatement(sql);
    if (!q) {
        q = std::make_unique<QSqlQuery>(m_db->Connection());
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            m_db->Fail(*q, sql);
    }
    m_statements.emplace_back(sql, std::move(q));
    return *m_statements.back().second;
}

QString TableCursor::columns() const
{
    QStringList cols;
    for (const FieldDef& f : m_def->Fields)
        cols << quote(f.Name);
    return cols.join(QStringLiteral(", "));
}

QString TableCursor::quotedTable() const
{
    return quote(m_def ? m_def->Name : m_tableName);
}

QSqlQuery& TableCursor::run(const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = statement(sql);
    // Parameters are bound by position, so params must follow the order of the ? marks in sql.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec())
        m_db->Fail(q, sql);
    return q;
}

void TableCursor::invalidateOrder()
{
    ++m_config;
}

// ---- notifications ---------------------------------------------------------------------

void TableCursor::AddObserver(CursorObserver* observer)
{
    // An observer is added only once, however often it registers.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void TableCursor::RemoveObserver(CursorObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void TableCursor::notify(CursorEvent e, int field)
{
    if (m_observers.empty())
        return;
    // Iterating over a copy lets an observer add or remove observers during its callback; an
    // observer that an earlier one removed in the same round is skipped by the membership test.
    const std::vector<CursorObserver*> observers = m_observers;
    for (CursorObserver* o : observers)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            o->CursorChanged(*this, e, field);
}

void TableCursor::scrolled()
{
    notify(CursorEvent::Scrolled);
    // Observers hear of the scroll before the AfterScroll handler runs.
    if (AfterScroll)
        AfterScroll(*this);
}

// ---- fields ------------------------------------------------------------------------------------

TableField& TableCursor::Fields(int index)
{
    checkActive();
    if (index < 0 || index >= int(m_fields.size()))
        throw EDatabaseError(QStringLiteral("Field index out of range"));
    return *m_fields[size_t(index)];
}

TableField* TableCursor::FindField(QAnyStringView name)
{
    checkActive();
    // The probe walks from the name's hash slot until it reaches an empty slot, which always
    // exists because the table is at most half full; a name that hashes alike but differs is
    // passed over by sameName.
    const size_t mask = m_nameSlots.size() - 1;
    for (size_t s = nameHash(name) & mask; m_nameSlots[s] != 0; s = (s + 1) & mask) {
        const int i = m_nameSlots[s] - 1;
        if (sameName(name, m_def->Fields[i].Name))
            return m_fields[size_t(i)].get();
    }
    return nullptr;
}

TableField& TableCursor::FieldByName(QAnyStringView name)
{
    if (TableField* f = FindField(name))
        return *f;
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name.toString()));
}

QStringList TableCursor::FieldNames() const
{
    QStringList out;
    // The names come from the cached definition, which Close keeps, so only a cursor whose
    // definition was never loaded or was dropped gives an empty list.
    if (m_def)
        for (const FieldDef& f : m_def->Fields)
            out << f.Name;
    return out;
}

const QVariant& TableCursor::fieldValue(int index) const
{
    checkActive();
    return m_buf[size_t(index)];
}

void TableCursor::setField(int index, QVariant v)
{
    checkActive();
    if (m_state != CursorState::Edit && m_state != CursorState::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // A value written again as it stands changes nothing: the row counts as
    // changed only once a value in it differs, so a row nobody changed is
    // not saved (and stamped) again.
    QVariant& field = m_buf[size_t(index)];
    // Nullness is compared apart from the values, so putting a null where a value was, or a value
    // where a null was, always marks the row changed.
    if (field.isNull() != v.isNull() || field != v)
        m_modified = true;
    field = std::move(v);
    notify(CursorEvent::FieldChanged, index);
}

// ---- master and detail --------------------------------------------------------------------------------

void TableCursor::SetMasterSource(TableCursor* master, const QString& masterFields)
{
    if (m_master && m_link)
        m_master->RemoveObserver(m_link.get());
    m_link.reset();
    m_master = master;
    // The link is a ';'-separated list of master field names. Blanks around names are trimmed and
    // empty entries dropped, so "A; B;" gives A and B, matched in turn to this cursor's leading
    // order fields.
    m_masterFields = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& f : m_masterFields)
        f = f.trimmed();
    m_linkApplied = false;
    if (m_master) {
        // A fresh link observer is made each time, after the old one has left the earlier master.
        m_link = std::make_unique<MasterLink>(*this);
        m_master->AddObserver(m_link.get());
    }
    if (!Active())
        return;
    if (m_master) {
        applyMasterRange(true);
    } else {
        // Without a master, the range the link had set is dropped and the rows are shown again
        // from the first.
        CheckBrowseMode();
        m_ranged = m_rangeNone = false;
        invalidateOrder();
        notify(CursorEvent::RowsChanged);
        First();
    }
}

void TableCursor::applyMasterRange(bool force)
{
    if (!Active() || !m_master)
        return;
    // Link field i is matched to the i-th order field, so the order needs at least as many fields
    // as the link names.
    if (m_masterFields.size() > int(m_order.size()))
        throw EDatabaseError(QStringLiteral("The order of table %1 has fewer fields than the master link %2")
                                 .arg(m_tableName, m_masterFields.join(QLatin1Char(';'))));
    // When there is no master row to match (the master is closed, has no row, or is inserting a
    // row not yet saved), the detail gets the empty range marked by m_rangeNone.
    const bool none = !m_master->Active() || !m_master->m_hasRow || m_master->m_state == CursorState::Insert;
    QVariantList values;
    if (!none) {
        for (int i = 0; i < m_masterFields.size(); ++i) {
            const TableField& mf = m_master->FieldByName(m_masterFields[i]);
            const FieldDef& to = m_def->Fields[m_order[size_t(i)].Field];
            // Each master value is converted to the detail field's type and then to its SQL form,
            // so it is compared with the order field as stored.
            values << FieldValue::ToSql(to.Type, FieldValue::Convert(mf.Def(), mf.Value(), to));
        }
    }
    // Unless forced, nothing is redone while the master stays on values already applied, so moving
    // the master between rows with the same key keeps the detail's position.
    if (!force && m_linkApplied && none == m_rangeNone && values == m_linkValues)
        return;
    CheckBrowseMode();
    m_linkValues = values;
    m_linkApplied = true;
    m_rangeNone = none;
    m_ranged = !none;
    m_rangeEquality = true;
    // Start and end are both the link values, giving an equality range over the leading order
    // fields; First then moves to the first matching row.
    m_rangeStart = m_rangeEnd = values;
    invalidateOrder();
    notify(CursorEvent::RowsChanged);
    First();
}
