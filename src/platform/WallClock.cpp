/*
 * Provides a singleton system clock over the library's time and timers, and a manual clock that
 * adds ticks to a fixed start, plus conversions between day fractions and whole milliseconds.
 */
#include "WallClock.h"

#include <cmath>

namespace {

class SystemClock : public WallClock {
public:
    TDateTime Now() const override { return ::Now(); }
    TickClock& Timers() override { return SystemTickClock(); }
};

} // namespace

WallClock& SystemWallClock()
{
    static SystemClock clock;
    return clock;
}

ManualWallClock::ManualWallClock(TDateTime start) : m_startMs(DateTimeMs(start)) {}

TDateTime ManualWallClock::Now() const
{
    return MsDateTime(m_startMs + m_ticks.NowMs());
}

void ManualWallClock::AdvanceTo(TDateTime moment)
{
    // A difference of zero or less leaves the clock alone; it never runs back.
    const qint64 ms = DateTimeMs(moment) - (m_startMs + m_ticks.NowMs());
    if (ms > 0)
        m_ticks.Advance(ms);
}

qint64 DateTimeMs(TDateTime moment)
{
    return std::llround(moment * double(MsPerDay));
}

qint64 TimeOfDayMs(TDateTime moment)
{
    const qint64 ms = DateTimeMs(moment) % MsPerDay;
    // % keeps the sign of a moment before the epoch; adding a day maps -1 ms to 86399999.
    return ms < 0 ? ms + MsPerDay : ms;
}

TDateTime MsDateTime(qint64 ms)
{
    return double(ms) / double(MsPerDay);
}
