// The copies the divide makes on their way to their places: a file leaves
// the shared folder only once its copy (each maker's poll table as every
// other file) and the copy's name are on the disk, as seen in the system
// calls the program makes; and an unfinished copy counts as a running
// divide's only while a divide holds it locked, not while some process has
// the number in its name.

#include "DivideSafetyHome.h"
#include "Locations.h"
#include "QtPrinters.h"
#include "StopPoints.h"
#include "SyscallTrace.h"

#include <QDirIterator>
#include <csignal>
#include <functional>
#include <sys/wait.h>

namespace {

class DividePart : public DivideSafetyHome {};

TEST_F(DividePart, AFileLeavesTheSharedFolderOnlyOnceItsCopyAndItsNameAreOnTheDisk)
{
    const QString strace = StraceProgram();
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
    WritePolls(Shared() + "/AllPolls.DB", {"tEcrTecFs2600", "tEcrCrsEr5200", "tEcrTecMa1650"});
    Write(Shared() + "/TecPlu.txt", "plu");
    Write(Shared() + "/CRSNOTES.TXT", "crs notes");
    Write(Shared() + "/shop notes.txt", "what the shop wrote");
    ASSERT_TRUE(SetMode(Shared(), 0755));
    const QString trace = Base() + "/trace";

    const RuvsetupRun r = RunRuvsetup({"-f", "-y", "-qq", "-e", "signal=none", "-e",
                                       "trace=fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat", "-o", trace,
                                       QStringLiteral(RUV_RUVSETUP_PROGRAM), "divide", Shared(), DataDir()},
                                      Home(), {.Program = strace});
    ASSERT_EQ(r.Exit, 0) << r.Output.toStdString();
    ASSERT_TRUE(QDir(Shared()).isEmpty()) << "every file was to leave the shared folder";
    const QList<TracedCall> calls = ReadTrace(trace);

    // Every name that left the shared folder, with the copies that took it
    // in the makers' folders before it went.
    int left = 0, checked = 0;
    for (qsizetype gone = 0; gone < calls.size(); ++gone) {
        const TracedCall& unlink = calls.at(gone);
        if (unlink.Name != "unlinkat" || unlink.Paths.value(0) != Shared())
            continue;
        const QString name = unlink.Paths.value(1);
        SCOPED_TRACE(name.toStdString());
        ++left;
        for (qsizetype placed = 0; placed < gone; ++placed) {
            const TracedCall& rename = calls.at(placed);
            if (!rename.Name.startsWith("rename") || rename.Paths.value(3) != name)
                continue;
            const QString folder = rename.Paths.value(2);
            const QString part = rename.Paths.value(0) + '/' + rename.Paths.value(1);
            SCOPED_TRACE((folder + '/' + name).toStdString());
            bool copySynced = false, nameSynced = false;
            for (qsizetype i = 0; i < placed; ++i)
                copySynced = copySynced || (calls.at(i).Name == "fsync" && calls.at(i).Paths.value(0) == part);
            for (qsizetype i = placed + 1; i < gone; ++i)
                nameSynced = nameSynced || (calls.at(i).Name == "fsync" && calls.at(i).Paths.value(0) == folder);
            EXPECT_TRUE(copySynced) << "the copy was not synced before it took its name";
            EXPECT_TRUE(nameSynced) << "the folder was not synced between the rename and the original's removal";
            ++checked;
        }
    }
    EXPECT_EQ(left, 4);
    // Each file went into the backup; the poll table and the shop's notes to
    // the TEC and CRS folders, each maker's file to its own.
    EXPECT_EQ(checked, 4 + 2 + 2 + 1 + 1);
}

// The divide in a child process, stopped where it has written its first
// copy beside the name it goes to: `atCopy` runs there, in the child.
pid_t DivideStoppedAtACopy(const QString& shared, const QString& root, const std::function<void()>& atCopy)
{
    CloseAllDatabases(); // nothing of a database may cross the fork
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    SetStopPointHandler([atCopy](const char* at) {
        if (qstrcmp(at, "divide copy written") == 0)
            atCopy();
    });
    TDivideUser unattended;
    unattended.ConfirmBackup = [](const QString&) { return true; };
    TDataDivide(shared, root, unattended).BDE();
    ::_exit(0);
}

// The unfinished copies below a folder, as paths.
QStringList PartsBelow(const QString& folder)
{
    QStringList parts;
    QDirIterator it(folder, {".ruvsetup-*.part"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        parts << it.next();
    return parts;
}

class DivideLeftPart : public DividePart {
protected:
    void SetUp() override
    {
        DividePart::SetUp();
        ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
        MakeShopsFolder(Shared());
        ASSERT_TRUE(SetMode(Shared(), 0755));
    }
    void TearDown() override
    {
        SetStopPointHandler(nullptr);
        DividePart::TearDown();
    }
};

// A divide killed as it wrote a copy; its process number is taken by a
// running process since (here the one that started the tests). The next
// divide removes the copy all the same, and finishes the work.
TEST_F(DivideLeftPart, AKilledDividesCopyGoesThoughItsNumberIsTakenAgain)
{
    const pid_t killed = DivideStoppedAtACopy(Shared(), DataDir(), [] { ::raise(SIGKILL); });
    ASSERT_GT(killed, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = PartsBelow(DataDir());
    ASSERT_EQ(left.size(), 1) << left.join(", ").toStdString();
    const QString taken = QFileInfo(left.first()).path() + QStringLiteral("/.ruvsetup-%1-0.part").arg(::getppid());
    ASSERT_TRUE(QFile::rename(left.first(), taken));

    ASSERT_TRUE(DivideHere(DataDir())) << Problems.join('\n').toStdString();
    EXPECT_EQ(PartsBelow(DataDir()), QStringList());
    EXPECT_TRUE(Said.contains("Removed 1 unfinished copy(ies) that a divide cut short had left: " + taken))
        << Said.join('\n').toStdString();
}

// A divide that runs, stopped as it wrote a copy: a sweep leaves that copy.
TEST_F(DivideLeftPart, ACopyOfARunningDivideIsKept)
{
    int ready[2], stop[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t running = DivideStoppedAtACopy(Shared(), DataDir(), [&] {
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
        char c = 0;
        [[maybe_unused]] const ssize_t done = ::read(stop[0], &c, 1);
        ::_exit(0);
    });
    ASSERT_GT(running, 0);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const QStringList parts = PartsBelow(DataDir());
    ASSERT_EQ(parts.size(), 1) << parts.join(", ").toStdString();
    const TDivideFolder folder = TDivideFolder::Open(QFileInfo(parts.first()).path());

    EXPECT_EQ(RemoveLeftParts(folder), QStringList());
    EXPECT_TRUE(QFileInfo::exists(parts.first()));
    [[maybe_unused]] const ssize_t go = ::write(stop[1], "s", 1);
    int status = 0;
    EXPECT_EQ(::waitpid(running, &status, 0), running);
    for (const int fd : {ready[0], ready[1], stop[0], stop[1]})
        ::close(fd);
}

} // namespace
