#include "SchemaEngine.h"

#include "FieldValue.h"

#include <QSet>
#include <QSqlRecord>

namespace {

// Prefixes the table name to the message; being [[noreturn]] lets Validate use it as a plain
// throw.
[[noreturn]] void badDefinition(const TableDef& def, const QString& what)
{
    throw EDBEngineError(DbeBadDefinition, QStringLiteral("Table %1: %2").arg(def.Name, what));
}

// The second word of every declared type; fieldFromColumn matches it to recover the field type, so
// changing a word makes existing columns fall back to the affinity guess.
const char* kindWord(FieldType t)
{
    switch (t) {
    case FieldType::Alpha: return "ALPHA";
    case FieldType::Number: return "NUMBER";
    case FieldType::Money: return "MONEY";
    case FieldType::Date: return "DATE";
    case FieldType::Short: return "SHORT";
    case FieldType::Memo: return "MEMO";
    case FieldType::Blob: return "BINARY";
    case FieldType::FmtMemo: return "FMTMEMO";
    case FieldType::Ole: return "OLE";
    case FieldType::Graphic: return "GRAPHIC";
    case FieldType::Long: return "LONG";
    case FieldType::Time: return "TIME";
    case FieldType::Timestamp: return "TIMESTAMP";
    case FieldType::Logical: return "LOGICAL";
    case FieldType::AutoInc: return "AUTOINC";
    }
    // Reached only for a value outside the listed cases.
    return "";
}

// A column as declared by this engine, or a foreign one by its affinity.
FieldDef fieldFromColumn(const QString& name, const QString& declared, bool pk)
{
    FieldDef f;
    f.Name = name;
    const QString d = declared.trimmed().toUpper();
    if (pk && d == QLatin1String("INTEGER")) {
        f.Type = FieldType::AutoInc;
        return f;
    }
    // "TEXT ALPHA(24)" splits into affinity "TEXT" and kind "ALPHA(24)", then into size 24 and
    // kind "ALPHA"; "REAL MONEY" gives kind "MONEY" and size 0.
    const QString affinity = d.section(QLatin1Char(' '), 0, 0);
    QString kind = d.section(QLatin1Char(' '), 1);
    int size = 0;
    const qsizetype open = kind.indexOf(QLatin1Char('('));
    if (open >= 0) {
        size = kind.mid(open + 1).section(QLatin1Char(')'), 0, 0).trimmed().toInt();
        kind = kind.left(open).trimmed();
    }
    // AutoInc is skipped because it is recognised only through the primary-key case above; only
    // Alpha keeps the parsed size.
    for (int code = int(FieldType::Alpha); code <= int(FieldType::AutoInc); ++code)
        if (kind == QLatin1String(kindWord(FieldType(code))) && FieldType(code) != FieldType::AutoInc) {
            f.Type = FieldType(code);
            f.Size = f.Type == FieldType::Alpha ? size : 0;
            return f;
        }
    // A column this engine did not declare.
    if (affinity.contains(QLatin1String("INT")))
        f.Type = FieldType::Long;
    else if (affinity.contains(QLatin1String("REAL")) || affinity.contains(QLatin1String("FLOA")) ||
             affinity.contains(QLatin1String("DOUB")))
        f.Type = FieldType::Number;
    else if (affinity.contains(QLatin1String("BLOB")))
        f.Type = FieldType::Blob;
    else
        f.Type = FieldType::Memo;
    return f;
}

QSqlQuery run(Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.Exec(sql, params);
}

// Matches without regard to case and answers the stored spelling, or an empty string when no table
// matches.
QString exactTableName(Database& db, const QString& table)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                      {table});
    return q.next() ? q.value(0).toString() : QString();
}

// The physical indexes of a table that this engine made, in creation order.
QStringList physicalIndexes(Database& db, const QString& table)
{
    QStringList out;
    // The "T@" prefix keeps only indexes this engine named; SQLite's automatic indexes and foreign
    // ones are skipped.
    const QString prefix = table + QLatin1Char('@');
    QSqlQuery q = run(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE "
                                         "ORDER BY rowid"),
                      {table});
    while (q.next()) {
        const QString n = q.value(0).toString();
        if (n.startsWith(prefix, Qt::CaseInsensitive))
            out << n;
    }
    return out;
}

// Takes the physical name separately so rebuild can create the new layout under a temporary name.
QString createTableSql(const TableDef& def, const QString& physical)
{
    QStringList cols;
    for (const FieldDef& f : def.Fields)
        cols << SchemaEngine::QuoteName(f.Name) + QLatin1Char(' ') + SchemaEngine::DeclaredType(f);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(SchemaEngine::QuoteName(physical), cols.join(QStringLiteral(", ")));
}

// The index's fields in the table's spelling.
IndexDef resolved(const TableDef& def, const IndexDef& ix)
{
    // A primary index is always made unique; names are rewritten to the table's spelling so
    // sameIndex agrees with ReadTable's output. Validate must have run first, since FieldIndex
    // returning -1 would index out of range.
    IndexDef r = ix;
    if (r.IsPrimary())
        r.Options |= IndexOption::Unique;
    for (QString& f : r.Fields)
        f = def.Fields[def.FieldIndex(f)].Name;
    return r;
}

// Options apply to every column. For example, a case-insensitive index "ByName" of table T on Name
// gives CREATE INDEX "T@ByName" ON "T" ("Name" COLLATE NOCASE).
void createIndex(Database& db, const TableDef& def, const IndexDef& ix)
{
    QStringList cols;
    for (const QString& f : ix.Fields) {
        QString c = SchemaEngine::QuoteName(f);
        if (ix.Options.testFlag(IndexOption::CaseInsensitive))
            c += QStringLiteral(" COLLATE NOCASE");
        if (ix.Options.testFlag(IndexOption::Descending))
            c += QStringLiteral(" DESC");
        cols << c;
    }
    try {
        run(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(ix.IsUnique() ? QStringLiteral("UNIQUE ") : QString(),
                         SchemaEngine::QuoteName(SchemaEngine::IndexName(def.Name, ix.Name)),
                         SchemaEngine::QuoteName(def.Name), cols.join(QStringLiteral(", "))));
    } catch (const EDBEngineError& e) {
        // Only a key violation is reworded, to name the index ("primary" for the unnamed one);
        // every other error is rethrown unchanged.
        if (e.ErrorCode() == DbeKeyViolation)
            throw EDBEngineError(DbeKeyViolation,
                                 QStringLiteral("Key violation. Table %1 holds rows with equal keys of index \"%2\"")
                                     .arg(def.Name, ix.Name.isEmpty() ? QStringLiteral("primary") : ix.Name));
        throw;
    }
}

// Compared exactly: names by case, fields in order, options bit for bit.
bool sameIndex(const IndexDef& a, const IndexDef& b)
{
    return a.Name == b.Name && a.Fields == b.Fields && a.Options == b.Options;
}

void checkNotBusy(Database& db, const QString& table)
{
    if (db.Shared(table)->OpenCursors > 0)
        throw EDBEngineError(DbeTableBusy,
                             QStringLiteral("Table is busy: %1 is open and cannot be restructured").arg(table));
}

// sqlite_sequence exists only once some AUTOINCREMENT table has been created, so its presence is
// checked before it is queried; the result is 0 when it is absent or has no row for the table.
qint64 autoIncSequence(Database& db, const QString& table)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='sqlite_sequence'"));
    if (!q.next())
        return 0;
    q = run(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=? COLLATE NOCASE"), {table});
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Copies every row of `cur` into the new table `tmp`, converting where the layout changed.
void copyRows(Database& db, const TableDef& cur, const TableDef& def, const QVector<int>& source, const QString& tmp)
{
    // Conversion is needed when a continued field changes type or an Alpha narrows: Alpha 24→30
    // copies directly, while 24→10 goes row by row.
    const int autoInc = def.AutoIncField();
    bool converting = false;
    for (int i = 0; i < def.Fields.size(); ++i)
        if (source[i] >= 0 && !(cur.Fields[source[i]].Type == def.Fields[i].Type &&
                                (def.Fields[i].Type != FieldType::Alpha || def.Fields[i].Size >= cur.Fields[source[i]].Size)))
            converting = true;

    // Target columns: every field; the row id too unless an AutoInc field is the row id.
    QStringList targets, sources;
    // The row id is copied explicitly so rows keep their ids; an AutoInc field is the row id and
    // is copied as an ordinary field instead.
    if (autoInc < 0) {
        targets << QStringLiteral("_rowid_");
        sources << QStringLiteral("_rowid_");
    }
    for (int i = 0; i < def.Fields.size(); ++i) {
        targets << SchemaEngine::QuoteName(def.Fields[i].Name);
        if (source[i] >= 0)
            sources << SchemaEngine::QuoteName(cur.Fields[source[i]].Name);
        else if (i == autoInc)
            sources << QStringLiteral("_rowid_"); // a new AutoInc field numbers the rows as they were stored
        else
            sources << QStringLiteral("NULL");
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) ").arg(SchemaEngine::QuoteName(tmp),
                                                                      targets.join(QStringLiteral(", ")));
    const QString select = QStringLiteral("SELECT %1 FROM %2").arg(sources.join(QStringLiteral(", ")),
                                                                  SchemaEngine::QuoteName(cur.Name));
    // No conversion needed, so one INSERT … SELECT copies everything inside SQLite.
    if (!converting) {
        run(db, insert + select);
        return;
    }

    QSqlQuery in(db.Connection());
    QStringList marks;
    for (int i = 0; i < targets.size(); ++i)
        marks << QStringLiteral("?");
    // One placeholder per target column, the row id included when it is copied.
    if (!in.prepare(insert + QStringLiteral("VALUES (%1)").arg(marks.join(QLatin1Char(',')))))
        db.Fail(in, insert);
    QSqlQuery rows = run(db, select);
    // Offset of the field values in the SELECT, past the leading row id column.
    const int first = autoInc < 0 ? 1 : 0;
    while (rows.next()) {
        if (autoInc < 0)
            in.bindValue(0, rows.value(0));
        for (int i = 0; i < def.Fields.size(); ++i) {
            const QVariant raw = rows.value(first + i);
            // New fields take the value selected for them (NULL or the row id) unchanged.
            if (source[i] < 0) {
                in.bindValue(first + i, raw);
                continue;
            }
            const FieldDef& from = cur.Fields[source[i]];
            const FieldDef& to = def.Fields[i];
            const QVariant v = FieldValue::FromSql(from.Type, raw);
            // A value that cannot convert aborts the copy with DbeConversion, naming the value,
            // the field and the target type; the exception leaves CheckTable before its Commit.
            try {
                in.bindValue(first + i, FieldValue::ToSql(to.Type, FieldValue::Convert(from, v, to)));
            } catch (const Exception& e) {
                throw EDBEngineError(DbeConversion,
                                     QStringLiteral("Table %1: the value \"%2\" of field \"%3\" cannot become %4 %5: %6")
                                         .arg(def.Name, FieldValue::AsString(from, v), from.Name,
                                              FieldTypeName(to.Type), to.Name, e.Message()));
            }
        }
        if (!in.exec())
            db.Fail(in, insert);
    }
}

// Order matters: the sequence is read before DROP TABLE, which removes the table's sqlite_sequence
// row. The copy finishes before the old table is dropped, and the rename gives the new table the
// old name.
void rebuild(Database& db, const TableDef& cur, const TableDef& def, const QVector<int>& source)
{
    const QString tmp = QStringLiteral("__ruv_rebuild_") + def.Name;
    const qint64 seq = autoIncSequence(db, cur.Name);
    for (const QString& ix : physicalIndexes(db, cur.Name))
        run(db, QStringLiteral("DROP INDEX %1").arg(SchemaEngine::QuoteName(ix)));
    // Clears a temporary table left over from an earlier run.
    run(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(SchemaEngine::QuoteName(tmp)));
    run(db, createTableSql(def, tmp));
    copyRows(db, cur, def, source, tmp);
    run(db, QStringLiteral("DROP TABLE %1").arg(SchemaEngine::QuoteName(cur.Name)));
    run(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(SchemaEngine::QuoteName(tmp), SchemaEngine::QuoteName(def.Name)));
    // Raises the counter back so numbers handed out before the rebuild are not reused. For
    // example, seq 57 with copied ids up to 50 stays at 57.
    if (def.AutoIncField() >= 0 && seq > 0)
        run(db, QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq, ?) WHERE name=?"), {seq, def.Name});
}

} // namespace

// Embedded quotes are doubled: a"b becomes "a""b".
QString SchemaEngine::QuoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// "T" and "X" give "T@X"; the primary index's empty name gives "T@".
QString SchemaEngine::IndexName(const QString& table, const QString& index)
{
    return table + QLatin1Char('@') + index;
}

QString SchemaEngine::DeclaredType(const FieldDef& f)
{
    switch (f.Type) {
    case FieldType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Alpha:
        return QStringLiteral("TEXT ALPHA(%1)").arg(f.Size);
    default:
        break;
    }
    // The affinity word comes first, so SQLite's affinity rules see it and fieldFromColumn reads
    // it as the first section.
    const char* affinity = IsTextType(f.Type) || IsDateTimeType(f.Type) ? "TEXT"
                           : IsFloatType(f.Type)                        ? "REAL"
                           : IsBytesType(f.Type)                        ? "BLOB"
                                                                        : "INTEGER";
    return QLatin1String(affinity) + QLatin1Char(' ') + QLatin1String(kindWord(f.Type));
}

void SchemaEngine::Validate(const TableDef& def)
{
    // The reserved prefixes cover SQLite's own tables and the "__ruv_" names that rebuild and
    // column renames use.
    if (def.Name.trimmed().isEmpty())
        throw EDBEngineError(DbeBadDefinition, QStringLiteral("A table definition has no name"));
    if (def.Name.startsWith(QLatin1String("sqlite"), Qt::CaseInsensitive) ||
        def.Name.startsWith(QLatin1String("__ruv_"), Qt::CaseInsensitive))
        badDefinition(def, QStringLiteral("the name is reserved"));
    if (def.Fields.isEmpty())
        badDefinition(def, QStringLiteral("no fields"));
    QSet<QString> names;
    int autoIncs = 0;
    for (const FieldDef& f : def.Fields) {
        if (f.Name.trimmed().isEmpty())
            badDefinition(def, QStringLiteral("a field has no name"));
        // Names are compared in lower case, matching the case-insensitive field and table lookups.
        if (names.contains(f.Name.toLower()))
            badDefinition(def, QStringLiteral("field \"%1\" is defined twice").arg(f.Name));
        names.insert(f.Name.toLower());
        if (!IsFieldTypeCode(int(f.Type)))
            badDefinition(def, QStringLiteral("field \"%1\" has the unknown type %2").arg(f.Name).arg(int(f.Type)));
        if (f.Type == FieldType::Alpha && (f.Size < 1 || f.Size > 255))
            badDefinition(def, QStringLiteral("Alpha field \"%1\" has the size %2 (1 to 255)").arg(f.Name).arg(f.Size));
        if (f.Type == FieldType::AutoInc)
            ++autoIncs;
    }
    if (autoIncs > 1)
        badDefinition(def, QStringLiteral("more than one AutoInc field"));
    QSet<QString> indexNames;
    for (int i = 0; i < def.Indexes.size(); ++i) {
        const IndexDef& ix = def.Indexes[i];
        // A primary index may only be first, the position where ReadTable puts it.
        if (ix.IsPrimary() && i > 0)
            badDefinition(def, QStringLiteral("more than one primary index"));
        if (!ix.IsPrimary() && ix.Name.trimmed().isEmpty())
            badDefinition(def, QStringLiteral("a secondary index has no name"));
        if (indexNames.contains(ix.Name.toLower()))
            badDefinition(def, QStringLiteral("index \"%1\" is defined twice").arg(ix.Name));
        indexNames.insert(ix.Name.toLower());
        if (ix.Fields.isEmpty())
            badDefinition(def, QStringLiteral("index \"%1\" has no fields").arg(ix.Name));
        for (const QString& f : ix.Fields)
            if (def.FieldIndex(f) < 0)
                badDefinition(def, QStringLiteral("index \"%1\" names the missing field \"%2\"").arg(ix.Name, f));
    }
}

// Reads table_info (1 name, 2 type, 5 pk), index_list (1 name, 2 unique) and index_xinfo (2
// column, 3 desc, 4 collation, 5 key) by column position.
TableDef SchemaEngine::ReadTable(Database& db, const QString& table)
{
    const QString name = exactTableName(db, table);
    if (name.isEmpty())
        throw EDBEngineError(DbeNoSuchTable, QStringLiteral("Table does not exist: %1").arg(table));
    TableDef def;
    def.Name = name;
    QSqlQuery q = run(db, QStringLiteral("PRAGMA table_info(%1)").arg(QuoteName(name)));
    while (q.next())
        def.Fields << fieldFromColumn(q.value(1).toString(), q.value(2).toString(), q.value(5).toInt() == 1);

    QHash<QString, bool> unique;
    q = run(db, QStringLiteral("PRAGMA index_list(%1)").arg(QuoteName(name)));
    while (q.next())
        unique.insert(q.value(1).toString(), q.value(2).toInt() != 0);
    const qsizetype prefix = name.size() + 1;
    for (const QString& physical : physicalIndexes(db, name)) {
        IndexDef ix;
        ix.Name = physical.mid(prefix);
        // An option is set only when every key column has it, mirroring createIndex, which applies
        // options to all columns.
        bool nocase = true, desc = true;
        QSqlQuery c = run(db, QStringLiteral("PRAGMA index_xinfo(%1)").arg(QuoteName(physical)));
        while (c.next()) {
            if (c.value(5).toInt() == 0)
                continue; // the row id that ends every index entry
            ix.Fields << c.value(2).toString();
            desc = desc && c.value(3).toInt() != 0;
            nocase = nocase && c.value(4).toString().compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0;
        }
        // "T@" leaves an empty name, which marks the primary index; prepending keeps it first, as
        // Validate requires.
        if (ix.Name.isEmpty())
            ix.Options |= IndexOption::Primary;
        if (unique.value(physical))
            ix.Options |= IndexOption::Unique;
        if (nocase)
            ix.Options |= IndexOption::CaseInsensitive;
        if (desc)
            ix.Options |= IndexOption::Descending;
        if (ix.IsPrimary())
            def.Indexes.prepend(ix);
        else
            def.Indexes << ix;
    }
    return def;
}

void SchemaEngine::CreateTable(Database& db, const TableDef& def)
{
    Validate(def);
    // Validation and the existence check come before the Transaction opens; SchemaChanged is
    // called only after the commit.
    if (db.TableExists(def.Name))
        throw EDBEngineError(DbeTableExists, QStringLiteral("Table already exists: %1").arg(def.Name));
    Transaction tr(db);
    run(db, createTableSql(def, def.Name));
    for (const IndexDef& ix : def.Indexes)
        createIndex(db, def, resolved(def, ix));
    tr.Commit();
    db.SchemaChanged(def.Name);
}

void SchemaEngine::CheckTable(Database& db, const TableDef& def)
{
    Validate(def);
    Transaction tr(db);

    // The table itself: create it, or rename the old one.
    if (!db.TableExists(def.Name)) {
        // Neither the table nor its old name exists, so it is created as CreateTable would create
        // it.
        if (def.OldName.isEmpty() || !db.TableExists(def.OldName)) {
            run(db, createTableSql(def, def.Name));
            for (const IndexDef& ix : def.Indexes)
                createIndex(db, def, resolved(def, ix));
            tr.Commit();
            db.SchemaChanged(def.Name);
            return;
        }
        const QString old = exactTableName(db, def.OldName);
        checkNotBusy(db, old);
        // The old indexes go because their names carry the old table name. The renamed table then
        // reads back with no indexes, so the defined ones are built below.
        for (const QString& ix : physicalIndexes(db, old))
            run(db, QStringLiteral("DROP INDEX %1").arg(QuoteName(ix)));
        run(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteName(old), QuoteName(def.Name)));
        db.SchemaChanged(old);
    }

    const TableDef cur = ReadTable(db, def.Name);
    TableDef want = def;
    // The check ends with the stored table's name spelling rather than the definition's.
    want.Name = cur.Name; // an existing table keeps the spelling of its name

    // Which existing field each defined field continues.
    QVector<int> source(want.Fields.size(), -1);
    QVector<bool> claimed(cur.Fields.size(), false);
    // Each stored column is claimed once, and each defined field takes at most one. With fields B
    // (old A) and A (old B), the first pass gives B column A and A column B; the name pass then
    // changes nothing.
    auto claim = [&](int i, const QString& name) {
        const int j = cur.FieldIndex(name);
        if (j >= 0 && !claimed[j] && source[i] < 0) {
            source[i] = j;
            claimed[j] = true;
        }
    };
    for (int i = 0; i < want.Fields.size(); ++i)
        if (!want.Fields[i].OldName.isEmpty())
            claim(i, want.Fields[i].OldName); // an explicit rename first, so fields may trade names
    for (int i = 0; i < want.Fields.size(); ++i)
        claim(i, want.Fields[i].Name);

    // In place means every stored column continues at its own position with the same layout, and
    // extra fields are new and not AutoInc. Appending C to (A,B) stays in place; reordering to
    // (B,A) needs a rebuild.
    bool inPlace = cur.Fields.size() <= want.Fields.size();
    bool same = cur.Fields.size() == want.Fields.size();
    QList<int> renames;
    for (int i = 0; inPlace && i < want.Fields.size(); ++i) {
        if (i < cur.Fields.size()) {
            inPlace = source[i] == i && cur.Fields[i].SameLayout(want.Fields[i]);
            if (cur.Fields[i].Name != want.Fields[i].Name)
                renames << i;
        } else {
            inPlace = source[i] < 0 && want.Fields[i].Type != FieldType::AutoInc;
        }
    }
    // A case-only rename counts as a change, because names are compared by case here.
    same = same && inPlace && renames.isEmpty();

    QList<IndexDef> wanted;
    for (const IndexDef& ix : want.Indexes)
        wanted << resolved(want, ix);
    bool indexesSame = wanted.size() == cur.Indexes.size();
    for (int i = 0; indexesSame && i < wanted.size(); ++i)
        indexesSame = sameIndex(wanted[i], cur.Indexes[i]);

    // Nothing differs, so nothing is changed; the open transaction is still committed.
    if (same && indexesSame) {
        tr.Commit();
        return;
    }
    // Open cursors block only a real change, so an unchanged table may be checked while it is
    // open.
    checkNotBusy(db, cur.Name);

    // Renaming A to B directly would collide while B still exists, so the renames pass through
    // "__ruv_0" and "__ruv_1" first.
    if (!same && inPlace) {
        // Renames go through temporary names, so two fields may trade names.
        for (int i : renames)
            run(db, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                        .arg(QuoteName(cur.Name), QuoteName(cur.Fields[i].Name), QuoteName(QStringLiteral("__ruv_%1").arg(i))));
        for (int i : renames)
            run(db, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                        .arg(QuoteName(cur.Name), QuoteName(QStringLiteral("__ruv_%1").arg(i)), QuoteName(want.Fields[i].Name)));
        // Appended fields are new columns at the end; they hold NULL in existing rows.
        for (int i = int(cur.Fields.size()); i < want.Fields.size(); ++i)
            run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(QuoteName(cur.Name), QuoteName(want.Fields[i].Name), DeclaredType(want.Fields[i])));
    }
    // The rebuilt table has no indexes, so all wanted ones are created.
    if (!inPlace) {
        rebuild(db, cur, want, source);
        for (const IndexDef& ix : wanted)
            createIndex(db, want, ix);
    } else if (!indexesSame) {
        // Keep the indexes that are still right, in their places; build the rest.
        int keep = 0;
        while (keep < wanted.size() && keep < cur.Indexes.size() && sameIndex(wanted[keep], cur.Indexes[keep]))
            ++keep;
        for (int i = keep; i < cur.Indexes.size(); ++i)
            run(db, QStringLiteral("DROP INDEX %1").arg(QuoteName(IndexName(cur.Name, cur.Indexes[i].Name))));
        for (int i = keep; i < wanted.size(); ++i)
            createIndex(db, want, wanted[i]);
    }
    tr.Commit();
    // Reported under the stored spelling of the name.
    db.SchemaChanged(cur.Name);
}
