// Ruvello: the program entry.
#include "AppStartup.h"
#include "MainMenuLogic.h"
#include "RuvelloApplication.h"
#include "UiWindows.h"

int main(int argc, char** argv)
{
    TRuvelloApplication app(argc, argv);
    TRuvelloApplication::setApplicationName(QStringLiteral("Ruvello"));
    TRuvelloApplication::setApplicationDisplayName(QStringLiteral("Ruvello"));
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
