#pragma once
// The storage driver of the object database: object files as tables of a
// SQLite database (a database or alias name, or a folder).
//
// A key field becomes a table field (a string of size n an Alpha of n - 1
// characters, a float a Number, an integer a Long, an autoincrement field an
// AutoInc); the object goes into the Blob field "Object". The declared
// primary index is the table's primary index: selecting its declared name
// selects it, and the driver reports that name for it.
//
// The driver asks the object file to check unique keys before it writes
// (NeedsKeyCheck, NeedsUniqueCheckOnUpdate): a taken key then fails as
// "EOdbKeyViolation.\r<index name>" with the key fields restored, and
// SQLite's unique indexes guard the rest. Transactions are the database's.
// One process owns its SQLite files, so there are no record locks.

#include "Odb.h"

class Database;

class TSqliteOdbDriver : public TOdbDriver {
    RUV_CLASS(TSqliteOdbDriver, TOdbDriver)
    // A database or alias name, or a folder that exists.
    explicit TSqliteOdbDriver(const QString& name);
    ~TSqliteOdbDriver() override;

    bool NeedsKeyCheck() override { return true; }
    bool NeedsUniqueCheckOnUpdate() override { return true; }
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    // The database, once the driver is open.
    Database* GetDatabase() const { return m_db; }

protected:
    void DoOpen(const QString& server, const QString& user, const QString& password) override;
    void DoClose() override;
    int32_t DoOpenTable(const QString& tableName, TObjectFile* file) override;
    void DoCloseTable(int32_t handle) override;
    void DoDeleteTable(const QString& tableName) override;
    void DoCreateTable(const QString& tableName, TObjectFile* file) override;
    void DoAppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) override;
    void DoUpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) override;
    void DoDeleteRecord(int32_t handle) override;
    QString DoGetIndexName(int32_t handle) override;
    void DoSetIndexName(int32_t handle, const QString& name) override;
    void DoReadBlob(int32_t handle, TMemoryStream& stream) override;
    void DoReadKeyFields(int32_t handle, TUnorderedList& keyFields) override;
    bool DoNext(int32_t handle) override;
    bool DoFirst(int32_t handle) override;
    bool DoLast(int32_t handle) override;
    bool DoFindKey(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index) override;
    void DoFindNearest(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index) override;
    int32_t DoRecordCount(int32_t handle) override;
    std::unique_ptr<TObject> DoGetBookmark(int32_t handle) override;
    void DoGotoBookmark(int32_t handle, const TObject& bookmark) override;
    void DoFreeBookmark(int32_t handle, std::unique_ptr<TObject> bookmark) override;
    bool DoIsEmpty(int32_t handle) override;
    TOdbFieldTypes SupportedFieldTypes() override;

private:
    Database* m_db = nullptr;
};
