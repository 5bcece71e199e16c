// The schedule list, Schedule Maintenance and Scheduled Event, headless
// over their behaviours: events added, edited and deleted; the checks of
// Accept; the export file name rule; deleted machines and scripts named;
// the list's add, edit, duplicate and delete; the four run modes ("01:30"
// an offset of one and a half hours); the listing printed to PDF; the
// windows offscreen.

#include "../setup/SetupHome.h"
#include "ListingMemo.h"
#include "ModalDriver.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "SchedSelctU.h"
#include "WallClock.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

namespace {

// Drives the schedule list, Schedule Maintenance and Scheduled Event screens without showing their
// dialogs. When an editor opens a nested window, the window runs the next step queued in windows
// and uses the step's bool result. Event builds such a step and line builds the expected list text
// for a line. Schedules go through StoreSchedule and LoadScheduleById, so the lists and editors
// read what was stored. ui.Messages collects every message shown, and a step must be queued before
// the call that opens its window.
class ScheduleScreens : public SetupHome {
protected:
    // A Scheduled Event step choosing machine, script and time.
    static std::function<bool(SchedEventEditor&)> Event(const QString& machine, const QString& script, int h, int m)
    {
        // The lambda copies its arguments, so the step can run after Event has returned. The
        // machine is chosen first because choosing it reloads the script list, so the script's
        // index must be looked up afterwards.
        return [=](SchedEventEditor& e) {
            e.ChooseMachine(int(e.Machines().indexOf(machine)));
            e.ChooseScript(int(e.Scripts().indexOf(script)));
            // Only a time of day is set here; its date part is zero.
            e.Time = EncodeTime(h, m, 0, 0);
            return e.Accept();
        };
    }
    // Uses tSchEvent's own GetListText, so the expected lines have the same format as the editor's
    // lines.
    static QString line(const char* machine, const char* script, int h, int m)
    {
        tSchEvent e;
        e.SetMachineId(machine);
        e.SetScriptId(script);
        e.SetTimeOfDay(EncodeTime(h, m, 0, 0));
        return e.GetListText();
    }
    // Holds the queued steps and the canned picks of the list windows; Asked records which list
    // windows were opened, in order.
    HeadlessSetupWindows windows;
};

} // namespace

TEST_F(ScheduleScreens, EventsAreAddedEditedAndDeleted)
{
    tSchedule s;
    // An empty schedule, with no other schedule ids counted as taken.
    ScheduleEditor e(s, {});
    // Add: accepted events follow one another until the first Cancel; each
    // next one starts as a copy of the last.
    windows.EventSteps.push_back(Event("B", "Two", 9, 30));
    // This second step checks that it opened as a copy of the first event, then changes the
    // machine.
    windows.EventSteps.push_back([](SchedEventEditor& ev) {
        EXPECT_EQ(ev.Machines()[ev.MachineIndex()], "B");
        EXPECT_EQ(ev.Scripts()[ev.ScriptIndex()], "Two");
        ev.ChooseMachine(int(ev.Machines().indexOf("A")));
        EXPECT_EQ(ev.ScriptIndex(), -1) << "a new machine: its model's scripts, none chosen";
        ev.ChooseScript(int(ev.Scripts().indexOf("One")));
        ev.Time = EncodeTime(6, 0, 0, 0);
        return ev.Accept();
    });
    // Both queued steps are used up during this one call.
    e.AddEvents();
    // Lines are kept in time order, so 6:00 comes before 9:30 even though it was added second.
    EXPECT_EQ(e.Lines(), QStringList({line("A", "One", 6, 0), line("B", "Two", 9, 30)})) << "sorted";
    EXPECT_EQ(e.Selected(), 0) << "the last added is selected";
    // Edit: the line follows the event.
    e.SetSelected(0);
    windows.EventSteps.push_back(Event("B", "One", 7, 15));
    e.EditEvent();
    // 7:15 is still earlier than 9:30, so the edited line stays first.
    EXPECT_EQ(e.Lines(), QStringList({line("B", "One", 7, 15), line("B", "Two", 9, 30)}));
    EXPECT_EQ(e.Selected(), 0);
    EXPECT_EQ(s.EventCount(), 0) << "the schedule changes only on Accept";
    // Delete the last: the new last is selected; the only one: none; Accept refused.
    e.SetSelected(1);
    // Deleting index 1 of two lines leaves one, and the selection moves back to index 0.
    e.DeleteEvent();
    EXPECT_EQ(e.Selected(), 0);
    e.DeleteEvent();
    EXPECT_EQ(e.Selected(), -1);
    EXPECT_TRUE(e.Lines().isEmpty());
    // The id is set here, so the refusal can only come from having no events.
    e.ScheduleId = "Night";
    EXPECT_FALSE(e.Accept());
    EXPECT_EQ(ui.Messages, QStringList({ScheduleEditor::NoEventsMessage()}));
}

TEST_F(ScheduleScreens, AcceptChecksInOrderAndCopiesEverything)
{
    // Two schedules are stored, and each editor below is given both ids as already taken.
    StoreSchedule(*NewSchedule("Morning", {{"A", "One", 8, 0}}));
    StoreSchedule(*NewSchedule("Evening", {{"B", "Two", 18, 0}}));
    // The cases follow the order of the checks: the export file name first, then the blank id,
    // then the duplicate id. The duplicate test ignores case ("evening"), and keeping the
    // schedule's own id "Morning" is accepted. ".txt" is refused, which is what an emptied name
    // becomes after FixFileName.
    struct Case {
        const char* id;
        bool autoExport;
        const char* file;
        const char* message; // "" accepted
    } cases[] = {
        {"Morning", true, "", "You must have a filename selected if you plan on using Auto Export."},
        {"Morning", true, ".txt", "You must have a filename selected if you plan on using Auto Export."},
        {"", false, "", "Schedule ID required"},
        {"evening", false, "", "This Schedule Id is already in use."},
        {"Evening", false, "", "This Schedule Id is already in use."},
        {"Morning", false, "", ""},
        {"Breakfast", true, "/tmp/polls.csv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ui.Messages.clear();
        // The schedule is reloaded on each pass, so every case starts from the stored fields.
        std::unique_ptr<tSchedule> s = LoadScheduleById("Morning");
        ScheduleEditor e(*s, {"Evening", "Morning"});
        EXPECT_EQ(e.Lines(), QStringList({line("A", "One", 8, 0)}));
        e.ScheduleId = c.id;
        e.AutoExport = c.autoExport;
        e.AutoReport = true;
        e.FileName = c.file;
        e.AppendFile = 2;
        const bool accepted = e.Accept();
        EXPECT_EQ(accepted, QString(c.message).isEmpty());
        EXPECT_EQ(ui.Messages, QString(c.message).isEmpty() ? QStringList() : QStringList({c.message}));
        // A refused Accept leaves every field as it was loaded (AppendFile 0, AutoReport false).
        // An accepted one copies them all, and the event count is 1 either way.
        EXPECT_EQ(s->ScheduleId, accepted ? c.id : "Morning");
        EXPECT_EQ(s->AutoReport, accepted);
        EXPECT_EQ(s->AppendFile, accepted ? 2 : 0);
        EXPECT_EQ(s->EventCount(), 1);
    }
    // ".txt" is appended unless the name already ends in .txt or .csv, in any case. A different
    // extension is kept, so "polls.dat" becomes "polls.dat.txt".
    EXPECT_EQ(ScheduleEditor::FixFileName("polls"), "polls.txt");
    EXPECT_EQ(ScheduleEditor::FixFileName("POLLS.CSV"), "POLLS.CSV");
    EXPECT_EQ(ScheduleEditor::FixFileName("polls.Txt"), "polls.Txt");
    EXPECT_EQ(ScheduleEditor::FixFileName("polls.dat"), "polls.dat.txt");
    EXPECT_EQ(ScheduleEditor::FixFileName(""), ".txt");
}

TEST_F(ScheduleScreens, TheEventEditorNamesWhatWasDeletedAndNeedsBoth)
{
    tSchEvent gone;
    gone.SetMachineId("Z");
    gone.SetScriptId("One");
    // The editor checks the event as it is built, naming the missing machine at once and leaving
    // no machine chosen.
    SchedEventEditor e(gone);
    EXPECT_EQ(ui.Messages, QStringList({"Z was deleted, select a new machine."}));
    EXPECT_EQ(e.MachineIndex(), -1);
    // The machine is checked before the script.
    EXPECT_FALSE(e.Accept());
    EXPECT_EQ(ui.Messages.last(), "Machine must be specified");
    e.ChooseMachine(int(e.Machines().indexOf("A")));
    EXPECT_FALSE(e.Accept());
    EXPECT_EQ(ui.Messages.last(), "Script must be specified");
    EXPECT_EQ(gone.GetMachineId(), "Z") << "the event changes only on Accept";

    ui.Messages.clear();
    tSchEvent stale;
    stale.SetMachineId("A");
    stale.SetScriptId("Gone");
    // Machine A exists but the script does not: the list shows A's scripts and none of them is
    // chosen.
    SchedEventEditor s(stale);
    EXPECT_EQ(ui.Messages, QStringList({"Gone was deleted, select a new Script."}));
    EXPECT_EQ(s.Machines()[s.MachineIndex()], "A");
    EXPECT_EQ(s.Scripts(), QStringList({"Empty", "One", "Two"}));
    EXPECT_EQ(s.ScriptIndex(), -1);

    // "Edit Machines" and "Edit Scripts" choose through the lists.
    windows.Machines = {"B"};
    s.EditMachines();
    EXPECT_EQ(s.Machines()[s.MachineIndex()], "B");
    windows.Scripts = {"Two"};
    s.EditScripts();
    EXPECT_EQ(windows.Asked, QStringList({"machine list 0", "script list 0"}));
    EXPECT_EQ(s.Scripts()[s.ScriptIndex()], "Two");
    // A full date and time is given, but only the time of day is stored (23:45 below).
    s.Time = EncodeDate(2003, 3, 5) + EncodeTime(23, 45, 0, 0);
    ASSERT_TRUE(s.Accept());
    EXPECT_EQ(stale.GetMachineId(), "B");
    EXPECT_EQ(stale.GetScriptId(), "Two");
    EXPECT_EQ(TimeOfDayMs(stale.GetTimeOfDay()), (23 * 60 + 45) * 60000);
}

TEST_F(ScheduleScreens, TheListAddsEditsDuplicatesAndDeletes)
{
    StoreSchedule(*NewSchedule("Morning", {{"A", "One", 8, 0}}));
    // With argument 1, the list is in maintenance mode, so ChooseMode is false.
    ScheduleList list(1);
    EXPECT_FALSE(list.ChooseMode());
    EXPECT_EQ(list.Ids(), QStringList({"Morning"}));
    // The event step is queued from inside this step because the event window only opens during
    // AddEvents.
    windows.ScheduleSteps.push_back([this](ScheduleEditor& e) {
        windows.EventSteps.push_back(Event("B", "Two", 21, 0));
        e.AddEvents();
        e.ScheduleId = "Late";
        return e.Accept();
    });
    list.Add();
    EXPECT_EQ(list.Ids(), QStringList({"Late", "Morning"}));
    EXPECT_EQ(list.SelectedId(), "Late");
    ASSERT_TRUE(LoadScheduleById("Late"));
    // The new schedule was stored together with the event added in the step.
    EXPECT_EQ(LoadScheduleById("Late")->Event(1)->GetScriptId(), "Two");

    // Index 1 is "Morning", since "Late" sorts first. Renamed "Dawn", it moves to the top and the
    // selection is cleared.
    list.SetSelected(1);
    windows.ScheduleSteps.push_back([](ScheduleEditor& e) {
        e.ScheduleId = "Dawn";
        return e.Accept();
    });
    list.Edit();
    EXPECT_EQ(list.Ids(), QStringList({"Dawn", "Late"})) << "renamed and sorted again";
    EXPECT_EQ(list.Selected(), -1);
    // Only two ids remain stored, so the rename replaced the record instead of adding one.
    EXPECT_EQ(StoredIds("Sched", "SchedId"), QStringList({"Dawn", "Late"}));

    list.SetSelected(0);
    // Duplicate opens the editor with a blank id, so the copy must be given a name before it is
    // accepted; the events are copied.
    windows.ScheduleSteps.push_back([](ScheduleEditor& e) {
        EXPECT_EQ(e.ScheduleId, "");
        e.ScheduleId = "Dawn 2";
        return e.Accept();
    });
    list.Duplicate();
    EXPECT_EQ(list.Ids(), QStringList({"Dawn", "Dawn 2", "Late"}));
    EXPECT_EQ(LoadScheduleById("Dawn 2")->Event(1)->GetListText(), LoadScheduleById("Dawn")->Event(1)->GetListText());

    // Index 2 is "Late"; it is deleted without any message being shown.
    list.SetSelected(2);
    list.Delete();
    EXPECT_EQ(list.Ids(), QStringList({"Dawn", "Dawn 2"}));
    EXPECT_EQ(StoredIds("Sched", "SchedId"), QStringList({"Dawn", "Dawn 2"}));
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(ScheduleScreens, TheFourRunModes)
{
    StoreSchedule(*NewSchedule("Morning", {{"A", "One", 8, 0}}));
    // Items 0 and 1 take no offset. Item 2 takes its offset from ListTime and item 3 from
    // SchedTime. For example, " 2:15" gives 2.25 hours, and the padded " 1: 5" is read as 1:05, or
    // about 1.083 hours.
    struct Case {
        int item;
        const char* listTime;
        const char* schedTime;
        double offsetHours;
    } cases[] = {
        {0, "01:30", "02:00", 0}, {1, "01:30", "02:00", 0}, {2, "01:30", "02:00", 1.5}, {3, "01:30", " 2:15", 2.25},
        {2, " 1: 5", "", 1 + 5 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // With argument 0, the list is in choose mode; the only stored schedule is "Morning".
        ScheduleList list(0);
        list.RunItem = c.item;
        list.ListTime = c.listTime;
        list.SchedTime = c.schedTime;
        ASSERT_TRUE(list.Choose());
        std::unique_ptr<tSchedule> s = list.TakeChosen();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->ScheduleId, "Morning");
        EXPECT_EQ(s->RunMode, c.item);
        // Adding 0.5 rounds to the nearest millisecond; for example, 1:05 is 3,900,000 ms.
        EXPECT_EQ(DateTimeMs(s->RunOffset), qint64(c.offsetHours * 3600000 + 0.5));
    }
    EXPECT_EQ(ScheduleList::FixTimeText(" 1: 5"), "01:05");
    ScheduleList bad(0);
    bad.RunItem = 2;
    // "25:00" is not a valid time, so Choose throws and nothing is left to take.
    bad.ListTime = "25:00";
    EXPECT_THROW(bad.Choose(), EConvertError);
    EXPECT_FALSE(bad.TakeChosen());
    // In maintenance mode, Choose refuses.
    ScheduleList maintain(1);
    EXPECT_FALSE(maintain.Choose());
}

TEST_F(ScheduleScreens, TheListingPrintsEverySchedule)
{
    // Seventy events, from 00:00 to 01:09, are more than the listing shows, which brings up "More
    // Events Not Listed."
    std::vector<Ev> many;
    for (int i = 0; i < 70; ++i)
        many.push_back({"A", "One", i / 60, i % 60});
    StoreSchedule(*NewSchedule("Busy", many));
    auto quiet = NewSchedule("Quiet", {{"B", "Two", 22, 0}});
    quiet->AutoExport = true;
    StoreSchedule(*quiet);
    ScheduleList list(1);
    // The listing is laid out, written to PDF and read back with pdftotext, so the checks run
    // against the printed text, including True/False for the two auto flags.
    std::unique_ptr<Report> listing = list.Listing();
    const ReportDocument doc = listing->Layout();
    ASSERT_FALSE(doc.Pages.empty());
    const QString pdf = Home() + "/schedules.pdf";
    WritePdf(doc, pdf);
    RenderPage(doc, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/ScheduleListing.png"));
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    for (const char* s : {"Schedule Listing", "Schedule Id", "Auto Export", "Auto Report", "Events", "Busy", "Quiet",
                          "True", "False", "More Events Not Listed."})
        EXPECT_TRUE(text.contains(s)) << s;
    EXPECT_LT(text.indexOf("Busy"), text.indexOf("Quiet")) << "in list order";

    DeleteSchedule("Busy");
    DeleteSchedule("Quiet");
    ScheduleList none(1);
    // With no schedules, the layout has no pages.
    EXPECT_TRUE(none.Listing()->Layout().Pages.empty());
}

TEST_F(ScheduleScreens, WindowsSmokeAndRender)
{
    StoreSchedule(*NewSchedule("Morning", {{"A", "One", 8, 0}, {"B", "Two", 9, 30}}));
    // In choose mode, Select is enabled and the run-as group is shown. The form is 377 high,
    // against 269 in maintenance mode, where the group is hidden.
    TfmSchedSelct choose(0);
    choose.show();
    EXPECT_TRUE(choose.btnSelect->isEnabled());
    EXPECT_TRUE(choose.rgRunAs->isVisible());
    EXPECT_EQ(choose.height(), 377);
    // Focusing the list-time box checks run item 2.
    choose.edtListTime->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(choose.runItems->button(2)->isChecked()) << "entering a box chooses its item";
    choose.edtListTime->setText("01:30");
    EXPECT_TRUE(choose.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/ScheduleList.png")));
    // Select with "01:30" gives run mode 2 and an offset of 90 minutes.
    choose.btnSelect->click();
    std::unique_ptr<tSchedule> chosen = choose.List().TakeChosen();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->RunMode, 2);
    EXPECT_EQ(DateTimeMs(chosen->RunOffset), 90 * 60000);

    TfmSchedSelct maintain(1);
    EXPECT_FALSE(maintain.btnSelect->isEnabled());
    EXPECT_TRUE(maintain.rgRunAs->isHidden());
    EXPECT_EQ(maintain.height(), 269);

    std::unique_ptr<tSchedule> s = LoadScheduleById("Morning");
    TfmScheduleMaint fm(*s, {"Morning"});
    fm.show();
    // The file name box is enabled only while Auto Export is checked.
    EXPECT_FALSE(fm.edFileName->isEnabled());
    fm.cbAutoExport->setChecked(true);
    EXPECT_TRUE(fm.edFileName->isEnabled());
    EXPECT_TRUE(fm.btnBrowse->isEnabled());
    EXPECT_EQ(fm.lbEvents->count(), 2);
    fm.edFileName->setText("/tmp/morning");
    // When editing finishes, FixFileName is applied to the box's text.
    emit fm.edFileName->editingFinished();
    EXPECT_EQ(fm.edFileName->text(), "/tmp/morning.txt");
    EXPECT_TRUE(fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/ScheduleMaint.png")));
    fm.btnAccept->click();
    EXPECT_EQ(fm.result(), int(mrOk));
    EXPECT_TRUE(s->AutoExport);
    EXPECT_EQ(s->FileName, "/tmp/morning.txt");

    tSchEvent event;
    event.SetMachineId("B");
    event.SetScriptId("Two");
    event.SetTimeOfDay(EncodeTime(9, 30, 0, 0));
    // The form loads machine, script and time from the event, and Accept writes the changed time
    // back to it.
    TfmSchedEventMaint ev(event);
    ev.show();
    EXPECT_EQ(ev.cbMachine->currentText(), "B");
    EXPECT_EQ(ev.cbScript->currentText(), "Two");
    EXPECT_EQ(ev.tpTime->time(), QTime(9, 30));
    EXPECT_TRUE(ev.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/SchedEventMaint.png")));
    ev.tpTime->setTime(QTime(10, 45));
    ev.btnAccept->click();
    EXPECT_EQ(ev.result(), int(mrOk));
    EXPECT_EQ(TimeOfDayMs(event.GetTimeOfDay()), (10 * 60 + 45) * 60000);
}
