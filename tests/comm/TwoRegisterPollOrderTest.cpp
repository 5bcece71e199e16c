// The order of the steps that keep a poll of two registers (and of one)
// whole, seen at the moments no other kill lands on. A register clears its
// totals on the acknowledgement of its report's last block: killed as it
// clears, the report is already kept on the disk, and the event names the
// file that holds it. A register's poll is saved with its mark in one
// transaction: killed while the poll is saved, the open transaction holds
// the mark already, so that it commits with the rows or not at all.

#include "TwoRegisterPollHome.h"

#include <QRegularExpression>

namespace {

const TwoPollKill kClearKills[] = {
    {"Z_AsTheMasterClears", 1, 6, "register cleared", 1, "Failed M1", "", kMasterKept},
    {"Z_AsTheBackupMasterClears", 1, 6, "register cleared", 2, "Failed M1", "101", kBackupKept},
    {"OneRegisterZ_AsItClears", 1, 2, "register cleared", 1, "Failed M1", "", kOnlyKept},
};

// Killed while the nth register's poll is saved.
const TwoPollKill kSaveKills[] = {
    {"X_WhileTheMastersPollIsSaved", 0, 6, "poll saving", 1, "Failed M1", "", kBothMissing},
    {"X_WhileTheBackupMastersPollIsSaved", 0, 6, "poll saving", 2, "Failed M1", "101", kBackupMissing},
    {"Z_WhileTheMastersPollIsSaved", 1, 6, "poll saving", 1, "Failed M1", "", kMasterKept},
    {"Z_WhileTheBackupMastersPollIsSaved", 1, 6, "poll saving", 2, "Failed M1", "101", kBackupKept},
    {"OneRegisterZ_WhileItsPollIsSaved", 1, 2, "poll saving", 1, "Failed M1", "", kOnlyKept},
};

// Writes down, at the kill, the marks the save's open transaction holds.
class TwoRegisterPollSaveKills : public TwoRegisterPollKills {
protected:
    void AtTheKill() override
    {
        QFile f(MarksFile());
        if (f.open(QIODevice::WriteOnly))
            f.write(Column(Data(), "SELECT \"Job\" FROM \"SavedJobs\"").join('\n').toUtf8());
    }
    QString MarksFile() const { return QDir(Home()).filePath(QStringLiteral("marks.txt")); }
};

} // namespace

TEST_P(TwoRegisterPollKills, AReportIsKeptBeforeItsRegisterClears)
{
    CheckKill(GetParam());
}

TEST_P(TwoRegisterPollSaveKills, ARegistersMarkIsSavedWithItsPoll)
{
    CheckKill(GetParam());
    QFile f(MarksFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A part's mark: "<job> R<register>.<receipt>"; the registers are read
    // in the order 1, 2.
    const QString marks = QString::fromUtf8(f.readAll());
    const QRegularExpression mark(QStringLiteral(" R%1\\.\\d+$").arg(GetParam().nth),
                                  QRegularExpression::MultilineOption);
    EXPECT_TRUE(marks.contains(mark)) << marks.toStdString();
}

INSTANTIATE_TEST_SUITE_P(RegisterClears, TwoRegisterPollKills, testing::ValuesIn(kClearKills), TwoPollKillName);
INSTANTIATE_TEST_SUITE_P(PollSaved, TwoRegisterPollSaveKills, testing::ValuesIn(kSaveKills), TwoPollKillName);
