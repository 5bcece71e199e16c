#pragma once
// The object files of the data alias that a unit opens once and keeps open
// until the program ends (machines, scripts, pending and finished events).

#include "Database.h"
#include "GlobalValues.h"

#include <memory>

// Opens the file into the slot once, on the global object database,
// creating its table when missing, and counts it among the database's users.
// A first row whose object cannot be read does not keep the file from
// opening: the walks of the units get past such rows. Any other failure
// propagates and leaves the slot empty.
template <class F> F& OpenStoreFile(std::unique_ptr<F>& slot)
{
    if (slot)
        return *slot;
    OpenObjectDatabase();
    if (!GlobalObjectDatabase)
        throw EDatabaseError(QStringLiteral("The object database is not open"));
    auto file = std::make_unique<F>(GlobalObjectDatabase);
    try {
        file->OpenOrCreate();
    } catch (const EDatabaseError&) {
        throw;
    } catch (const Exception&) {
        if (!file->IsOpen())
            throw;
    }
    slot = std::move(file);
    ++ObjectDatabaseUsers;
    return *slot;
}

// Frees the file of the slot, if any, and lets the object database close
// when no file uses it any more.
template <class F> void CloseStoreFile(std::unique_ptr<F>& slot)
{
    if (!slot)
        return;
    slot.reset();
    --ObjectDatabaseUsers;
    CloseObjectDatabase();
}

// The SQLite database under an object file of the global object database;
// EDatabaseError for a file on any other storage.
Database& StoreDatabaseOf(TObjectFile& file);
// Deletes the rows whose key field holds `key`, whether their objects can be
// read or not; the file then stands on its first row, without current object.
void DeleteStoredRow(TObjectFile& file, const QString& keyField, const QString& key);

// Adds a copy of the object as a new row of the file; the file keeps no
// current object afterwards, also when the insert fails.
void InsertStoredObject(TObjectFile& file, const TObject& object);

// An object file of class T keyed by one text field of T: a key field of
// that name and size and an index of the same name (primary, unique); the
// key hooks copy the field in both directions.
template <class T, QString T::*Key>
class TTextKeyFile : public TObjectFile {
public:
    TTextKeyFile(TObjectDatabase* database, const QString& tableName, const QString& keyName, uint8_t size)
        : TObjectFile(database, T::StaticClass(), tableName), m_key(keyName), m_size(size)
    {
    }
    const QString& KeyName() const { return m_key; }
    // Positions the file on the row with that key (exact, on the key's
    // index); false when there is none. A row whose object cannot be read raises.
    bool FindKey(const QString& key)
    {
        if (IsEmpty())
            return false;
        SetIndexName(m_key);
        T probe;
        probe.*Key = key;
        SetObject(&probe);
        return Find();
    }
    // Deletes the row with that key, readable or not (no current object afterwards).
    void DeleteStored(const QString& key) { DeleteStoredRow(*this, m_key, key); }
    // Rewrites the row with key `key` with the object, whose own key may
    // differ (a rename); false, with nothing written, when no row has that
    // key. No current object afterwards.
    bool RewriteStored(const QString& key, const T& object)
    {
        struct Forget {
            TObjectFile& f;
            ~Forget() { f.SetObject(nullptr); }
        } forget{*this};
        if (!FindKey(key))
            return false;
        SetObject(&object);
        Update();
        return true;
    }

protected:
    void DefineFields() override { AddField(m_key, oftString, m_size); }
    void DefineIndexes() override
    {
        AddIndex(m_key, OdbIndexOptionBit(ioPrimary) | OdbIndexOptionBit(ioUnique), {m_key});
    }
    void ObjectToFields(TObject* object) override { FieldByName(m_key).SetAsString(static_cast<T*>(object)->*Key); }
    void FieldsToObject(TObject* object) override { static_cast<T*>(object)->*Key = FieldByName(m_key).GetAsString(); }

private:
    QString m_key;
    uint8_t m_size;
};
