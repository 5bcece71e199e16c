// The backup copy of a report's table, made when the table is first opened
// in a run: Ruvello is killed (kill -9) at each step of the copy, twice over
// (the next open killed at the same step), and "Backup/<table>.db" is after
// each kill a whole copy, the old one or the new one. The next open that
// ends sweeps what the kills left and leaves the new copy.

#include "ReportBackupHome.h"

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

class ReportTableBackup : public ReportTableBackupHome, public testing::WithParamInterface<BackupKill> {};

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
