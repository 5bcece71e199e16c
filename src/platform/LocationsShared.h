#pragma once
// What the checks of the settings and data folders share (Locations.cpp,
// FolderAccess.cpp, FolderContent.cpp): who besides this user may reach a
// file or folder, and the refusals that say so and what to do about it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

namespace LocationsUnit {

// Whether users other than this one and root may do `perms` to a file or
// folder (S_IWOTH: write, S_IROTH | S_IWOTH: read or write), by its mode and
// its ACL; and when it is an ACL entry that lets them in, that entry in the
// form setfacl takes ("u:ruvello-peer", "g:shop"). The ACL is read from
// `fd` when it is open, else from `path`.
struct OthersAccess {
    bool Open = false;
    QString AclEntry;
};
OthersAccess OthersMay(const QString& path, int fd, const struct stat& st, mode_t perms);
// The names in the open folder `dir` but "." and ".."; empty, with `why`
// ("… cannot be read: …", `shown` naming the folder), when it cannot be read.
QList<QByteArray> EntryNames(int dir, const QString& shown, QString* why);

// "…/tables.sqlite belongs to another user (ruvello-peer): remove it, or ask
// its owner to": an entry in a folder of this user's.
QString ForeignEntryText(const QString& path, uid_t owner);
// Why a file opened by its name (the tables, the lock) may not be, as
// `st` (not followed) shows it: another user's, a link, anything but a
// plain file, or a file with a second name; empty when it may.
QString NamedFileRefusedText(const QString& path, const struct stat& st);
// Makes a folder of this user's that others may enter their own alone
// (0700), through its open descriptor `fd`, or by its path when `fd` is -1
// (a folder that does not exist passes); why it stays open to them (the
// file system keeps no modes, as vfat and CIFS mounts), empty when it is
// closed. A folder of another user is left to the checks that refuse it.
QString CloseFolder(int fd, const QString& path);

// What a folder of settings or data holds, when it exists (FolderContent.cpp,
// see DataFolderRefused): why it cannot be used, empty when it can.
QString FolderContentRefused(const QString& folder, bool close);

} // namespace LocationsUnit
