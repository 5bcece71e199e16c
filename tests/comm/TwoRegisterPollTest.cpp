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

#include "KilledJobHome.h"
#include "MainMenuLogic.h"
#include "TecReportHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr int kMasterZ = 101;
constexpr int kBackupZ = 202;
// The rows of one department poll (TecReportHome's departmentPoll).
constexpr int kDeptRows = 12;

// The report a register sends, as the work file and a kept file hold it.
std::vector<QByteArray> twoPollStored(int zCounter)
{
    std::vector<QByteArray> blocks;
    for (const QByteArray& p : departmentPollPayloads(zCounter))
        blocks.push_back(TecFrame::Stored(p));
    return blocks;
}

// A kill: the read (0) or reset (1), the registers polled (option 7), the
// stop point and its passing, and what the next start leaves: the History's
// line, the Z counters of the polls stored, and the event's Message, in
// which "{kept}" stands for the path of the kept file left.
struct TwoPollKill {
    const char* name;
    int mode;
    int registers;
    const char* where;
    int nth;
    const char* recorded;
    const char* stored;
    const char* message;
};
void PrintTo(const TwoPollKill& k, std::ostream* os)
{
    *os << k.name;
}

const char* const kBothMissing = "Ruvello ended while the event was running: the Master's report and the Backup "
                                 "Master's report were not stored";
const char* const kBackupMissing = "Ruvello ended while the event was running: the Backup Master's report was not "
                                   "stored";
const char* const kMasterKept = "Ruvello ended while the event was running: the Master's report and the Backup "
                                "Master's report were not stored; the Master's report as received is kept in {kept}";
const char* const kBackupKept = "Ruvello ended while the event was running: the Backup Master's report was not "
                                "stored; the Backup Master's report as received is kept in {kept}";
const char* const kOnlyKept = "Ruvello ended while the event was running; the report as received is kept in {kept}";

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

class TwoRegisterPoll : public TecKilledJobHome {
protected:
    void SetUp() override
    {
        TecKilledJobHome::SetUp();
        for (const char* letter : {"X", "Z"}) {
            const QByteArray request = QByteArray(letter) + "5";
            reg.SetRegisterReport(1, request, departmentPollPayloads(kMasterZ));
            reg.SetRegisterReport(2, request, departmentPollPayloads(kBackupZ));
        }
        // What the registers clear reaches the disk as it happens: the
        // register outlives the program that is killed.
        clearedFile = QDir(Home()).filePath(QStringLiteral("cleared.txt"));
        QObject::connect(&reg, &TecRegisterSim::cleared, &reg, [path = clearedFile](int r) {
            QFile f(path);
            if (f.open(QIODevice::Append))
                f.write(QByteArray::number(r) + '\n');
        });
    }

    // The daily department report of the registers, read (0) or reset (1).
    std::unique_ptr<tActn> DepartmentPoll(tMachine& m, int mode, int registers)
    {
        std::unique_ptr<tActn> a = DepartmentPollAction(m);
        auto& r = static_cast<tActnRpt&>(*a);
        r.Report->SetOpt(1, 0);
        r.Report->SetOpt(2, mode);
        r.Report->SetOpt(3, 1);
        r.Report->SetOpt(7, registers);
        return a;
    }
    // Ruvello's own start: the main window's first activation.
    void StartAsTheProgram()
    {
        FreeHistory();
        FreeAllPolls();
        TMainMenuLogic().InitializeVariables();
    }
    // The Z counters of the polls stored, in order.
    QString StoredPolls()
    {
        if (!Data().TableExists("AllPolls"))
            return {};
        return Column(Data(), "SELECT \"Z Counter\" FROM \"AllPolls\" ORDER BY \"Z Counter\"").join(' ');
    }
    // Polls that lack rows of their report.
    QStringList PartialPolls()
    {
        if (!Data().TableExists("AllPolls"))
            return {};
        return Column(Data(), QStringLiteral("SELECT p.\"Z Counter\" FROM \"AllPolls\" p WHERE (SELECT COUNT(*) FROM "
                                             "\"tEcrRptTecDept\" d WHERE d.\"Poll Id\" = p.\"Poll Id\") <> %1")
                                  .arg(kDeptRows));
    }
    // The registers that cleared their totals.
    QList<int> ClearedRegisters() const
    {
        QList<int> regs;
        QFile f(clearedFile);
        if (!f.open(QIODevice::ReadOnly))
            return regs;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                regs << line.toInt();
        return regs;
    }
    // The kept files left, by name: the folder "Received" of the data.
    QStringList KeptFiles()
    {
        QStringList paths;
        const QDir folder(QDir(Data().Folder()).filePath(QStringLiteral("Received")));
        for (const QString& name : folder.entryList({QStringLiteral("*.ECR")}, QDir::Files, QDir::Name))
            paths << folder.filePath(name);
        return paths;
    }

    QString clearedFile;
};

class TwoRegisterPollKills : public TwoRegisterPoll, public testing::WithParamInterface<TwoPollKill> {};

} // namespace

TEST_P(TwoRegisterPollKills, EachPollIsStoredWholeAndNoClearedReportIsLost)
{
    const TwoPollKill& k = GetParam();
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
    std::unique_ptr<tActn> a = DepartmentPoll(*m, k.mode, k.registers);
    ASSERT_TRUE(KilledAt(k.where, *m, *a, k.nth)) << "not killed at " << k.where << " " << k.nth;
    ASSERT_EQ(Queue(), QStringList({"pending 1"})) << "killed with its event pending";

    StartAsTheProgram();
    EXPECT_EQ(Queue(), QStringList({k.recorded, "pending 0"}));
    EXPECT_EQ(StoredPolls(), k.stored);
    EXPECT_EQ(PartialPolls(), QStringList()) << "each poll whole or not at all";
    const QStringList kept = KeptFiles();
    QString message = k.message;
    if (message.contains("{kept}")) {
        ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
        message.replace("{kept}", kept[0]);
    } else {
        EXPECT_EQ(kept, QStringList()) << "a stored report keeps no file";
    }
    EXPECT_EQ(LastMessage(), message);

    // Successful means both registers' polls are stored.
    const bool successful = QString(k.recorded).startsWith("Successful");
    const QStringList expected = k.registers == 6 ? QStringList({"101", "202"}) : QStringList({"101"});
    EXPECT_EQ(successful, StoredPolls().split(' ', Qt::SkipEmptyParts) == expected);

    // Every report a register cleared is stored, or kept whole in the file
    // the Message names.
    for (int r : ClearedRegisters()) {
        SCOPED_TRACE(r);
        const int z = r == 1 ? kMasterZ : kBackupZ;
        if (StoredPolls().split(' ').contains(QString::number(z)))
            continue;
        ASSERT_EQ(kept.size(), 1) << "register " << r << " cleared a report that is nowhere";
        EXPECT_TRUE(LastMessage().contains(kept[0]));
        EXPECT_EQ(ReadBlockFile(kept[0]), twoPollStored(z));
    }
    if (k.mode == 0) {
        EXPECT_EQ(ClearedRegisters(), QList<int>()) << "a read clears nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(TwoPoll, TwoRegisterPollKills, testing::ValuesIn(kTwoPollKills),
                         [](const testing::TestParamInfo<TwoPollKill>& info) { return std::string(info.param.name); });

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
