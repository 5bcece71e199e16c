#pragma once
// One polling session: carries a poll event of the queue from the moment its
// port is free until the line is closed again. It opens the communication
// window, waits out a deferred retry, opens the line (or dials), lets the
// driver log on, performs the event's action, runs the machine's further
// pending events on the open line, applies the retry rules, and finally
// closes the line, frees the port and lets the queue start the port's next
// event.
//
// Every event of the session, of its window and of its driver arrives as a
// session message (GlobalTypes.h) through the session owner (TfmComCtrl),
// which hands it to Deliver(). The state machine handles one message at a
// time: a message that arrives while a step is still running (a step that
// waits on the clock, or that has a picker open) is handled once that step
// has ended. Waits inside steps are timers of the session's clock; nothing
// sleeps.
//
// States (tMpState): MpsLogon at creation; MpsLoggingOn once the line is
// being opened; MpsPolling after the logon; MpsDone when the session
// closes; MpsAbort when the no-activity watchdog gave it up; MpsClosed once
// the port is free again.

#include "CommWindow.h"
#include "GlobalTypes.h"
#include "HistoryUnit.h"
#include "PollSessionQueue.h"

#include <QObject>
#include <deque>
#include <functional>
#include <memory>

class WallClock;

// What the session owner gives each session.
struct TSessionServices {
    ISessionQueue* Queue = nullptr;
    WallClock* Clock = nullptr;
    QObject* OwnerWindow = nullptr; // where session messages are posted
    TCommWindowFactory CreateWindow;
    // Frees the session's slot (the session is closed).
    std::function<void(int slot)> Release;
};

class TPollSession : public QObject {
    Q_OBJECT
public:
    // The session takes the machine and the event (copies made for it by the
    // queue, the event's callback and report options restored).
    TPollSession(const TSessionServices& services, std::unique_ptr<tMachine> machine,
                 std::unique_ptr<tHistoryEvent> event, int slot);
    ~TPollSession() override;

    tMpState SessState = MpsLogon;
    std::unique_ptr<tHistoryEvent> SessEvent;
    std::unique_ptr<tMachine> SessMachine;
    int32_t BusyRetries = 0;
    uint8_t CommType = kSessionCommType;
    tMpMessage SessMsg = MpmInitial;
    uint8_t SessSlot = 0;
    QObject* OwnerWindow = nullptr;
    // The communication window; created on the first step, owned here.
    ICommWindow* CommForm() const { return m_window.get(); }

    // Handles a message now, or after the step that is running.
    void Deliver(tMpMessage message);
    // The first step (MpmInitial), as the owner runs it once the session is in its slot.
    void Begin() { Deliver(MpmInitial); }
    // Gives up the session (the window's watchdog found it stalled twice):
    // a pending event ends Failed and the session closes.
    void Abort();
    // The session is closing or closed: it takes no more messages.
    bool Closing() const { return m_closing; }
    // A step is running (it waits on the clock or has a window open).
    bool Stepping() const { return m_stepping; }

private:
    struct Item {
        bool abort = false;
        tMpMessage message = MpmInitial;
    };
    void drain();
    void runItem(const Item& item);
    void runStep(const std::function<void()>& fn);
    void finishStep();
    void later(qint64 ms, std::function<void()> fn);
    void startClosing();
    void closed();

    // The state table.
    void handle(tMpMessage message);
    void logon(tMpMessage message);
    void loggingOn(tMpMessage message);
    void polling(tMpMessage message);
    void done(tMpMessage message);
    void abort();

    // Recurring steps.
    void openLine();
    void openLineNow();
    void cancelAll(bool machineFirst);
    void loggingOnFailed();
    void pollStart();
    void pollSucceeded();
    void pollFailed();
    void userCancel();
    bool nextOnLine();
    void perform();
    void checkBound();
    bool initRetryLeft() const;
    bool defRetryLeft() const;
    void deferEvent();
    void finishEvent();
    // The reason given to the machine's other events that the failure ends
    // or defers without running them.
    QString notRun() const;
    void setStatus(int32_t status, int32_t state);
    void save();
    void report(int result);
    void line(const QString& text, bool blank = false);
    void unexpectedMessage(tMpMessage message);
    QString actionName() const;
    ICommWindow& window();

    TSessionServices m_services;
    ISessionQueue& m_queue;
    std::unique_ptr<ICommWindow> m_window;
    TTransferFailure m_failure; // why the last action or logon failed
    std::deque<Item> m_inbox;
    bool m_stepping = false;
    int m_pending = 0; // continuations of the running step waiting on the clock
    bool m_closing = false;
    QString m_port; // the event's comm port, freed at the end
};

// "Waiting for Deferred Retry in " ... : the whole seconds from `from` to `to`.
int64_t WholeSecondsBetween(TDateTime from, TDateTime to);
