/*
 * Drives one started schedule. The constructor prepares the run, snapshots each event with its
 * display line and status, sorts them and arms a single-shot poll timer that every Tick re-arms as
 * needed. Tick fires the next event once its run time has come, or else publishes the time left
 * and picks the next delay. After the last event it polls until none is Pending or In Process.
 * finish then copies each event's final line and status into the items, frees the schedule and
 * records a calendar run.
 */
#include "RunningSchedule.h"

#include "CalendarRuns.h"
#include "UiServices.h"

#include <algorithm>

namespace {

constexpr qint64 kFireInterval = 100;
constexpr qint64 kEndCheckInterval = 10000;
constexpr qint64 kMaxWait = 20000;

} // namespace

RunningSchedule::RunningSchedule(WallClock& clock, std::unique_ptr<tSchedule> schedule, bool calendar,
                                 QObject* parent)
    : QObject(parent), m_clock(clock), m_schedule(std::move(schedule)), m_timer(clock.Timers().CreateTimer(this))
{
    m_scheduleId = m_schedule->ScheduleId;
    m_calendarDay = m_schedule->CalendarDay;
    m_options = m_schedule->PrepareRun(calendar, m_clock.Now());
    m_calendar = m_schedule->Calendar;
    // Events are numbered from 1 to EventCount.
    for (int i = 1; i <= m_schedule->EventCount(); ++i) {
        tSchEvent* e = m_schedule->Event(i);
        m_items.push_back({e, e->GetDisplayLine(), e->Status});
    }
    // The list is sorted by its lines, which begin with the run date and time.
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        // Case-insensitive, and stable, so events with identical lines keep their order in the
        // schedule.
        return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
    m_timer->SetSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &RunningSchedule::Tick);
    m_timer->Start(kFireInterval);
}

RunningSchedule::~RunningSchedule()
{
    if (m_schedule)
        m_schedule->DetachCallbacks();
}

QString RunningSchedule::ItemText(int i) const
{
    const Item& item = m_items.at(size_t(i));
    // While the schedule lives the line is read live from the event; after finish Event is null
    // and the stored snapshot is used.
    return item.Event ? item.Event->GetDisplayLine() : item.Text;
}

int RunningSchedule::ItemStatus(int i) const
{
    const Item& item = m_items.at(size_t(i));
    return item.Event ? item.Event->Status : item.Status;
}

QStringList RunningSchedule::Lines() const
{
    QStringList lines;
    for (int i = 0; i < ItemCount(); ++i)
        lines << ItemText(i);
    return lines;
}

void RunningSchedule::Tick()
{
    // The timer is single-shot and stopped first, so each path below starts it at most once; after
    // finish nothing restarts it.
    m_timer->Stop();
    if (m_next >= ItemCount()) {
        if (!m_schedule)
            return;
        const bool running = std::any_of(m_items.begin(), m_items.end(), [](const Item& item) {
            // Event is still valid here because finish, which nulls it, has not run while
            // m_schedule exists.
            return item.Event->Status == sesPending || item.Event->Status == sesInProcess;
        });
        if (running)
            m_timer->Start(kEndCheckInterval);
        else
            finish();
        return;
    }
    Item& item = m_items[size_t(m_next)];
    const qint64 now = DateTimeMs(m_clock.Now());
    const qint64 left = DateTimeMs(item.Event->RunTime) - now;
    // A due event fires at once; the next tick 100 ms later handles the next item, so several due
    // events fire one per tick.
    if (left <= 0) {
        fire(item);
        ++m_next;
        emit changed();
        m_timer->Start(kFireInterval);
        return;
    }
    m_nextPollTime = TimeLeftText(left);
    m_selected = m_next;
    emit changed();
    // Example: with 90 s left and the clock at second 45 the wait is min(15000, 20000) = 15 s; at
    // second 5 it is capped at 20 s; under a minute left it ticks each second.
    if (left < 60000) {
        m_timer->Start(1000);
    } else {
        const qint64 second = TimeOfDayMs(m_clock.Now()) / 1000 % 60;
        m_timer->Start(std::min((60 - second) * 1000, kMaxWait));
    }
}

void RunningSchedule::fire(Item& item)
{
    tSchEvent& e = *item.Event;
    try {
        e.Run(m_options.AutoReport, m_options.AutoExport, m_options.AppendExport, m_options.ExportFileName,
              m_calendar, m_scheduleId, [this](int) { emit changed(); });
    } catch (const std::exception& error) {
        // The event cannot run; the runner goes on with the next one.
        if (e.Status == sesPending || e.Status == sesInProcess)
            e.Status = sesFailed;
        Ui().ShowMessage(QString::fromUtf8(error.what()));
    }
    item.Text = e.GetDisplayLine();
    item.Status = e.Status;
}

void RunningSchedule::finish()
{
    // The lines and statuses are copied before the schedule is freed, since the event pointers die
    // with it.
    for (Item& item : m_items) {
        item.Text = item.Event->GetDisplayLine();
        item.Status = item.Event->Status;
        item.Event = nullptr;
    }
    m_schedule->DetachCallbacks();
    m_schedule.reset();
    // Only calendar runs with a nonzero day are recorded; a failure is shown, not thrown.
    if (m_calendar && m_calendarDay != 0) {
        try {
            RecordCalendarRun(m_scheduleId, m_calendarDay);
        } catch (const std::exception& error) {
            Ui().ShowMessage(QString::fromUtf8(error.what()));
        }
    }
    m_selected = -1;
    m_nextPollTime.clear();
    emit changed();
}

QString RunningSchedule::TimeLeftText(qint64 ms)
{
    // Example: 3,725,000 ms gives 1 h, 2 min, 5 s and reads "One hour and 2 minutes."; 45,000 ms
    // reads "45 seconds."; 3,600,000 ms reads "One hour and 0 minutes.", since seconds only appear
    // with no hours and no minutes.
    const qint64 hours = ms / 3600000;
    const qint64 minutes = (ms - hours * 3600000) / 60000;
    const qint64 seconds = (ms - hours * 3600000 - minutes * 60000) / 1000;
    QString text;
    if (hours == 1)
        text = QStringLiteral("One hour and ");
    else if (hours != 0)
        text = QString::number(hours) + QStringLiteral(" hours and ");
    if (minutes == 1)
        text += QStringLiteral("One minute.");
    else if (minutes == 0 && hours == 0)
        text += QString::number(seconds) + QStringLiteral(" seconds.");
    else
        text += QString::number(minutes) + QStringLiteral(" minutes.");
    return text;
}
