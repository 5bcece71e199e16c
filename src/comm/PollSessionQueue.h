#pragma once
// What a polling session asks of the poll queue and the machine file. The
// program's sessions use THistorySessionQueue over the queue (History());
// the session tests use a fake that records every call.

#include "HistoryUnit.h"

#include <memory>

class ISessionQueue {
public:
    virtual ~ISessionQueue() = default;
    // The queue's clock: retry times are set and measured on it.
    virtual TDateTime Now() const = 0;
    virtual int32_t GetInitRetry() const = 0;
    virtual int32_t GetDefRetry() const = 0;
    virtual int32_t GetWaitTime() const = 0;
    virtual void SaveEvent(tHistoryEvent& event) = 0;
    // The machine's other pending events, with the reason those that fail keep.
    virtual void RetryLater(const QString& machineId, const QString& reason) = 0;
    virtual void CancelMachine(const QString& machineId) = 0;
    virtual void FailMachine(const QString& machineId, const QString& reason) = 0;
    virtual bool NextOnConnection(std::unique_ptr<tHistoryEvent>& event) = 0;
    virtual bool AskAgain(std::unique_ptr<tHistoryEvent>& event, const tMachine& machine) = 0;
    // The pending event of that id read again (its machine found anew), or nothing.
    virtual std::unique_ptr<tHistoryEvent> LoadPendingEvent(const QString& id) = 0;
    virtual void SetPortBusy(const QString& port, bool busy) = 0;
    virtual void StartNext(const QString& port) = 0;
    // The port's place in the queue's port list (-1: none); windows are placed by it.
    virtual int PortIndex(const QString& port) const = 0;
    // Writes the session's machine back into the machine file (tMachine::Update).
    virtual void UpdateMachine(tMachine& machine) = 0;
};

// The program's queue (created when there is none).
class THistorySessionQueue : public ISessionQueue {
public:
    TDateTime Now() const override { return queue().Now(); }
    int32_t GetInitRetry() const override { return queue().GetInitRetry(); }
    int32_t GetDefRetry() const override { return queue().GetDefRetry(); }
    int32_t GetWaitTime() const override { return queue().GetWaitTime(); }
    void SaveEvent(tHistoryEvent& event) override { queue().SaveEvent(event); }
    void RetryLater(const QString& machineId, const QString& reason) override
    {
        queue().RetryLater(machineId, reason);
    }
    void CancelMachine(const QString& machineId) override { queue().CancelMachine(machineId); }
    void FailMachine(const QString& machineId, const QString& reason) override
    {
        queue().FailMachine(machineId, reason);
    }
    bool NextOnConnection(std::unique_ptr<tHistoryEvent>& event) override { return queue().NextOnConnection(event); }
    bool AskAgain(std::unique_ptr<tHistoryEvent>& event, const tMachine& machine) override
    {
        return queue().AskAgain(event, machine);
    }
    std::unique_ptr<tHistoryEvent> LoadPendingEvent(const QString& id) override
    {
        return queue().LoadPendingEvent(id);
    }
    void SetPortBusy(const QString& port, bool busy) override { queue().SetPortBusy(port, busy); }
    void StartNext(const QString& port) override { queue().StartNext(port); }
    int PortIndex(const QString& port) const override { return queue().PortIndex(port); }
    void UpdateMachine(tMachine& machine) override { machine.Update(); }

private:
    static tHistory& queue() { return CreateHistory(); }
};
