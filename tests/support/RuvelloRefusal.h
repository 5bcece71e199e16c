#pragma once
// Ruvello started as a user starts it, on its own RUVELLO_HOME (offscreen,
// its local sockets in `runtime`), for the tests of the folders it must not
// start on: what it said until it said a folder "cannot be used" or ended,
// or the time ran out. Empty, with `started` false, when it did not start.

#include "WaitFor.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

inline QByteArray RuvelloRefusal(const QString& program, const QString& home, const QString& runtime,
                                 bool* started = nullptr)
{
    QProcess ruvello;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RUVELLO_HOME", home);
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    ruvello.setProcessEnvironment(env);
    ruvello.setProcessChannelMode(QProcess::MergedChannels);
    ruvello.start(program, {});
    const bool up = ruvello.waitForStarted(10000);
    if (started)
        *started = up;
    QByteArray said;
    if (up)
        WaitFor(
            [&] {
                said += ruvello.readAll();
                return said.contains("cannot be used") || ruvello.state() == QProcess::NotRunning;
            },
            30000);
    ruvello.kill();
    ruvello.waitForFinished(10000);
    return said;
}
