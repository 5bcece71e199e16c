#pragma once
// Ruvello killed (kill -9) at the worst moments of a queued job. A child
// process runs the real queue, session, driver and tables against the
// simulated register Sim and is killed at a stop point (StopPoints.h); the
// test then starts again as the program does (the queue read anew, events
// left pending closed) and looks at what the user is told.
//
//   std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650");
//   std::unique_ptr<tActn> a = ReceiveAction(*m, "tEcrPrgTecFs1650Sfkc");
//   EXPECT_EQ(RecordedAfterKill("program saving", 3, *m, *a),    // its third passing
//             QStringList({"Failed M1", "pending 0"}));
//
// TecKilledJobHome has the TEC register at the far end, answering the
// program's commands, with the logon program "P0" of the TEC models.

#include "SessionLineHome.h"
#include "StopPoints.h"
#include "TecRegisterSim.h"
#include "TecTestTypes.h"
#include "TecText.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// A row of a table of kills: where the job is killed (the stop point and
// its passing), what the next start records (Queue()'s first line), and
// what the job's tables then hold (a value the test looks at).
struct KillCase {
    const char* name;
    const char* where;
    int nth;
    const char* recorded;
    const char* value;
};
inline void PrintTo(const KillCase& k, std::ostream* os)
{
    *os << k.name;
}
inline std::string KillCaseName(const testing::TestParamInfo<KillCase>& info)
{
    return info.param.name;
}

template <class Sim>
class KilledJobHome : public SessionLineHome<Sim> {
protected:
    using Base = SessionLineHome<Sim>;

    void TearDown() override
    {
        SetStopPointHandler(nullptr);
        Base::TearDown();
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
            SetStopPointHandler([this, where, nth, passed = 0](const char* at) mutable {
                if (qstrcmp(at, where) == 0 && ++passed == nth) {
                    AtTheKill();
                    raise(SIGKILL);
                }
            });
            try {
                CreateHistory().SetClock([this] { return this->clock.Now(); });
                this->RunQueued(m, action);
            } catch (...) {
                _exit(3);
            }
            _exit(4); // the stop point was to end it
        }
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // What happens in the child just before it is killed (nothing here).
    virtual void AtTheKill() {}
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
        for (const QString& id : Column(this->Data(), "SELECT \"HisEvId\" FROM \"History\" ORDER BY \"HisEvId\""))
            if (std::unique_ptr<tHistoryEvent> e = GetHistoryEvent(id))
                out << tHistory::StatusName(e->Status) + " " + e->MachineId;
        out << QStringLiteral("pending %1").arg(Base::RowCount("Pending"));
        return out;
    }
    // The "Message" of the History's last event: why it failed.
    QString LastMessage()
    {
        OpenHistoryFile();
        const QStringList ids = Column(this->Data(), "SELECT \"HisEvId\" FROM \"History\" ORDER BY \"HisEvId\"");
        const std::unique_ptr<tHistoryEvent> e = ids.isEmpty() ? nullptr : GetHistoryEvent(ids.last());
        return e ? e->Message : QStringLiteral("no event");
    }
    // The queue as the next start leaves it (Queue()) after the action was
    // killed at the nth passing of the stop point with its event pending.
    QStringList RecordedAfterKill(const char* where, int nth, const tMachine& m, tActn& action)
    {
        if (!KilledAt(where, m, action, nth))
            return {QStringLiteral("not killed at %1 %2").arg(QLatin1String(where)).arg(nth)};
        if (const QStringList killed = Queue(); killed != QStringList({QStringLiteral("pending 1")}))
            return QStringList({QStringLiteral("killed with")}) + killed;
        Restart();
        return Queue();
    }
};

class TecKilledJobHome : public KilledJobHome<TecRegisterSim> {
protected:
    void SetUp() override
    {
        KilledJobHome::SetUp();
        RegisterTecTestTypes();
        reg.AnswerCommands(true);
        reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
    }
};
