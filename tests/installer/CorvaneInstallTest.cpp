// The installer's steps on real folders: the data aliases and folders, and
// the settings moved from a registry export.
#include "Database.h"
#include "InstallHome.h"

#include <QStringEncoder>

namespace {

// Writes the alias map as Latin-1: an [Aliases] section of name=path lines.
void WriteAliases(const QStringList& lines)
{
    InstallHome::Write(AliasMapFile(), ("[Aliases]\n" + lines.join('\n') + "\n").toLatin1());
}

} // namespace

using DataFolders = InstallHome;

TEST_F(DataFolders, AnEmptyHomeGetsBothDataFoldersAndASecondRunChangesNothing)
{
    // On a home with no alias map, Configure makes both aliases with default folders under Data().
    ASSERT_TRUE(Configure());
    const QString tec = Data() + "/CV_TEC_DATA";
    const QString shared = Data() + "/CV_QB_DATA";
    EXPECT_EQ(Alias("CV_TEC_DATA"), tec);
    EXPECT_EQ(Alias("Corvane Data"), shared);
    EXPECT_TRUE(QFileInfo(tec + "/Program Data").isDir());
    EXPECT_TRUE(QFileInfo::exists(tec + "/CV_readme.txt"));
    EXPECT_TRUE(QFileInfo::exists(shared + "/CV_QB_readme.txt"));
    EXPECT_TRUE(Texts(TMsgDlgType::mtWarning).isEmpty());
    EXPECT_TRUE(Texts(TMsgDlgType::mtError).isEmpty());
    // Ruvello finds its data where the installer put it.
    EXPECT_EQ(AliasPath("CV_TEC_DATA"), tec);

    // A second run over the finished tree must change no file and show no message.
    const auto before = Tree();
    Messages.clear();
    ASSERT_TRUE(Configure());
    EXPECT_EQ(Tree(), before);
    EXPECT_TRUE(Messages.empty()) << Messages.front().Text.toStdString();
}

TEST_F(DataFolders, SettingsKeptBeforeSetUpGoAlongToTheSettingsFileReadAfterIt)
{
    // ipte626 holds a Ports key that ipte624 lacks, and a Zero Skip that ipte624 already has.
    Write(Home() + "/ipte626.cgr", "[Ports]\nCOM1=/dev/ttyUSB0\n[Reports]\nZero Skip=0\n");
    Write(Home() + "/ipte624.cgr", "[Reports]\nZero Skip=1\n");
    // Configure copies into ipte624 only the keys it lacks and leaves ipte626 as written.
    ASSERT_TRUE(Configure());
    const IniFile now(Home() + "/ipte624.cgr");
    EXPECT_EQ(now.ReadString("Ports", "COM1", ""), "/dev/ttyUSB0");
    EXPECT_TRUE(now.ReadBool("Reports", "Zero Skip", false)) << "what the file had stays";
    EXPECT_EQ(Read(Home() + "/ipte626.cgr"), "[Ports]\nCOM1=/dev/ttyUSB0\n[Reports]\nZero Skip=0\n");
}

TEST_F(DataFolders, ATecFolderConfiguredElsewhereIsKept)
{
    // A TEC folder of the user's own, holding tables, is named in the alias map beforehand.
    const QString mine = Home() + "/shop data";
    QDir().mkpath(mine);
    Write(mine + "/tables.sqlite", "tables");
    WriteAliases({"CV_TEC_DATA=" + mine});
    // The alias stays on that folder, no default TEC folder is made, and the tables are left
    // untouched; the shared alias, absent from the map, still gets its default.
    ASSERT_TRUE(Configure());
    EXPECT_EQ(Alias("CV_TEC_DATA"), mine);
    EXPECT_EQ(Alias("Corvane Data"), Data() + "/CV_QB_DATA");
    EXPECT_FALSE(QFileInfo::exists(Data() + "/CV_TEC_DATA"));
    EXPECT_EQ(Read(mine + "/tables.sqlite"), "tables");
}

TEST_F(DataFolders, TablesOfARunBeforeSetUpKeepTheirFolder)
{
    // Tables directly in Data(), with no alias map, make Data() itself the TEC folder.
    Write(Data() + "/tables.sqlite", "tables");
    ASSERT_TRUE(Configure());
    EXPECT_EQ(Alias("CV_TEC_DATA"), Data());
    EXPECT_FALSE(QFileInfo::exists(Data() + "/CV_TEC_DATA"));
    // Program Data is still made inside it.
    EXPECT_TRUE(QFileInfo(Data() + "/Program Data").isDir());
}

TEST_F(DataFolders, AReadmeInTheOldDefaultFolderMovesToTheNewOne)
{
    // An earlier edition kept the TEC data below the shared folder.
    const QString shared = Home() + "/old/CV_QB_DATA";
    Write(shared + "/CV_TEC_DATA/tables.sqlite", "tec tables");
    Write(Data() + "/CV_TEC_DATA/CV_readme.txt", "readme");
    WriteAliases({"CV_TEC_DATA=" + Data() + "/CV_TEC_DATA", "Corvane Data=" + shared});
    // Configure repoints the TEC alias to the folder with the tables, moves the readme there, and
    // removes the emptied default.
    ASSERT_TRUE(Configure());
    EXPECT_EQ(Alias("CV_TEC_DATA"), shared + "/CV_TEC_DATA");
    EXPECT_EQ(Alias("Corvane Data"), shared);
    EXPECT_EQ(Read(shared + "/CV_TEC_DATA/CV_readme.txt"), "readme");
    EXPECT_FALSE(QFileInfo::exists(Data() + "/CV_TEC_DATA")) << "the emptied old folder goes";
    EXPECT_TRUE(Texts(TMsgDlgType::mtWarning).isEmpty());
}

TEST_F(DataFolders, AnOldFolderThatStillHoldsDataIsKeptWithAWarning)
{
    const QString shared = Home() + "/old/CV_QB_DATA";
    Write(shared + "/CV_TEC_DATA/tables.sqlite", "tec tables");
    Write(Data() + "/CV_TEC_DATA/CV_readme.txt", "readme");
    // This extra file means the old default folder holds data besides the readme.
    Write(Data() + "/CV_TEC_DATA/calendar.txt", "calendar");
    WriteAliases({"CV_TEC_DATA=" + Data() + "/CV_TEC_DATA", "Corvane Data=" + shared});
    ASSERT_TRUE(Configure());
    // The folder is kept with a warning and its file stays, and the readme is moved all the same.
    EXPECT_EQ(Texts(TMsgDlgType::mtWarning),
              QStringList({Data() + "/CV_TEC_DATA contains data and cannot be removed.  Press OK to finish the install."}));
    EXPECT_EQ(Read(Data() + "/CV_TEC_DATA/calendar.txt"), "calendar");
    EXPECT_EQ(Read(shared + "/CV_TEC_DATA/CV_readme.txt"), "readme");
}

TEST_F(DataFolders, EmptyLeftoversAndOldDesktopEntriesGo)
{
    // Empty leftover folders go, including one that holds only an empty sub-folder, while TextBkup
    // holds a file and stays.
    QDir().mkpath(Data() + "/CV_SHARP_DATA/Program Exports");
    QDir().mkpath(Data() + "/Backup");
    QDir().mkpath(Data() + "/Vantrel Exports");
    Write(Data() + "/TextBkup/poll.txt", "kept");
    // Two older desktop entries, one of them in the applications folder, are removed, and the
    // current Corvane TEC entry is kept.
    Write(Home() + "/Desktop/Corvane- Tec.desktop", "[Desktop Entry]\n");
    Write(Home() + "/applications/Corvane Win2000&NT.desktop", "[Desktop Entry]\n");
    Write(Home() + "/Desktop/Corvane TEC.desktop", "[Desktop Entry]\n");
    ASSERT_TRUE(Configure());
    EXPECT_FALSE(QFileInfo::exists(Data() + "/CV_SHARP_DATA"));
    EXPECT_FALSE(QFileInfo::exists(Data() + "/Backup"));
    EXPECT_FALSE(QFileInfo::exists(Data() + "/Vantrel Exports"));
    EXPECT_EQ(Read(Data() + "/TextBkup/poll.txt"), "kept");
    EXPECT_FALSE(QFileInfo::exists(Home() + "/Desktop/Corvane- Tec.desktop"));
    EXPECT_FALSE(QFileInfo::exists(Home() + "/applications/Corvane Win2000&NT.desktop"));
    EXPECT_TRUE(QFileInfo::exists(Home() + "/Desktop/Corvane TEC.desktop")) << "today's entry stays";
}

TEST_F(DataFolders, ASharedFolderWithoutItsSubFolderKeepsItsPathAndIsCreated)
{
    const QString elsewhere = Home() + "/elsewhere";
    // The shared alias points at a folder that does not exist and has no CV_QB_DATA inside.
    WriteAliases({"Corvane Data=" + elsewhere});
    // The path is kept as given and the folder is created, while TEC still gets its default.
    ASSERT_TRUE(Configure());
    EXPECT_EQ(Alias("Corvane Data"), elsewhere);
    EXPECT_TRUE(QFileInfo(elsewhere).isDir());
    EXPECT_EQ(Alias("CV_TEC_DATA"), Data() + "/CV_TEC_DATA");
}

TEST_F(DataFolders, ASharedFolderWithASubFolderIsRepointedToIt)
{
    const QString shared = Home() + "/shared";
    // Here the shared folder holds a CV_QB_DATA sub-folder with a file, and the default TEC folder
    // exists.
    Write(shared + "/CV_QB_DATA/data.txt", "x");
    WriteAliases({"Corvane Data=" + shared, "CV_TEC_DATA=" + Data() + "/CV_TEC_DATA"});
    QDir().mkpath(Data() + "/CV_TEC_DATA");
    ASSERT_TRUE(Configure());
    // So the shared alias moves down to that sub-folder.
    EXPECT_EQ(Alias("Corvane Data"), shared + "/CV_QB_DATA");
}

TEST_F(DataFolders, AnAliasWithoutAFolderCountsAsMissing)
{
    // Empty values count as absent, so both aliases get their defaults.
    WriteAliases({"CV_TEC_DATA=", "Corvane Data="});
    ASSERT_TRUE(Configure());
    EXPECT_EQ(Alias("CV_TEC_DATA"), Data() + "/CV_TEC_DATA");
    EXPECT_EQ(Alias("Corvane Data"), Data() + "/CV_QB_DATA");
}

TEST_F(DataFolders, AFolderThatCannotBeMadeEndsTheAliasWorkWithItsMessage)
{
    // A regular file where a folder is needed makes the TEC folder impossible to create.
    Write(Home() + "/a file", "x");
    WriteAliases({"CV_TEC_DATA=" + Home() + "/a file/tec"});
    // Configure returns false, and its one error carries the folder it could not create.
    EXPECT_FALSE(Configure());
    EXPECT_EQ(Texts(TMsgDlgType::mtError),
              QStringList({"An error occurred during the modify BDE procedure.  Please contact support@ruvello.example "
                           "(Cannot create the folder " + Home() + "/a file/tec)"}));
    EXPECT_EQ(Alias("Corvane Data"), Data() + "/CV_QB_DATA") << "what was done is kept";
}

TEST_F(DataFolders, AFolderNameTheAliasMapCannotHoldIsRefused)
{
    // The home path gains a name in characters outside Latin-1, which the Latin-1 alias map cannot
    // store.
    qputenv("RUVELLO_HOME", (Home() + QStringLiteral("/\u0434\u0430\u043d\u043d\u044b\u0435")).toLocal8Bit());
    EXPECT_FALSE(Configure());
    const QStringList errors = Texts(TMsgDlgType::mtError);
    ASSERT_EQ(errors.size(), 1);
    // Configure refuses with one error, and no alias map is written.
    EXPECT_TRUE(errors[0].contains("characters outside Latin-1")) << errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(AliasMapFile()));
}

// ---- migration --------------------------------------------------------------------

namespace {

// The vendor's key in export syntax, opening bracket included; each use appends a subkey path and
// the closing bracket.
const QString kVendor = QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS");

// An export in the REGEDIT4 form: the header, a blank line and the body, as Latin-1 bytes.
QByteArray Ansi(const QString& body)
{
    return ("REGEDIT4\r\n\r\n" + body).toLatin1();
}

// An export in the version 5 form: a little-endian byte-order mark, then the header and body in
// UTF-16LE.
QByteArray Utf16(const QString& body)
{
    QStringEncoder e(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(e("Windows Registry Editor Version 5.00\r\n\r\n" + body));
}

// Settings sections sit right below the vendor key rather than under CV_TEC_DATA, which is the
// flat layout; it holds Active, a Start Time of 0.25 and a dword Zero Skip of 0.
const QString kCalendarFlat = kVendor + "\\CalendarFiles]\r\n\"Active\"=\"1\"\r\n\"Start Time\"=\"0.25\"\r\n" +
                              kVendor + "\\Reports]\r\n\"Zero Skip\"=dword:00000000\r\n";

} // namespace

class SettingsMigration : public InstallHome {
protected:
    // Writes the export to old.reg in the home and returns its path; each call overwrites the same
    // file.
    QString Reg(const QByteArray& bytes)
    {
        const QString path = Home() + "/old.reg";
        Write(path, bytes);
        return path;
    }
    // The path of a settings file in the home.
    QString Cgr(const char* name) const { return Home() + "/" + name; }
};

TEST_F(SettingsMigration, TheFlatLayoutFillsAllFourFilesAlike)
{
    // Migrating the flat export writes ipte424 and the three other cgr files.
    ASSERT_TRUE(Migrate(Reg(Ansi(kCalendarFlat))));
    const QByteArray tec = Read(Cgr("ipte424.cgr"));
    // The other three files match the TEC file byte for byte.
    for (const char* f : {"ipcr424.cgr", "ipsa424.cgr", "ipsh424.cgr"})
        EXPECT_EQ(Read(Cgr(f)), tec) << f;
    const IniFile ini(Cgr("ipte424.cgr"));
    EXPECT_TRUE(ini.ReadBool("CalendarFiles", "Active", false));
    EXPECT_EQ(ini.ReadFloat("CalendarFiles", "Start Time", -1), 0.25);
    EXPECT_FALSE(ini.ReadBool("Reports", "Zero Skip", true));
    // All seven sections are written, in this fixed order, although the export names only two.
    EXPECT_EQ(ini.ReadSections(),
              QStringList({"COMM_MONITOR", "SwapShop", "Reports", "ExportFormat", "CalendarFiles", "CVInvtUpdate",
                           "History"}));
}

TEST_F(SettingsMigration, OnlyTheTecKeyWritesOnlyTheTecFile)
{
    // Settings under CV_TEC_DATA belong to TEC alone, so only ipte424 is written.
    ASSERT_TRUE(Migrate(Reg(Ansi(kVendor + "\\CV_TEC_DATA\\SwapShop]\r\n\"Tax\"=\"8.25\"\r\n"))));
    EXPECT_TRUE(QFileInfo::exists(Cgr("ipte424.cgr")));
    for (const char* f : {"ipcr424.cgr", "ipsa424.cgr", "ipsh424.cgr"})
        EXPECT_FALSE(QFileInfo::exists(Cgr(f))) << f;
    EXPECT_EQ(IniFile(Cgr("ipte424.cgr")).ReadFloat("SwapShop", "Tax", 0), 8.25);
}

TEST_F(SettingsMigration, MissingValuesTakeTheirDefaults)
{
    // The CV_TEC_DATA key exists but holds no values, so every value takes its default.
    ASSERT_TRUE(Migrate(Reg(Ansi(kVendor + "\\CV_TEC_DATA]\r\n"))));
    // The file text is fixed: key lines, then a blank line between sections and none after the
    // last.
    EXPECT_EQ(QString::fromLatin1(Read(Cgr("ipte424.cgr"))), "[COMM_MONITOR]\nPORT=0\nTAPI=0\n\n"
                                                             "[SwapShop]\nValue=0\nTax=0\n\n"
                                                             "[Reports]\nZero Skip=1\n\n"
                                                             "[ExportFormat]\nFormat=0\n\n"
                                                             "[CalendarFiles]\nActive=0\nStart Time=0\nLast Time Ran=0\n\n"
                                                             "[CVInvtUpdate]\nFile Name=NO FILE ON RECORD\n\n"
                                                             "[History]\nInitRetry=1\nDefRetry=1\nWaitTime=30\n");
}

TEST_F(SettingsMigration, BothFileFormsAndEveryValueFormGiveTheSameSettings)
{
    // The last-run time as a double; its eight bytes in host order make the comma-separated hex
    // list of an export's binary value.
    double when = 46000.5;
    QByteArray raw(8, 0);
    std::memcpy(raw.data(), &when, 8);
    QString hex;
    for (const char c : raw)
        hex += QString::asprintf("%s%02x", hex.isEmpty() ? "" : ",", static_cast<unsigned char>(c));
    // PORT is one hex byte, TAPI the text True, Format a dword and the time binary, and the file
    // name has escaped backslashes and a non-ASCII letter that Latin-1 can hold.
    const QString body = kVendor + "\\CV_TEC_DATA\\COMM_MONITOR]\r\n\"PORT\"=hex:01\r\n\"TAPI\"=\"True\"\r\n" + kVendor +
                         "\\CV_TEC_DATA\\ExportFormat]\r\n\"Format\"=dword:00000002\r\n" + kVendor +
                         "\\CV_TEC_DATA\\CalendarFiles]\r\n\"Last Time Ran\"=hex:" + hex + "\r\n" + kVendor +
                         "\\CV_TEC_DATA\\CVInvtUpdate]\r\n\"File Name\"=\"C:\\\\Inventar\\\\M\u00fcller.txt\"\r\n";
    QByteArray results[2];
    int n = 0;
    for (const QByteArray& bytes : {Ansi(body), Utf16(body)}) {
        // The settings file and ruvsetup.ini are removed before each form, so both migrations
        // start from the same home.
        QFile::remove(Cgr("ipte424.cgr"));
        QFile::remove(Cgr("ruvsetup.ini"));
        ASSERT_TRUE(Migrate(Reg(bytes)));
        results[n++] = Read(Cgr("ipte424.cgr"));
    }
    // Both forms give the same bytes, and each value reads back at its own type.
    EXPECT_EQ(results[0], results[1]);
    const IniFile ini(Cgr("ipte424.cgr"));
    EXPECT_TRUE(ini.ReadBool("COMM_MONITOR", "PORT", false));
    EXPECT_TRUE(ini.ReadBool("COMM_MONITOR", "TAPI", false));
    EXPECT_EQ(ini.ReadInteger("ExportFormat", "Format", 0), 2);
    EXPECT_EQ(ini.ReadFloat("CalendarFiles", "Last Time Ran", 0), 46000.5);
    EXPECT_EQ(ini.ReadString("CVInvtUpdate", "File Name", ""), QStringLiteral("C:\\Inventar\\M\u00fcller.txt"));
}

TEST_F(SettingsMigration, TextTheSettingsFileCannotHoldIsReported)
{
    // A file name with letters outside Latin-1, in the UTF-16 form.
    ASSERT_TRUE(Migrate(Reg(Utf16(kVendor + "\\CV_TEC_DATA\\CVInvtUpdate]\r\n\"File Name\"=\"C:\\\\\u0414\u0430\\\\inv.txt\"\r\n"))));
    // Each such letter becomes one '?', and a warning names the section, the value and the key.
    EXPECT_EQ(IniFile(Cgr("ipte424.cgr")).ReadString("CVInvtUpdate", "File Name", ""), "C:\\??\\inv.txt");
    EXPECT_EQ(Texts(TMsgDlgType::mtWarning), QStringList({"CVInvtUpdate \"File Name\" of CV_TEC_DATA: characters "
                                                          "outside Latin-1 become '?' in the settings file."}));
}

TEST_F(SettingsMigration, TheThirtyTwoBitViewIsMovedToo)
{
    // The same key below Wow6432Node is migrated just like the native one.
    ASSERT_TRUE(Migrate(Reg(Utf16("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Vantrel SYSTEMS\\CV_TEC_DATA\\"
                                   "Reports]\r\n\"Zero Skip\"=\"0\"\r\n"))));
    EXPECT_FALSE(IniFile(Cgr("ipte424.cgr")).ReadBool("Reports", "Zero Skip", true));
}

TEST_F(SettingsMigration, AValueOfTheWrongTypeTakesItsDefaultAndIsReported)
{
    // A text value where Format needs a number.
    ASSERT_TRUE(Migrate(Reg(Ansi(kVendor + "\\CV_TEC_DATA\\ExportFormat]\r\n\"Format\"=\"comma\"\r\n"))));
    EXPECT_EQ(IniFile(Cgr("ipte424.cgr")).ReadInteger("ExportFormat", "Format", -1), 0);
    EXPECT_EQ(Texts(TMsgDlgType::mtWarning),
              QStringList({"ExportFormat \"Format\" of CV_TEC_DATA is not of its type; the default was written."}));
}

TEST_F(SettingsMigration, HistoryTextMovesIntoTheHistorySection)
{
    // Each case gives the History.txt text, the three History values expected, whether the file
    // goes afterwards, and how many warnings appear.
    struct Case {
        const char* name;
        const char* history; // nullptr: no History.txt
        int values[3];
        bool removed;
        int warnings;
    };
    // Three whole numbers fill InitRetry, DefRetry and WaitTime in that order and remove the file,
    // and with no file the defaults 1, 1 and 30 hold. A bad line or a missing third line keeps the
    // file, leaves that value at its default and gives two warnings.
    const Case cases[] = {
        {"three lines", "3\r\n2\r\n45\r\n", {3, 2, 45}, true, 0},
        {"none", nullptr, {1, 1, 30}, false, 0},
        {"a line that is no whole number", "3\r\nx\r\n45\r\n", {3, 1, 45}, false, 2},
        {"two lines", "4\n5\n", {4, 5, 30}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        // The settings files and alias map of the previous case are removed, and a fresh folder
        // becomes the TEC alias.
        for (const char* f : {"ipte424.cgr", "ruvsetup.ini", "aliases.ini"})
            QFile::remove(Cgr(f));
        const QString folder = Home() + "/tec";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        WriteAliases({"CV_TEC_DATA=" + folder});
        if (c.history)
            Write(folder + "/History.txt", c.history);
        ASSERT_TRUE(Migrate(Reg(Ansi(kVendor + "\\CV_TEC_DATA\\Reports]\r\n"))));
        const IniFile ini(Cgr("ipte424.cgr"));
        EXPECT_EQ(ini.ReadInteger("History", "InitRetry", -1), c.values[0]);
        EXPECT_EQ(ini.ReadInteger("History", "DefRetry", -1), c.values[1]);
        EXPECT_EQ(ini.ReadInteger("History", "WaitTime", -1), c.values[2]);
        // The file remains only where it existed and was not taken in whole.
        EXPECT_EQ(QFileInfo::exists(folder + "/History.txt"), c.history && !c.removed);
        EXPECT_EQ(Texts(TMsgDlgType::mtWarning).size(), c.warnings) << Texts(TMsgDlgType::mtWarning).join('\n').toStdString();
    }
}

TEST_F(SettingsMigration, WithoutAnAliasMapHistoryTextIsReadFromTheFolderRuvelloUses)
{
    // With no alias map, History.txt is put directly in Data().
    Write(Data() + "/History.txt", "2\n2\n60\n");
    ASSERT_TRUE(Migrate(Reg(Ansi(kVendor + "\\CV_TEC_DATA\\Reports]\r\n"))));
    // Its values are taken and the file is removed there as well.
    EXPECT_EQ(IniFile(Cgr("ipte424.cgr")).ReadInteger("History", "WaitTime", -1), 60);
    EXPECT_FALSE(QFileInfo::exists(Data() + "/History.txt"));
    // Ruvello reads "ipte626.cgr" until the alias map exists: that file gains the values.
    EXPECT_EQ(IniFile(Cgr("ipte626.cgr")).ReadInteger("History", "WaitTime", -1), 60);
}

TEST_F(SettingsMigration, RuvellosSettingsGainTheKeysTheyLackedAndKeepTheirOwn)
{
    // Configure runs first, so the alias map exists and ipte624 is the settings file that gains
    // the values.
    ASSERT_TRUE(Configure());
    const QString own = Home() + "/ipte624.cgr";
    // The own file has a comment, a Zero Skip of 0 that the export sets to 1, and a Ports key the
    // export lacks.
    Write(own, "; my settings\n[Reports]\nZero Skip=0\n[Ports]\nCOM1=/dev/ttyUSB0\n");
    ASSERT_TRUE(Migrate(Reg(Ansi(kVendor + "\\CV_TEC_DATA\\Reports]\r\n\"Zero Skip\"=\"1\"\r\n" + kVendor +
                                 "\\CV_TEC_DATA\\CalendarFiles]\r\n\"Active\"=\"1\"\r\n"))));
    const IniFile ini(own);
    EXPECT_FALSE(ini.ReadBool("Reports", "Zero Skip", true)) << "kept";
    EXPECT_TRUE(ini.ReadBool("CalendarFiles", "Active", false)) << "gained";
    EXPECT_EQ(ini.ReadInteger("History", "WaitTime", -1), 30);
    EXPECT_EQ(ini.ReadString("Ports", "COM1", ""), "/dev/ttyUSB0");
    // The head of the file, comment included, is left as it was.
    EXPECT_TRUE(Read(own).startsWith("; my settings\n[Reports]\nZero Skip=0\n"));
    // The export's own value still reaches ipte424.
    EXPECT_TRUE(IniFile(Cgr("ipte424.cgr")).ReadBool("Reports", "Zero Skip", false));
}

TEST_F(SettingsMigration, ASecondRunChangesNothingAndTheExportStaysAsItWas)
{
    ASSERT_TRUE(Configure());
    const QString tec = Alias("CV_TEC_DATA");
    // History.txt is placed in the configured TEC folder before the first migration.
    Write(tec + "/History.txt", "3\n2\n45\n");
    const QByteArray bytes = Utf16(kCalendarFlat);
    const QString reg = Reg(bytes);
    ASSERT_TRUE(Migrate(reg));
    EXPECT_FALSE(QFileInfo::exists(tec + "/History.txt"));
    const auto before = Tree();
    Messages.clear();
    // Running the same export again changes no file, the export itself included, and shows one
    // information message.
    ASSERT_TRUE(Migrate(reg));
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(Read(reg), bytes);
    // The History values of the first run stay although History.txt is gone.
    EXPECT_EQ(IniFile(Cgr("ipte424.cgr")).ReadInteger("History", "WaitTime", -1), 45);
    EXPECT_EQ(Texts(TMsgDlgType::mtInformation),
              QStringList({"The settings of " + reg + " were moved before; nothing was changed."}));
}

TEST_F(SettingsMigration, AnExportWithoutOldSettingsAndABadFileWriteNothing)
{
    // An export without the vendor's key succeeds but writes nothing.
    ASSERT_TRUE(Migrate(Reg(Ansi("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"x\"=\"1\"\r\n"))));
    // Text without a registry header fails with an error naming both headers, and a file that does
    // not exist fails as well.
    EXPECT_FALSE(Migrate(Reg("not a registry export")));
    EXPECT_EQ(Texts(TMsgDlgType::mtError),
              QStringList({Home() + "/old.reg: not a registry export (it does not start with \"REGEDIT4\" or "
                                    "\"Windows Registry Editor Version 5.00\")"}));
    EXPECT_FALSE(Migrate(Home() + "/missing.reg"));
    // Only the export file itself is left in the home.
    EXPECT_EQ(QDir(Home()).entryList(QDir::Files), QStringList({"old.reg"}));
}
