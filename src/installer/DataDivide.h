#pragma once
// The data divide: an older shared data folder S, which held the tables of
// every register manufacturer, is divided into one folder per manufacturer
// below a root R, M(w) = R/CV_<w>_DATA for CRS, SHARP, SAMSUNG and TEC, and
// R/CV_QB_DATA for the accounting interface files. The steps run in this
// order, DivideStep holding the number of the step that runs:
//
//   4  the folders are opened and checked before anything changes (below);
//      the unfinished copies a divide that was cut short left in the
//      folders below R are removed (a copy that a running divide holds is
//      locked, and stays); scan S: its plain files and its
//      accounting files; read-only files of this user are made writable
//      (a file that stays read-only is reported)
//   5  backup of S into R/CV_BACKUP/CV_DATA_BACKUP (asked)
//   6  table level check of S (pxlib reads levels 3 to 7; tables it cannot
//      read are reported by name, once per folder; the files stay as they are)
//   7  the same for S/Backup (and S/TextBkup)
//   8  backup of S/Backup into CV_BACKUP/CV_REPORT_BACKUP and of S/TextBkup
//      into CV_BACKUP/CV_TEXT_BACKUP (asked)
//   10 the manufacturers that get a folder: those with a file of their own,
//      in S or in their folder below R already
//   12 every file of S is placed by its upper-case name, first match wins:
//      "CRS", "SHARP", "SAM" (SAMSUNG), "TEC", then "QBACCOUNTS", "QBNAMES" or
//      "CV_QB_README" (CV_QB_DATA); a program table ("ECRPRG" in its name,
//      "<set>.<class>.DB") is placed by its class part, into the folder's
//      "Program Data"; any other file is common and goes to every
//      manufacturer that gets a folder (none: it stays in S)
//   13 the poll table "AllPolls.DB" of S, common to every manufacturer, is
//      placed in each one's folder holding only the polls whose "EcrClass"
//      contains its code: written beside its name, read back, and only then
//      put in place, so that no folder ever holds another maker's polls;
//      as no folder holds it whole, it leaves S only while the backup holds
//      it byte for byte (not when the backup was declined, nor when another
//      user had put a table of theirs in its place while it was made)
//   14 the export folder is distributed into each folder's "Program Exports"
//   15-17 clean-up of the export folder, S/Backup and S/TextBkup
//   18 the TEC folder's tables are imported into its SQLite databases; an
//      import that fails ends the divide with its message naming the tables,
//      and so does a TEC folder that fails the check of Ruvello's data
//      folders (DataFolderRefused, Locations.h: a file of another user in it)
//
// Nothing is deleted that was not placed: a source file goes only after its
// copy has been read back and synced to the disk under its name, with its
// folder (each maker's poll table as every other copy), and only when it is
// still the file that was copied; the files of S/Backup and S/TextBkup go only once they are in
// their backup. A file of another user is copied at most, never taken
// from where it was (a line names it). A backup never replaces a file: one
// of the name that holds other bytes stays, and the new one goes beside it
// under a name of its own ("Poll0001 (2).txt"). A file already in its
// place, or in the backup, byte for byte, is not copied again, so a divide
// that was cut short (killed at any moment: StopPoints.h names them
// "divide step N", "divide copy written", "divide file placed", "divide
// table imported") is finished by the next run. A manufacturer folder this run did not fill is left as it
// was, even one without a file of its own: it may hold the live data or the
// user's own files. A folder the run made is removed again only while it is
// empty.
//
// Another user may write into an old shared folder: the divide works on its
// folders opened once (DivideFolder.h) and never follows a symbolic link. A
// link, FIFO, device or unreadable file in S, S/Backup, S/TextBkup or the
// export folder is left where it is with a line saying so. Refused before
// anything changes, each with its reason: S or R that cannot be read or is
// no folder, S that is a folder Ruvello keeps its live data in (the folder
// of the alias "CV_TEC_DATA", its "Program Data", a folder holding
// "tables.sqlite"), R that belongs to another user or fails the check of
// Ruvello's data folders (DataRootRefused, Locations.h: a folder above it,
// or R itself, lets others rename what it holds), and a folder the divide
// would fill (the manufacturer folders, CV_QB_DATA, CV_BACKUP) that is a
// link, not a folder, another user's, or writable by other users. A file
// the divide would replace must be a plain file of this user's.
//
// Any failure ends the divide with the step-numbered message; what was
// placed stays placed, and the folders the run made that are still empty
// are removed. The last line says what the run did.

#include "DivideFolder.h"
#include "UiServices.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

// The user's part in the divide; unset functions answer No and drop the text.
struct TDivideUser {
    enum Answer { Yes, No, YesToAll };
    std::function<bool(const QString& question)> ConfirmBackup;
    std::function<Answer(const QString& question)> ConfirmReplace;
    std::function<void(TMsgDlgType type, const QString& text)> Message;
    std::function<void(const QString& caption, int percent)> Progress;
};

class TDataDivide {
public:
    // "CRS", "SHARP", "SAMSUNG", "TEC": the folder words of "CV_" + word + "_DATA".
    static const QStringList& DivideMfrFolders();
    // "Crs", "Sharp", "Sam", "Tec": what "EcrClass" of a manufacturer's polls holds.
    static const QStringList& DivideMfrCodes();
    // The page's texts: its four labels and the 40 lines of its help list.
    static const QStringList& PageLabels();
    static QStringList HelpLines();
    static QString FailureMessage(int step, const QString& drive);
    // The folder the old system kept the export files in.
    static QString DefaultExportFolder();
    // The root of the manufacturer folders: the shared folder itself when a
    // manufacturer alias exists or it lies outside the default data folder,
    // else the default data folder.
    static QString DivideRoot(const QString& shared, bool makerAliasPresent);

    TDataDivide(const QString& shared, const QString& root, TDivideUser user,
                const QString& exportFolder = DefaultExportFolder());

    // Runs the steps; false when the step-numbered message was shown.
    bool BDE();
    int DivideStep = 0;

    QString MfrFolder(const QString& word) const; // M(w)
    const QString& Shared() const { return m_shared; }
    const QString& Root() const { return m_root; }
    // The tables reported unreadable (upper-case file names).
    const QSet<QString>& Reported() const { return m_reported; }

private:
    struct Scan {
        QList<TDivideEntry> Files; // the plain files, in name order
        int Accounting = 0;
    };
    enum class Kind { Data, Report, Text, Exports };
    // A folder below R the divide fills, and whether this run made it.
    struct Target {
        TDivideFolder Dir;
        bool Created = false;
    };
    // Sets DivideStep and passes its stop point.
    void step(int number);
    void openFolders();
    void removeLeftParts();
    static bool isPollTable(const TDivideEntry& file);
    void importTec();
    void checkTarget(const TDivideFolder& dir) const;
    // The folder below R of that relative path ("CV_TEC_DATA/Program Data"),
    // made when `make`; null when it is missing and not made.
    const TDivideFolder* target(const QString& relative, bool make);
    // A folder of S the divide empties (Backup, TextBkup); not open when
    // there is none or it is a link (which is said).
    TDivideFolder sourceSub(const QString& name);
    // Removes a folder this run made while it is empty; true when it went.
    bool removeMadeIfEmpty(const QString& relative);
    // Removes every folder this run made that is empty, newest first; true
    // when none is left.
    bool removeEmptyMade();
    Scan scan(const TDivideFolder& folder, bool accounting);
    void versionUpgrade(const TDivideFolder& folder, const Scan& files, int skip);
    // "CV_BACKUP/CV_DATA_BACKUP", ...: the backup folder of that kind, relative to R.
    static QString backupFolder(Kind kind);
    // The files copied into the backup (empty when refused or nothing to back up).
    QList<TDivideEntry> backup(const TDivideFolder& folder, Kind kind, const Scan& files);
    // Whether the data backup holds the file of S as it is now, under its
    // name or a name of its own, byte for byte.
    bool backedUpWhole(const TDivideFolder& folder, const TDivideEntry& file);
    // Places one file; false when a replacement was refused.
    bool movingFiles(const QString& word, const TDivideEntry& file, const TDivideFolder& source, bool& yesToAll,
                     bool del);
    // Deletes a file placed or backed up from its folder when it is still
    // as it was copied and this user's; false when it stays (said why).
    bool removeSource(const TDivideFolder& folder, const TDivideEntry& copied);
    // Places a file of the source: a maker's into its folder; one common to
    // every maker into the folder of each maker that keeps one (m_keepers),
    // leaving the source with the last copy. `qb`: accounting files are a
    // maker's too.
    void placeFile(const TDivideEntry& file, const TDivideFolder& source, bool qb, bool& yesToAll);
    bool checkFolders(const QString& word, const QString& code);
    // True when the export folder was there and each of its files was placed.
    bool moveExportFiles();
    // Deletes the files of `folder` (the folder `name` of `parent`, opened
    // before) that are in their backup and unchanged since, and the folder
    // when that empties it (when it does not and `tell`, says why it was kept).
    void cleanUp(const TDivideFolder& parent, const QString& name, const TDivideFolder& folder,
                 const QList<TDivideEntry>& backedUp, bool tell = false);
    QString summary() const;
    // The maker word of a file name (by the class part for a program table);
    // "QB" for an accounting file when `qb`; empty for a common file.
    static QString makerOf(const QString& upperName, bool qb);
    void say(TMsgDlgType type, const QString& text);
    void progress(const QString& caption, int percent);

    QString m_shared;
    QString m_root;
    QString m_exports;
    TDivideUser m_user;
    QSet<QString> m_reported;

    TDivideFolder m_sharedDir;
    TDivideFolder m_rootDir;
    std::map<QString, Target> m_targets; // by path relative to R
    QStringList m_made;                  // relative paths, in the order made
    QStringList m_keepers;               // the maker words that get a folder
    bool m_changed = false;              // anything placed, made or deleted
    QSet<QString> m_filled;              // the folders below R that got files
    int m_moved = 0;                     // files that left their folder for their place
    int m_backedUp = 0;
    int m_besideBackups = 0;             // backed up under a name of their own
    QStringList m_foreign;               // files of another user copied and left
    QStringList m_left;                  // files of S left where they were
    TDivideFolder m_exportsParent;       // the folder holding the export folder
    TDivideFolder m_exportsDir;          // the export folder
};
