/*
 * Counts each job's queued events and keeps a line for each failed one. When the count reaches
 * zero the job's entry is erased. If any lines were kept, the installed handler then gets a single
 * message built from them.
 */
#include "PromptedJobs.h"

#include "ActnUnit.h"
#include "HistoryUnit.h"

namespace {

TJobFailedHandler& jobFailedHandler()
{
    // Starts empty, so until SetJobFailedHandler installs one, Finished tells nobody.
    static TJobFailedHandler h;
    return h;
}

} // namespace

TJobFailedHandler SetJobFailedHandler(TJobFailedHandler handler)
{
    return std::exchange(jobFailedHandler(), std::move(handler));
}

void TPromptedJobs::Added(int job)
{
    // A job of 0 or below gets no entry, and Finished ignores jobs without one, so such events are
    // never tracked.
    if (job > 0)
        ++m_jobs[job].Pending;
}

void TPromptedJobs::Finished(int job, const tHistoryEvent& event)
{
    auto it = m_jobs.find(job);
    if (it == m_jobs.end())
        return;
    if (event.Status == hsFailed)
        it->Failed << FailedLine(event);
    if (--it->Pending > 0)
        return;
    // A copy, because erase destroys the entry this list lives in.
    const QStringList failed = it->Failed;
    m_jobs.erase(it);
    if (!failed.isEmpty() && jobFailedHandler())
        jobFailedHandler()(FailedMessage(failed));
}

QString TPromptedJobs::FailedLine(const tHistoryEvent& event)
{
    const tActn* a = event.GetAction();
    const QString what = a ? a->DispTitle() : event.ScriptId;
    const QString why = event.Message.isEmpty() ? QStringLiteral("no reason was given") : event.Message;
    return QStringLiteral("%1 %2 %3: %4").arg(event.HisEvId, event.MachineId, what, why);
}

QString TPromptedJobs::FailedMessage(const QStringList& lines)
{
    return QStringLiteral("Not all of the work you started went through. %1:\n\n%2\n\n"
                          "Data, History lists every event.")
        .arg(lines.size() == 1 ? QStringLiteral("This event failed") : QStringLiteral("These events failed"),
             lines.join(QLatin1Char('\n')));
}
