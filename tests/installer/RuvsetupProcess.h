#pragma once
// The program Ruvsetup run as a user runs it, for the tests of what it does
// on a machine shared with other users: its own RUVELLO_HOME, no terminal on
// its input (its questions take their unattended answers), its output and
// exit code kept. It may run as the other user (OtherUser, after the fork,
// before the program starts) and with a limit on the size of the files it
// writes (as a full disk would stop it).

#include "OtherUser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

struct RuvsetupRun {
    bool Finished = false; // false: stopped after the time limit
    int Exit = -1;         // -1 when it did not end normally (an abort)
    QString Output;        // standard output and error, merged
};

struct RuvsetupOptions {
    const OtherUser* As = nullptr; // run as that user
    rlim_t FileSizeLimit = 0;      // bytes a file may grow to; 0: none
    int TimeLimitMs = 60000;       // only stops a broken run
};

inline RuvsetupRun RunRuvsetup(const QStringList& args, const QString& home, RuvsetupOptions options = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "RUVELLO_SHARE_DIR"})
        env.remove(QLatin1String(var));
    env.insert(QStringLiteral("RUVELLO_HOME"), home);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setWorkingDirectory(QDir::rootPath());
    const bool become = options.As != nullptr;
    const uid_t uid = become ? options.As->Uid() : 0;
    const gid_t gid = become ? options.As->Gid() : 0;
    const rlim_t limit = options.FileSizeLimit;
    p.setChildProcessModifier([become, uid, gid, limit] {
        if (limit) {
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &r);
            ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        }
        if (become && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(125);
    });
    p.start(QStringLiteral(RUV_RUVSETUP_PROGRAM), args);
    RuvsetupRun r;
    r.Finished = p.waitForFinished(options.TimeLimitMs);
    if (!r.Finished) {
        p.kill();
        p.waitForFinished();
    }
    r.Exit = r.Finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Output = QString::fromUtf8(p.readAll());
    return r;
}

// Hands a file or folder to the user (the test runs as root).
inline bool GiveTo(const QString& path, const OtherUser& user)
{
    return ::chown(QFile::encodeName(path).constData(), user.Uid(), user.Gid()) == 0;
}

inline bool SetMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}
