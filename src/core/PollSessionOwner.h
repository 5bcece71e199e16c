#pragma once
// What the poll queue asks of the session owner: start a polling session for
// a due event on its machine. The session owner of the communication layer
// implements it and installs itself; tests install a fake that records what
// was started and reports results back through the queue, as a session does
// (tHistory::SaveEvent, RetryLater, CancelMachine, NextOnConnection,
// SetPortBusy and StartNext).

#include <QString>
#include <memory>

class tHistoryEvent;
class tMachine;

class IPollSessionOwner {
public:
    virtual ~IPollSessionOwner() = default;
    // Starts a session for the event on the machine. The owner takes both:
    // the event comes with its callback and its action's report options
    // restored. The port (the event's ComPort) is marked busy by the queue
    // and stays so until the session calls tHistory::SetPortBusy(port, false)
    // when it closes. A session that cannot be started raises: the queue then
    // leaves the event pending and frees the port.
    virtual void StartNewSessionHistory(std::unique_ptr<tMachine> machine, std::unique_ptr<tHistoryEvent> event) = 0;
    // Cancels the running session of the event `eventId` on `port` (an
    // Active event) as the communication window's Cancel does: the session
    // ends the event through the queue like any cancelled session. False
    // when no session of the owner runs that event now (it ended, or the
    // line moved on to another event). The queue monitor's Cancel of an
    // Active event comes here.
    virtual bool CancelSession(const QString& port, const QString& eventId) = 0;
    // A line of the queue's own log (an event the queue failed by itself, a
    // record it could not read), kept with the communication log.
    virtual void QueueLog(const QString& line) = 0;
};

// The installed session owner, or nullptr: without one the queue starts
// nothing and logs to the program's debug output.
IPollSessionOwner* PollSessionOwner();
IPollSessionOwner* SetPollSessionOwner(IPollSessionOwner* owner);
