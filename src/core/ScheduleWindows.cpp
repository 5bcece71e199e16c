#include "ScheduleWindows.h"

#include "ScheduleUnit.h"

namespace {

class CancellingWindows : public IScheduleWindows {
public:
    std::unique_ptr<tSchedule> SelectSchedule(int, tSchedFile&) override { return nullptr; }
    bool EditSchedule(tSchedule&, const QStringList&) override { return false; }
    bool EditSchEvent(tSchEvent&) override { return false; }
};

class NoRunner : public IScheduleRunner {
public:
    void RunSchedule(std::unique_ptr<tSchedule> schedule, bool) override
    {
        throw Exception(QStringLiteral("Schedule %1 cannot run: no schedule runner is installed")
                            .arg(schedule ? schedule->ScheduleId : QString()));
    }
};

IScheduleWindows* g_windows = nullptr;
IScheduleRunner* g_runner = nullptr;

} // namespace

IScheduleWindows& ScheduleWindows()
{
    static CancellingWindows cancelling;
    return g_windows ? *g_windows : cancelling;
}

IScheduleWindows* SetScheduleWindows(IScheduleWindows* windows)
{
    return std::exchange(g_windows, windows);
}

IScheduleRunner& ScheduleRunner()
{
    static NoRunner none;
    return g_runner ? *g_runner : none;
}

IScheduleRunner* SetScheduleRunner(IScheduleRunner* runner)
{
    return std::exchange(g_runner, runner);
}

bool HasScheduleWindows()
{
    return g_windows != nullptr;
}
