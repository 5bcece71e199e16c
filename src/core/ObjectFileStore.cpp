#include "ObjectFileStore.h"

#include "OdbSqlite.h"

Database& StoreDatabaseOf(TObjectFile& file)
{
    auto* driver = As<TSqliteOdbDriver>(&file.GetDatabase()->Driver());
    if (!driver || !driver->GetDatabase())
        throw EDatabaseError(QStringLiteral("The object table %1 needs the SQLite object database").arg(file.TableName()));
    return *driver->GetDatabase();
}

void DeleteStoredRow(TObjectFile& file, const QString& keyField, const QString& key)
{
    StoreDatabaseOf(file).Exec(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?").arg(file.TableName(), keyField),
                               {key});
    // The file may have stood on the deleted row: it moves to the first row,
    // so that no later call looks for the row that is gone.
    QString readError;
    file.FirstReadable(readError);
    file.SetObject(nullptr);
}

void InsertStoredObject(TObjectFile& file, const TObject& object)
{
    struct Forget {
        TObjectFile& f;
        ~Forget() { f.SetObject(nullptr); }
    } forget{file};
    file.SetObject(&object);
    file.Insert();
}
