// Registry exports: both file forms, the line syntax and the typed reads.
#include "Failure.h"
#include "RegFile.h"

#include <QStringEncoder>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Encodes text as a Unicode export file: the UTF-16LE byte order mark FF FE, then the text in
// UTF-16LE.
QByteArray utf16WithBom(const QString& text)
{
    QStringEncoder e(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(e(text));
}

const char* kKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\CV_TEC_DATA\\Reports";

} // namespace

TEST(RegFile, ReadsBothFileFormsAlike)
{
    const QString body = QStringLiteral("\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\CV_TEC_DATA\\Reports]\r\n"
                                        "\"Zero Skip\"=\"False\"\r\n\"Name\"=\"Caf\u00e9 \u20ac\"\r\n");
    // REGEDIT4 is in the ANSI code page: 0xE9 is e-acute, 0x80 the euro sign.
    QByteArray ansi = "REGEDIT4" + body.toLatin1();
    // toLatin1 turns the euro sign, which Latin-1 lacks, into '?'. The byte after e-acute and the
    // space is therefore patched to the code page's euro byte.
    ansi.replace("\xE9 ?", "\xE9 \x80");
    // Both parses use the same body, so every check in the loop below must hold for each file
    // form.
    const RegFile v4 = RegFile::Parse(ansi);
    const RegFile v5 = RegFile::Parse(utf16WithBom(QStringLiteral("Windows Registry Editor Version 5.00") + body));
    EXPECT_EQ(v4.Version(), 4);
    EXPECT_EQ(v5.Version(), 5);
    for (const RegFile* r : {&v4, &v5}) {
        // The value name is matched case-insensitively ("zero skip" finds "Zero Skip"), and the
        // string "False" reads as false.
        EXPECT_EQ(r->ReadBool(kKey, "zero skip"), false);
        EXPECT_EQ(r->ReadString(kKey, "Name"), QStringLiteral("Caf\u00e9 \u20ac"));
        // KeyExists ignores case and also succeeds for an ancestor of a key that holds values.
        EXPECT_TRUE(r->KeyExists("hkey_local_machine\\software\\vantrel systems"));
        EXPECT_TRUE(r->Problems().isEmpty()) << r->Problems().join('\n').toStdString();
    }
}

TEST(RegFile, RejectsWhatIsNoRegistryExport)
{
    // Text without either header line is refused outright with EInOutError instead of being parsed
    // with problems.
    ExpectError<EInOutError>([] { RegFile::Parse("[Reports]\nZero Skip=1\n"); },
                             "not a registry export (it does not start with \"REGEDIT4\" or \"Windows Registry "
                             "Editor Version 5.00\")");
    EXPECT_TRUE(FailureOf([] { RegFile::Load("/nonexistent/old.reg"); }).startsWith("Cannot read the registry export"));
}

TEST(RegFile, LineSyntax)
{
    // Each line tests one syntax rule: escaped quotes and backslashes, @ for the default value, a
    // hex list continued by a trailing backslash, a value deleted with =-, a hex(2) value read
    // back as text, an unparseable dword, and a key deleted with [-...].
    const RegFile r = RegFile::Parse("REGEDIT4\n"
                                     "; a comment\n"
                                     "[HKLM\\SOFTWARE\\Vantrel SYSTEMS\\A]\n"
                                     "\"Quoted\"=\"say \\\"hi\\\" C:\\\\path\"\n"
                                     "@=\"default\"\n"
                                     "\"Long\"=hex:01,02,\\\n"
                                     "  03,04\n"
                                     "\"Gone\"=dword:00000001\n"
                                     "\"Gone\"=-\n"
                                     "\"Expand\"=hex(2):25,54,45,4d,50,25,00\n"
                                     "\"Broken\"=dword:xyz\n"
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\B\\Sub]\n"
                                     "\"x\"=\"1\"\n"
                                     "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\B]\n");
    // The key was written with the HKLM short form, so reading it by the full root name shows that
    // the abbreviation is expanded.
    const QString a = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\A";
    EXPECT_EQ(r.ReadString(a, "Quoted"), QStringLiteral("say \"hi\" C:\\path"));
    EXPECT_EQ(r.ReadString(a, ""), QStringLiteral("default"));
    ASSERT_NE(r.Value(a, "Long"), nullptr);
    // The continuation line's leading spaces are skipped, and its bytes are appended to those of
    // the first line.
    EXPECT_EQ(r.Value(a, "Long")->bytes, QByteArray("\x01\x02\x03\x04"));
    EXPECT_EQ(r.Value(a, "Gone"), nullptr);
    EXPECT_EQ(r.ReadString(a, "Expand"), QStringLiteral("%TEMP%"));
    EXPECT_EQ(r.Value(a, "Broken"), nullptr);
    EXPECT_EQ(r.Problems(), QStringList({"line 11: \"Broken\"=dword:xyz"}));
    // Deleting B also drops B\Sub, which was written above the deletion.
    EXPECT_FALSE(r.KeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\B"));
    EXPECT_FALSE(r.KeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\B\\Sub"));
}

TEST(RegFile, TheThirtyTwoBitViewIsFoundUnderThePlainPathAndWins)
{
    // The Wow6432Node section comes first and the plain section after it. Even so, the read by the
    // plain path returns the Wow6432Node value "1", and a value found only in the plain section is
    // still read.
    const RegFile r = RegFile::Parse("REGEDIT4\n"
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Vantrel SYSTEMS\\CalendarFiles]\n"
                                     "\"Active\"=\"1\"\n"
                                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\CalendarFiles]\n"
                                     "\"Active\"=\"0\"\n"
                                     "\"Start Time\"=\"0.25\"\n");
    const QString key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\CalendarFiles";
    EXPECT_EQ(r.ReadBool(key, "Active"), true);
    EXPECT_EQ(r.ReadFloat(key, "Start Time"), 0.25);
}

TEST(RegFile, TypedReads)
{
    // The last case stores 0.5 as eight raw bytes, written as a comma-separated hex list; an
    // eight-byte binary value reads back as a double.
    double half = 0.5;
    QByteArray doubleBytes(8, 0);
    std::memcpy(doubleBytes.data(), &half, 8); // little-endian machine
    QString hexDouble;
    for (const char c : doubleBytes)
        hexDouble += QString::asprintf("%s%02x", hexDouble.isEmpty() ? "" : ",", static_cast<unsigned char>(c));
    struct Case {
        const char* data;
        std::optional<bool> b;
        std::optional<int> i;
        std::optional<double> f;
        std::optional<QString> s;
    };
    // Each row gives the result of every typed read for one value, with nullopt where that read
    // refuses it. A comma decimal reads only as a float. A dword is unsigned as a string but
    // signed as an integer (ffffffff gives 4294967295 and -1). One, two or four binary bytes read
    // as little-endian integers (2c,01 is 0x012c = 300); five bytes read as nothing.
    const Case cases[] = {
        {"\"True\"", true, std::nullopt, std::nullopt, QStringLiteral("True")},
        {"\"0\"", false, 0, 0.0, QStringLiteral("0")},
        {"\"12\"", true, 12, 12.0, QStringLiteral("12")},
        {"\"0,75\"", std::nullopt, std::nullopt, 0.75, QStringLiteral("0,75")},
        {"\"abc\"", std::nullopt, std::nullopt, std::nullopt, QStringLiteral("abc")},
        {"dword:0000001e", true, 30, 30.0, QStringLiteral("30")},
        {"dword:ffffffff", true, -1, -1.0, QStringLiteral("4294967295")},
        {"dword:00000000", false, 0, 0.0, QStringLiteral("0")},
        {"hex:01", true, 1, 1.0, std::nullopt},
        {"hex:2c,01", true, 300, 300.0, std::nullopt},
        {"hex:00,00,00,00", false, 0, 0.0, std::nullopt},
        {"hex:01,02,03,04,05", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt}, // placeholder for the double
    };
    for (const Case& c : cases) {
        const QString data = *c.data ? QString::fromLatin1(c.data) : QStringLiteral("hex:") + hexDouble;
        const RegFile r = RegFile::Parse(QStringLiteral("REGEDIT4\n[HKLM\\K]\n\"v\"=%1\n").arg(data).toLatin1());
        SCOPED_TRACE(data.toStdString());
        EXPECT_EQ(r.ReadBool("HKLM\\K", "v"), c.b);
        EXPECT_EQ(r.ReadInteger("HKLM\\K", "v"), c.i);
        // The double case expects 0.5 from ReadFloat, and the placeholder row's nullopt for the
        // other reads.
        EXPECT_EQ(r.ReadFloat("HKLM\\K", "v"), *c.data ? c.f : std::optional<double>(0.5));
        EXPECT_EQ(r.ReadString("HKLM\\K", "v"), c.s);
    }
    const RegFile none = RegFile::Parse("REGEDIT4\n");
    // A key that does not exist reads as nullopt rather than raising an error.
    EXPECT_EQ(none.ReadInteger("HKLM\\K", "v"), std::nullopt);
}
