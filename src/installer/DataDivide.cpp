/*
 * Divides an old shared data folder into one folder per manufacturer below a root. BDE runs
 * numbered steps, each entered through step() so that a failure names the step it stopped in. The
 * shared folder and the root are opened once as folder handles; every target below the root is
 * reached through target(), which caches open folders in m_targets by relative path and records
 * the ones this run made in m_made. removeEmptyMade removes those made folders again while they
 * are empty, both at the end and on failure. The counters and lists filled while placing feed
 * summary(), and the static texts and DivideRoot serve the page before a divide is built.
 */
#include "DataDivide.h"
#include "DataDivideShared.h"

#include "CorvaneInstall.h"
#include "Database.h"
#include "Locations.h"
#include "ParadoxImport.h"
#include "StopPoints.h"
#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataDivideUnit {

// The folders below R that the divide fills.
QStringList targetNames()
{
    // Order: the four maker folders, then the accounting folder, then the backup folder;
    // removeLeftParts and openFolders walk them in this order.
    QStringList names;
    for (const QString& w : TDataDivide::DivideMfrFolders())
        names << folderName(w);
    return names << folderName(QStringLiteral("QB")) << kBackup;
}

// Whether the folder is one Ruvello keeps its live data in: it holds a
// database file, or it is the folder of the data alias or its "Program
// Data" folder.
bool isLiveFolder(const TDivideFolder& folder)
{
    // Any entry whose name begins with the database file name counts, so names that only extend it
    // mark the folder as live too.
    for (const TDivideEntry& e : folder.Entries())
        if (e.Name.startsWith(QLatin1String(Database::FileName)))
            return true;
    QString tec;
    // No mapped data alias: only the database-file test above decides, and the folder is not live.
    try {
        tec = AliasPath(QString::fromLatin1(DataAliasName));
    } catch (const Exception&) {
        return false;
    }
    const TDivideEntry self = folder.Self();
    // Compared by device and inode rather than by path, so the alias folder reached through
    // another path (a link or a mount) still matches; a path that stat cannot reach is skipped.
    for (const QString& path : {tec, under(tec, kProgramData)}) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == self.Device &&
            st.st_ino == self.Inode)
            return true;
    }
    return false;
}

} // namespace DataDivideUnit

// ---- texts -----------------------------------------------------------------------

const QStringList& TDataDivide::DivideMfrFolders()
{
    // Index i here pairs with index i of DivideMfrCodes in BDE's step 10, so both lists must keep
    // the same order.
    static const QStringList words = {QStringLiteral("CRS"), QStringLiteral("SHARP"), QStringLiteral("SAMSUNG"),
                                      QStringLiteral("TEC")};
    return words;
}

const QStringList& TDataDivide::DivideMfrCodes()
{
    static const QStringList codes = {QStringLiteral("Crs"), QStringLiteral("Sharp"), QStringLiteral("Sam"),
                                      QStringLiteral("Tec")};
    return codes;
}

const QStringList& TDataDivide::PageLabels()
{
    static const QStringList labels = {QStringLiteral("Make sure all your Corvane Data files are "),
                                       QStringLiteral("backed up.  This install will divide your Corvane data"),
                                       QStringLiteral("files into separte folders according to Manufacturer.  Choose"),
                                       QStringLiteral("NEXT to execute the divide or CANCEL to exit the install.")};
    return labels;
}

QStringList TDataDivide::HelpLines()
{
    const QString support = SupportAddress();
    // Built on every call because the support address is inserted into one of the lines.
    return {QStringLiteral("DATA DIRECTORY DIVIDE HELP"),
            QString(),
            QStringLiteral("First Time Installing:"),
            QStringLiteral("  No Corvane Data alias exists, so there is"),
            QStringLiteral("  nothing to divide.  The install continues."),
            QString(),
            QStringLiteral("Corvane Data files stored in default location:"),
            QStringLiteral("  The Paradox tables are checked and you are"),
            QStringLiteral("  offered backups into a CV_BACKUP folder in"),
            QStringLiteral("  the default data folder.  The new data"),
            QStringLiteral("  folders are created there."),
            QString(),
            QStringLiteral("Corvane Data files stored on another drive:"),
            QStringLiteral("  The backup folder and the new data folders"),
            QStringLiteral("  are created in the folder that the Corvane"),
            QStringLiteral("  Data alias points to."),
            QString(),
            QStringLiteral("Run more than once without changing the alias:"),
            QStringLiteral("  The files were divided on the first run;"),
            QStringLiteral("  nothing changes on later runs."),
            QString(),
            QStringLiteral("Run more than once with multiple aliases: "),
            QStringLiteral("  The divide works as for data files stored"),
            QStringLiteral("  on another drive."),
            QString(),
            QStringLiteral("ERRORS:"),
            QStringLiteral("  The divide routine encountered an error"),
            QStringLiteral("  copying the files.  Please contact"),
            QStringLiteral("  ") + support + QStringLiteral(".  With ERROR CODE: #"),
            QStringLiteral("  on drive X.  Click OK to continue with the"),
            QStringLiteral("  install."),
            QString(),
            QStringLiteral("  # is the number of the step that failed,"),
            QStringLiteral("  X the drive of the Corvane Data folder."),
            QStringLiteral("  The files already moved stay where they"),
            QStringLiteral("  are, and the install goes on."),
            QString(),
            QStringLiteral("  Tables that cannot be read are named in"),
            QStringLiteral("  their own message and left as they are."),
            QString()};
}

QString TDataDivide::FailureMessage(int step, const QString& drive)
{
    // Example: step 12 on drive "/" ends in "...ERROR CODE: 12 on drive /.  Click OK to continue
    // with the install."
    return QStringLiteral("The divide routine encountered an error copying the files.  Please contact ") +
           SupportAddress() + QStringLiteral(".  With ERROR CODE: ") + QString::number(step) +
           QStringLiteral(" on drive ") + drive + QStringLiteral(".  Click OK to continue with the install.");
}

QString TDataDivide::DefaultExportFolder()
{
    return DataPathFor(QStringLiteral("C:\\Vantrel Exports"));
}

QString TDataDivide::DivideRoot(const QString& shared, bool makerAliasPresent)
{
    const QString s = DataDivideUnit::clean(shared);
    const QString home = DataDivideUnit::clean(DataDir());
    // The trailing '/' keeps a sibling such as "/home/u/data2" from counting as inside
    // "/home/u/data". With home "/home/u/data", shared "/home/u/data/old" and no maker alias, the
    // root is home; shared "/mnt/old" is its own root.
    if (makerAliasPresent || !(s == home || s.startsWith(home + QLatin1Char('/'))))
        return s;
    return home;
}

// ---- the divide --------------------------------------------------------------------

TDataDivide::TDataDivide(const QString& shared, const QString& root, TDivideUser user, const QString& exportFolder)
    : m_shared(DataDivideUnit::clean(shared)),
      m_root(DataDivideUnit::clean(root.isEmpty() ? shared : root)),
      m_exports(DataDivideUnit::clean(exportFolder)),
      m_user(std::move(user))
{
}

QString TDataDivide::MfrFolder(const QString& word) const
{
    return DataDivideUnit::under(m_root, DataDivideUnit::folderName(word));
}

void TDataDivide::say(TMsgDlgType type, const QString& text)
{
    // An unset callback drops the text silently.
    if (m_user.Message)
        m_user.Message(type, text);
}

void TDataDivide::progress(const QString& caption, int percent)
{
    // Out-of-range values are pinned to the ends: 150 becomes 100, -5 becomes 0.
    if (m_user.Progress)
        m_user.Progress(caption, std::clamp(percent, 0, 100));
}

void TDataDivide::openFolders()
{
    using namespace DataDivideUnit;
    // The live-data check comes before the root is even opened, so a divide of Ruvello's own
    // folder fails before anything is read or made.
    m_sharedDir = TDivideFolder::Open(m_shared);
    if (isLiveFolder(m_sharedDir))
        throw EInOutError(QStringLiteral("%1 is a folder Ruvello keeps its data in; it is not divided.").arg(m_shared));
    m_rootDir = TDivideFolder::Open(m_root);
    if (m_rootDir.Self().Owner != ::geteuid())
        throw EInOutError(QStringLiteral("%1 belongs to another user; the divided folders go only into a folder of "
                                         "your own.")
                              .arg(m_root));
    // Ruvello and the import open the divided folders by their names: only
    // this user may be able to rename them, or the folders above.
    if (const QString why = DataRootRefused(m_root); !why.isEmpty())
        throw EInOutError(QStringLiteral("%1 cannot hold the divided folders: %2.  Give a folder of your own as "
                                         "ROOT (Ruvsetup divide SHARED ROOT), such as %3.")
                              .arg(m_root, why, clean(DataDir())));
    // target(name, false) makes nothing but opens, caches and checks each existing target, so a
    // target that is another user's or group-writable fails here, before any change. A target that
    // is S itself, for example S being R/CV_TEC_DATA, would otherwise be divided into itself.
    for (const QString& name : targetNames()) {
        const TDivideFolder* dir = target(name, false);
        if (dir && dir->SameFolder(m_sharedDir))
            throw EInOutError(
                QStringLiteral("%1 is the folder %2 that the divide fills; it is not divided.").arg(m_shared, name));
    }
}

// A folder the divide fills must be this user's alone: the Paradox writer
// and SQLite create their files there by name, which another user who may
// write into the folder could have made a link.
void TDataDivide::checkTarget(const TDivideFolder& dir) const
{
    const TDivideEntry self = dir.Self();
    if (self.Owner != ::geteuid())
        throw EInOutError(
            QStringLiteral("%1 belongs to another user; the divide does not write into it.").arg(dir.Path()));
    // The mode is shown as four octal digits, for example 0775 for a group-writable folder.
    if (self.Mode & (S_IWGRP | S_IWOTH))
        throw EInOutError(QStringLiteral("%1 can be changed by other users (mode %2); the divide writes only into "
                                         "folders that are yours alone.")
                              .arg(dir.Path())
                              .arg(self.Mode, 4, 8, QLatin1Char('0')));
}

const TDivideFolder* TDataDivide::target(const QString& relative, bool make)
{
    // A cached folder is reused only while it is still open.
    const auto known = m_targets.find(relative);
    if (known != m_targets.end() && known->second.Dir.IsOpen())
        return &known->second.Dir;
    const qsizetype cut = relative.lastIndexOf(QLatin1Char('/'));
    // A nested path resolves its parent first by recursion: for "CV_TEC_DATA/Program Data",
    // "CV_TEC_DATA" is opened or made below the root, then "Program Data" below it. With make
    // false, a missing parent yields null for the whole path.
    const TDivideFolder* parent = cut < 0 ? &m_rootDir : target(relative.left(cut), make);
    if (!parent)
        return nullptr;
    const QString name = relative.mid(cut + 1);
    Target t;
    if (make) {
        t.Dir = parent->MakeSub(name, t.Created);
    } else {
        t.Dir = parent->Sub(name);
        if (!t.Dir.IsOpen())
            return nullptr;
    }
    // A folder made by this run is its user's by creation and skips checkTarget. Since parents
    // resolve first, m_made lists parents before their children.
    if (t.Created) {
        m_made << relative;
        m_changed = true;
    } else {
        checkTarget(t.Dir);
    }
    // std::map nodes do not move on insert, so pointers returned earlier stay valid until
    // removeMadeIfEmpty erases their entry.
    Target& kept = m_targets[relative];
    kept = std::move(t);
    return &kept.Dir;
}

bool TDataDivide::removeMadeIfEmpty(const QString& relative)
{
    const auto it = m_targets.find(relative);
    // Only folders this run made are ever removed; one that existed before stays even when empty.
    if (it == m_targets.end() || !it->second.Created)
        return false;
    const qsizetype cut = relative.lastIndexOf(QLatin1Char('/'));
    const TDivideFolder* parent = cut < 0 ? &m_rootDir : target(relative.left(cut), false);
    if (!parent || !parent->RemoveSubIfEmpty(relative.mid(cut + 1)))
        return false;
    m_targets.erase(it);
    m_made.removeAll(relative);
    return true;
}

bool TDataDivide::removeEmptyMade()
{
    // Iterates over a copy because removeMadeIfEmpty edits m_made. Newest first, so children go
    // before their parents: with [CV_TEC_DATA, CV_TEC_DATA/Program Data], "Program Data" goes
    // first, and only then can CV_TEC_DATA be empty.
    const QStringList made = m_made;
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        removeMadeIfEmpty(*it);
    // A made folder that received files stays in m_made, so the result is false whenever any made
    // folder is kept.
    return m_made.isEmpty();
}

TDivideFolder TDataDivide::sourceSub(const QString& name)
{
    const TDivideEntry e = m_sharedDir.Entry(name);
    // Links and other special entries are reported; a missing name or a plain file returns a
    // closed folder without a message.
    if (e.Type == TDivideEntry::Link || e.Type == TDivideEntry::Other) {
        say(TMsgDlgType::mtWarning,
            QStringLiteral("%1 is %2; it was left as it is.").arg(m_sharedDir.PathOf(name), e.What()));
        return {};
    }
    return e.Type == TDivideEntry::Folder ? m_sharedDir.Sub(name) : TDivideFolder();
}

TDataDivide::Scan TDataDivide::scan(const TDivideFolder& folder, bool accounting)
{
    Scan s;
    for (const TDivideEntry& e : folder.Entries()) {
        // Subfolders are not scanned here; Backup and TextBkup are handled through sourceSub.
        if (e.Type == TDivideEntry::Folder)
            continue;
        const QString shown = folder.PathOf(e.Name);
        if (e.Type != TDivideEntry::File) {
            say(TMsgDlgType::mtWarning, QStringLiteral("%1 is %2; it was left where it is.").arg(shown, e.What()));
            continue;
        }
        // O_NOFOLLOW makes a name swapped for a link fail to open, and O_NONBLOCK keeps a name
        // swapped for a FIFO from blocking; a failed open only warns and skips the file.
        const int fd = ::openat(folder.Fd(), e.Raw.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            say(TMsgDlgType::mtWarning,
                QStringLiteral("%1 cannot be read (%2); it was left where it is.").arg(shown, qt_error_string(errno)));
            continue;
        }
        // A read-only file of this user is made writable, so that it can be moved.
        const bool stuck = e.Owner == ::geteuid() && !(e.Mode & S_IWUSR) && ::fchmod(fd, e.Mode | S_IWUSR) != 0;
        ::close(fd);
        // "stuck" is true only when fchmod on the opened descriptor failed; the file is still
        // listed, so a later move of it may fail.
        if (stuck)
            say(TMsgDlgType::mtWarning, e.Name + QStringLiteral(" is a read-only file and can not be moved.  ") +
                                            QStringLiteral("This data divide may fail.  Contact ") + SupportAddress() +
                                            QStringLiteral(".  ") + QStringLiteral("Click OK to continue."));
        // The entry is read again after the mode change, so the listed file carries its current
        // state.
        s.Files << folder.Entry(e.Raw);
        // Accounting files are counted only for S, where versionUpgrade uses the count to skip its
        // check.
        if (accounting && DataDivideUnit::isAccounting(e.Name.toUpper()))
            ++s.Accounting;
    }
    return s;
}

bool TDataDivide::BDE()
{
    using namespace DataDivideUnit;
    // Taken before the try, so the failure message can name the drive even when opening the
    // folders fails.
    const QString drive = QStorageInfo(m_shared).rootPath();
    try {
        step(4);
        openFolders();
        removeLeftParts();
        const Scan data = scan(m_sharedDir, true);
        step(5);
        backup(m_sharedDir, Kind::Data, data);
        step(6);
        // The check is skipped when every scanned file is an accounting file: with 3 files of
        // which 3 are accounting it is skipped; with 1 of 3 all three names are checked.
        versionUpgrade(m_sharedDir, data, data.Accounting);

        step(7);
        const TDivideFolder bkup = sourceSub(QStringLiteral("Backup"));
        const TDivideFolder text = sourceSub(QStringLiteral("TextBkup"));
        const Scan bkupFiles = bkup.IsOpen() ? scan(bkup, false) : Scan();
        const Scan textFiles = text.IsOpen() ? scan(text, false) : Scan();
        if (bkup.IsOpen())
            versionUpgrade(bkup, bkupFiles, 0);
        step(8);
        const QList<TDivideEntry> bkupSaved = bkup.IsOpen() ? backup(bkup, Kind::Report, bkupFiles) : QList<TDivideEntry>();
        const QList<TDivideEntry> textSaved = text.IsOpen() ? backup(text, Kind::Text, textFiles) : QList<TDivideEntry>();
        step(9);

        // A manufacturer gets a folder when it has a file of its own, in S or
        // in its folder already; the common files go to those alone.
        step(10);
        progress(QStringLiteral("Reading Database Progress"), 0);
        m_keepers.clear();
        // A maker keeps a folder when checkFolders finds its own files below R, or when any file
        // of S maps to its word; the || short-circuits once found. An accounting file maps to
        // "QB", which never equals a maker word.
        for (qsizetype i = 0; i < DivideMfrFolders().size(); ++i) {
            const QString& w = DivideMfrFolders().at(i);
            bool own = checkFolders(w, DivideMfrCodes().at(i).toUpper());
            for (const TDivideEntry& f : data.Files)
                own = own || makerOf(f.Name.toUpper(), true) == w;
            if (own)
                m_keepers << w;
        }

        // The poll table common to every maker is placed in step 13, each
        // maker's copy holding its own polls only.
        step(12);
        QList<TDivideEntry> pollTables;
        bool yesToAll = false;
        int done = 0;
        // Poll tables are held back until every other file is placed. Progress runs per file: with
        // 3 files it shows 33, 66, 100. The loop body only runs when Files is non-empty, so the
        // division never sees zero.
        for (const TDivideEntry& file : data.Files) {
            if (isPollTable(file))
                pollTables << file;
            else
                placeFile(file, m_sharedDir, true, yesToAll);
            progress(QStringLiteral("Reading Database Progress"), int(++done * 100 / data.Files.size()));
        }

        step(13);
        for (const TDivideEntry& file : pollTables)
            placeFile(file, m_sharedDir, true, yesToAll);
        // A file whose name in S still holds the same file as scanned did not leave S; these are
        // listed as left in the summary.
        for (const TDivideEntry& file : data.Files)
            if (m_sharedDir.Entry(file.Raw).SameFile(file))
                m_left << file.Name;

        step(14);
        const bool exportsPlaced = moveExportFiles();

        step(15);
        // A CV_QB_DATA folder inside S is removed only when it is empty and only when the shared
        // path contains that name.
        if (m_shared.contains(QLatin1String("CV_QB_DATA")))
            m_sharedDir.RemoveSubIfEmpty(QStringLiteral("CV_QB_DATA"));
        // The export folder is emptied only when every one of its files was placed.
        if (exportsPlaced)
            cleanUp(m_exportsParent, QFileInfo(m_exports).fileName(), m_exportsDir, {});
        step(16);
        // With `tell` set, a backup folder that held files and could not be emptied is reported.
        if (bkup.IsOpen())
            cleanUp(m_sharedDir, QStringLiteral("Backup"), bkup, bkupSaved, !bkupFiles.Files.isEmpty());
        step(17);
        if (text.IsOpen())
            cleanUp(m_sharedDir, QStringLiteral("TextBkup"), text, textSaved, !textFiles.Files.isEmpty());

        step(18);
        // Made folders still empty are removed before the import, which may throw into the handler
        // below.
        removeEmptyMade();
        importTec();
        progress(QString(), 100);
        say(TMsgDlgType::mtInformation, summary());
        return true;
    } catch (const std::exception& e) {
        // "Nothing was changed" is added only when every made folder could be removed again and no
        // step set m_changed; the punctuation joins it to a message that does or does not end in a
        // period.
        const bool untouched = removeEmptyMade() && !m_changed;
        QString why = ExceptionMessage(e);
        if (untouched)
            why += QLatin1String(why.endsWith(QLatin1Char('.')) ? "  Nothing was changed." : ".  Nothing was changed.");
        say(TMsgDlgType::mtError, why);
        say(TMsgDlgType::mtError, FailureMessage(DivideStep, drive));
        return false;
    }
}

void TDataDivide::step(int number)
{
    // DivideStep is set before the stop point, so a run stopped there or failing later in the step
    // reports this number.
    DivideStep = number;
    StopPoint(("divide step " + QByteArray::number(number)).constData());
}

void TDataDivide::removeLeftParts()
{
    using namespace DataDivideUnit;
    QStringList removed;
    const std::function<void(const TDivideFolder&, const QStringList&)> sweep = [&](const TDivideFolder& dir,
                                                                                    const QStringList& subs) {
        // Only folders of this user are swept; another user's folder is left to be refused where
        // the divide would use it.
        if (dir.Self().Owner != ::geteuid())
            return;
        for (const QString& name : RemoveLeftParts(dir))
            removed << dir.PathOf(name);
        for (const QString& name : subs) {
            try {
                const TDivideFolder sub = dir.Sub(name);
                if (sub.IsOpen())
                    sweep(sub, {});
            } catch (const EInOutError&) {
                // A link or no folder: refused where the divide would use it.
            }
        }
    };
    QStringList backups;
    // Takes the last component of each backup path, "CV_BACKUP/CV_DATA_BACKUP" giving
    // "CV_DATA_BACKUP", for the sweep below the backup folder.
    for (const Kind kind : {Kind::Data, Kind::Report, Kind::Text, Kind::Exports})
        backups << QFileInfo(backupFolder(kind)).fileName();
    for (const QString& name : targetNames()) {
        try {
            const TDivideFolder dir = m_rootDir.Sub(name);
            if (dir.IsOpen())
                sweep(dir, name == kBackup ? backups : QStringList{kProgramData, kProgramExports});
        } catch (const EInOutError&) {
        }
    }
    // Nothing removed: no message, and m_changed is left alone.
    if (removed.isEmpty())
        return;
    m_changed = true;
    say(TMsgDlgType::mtInformation,
        QStringLiteral("Removed %1 unfinished copy(ies) that a divide cut short had left: %2")
            .arg(removed.size())
            .arg(someNames(removed)));
}

bool TDataDivide::isPollTable(const TDivideEntry& file)
{
    // Case-insensitive, so "ALLPOLLS.DB" and "allpolls.db" both match.
    return file.Name.compare(QLatin1String("AllPolls.DB"), Qt::CaseInsensitive) == 0;
}

void TDataDivide::importTec()
{
    using namespace DataDivideUnit;
    const TDivideFolder* tec = target(folderName(QStringLiteral("TEC")), false);
    // No TEC folder below R: nothing is imported and no message is shown.
    if (!tec)
        return;
    // SQLite opens its files by their names: the folder is given by its path,
    // which nobody but this user can change (the root passed the check of
    // the data folders), once it is seen to name the folder opened.
    struct stat st {};
    const TDivideEntry self = tec->Self();
    if (::stat(QFile::encodeName(tec->Path()).constData(), &st) != 0 || st.st_dev != self.Device ||
        st.st_ino != self.Inode)
        throw EInOutError(QStringLiteral("%1 was moved while the divide ran; its tables were not imported.")
                              .arg(tec->Path()));
    // The import fills Ruvello's data folder: one that holds a file of
    // another user is refused as Ruvello refuses it.
    if (const QString why = DataFolderRefused(tec->Path()); !why.isEmpty())
        throw EInOutError(QStringLiteral("The tables of %1 were not imported: %2.  The divided files stay where they "
                                         "are")
                              .arg(tec->Path(), why));
    TParadoxImport import([this](bool problem, const QString& line) {
        say(problem ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation, line);
    });
    import.ImportTecFolder(tec->Path(), m_reported, tec->Path());
    // Each database the import opened is closed again before the divide reports.
    for (const QString& folder : import.Opened())
        DatabaseForFolder(folder).Close();
    // A failed import throws after everything was placed; BDE's handler reports it with step 18,
    // and the placed files stay.
    if (!import.Failed().isEmpty())
        throw EInOutError(QStringLiteral("The import into Ruvello's tables failed for %1.  The divided files stay "
                                         "where they are; a second divide imports what is missing")
                              .arg(import.Failed().join(QStringLiteral(", "))));
}

QString TDataDivide::summary() const
{
    using namespace DataDivideUnit;
    QStringList filled(m_filled.begin(), m_filled.end());
    // Sorted so the folder list reads the same on every run. Example start: "Divide of /s: 5
    // file(s) moved into CV_SHARP_DATA, CV_TEC_DATA below /r".
    filled.sort();
    QString text = QStringLiteral("Divide of %1: ").arg(m_shared);
    text += m_moved == 0 ? QStringLiteral("no file moved")
                         : QStringLiteral("%1 file(s) moved into %2 below %3")
                               .arg(m_moved)
                               .arg(filled.join(QStringLiteral(", ")), m_root);
    text += QStringLiteral(", %1 file(s) backed up into %2").arg(m_backedUp).arg(under(m_root, kBackup));
    if (m_besideBackups > 0)
        text += QStringLiteral(" (%1 of them under a new name, beside an earlier backup that holds other bytes)")
                    .arg(m_besideBackups);
    if (m_left.isEmpty())
        return text + QLatin1Char('.');
    text += QStringLiteral("; %1 file(s) left in %2: %3").arg(m_left.size()).arg(m_shared, someNames(m_left));
    // The note on makers is added only when files were left and no maker kept a folder, which
    // explains why nothing moved.
    if (m_keepers.isEmpty())
        text += QStringLiteral(" (no manufacturer has a file of its own, in %1 or in its folder below %2)")
                    .arg(m_shared, m_root);
    return text + QLatin1Char('.');
}

QString TDataDivide::makerOf(const QString& upperName, bool qb)
{
    QString name = upperName;
    // "<set>.<class>.DB": a program table belongs to the maker of its class.
    if (name.contains(QLatin1String("ECRPRG"))) {
        const QStringList parts = name.split(QLatin1Char('.'));
        for (const QString& p : parts)
            if (p.contains(QLatin1String("ECRPRG"))) {
                name = p;
                break;
            }
    }
    // First match wins, in this order: a name holding both "CRS" and "TEC" goes to CRS. "SAM"
    // stands for SAMSUNG.
    static const std::pair<const char*, const char*> rules[] = {
        {"CRS", "CRS"}, {"SHARP", "SHARP"}, {"SAM", "SAMSUNG"}, {"TEC", "TEC"}};
    for (const auto& [part, word] : rules)
        if (name.contains(QLatin1String(part)))
            return QLatin1String(word);
    // The accounting test uses the whole upper-case name, not the narrowed class part.
    if (qb && DataDivideUnit::isAccounting(upperName))
        return QStringLiteral("QB");
    return {};
}

void TDataDivide::versionUpgrade(const TDivideFolder& folder, const Scan& files, int skip)
{
    // Nothing is checked when every file is skipped, including when the list is empty.
    if (skip >= files.Files.size())
        return;
    progress(QStringLiteral("Updating Database Files"), 0);
    QStringList names;
    for (const TDivideEntry& f : files.Files)
        names << f.Name;
    const QStringList bad = UnreadableTables(folder.Reach(), names);
    progress(QStringLiteral("Updating Database Files"), 100);
    if (bad.isEmpty())
        return;
    // Unreadable names are kept in upper case in m_reported, which importTec passes on to the
    // import, and all of them are reported in one warning per folder.
    for (const QString& name : bad)
        m_reported.insert(name.toUpper());
    say(TMsgDlgType::mtWarning, QStringLiteral("Unable to update Paradox table levels: %1 in %2.  Please contact ")
                                        .arg(bad.join(QStringLiteral(", ")), folder.Path()) +
                                    SupportAddress() +
                                    QStringLiteral(" for an update program.  Click OK to continue the data divide "
                                                   "and install."));
}

