#pragma once
// A test fixture with its own RUVELLO_HOME: settings, alias map and data
// folders start empty and every database is closed again afterwards.

#include "Database.h"
#include "QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class StorageHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        CloseAllDatabases();
        qputenv("RUVELLO_HOME", m_home.path().toLocal8Bit());
    }
    void TearDown() override
    {
        CloseAllDatabases();
        qunsetenv("RUVELLO_HOME");
    }
    QString Home() const { return m_home.path(); }
    // The database of the data alias, in this test's home.
    Database& Data() { return OpenDatabase(QString::fromLatin1(DataAliasName)); }

private:
    QTemporaryDir m_home;
};

// Runs a statement and returns the first column of every row as text.
inline QStringList Column(Database& db, const QString& sql)
{
    QStringList out;
    QSqlQuery q = db.Exec(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}
