#pragma once
// The behaviour of the "Schedule Overdue" prompt (TfrmOvedueSched): a
// schedule whose time has passed, offered with a countdown from 100. Each
// second the countdown shows one less; at 0 the prompt runs the schedule by
// itself. "Run" starts the schedule as started by the calendar; "Do Not
// Run" frees it. Either way the prompt is closed afterwards.

#include "ScheduleUnit.h"
#include "WallClock.h"

#include <QObject>
#include <memory>

class OverduePrompt : public QObject {
    Q_OBJECT
public:
    static constexpr int CountdownStart = 100;

    // Takes the schedule and starts the one-second countdown.
    OverduePrompt(WallClock& clock, std::unique_ptr<tSchedule> schedule, QObject* parent = nullptr);
    ~OverduePrompt() override;

    const QString& ScheduleId() const { return m_scheduleId; }
    // The countdown shown after "Time Remaining:".
    int Remaining() const { return m_remaining; }
    // The schedule, until it is run or declined.
    tSchedule* Schedule() const { return m_schedule.get(); }
    bool IsClosed() const { return m_closed; }
    ClockTimer& Timer() const { return *m_timer; }

    // One second of the countdown; at 0 the prompt acts as "Run".
    void Tick();
    // "Run": tSchedule::Start (calendar), then closed. A start that fails is
    // shown as a message.
    void Run();
    // "Do Not Run": the schedule is freed, then closed.
    void DoNotRun();

signals:
    void countdownChanged(int remaining);
    // The prompt is done; its window closes.
    void closed();

private:
    void close();
    std::unique_ptr<tSchedule> m_schedule;
    QString m_scheduleId;
    int m_remaining = CountdownStart;
    bool m_closed = false;
    ClockTimer* m_timer;
};
