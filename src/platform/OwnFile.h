#pragma once
// Writing a file whose name the user or another program chose (the output
// file of a data-exchange request, a report saved as PDF or text, an
// export) on a machine that several users share. The name may lie in a
// folder everybody writes to, such as /tmp, where another user can have put
// a symbolic link to one of our own files, or a file of their own, under
// that name, or can swap a folder of the path for a link while we write.
//
// So the path is never handed to the system as a whole: its folders are
// opened one at a time from "/", each inside the one before, without
// following a link (a link of this user or of root is read and followed
// by hand, one of another user refused), and the file is made and renamed
// inside the last folder opened. What was checked is what is written to,
// whatever is renamed meanwhile. The content goes into a new file beside
// the name, which is then renamed over it: a rename replaces the name
// itself, never what a link points to, and a reader sees the old content or
// the new, never a part.

#include <QByteArray>
#include <QString>

// Replaces the whole content of the file at `path` (relative to the current
// folder) with `bytes`. A file that exists keeps its mode and group; a new
// one is readable and writable by this user alone (0600).
//
// Refused with EInOutError ("Cannot create file "path". " and the reason),
// the name and whatever it points to left as they are, when the name is a
// symbolic link, is anything but a plain file, or is a file of another user
// ("It belongs to another user (ruvello-peer)."),
// when a folder on its way is a symbolic link that belongs to another user
// (as the kernel's link protection would refuse it, which this does not
// rely on), and when the path holds a NUL character (the system would cut
// the name there). Failing to write or rename leaves the old file as it was.
void WriteOwnFile(const QString& path, const QByteArray& bytes);

// Adds `bytes` at the end of the file at `path` (files that grow for years,
// such as an automatic export): the file itself is opened in the folder
// the path was walked to, never through a link, and what was opened is
// checked to be a plain file of this user with no other name (a hard link
// another user made to a file of ours is refused); where there is no file,
// a new one readable by this user alone is made. Refused as WriteOwnFile
// refuses; a failed write leaves the file as it was.
void AppendOwnFile(const QString& path, const QByteArray& bytes);
