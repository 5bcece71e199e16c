// A folder the divide makes (a maker's folder, the backup and its
// sub-folders) has its name on the disk before anything leaves the shared
// folder: its parent is synced after the folder is made and before the
// next original goes, as seen in the system calls the program makes.

#include "DivideSafetyHome.h"
#include "QtPrinters.h"
#include "SyscallTrace.h"


namespace {

class DivideMadeFolderSync : public DivideSafetyHome {};

TEST_F(DivideMadeFolderSync, EveryFolderTheDivideMakesIsInItsSyncedParentBeforeAnOriginalLeaves)
{
    const QString strace = StraceProgram();
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
    WritePolls(Shared() + "/AllPolls.DB", {"tEcrTecFs2600", "tEcrCrsEr5200", "tEcrSamEr650"});
    Write(Shared() + "/CRSNOTES.TXT", "crs notes");
    Write(Shared() + "/SAMNOTES.TXT", "samsung notes");
    ASSERT_TRUE(SetMode(Shared(), 0755));
    const QString trace = Base() + "/trace";

    const RuvsetupRun r = RunRuvsetup({"-f", "-y", "-qq", "-e", "signal=none", "-e", "trace=mkdirat,fsync,unlinkat",
                                       "-o", trace, QStringLiteral(RUV_RUVSETUP_PROGRAM), "divide", Shared(), DataDir()},
                                      Home(), {.Program = strace});
    ASSERT_EQ(r.Exit, 0) << r.Output.toStdString();
    const QList<TracedCall> calls = ReadTrace(trace);

    QStringList made;
    for (qsizetype at = 0; at < calls.size(); ++at) {
        const TracedCall& mkdir = calls.at(at);
        if (mkdir.Name != "mkdirat")
            continue;
        const QString parent = mkdir.Paths.value(0);
        made << QDir(DataDir()).relativeFilePath(parent + '/' + mkdir.Paths.value(1));
        SCOPED_TRACE(made.last().toStdString());
        // The next original that leaves the shared folder, and a sync of the
        // new folder's parent before it.
        qsizetype leaves = at + 1;
        while (leaves < calls.size() &&
               !(calls.at(leaves).Name == "unlinkat" && calls.at(leaves).Paths.value(0) == Shared()))
            ++leaves;
        bool synced = false;
        for (qsizetype i = at + 1; i < leaves; ++i)
            synced = synced || (calls.at(i).Name == "fsync" && calls.at(i).Paths.value(0) == parent);
        EXPECT_TRUE(synced) << "the folder's parent was not synced before an original left the shared folder";
    }
    // The makers' folders and the backup were made (the TEC folder was there).
    for (const char* folder : {"CV_CRS_DATA", "CV_SAMSUNG_DATA", "CV_BACKUP"})
        EXPECT_TRUE(made.contains(QLatin1String(folder))) << folder << " in " << made.join(", ").toStdString();
    EXPECT_TRUE(QDir(Shared()).isEmpty()) << "every file was to leave the shared folder";
}

} // namespace
