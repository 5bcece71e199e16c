#pragma once
// The permission bits of files and folders, for tests of what other users
// of the machine can read.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>

// The permission bits of the path itself (a link is not followed); 0 when
// there is nothing.
inline mode_t FileMode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Every folder below `root` (root included) whose mode is not 0700 and every
// file whose mode is not 0600, as "path mode" lines; empty when all of it is
// its user's alone.
inline QStringList OpenToOthers(const QString& root)
{
    QStringList open;
    auto check = [&](const QString& path) {
        const mode_t mode = FileMode(path);
        if (mode != (QFileInfo(path).isDir() ? 0700u : 0600u))
            open << QStringLiteral("%1 %2").arg(path).arg(mode, 4, 8, QLatin1Char('0'));
    };
    check(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        check(it.next());
    return open;
}
