/*
 * Tests IniFile, which loads raw bytes with SetText and gives them back with Text. Edits are made
 * in place and keep comments, odd lines, CRLF endings and order. Sections and keys match without
 * regard to case, but the file's own spelling is kept. SettingsFile binds one file and one
 * section, rereads the file for each read and writes through, so two instances on one path see
 * each other's writes. The Locations helpers are tested too: RUVELLO_HOME is used first, and the
 * XDG variables when it is unset.
 */
#include "IniFile.h"
#include "Locations.h"
#include "QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
// void; a failed open is still recorded.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(IniFile, RoundTripKeepsUnknownContentAndOrder)
{
    const QByteArray before = "; settings of the poll queue\r\n"
                              "[History]\r\n"
                              "InitRetry=3\r\n"
                              "# a comment inside a section\r\n"
                              "WaitTime = 45\r\n"
                              "\r\n"
                              "[SharpExport]\r\n"
                              "Format=\xe9t\xe9\r\n" // Latin-1 bytes stay bytes
                              "a line without a value\r\n"
                              "\r\n"
                              "[Reports]\r\n"
                              "Zero Skip=0\r\n";
    IniFile ini;
    ini.SetText(before);
    EXPECT_EQ(ini.Text(), before) << "an untouched file is written back byte for byte";

    // "WaitTime = 45" becomes "WaitTime=60": the spaces around "=" go, while the key's spelling
    // and the CRLF ending stay. A bool is written as 1. The new key goes after the section's last
    // key, before its blank line. The new section is appended after a blank separator line.
    ini.WriteInteger("history", "WAITTIME", 60); // existing key: in place, spelling kept
    ini.WriteBool("HISTORY", "AppendCommErr", true); // new key: end of its section
    ini.WriteString("CalendarFiles", "Calendar", "calendar.txt"); // new section: end of file
    ini.WriteBool("reports", "zero skip", true);
    EXPECT_EQ(ini.Text(), QByteArray("; settings of the poll queue\r\n"
                                     "[History]\r\n"
                                     "InitRetry=3\r\n"
                                     "# a comment inside a section\r\n"
                                     "WaitTime=60\r\n"
                                     "AppendCommErr=1\r\n"
                                     "\r\n"
                                     "[SharpExport]\r\n"
                                     "Format=\xe9t\xe9\r\n"
                                     "a line without a value\r\n"
                                     "\r\n"
                                     "[Reports]\r\n"
                                     "Zero Skip=1\r\n"
                                     "\r\n"
                                     "[CalendarFiles]\r\n"
                                     "Calendar=calendar.txt\r\n"));
    // Comments, blank lines and the line without "=" are not listed as keys.
    EXPECT_EQ(ini.ReadSections(), QStringList({"History", "SharpExport", "Reports", "CalendarFiles"}));
    EXPECT_EQ(ini.ReadSection("history"), QStringList({"InitRetry", "WaitTime", "AppendCommErr"}));
    // The stored bytes are read back as Latin-1.
    EXPECT_EQ(ini.ReadString("SHARPEXPORT", "format", ""), QString::fromLatin1("\xe9t\xe9"));

    ini.DeleteKey("History", "InitRetry");
    ini.EraseSection("SharpExport");
    EXPECT_FALSE(ini.ValueExists("History", "InitRetry"));
    EXPECT_FALSE(ini.SectionExists("sharpexport"));
}

// Worked cases: "0" and "false" give false, while "1", "True", "TRUE" and "2" give true. "yes", an
// empty value and a missing key give the default. Key lookup ignores case here too.
TEST(IniFile, ValuesOfEachKindWithDefaults)
{
    IniFile ini;
    ini.SetText("[Reports]\n"
                "Zero Skip=0\n"
                "A=1\nB=True\nC=false\nD=TRUE\nE=2\nF=yes\nG=\n"
                "N= 42 \nBadN=4x\nX=2.5\n");
    struct Case {
        const char* key;
        bool def;
        bool want;
    } cases[] = {
        {"Zero Skip", true, false}, {"zero skip", true, false}, {"A", false, true},  {"B", false, true},
        {"C", true, false},         {"D", false, true},         {"E", false, true},  {"F", true, true},
        {"F", false, false},        {"G", true, true},          {"Missing", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadBool("REPORTS", c.key, c.def), c.want) << c.key << " default " << c.def;
    // Spaces around a number are trimmed, so " 42 " reads 42. "4x" and a missing section give the
    // default 7.
    EXPECT_EQ(ini.ReadInteger("Reports", "N", 7), 42);
    EXPECT_EQ(ini.ReadInteger("Reports", "BadN", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Nowhere", "N", 7), 7);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Reports", "X", 0), 2.5);
    // Unlike ReadBool, an empty string value is returned as it is, not replaced by the default.
    EXPECT_EQ(ini.ReadString("Reports", "G", "dflt"), "");
}

// The constructor creates the missing "sub" folder and the file with its section at once, ending
// lines with LF only. The inner block ends s, so its write is in the file before a and b open it.
TEST(IniFile, SettingsFileCreatesSectionAndWritesThrough)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/ipte626.cgr");
    {
        SettingsFile s(path, "History");
        EXPECT_EQ(readFile(path), QByteArray("[History]\n")) << "the missing file and section are created at once";
        EXPECT_EQ(s.ReadInteger("InitRetry", 1), 1);
        s.WriteInteger("InitRetry", 4);
    }
    SettingsFile a(path, "history");
    SettingsFile b(path, "Reports");
    EXPECT_EQ(a.ReadInteger("INITRETRY", 1), 4);
    b.WriteBool("Zero Skip", false);
    a.SetCurrentSection("REPORTS");
    EXPECT_FALSE(a.ReadBool("Zero Skip", true)) << "reads look at the file as it is now";
    a.WriteString("Zero Skip", "True"); // another spelling written by someone else
    EXPECT_TRUE(b.ReadBool("Zero Skip", false));
    // The "Reports" section was added after a blank line, and a's "True" replaced b's earlier
    // value in place.
    EXPECT_EQ(readFile(path), QByteArray("[History]\nInitRetry=4\n\n[Reports]\nZero Skip=True\n"));
}

// RUVELLO_HOME loses its trailing slash. Data files go under its "data" folder, and a drive prefix
// such as "C:\\" or "C:" is stripped from the name. Without it, the XDG folders get a "ruvello"
// subfolder; a relative XDG_DATA_HOME is ignored in favour of ~/.local/share.
TEST(Locations, HomeHoldsEverythingElseXdg)
{
    const QByteArray oldHome = qgetenv("RUVELLO_HOME");
    qputenv("RUVELLO_HOME", "/srv/ruv/");
    EXPECT_EQ(SettingsDir(), "/srv/ruv");
    EXPECT_EQ(DataDir(), "/srv/ruv/data");
    EXPECT_EQ(AliasMapFile(), "/srv/ruv/aliases.ini");
    EXPECT_EQ(DataPathFor("C:\\CommError.txt"), "/srv/ruv/data/CommError.txt");
    EXPECT_EQ(DataPathFor("C:CommError.txt"), "/srv/ruv/data/CommError.txt");
    qunsetenv("RUVELLO_HOME");
    qputenv("XDG_CONFIG_HOME", "/cfg");
    qputenv("XDG_DATA_HOME", "/dat");
    EXPECT_EQ(SettingsDir(), "/cfg/ruvello");
    EXPECT_EQ(DataDir(), "/dat/ruvello");
    qputenv("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_TRUE(DataDir().endsWith("/.local/share/ruvello")) << DataDir().toStdString();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    if (!oldHome.isEmpty())
        qputenv("RUVELLO_HOME", oldHome);
}
