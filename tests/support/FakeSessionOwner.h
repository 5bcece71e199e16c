#pragma once
// A session owner for queue tests: records every session the queue starts
// (one per port at a time) and ends them on command the way the sessions do,
// through the queue: results into the event, the port freed, its next event
// started.

#include "HistoryUnit.h"

#include <functional>
#include <map>

class FakeSessionOwner : public IPollSessionOwner {
public:
    FakeSessionOwner() : m_previous(SetPollSessionOwner(this)) {}
    ~FakeSessionOwner() override { SetPollSessionOwner(m_previous); }

    QStringList Started;     // "<port> <event id> <machine id> <script id>" per session or line reuse
    QStringList Log;         // the queue's log lines
    bool Refuse = false;     // the next sessions cannot be started
    struct Session {
        std::unique_ptr<tMachine> Machine;
        std::unique_ptr<tHistoryEvent> Event;
    };
    std::map<QString, Session> Running; // by port

    void StartNewSessionHistory(std::unique_ptr<tMachine> machine, std::unique_ptr<tHistoryEvent> event) override
    {
        if (Refuse)
            throw Exception(QStringLiteral("No free session slot"));
        const QString port = event->ComPort;
        run(port, std::move(machine), std::move(event));
    }
    void QueueLog(const QString& line) override { Log << line; }
    // The user cancelled the session running the event: it ends cancelled,
    // as a session cancelled from its window does.
    QStringList Cancelled; // "<port> <event id>" per session cancelled
    bool CancelSession(const QString& port, const QString& eventId) override
    {
        auto it = Running.find(port);
        if (it == Running.end() || it->second.Event->HisEvId != eventId)
            return false;
        Cancelled << port + " " + eventId;
        tHistoryEvent& e = *it->second.Event;
        e.Mode = HistoryMode;
        e.Status = hsUserCancel;
        History()->SaveEvent(e);
        e.Report(hrFailure);
        close(port);
        return true;
    }

    tHistoryEvent& EventOn(const QString& port) { return *Running.at(port).Event; }

    // The action succeeded; with `nextOnLine` the same machine's next event
    // runs on the open line, else the session closes.
    void Succeed(const QString& port, bool nextOnLine = false)
    {
        Session& s = Running.at(port);
        tHistoryEvent& e = *s.Event;
        e.Mode = HistoryMode;
        e.Status = e.InitRetryCount == -1 && e.DefRetryCount == -1 ? hsSuccessful : hsSuccessWithRetry;
        e.State = hsPolling;
        History()->SaveEvent(e);
        e.Report(hrSuccess);
        if (nextOnLine && History()->NextOnConnection(s.Event)) {
            Started << QStringLiteral("%1 %2 %3 %4 (open line)")
                           .arg(port, s.Event->HisEvId, s.Event->MachineId, s.Event->ScriptId);
            s.Event->Status = hsActive;
            History()->SaveEvent(*s.Event);
            return;
        }
        close(port);
    }
    // The logon failed: the queue's retry rules decide (`observe` sees the
    // event's id right after them), then the session closes.
    void Fail(const QString& port, const std::function<void(const QString&)>& observe = {})
    {
        tHistoryEvent& e = *Running.at(port).Event;
        e.Status = hsRetry;
        History()->SaveEvent(e);
        const QString machineId = e.MachineId, id = e.HisEvId;
        close(port, [&] {
            History()->RetryLater(machineId);
            if (observe)
                observe(id);
        });
    }

private:
    void run(const QString& port, std::unique_ptr<tMachine> machine, std::unique_ptr<tHistoryEvent> event)
    {
        Started << QStringLiteral("%1 %2 %3 %4").arg(port, event->HisEvId, event->MachineId, event->ScriptId);
        event->Status = hsActive;
        History()->SaveEvent(*event);
        Running[port] = Session{std::move(machine), std::move(event)};
    }
    template <class F = void (*)()> void close(const QString& port, F before = [] {})
    {
        Session s = std::move(Running.at(port));
        Running.erase(port);
        before();
        History()->SetPortBusy(port, false);
        History()->StartNext(port);
    }
    IPollSessionOwner* m_previous;
};
