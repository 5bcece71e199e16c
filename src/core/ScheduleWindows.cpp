/*
 * Holds the installed schedule windows and schedule runner as two non-owning global pointers. Each
 * accessor falls back to a built-in default when nothing is installed: windows that answer every
 * dialog as cancelled, and a runner that throws. The setters swap in the new pointer and return
 * the one they replace.
 */
#include "ScheduleWindows.h"

#include "ScheduleUnit.h"

namespace {

class CancellingScheduleWindows : public IScheduleWindows {
public:
    std::unique_ptr<tSchedule> SelectSchedule(int, tSchedFile&) override { return nullptr; }
    bool EditSchedule(tSchedule&, const QStringList&) override { return false; }
    bool EditSchEvent(tSchEvent&) override { return false; }
};

class NoRunner : public IScheduleRunner {
public:
    void RunSchedule(std::unique_ptr<tSchedule> schedule, bool) override
    {
        // The message names the schedule's id, or nothing for a null schedule. The schedule
        // argument owns it, so it is freed as this exception leaves.
        throw Exception(QStringLiteral("Schedule %1 cannot run: no schedule runner is installed")
                            .arg(schedule ? schedule->ScheduleId : QString()));
    }
};

IScheduleWindows* g_scheduleWindows = nullptr;
IScheduleRunner* g_scheduleRunner = nullptr;

} // namespace

IScheduleWindows& ScheduleWindows()
{
    static CancellingScheduleWindows cancelling;
    return g_scheduleWindows ? *g_scheduleWindows : cancelling;
}

IScheduleWindows* SetScheduleWindows(IScheduleWindows* windows)
{
    return std::exchange(g_scheduleWindows, windows);
}

IScheduleRunner& ScheduleRunner()
{
    static NoRunner none;
    return g_scheduleRunner ? *g_scheduleRunner : none;
}

IScheduleRunner* SetScheduleRunner(IScheduleRunner* runner)
{
    return std::exchange(g_scheduleRunner, runner);
}

bool HasScheduleWindows()
{
    // True only when windows are installed, never for the cancelling default.
    return g_scheduleWindows != nullptr;
}
