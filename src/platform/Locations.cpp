#include "Locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QList>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString home()
{
    return qEnvironmentVariable("RUVELLO_HOME");
}

// $VAR, or $HOME/fallback when it is empty or not absolute (as the XDG rules say).
QString xdgDir(const char* var, const char* fallback)
{
    QString dir = qEnvironmentVariable(var);
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
        dir = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
    return QDir::cleanPath(dir + QStringLiteral("/ruvello"));
}

// Whether `path` is a folder of this user that only this user can enter.
// `create`: made 0700 when it is missing; `close`: a folder of the user
// that others can enter is closed to them, else it does not count.
bool userOnlyFolder(const QString& path, bool create, bool close, QString* why)
{
    auto no = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QByteArray p = QFile::encodeName(path);
    if (create && ::mkdir(p.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return no(QStringLiteral("Cannot create the folder %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0)
        return no(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (S_ISLNK(st.st_mode))
        return no(QStringLiteral("%1 is a symbolic link").arg(path));
    if (!S_ISDIR(st.st_mode))
        return no(QStringLiteral("%1 is not a folder").arg(path));
    if (st.st_uid != ::geteuid())
        return no(QStringLiteral("%1 belongs to another user").arg(path));
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        if (!close)
            return no(QStringLiteral("%1 can be entered by other users").arg(path));
        if (::chmod(p.constData(), S_IRWXU) != 0)
            return no(QStringLiteral("Cannot close the folder %1 to other users: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return true;
}

// Removes from a folder of this user every entry that is not the user's
// own: what another user put there while the folder was open to others (a
// socket that would receive this user's requests, say). False, with `why`,
// when one cannot be removed (a folder of theirs that is not empty).
bool removeForeignEntries(const QString& path, QString* why)
{
    auto no = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return no(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return no(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    bool removed = true;
    for (const QByteArray& name : names) {
        struct stat st {};
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid == ::geteuid())
            continue;
        if (::unlinkat(fd, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT) {
            removed = no(QStringLiteral("%1 holds %2 of another user, which cannot be removed: %3")
                             .arg(path, QFile::decodeName(name), QString::fromLocal8Bit(std::strerror(errno))));
            break;
        }
        qWarning().noquote() << QStringLiteral("Removed %1/%2 of another user from the runtime folder")
                                    .arg(path, QFile::decodeName(name));
    }
    ::closedir(dir);
    return removed;
}

// A settings or data folder: a folder of this user (reached through a link
// only when the link is the user's own or root's), closed to others.
bool userDataFolder(const QString& path, QString* why)
{
    auto no = [&](const QString& reason) {
        *why = reason;
        return false;
    };
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0)
        return no(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (S_ISLNK(st.st_mode)) {
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            return no(QStringLiteral("%1 is a symbolic link of another user").arg(path));
        if (::stat(p.constData(), &st) != 0)
            return no(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!S_ISDIR(st.st_mode))
        return no(QStringLiteral("%1 is not a folder").arg(path));
    if (st.st_uid != ::geteuid())
        return no(QStringLiteral("%1 belongs to another user").arg(path));
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(p.constData(), S_IRWXU) != 0)
        qWarning().noquote() << QStringLiteral("Cannot close the folder %1 to other users: %2")
                                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

// The folders above RUVELLO_HOME that exist must be this user's or root's:
// the owner of one could move the folder below it away and put another in
// its place.
bool homeParentsTrusted(const QString& home, QString* why)
{
    const QStringList parts = home.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString prefix;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        prefix += QLatin1Char('/') + parts[i];
        struct stat link {}, st {};
        const QByteArray p = QFile::encodeName(prefix);
        if (::lstat(p.constData(), &link) != 0 || ::stat(p.constData(), &st) != 0)
            return true; // created below, as the user's
        for (const uid_t owner : {link.st_uid, st.st_uid})
            if (owner != ::geteuid() && owner != 0) {
                *why = QStringLiteral("%1 belongs to another user").arg(prefix);
                return false;
            }
    }
    return true;
}

// Why the settings and data folders cannot be used; empty when they can.
QString userFoldersRefused()
{
    QString why;
    const QString h = home();
    if (!h.isEmpty()) {
        const QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(h));
        struct stat st {};
        if (!homeParentsTrusted(dir, &why) ||
            (::lstat(QFile::encodeName(dir).constData(), &st) == 0 && !userDataFolder(dir, &why)))
            return why;
    }
    for (const QString& folder : {SettingsDir(), DataDir()}) {
        QDir().mkpath(folder);
        if (!userDataFolder(folder, &why))
            return why;
    }
    return {};
}

} // namespace

QString PrepareUserFolders()
{
    ::umask(S_IRWXG | S_IRWXO);
    const QString why = userFoldersRefused();
    if (!why.isEmpty())
        qWarning().noquote() << why;
    return why;
}

QString RuntimeDir(QString* why)
{
    const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString setWhy;
    if (!set.isEmpty() && QDir::isAbsolutePath(set) && userOnlyFolder(set, false, false, &setWhy))
        return QDir::cleanPath(set);
    if (!setWhy.isEmpty())
        qWarning().noquote() << QStringLiteral("XDG_RUNTIME_DIR is not used: %1").arg(setWhy);
    const QString own = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/ruvello-%1").arg(::geteuid()));
    return userOnlyFolder(own, true, true, why) && removeForeignEntries(own, why) ? own : QString();
}

bool OwnSocketEntry(const QString& path, QString* why)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    if (st.st_uid == ::geteuid() && S_ISSOCK(st.st_mode))
        return true;
    if (why)
        *why = st.st_uid != ::geteuid() ? QStringLiteral("%1 belongs to another user").arg(path)
                                        : QStringLiteral("%1 is not a socket").arg(path);
    return false;
}

QString LocalSocketPath(const QString& name, QString* why)
{
    if (name.contains(QLatin1Char('/')))
        return name;
    const QString dir = RuntimeDir(why);
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name;
}

QString SettingsDir()
{
    const QString h = home();
    return h.isEmpty() ? xdgDir("XDG_CONFIG_HOME", ".config") : QDir::cleanPath(h);
}

QString DataDir()
{
    const QString h = home();
    return h.isEmpty() ? xdgDir("XDG_DATA_HOME", ".local/share") : QDir::cleanPath(h + QStringLiteral("/data"));
}

QString AliasMapFile()
{
    return SettingsDir() + QStringLiteral("/aliases.ini");
}

QString DataPathFor(const QString& oldPath)
{
    QString name = oldPath;
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    name = name.mid(cut + 1);
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':')) // "C:name"
        name = name.mid(2);
    return DataDir() + QLatin1Char('/') + name;
}

QString ProgramShareDir()
{
    const QString set = qEnvironmentVariable("RUVELLO_SHARE_DIR");
    if (!set.isEmpty())
        return QDir::cleanPath(set);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ruvello"));
}
