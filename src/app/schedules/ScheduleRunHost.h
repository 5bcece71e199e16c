#pragma once
// Where started schedules run: the program's IScheduleRunner. Each schedule
// handed to tSchedule::Start becomes a RunningSchedule with its runner
// window "Schedule", and each overdue schedule of the calendar scheduler an
// OverduePrompt with its window "Schedule Overdue"; both are shown without
// waiting and free themselves (and their schedule) when closed.
//
// Headless (no windows) the behaviours stay with the host until closed
// through it; tests drive them with a ManualWallClock.
//
// The main window owns one host for the life of the program:
//
//   m_runs = std::make_unique<ScheduleRunHost>(SystemWallClock(), true);
//   m_scheduler = std::make_unique<CalendarScheduler>(SystemWallClock(), *m_runs, dataFolder);
//   m_scheduler->Start();

#include "OverduePrompt.h"
#include "RunningSchedule.h"
#include "ScheduleWindows.h"

#include <QObject>
#include <QPointer>
#include <vector>

class ScheduleRunHost : public QObject, public IScheduleRunner {
    Q_OBJECT
public:
    // Installs itself as the schedule runner for its life.
    ScheduleRunHost(WallClock& clock, bool windows, QObject* parent = nullptr);
    ~ScheduleRunHost() override;

    WallClock& Clock() const { return m_clock; }

    // tSchedule::Start: a new runner for the schedule (and its window).
    void RunSchedule(std::unique_ptr<tSchedule> schedule, bool calendar) override;
    // The "Schedule Overdue" prompt for the schedule (and its window).
    void OfferOverdue(std::unique_ptr<tSchedule> schedule);

    // The runners not closed yet, oldest first.
    std::vector<RunningSchedule*> Runs() const;
    // The prompts still waiting for an answer, oldest first.
    std::vector<OverduePrompt*> Prompts() const;
    // Closes a runner as its "Cancel" does: the window (if any) closes and
    // the runner frees itself and its schedule.
    void CloseRun(RunningSchedule* run);

signals:
    void runOpened(RunningSchedule* run);
    void promptOpened(OverduePrompt* prompt);

private:
    WallClock& m_clock;
    bool m_windows;
    IScheduleRunner* m_previous;
    std::vector<QPointer<RunningSchedule>> m_runs;
    std::vector<QPointer<OverduePrompt>> m_prompts;
};
