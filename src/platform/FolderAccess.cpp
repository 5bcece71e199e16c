// Who besides this user may reach a file or folder of the settings and data
// folders, and the refusals that say so.
#include "Locations.h"
#include "LocationsShared.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <acl/libacl.h>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <unistd.h>

namespace LocationsUnit {

namespace {

bool groupHasOthersNow(gid_t gid)
{
    // Those the group lists, and the users whose own group it is; a group
    // nobody can look up counts as having others.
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

// Whether the group has members other than this user and root, looked up
// once a group for the run: a walk asks for every file.
bool groupHasOthers(gid_t gid)
{
    static QMutex lock;
    static QHash<gid_t, bool> known;
    const QMutexLocker locked(&lock);
    const auto it = known.constFind(gid);
    if (it != known.constEnd())
        return *it;
    return *known.insert(gid, groupHasOthersNow(gid));
}

} // namespace

OthersAccess OthersMay(const QString& path, int fd, const struct stat& st, mode_t perms)
{
    OthersAccess out;
    if (st.st_mode & perms) {
        out.Open = true;
        return out;
    }
    // With an ACL the group bits are its mask: nothing but the owner and
    // the others passes where they give nothing.
    if (!(st.st_mode & (perms << 3)))
        return out;
    const acl_t acl = fd >= 0 ? ::acl_get_fd(fd) : ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl) {
        out.Open = groupHasOthers(st.st_gid);
        return out;
    }
    const auto grants = [perms](acl_entry_t entry) {
        acl_permset_t set = nullptr;
        if (::acl_get_permset(entry, &set) != 0)
            return false;
        return ((perms & S_IROTH) && ::acl_get_perm(set, ACL_READ) == 1) ||
               ((perms & S_IWOTH) && ::acl_get_perm(set, ACL_WRITE) == 1);
    };
    // The entries of named users and groups and of the owning group count
    // only where the mask lets them.
    bool maskGrants = true;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK)
            maskGrants = grants(entry);
    }
    const uid_t me = ::geteuid();
    for (int which = ACL_FIRST_ENTRY; !out.Open && ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(entry, &tag) != 0 || !grants(entry))
            continue;
        if (tag == ACL_OTHER) {
            out.Open = true;
        } else if (tag == ACL_GROUP_OBJ) {
            out.Open = maskGrants && groupHasOthers(st.st_gid);
        } else if (maskGrants && (tag == ACL_USER || tag == ACL_GROUP)) {
            void* qualifier = ::acl_get_qualifier(entry);
            if (!qualifier) {
                out.Open = true;
                continue;
            }
            if (tag == ACL_USER) {
                const uid_t uid = *static_cast<uid_t*>(qualifier);
                out.Open = uid != me && uid != 0;
                out.AclEntry = QStringLiteral("u:") + UserName(uid);
            } else {
                const gid_t gid = *static_cast<gid_t*>(qualifier);
                out.Open = groupHasOthers(gid);
                const group* g = ::getgrgid(gid);
                out.AclEntry = QStringLiteral("g:") + (g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid));
            }
            if (!out.Open)
                out.AclEntry.clear();
            ::acl_free(qualifier);
        }
    }
    ::acl_free(acl);
    return out;
}

QList<QByteArray> EntryNames(int dir, const QString& shown, QString* why)
{
    QList<QByteArray> out;
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!d) {
        const int err = errno;
        if (listed >= 0)
            ::close(listed);
        *why = QStringLiteral("%1 cannot be read: %2").arg(shown, qt_error_string(err));
        return out;
    }
    while (const dirent* entry = ::readdir(d)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            out << name;
    }
    ::closedir(d);
    return out;
}

QString ForeignEntryText(const QString& path, uid_t owner)
{
    return QStringLiteral("%1 belongs to another user (%2): remove it, or ask its owner to").arg(path, UserName(owner));
}

QString NamedFileRefusedText(const QString& path, const struct stat& st)
{
    if (st.st_uid != ::geteuid())
        return ForeignEntryText(path, st.st_uid);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("%1 is a symbolic link: put the file itself in its place").arg(path);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 is not a plain file: remove it").arg(path);
    if (st.st_nlink > 1)
        return QStringLiteral("%1 has another name (a hard link), through which others could reach it: remove the "
                              "other name, or put a copy of the file in its place")
            .arg(path);
    return {};
}


namespace {

// A folder of this user's whose mode the system would not change to 0700:
// it stays open to others (`mode`), with the error, when there was one.
QString cannotCloseText(const QString& path, mode_t mode, int err)
{
    return QStringLiteral("%1 cannot be closed to other users: it stays mode %2%3, as on a file system that keeps no "
                          "modes (vfat, CIFS); put the data in a folder of your own on a file system that keeps them")
        .arg(path)
        .arg(mode & 07777, 4, 8, QLatin1Char('0'))
        .arg(err ? QStringLiteral(" (%1)").arg(qt_error_string(err)) : QString());
}

} // namespace

QString CloseFolder(int fd, const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (fd >= 0 ? ::fstat(fd, &st) != 0 : ::stat(p.constData(), &st) != 0)
        return fd < 0 && errno == ENOENT ? QString() : QStringLiteral("%1: %2").arg(path, qt_error_string(errno));
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0 || st.st_uid != ::geteuid())
        return {};
    if ((fd >= 0 ? ::fchmod(fd, S_IRWXU) : ::chmod(p.constData(), S_IRWXU)) != 0)
        return cannotCloseText(path, st.st_mode, errno);
    // Some file systems answer that the mode was changed, and keep theirs.
    if (fd >= 0 ? ::fstat(fd, &st) != 0 : ::stat(p.constData(), &st) != 0)
        return QStringLiteral("%1: %2").arg(path, qt_error_string(errno));
    return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0 ? QString() : cannotCloseText(path, st.st_mode, 0);
}

} // namespace LocationsUnit
