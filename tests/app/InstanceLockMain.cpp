// A small program with Ruvello's start-up lock: started with a data folder,
// it prints "running" while it holds the folder's lock and waits until its
// input ends; refused, it prints the message and ends with RunAlone's code.

#include "AppStartup.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    return RunAlone(
        QString::fromLocal8Bit(argv[1]),
        [] {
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
