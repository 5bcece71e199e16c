// Ruvsetup's commands as a user types them: wrong arguments touch nothing,
// every run says what it did, a divide that fails takes back the folders it
// made, and "migrate" reads only a plain registry export of a sane size
// whose every line reads.

#include "CorvaneInstall.h"
#include "InstallHome.h"
#include "RuvsetupProcess.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Every path below the folder, sorted.
QStringList Paths(const QString& folder)
{
    // Lists every entry below the folder, hidden and system ones included, as paths relative to
    // it, sorted so that two listings compare equal whatever order the file system gives them in.
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

TEST(RuvsetupCommands, WrongArgumentsTouchNothing)
{
    QTemporaryDir dir;
    // The home folder is not made beforehand, so its mere existence afterwards shows that a run
    // made something.
    const QString home = dir.path() + "/home";
    const QStringList cases[] = {{"divide"}, {"divide", "a", "b", "c"}, {"configure", "extra"}, {"migrate"},
                                 {"migrate", "a.reg", "b.reg"}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Each case has too few or too many arguments for its command; the run must end with exit
        // code 2 and the usage text before it makes the home folder.
        const RuvsetupRun r = RunRuvsetup(args, home);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_TRUE(r.Output.startsWith("Usage: Ruvsetup")) << r.Output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home)) << "the settings and data folders were made";
    }
}

TEST(RuvsetupCommands, EveryRunSaysWhatItDid)
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    ASSERT_EQ(RunRuvsetup({"configure"}, home).Exit, 0);
    // A second configure on the same home finds both aliases and their folders in place, and its
    // whole output is the one line saying so.
    const RuvsetupRun again = RunRuvsetup({"configure"}, home);
    EXPECT_EQ(again.Exit, 0);
    EXPECT_EQ(again.Output, "The aliases CV_TEC_DATA and Corvane Data and their folders are set up already; "
                            "nothing was changed.\n");

    InstallHome::Write(dir.path() + "/plain", "a file");
    // A plain file given to divide ends with exit code 1 and an error that says nothing was
    // changed.
    const RuvsetupRun plain = RunRuvsetup({"divide", dir.path() + "/plain"}, home);
    EXPECT_EQ(plain.Exit, 1);
    EXPECT_TRUE(plain.Output.startsWith("Ruvsetup: error: " + dir.path() + "/plain is not a folder.  Nothing was changed.\n"))
        << plain.Output.toStdString();

    const QString shared = dir.path() + "/shared";
    InstallHome::Write(shared + "/CRSNOTES.TXT", "crs notes");
    InstallHome::Write(shared + "/notes.txt", "for every maker");
    const RuvsetupRun divided = RunRuvsetup({"divide", shared}, home);
    EXPECT_EQ(divided.Exit, 0) << divided.Output.toStdString();
    // Both files written to the shared folder are counted in both numbers: 2 moved into
    // CV_CRS_DATA and 2 backed up into CV_BACKUP.
    EXPECT_TRUE(divided.Output.contains("\nDivide of " + shared + ": 2 file(s) moved into CV_CRS_DATA below " +
                                        shared + ", 2 file(s) backed up into " + shared + "/CV_BACKUP.\n"))
        << divided.Output.toStdString();
}

// The backup of a file stops half-way (a full disk): the divide ends with
// its message and takes back the folders it made; the shared folder is as
// it was.
TEST(RuvsetupCommands, AFailedDivideRemovesTheFoldersItMade)
{
    QTemporaryDir dir;
    const QString shared = dir.path() + "/shared";
    // At 100000 bytes this file is larger than the 50000-byte file size limit below, so its backup
    // copy fails part-way with "File too large" while the small TecPlu.txt fits.
    InstallHome::Write(shared + "/CRSNOTES.TXT", QByteArray(100000, 'c'));
    InstallHome::Write(shared + "/TecPlu.txt", "plu");
    const QStringList before = Paths(dir.path());
    const RuvsetupRun r = RunRuvsetup({"divide", shared}, dir.path() + "/home", {.FileSizeLimit = 50000});
    EXPECT_EQ(r.Exit, 1) << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains("Ruvsetup: error: Cannot move file " + shared + "/CRSNOTES.TXT: File too large"))
        << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains("With ERROR CODE: 5")) << r.Output.toStdString();
    QStringList after = Paths(dir.path());
    // The run makes home and home/data for its own settings; with those two taken out, the listing
    // must equal the one made before the divide, so every folder the divide made has been removed.
    after.removeAll("home");
    after.removeAll("home/data");
    EXPECT_EQ(after, before);
}

// One unusable export: a name for the trace, the path handed to migrate, and a fragment that its
// error message must contain.
struct ExportCase {
    const char* name;
    QString path;
    const char* said;
};

TEST(RuvsetupCommands, MigrateReadsOnlyAPlainExportOfASaneSize)
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    const QString fifo = dir.path() + "/old.reg";
    // Opening a FIFO for reading waits for a writer that never comes, so a migrate that tries to
    // read it would hang; the time limit and the Finished check below catch that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.path() + "/whole-registry.reg";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("REGEDIT4\r\n");
        // After the header the file is grown to one byte past MaxRegistryExportBytes; the expected
        // message quotes 16777217 and a 16 MiB limit, so it holds only while that constant is
        // 16777216.
        ASSERT_TRUE(f.resize(MaxRegistryExportBytes + 1));
    }
    const ExportCase cases[] = {
        {"a device", "/dev/zero", "/dev/zero: it is a device, not a plain file"},
        {"a FIFO", fifo, "/old.reg: it is a FIFO, not a plain file"},
        {"a folder", dir.path(), ": it is a folder, not a plain file"},
        {"too large", big, "/whole-registry.reg: it holds 16777217 bytes, and a registry export is read only up to "
                           "16 MiB (16777216 bytes); export only the key HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS"},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RuvsetupRun r = RunRuvsetup({"migrate", c.path}, home, {.TimeLimitMs = 20000});
        EXPECT_TRUE(r.Finished) << "it waits on the file";
        EXPECT_EQ(r.Exit, 1) << r.Output.toStdString();
        EXPECT_TRUE(r.Output.startsWith("Ruvsetup: error: Cannot read the registry export ") &&
                    r.Output.contains(QLatin1String(c.said)))
            << r.Output.toStdString();
    }

    // An export that goes on with garbage: its first bad line is shown, its
    // control bytes escaped, and nothing is moved.
    const QString garbage = dir.path() + "/garbage.reg";
    InstallHome::Write(garbage, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS\\CV_TEC_DATA\\Reports]\r\n"
                       "\x1b]0;owned\x07\x1b[2Jrm -rf\r\n\x01\x02\x03\r\n");
    const RuvsetupRun r = RunRuvsetup({"migrate", garbage}, home);
    EXPECT_EQ(r.Exit, 1) << r.Output.toStdString();
    EXPECT_EQ(r.Output, "Ruvsetup: error: " + garbage +
                            " is no registry export that can be read, at line 4: \\x1b]0;owned\\x07\\x1b[2Jrm -rf; "
                            "nothing was moved (1 more line(s) cannot be read).\n");
    // The migrated settings land in this file, as the wizard test reads them, so its absence shows
    // nothing was moved.
    EXPECT_FALSE(QFileInfo::exists(home + "/ipte424.cgr"));
}

} // namespace

// A RUVELLO_HOME that belongs to another user is never used: every command
// says why and stops before it makes or writes anything there.
TEST(RuvsetupCommands, AHomeOfAnotherUserIsRefusedByEveryCommand)
{
    OtherUser peer;
    // Without a usable second user there is no home of another user to refuse, so the test skips
    // with the reason.
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    QTemporaryDir dir;
    const QString theirs = dir.path() + "/theirs";
    ASSERT_TRUE(QDir().mkpath(theirs));
    ASSERT_TRUE(GiveTo(theirs, peer));
    // With mode 0777 anyone may write in the folder, so only its owner being someone else can make
    // Ruvsetup refuse it.
    ASSERT_TRUE(SetMode(theirs, 0777));
    const QString shared = dir.path() + "/shared";
    InstallHome::Write(shared + "/CRSNOTES.TXT", "crs notes");
    const QString reg = dir.path() + "/old.reg";
    InstallHome::Write(reg, "REGEDIT4\r\n");
    const QStringList before = Paths(dir.path());
    const QStringList cases[] = {{"configure"}, {"migrate", reg}, {"divide", shared}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // The run is made as the test's own user, with RUVELLO_HOME set to the folder that now
        // belongs to the other user.
        const RuvsetupRun r = RunRuvsetup(args, theirs);
        EXPECT_EQ(r.Exit, 1) << r.Output.toStdString();
        EXPECT_TRUE(r.Output.contains("Ruvsetup cannot run: " + theirs + " belongs to another user: use a folder of your own.\n"))
            << r.Output.toStdString();
        // The listing of the whole temporary folder is checked after each command, so no command
        // may leave a file in the home, the shared folder or next to the export.
        EXPECT_EQ(Paths(dir.path()), before);
    }
}
