#pragma once
// A manual clock for the click guards of choosing lists: while it is
// installed a freshly shown list ignores clicks until PassHold() moves time
// past the double-click interval.

#include "InputGuards.h"
#include "TickClock.h"

class GuardClock {
public:
    GuardClock() { ClickGuard::SetClock(&m_clock); }
    ~GuardClock() { ClickGuard::SetClock(nullptr); }
    GuardClock(const GuardClock&) = delete;
    GuardClock& operator=(const GuardClock&) = delete;

    void Advance(qint64 ms) { m_clock.Advance(ms); }
    // Past the double-click interval after the last show.
    void PassHold() { m_clock.Advance(ClickGuard::HoldMs()); }

private:
    ManualTickClock m_clock;
};
