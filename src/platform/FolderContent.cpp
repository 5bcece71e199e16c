// What a folder of settings or data holds. Closing a folder to others stops
// new paths into it, but not what another user already holds: a working
// folder below it, a descriptor of a folder or file in it. So every folder
// below is closed too, from the top down, each before what it holds is
// read; and a file that others may read or write is never used in place,
// but replaced by a fresh copy of this user's alone, so that a descriptor
// held from before reaches only the old file, which is never written again.
#include "Locations.h"
#include "LocationsShared.h"
#include "PartFile.h"
#include "StopPoints.h"
#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace FolderContentUnit {

// The names Ruvello opens by name in a data folder: the tables with the
// files SQLite keeps beside them, and the lock.
bool openedByName(const QByteArray& name)
{
    return name == "tables.sqlite" || name == "tables.sqlite-wal" || name == "tables.sqlite-shm" ||
           name == "tables.sqlite-journal" || name == "ruvello.lock";
}

// A fresh copy on its way to the name of the file it takes over:
// ".ruvello-PID-N.takeover".
QByteArray takeoverPartName(int n)
{
    return NumberedPartName(".ruvello-", n, ".takeover");
}

bool isTakeoverPart(const QByteArray& name)
{
    return IsNumberedPartName(name, ".ruvello-", ".takeover");
}

bool sameState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The file `name` of the open folder `dir` (`path` in messages), when
// others may read or write it: SQLite's shared memory index goes (SQLite
// makes it anew from the -wal; `removed` is set); any other file is copied
// whole into a new part of this user's alone, added to `made`. Why it
// could not be, empty when done or not needed.
QString copyIfOpen(int dir, const QByteArray& name, const QString& path, const QString& folder,
                   std::vector<std::pair<QByteArray, std::unique_ptr<PartFile>>>& made, bool& removed)
{
    const int in = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return errno == ENOENT ? QString() : qt_error_string(errno);
    QString why;
    struct stat st {};
    if (::fstat(in, &st) != 0)
        why = qt_error_string(errno);
    else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        why = LocationsUnit::NamedFileRefusedText(path, st);
    if (!why.isEmpty() || !LocationsUnit::OthersMay(path, in, st, S_IROTH | S_IWOTH).Open) {
        ::close(in);
        return why;
    }
    if (name == "tables.sqlite-shm") {
        if (::unlinkat(dir, name.constData(), 0) != 0)
            why = qt_error_string(errno);
        removed = true;
        ::close(in);
        return why;
    }
    // Whoever holds it open may write meanwhile: a copy is taken only from
    // a file that stood still while it was made.
    for (int tries = 0; tries < 3; ++tries) {
        try {
            auto part = std::make_unique<PartFile>(dir, folder, takeoverPartName);
            why = CopyWholeFile(in, part->Fd(), st.st_size);
            struct stat after {};
            if (why.isEmpty() && (::fstat(in, &after) != 0 || !sameState(st, after))) {
                why = QStringLiteral("it changed while it was copied");
                st = after;
                continue;
            }
            if (why.isEmpty()) {
                made.emplace_back(name, std::move(part));
                StopPoint("takeover copied");
            }
        } catch (const Exception& e) {
            why = e.Message();
        }
        break;
    }
    ::close(in);
    return why;
}

// Takes over the files `names` of the open folder `dir` (shown as
// `folder`) that others may read or write (copyIfOpen): in batches, whose
// copies reach the disk together (one sync of the file system) before any
// of them takes its file's name, the folder synced once the batch has its
// names. Why one could not be taken over, empty when all were.
QString takeOver(int dir, const QList<QByteArray>& names, const QString& folder)
{
    constexpr qsizetype batch = 256;
    for (qsizetype from = 0; from < names.size(); from += batch) {
        std::vector<std::pair<QByteArray, std::unique_ptr<PartFile>>> made;
        bool removed = false;
        QString why, path;
        for (qsizetype i = from; why.isEmpty() && i < std::min(names.size(), from + batch); ++i) {
            path = folder + QLatin1Char('/') + QFile::decodeName(names.at(i));
            why = copyIfOpen(dir, names.at(i), path, folder, made, removed);
        }
        if (why.isEmpty() && !made.empty()) {
            path = folder;
            if (::syncfs(dir) != 0)
                why = qt_error_string(errno);
            else
                StopPoint("takeover synced");
        }
        for (auto& [name, part] : made) {
            if (!why.isEmpty())
                break;
            path = folder + QLatin1Char('/') + QFile::decodeName(name);
            why = part->Rename(name);
            if (why.isEmpty())
                StopPoint("takeover placed");
        }
        if (why.isEmpty() && (removed || !made.empty())) {
            path = folder;
            if (::fsync(dir) != 0)
                why = qt_error_string(errno);
        }
        if (!why.isEmpty())
            return QStringLiteral("%1 could be read or written by other users and cannot be replaced by a copy of "
                                  "your own: %2")
                .arg(path, why);
    }
    return {};
}

// A folder that was closed and walked with nothing refused, as it was then:
// while it stands so, nobody but this user has changed what it holds.
struct WalkedFolder {
    QString Path;
    struct timespec Changed {};
    struct timespec Modified {};
    QList<QByteArray> Subfolders;
};

struct Walked {
    QMutex Lock;
    QHash<QPair<quint64, quint64>, WalkedFolder> Folders;
};

Walked& walked()
{
    static Walked w;
    return w;
}

QPair<quint64, quint64> folderKey(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The sub-folders of a folder walked before that has not changed since.
bool walkedBefore(const struct stat& st, const QString& shown, QList<QByteArray>* subfolders)
{
    Walked& w = walked();
    const QMutexLocker lock(&w.Lock);
    const auto it = w.Folders.constFind(folderKey(st));
    if (it == w.Folders.constEnd() || it->Path != shown || !sameTime(it->Changed, st.st_ctim) ||
        !sameTime(it->Modified, st.st_mtim))
        return false;
    *subfolders = it->Subfolders;
    return true;
}

void markWalked(int dir, const QString& shown, const QList<QByteArray>& subfolders)
{
    struct stat st {};
    if (::fstat(dir, &st) != 0)
        return;
    Walked& w = walked();
    const QMutexLocker lock(&w.Lock);
    w.Folders.insert(folderKey(st), WalkedFolder{shown, st.st_ctim, st.st_mtim, subfolders});
}

// Everything below the open folder `dir` (shown as `shown`), at any depth;
// links are not followed. Why it cannot be used, empty when it can.
QString walk(int dir, const QString& shown, bool close)
{
    const uid_t me = ::geteuid();
    if (close)
        if (const QString why = LocationsUnit::CloseFolder(dir, shown); !why.isEmpty())
            return why;
    struct stat self {};
    if (::fstat(dir, &self) != 0)
        return QStringLiteral("%1: %2").arg(shown, qt_error_string(errno));
    QList<QByteArray> subfolders;
    if (!walkedBefore(self, shown, &subfolders)) {
        QString why;
        const QList<QByteArray> entries = LocationsUnit::EntryNames(dir, shown, &why);
        if (!why.isEmpty())
            return why;
        QList<QByteArray> open; // files others may reach, to be taken over
        bool parts = false;     // copies a takeover that was cut short left

        for (const QByteArray& name : entries) {
            // Named only where it is told or taken over: most entries pass unnamed.
            const auto path = [&] { return shown + QLatin1Char('/') + QFile::decodeName(name); };
            struct stat st {};
            if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue;
                return QStringLiteral("%1: %2").arg(path(), qt_error_string(errno));
            }
            if (st.st_uid != me) {
                // What root made and nobody else may change (lost+found at
                // the top of a file system) is no other user's doing.
                if (st.st_uid == 0 && !LocationsUnit::OthersMay(path(), -1, st, S_IWOTH).Open)
                    continue;
                return LocationsUnit::ForeignEntryText(path(), st.st_uid);
            }
            if (openedByName(name))
                if (const QString refused = LocationsUnit::NamedFileRefusedText(path(), st); !refused.isEmpty())
                    return refused;
            if (S_ISDIR(st.st_mode)) {
                subfolders << name;
            } else if (close && isTakeoverPart(name)) {
                parts = true;
            } else if (close && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO))) {
                open << name;
            }
        }
        if (parts)
            RemoveUnheldParts(dir, isTakeoverPart);
        if (const QString refused = takeOver(dir, open, shown); !refused.isEmpty())
            return refused;
    }
    for (const QByteArray& name : subfolders) {
        const QString path = shown + QLatin1Char('/') + QFile::decodeName(name);
        const int sub = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) {
            if (errno == ENOENT)
                continue;
            return QStringLiteral("%1 cannot be read: %2").arg(path, qt_error_string(errno));
        }
        // The folder opened is the one looked at: its own again, checked
        // before anything in it is read.
        struct stat st {};
        QString why;
        if (::fstat(sub, &st) != 0)
            why = QStringLiteral("%1: %2").arg(path, qt_error_string(errno));
        else if (st.st_uid != me)
            why = LocationsUnit::ForeignEntryText(path, st.st_uid);
        else
            why = walk(sub, path, close);
        ::close(sub);
        if (!why.isEmpty())
            return why;
    }
    if (close)
        markWalked(dir, shown, subfolders);
    return {};
}

} // namespace FolderContentUnit

QString LocationsUnit::FolderContentRefused(const QString& folder, bool close)
{
    const QString named = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const int dir = ::open(QFile::encodeName(named).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno == ENOENT ? QString()
                               : QStringLiteral("%1 cannot be read: %2").arg(named, qt_error_string(errno));
    const QString why = FolderContentUnit::walk(dir, named, close);
    ::close(dir);
    return why;
}

QString DataFileRefused(const QString& path, bool close)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0)
        return errno == ENOENT ? QString() : QStringLiteral("%1: %2").arg(path, qt_error_string(errno));
    if (const QString why = LocationsUnit::NamedFileRefusedText(path, st);
        !why.isEmpty() || !close || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return why;
    const QString folder = QFileInfo(path).path();
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return QStringLiteral("%1: %2").arg(folder, qt_error_string(errno));
    const QString why = FolderContentUnit::takeOver(dir, {QFile::encodeName(QFileInfo(path).fileName())}, folder);
    ::close(dir);
    return why;
}
