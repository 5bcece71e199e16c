#include "TableCounts.h"

#include "Database.h"
#include "SchemaEngine.h"

#include <QSqlQuery>

namespace {

struct CountNames {
    QString Key;     // the count's row: the table's name in lower case
    QString Insert;  // the triggers that keep it
    QString Delete;
};

CountNames countNames(const QString& table)
{
    const QString key = table.toLower();
    return {key, QStringLiteral("_RowCounts insert ") + key, QStringLiteral("_RowCounts delete ") + key};
}

QString sqlText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The kept count, when there is one and both its triggers are on the table.
bool readKept(Database& db, const QString& table, const CountNames& names, qint64& rows)
{
    QSqlQuery q(db.Connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT n FROM %1 WHERE name = ? AND (SELECT COUNT(*) FROM sqlite_master "
                                  "WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE AND name IN (?, ?)) = 2")
                       .arg(SchemaEngine::QuoteName(TableCounts::StoreName))))
        return false; // no counts kept in this file yet
    q.addBindValue(names.Key);
    q.addBindValue(table);
    q.addBindValue(names.Insert);
    q.addBindValue(names.Delete);
    if (!q.exec() || !q.next())
        return false;
    rows = q.value(0).toLongLong();
    return true;
}

void runCountStep(Database& db, QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        db.Fail(q, sql);
}

// Counts the table's rows and keeps the count from now on, all in one
// transaction: the count and its triggers are made (or made again) together.
qint64 keepCount(Database& db, const QString& table, const CountNames& names)
{
    const QString store = SchemaEngine::QuoteName(TableCounts::StoreName);
    const QString quoted = SchemaEngine::QuoteName(table);
    const QString row = QStringLiteral(" WHERE name = ") + sqlText(names.Key) + QStringLiteral("; END");
    Transaction tr(db);
    QSqlQuery q(db.Connection());
    q.setForwardOnly(true);
    runCountStep(db, q, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY NOT NULL, n INTEGER NOT NULL) "
                                       "WITHOUT ROWID").arg(store));
    for (const QString& trigger : {names.Insert, names.Delete})
        runCountStep(db, q, QStringLiteral("DROP TRIGGER IF EXISTS ") + SchemaEngine::QuoteName(trigger));
    runCountStep(db, q, QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN UPDATE %3 SET n = n + 1")
                                .arg(SchemaEngine::QuoteName(names.Insert), quoted, store) + row);
    runCountStep(db, q, QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN UPDATE %3 SET n = n - 1")
                                .arg(SchemaEngine::QuoteName(names.Delete), quoted, store) + row);
    const QString fill = QStringLiteral("INSERT OR REPLACE INTO %1 (name, n) SELECT ?, COUNT(*) FROM %2").arg(store, quoted);
    if (!q.prepare(fill))
        db.Fail(q, fill);
    q.addBindValue(names.Key);
    if (!q.exec())
        db.Fail(q, fill);
    q.finish();
    tr.Commit();
    qint64 rows = 0;
    if (!readKept(db, table, names, rows))
        throw EDBEngineError(DbeSqlite, QStringLiteral("The rows of %1 could not be counted").arg(table));
    return rows;
}

} // namespace

qint64 TableCounts::Rows(Database& db, const QString& table)
{
    const CountNames names = countNames(table);
    qint64 rows = 0;
    if (readKept(db, table, names, rows))
        return rows;
    try {
        return keepCount(db, table, names);
    } catch (const EDBEngineError&) {
        // A file that cannot be written to (read-only, or locked by another
        // writer) is counted as it stands.
    }
    QSqlQuery q = db.Exec(QStringLiteral("SELECT COUNT(*) FROM ") + SchemaEngine::QuoteName(table));
    return q.next() ? q.value(0).toLongLong() : 0;
}
