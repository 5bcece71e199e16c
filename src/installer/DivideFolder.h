#pragma once
// The folders the data divide works in, each opened once.
//
// An old shared data folder is often writable by a group of users, any of
// whom may have put a symbolic link there (to a folder or file of the user
// who divides) or may swap a name for a link while the divide runs. So
// nothing inside these folders is reached by a path: every entry is looked
// at, opened, created, renamed and removed through its open folder
// (fstatat, openat, mkdirat, renameat, unlinkat), and a symbolic link is
// never followed (O_NOFOLLOW). Libraries that take a path (the Paradox
// reader, SQLite) are given a path through the open folder itself
// (/proc/self/fd/N), which no rename can redirect.

#include "PartFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/types.h>

// An entry of a folder as it stands (a link is not followed).
struct TDivideEntry {
    enum Kind { Missing, File, Folder, Link, Other };
    QByteArray Raw; // the name as the file system stores it
    QString Name;   // the name as text
    Kind Type = Missing;
    uid_t Owner = 0;
    mode_t Mode = 0; // permission bits
    dev_t Device = 0;
    ino_t Inode = 0;
    qint64 Size = 0;
    qint64 Modified = 0; // nanoseconds

    // The same file, unchanged since `other` was taken.
    bool SameFile(const TDivideEntry& other) const;
    // "a symbolic link", "a folder", "not a plain file": what it is, for messages.
    QString What() const;
};

class TDivideFolder {
public:
    TDivideFolder() = default;
    ~TDivideFolder();
    TDivideFolder(TDivideFolder&& other) noexcept;
    TDivideFolder& operator=(TDivideFolder&& other) noexcept;
    TDivideFolder(const TDivideFolder&) = delete;
    TDivideFolder& operator=(const TDivideFolder&) = delete;

    // Opens the folder a path names (as the user named it: a link on the
    // way is followed). EInOutError saying why: "<path> does not exist",
    // "<path> is not a folder", "Cannot read the folder <path>: <reason>".
    static TDivideFolder Open(const QString& path);

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // The folder's path, as messages show it.
    const QString& Path() const { return m_path; }
    QString PathOf(const QString& name) const;
    // A path that reaches this open folder whatever is renamed meanwhile.
    QString Reach() const;

    // The folder itself.
    TDivideEntry Self() const;
    bool SameFolder(const TDivideFolder& other) const;
    // One entry; Type Missing when there is none.
    TDivideEntry Entry(const QByteArray& raw) const;
    TDivideEntry Entry(const QString& name) const;
    // Every entry but "." and "..", in the order of their names.
    QList<TDivideEntry> Entries() const;

    // The sub-folder of that name, not open when there is none.
    // EInOutError when the name is a symbolic link or anything but a folder.
    TDivideFolder Sub(const QString& name) const;
    // The same, created (this user's alone) when it is missing, with this
    // folder synced so that its new entry is on the disk; `created` tells
    // whether it was.
    TDivideFolder MakeSub(const QString& name, bool& created) const;
    // Removes the sub-folder when it is empty; true when it is gone.
    bool RemoveSubIfEmpty(const QString& name) const;

private:
    int m_fd = -1;
    QString m_path;
};

// A copy on its way to its place (PartFile): a new file of this user's
// alone in a folder of the divide, named DividePartName(n) for a number n of
// its own, locked while this object lives, and removed with it unless
// Place put it in its place. RemoveLeftParts removes the parts a divide
// that was killed left.
class TDividePart : public PartFile {
public:
    // EInOutError when no file can be made in the folder.
    explicit TDividePart(const TDivideFolder& folder);

    // A path that reaches the file through its open folder, for a library
    // that reads by a path (the Paradox reader): /proc/self/fd/N/name.
    QString Reach() const;
};

// Copies a plain file of `from` into `to` under `target`: the bytes go into
// a new file of this user's alone (a TDividePart), which is read back and
// compared with the source before it takes the target's name (TDividePart::
// Place: synced, with its folder): replacing a file of that name, or, when
// `replace` is false, only when the name is free. The source is opened
// without following a link and must be a plain file. Returns the source as
// it was copied (for RemoveIfUnchanged). EInOutError when it cannot be read,
// is not a plain file, or the copy fails; nothing of the copy is left then.
TDivideEntry CopyDivideFile(const TDivideFolder& from, const TDivideEntry& source, const TDivideFolder& to,
                            const QByteArray& target, bool replace = true);
// The name a copy is made under before it takes its place:
// ".ruvsetup-PID-N.part".
QByteArray DividePartName(int n);
// Whether the plain files hold the same bytes (neither is followed if it is
// a link; false when one cannot be read).
bool SameDivideBytes(const TDivideFolder& a, const QByteArray& aName, const TDivideFolder& b, const QByteArray& bName);
// Whether the plain file `name` of `b` holds the bytes of the file `file`
// of `a`, read only while it is still that file (so never what was put in
// its place meanwhile); no link is followed.
bool HoldsDivideFile(const TDivideFolder& b, const QByteArray& name, const TDivideFolder& a, const TDivideEntry& file);
// Removes the name from the folder when it is still the file `copied`
// (never anything put in its place meanwhile). False when it was changed or
// replaced (it stays); EInOutError when it cannot be removed.
bool RemoveIfUnchanged(const TDivideFolder& folder, const TDivideEntry& copied);
// Removes the copies a divide that was cut short left in the folder: its
// ".ruvsetup-PID-N.part" files of this user that no running divide holds
// locked (a divide's own parts, this one's included, stay). The names
// removed.
QStringList RemoveLeftParts(const TDivideFolder& folder);
