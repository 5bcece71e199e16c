#pragma once
// The installer's own work, without windows: what Ruvsetup does after the
// package has put the program's files in place.
//
// Configure (the data aliases and folders):
//  - The install's objects: each alias missing from the alias map is added
//    with its default folder under the data root, created with its readme
//    ("CV_TEC_DATA" in "CV_TEC_DATA" with "CV_readme.txt", the shared alias
//    "Corvane Data" in "CV_QB_DATA" with "CV_QB_readme.txt"). An alias that
//    is already mapped is left as it is. A data root that already holds the
//    tables of a Ruvello run before set-up counts as the mapped TEC folder.
//  - ChangeBDE: the shared alias is re-pointed to its "CV_QB_DATA" folder
//    where one exists; the TEC alias keeps an existing folder other than the
//    default, else takes the first existing of the candidates (below the
//    shared folder, the default, beside the shared folder), else its folder
//    (the default when it had none) is created; readmes left in the old
//    TEC folders move to the TEC folder, and an old folder that still holds
//    data after that is kept with a warning. Desktop entries of earlier
//    editions are deleted and leftover folders removed when empty
//    (DeleteIcon). The TEC folder gets its "Program Data" folder. The alias
//    map is written once at the end, and only when something changed.
//  - Ruvello's settings file is "ipte626.cgr" until the alias map exists and
//    "ipte624.cgr" after: when the map is first written, the keys of the
//    former that the latter lacks are added to it, so nothing set before
//    set-up is lost.
//
// Migrate (MoveInfo, MoveToIni, SetRegKey, SetIniKey): the settings of an
// earlier installation, from a registry export (ReadRegistryExport: an
// export that is no plain file, is too large or holds a line that does not
// read is refused and nothing is moved), go into the installer's
// settings files "ipcr424.cgr", "ipsa424.cgr", "ipsh424.cgr" and
// "ipte424.cgr" in the settings folder, one per manufacturer alias, with the
// retry settings of that alias's "History.txt". The TEC values are also
// added to Ruvello's own settings file where it lacks them. The export is
// never changed; once moved, it is recorded (by its content) in
// "ruvsetup.ini", so a second run of the same export changes nothing, as the
// deleted registry keys did of old.
//
// Messages go to the report callback: warnings and errors as the old
// installer's dialogs said them, information as one line per step.

#include "UiServices.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class IniFile;
class RegFile;

// Where the installer looks besides the folders of Locations.h (the data
// root DataDir(), the settings folder SettingsDir() with the alias map).
struct TInstallPlaces {
    QString PackFolder;           // the installed files copied into data folders
    QStringList DesktopFolders;   // where desktop entries of earlier editions may be
    // ProgramShareDir(); the desktop and the applications folder of the XDG rules.
    static TInstallPlaces Current();
};

struct TInstallMessage {
    TMsgDlgType Type;
    QString Text;
};
using TInstallReport = std::function<void(const TInstallMessage&)>;

// The address the installer's messages name for support.
QString SupportAddress();

// Text from outside (a line of a file, a file name) as a message shows it:
// every character that does not print or breaks the line (ESC and the
// other control bytes, format marks such as U+202E, U+2028) written as \xHH
// or \u{HHHH}, so that it cannot act on the terminal or hide what follows.
QString PrintableText(const QString& text);

// The largest registry export read: 16 MiB. An export of the key
// HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel SYSTEMS takes a few kilobytes.
inline constexpr qint64 MaxRegistryExportBytes = qint64(16) << 20;
// Reads a registry export: a plain file (a FIFO, device or folder is
// refused without being read) of at most MaxRegistryExportBytes, in one of
// the registry editor's forms, every line of which reads. EInOutError
// naming the file and what is wrong (the first line that does not read,
// shown with PrintableText). `bytes` receives the file's bytes.
RegFile ReadRegistryExport(const QString& path, QByteArray* bytes = nullptr);

class TCorvaneInstall {
public:
    static constexpr const char* TecAlias = "CV_TEC_DATA";
    static constexpr const char* SharedAlias = "Corvane Data";
    static constexpr const char* TecFolderName = "CV_TEC_DATA";
    static constexpr const char* SharedFolderName = "CV_QB_DATA";
    static constexpr const char* TecReadme = "CV_readme.txt";
    static constexpr const char* SharedReadme = "CV_QB_readme.txt";
    // The desktop entries of earlier editions (without ".desktop").
    static const QStringList& OldShortcutNames();
    // The manufacturer aliases in migration order.
    static const QStringList& MakerAliases();

    TCorvaneInstall(TInstallPlaces places, TInstallReport report);

    // The install's objects, then ChangeBDE. False when an error was reported.
    // (Both Configure and Migrate report every problem before they return.)
    bool Configure();
    void DeleteIcon(const QString& sharedFolder);
    // Points the shared alias at a divided shared folder (the folder the old
    // alias named), so that the TEC folder divided in it is found. False when
    // an error was reported.
    bool RecordSharedAlias(const QString& folder);
    // The folder of the shared alias, empty when none is mapped; `makers` is
    // set when a manufacturer alias is mapped.
    static QString SharedAliasFolder(bool* makers = nullptr);

    // Reads the export and runs MoveInfo unless this export was moved
    // before. False when an error was reported.
    bool Migrate(const QString& regPath);
    // True when any alias was moved.
    bool MoveInfo(const RegFile& reg);
    void MoveToIni(const RegFile& reg, const QString& alias, bool nested);
    // The registry key a section of an alias is read from.
    static QString SetRegKey(const QString& alias, const QString& section, bool nested);
    // The settings file of an alias.
    QString SetIniKey(const QString& alias) const;
    // Ruvello's own settings file (the one it reads now).
    static QString RuvelloSettingsFile();
    // The file that records the moved exports.
    QString MigratedRecordFile() const;

    const TInstallPlaces& Places() const { return m_places; }

private:
    void say(TMsgDlgType type, const QString& text);
    void installObjects(IniFile& map);
    void changeBDE(IniFile& map);
    QString defaultTec() const;
    QString defaultShared() const;
    void moveHistory(IniFile& ini, const QString& alias);
    // Adds the keys of `from` that the file `to` lacks.
    void addMissingKeys(const IniFile& from, const QString& to);

    TInstallPlaces m_places;
    TInstallReport m_report;
    QString m_root; // DataDir(), the default home of the data folders
    bool m_failed = false; // an error was reported by the running step
};
