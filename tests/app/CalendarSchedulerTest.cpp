// The calendar scheduler over simulated days: its timer, the daily load
// after the start time, starts 10 minutes ahead, overdue schedules and
// their prompt, an inactive calendar, failing ticks and the catch-up after
// a restart.

#include "CalendarRoutines.h"
#include "CalendarScheduler.h"
#include "GlobalValues.h"
#include "ScheduleHome.h"
#include "ScheduleRunHost.h"
#include "SysFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Fixture for the scheduler tests: each test writes the calendar files and settings first, then
// calls startProgram, and moves time only through the manual clock's Advance and AdvanceTo.
class Scheduler : public ScheduleHome {
protected:
    // Each test starts with the calendar active and a start time of 06:00; a test that needs
    // something else changes these settings before startProgram.
    void SetUp() override
    {
        ScheduleHome::SetUp();
        folder = GetAliasPath(GetDataAlias());
        // The folder must exist before calendar() or autoSets() save files into it and before the
        // scheduler is given it.
        QDir().mkpath(folder);
        setActive(true);
        setStartTime(6, 0);
    }
    void TearDown() override
    {
        // Torn down in dependency order: the scheduler is built over the clock and host, and the
        // host over the clock, so the clock goes last.
        scheduler.reset();
        host.reset();
        clock.reset();
        ScheduleHome::TearDown();
    }

    // A program that starts at the moment: clock, runner host and scheduler.
    void startProgram(TDateTime moment)
    {
        // A second call models a restart: the old scheduler and host go first, pending deferred
        // deletes are delivered so nothing of the old program outlives it, and only then is the
        // old clock replaced.
        scheduler.reset();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock = std::make_unique<ManualWallClock>(moment);
        host = std::make_unique<ScheduleRunHost>(*clock, false);
        // Runs and prompts are recorded as "time id" at the clock's time when they open; a restart
        // does not clear these lists.
        QObject::connect(host.get(), &ScheduleRunHost::runOpened, host.get(), [this](RunningSchedule* run) {
            runs << timeText() + " " + run->ScheduleId();
        });
        QObject::connect(host.get(), &ScheduleRunHost::promptOpened, host.get(), [this](OverduePrompt* prompt) {
            prompts << timeText() + " " + prompt->ScheduleId();
        });
        scheduler = std::make_unique<CalendarScheduler>(*clock, *host, folder);
        // Start arms the timer; the first tick comes 1000 ms later, as the first test checks.
        scheduler->Start();
    }
    QString timeText() const { return TimeToStr(clock->Now()); }

    void setActive(bool on) { OpenSettings("CalendarFiles")->WriteBool("Active", on); }
    void setStartTime(int h, int m) { OpenSettings("CalendarFiles")->WriteFloat("Start Time", EncodeTime(h, m, 0, 0)); }
    void calendar(const QStringList& lines) { SaveCalendarLines(QDir(folder).filePath(CalendarFileName), lines); }
    void autoSets(const QStringList& lines) { SaveCalendarLines(QDir(folder).filePath(AutoSetsFileName), lines); }
    // Renders each run-list entry as "id fire time", or as "id overdue" when the entry carries the
    // Overdue marker instead of a time.
    QStringList runList() const
    {
        QStringList out;
        for (const auto& e : scheduler->RunList())
            out << e.SchedId + " " +
                    (e.FireTime == CalendarScheduler::Overdue ? QStringLiteral("overdue") : DateTimeToStr(e.FireTime));
        return out;
    }
    // Returns the first run with the id, or null; callers assert before dereferencing it.
    RunningSchedule* runOf(const QString& id) const
    {
        for (RunningSchedule* r : host->Runs())
            if (r->ScheduleId() == id)
                return r;
        return nullptr;
    }

    RecordingUi ui;
    FakeSessionOwner sessions;
    QString folder;
    std::unique_ptr<ManualWallClock> clock;
    std::unique_ptr<ScheduleRunHost> host;
    std::unique_ptr<CalendarScheduler> scheduler;
    QStringList runs, prompts;
};

} // namespace

TEST_F(Scheduler, TheTimerTicksFirstAfterOneSecondThenEveryMinute)
{
    startProgram(At(5, 5, 0));
    EXPECT_EQ(scheduler->Timer().RemainingMs(), 1000);
    clock->Advance(999);
    // One millisecond short of the first tick, nothing has been loaded.
    EXPECT_EQ(scheduler->LoadStamp(), 0);
    clock->Advance(1);
    // The first tick loads the scheduling day that began yesterday at 06:00.
    EXPECT_EQ(scheduler->LoadStamp(), At(4, 6, 0));
    ASSERT_FALSE(scheduler->Log().isEmpty());
    EXPECT_TRUE(scheduler->Log()[0].startsWith("Loaded - 3/5/2003 5:00:01 AM")) << scheduler->Log()[0].toStdString();
    EXPECT_EQ(scheduler->Timer().RemainingMs(), 60000);
    // Compared in milliseconds, so the stored float must match the first tick at 05:00:01 to the
    // millisecond.
    EXPECT_EQ(DateTimeMs(OpenSettings("CalendarFiles")->ReadFloat("Last Time Ran", 0)), DateTimeMs(At(5, 5, 0, 1)));

    // Today's day is loaded at the first tick at or after the start time.
    clock->AdvanceTo(At(5, 5, 59, 1));
    // Ticks fall on 05:00:01 plus whole minutes, so 05:59:01 is the last one before the start
    // time; the next, at 06:00:01, loads today.
    EXPECT_EQ(scheduler->LoadStamp(), At(4, 6, 0));
    clock->Advance(60000);
    EXPECT_EQ(scheduler->LoadStamp(), At(5, 6, 0));
    EXPECT_EQ(scheduler->Timer().RemainingMs(), 60000);
    // 05:59:30 on 3/6 lies after that day's 05:59:01 tick and before 06:00:01, so 3/5 stays loaded
    // for one more minute.
    clock->AdvanceTo(At(6, 5, 59, 30));
    EXPECT_EQ(scheduler->LoadStamp(), At(5, 6, 0)) << "once a day";
    clock->Advance(60000);
    EXPECT_EQ(scheduler->LoadStamp(), At(6, 6, 0));
}

TEST_F(Scheduler, ADayOfSchedules)
{
    StoreSchedule(*NewSchedule("Early", {{"A", "One", 7, 0}}));
    StoreSchedule(*NewSchedule("Nine", {{"B", "One", 9, 20}, {"A", "One", 9, 0}}));
    StoreSchedule(*NewSchedule("AtStart", {{"A", "One", 6, 0}}));
    StoreSchedule(*NewSchedule("Nightly", {{"B", "One", 23, 30}, {"B", "One", 2, 0}}));
    StoreSchedule(*NewSchedule("Spare", {{"A", "One", 12, 0}}));
    // Each line's number is a day offset from the first line's date: 4 is 3/5 and 5 is 3/6. Nine
    // is named twice and gets two entries; Missing has no stored schedule and gets none.
    calendar({"3/1/2003", "4=Nine\tNine\tEarly\tMissing\tAtStart", "5=Spare"});
    autoSets({"Nightly=3/1/2003,12/31/2003,1,1"});

    startProgram(At(5, 5, 0));
    clock->Advance(1000);
    // Yesterday's Nightly began at 23:30, after the start time: overdue, offered at once.
    EXPECT_EQ(prompts, QStringList{"5:00:01 AM Nightly"});
    ASSERT_EQ(host->Prompts().size(), 1u);
    tSchedule* late = host->Prompts()[0]->Schedule();
    EXPECT_EQ(TimeToStr(late->Event(1)->GetTimeOfDay()), "5:04:01 AM")
        << "yesterday's 23:30 has passed as well: now + 4 minutes, not tonight, when today's own Nightly runs";
    EXPECT_EQ(TimeToStr(late->Event(2)->GetTimeOfDay()), "5:04:01 AM") << "passed: now + 4 minutes";
    EXPECT_TRUE(scheduler->RunList().empty());

    clock->AdvanceTo(At(5, 6, 0, 1));
    EXPECT_EQ(runs, QStringList{"5:01:41 AM Nightly"}) << "the prompt ran it after 100 s";
    // Each schedule of today's load is logged with its fire time, here the earliest of its events
    // counted from the 06:00 start: Nine's 9:00 before its 9:20, Nightly's 23:30 before the next
    // morning's 02:00.
    EXPECT_EQ(scheduler->Log(), QStringList({scheduler->Log()[0], "Nine9:00:00 AM", "Nine9:00:00 AM",
                                             "Early7:00:00 AM", "AtStart6:00:00 AM", "Nightly11:30:00 PM"}));
    // The list keeps the calendar line's order, not fire-time order; Spare belongs to 3/6 and is
    // absent.
    EXPECT_EQ(runList(), QStringList({"Nine 3/5/2003 9:00:00 AM", "Nine 3/5/2003 9:00:00 AM",
                                      "Early 3/5/2003 7:00:00 AM", "AtStart 3/6/2003 6:00:00 AM",
                                      "Nightly 3/5/2003 11:30:00 PM"}))
        << "an event at the start time belongs to the next day";

    clock->AdvanceTo(At(5, 6, 49, 59));
    // A run opens ten minutes before its fire time, at the first tick at or after that point:
    // Early's 07:00 opens at 06:50:01, so nothing has opened by 06:49:59.
    EXPECT_EQ(runs.size(), 1);
    clock->AdvanceTo(At(5, 23, 59, 0));
    EXPECT_EQ(runs, QStringList({"5:01:41 AM Nightly", "6:50:01 AM Early", "8:50:01 AM Nine", "8:50:01 AM Nine",
                                 "11:20:01 PM Nightly"}));
    EXPECT_EQ(prompts.size(), 1);
    // Entries whose runs opened have left the list; only tomorrow's AtStart remains.
    EXPECT_EQ(runList(), QStringList({"AtStart 3/6/2003 6:00:00 AM"}));

    // The runners fired each event at its time: the first session of each port.
    EXPECT_EQ(sessions.Started.size(), 2);
    RunningSchedule* early = runOf("Early");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->ItemText(0), "2003/03/05  07:00:00   A  One  In Process");
    EXPECT_TRUE(early->IsCalendarRun());
}

TEST_F(Scheduler, AnOverdueScheduleAtStartUp)
{
    StoreSchedule(*NewSchedule("Late", {{"A", "One", 7, 0}, {"B", "One", 15, 0}}));
    // Late is on 3/4 (offset 0) and on 3/5 (offset 1).
    calendar({"3/4/2003", "0=Late", "1=Late"});
    startProgram(At(5, 10, 0));
    clock->Advance(1000);
    // At 10:00 the first tick loads 3/4's day, whose 07:00 and 15:00 have both passed, so Late is
    // offered once as overdue.
    ASSERT_EQ(host->Prompts().size(), 1u);
    OverduePrompt* prompt = host->Prompts()[0];
    EXPECT_EQ(TimeToStr(prompt->Schedule()->Event(1)->GetTimeOfDay()), "10:04:01 AM");
    EXPECT_EQ(TimeToStr(prompt->Schedule()->Event(2)->GetTimeOfDay()), "10:04:01 AM")
        << "yesterday's 15:00 has passed too";
    clock->Advance(1000);
    // The prompt counts down from 100 seconds: one second after it opened, 99 remain.
    EXPECT_EQ(prompt->Remaining(), 99);

    // The next tick loads today: its 07:00 lies before the last load and is left alone.
    clock->Advance(60000);
    EXPECT_EQ(scheduler->LoadStamp(), At(5, 6, 0));
    EXPECT_TRUE(scheduler->RunList().empty());
    EXPECT_TRUE(runs.isEmpty());
    // 10:00:01 plus the prompt's 100 seconds.
    clock->AdvanceTo(At(5, 10, 1, 41));
    ASSERT_EQ(runs, QStringList{"10:01:41 AM Late"}) << "the prompt ran it after 100 s";
    // Both events were moved to today at the prompt's time plus four minutes and wait as pending.
    EXPECT_EQ(runOf("Late")->Lines(), QStringList({"2003/03/05  10:04:01   A  One  Pending",
                                                   "2003/03/05  10:04:01   B  One  Pending"}));
}

TEST_F(Scheduler, AnInactiveCalendarLoadsAndStartsNothingAndItsListWaits)
{
    StoreSchedule(*NewSchedule("Nine", {{"A", "One", 9, 0}}));
    calendar({"3/5/2003", "0=Nine"});
    setActive(false);
    startProgram(At(5, 5, 0));
    // Two hours of ticks on an inactive calendar load nothing and log nothing.
    clock->AdvanceTo(At(5, 7, 0));
    EXPECT_EQ(scheduler->LoadStamp(), 0);
    EXPECT_TRUE(scheduler->Log().isEmpty());

    setActive(true);
    // Once the calendar is active again, the tick at 07:01:01 loads today and puts Nine at 9:00.
    clock->AdvanceTo(At(5, 7, 1, 30));
    EXPECT_EQ(runList(), QStringList{"Nine 3/5/2003 9:00:00 AM"});
    setActive(false);
    // The calendar is inactive at 08:50:01, when Nine's run would have opened, so nothing starts.
    clock->AdvanceTo(At(5, 10, 0, 30));
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(runList().size(), 1) << "the entry waits";
    setActive(true);
    clock->Advance(60000);
    EXPECT_EQ(prompts, QStringList{"10:01:01 AM Nine"}) << "its time has passed: offered as overdue";
    EXPECT_TRUE(runs.isEmpty());
    clock->Advance(100000);
    // 10:01:01 plus 100 seconds; the event was set to the prompt's 10:01:01 plus four minutes.
    EXPECT_EQ(runs, QStringList{"10:02:41 AM Nine"});
    EXPECT_EQ(runOf("Nine")->ItemText(0), "2003/03/05  10:05:01   A  One  Pending")
        << "today at now + 4 minutes, not tomorrow, when tomorrow's own run comes";
}

TEST_F(Scheduler, AScheduleDeletedBeforeItsTimeIsDropped)
{
    StoreSchedule(*NewSchedule("Nine", {{"A", "One", 9, 0}}));
    calendar({"3/5/2003", "0=Nine\tNowhere"});
    startProgram(At(5, 6, 0));
    // 61 seconds give the ticks at 06:00:01 and 06:01:01.
    clock->Advance(61000);
    EXPECT_EQ(runList(), QStringList{"Nine 3/5/2003 9:00:00 AM"}) << "a name without schedule gets no entry";
    OpenSchedFile().DeleteStored("Nine");
    // By 09:30 the 08:50:01 opening has passed; with the schedule deleted, its entry is dropped
    // and nothing runs.
    clock->AdvanceTo(At(5, 9, 30));
    EXPECT_TRUE(scheduler->RunList().empty());
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(Scheduler, ATickThatFailsIsLoggedAndTheTimerGoesOn)
{
    // A first line that is not a date makes the whole load fail.
    calendar({"garbage"});
    startProgram(At(5, 7, 0));
    clock->Advance(1000);
    EXPECT_EQ(scheduler->Log().last(), "Error - 'garbage' is not a valid date");
    EXPECT_EQ(scheduler->Timer().RemainingMs(), 60000);
    // The failed load sets no stamp, so a later tick loads again.
    EXPECT_EQ(scheduler->LoadStamp(), 0);

    StoreSchedule(*NewSchedule("Nine", {{"A", "One", 9, 0}}));
    calendar({"3/5/2003", "0=Nine"});
    clock->AdvanceTo(At(5, 7, 2, 30)); // yesterday's day, then today's
    EXPECT_EQ(scheduler->LoadStamp(), At(5, 6, 0));
    EXPECT_EQ(runList(), QStringList{"Nine 3/5/2003 9:00:00 AM"});
}

TEST_F(Scheduler, TheCatchUpAfterARestartDoesNotRepeatACompletedRun)
{
    StoreSchedule(*NewSchedule("Nine", {{"A", "One", 9, 0}}));
    StoreSchedule(*NewSchedule("Ten", {{"B", "One", 10, 0}}));
    calendar({"3/4/2003", "0=Nine\tTen"});
    startProgram(At(4, 5, 0));
    // Nine opens at 08:50:01; Ten, at 10:00, opens at 09:50:01.
    clock->AdvanceTo(At(4, 9, 5));
    ASSERT_EQ(runs, QStringList{"8:50:01 AM Nine"});
    // Completes the session on COM1, after which Nine has ended by 10:30.
    sessions.Succeed("COM1");
    clock->AdvanceTo(At(4, 10, 30));
    EXPECT_FALSE(runOf("Nine")->Schedule()) << "Nine ended";
    ASSERT_TRUE(runOf("Ten"));
    // Ten's run is closed without its session succeeding, so the catch-up still sees it as not
    // run.
    host->CloseRun(runOf("Ten")); // Ten was still running when the program ended

    // The next morning, before the start time: the first tick looks at yesterday.
    startProgram(At(5, 5, 0));
    // The prompt list kept the first program's entries, and it had none, so this checks the new
    // program's prompts alone.
    clock->Advance(1000);
    EXPECT_EQ(prompts, QStringList{"5:00:01 AM Ten"}) << "Nine already ran that day";
}
