#pragma once
// The behaviour of the schedule runner window "Schedule" (TfmSchedule): one
// started schedule, its events listed in order of run time, each fired when
// its run time has come, the time left to the next one, and the schedule
// freed once every event has ended. The window is a thin view over it;
// tests run it headless with a ManualWallClock.
//
// Timer (PollTimer, made by the clock): the first tick 100 ms after the
// start; after an event fires, the next tick in 100 ms; while waiting, every
// second in the last minute, else at the next whole minute of the clock but
// at most 20 s away; after the last event fired, every 10 s until no event
// is Pending or In Process. Then the schedule is freed (its calendar run
// recorded) and the timer stays off; the window stays open until closed.
//
// Freeing the runner (closing its window) detaches the events' callbacks
// before the schedule goes, so results of events still queued reach nothing.

#include "ScheduleUnit.h"
#include "WallClock.h"

#include <QObject>
#include <memory>
#include <vector>

class RunningSchedule : public QObject {
    Q_OBJECT
public:
    // Takes the schedule, prepares its run at the clock's time
    // (tSchedule::PrepareRun), lists its events and starts the poll timer.
    RunningSchedule(WallClock& clock, std::unique_ptr<tSchedule> schedule, bool calendar,
                    QObject* parent = nullptr);
    ~RunningSchedule() override;

    int ItemCount() const { return int(m_items.size()); }
    // The item's line: the event's display line (its last one once the
    // schedule was freed).
    QString ItemText(int i) const;
    // The status of the item's event (its last one once the schedule was freed).
    int ItemStatus(int i) const;
    // The index of the next event to fire (ItemCount() when all fired).
    int NextIndex() const { return m_next; }
    // The item shown as selected (the next event while waiting); -1 for none.
    int SelectedIndex() const { return m_selected; }
    // The text after "Next Poll in: ".
    const QString& NextPollTime() const { return m_nextPollTime; }
    // The schedule, until it is freed after its last event ended.
    tSchedule* Schedule() const { return m_schedule.get(); }
    const QString& ScheduleId() const { return m_scheduleId; }
    const TScheduleRunOptions& Options() const { return m_options; }
    bool IsCalendarRun() const { return m_calendar; }
    ClockTimer& PollTimer() const { return *m_timer; }
    // Every item's line, for the printed list.
    QStringList Lines() const;

    // One tick of the poll timer.
    void Tick();

    // The time-left text for ms milliseconds left: "One hour and " / "<h>
    // hours and " / nothing, then "One minute.", "<m> minutes." or, with
    // neither hours nor minutes, "<s> seconds.".
    static QString TimeLeftText(qint64 ms);

signals:
    // The list changed (an event fired or reported its end, the schedule
    // was freed): repaint it.
    void changed();

private:
    struct Item {
        tSchEvent* Event; // nullptr once the schedule is freed
        QString Text;
        int Status;
    };
    void fire(Item& item);
    void finish();

    WallClock& m_clock;
    std::unique_ptr<tSchedule> m_schedule;
    QString m_scheduleId;
    TScheduleRunOptions m_options;
    bool m_calendar = false;
    TDateTime m_calendarDay = 0;
    std::vector<Item> m_items;
    int m_next = 0;
    int m_selected = -1;
    QString m_nextPollTime;
    ClockTimer* m_timer;
};
