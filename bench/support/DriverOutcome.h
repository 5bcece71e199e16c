#pragma once
// The session owner of a driver benchmark: it records the session messages
// the driver posts; runUntilOutcome runs the real event loop until the next
// one comes (true when it says the action succeeded).

#include "GlobalTypes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

class BenchSessionOwner : public QObject {
public:
    QList<tMpMessage> Messages;

protected:
    void customEvent(QEvent* e) override
    {
        if (e->type() == PollSessionEventType())
            Messages << static_cast<TPollSessionEvent*>(e)->Message();
    }
};

// Runs the event loop until the driver posts its outcome after the first
// `before` messages (10 minutes at most unless a longer limit is given).
inline bool runUntilOutcome(BenchSessionOwner& owner, qsizetype before, qint64 limitMs = 600000)
{
    QElapsedTimer limit;
    limit.start();
    while (owner.Messages.size() == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (limit.elapsed() > limitMs)
            return false;
    }
    return owner.Messages.last() == MpmSuccessfull;
}
