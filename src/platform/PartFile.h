#pragma once
// A new file on its way to its place in a folder: made beside its target
// under a name of its own, filled, then put in its place in one step, synced
// with its folder, so that whoever reads the target name, a program killed
// at any moment included, finds the old file or the whole new one.
//
// The part is locked (flock) for as long as its object lives. The lock
// marks it as the part of a program that runs: RemoveUnheldParts removes
// only a part that nobody holds so, which is what a program that was killed
// leaves, whatever process has its number since.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class PartFile {
public:
    // Makes the part, this user's alone (0600), in the open folder `dir`
    // (shown as `shown` in messages), under nameOf(n) for a number n of its
    // own. EInOutError ("Cannot create a file in …: …") when no file can be
    // made there.
    PartFile(int dir, const QString& shown, const std::function<QByteArray(int)>& nameOf);
    // Removes the part unless Place put it in its place.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    int Fd() const { return m_fd; }
    int Dir() const { return m_dir; }
    const QByteArray& Name() const { return m_name; }
    // Puts the part in its place under `target` (replacing a file of that
    // name, or, when `replace` is false, only when the name is free): its
    // bytes are synced to the disk, it takes the name, and the folder is
    // synced, so that the name and the bytes are on the disk, as a power cut
    // would find them, before the caller lets anything else go. Why it
    // failed, empty when it is in its place.
    QString Place(const QByteArray& target, bool replace = true);
    // Only gives the part the name `target`, for a caller that has synced
    // its bytes already and syncs the folder after (many parts at once).
    QString Rename(const QByteArray& target, bool replace = true);

private:
    int m_dir = -1; // the folder's descriptor (the folder outlives the part)
    int m_fd = -1;
    QByteArray m_name;
    bool m_placed = false;
};

// The name of a part of this process: `prefix`, the process's number, "-",
// `n` and `suffix` (".ruvsetup-" 1234 "-" 5 ".part"); and whether a name is
// such a name, of any process.
QByteArray NumberedPartName(const char* prefix, int n, const char* suffix);
bool IsNumberedPartName(const QByteArray& name, const char* prefix, const char* suffix);

// Copies the whole of the open file `in` (of `size` bytes) into `out` and
// compares what `out` holds with `in` again; what went wrong, empty when the
// copy is whole ("it changed while it was copied" when `in` did not hold
// `size` bytes).
QString CopyWholeFile(int in, int out, qint64 size);

// Whether two open files are plain files holding the same bytes.
bool SameFileBytes(int one, int two);

// Removes from the open folder `dir` the parts that nobody holds: the plain
// files of this user whose names `isPart` takes and whose lock can be taken
// (a part of a program that runs, this one's included, stays). The names
// removed, in the order of their bytes.
QList<QByteArray> RemoveUnheldParts(int dir, const std::function<bool(const QByteArray&)>& isPart);
