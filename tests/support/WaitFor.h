#pragma once
// Runs the event loop until a condition holds, for tests whose bytes travel
// through a real pseudo-terminal. The limit only keeps a broken test from
// hanging; it is not a measure of speed.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

inline bool WaitFor(const std::function<bool()>& done, int limitMs = 10000)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Lets the event loop run briefly so that queued events are handled.
inline void Settle(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Lets the event loop run until `quiet` has held for three rounds in a row
// (bytes on a line have arrived and posted events are handled). False when
// it does not get quiet within the limit (a broken test).
inline bool SettleUntilQuiet(const std::function<bool()>& quiet, int limitMs = 10000)
{
    QDeadlineTimer deadline(limitMs);
    int calm = 0;
    while (calm < 3) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        calm = quiet() ? calm + 1 : 0;
        if (deadline.hasExpired())
            return false;
    }
    return true;
}
