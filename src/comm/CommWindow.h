#pragma once
// What a polling session asks of its communication window: the visible side
// of the session that owns the line to the register and the driver on it.
// The program's window is TCommunicateLogic (CommunicateLogic.h) shown by
// TfrmCommunicate; the session tests use a fake.

#include "CommBase.h"
#include "GlobalTypes.h"

#include <functional>
#include <memory>

class QObject;
class WallClock;
class tActn;
class tMachine;

class ICommWindow : public ICommProgress {
public:
    ~ICommWindow() override = default;

    virtual void Show() = 0;
    // Brings the window to the front.
    virtual void Focus() = 0;
    // Opens the line to the register: a direct serial port, or the modem of
    // that name dialling the dial string; then the data switch and the
    // driver's logon, whose outcome comes as a session message. Raises
    // EPortInUse when the port or modem is in use ("Device Busy"), any
    // other exception when the line cannot be opened.
    virtual void OpenLine(const QString& portName, const QString& dialString) = 0;
    // Writes the session's log and closes the line (a modem hangs up
    // first); `closed` runs once the line is closed.
    virtual void Terminate(tMpMessage lastMessage, std::function<void()> closed) = 0;
    // Cancel and Cancel All.
    virtual void SetCancelEnabled(bool on) = 0;
    // The busy timer posts MpmBusyTimeOut every `ms` until stopped.
    virtual void StartBusyTimer(qint64 ms) = 0;
    virtual void StopBusyTimer() = 0;
    // The no-activity watchdog.
    virtual void SetWatchdog(bool on) = 0;
    // The driver's calls.
    virtual void LoggedOn() = 0;
    // Runs the action on the logged-on line; no action fails at once.
    virtual void PerformAction(tActn* action) = 0;
    // Stops the driver: nothing of it runs or posts any more.
    virtual void StopDriver() = 0;
    // The status lines into the session text file (rewritten).
    virtual void SaveCommErr() = 0;
    // A line of the port log, while the line is open.
    virtual void PortLog(const QString& text) = 0;
    // What the Cancel button does.
    virtual void CancelClick() = 0;
    // Why the line or the last action failed, when a failure arrives: the
    // driver's reason for its action, else the window's own (the line, the
    // modem, the watchdog); empty when neither knows.
    virtual TTransferFailure Failure() const { return {}; }
};

// What a session hands the window it creates.
struct TCommWindowParams {
    tMachine* Machine = nullptr; // the session's copy
    int Slot = 0;
    int CommType = kSessionCommType;
    QObject* OwnerWindow = nullptr; // where session messages go
    WallClock* Clock = nullptr;
    int DialAttempts = 1;      // the modem's attempts (InitRetry + 1)
    qint64 RedialWaitMs = 0;   // between them (WaitTime seconds)
    int PortIndex = 0;         // the port's place in the queue's port list
    // Ends the session through its state machine (the watchdog's last resort).
    std::function<void()> AbortSession;
};

using TCommWindowFactory = std::function<std::unique_ptr<ICommWindow>(const TCommWindowParams&)>;
