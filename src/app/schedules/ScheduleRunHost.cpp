/*
 * Hosts running schedules and overdue prompts. It registers itself with SetScheduleRunner when
 * constructed and restores the previous runner when destroyed. Each run or prompt starts as the
 * host's child and is tracked by a QPointer, so a deleted one reads as null and is pruned whenever
 * a new one is added. With windows on, each gets a window; either way a signal announces it.
 */
#include "ScheduleRunHost.h"

#include "OvedueSchedFm.h"
#include "ScheduleFm.h"

#include <QWidget>

namespace {

template <class T> void dropGone(std::vector<QPointer<T>>& list)
{
    std::erase_if(list, [](const QPointer<T>& p) { return p.isNull(); });
}

} // namespace

ScheduleRunHost::ScheduleRunHost(WallClock& clock, bool windows, QObject* parent)
    : QObject(parent), m_clock(clock), m_windows(windows), m_previous(SetScheduleRunner(this))
{
}

ScheduleRunHost::~ScheduleRunHost()
{
    SetScheduleRunner(m_previous);
}

void ScheduleRunHost::RunSchedule(std::unique_ptr<tSchedule> schedule, bool calendar)
{
    // The run starts as the host's child. TfmSchedule reparents it to the window, after which it
    // is freed with that window.
    auto* run = new RunningSchedule(m_clock, std::move(schedule), calendar, this);
    dropGone(m_runs);
    m_runs.emplace_back(run);
    if (m_windows) {
        auto* window = new TfmSchedule(run);
        window->show();
    }
    emit runOpened(run);
}

void ScheduleRunHost::OfferOverdue(std::unique_ptr<tSchedule> schedule)
{
    auto* prompt = new OverduePrompt(m_clock, std::move(schedule), this);
    dropGone(m_prompts);
    m_prompts.emplace_back(prompt);
    if (m_windows) {
        auto* window = new TfrmOvedueSched(prompt);
        window->show();
    } else {
        // Headless, a prompt that has answered goes once control is back in the event loop.
        connect(prompt, &OverduePrompt::closed, prompt, &QObject::deleteLater);
    }
    emit promptOpened(prompt);
}

std::vector<RunningSchedule*> ScheduleRunHost::Runs() const
{
    std::vector<RunningSchedule*> out;
    for (const auto& p : m_runs)
        if (p)
            out.push_back(p);
    return out;
}

std::vector<OverduePrompt*> ScheduleRunHost::Prompts() const
{
    std::vector<OverduePrompt*> out;
    for (const auto& p : m_prompts)
        if (p && !p->IsClosed())
            out.push_back(p);
    return out;
}

void ScheduleRunHost::CloseRun(RunningSchedule* run)
{
    // A run with a window is closed through that window, which deletes both. A headless run, still
    // the host's child, is deleted directly, and its QPointer goes null.
    if (auto* window = qobject_cast<QWidget*>(run->parent()))
        window->close();
    else
        delete run;
}
