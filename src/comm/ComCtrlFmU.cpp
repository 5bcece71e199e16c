/*
 * Owns the running poll sessions in slots 1 to kSessionSlots ([0] is never used).
 * StartNewSessionHistory puts a new session in the lowest empty slot and runs its first step.
 * Posted messages come back through customEvent and go to the session in their slot. A session
 * ends itself through the Release callback: ReleaseSession marks the slot, and freeWhenIdle
 * destroys the session once none of its code is running. Then any port refused for want of a slot
 * is started again. SlotTop follows the highest occupied slot through both paths.
 */
#include "ComCtrlFmU.h"

#include "CommApp.h"
#include "CommLog.h"
#include "SessionScope.h"
#include "WallClock.h"

#include <QDebug>

TfmComCtrl::TfmComCtrl(ISessionQueue& queue, WallClock& clock, TCommWindowFactory windows, QObject* parent)
    : QObject(parent), m_queue(queue), m_clock(clock), m_windows(std::move(windows))
{
}

TfmComCtrl::~TfmComCtrl()
{
    // The end of the program: every line is closed with its window.
    for (auto& s : m_slots)
        s.reset();
}

TPollSession* TfmComCtrl::Slot(int slot) const
{
    if (slot < 1 || slot > kSessionSlots)
        return nullptr;
    // Slot numbers index the arrays directly, which is why [0] stays unused.
    return m_slots[size_t(slot)].get();
}

int TfmComCtrl::SessionCount() const
{
    int n = 0;
    // A released session still holds its slot until it is freed, but it is not counted.
    for (int i = 1; i <= kSessionSlots; ++i)
        if (m_slots[size_t(i)] && !m_released[size_t(i)])
            ++n;
    return n;
}

void TfmComCtrl::StartNewSessionHistory(std::unique_ptr<tMachine> machine, std::unique_ptr<tHistoryEvent> event)
{
    if (!machine || !event)
        throw Exception(QStringLiteral("No machine or event for the session"));
    int slot = 1;
    // A released slot that is not yet freed still counts as taken.
    while (slot <= kSessionSlots && m_slots[size_t(slot)])
        ++slot;
    if (slot > kSessionSlots) {
        // Each port is kept once, so startRefused starts it only once.
        if (!m_refusedPorts.contains(event->ComPort))
            m_refusedPorts << event->ComPort;
        throw Exception(QStringLiteral("No free session slot"));
    }
    TSessionServices services;
    services.Queue = &m_queue;
    services.Clock = &m_clock;
    services.OwnerWindow = this;
    services.CreateWindow = m_windows;
    // The session frees itself through its owner. The destructor resets every slot, so no session
    // outlives the this it captured.
    services.Release = [this](int s) { ReleaseSession(s); };
    m_slots[size_t(slot)] = std::make_unique<TPollSession>(services, std::move(machine), std::move(event), slot);
    m_released[size_t(slot)] = false;
    // With slots 1 and 3 taken SlotTop is 3; a new session in slot 2 leaves it at 3, and one in
    // slot 4 raises it to 4.
    SlotTop = std::max(SlotTop, slot);
    try {
        m_slots[size_t(slot)]->Begin();
    } catch (...) {
        // A session that could not take its first step is not left in its
        // slot: the queue keeps the event and frees the port.
        m_slots[size_t(slot)].reset();
        // With slots 1 and 2 taken and slot 5 just reset, SlotTop drops from 5 through 4 and 3 to
        // 2.
        while (SlotTop > 0 && !m_slots[size_t(SlotTop)])
            --SlotTop;
        // Rethrown, so the queue sees that the start failed.
        throw;
    }
}

void TfmComCtrl::QueueLog(const QString& line)
{
    try {
        // A failed log write never reaches the caller; the line and the reason go to the debug
        // output instead.
        AddQueueLogEntry(m_clock.Now(), line);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Poll queue:" << line << "(" << ExceptionMessage(e) << ")";
    }
}

bool TfmComCtrl::CancelSession(const QString& port, const QString& eventId)
{
    for (int i = 1; i <= kSessionSlots; ++i) {
        TPollSession* s = m_slots[size_t(i)].get();
        // Released, closing or eventless sessions can no longer be cancelled and are passed over.
        if (!s || m_released[size_t(i)] || s->Closing() || !s->SessEvent)
            continue;
        if (s->SessEvent->ComPort != port || s->SessEvent->HisEvId != eventId)
            continue;
        // With a window, this takes the same path as its Cancel button. Without one, MpmUserCancel
        // is posted to the slot and arrives later through customEvent.
        if (ICommWindow* w = s->CommForm())
            w->CancelClick();
        else
            PostSessionMessage(this, i, MpmUserCancel);
        return true;
    }
    return false;
}

void TfmComCtrl::customEvent(QEvent* event)
{
    // Other event types go to QObject.
    if (event->type() != PollSessionEventType())
        return QObject::customEvent(event);
    auto* m = static_cast<TPollSessionEvent*>(event);
    const int slot = m->Slot();
    TPollSession* s = Slot(slot);
    // A message for an empty or released slot is dropped, so nothing reaches a session that is
    // waiting to be freed.
    if (!s || m_released[size_t(slot)])
        return;
    s->Deliver(m->Message());
}

void TfmComCtrl::ReleaseSession(int slot)
{
    if (!Slot(slot))
        return;
    m_released[size_t(slot)] = true;
    freeWhenIdle(slot);
}

void TfmComCtrl::freeWhenIdle(int slot)
{
    // This also covers a deferred retry that arrives after the slot was freed, or after it was
    // taken by a new, unreleased session.
    if (!m_released[size_t(slot)] || !m_slots[size_t(slot)])
        return;
    // The session's code (the closing step, or a driver step under a window
    // that is still open) must have returned first.
    if (SessionCodeRunning(slot)) {
        // Tried again when the session's code returns; the slot stays taken until then.
        WhenSessionCodeEnds(slot, this, [this, slot] { freeWhenIdle(slot); });
        return;
    }
    m_slots[size_t(slot)].reset();
    // Clearing the flag lets the slot take the next session as a live one.
    m_released[size_t(slot)] = false;
    ForgetSessionDialogs(slot);
    while (SlotTop > 0 && !m_slots[size_t(SlotTop)])
        --SlotTop;
    // A slot is free now, so ports refused earlier get another try.
    startRefused();
}

void TfmComCtrl::startRefused()
{
    // The list is copied and cleared first. StartNext may start a session that gets refused again
    // and appended, and that port then waits for the next free slot instead of being retried in
    // this loop.
    const QStringList ports = m_refusedPorts;
    m_refusedPorts.clear();
    for (const QString& port : ports) {
        try {
            m_queue.StartNext(port);
        } catch (const std::exception& e) {
            QueueLog(QStringLiteral("Port %1 could not be started: %2").arg(port, ExceptionMessage(e)));
        }
    }
}

std::unique_ptr<TfmComCtrl> MakeProgramSessionOwner()
{
    // One queue for the whole program, shared by every owner made here.
    static THistorySessionQueue queue;
    return std::make_unique<TfmComCtrl>(queue, SystemWallClock(), ProgramCommWindows());
}
