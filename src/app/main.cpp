// Ruvello: the program entry.
#include "AppStartup.h"
#include "DisplayCheck.h"
#include "Locations.h"
#include "MainMenuLogic.h"
#include "RuvelloApplication.h"
#include "UiWindows.h"

#include <optional>

// With the user folders, the data folders and RunAlone all passing, the exit code is the shell's
// Run result; any refusal returns 1.
int main(int argc, char** argv)
{
    const QString noDisplay = QStringLiteral("Ruvello is a desktop program and needs a display: start it in a desktop "
                                             "session (DISPLAY or WAYLAND_DISPLAY names none that can be reached).");
    // Checked before the application object exists, which is when no display can be reached yet.
    if (!DisplayNamed())
        return ExplainNoDisplay(noDisplay);
    // The guard, given the same text, lives only while the application is built, and is dropped
    // right after.
    std::optional<DisplayGuard> guard(std::in_place, noDisplay);
    TRuvelloApplication app(argc, argv);
    guard.reset();
    // The data folders are checked only once the user folders are accepted; the first refusal is
    // the one reported.
    QString refused = PrepareUserFolders();
    if (refused.isEmpty())
        refused = DataFoldersRefused();
    if (!refused.isEmpty()) {
        TUiWindows ui;
        ui.ShowMessage(QStringLiteral("Ruvello cannot start: %1.").arg(refused));
        return 1;
    }
    TRuvelloApplication::setApplicationName(QStringLiteral("Ruvello"));
    TRuvelloApplication::setApplicationDisplayName(QStringLiteral("Ruvello"));
    // The desktop entry the installed program's windows belong to.
    TRuvelloApplication::setDesktopFileName(QStringLiteral("example.ruvello.Ruvello"));
    // RunAlone runs the shell over the data folder. Any text it reports instead goes to a message
    // window.
    return RunAlone(
        DataFolder(),
        [] {
            TRuvelloShell shell;
            return shell.Run();
        },
        [](const QString& text) {
            TUiWindows ui;
            ui.ShowMessage(text);
        });
}
