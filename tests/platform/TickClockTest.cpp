/*
 * Checks how ticks convert to milliseconds and how the clocks run timers. The manual clock fires
 * its timers only when the test advances its time, each at its own deadline and stamp, and a timer
 * started from inside a timeout still fires within the same advance. Timers whose object or
 * context is destroyed no longer fire. The system clock is checked against a real timer, waiting
 * on the event loop.
 */
#include "TickClock.h"

#include "QtPrinters.h"
#include "WaitFor.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(TickClock, TicksAre55Ms)
{
    EXPECT_EQ(TickClock::Ticks(1), 55);
    // A tick is 55 ms, so 18 ticks make 990 ms and 4000 ticks make 220000 ms.
    EXPECT_EQ(TickClock::Ticks(18), 990);
    EXPECT_EQ(TickClock::Ticks(4000), 220000);
}

TEST(ManualTickClock, FiresInDeadlineOrderAtTheirOwnTime)
{
    ManualTickClock clock;
    QObject owner;
    QStringList fired;
    auto make = [&](const QString& name, qint64 ms) {
        ClockTimer* t = clock.CreateTimer(&owner);
        QObject::connect(t, &ClockTimer::timeout, [&, name] { fired << QStringLiteral("%1@%2").arg(name).arg(clock.NowMs()); });
        t->Start(ms);
        return t;
    };
    make("c", 300);
    make("a", 100);
    make("b", 100); // same deadline: in the order started
    ClockTimer* chained = clock.CreateTimer(&owner);
    QObject::connect(chained, &ClockTimer::timeout, [&] { fired << QStringLiteral("chained@%1").arg(clock.NowMs()); });
    ClockTimer* starter = make("starter", 150);
    QObject::connect(starter, &ClockTimer::timeout, [&] { chained->Start(100); }); // due at 250
    // Four timers are active: c, a, b and starter. The chained timer is created but not started,
    // so it does not count until starter's timeout starts it.
    EXPECT_EQ(clock.ActiveTimers(), 4);
    EXPECT_EQ(clock.NextDueMs(), 100);
    clock.Advance(99);
    EXPECT_TRUE(fired.isEmpty());
    // This takes the clock from 99 to 300. Starter fires at 150 and starts chained, which is then
    // due at 250, still inside this advance, so chained fires before c.
    clock.Advance(201); // to 300
    EXPECT_EQ(fired, QStringList({"a@100", "b@100", "starter@150", "chained@250", "c@300"}));
    EXPECT_EQ(clock.NowMs(), 300);
    EXPECT_EQ(clock.ActiveTimers(), 0);
    EXPECT_FALSE(clock.AdvanceToNext());
}

TEST(ManualTickClock, RestartStopPeriodicAndDestroyed)
{
    ManualTickClock clock;
    int single = 0, periodic = 0;
    auto t = std::unique_ptr<ClockTimer>(clock.CreateTimer(nullptr));
    QObject::connect(t.get(), &ClockTimer::timeout, [&] { ++single; });
    t->Start(TickClock::Ticks(10));
    clock.Advance(500);
    t->Start(); // restarts with the full interval
    // Start() with no argument reuses the 550 ms interval (10 ticks) and counts it from the
    // current time of 500.
    EXPECT_EQ(t->RemainingMs(), 550);
    clock.Advance(549);
    EXPECT_EQ(single, 0);
    clock.Advance(1);
    EXPECT_EQ(single, 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(t->RemainingMs(), -1);

    auto p = std::unique_ptr<ClockTimer>(clock.CreateTimer(nullptr));
    p->SetSingleShot(false);
    QObject::connect(p.get(), &ClockTimer::timeout, [&] { ++periodic; });
    p->Start(100);
    clock.Advance(1000);
    // A timer that is not single-shot fires once per 100 ms interval, so 1000 ms give 10 timeouts.
    EXPECT_EQ(periodic, 10);
    p->Stop();
    clock.Advance(1000);
    EXPECT_EQ(periodic, 10);

    // A timer freed while active is simply gone.
    t->Start(10);
    t.reset();
    clock.Advance(100);
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST(ManualTickClock, SingleShotNeedsItsContext)
{
    ManualTickClock clock;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    clock.SingleShot(100, context.get(), [&] { ++calls; });
    clock.SingleShot(200, context.get(), [&] { ++calls; });
    clock.Advance(150);
    EXPECT_EQ(calls, 1);
    context.reset();
    // Destroying the context drops the single shot still due at 200.
    clock.Advance(100);
    EXPECT_EQ(calls, 1);
    // A null context is accepted, and a delay of 0 fires on Advance(0).
    clock.SingleShot(0, nullptr, [&] { ++calls; });
    clock.Advance(0);
    EXPECT_EQ(calls, 2);
}

TEST(SystemTickClock, RealTimersFire)
{
    TickClock& clock = SystemTickClock();
    const qint64 start = clock.NowMs();
    bool fired = false;
    QObject context;
    clock.SingleShot(TickClock::Ticks(1), &context, [&] { fired = true; });
    ASSERT_TRUE(WaitFor([&] { return fired; }));
    EXPECT_GE(clock.NowMs(), start);
}

} // namespace
