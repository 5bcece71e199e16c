/*
 * Makes a new file beside its target with an exclusive create and keeps an flock on it while the
 * object lives. It takes its final name by rename, with an fsync of the bytes before the rename
 * and one of the folder after. RemoveUnheldParts unlinks only files whose lock it can take and
 * whose name still refers to the file it opened. The constructor rechecks that same name-to-file
 * match after locking, so a part a sweep removed before it was locked is given up.
 */
#include "PartFile.h"

#include "SysUtils.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PartFileUnit {

// write may take fewer bytes than asked, so this loops; EINTR is retried, and a zero return counts
// as failure so the loop cannot spin without progress.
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
    // pread leaves the descriptor's own offset alone; a short count means end of file, e.g. 100
    // bytes asked at offset 950 of a 1000-byte file give 50.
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

// Compares device and inode; with AT_SYMLINK_NOFOLLOW a symlink of that name is compared as
// itself, not as its target, and a missing name gives false.
bool sameNamedFile(int dir, const QByteArray& name, const struct stat& held)
{
    struct stat named {};
    return ::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

} // namespace PartFileUnit

PartFile::PartFile(int dir, const QString& shown, const std::function<QByteArray(int)>& nameOf) : m_dir(dir)
{
    using namespace PartFileUnit;
    // Shared by every PartFile in the process, so parts made at the same time ask nameOf for
    // different numbers.
    static std::atomic<int> next{0};
    // A taken name, a part that could not be locked, or a part lost to a sweep moves on to the
    // next number, up to 100 tries.
    for (int tries = 0; m_fd < 0 && tries < 100; ++tries) {
        m_name = nameOf(next++);
        const int fd = ::openat(m_dir, m_name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            throw EInOutError(QStringLiteral("Cannot create a file in %1: %2").arg(shown, qt_error_string(errno)));
        }
        // A sweep that took the file between its making and this lock has
        // removed it: the name must still be this file once it is held.
        const bool held = ::flock(fd, LOCK_EX) == 0;
        struct stat mine {};
        const bool stillNamed = ::fstat(fd, &mine) == 0 && sameNamedFile(m_dir, m_name, mine);
        if (held && stillNamed) {
            m_fd = fd;
            break;
        }
        if (stillNamed)
            ::unlinkat(m_dir, m_name.constData(), 0);
        ::close(fd);
    }
    if (m_fd < 0)
        throw EInOutError(QStringLiteral("Cannot create a file in %1: %2").arg(shown, qt_error_string(EEXIST)));
}

// The name is unlinked while the lock is still held; m_fd is valid here because the constructor
// throws rather than finish without a descriptor.
PartFile::~PartFile()
{
    if (!m_placed)
        ::unlinkat(m_dir, m_name.constData(), 0);
    ::close(m_fd);
}

QString PartFile::Place(const QByteArray& target, bool replace)
{
    using namespace PartFileUnit;
    // The bytes reach the disk before the rename, so after a crash the target name does not refer
    // to unwritten data.
    if (::fsync(m_fd) != 0)
        return qt_error_string(errno);
    if (const QString why = Rename(target, replace); !why.isEmpty())
        return why;
    // The folder sync makes the rename durable; when it fails, the part already holds the target
    // name.
    return ::fsync(m_dir) == 0 ? QString() : qt_error_string(errno);
}

QString PartFile::Rename(const QByteArray& target, bool replace)
{
    // RENAME_NOREPLACE makes renameat2 fail with EEXIST when the target exists.
    const int renamed = replace ? ::renameat(m_dir, m_name.constData(), m_dir, target.constData())
                                : ::renameat2(m_dir, m_name.constData(), m_dir, target.constData(), RENAME_NOREPLACE);
    if (renamed != 0)
        return qt_error_string(errno);
    m_placed = true;
    return {};
}

QByteArray NumberedPartName(const char* prefix, int n, const char* suffix)
{
    return prefix + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(n) + suffix;
}

bool IsNumberedPartName(const QByteArray& name, const char* prefix, const char* suffix)
{
    const qsizetype head = qstrlen(prefix), tail = qstrlen(suffix);
    if (name.size() <= head + tail || !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    // The middle must split on '-' into exactly two numbers: with prefix ".t-" and suffix ".tmp",
    // ".t-4321-7.tmp" passes, while ".t-4321.tmp" and ".t-1-2-3.tmp" do not.
    const QList<QByteArray> parts = name.mid(head, name.size() - head - tail).split('-');
    bool pid = false, count = false;
    if (parts.size() == 2) {
        parts.first().toLongLong(&pid);
        parts.last().toInt(&count);
    }
    return pid && count;
}

QString CopyWholeFile(int in, int out, qint64 size)
{
    using namespace PartFileUnit;
    constexpr qint64 chunk = 1 << 16;
    QByteArray a(chunk, Qt::Uninitialized);
    QByteArray b(chunk, Qt::Uninitialized);
    qint64 at = 0;
    // Reads to end of file rather than to `size`, so a file that grew or shrank leaves at unequal
    // to size.
    for (;;) {
        const qint64 n = readAt(in, a.data(), chunk, at);
        if (n < 0)
            return qt_error_string(errno);
        if (n == 0)
            break;
        if (!writeAll(out, a.constData(), n))
            return qt_error_string(errno);
        at += n;
    }
    if (at != size)
        return QStringLiteral("it changed while it was copied");
    // Re-reads both files and compares them chunk by chunk; `out` must be readable, because a
    // failed read counts as a mismatch. 150000 bytes are checked as 65536, 65536 and 18928.
    for (qint64 pos = 0; pos < size; pos += chunk) {
        const qint64 want = std::min(chunk, size - pos);
        if (readAt(in, a.data(), want, pos) != want || readAt(out, b.data(), want, pos) != want ||
            std::memcmp(a.constData(), b.constData(), size_t(want)) != 0)
            return QStringLiteral("the copy does not read back as the file");
    }
    return {};
}

bool SameFileBytes(int one, int two)
{
    using namespace PartFileUnit;
    struct stat sa {}, sb {};
    // Non-regular files or unequal sizes return false before any read; two empty files skip the
    // loop and compare equal.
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

QList<QByteArray> RemoveUnheldParts(int dir, const std::function<bool(const QByteArray&)>& isPart)
{
    using namespace PartFileUnit;
    QList<QByteArray> names;
    // A new descriptor is opened because closedir closes the one fdopendir was given, so `dir`
    // stays open for the caller.
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR* d = listed < 0 ? nullptr : ::fdopendir(listed)) {
        while (const dirent* entry = ::readdir(d))
            if (isPart(QByteArray(entry->d_name)))
                names << QByteArray(entry->d_name);
        ::closedir(d);
    } else if (listed >= 0) {
        ::close(listed);
    }
    std::sort(names.begin(), names.end());
    QList<QByteArray> removed;
    for (const QByteArray& name : names) {
        // A part a program that runs holds is its own; the lock is taken
        // before the name is looked at again, so a program that makes a part
        // of this name meanwhile keeps it.
        const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // The non-blocking lock fails while a running program holds the part. Otherwise the file
        // is unlinked only if it is regular, owned by the effective user and still under this
        // name. Closing drops the lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && sameNamedFile(dir, name, st) && ::unlinkat(dir, name.constData(), 0) == 0)
            removed << name;
        ::close(fd);
    }
    return removed;
}
