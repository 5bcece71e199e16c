#pragma once
// The date and time of day for code that acts at given times of the clock
// (the calendar scheduler, the schedule runner, the overdue prompt): Now()
// and the timers come from one clock, so that tests run a simulated day in
// milliseconds.
//
//   SystemWallClock()  the local date and time; timers of SystemTickClock()
//   ManualWallClock    a date and time that moves only with Advance(); due
//                      timers fire inside Advance(), in order, synchronously
//
// Moments are compared in whole milliseconds (DateTimeMs): a time of day
// plus "10 minutes" meets a time of the clock exactly, which day fractions
// in floating point do not promise.

#include "SysUtils.h"
#include "TickClock.h"

class WallClock {
public:
    virtual ~WallClock() = default;
    // The current local date and time.
    virtual TDateTime Now() const = 0;
    // The clock whose timers the caller makes (TickClock::CreateTimer).
    virtual TickClock& Timers() = 0;
};

// The real clock of the program.
WallClock& SystemWallClock();

class ManualWallClock : public WallClock {
public:
    // Reads `start` (rounded to the millisecond) until time moves on.
    explicit ManualWallClock(TDateTime start);

    TDateTime Now() const override;
    TickClock& Timers() override { return m_ticks; }
    ManualTickClock& Ticks() { return m_ticks; }

    // Moves time forward by ms, firing every timer that falls due on the way.
    void Advance(qint64 ms) { m_ticks.Advance(ms); }
    // Moves time forward to the moment (nothing when it has passed).
    void AdvanceTo(TDateTime moment);

private:
    ManualTickClock m_ticks;
    qint64 m_startMs;
};

inline constexpr qint64 MsPerDay = 86400000;
inline constexpr qint64 MsPerMinute = 60000;

// A date-time as whole milliseconds since 30 December 1899 (rounded).
qint64 DateTimeMs(TDateTime moment);
// The time of day of a moment in milliseconds (0 to one day less a millisecond).
qint64 TimeOfDayMs(TDateTime moment);
// Milliseconds as a date-time.
TDateTime MsDateTime(qint64 ms);
