#pragma once
// The calendar's record of completed schedule runs, kept in section
// "CalendarFiles" of the settings file: one key "Completed M/d/yyyy" per
// scheduling day, holding the ids of the schedules whose calendar run of
// that day ended, separated by TAB. The scheduler does not start a
// schedule again for a day on which it already ran (the catch-up after a
// restart would otherwise repeat the day's runs). Records older than a week
// before the newest one are dropped.

#include "SysUtils.h"

#include <QString>

// Notes that the calendar run of the schedule for that scheduling day ended.
void RecordCalendarRun(const QString& schedId, TDateTime day);
// Whether such a run was noted (ids compared without regard to letter case).
bool CalendarRunRecorded(const QString& schedId, TDateTime day);
