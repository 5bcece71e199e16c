// The start killed (kill -9) at each step of taking over the files others
// could reach: the copies made, synced, and each given its file's name.
// Whatever step the kill hits, every file of the settings and data folders
// holds its bytes whole under its name; the next start finishes the
// takeover, sweeps the copies the killed one left, and the tables hold
// every row, the -wal's last commit included.

#include "../installer/DivideSafetyHome.h"
#include "AppStartup.h"
#include "FileModes.h"
#include "Locations.h"
#include "QtPrinters.h"
#include "StopPoints.h"

#include <QSqlQuery>
#include <csignal>
#include <sys/wait.h>

namespace {

class TakeoverKill : public DivideSafetyHome {
protected:
    void TearDown() override
    {
        SetStopPointHandler(nullptr);
        DivideSafetyHome::TearDown();
    }
    // The folders as an earlier version left them: tables with their -wal
    // and -shm, a report backup, text backups and the settings, all open to
    // others.
    void MakeOpenFolders()
    {
        const QString data = DataDir(), stage = Base() + "/stage";
        QDir(stage).removeRecursively();
        Database& db = DatabaseForFolder(stage);
        db.Exec("CREATE TABLE Sales (Name TEXT)");
        db.Exec("INSERT INTO Sales VALUES ('Crepe')");
        db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        db.Exec("INSERT INTO Sales VALUES ('the last commit')");
        ASSERT_TRUE(QDir().mkpath(data));
        for (const char* suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(stage + "/tables.sqlite" + suffix, data + "/tables.sqlite" + suffix));
        CloseAllDatabases();
        Write(data + "/Backup/tEcrRptTecPluGrp.db", "the report backup");
        for (int i = 1; i <= 3; ++i)
            Write(data + QStringLiteral("/TextBkup/Poll000%1.txt").arg(i), QByteArray("poll ") + QByteArray::number(i));
        Write(Home() + "/ipte624.cgr", "[Ports]\nCOM1=/dev/ttyS0\n");
        for (const QString& f : {Home(), data, data + "/Backup", data + "/TextBkup"})
            ASSERT_TRUE(SetMode(f, 0755));
        QDirIterator it(Home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            ASSERT_TRUE(SetMode(it.next(), 0644));
    }
    // The start (the settings and data folders prepared, the data alias's
    // folders checked) in a child process, killed at the nth passing of a
    // stop point: whether it died there.
    static bool StartKilledAt(const char* where, int nth)
    {
        CloseAllDatabases(); // nothing of a database may cross the fork
        const pid_t pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            SetStopPointHandler([where, nth, passed = 0](const char* at) mutable {
                if (qstrcmp(at, where) == 0 && ++passed == nth)
                    ::raise(SIGKILL);
            });
            const bool started = PrepareUserFolders().isEmpty() && DataFoldersRefused().isEmpty();
            ::_exit(started ? 4 : 3); // the stop point was to end it
        }
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // Every plain file below the home but the copies on their way, and the
    // index SQLite makes anew, by its bytes.
    std::map<QString, QByteArray> Files() const
    {
        std::map<QString, QByteArray> out;
        for (const auto& [name, bytes] : Listing(Home()))
            if (bytes != "<folder>" && !name.endsWith(".takeover") && !name.endsWith("tables.sqlite-shm"))
                out[name] = bytes;
        return out;
    }
    QStringList LeftCopies() const
    {
        QStringList left;
        for (const auto& entry : Listing(Home()))
            if (entry.first.endsWith(".takeover"))
                left << entry.first;
        return left;
    }
};

TEST_F(TakeoverKill, AStartKilledAtAnyStepOfATakeoverLeavesEveryFileWholeAndTheNextFinishesIt)
{
    struct Case {
        const char* where;
        int nth;
    };
    // The data folder's files (the tables, their -wal) come first, then the
    // backups of its sub-folders, then the settings.
    const Case cases[] = {{"takeover copied", 1}, {"takeover copied", 2}, {"takeover synced", 1},
                          {"takeover placed", 1}, {"takeover placed", 2}, {"takeover copied", 4},
                          {"takeover placed", 4}, {"takeover synced", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " #" + std::to_string(c.nth));
        QDir(Home()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Home()));
        MakeOpenFolders();
        const auto before = Files();

        ASSERT_TRUE(StartKilledAt(c.where, c.nth));
        EXPECT_EQ(Files(), before) << "a file is not whole under its name";

        ASSERT_EQ(PrepareUserFolders(), "");
        ASSERT_EQ(DataFoldersRefused(), "");
        EXPECT_EQ(Files(), before);
        EXPECT_EQ(LeftCopies(), QStringList()) << "the killed start's copies were not swept";
        EXPECT_EQ(OpenToOthers(Home()), QStringList());
        QStringList names;
        QSqlQuery q = DatabaseForFolder(DataDir()).Exec("SELECT Name FROM Sales ORDER BY rowid");
        while (q.next())
            names << q.value(0).toString();
        EXPECT_EQ(names, (QStringList{"Crepe", "the last commit"}));
        CloseAllDatabases();
    }
}

} // namespace
