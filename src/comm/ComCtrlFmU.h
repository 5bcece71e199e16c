#pragma once
// The session owner TfmComCtrl: the program's one hidden receiver of session
// messages. The poll queue hands it each due event (StartNewSessionHistory);
// it gives the session the lowest free slot of 1 to 128 and runs its first
// step. Every message the sessions' windows and drivers post
// (PostSessionMessage, slot and message) arrives here and goes to the
// session in that slot; a message for an empty slot is ignored.
//
// The program makes one at start-up over the poll queue, the system clock
// and the communication windows (MakeProgramSessionOwner) and installs it
// with SetPollSessionOwner; tests make it over a fake queue or the real one,
// a manual clock, and windows without a screen.

#include "CommWindow.h"
#include "PollSessionOwner.h"
#include "PollingSessionU.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <memory>

class WallClock;

class TfmComCtrl : public QObject, public IPollSessionOwner {
    Q_OBJECT
public:
    TfmComCtrl(ISessionQueue& queue, WallClock& clock, TCommWindowFactory windows, QObject* parent = nullptr);
    ~TfmComCtrl() override;

    // The highest slot in use; 0 when no session runs.
    int32_t SlotTop = 0;
    // The session in a slot (1 to 128), or nullptr.
    TPollSession* Slot(int slot) const;
    // The sessions running now.
    int SessionCount() const;

    // ---- IPollSessionOwner ----
    // Raises Exception "No free session slot" when all 128 are taken: the
    // queue leaves the event pending and the port idle; the port is started
    // again once a slot is free.
    void StartNewSessionHistory(std::unique_ptr<tMachine> machine, std::unique_ptr<tHistoryEvent> event) override;
    // Kept with the communication log: a row whose entry is the line.
    void QueueLog(const QString& line) override;
    // Cancels the session running that event on that port, as its window's
    // Cancel does (the queue monitor's Cancel). False when no session runs it now.
    bool CancelSession(const QString& port, const QString& eventId) override;

    // Frees the session in the slot once none of its code is on the stack;
    // messages for it are ignored from now on.
    void ReleaseSession(int slot);

protected:
    void customEvent(QEvent* event) override;

private:
    void freeWhenIdle(int slot);
    void startRefused();

    ISessionQueue& m_queue;
    WallClock& m_clock;
    TCommWindowFactory m_windows;
    std::array<std::unique_ptr<TPollSession>, kSessionSlots + 1> m_slots; // [0] unused
    std::array<bool, kSessionSlots + 1> m_released{};
    QStringList m_refusedPorts;
};

// The program's session owner: over the poll queue (History()), the
// system's clock and the communication windows on screen.
std::unique_ptr<TfmComCtrl> MakeProgramSessionOwner();
