#include "OwnFile.h"

#include "Locations.h"
#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most links followed on the way to the folder, as the system allows.
constexpr int OwnFileMaxLinks = 40;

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

// One name still to be opened on the way, and how a message shows the
// folder it names.
struct OwnFileStep {
    QByteArray Name;
    QString Shown;
};

// The folder above a shown path ("/a/b" -> "/a", "/a" -> "").
QString ownFileParent(const QString& shown)
{
    return shown.left(std::max<qsizetype>(0, shown.lastIndexOf(QLatin1Char('/'))));
}

// The steps of a path below `base` (the shown folder they start from).
QList<OwnFileStep> ownFileSteps(const QByteArray& path, QString base)
{
    QList<OwnFileStep> steps;
    for (const QByteArray& name : path.split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        base = name == ".." ? ownFileParent(base) : base + QLatin1Char('/') + QFile::decodeName(name);
        steps.append({name, base});
    }
    return steps;
}

// Opens the folder one name at a time from "/", each inside the folder
// opened before, never following a link by name: a link on the way is
// opened itself, and only when it belongs to this user or to root (whom
// nobody else can make a link for) its text is read from that very link
// and walked the same way. Whoever renames a folder of the path meanwhile
// changes nothing: what was opened stays what it was. The descriptor (for
// the *at calls only) of the last folder.
int ownFileOpenFolder(const QString& path, const QString& folder)
{
    const uid_t me = ::geteuid();
    OwnFileFd dir(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        ownFileRefused(path, QStringLiteral("The folder /: %1").arg(ownFileErrno(errno)));
    QList<OwnFileStep> steps = ownFileSteps(QFile::encodeName(folder), QString());
    int links = 0;
    while (!steps.isEmpty()) {
        const OwnFileStep step = steps.takeFirst();
        const QString shown = step.Shown.isEmpty() ? QStringLiteral("/") : step.Shown;
        const int next = ::openat(dir.Get(), step.Name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next >= 0) {
            dir.Reset(next);
            continue;
        }
        const int err = errno;
        if (err != ENOTDIR && err != ELOOP)
            ownFileRefused(path, QStringLiteral("The folder %1: %2").arg(shown, ownFileErrno(err)));
        // A link, or something that is no folder.
        OwnFileFd link(::openat(dir.Get(), step.Name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (link.Get() < 0 || ::fstat(link.Get(), &st) != 0)
            ownFileRefused(path, QStringLiteral("The folder %1: %2").arg(shown, ownFileErrno(errno)));
        if (S_ISDIR(st.st_mode)) { // a folder again by now: the one opened is used
            dir.Reset(link.Release());
            continue;
        }
        if (!S_ISLNK(st.st_mode))
            ownFileRefused(path, QStringLiteral("The folder %1: %2").arg(shown, ownFileErrno(ENOTDIR)));
        if (st.st_uid != me && st.st_uid != 0)
            ownFileRefused(path, QStringLiteral("The folder %1 is a symbolic link of another user.").arg(shown));
        if (++links > OwnFileMaxLinks)
            ownFileRefused(path, QStringLiteral("The folder %1: %2").arg(shown, ownFileErrno(ELOOP)));
        char text[PATH_MAX];
        const ssize_t n = ::readlinkat(link.Get(), "", text, sizeof text);
        if (n < 0 || size_t(n) >= sizeof text)
            ownFileRefused(path, QStringLiteral("The folder %1: %2").arg(shown, ownFileErrno(n < 0 ? errno : ENAMETOOLONG)));
        const QByteArray target(text, n);
        QString base = ownFileParent(step.Shown);
        if (target.startsWith('/')) {
            dir.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (dir.Get() < 0)
                ownFileRefused(path, QStringLiteral("The folder /: %1").arg(ownFileErrno(errno)));
            base.clear();
        }
        steps = ownFileSteps(target, base) + steps;
    }
    return dir.Release();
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
        ownFileRefused(path, QStringLiteral("It belongs to another user (%1).").arg(UserName(st.st_uid)));
    return true;
}

[[noreturn]] void ownFileWriteFailed(const QString& path, int err)
{
    throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, ownFileErrno(err)));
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
            ownFileWriteFailed(path, n < 0 ? errno : ENOSPC);
        p += n;
        left -= n;
    }
}

// The folder's descriptor and the name in it of the file at `path`,
// refused when the path names no file or holds a NUL.
int ownFileFolder(const QString& path, QByteArray& name)
{
    if (path.contains(QChar(0)))
        ownFileRefused(path, QStringLiteral("The name holds a NUL character."));
    const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const qsizetype slash = full.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash > 0 ? full.left(slash) : QStringLiteral("/");
    name = QFile::encodeName(full.mid(slash + 1));
    if (path.isEmpty() || name.isEmpty() || name == "." || name == "..")
        ownFileRefused(path, QStringLiteral("It names no file."));
    return ownFileOpenFolder(path, folder);
}

// What a descriptor opened at the name refers to must be a plain file of
// this user with no other name (another user may have linked one of our
// files there, where the system lets them).
void ownFileCheckOpened(const QString& path, int fd, struct stat& st)
{
    if (::fstat(fd, &st) != 0)
        ownFileRefused(path, ownFileErrno(errno));
    if (!S_ISREG(st.st_mode))
        ownFileRefused(path, QStringLiteral("It is not a plain file."));
    if (st.st_uid != ::geteuid())
        ownFileRefused(path, QStringLiteral("It belongs to another user (%1).").arg(UserName(st.st_uid)));
    if (st.st_nlink > 1)
        ownFileRefused(path, QStringLiteral("It has another name (a hard link)."));
}

} // namespace

void WriteOwnFile(const QString& path, const QByteArray& bytes)
{
    QByteArray name;
    OwnFileFd dir(ownFileFolder(path, name));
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
                ownFileWriteFailed(path, errno);
        }
        ownFileWriteAll(path, fd.Get(), bytes);
        if (::fsync(fd.Get()) != 0 || ::close(fd.Release()) != 0)
            ownFileWriteFailed(path, errno);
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

void AppendOwnFile(const QString& path, const QByteArray& bytes)
{
    QByteArray name;
    OwnFileFd dir(ownFileFolder(path, name));
    // The file itself is opened, never a link (O_NOFOLLOW), and what was
    // opened is checked; a new one is made where nothing is (O_EXCL).
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    OwnFileFd fd(::openat(dir.Get(), name.constData(), flags));
    bool made = false;
    if (fd.Get() < 0 && errno == ENOENT) {
        fd.Reset(::openat(dir.Get(), name.constData(), flags | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR));
        made = fd.Get() >= 0;
    }
    if (fd.Get() < 0) {
        const int err = errno;
        struct stat st {};
        ownFileCheckName(path, dir.Get(), name, st); // says what is there instead
        ownFileRefused(path, ownFileErrno(err));
    }
    struct stat st {};
    ownFileCheckOpened(path, fd.Get(), st);
    try {
        ownFileWriteAll(path, fd.Get(), bytes);
    } catch (...) {
        // What was there before stays as it was.
        if (made) {
            ::unlinkat(dir.Get(), name.constData(), 0);
        } else {
            [[maybe_unused]] const int cut = ::ftruncate(fd.Get(), st.st_size);
        }
        throw;
    }
}
