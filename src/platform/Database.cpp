#include "Database.h"

#include "IniFile.h"
#include "Locations.h"
#include "SchemaEngine.h"
#include "TableCounts.h"
#include "TableDefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <algorithm>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// ---- TableShared -------------------------------------------------------------------

std::unique_ptr<QSqlQuery> TableShared::TakeStatement(const QString& sql)
{
    if (m_statementsGeneration != SchemaGeneration) {
        m_statements.clear();
        return nullptr;
    }
    for (auto it = m_statements.begin(); it != m_statements.end(); ++it) {
        if (it->first == sql) {
            std::unique_ptr<QSqlQuery> q = std::move(it->second);
            m_statements.erase(it);
            return q;
        }
    }
    return nullptr;
}

void TableShared::KeepStatements(std::vector<Statement>& statements, quint64 schemaGeneration)
{
    if (schemaGeneration != SchemaGeneration)
        return;
    if (m_statementsGeneration != SchemaGeneration) {
        m_statements.clear();
        m_statementsGeneration = SchemaGeneration;
    }
    for (Statement& s : statements) {
        s.second->finish();
        // Two cursors of the table may have prepared the same text: one is enough.
        const bool kept = std::any_of(m_statements.begin(), m_statements.end(),
                                      [&](const Statement& k) { return k.first == s.first; });
        if (!kept)
            m_statements.push_back(std::move(s));
    }
    if (m_statements.size() > MaxKeptStatements)
        m_statements.erase(m_statements.begin(), m_statements.end() - MaxKeptStatements);
}

// ---- Database ------------------------------------------------------------------

Database::Database(const QString& folder)
    : m_folder(QDir::cleanPath(QDir(folder).absolutePath())), m_connection(QStringLiteral("ruvello:") + m_folder)
{
}

Database::~Database()
{
    Close();
}

QString Database::FilePath() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(FileName);
}

void Database::Open()
{
    if (m_open)
        return;
    if (!QDir().mkpath(m_folder))
        throw EDBEngineError(DbeSqlite, QStringLiteral("Cannot create the folder %1").arg(m_folder));
    keepFilesPrivate();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(FilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // The first statement reads the file header, so a file that is no
            // database fails here; WAL keeps a crash from leaving half a commit.
            if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next())
                error = q.lastError().text();
            else if (q.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
                error = QStringLiteral("the journal cannot be switched to WAL");
            else if (!q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) ||
                     !q.exec(QStringLiteral("PRAGMA foreign_keys=OFF")) ||
                     // A row that INSERT OR REPLACE replaces counts as deleted (TableCounts).
                     !q.exec(QStringLiteral("PRAGMA recursive_triggers=ON")))
                error = q.lastError().text();
        }
        if (!error.isEmpty())
            db.close();
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(m_connection);
        throw EDBEngineError(DbeSqlite, QStringLiteral("Cannot open the database %1: %2").arg(FilePath(), error));
    }
    m_open = true;
}

void Database::keepFilesPrivate() const
{
    // SQLite opens its files by name, and follows a link: a file another
    // user put in the folder under one of these names (while the folder was
    // open to them), or a link, would get the tables; so would a folder of
    // theirs, where they may replace the files.
    struct stat folder {};
    if (::stat(QFile::encodeName(m_folder).constData(), &folder) == 0 && folder.st_uid != ::geteuid())
        throw EDBEngineError(DbeSqlite, QStringLiteral("Cannot open the database %1: %2 belongs to another user (%3)")
                                            .arg(FilePath(), m_folder, UserName(folder.st_uid)));
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString why = DataFileRefused(FilePath() + QLatin1String(suffix), true);
        if (!why.isEmpty())
            throw EDBEngineError(DbeSqlite, QStringLiteral("Cannot open the database %1: %2").arg(FilePath(), why));
    }
    // A new database file is the user's alone whatever the file mode creation
    // mask: SQLite gives its -wal and -shm the mode of the database file.
    const int fd = ::open(QFile::encodeName(FilePath()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        const bool made = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
        ::close(fd);
        if (!made)
            throw EDBEngineError(DbeSqlite, QStringLiteral("Cannot open the database %1: it cannot be closed to other "
                                                           "users")
                                                .arg(FilePath()));
    }
}

void Database::Close()
{
    if (!m_open)
        return;
    if (m_depth > 0) {
        execSimple(QStringLiteral("ROLLBACK"));
        m_depth = 0;
        m_onDisk = false;
    }
    // No statement outlives its connection (an open cursor may still hold its table's state).
    for (auto& s : m_tables)
        s->DropStatements();
    m_tables.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

QSqlDatabase Database::Connection()
{
    Open();
    return QSqlDatabase::database(m_connection, false);
}

bool Database::TableExists(const QString& table)
{
    QSqlQuery q = Exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                       {table});
    return q.next();
}

QStringList Database::TableNames()
{
    QStringList out;
    QSqlQuery q = Exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' "
                                      "AND name <> ? ORDER BY name COLLATE NOCASE"),
                       {TableCounts::StoreName});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::shared_ptr<const TableDef> Database::TableSchema(const QString& table)
{
    std::shared_ptr<TableShared> s = Shared(table);
    if (!s->Schema)
        s->Schema = std::make_shared<const TableDef>(SchemaEngine::ReadTable(*this, table));
    return s->Schema;
}

void Database::DeleteTable(const QString& table)
{
    std::shared_ptr<TableShared> s = Shared(table);
    if (s->OpenCursors > 0)
        throw EDBEngineError(DbeTableBusy, QStringLiteral("Table is busy: %1").arg(table));
    if (!TableExists(table))
        throw EDBEngineError(DbeNoSuchTable, QStringLiteral("Table does not exist: %1").arg(table));
    s->DropStatements();
    Exec(QStringLiteral("DROP TABLE %1").arg(SchemaEngine::QuoteName(table)));
    SchemaChanged(table);
}

void Database::execSimple(const QString& sql)
{
    QSqlQuery q(Connection());
    if (!q.exec(sql))
        Fail(q, sql);
}

void Database::StartTransaction(Durability durability)
{
    if (m_depth == 0) {
        // SQLite takes the safety level only outside a transaction.
        if (durability == Durability::OnDisk)
            execSimple(QStringLiteral("PRAGMA synchronous=FULL"));
        m_onDisk = durability == Durability::OnDisk;
        try {
            execSimple(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (...) {
            endOnDisk();
            throw;
        }
    } else {
        execSimple(QStringLiteral("SAVEPOINT ruv%1").arg(m_depth));
    }
    ++m_depth;
}

void Database::endOnDisk()
{
    if (!m_onDisk)
        return;
    m_onDisk = false;
    execSimple(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

void Database::Commit()
{
    if (m_depth <= 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    execSimple(m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ruv%1").arg(m_depth - 1));
    --m_depth;
    if (m_depth == 0)
        endOnDisk();
}

void Database::Rollback()
{
    if (m_depth <= 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    --m_depth;
    if (m_depth == 0) {
        execSimple(QStringLiteral("ROLLBACK"));
        endOnDisk();
    } else {
        execSimple(QStringLiteral("ROLLBACK TO ruv%1").arg(m_depth));
        execSimple(QStringLiteral("RELEASE ruv%1").arg(m_depth));
    }
    // Rows and definitions may be back to what they were: everything is read again.
    for (auto& s : m_tables) {
        s->Schema.reset();
        ++s->SchemaGeneration;
        ++s->DataGeneration;
    }
}

QSqlQuery Database::ExecOn(const QString& table, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(sql, params);
    DataChanged(table);
    return q;
}

QSqlQuery Database::run(const QString& sql, const QVariantList& params)
{
    QSqlQuery q(Connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Fail(q, sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        Fail(q, sql);
    return q;
}

QSqlQuery Database::Exec(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(sql, params);
    const QString head = sql.trimmed().left(7).toUpper();
    if (!head.startsWith(QLatin1String("SELECT")) && !head.startsWith(QLatin1String("PRAGMA")) &&
        !head.startsWith(QLatin1String("EXPLAIN")))
        AllChanged();
    return q;
}

std::shared_ptr<TableShared> Database::Shared(const QString& table)
{
    const QString key = table.toLower();
    std::shared_ptr<TableShared>& s = m_tables[key];
    if (!s) {
        s = std::make_shared<TableShared>();
        s->Name = table;
    }
    return s;
}

void Database::DataChanged(const QString& table)
{
    ++Shared(table)->DataGeneration;
}

void Database::SchemaChanged(const QString& table)
{
    std::shared_ptr<TableShared> s = Shared(table);
    s->Schema.reset();
    s->DropStatements();
    ++s->SchemaGeneration;
    ++s->DataGeneration;
}

void Database::AllChanged()
{
    for (auto& s : m_tables)
        ++s->DataGeneration;
}

void Database::Fail(const QSqlQuery& q, const QString& context) const
{
    const QSqlError e = q.lastError();
    const QString code = e.nativeErrorCode();
    if (code == QLatin1String("2067") || code == QLatin1String("1555"))
        throw EDBEngineError(DbeKeyViolation, QStringLiteral("Key violation."));
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (text.startsWith(QLatin1String("no such table")))
        throw EDBEngineError(DbeNoSuchTable, QStringLiteral("Table does not exist: %1").arg(text.section(QLatin1Char(':'), 1).trimmed()));
    throw EDBEngineError(DbeSqlite, QStringLiteral("%1 (%2)").arg(text, context.left(200)));
}

// ---- Transaction ----------------------------------------------------------------

Transaction::Transaction(Database& db, Durability durability) : m_db(db)
{
    m_db.StartTransaction(durability);
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.Rollback();
        } catch (...) {
            // The scope is already being left by a failure; the rollback's own
            // failure cannot be reported on top of it.
        }
    }
}

void Transaction::Commit()
{
    m_done = true;
    m_db.Commit();
}

// ---- registry ---------------------------------------------------------------------

namespace {

struct Registry {
    QHash<QString, QString> registered;                 // lower-case name -> folder
    std::map<QString, std::unique_ptr<Database>> open; // folder -> database
    std::vector<std::function<void()>> closeHooks;

    // A program that ends with databases open: once its application object
    // is gone, so are Qt's database drivers, and closing would call into
    // them. The system closes the files; SQLite keeps every committed
    // transaction of a database that was never closed.
    ~Registry()
    {
        if (!QCoreApplication::instance())
            for (auto& [folder, db] : open)
                (void)db.release();
    }
};

Registry& registry()
{
    // Qt's table of connections must outlive the registry: a program that
    // ends with databases open closes them when the registry goes, at exit,
    // and statics go in the reverse order of their making. Made first, Qt's
    // table goes last.
    static const bool qtTableFirst = (QSqlDatabase::connectionNames(), true);
    (void)qtTableFirst;
    static Registry r;
    return r;
}

} // namespace

QString AliasPath(const QString& name)
{
    Registry& r = registry();
    const auto it = r.registered.constFind(name.toLower());
    if (it != r.registered.constEnd())
        return *it;
    const IniFile map(AliasMapFile());
    const QString mapped = map.ReadString(QStringLiteral("Aliases"), name, QString());
    if (!mapped.isEmpty())
        return QDir::cleanPath(mapped);
    if (name.compare(QLatin1String(DataAliasName), Qt::CaseInsensitive) == 0)
        return DataDir();
    throw EDBEngineError(DbeUnknownDatabase, QStringLiteral("Unknown database: %1").arg(name));
}

void RegisterDatabase(const QString& name, const QString& folder)
{
    registry().registered.insert(name.toLower(), QDir::cleanPath(folder));
}

bool IsDatabaseRegistered(const QString& name)
{
    return registry().registered.contains(name.toLower());
}

Database& DatabaseForFolder(const QString& folder)
{
    const QString key = QDir::cleanPath(QDir(folder).absolutePath());
    std::unique_ptr<Database>& db = registry().open[key];
    if (!db)
        db = std::make_unique<Database>(key);
    if (!db->IsOpen()) {
        try {
            db->Open();
        } catch (...) {
            registry().open.erase(key);
            throw;
        }
    }
    return *db;
}

Database& OpenDatabase(const QString& name)
{
    return DatabaseForFolder(AliasPath(name));
}

void CloseAllDatabases()
{
    Registry& r = registry();
    for (const std::function<void()>& hook : r.closeHooks)
        hook();
    r.open.clear();
    r.registered.clear();
}

void AddDatabaseCloseHook(std::function<void()> hook)
{
    registry().closeHooks.push_back(std::move(hook));
}
