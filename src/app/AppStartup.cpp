/*
 * Brings the program up and down. RegisterAppLibrary registers every library's classes and
 * screens. TRuvelloShell's constructor then installs the program-wide hooks (UI services, help
 * key, effector) around the objects it owns, and its destructor clears each hook before or as the
 * object behind it is freed. Run ties the main window's close to the end of the event loop.
 * DataFoldersRefused and RunAlone are start-up checks: the first on the data folders, the second
 * holding the single-instance lock for the whole of a run.
 */
#include "AppStartup.h"
#include "CommScreens.h"
#include "EcrClasses.h"
#include "EcrGetFm.h"
#include "GlobalValues.h"
#include "HelpKey.h"
#include "InvtUpdtFm.h"
#include "HistoryUnit.h"
#include "InputGuards.h"
#include "Locations.h"
#include "MachineUnit.h"
#include "ObjPerst.h"
#include "Odb.h"
#include "PolledDataScreens.h"
#include "PrgLibrary.h"
#include "RptLibrary.h"
#include "RuvelloApplication.h"
#include "ScheduleUnit.h"
#include "ScreenFit.h"
#include "ScrptUnit.h"
#include "SetupScreens.h"
#include "WindowHelp.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLockFile>

void RegisterAppLibrary()
{
    RegisterObjLibrary();
    RegisterOdbLibrary();
    RegisterEcrClasses();
    RegisterReportClasses();
    RegisterProgramClasses();
    RegisterHistoryClasses();
    RegisterScheduleClasses();
    RegisterPolledDataScreens();
    RegisterInventoryScreens();
    // Function-static, so the chooser outlives every caller and a second call installs the same
    // object again.
    static EcrChooserWindow chooser;
    SetEcrChooser(&chooser);
    RegisterSetupScreens();
    RegisterCommScreens();
    RegisterWindowHelpTopics();
}

TRuvelloShell::TRuvelloShell(bool installUi)
{
    RegisterAppLibrary();
    // Every window within the screen, F1 on every window, and digits typed
    // into the section of a date or time clicked.
    KeepWindowsOnScreen();
    InstallHelpKey();
    GuardDateTimePickers();
    if (installUi) {
        // The shell owns the UI services it installs, so the pointer handed to SetUiServices stays
        // valid until the destructor clears it.
        m_ui = std::make_unique<TUiWindows>();
        SetUiServices(m_ui.get());
    }
    SetHelpFile(QStringLiteral("CVhelp.hlp"));
    m_main = std::make_unique<TfrmMainMenu>();
    m_sessions = std::make_unique<TSessionOwnerInstall>();
    m_effector = std::make_unique<TdmEffector>();
    // From here on Effector() answers this dispatcher rather than the plain fallback.
    SetEffector(m_effector.get());
}

TRuvelloShell::~TRuvelloShell()
{
    // The main window goes first. The dispatcher is uninstalled before it is freed, so Effector()
    // never answers a freed object. The UI services are cleared last, after every object freed
    // above.
    m_main.reset();
    SetEffector(nullptr);
    m_effector.reset();
    m_sessions.reset();
    FreeHistory();
    CloseScriptFile();
    CloseMachineFile();
    if (m_ui)
        SetUiServices(nullptr);
}

int TRuvelloShell::Run()
{
    // Queued, so quit runs from the event loop after the Closed handler has returned.
    QObject::connect(m_main.get(), &TfrmMainMenu::Closed, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    m_main->show();
    m_main->activateWindow();
    // A data exchange server that fails to start is only logged; the program still runs.
    if (!m_main->ddeQBServer.Start())
        qWarning().noquote() << QStringLiteral("Data exchange is off: %1").arg(m_main->ddeQBServer.ErrorString());
    return QCoreApplication::exec();
}

QString DataFoldersRefused()
{
    const QString data = GetAliasPath(GetDataAlias());
    // The data folder is checked first, then its "Program Data". The first refusal is logged and
    // returned, so a passing data folder with a refused subfolder yields a message naming the
    // subfolder.
    for (const QString& folder : {data, QDir(data).filePath(QStringLiteral("Program Data"))}) {
        const QString why = DataFolderRefused(folder, true);
        if (why.isEmpty())
            continue;
        const QString refused = QStringLiteral("the data folder %1 cannot be used: %2").arg(folder, why);
        qWarning().noquote() << refused;
        return refused;
    }
    return {};
}

QString AlreadyRunningText()
{
    return QStringLiteral("Ruvello is already running.");
}

QString InstanceLockName()
{
    return QStringLiteral("ruvello.lock");
}

int RunAlone(const QString& folder, const std::function<int()>& run, const std::function<void(const QString&)>& refuse)
{
    // The folder must exist before its lock file can be checked and created.
    QDir().mkpath(folder);
    const QString lockPath = QDir(folder).filePath(InstanceLockName());
    // The lock is read and rewritten by its name: never one of another user, nor a link.
    if (const QString why = DataFileRefused(lockPath); !why.isEmpty()) {
        const QString text =
            QStringLiteral("The lock file %1 cannot be used: %2.").arg(QDir::toNativeSeparators(lockPath), why);
        qWarning().noquote() << text;
        refuse(text);
        return 1;
    }
    // The lock is released when this object is destroyed at return, so it is held exactly for the
    // length of run().
    QLockFile lock(lockPath);
    // Held for as long as the program runs, however long that is; a lock
    // whose program is gone is stale whatever its age.
    lock.setStaleLockTime(0);
    // With timeout 0 there is no waiting. LockFailedError means another live program holds the
    // lock; any other error gets the "cannot be written" text. In both cases run is never called.
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError) {
            refuse(AlreadyRunningText());
            return 1;
        }
        refuse(QStringLiteral("The lock file %1 cannot be written.")
                   .arg(QDir::toNativeSeparators(QDir(folder).filePath(InstanceLockName()))));
        return 1;
    }
    return run();
}
