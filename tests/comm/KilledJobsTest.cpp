// Ruvello killed (kill -9) at the worst moments of a queued job. A child
// process runs the real queue, session, driver and tables against the
// simulated register and is killed at a stop point; the test then starts
// again as the program does (the queue read anew, events left pending
// closed) and looks at what the user is told: an event is in the History
// once, and a poll or program that was stored whole is recorded as
// successful, not as failed (which would have the user poll again what the
// register may already have cleared).

#include "ActnUnit.h"
#include "SessionLineHome.h"
#include "StopPoints.h"
#include "TecRegisterSim.h"
#include "TecReportHome.h"
#include "TecTestTypes.h"
#include "TecText.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class KilledJobs : public SessionLineHome<TecRegisterSim> {
protected:
    void SetUp() override
    {
        SessionLineHome::SetUp();
        RegisterTecTestTypes();
        reg.AnswerCommands(true);
        reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
    }
    void TearDown() override
    {
        SetStopPointHandler(nullptr);
        SessionLineHome::TearDown();
    }
    std::unique_ptr<tMachine> Machine(const char* model)
    {
        std::unique_ptr<tMachine> m = NewMachine("M1", "Direct to COM1", model);
        m->SwitchType = "None";
        m->SwitchNumber = 0;
        Store(*m);
        return m;
    }
    // The department poll of the FS 1650.
    std::unique_ptr<tActn> DeptPoll(tMachine& m)
    {
        QList<QByteArray> payloads;
        for (const QByteArray& b : departmentPoll(4321))
            payloads << Payload(b);
        reg.SetReport("R5", payloads);
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
        auto& r = static_cast<tActnRpt&>(*a);
        r.SetReport(*m.GetEcr()->FindRptByClass("tEcrRptTecDept"));
        r.Report->SetOpt(1, 1);
        r.Report->SetOpt(2, 0);
        return a;
    }
    // Runs the queued action in a child process that the stop point kills
    // (at its nth passing): whether it died there.
    bool KilledAt(const char* where, const tMachine& m, tActn& action, int nth = 1)
    {
        FreeHistory(); // nothing of the database may cross the fork
        FreeAllPolls();
        CloseMachineFile();
        CloseScriptFile();
        CloseAllDatabases();
        const pid_t pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            SetStopPointHandler([where, nth, passed = 0](const char* at) mutable {
                if (qstrcmp(at, where) == 0 && ++passed == nth)
                    raise(SIGKILL);
            });
            try {
                CreateHistory().SetClock([this] { return clock.Now(); });
                RunQueued(m, action);
            } catch (...) {
                _exit(3);
            }
            _exit(4); // the stop point was to end it
        }
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // The next start: the queue read again and the events left pending closed.
    void Restart()
    {
        FreeHistory();
        tHistory& q = CreateHistory();
        if (!q.GetPendingIds().isEmpty())
            q.FailAllPending();
    }
    // "<status> <machine>" of each History event, and the Pending rows.
    QStringList Queue()
    {
        QStringList out;
        OpenHistoryFile(); // made when missing
        for (const QString& id : Column(Data(), "SELECT \"HisEvId\" FROM \"History\" ORDER BY \"HisEvId\""))
            if (std::unique_ptr<tHistoryEvent> e = GetHistoryEvent(id))
                out << tHistory::StatusName(e->Status) + " " + e->MachineId;
        out << QStringLiteral("pending %1").arg(RowCount("Pending"));
        return out;
    }
};

} // namespace

// The poll is committed, then the program dies before the driver reports
// success: the next start finds the poll and records the event as done.
TEST_F(KilledJobs, APollStoredBeforeTheKillIsRecordedAsSuccessful)
{
    std::unique_ptr<tMachine> m = Machine("tEcrTecFs1650");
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
    std::unique_ptr<tMachine> m = Machine("tEcrTecFs1650");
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
    std::unique_ptr<tMachine> m = Machine("tEcrTecTestModel");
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
    std::unique_ptr<tMachine> m = Machine("tEcrTecFs1650");
    std::unique_ptr<tActn> a = DeptPoll(*m);
    ASSERT_TRUE(KilledAt("poll saving", *m, *a));
    Restart();
    EXPECT_EQ(Queue(), QStringList({"Failed M1", "pending 0"}));
    EXPECT_EQ(RowCount("AllPolls"), 0);
}
