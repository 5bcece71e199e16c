#pragma once
// The jobs a user starts by hand: the events one command of the
// Communicate menu queues (a program send or receive, a prompted action, a
// script run from the menu) form a job. When the last of a job's events
// leaves the queue and some of them failed, the job is told once, through
// the handler the main window installs, with each failed event and why.
// Work that schedules start runs unattended and keeps its communication log;
// its events belong to no job.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class tHistoryEvent;

class TPromptedJobs {
public:
    // A new job, without events yet.
    int Begin() { return ++m_last; }
    // An event of the job was queued.
    void Added(int job);
    // An event of the job left the queue (finished, failed or cancelled);
    // the job ends with its last event.
    void Finished(int job, const tHistoryEvent& event);
    // Forgets every job (the queue was emptied by the user).
    void Clear() { m_jobs.clear(); }
    // Events of the job still in the queue.
    int Pending(int job) const { return m_jobs.value(job).Pending; }

    // The message for the failed events of a job, one line each.
    static QString FailedMessage(const QStringList& lines);
    // One failed event: "<id> <machine> <action>: <why>".
    static QString FailedLine(const tHistoryEvent& event);

private:
    struct Job {
        int Pending = 0;
        QStringList Failed;
    };
    QHash<int, Job> m_jobs;
    int m_last = 0;
};

// Who hears that a job ended with failed events (the main window shows the
// text); the handler before is returned. Without one nobody is told.
using TJobFailedHandler = std::function<void(const QString& text)>;
TJobFailedHandler SetJobFailedHandler(TJobFailedHandler handler);
