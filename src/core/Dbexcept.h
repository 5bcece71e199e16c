#pragma once
// Folder routines of the object database.

#include <QString>

// True when the path exists and is a folder.
bool DirectoryExists(const QString& path);
// Creates the folder and its missing parents. An empty path raises
// "Unable to create directory"; a trailing separator is dropped; a failure to
// create a folder is not reported (callers find out when they use it).
void ForceDirectories(const QString& path);
