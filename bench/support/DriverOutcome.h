#pragma once
// What the line benchmarks share: the session owner a driver posts its
// outcome to, and the event loop run on the real clock until it does.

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

// Runs the event loop until the driver posts its outcome (the message after
// the first `before`); false when it failed or the limit passed.
inline bool RunUntilOutcome(BenchSessionOwner& owner, qsizetype before, qint64 limitMs)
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
