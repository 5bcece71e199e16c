#pragma once
// Time for drivers, modems and queues: a clock with timers that tests can
// replace by a manual one, so time-outs and pauses cost no real time.
//
// The serial layer counts time-outs and pauses in ticks of 55 ms.
// TickClock::Ticks(n) gives the milliseconds of n ticks.
//
//   SystemTickClock()  real time, timers are QTimers
//   ManualTickClock    time moves only by Advance(); due timers fire inside
//                      Advance(), in deadline order, synchronously
//
// Code takes a TickClock& (usually defaulting to SystemTickClock()) and makes
// its timers with CreateTimer(); it never uses QTimer or sleeps directly.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// A timer made by a TickClock. Single-shot unless SetSingleShot(false).
class ClockTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts (or restarts) with the full interval.
    virtual void Start(qint64 ms) = 0;
    void Start() { Start(m_interval); }
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    // Milliseconds until the next time-out; -1 when inactive.
    virtual qint64 RemainingMs() const = 0;
    qint64 Interval() const { return m_interval; }
    void SetInterval(qint64 ms) { m_interval = ms; }
    bool IsSingleShot() const { return m_singleShot; }
    void SetSingleShot(bool on) { m_singleShot = on; }

signals:
    void timeout();

protected:
    qint64 m_interval = 0;
    bool m_singleShot = true;
};

class TickClock {
public:
    static constexpr qint64 kTickMs = 55;
    static constexpr qint64 Ticks(qint64 ticks) { return ticks * kTickMs; }

    virtual ~TickClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual qint64 NowMs() const = 0;
    // A new stopped timer, owned by parent (or by the caller when null).
    virtual ClockTimer* CreateTimer(QObject* parent) = 0;
    // Calls fn once after ms, unless context is destroyed first.
    void SingleShot(qint64 ms, QObject* context, std::function<void()> fn);
};

// The real-time clock of the program.
TickClock& SystemTickClock();

class ManualTickClock : public TickClock {
public:
    ManualTickClock() = default;
    ~ManualTickClock() override;
    ManualTickClock(const ManualTickClock&) = delete;
    ManualTickClock& operator=(const ManualTickClock&) = delete;

    qint64 NowMs() const override { return m_now; }
    ClockTimer* CreateTimer(QObject* parent) override;

    // Moves time forward by ms, firing every timer that falls due on the
    // way, at its own time and in order (a timer started by a time-out fires
    // too when it falls due before the end).
    void Advance(qint64 ms);
    void AdvanceTicks(qint64 ticks) { Advance(Ticks(ticks)); }
    // Moves time to the next deadline and fires what is due; false when no
    // timer is active.
    bool AdvanceToNext();
    int ActiveTimers() const;
    // Milliseconds to the next deadline; -1 when no timer is active.
    qint64 NextDueMs() const;

private:
    class Timer;
    friend class Timer;
    Timer* nextDue(qint64 limit) const;
    qint64 m_now = 0;
    quint64 m_sequence = 0;
    std::vector<Timer*> m_timers;
};
