#pragma once
// Writing a file whose name another program handed us (the output file of a
// data-exchange request) on a machine that several users share. The name may
// lie in a folder everybody writes to, such as /tmp, where another user can
// have put a symbolic link to one of our own files, or a file of their own,
// under that name. Opening the name for writing would follow the link and
// empty our file, or write into theirs; so nothing is ever opened by that
// name: the content goes into a new file beside it, which is then renamed
// over the name. A rename replaces the name itself, never what a link points
// to, and a reader sees the old content or the new, never a part.

#include <QByteArray>
#include <QString>

// Replaces the whole content of the file at `path` (relative to the current
// folder) with `bytes`. A file that exists keeps its mode and group; a new
// one is readable and writable by this user alone (0600).
//
// Refused with EInOutError ("Cannot create file "path". " and the reason),
// the name and whatever it points to left as they are, when the name is a
// symbolic link, is anything but a plain file, or is a file of another user,
// and when a folder on its way is a symbolic link that belongs to another
// user (as the kernel's link protection would refuse it, which this does
// not rely on). Failing to write or rename leaves the old file as it was.
void WriteOwnFile(const QString& path, const QByteArray& bytes);
