// Every window of the main program on a 1,024 x 768 screen, made by the
// program's shell (which keeps every window within the screen and gives
// every window F1): the main window and its menus, the machine, script and
// schedule lists and editors, the schedule runner, History and the queue
// monitors, All Polls, the Preferences, the calendar, the communication
// window and its log, the inventory interface, the about box, the progress
// and wait windows and the help window itself. Each lies within the screen
// with its buttons in view, where it opens and from a place kept on a larger
// screen, and F1 opens its help topic.

#include "AboutBox.h"
#include "ActnSelectU.h"
#include "AllPollsFrmU.h"
#include "AppStartup.h"
#include "CalendarFM.h"
#include "CommApp.h"
#include "CommunicateLogic.h"
#include "CommPorts.h"
#include "EcrGetFm.h"
#include "EcrPrgOptsU.h"
#include "FilesFrm.h"
#include "GetCommPortU.h"
#include "HistoryMaintU.h"
#include "InvtUpdtFm.h"
#include "LogViewFm.h"
#include "MachSlctUnit.h"
#include "MachineMaint.h"
#include "OvedueSchedFm.h"
#include "OverduePrompt.h"
#include "RunningSchedule.h"
#include "SaveProgress.h"
#include "SchedSelctU.h"
#include "ScheduleCalendar.h"
#include "ScheduleFm.h"
#include "ScheduleMaint.h"
#include "ScrptMaintU.h"
#include "ScrptSelctU.h"
#include "ShellHome.h"
#include "WaitMessage.h"
#include "WallClock.h"
#include "WindowWalk.h"

#include <QPushButton>
#include <QTextBrowser>

namespace {

// Fixture that builds the program's shell over the home ShellHome prepares, with help pages from
// the source tree and a recording UI, so each test can open and walk windows.
class WindowsWalk : public ShellHome {
protected:
    void SetUp() override
    {
        // The base home is set up first so the shell finds it; TearDown reverses the order and
        // destroys the shell before the home goes.
        ShellHome::SetUp();
        shell = std::make_unique<TRuvelloShell>(false); // the program's windows, as it starts
    }
    void TearDown() override
    {
        shell.reset();
        ShellHome::TearDown();
    }
    // The stored machine's copy, as the lists hand it out.
    std::unique_ptr<tMachine> Machine(const char* id) { return GetMachine(QLatin1String(id)); }

    // Members are built before SetUp and destroyed after TearDown, so the help pages and the
    // recording UI outlast the shell.
    HelpPagesOfTheSourceTree pages;
    RecordingUi ui;
    std::unique_ptr<TRuvelloShell> shell;
};

} // namespace

TEST_F(WindowsWalk, TheScreenIs1024By768)
{
    // The size check only means something when the walk's screen setting is in force, hence the
    // assertion first.
    ASSERT_TRUE(kWalkScreenSet) << "the walk runs on the offscreen platform";
    EXPECT_EQ(FreeArea().size(), QSize(1024, 768));
}

TEST_F(WindowsWalk, TheMainWindowAndItsMenus)
{
    // WalkWindow takes the window, a name for it and the help topic F1 must open; the menus and
    // the about box are parented to the main window.
    WalkWindow(shell->MainWindow(), "MainMenu", "Contents");
    TfrmCommMenu comm(&shell->MainWindow());
    WalkWindow(comm, "CommMenu", "Contents");
    TfmSetup setup(&shell->MainWindow());
    WalkWindow(setup, "SetupMenu", "Contents");
    TAboutBox about(&shell->MainWindow());
    WalkWindow(about, "About", "Contents");
}

TEST_F(WindowsWalk, ADialogStillOpensOverTheWindowItComesFrom)
{
    // Kept within the screen, a window the program did not place is not
    // moved: a menu opens over the main window, as it always did.
    TfrmMainMenu& main = shell->MainWindow();
    main.show();
    // Both windows are shown and waited for until exposed, so their geometry is the placed one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    TfmSetup setup(&main);
    setup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup));
    // Centres within two pixels of each other count as the same, leaving room for rounding when a
    // window is centred over its parent.
    EXPECT_LE((setup.geometry().center() - main.geometry().center()).manhattanLength(), 2)
        << "the menu at " << setup.geometry().center().x() << "," << setup.geometry().center().y();
    EXPECT_EQ(OffScreen(setup), QStringList());
}

TEST_F(WindowsWalk, MachinesScriptsAndTheirPickers)
{
    // The list is walked for modes 0 and 1, each under its own name.
    for (int mode : {0, 1}) {
        TfmMachSelct list(mode);
        WalkWindow(list, QStringLiteral("MachineList-%1").arg(mode), "Setup__Machines");
    }
    std::unique_ptr<tMachine> a = Machine("A");
    ASSERT_NE(a, nullptr);
    TfmMachineMaint editor(*a, 1, {"A", "B"});
    WalkWindow(editor, "MachineEditor", "Setup__Machine_Editor");
    TfmEcrGet chooser(QStringLiteral("Select Manufacturer"));
    chooser.AddItems({"TEC", "Other"});
    WalkWindow(chooser, "ModelChooser", "Setup__Machines");
    TfmGetCommPort port(CommPortChoices(), QStringLiteral("Direct to COM1"));
    WalkWindow(port, "CommPort", "Setup__Machine_Editor");
    TfmEcrPrgOpts programIds(*a->GetEcr(), QStringLiteral("Default"));
    WalkWindow(programIds, "ProgramIds", "Setup__Machine_Editor");

    TfmScrptSelct scripts(1, a->GetEcr(), a.get());
    WalkWindow(scripts, "ScriptList", "Communicate__Script");
    // The assertion stops the test before an editor is built over a null script.
    std::unique_ptr<tScrpt> script = LoadScript(QStringLiteral("Two"), a.get());
    ASSERT_NE(script, nullptr);
    TfrmScrptMaint scriptEditor(*script, a.get());
    WalkWindow(scriptEditor, "ScriptEditor", "Communicate__Script");
    TfmActnSelect actions({"PROGRAM SEND", "PROGRAM RECEIVE", "REPORT POLL"});
    WalkWindow(actions, "ActionPicker", "Communicate__Script");
}

TEST_F(WindowsWalk, SchedulesAndTheirRuns)
{
    // The schedule is stored first so that both lists show a stored row; a separate one built the
    // same way goes to the editor and the event window.
    StoreSchedule(*NewSchedule("Morning", {{"A", "One", 8, 50}, {"B", "Two", 9, 10}}));
    for (int mode : {0, 1}) {
        TfmSchedSelct list(mode);
        WalkWindow(list, QStringLiteral("ScheduleList-%1").arg(mode), "Communicate__Schedule");
    }
    std::unique_ptr<tSchedule> s = NewSchedule("Morning", {{"A", "One", 8, 50}, {"B", "Two", 9, 10}});
    TfmScheduleMaint editor(*s, {"Morning"});
    WalkWindow(editor, "ScheduleEditor", "Communicate__Schedule");
    TfmSchedEventMaint event(*s->Event(1));
    WalkWindow(event, "ScheduleEvent", "Communicate__Schedule");

    // A manual clock at a fixed time keeps the run and overdue windows from depending on the real
    // time.
    ManualWallClock clock(At(5, 8, 0));
    // These windows are made on the heap and deleted right after their walk, before the clock they
    // were given goes out of scope.
    auto* run = new TfmSchedule(new RunningSchedule(clock, NewSchedule("Morning", {{"A", "One", 8, 50}}), false));
    WalkWindow(*run, "ScheduleRun", "Communicate__Schedule");
    delete run;
    auto* overdue = new TfrmOvedueSched(new OverduePrompt(clock, NewSchedule("Late", {{"A", "One", 7, 0}})));
    WalkWindow(*overdue, "ScheduleOverdue", "Communicate__Schedule");
    delete overdue;
}

TEST_F(WindowsWalk, HistoryAndTheQueueMonitors)
{
    AddPending("A");
    // Each pair is a queue name and an index, with History and COM1 both at index 0; the pending
    // event for machine A gives the monitors a row.
    for (auto [queue, index] : {std::pair{"History", 0}, {"COM1", 0}, {"COM2", 1}, {"COM3", 2}}) {
        TfmHistoryMaint monitor(QLatin1String(queue), index);
        WalkWindow(monitor, QStringLiteral("Queue-%1").arg(queue), "Data__History");
    }
    // A second pending event, for machine B, is loaded back by its id for the properties window.
    const QString id = AddPending("B");
    std::unique_ptr<tHistoryEvent> e = CreateHistory().LoadPendingEvent(id);
    ASSERT_NE(e, nullptr);
    TfmHistoryEventMaint properties(*e);
    WalkWindow(properties, "EventProperties", "Data__History");
}

TEST_F(WindowsWalk, PolledDataPreferencesAndTheInventoryInterface)
{
    TfrmAllPolls polls(&shell->MainWindow());
    WalkWindow(polls, "AllPolls", "Data__Polled_Data");
    // The ranges window has All Polls as its parent, and the modem setup below has the
    // communication setup as its parent.
    TfrmConsolidate ranges(&polls);
    WalkWindow(ranges, "ConsolidationRanges", "Data__Polled_Data");
    TfrmStatus status;
    WalkWindow(status, "ConsolidationStatus", "Data__Polled_Data");

    TfrmFiles preferences(&shell->MainWindow());
    WalkWindow(preferences, "Preferences", "Setup__Preferences");
    TfmCommSetup commSetup(&shell->MainWindow());
    WalkWindow(commSetup, "CommSetup", "Setup__Preferences");
    TfmModemSetup modem(&commSetup);
    WalkWindow(modem, "ModemSetup", "Setup__Preferences");

    SettingsInvtFileName setting;
    // The inventory file name is stored before the window is built, and Created must succeed
    // before it is walked; the change-file dialog shares the setting and the dialogs object.
    setting.Write(Home() + "/STORE1.DTA");
    TfrmInvtUpdt inventory(&shell->MainWindow());
    ASSERT_TRUE(inventory.Created());
    WalkWindow(inventory, "Inventory", "Setup__Inventory");
    InvtUpdtWindows dialogs(&inventory, setting);
    TfrmChangeFile change(setting, dialogs, &inventory);
    WalkWindow(change, "InventoryChangeFile", "Setup__Inventory");
}

TEST_F(WindowsWalk, TheCalendarAndItsAutomaticSets)
{
    // The calendar gets three schedule names, a fixed today and a callback that answers 0 for any
    // argument, so its display does not follow the real date.
    ScheduleCalendar cal({}, {"Alpha", "Beta", "Gamma"}, {}, {},
                         [] { return EncodeDate(2026, 3, 9); }, [](int) { return 0; });
    cal.Open();
    // The screen's callback finds nothing for any value, and the browser's editor callback always
    // answers false.
    CalendarScreen screen(cal, [](int) { return std::nullopt; });
    TfrmCalendar calendar(screen);
    WalkWindow(calendar, "Calendar", "setup__calendar_index");
    QStringList lines;
    TAutoBrowser browser(lines, {"Alpha", "Beta", "Gamma"}, [] { return EncodeDate(2026, 3, 9); },
                         [](AutoSetEditor&, QStringList&) { return false; });
    WalkWindow(browser, "AutoSets", "setup__cal_func_auto_sched_set");
    AutoSetEditor edit;
    // A new set of the Weekday kind is prepared for the same names and date before its editor
    // window is built over it.
    edit.PrepareNew({"Alpha", "Beta", "Gamma"}, {}, EncodeDate(2026, 3, 9), AutoSetEditor::Weekday);
    TfrmAutoSchedule set(edit, lines);
    WalkWindow(set, "AutoSetEditor", "setup__cal_func_auto_sched_set");
}

TEST_F(WindowsWalk, TheCommunicationWindowAndItsLog)
{
    TfrmViewComLog log(&shell->MainWindow());
    WalkWindow(log, "CommLog", "Communicate__Log");

    ManualWallClock clock(At(5, 22, 0));
    QObject owner; // the session owner the window posts to
    std::unique_ptr<tMachine> a = Machine("A");
    // ProgramCommWindows yields a factory; calling it with machine A, slot 1, the owner, the
    // manual clock and no abort action makes the window. The logic behind it must be a
    // TCommunicateLogic whose view is the form walked.
    std::unique_ptr<ICommWindow> w =
        ProgramCommWindows()({.Machine = a.get(), .Slot = 1, .OwnerWindow = &owner, .Clock = &clock, .AbortSession = {}});
    auto* logic = dynamic_cast<TCommunicateLogic*>(w.get());
    ASSERT_NE(logic, nullptr);
    auto* fm = qobject_cast<TfrmCommunicate*>(logic->View());
    ASSERT_NE(fm, nullptr);
    WalkWindow(*fm, "Communicating", "Communicate__Log");
}

TEST_F(WindowsWalk, TheProgressWaitAndHelpWindows)
{
    TfmSaveProgress progress;
    // The progress and wait windows are checked against the Contents topic.
    WalkWindow(progress, "Progress", "Contents");
    TfrmWaitMessage wait;
    WalkWindow(wait, "Wait", "Contents");
    // The help window: F1 in it shows the contents.
    THelpWindow* help = ShowHelpWindow(QStringLiteral("Setup__Machines"));
    ASSERT_NE(help, nullptr);
    // The help window must lie within the screen where it opens, and again after being moved to
    // 1400,1000, beyond the 1024 by 768 screen, and shown anew.
    EXPECT_EQ(OffScreen(*help), QStringList());
    help->hide();
    help->move(1400, 1000);
    help->show();
    EXPECT_EQ(OffScreen(*help), QStringList()) << "from a place kept on a larger screen";
    // The window is made active and waited for so that F1 reaches its browser, where it is
    // expected to show Contents.
    QApplication::setActiveWindow(help);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help->Browser(), Qt::Key_F1);
    EXPECT_EQ(help->CurrentTopic(), "Contents");
}
