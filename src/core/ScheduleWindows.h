#pragma once
// The windows that schedules open, as two interfaces. Storage never opens a
// window itself: the application installs the real windows, tests install
// scripted or headless ones.
//
// IScheduleWindows: the schedule list ("Schedule List"), the schedule editor
// ("Schedule Maintenance") and the event editor ("Scheduled Event").
// Without an installed one every window ends as if the user cancelled.
//
// IScheduleRunner: runs a started schedule in its runner window ("Schedule").
// Without an installed one a schedule cannot run: tSchedule::Start raises
// and the schedule is freed.

#include "Classes.h"

#include <QStringList>
#include <memory>

class tSchEvent;
class tSchedFile;
class tSchedule;

class IScheduleWindows {
public:
    virtual ~IScheduleWindows() = default;

    // "Schedule List" over the schedules file: mode 1 maintains (Select
    // disabled, no run-mode choice), mode 0 chooses a schedule to run.
    // Answers a copy of the chosen schedule (LoadScheduleById) with its run
    // mode (0 to 3) and, for modes 2 and 3, its run offset set; nothing when
    // cancelled.
    virtual std::unique_ptr<tSchedule> SelectSchedule(int mode, tSchedFile& file) = 0;
    // "Schedule Maintenance" of the schedule with the ids in use; changes the
    // schedule only on OK and answers True then.
    virtual bool EditSchedule(tSchedule& schedule, const QStringList& idsInUse) = 0;
    // "Scheduled Event" (machine, script, time of day); True on OK.
    virtual bool EditSchEvent(tSchEvent& event) = 0;
};

class IScheduleRunner {
public:
    virtual ~IScheduleRunner() = default;
    // Takes the schedule, prepares its run (tSchedule::PrepareRun with the
    // runner's clock and the calendar flag), lists its events and starts
    // firing them; returns at once.
    virtual void RunSchedule(std::unique_ptr<tSchedule> schedule, bool calendar) = 0;
};

// The installed windows; never null. The setters install an implementation
// (not owned; nullptr restores the default) and answer the one replaced.
IScheduleWindows& ScheduleWindows();
IScheduleWindows* SetScheduleWindows(IScheduleWindows* windows);
// Whether real schedule windows are installed (menus offer their commands only then).
bool HasScheduleWindows();
IScheduleRunner& ScheduleRunner();
IScheduleRunner* SetScheduleRunner(IScheduleRunner* runner);
