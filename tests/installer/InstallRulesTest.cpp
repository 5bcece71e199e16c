// The install rules and the Debian package of the build tree, and Ruvsetup
// run from an install as a user runs it.
#include "InstallHome.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// The desktop entries: file names of reverse-DNS ids, the names the menus show.
const std::pair<const char*, const char*> kEntries[] = {{"example.ruvello.Ruvello.desktop", "Corvane TEC"},
                                                        {"example.ruvello.Ruvello.Help.desktop", "CV Help Files"}};

// Runs a program; its exit code, or -1 when it did not run; output in `out`.
int RunProgram(const QString& program, const QStringList& args, QString* out = nullptr,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Standard output and standard error are merged, so `out` holds both streams in the order the
    // program wrote them; the caller's environment replaces the inherited one.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A program that fails to start, or runs past three minutes (180000 ms), gives -1 and leaves
    // `out` untouched, so a caller reusing one string still sees the earlier output.
    if (!p.waitForStarted() || !p.waitForFinished(180000))
        return -1;
    if (out)
        *out = QString::fromLocal8Bit(p.readAll());
    // A crash counts as not run: only a normal exit reports its exit code.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// All tests of this suite read one install, made once into a temporary prefix and shared by every
// test.
class InstallRules : public ::testing::Test {
protected:
    // gtest calls this once before the suite's first test; a failed install reports cmake's
    // output.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_prefix.isValid());
        QString out;
        ASSERT_EQ(RunProgram(RUV_CMAKE_COMMAND, {"--install", RUV_PROJECT_BINARY_DIR, "--prefix", s_prefix.path()}, &out), 0)
            << out.toStdString();
    }
    static QString Prefix() { return s_prefix.path(); }
    // Static, so the prefix outlives each test and is removed only when the program ends.
    static QTemporaryDir s_prefix;
};
QTemporaryDir InstallRules::s_prefix;

} // namespace

TEST_F(InstallRules, InstallThePrograms)
{
    for (const char* program : {"/bin/Ruvello", "/bin/Ruvsetup"})
        EXPECT_TRUE(QFileInfo(Prefix() + program).isExecutable()) << program;
}

TEST_F(InstallRules, InstallTheHelpPagesAndTheReadmes)
{
    const QString source = RUV_TEST_SOURCE_DIR "/../src/installer/share";
    // entryList sorts by name, so the installed and source help pages compare as ordered lists and
    // an extra or missing page fails.
    const QStringList pages = QDir(source + "/help").entryList(QDir::Files);
    ASSERT_TRUE(pages.contains("Contents.html"));
    EXPECT_EQ(QDir(Prefix() + "/share/ruvello/help").entryList(QDir::Files), pages);
    for (const char* readme : {"CV_readme.txt", "CV_QB_readme.txt"})
        EXPECT_EQ(InstallHome::Read(Prefix() + "/share/ruvello/" + readme), InstallHome::Read(source + "/" + readme));
}

TEST_F(InstallRules, InstallValidDesktopEntriesThatStartInstalledPrograms)
{
    for (const auto& [entry, name] : kEntries) {
        const QString path = Prefix() + "/share/applications/" + entry;
        ASSERT_TRUE(QFileInfo::exists(path)) << entry;
        QString out;
        EXPECT_EQ(RunProgram("desktop-file-validate", {path}, &out), 0) << out.toStdString();
        // Besides exit code 0, any printed hint or warning also fails the entry.
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        const IniFile ini(path);
        EXPECT_EQ(ini.ReadString("Desktop Entry", "Name", ""), name);
        EXPECT_TRUE(ini.ReadString("Desktop Entry", "Keywords", "").split(';').contains("Ruvello")) << entry;
        const QString icon = ini.ReadString("Desktop Entry", "Icon", "");
        EXPECT_TRUE(QFileInfo::exists(Prefix() + "/share/icons/hicolor/scalable/apps/" + icon + ".svg")) << entry;
        // Exec's first word, before any arguments or field codes, must name a program installed in
        // the prefix's bin.
        const QString program = ini.ReadString("Desktop Entry", "Exec", "").section(' ', 0, 0);
        EXPECT_TRUE(QFileInfo(Prefix() + "/bin/" + program).isExecutable()) << program.toStdString();
    }
}

TEST_F(InstallRules, TheInstalledRuvsetupConfiguresFromTheInstalledFiles)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fresh home and no RUVELLO_SHARE_DIR mean the readme Ruvsetup copies must come from the
    // install's share folder, as checked below.
    env.insert("RUVELLO_HOME", home.path());
    env.remove("RUVELLO_SHARE_DIR");
    QString out;
    ASSERT_EQ(RunProgram(Prefix() + "/bin/Ruvsetup", {"configure"}, &out, env), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("Alias CV_TEC_DATA added: " + home.path() + "/data/CV_TEC_DATA")) << out.toStdString();
    EXPECT_EQ(InstallHome::Read(home.path() + "/data/CV_TEC_DATA/CV_readme.txt"),
              InstallHome::Read(Prefix() + "/share/ruvello/CV_readme.txt"));
    // Ruvsetup's exit codes: 0 on success, 1 on an error such as an unreadable registry export, 2
    // for an unknown command, answered with its usage text.
    EXPECT_EQ(RunProgram(Prefix() + "/bin/Ruvsetup", {"migrate", home.path() + "/none.reg"}, &out, env), 1);
    EXPECT_TRUE(out.startsWith("Ruvsetup: error: Cannot read the registry export")) << out.toStdString();
    EXPECT_EQ(RunProgram(Prefix() + "/bin/Ruvsetup", {"nonsense"}, &out, env), 2);
    EXPECT_TRUE(out.startsWith("Usage: Ruvsetup")) << out.toStdString();
}

TEST_F(InstallRules, TheDebianPackageHoldsTheInstallAndItsDependencies)
{
    QTemporaryDir out;
    QString log;
    // cpack writes its packages into the temporary folder given by -B; exactly one .deb must come
    // out.
    ASSERT_EQ(RunProgram(RUV_CPACK_COMMAND, {"--config", RUV_PROJECT_BINARY_DIR "/CPackConfig.cmake", "-B", out.path()}, &log),
              0)
        << log.toStdString();
    const QStringList debs = QDir(out.path()).entryList({"*.deb"});
    ASSERT_EQ(debs.size(), 1) << log.toStdString();
    const QString deb = out.path() + "/" + debs[0];
    QString contents;
    ASSERT_EQ(RunProgram("dpkg-deb", {"--contents", deb}, &contents), 0);
    for (const char* f : {"./usr/bin/Ruvello", "./usr/bin/Ruvsetup", "./usr/share/ruvello/help/Contents.html",
                          "./usr/share/applications/example.ruvello.Ruvello.desktop",
                          "./usr/share/applications/example.ruvello.Ruvello.Help.desktop"})
        EXPECT_TRUE(contents.contains(f)) << f;
    QString depends;
    // dpkg-deb --field prints each named control field as a "Name: value" line, hence the match on
    // "Package: ruvello".
    ASSERT_EQ(RunProgram("dpkg-deb", {"--field", deb, "Package", "Depends"}, &depends), 0);
    EXPECT_TRUE(depends.contains("Package: ruvello")) << depends.toStdString();
    EXPECT_TRUE(depends.contains("libqt6sql6-sqlite")) << depends.toStdString();
    EXPECT_TRUE(depends.contains("pxlib1")) << "Ruvsetup reads old tables through pxlib";
}
