// A data folder that was open to another user (a shop's 2775 folder, tables
// left 0666 by an earlier version or umask): what that user got while it
// was open gives nothing once Ruvello has started on it. A descriptor of the
// tables kept from before reaches only the old file, never the tables
// Ruvello writes next, and everything committed, the -wal's last commit
// included, is still there; a working folder or a folder descriptor kept in
// a sub-folder can neither add nor rename anything; and a folder whose mode
// cannot be changed is refused as open to others.

#include "../installer/DivideSafetyHome.h"
#include "AclText.h"
#include "AppStartup.h"
#include "FileModes.h"
#include "Locations.h"
#include "QtPrinters.h"
#include "SyscallTrace.h"

#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

namespace {

class OpenFileTakeover : public DivideSafetyHome {
protected:
    void SetUp() override
    {
        DivideSafetyHome::SetUp();
        ASSERT_TRUE(SetMode(Home(), 0755));
        ASSERT_TRUE(QDir().mkpath(DataDir()));
    }
    // A folder of the user's that the other user's group may write into, as
    // a shop's folder is.
    static bool OpenToTheGroup(const QString& folder, const OtherUser& peer)
    {
        return QDir().mkpath(folder) && ::chown(QFile::encodeName(folder).constData(), 0, peer.Gid()) == 0 &&
               SetMode(folder, 02775);
    }
    static QStringList Names(const QString& folder)
    {
        Database& db = DatabaseForFolder(folder);
        QStringList names;
        QSqlQuery q = db.Exec("SELECT Name FROM Sales ORDER BY rowid");
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    static ino_t Inode(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
};

// The tables as an earlier version left them: committed rows in the file,
// the last commit still in the -wal, and the -shm, all 0666.
void PlantOpenTables(const QString& data, const QString& stage)
{
    Database& db = DatabaseForFolder(stage);
    db.Exec("CREATE TABLE Sales (Name TEXT, Amount REAL)");
    db.Exec("INSERT INTO Sales VALUES ('Crepe', 3.5)");
    db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    db.Exec("INSERT INTO Sales VALUES ('the last commit', 7.25)");
    // Copied while it is open, as a program killed there leaves them.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString from = stage + "/tables.sqlite" + suffix, to = data + "/tables.sqlite" + suffix;
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        ASSERT_TRUE(SetMode(to, 0666));
    }
    CloseAllDatabases();
    ASSERT_GT(QFileInfo(data + "/tables.sqlite-wal").size(), 0);
}

TEST_F(OpenFileTakeover, ADescriptorKeptFromBeforeNeverReachesTheTablesRuvelloWrites)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    ASSERT_TRUE(OpenToTheGroup(DataDir(), peer));
    PlantOpenTables(DataDir(), Base() + "/stage");
    const ino_t walBefore = Inode(DataDir() + "/tables.sqlite-wal");

    // The other user opens the tables for reading and writing, and keeps them.
    const QByteArray tables = QFile::encodeName(DataDir() + "/tables.sqlite");
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    OtherUserTask keeper;
    ASSERT_TRUE(keeper.Start(peer, [&](int ready, int stop) {
        const int fd = ::open(tables.constData(), O_RDWR);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0)
            return 2;
        if (::write(held[1], &st.st_ino, sizeof st.st_ino) != sizeof st.st_ino || ::write(ready, "k", 1) != 1)
            return 3;
        char c = 0;
        [[maybe_unused]] const ssize_t stopped = ::read(stop, &c, 1);
        // What the descriptor reads once the user has worked, and a write
        // through it.
        static char bytes[1 << 20];
        const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
        const char mark[] = "Machine 4 Pending";
        const bool seen = n > 0 && ::memmem(bytes, size_t(n), mark, sizeof mark - 1) != nullptr;
        const bool wrote = ::pwrite(fd, "written by the other user", 25, 0) == 25;
        return (seen ? 1 : 0) | (wrote ? 0 : 4);
    }));
    ::close(held[1]);
    ino_t theirs = 0;
    ASSERT_EQ(::read(held[0], &theirs, sizeof theirs), ssize_t(sizeof theirs));
    ::close(held[0]);

    // The user starts Ruvello.
    ASSERT_EQ(PrepareUserFolders(), "");
    ASSERT_EQ(DataFoldersRefused(), "");
    EXPECT_NE(Inode(DataDir() + "/tables.sqlite"), theirs) << "the descriptor still reaches the tables";
    EXPECT_NE(Inode(DataDir() + "/tables.sqlite-wal"), walBefore);
    EXPECT_FALSE(QFileInfo::exists(DataDir() + "/tables.sqlite-shm")) << "SQLite makes its index anew";
    EXPECT_EQ(FileMode(DataDir()), 0700u);
    for (const char* suffix : {"", "-wal"})
        EXPECT_EQ(FileMode(DataDir() + "/tables.sqlite" + suffix), 0600u) << suffix;

    // The user polls and leaves: the other user's descriptor sees none of it.
    DatabaseForFolder(DataDir()).Exec("INSERT INTO Sales VALUES ('Machine 4 Pending', 20480)");
    CloseAllDatabases();
    EXPECT_EQ(keeper.Stop(), 0) << "1: the later tables were read through it; 4: it could not even write";

    EXPECT_EQ(Names(DataDir()), (QStringList{"Crepe", "the last commit", "Machine 4 Pending"}));
    QSqlQuery check = DatabaseForFolder(DataDir()).Exec("PRAGMA integrity_check");
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toString(), "ok");
    EXPECT_EQ(OpenToOthers(DataDir()), QStringList()) << "nothing of the data folder is open to others";
}

// Any file of the settings or data folders, opened by the other user while
// its mode or an ACL entry let them in: their descriptor keeps only the old
// file, and what the user writes there after the start never reaches it.
TEST_F(OpenFileTakeover, ADescriptorOfAnyFileKeptThroughTheModeOrAnAclReachesOnlyTheOldFile)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString peerAcl = "u::rw-,u:" + QLatin1String(OtherUser::Name) + ":rw-,g::---,m::rw-,o::---";
    struct Case {
        const char* file; // below RUVELLO_HOME
        const char* acl;  // how the other user got in: the mode 0666, or an ACL entry on a 0600 file
    };
    for (const Case& c : {Case{"data/CV_TEC_DATA/Backup/tEcrRptTecPluGrp.db", nullptr},
                          Case{"data/CV_TEC_DATA/TextBkup/Poll0001.txt", "acl"}, Case{"ipte624.cgr", nullptr},
                          Case{"aliases.ini", "acl"}}) {
        SCOPED_TRACE(std::string(c.file) + (c.acl ? " opened through an ACL entry" : " opened through its mode"));
        const QString file = Home() + '/' + c.file;
        for (QString up = QFileInfo(file).path(); up != Base(); up = QFileInfo(up).path())
            ASSERT_TRUE(QDir().mkpath(up) && SetMode(up, 0755));
        Write(file, "the user's own\n");
        ASSERT_TRUE(SetMode(file, c.acl ? 0600 : 0666));
        if (c.acl && !SetAclText(file, peerAcl))
            GTEST_SKIP() << "the file system keeps no ACLs";
        const QByteArray f = QFile::encodeName(file);
        OtherUserTask keeper;
        ASSERT_TRUE(keeper.Start(peer, [&](int ready, int stop) {
            const int fd = ::open(f.constData(), O_RDWR);
            if (fd < 0 || ::write(ready, "k", 1) != 1)
                return 64;
            char c = 0;
            [[maybe_unused]] const ssize_t stopped = ::read(stop, &c, 1);
            static char bytes[4096];
            const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
            return n > 0 && ::memmem(bytes, size_t(n), "written after", 13) != nullptr ? 1 : 0;
        }));
        const ino_t theirs = Inode(file);

        ASSERT_EQ(PrepareUserFolders(), "");
        ASSERT_EQ(DataFoldersRefused(), "");
        EXPECT_NE(Inode(file), theirs) << "the descriptor still reaches the file";
        EXPECT_EQ(FileMode(file), 0600u);
        EXPECT_EQ(Read(file), "the user's own\n");
        QFile appended(file);
        ASSERT_TRUE(appended.open(QIODevice::Append));
        appended.write("written after the start\n");
        appended.close();
        EXPECT_EQ(keeper.Stop(), 0) << "what the user wrote after the start was read through the old descriptor";
        EXPECT_EQ(OpenToOthers(Home()), QStringList());
    }
}

TEST_F(OpenFileTakeover, AWorkingFolderOrAFolderDescriptorKeptBelowGivesNothing)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString backup = DataDir() + "/Backup", older = backup + "/older";
    for (const QString& f : {DataDir(), backup, older})
        ASSERT_TRUE(OpenToTheGroup(f, peer));
    Write(backup + "/tEcrRptTecPluGrp.db", "the report backup");
    Write(older + "/Poll0001.txt", "an older poll");

    // The other user keeps a shell in "Backup" and a descriptor of "older".
    const QByteArray b = QFile::encodeName(backup), o = QFile::encodeName(older);
    OtherUserTask shell;
    ASSERT_TRUE(shell.Start(peer, [&](int ready, int stop) {
        const int dir = ::open(o.constData(), O_RDONLY | O_DIRECTORY);
        if (dir < 0 || ::chdir(b.constData()) != 0 || ::write(ready, "s", 1) != 1)
            return 64;
        char c = 0;
        [[maybe_unused]] const ssize_t stopped = ::read(stop, &c, 1);
        int done = 0;
        const int planted = ::open("planted.txt", O_WRONLY | O_CREAT | O_EXCL, 0666);
        done |= planted >= 0 ? 1 : 0;
        done |= ::rename("tEcrRptTecPluGrp.db", "taken.db") == 0 ? 2 : 0;
        done |= ::symlink("/nonexistent", "tEcrRptTecPluGrp.db.tmp") == 0 ? 4 : 0;
        done |= ::openat(dir, "planted.txt", O_WRONLY | O_CREAT | O_EXCL, 0666) >= 0 ? 8 : 0;
        done |= ::renameat(dir, "Poll0001.txt", dir, "taken.txt") == 0 ? 16 : 0;
        return done;
    }));

    ASSERT_EQ(PrepareUserFolders(), "");
    ASSERT_EQ(DataFoldersRefused(), "");
    for (const QString& f : {DataDir(), backup, older})
        EXPECT_EQ(FileMode(f), 0700u) << f.toStdString();
    EXPECT_EQ(shell.Stop(), 0) << "what the other user still did: 1, 8 planted a file; 2, 16 renamed one; 4 a link";
    EXPECT_EQ(Listing(backup), (std::map<QString, QByteArray>{{"older", "<folder>"},
                                                               {"older/Poll0001.txt", "an older poll"},
                                                               {"tEcrRptTecPluGrp.db", "the report backup"}}));
}

// The fresh copy reaches the disk before it takes the file's name, and
// the name before anything goes on, as seen in the system calls of the
// program; a copy a start that was killed left beside the file is removed
// by the next start, and the file is whole.
TEST_F(OpenFileTakeover, TheCopyIsOnTheDiskBeforeItTakesTheNameAndALeftCopyIsSwept)
{
    const QString strace = StraceProgram();
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
    const QString settings = Home() + "/ipte624.cgr";
    Write(settings, "[Ports]\nCOM1=/dev/ttyS0\n");
    ASSERT_TRUE(SetMode(settings, 0644));
    Write(DataDir() + "/.ruvello-1-1.takeover", "a copy cut short");
    const QString trace = Base() + "/trace";

    const RuvsetupRun r = RunRuvsetup({"-f", "-y", "-qq", "-e", "signal=none", "-e", "trace=fsync,syncfs,renameat,rename,renameat2",
                                       "-o", trace, QStringLiteral(RUV_RUVSETUP_PROGRAM), "configure"},
                                      Home(), {.Program = strace});
    ASSERT_EQ(r.Exit, 0) << r.Output.toStdString();
    EXPECT_EQ(FileMode(settings), 0600u);
    EXPECT_EQ(Read(settings), "[Ports]\nCOM1=/dev/ttyS0\n");
    EXPECT_FALSE(QFileInfo::exists(DataDir() + "/.ruvello-1-1.takeover"));
    const QList<TracedCall> calls = ReadTrace(trace);
    qsizetype renamed = -1;
    for (qsizetype i = 0; i < calls.size() && renamed < 0; ++i)
        if (calls.at(i).Name.startsWith("rename") && calls.at(i).Paths.value(3) == "ipte624.cgr")
            renamed = i;
    ASSERT_GE(renamed, 0) << "the settings file was not replaced by a copy";
    const QString part = calls.at(renamed).Paths.value(0) + '/' + calls.at(renamed).Paths.value(1);
    bool copySynced = false, nameSynced = false;
    // Its bytes synced: the copy itself, or the whole file system it is on.
    for (qsizetype i = 0; i < renamed; ++i)
        copySynced = copySynced || (calls.at(i).Name == "fsync" && calls.at(i).Paths.value(0) == part) ||
                     (calls.at(i).Name == "syncfs" && calls.at(i).Paths.value(0) == Home());
    // The folder is synced before the next file is replaced or the program reads on.
    for (qsizetype i = renamed + 1; i < calls.size() && !calls.at(i).Name.startsWith("rename"); ++i)
        nameSynced = nameSynced || (calls.at(i).Name == "fsync" && calls.at(i).Paths.value(0) == Home());
    EXPECT_TRUE(copySynced) << "the copy was not synced before it took the name";
    EXPECT_TRUE(nameSynced) << "the folder was not synced after the rename";
}

// Makes a folder immutable (chattr +i), so that not even its owner can
// change its mode; false when the file system or the process cannot.
bool SetImmutable(const QString& folder, bool on)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

TEST_F(OpenFileTakeover, AFolderWhoseModeCannotBeChangedIsRefusedAsOpenToOthers)
{
    struct Case {
        const char* folder; // below the data folder; "" the data folder itself
        mode_t mode;
    };
    for (const Case& c : {Case{"", 0775}, Case{"Backup", 0777}, Case{"Program Data/TextBkup", 0770}}) {
        SCOPED_TRACE(c.folder);
        const QString folder = QDir::cleanPath(DataDir() + '/' + c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(SetMode(folder, c.mode));
        if (!SetImmutable(folder, true))
            GTEST_SKIP() << "the file system of " << folder.toStdString() << " keeps no immutable flag: "
                         << std::strerror(errno);
        const QString why = QStringLiteral("%1 cannot be closed to other users: it stays mode %2 (Operation not "
                                           "permitted), as on a file system that keeps no modes (vfat, CIFS); put the "
                                           "data in a folder of your own on a file system that keeps them")
                                .arg(folder)
                                .arg(c.mode, 4, 8, QLatin1Char('0'));
        const QString refused = DataFoldersRefused();
        ASSERT_TRUE(SetImmutable(folder, false));
        EXPECT_EQ(refused, "the data folder " + DataDir() + " cannot be used: " + why);
        EXPECT_EQ(FileMode(folder), c.mode);
        ASSERT_TRUE(SetMode(folder, 0700));
    }
}

} // namespace
