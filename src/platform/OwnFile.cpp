#include "OwnFile.h"

#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ownFileRefused(const QString& path, const QString& reason)
{
    throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

QString ownFileErrno(int err)
{
    return QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char('.');
}

// Closes a descriptor when it goes out of scope.
class OwnFileFd {
public:
    explicit OwnFileFd(int fd) : m_fd(fd) {}
    ~OwnFileFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OwnFileFd(const OwnFileFd&) = delete;
    OwnFileFd& operator=(const OwnFileFd&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Each folder of the path that is a symbolic link must be this user's or
// root's: a link someone else placed (in /tmp, say) could send the file into
// any folder we can write to.
void ownFileCheckFolders(const QString& path, const QString& folder)
{
    const uid_t me = ::geteuid();
    QString prefix;
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        prefix += QLatin1Char('/') + part;
        struct stat st {};
        if (::lstat(QFile::encodeName(prefix).constData(), &st) != 0)
            ownFileRefused(path, QStringLiteral("The folder %1: %2").arg(prefix, ownFileErrno(errno)));
        if (S_ISLNK(st.st_mode) && st.st_uid != me && st.st_uid != 0)
            ownFileRefused(path, QStringLiteral("The folder %1 is a symbolic link of another user.").arg(prefix));
    }
}

// What is at the name now, if anything, must be a plain file of this user.
// True when there is a file.
bool ownFileCheckName(const QString& path, int dir, const QByteArray& name, struct stat& st)
{
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return false;
        ownFileRefused(path, ownFileErrno(errno));
    }
    if (S_ISLNK(st.st_mode))
        ownFileRefused(path, QStringLiteral("It is a symbolic link."));
    if (!S_ISREG(st.st_mode))
        ownFileRefused(path, QStringLiteral("It is not a plain file."));
    if (st.st_uid != ::geteuid())
        ownFileRefused(path, QStringLiteral("It belongs to another user."));
    return true;
}

void ownFileWriteAll(const QString& path, int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, ownFileErrno(errno)));
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, ownFileErrno(errno)));
}

} // namespace

void WriteOwnFile(const QString& path, const QByteArray& bytes)
{
    const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const qsizetype slash = full.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash > 0 ? full.left(slash) : QStringLiteral("/");
    const QByteArray name = QFile::encodeName(full.mid(slash + 1));
    if (path.isEmpty() || name.isEmpty() || name == "." || name == "..")
        ownFileRefused(path, QStringLiteral("It names no file."));
    ownFileCheckFolders(path, folder);

    OwnFileFd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        ownFileRefused(path, QStringLiteral("The folder %1: %2").arg(folder, ownFileErrno(errno)));
    struct stat old {};
    const bool exists = ownFileCheckName(path, dir.Get(), name, old);

    // The new content, in a file of a fresh name beside the old one.
    QByteArray temp;
    OwnFileFd fd(-1);
    for (int attempt = 0; attempt < 100 && fd.Get() < 0; ++attempt) {
        temp = '.' + name.left(200) + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        const int opened = ::openat(dir.Get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                    S_IRUSR | S_IWUSR);
        if (opened >= 0)
            fd.Reset(opened);
        else if (errno != EEXIST)
            ownFileRefused(path, ownFileErrno(errno));
    }
    if (fd.Get() < 0)
        ownFileRefused(path, ownFileErrno(EEXIST));
    try {
        if (exists) {
            // Keep what the owner gave the file; a group the user is not in stays the user's own.
            [[maybe_unused]] const int grouped = ::fchown(fd.Get(), uid_t(-1), old.st_gid);
            if (::fchmod(fd.Get(), old.st_mode & 0777) != 0)
                throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, ownFileErrno(errno)));
        }
        ownFileWriteAll(path, fd.Get(), bytes);
        if (::close(fd.Release()) != 0)
            throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, ownFileErrno(errno)));
        // The name is looked at once more right before it is replaced.
        struct stat now {};
        ownFileCheckName(path, dir.Get(), name, now);
        if (::renameat(dir.Get(), temp.constData(), dir.Get(), name.constData()) != 0)
            ownFileRefused(path, ownFileErrno(errno));
    } catch (...) {
        ::unlinkat(dir.Get(), temp.constData(), 0);
        throw;
    }
}
