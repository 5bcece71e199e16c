/*
 * Counts down once a second on a repeating clock timer and at zero runs the overdue schedule
 * itself; Run and DoNotRun do the same on request. Every entry checks m_closed, so the schedule is
 * started or freed at most once.
 */
#include "OverduePrompt.h"

#include "UiServices.h"

OverduePrompt::OverduePrompt(WallClock& clock, std::unique_ptr<tSchedule> schedule, QObject* parent)
    : QObject(parent), m_schedule(std::move(schedule)), m_timer(clock.Timers().CreateTimer(this))
{
    m_scheduleId = m_schedule->ScheduleId;
    m_timer->SetSingleShot(false);
    m_timer->SetInterval(1000);
    connect(m_timer, &ClockTimer::timeout, this, &OverduePrompt::Tick);
    m_timer->Start();
}

OverduePrompt::~OverduePrompt()
{
    if (m_schedule)
        m_schedule->DetachCallbacks();
}

void OverduePrompt::Tick()
{
    if (m_closed)
        return;
    // The first value emitted is 99; the hundredth tick reaches 0 and runs the schedule.
    --m_remaining;
    emit countdownChanged(m_remaining);
    if (m_remaining <= 0) {
        m_timer->Stop();
        Run();
    }
}

void OverduePrompt::Run()
{
    if (m_closed)
        return;
    try {
        // Ownership passes to Start, so m_schedule is empty afterwards and the destructor skips
        // DetachCallbacks; a failing start still closes the prompt.
        tSchedule::Start(std::move(m_schedule), true);
    } catch (const std::exception& error) {
        Ui().ShowMessage(QString::fromUtf8(error.what()));
    }
    close();
}

void OverduePrompt::DoNotRun()
{
    if (m_closed)
        return;
    if (m_schedule) {
        m_schedule->DetachCallbacks();
        m_schedule.reset();
    }
    close();
}

void OverduePrompt::close()
{
    m_timer->Stop();
    m_closed = true;
    emit closed();
}
