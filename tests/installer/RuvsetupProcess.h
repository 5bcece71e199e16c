#pragma once
// The program Ruvsetup run as a user runs it, for the tests of what it does
// on a machine shared with other users: its own RUVELLO_HOME, no terminal on
// its input (its questions take their unattended answers), its output and
// exit code kept. It may run as the other user (OtherUser, after the fork,
// before the program starts) and with a limit on the size of the files it
// writes (as a full disk would stop it).
//
// The other user must be able to reach the program: a build in a folder
// closed to them (a clone in a 0700 folder) runs a copy of the program in
// a folder of the temporary folder that they can reach; when not even that
// can be had, the run is not made and NotRun says why (the test skips).

#include "OtherUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

struct RuvsetupRun {
    bool Finished = false; // false: stopped after the time limit
    int Exit = -1;         // -1 when it did not end normally (an abort)
    QString Output;        // standard output and error, merged
    QString NotRun;        // why the program was not started (the user cannot reach it)
};

struct RuvsetupOptions {
    const OtherUser* As = nullptr; // run as that user
    rlim_t FileSizeLimit = 0;      // bytes a file may grow to; 0: none
    int TimeLimitMs = 60000;       // only stops a broken run
    QString Program = QStringLiteral(RUV_RUVSETUP_PROGRAM);
};

// Whether the user can run the program at that path.
inline bool CanRun(const OtherUser& user, const QString& program)
{
    const QByteArray path = QFile::encodeName(program);
    return user.Run([&] { return ::access(path.constData(), X_OK) == 0 ? 0 : 1; }) == 0;
}

// The program, or a copy of it the user can reach; empty, with `why`, when
// there is none.
inline QString ProgramFor(const OtherUser& user, const QString& program, QString* why)
{
    if (CanRun(user, program))
        return program;
    // One copy a program for the whole test run, in a folder all may enter.
    static std::map<QString, std::unique_ptr<QTemporaryDir>> copies;
    std::unique_ptr<QTemporaryDir>& dir = copies[program];
    const QString copy = dir ? dir->filePath(QFileInfo(program).fileName()) : QString();
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ruvsetup-copy-XXXXXX"));
        const QString made = dir->filePath(QFileInfo(program).fileName());
        if (!dir->isValid() || ::chmod(QFile::encodeName(dir->path()).constData(), 0755) != 0 ||
            !QFile::copy(program, made) || ::chmod(QFile::encodeName(made).constData(), 0755) != 0) {
            *why = QStringLiteral("%1 cannot run %2, and no copy it can reach could be made in %3")
                       .arg(QLatin1String(OtherUser::Name), program, QDir::tempPath());
            return {};
        }
        return ProgramFor(user, program, why);
    }
    if (CanRun(user, copy))
        return copy;
    *why = QStringLiteral("%1 can reach neither %2 nor its copy %3").arg(QLatin1String(OtherUser::Name), program, copy);
    return {};
}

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
    RuvsetupRun r;
    const QString program = become ? ProgramFor(*options.As, options.Program, &r.NotRun) : options.Program;
    if (program.isEmpty())
        return r;
    p.start(program, args);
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
