#pragma once
// A wall clock that reads the local time of a named time zone, as the
// system clock does under TZ, over simulated time: the hour skipped in
// spring and the hour read twice in autumn come as they do on a real
// computer. Time runs with RunTo(), the timers of the clock firing on the
// way at their own moments. Set() moves the clock without moving the
// timers, as setting the computer's clock does, and as waking from sleep
// does: timers count running time, the clock counts the time of day.
//
//   ZoneClock clock("Europe/Berlin", {2026, 3, 28}, {5, 0});
//   clock.RunTo({2026, 3, 29}, {3, 10});   // 01:59 is followed by 03:00
//   clock.Set(60 * MsPerMinute);            // the clock set forward an hour

#include "WallClock.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <stdexcept>

class ZoneClock : public WallClock {
public:
    // The clock reads that local date and time of the zone (an IANA name).
    ZoneClock(const QByteArray& zone, QDate date, QTime time) : m_zone(zone)
    {
        if (!m_zone.isValid())
            throw std::runtime_error("unknown time zone " + zone.toStdString());
        m_utcStart = Utc(date, time);
    }

    TDateTime Now() const override { return QDateTimeToDateTime(Local()); }
    TickClock& Timers() override { return m_ticks; }

    // The clock's reading in the zone.
    QDateTime Local() const { return QDateTime::fromMSecsSinceEpoch(UtcMs(), m_zone); }
    qint64 UtcMs() const { return m_utcStart + m_set + m_ticks.NowMs(); }
    // The instant at which the zone reads that local date and time (the
    // first of two in the repeated hour; one hour later in the skipped one).
    qint64 Utc(QDate date, QTime time) const { return QDateTime(date, time, m_zone).toMSecsSinceEpoch(); }

    // Lets time run until the clock reads that local date and time, firing
    // each timer when it falls due and calling `after` after each one.
    void RunTo(QDate date, QTime time, const std::function<void()>& after = {})
    {
        const qint64 until = Utc(date, time);
        for (;;) {
            const qint64 next = m_ticks.NextDueMs();
            if (next < 0 || UtcMs() + next > until)
                break;
            m_ticks.AdvanceToNext();
            if (after)
                after();
        }
        if (until > UtcMs())
            m_ticks.Advance(until - UtcMs());
    }
    // Sets the clock forward (ms > 0) or back, the timers left as they are.
    void Set(qint64 ms) { m_set += ms; }

private:
    QTimeZone m_zone;
    ManualTickClock m_ticks;
    qint64 m_utcStart = 0;
    qint64 m_set = 0;
};
