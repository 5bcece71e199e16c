// Ruvello: the program entry.
#include "AppStartup.h"
#include "RuvelloApplication.h"

int main(int argc, char** argv)
{
    TRuvelloApplication app(argc, argv);
    TRuvelloApplication::setApplicationName(QStringLiteral("Ruvello"));
    TRuvelloApplication::setApplicationDisplayName(QStringLiteral("Ruvello"));
    TRuvelloShell shell;
    return shell.Run();
}
