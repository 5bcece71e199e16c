// The backup copy of a report's table, made when the table is first opened
// in a run: Ruvello is killed (kill -9) at each step of the copy, twice over
// (the next open killed at the same step), and "Backup/<table>.db" is after
// each kill a whole copy, the old one or the new one. The next open that
// ends sweeps what the kills left and leaves the new copy.

#include "TecReportHome.h"

#include "GlobalValues.h"
#include "StopPoints.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A step of the copy the program is killed at, and the polls the backup
// then holds: the old copy ("1") or the new one ("1 2").
struct BackupKill {
    const char* name;
    const char* where;
    const char* holds;
};
void PrintTo(const BackupKill& k, std::ostream* os)
{
    *os << k.name;
}

const BackupKill kBackupKills[] = {
    {"WhenTheNewCopyIsWritten", "backup copy written", "1"},
    {"WhenTheNewCopyIsSynced", "backup copy synced", "1"},
    {"WhenTheNewCopyHasReplacedTheOld", "backup copy replaced", "1 2"},
};

class ReportTableBackup : public TecReportHome<>, public testing::WithParamInterface<BackupKill> {
protected:
    void SetUp() override
    {
        TecReportHome::SetUp();
        dept = Report<tEcrRpt>(QStringLiteral("tEcrRptTecDept"));
        ASSERT_NE(dept, nullptr);
        backupFolder = GetAliasPath(dept->DataBaseName()) + QStringLiteral("/Backup");
    }
    void TearDown() override
    {
        SetStopPointHandler(nullptr);
        TecReportHome::TearDown();
    }

    // Runs `work` as a run of the program of its own, in a child process;
    // `where`, when given, kills it at its first passing of that stop point.
    // Whether it ended so (killed there, or else done).
    bool InRun(const std::function<void()>& work, const char* where = nullptr)
    {
        FreeAllPolls(); // nothing of a database may cross the fork
        CloseAllDatabases();
        const pid_t pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            SetStopPointHandler([where](const char* at) {
                if (where && qstrcmp(at, where) == 0)
                    ::raise(SIGKILL);
            });
            try {
                work();
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(where ? 4 : 0);
        }
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return false;
        return where ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                     : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // A run that opens the report's table (and makes the backup copy).
    bool Open(const char* where = nullptr)
    {
        return InRun(
            [this] {
                TableCursor t;
                dept->OpenRptTable(t);
                if (!t.Active())
                    ::_exit(5);
            },
            where);
    }
    // A run that saves a department poll with that Z counter.
    bool SavePoll(int zCounter)
    {
        const QString file = writeFile(departmentPoll(zCounter));
        return InRun([this, file] { dept->SaveFromWorkFile(file); });
    }
    // The polls the backup copy holds ("1 2"); "missing", or "not whole"
    // when the file is no sound database holding the table.
    QString BackupHolds()
    {
        const QString path = backupFolder + QLatin1Char('/') + dept->DataTableName() + QStringLiteral(".db");
        if (!QFileInfo::exists(path))
            return QStringLiteral("missing");
        QStringList polls;
        bool sound = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-check"));
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                sound = q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                        q.value(0).toString() == QLatin1String("ok");
                sound = sound && q.exec(QStringLiteral("SELECT DISTINCT \"Poll Id\" FROM \"%1\" ORDER BY 1")
                                            .arg(dept->DataTableName()));
                while (sound && q.next())
                    polls << q.value(0).toString();
                q.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("backup-check"));
        return sound ? polls.join(' ') : QStringLiteral("not whole");
    }
    // The files of the backup folder but the copy itself.
    QStringList Leftovers() const
    {
        QStringList names = QDir(backupFolder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(dept->DataTableName() + QStringLiteral(".db"));
        return names;
    }

    tEcrRpt* dept = nullptr;
    QString backupFolder;
};

} // namespace

TEST_P(ReportTableBackup, IsAWholeCopyWhereverTheCopyIsStopped)
{
    const BackupKill& k = GetParam();
    ASSERT_TRUE(SavePoll(1));
    ASSERT_TRUE(Open());
    ASSERT_EQ(BackupHolds(), "1") << "the old copy";
    ASSERT_TRUE(SavePoll(2));

    // Killed at the step, then at the same step of the next run's copy.
    for (int kill = 1; kill <= 2; ++kill) {
        ASSERT_TRUE(Open(k.where)) << "not killed at " << k.where;
        EXPECT_EQ(BackupHolds(), QString(k.holds)) << "after kill " << kill;
    }
    ASSERT_TRUE(Open());
    EXPECT_EQ(BackupHolds(), "1 2");
    EXPECT_EQ(Leftovers(), QStringList()) << "what the kills left is swept";
}

INSTANTIATE_TEST_SUITE_P(ResetRead, ReportTableBackup, testing::ValuesIn(kBackupKills),
                         [](const testing::TestParamInfo<BackupKill>& info) { return std::string(info.param.name); });
