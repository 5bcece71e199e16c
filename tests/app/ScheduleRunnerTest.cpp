// The schedule runner and the overdue prompt, headless with a simulated
// clock, and their windows offscreen.

#include "CalendarRuns.h"
#include "OdbMisc.h"
#include "OvedueSchedFm.h"
#include "ReportOutput.h"
#include "ScheduleFm.h"
#include "ScheduleHome.h"
#include "ScheduleRunHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives a RunningSchedule on a manual clock. watch records each fired event with the clock time
// it fired at, and deleteClosed flushes deferred deletes so closed windows and runs are really
// gone.
class Runner : public ScheduleHome {
protected:
    // "hh:nn:ss.zzz" of the clock.
    QString clockText() const
    {
        // Splits milliseconds since midnight into fields: 32400100 ms gives 09:00:00.100.
        const qint64 ms = TimeOfDayMs(clock.Now());
        return QStringLiteral("%1:%2:%3.%4")
            .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
            .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    }
    // Notes the clock time at which each event fires, with its line.
    void watch(RunningSchedule& run)
    {
        // Runs on every changed signal. seen counts the events already recorded, so when several
        // fire between two signals each is added once, in index order.
        QObject::connect(&run, &RunningSchedule::changed, &run, [this, &run] {
            while (seen < run.NextIndex())
                fired << clockText() + " " + run.ItemText(seen++);
        });
    }
    // Objects passed to deleteLater are freed only when their DeferredDelete events are processed.
    // Sending those events here lets a QPointer show the object is gone.
    static void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    RecordingUi ui;
    FakeSessionOwner sessions;
    // The clock starts at 08:50 on day 5, which the lines show as 2003/03/05.
    ManualWallClock clock{At(5, 8, 50)};
    QStringList fired;
    int seen = 0;
};

} // namespace

TEST_F(Runner, EventsFireInOrderAtTheirTimes)
{
    // Lines are sorted by their text, which starts with date and time, then machine, then script.
    // So A One and A Two at 09:00 come before B One at 09:30, although they were given out of
    // order.
    RunningSchedule run(clock, NewSchedule("Morning", {{"B", "One", 9, 30}, {"A", "Two", 9, 0}, {"A", "One", 9, 0}}),
                        false);
    watch(run);
    ASSERT_EQ(run.ItemCount(), 3);
    EXPECT_EQ(run.Lines(), QStringList({"2003/03/05  09:00:00   A  One  Pending", "2003/03/05  09:00:00   A  Two  Pending",
                                        "2003/03/05  09:30:00   B  One  Pending"}))
        << "listed in order of their lines";

    // One second before the first event nothing has fired, the first line is selected, and the
    // time left reads "1 seconds.".
    clock.AdvanceTo(At(5, 8, 59, 59));
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(run.SelectedIndex(), 0);
    EXPECT_EQ(run.NextPollTime(), "1 seconds.");
    // Each fire lands on its own tick, so the two 09:00 events show .100 and .200, not the same
    // instant.
    clock.AdvanceTo(At(5, 9, 31));
    EXPECT_EQ(fired, QStringList({"09:00:00.100 2003/03/05  09:00:00   A  One  In Process",
                                  "09:00:00.200 2003/03/05  09:00:00   A  Two  In Process",
                                  "09:30:00.300 2003/03/05  09:30:00   B  One  In Process"}));
    EXPECT_EQ(sessions.Started.size(), 2) << "A's second script waits for its port";
    // Once everything has fired, the poll timer drops to a 10 s interval while sessions are still
    // out.
    EXPECT_EQ(run.PollTimer().Interval(), 10000) << "all fired, events still running";
}

TEST_F(Runner, TheTimeLeftAndTheTickIntervals)
{
    struct Case {
        qint64 ms;
        const char* text;
    };
    // Under a minute, whole seconds are shown rounded down: 59999 gives 59 and 500 gives 0. From
    // one minute up, whole minutes are shown, with hours added from one hour, and 1 is spelled
    // "One". So 150000 ms, two and a half minutes, reads "2 minutes.".
    const Case cases[] = {
        {150000, "2 minutes."},         {40000, "40 seconds."},         {59999, "59 seconds."},
        {60000, "One minute."},          {3600000, "One hour and 0 minutes."}, {3660000, "One hour and One minute."},
        {7200000, "2 hours and 0 minutes."}, {7380000, "2 hours and 3 minutes."}, {500, "0 seconds."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunningSchedule::TimeLeftText(c.ms), c.text) << c.ms;

    // Starting at 08:50:45 leaves 15 s to the next whole minute for the first tick.
    clock.AdvanceTo(At(5, 8, 50, 45));
    RunningSchedule run(clock, NewSchedule("S", {{"A", "One", 8, 53}}), false);
    clock.Advance(100); // 08:50:45.100
    // 134.9 s remain until 08:53, which rounds down to 2 minutes.
    EXPECT_EQ(run.NextPollTime(), "2 minutes.");
    EXPECT_EQ(run.PollTimer().RemainingMs(), 15000) << "to the next whole minute";
    clock.AdvanceTo(At(5, 8, 51, 0, 100));
    // At 08:51:00.100, 119.9 s remain and still read as One minute.
    EXPECT_EQ(run.NextPollTime(), "One minute.");
    EXPECT_EQ(run.PollTimer().RemainingMs(), 20000) << "at most 20 s";
    clock.AdvanceTo(At(5, 8, 52, 20, 100));
    // 39.9 s remain and read as 39 seconds.
    EXPECT_EQ(run.NextPollTime(), "39 seconds.");
    EXPECT_EQ(run.PollTimer().RemainingMs(), 1000) << "every second in the last minute";
    EXPECT_TRUE(fired.isEmpty());
}

TEST_F(Runner, ARunAsAListNowFiresOneEventPerTick)
{
    std::unique_ptr<tSchedule> s = NewSchedule("S", {{"A", "One", 23, 0}, {"B", "One", 1, 0}, {"Gone", "One", 2, 0}});
    // RunMode 1 ignores the events' own times. All three fire straight away, one per 100 ms tick,
    // and are restamped with the start time 08:50:00.
    s->RunMode = 1;
    RunningSchedule run(clock, std::move(s), false);
    watch(run);
    clock.Advance(300);
    ASSERT_EQ(fired.size(), 3);
    EXPECT_TRUE(fired[0].startsWith("08:50:00.100 2003/03/05  08:50:00   A  One"));
    EXPECT_TRUE(fired[1].startsWith("08:50:00.200 2003/03/05  08:50:00   B  One"));
    // A missing machine fails only its own event and shows a message; the run goes on.
    EXPECT_EQ(fired[2], "08:50:00.300 2003/03/05  08:50:00   Gone  One  Failed") << "a missing machine fails it";
    EXPECT_EQ(ui.Messages, QStringList{"Machine Gone does not exist"});
}

TEST_F(Runner, TheScheduleIsFreedOnceEveryEventHasEndedAndItsCalendarRunIsRecorded)
{
    std::unique_ptr<tSchedule> s = NewSchedule("Morning", {{"A", "One", 8, 55}, {"B", "Two", 8, 56}});
    // The calendar day is recorded only once the schedule is freed, not when its events fire.
    s->CalendarDay = EncodeDate(2003, 3, 5);
    RunningSchedule run(clock, std::move(s), true);
    clock.AdvanceTo(At(5, 8, 56, 1));
    ASSERT_EQ(run.NextIndex(), 2);
    ASSERT_TRUE(run.Schedule());
    // 30 s after the last fire the schedule is kept, because both events are still in process.
    clock.Advance(30000);
    EXPECT_TRUE(run.Schedule()) << "events still in process";
    EXPECT_EQ(run.PollTimer().Interval(), 10000);
    // COM2 reports a success and then a failure for B's event, which makes it Partial.
    sessions.Succeed("COM1");
    sessions.Succeed("COM2");
    sessions.Fail("COM2");
    EXPECT_EQ(run.ItemStatus(1), sesPartial);
    // Nothing is recorded yet; the record is made on the next 10 s tick, when the schedule is
    // freed.
    EXPECT_FALSE(CalendarRunRecorded("Morning", EncodeDate(2003, 3, 5)));
    clock.Advance(10000);
    EXPECT_FALSE(run.Schedule()) << "freed";
    EXPECT_FALSE(run.PollTimer().IsActive());
    EXPECT_EQ(run.Lines(), QStringList({"2003/03/05  08:55:00   A  One  Successfull",
                                        "2003/03/05  08:56:00   B  Two  Partial"}))
        << "the lines stay after the schedule is gone";
    EXPECT_EQ(run.ItemStatus(0), sesSuccessful);
    // The run is recorded by schedule name ignoring case, and only for its own day.
    EXPECT_TRUE(CalendarRunRecorded("morning", EncodeDate(2003, 3, 5)));
    EXPECT_FALSE(CalendarRunRecorded("Morning", EncodeDate(2003, 3, 4)));
}

TEST_F(Runner, AScriptWithoutActionsEndsItsEventSoTheRunEnds)
{
    RunningSchedule run(clock, NewSchedule("S", {{"A", "Empty", 8, 51}}), false);
    clock.AdvanceTo(At(5, 8, 51, 1));
    // A script with no actions fails its event at once. Nothing stays in process, so the next tick
    // frees the schedule.
    EXPECT_EQ(run.ItemStatus(0), sesFailed);
    clock.Advance(100);
    EXPECT_FALSE(run.Schedule());
}

TEST_F(Runner, TheOverduePromptCountsDownAndRunsTheScheduleItself)
{
    // The prompt counts down from 100, one per clock second. At 0 it starts the schedule itself as
    // a calendar run and closes.
    ScheduleRunHost host(clock, false);
    host.OfferOverdue(NewSchedule("Late", {{"A", "One", 8, 54}}));
    ASSERT_EQ(host.Prompts().size(), 1u);
    OverduePrompt* prompt = host.Prompts()[0];
    EXPECT_EQ(prompt->ScheduleId(), "Late");
    EXPECT_EQ(prompt->Remaining(), 100);
    clock.Advance(1000);
    EXPECT_EQ(prompt->Remaining(), 99);
    clock.Advance(98000);
    EXPECT_EQ(prompt->Remaining(), 1);
    EXPECT_TRUE(host.Runs().empty());
    clock.Advance(1000);
    EXPECT_TRUE(host.Prompts().empty()) << "ran at 0 and closed";
    ASSERT_EQ(host.Runs().size(), 1u);
    RunningSchedule* run = host.Runs()[0];
    EXPECT_EQ(run->ScheduleId(), "Late");
    EXPECT_TRUE(run->IsCalendarRun());
    EXPECT_EQ(run->ItemText(0), "2003/03/05  08:54:00   A  One  Pending");
    deleteClosed();

    host.OfferOverdue(NewSchedule("Declined", {{"A", "One", 8, 54}}));
    // DoNotRun declines the offer: even 200 s later no run starts and the prompt is gone.
    host.Prompts()[0]->DoNotRun();
    clock.Advance(200000);
    EXPECT_TRUE(host.Prompts().empty());
    EXPECT_EQ(host.Runs().size(), 1u) << "declined: nothing runs";
    host.CloseRun(run);
    EXPECT_TRUE(host.Runs().empty());
}

TEST_F(Runner, TheRunnerWindow)
{
    std::unique_ptr<tSchedule> s = NewSchedule("Morning", {{"A", "One", 8, 50}, {"B", "Two", 8, 50}, {"A", "Two", 8, 52},
                                                           {"B", "One", 9, 40}, {"Gone", "One", 8, 51}});
    s->Event(1)->SetTimeOfDay(EncodeTime(8, 50, 0, 50));
    s->Event(2)->SetTimeOfDay(EncodeTime(8, 50, 0, 50));
    // The window owns the run it is given, so cancelling it deletes the window, the runner and the
    // schedule together.
    auto* window = new TfmSchedule(new RunningSchedule(clock, std::move(s), false));
    window->show();
    // By 08:53:10 the four events due have fired. A One on COM1 succeeds, B Two on COM2 succeeds
    // and then fails, Gone fails, A Two is still in process and B One at 09:40 is pending.
    clock.AdvanceTo(At(5, 8, 53, 10));
    sessions.Succeed("COM1");
    sessions.Succeed("COM2");
    sessions.Fail("COM2");
    clock.Advance(1000);

    EXPECT_EQ(window->windowTitle(), "Schedule");
    ASSERT_EQ(window->lbSchedule->count(), 5);
    EXPECT_EQ(window->lbSchedule->item(0)->text(), "2003/03/05  08:50:00   A  One  Successfull");
    EXPECT_EQ(window->lbSchedule->item(0)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(window->lbSchedule->item(1)->foreground().color(), QColor(128, 0, 0)) << "Partial";
    EXPECT_EQ(window->lbSchedule->item(2)->foreground().color(), QColor(255, 0, 0)) << "Failed";
    EXPECT_EQ(window->lbSchedule->item(3)->foreground().color(), QColor(0, 0, 255)) << "In Process";
    EXPECT_EQ(window->lbSchedule->item(4)->foreground().color(), QColor(Qt::black)) << "Pending";
    EXPECT_EQ(window->lbSchedule->item(4)->background().color(), QColor(Qt::yellow)) << "the next event";
    // From 08:53:11 to 09:40 is 46 min 49 s, shown rounded down.
    EXPECT_EQ(window->lbNextPollTime->text(), "46 minutes.");
    EXPECT_EQ(window->btnPrint->text(), "&Print");
    const QImage image = window->grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral(RUV_TEST_BINARY_DIR "/ScheduleRunner.png")));

    // Cancel while B's event is still queued: the window, the runner and the
    // schedule go, and the late results reach nothing.
    QPointer<RunningSchedule> run = window->Run();
    window->btnCancel->click();
    deleteClosed();
    EXPECT_TRUE(run.isNull());
    sessions.Succeed("COM1");
    sessions.Succeed("COM1");
    clock.AdvanceTo(At(5, 9, 40, 1));
    EXPECT_TRUE(sessions.Running.empty()) << "the 09:40 event never fires";
}

TEST_F(Runner, ClosingTheWindowWhileAnEventRuns)
{
    ScheduleRunHost host(clock, true);
    // With this host, starting a schedule opens a runner window that becomes the run's parent.
    tSchedule::Start(NewSchedule("S", {{"A", "Two", 8, 51}}), true);
    ASSERT_EQ(host.Runs().size(), 1u);
    auto* window = qobject_cast<TfmSchedule*>(host.Runs()[0]->parent());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    clock.AdvanceTo(At(5, 8, 51, 1));
    ASSERT_EQ(sessions.Running.count("COM1"), 1u);
    // Closing the window while COM1 is busy frees the run. The two successes that arrive
    // afterwards must not touch it, and no pending event is left behind.
    window->close();
    deleteClosed();
    EXPECT_TRUE(host.Runs().empty());
    sessions.Succeed("COM1"); // both actions report after the schedule was freed
    sessions.Succeed("COM1");
    clock.Advance(60000);
    EXPECT_TRUE(CreateHistory().GetPendingIds().isEmpty());
}

TEST_F(Runner, TheOverdueWindow)
{
    ScheduleRunHost host(clock, true);
    host.OfferOverdue(NewSchedule("Late", {{"A", "One", 8, 54}}));
    // The prompt's parent is the overdue window, and its countdown label follows the prompt: 99
    // after one second.
    auto* window = qobject_cast<TfrmOvedueSched*>(host.Prompts()[0]->parent());
    ASSERT_TRUE(window);
    clock.Advance(1000);
    EXPECT_EQ(window->windowTitle(), "Schedule Overdue");
    EXPECT_EQ(window->lblSchedule->text(), "Late");
    EXPECT_EQ(window->lblTimeRemaining->text(), "99");
    const QImage image = window->grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral(RUV_TEST_BINARY_DIR "/OverduePrompt.png")));

    QPointer<TfrmOvedueSched> gone(window);
    window->btnRun->click();
    deleteClosed();
    EXPECT_TRUE(gone.isNull()) << "the prompt closes after Run";
    ASSERT_EQ(host.Runs().size(), 1u);
    EXPECT_EQ(host.Runs()[0]->ScheduleId(), "Late");
    host.CloseRun(host.Runs()[0]);
    deleteClosed();

    // Closing the window declines the schedule.
    host.OfferOverdue(NewSchedule("Late", {{"A", "One", 8, 54}}));
    // Closing the window counts as declining: 200 s later neither a prompt nor a run exists.
    qobject_cast<QWidget*>(host.Prompts()[0]->parent())->close();
    deleteClosed();
    clock.Advance(200000);
    EXPECT_TRUE(host.Prompts().empty());
    EXPECT_TRUE(host.Runs().empty());
}

TEST_F(Runner, PrintedLines)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("runner.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QStringList lines;
    // 120 lines at 10 pt cannot fit on one page, so the printout must break across pages.
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("2003/03/05  09:%1:00   A  One  Pending").arg(i % 60, 2, 10, QLatin1Char('0'));
    PrintTextLines(lines, QFont(QStringLiteral("Liberation Mono"), 10), printer);

    const QString exe = QStandardPaths::findExecutable("pdftotext");
    if (exe.isEmpty())
        GTEST_SKIP() << "pdftotext not found: install poppler-utils (scripts/install-deps.sh)";
    QProcess p;
    p.start(exe, {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so splitting on it counts the pages.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    EXPECT_GE(pages.size(), 2) << "120 lines take more than one page";
    QStringList printed;
    // Turning form feeds into line breaks puts the lines of all pages into one list. Comparing it
    // in order proves no line was lost or repeated at a page break.
    for (const QString& line : QString(text).replace(QLatin1Char('\f'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            printed << line.simplified(); // the text tool spaces the words its own way
    QStringList expected;
    for (const QString& line : lines)
        expected << line.simplified();
    EXPECT_EQ(printed, expected);
}
