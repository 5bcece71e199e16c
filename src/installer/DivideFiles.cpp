// What the data divide does with each file: its backup, its place in a
// manufacturer's folder (the poll table as that manufacturer's polls), and
// its removal from where it was.
#include "DataDivide.h"
#include "DataDivideShared.h"

#include "CorvaneInstall.h"
#include "ParadoxImport.h"
#include "StopPoints.h"
#include "SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString TDataDivide::backupFolder(Kind kind)
{
    const char* sub = kind == Kind::Data     ? "CV_DATA_BACKUP"
                      : kind == Kind::Report ? "CV_REPORT_BACKUP"
                      : kind == Kind::Text   ? "CV_TEXT_BACKUP"
                                             : "CV_EXPORTS_BACKUP";
    return DataDivideUnit::kBackup + QLatin1Char('/') + QLatin1String(sub);
}

namespace {

// The name of a backup of the file `raw` in `into`: its name, or "name (2)",
// "name (3)", ... The first of them that is a file of this user's for which
// `holds` is true (`found`), else the first that is free.
QByteArray backupName(const TDivideFolder& into, const QByteArray& raw,
                      const std::function<bool(const QByteArray&)>& holds, bool& found)
{
    QByteArray name = raw;
    for (int n = 2;; name = DataDivideUnit::numberedName(raw, n++)) {
        const TDivideEntry there = into.Entry(name);
        if (there.Type == TDivideEntry::Missing)
            break;
        if (there.Owner == ::geteuid() && holds(name)) {
            found = true;
            return name;
        }
    }
    found = false;
    return name;
}

} // namespace

bool TDataDivide::backedUpWhole(const TDivideFolder& folder, const TDivideEntry& file)
{
    const TDivideFolder* into = target(backupFolder(Kind::Data), false);
    bool found = false;
    if (into)
        backupName(*into, file.Raw, [&](const QByteArray& name) { return HoldsDivideFile(*into, name, folder, file); },
                   found);
    return found;
}

QList<TDivideEntry> TDataDivide::backup(const TDivideFolder& folder, Kind kind, const Scan& files)
{
    using namespace DataDivideUnit;
    const QString relative = backupFolder(kind);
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
        progress(QStringLiteral("Creating Backup"), int(done++ * 100 / files.Files.size()));
        // A backup never replaces a file there: one that holds other bytes
        // (the backup of another folder, an earlier run's) stays, and this
        // one goes beside it under a name of its own.
        bool there = false;
        const QByteArray name = backupName(
            *into, file.Raw, [&](const QByteArray& n) { return SameDivideBytes(folder, file.Raw, *into, n); }, there);
        if (there) {
            saved << file;
            continue;
        }
        try {
            saved << CopyDivideFile(folder, file, *into, name, false);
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
        if (name != file.Raw) {
            ++m_besideBackups;
            say(TMsgDlgType::mtInformation,
                QStringLiteral("%1 was backed up as %2: the backup %3 holds other bytes and was kept.")
                    .arg(folder.PathOf(file.Name), into->PathOf(QFile::decodeName(name)), into->PathOf(file.Name)));
        }
    }
    progress(QStringLiteral("Creating Backup"), 100);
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
    // The poll table common to every maker goes to each as that maker's polls.
    const qsizetype maker = DivideMfrFolders().indexOf(word);
    const QString pollCode = !fromExports && isPollTable(file) && maker >= 0 ? DivideMfrCodes().at(maker) : QString();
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
    const TDivideFolder* into = target(program ? relative + QLatin1Char('/') + kProgramData : relative, true);
    // What this file becomes in its place: a copy, or the maker's polls
    // (written beside the name first, to be compared with what is there).
    std::optional<TDividePart> made;
    int polls = 0;
    if (!pollCode.isEmpty()) {
        made.emplace(*into);
        try {
            polls = SplitPollTable(under(source.Reach(), file.Name), pollCode, made->Fd(), made->Reach());
        } catch (const Exception& e) {
            say(TMsgDlgType::mtWarning, e.Message() + QStringLiteral("; %1 was kept.").arg(source.PathOf(file.Name)));
            if (word == QLatin1String("TEC"))
                say(TMsgDlgType::mtError,
                    QStringLiteral("ALLPOLL.DB is corrupt.  Please report this error to ") + SupportAddress());
            return false;
        }
    }
    // A file that is in its place already (a divide that was cut short, or
    // run before) is not asked about and not copied again.
    const bool placed = replaced.Type == TDivideEntry::File &&
                        (!made ? SameDivideBytes(source, file.Raw, *into, file.Raw)
                               : SameTableRecords(made->Reach(), under(into->Reach(), file.Name)));
    if (!placed && (there.Type != TDivideEntry::Missing || inPrograms.Type != TDivideEntry::Missing) && !yesToAll) {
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
    TDivideEntry copied = file;
    if (placed) {
        made.reset();
    } else if (made) {
        // The maker's polls are on the disk, under their name, before the
        // original may leave the shared folder.
        StopPoint("divide copy written");
        if (const QString failed = made->Place(file.Raw); !failed.isEmpty())
            throw EInOutError(QStringLiteral("Cannot move file %1: %2").arg(source.PathOf(file.Name), failed));
        say(TMsgDlgType::mtInformation, QStringLiteral("%1: %2 polls kept").arg(into->PathOf(file.Name)).arg(polls));
    } else {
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
    }
    m_changed = true;
    m_filled.insert(folderName(word));
    StopPoint("divide file placed");
    if (!del)
        return true;
    // The makers' copies of the poll table hold their own polls only: the
    // table leaves only while its backup holds it as it is now.
    if (!pollCode.isEmpty() && file.Owner == ::geteuid() && !backedUpWhole(source, file)) {
        say(TMsgDlgType::mtWarning,
            QStringLiteral("%1 was kept: the makers' folders hold their own polls of it only, and %2 does not hold it "
                           "as it is.")
                .arg(source.PathOf(file.Name), under(m_root, backupFolder(Kind::Data))));
        return true;
    }
    if (removeSource(source, copied))
        ++m_moved;
    return true;
}

bool TDataDivide::removeSource(const TDivideFolder& folder, const TDivideEntry& copied)
{
    // Another user's file is theirs: copied at most, never taken away.
    if (copied.Owner != ::geteuid()) {
        if (!m_foreign.contains(folder.PathOf(copied.Name))) {
            m_foreign << folder.PathOf(copied.Name);
            say(TMsgDlgType::mtWarning, QStringLiteral("%1 belongs to another user; it was copied and left where it is.")
                                            .arg(folder.PathOf(copied.Name)));
        }
        return false;
    }
    if (RemoveIfUnchanged(folder, copied)) {
        m_changed = true;
        return true;
    }
    say(TMsgDlgType::mtWarning,
        QStringLiteral("%1 changed while it was divided; it was kept.").arg(folder.PathOf(copied.Name)));
    return false;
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
        removeSource(folder, file);
    if (parent.RemoveSubIfEmpty(name) || !tell)
        return;
    if (backedUp.isEmpty())
        say(TMsgDlgType::mtInformation, QStringLiteral("%1 was kept: it has no backup.").arg(folder.Path()));
    else
        say(TMsgDlgType::mtInformation,
            QStringLiteral("%1 was kept: what is left in it has no backup.").arg(folder.Path()));
}
