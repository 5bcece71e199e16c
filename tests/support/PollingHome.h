#pragma once
// A storage home for machines, scripts and the poll queue: every class
// registered (the report library's too, whose report types the models
// create), the object files closed again after each test, and helpers
// that build and store machines.

#include "ActnUnit.h"
#include "EcrTecUnit.h"
#include "GlobalValues.h"
#include "HistoryUnit.h"
#include "ModelLibraries.h"
#include "ScrptUnit.h"
#include "StorageHome.h"

class PollingHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterScrptClasses();
        RegisterModelLibraries();
    }
    void TearDown() override
    {
        FreeHistory();
        CloseScriptFile();
        CloseMachineFile();
        StorageHome::TearDown();
    }

    // A machine of the model class with every field set.
    static std::unique_ptr<tMachine> NewMachine(const QString& id, const QString& port = QStringLiteral("COM1"),
                                                const char* modelClass = "tEcrTecFs1650")
    {
        auto m = std::make_unique<tMachine>();
        m->MachineId = id;
        m->CommPort = port;
        m->BaudRate = 9600;
        m->ROMVersion = QStringLiteral("2.8");
        m->StoreNumber = 12;
        m->MachineNumber = 3;
        m->DialStr = QStringLiteral("555-0100");
        m->SwitchType = QStringLiteral("Distributed");
        m->SwitchNumber = 10;
        m->SetEcr(CreateEcr(QString::fromLatin1(modelClass), nullptr));
        return m;
    }
    static void Store(const tMachine& m) { InsertObject(OpenMachineFile(), m); }
    // Adds a copy of the object as a new row of the file.
    static void InsertObject(TObjectFile& f, const TObject& o)
    {
        f.SetObject(&o);
        f.Insert();
        f.SetObject(nullptr);
    }
    // The stored bytes of one row of an object table.
    QByteArray StoredBlob(const QString& table, const QString& keyField, const QString& key)
    {
        QSqlQuery q = Data().Exec(QStringLiteral("SELECT \"Object\" FROM \"%1\" WHERE \"%2\" = ?").arg(table, keyField),
                                  {key});
        return q.next() ? q.value(0).toByteArray() : QByteArray();
    }
    void SetStoredBlob(const QString& table, const QString& keyField, const QString& key, const QByteArray& bytes)
    {
        Data().Exec(QStringLiteral("UPDATE \"%1\" SET \"Object\" = ? WHERE \"%2\" = ?").arg(table, keyField),
                    {bytes, key});
    }
    int RowCount(const QString& table)
    {
        QSqlQuery q = Data().Exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
        return q.next() ? q.value(0).toInt() : -1;
    }
};

// The bytes with the first occurrence of one text replaced by another of the same length.
inline QByteArray Patched(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = bytes.indexOf(from);
    if (at >= 0)
        bytes.replace(at, from.size(), to);
    return bytes;
}
