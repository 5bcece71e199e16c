#include "DivideFolder.h"

#include "StopPoints.h"
#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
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
    e.Mode = st.st_mode & 07777;
    e.Device = st.st_dev;
    e.Inode = st.st_ino;
    e.Size = st.st_size;
    e.Modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return e;
}

// A descriptor closed when the scope ends.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Reads up to `size` bytes at `offset`; the count read, -1 on failure.
qint64 readAt(int fd, char* data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Copies the whole of `in` into `out` and compares what `out` holds with
// `in` again; what went wrong, empty when the copy is whole. (The copy
// reaches the disk when it is placed.)
QString copyAndCompare(int in, int out, qint64 size)
{
    constexpr qint64 chunk = 1 << 16;
    QByteArray a(chunk, Qt::Uninitialized);
    QByteArray b(chunk, Qt::Uninitialized);
    qint64 at = 0;
    for (;;) {
        const qint64 n = readAt(in, a.data(), chunk, at);
        if (n < 0)
            return reason(errno);
        if (n == 0)
            break;
        if (!writeAll(out, a.constData(), n))
            return reason(errno);
        at += n;
    }
    if (at != size)
        return QStringLiteral("it changed while it was copied");
    for (qint64 pos = 0; pos < size; pos += chunk) {
        const qint64 want = std::min(chunk, size - pos);
        if (readAt(in, a.data(), want, pos) != want || readAt(out, b.data(), want, pos) != want ||
            std::memcmp(a.constData(), b.constData(), size_t(want)) != 0)
            return QStringLiteral("the copy does not read back as the file");
    }
    return {};
}

constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Whether two open files are plain files holding the same bytes.
bool sameBytes(int one, int two)
{
    struct stat sa {}, sb {};
    if (::fstat(one, &sa) != 0 || ::fstat(two, &sb) != 0 || !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) ||
        sa.st_size != sb.st_size)
        return false;
    constexpr qint64 chunk = 1 << 16;
    QByteArray x(chunk, Qt::Uninitialized);
    QByteArray y(chunk, Qt::Uninitialized);
    for (qint64 pos = 0; pos < sa.st_size; pos += chunk) {
        const qint64 want = std::min<qint64>(chunk, sa.st_size - pos);
        if (readAt(one, x.data(), want, pos) != want || readAt(two, y.data(), want, pos) != want ||
            std::memcmp(x.constData(), y.constData(), size_t(want)) != 0)
            return false;
    }
    return true;
}

} // namespace DivideFolderUnit

// ---- entries ----------------------------------------------------------------------

bool TDivideEntry::SameFile(const TDivideEntry& other) const
{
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
    f.m_fd = ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f.m_fd >= 0)
        return f;
    const int err = errno;
    struct stat st {};
    const int there = ::stat(local.constData(), &st);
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
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

TDivideEntry TDivideFolder::Self() const
{
    struct stat st {};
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
    return a.Device == b.Device && a.Inode == b.Inode;
}

TDivideEntry TDivideFolder::Entry(const QByteArray& raw) const
{
    struct stat st {};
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
    for (const QByteArray& raw : names) {
        TDivideEntry e = Entry(raw);
        if (e.Type != TDivideEntry::Missing)
            out << e;
    }
    std::sort(out.begin(), out.end(), [](const TDivideEntry& a, const TDivideEntry& b) {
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
    f.m_fd = ::openat(m_fd, raw.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (f.m_fd >= 0)
        return f;
    const int err = errno;
    const TDivideEntry e = Entry(raw);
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
    if (::mkdirat(m_fd, raw.constData(), 0700) == 0)
        created = true;
    else if (errno != EEXIST)
        throw EInOutError(
            QStringLiteral("Cannot create the folder %1: %2").arg(PathOf(name), DivideFolderUnit::reason(errno)));
    TDivideFolder f = Sub(name);
    if (!f.IsOpen())
        throw EInOutError(QStringLiteral("Cannot create the folder %1").arg(PathOf(name)));
    return f;
}

bool TDivideFolder::RemoveSubIfEmpty(const QString& name) const
{
    return ::unlinkat(m_fd, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0;
}

// ---- files ------------------------------------------------------------------------

QByteArray DividePartName(int n)
{
    return ".ruvsetup-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(n) + ".part";
}

TDividePart::TDividePart(const TDivideFolder& folder) : m_dir(folder.Fd())
{
    using namespace DivideFolderUnit;
    static std::atomic<int> next{0};
    for (int tries = 0; m_fd < 0 && tries < 100; ++tries) {
        m_name = DividePartName(next++);
        const int fd = ::openat(m_dir, m_name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            throw EInOutError(QStringLiteral("Cannot create a file in %1: %2").arg(folder.Path(), reason(errno)));
        }
        // A sweep that took the file between its making and this lock has
        // removed it: the name must still be this file once it is held.
        const bool held = ::flock(fd, LOCK_EX) == 0;
        struct stat mine {}, named {};
        const bool stillNamed = ::fstat(fd, &mine) == 0 &&
                              ::fstatat(m_dir, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                              mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
        if (held && stillNamed) {
            m_fd = fd;
            break;
        }
        if (stillNamed)
            ::unlinkat(m_dir, m_name.constData(), 0);
        ::close(fd);
    }
    if (m_fd < 0)
        throw EInOutError(QStringLiteral("Cannot create a file in %1: %2").arg(folder.Path(), reason(EEXIST)));
}

TDividePart::~TDividePart()
{
    if (!m_placed)
        ::unlinkat(m_dir, m_name.constData(), 0);
    ::close(m_fd);
}

QString TDividePart::Reach() const
{
    return QStringLiteral("/proc/self/fd/%1/").arg(m_dir) + QFile::decodeName(m_name);
}

QString TDividePart::Place(const QByteArray& target, bool replace)
{
    using namespace DivideFolderUnit;
    if (::fsync(m_fd) != 0)
        return reason(errno);
    const int renamed = replace ? ::renameat(m_dir, m_name.constData(), m_dir, target.constData())
                                : ::renameat2(m_dir, m_name.constData(), m_dir, target.constData(), RENAME_NOREPLACE);
    if (renamed != 0)
        return reason(errno);
    m_placed = true;
    return ::fsync(m_dir) == 0 ? QString() : reason(errno);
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
        if (now.Type != TDivideEntry::File && now.Type != TDivideEntry::Missing)
            throw EInOutError(QStringLiteral("%1 is %2").arg(shown, now.What()));
        throw EInOutError(QStringLiteral("Cannot move file %1: %2").arg(shown, reason(err)));
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        throw EInOutError(QStringLiteral("Cannot move file %1: %2").arg(shown, reason(errno)));
    const TDivideEntry copied = entryOf(source.Raw, st);
    if (copied.Type != TDivideEntry::File)
        throw EInOutError(QStringLiteral("%1 is %2").arg(shown, copied.What()));

    // The new file gets a name of its own beside the target.
    TDividePart part(to);
    QString failed = copyAndCompare(in.fd, part.Fd(), copied.Size);
    struct stat after {};
    if (failed.isEmpty() && (::fstat(in.fd, &after) != 0 || !entryOf(source.Raw, after).SameFile(copied)))
        failed = QStringLiteral("it changed while it was copied");
    if (failed.isEmpty()) {
        StopPoint("divide copy written");
        failed = part.Place(target, replace);
    }
    if (!failed.isEmpty())
        throw EInOutError(QStringLiteral("Cannot move file %1: %2").arg(shown, failed));
    return copied;
}

bool RemoveIfUnchanged(const TDivideFolder& folder, const TDivideEntry& copied)
{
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
    return one.fd >= 0 && two.fd >= 0 && sameBytes(one.fd, two.fd);
}

bool HoldsDivideFile(const TDivideFolder& b, const QByteArray& name, const TDivideFolder& a, const TDivideEntry& file)
{
    using namespace DivideFolderUnit;
    Fd one, two;
    one.fd = ::openat(a.Fd(), file.Raw.constData(), kReadFlags);
    struct stat st {};
    if (one.fd < 0 || ::fstat(one.fd, &st) != 0 || !entryOf(file.Raw, st).SameFile(file))
        return false;
    two.fd = ::openat(b.Fd(), name.constData(), kReadFlags);
    return two.fd >= 0 && sameBytes(one.fd, two.fd);
}

QStringList RemoveLeftParts(const TDivideFolder& folder)
{
    using namespace DivideFolderUnit;
    QStringList removed;
    for (const TDivideEntry& e : folder.Entries()) {
        if (e.Type != TDivideEntry::File || e.Owner != ::geteuid() || !e.Raw.startsWith(".ruvsetup-") ||
            !e.Raw.endsWith(".part"))
            continue;
        const QList<QByteArray> parts = e.Raw.mid(10, e.Raw.size() - 15).split('-');
        bool pid = false, count = false;
        if (parts.size() == 2) {
            parts.first().toLongLong(&pid);
            parts.last().toInt(&count);
        }
        if (!pid || !count)
            continue;
        // A copy a running divide holds (this one included) is its own; the
        // lock is taken before the name is looked at again, so a divide that
        // makes a part of this name meanwhile keeps it.
        Fd part;
        part.fd = ::openat(folder.Fd(), e.Raw.constData(), kReadFlags);
        struct stat st {};
        if (part.fd < 0 || ::flock(part.fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(part.fd, &st) != 0 ||
            !folder.Entry(e.Raw).SameFile(entryOf(e.Raw, st)))
            continue;
        if (::unlinkat(folder.Fd(), e.Raw.constData(), 0) == 0)
            removed << e.Name;
    }
    return removed;
}
