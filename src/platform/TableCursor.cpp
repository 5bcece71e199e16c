#include "TableCursor.h"

#include "SchemaEngine.h"
#include "TableRows.h"

#include <QSqlQuery>
#include <algorithm>
#include <type_traits>

namespace {

const QString kRowId = QStringLiteral("_rowid_");

QString quote(const QString& n)
{
    return SchemaEngine::QuoteName(n);
}

[[noreturn]] void closedError()
{
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// ---- field names without regard to case ----

inline char16_t fold(char16_t c)
{
    if (c < 128)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar(c).toCaseFolded().unicode();
}

size_t nameHash(QAnyStringView name)
{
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
                if (std::is_same_v<V, QUtf8StringView> && u >= 128)
                    return QAnyStringView::compare(a, b, Qt::CaseInsensitive) == 0;
                c = u;
            }
            if (c != p[i].unicode() && fold(c) != fold(p[i].unicode()))
                return false;
        }
        return true;
    });
}

struct Sql {
    QStringList conds;
    QVariantList params;
    QString where() const { return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")); }
};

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
    m_cursor->setField(m_index, QVariant());
}

// ---- master link ----------------------------------------------------------------------

class TableCursor::MasterLink : public CursorObserver {
public:
    explicit MasterLink(TableCursor& detail) : m_detail(detail) {}
    void CursorChanged(TableCursor&, CursorEvent e, int) override
    {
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
    if (m_master && m_link)
        m_master->RemoveObserver(m_link.get());
    notify(CursorEvent::Destroyed);
}

void TableCursor::SetDatabaseName(const QString& name)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_databaseName = name;
    m_dbFixed = false;
    m_db = nullptr;
    m_def.reset();
}

void TableCursor::SetDatabase(Database* database)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_db = database;
    m_dbFixed = database != nullptr;
    m_def.reset();
}

Database& TableCursor::GetDatabase()
{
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
    if (d.Name.isEmpty())
        d.Name = m_tableName;
    SchemaEngine::CreateTable(GetDatabase(), d);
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
    m_def = db.TableSchema(m_tableName);
    m_shared = db.Shared(m_tableName);
    m_schemaGen = m_shared->SchemaGeneration;
    buildFields();

    // The order: an index chosen while closed, else the primary index.
    std::vector<OrderField> order;
    try {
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

    ++m_shared->OpenCursors;
    m_state = CursorState::Browse;
    m_modified = false;
    m_rows->Clear();
    m_ranged = m_rangeNone = false;
    m_linkApplied = false;
    clearRow();
    notify(CursorEvent::Opened);
    if (m_master)
        applyMasterRange(true);
    else
        First();
}

void TableCursor::Close()
{
    if (!Active())
        return;
    if (m_state == CursorState::Edit || m_state == CursorState::Insert)
        Cancel();
    releaseStatements();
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
    size_t slotCount = 8;
    while (slotCount < size_t(n) * 2)
        slotCount *= 2;
    m_nameSlots.assign(slotCount, 0);
    for (int i = 0; i < n; ++i) {
        size_t s = nameHash(m_def->Fields[i].Name) & (slotCount - 1);
        while (m_nameSlots[s] != 0)
            s = (s + 1) & (slotCount - 1);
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
    m_sqlInsert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols, marks.join(QLatin1Char(',')));
    m_sqlUpdate = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?").arg(table, sets.join(QLatin1Char(',')));
    m_sqlDelete = QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(table);
    m_sqlRow = QStringLiteral("SELECT _rowid_, %1 FROM %2 WHERE _rowid_=?").arg(cols, table);
}

void TableCursor::releaseStatements()
{
    m_qInsert = m_qUpdate = nullptr;
    m_statements.clear();
}

void TableCursor::checkActive() const
{
    if (m_state == CursorState::Inactive)
        closedError();
}

void TableCursor::checkSchema()
{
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
    m_schemaGen = m_shared->SchemaGeneration;
    releaseStatements();
}

QSqlQuery& TableCursor::statement(const QString& sql)
{
    checkSchema();
    for (auto& s : m_statements)
        if (s.first == sql)
            return *s.second;
    auto q = std::make_unique<QSqlQuery>(m_db->Connection());
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        m_db->Fail(*q, sql);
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

// ---- SQL pieces ------------------------------------------------------------------------------

QString TableCursor::orderSql(bool reverse) const
{
    QStringList parts;
    for (const OrderField& o : m_order) {
        QString s = quote(m_def->Fields[o.Field].Name);
        if (o.NoCase)
            s += QStringLiteral(" COLLATE NOCASE");
        if (o.Desc != reverse)
            s += QStringLiteral(" DESC");
        parts << s;
    }
    parts << (reverse ? QStringLiteral("_rowid_ DESC") : kRowId);
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// Equality of the first values.size() order fields; a blank value matches blank fields.
static void addEquality(Sql& sql, const QStringList& names, const std::vector<bool>& nocase, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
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

// ---- rows ------------------------------------------------------------------------------------

std::vector<QVariant> TableCursor::readRow(QSqlQuery& q, int first) const
{
    const int n = int(m_def->Fields.size());
    std::vector<QVariant> row(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        row[size_t(i)] = FieldValue::FromSql(m_def->Fields[i].Type, q.value(first + i));
    return row;
}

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
    m_buf.assign(m_fields.size(), QVariant());
    m_key.clear();
}

void TableCursor::setRow(CursorRow&& row)
{
    m_hasRow = true;
    m_rowId = row.Id;
    m_buf = std::move(row.Values);
    m_key = std::move(row.Key);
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
    return m_keyConfig == m_config ? m_key : keyOf(m_buf);
}

bool TableCursor::anchor(CursorRow& out)
{
    if (!m_hasRow)
        return false;
    if (m_bufGen == m_shared->DataGeneration && m_keyConfig == m_config) {
        // As stored: a row being edited keeps its stored values until it is posted.
        out = CursorRow{m_rowId, m_state == CursorState::Edit ? m_saved : m_buf, m_key};
        return true;
    }
    // Written since it was read, or the order changed: the row as stored now.
    Sql w;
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
    clearRow();
    return false;
}

void TableCursor::rangeSql(QStringList& conds, QVariantList& params) const
{
    if (m_rangeNone) {
        conds << QStringLiteral("0");
        return;
    }
    if (!m_ranged)
        return;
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
    if (!m_rangeStart.isEmpty()) {
        conds << keyCompare(int(m_rangeStart.size()), ">=");
        params << m_rangeStart;
    }
    if (!m_rangeEnd.isEmpty()) {
        conds << keyCompare(int(m_rangeEnd.size()), "<=");
        params << m_rangeEnd;
    }
}

QSqlQuery& TableCursor::run(const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = statement(sql);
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
    const std::vector<CursorObserver*> observers = m_observers;
    for (CursorObserver* o : observers)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            o->CursorChanged(*this, e, field);
}

void TableCursor::scrolled()
{
    notify(CursorEvent::Scrolled);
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
    m_buf[size_t(index)] = std::move(v);
    m_modified = true;
    notify(CursorEvent::FieldChanged, index);
}

// ---- editing ------------------------------------------------------------------------------------

void TableCursor::Edit()
{
    checkActive();
    if (m_state == CursorState::Edit || m_state == CursorState::Insert)
        return;
    if (!m_hasRow) {
        Insert();
        return;
    }
    if (m_bufGen != m_shared->DataGeneration) {
        // Another write may have changed the row since it was read.
        QSqlQuery& q = statement(m_sqlRow);
        q.bindValue(0, m_rowId);
        if (!q.exec())
            m_db->Fail(q, m_sqlRow);
        if (!positionOn(q))
            throw EDBEngineError(DbeRecordDeleted, QStringLiteral("Record/Key deleted."));
        notify(CursorEvent::Scrolled);
    }
    m_saved = m_buf;
    m_state = CursorState::Edit;
    m_modified = false;
    notify(CursorEvent::StateChanged);
}

void TableCursor::Insert()
{
    beginRow(false);
}

void TableCursor::Append()
{
    beginRow(true);
}

void TableCursor::beginRow(bool append)
{
    checkActive();
    CheckBrowseMode();
    m_return = Spot{m_hasRow, m_rowId, m_buf, m_hasRow ? currentKey() : QVariantList(), m_bof, m_eof};
    clearRow();
    m_appending = append;
    m_state = CursorState::Insert;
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
    m_modified = false;
    m_bof = m_eof = false;
    notify(CursorEvent::StateChanged);
    if (AfterInsert)
        AfterInsert(*this);
    scrolled();
}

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

void TableCursor::checkUniqueBlanks()
{
    for (const std::vector<int>& ix : m_uniqueIndexes) {
        const size_t n = ix.size() - 1;
        const bool nocase = ix.back() != 0;
        bool blank = false;
        for (size_t i = 0; i < n; ++i)
            blank = blank || m_buf[size_t(ix[i])].isNull();
        if (!blank)
            continue; // SQLite's unique index judges keys without blanks itself
        // Blank keys equal each other, as the old engine held them.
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
        if (taken)
            throw EDBEngineError(DbeKeyViolation, QStringLiteral("Key violation."));
    }
}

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
    const quint64 before = m_shared->DataGeneration;
    const bool editing = m_state == CursorState::Edit;
    if (m_state == CursorState::Insert) {
        if (!m_qInsert)
            m_qInsert = &statement(m_sqlInsert);
        QSqlQuery& q = *m_qInsert;
        for (int i = 0; i < n; ++i)
            q.bindValue(i, FieldValue::ToSql(m_def->Fields[i].Type, m_buf[size_t(i)]));
        if (!q.exec())
            m_db->Fail(q, m_sqlInsert);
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
            m_db->Fail(q, m_sqlUpdate);
    }
    ++m_shared->DataGeneration;
    m_hasRow = true;
    m_rowId = id;
    m_bufGen = m_shared->DataGeneration;
    m_key = keyOf(m_buf);
    m_keyConfig = m_config;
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
    if (inserting)
        scrolled();
}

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
    if (m_state == CursorState::Insert) {
        Cancel();
        return;
    }
    if (!m_hasRow)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (m_state == CursorState::Edit) {
        m_buf = m_saved;
        m_state = CursorState::Browse;
        m_modified = false;
        notify(CursorEvent::StateChanged);
    }
    if (BeforeDelete)
        BeforeDelete(*this);
    const qint64 id = m_rowId;
    const QVariantList key = currentKey();
    QSqlQuery& q = statement(m_sqlDelete);
    q.bindValue(0, id);
    if (!q.exec())
        m_db->Fail(q, m_sqlDelete);
    const quint64 before = m_shared->DataGeneration++;
    m_rows->Deleted(id, before);
    // The next row becomes current, or the one before when it was the last.
    CursorRow next;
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
    if (!anchor(from)) {
        m_bof = m_eof = true;
        return 0;
    }
    CursorRow to;
    const int moved = m_rows->Step(from, distance, to);
    if (moved != 0) {
        setRow(std::move(to));
        m_bof = m_eof = false;
    }
    if (distance > 0 && moved < distance)
        m_eof = true;
    if (distance < 0 && moved > distance)
        m_bof = true;
    if (moved != 0)
        scrolled();
    return moved;
}

int TableCursor::RecordCount()
{
    checkActive();
    return m_rows->Count();
}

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
    if (field < 0 || field >= int(m_fields.size()))
        return QVariant();
    const CursorRow* row = m_rows->At(position);
    return row ? row->Values[size_t(field)] : QVariant();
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

// ---- order, search, range -------------------------------------------------------------------------

void TableCursor::setOrder(std::vector<OrderField> order)
{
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
    if (!m_def) {
        m_indexName = name;
        m_indexFieldNames.clear();
        return;
    }
    std::vector<OrderField> order;
    const IndexDef* ix = m_def->FindIndex(name);
    if (!ix && !name.isEmpty())
        throw EDatabaseError(QStringLiteral("Index not found: %1").arg(name));
    if (ix) {
        const bool nocase = ix->Options.testFlag(IndexOption::CaseInsensitive);
        const bool desc = ix->Options.testFlag(IndexOption::Descending);
        for (const QString& f : ix->Fields)
            order.push_back(OrderField{m_def->FieldIndex(f), nocase, desc});
    }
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
    const FieldDef& f = m_def->Fields[m_order[size_t(orderIndex)].Field];
    return FieldValue::ToSql(f.Type, FieldValue::FromVariant(f, v));
}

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
    if (!m_hasRow)
        First();
}

// ---- master and detail --------------------------------------------------------------------------------

void TableCursor::SetMasterSource(TableCursor* master, const QString& masterFields)
{
    if (m_master && m_link)
        m_master->RemoveObserver(m_link.get());
    m_link.reset();
    m_master = master;
    m_masterFields = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& f : m_masterFields)
        f = f.trimmed();
    m_linkApplied = false;
    if (m_master) {
        m_link = std::make_unique<MasterLink>(*this);
        m_master->AddObserver(m_link.get());
    }
    if (!Active())
        return;
    if (m_master) {
        applyMasterRange(true);
    } else {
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
    if (m_masterFields.size() > int(m_order.size()))
        throw EDatabaseError(QStringLiteral("The order of table %1 has fewer fields than the master link %2")
                                 .arg(m_tableName, m_masterFields.join(QLatin1Char(';'))));
    const bool none = !m_master->Active() || !m_master->m_hasRow || m_master->m_state == CursorState::Insert;
    QVariantList values;
    if (!none) {
        for (int i = 0; i < m_masterFields.size(); ++i) {
            const TableField& mf = m_master->FieldByName(m_masterFields[i]);
            const FieldDef& to = m_def->Fields[m_order[size_t(i)].Field];
            values << FieldValue::ToSql(to.Type, FieldValue::Convert(mf.Def(), mf.Value(), to));
        }
    }
    if (!force && m_linkApplied && none == m_rangeNone && values == m_linkValues)
        return;
    CheckBrowseMode();
    m_linkValues = values;
    m_linkApplied = true;
    m_rangeNone = none;
    m_ranged = !none;
    m_rangeEquality = true;
    m_rangeStart = m_rangeEnd = values;
    invalidateOrder();
    notify(CursorEvent::RowsChanged);
    First();
}

// ---- bookmarks -----------------------------------------------------------------------------------------

TableBookmark TableCursor::GetBookmark() const
{
    return TableBookmark{m_rowId, m_hasRow && m_state != CursorState::Insert};
}

void TableCursor::GotoBookmark(const TableBookmark& bookmark)
{
    checkActive();
    CheckBrowseMode();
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
    QSqlQuery& q = statement(QStringLiteral("SELECT 1 FROM ") + quotedTable() + QStringLiteral(" WHERE _rowid_=?"));
    q.bindValue(0, bookmark.RowId);
    if (!q.exec())
        m_db->Fail(q, q.lastQuery());
    const bool found = q.next();
    q.finish();
    return found;
}
