#pragma once
// Where Ruvello keeps its files.
//
// RUVELLO_HOME=DIR, when set, holds everything: the settings files and the
// alias map directly in DIR, the data folders below DIR/data. Otherwise the
// settings live in $XDG_CONFIG_HOME/ruvello and the data in
// $XDG_DATA_HOME/ruvello (defaults ~/.config and ~/.local/share).
//
// What the programs create there is their user's alone: folders 0700, files
// 0600 (PrepareUserFolders). The local sockets (data exchange, the
// "CorvaneOpen" announcement) live in the user's runtime folder.

#include <QString>
#include <sys/types.h>

// The folder of the settings files and the alias map.
QString SettingsDir();
// The data folder: the default folder of the data alias.
QString DataDir();
// The alias map: an INI file whose section "Aliases" names each alias's folder.
QString AliasMapFile();
// A fixed path of the old system ("C:\CommError.txt") names the file of the
// same name in the data folder.
QString DataPathFor(const QString& oldPath);
// Makes every file and folder the program creates from now on its user's
// alone (file mode creation mask 077), then creates the settings and data
// folders 0700; those folders, when they exist and are the user's, are
// closed to others (0700), so that files an earlier version left readable
// are no longer reachable, and so is every folder below them, and what
// they hold is checked and taken over as DataFolderRefused does with
// `close`: the settings folder as a data folder. Called first by Ruvello
// and Ruvsetup.
//
// Answers why the program must not start (also logged), empty when it may:
// a settings or data folder (RUVELLO_HOME, or the folders under
// XDG_CONFIG_HOME and XDG_DATA_HOME) that fails DataFolderRefused ("/tmp/shop
// belongs to another user: …"): whoever owns it, or may rename it, could read
// the tables and put links under the names of the files written there; or
// what one holds ("the settings folder … cannot be used: …/ipte624.cgr
// belongs to another user (ruvello-peer): …"), of which nothing is read then.
// Nothing is created then. A link of the user's own to a folder of theirs
// is used.
QString PrepareUserFolders();

// The check of every folder that holds Ruvello's settings or data (the
// settings and data folders above, the folder of the data alias and its
// "Program Data"): why it cannot be used, empty when it can; each reason
// says what to do about it. Every folder above it belongs to this user or
// to root, and one that others can write into has the sticky bit (as /tmp
// has), so that nobody else can rename it and put another in its place; no
// link on the way, nor the folder, is a symbolic link of another user; and
// the folder, when it exists, is a folder of this user's own. This holds for
// the path as it is written and as its links lead. A folder that does not
// exist yet passes when the folders above it do (the user makes it). Then
// what it holds: every file and folder below it, at any depth, is the
// user's own ("/srv/CV_TEC_DATA/tables.sqlite belongs to another user
// (ruvello-peer): remove it, or ask its owner to"), or another user, who
// could write into it while it was open to them, could have put there the
// very file Ruvello would fill with its tables; only an entry of root that
// no other user may write into (lost+found) is left alone. Under the names
// Ruvello opens (the tables with their "-wal", "-shm" and "-journal", the
// lock "ruvello.lock") there is nothing DataFileRefused refuses, a second
// name of the file included.
//
// `close`: the folder and every folder below it, from the top down, each
// before what it holds is read, are closed to others (0700), so that a
// working folder or a descriptor of a folder that another user kept from
// before gives nothing; a folder whose mode the file system keeps open
// (vfat, CIFS) is refused as open to others. A file that others may read or
// write (by its mode or its ACL) is then taken over: a fresh copy of this
// user's alone (0600), written whole beside it, synced, renamed over it and
// its folder synced, so that a descriptor held from before reaches only the
// old file, which is never written again (SQLite's "-shm" goes instead: it
// is made anew from the "-wal"). What a copy that was cut short left is
// removed.
//
// "Others may write into a folder" counts its ACL as its mode bits: an
// entry of another user, or of a group with other members, that may write
// under the ACL's mask (a file system without ACLs has none).
//
// A folder closed and walked once is walked again only where a folder's
// status changed since (its mode, its entries).
QString DataFolderRefused(const QString& folder, bool close = false);
// Why a file of a data folder that is opened by its name (the tables
// "tables.sqlite" with its "-wal", "-shm" and "-journal", the lock
// "ruvello.lock") may not be opened: it belongs to another user ("... belongs
// to another user (ruvello-peer): remove it, or ask its owner to"), is a
// symbolic link or anything but a plain file, or has another name (a hard
// link) through which others could reach what is written into it. Empty
// when it may, or when there is no file of that name. `close`: a file that
// others may read or write is taken over by a fresh copy of the user's
// alone, as DataFolderRefused takes it over.
QString DataFileRefused(const QString& path, bool close = false);
// The same for a folder that holds data folders (the root of the folders a
// data divide makes): besides, others may not rename what it holds.
QString DataRootRefused(const QString& folder);

// The name of a user, for messages that say whose a file is: "ruvello-peer",
// or the user's number when the system knows no name for it.
QString UserName(uid_t uid);

// The folder of this user's local sockets: $XDG_RUNTIME_DIR when it is an
// absolute path of a folder of this user that only this user can enter
// (0700); otherwise "ruvello-UID" (UID: the user's number) in the temporary
// folder ($TMPDIR, else /tmp), created 0700, or closed to others when it is
// the user's already. Whatever others put into that folder while it was
// open to them is removed from it: only the user's own entries stay. Empty
// when there is none: the folder of that name is not a folder of this user
// (someone else made it, or a link), or holds an entry of another user that
// cannot be removed, and `why`, when given, says so.
QString RuntimeDir(QString* why = nullptr);
// The local socket of that name in RuntimeDir() ("Ruvello" ->
// "/run/user/1000/Ruvello"); a name that holds a "/" is a path already.
// Empty, with `why`, when there is no runtime folder.
QString LocalSocketPath(const QString& name, QString* why = nullptr);
// Whether what is at a socket path may be connected to or replaced: nothing,
// or a socket of this user. Otherwise false, and `why` says what it is
// ("/tmp/ruvello-1000/Ruvello belongs to another user").
bool OwnSocketEntry(const QString& path, QString* why = nullptr);

// The folder of the files installed with the programs (help pages, readmes):
// $RUVELLO_SHARE_DIR when set, else "share/ruvello" beside the program's
// folder ("/usr/bin/Ruvello" -> "/usr/share/ruvello"). The build puts a copy
// in the same place relative to the built programs.
QString ProgramShareDir();
