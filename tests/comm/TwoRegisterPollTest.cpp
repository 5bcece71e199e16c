// A report poll that reads two registers of an in-line system in one session
// (option 7 = 6: the Master, then the Backup Master with the short request),
// against the simulated registers. Ruvello is killed (kill -9) at each stop
// point from the Master's save to the Backup Master's commit, in a read (X)
// and in a reset (Z), and then starts as the program does. Whatever the
// moment: each poll is stored whole or not at all; the event is recorded
// Successful only when both are stored, and otherwise fails naming the
// register whose report is missing; and no report a register cleared is
// lost: its poll is stored, or the event's Message names the file that
// holds it, as it was received.

#include "TwoRegisterPollHome.h"

namespace {

const TwoPollKill kTwoPollKills[] = {
    // A read: the registers keep their totals.
    {"X_WhileTheMastersPollIsSaved", 0, 6, "poll saving", 1, "Failed M1", "", kBothMissing},
    {"X_AfterTheMastersCommit", 0, 6, "poll saved", 1, "Failed M1", "101", kBackupMissing},
    {"X_WhileTheBackupMastersPollIsSaved", 0, 6, "poll saving", 2, "Failed M1", "101", kBackupMissing},
    {"X_AfterTheBackupMastersCommit", 0, 6, "poll saved", 2, "Successful M1", "101 202", ""},
    {"X_WhileTheEventMovesIntoTheHistory", 0, 6, "event half moved", 1, "Successful M1", "101 202", ""},
    // A reset: a register clears once the last block of its report is
    // acknowledged, which happens only once the report is kept.
    {"Z_WhenTheMastersReportIsKept", 1, 6, "report kept", 1, "Failed M1", "", kMasterKept},
    {"Z_WhileTheMastersPollIsSaved", 1, 6, "poll saving", 1, "Failed M1", "", kMasterKept},
    {"Z_AfterTheMastersCommit", 1, 6, "poll saved", 1, "Failed M1", "101", kBackupMissing},
    {"Z_WhenTheBackupMastersReportIsKept", 1, 6, "report kept", 2, "Failed M1", "101", kBackupKept},
    {"Z_WhileTheBackupMastersPollIsSaved", 1, 6, "poll saving", 2, "Failed M1", "101", kBackupKept},
    {"Z_AfterTheBackupMastersCommit", 1, 6, "poll saved", 2, "Successful M1", "101 202", ""},
    // A reset of one register, killed between its last acknowledgement and
    // its save's commit, and after that commit.
    {"OneRegisterZ_WhenItsReportIsKept", 1, 2, "report kept", 1, "Failed M1", "", kOnlyKept},
    {"OneRegisterZ_WhileItsPollIsSaved", 1, 2, "poll saving", 1, "Failed M1", "", kOnlyKept},
    {"OneRegisterZ_AfterItsCommit", 1, 2, "poll saved", 1, "Successful M1", "101", ""},
};

} // namespace

TEST_P(TwoRegisterPollKills, EachPollIsStoredWholeAndNoClearedReportIsLost)
{
    CheckKill(GetParam());
}

INSTANTIATE_TEST_SUITE_P(TwoPoll, TwoRegisterPollKills, testing::ValuesIn(kTwoPollKills), TwoPollKillName);

// Not killed, a reset of both registers stores both polls, and each register
// clears only once what it sent is kept on the disk; the kept files go once
// the polls are stored.
TEST_F(TwoRegisterPoll, ARegisterClearsOnlyWhatIsKeptOnTheDisk)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
    std::unique_ptr<tActn> a = DepartmentPoll(*m, 1, 6);
    QStringList keptAtClear;
    QObject::connect(&reg, &TecRegisterSim::cleared, &reg, [&](int r) {
        const int z = r == 1 ? kMasterZ : kBackupZ;
        for (const QString& path : KeptFiles())
            if (ReadBlockFile(path) == twoPollStored(z))
                keptAtClear << QStringLiteral("register %1 kept").arg(r);
    });
    EXPECT_EQ(RunQueued(*m, *a), "Successful");
    EXPECT_EQ(reg.Cleared(), QList<int>({1, 2}));
    EXPECT_EQ(keptAtClear, QStringList({"register 1 kept", "register 2 kept"}));
    EXPECT_EQ(StoredPolls(), "101 202");
    EXPECT_EQ(PartialPolls(), QStringList());
    EXPECT_EQ(KeptFiles(), QStringList());
    EXPECT_EQ(RowCount("SavedJobs"), 0) << "the event's marks go with it into the History";
}

// The Backup Master's report cannot be saved: the Master's poll stands, the
// event fails, and what the Backup Master sent and cleared stays in the file
// the event names.
TEST_F(TwoRegisterPoll, AReportThatCannotBeSavedIsKeptAndNamed)
{
    CreateHistory().SetInitRetry(0);
    CreateHistory().SetDefRetry(0);
    QList<QByteArray> broken = departmentPollPayloads(kBackupZ);
    broken[1] += "xyz"; // not a whole record
    reg.SetRegisterReport(2, "Z5", broken);
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
    std::unique_ptr<tActn> a = DepartmentPoll(*m, 1, 6);
    EXPECT_EQ(RunQueued(*m, *a), "Failed");
    EXPECT_EQ(reg.Cleared(), QList<int>({1, 2}));
    EXPECT_EQ(StoredPolls(), "101");
    const QStringList kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1);
    std::vector<QByteArray> sent;
    for (const QByteArray& p : broken)
        sent.push_back(TecFrame::Stored(p));
    EXPECT_EQ(ReadBlockFile(kept[0]), sent);
    EXPECT_TRUE(LastMessage().endsWith("; the Backup Master's report as received is kept in " + kept[0]))
        << LastMessage().toStdString();
}

// What the Master sent cannot be kept (a file stands where the folder of kept
// reports goes): the last block is not acknowledged, so the register keeps
// its totals, and the event fails saying why.
TEST_F(TwoRegisterPoll, AReportThatCannotBeKeptIsNotAcknowledged)
{
    CreateHistory().SetInitRetry(0);
    CreateHistory().SetDefRetry(0);
    QFile blocker(QDir(Data().Folder()).filePath(QStringLiteral("Received")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
    std::unique_ptr<tActn> a = DepartmentPoll(*m, 1, 6);
    EXPECT_EQ(RunQueued(*m, *a), "Failed");
    EXPECT_EQ(reg.Cleared(), QList<int>());
    EXPECT_EQ(StoredPolls(), "");
    EXPECT_TRUE(LastMessage().contains("the report received cannot be kept")) << LastMessage().toStdString();
}
