// The Debian package of this build tree as Debian's own checks see it:
// lintian finds no error and no warning; the programs are stripped and built
// with the hardening flags (in a build with them: the sanitizer build goes
// without); the dependencies are computed from the programs,
// with their versions; the package carries its copyright, changelog, a
// manual page per program, the icon and desktop entries named by
// reverse-DNS ids.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs a program; its exit code, or -1 when it did not run. Its output
// (standard output only unless `merged`) goes to `out`.
int packageRun(const QString& program, const QStringList& args, QString* out, bool merged = true)
{
    QProcess p;
    p.setProcessChannelMode(merged ? QProcess::MergedChannels : QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted() || !p.waitForFinished(600000))
        return -1;
    *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class PackageLint : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_out.isValid());
        QString log;
        ASSERT_EQ(packageRun(RUV_CPACK_COMMAND, {"--config", RUV_PROJECT_BINARY_DIR "/CPackConfig.cmake", "-B", s_out.path()},
                             &log),
                  0)
            << log.toStdString();
        const QStringList debs = QDir(s_out.path()).entryList({"ruvello_*.deb"});
        ASSERT_EQ(debs.size(), 1) << log.toStdString();
        s_deb = s_out.filePath(debs[0]);
        ASSERT_EQ(packageRun("dpkg-deb", {"-x", s_deb, s_out.filePath("root")}, &log), 0) << log.toStdString();
    }
    static QString Deb() { return s_deb; }
    static QString Installed(const QString& path) { return s_out.filePath("root") + path; }

    static QTemporaryDir s_out;
    static QString s_deb;
};
QTemporaryDir PackageLint::s_out;
QString PackageLint::s_deb;

TEST_F(PackageLint, LintianFindsNoErrorAndNoWarning)
{
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (lintian.isEmpty())
        GTEST_SKIP() << "lintian is not installed (scripts/install-deps.sh installs it)";
    QString report;
    // Only the tags go to the standard output; lintian's notes on how it runs go to the error output.
    const int code = packageRun(lintian, {"--fail-on", "error,warning", Deb()}, &report, false);
    const QStringList tags = report.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^[EW]: "));
    EXPECT_EQ(tags, QStringList());
    EXPECT_EQ(code, 0) << report.toStdString();
}

TEST_F(PackageLint, TheProgramsAreStrippedAndHardened)
{
    if (!RUV_HARDENED)
        GTEST_SKIP() << "this build goes without the hardening flags (RUVELLO_HARDENING=OFF, or the sanitizer "
                        "build): its programs are neither bound at start nor built with the stack protector";
    for (const char* program : {"/usr/bin/Ruvello", "/usr/bin/Ruvsetup"}) {
        SCOPED_TRACE(program);
        QString header, dynamic, segments, sections, symbols;
        ASSERT_EQ(packageRun("readelf", {"--file-header", Installed(program)}, &header), 0);
        ASSERT_EQ(packageRun("readelf", {"--dynamic", Installed(program)}, &dynamic), 0);
        ASSERT_EQ(packageRun("readelf", {"--program-headers", Installed(program)}, &segments), 0);
        ASSERT_EQ(packageRun("readelf", {"--section-headers", Installed(program)}, &sections), 0);
        ASSERT_EQ(packageRun("readelf", {"--dyn-syms", "--wide", Installed(program)}, &symbols), 0);
        EXPECT_TRUE(header.contains(QRegularExpression("Type:\\s+DYN"))) << "a position-independent program";
        EXPECT_TRUE(segments.contains("GNU_RELRO")) << "read-only relocations";
        EXPECT_TRUE(dynamic.contains(QRegularExpression("BIND_NOW|FLAGS_1.*NOW"))) << "bound at start";
        EXPECT_TRUE(symbols.contains("__stack_chk_fail")) << "stack protector";
        EXPECT_TRUE(symbols.contains(QRegularExpression("__\\w+_chk\\b"))) << "fortified functions";
        EXPECT_FALSE(sections.contains(".symtab")) << "stripped";
        EXPECT_FALSE(sections.contains(".debug_")) << "stripped";
    }
}

TEST_F(PackageLint, DependenciesAreComputedFromThePrograms)
{
    QString depends;
    ASSERT_EQ(packageRun("dpkg-deb", {"--field", Deb(), "Depends"}, &depends), 0);
    // Versioned, as the libraries the programs were linked against need.
    for (const char* library : {"libc6", "libstdc++6", "libgcc-s1", "libqt6core6", "libqt6widgets6", "libqt6sql6",
                                "libqt6serialport6", "libqt6network6", "zlib1g"})
        EXPECT_TRUE(depends.contains(QRegularExpression(QStringLiteral("(^|, )%1 \\(>= [^)]+\\)")
                                                            .arg(QRegularExpression::escape(library)))))
            << library << " in " << depends.toStdString();
    EXPECT_TRUE(depends.contains("pxlib1")) << "Ruvsetup reads old tables through pxlib (whose versions are not told)";
    EXPECT_TRUE(depends.contains("libqt6sql6-sqlite")) << "the SQLite driver, a plug-in no program links";
}

TEST_F(PackageLint, ThePackageCarriesItsDocumentsIconAndDesktopEntries)
{
    for (const char* file : {"/usr/share/doc/ruvello/copyright", "/usr/share/doc/ruvello/changelog.gz",
                             "/usr/share/man/man1/Ruvello.1.gz", "/usr/share/man/man1/Ruvsetup.1.gz",
                             "/usr/share/icons/hicolor/scalable/apps/example.ruvello.Ruvello.svg",
                             "/usr/share/applications/example.ruvello.Ruvello.desktop",
                             "/usr/share/applications/example.ruvello.Ruvello.Help.desktop"})
        EXPECT_TRUE(QFileInfo(Installed(file)).isFile()) << file;
    // The copyright file holds the licence of the tree (LICENSE), word for word.
    QFile licence(RUV_TEST_SOURCE_DIR "/../LICENSE");
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly)) << "the licence at the top of the tree";
    QFile copyright(Installed("/usr/share/doc/ruvello/copyright"));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QString terms = QString::fromUtf8(licence.readAll()).section("Permission is hereby", 1).simplified();
    QStringList words;
    for (const QString& line : QString::fromUtf8(copyright.readAll()).split('\n'))
        if (line.trimmed() != ".")
            words << line;
    EXPECT_TRUE(words.join(' ').simplified().contains(terms));
    QString description;
    ASSERT_EQ(packageRun("dpkg-deb", {"--field", Deb(), "Description"}, &description), 0);
    EXPECT_GT(description.count('\n'), 3) << "an extended description: " << description.toStdString();
}

} // namespace
