#include "Locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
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

// Whether the group has members other than this user and root: those it
// lists, and the users whose own group it is. A group nobody can look up
// counts as having others.
bool groupHasOthers(gid_t gid)
{
    const uid_t me = ::geteuid();
    const passwd* self = ::getpwuid(me);
    const QByteArray myName = self ? QByteArray(self->pw_name) : QByteArray();
    const group* g = ::getgrgid(gid);
    if (!g)
        return true;
    for (char** member = g->gr_mem; member && *member; ++member)
        if (myName != *member && qstrcmp(*member, "root") != 0)
            return true;
    bool others = false;
    ::setpwent();
    while (const passwd* pw = ::getpwent())
        if (pw->pw_gid == gid && pw->pw_uid != me && pw->pw_uid != 0) {
            others = true;
            break;
        }
    ::endpwent();
    return others;
}

// Whether users other than this one (and root) may write into a folder:
// anybody when it is writable by all; the members of a group that may
// write, unless the group has no member but this user (a group of the
// user's own). The folder's ACL counts as its mode bits do: an entry of
// another user, or of a group with other members, that may write under the
// ACL's mask. A file system without ACLs answers none, and the mode bits
// alone count.
bool othersMayWrite(const QString& path, const struct stat& st)
{
    if (st.st_mode & S_IWOTH)
        return true;
    const acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return (st.st_mode & S_IWGRP) && groupHasOthers(st.st_gid);
    const auto writes = [](acl_entry_t entry) {
        acl_permset_t perms = nullptr;
        return ::acl_get_permset(entry, &perms) == 0 && ::acl_get_perm(perms, ACL_WRITE) == 1;
    };
    // The entries of named users and groups and of the owning group write
    // only where the mask lets them.
    bool maskWrites = true;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK)
            maskWrites = writes(entry);
    }
    const uid_t me = ::geteuid();
    bool others = false;
    for (int which = ACL_FIRST_ENTRY; !others && ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(entry, &tag) != 0 || !writes(entry))
            continue;
        if (tag == ACL_OTHER) {
            others = true;
        } else if (tag == ACL_GROUP_OBJ) {
            others = maskWrites && groupHasOthers(st.st_gid);
        } else if (tag == ACL_USER || tag == ACL_GROUP) {
            void* qualifier = ::acl_get_qualifier(entry);
            if (!qualifier) {
                others = maskWrites;
                continue;
            }
            if (tag == ACL_USER) {
                const uid_t uid = *static_cast<uid_t*>(qualifier);
                others = maskWrites && uid != me && uid != 0;
            } else {
                others = maskWrites && groupHasOthers(*static_cast<gid_t*>(qualifier));
            }
            ::acl_free(qualifier);
        }
    }
    ::acl_free(acl);
    return others;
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
        return no(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (S_ISLNK(link.st_mode) && link.st_uid != me && link.st_uid != 0)
        return no(QStringLiteral("%1 is a symbolic link of another user").arg(path));
    if (::stat(p.constData(), &st) != 0)
        return no(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(st.st_mode))
        return no(QStringLiteral("%1 is not a folder").arg(path));
    if (st.st_uid != me && (self || st.st_uid != 0))
        return no(QStringLiteral("%1 belongs to another user").arg(path));
    if (!self && othersMayWrite(path, st) && !(st.st_mode & S_ISVTX))
        return no(QStringLiteral("%1 can be changed by other users (mode %2, without the sticky bit that /tmp has): "
                                 "they could rename a folder in it and put one of their own in its place")
                      .arg(path)
                      .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return true;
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
    const QByteArray p = QFile::encodeName(named);
    struct stat st {};
    if (close && ::stat(p.constData(), &st) == 0 && st.st_uid == ::geteuid() &&
        (st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(p.constData(), S_IRWXU) != 0)
        qWarning().noquote() << QStringLiteral("Cannot close the folder %1 to other users: %2")
                                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

QString belongsToAnother(const QString& path, uid_t owner)
{
    return QStringLiteral("%1 belongs to another user (%2)").arg(path, UserName(owner));
}

// Every entry below the open folder `dir` (shown as `shown`), at any depth,
// must be this user's own; links are not followed. Why not, empty when so.
QString foreignEntryBelow(int dir, const QString& shown)
{
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!d) {
        const int err = errno;
        if (listed >= 0)
            ::close(listed);
        return QStringLiteral("%1 cannot be read: %2").arg(shown, QString::fromLocal8Bit(std::strerror(err)));
    }
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(d)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(d);
    const uid_t me = ::geteuid();
    for (const QByteArray& name : names) {
        const QString path = shown + QLatin1Char('/') + QFile::decodeName(name);
        struct stat st {};
        if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (st.st_uid != me)
            return belongsToAnother(path, st.st_uid);
        if (!S_ISDIR(st.st_mode))
            continue;
        const int sub = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0)
            return QStringLiteral("%1 cannot be read: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        const QString why = foreignEntryBelow(sub, path);
        ::close(sub);
        if (!why.isEmpty())
            return why;
    }
    return {};
}

// What a data folder holds, when it exists (see DataFolderRefused).
QString dataFolderContentRefused(const QString& folder)
{
    const QString named = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const int dir = ::open(QFile::encodeName(named).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno == ENOENT ? QString()
                               : QStringLiteral("%1 cannot be read: %2").arg(named, QString::fromLocal8Bit(std::strerror(errno)));
    const QString why = foreignEntryBelow(dir, named);
    ::close(dir);
    return why;
}

// Why the settings and data folders cannot be used; empty when they can.
QString userFoldersRefused()
{
    QString why;
    const QString h = home();
    if (!h.isEmpty() && !userDataFolder(h, true, true, &why))
        return why;
    for (const QString& folder : {SettingsDir(), DataDir()}) {
        // Nothing is made below a folder that fails.
        if (!userDataFolder(QFileInfo(folder).path(), false, false, &why))
            return why;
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
    return dataFolderContentRefused(folder);
}

QString DataFileRefused(const QString& path, bool close)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0)
        return errno == ENOENT ? QString() : QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    const auto refused = [&path](const struct stat& s) -> QString {
        if (s.st_uid != ::geteuid())
            return belongsToAnother(path, s.st_uid);
        if (S_ISLNK(s.st_mode))
            return QStringLiteral("%1 is a symbolic link").arg(path);
        if (!S_ISREG(s.st_mode))
            return QStringLiteral("%1 is not a plain file").arg(path);
        if (s.st_nlink > 1)
            return QStringLiteral("%1 has another name (a hard link), through which others could reach it").arg(path);
        return {};
    };
    if (const QString why = refused(st); !why.isEmpty() || !close || (st.st_mode & 07777) == (S_IRUSR | S_IWUSR))
        return why;
    // The file itself, never a link put in its place meanwhile, is made the user's alone.
    const int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    QString why = ::fstat(fd, &st) == 0 ? refused(st) : QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (why.isEmpty() && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        why = QStringLiteral("Cannot close %1 to other users: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    return why;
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
