/*
 * Holds the process-wide database handles and paths. One shared object database is opened on the
 * data alias through the SQLite driver and is closed only while no users are counted. The program
 * database is registered under the alias path's "Program Data" folder. The settings file name
 * depends on whether the alias map file exists. A failure to open either database shows a message
 * and asks the application to terminate through a replaceable hook.
 */
#include "GlobalValues.h"

#include "Database.h"
#include "Locations.h"
#include "OdbSqlite.h"
#include "UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

const QString ProgDatabaseName = QStringLiteral("ProgDatabase");
TObjectDatabase* GlobalObjectDatabase = nullptr;
// CloseObjectDatabase does nothing while this is above 0; callers keep the count.
int32_t ObjectDatabaseUsers = 0;

namespace {

std::function<void()>& terminateHandler()
{
    // As a function-local static it is built on first use, so setting the handler works at any
    // point.
    static std::function<void()> h;
    return h;
}

void cannotOpen(const Exception& e)
{
    Ui().ShowMessage(QStringLiteral("Got Error: ") + e.Message() +
                     QStringLiteral(".   Can not find DB.  Program will terminate."));
    ApplicationTerminate();
}

} // namespace

QString GetDataAlias()
{
    return QString::fromLatin1(DataAliasName);
}

void OpenObjectDatabase()
{
    if (GlobalObjectDatabase)
        return;
    // The database stays in the unique pointer until Open succeeds, so a failed open destroys it
    // and leaves the global null for a later attempt.
    auto db = std::make_unique<TObjectDatabase>(std::make_unique<TSqliteOdbDriver>(GetDataAlias()));
    try {
        db->Open(QString(), QString(), QString());
    } catch (const Exception& e) {
        cannotOpen(e);
        return;
    }
    GlobalObjectDatabase = db.release();
}

void CloseObjectDatabase()
{
    if (ObjectDatabaseUsers > 0 || !GlobalObjectDatabase)
        return;
    GlobalObjectDatabase->Close();
    delete GlobalObjectDatabase;
    GlobalObjectDatabase = nullptr;
}

void OpenProgDatabase()
{
    // This tests only the registration, so once RegisterDatabase has run, later calls return
    // without opening again.
    if (ProgDatabaseOpen())
        return;
    try {
        RegisterDatabase(ProgDatabaseName, GetAliasPath(GetDataAlias()) + QStringLiteral("/Program Data"));
        OpenDatabase(ProgDatabaseName);
    } catch (const Exception& e) {
        cannotOpen(e);
    }
}

bool ProgDatabaseOpen()
{
    return IsDatabaseRegistered(ProgDatabaseName);
}

QString SettingsFileName()
{
    const bool engineConfigured = QFileInfo::exists(AliasMapFile());
    // Which of the two file names is used depends only on whether the alias map file exists.
    return SettingsDir() + (engineConfigured ? QStringLiteral("/ipte624.cgr") : QStringLiteral("/ipte626.cgr"));
}

std::unique_ptr<SettingsFile> OpenSettings(const QString& section)
{
    return std::make_unique<SettingsFile>(SettingsFileName(), section);
}

QString GetAliasPath(const QString& name)
{
    return AliasPath(name);
}

void ApplicationTerminate()
{
    // With no handler and no application instance nothing happens. quit is queued, so it runs from
    // the event loop after the caller has returned.
    if (terminateHandler())
        terminateHandler()();
    else if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void SetApplicationTerminate(std::function<void()> handler)
{
    terminateHandler() = std::move(handler);
}
