#pragma once
// What all storage users share: the name of the data alias, the one object
// database of the system, the program database, the settings file and the
// folder of a database.
//
// Locations: the settings file is "ipte624.cgr" in SettingsDir() once the
// alias map (the engine's configuration, written by the installer) exists,
// otherwise "ipte626.cgr" in the same folder, which stands for the program's
// own folder of old.

#include "IniFile.h"
#include "Odb.h"

#include <functional>
#include <memory>

// "User Abort": the user chose no model where one was needed.
class EUserAbort : public Exception {
public:
    EUserAbort() : Exception(QStringLiteral("User Abort")) {}
};

// "CV_TEC_DATA".
QString GetDataAlias();
// "ProgDatabase": the database of the program tables, the folder "Program
// Data" under the data folder.
extern const QString ProgDatabaseName;

// The object database of the data alias; nullptr until opened.
extern TObjectDatabase* GlobalObjectDatabase;
// Object files opened on it by their owners, who raise the count after
// their first successful open and lower it when they free their file.
extern int32_t ObjectDatabaseUsers;

// The first call creates the object database and opens it; later calls do
// nothing. A failure shows "Got Error: <message>.   Can not find DB.  Program
// will terminate.", asks the application to end and leaves
// GlobalObjectDatabase empty, so a later call tries again.
void OpenObjectDatabase();
// Closes and frees the object database when no object file uses it.
void CloseObjectDatabase();
// Names and opens the program database once (failures as OpenObjectDatabase).
void OpenProgDatabase();
bool ProgDatabaseOpen();

// The settings file chosen by the rule above.
QString SettingsFileName();
// The settings file opened on a section, which is created when missing.
std::unique_ptr<SettingsFile> OpenSettings(const QString& section);

// The folder of an alias or database name; EDBEngineError for an unknown name.
QString GetAliasPath(const QString& name);

// Asks the application to end once it returns to its event loop (the program
// installs its own way; tests record the call).
void ApplicationTerminate();
void SetApplicationTerminate(std::function<void()> handler);
