#include "Locations.h"

#include "LocationsShared.h"

#include <QCoreApplication>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
        return no(QStringLiteral("Cannot create the folder %1: %2").arg(path, qt_error_string(errno)));
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0)
        return no(QStringLiteral("%1: %2").arg(path, qt_error_string(errno)));
    if (S_ISLNK(st.st_mode))
        return no(QStringLiteral("%1 is a symbolic link").arg(path));
    if (!S_ISDIR(st.st_mode))
        return no(QStringLiteral("%1 is not a folder").arg(path));
    if (st.st_uid != ::geteuid())
        return no(QStringLiteral("%1 belongs to another user").arg(path));
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        if (!close)
            return no(QStringLiteral("%1 can be entered by other users").arg(path));
        if (const QString refused = LocationsUnit::CloseFolder(-1, path); !refused.isEmpty())
            return no(refused);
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
        return no(QStringLiteral("%1: %2").arg(path, qt_error_string(errno)));
    QString unread;
    const QList<QByteArray> names = LocationsUnit::EntryNames(fd, path, &unread);
    bool removed = unread.isEmpty() || no(unread);
    for (const QByteArray& name : names) {
        struct stat st {};
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid == ::geteuid())
            continue;
        if (::unlinkat(fd, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT) {
            removed = no(QStringLiteral("%1 holds %2 of another user, which cannot be removed: %3")
                             .arg(path, QFile::decodeName(name), qt_error_string(errno)));
            break;
        }
        qWarning().noquote() << QStringLiteral("Removed %1/%2 of another user from the runtime folder")
                                    .arg(path, QFile::decodeName(name));
    }
    ::close(fd);
    return removed;
}

// One folder on the way to a data folder, or the data folder itself
// (`self`): nobody but this user and root may have made it, nor a link on
// the way to it; a folder above must not let others rename what it holds,
// which only the sticky bit prevents in a folder they may write into; the
// data folder itself must be this user's own.
bool folderTrusted(const QString& path, bool self, QString* why)
{
    auto no = [&](const QString& reason) {
        *why = reason;
        return false;
    };
    const uid_t me = ::geteuid();
    const QByteArray p = QFile::encodeName(path);
    struct stat link {}, st {};
    if (::lstat(p.constData(), &link) != 0)
        return no(QStringLiteral("%1: %2").arg(path, qt_error_string(errno)));
    if (S_ISLNK(link.st_mode) && link.st_uid != me && link.st_uid != 0)
        return no(QStringLiteral("%1 is a symbolic link of another user: use a folder of your own").arg(path));
    if (::stat(p.constData(), &st) != 0)
        return no(QStringLiteral("%1: %2").arg(path, qt_error_string(errno)));
    if (!S_ISDIR(st.st_mode))
        return no(QStringLiteral("%1 is not a folder").arg(path));
    if (st.st_uid != me && self)
        return no(QStringLiteral("%1 belongs to another user: use a folder of your own").arg(path));
    if (st.st_uid != me && st.st_uid != 0)
        return no(QStringLiteral("%1 belongs to another user, who could rename what it holds: use a folder below one "
                                 "of your own")
                      .arg(path));
    if (self || (st.st_mode & S_ISVTX))
        return true;
    const LocationsUnit::OthersAccess others = LocationsUnit::OthersMay(path, -1, st, S_IWOTH);
    if (!others.Open)
        return true;
    const QString risk = QStringLiteral("they could rename a folder in it and put one of their own in its place");
    if (!others.AclEntry.isEmpty())
        return no(QStringLiteral("%1 can be changed by other users (its ACL entry %2 may write into it, without the "
                                 "sticky bit that /tmp has): %3; remove that entry (setfacl -x %2 %1), or use a "
                                 "folder below one of your own")
                      .arg(path, others.AclEntry, risk));
    return no(QStringLiteral("%1 can be changed by other users (mode %2, without the sticky bit that /tmp has): %3; "
                             "take their write access away (chmod go-w %1), or use a folder below one of your own")
                  .arg(path)
                  .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
                  .arg(risk));
}

// The folders above `path` that exist, from "/" down, and `path` itself
// when it exists: as its folder when `self`, else as one more folder
// above. What is missing is made later, by this user.
bool pathTrusted(const QString& path, bool self, QString* why)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    for (const QString& part : parts) {
        if (!folderTrusted(folder, false, why))
            return false;
        const QString next = (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + part;
        struct stat st {};
        if (::lstat(QFile::encodeName(next).constData(), &st) != 0)
            return true;
        folder = next;
    }
    return folderTrusted(folder, self, why);
}

// A folder of settings or data as it stands: every folder on its way, as
// it is named and as its links lead, and the folder itself when it exists
// (as its folder when `self`, else as a folder above the data folders).
// `close`: a folder of this user that others can enter is closed to them.
bool userDataFolder(const QString& path, bool self, bool close, QString* why)
{
    const QString named = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (!pathTrusted(named, self, why))
        return false;
    // The deepest folder that exists, as its links lead, and what is missing below it.
    QString existing = named;
    QString missing;
    while (existing != QLatin1String("/") && !QFileInfo::exists(existing)) {
        missing = QLatin1Char('/') + QFileInfo(existing).fileName() + missing;
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty()) {
        *why = QStringLiteral("%1 cannot be read").arg(existing);
        return false;
    }
    const QString real = QDir::cleanPath(canonical + missing);
    if (real != named && !pathTrusted(real, self, why))
        return false;
    if (!close)
        return true;
    // A folder that cannot be closed is as open to others as one never closed.
    *why = LocationsUnit::CloseFolder(-1, named);
    return why->isEmpty();
}

// Why the settings and data folders cannot be used; empty when they can.
// Nothing is made below a folder that fails, nor while what they hold fails.
QString userFoldersRefused()
{
    QString why;
    const QString h = home();
    if (!h.isEmpty() && !userDataFolder(h, true, true, &why))
        return why;
    // The data first, which the settings folder holds when everything lies
    // under RUVELLO_HOME: what it holds is then not walked twice.
    for (const auto& [folder, kind] : {std::pair{DataDir(), "data"}, std::pair{SettingsDir(), "settings"}}) {
        if (!userDataFolder(QFileInfo(folder).path(), false, false, &why) || !userDataFolder(folder, true, true, &why))
            return why;
        if (const QString refused = LocationsUnit::FolderContentRefused(folder, true); !refused.isEmpty())
            return QStringLiteral("the %1 folder %2 cannot be used: %3").arg(QLatin1String(kind), folder, refused);
    }
    for (const QString& folder : {SettingsDir(), DataDir()}) {
        QDir().mkpath(folder);
        if (!userDataFolder(folder, true, true, &why))
            return why;
    }
    return {};
}

} // namespace

QString UserName(uid_t uid)
{
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

QString PrepareUserFolders()
{
    ::umask(S_IRWXG | S_IRWXO);
    const QString why = userFoldersRefused();
    if (!why.isEmpty())
        qWarning().noquote() << why;
    return why;
}

QString DataFolderRefused(const QString& folder, bool close)
{
    QString why;
    if (!userDataFolder(folder, true, close, &why))
        return why;
    return LocationsUnit::FolderContentRefused(folder, close);
}

QString DataRootRefused(const QString& folder)
{
    QString why;
    return userDataFolder(folder, true, false, &why) && userDataFolder(folder, false, false, &why) ? QString() : why;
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
