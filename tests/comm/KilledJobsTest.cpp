// Ruvello killed (kill -9) at the worst moments of a queued job. A child
// process runs the real queue, session, driver and tables against the
// simulated register and is killed at a stop point; the test then starts
// again as the program does (the queue read anew, events left pending
// closed) and looks at what the user is told: an event is in the History
// once, and a poll or program that was stored whole is recorded as
// successful, not as failed (which would have the user poll again what the
// register may already have cleared).

#include "KilledJobHome.h"
#include "TecReportHome.h"

namespace {

class KilledJobs : public TecKilledJobHome {
protected:
    // The department poll of the FS 1650.
    std::unique_ptr<tActn> DeptPoll(tMachine& m)
    {
        reg.SetReport("R5", departmentPollPayloads(4321));
        return DepartmentPollAction(m);
    }
};

} // namespace

// The poll is committed, then the program dies before the driver reports
// success: the next start finds the poll and records the event as done.
TEST_F(KilledJobs, APollStoredBeforeTheKillIsRecordedAsSuccessful)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
    std::unique_ptr<tActn> a = DeptPoll(*m);
    ASSERT_TRUE(KilledAt("poll saved", *m, *a));
    EXPECT_EQ(Queue(), QStringList({"pending 1"})) << "killed with its event pending";

    Restart();
    EXPECT_EQ(Queue(), QStringList({"Successful M1", "pending 0"}));
    EXPECT_EQ(Column(Data(), "SELECT \"Machine Id\" || ' ' || \"Z Counter\" FROM \"AllPolls\""), QStringList({"M1 4321"}));
    EXPECT_EQ(RowCount("SavedJobs"), 0) << "the marks of the earlier run are gone";
}

// Killed while the finished event moves from "Pending" into the History: it
// is in one of them, never both; the poll it stored makes it successful.
TEST_F(KilledJobs, AnEventKilledWhileItMovesIntoTheHistoryIsListedOnce)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
    std::unique_ptr<tActn> a = DeptPoll(*m);
    ASSERT_TRUE(KilledAt("event half moved", *m, *a));
    EXPECT_EQ(Queue(), QStringList({"pending 1"}));

    Restart();
    EXPECT_EQ(Queue(), QStringList({"Successful M1", "pending 0"}));
    EXPECT_EQ(RowCount("AllPolls"), 1);
}

// A received program is in the program database, apart from the queue: it
// leaves its mark there, and the next start finds it.
TEST_F(KilledJobs, AProgramStoredBeforeTheKillIsRecordedAsSuccessful)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecTestModel");
    const std::vector<TecTestItem> items = {{10, 150, "Tea", true}, {11, 275, "Cake", false}};
    QList<QByteArray> records;
    for (const TecTestItem& it : items)
        records << TecItemRecord(it);
    reg.SetProgram("PT", TecProgramReply("PT", records, 2));
    auto& prg = static_cast<tEcrPrgTecTestItem&>(*tEcr::FindPrgByClass(m->GetEcr(), "tEcrPrgTecTestItem"));
    std::unique_ptr<tActn> a = tActn::New(tActnPrgRec::StaticClass(), m.get(), *m->GetEcr());
    static_cast<TProgramAction&>(*a).SetProgram(prg);
    // The logon saves the register's own program first; the job's is the second.
    ASSERT_TRUE(KilledAt("program saved", *m, *a, 2));
    EXPECT_EQ(Queue(), QStringList({"pending 1"}));

    Restart();
    EXPECT_EQ(Queue(), QStringList({"Successful M1", "pending 0"}));
    EXPECT_EQ(prg.Rows(), items);
}

// Without a stored poll (killed while the register was still sending) the
// event fails, as before.
TEST_F(KilledJobs, AnEventKilledBeforeItsPollWasStoredFails)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
    std::unique_ptr<tActn> a = DeptPoll(*m);
    ASSERT_TRUE(KilledAt("poll saving", *m, *a));
    Restart();
    EXPECT_EQ(Queue(), QStringList({"Failed M1", "pending 0"}));
    EXPECT_EQ(RowCount("AllPolls"), 0);
}
