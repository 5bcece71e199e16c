#pragma once
// The program's start-up. The program entry (main.cpp) makes the
// application object and a TRuvelloShell, shows its main window and runs
// the event loop until the main window closes:
//
//   TRuvelloApplication app(argc, argv);
//   TRuvelloShell shell;
//   return shell.Run();
//
// TRuvelloShell brings the program up in this order: every library's
// classes registered and the program's windows installed (Ui(), the model
// chooser, the help topics of the windows; every window kept within the
// screen, F1 on every window, digits typed into the section of a date or
// time that a click chose), the help file "CVhelp.hlp", the main window
// (whose first activation opens the machine file and the poll queue), the
// session owner (TfmComCtrl, installed as the poll queue's while the shell
// lives) and the command dispatcher. Tests make the same shell on the
// offscreen platform.

#include "CommScreens.h"
#include "Effector.h"
#include "MainMenu.h"
#include "UiWindows.h"

#include <functional>
#include <memory>

// Registers the classes of every library (object library, object
// database, register models, reports, machines, scripts and the poll queue)
// and installs the application's model chooser window, its set-up screens
// (RegisterSetupScreens), the polled-data screens (viewer and automatic
// export), the sessions' screens (the communication log) and the help
// topics of the windows (WindowHelp.h). Safe to call twice.
void RegisterAppLibrary();

class TRuvelloShell {
public:
    // `installUi`: the program's message boxes and progress windows answer
    // Ui() (tests keep their own recording one).
    explicit TRuvelloShell(bool installUi = true);
    ~TRuvelloShell();
    TRuvelloShell(const TRuvelloShell&) = delete;
    TRuvelloShell& operator=(const TRuvelloShell&) = delete;

    TfrmMainMenu& MainWindow() { return *m_main; }
    TdmEffector& Dispatcher() { return *m_effector; }
    TfmComCtrl& Sessions() { return m_sessions->Owner(); }

    // Shows the main window and runs the event loop until it closes; the
    // loop's exit code.
    int Run();

private:
    std::unique_ptr<TUiWindows> m_ui;
    std::unique_ptr<TfrmMainMenu> m_main;
    std::unique_ptr<TSessionOwnerInstall> m_sessions;
    std::unique_ptr<TdmEffector> m_effector;
};

// Why the program must not start on the folder of its data alias
// ("CV_TEC_DATA", from the alias map) or that folder's "Program Data":
// each must pass DataFolderRefused (Locations.h), as the settings and data
// folders do, or another user could put their own folder, and their own
// tables, in its place; nor may they hold a file of another user (the
// tables, the lock, the backups and text backups), which Ruvello would open. Empty when both pass; a folder of the user's that
// others can enter is closed to them. The answer is logged too.
QString DataFoldersRefused();

// One program a data folder: RunAlone takes the lock file "ruvello.lock" in
// `folder` (created when missing) and runs `run` while holding it. When
// another program holds it, `refuse` gets "Ruvello is already running." and
// the answer is 1. The lock is freed when the program ends, and a lock left
// by a program that died is taken over. A lock file that DataFileRefused
// (Locations.h) refuses, another user's or a link, is left as it is, and
// `refuse` gets why ("The lock file … cannot be used: … belongs to another
// user (ruvello-peer).").
int RunAlone(const QString& folder, const std::function<int()>& run, const std::function<void(const QString&)>& refuse);
QString AlreadyRunningText();
QString InstanceLockName();
