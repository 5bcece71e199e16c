#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCursor.h"

#include <QFileInfo>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CrashTest : public StorageHome {};

void addRows(TableCursor& t, int from, int count)
{
    const QString text(180, 'x');
    for (int i = from; i < from + count; ++i) {
        t.Append();
        t.FieldByName("Code").SetAsInteger(i);
        t.FieldByName("Text").SetAsString(text + QString::number(i));
        t.FieldByName("Amount").SetAsFloat(i / 100.0);
        t.Post();
    }
}

} // namespace

// A writer is killed in the middle of a large transaction, after SQLite has
// already written part of it to the WAL: the database is found as it was
// before the transaction, whole and readable.
TEST_F(CrashTest, NothingLostWhenTheWriterDies)
{
    TableDef def("Big");
    def.AddField("Code", FieldType::Long).AddField("Text", FieldType::Alpha, 200).AddField("Amount", FieldType::Number);
    def.AddIndex("", "Code", IndexOption::Primary);
    QString folder, wal;
    {
        Database& db = Data();
        folder = db.Folder();
        wal = db.FilePath() + "-wal";
        SchemaEngine::CheckTable(db, def);
        Transaction tr(db);
        TableCursor t(db, "Big");
        t.Open();
        addRows(t, 0, 1000);
        t.Close();
        tr.Commit();
    }
    CloseAllDatabases(); // no open connection may cross the fork

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The writer: one transaction that never ends on its own.
        close(fds[0]);
        try {
            Database& db = DatabaseForFolder(folder);
            db.Exec("PRAGMA cache_size=20"); // pages spill into the WAL long before the commit
            db.StartTransaction();
            TableCursor t(db, "Big");
            t.Open();
            for (int i = 0; i < 400; ++i) {
                addRows(t, 1000 + i * 100, 100);
                if (i == 50 && write(fds[1], "x", 1) != 1)
                    _exit(2);
            }
        } catch (...) {
            _exit(3);
        }
        _exit(4); // the parent was to kill it long before
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1) << "the writer did not get half-way";
    close(fds[0]);
    const qint64 walSize = QFileInfo(wal).size();
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_GT(walSize, 500 * 1024) << "the open transaction had reached the disk";

    Database& db = DatabaseForFolder(folder);
    EXPECT_EQ(Column(db, "PRAGMA integrity_check"), QStringList({"ok"}));
    EXPECT_EQ(Column(db, "SELECT count(*) || ' ' || min(Code) || ' ' || max(Code) || ' ' || sum(Amount) FROM Big"),
              QStringList({"1000 0 999 4995.0"}));
    TableCursor t(db, "Big");
    t.Open();
    t.Last();
    EXPECT_EQ(t.FieldByName("Text").AsString(), QString(180, 'x') + "999");
    addRows(t, 1000, 1); // and it takes new rows
    EXPECT_EQ(t.RecordCount(), 1001);
}
