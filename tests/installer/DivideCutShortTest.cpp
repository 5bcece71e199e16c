// The divide of a shop's shared folder (several makers, the poll table of
// all of them, backups, the user's own files beside the data) into the
// user's data folder, run twice, and killed at each of its steps (the stop
// points the divide passes) and then run again as the user runs it: a
// listing of every file, byte for byte, before and after shows each one
// whole somewhere (in its divided place, in CV_BACKUP or where it was);
// each maker's poll table, and Ruvello's TEC tables, hold that maker's
// polls only, whenever the kill came; no unfinished copy is left.

#include "DivideSafetyHome.h"
#include "Locations.h"
#include "StopPoints.h"
#include "StorageHome.h"

#include <csignal>
#include <sys/wait.h>

namespace {

// Where the kill comes: the nth passing of a stop point once another has
// been passed (empty: from the start).
struct DivideKill {
    const char* name;
    const char* after;
    const char* where;
    int nth;
};

std::string DivideKillName(const testing::TestParamInfo<DivideKill>& info)
{
    return info.param.name;
}

class DivideCutShort : public DivideSafetyHome, public testing::WithParamInterface<DivideKill> {
protected:
    void SetUp() override
    {
        DivideSafetyHome::SetUp();
        ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
        Root = DataDir();
        MakeUsersOwnFiles(Root);
        MakeShopsFolder(Shared());
        ASSERT_TRUE(SetMode(Shared(), 0755));
        RootBefore = Listing(Root);
        SharedBefore = Listing(Shared());
    }
    void TearDown() override
    {
        SetStopPointHandler(nullptr);
        DivideSafetyHome::TearDown();
    }

    // The divide in a child process, as the command runs it unattended,
    // killed where the case says: whether it died there.
    bool KilledAt(const DivideKill& kill)
    {
        CloseAllDatabases(); // nothing of a database may cross the fork
        const pid_t pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            SetStopPointHandler([kill, armed = kill.after == nullptr, passed = 0](const char* at) mutable {
                if (!armed) {
                    armed = qstrcmp(at, kill.after) == 0;
                    return;
                }
                if (qstrcmp(at, kill.where) == 0 && ++passed == kill.nth)
                    ::raise(SIGKILL);
            });
            try {
                TDivideUser unattended;
                unattended.ConfirmBackup = [](const QString&) { return true; };
                unattended.ConfirmReplace = [](const QString&) { return TDivideUser::No; };
                TDataDivide(Shared(), Root, unattended).BDE();
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(4); // the stop point was to end it
        }
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Each maker's poll table, wherever it lies below the root, holds that
    // maker's polls only; and so do Ruvello's TEC tables.
    void ExpectEachMakerHoldsItsOwnPolls()
    {
        const std::pair<const char*, const char*> makers[] = {
            {"CV_CRS_DATA", "Crs"}, {"CV_SHARP_DATA", "Sharp"}, {"CV_SAMSUNG_DATA", "Sam"}, {"CV_TEC_DATA", "Tec"}};
        for (const auto& [folder, code] : makers) {
            const QString table = Root + "/" + folder + "/AllPolls.DB";
            if (!QFileInfo::exists(table))
                continue;
            const QStringList classes = PollClasses(table);
            EXPECT_EQ(classes.filter(QLatin1String(code)), classes) << folder;
        }
        Database& tec = DatabaseForFolder(Root + "/CV_TEC_DATA");
        if (tec.TableExists("AllPolls")) {
            const QStringList classes = Column(tec, "SELECT \"EcrClass\" FROM \"AllPolls\"");
            EXPECT_EQ(classes.filter("Tec"), classes);
            EXPECT_EQ(classes.size(), 20);
        }
        CloseAllDatabases();
    }

    // Every file of the shared folder and of the root before the divides is
    // whole somewhere now: where it was, or in a divided folder or a backup
    // under its name; nothing unfinished is left; Ruvello's tables are no
    // files to compare.
    void ExpectEveryFileWholeSomewhere()
    {
        const auto root = Listing(Root);
        const auto shared = Listing(Shared());
        for (const auto& [path, bytes] : root)
            EXPECT_FALSE(path.endsWith(".part")) << "data/" << path.toStdString() << " was left";
        for (const auto& [path, bytes] : shared)
            EXPECT_FALSE(path.endsWith(".part")) << "shared/" << path.toStdString() << " was left";
        const auto whole = [&](const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& now,
                               const char* where) {
            for (const auto& [path, bytes] : before) {
                if (bytes == "<folder>" || path.contains("tables.sqlite"))
                    continue;
                const auto there = now.find(path);
                if (there != now.end() && there->second == bytes)
                    continue;
                EXPECT_TRUE(HoldsFile(root, QFileInfo(path).fileName(), bytes)) << where << path.toStdString() << " is lost";
            }
        };
        whole(SharedBefore, shared, "shared/");
        whole(RootBefore, root, "data/");
    }

    QString Root;
    std::map<QString, QByteArray> RootBefore, SharedBefore;
};

TEST_P(DivideCutShort, TheNextRunFinishesWhatWasCutShortAndEveryFileIsWholeSomewhere)
{
    const DivideKill kill = GetParam();
    if (kill.where) {
        ASSERT_TRUE(KilledAt(kill)) << "the divide did not pass " << kill.where;
        ExpectEachMakerHoldsItsOwnPolls();
    }

    // The command as the user runs it, then once more.
    const RuvsetupRun r = RunRuvsetup({"divide", Shared(), Root}, Home());
    EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
    ExpectEachMakerHoldsItsOwnPolls();
    ExpectEveryFileWholeSomewhere();
    EXPECT_EQ(Read(Root + "/CV_CRS_DATA/CRSNOTES.TXT"), "crs notes");
    EXPECT_EQ(Read(Root + "/CV_SAMSUNG_DATA/SAMPLE.TXT"), "samsung sample");
    EXPECT_EQ(Read(Root + "/CV_QB_DATA/QBACCOUNTS.IIF"), "accounts");
    EXPECT_TRUE(QFileInfo::exists(Root + "/CV_TEC_DATA/Program Data/Default.tEcrPrgTecFs2600PLU.DB"));
    for (const char* maker : {"CRS", "SAMSUNG", "TEC"})
        EXPECT_EQ(Read(Root + "/CV_" + maker + "_DATA/shop notes.txt"), "what the shop wrote") << maker;
    EXPECT_EQ(Listing(Root + "/CV_SHARP_DATA").size(), 2u) << "a maker folder the divide did not fill stays as it was";
    EXPECT_FALSE(QFileInfo::exists(Shared() + "/AllPolls.DB")) << "the poll table was placed for every maker";

    auto root = Listing(Root);
    auto shared = Listing(Shared());
    const RuvsetupRun again = RunRuvsetup({"divide", Shared(), Root}, Home());
    EXPECT_EQ(again.Exit, 0) << again.Output.toStdString();
    auto rootAgain = Listing(Root);
    for (auto* listing : {&root, &rootAgain})
        std::erase_if(*listing, [](const auto& entry) { return entry.first.contains("tables.sqlite"); });
    EXPECT_EQ(rootAgain, root) << again.Output.toStdString();
    EXPECT_EQ(Listing(Shared()), shared);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, DivideCutShort,
    testing::Values(DivideKill{"NoKill", nullptr, nullptr, 0},
                    DivideKill{"AtStep4", nullptr, "divide step 4", 1},
                    DivideKill{"AtStep5", nullptr, "divide step 5", 1},
                    DivideKill{"AtStep6", nullptr, "divide step 6", 1},
                    DivideKill{"AtStep7", nullptr, "divide step 7", 1},
                    DivideKill{"AtStep8", nullptr, "divide step 8", 1},
                    DivideKill{"AtStep10", nullptr, "divide step 10", 1},
                    DivideKill{"AtStep12", nullptr, "divide step 12", 1},
                    DivideKill{"AtStep13", nullptr, "divide step 13", 1},
                    DivideKill{"AtStep14", nullptr, "divide step 14", 1},
                    DivideKill{"AtStep15", nullptr, "divide step 15", 1},
                    DivideKill{"AtStep16", nullptr, "divide step 16", 1},
                    DivideKill{"AtStep17", nullptr, "divide step 17", 1},
                    DivideKill{"AtStep18", nullptr, "divide step 18", 1},
                    DivideKill{"InTheFirstBackup", nullptr, "divide copy written", 1},
                    DivideKill{"InTheReportBackup", "divide step 8", "divide copy written", 1},
                    DivideKill{"InTheFirstPlacedCopy", "divide step 12", "divide copy written", 1},
                    DivideKill{"BeforeAPlacedFileLeaves", "divide step 12", "divide file placed", 1},
                    DivideKill{"BeforeACommonFileLeaves", "divide step 12", "divide file placed", 6},
                    DivideKill{"InTheFirstPollTable", "divide step 13", "divide copy written", 1},
                    DivideKill{"AfterTheFirstPollTable", "divide step 13", "divide file placed", 1},
                    DivideKill{"AfterTheSecondPollTable", "divide step 13", "divide file placed", 2},
                    DivideKill{"InTheExports", "divide step 14", "divide file placed", 1},
                    DivideKill{"AfterTheFirstImportedTable", nullptr, "divide table imported", 1}),
    DivideKillName);

} // namespace
