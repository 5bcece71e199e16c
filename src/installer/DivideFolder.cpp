/*
 * Reads, copies and removes files relative to open folder descriptors (openat, fstatat, unlinkat),
 * without following symbolic links in the last name. TDivideFolder owns one descriptor and can
 * only be moved, not copied. TDivideEntry keeps what an lstat-style look gave: type, owner,
 * device, inode, size and change time. A copy is written to a part file beside its target and only
 * put in place when the source did not change while it was read. A source is only unlinked while
 * its entry still matches the one that was copied.
 */
#include "DivideFolder.h"

#include "PartFile.h"
#include "StopPoints.h"
#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DivideFolderUnit {

QString reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

TDivideEntry entryOf(const QByteArray& raw, const struct stat& st)
{
    TDivideEntry e;
    e.Raw = raw;
    e.Name = QFile::decodeName(raw);
    e.Type = S_ISREG(st.st_mode)   ? TDivideEntry::File
             : S_ISDIR(st.st_mode) ? TDivideEntry::Folder
             : S_ISLNK(st.st_mode) ? TDivideEntry::Link
                                   : TDivideEntry::Other;
    e.Owner = st.st_uid;
    // Keeps the permission, setuid, setgid and sticky bits and drops the type bits.
    e.Mode = st.st_mode & 07777;
    e.Device = st.st_dev;
    e.Inode = st.st_ino;
    e.Size = st.st_size;
    // Nanoseconds since the epoch, e.g. 2 s and 5 ns give 2000000005.
    e.Modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return e;
}

// A descriptor closed when the scope ends.
struct Fd {
    // -1 means no descriptor; the destructor closes only a non-negative one.
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// O_NOFOLLOW makes the open fail on a symbolic link, O_NONBLOCK keeps a FIFO from blocking the
// open, and O_NOCTTY keeps a terminal from becoming the controlling one.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

} // namespace DivideFolderUnit

// ---- entries ----------------------------------------------------------------------

bool TDivideEntry::SameFile(const TDivideEntry& other) const
{
    // Owner and Mode are not compared: a chmod or chown alone does not count as a change.
    return Type == other.Type && Device == other.Device && Inode == other.Inode && Size == other.Size &&
           Modified == other.Modified;
}

QString TDivideEntry::What() const
{
    switch (Type) {
    case Missing:
        return QStringLiteral("missing");
    case File:
        return QStringLiteral("a plain file");
    case Folder:
        return QStringLiteral("a folder");
    case Link:
        return QStringLiteral("a symbolic link");
    case Other:
        break;
    }
    // Other falls out of the switch to this text.
    return QStringLiteral("not a plain file");
}

// ---- folders ----------------------------------------------------------------------

TDivideFolder::~TDivideFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

TDivideFolder::TDivideFolder(TDivideFolder&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    // Only one object may close the descriptor, so the moved-from one gives it up.
    other.m_fd = -1;
}

TDivideFolder& TDivideFolder::operator=(TDivideFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

TDivideFolder TDivideFolder::Open(const QString& path)
{
    using namespace DivideFolderUnit;
    TDivideFolder f;
    f.m_path = QDir::cleanPath(path);
    const QByteArray local = QFile::encodeName(f.m_path);
    // Unlike Sub, this open follows a symbolic link to a folder.
    f.m_fd = ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f.m_fd >= 0)
        return f;
    // Saved before stat can overwrite errno, so the last message gives open's own reason.
    const int err = errno;
    struct stat st {};
    const int there = ::stat(local.constData(), &st);
    // A stat that fails for another reason, or one that finds a folder, falls through to open's
    // error, e.g. permission denied.
    if (there != 0 && (errno == ENOENT || errno == ENOTDIR))
        throw EInOutError(QStringLiteral("%1 does not exist").arg(f.m_path));
    if (there == 0 && !S_ISDIR(st.st_mode))
        throw EInOutError(QStringLiteral("%1 is not a folder").arg(f.m_path));
    throw EInOutError(QStringLiteral("Cannot read the folder %1: %2").arg(f.m_path, reason(err)));
}

QString TDivideFolder::PathOf(const QString& name) const
{
    return m_path + QLatin1Char('/') + name;
}

QString TDivideFolder::Reach() const
{
    // Names the open folder even if its path was renamed; valid only while m_fd is open and /proc
    // is mounted.
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

TDivideEntry TDivideFolder::Self() const
{
    struct stat st {};
    // A closed folder or a failed fstat gives a default entry; Raw is then the encoded full path,
    // not a single name.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return {};
    return DivideFolderUnit::entryOf(QFile::encodeName(m_path), st);
}

bool TDivideFolder::SameFolder(const TDivideFolder& other) const
{
    if (!IsOpen() || !other.IsOpen())
        return false;
    const TDivideEntry a = Self();
    const TDivideEntry b = other.Self();
    // Device and inode alone: two descriptors of one folder match even through different paths.
    return a.Device == b.Device && a.Inode == b.Inode;
}

TDivideEntry TDivideFolder::Entry(const QByteArray& raw) const
{
    struct stat st {};
    // Any failure, not only absence, gives an entry with only its names set; a link is reported as
    // Link, not as its target.
    if (m_fd < 0 || ::fstatat(m_fd, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        TDivideEntry e;
        e.Raw = raw;
        e.Name = QFile::decodeName(raw);
        return e;
    }
    return DivideFolderUnit::entryOf(raw, st);
}

TDivideEntry TDivideFolder::Entry(const QString& name) const
{
    return Entry(QFile::encodeName(name));
}

QList<TDivideEntry> TDivideFolder::Entries() const
{
    using namespace DivideFolderUnit;
    QList<TDivideEntry> out;
    // fdopendir takes over the descriptor it gets and closedir closes it, so a fresh one is opened
    // to keep m_fd usable.
    const int fd = m_fd < 0 ? -1 : ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError(QStringLiteral("Cannot read the folder %1: %2").arg(m_path, reason(errno)));
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        throw EInOutError(QStringLiteral("Cannot read the folder %1: %2").arg(m_path, reason(err)));
    }
    QList<QByteArray> names;
    // readdir returns null both at the end and on error; errno cleared first tells them apart.
    errno = 0;
    while (const dirent* d = ::readdir(dir)) {
        const QByteArray raw(d->d_name);
        if (raw != "." && raw != "..")
            names << raw;
    }
    const int err = errno;
    ::closedir(dir);
    if (err != 0)
        throw EInOutError(QStringLiteral("Cannot read the folder %1: %2").arg(m_path, reason(err)));
    // Names are read first and looked at after closing; one that went in between is dropped.
    for (const QByteArray& raw : names) {
        TDivideEntry e = Entry(raw);
        if (e.Type != TDivideEntry::Missing)
            out << e;
    }
    std::sort(out.begin(), out.end(), [](const TDivideEntry& a, const TDivideEntry& b) {
        // Ties in the decoded name, from different raw bytes, are ordered by the bytes, so the
        // order is the same on every run.
        return a.Name == b.Name ? a.Raw < b.Raw : a.Name < b.Name;
    });
    return out;
}

TDivideFolder TDivideFolder::Sub(const QString& name) const
{
    using namespace DivideFolderUnit;
    TDivideFolder f;
    f.m_path = PathOf(name);
    const QByteArray raw = QFile::encodeName(name);
    // O_NOFOLLOW refuses a link to a folder; the Entry check below then throws with "a symbolic
    // link".
    f.m_fd = ::openat(m_fd, raw.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (f.m_fd >= 0)
        return f;
    const int err = errno;
    const TDivideEntry e = Entry(raw);
    // An absent folder is not an error: a closed folder is returned.
    if (e.Type == TDivideEntry::Missing)
        return {};
    if (e.Type != TDivideEntry::Folder)
        throw EInOutError(QStringLiteral("%1 is %2").arg(f.m_path, e.What()));
    throw EInOutError(QStringLiteral("Cannot read the folder %1: %2").arg(f.m_path, reason(err)));
}

TDivideFolder TDivideFolder::MakeSub(const QString& name, bool& created) const
{
    created = false;
    const QByteArray raw = QFile::encodeName(name);
    // Mode 0700; an existing name is accepted here and checked by Sub below.
    if (::mkdirat(m_fd, raw.constData(), 0700) == 0)
        created = true;
    else if (errno != EEXIST)
        throw EInOutError(
            QStringLiteral("Cannot create the folder %1: %2").arg(PathOf(name), DivideFolderUnit::reason(errno)));
    // The new folder's name is on the disk before anything placed in it
    // lets an original leave the shared folder.
    if (created && ::fsync(m_fd) != 0)
        throw EInOutError(
            QStringLiteral("Cannot create the folder %1: %2").arg(PathOf(name), DivideFolderUnit::reason(errno)));
    TDivideFolder f = Sub(name);
    // A name that went away between mkdirat and Sub ends here.
    if (!f.IsOpen())
        throw EInOutError(QStringLiteral("Cannot create the folder %1").arg(PathOf(name)));
    return f;
}

bool TDivideFolder::RemoveSubIfEmpty(const QString& name) const
{
    // unlinkat with AT_REMOVEDIR fails on a folder that is not empty; any failure returns false.
    return ::unlinkat(m_fd, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0;
}

// ---- files ------------------------------------------------------------------------

QByteArray DividePartName(int n)
{
    return NumberedPartName(".ruvsetup-", n, ".part");
}

TDividePart::TDividePart(const TDivideFolder& folder) : PartFile(folder.Fd(), folder.Path(), DividePartName)
{
}

QString TDividePart::Reach() const
{
    // Reaches the part file through its folder's descriptor plus its own name.
    return QStringLiteral("/proc/self/fd/%1/").arg(Dir()) + QFile::decodeName(Name());
}

TDivideEntry CopyDivideFile(const TDivideFolder& from, const TDivideEntry& source, const TDivideFolder& to,
                            const QByteArray& target, bool replace)
{
    using namespace DivideFolderUnit;
    const QString shown = from.PathOf(source.Name);
    Fd in;
    in.fd = ::openat(from.Fd(), source.Raw.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in.fd < 0) {
        const int err = errno;
        const TDivideEntry now = from.Entry(source.Raw);
        // A link or special file gets its own message; otherwise open's error is reported.
        if (now.Type != TDivideEntry::File && now.Type != TDivideEntry::Missing)
            throw EInOutError(QStringLiteral("%1 is %2").arg(shown, now.What()));
        throw EInOutError(QStringLiteral("Cannot move file %1: %2").arg(shown, reason(err)));
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        throw EInOutError(QStringLiteral("Cannot move file %1: %2").arg(shown, reason(errno)));
    // Type and identity come from the opened descriptor, so what is checked is what is read.
    const TDivideEntry copied = entryOf(source.Raw, st);
    if (copied.Type != TDivideEntry::File)
        throw EInOutError(QStringLiteral("%1 is %2").arg(shown, copied.What()));

    // The new file gets a name of its own beside the target.
    TDividePart part(to);
    QString failed = CopyWholeFile(in.fd, part.Fd(), copied.Size);
    struct stat after {};
    // Size, inode or change time differing after the copy means the bytes may be mixed, so the
    // part is not placed.
    if (failed.isEmpty() && (::fstat(in.fd, &after) != 0 || !entryOf(source.Raw, after).SameFile(copied)))
        failed = QStringLiteral("it changed while it was copied");
    if (failed.isEmpty()) {
        StopPoint("divide copy written");
        failed = part.Place(target, replace);
    }
    if (!failed.isEmpty())
        throw EInOutError(QStringLiteral("Cannot move file %1: %2").arg(shown, failed));
    // The entry as opened, which RemoveIfUnchanged later compares against.
    return copied;
}

bool RemoveIfUnchanged(const TDivideFolder& folder, const TDivideEntry& copied)
{
    // A changed, replaced or vanished file returns false and stays; only a failed unlink throws.
    if (!folder.Entry(copied.Raw).SameFile(copied))
        return false;
    if (::unlinkat(folder.Fd(), copied.Raw.constData(), 0) != 0)
        throw EInOutError(QStringLiteral("Cannot delete file %1: %2")
                              .arg(folder.PathOf(copied.Name), DivideFolderUnit::reason(errno)));
    return true;
}

bool SameDivideBytes(const TDivideFolder& a, const QByteArray& aName, const TDivideFolder& b, const QByteArray& bName)
{
    using namespace DivideFolderUnit;
    Fd one, two;
    one.fd = ::openat(a.Fd(), aName.constData(), kReadFlags);
    two.fd = ::openat(b.Fd(), bName.constData(), kReadFlags);
    // Both opens are tried; either failing, e.g. on a link or a missing name, means not the same.
    return one.fd >= 0 && two.fd >= 0 && SameFileBytes(one.fd, two.fd);
}

bool HoldsDivideFile(const TDivideFolder& b, const QByteArray& name, const TDivideFolder& a, const TDivideEntry& file)
{
    using namespace DivideFolderUnit;
    Fd one, two;
    one.fd = ::openat(a.Fd(), file.Raw.constData(), kReadFlags);
    struct stat st {};
    // The source must still match the entry that was scanned, so a copy of an older or newer
    // version does not count as held.
    if (one.fd < 0 || ::fstat(one.fd, &st) != 0 || !entryOf(file.Raw, st).SameFile(file))
        return false;
    two.fd = ::openat(b.Fd(), name.constData(), kReadFlags);
    return two.fd >= 0 && SameFileBytes(one.fd, two.fd);
}

QStringList RemoveLeftParts(const TDivideFolder& folder)
{
    // Passes the same prefix and suffix that DividePartName uses, so only this divide's part files
    // are matched; the removed ones are returned as decoded names.
    const auto isPart = [](const QByteArray& raw) { return IsNumberedPartName(raw, ".ruvsetup-", ".part"); };
    QStringList removed;
    for (const QByteArray& raw : RemoveUnheldParts(folder.Fd(), isPart))
        removed << QFile::decodeName(raw);
    return removed;
}
