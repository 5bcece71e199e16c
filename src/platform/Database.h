#pragma once
// Databases: a database is a folder known by a name (an alias such as
// "CV_TEC_DATA", or a named database such as "ProgDatabase"); its tables
// live in one SQLite file, "tables.sqlite", in that folder, in WAL mode.
//
// Names are resolved in this order: databases registered at run time
// (RegisterDatabase), the alias map (section "Aliases" of AliasMapFile():
// "CV_TEC_DATA=/srv/ruvello/data"), and the built-in data alias
// "CV_TEC_DATA", whose default folder is DataDir(). Each folder has one
// Database object for the whole process, opened on first use.
//
// One process owns its SQLite files; SQLite's own locking guards them. A
// commit is durable against a crash of the program (WAL with synchronous
// NORMAL); a power loss may lose the last commits but never leaves a table
// half written. A transaction begun OnDisk (a poll, a received program:
// what the register may have cleared) is on the disk when its commit
// returns (synchronous FULL for that commit). Every multi-row write that
// must succeed or fail as a whole runs in one Transaction.
//
// All calls come from the GUI thread and never run the event loop.

#include "SysUtils.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class TableDef;

// Failures of tables and cursors (state errors, unknown fields, bad values).
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// Failures of the storage engine, with an error code that callers may test.
class EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(int code, const QString& message) : EDatabaseError(message), m_code(code) {}
    int ErrorCode() const { return m_code; }

private:
    int m_code;
};

// Error codes of EDBEngineError. Key violation and missing table keep the
// old engine's numbers, which callers test; the others are this engine's own.
enum DbEngineErrorCode : int {
    DbeKeyViolation = 9729,     // "Key violation."
    DbeNoSuchTable = 11010,     // "Table does not exist: <name>"
    DbeTableExists = 13060,     // "Table already exists: <name>"
    DbeTableBusy = 10243,       // the table is open in a cursor
    DbeRecordDeleted = 8708,    // "Record/Key deleted." (by another cursor)
    DbeUnknownDatabase = 10024, // "Unknown database: <name>"
    DbeBadDefinition = 10250,   // a table definition that cannot be built
    DbeConversion = 10251,      // a stored value that an upgrade cannot convert
    DbeSqlite = 8450,           // any other failure of SQLite (its message follows)
};

// How a transaction's commit reaches the disk: Normal when the WAL is next
// synced (a checkpoint), OnDisk before the commit returns.
enum class Durability { Normal, OnDisk };

// Shared state of one table of one database, held by its open cursors.
struct TableShared {
    QString Name;
    quint64 DataGeneration = 1;   // raised by every write; cursors re-read when it moves
    quint64 SchemaGeneration = 1; // raised by every change of the definition
    int OpenCursors = 0;
    std::shared_ptr<const TableDef> Schema; // as last read; null until read

    // Statements of closed cursors, kept prepared for the table's next
    // cursors (a window opened again prepares nothing). Each is finished
    // (it holds no read of the table) and belongs to one cursor at a time:
    // a cursor takes it out and gives it back when it closes. Only
    // statements of the current definition are kept; a change of the
    // definition and the database's Close drop them all.
    using Statement = std::pair<QString, std::unique_ptr<QSqlQuery>>;
    // The kept statement of this text, taken out; null when none is kept.
    std::unique_ptr<QSqlQuery> TakeStatement(const QString& sql);
    // Keeps a cursor's statements prepared under the given definition.
    void KeepStatements(std::vector<Statement>& statements, quint64 schemaGeneration);
    void DropStatements() { m_statements.clear(); }

private:
    static constexpr size_t MaxKeptStatements = 32;
    std::vector<Statement> m_statements; // oldest first
    quint64 m_statementsGeneration = 0;
};

class Database {
public:
    static constexpr const char* FileName = "tables.sqlite";

    explicit Database(const QString& folder);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& Folder() const { return m_folder; }
    QString FilePath() const;

    // Creates the folder and the file when missing. EDBEngineError
    // (DbeSqlite) when the file cannot be opened or is no database, when
    // the folder belongs to another user, and when the file, its "-wal",
    // "-shm" or "-journal" is a file another user put there, a link or a
    // file with another name (DataFileRefused, Locations.h): nothing is
    // written then. The file and its "-wal" and
    // "-shm" are the user's alone (0600), whatever the file mode creation
    // mask and whatever mode an earlier file had.
    void Open();
    // Rolls back an open transaction.
    void Close();
    bool IsOpen() const { return m_open; }
    // The open connection, for queries of other layers (opens on demand).
    QSqlDatabase Connection();

    bool TableExists(const QString& table);
    QStringList TableNames();
    // The table's definition as stored; EDBEngineError DbeNoSuchTable when missing.
    std::shared_ptr<const TableDef> TableSchema(const QString& table);
    // Drops the table; DbeTableBusy while a cursor has it open.
    void DeleteTable(const QString& table);

    // Transactions nest: inner levels are savepoints, and the outermost
    // one's durability holds for all. A rollback makes every open cursor
    // read its table again.
    void StartTransaction(Durability durability = Durability::Normal);
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_depth > 0; }
    int TransactionDepth() const { return m_depth; }

    // Runs one SQL statement with positional parameters ("?"); EDBEngineError
    // on failure. A statement other than SELECT counts as a change of every
    // table. The query is positioned before its first row.
    QSqlQuery Exec(const QString& sql, const QVariantList& params = {});
    // Runs a statement that writes one table only: open cursors of the other
    // tables keep what they have read.
    QSqlQuery ExecOn(const QString& table, const QString& sql, const QVariantList& params = {});

    // For cursors and the schema engine.
    std::shared_ptr<TableShared> Shared(const QString& table);
    void DataChanged(const QString& table);
    void SchemaChanged(const QString& table);
    void AllChanged();
    // Raises the EDBEngineError for a failed statement (key violations as DbeKeyViolation).
    [[noreturn]] void Fail(const QSqlQuery& q, const QString& context) const;

private:
    // Refuses the files another user could reach, and makes them the user's alone.
    void keepFilesPrivate() const;
    void execSimple(const QString& sql);
    QSqlQuery run(const QString& sql, const QVariantList& params);
    // Back to synchronous NORMAL after an OnDisk transaction.
    void endOnDisk();

    QString m_folder;
    QString m_connection;
    bool m_open = false;
    int m_depth = 0;
    bool m_onDisk = false; // the open transaction commits with synchronous FULL
    QHash<QString, std::shared_ptr<TableShared>> m_tables; // by lower-case name
};

// Runs its scope in a transaction: committed by Commit(), rolled back when
// the scope is left without it (an exception included).
class Transaction {
public:
    explicit Transaction(Database& db, Durability durability = Durability::Normal);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& m_db;
    bool m_done = false;
};

// The built-in data alias.
inline constexpr const char* DataAliasName = "CV_TEC_DATA";

// The folder of a database or alias name; EDBEngineError DbeUnknownDatabase
// for a name nobody knows.
QString AliasPath(const QString& name);
// Names a database (its folder need not exist yet); replaces an earlier registration.
void RegisterDatabase(const QString& name, const QString& folder);
bool IsDatabaseRegistered(const QString& name);
// The open database of a name, or of a folder.
Database& OpenDatabase(const QString& name);
Database& DatabaseForFolder(const QString& folder);
// Closes and forgets every database and registration (program end, tests).
// Cursors must be closed first: the close hooks run before anything closes.
void CloseAllDatabases();
// Adds a step that CloseAllDatabases runs first, in the order added; holders
// of cursors that stay open for the whole run close them there.
void AddDatabaseCloseHook(std::function<void()> hook);
