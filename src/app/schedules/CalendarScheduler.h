#pragma once
// The calendar scheduler: runs the day's schedules unattended. The main
// window owns one and starts it when it is created; its timer (made by the
// clock) ticks first after 1 s, then every 60 s. Nothing happens while the
// setting "Active" of section "CalendarFiles" is off.
//
// Once a day, at the first tick at or after the "Start Time" of that
// section, the scheduler loads the day's schedules: the names that
// "calendar.txt" lists for the scheduling day and those of the automatic
// schedule sets of "autosets.txt" that fire on it (both in the data folder;
// a missing file is empty). Each schedule's first event falls on the
// scheduling day (an event at or before the start time on the next
// calendar day); a schedule enters the run list when that first event
// is later than the last load ("Last Time Ran") and not before the start of
// the scheduling day, and has not completed a calendar run for that day
// already (CalendarRuns.h). The first tick after the program starts looks
// at the scheduling day that began yesterday.
//
// Every tick then starts each listed schedule whose first event is 10
// minutes or less away (tSchedule::Start, flagged as started by the
// calendar); each event runs at its moment of the scheduling day. A schedule
// whose first event has already passed when a tick reaches it (at the load,
// or later: a clock set forward, a computer that slept, an hour skipped for
// daylight saving) is overdue: its events whose moment has passed move to
// now + 4 minutes, the others keep theirs, and it is offered in the
// "Schedule Overdue" prompt, which runs it by itself after 100 s. Either way
// the run keeps those moments (tSchEvent::CalendarTime): an event is never
// put off to the next day, where that day's own run would repeat it.
//
// A tick that fails is written to the log and the timer keeps running.
//
//   auto runs = std::make_unique<ScheduleRunHost>(SystemWallClock(), true);
//   auto scheduler = std::make_unique<CalendarScheduler>(SystemWallClock(), *runs, dataFolder);
//   scheduler->Start();

#include "WallClock.h"

#include <QObject>
#include <QStringList>
#include <vector>

class ScheduleRunHost;

class CalendarScheduler : public QObject {
    Q_OBJECT
public:
    // The data folder holds "calendar.txt" and "autosets.txt".
    CalendarScheduler(WallClock& clock, ScheduleRunHost& runs, const QString& dataFolder, QObject* parent = nullptr);
    ~CalendarScheduler() override;

    // Starts the timer: the first tick after 1 s, then every 60 s.
    void Start();
    // One tick of the timer.
    void Tick();

    // The settings of section "CalendarFiles".
    struct Settings {
        bool Active = false;        // "Active"
        TDateTime StartTime = 0;    // "Start Time", its time of day
        TDateTime LastTimeRan = 0;  // "Last Time Ran"
    };
    static Settings ReadCalendarSettings();

    // One schedule waiting to start.
    struct RunEntry {
        QString SchedId;
        TDateTime FireTime;  // its first event; -1 when that had passed at the load (overdue)
        TDateTime Day;       // the scheduling day it was loaded for
        TDateTime StartTime; // the start time of that day: events at or before it fall on the next calendar day
    };
    static constexpr TDateTime Overdue = -1;
    const std::vector<RunEntry>& RunList() const { return m_runList; }
    // The scheduling day of the last load plus the start time; 0 before the first load.
    TDateTime LoadStamp() const { return m_loadStamp; }
    // The scheduler's log: "Loaded - <date and time>", then one line per
    // listed schedule (its id followed by its first event's time); errors.
    const QStringList& Log() const { return m_log; }
    ClockTimer& Timer() const { return *m_timer; }

signals:
    void logChanged();

private:
    void tick();
    void load(TDateTime now, TDateTime baseDay, const Settings& settings, const QStringList& calendar,
              const QStringList& autoSets);
    void scan(TDateTime now);
    void log(const QString& line);

    WallClock& m_clock;
    ScheduleRunHost& m_runs;
    QString m_dataFolder;
    std::vector<RunEntry> m_runList;
    TDateTime m_loadStamp = 0;
    QStringList m_log;
    ClockTimer* m_timer;
};
