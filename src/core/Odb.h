#pragma once
// The object database: streamed objects kept in tables, one object per row.
//
// An object file (TObjectFile) is one table of a few key fields, copied out
// of the object so that the table can be indexed and searched, and the blob
// field "Object" that holds the whole streamed object. Each object file class
// declares its key fields (DefineFields) and indexes (DefineIndexes) and
// copies the key out of its object (ObjectToFields) and, for generated
// numbers, back (FieldsToObject). The machines, scripts, poll events and
// schedules each live in an object file of the data alias.
//
// A TObjectDatabase owns its storage driver (TOdbDriver, the only one being
// TSqliteOdbDriver) and knows its object files.
//
//   class tMachineFile : public TObjectFile { ... };   // key "MachineId", index "MachineId"
//   tMachineFile f(GlobalObjectDatabase, tMachine::StaticClass(), "Machine");
//   f.OpenOrCreate();                 // opens, creating a missing table
//   f.SetObject(machine);             // a copy becomes the current object
//   f.Insert();                       // "EOdbKeyViolation.\rMachineId" for a taken id
//   f.GetObject();                    // the current object, owned by the file
//
// The current object is the object of the row the file stands on (or the one
// the caller set). A Find that fails leaves the file on its row but marks it
// unpositioned for writes: an Update or Delete after it raises
// EOdbObjectFileNotPositioned instead of touching the row it stands on.
//
// All calls come from the GUI thread; nothing here runs the event loop.

#include "ObjArray.h"
#include "ObjList.h"
#include "OdbField.h"
#include "OdbIndex.h"

#include <exception>
#include <memory>
#include <vector>

class TObjectDatabase;
class TObjectFile;
class TObjectStream;

// A row of an object file: the index in use when it was taken and the
// driver's own bookmark. The caller frees it.
class TOdbBookmark : public TObject {
    RUV_CLASS(TOdbBookmark, TObject)
    TOdbBookmark(const QString& indexName, std::unique_ptr<TObject> driverBookmark, TObjectFile* file);
    ~TOdbBookmark() override;

    QString IndexName;
    std::unique_ptr<TObject> DriverBookmark;
    TObjectFile* File;
};

// An entry of a driver's handle table: the handle and the driver's table object.
class TObjectFileData : public TObject {
    RUV_CLASS(TObjectFileData, TObject)
    int32_t Handle = 0;
    std::unique_ptr<TObject> Table;
};

// The storage of an object database. The public operations check that the
// driver is open (EOdbDatabaseNotOpened) and call the protected slot of the
// same meaning, which a driver implements.
class TOdbDriver : public TObject {
    RUV_CLASS(TOdbDriver, TObject)
    explicit TOdbDriver(const QString& name);
    ~TOdbDriver() override;

    const QString& Name() const { return m_name; }
    bool IsOpen() const { return m_open; }
    TOdbFieldTypes Supported();

    virtual bool NeedsKeyCheck() { return false; }
    virtual bool NeedsUniqueCheckOnUpdate() { return false; }
    // EOdbTransactionNotSupported unless the driver has transactions.
    virtual void StartTransaction();
    virtual void Commit();
    virtual void Rollback();

    void Open(const QString& server, const QString& user, const QString& password);
    void Close();
    void CheckOpen() const;

    int32_t OpenTable(const QString& tableName, TObjectFile* file);
    void CloseTable(int32_t handle);
    void CreateTable(const QString& tableName, TObjectFile* file);
    void DeleteTable(const QString& tableName);
    void AppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream);
    void UpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream);
    void DeleteRecord(int32_t handle);
    QString GetIndexName(int32_t handle);
    void SetIndexName(int32_t handle, const QString& name);
    void ReadBlob(int32_t handle, TMemoryStream& stream);
    // The key field values of the row the table stands on.
    void ReadKeyFields(int32_t handle, TUnorderedList& keyFields);
    bool Next(int32_t handle);
    bool First(int32_t handle);
    bool Last(int32_t handle);
    bool FindKey(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index);
    void FindNearest(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index);
    std::unique_ptr<TObject> GetBookmark(int32_t handle);
    void GotoBookmark(int32_t handle, const TObject& bookmark);
    void FreeBookmark(int32_t handle, std::unique_ptr<TObject> bookmark);
    int32_t RecordCount(int32_t handle);
    bool IsEmpty(int32_t handle);

    // The handle table: the smallest free positive number for a new table.
    int32_t AddHandle(std::unique_ptr<TObject> table);
    // EOdbInvalidObjectFileHandle for a handle that is not registered.
    TObject* GetTable(int32_t handle) const;
    void RemoveHandle(int32_t handle);

protected:
    virtual void DoOpen(const QString& server, const QString& user, const QString& password);
    virtual void DoClose();
    virtual int32_t DoOpenTable(const QString& tableName, TObjectFile* file) = 0;
    virtual void DoCloseTable(int32_t handle) = 0;
    virtual void DoDeleteTable(const QString& tableName) = 0;
    virtual void DoCreateTable(const QString& tableName, TObjectFile* file) = 0;
    virtual void DoAppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) = 0;
    virtual void DoUpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) = 0;
    virtual void DoDeleteRecord(int32_t handle) = 0;
    virtual QString DoGetIndexName(int32_t handle) = 0;
    virtual void DoSetIndexName(int32_t handle, const QString& name) = 0;
    virtual void DoReadBlob(int32_t handle, TMemoryStream& stream) = 0;
    virtual void DoReadKeyFields(int32_t handle, TUnorderedList& keyFields) = 0;
    virtual bool DoNext(int32_t handle) = 0;  // false at the end
    virtual bool DoFirst(int32_t handle) = 0; // false when empty
    virtual bool DoLast(int32_t handle) = 0;  // false when empty
    virtual bool DoFindKey(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index) = 0;
    virtual void DoFindNearest(int32_t handle, TUnorderedList& keyFields, TOdbIndex& index) = 0;
    virtual int32_t DoRecordCount(int32_t handle) = 0;
    virtual std::unique_ptr<TObject> DoGetBookmark(int32_t handle) = 0;
    virtual void DoGotoBookmark(int32_t handle, const TObject& bookmark) = 0;
    virtual void DoFreeBookmark(int32_t handle, std::unique_ptr<TObject> bookmark) = 0;
    virtual bool DoIsEmpty(int32_t handle) { return DoRecordCount(handle) == 0; }
    virtual TOdbFieldTypes SupportedFieldTypes() = 0;

private:
    TArray m_handles; // of TObjectFileData, sorted by handle
    QString m_name;
    bool m_open = false;
    TOdbFieldTypes m_supported = 0;
    bool m_supportedKnown = false;
};

class TObjectDatabase : public TObject {
    RUV_CLASS(TObjectDatabase, TObject)
    explicit TObjectDatabase(std::unique_ptr<TOdbDriver> driver);
    ~TObjectDatabase() override;

    void Open(const QString& server = {}, const QString& user = {}, const QString& password = {});
    // Closes every open file of the database, then the driver.
    void Close();
    bool IsOpen() const { return m_driver->IsOpen(); }
    TOdbDriver& Driver() const { return *m_driver; }
    // The database's object files (not owned).
    const std::vector<TObjectFile*>& DatabaseFiles() const { return m_files; }

private:
    friend class TObjectFile;
    std::unique_ptr<TOdbDriver> m_driver;
    std::vector<TObjectFile*> m_files;
};

class TObjectFile : public TObject {
    RUV_CLASS(TObjectFile, TObject)
    // The fields and indexes are declared (DefineFields, DefineIndexes) on
    // first use, once the derived class exists.
    TObjectFile(TObjectDatabase* database, TClassRef objectClass, const QString& tableName);
    ~TObjectFile() override;

    int32_t Handle() const { return m_handle; }
    bool IsOpen() const { return m_handle != 0; }
    TObjectDatabase* GetDatabase() const { return m_database; }
    const QString& TableName() const { return m_tableName; }
    TClassRef ObjectClass() const { return m_objectClass; }
    TUnorderedList& Fields();
    TUnorderedList& Indexes();

    // A type the driver does not support raises EOdbFieldTypeNotSupported.
    TOdbField* AddField(const QString& name, TOdbFieldType type, uint8_t size);
    TOdbIndex* AddIndex(const QString& name, TOdbIndexOptions options, const QStringList& fieldNames);
    TOdbField& FieldByName(const QString& name);

    // Creates the table: the key fields, the blob "Object" and the indexes.
    void CreateTable();
    // Nothing when open. Selects the first declared index and moves to the first row.
    void Open();
    // Open, creating the table first when the storage reports it missing
    // (EDBEngineError DbeNoSuchTable, or the old engine's 9988). Any other
    // failure propagates: an existing table is never replaced.
    void OpenOrCreate();
    void Close();

    // The current object, owned by the file; EOdbObjectFileNotPositioned without one.
    TObject* GetObject();
    // A copy of the object becomes the current object (nullptr: none).
    // EInvalidObjectType for an object of another class.
    void SetObject(const TObject* object);
    void CheckObjectClass(const TObject* object) const;

    QString GetIndexName();
    void SetIndexName(const QString& name);

    bool First();
    bool Last();
    bool Next();
    // First and Next for walks that must get past a row whose object cannot
    // be read: such a row leaves the file on it with no current object and
    // the reason in readError (empty after a good row). Failures of the
    // storage itself raise as usual.
    bool FirstReadable(QString& readError);
    bool NextReadable(QString& readError);
    // The current object, or nullptr when there is none.
    TObject* CurrentObject() const { return m_current.get(); }
    // Exact search on the current index with the key of the current object:
    // found, the row is loaded; not found, the file stays on its row with the
    // searched key in the current object, unpositioned for writes.
    bool Find();
    // The first row whose key is not below the current object's (the last
    // row when every key is below); the row is loaded.
    void FindNearest();
    void Insert();
    void Update();
    void Delete();
    int32_t RecordCount();
    bool IsEmpty();
    std::unique_ptr<TOdbBookmark> GetBookmark();
    // A key field of the row the file last moved to, as stored, also when
    // that row's object could not be read.
    QString StoredKey(const QString& fieldName);
    // The object of a row's stored bytes, read as the file reads its rows;
    // the reader's errors are raised.
    std::unique_ptr<TObject> ReadStoredObject(const QByteArray& bytes);

protected:
    virtual void ObjectToFields(TObject* object) = 0;
    virtual void FieldsToObject(TObject*) {}
    virtual void DefineFields() = 0;
    virtual void DefineIndexes() = 0;
    virtual void BeforeInsert() {}
    virtual void AfterInsert() {}
    virtual void BeforeUpdate() {}
    virtual void AfterUpdate() {}
    virtual void BeforeDelete() {}
    virtual void AfterDelete() {}
    // With the object's bytes before they are stored, and the stored bytes before they are read.
    virtual void BeforeWriteStream(TMemoryStream&) {}
    virtual void AfterReadStream(TMemoryStream&) {}
    // Sets the reading contexts (TObjectStream::SetContext) on every stream
    // from which the file reads its current object.
    virtual void SetReadContext(TObjectStream&) {}
    virtual void BeforeOpen() {}
    virtual void AfterOpen() {}
    virtual void BeforeClose() {}
    virtual void AfterClose() {}

private:
    friend class TObjectDatabase;
    void ensureDefined();
    TOdbDriver& driver() const { return m_database->Driver(); }
    std::unique_ptr<TObject> readStored(TMemoryStream& blob);
    void loadCurrent();
    bool loadCurrent(QString& readError);
    TOdbIndex& currentIndex();
    std::vector<TOdbIndex*> uniqueIndexes();
    std::vector<QByteArray> keyValues() const;
    void restoreKeyValues(const std::vector<QByteArray>& values);
    void checkKeyViolations(const std::vector<TOdbIndex*>& indexes);
    void writeObject(TMemoryStream& out);

    TObjectDatabase* m_database;
    TClassRef m_objectClass;
    QString m_tableName;
    int32_t m_handle = 0;
    std::unique_ptr<TObject> m_current;
    bool m_positioned = false; // the file stands on a row it may write
    std::exception_ptr m_readFailure; // why the last row's object could not be read
    bool m_defined = false;
    TUnorderedList m_fields;
    TUnorderedList m_indexes;
};

// Registers the streamable classes and compare functions of the object
// database (key fields, indexes). Safe to call more than once.
void RegisterOdbLibrary();
