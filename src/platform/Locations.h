#pragma once
// Where Ruvello keeps its files.
//
// RUVELLO_HOME=DIR, when set, holds everything: the settings files and the
// alias map directly in DIR, the data folders below DIR/data. Otherwise the
// settings live in $XDG_CONFIG_HOME/ruvello and the data in
// $XDG_DATA_HOME/ruvello (defaults ~/.config and ~/.local/share).

#include <QString>

// The folder of the settings files and the alias map.
QString SettingsDir();
// The data folder: the default folder of the data alias.
QString DataDir();
// The alias map: an INI file whose section "Aliases" names each alias's folder.
QString AliasMapFile();
// A fixed path of the old system ("C:\CommError.txt") names the file of the
// same name in the data folder.
QString DataPathFor(const QString& oldPath);
// The folder of the files installed with the programs (help pages, readmes):
// $RUVELLO_SHARE_DIR when set, else "share/ruvello" beside the program's
// folder ("/usr/bin/Ruvello" -> "/usr/share/ruvello"). The build puts a copy
// in the same place relative to the built programs.
QString ProgramShareDir();
