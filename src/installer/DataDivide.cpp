#include "DataDivide.h"

#include "CorvaneInstall.h"
#include "Database.h"
#include "Locations.h"
#include "ParadoxImport.h"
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

QString under(const QString& folder, const QString& name)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

QString clean(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

bool isAccounting(const QString& upper)
{
    return upper.contains(QLatin1String("QBACCOUNTS")) || upper.contains(QLatin1String("QBNAMES")) ||
           upper.contains(QLatin1String("CV_QB_README"));
}

const QString kProgramData = QStringLiteral("Program Data");
const QString kProgramExports = QStringLiteral("Program Exports");
const QString kBackup = QStringLiteral("CV_BACKUP");

// "CV_" + word + "_DATA"; the word "QB" names CV_QB_DATA.
QString folderName(const QString& word)
{
    return QStringLiteral("CV_") + word + QStringLiteral("_DATA");
}

// The folders below R that the divide fills.
QStringList targetNames()
{
    QStringList names;
    for (const QString& w : TDataDivide::DivideMfrFolders())
        names << folderName(w);
    return names << folderName(QStringLiteral("QB")) << kBackup;
}

// A few names for a message: the first five, and how many more.
QString someNames(const QStringList& names)
{
    QString text = names.mid(0, 5).join(QStringLiteral(", "));
    if (names.size() > 5)
        text += QStringLiteral(" and %1 more").arg(names.size() - 5);
    return text;
}

// Whether the folder is one Ruvello keeps its live data in: it holds a
// database file, or it is the folder of the data alias or its "Program
// Data" folder.
bool isLiveFolder(const TDivideFolder& folder)
{
    for (const TDivideEntry& e : folder.Entries())
        if (e.Name.startsWith(QLatin1String(Database::FileName)))
            return true;
    QString tec;
    try {
        tec = AliasPath(QString::fromLatin1(DataAliasName));
    } catch (const Exception&) {
        return false;
    }
    const TDivideEntry self = folder.Self();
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
    if (m_user.Message)
        m_user.Message(type, text);
}

void TDataDivide::progress(const QString& caption, int percent)
{
    if (m_user.Progress)
        m_user.Progress(caption, std::clamp(percent, 0, 100));
}

void TDataDivide::openFolders()
{
    using namespace DataDivideUnit;
    m_sharedDir = TDivideFolder::Open(m_shared);
    if (isLiveFolder(m_sharedDir))
        throw EInOutError(QStringLiteral("%1 is a folder Ruvello keeps its data in; it is not divided.").arg(m_shared));
    m_rootDir = TDivideFolder::Open(m_root);
    if (m_rootDir.Self().Owner != ::geteuid())
        throw EInOutError(QStringLiteral("%1 belongs to another user; the divided folders go only into a folder of "
                                         "your own.")
                              .arg(m_root));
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
    if (self.Mode & (S_IWGRP | S_IWOTH))
        throw EInOutError(QStringLiteral("%1 can be changed by other users (mode %2); the divide writes only into "
                                         "folders that are yours alone.")
                              .arg(dir.Path())
                              .arg(self.Mode, 4, 8, QLatin1Char('0')));
}

const TDivideFolder* TDataDivide::target(const QString& relative, bool make)
{
    const auto known = m_targets.find(relative);
    if (known != m_targets.end() && known->second.Dir.IsOpen())
        return &known->second.Dir;
    const qsizetype cut = relative.lastIndexOf(QLatin1Char('/'));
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
    if (t.Created) {
        m_made << relative;
        m_changed = true;
    } else {
        checkTarget(t.Dir);
    }
    Target& kept = m_targets[relative];
    kept = std::move(t);
    return &kept.Dir;
}

bool TDataDivide::removeMadeIfEmpty(const QString& relative)
{
    const auto it = m_targets.find(relative);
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
    const QStringList made = m_made;
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        removeMadeIfEmpty(*it);
    return m_made.isEmpty();
}

TDivideFolder TDataDivide::sourceSub(const QString& name)
{
    const TDivideEntry e = m_sharedDir.Entry(name);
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
        if (e.Type == TDivideEntry::Folder)
            continue;
        const QString shown = folder.PathOf(e.Name);
        if (e.Type != TDivideEntry::File) {
            say(TMsgDlgType::mtWarning, QStringLiteral("%1 is %2; it was left where it is.").arg(shown, e.What()));
            continue;
        }
        const int fd = ::openat(folder.Fd(), e.Raw.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            say(TMsgDlgType::mtWarning,
                QStringLiteral("%1 cannot be read (%2); it was left where it is.").arg(shown, qt_error_string(errno)));
            continue;
        }
        // A read-only file of this user is made writable, so that it can be moved.
        const bool stuck = e.Owner == ::geteuid() && !(e.Mode & S_IWUSR) && ::fchmod(fd, e.Mode | S_IWUSR) != 0;
        ::close(fd);
        if (stuck)
            say(TMsgDlgType::mtWarning, e.Name + QStringLiteral(" is a read-only file and can not be moved.  ") +
                                            QStringLiteral("This data divide may fail.  Contact ") + SupportAddress() +
                                            QStringLiteral(".  ") + QStringLiteral("Click OK to continue."));
        s.Files << folder.Entry(e.Raw);
        if (accounting && DataDivideUnit::isAccounting(e.Name.toUpper()))
            ++s.Accounting;
    }
    return s;
}

bool TDataDivide::BDE()
{
    using namespace DataDivideUnit;
    const QString drive = QStorageInfo(m_shared).rootPath();
    try {
        DivideStep = 4;
        openFolders();
        const Scan data = scan(m_sharedDir, true);
        DivideStep = 5;
        backup(m_sharedDir, Kind::Data, data);
        DivideStep = 6;
        versionUpgrade(m_sharedDir, data, data.Accounting);

        DivideStep = 7;
        const TDivideFolder bkup = sourceSub(QStringLiteral("Backup"));
        const TDivideFolder text = sourceSub(QStringLiteral("TextBkup"));
        const Scan bkupFiles = bkup.IsOpen() ? scan(bkup, false) : Scan();
        const Scan textFiles = text.IsOpen() ? scan(text, false) : Scan();
        if (bkup.IsOpen())
            versionUpgrade(bkup, bkupFiles, 0);
        DivideStep = 8;
        const QList<TDivideEntry> bkupSaved = bkup.IsOpen() ? backup(bkup, Kind::Report, bkupFiles) : QList<TDivideEntry>();
        const QList<TDivideEntry> textSaved = text.IsOpen() ? backup(text, Kind::Text, textFiles) : QList<TDivideEntry>();
        DivideStep = 9;

        // A manufacturer gets a folder when it has a file of its own, in S or
        // in its folder already; the common files go to those alone.
        DivideStep = 10;
        progress(QStringLiteral("Reading Database Progress"), 0);
        m_keepers.clear();
        for (qsizetype i = 0; i < DivideMfrFolders().size(); ++i) {
            const QString& w = DivideMfrFolders().at(i);
            bool own = checkFolders(w, DivideMfrCodes().at(i).toUpper());
            for (const TDivideEntry& f : data.Files)
                own = own || makerOf(f.Name.toUpper(), true) == w;
            if (own)
                m_keepers << w;
        }

        DivideStep = 12;
        bool pollsSeen = false;
        bool yesToAll = false;
        int done = 0;
        for (const TDivideEntry& file : data.Files) {
            const QString upper = file.Name.toUpper();
            if (makerOf(upper, true).isEmpty() && upper.contains(QLatin1String("ALLPOLLS")))
                pollsSeen = true;
            placeFile(file, m_sharedDir, true, yesToAll);
            if (m_sharedDir.Entry(file.Raw).SameFile(file))
                m_left << file.Name;
            progress(QStringLiteral("Reading Database Progress"), int(++done * 100 / data.Files.size()));
        }

        DivideStep = 13;
        checkAllPolls(pollsSeen);

        DivideStep = 14;
        const bool exportsPlaced = moveExportFiles();

        DivideStep = 15;
        if (m_shared.contains(QLatin1String("CV_QB_DATA")))
            m_sharedDir.RemoveSubIfEmpty(QStringLiteral("CV_QB_DATA"));
        if (exportsPlaced)
            cleanUp(m_exportsParent, QFileInfo(m_exports).fileName(), m_exportsDir, {});
        DivideStep = 16;
        if (bkup.IsOpen())
            cleanUp(m_sharedDir, QStringLiteral("Backup"), bkup, bkupSaved, !bkupFiles.Files.isEmpty());
        DivideStep = 17;
        if (text.IsOpen())
            cleanUp(m_sharedDir, QStringLiteral("TextBkup"), text, textSaved, !textFiles.Files.isEmpty());

        DivideStep = 18;
        removeEmptyMade();
        if (const TDivideFolder* tec = target(folderName(QStringLiteral("TEC")), false)) {
            TParadoxImport import([this](bool problem, const QString& line) {
                say(problem ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation, line);
            });
            import.ImportTecFolder(tec->Reach(), m_reported, tec->Path());
            // Those databases were reached through this run's open folders.
            for (const QString& folder : import.Opened())
                DatabaseForFolder(folder).Close();
        }
        progress(QString(), 100);
        say(TMsgDlgType::mtInformation, summary());
        return true;
    } catch (const std::exception& e) {
        const bool untouched = removeEmptyMade() && !m_changed;
        QString why = ExceptionMessage(e);
        if (untouched)
            why += QLatin1String(why.endsWith(QLatin1Char('.')) ? "  Nothing was changed." : ".  Nothing was changed.");
        say(TMsgDlgType::mtError, why);
        say(TMsgDlgType::mtError, FailureMessage(DivideStep, drive));
        return false;
    }
}

QString TDataDivide::summary() const
{
    using namespace DataDivideUnit;
    QStringList filled(m_filled.begin(), m_filled.end());
    filled.sort();
    QString text = QStringLiteral("Divide of %1: ").arg(m_shared);
    text += m_moved == 0 ? QStringLiteral("no file moved")
                         : QStringLiteral("%1 file(s) moved into %2 below %3")
                               .arg(m_moved)
                               .arg(filled.join(QStringLiteral(", ")), m_root);
    text += QStringLiteral(", %1 file(s) backed up into %2").arg(m_backedUp).arg(under(m_root, kBackup));
    if (m_left.isEmpty())
        return text + QLatin1Char('.');
    text += QStringLiteral("; %1 file(s) left in %2: %3").arg(m_left.size()).arg(m_shared, someNames(m_left));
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
    static const std::pair<const char*, const char*> rules[] = {
        {"CRS", "CRS"}, {"SHARP", "SHARP"}, {"SAM", "SAMSUNG"}, {"TEC", "TEC"}};
    for (const auto& [part, word] : rules)
        if (name.contains(QLatin1String(part)))
            return QLatin1String(word);
    if (qb && DataDivideUnit::isAccounting(upperName))
        return QStringLiteral("QB");
    return {};
}

void TDataDivide::versionUpgrade(const TDivideFolder& folder, const Scan& files, int skip)
{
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
    for (const QString& name : bad)
        m_reported.insert(name.toUpper());
    say(TMsgDlgType::mtWarning, QStringLiteral("Unable to update Paradox table levels: %1 in %2.  Please contact ")
                                        .arg(bad.join(QStringLiteral(", ")), folder.Path()) +
                                    SupportAddress() +
                                    QStringLiteral(" for an update program.  Click OK to continue the data divide "
                                                   "and install."));
}

QList<TDivideEntry> TDataDivide::backup(const TDivideFolder& folder, Kind kind, const Scan& files)
{
    using namespace DataDivideUnit;
    const char* sub = kind == Kind::Data     ? "CV_DATA_BACKUP"
                      : kind == Kind::Report ? "CV_REPORT_BACKUP"
                      : kind == Kind::Text   ? "CV_TEXT_BACKUP"
                                             : "CV_EXPORTS_BACKUP";
    const QString relative = kBackup + QLatin1Char('/') + QLatin1String(sub);
    const int low = kind == Kind::Data ? files.Accounting : 0;
    if (files.Files.size() <= low)
        return {};
    const QString question = QStringLiteral("Would you like to create a backup of the ") +
                             QString::number(files.Files.size()) + QStringLiteral(" data files contained in ") +
                             folder.Path() + QStringLiteral("?") + QStringLiteral("  The backup files will be stored in ") +
                             under(m_root, relative) + QStringLiteral(".");
    if (!m_user.ConfirmBackup || !m_user.ConfirmBackup(question))
        return {};
    progress(QStringLiteral("Creating Backup"), 0);
    const TDivideFolder* into = target(relative, true);
    QList<TDivideEntry> saved;
    int done = 0;
    for (const TDivideEntry& file : files.Files) {
        const TDivideEntry there = into->Entry(file.Raw);
        if (there.Type != TDivideEntry::Missing && (there.Type != TDivideEntry::File || there.Owner != ::geteuid())) {
            say(TMsgDlgType::mtWarning, QStringLiteral("%1 is %2 of %3; %4 has no backup.")
                                            .arg(into->PathOf(file.Name),
                                                 there.Type == TDivideEntry::File ? QStringLiteral("a file") : there.What(),
                                                 there.Owner == ::geteuid() ? QStringLiteral("yours") : QStringLiteral("another user"),
                                                 folder.PathOf(file.Name)));
            continue;
        }
        try {
            saved << CopyDivideFile(folder, file, *into, file.Raw);
        } catch (const EInOutError& e) {
            // Only a file that changed or went meanwhile stays without its
            // backup; a backup that cannot be written ends the divide.
            if (folder.Entry(file.Raw).SameFile(file))
                throw;
            say(TMsgDlgType::mtWarning, e.Message() + QStringLiteral("; it has no backup."));
            continue;
        }
        m_changed = true;
        ++m_backedUp;
        progress(QStringLiteral("Creating Backup"), int(++done * 100 / files.Files.size()));
    }
    return saved;
}

bool TDataDivide::movingFiles(const QString& word, const TDivideEntry& file, const TDivideFolder& source,
                              bool& yesToAll, bool del)
{
    using namespace DataDivideUnit;
    const bool fromExports = source.Path() == m_exports;
    QString relative = folderName(word);
    if (fromExports)
        relative += QLatin1Char('/') + kProgramExports;
    // A divided folder is never divided again.
    if (source.Path().contains(QLatin1String("CV_QB_DATA")))
        return true;
    const QString shown = under(m_root, relative);
    const bool program = file.Name.toUpper().contains(QLatin1String("ECRPRG")) && !fromExports;
    const TDivideFolder* folder = target(relative, false);
    const TDivideFolder* programs = folder ? target(relative + QLatin1Char('/') + kProgramData, false) : nullptr;
    const TDivideEntry there = folder ? folder->Entry(file.Raw) : TDivideEntry();
    const TDivideEntry inPrograms = programs ? programs->Entry(file.Raw) : TDivideEntry();
    const TDivideEntry& replaced = program ? inPrograms : there;
    // Only a plain file of this user is ever replaced.
    if (replaced.Type != TDivideEntry::Missing && (replaced.Type != TDivideEntry::File || replaced.Owner != ::geteuid())) {
        say(TMsgDlgType::mtWarning,
            QStringLiteral("%1 is %2; %3 was kept.")
                .arg((program ? programs : folder)->PathOf(file.Name),
                     replaced.Type == TDivideEntry::File ? QStringLiteral("a file of another user") : replaced.What(),
                     source.PathOf(file.Name)));
        return false;
    }
    if ((there.Type != TDivideEntry::Missing || inPrograms.Type != TDivideEntry::Missing) && !yesToAll) {
        const TDivideUser::Answer a = m_user.ConfirmReplace
                                          ? m_user.ConfirmReplace(shown + QStringLiteral(" already contains a file named: ") +
                                                                  file.Name.toUpper() + QStringLiteral(".") +
                                                                  QStringLiteral("  Are you sure you want to replace the file?"))
                                          : TDivideUser::No;
        if (a == TDivideUser::No)
            return false;
        if (a == TDivideUser::YesToAll)
            yesToAll = true;
    }
    const TDivideFolder* into = target(program ? relative + QLatin1Char('/') + kProgramData : relative, true);
    TDivideEntry copied;
    try {
        copied = CopyDivideFile(source, file, *into, file.Raw);
    } catch (const EInOutError& e) {
        // A file that was changed or replaced meanwhile (a link put in its
        // place) stays; a copy that cannot be written ends the divide.
        if (source.Entry(file.Raw).SameFile(file))
            throw;
        say(TMsgDlgType::mtWarning, e.Message() + QStringLiteral("; it was left where it is."));
        return false;
    }
    m_changed = true;
    m_filled.insert(folderName(word));
    if (!program && !fromExports && file.Name.toUpper() == QLatin1String("ALLPOLLS.DB"))
        m_placedPolls.insert(relative + QLatin1Char('/') + file.Name);
    if (del) {
        if (RemoveIfUnchanged(source, copied))
            ++m_moved;
        else
            say(TMsgDlgType::mtWarning,
                QStringLiteral("%1 changed while it was divided; it was kept.").arg(source.PathOf(file.Name)));
    }
    return true;
}

void TDataDivide::placeFile(const TDivideEntry& file, const TDivideFolder& source, bool qb, bool& yesToAll)
{
    const QString word = makerOf(file.Name.toUpper(), qb);
    if (!word.isEmpty()) {
        movingFiles(word, file, source, yesToAll, true);
        return;
    }
    bool refused = false;
    for (const QString& w : m_keepers)
        if (!movingFiles(w, file, source, yesToAll, w == m_keepers.last() && !refused))
            refused = true;
}

void TDataDivide::checkAllPolls(bool seen)
{
    using namespace DataDivideUnit;
    if (!seen)
        return;
    for (const QString& code : DivideMfrCodes()) {
        const QString word = code == QLatin1String("Sam") ? QStringLiteral("SAMSUNG") : code.toUpper();
        const TDivideFolder* folder = target(folderName(word), false);
        if (!folder)
            continue;
        // Only a poll table this run placed is split; one that was there stays as it is.
        for (const QString& placed : m_placedPolls) {
            if (!placed.startsWith(folderName(word) + QLatin1Char('/')))
                continue;
            const QString name = placed.mid(placed.indexOf(QLatin1Char('/')) + 1);
            try {
                const int kept = SplitPollTable(under(folder->Reach(), name), code);
                say(TMsgDlgType::mtInformation, QStringLiteral("%1: %2 polls kept").arg(folder->PathOf(name)).arg(kept));
            } catch (const Exception& e) {
                say(TMsgDlgType::mtInformation, e.Message());
                if (word == QLatin1String("TEC"))
                    say(TMsgDlgType::mtError,
                        QStringLiteral("ALLPOLL.DB is corrupt.  Please report this error to ") + SupportAddress());
            }
        }
    }
}

bool TDataDivide::checkFolders(const QString& word, const QString& code)
{
    using namespace DataDivideUnit;
    const QString relative = folderName(word);
    for (const QString& f : {relative, relative + QLatin1Char('/') + kProgramData}) {
        const TDivideFolder* dir = target(f, false);
        if (!dir)
            continue;
        for (const TDivideEntry& e : dir->Entries())
            if (e.Type == TDivideEntry::File && e.Name.toUpper().contains(code))
                return true;
    }
    return false;
}

bool TDataDivide::moveExportFiles()
{
    using namespace DataDivideUnit;
    bool allPlaced = true;
    const QFileInfo where(m_exports);
    m_exportsParent = TDivideFolder();
    m_exportsDir = TDivideFolder();
    TDivideFolder& exports = m_exportsDir;
    if (QFileInfo(where.path()).isDir()) {
        m_exportsParent = TDivideFolder::Open(where.path());
        const TDivideEntry e = m_exportsParent.Entry(where.fileName());
        if (e.Type == TDivideEntry::Link || e.Type == TDivideEntry::Other)
            say(TMsgDlgType::mtWarning, QStringLiteral("%1 is %2; it was left as it is.").arg(m_exports, e.What()));
        else if (e.Type == TDivideEntry::Folder)
            exports = m_exportsParent.Sub(where.fileName());
    }
    if (exports.IsOpen()) {
        const Scan files = scan(exports, false);
        backup(exports, Kind::Exports, files);
        progress(QStringLiteral("Moving Export Files"), 0);
        bool yesToAll = false;
        int done = 0;
        for (const TDivideEntry& file : files.Files) {
            placeFile(file, exports, false, yesToAll);
            allPlaced = allPlaced && !exports.Entry(file.Raw).SameFile(file);
            progress(QStringLiteral("Moving Export Files"), int(++done * 100 / files.Files.size()));
        }
    }
    for (const QString& w : DivideMfrFolders()) {
        removeMadeIfEmpty(folderName(w) + QLatin1Char('/') + kProgramExports);
        removeMadeIfEmpty(folderName(w));
    }
    return exports.IsOpen() && allPlaced;
}

void TDataDivide::cleanUp(const TDivideFolder& parent, const QString& name, const TDivideFolder& folder,
                          const QList<TDivideEntry>& backedUp, bool tell)
{
    for (const TDivideEntry& file : backedUp)
        if (RemoveIfUnchanged(folder, file))
            m_changed = true;
    if (parent.RemoveSubIfEmpty(name) || !tell)
        return;
    if (backedUp.isEmpty())
        say(TMsgDlgType::mtInformation, QStringLiteral("%1 was kept: it has no backup.").arg(folder.Path()));
    else
        say(TMsgDlgType::mtInformation,
            QStringLiteral("%1 was kept: what is left in it has no backup.").arg(folder.Path()));
}
