// The save of a poll over a data folder that grows for years: the report
// table's backup copy made once a run, and a save that is on the disk when
// it returns, whatever happens to the program right after it.

#include "BaseTestTypes.h"
#include "BlockFile.h"
#include "DmAllPolls.h"
#include "GlobalValues.h"
#include "RecordingUi.h"
#include "StopPoints.h"
#include "StorageHome.h"
#include "TableCursor.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class PollSave : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterBaseTestTypes();
        tEcrRptTestSales::AfterHeader = nullptr;
    }
    void TearDown() override
    {
        tEcrRptTestSales::AfterHeader = nullptr;
        FreeAllPolls();
        StorageHome::TearDown();
    }
    // A block file of a poll with `lines` lines, 500 to a block.
    QString Work(int lines)
    {
        static const SalesHeader header{815, 2024, 5, 2, 1};
        std::vector<QByteArray> blocks;
        std::vector<SalesLine> block;
        for (int i = 1; i <= lines; ++i) {
            block.push_back({i, i % 7, i * 25});
            if (block.size() == 500 || i == lines) {
                blocks.push_back(SalesBlock(block, blocks.empty() ? &header : nullptr));
                block.clear();
            }
        }
        const QString path = QDir(Home()).filePath("work.ECR");
        WriteBlockFile(path, blocks);
        return path;
    }
    QString Count(Database& db, const QString& table)
    {
        return Column(db, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).value(0);
    }
    RecordingUi ui;
};

} // namespace

TEST_F(PollSave, AReportTableIsCopiedToBackupAtItsFirstOpenOfTheRunOnly)
{
    TestRegister reg;
    const QString dir = GetAliasPath(GetDataAlias());
    const QString backup = dir + "/Backup/TestMedia.db";
    reg.Media().CheckTables({false, dir});
    Data().Exec("INSERT INTO TestMedia (\"Poll Id\", \"Line\", \"Code\") VALUES (90, 1, 5), (90, 2, 6)");

    reg.Media().SaveFromWorkFile(Work(3));
    ASSERT_TRUE(QFileInfo::exists(backup));
    Database& copy = DatabaseForFolder(QDir(Home()).filePath("copy"));
    copy.Exec("ATTACH DATABASE ? AS b", {backup});
    EXPECT_EQ(Column(copy, "SELECT \"Poll Id\" || '/' || \"Line\" FROM b.TestMedia ORDER BY 1"),
              QStringList({"90/1", "90/2"}))
        << "the table as it was when first opened";
    EXPECT_EQ(Column(copy, "SELECT sql FROM b.sqlite_master WHERE tbl_name = 'TestMedia' ORDER BY name"),
              Column(Data(), "SELECT sql FROM sqlite_master WHERE tbl_name = 'TestMedia' ORDER BY name"));
    copy.Exec("DETACH DATABASE b");

    // Opened again in the same run, for a poll and for a print: no copy.
    ASSERT_TRUE(QFile::remove(backup));
    reg.Media().SaveFromWorkFile(Work(2));
    TableCursor rows;
    reg.Media().OpenRptTable(rows);
    EXPECT_TRUE(rows.Active());
    EXPECT_EQ(rows.RecordCount(), 7);
    EXPECT_FALSE(QFileInfo::exists(backup));

    // Another table's first open makes its own copy.
    reg.Sales().SaveFromWorkFile(Work(1));
    EXPECT_TRUE(QFileInfo::exists(dir + "/Backup/tEcrRptTestSales.db"));
}

TEST_F(PollSave, ATableWhoseRowsAreCountedIsCopiedToBackupWithoutTheTriggersOfItsCount)
{
    TestRegister reg;
    const QString dir = GetAliasPath(GetDataAlias());
    const QString backup = dir + "/Backup/TestMedia.db";
    reg.Media().CheckTables({false, dir});
    Data().Exec("INSERT INTO TestMedia (\"Poll Id\", \"Line\", \"Code\") VALUES (90, 1, 5), (90, 2, 6)");
    {
        TableCursor counted(Data(), "TestMedia");
        counted.Open();
        ASSERT_EQ(counted.RecordCount(), 2); // its count kept from now on, by triggers on the table
    }

    reg.Media().SaveFromWorkFile(Work(3));
    ASSERT_TRUE(QFileInfo::exists(backup));
    Database& copy = DatabaseForFolder(QDir(Home()).filePath("copy"));
    copy.Exec("ATTACH DATABASE ? AS b", {backup});
    EXPECT_EQ(Column(copy, "SELECT COUNT(*) FROM b.TestMedia"), QStringList({"2"}));
    EXPECT_EQ(Column(copy, "SELECT name FROM b.sqlite_master WHERE type = 'trigger'"), QStringList());
    copy.Exec("DETACH DATABASE b");
    TableCursor rows(Data(), "TestMedia");
    rows.Open();
    EXPECT_EQ(rows.RecordCount(), 5);
}

TEST_F(PollSave, ASaveIsCommittedOnDiskAndOtherTransactionsAreNot)
{
    Database& db = Data();
    const auto level = [&db] { return Column(db, "PRAGMA synchronous").value(0); };
    EXPECT_EQ(level(), "1") << "NORMAL";
    {
        Transaction outer(db, Durability::OnDisk);
        EXPECT_EQ(level(), "2") << "FULL";
        {
            Transaction inner(db);
            EXPECT_EQ(level(), "2") << "the outermost transaction decides";
        }
        outer.Commit();
    }
    EXPECT_EQ(level(), "1");
    {
        Transaction dropped(db, Durability::OnDisk); // rolled back
    }
    EXPECT_EQ(level(), "1");

    // The poll's transaction, header and rows.
    TestRegister reg;
    QStringList during;
    tEcrRptTestSales::AfterHeader = [&](tEcrRptTestSales&) { during << level(); };
    reg.Sales().SaveFromWorkFile(Work(10));
    EXPECT_EQ(during, QStringList({"2"}));
    EXPECT_EQ(level(), "1");
}

// The writer is killed the moment its save has returned: what it saved is
// all there, and the database is whole.
TEST_F(PollSave, EveryRowOfASaveIsThereWhenTheProgramIsKilledRightAfterIt)
{
    {
        TestRegister reg;
        reg.Sales().SaveFromWorkFile(Work(20)); // an earlier poll, tables made
    }
    FreeAllPolls();
    CloseAllDatabases(); // no open connection may cross the fork

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SetStopPointHandler([](const char* where) {
            if (qstrcmp(where, "poll saved") == 0)
                raise(SIGKILL);
        });
        try {
            TestRegister reg;
            reg.Sales().SaveFromWorkFile(Work(2400));
        } catch (...) {
            _exit(3);
        }
        _exit(4); // the stop point was to end it
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);

    Database& db = Data();
    EXPECT_EQ(Column(db, "PRAGMA integrity_check"), QStringList({"ok"}));
    EXPECT_EQ(Column(db, "SELECT \"Z Counter\" FROM AllPolls ORDER BY \"Poll Id\""), QStringList({"815", "815"}));
    EXPECT_EQ(Count(db, "tEcrRptTestSales"), "2420");
    EXPECT_EQ(Column(db, "SELECT SUM(\"Amount\") FROM tEcrRptTestSales WHERE \"Poll Id\" = 2").value(0).toDouble(),
              2400 * 2401 / 2 * 25 / 100.0);
}
