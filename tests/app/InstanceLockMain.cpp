// A small program with Ruvello's start-up lock: started with a data folder,
// it prints "running" while it holds the folder's lock and waits until its
// input ends; refused, it prints the message and ends with RunAlone's code.
// With "open" after the folder it opens a database there first and ends
// without closing it, as a program ending with its tables open does.

#include "AppStartup.h"
#include "Database.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool open = argc > 2 && std::strcmp(argv[2], "open") == 0;
    return RunAlone(
        folder,
        [&] {
            if (open) {
                RegisterDatabase(QStringLiteral("HELPER"), folder);
                OpenDatabase(QStringLiteral("HELPER")).Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t (x)"));
            }
            std::printf("running\n");
            std::fflush(stdout);
            while (std::getchar() != EOF) {
            }
            return 0;
        },
        [](const QString& text) {
            std::printf("%s\n", text.toUtf8().constData());
            std::fflush(stdout);
        });
}
