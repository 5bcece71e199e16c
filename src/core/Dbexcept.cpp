/*
 * Tests for folders and creates a path's missing folders, recursing to each missing parent before
 * creating its child.
 */
#include "Dbexcept.h"

#include "SysUtils.h"

#include <QDir>
#include <QFileInfo>

bool DirectoryExists(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isDir();
}

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

void force(QString dir)
{
    if (!dir.isEmpty() && isSeparator(dir.back()))
        dir.chop(1);
    // An existing folder ends the recursion, and so does a path of at most two characters, such as
    // the empty root left by the chop or a drive like "C:".
    if (dir.size() <= 2 || DirectoryExists(dir))
        return;
    qsizetype cut = dir.size() - 1;
    while (cut >= 0 && !isSeparator(dir[cut]))
        --cut;
    // Keeping the separator is harmless, because the next call chops it: "/a/b" recurses on "/a/",
    // which becomes "/a".
    force(dir.left(cut + 1)); // the parent, with its separator
    QDir().mkdir(dir);
}

} // namespace

void ForceDirectories(const QString& path)
{
    if (path.isEmpty())
        throw Exception(QStringLiteral("Unable to create directory"));
    force(path);
}
