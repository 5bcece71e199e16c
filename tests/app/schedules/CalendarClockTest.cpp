// The calendar scheduler, its runners and the overdue prompt under a clock
// that reads local time in a named zone, as the system clock does under TZ:
// across the hour skipped or repeated for daylight saving, a clock set
// forward or back, and a computer that slept. A daily automatic set names
// one schedule, the scheduling day starting at 06:00. Every run of an event
// and every overdue offer is noted with the local time and the scheduling
// day it belongs to: each day's run happens once, started at its time or
// offered as overdue, and none is put off onto the next day.

#include "CalendarRoutines.h"
#include "CalendarScheduler.h"
#include "ScheduleHome.h"
#include "ScheduleRunHost.h"
#include "ZoneClock.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// At that local time of the clock it is set by `setMinutes` (a computer that
// sleeps and wakes up reads the same).
struct Change {
    QDate date;
    QTime time;
    int setMinutes;
};

struct Case {
    const char* name;
    QByteArray zone;
    QDate first;               // the daily set's first day; the program starts at 05:00 that day
    std::vector<QTime> events; // the schedule's events
    std::vector<Change> changes;
    QDate last;                // the clock runs until 12:00 that day
    QStringList seen;          // "offer|run <M/d hh:mm> for <scheduling day M/d>", in order
};

const std::vector<Case> kCases = {
    // 02:00 to 02:59 does not exist on 3/29: the tick after 01:59 comes at 03:00.
    {"BerlinSpringForwardOverTheEvent", "Europe/Berlin", {2026, 3, 28}, {{2, 30}}, {}, {2026, 3, 31},
     {"offer 3/29 03:00 for 3/28", "run 3/29 03:04 for 3/28", "run 3/30 02:30 for 3/29", "run 3/31 02:30 for 3/30"}},
    {"NewYorkSpringForwardOverTheEvent", "America/New_York", {2026, 3, 7}, {{2, 30}}, {}, {2026, 3, 10},
     {"offer 3/8 03:00 for 3/7", "run 3/8 03:04 for 3/7", "run 3/9 02:30 for 3/8", "run 3/10 02:30 for 3/9"}},
    // The clock reads 02:00 to 02:59 twice on 10/25 (01:00 to 01:59 on 11/1 in New York).
    {"BerlinFallBackWithTheEventInTheRepeatedHour", "Europe/Berlin", {2026, 10, 24}, {{2, 30}}, {}, {2026, 10, 26},
     {"run 10/25 02:30 for 10/24", "run 10/26 02:30 for 10/25"}},
    {"NewYorkFallBackWithTheEventInTheRepeatedHour", "America/New_York", {2026, 10, 31}, {{1, 30}}, {}, {2026, 11, 2},
     {"run 11/1 01:30 for 10/31", "run 11/2 01:30 for 11/1"}},
    // The event still ahead keeps its time.
    {"ClockSetForwardAnHourOverAWaitingEvent", "Europe/Berlin", {2026, 6, 10}, {{9, 0}, {15, 0}},
     {{{2026, 6, 10}, {8, 45}, 60}}, {2026, 6, 11},
     {"offer 6/10 09:45 for 6/10", "run 6/10 09:49 for 6/10", "run 6/10 15:00 for 6/10", "run 6/11 09:00 for 6/11"}},
    // The next day's load comes at the same tick; its own run keeps its time.
    {"ClockSetForwardADay", "Europe/Berlin", {2026, 6, 10}, {{9, 0}}, {{{2026, 6, 10}, {8, 45}, 24 * 60}},
     {2026, 6, 12},
     {"offer 6/11 08:45 for 6/10", "run 6/11 08:49 for 6/10", "run 6/11 09:00 for 6/11", "run 6/12 09:00 for 6/12"}},
    // Both days' runs have passed: each is offered once.
    {"ClockSetForward26Hours", "Europe/Berlin", {2026, 6, 10}, {{9, 0}}, {{{2026, 6, 10}, {8, 45}, 26 * 60}},
     {2026, 6, 12},
     {"offer 6/11 10:45 for 6/10", "offer 6/11 10:45 for 6/11", "run 6/11 10:49 for 6/10", "run 6/11 10:49 for 6/11",
      "run 6/12 09:00 for 6/12"}},
    {"AsleepThroughTheTenMinutesBeforeTheEvent", "America/New_York", {2026, 6, 10}, {{9, 0}},
     {{{2026, 6, 10}, {8, 45}, 40}}, {2026, 6, 11},
     {"offer 6/10 09:25 for 6/10", "run 6/10 09:29 for 6/10", "run 6/11 09:00 for 6/11"}},
    {"ClockSetBackAnHourAfterARun", "Europe/Berlin", {2026, 6, 10}, {{9, 0}}, {{{2026, 6, 10}, {9, 30}, -60}},
     {2026, 6, 11}, {"run 6/10 09:00 for 6/10", "run 6/11 09:00 for 6/11"}},
    // The prompt runs the schedule after its moved time has passed: at once.
    {"ClockSetForwardWhileTheOverduePromptCountsDown", "Europe/Berlin", {2026, 6, 10}, {{9, 0}},
     {{{2026, 6, 10}, {8, 45}, 60}, {{2026, 6, 10}, {9, 46}, 60}}, {2026, 6, 11},
     {"offer 6/10 09:45 for 6/10", "run 6/10 10:46 for 6/10", "run 6/11 09:00 for 6/11"}},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class CalendarClock : public ScheduleHome, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ScheduleHome::SetUp();
        OpenSettings("CalendarFiles")->WriteBool("Active", true);
        OpenSettings("CalendarFiles")->WriteFloat("Start Time", EncodeTime(6, 0, 0, 0));
    }
    void TearDown() override
    {
        scheduler.reset();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock.reset();
        ScheduleHome::TearDown();
    }

    // The program started at 05:00 on the set's first day; the schedule's
    // polls succeed as soon as they start.
    void run(const Case& c)
    {
        std::vector<Ev> events;
        for (const QTime& t : c.events)
            events.push_back({"A", "One", t.hour(), t.minute()});
        StoreSchedule(*NewSchedule("Night", events));
        const QString folder = GetAliasPath(GetDataAlias());
        QDir().mkpath(folder);
        SaveCalendarLines(QDir(folder).filePath(AutoSetsFileName),
                          {"Night=" + c.first.toString("M/d/yyyy") + ",12/31/2026,1,1"});

        clock = std::make_unique<ZoneClock>(c.zone, c.first, QTime(5, 0));
        host = std::make_unique<ScheduleRunHost>(*clock, false);
        QObject::connect(host.get(), &ScheduleRunHost::promptOpened, host.get(), [this](OverduePrompt* p) {
            seen << "offer " + now() + " for " + dayText(p->Schedule()->CalendarDay);
        });
        QObject::connect(host.get(), &ScheduleRunHost::runOpened, host.get(), [this](RunningSchedule* r) {
            const QString day = dayText(r->Schedule()->CalendarDay);
            auto fired = std::make_shared<int>(0);
            QObject::connect(r, &RunningSchedule::changed, r, [this, r, day, fired] {
                for (; *fired < r->NextIndex(); ++*fired)
                    seen << "run " + now() + " for " + day;
            });
        });
        scheduler = std::make_unique<CalendarScheduler>(*clock, *host, folder);
        scheduler->Start();

        const auto succeed = [this] {
            while (!sessions.Running.empty()) {
                const QString port = sessions.Running.begin()->first; // a copy: the session goes
                sessions.Succeed(port);
            }
        };
        for (const Change& change : c.changes) {
            clock->RunTo(change.date, change.time, succeed);
            clock->Set(change.setMinutes * MsPerMinute);
        }
        clock->RunTo(c.last, QTime(12, 0), succeed);
    }

    QString now() const { return clock->Local().toString("M/d hh:mm"); }
    static QString dayText(TDateTime day) { return DateTimeToQDate(day).toString("M/d"); }

    RecordingUi ui;
    FakeSessionOwner sessions;
    std::unique_ptr<ZoneClock> clock;
    std::unique_ptr<ScheduleRunHost> host;
    std::unique_ptr<CalendarScheduler> scheduler;
    QStringList seen;
};

} // namespace

TEST_P(CalendarClock, EachDaysRunHappensOnce)
{
    const Case& c = GetParam();
    run(c);
    EXPECT_EQ(seen, c.seen);

    // However the clock went, each event of each scheduling day ran once.
    std::map<QString, int> runsOfDay;
    for (const QString& line : seen)
        if (line.startsWith("run "))
            ++runsOfDay[line.section(" for ", 1)];
    for (QDate day = c.first; day < c.last; day = day.addDays(1))
        EXPECT_EQ(runsOfDay[day.toString("M/d")], int(c.events.size()))
            << "scheduling day " << day.toString("M/d").toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Clocks, CalendarClock, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
