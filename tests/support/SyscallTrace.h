#pragma once
// The system calls of a program as strace sees them ("-f -y": the processes
// it starts followed, descriptors shown with the paths they name), for the
// order in which the program changes files. A kill at a stop point cannot
// show that order: no stop point lies between two calls, and a program
// killed loses nothing the system has taken, synced or not.
//
//   ASSERT_TRUE(RunTraced([&] { work(); }, "fsync,rename,unlink", trace));
//   for (const TracedCall& c : ReadTrace(trace)) ...

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// One system call that succeeded (returned 0): its name and its arguments'
// paths, a descriptor as the path it names, a text as itself.
struct TracedCall {
    QString Name;
    QStringList Paths;
};

// The calls of a trace file that succeeded, in order.
inline QList<TracedCall> ReadTrace(const QString& file)
{
    static const QRegularExpression call(QStringLiteral(R"(^(?:\d+\s+)?(\w+)\((.*)\)\s+= 0$)"));
    static const QRegularExpression arg(QStringLiteral(R"(\d+<([^>]*)>|"([^"]*)\")"));
    QFile f(file);
    QList<TracedCall> calls;
    if (!f.open(QIODevice::ReadOnly))
        return calls;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const QRegularExpressionMatch m = call.match(line);
        if (!m.hasMatch())
            continue;
        TracedCall c{m.captured(1), {}};
        for (auto it = arg.globalMatch(m.captured(2)); it.hasNext();) {
            const QRegularExpressionMatch a = it.next();
            c.Paths << (a.capturedLength(1) > 0 ? a.captured(1) : a.captured(2));
        }
        calls << c;
    }
    return calls;
}

// strace, or empty when it is not installed (scripts/install-deps.sh
// installs it).
inline QString StraceProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// Whether this process is followed by a tracer.
inline bool ThisProcessTraced()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
}

// Runs `work` in a child process that strace follows from before its first
// step, the calls named (strace's "trace=" list) traced into `file`.
// Whether the child ended with exit 0 (an escaped exception: 3; strace never
// came: 6).
inline bool RunTraced(const std::function<void()>& work, const QString& calls, const QString& file)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0); // where Yama limits who may trace
        for (int waited = 0; !ThisProcessTraced(); ++waited) {
            if (waited > 30000)
                ::_exit(6);
            ::usleep(1000);
        }
        try {
            work();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    QProcess strace;
    strace.start(StraceProgram(), {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                                   QStringLiteral("-e"), QStringLiteral("signal=none"), QStringLiteral("-e"),
                                   QStringLiteral("trace=") + calls, QStringLiteral("-o"), file,
                                   QStringLiteral("-p"), QString::number(pid)});
    int status = 0;
    const bool ended = ::waitpid(pid, &status, 0) == pid;
    strace.waitForFinished(30000);
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
