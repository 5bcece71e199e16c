#pragma once
// Text files read and written whole as lists of lines, as the old string
// lists did: one character per byte, lines ended by CR LF on writing, any of
// CR LF, LF or CR accepted on reading.

#include <QString>
#include <QStringList>

// The lines of the file; an empty list when the file is missing.
// EInOutError when it exists but cannot be read.
QStringList ReadTextLines(const QString& path);
// Writes the lines (creating or replacing the file). EInOutError on failure;
// a failed write leaves the old file as it was.
void WriteTextLines(const QString& path, const QStringList& lines);
