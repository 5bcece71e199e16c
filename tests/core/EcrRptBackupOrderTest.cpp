// The backup copy of a report's table replaces the old copy in the order
// that keeps a whole copy on the disk, whatever stops the program or the
// machine, as the system calls of the copy show: the new copy is synced
// under its temporary name, renamed over the old one, and its folder synced;
// until that rename the old copy is neither removed nor renamed away.

#include "ReportBackupHome.h"

#include "SyscallTrace.h"

namespace {

// A path as the system names it: its folder resolved, links and all.
QString backupOrderRealPath(const QString& path)
{
    const QFileInfo f(path);
    return QFileInfo(f.absolutePath()).canonicalFilePath() + QLatin1Char('/') + f.fileName();
}

} // namespace

TEST_F(ReportTableBackupHome, TheOldCopyStaysUntilTheNewOneHasReplacedIt)
{
    if (StraceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(SavePoll(1));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(SavePoll(2));

    const QString trace = QDir(Home()).filePath(QStringLiteral("trace"));
    FreeAllPolls(); // nothing of a database may cross the fork
    CloseAllDatabases();
    ASSERT_TRUE(RunTraced([this] { OpenTheTable(); },
                          QStringLiteral("fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat"), trace));
    EXPECT_EQ(BackupHolds(), "1 2");

    const QString copy = backupOrderRealPath(backupFolder + QLatin1Char('/') + dept->DataTableName() +
                                             QStringLiteral(".db"));
    const QString tmp = copy + QStringLiteral(".tmp");
    const QString folder = QFileInfo(copy).path();
    QList<TracedCall> calls = ReadTrace(trace);
    for (TracedCall& c : calls)
        for (QString& p : c.Paths)
            p = backupOrderRealPath(p);

    qsizetype replaced = -1;
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (calls[i].Name.startsWith("rename") && calls[i].Paths.size() >= 2 && calls[i].Paths.first() == tmp &&
            calls[i].Paths.last() == copy) {
            ASSERT_EQ(replaced, -1) << "the copy was replaced twice";
            replaced = i;
        }
    ASSERT_GE(replaced, 0) << "the new copy never took the old one's name";

    bool synced = false;
    for (qsizetype i = 0; i < replaced; ++i) {
        const TracedCall& c = calls[i];
        SCOPED_TRACE((c.Name + ' ' + c.Paths.join(' ')).toStdString());
        EXPECT_FALSE(c.Name.startsWith("unlink") && c.Paths.value(c.Paths.size() - 1) == copy)
            << "the old copy left first";
        EXPECT_FALSE(c.Name.startsWith("rename") && c.Paths.value(0) == copy) << "the old copy was renamed away";
        synced = synced || (c.Name.contains("sync") && c.Paths.value(0) == tmp);
    }
    EXPECT_TRUE(synced) << "the new copy was not synced before it took the name";
    bool named = false;
    for (qsizetype i = replaced + 1; i < calls.size(); ++i)
        named = named || (calls[i].Name == "fsync" && calls[i].Paths.value(0) == folder);
    EXPECT_TRUE(named) << "the folder was not synced after the rename";
}
