#include "DataDivide.h"

#include "CorvaneInstall.h"
#include "Locations.h"
#include "ParadoxImport.h"
#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace DataDivideUnit {

QString under(const QString& folder, const QString& name)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

QString clean(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

// Copies the file to `target` through a temporary file that is read back
// before it takes the target's place; the source is never touched.
void placeCopy(const QString& source, const QString& target)
{
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part) || !sameBytes(source, part)) {
        QFile::remove(part);
        throw EInOutError(QStringLiteral("Cannot move file %1").arg(source));
    }
    QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::WriteOwner);
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(part);
        throw EInOutError(QStringLiteral("Cannot replace file %1").arg(target));
    }
    if (!QFile::rename(part, target))
        throw EInOutError(QStringLiteral("Cannot move file %1").arg(source));
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw EInOutError(QStringLiteral("Cannot create the folder %1").arg(path));
}

void removeIfEmpty(const QString& path)
{
    if (QFileInfo(path).isDir())
        QDir().rmdir(path);
}

bool isAccounting(const QString& upper)
{
    return upper.contains(QLatin1String("QBACCOUNTS")) || upper.contains(QLatin1String("QBNAMES")) ||
           upper.contains(QLatin1String("CV_QB_README"));
}

const QString kProgramData = QStringLiteral("Program Data");
const QString kProgramExports = QStringLiteral("Program Exports");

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
    return DataDivideUnit::under(m_root, QStringLiteral("CV_") + word + QStringLiteral("_DATA"));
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

TDataDivide::Scan TDataDivide::scan(const QString& folder, bool accounting)
{
    Scan s;
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        s.Files << fi.fileName();
        if (accounting && DataDivideUnit::isAccounting(fi.fileName().toUpper()))
            ++s.Accounting;
        if (!fi.isWritable() &&
            !QFile::setPermissions(fi.filePath(), fi.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser))
            say(TMsgDlgType::mtWarning, fi.fileName() + QStringLiteral(" is a read-only file and can not be moved.  ") +
                                            QStringLiteral("This data divide may fail.  Contact ") + SupportAddress() +
                                            QStringLiteral(".  ") + QStringLiteral("Click OK to continue."));
    }
    return s;
}

bool TDataDivide::BDE()
{
    using namespace DataDivideUnit;
    const QString drive = QStorageInfo(m_shared).rootPath();
    try {
        DivideStep = 4;
        if (!QFileInfo(m_shared).isDir())
            throw EInOutError(QStringLiteral("The folder %1 does not exist").arg(m_shared));
        const Scan data = scan(m_shared, true);
        DivideStep = 5;
        backup(m_shared, Kind::Data, data);
        DivideStep = 6;
        versionUpgrade(m_shared, int(data.Files.size()), data.Accounting);

        const QString bkup = under(m_shared, QStringLiteral("Backup"));
        const QString text = under(m_shared, QStringLiteral("TextBkup"));
        bool bkupSafe = true;
        bool textSafe = true;
        DivideStep = 7;
        const bool hasBkup = QFileInfo(bkup).isDir();
        const bool hasText = QFileInfo(text).isDir();
        const Scan bkupFiles = hasBkup ? scan(bkup, false) : Scan();
        const Scan textFiles = hasText ? scan(text, false) : Scan();
        if (hasBkup)
            versionUpgrade(bkup, int(bkupFiles.Files.size()), 0);
        DivideStep = 8;
        if (hasBkup)
            bkupSafe = backup(bkup, Kind::Report, bkupFiles);
        if (hasText)
            textSafe = backup(text, Kind::Text, textFiles);
        DivideStep = 9;

        DivideStep = 10;
        progress(QStringLiteral("Reading Database Progress"), 0);
        for (const QString& w : DivideMfrFolders())
            makeFolder(MfrFolder(w));
        makeFolder(under(m_root, QStringLiteral("CV_QB_DATA")));

        DivideStep = 12;
        bool pollsSeen = false;
        bool yesToAll = false;
        const QStringList files = QDir(m_shared).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        int done = 0;
        for (const QString& name : files) {
            const QString upper = name.toUpper();
            const QString word = makerOf(upper, true);
            bool placed = false;
            if (!word.isEmpty()) {
                movingFiles(word, name, m_shared, yesToAll, true, placed);
            } else {
                bool refused = false;
                for (const QString& w : DivideMfrFolders()) {
                    const bool last = w == DivideMfrFolders().last();
                    if (!movingFiles(w, name, m_shared, yesToAll, last && !refused, placed))
                        refused = true;
                }
                if (upper.contains(QLatin1String("ALLPOLLS")))
                    pollsSeen = true;
            }
            progress(QStringLiteral("Reading Database Progress"), int(++done * 100 / files.size()));
        }

        DivideStep = 13;
        checkAllPolls(pollsSeen);

        DivideStep = 14;
        const bool exportsPlaced = moveExportFiles();

        DivideStep = 15;
        if (m_shared.contains(QLatin1String("CV_QB_DATA")))
            removeIfEmpty(under(m_shared, QStringLiteral("CV_QB_DATA")));
        if (exportsPlaced)
            cleanUp(m_exports);
        DivideStep = 16;
        if (bkupSafe)
            cleanUp(bkup);
        else if (hasBkup)
            say(TMsgDlgType::mtInformation, QStringLiteral("%1 was kept: it has no backup.").arg(bkup));
        DivideStep = 17;
        if (textSafe)
            cleanUp(text);
        else if (hasText)
            say(TMsgDlgType::mtInformation, QStringLiteral("%1 was kept: it has no backup.").arg(text));

        DivideStep = 18;
        const QString tec = MfrFolder(QStringLiteral("TEC"));
        if (QFileInfo(tec).isDir()) {
            TParadoxImport import([this](bool problem, const QString& line) {
                say(problem ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation, line);
            });
            import.ImportTecFolder(tec, m_reported);
        }
        progress(QString(), 100);
        return true;
    } catch (const std::exception& e) {
        say(TMsgDlgType::mtInformation, ExceptionMessage(e));
        say(TMsgDlgType::mtError, FailureMessage(DivideStep, drive));
        return false;
    }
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

void TDataDivide::versionUpgrade(const QString& folder, int count, int skip)
{
    if (!QFileInfo(folder).isDir() || skip >= count)
        return;
    progress(QStringLiteral("Updating Database Files"), 0);
    const QStringList bad = UnreadableTables(folder);
    progress(QStringLiteral("Updating Database Files"), 100);
    if (bad.isEmpty())
        return;
    for (const QString& name : bad)
        m_reported.insert(name.toUpper());
    say(TMsgDlgType::mtWarning, QStringLiteral("Unable to update Paradox table levels: %1 in %2.  Please contact ")
                                        .arg(bad.join(QStringLiteral(", ")), folder) +
                                    SupportAddress() +
                                    QStringLiteral(" for an update program.  Click OK to continue the data divide "
                                                   "and install."));
}

bool TDataDivide::backup(const QString& folder, Kind kind, const Scan& files)
{
    using namespace DataDivideUnit;
    const char* sub = kind == Kind::Data     ? "CV_DATA_BACKUP"
                      : kind == Kind::Report ? "CV_REPORT_BACKUP"
                      : kind == Kind::Text   ? "CV_TEXT_BACKUP"
                                             : "CV_EXPORTS_BACKUP";
    const QString target = under(m_root, QStringLiteral("CV_BACKUP/") + QLatin1String(sub));
    const int low = kind == Kind::Data ? files.Accounting : 0;
    if (files.Files.size() <= low)
        return files.Files.isEmpty();
    const QString question = QStringLiteral("Would you like to create a backup of the ") +
                             QString::number(files.Files.size()) + QStringLiteral(" data files contained in ") +
                             folder + QStringLiteral("?") + QStringLiteral("  The backup files will be stored in ") +
                             target + QStringLiteral(".");
    if (!m_user.ConfirmBackup || !m_user.ConfirmBackup(question))
        return false;
    progress(QStringLiteral("Creating Backup"), 0);
    makeFolder(target);
    int done = 0;
    for (const QString& name : files.Files) {
        placeCopy(under(folder, name), under(target, name));
        progress(QStringLiteral("Creating Backup"), int(++done * 100 / files.Files.size()));
    }
    return true;
}

bool TDataDivide::movingFiles(const QString& word, const QString& name, const QString& source, bool& yesToAll,
                              bool del, bool& placed)
{
    using namespace DataDivideUnit;
    placed = false;
    const bool fromExports = source == m_exports;
    QString folder = word == QLatin1String("QB") ? under(m_root, QStringLiteral("CV_QB_DATA")) : MfrFolder(word);
    if (fromExports)
        folder = under(folder, kProgramExports);
    // A divided folder is never divided again.
    if (source.contains(QLatin1String("CV_QB_DATA")))
        return true;
    if ((QFileInfo::exists(under(folder, name)) || QFileInfo::exists(under(folder, kProgramData + QLatin1Char('/') + name))) &&
        !yesToAll) {
        const TDivideUser::Answer a = m_user.ConfirmReplace
                                          ? m_user.ConfirmReplace(folder + QStringLiteral(" already contains a file named: ") +
                                                                  name.toUpper() + QStringLiteral(".") +
                                                                  QStringLiteral("  Are you sure you want to replace the file?"))
                                          : TDivideUser::No;
        if (a == TDivideUser::No)
            return false;
        if (a == TDivideUser::YesToAll)
            yesToAll = true;
    }
    const bool program = name.toUpper().contains(QLatin1String("ECRPRG")) && !fromExports;
    const QString target = program ? under(folder, kProgramData) : folder;
    makeFolder(target);
    placeCopy(under(source, name), under(target, name));
    if (del) {
        if (!QFile::remove(under(source, name)))
            throw EInOutError(QStringLiteral("Cannot delete file %1").arg(under(source, name)));
        placed = true;
    }
    return true;
}

void TDataDivide::checkAllPolls(bool seen)
{
    using namespace DataDivideUnit;
    for (const QString& code : DivideMfrCodes()) {
        const QString word = code == QLatin1String("Sam") ? QStringLiteral("SAMSUNG") : code.toUpper();
        const QString polls = under(MfrFolder(word), QStringLiteral("AllPolls.DB"));
        if (seen && QFileInfo::exists(polls)) {
            try {
                const int kept = SplitPollTable(polls, code);
                say(TMsgDlgType::mtInformation, QStringLiteral("%1: %2 polls kept").arg(polls).arg(kept));
            } catch (const Exception& e) {
                say(TMsgDlgType::mtInformation, e.Message());
                if (word == QLatin1String("TEC"))
                    say(TMsgDlgType::mtError,
                        QStringLiteral("ALLPOLL.DB is corrupt.  Please report this error to ") + SupportAddress());
            }
        }
        if (!checkFolders(word, code.toUpper())) {
            const QString folder = MfrFolder(word);
            for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                QFile::remove(under(folder, f));
            removeIfEmpty(under(folder, kProgramData));
            removeIfEmpty(folder);
        }
    }
}

bool TDataDivide::checkFolders(const QString& word, const QString& code) const
{
    using namespace DataDivideUnit;
    const QString folder = MfrFolder(word);
    for (const QString& f : {folder, under(folder, kProgramData)})
        for (const QString& name : QDir(f).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name.toUpper().contains(code))
                return true;
    return false;
}

bool TDataDivide::moveExportFiles()
{
    using namespace DataDivideUnit;
    bool allPlaced = true;
    if (QFileInfo(m_exports).isDir()) {
        const Scan files = scan(m_exports, false);
        backup(m_exports, Kind::Exports, files);
        progress(QStringLiteral("Moving Export Files"), 0);
        // Common files go to the makers that kept a folder of their own.
        QStringList makers;
        for (const QString& w : DivideMfrFolders())
            if (QFileInfo(MfrFolder(w)).isDir())
                makers << w;
        bool yesToAll = false;
        int done = 0;
        for (const QString& name : files.Files) {
            const QString word = makerOf(name.toUpper(), false);
            bool placed = false;
            if (!word.isEmpty()) {
                movingFiles(word, name, m_exports, yesToAll, true, placed);
            } else {
                bool refused = false;
                for (const QString& w : makers)
                    if (!movingFiles(w, name, m_exports, yesToAll, w == makers.last() && !refused, placed))
                        refused = true;
            }
            allPlaced = allPlaced && placed;
            progress(QStringLiteral("Moving Export Files"), int(++done * 100 / files.Files.size()));
        }
    }
    for (const QString& w : DivideMfrFolders()) {
        removeIfEmpty(under(MfrFolder(w), kProgramExports));
        removeIfEmpty(MfrFolder(w));
    }
    return allPlaced;
}

void TDataDivide::cleanUp(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!dir.remove(name))
            throw EInOutError(QStringLiteral("Cannot delete file %1").arg(dir.filePath(name)));
    if (dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        QDir().rmdir(folder);
}
