#pragma once
// A report's table and its backup copy, made when the table is first opened
// in a run ("Backup/<table>.db"), with each run of the program a child
// process of its own (InRun), which a stop point may kill.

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

class ReportTableBackupHome : public TecReportHome<> {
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
        return InRun([this] { OpenTheTable(); }, where);
    }
    // What such a run does: it opens the table (and the open makes the copy).
    void OpenTheTable()
    {
        TableCursor t;
        dept->OpenRptTable(t);
        if (!t.Active())
            ::_exit(5);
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
