// Schedules: both stored layouts, the event texts, the run times of the four
// run modes, the export file, the result fold, the cleaning schedule list,
// and events run through the poll queue.

#include "Failure.h"
#include "ObjPerst.h"
#include "OdbMisc.h"
#include "ScheduleHome.h"
#include "ScheduleWindows.h"
#include "WallClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Schedules : public ScheduleHome {
protected:
    // Records what the code under test shows; the failure and listing tests compare Messages and
    // WaitTexts, clearing Messages per case.
    RecordingUi ui;
};

// Round-trips a schedule through its stream form: StreamObject writes the bytes, UnstreamObject
// builds a new object from them, and ownership moves from the TObject pointer to a tSchedule one
// after the As cast.
std::unique_ptr<tSchedule> Reread(const tSchedule& s)
{
    std::unique_ptr<TObject> o = UnstreamObject(StreamObject(&s));
    return std::unique_ptr<tSchedule>(As<tSchedule>(o.release()));
}

// Event numbers run from 1 to EventCount, so comparing two of these lists compares the events'
// machines, scripts and times in order.
QStringList EventsOf(const tSchedule& s)
{
    QStringList out;
    for (int i = 1; i <= s.EventCount(); ++i)
        out << s.Event(i)->GetListText();
    return out;
}

// The bytes of a schedule in the layout before the export file existed.
QByteArray OldLayout(const QString& id, bool autoExport, bool autoReport, const tSchedule& eventsOf,
                     const QString& procId)
{
    // Writes the fields the current layout holds up to the process id, but with version word 1, no
    // marker string before the id, and no AppendFile or FileName.
    TObjectStream s;
    TObjectWriter w(s, s.Stream());
    w.WriteSignature();
    w.WriteString(QStringLiteral("tSchedule"));
    w.WriteWord(1);
    w.WriteString(id);
    w.WriteBoolean(autoExport);
    w.WriteBoolean(autoReport);
    // Only the events of eventsOf are used, so a test can build them with NewSchedule under any
    // id.
    WriteNestedObject(w, eventsOf.GetEvents());
    w.WriteString(procId);
    return s.Bytes();
}

// Turns a run time into the fourteen-digit year-to-second key that the run-time cases are written
// in.
QString Moment(TDateTime t)
{
    return DateTimeKey(t);
}

} // namespace

TEST_F(Schedules, StreamRoundTripInTheCurrentLayout)
{
    std::unique_ptr<tSchedule> s = NewSchedule("Nightly", {{"A", "One", 21, 30}, {"B", "Two", 6, 5}});
    // Every field is set away from its default, so reading each one back proves it was stored, or,
    // for the last three, that it was not.
    s->AutoExport = true;
    s->AutoReport = false;
    s->AppendFile = 2;
    s->FileName = "/exports/polls.txt";
    s->ExportProcId = "Proc7";
    s->RunMode = 3;
    s->RunOffset = EncodeTime(1, 0, 0, 0);
    s->Calendar = true;

    const QByteArray bytes = StreamObject(s.get());
    EXPECT_TRUE(bytes.contains("\x06\x13VERSION2(9-27-2001)\x06\x07Nightly")) << "marker, then the id";
    std::unique_ptr<tSchedule> back = Reread(*s);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ScheduleId, "Nightly");
    EXPECT_TRUE(back->AutoExport);
    EXPECT_FALSE(back->AutoReport);
    EXPECT_EQ(back->AppendFile, 2);
    EXPECT_EQ(back->FileName, "/exports/polls.txt");
    EXPECT_EQ(back->ExportProcId, "Proc7");
    EXPECT_EQ(EventsOf(*back), EventsOf(*s));
    // The second event's time survives exactly, minutes included.
    EXPECT_EQ(back->Event(2)->GetTimeOfDay(), EncodeTime(6, 5, 0, 0));
    // What the schedule list and the calendar set lives in memory only.
    EXPECT_EQ(back->RunMode, 0);
    EXPECT_EQ(back->RunOffset, 0);
    EXPECT_FALSE(back->Calendar);
    // The copy has RunMode, RunOffset and Calendar back at their defaults yet writes the same
    // bytes, because those fields are not written.
    EXPECT_EQ(StreamObject(back.get()), bytes) << "written again byte for byte";
}

TEST_F(Schedules, TheOlderLayoutReadsWithoutExportFileAndIsWrittenInTheNewOne)
{
    std::unique_ptr<tSchedule> events = NewSchedule("x", {{"A", "One", 8, 0}, {"A", "Two", 9, 15}});
    // The old bytes carry two events and the process id P1; the events schedule only lends its
    // events.
    const QByteArray old = OldLayout("Legacy", true, true, *events, "P1");
    std::unique_ptr<TObject> o = UnstreamObject(old);
    auto* s = As<tSchedule>(o.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ScheduleId, "Legacy") << "the first string is the id";
    EXPECT_TRUE(s->AutoExport);
    EXPECT_TRUE(s->AutoReport);
    // Fields that the old layout lacks come back empty and zero.
    EXPECT_EQ(s->FileName, "");
    EXPECT_EQ(s->AppendFile, 0);
    EXPECT_EQ(s->ExportProcId, "P1");
    EXPECT_EQ(EventsOf(*s), EventsOf(*events));
    // Writing it again uses the current layout, marker included.
    EXPECT_TRUE(StreamObject(s).contains("VERSION2(9-27-2001)"));

    // Stored in the table, it loads and lists like any other.
    StoreSchedule(*NewSchedule("Legacy", {{"A", "One", 1, 0}}));
    // The stored row's bytes are overwritten with the old layout, so the load below reads two
    // events from the old bytes in place of the one event stored.
    SetStoredBlob("Sched", "SchedId", "Legacy", old);
    CloseSchedFile();
    std::unique_ptr<tSchedule> loaded = LoadScheduleById("Legacy");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(EventsOf(*loaded), EventsOf(*events));
    QStringList ids;
    // The list holds just Legacy, so a row in the old layout lists like the others.
    LoadScheduleList(ids);
    EXPECT_EQ(ids, QStringList{"Legacy"});
}

TEST_F(Schedules, EventTexts)
{
    tSchEvent e;
    e.SetMachineId("A");
    e.SetScriptId("One");
    // SetTimeOfDay drops the date, together with the three added days.
    e.SetTimeOfDay(At(5, 14, 7, 9) + 3);
    EXPECT_EQ(TimeOfDayMs(e.GetTimeOfDay()), TimeOfDayMs(EncodeTime(14, 7, 9, 0))) << "only the time of day is kept";
    // The display line takes its date and time from RunTime, not from the time of day, and ends
    // with the status name.
    e.RunTime = At(5, 14, 7, 9);
    EXPECT_EQ(e.GetDisplayLine(), "2003/03/05  14:07:09   A  One  Pending");
    e.Status = sesPartial;
    EXPECT_EQ(e.GetDisplayLine(), "2003/03/05  14:07:09   A  One  Partial");
    // The list text pads the machine and script ids to 21 characters each and shows the time on a
    // 12-hour clock with no leading zero.
    EXPECT_EQ(e.GetListText(), "A                    One                  2:07:09 PM");
    e.SetMachineId("A machine id longer than twenty");
    EXPECT_TRUE(e.GetListText().startsWith("A machine id longer than twenty One ")) << "long ids are not cut";

    // Status values 0 to 4 have names, and 5 and 255 both give UNDEFINED, so the loop maps its
    // last index to 255.
    const QStringList names{"Pending", "In Process", "Successfull", "Partial", "Failed", "UNDEFINED", "UNDEFINED"};
    for (int status = 0; status < 7; ++status)
        EXPECT_EQ(tSchEvent::StatusName(status == 6 ? 255 : status), names[status]);
}

TEST_F(Schedules, RunTimesOfTheFourRunModes)
{
    // Each case gives a run mode, an offset in minutes, the current moment, the events, and the
    // run time expected for each event in order.
    struct Case {
        int mode;
        int offsetMinutes;
        TDateTime now;
        std::vector<Ev> events;
        QStringList runTimes;
    };
    const std::vector<Case> cases = {
        // as scheduled: today while still ahead, else tomorrow (the current time itself is tomorrow)
        {0, 0, At(5, 10, 0), {{"A", "One", 9, 0}, {"A", "One", 11, 0}, {"A", "One", 10, 0}},
         {"20030306090000", "20030305110000", "20030306100000"}},
        // as a list now
        {1, 0, At(5, 10, 0, 30), {{"A", "One", 9, 0}, {"A", "One", 23, 0}}, {"20030305100030", "20030305100030"}},
        // as a list after an offset
        {2, 90, At(5, 23, 0), {{"A", "One", 9, 0}, {"A", "One", 11, 0}}, {"20030306003000", "20030306003000"}},
        // with the scheduled intervals after an offset: the first event in
        // order at now + offset, the others by their distance from the
        // earliest event still ahead (12:00)
        {3, 60, At(5, 10, 0), {{"A", "One", 9, 0}, {"A", "One", 12, 0}, {"A", "One", 15, 0}},
         {"20030305110000", "20030305110000", "20030305140000"}},
        // none ahead: the distance from the earliest of all (08:00)
        {3, 30, At(5, 16, 0), {{"A", "One", 9, 0}, {"A", "One", 12, 0}, {"A", "One", 8, 0}},
         {"20030305163000", "20030305203000", "20030305163000"}},
    };
    for (const Case& c : cases) {
        // Mode 0 example: at 10:00 on day 5 of At, the 9:00 event is already past and goes to day
        // 6, 11:00 stays on day 5, and 10:00, equal to now, also goes to day 6.
        std::unique_ptr<tSchedule> s = NewSchedule("S", c.events);
        s->RunMode = c.mode;
        // The offset in minutes becomes a time of day, so 90 minutes is EncodeTime(1, 30, 0, 0);
        // mode 2 then puts both events at 23:00 plus 1:30, which is 00:30 of the next day.
        s->RunOffset = EncodeTime(c.offsetMinutes / 60, c.offsetMinutes % 60, 0, 0);
        // Every event starts as failed so that the loop below can see PrepareRun reset each one to
        // pending.
        for (int i = 1; i <= s->EventCount(); ++i)
            s->Event(i)->Status = sesFailed;
        s->PrepareRun(true, c.now);
        QStringList got;
        for (int i = 1; i <= s->EventCount(); ++i) {
            // Mode 3 example: at 10:00 with offset 60, the 9:00 event, first in order, runs at
            // 11:00, the 12:00 event is 0 from the earliest still ahead and also runs at 11:00,
            // and the 15:00 event runs three hours later at 14:00. With no event ahead at 16:00
            // and offset 30, the 12:00 event is four hours after 8:00 and runs at 20:30.
            got << Moment(s->Event(i)->RunTime);
            EXPECT_EQ(s->Event(i)->Status, sesPending);
        }
        EXPECT_EQ(got, c.runTimes) << "mode " << c.mode;
        EXPECT_TRUE(s->Calendar);
    }
}

TEST_F(Schedules, TheExportFileByAppendFile)
{
    // The dated name puts month, day and year, then hour, minute and second separated by dots with
    // no leading zeros, before the last extension.
    EXPECT_EQ(DatedExportFileName("C:\\out\\polls.txt", At(5, 14, 7, 9)), "C:\\out\\polls 3-5-2003 14.7.9.txt");
    // A dot in a folder name is no extension, so the date goes at the end.
    EXPECT_EQ(DatedExportFileName("/exp.d/polls", At(5, 9, 0, 0)), "/exp.d/polls 3-5-2003 9.0.0");
    // Only the last extension is split off, so the date lands between .tar and .gz.
    EXPECT_EQ(DatedExportFileName("/exp/polls.tar.gz", At(5, 9, 0, 0)), "/exp/polls.tar 3-5-2003 9.0.0.gz");

    QTemporaryDir dir;
    const QString file = dir.filePath("polls.txt");
    // Recreates the previous export before each case, so every case starts with that file on disk.
    auto touch = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old polls");
    };
    struct Case {
        int appendFile;
        bool append;
        QString name;
        bool oldFileKept;
    };
    // AppendFile 0 writes over the plain name, 1 appends to it, and 2 writes a dated name; only 1
    // leaves the old file in place.
    const Case cases[] = {
        {0, false, file, false},
        {1, true, file, true},
        {2, false, dir.filePath("polls 3-5-2003 14.7.9.txt"), false},
    };
    for (const Case& c : cases) {
        touch();
        std::unique_ptr<tSchedule> s = NewSchedule("S", {{"A", "One", 9, 0}});
        s->AutoReport = true;
        s->AppendFile = c.appendFile;
        s->FileName = file;
        // The moment given to PrepareRun fixes the dated name, and the returned options carry the
        // report and export flags, the append choice and the file name.
        const TScheduleRunOptions run = s->PrepareRun(false, At(5, 14, 7, 9));
        EXPECT_TRUE(run.AutoReport);
        // AutoExport is never set here, and the options keep it off.
        EXPECT_FALSE(run.AutoExport);
        EXPECT_EQ(run.AppendExport, c.append) << c.appendFile;
        EXPECT_EQ(run.ExportFileName, c.name) << c.appendFile;
        EXPECT_EQ(QFile::exists(file), c.oldFileKept) << c.appendFile;
    }
}

TEST_F(Schedules, FoldingActionResultsIntoTheEventsStatus)
{
    struct Case {
        std::vector<int> results;
        int status;
    };
    // All 2 folds to successful, all 4 folds to failed, and any mix folds to partial, whatever the
    // order.
    const Case cases[] = {
        {{2, 4}, sesPartial}, {{2, 2}, sesSuccessful}, {{4, 4}, sesFailed},
        {{4, 2}, sesPartial}, {{4, 4, 2}, sesPartial}, {{2, 4, 2}, sesPartial}, {{2, 2, 2}, sesSuccessful},
    };
    // A stored script with three actions serves the three-result cases; the two-result cases use
    // Two.
    StoreScript("Three", 3);
    FakeSessionOwner sessions;
    for (const Case& c : cases) {
        // The script is picked so that its action count equals the number of results folded.
        std::unique_ptr<tSchedule> s = NewSchedule("S", {{"A", c.results.size() == 2 ? "Two" : "Three", 9, 0}});
        tSchEvent& e = *s->Event(1);
        std::vector<int> reported;
        // Run marks the event in process and holds the callback until every action has been
        // folded.
        e.Run(false, false, false, "", false, "S", [&](int status) { reported.push_back(status); });
        EXPECT_EQ(e.Status, sesInProcess);
        for (size_t i = 0; i < c.results.size(); ++i) {
            EXPECT_TRUE(reported.empty());
            // Actions are numbered from 1, so the index is passed as i + 1.
            SchEventFoldResult(e, c.results[i], int(i) + 1);
        }
        EXPECT_EQ(e.Status, c.status);
        EXPECT_EQ(reported, std::vector<int>{c.status}) << "one report, after the last action";
        // Callbacks are detached before the schedule is freed at the end of each case.
        s->DetachCallbacks();
    }
}

TEST_F(Schedules, ThePollQueuesResultsEndTheEvent)
{
    FakeSessionOwner sessions;
    // Both events run the two-action script, A on COM1 and B on COM2, so each port has its own
    // session.
    std::unique_ptr<tSchedule> s = NewSchedule("S", {{"A", "Two", 9, 0}, {"B", "Two", 9, 0}});
    std::vector<int> reported;
    for (int i = 1; i <= 2; ++i)
        s->Event(i)->Run(false, false, false, "", false, "S", [&](int status) { reported.push_back(status); });
    sessions.Succeed("COM1");
    sessions.Fail("COM1"); // no retries: the machine's remaining action fails
    EXPECT_EQ(s->Event(1)->Status, sesPartial);
    sessions.Fail("COM2"); // the logon fails: both actions of B fail
    EXPECT_EQ(s->Event(2)->Status, sesFailed);
    // Reports arrive in the order the events end, A first.
    EXPECT_EQ(reported, std::vector<int>({sesPartial, sesFailed}));
}

TEST_F(Schedules, AnEventRunsItsScriptOnItsMachinesPortWithTheSchedulesOptions)
{
    FakeSessionOwner sessions;
    std::unique_ptr<tSchedule> s = NewSchedule("Nightly", {{"B", "Two", 9, 0}});
    tSchEvent& e = *s->Event(1);
    // The schedule id given to Run is carried into the queued history event.
    e.Run(true, false, true, "/x/out.txt", true, "Nightly", {});
    EXPECT_EQ(e.CommPort, "COM2");
    ASSERT_EQ(sessions.Started.size(), 1) << "one session per port: the second action waits";
    tHistoryEvent& queued = sessions.EventOn("COM2");
    EXPECT_EQ(queued.MachineId, "B");
    EXPECT_EQ(queued.ScriptId, "Two");
    EXPECT_EQ(queued.SchedId, "Nightly");
    EXPECT_TRUE(queued.Calendar);
    ASSERT_TRUE(e.Script());
    EXPECT_EQ(e.Script()->Action(1)->Machine()->MachineId, "B") << "the script's actions take the event's machine";
    // Two successes on COM2 finish both actions of the script; after that the event is successful
    // and no history event is left pending.
    sessions.Succeed("COM2");
    sessions.Succeed("COM2");
    EXPECT_EQ(e.Status, sesSuccessful);
    EXPECT_EQ(CreateHistory().GetPendingIds(), QStringList());
}

TEST_F(Schedules, AnEventThatCannotRunFailsAtOnce)
{
    FakeSessionOwner sessions;
    struct Case {
        const char* machine;
        const char* script;
        QString message;
        bool reported;
    };
    // A missing machine fails with its message but reports nothing, while a missing script or one
    // with no actions also reports the failure.
    const Case cases[] = {
        {"Gone", "One", "Machine Gone does not exist", false},
        {"A", "Lost", "Script Lost does not exist", true},
        {"A", "Empty", "Script Empty has no actions", true},
    };
    for (const Case& c : cases) {
        // Messages are cleared so each case sees only its own message.
        ui.Messages.clear();
        std::unique_ptr<tSchedule> s = NewSchedule("S", {{c.machine, c.script, 9, 0}});
        std::vector<int> reported;
        s->Event(1)->Run(false, false, false, "", false, "S", [&](int status) { reported.push_back(status); });
        EXPECT_EQ(s->Event(1)->Status, sesFailed) << c.script;
        EXPECT_EQ(ui.Messages, QStringList{c.message});
        EXPECT_EQ(reported, c.reported ? std::vector<int>{sesFailed} : std::vector<int>{}) << c.script;
    }
    EXPECT_TRUE(sessions.Started.isEmpty());

    // A script whose actions cannot be read does not run either.
    SetStoredBlob("Scripts", "ScrptId", "One",
                  Patched(StoredBlob("Scripts", "ScrptId", "One"), "tActnRpt", "tActnXyz"));
    CloseScriptFile();
    // Machine A and script One exist, so only the unreadable actions stop this run.
    std::unique_ptr<tSchedule> s = NewSchedule("S", {{"A", "One", 9, 0}});
    s->Event(1)->Run(false, false, false, "", false, "S", {});
    EXPECT_EQ(s->Event(1)->Status, sesFailed);
    EXPECT_TRUE(sessions.Started.isEmpty());
}

TEST_F(Schedules, ResultsAfterDetachingReachNeitherEventNorSchedule)
{
    FakeSessionOwner sessions;
    std::unique_ptr<tSchedule> s = NewSchedule("S", {{"A", "Two", 9, 0}});
    int reports = 0;
    s->Event(1)->Run(false, false, false, "", false, "S", [&](int) { ++reports; });
    // The first of the two actions succeeds, so the event is still waiting on the second.
    sessions.Succeed("COM1");
    // Once the callbacks are detached and the schedule freed, the second result must neither
    // report nor leave a pending history entry.
    s->DetachCallbacks();
    s.reset();
    sessions.Succeed("COM1"); // the last action reports to a freed script: nothing happens
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(CreateHistory().GetPendingIds().isEmpty());
}

TEST_F(Schedules, ListingSchedulesChangesNothing)
{
    // Mixed holds events for a machine Gone and a script Lost that do not exist, beside valid
    // events; Orphan holds only such events.
    StoreSchedule(*NewSchedule("Mixed", {{"A", "One", 8, 0}, {"Gone", "One", 9, 0}, {"B", "Lost", 10, 0},
                                         {"B", "Two", 11, 0}}));
    StoreSchedule(*NewSchedule("Orphan", {{"Gone", "One", 8, 0}, {"A", "Lost", 9, 0}}));
    StoreSchedule(*NewSchedule("Clean", {{"B", "One", 7, 0}}));
    StoreSchedule(*NewSchedule("Damaged", {{"B", "One", 7, 0}}));
    // Renaming the class name in Damaged's blob makes its events unreadable.
    SetStoredBlob("Sched", "SchedId", "Damaged", Patched(StoredBlob("Sched", "SchedId", "Damaged"), "tSchEvent", "tSchXvent"));
    // Takes the stored bytes of all four schedules in a fixed order, for comparing before and
    // after the listing.
    const auto blobs = [&] {
        QList<QByteArray> b;
        for (const char* id : {"Clean", "Damaged", "Mixed", "Orphan"})
            b << StoredBlob("Sched", "SchedId", id);
        return b;
    };
    const QList<QByteArray> before = blobs();

    // The stale entry shows that the list is replaced, not appended to.
    QStringList ids{"stale"};
    LoadScheduleList(ids);
    // Damaged is left out of the list and named in the one message, while Orphan stays although
    // none of its events can run.
    EXPECT_EQ(ids, QStringList({"Clean", "Mixed", "Orphan"}));
    EXPECT_EQ(ui.WaitTexts.first(), "Loading Schedules...");
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].contains("Damaged")) << ui.Messages[0].toStdString();

    // Nothing is deleted or rewritten: events of a renamed or removed
    // machine or script are kept.
    EXPECT_EQ(Column(Data(), "SELECT \"SchedId\" FROM \"Sched\" ORDER BY \"SchedId\""),
              QStringList({"Clean", "Damaged", "Mixed", "Orphan"}));
    EXPECT_EQ(blobs(), before);
    // Mixed still has all four events, including those of the missing machine and the missing
    // script.
    std::unique_ptr<tSchedule> mixed = LoadScheduleById("Mixed");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->EventCount(), 4);
}

TEST_F(Schedules, StartHandsTheScheduleToTheInstalledRunner)
{
    // With no runner installed, Start fails with a message that puts the schedule's id, here
    // empty, between two spaces.
    EXPECT_EQ(FailureOf([] { tSchedule::Start(std::make_unique<tSchedule>(), true); }),
              "Schedule  cannot run: no schedule runner is installed");
    // A runner that keeps the schedule it is handed and the calendar flag.
    struct Runner : IScheduleRunner {
        std::unique_ptr<tSchedule> got;
        bool calendar = false;
        void RunSchedule(std::unique_ptr<tSchedule> s, bool c) override
        {
            got = std::move(s);
            calendar = c;
        }
    } runner;
    // SetScheduleRunner returns the runner it replaces, which is put back right after Start so
    // later tests see the earlier state.
    IScheduleRunner* previous = SetScheduleRunner(&runner);
    tSchedule::Start(NewSchedule("S", {{"A", "One", 9, 0}}), true);
    SetScheduleRunner(previous);
    // Start moved the schedule itself into the runner.
    ASSERT_TRUE(runner.got);
    EXPECT_EQ(runner.got->ScheduleId, "S");
    EXPECT_TRUE(runner.calendar);
}
