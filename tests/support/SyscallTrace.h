#pragma once
// The system calls a program made, as "strace -f -y" wrote them to a file:
// for the tests of the order in which files and folders reach the disk.

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// One system call that succeeded (answered 0): its name and its arguments'
// paths (a descriptor as the path it names, a text as itself).
struct TracedCall {
    QString Name;
    QStringList Paths;
};

inline QList<TracedCall> ReadTrace(const QString& file)
{
    static const QRegularExpression call(QStringLiteral(R"(^\d+\s+(\w+)\((.*)\)\s+= 0$)"));
    static const QRegularExpression arg(QStringLiteral(R"(\d+<([^>]*)>|"([^"]*)\")"));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<TracedCall> calls;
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
