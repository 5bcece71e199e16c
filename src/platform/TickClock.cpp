/*
 * Implements TickClock's two clocks: a real one of precise QTimers timed by a QElapsedTimer, and a
 * manual one whose time moves only when a test advances it. Manual timers register in their
 * clock's list. Advance repeatedly takes the earliest timer due by the end, sets the clock to its
 * deadline and fires it synchronously. SingleShot builds a self-deleting one-shot on any clock's
 * timers.
 */
#include "TickClock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <limits>

void TickClock::SingleShot(qint64 ms, QObject* context, std::function<void()> fn)
{
    // The timer has no parent. It deletes itself with deleteLater once it fires, or is stopped and
    // deleted when the context is destroyed first.
    ClockTimer* t = CreateTimer(nullptr);
    QPointer<QObject> guard(context);
    // Kept apart from the guard: a null context leaves the guard null from the start, and fn must
    // then still run.
    const bool hasContext = context != nullptr;
    if (context)
        QObject::connect(context, &QObject::destroyed, t, [t] { t->Stop(); t->deleteLater(); });
    QObject::connect(t, &ClockTimer::timeout, t, [t, guard, hasContext, fn = std::move(fn)] {
        t->deleteLater();
        if (hasContext && !guard)
            return;
        fn();
    });
    t->SetSingleShot(true);
    t->Start(ms);
}

namespace {

class RealTimer : public ClockTimer {
public:
    explicit RealTimer(QObject* parent) : ClockTimer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }
    void Start(qint64 ms) override
    {
        m_interval = ms;
        m_timer.setSingleShot(m_singleShot);
        // QTimer takes an int, so longer intervals are capped at the int maximum and negative ones
        // start at 0.
        m_timer.start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }
    qint64 RemainingMs() const override { return m_timer.isActive() ? m_timer.remainingTime() : -1; }

private:
    QTimer m_timer;
};

class RealClock : public TickClock {
public:
    RealClock() { m_elapsed.start(); }
    qint64 NowMs() const override { return m_elapsed.elapsed(); }
    ClockTimer* CreateTimer(QObject* parent) override { return new RealTimer(parent); }

private:
    QElapsedTimer m_elapsed;
};

} // namespace

TickClock& SystemTickClock()
{
    static RealClock clock;
    return clock;
}

class ManualTickClock::Timer : public ClockTimer {
public:
    Timer(ManualTickClock* clock, QObject* parent) : ClockTimer(parent), m_clock(clock)
    {
        clock->m_timers.push_back(this);
    }
    ~Timer() override
    {
        // A timer that outlives its clock was detached by the clock's destructor and has no list
        // to leave.
        if (m_clock)
            std::erase(m_clock->m_timers, this);
    }
    void Start(qint64 ms) override
    {
        m_interval = ms;
        if (!m_clock)
            return;
        m_active = true;
        m_due = m_clock->m_now + std::max<qint64>(ms, 0);
        // The sequence number lets timers with the same deadline fire in the order they were
        // started.
        m_seq = ++m_clock->m_sequence;
    }
    void Stop() override { m_active = false; }
    bool IsActive() const override { return m_active; }
    qint64 RemainingMs() const override { return m_active && m_clock ? m_due - m_clock->m_now : -1; }

    // Called by the clock when the timer falls due.
    void fire()
    {
        if (m_singleShot) {
            m_active = false;
        } else {
            // A periodic timer of 0 ms would never let time move on.
            m_due += std::max<qint64>(m_interval, 1);
            m_seq = ++m_clock->m_sequence;
        }
        emit timeout();
    }

    ManualTickClock* m_clock;
    bool m_active = false;
    qint64 m_due = 0;
    quint64 m_seq = 0;
};

ManualTickClock::~ManualTickClock()
{
    for (Timer* t : m_timers) {
        t->m_clock = nullptr;
        t->m_active = false;
    }
}

ClockTimer* ManualTickClock::CreateTimer(QObject* parent)
{
    return new Timer(this, parent);
}

ManualTickClock::Timer* ManualTickClock::nextDue(qint64 limit) const
{
    Timer* best = nullptr;
    for (Timer* t : m_timers) {
        if (!t->m_active || t->m_due > limit)
            continue;
        if (!best || t->m_due < best->m_due || (t->m_due == best->m_due && t->m_seq < best->m_seq))
            best = t;
    }
    return best;
}

void ManualTickClock::Advance(qint64 ms)
{
    const qint64 end = m_now + std::max<qint64>(ms, 0);
    // The next due timer is looked up afresh after each firing, so timers started, stopped or
    // deleted by a time-out are counted. Example: a periodic 30 ms timer started at 0, then
    // Advance(100), fires at 30, 60 and 90 and leaves the time at 100.
    while (Timer* t = nextDue(end)) {
        m_now = std::max(m_now, t->m_due);
        t->fire();
    }
    m_now = end;
}

bool ManualTickClock::AdvanceToNext()
{
    const qint64 due = NextDueMs();
    if (due < 0)
        return false;
    // NextDueMs is relative to now, so advancing by it lands exactly on the deadline.
    Advance(due);
    return true;
}

int ManualTickClock::ActiveTimers() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](const Timer* t) { return t->m_active; }));
}

qint64 ManualTickClock::NextDueMs() const
{
    Timer* t = nextDue(std::numeric_limits<qint64>::max());
    return t ? t->m_due - m_now : -1;
}
