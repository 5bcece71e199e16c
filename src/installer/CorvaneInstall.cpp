/*
 * Sets up and migrates an install: it finds the data and shortcut folders, makes the alias map
 * name a TEC folder and a shared folder that exist and pass the data-folder check, and moves
 * settings from a registry export into per-alias settings files. Configure loads the alias map,
 * adds missing aliases through installObjects, repoints them through changeBDE only if nothing has
 * failed, and saves the map once if its text changed. Migrate reads and checks the export and
 * skips it when its SHA-1 digest is already recorded; otherwise MoveInfo writes each maker alias's
 * settings through MoveToIni and moveHistory. say passes every message to the report callback and
 * latches m_failed on errors; each public entry resets the flag first and returns its negation.
 */
#include "CorvaneInstall.h"

#include "Database.h"
#include "GlobalValues.h"
#include "IniFile.h"
#include "LocalRequestServer.h"
#include "Locations.h"
#include "RegFile.h"
#include "SysUtils.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CorvaneInstallUnit {

// Section of the alias map that holds each alias name with its folder.
const QString kAliases = QStringLiteral("Aliases");
// Root key of the registry export; SetRegKey and MoveInfo build every source key from it.
const QString kVendorKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS");

// An empty path stays empty rather than becoming the current folder, which QDir("").absolutePath()
// would give; other paths are made absolute and normalized so alias values compare equal however
// they were spelled.
QString clean(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

// Without the empty check, an unset folder would give "/name" at the file-system root; an empty
// result is later rejected by isDir and holdsOwnTables.
QString under(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder + QLatin1Char('/') + name);
}

bool isDir(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Removes the folder when it is empty; true when it is gone. A folder of
// another user is theirs to remove.
bool removeIfEmpty(const QString& path)
{
    // A folder that is already missing counts as gone, so callers can sweep paths that may not
    // exist.
    if (!isDir(path))
        return true;
    struct stat st {};
    // lstat judges the entry itself, not what a link points to; a failed stat or another owner
    // keeps the folder and reports false.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    return QDir().rmdir(path);
}

// Whether the folder holds Ruvello's tables: a database file of this user.
bool holdsOwnTables(const QString& folder)
{
    // A symbolic link, a folder or a file of another owner under the database file name does not
    // count as holding tables.
    struct stat st {};
    return !folder.isEmpty() &&
           ::lstat(QFile::encodeName(under(folder, QLatin1String(Database::FileName))).constData(), &st) == 0 &&
           S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

void makeFolder(const QString& path)
{
    // mkpath also succeeds when the folder already exists, so this throws only when it cannot be
    // made.
    if (!QDir().mkpath(path))
        throw EInOutError(QStringLiteral("Cannot create the folder %1").arg(path));
}

// Copies the file into the folder, replacing a file of that name there.
void copyInto(const QString& file, const QString& folder)
{
    const QString target = under(folder, QFileInfo(file).fileName());
    // When source and target are one file, removing the target below would delete the source, so
    // nothing is done.
    if (QFileInfo(target) == QFileInfo(file))
        return;
    // QFile::copy does not overwrite an existing file, so the old one is removed first.
    QFile::remove(target);
    if (!QFile::copy(file, target))
        throw EInOutError(QStringLiteral("Cannot copy %1 into %2").arg(file, folder));
    // A copy keeps the installed file's mode; in the user's folders it is the user's alone.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A path the alias map (Latin-1 text) can hold.
void checkMappable(const QString& path)
{
    // A round trip through Latin-1 turns each character it cannot hold into '?', so the text
    // differs: "/home/zoë" passes, a path holding "€" is refused.
    if (QString::fromLatin1(path.toLatin1()) != path)
        throw EInOutError(QStringLiteral("The folder %1 cannot be recorded in the alias map: its name holds "
                                         "characters outside Latin-1.")
                              .arg(path));
}

// Chooses the RegFile reader and IniFile writer for a moved setting in MoveToIni.
enum class ValueType { Boolean, Integer, Float, String };
// def is text: for Boolean only "1" means true, Integer and Float parse it, String takes it as it
// stands.
struct MovedKey {
    const char* section;
    const char* key;
    ValueType type;
    const char* def;
};
// The settings that move, in the order they move.
constexpr MovedKey kMovedKeys[] = {
    {"COMM_MONITOR", "PORT", ValueType::Boolean, "0"},
    {"COMM_MONITOR", "TAPI", ValueType::Boolean, "0"},
    {"SwapShop", "Value", ValueType::Boolean, "0"},
    {"SwapShop", "Tax", ValueType::Float, "0"},
    {"Reports", "Zero Skip", ValueType::Boolean, "1"},
    {"ExportFormat", "Format", ValueType::Integer, "0"},
    {"CalendarFiles", "Active", ValueType::Boolean, "0"},
    {"CalendarFiles", "Start Time", ValueType::Float, "0"},    // midnight
    {"CalendarFiles", "Last Time Ran", ValueType::Float, "0"}, // as "Start Time"
    {"CVInvtUpdate", "File Name", ValueType::String, "NO FILE ON RECORD"},
};

struct HistoryKey {
    const char* key;
    int def;
};
constexpr HistoryKey kHistoryKeys[] = {{"InitRetry", 1}, {"DefRetry", 1}, {"WaitTime", 30}};

} // namespace CorvaneInstallUnit

// ---- places ----------------------------------------------------------------------

TInstallPlaces TInstallPlaces::Current()
{
    // DesktopFolders holds the writable desktop and applications locations, skipping one the
    // platform leaves empty and a duplicate when both are the same folder.
    TInstallPlaces p;
    p.PackFolder = ProgramShareDir();
    for (const auto where : {QStandardPaths::DesktopLocation, QStandardPaths::ApplicationsLocation}) {
        const QString dir = QStandardPaths::writableLocation(where);
        if (!dir.isEmpty() && !p.DesktopFolders.contains(dir))
            p.DesktopFolders << dir;
    }
    return p;
}

QString SupportAddress()
{
    return QStringLiteral("support@ruvello.example");
}

QString PrintableText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character outside the basic plane is escaped as one code
    // point.
    for (const char32_t c : text.toUcs4()) {
        if (!ShownEscaped(c))
            out += QString::fromUcs4(&c, 1);
        else if (c < 0x100)
            out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u{%1}").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return out;
}

RegFile ReadRegistryExport(const QString& path, QByteArray* bytes)
{
    // refuse only builds the exception; the path goes through PrintableText so control characters
    // in a file name cannot garble the message.
    const auto refuse = [&](const QString& why) {
        return EInOutError(QStringLiteral("Cannot read the registry export %1: %2").arg(PrintableText(path), why));
    };
    // Opened without waiting for a writer (a FIFO) and checked before a byte is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw refuse(qt_error_string(errno));
    QFile f;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // errno is saved before close, which may overwrite it; the descriptor is closed here
        // because QFile has not taken it.
        const int err = errno;
        ::close(fd);
        throw refuse(qt_error_string(err));
    }
    // From here f owns the descriptor (AutoCloseHandle), so every throw below closes it through
    // f's destructor.
    if (!S_ISREG(st.st_mode))
        throw refuse(S_ISDIR(st.st_mode)    ? QStringLiteral("it is a folder, not a plain file")
                     : S_ISFIFO(st.st_mode) ? QStringLiteral("it is a FIFO, not a plain file")
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("it is a device, not a plain file")
                                                                  : QStringLiteral("it is not a plain file"));
    const QString limit = QStringLiteral("a registry export is read only up to %1 MiB (%2 bytes)")
                              .arg(MaxRegistryExportBytes >> 20)
                              .arg(MaxRegistryExportBytes);
    // The size from fstat refuses a large export before any byte is read.
    if (st.st_size > MaxRegistryExportBytes)
        throw refuse(QStringLiteral("it holds %1 bytes, and %2; export only the key "
                                    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS")
                         .arg(qint64(st.st_size))
                         .arg(limit));
    // Reading one byte past the limit shows growth after fstat: with limit N, a result of N+1
    // bytes means the file is now larger than N.
    const QByteArray read = f.read(MaxRegistryExportBytes + 1);
    if (read.size() > MaxRegistryExportBytes)
        throw refuse(QStringLiteral("it grew while it was read, and %1").arg(limit));
    RegFile reg;
    try {
        reg = RegFile::Parse(read);
    } catch (const Exception& e) {
        // A parse failure is rethrown with the printable path in front of the parser's message.
        throw EInOutError(QStringLiteral("%1: %2").arg(PrintableText(path), e.Message()));
    }
    // Any unreadable line refuses the whole export; with 3 problems the first is shown followed by
    // "(2 more line(s) cannot be read)".
    if (!reg.Problems().isEmpty()) {
        const qsizetype more = reg.Problems().size() - 1;
        throw EInOutError(QStringLiteral("%1 is no registry export that can be read, at %2; nothing was moved%3.")
                              .arg(PrintableText(path), PrintableText(reg.Problems().first()),
                                   more > 0 ? QStringLiteral(" (%1 more line(s) cannot be read)").arg(more)
                                            : QString()));
    }
    // Migrate hashes exactly these bytes, so its digest matches what was parsed.
    if (bytes)
        *bytes = read;
    return reg;
}

// ---- configure -------------------------------------------------------------------

const QStringList& TCorvaneInstall::OldShortcutNames()
{
    // Desktop entry names, each with ".desktop" appended, that DeleteIcon removes from every
    // desktop folder.
    static const QStringList names = {
        QStringLiteral("CV Sharp Samsung"), QStringLiteral("CV Samsung CRS"),  QStringLiteral("CV CRS Sharp"),
        QStringLiteral("Corvane"),          QStringLiteral("Corvane- Tec Beta"), QStringLiteral("Corvane- Tec"),
        QStringLiteral("Corvane Win2000&NT")};
    return names;
}

const QStringList& TCorvaneInstall::MakerAliases()
{
    // MoveInfo indexes its list of found keys by position in this list, so both loops there must
    // walk it in the same order.
    static const QStringList names = {QStringLiteral("CV_CRS_DATA"), QStringLiteral("CV_SAMSUNG_DATA"),
                                      QStringLiteral("CV_SHARP_DATA"), QStringLiteral("CV_TEC_DATA")};
    return names;
}

// m_root is the cleaned data folder; the default TEC and shared folders lie under it.
TCorvaneInstall::TCorvaneInstall(TInstallPlaces places, TInstallReport report)
    : m_places(std::move(places)), m_report(std::move(report)), m_root(CorvaneInstallUnit::clean(DataDir()))
{
}

void TCorvaneInstall::say(TMsgDlgType type, const QString& text)
{
    // Only an error sets the flag and only the entry points clear it, so one error anywhere makes
    // the call return false; with no report callback messages are dropped.
    m_failed = m_failed || type == TMsgDlgType::mtError;
    if (m_report)
        m_report({type, text});
}

QString TCorvaneInstall::defaultTec() const
{
    return CorvaneInstallUnit::under(m_root, QLatin1String(TecFolderName));
}

QString TCorvaneInstall::defaultShared() const
{
    return CorvaneInstallUnit::under(m_root, QLatin1String(SharedFolderName));
}

bool TCorvaneInstall::Configure()
{
    using namespace CorvaneInstallUnit;
    m_failed = false;
    IniFile map;
    try {
        // An alias map that cannot be loaded ends Configure before any folder is made.
        map = IniFile(AliasMapFile());
    } catch (const Exception& e) {
        say(TMsgDlgType::mtError, e.Message());
        return false;
    }
    // A map that did not exist compares against empty text, so any alias written makes a first
    // save.
    const bool mapExisted = QFileInfo::exists(map.Path());
    const QByteArray before = mapExisted ? map.Text() : QByteArray();
    try {
        // A throw here is reported and sets m_failed, so changeBDE is skipped, yet aliases written
        // before the throw are still saved below.
        installObjects(map);
    } catch (const Exception& e) {
        say(TMsgDlgType::mtError, e.Message());
    }
    if (!m_failed)
        changeBDE(map);
    // The engine configuration is saved once, whatever happened above.
    if (map.Text() != before) {
        try {
            map.Save();
            say(TMsgDlgType::mtInformation, QStringLiteral("Alias map written: %1").arg(map.Path()));
            // Ruvello read "ipte626.cgr" until now and reads "ipte624.cgr" from
            // here on: what it kept before set-up goes along.
            const IniFile earlier(SettingsDir() + QStringLiteral("/ipte626.cgr"));
            // Keys are copied only on a first set-up, when no map existed, and addMissingKeys
            // never overwrites a key already in the settings file.
            if (!mapExisted && QFileInfo::exists(earlier.Path()))
                addMissingKeys(earlier, RuvelloSettingsFile());
        } catch (const Exception& e) {
            say(TMsgDlgType::mtError, e.Message());
        }
    }
    return !m_failed;
}

void TCorvaneInstall::installObjects(IniFile& map)
{
    using namespace CorvaneInstallUnit;
    // An alias with an empty folder counts as missing.
    const auto install = [&](const char* alias, const QString& folder, const char* readme) {
        // An alias that already names a folder is left alone, so running set-up again changes
        // nothing.
        if (!map.ReadString(kAliases, QLatin1String(alias), QString()).isEmpty())
            return;
        // The check comes before the folder is made, so a path that cannot be recorded leaves no
        // folder behind.
        checkMappable(folder);
        makeFolder(folder);
        const QString source = under(m_places.PackFolder, QLatin1String(readme));
        // The readme is copied only when the pack has one and the folder lacks it, so a copy
        // already there is kept.
        if (QFileInfo::exists(source) && !QFileInfo::exists(under(folder, QLatin1String(readme))))
            copyInto(source, folder);
        map.WriteString(kAliases, QLatin1String(alias), folder);
        say(TMsgDlgType::mtInformation, QStringLiteral("Alias %1 added: %2").arg(QLatin1String(alias), folder));
    };
    // Tables of a Ruvello run before set-up sit in the data root itself: that
    // is the TEC folder in use, and it stays so.
    if (map.ReadString(kAliases, QLatin1String(TecAlias), QString()).isEmpty() &&
        QFileInfo::exists(under(m_root, QStringLiteral("tables.sqlite")))) {
        // The TEC alias is now set, so install below skips it and makes no default TEC folder.
        checkMappable(m_root);
        map.WriteString(kAliases, QLatin1String(TecAlias), m_root);
        say(TMsgDlgType::mtInformation, QStringLiteral("Alias %1 kept: %2").arg(QLatin1String(TecAlias), m_root));
    }
    // A throw from the TEC install stops the shared one; Configure reports it.
    install(TecAlias, defaultTec(), TecReadme);
    install(SharedAlias, defaultShared(), SharedReadme);
}

void TCorvaneInstall::changeBDE(IniFile& map)
{
    using namespace CorvaneInstallUnit;
    const QString contact = QStringLiteral("  Please contact ") + SupportAddress();
    // An alias is never pointed at a folder that fails the check of the data
    // folders: another user could replace it, or it is theirs.
    const auto passedOver = [this](const char* alias, const QString& why, const QString& folder) {
        say(TMsgDlgType::mtWarning,
            QStringLiteral("%1 was passed over for the alias %2: %3.").arg(folder, QLatin1String(alias), why));
    };
    // A missing folder is quietly unusable; an existing one refused by DataFolderRefused is
    // reported as passed over.
    const auto usable = [&](const char* alias, const QString& folder) {
        if (!isDir(folder))
            return false;
        const QString why = DataFolderRefused(folder);
        if (!why.isEmpty())
            passedOver(alias, why, folder);
        return why.isEmpty();
    };
    try {
        const QString sharedValue = map.ReadString(kAliases, QLatin1String(SharedAlias), QString());
        const bool sharedPresent = !sharedValue.isEmpty();
        const QString tecValue = map.ReadString(kAliases, QLatin1String(TecAlias), QString());
        const QString F = clean(sharedValue);
        const QString sharedDefault = defaultShared();

        if (sharedPresent) {
            // Besides old shortcuts, DeleteIcon sweeps empty leftover folders under the data root
            // and under F.
            DeleteIcon(F);
            QString target;
            // Repointed when the path lacks the shared folder name or is no folder: for an alias
            // "/srv/pos", the first candidate is "/srv/pos/" followed by SharedFolderName.
            if (!F.contains(QLatin1String(SharedFolderName)) || !isDir(F)) {
                const QString sub = under(F, QLatin1String(SharedFolderName));
                // Preference: that subfolder if usable, then the default shared folder if it
                // exists, else F itself, made now.
                if (usable(SharedAlias, sub)) {
                    target = sub;
                    const QString readme = under(sharedDefault, QLatin1String(SharedReadme));
                    // No copy when the subfolder is the default folder, which already holds the
                    // readme.
                    if (QFileInfo::exists(readme) && sharedDefault != sub)
                        copyInto(readme, sub);
                } else if (isDir(sharedDefault)) {
                    target = sharedDefault;
                } else {
                    target = F;
                    makeFolder(F);
                }
                checkMappable(target);
                // Compared with the raw stored text, so a cleaned spelling of the same folder is
                // written back too.
                if (target != sharedValue) {
                    map.WriteString(kAliases, QLatin1String(SharedAlias), target);
                    say(TMsgDlgType::mtInformation,
                        QStringLiteral("Alias %1 set to %2").arg(QLatin1String(SharedAlias), target));
                }
            }
            // Empty shared folders go, but never the one the alias names now.
            const QString now = clean(map.ReadString(kAliases, QLatin1String(SharedAlias), QString()));
            // Only empty folders of this user go; the folder the alias names now is always kept.
            for (const QString& f : {sharedDefault, under(F, QLatin1String(SharedFolderName))})
                if (f != now)
                    removeIfEmpty(f);
        }

        const QString T = clean(tecValue);
        const QString tecDefault = defaultTec();
        // Once Ruvello has run, its tables stay where they are: a TEC folder
        // that holds them is kept, whatever the shared folder holds.
        const bool tables = holdsOwnTables(T);
        // A missing T has no refusal reason, so it is replaced below without being reported as
        // passed over.
        const QString whyT = isDir(T) ? DataFolderRefused(T) : QString();
        // A refused folder with tables stops the step: the map keeps T instead of the alias being
        // moved away from the tables.
        if (tables && !whyT.isEmpty())
            throw EInOutError(QStringLiteral("The alias %1 names %2, which holds Ruvello's tables, but Ruvello cannot "
                                             "use it: %3.  The alias was not changed; a folder you move is named in %4")
                                  .arg(QLatin1String(TecAlias), T, whyT, AliasMapFile()));
        QString N = T;
        // T is kept when it is a usable folder that is not the default or holds tables; for T
        // equal to the default without tables and a usable F/TecFolderName, N becomes that folder.
        if (!(isDir(T) && whyT.isEmpty() && (T != tecDefault || tables))) {
            if (!whyT.isEmpty())
                passedOver(TecAlias, whyT, T);
            QString base;
            // When F ends in the shared folder name, base is its parent and the third candidate
            // sits beside F; otherwise base is empty, under gives empty, and usable rejects it.
            if (F.endsWith(QLatin1Char('/') + QLatin1String(SharedFolderName)))
                base = QFileInfo(F).path();
            N.clear();
            for (const QString& c : {under(F, QLatin1String(TecFolderName)), tecDefault,
                                     under(base, QLatin1String(TecFolderName))}) {
                // A refused T is skipped so it is not reported twice.
                if (!(c == T && !whyT.isEmpty()) && usable(TecAlias, c)) {
                    N = c;
                    break;
                }
            }
            if (N.isEmpty()) {
                // With no candidate found, an empty or refused T falls back to the default;
                // otherwise T itself is made.
                N = T.isEmpty() || !whyT.isEmpty() ? tecDefault : T;
                makeFolder(N);
                // A folder just made must still pass the check, or the step throws before the
                // alias is written.
                if (const QString why = DataFolderRefused(N); !why.isEmpty())
                    throw EInOutError(QStringLiteral("Ruvello cannot use %1 for the alias %2: %3")
                                          .arg(N, QLatin1String(TecAlias), why));
            }
            checkMappable(N);
            if (N != tecValue) {
                map.WriteString(kAliases, QLatin1String(TecAlias), N);
                say(TMsgDlgType::mtInformation, QStringLiteral("Alias %1 set to %2").arg(QLatin1String(TecAlias), N));
            }
            // Readmes left in the old TEC folders of this user move to the
            // TEC folder; the old folder goes when nothing else is left in it.
            QStringList olds = {tecDefault};
            if (!F.isEmpty())
                olds << under(F, QLatin1String(TecFolderName));
            for (const QString& O : olds) {
                const QString readme = under(O, QLatin1String(TecReadme));
                // Skipped when there is no readme, when O is the new folder, or when O fails the
                // check and is not this user's to empty.
                if (!QFileInfo::exists(readme) || N == O || !DataFolderRefused(O).isEmpty())
                    continue;
                copyInto(readme, N);
                QFile::remove(readme);
                // rmdir fails while anything else remains in O; that is only a warning, not a
                // failure.
                if (!QDir().rmdir(O))
                    say(TMsgDlgType::mtWarning,
                        O + QStringLiteral(" contains data and cannot be removed.  Press OK to finish the install."));
            }
        }
        // Made under the TEC folder whether it was kept or newly chosen.
        makeFolder(under(N, QStringLiteral("Program Data")));

        // A missing shared alias is an error, raised after the TEC alias has been handled.
        if (!sharedPresent)
            say(TMsgDlgType::mtError,
                QStringLiteral("Alias does not exist.  The software did not install properly.") + contact);
    } catch (const Exception& e) {
        // A throw ends the remaining steps, but aliases written so far stay in the map and
        // Configure still saves them.
        say(TMsgDlgType::mtError,
            QStringLiteral("An error occurred during the modify BDE procedure.") + contact + QStringLiteral(" (") +
                e.Message() + QLatin1Char(')'));
    }
}

void TCorvaneInstall::DeleteIcon(const QString& sharedFolder)
{
    using namespace CorvaneInstallUnit;
    for (const QString& dir : m_places.DesktopFolders)
        for (const QString& name : OldShortcutNames()) {
            const QString entry = under(dir, name + QStringLiteral(".desktop"));
            // A removal that fails is passed over without a message.
            if (QFileInfo::exists(entry) && QFile::remove(entry))
                say(TMsgDlgType::mtInformation, QStringLiteral("Removed %1").arg(entry));
        }
    const QStringList makers = {QStringLiteral("CV_CRS_DATA"), QStringLiteral("CV_SHARP_DATA"),
                                QStringLiteral("CV_SAMSUNG_DATA"), QStringLiteral("CV_TEC_DATA")};
    // Each maker's "Program Exports" goes before the maker folder so the latter can be empty when
    // its turn comes.
    const auto leftovers = [&](const QString& root) {
        if (root.isEmpty())
            return;
        for (const QString& m : makers)
            removeIfEmpty(under(root, m + QStringLiteral("/Program Exports")));
        for (const QString& m : makers)
            removeIfEmpty(under(root, m));
        removeIfEmpty(under(root, QStringLiteral("TextBkup")));
        removeIfEmpty(under(root, QStringLiteral("Backup")));
    };
    const QString R = m_root;
    const QString F = clean(sharedFolder);
    // Each folder is tried after what may lie in it; one still holding anything, or owned by
    // another user, stays.
    leftovers(R);
    removeIfEmpty(R);
    leftovers(F);
    removeIfEmpty(under(R, QStringLiteral("Corvane Data")));
    removeIfEmpty(F);
    removeIfEmpty(under(R, QStringLiteral("Vantrel Exports")));
}

bool TCorvaneInstall::RecordSharedAlias(const QString& folder)
{
    using namespace CorvaneInstallUnit;
    // Loading, checking and saving may throw; each is reported and makes the call return false.
    m_failed = false;
    try {
        IniFile map(AliasMapFile());
        const QString path = clean(folder);
        checkMappable(path);
        // The file is saved only when the value changes, so recording the same folder again leaves
        // it untouched.
        if (map.ReadString(kAliases, QLatin1String(SharedAlias), QString()) != path) {
            map.WriteString(kAliases, QLatin1String(SharedAlias), path);
            map.Save();
            say(TMsgDlgType::mtInformation, QStringLiteral("Alias %1 set to %2").arg(QLatin1String(SharedAlias), path));
        }
    } catch (const Exception& e) {
        say(TMsgDlgType::mtError, e.Message());
    }
    return !m_failed;
}

QString TCorvaneInstall::SharedAliasFolder(bool* makers)
{
    using namespace CorvaneInstallUnit;
    const IniFile map(AliasMapFile());
    // makers is true when any maker alias has a non-empty folder; the return is the cleaned shared
    // folder, empty when unset.
    if (makers) {
        *makers = false;
        for (const QString& alias : MakerAliases())
            *makers = *makers || !map.ReadString(kAliases, alias, QString()).isEmpty();
    }
    return clean(map.ReadString(kAliases, QLatin1String(SharedAlias), QString()));
}

// ---- migrate ---------------------------------------------------------------------

QString TCorvaneInstall::SetRegKey(const QString& alias, const QString& section, bool nested)
{
    // For alias "CV_TEC_DATA" and section "Reports": nested gives kVendorKey\CV_TEC_DATA\Reports,
    // flat gives kVendorKey\Reports.
    return CorvaneInstallUnit::kVendorKey + QLatin1Char('\\') + (nested ? alias + QLatin1Char('\\') : QString()) +
           section;
}

QString TCorvaneInstall::SetIniKey(const QString& alias) const
{
    static const std::pair<const char*, const char*> files[] = {{"CV_CRS_DATA", "ipcr424.cgr"},
                                                                {"CV_SAMSUNG_DATA", "ipsa424.cgr"},
                                                                {"CV_SHARP_DATA", "ipsh424.cgr"},
                                                                {"CV_TEC_DATA", "ipte424.cgr"}};
    // Matched case-insensitively; any other alias falls to the general set-up file below.
    for (const auto& [name, file] : files)
        if (alias.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return SettingsDir() + QLatin1Char('/') + QLatin1String(file);
    return SettingsDir() + QStringLiteral("/ruvsetup.cgr");
}

QString TCorvaneInstall::RuvelloSettingsFile()
{
    return SettingsFileName();
}

QString TCorvaneInstall::MigratedRecordFile() const
{
    // Holds the digest of each export already moved, in section "Migrated".
    return SettingsDir() + QStringLiteral("/ruvsetup.ini");
}

bool TCorvaneInstall::Migrate(const QString& regPath)
{
    m_failed = false;
    QByteArray bytes;
    RegFile reg;
    try {
        // A read failure is reported and nothing is written.
        reg = ReadRegistryExport(regPath, &bytes);
    } catch (const Exception& e) {
        say(TMsgDlgType::mtError, e.Message());
        return false;
    }
    // A digest of the exact bytes knows the same export again under any file name; a single
    // changed byte counts as a new export.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    try {
        IniFile record(MigratedRecordFile());
        if (record.ValueExists(QStringLiteral("Migrated"), digest)) {
            say(TMsgDlgType::mtInformation,
                QStringLiteral("The settings of %1 were moved before; nothing was changed.").arg(regPath));
            return true;
        }
        // An export without these keys counts as done but is not recorded.
        if (!MoveInfo(reg)) {
            say(TMsgDlgType::mtInformation, QStringLiteral("%1 holds no settings of an earlier installation.").arg(regPath));
            return true;
        }
        // Recorded only after MoveInfo completes; a throw inside it leaves the export unrecorded
        // so a retry moves it again.
        record.WriteString(QStringLiteral("Migrated"), digest,
                           QFileInfo(regPath).absoluteFilePath() + QStringLiteral(" at ") +
                               QDateTime::currentDateTime().toString(Qt::ISODate));
        record.Save();
    } catch (const Exception& e) {
        say(TMsgDlgType::mtError, e.Message());
        return false;
    }
    return true;
}

bool TCorvaneInstall::MoveInfo(const RegFile& reg)
{
    using namespace CorvaneInstallUnit;
    QList<bool> exists;
    bool any = false;
    for (const QString& alias : MakerAliases()) {
        exists << reg.KeyExists(kVendorKey + QLatin1Char('\\') + alias);
        any = any || exists.last();
    }
    // With no maker key and no CalendarFiles at the vendor root, the export holds nothing to move.
    if (!any && !reg.KeyExists(kVendorKey + QStringLiteral("\\CalendarFiles")))
        return false;
    // Flat layout: each maker alias gets settings read from the vendor root; otherwise only the
    // maker keys found are read, each from its own subkey.
    const bool flat = !any;
    for (qsizetype i = 0; i < MakerAliases().size(); ++i)
        if (exists.at(i) || flat)
            MoveToIni(reg, MakerAliases().at(i), exists.at(i));
    return true;
}

void TCorvaneInstall::MoveToIni(const RegFile& reg, const QString& alias, bool nested)
{
    using namespace CorvaneInstallUnit;
    IniFile ini(SetIniKey(alias));
    for (const MovedKey& k : kMovedKeys) {
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        const QString source = SetRegKey(alias, section, nested);
        // present separates a missing value, which silently takes the default, from one of the
        // wrong type, which takes it with a warning.
        const bool present = reg.Value(source, key) != nullptr;
        bool usable = true;
        switch (k.type) {
        case ValueType::Boolean: {
            const std::optional<bool> v = reg.ReadBool(source, key);
            usable = v.has_value();
            ini.WriteBool(section, key, v.value_or(QLatin1String(k.def) == QLatin1String("1")));
            break;
        }
        case ValueType::Integer: {
            const std::optional<int> v = reg.ReadInteger(source, key);
            usable = v.has_value();
            ini.WriteInteger(section, key, v.value_or(QString::fromLatin1(k.def).toInt()));
            break;
        }
        case ValueType::Float: {
            const std::optional<double> v = reg.ReadFloat(source, key);
            usable = v.has_value();
            ini.WriteFloat(section, key, v.value_or(QString::fromLatin1(k.def).toDouble()));
            break;
        }
        case ValueType::String: {
            const std::optional<QString> v = reg.ReadString(source, key);
            usable = v.has_value();
            const QString text = v.value_or(QLatin1String(k.def));
            if (QString::fromLatin1(text.toLatin1()) != text)
                say(TMsgDlgType::mtWarning, QStringLiteral("%1 \"%2\" of %3: characters outside Latin-1 become '?' "
                                                           "in the settings file.")
                                                .arg(section, key, alias));
            ini.WriteString(section, key, text);
            break;
        }
        }
        if (present && !usable)
            say(TMsgDlgType::mtWarning,
                QStringLiteral("%1 \"%2\" of %3 is not of its type; the default was written.").arg(section, key, alias));
    }
    // History goes into ini before the single Save below.
    moveHistory(ini, alias);
    ini.Save();
    say(TMsgDlgType::mtInformation, QStringLiteral("Settings of %1 written: %2").arg(alias, ini.Path()));
    // Only the TEC alias's settings are also merged into the program's own settings file, without
    // overwriting keys there.
    if (alias.compare(QLatin1String(TecAlias), Qt::CaseInsensitive) == 0)
        addMissingKeys(ini, RuvelloSettingsFile());
}

void TCorvaneInstall::moveHistory(IniFile& ini, const QString& alias)
{
    using namespace CorvaneInstallUnit;
    const QString section = QStringLiteral("History");
    // The folder Ruvello uses for the alias; an unknown alias has none.
    QString folder;
    try {
        // An unknown alias makes AliasPath throw EDBEngineError, taken as no folder; other
        // exceptions pass on.
        folder = AliasPath(alias);
    } catch (const EDBEngineError&) {
    }
    const QString path = folder.isEmpty() ? QString() : under(folder, QStringLiteral("History.txt"));
    QStringList lines;
    const bool found = !path.isEmpty() && QFileInfo(path).isFile();
    if (found) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            say(TMsgDlgType::mtWarning, QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
        } else {
            // Split on '\n' only; trimmed below strips the '\r' of CRLF lines.
            lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
        }
    }
    // If the file could not be opened, lines is empty, so all three values take defaults with a
    // warning each and the file is kept.
    bool allRead = found && !lines.isEmpty();
    QList<int> written;
    for (int i = 0; i < 3; ++i) {
        const HistoryKey& k = kHistoryKeys[i];
        int value = k.def;
        if (found) {
            bool ok = false;
            // A missing line counts as no number: for "2\n1\n" the third part is empty, so
            // WaitTime takes 30 and the file is kept.
            const int v = i < lines.size() ? lines.at(i).trimmed().toInt(&ok) : 0;
            if (ok) {
                value = v;
            } else {
                allRead = false;
                say(TMsgDlgType::mtWarning,
                    QStringLiteral("Line %1 of %2 is not a whole number; \"%3\" takes its default %4.")
                        .arg(i + 1)
                        .arg(path, QLatin1String(k.key))
                        .arg(k.def));
            }
        }
        // Written whether the file was found or not; without it all three defaults go in.
        ini.WriteInteger(section, QLatin1String(k.key), value);
        written << value;
    }
    if (!found)
        return;
    // The old file goes only once its values are safely in the settings file.
    ini.Save();
    // Reread from disk so the values checked are the ones actually saved.
    const IniFile back(ini.Path());
    for (int i = 0; i < 3; ++i)
        allRead = allRead && back.ReadInteger(section, QLatin1String(kHistoryKeys[i].key), -1) == written.at(i);
    if (!allRead) {
        say(TMsgDlgType::mtWarning, QStringLiteral("%1 was kept.").arg(path));
        return;
    }
    // Deleted only when all three lines parsed and the saved values match.
    if (!QFile::remove(path))
        say(TMsgDlgType::mtWarning, QStringLiteral("Cannot delete %1").arg(path));
}

void TCorvaneInstall::addMissingKeys(const IniFile& from, const QString& to)
{
    IniFile own(to);
    const QByteArray before = own.Text();
    // Copies, as strings, only keys missing in the target, never overwriting; it saves and reports
    // only when the target's text changed.
    for (const QString& section : from.ReadSections())
        for (const QString& key : from.ReadSection(section))
            if (!own.ValueExists(section, key))
                own.WriteString(section, key, from.ReadString(section, key, QString()));
    if (own.Text() == before)
        return;
    own.Save();
    say(TMsgDlgType::mtInformation, QStringLiteral("Settings added to %1").arg(own.Path()));
}
