/*
 * Each tick reads the settings and, while Active, decides whether the scheduling day is due to
 * load, then scans the run list. A load turns the names listed for the scheduling day into
 * RunEntry records with their first event's moment or the Overdue marker. A scan removes every
 * entry that has come due and hands its schedule either to tSchedule::Start or to the run host's
 * overdue offer. m_loadStamp is shared by tick and load: zero means nothing has been loaded yet,
 * which forces the first load.
 */
#include "CalendarScheduler.h"

#include "CalendarRoutines.h"
#include "CalendarRuns.h"
#include "GlobalValues.h"
#include "ScheduleRunHost.h"
#include "ScheduleUnit.h"
#include "SysFormat.h"

#include <QDir>
#include <algorithm>

namespace {

const QString kSchedulerSection = QStringLiteral("CalendarFiles");
constexpr qint64 kFirstTick = 1000;
constexpr qint64 kTickInterval = 60000;
constexpr qint64 kStartAhead = 10 * MsPerMinute;  // a schedule starts 10 minutes before its first event
constexpr qint64 kOverdueDelay = 4 * MsPerMinute; // overdue events move to now + 4 minutes

// When an event of a schedule loaded for the scheduling day is meant to run:
// on that day when its time of day is later than the start time, else on
// the next calendar day.
qint64 eventMoment(const tSchEvent& event, qint64 day, qint64 start)
{
    const qint64 t = TimeOfDayMs(event.GetTimeOfDay());
    // With a start of 06:00, an event at 08:00 gives day + 8 h, while one at 05:00 or exactly
    // 06:00 gives day + 24 h + that time.
    return t > start ? day + t : day + MsPerDay + t;
}

} // namespace

CalendarScheduler::CalendarScheduler(WallClock& clock, ScheduleRunHost& runs, const QString& dataFolder,
                                     QObject* parent)
    : QObject(parent), m_clock(clock), m_runs(runs), m_dataFolder(dataFolder),
      m_timer(clock.Timers().CreateTimer(this))
{
    // Single-shot, so the next tick is armed only when Tick restarts it, 60 s after the previous
    // tick has ended.
    m_timer->SetSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &CalendarScheduler::Tick);
}

CalendarScheduler::~CalendarScheduler() = default;

void CalendarScheduler::Start()
{
    m_timer->Start(kFirstTick);
}

CalendarScheduler::Settings CalendarScheduler::ReadCalendarSettings()
{
    std::unique_ptr<SettingsFile> s = OpenSettings(kSchedulerSection);
    Settings out;
    out.Active = s->ReadBool(QStringLiteral("Active"), false);
    out.StartTime = MsDateTime(TimeOfDayMs(s->ReadFloat(QStringLiteral("Start Time"), 0)));
    out.LastTimeRan = s->ReadFloat(QStringLiteral("Last Time Ran"), 0);
    return out;
}

void CalendarScheduler::Tick()
{
    // The timer is off for the whole tick, so ticks never overlap.
    m_timer->Stop();
    try {
        tick();
    } catch (const std::exception& e) {
        log(QStringLiteral("Error - ") + ExceptionMessage(e));
    } catch (...) {
        log(QStringLiteral("Error - unknown failure"));
    }
    // Restarted whether tick succeeded or threw.
    m_timer->Start(kTickInterval);
}

void CalendarScheduler::tick()
{
    const TDateTime now = m_clock.Now();
    const qint64 nowMs = DateTimeMs(now), today = nowMs - TimeOfDayMs(now);
    // Until the first load the scheduling day that began yesterday is the one considered.
    const qint64 baseDay = m_loadStamp != 0 ? today : today - MsPerDay;
    const Settings settings = ReadCalendarSettings();
    if (!settings.Active)
        return;

    const QDir folder(m_dataFolder);
    const QStringList calendar = LoadCalendarLines(folder.filePath(CalendarFileName));
    const QStringList autoSets = LoadCalendarLines(folder.filePath(AutoSetsFileName));

    const qint64 timeOfDay = nowMs - today, start = DateTimeMs(settings.StartTime);
    // After a load, baseDay + timeOfDay equals now, so this asks whether 24 h have passed since
    // the last stamp. Example: a stamp at yesterday 06:00 with now at 06:00 today gives exactly
    // MsPerDay, so the day loads if the start time has also been reached.
    const bool dayPassed = m_loadStamp == 0 || baseDay + timeOfDay - DateTimeMs(m_loadStamp) >= MsPerDay;
    const bool started = m_loadStamp == 0 || timeOfDay >= start;
    if (dayPassed && started)
        load(now, MsDateTime(baseDay), settings, calendar, autoSets);
    // Runs on every active tick, whether or not a load happened.
    scan(now);
}

void CalendarScheduler::load(TDateTime now, TDateTime baseDay, const Settings& settings, const QStringList& calendar,
                             const QStringList& autoSets)
{
    // Only the log is reset: entries of an earlier load that are not yet due stay in m_runList.
    m_log.clear();
    log(QStringLiteral("Loaded - ") + DateTimeToStr(now));
    QStringList ids;
    LoadScheduleList(ids);
    const QStringList names = CalendarSchedulesForDate(calendar, autoSets, ids, baseDay);

    const qint64 base = DateTimeMs(baseDay), start = DateTimeMs(settings.StartTime), nowMs = DateTimeMs(now);
    const qint64 lastRan = DateTimeMs(settings.LastTimeRan);
    for (const QString& name : names) {
        std::unique_ptr<tSchedule> schedule;
        try {
            schedule = LoadScheduleById(name);
        } catch (const std::exception& e) {
            log(name + QStringLiteral(" - ") + ExceptionMessage(e));
            continue;
        }
        if (!schedule || schedule->EventCount() == 0)
            continue;
        qint64 earliest = 0;
        for (int i = 1; i <= schedule->EventCount(); ++i) {
            const qint64 at = eventMoment(*schedule->Event(i), base, start);
            earliest = i == 1 ? at : std::min(earliest, at);
        }
        // The entry is skipped when its first event is no later than the previous load, falls
        // before the scheduling day's start, or already has a completed run recorded for that day.
        if (earliest <= lastRan || earliest < base + start || CalendarRunRecorded(name, baseDay))
            continue;
        const bool overdue = nowMs > earliest;
        m_runList.push_back({name, overdue ? Overdue : MsDateTime(earliest), baseDay, settings.StartTime});
        log(name + TimeToStr(MsDateTime(earliest)) + (overdue ? QStringLiteral(" overdue") : QString()));
    }
    // Stores now rather than the stamp, so the next load skips schedules whose first event is at
    // or before this moment.
    OpenSettings(kSchedulerSection)->WriteFloat(QStringLiteral("Last Time Ran"), now);
    m_loadStamp = MsDateTime(base + start);
}

void CalendarScheduler::scan(TDateTime now)
{
    const qint64 nowMs = DateTimeMs(now);
    for (size_t i = 0; i < m_runList.size();) {
        const RunEntry entry = m_runList[i];
        // Due when the first event is at most 10 minutes ahead. A fire time of 08:00 with now at
        // 07:50 gives 08:00, which is not less than 08:00, so the entry starts.
        if (entry.FireTime != Overdue && nowMs + kStartAhead < DateTimeMs(entry.FireTime)) {
            ++i;
            continue;
        }
        // Due: the entry goes whatever becomes of its schedule.
        m_runList.erase(m_runList.begin() + qsizetype(i));
        try {
            std::unique_ptr<tSchedule> schedule = LoadScheduleById(entry.SchedId);
            if (!schedule)
                continue; // deleted since the load
            schedule->CalendarDay = entry.Day;
            const qint64 day = DateTimeMs(entry.Day), start = DateTimeMs(entry.StartTime);
            // Time may have jumped past the first event since the last tick.
            const bool overdue = entry.FireTime == Overdue || nowMs > DateTimeMs(entry.FireTime);
            for (int k = 1; k <= schedule->EventCount(); ++k) {
                tSchEvent* e = schedule->Event(k);
                qint64 at = eventMoment(*e, day, start);
                if (overdue && at < nowMs) {
                    at = nowMs + kOverdueDelay;
                    // The modulo keeps only the time of day, so the event's own time matches its
                    // new moment.
                    e->SetTimeOfDay(MsDateTime(at % MsPerDay));
                }
                e->CalendarTime = MsDateTime(at);
            }
            if (overdue)
                m_runs.OfferOverdue(std::move(schedule));
            else
                tSchedule::Start(std::move(schedule), true);
        } catch (const std::exception& e) {
            log(entry.SchedId + QStringLiteral(" - ") + ExceptionMessage(e));
        }
    }
}

void CalendarScheduler::log(const QString& line)
{
    m_log << line;
    // Emitted for every added line.
    emit logChanged();
}
