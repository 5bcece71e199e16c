#pragma once
// The data divide: an older shared data folder S, which held the tables of
// every register manufacturer, is divided into one folder per manufacturer
// below a root R, M(w) = R/CV_<w>_DATA for CRS, SHARP, SAMSUNG and TEC, and
// R/CV_QB_DATA for the accounting interface files. The steps run in this
// order, DivideStep holding the number of the step that runs:
//
//   4  scan S: its files and its accounting files; read-only files are made
//      writable (a file that stays read-only is reported)
//   5  backup of S into R/CV_BACKUP/CV_DATA_BACKUP (asked)
//   6  table level check of S (pxlib reads levels 3 to 7; tables it cannot
//      read are reported by name, once per folder; the files stay as they are)
//   7  the same for S/Backup (and S/TextBkup)
//   8  backup of S/Backup into CV_BACKUP/CV_REPORT_BACKUP and of S/TextBkup
//      into CV_BACKUP/CV_TEXT_BACKUP (asked)
//   10 the manufacturer folders and R/CV_QB_DATA are created
//   12 every file of S is placed by its upper-case name, first match wins:
//      "CRS", "SHARP", "SAM" (SAMSUNG), "TEC", then "QBACCOUNTS", "QBNAMES" or
//      "CV_QB_README" (CV_QB_DATA); a program table ("ECRPRG" in its name,
//      "<set>.<class>.DB") is placed by its class part, into the folder's
//      "Program Data"; any other file is common and goes to all four
//   13 each manufacturer's "AllPolls.DB" keeps only the polls whose
//      "EcrClass" contains its code; a manufacturer with no file of its own
//      loses its folder
//   14 the export folder is distributed into each folder's "Program Exports"
//   15-17 clean-up of the export folder, S/Backup and S/TextBkup
//   18 the TEC folder's tables are imported into its SQLite databases
//
// Nothing is deleted that was not placed: a source file goes only after its
// copy has been read back, and the folders of step 15 to 17 are removed only
// when every file in them was placed (backed up, or distributed) — never
// after a refused backup or a refused replacement.
//
// Any failure ends the divide with the step-numbered message; what was
// placed stays placed.

#include "UiServices.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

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
        QStringList Files; // names, in name order
        int Accounting = 0;
    };
    enum class Kind { Data, Report, Text, Exports };
    Scan scan(const QString& folder, bool accounting);
    void versionUpgrade(const QString& folder, int count, int skip);
    // True when every file of the folder is in its backup.
    bool backup(const QString& folder, Kind kind, const Scan& files);
    bool movingFiles(const QString& word, const QString& name, const QString& source, bool& yesToAll, bool del,
                     bool& placed);
    void checkAllPolls(bool seen);
    bool checkFolders(const QString& word, const QString& code) const;
    bool moveExportFiles();
    void cleanUp(const QString& folder);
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
};
