// The main window and its two button menus: every menu item, button and
// shortcut runs its command; commands that are not offered are disabled;
// the Data menu's queue entries; the calendar timer; and the window as it
// is drawn.

#include "AppMenus.h"
#include "HelpWindow.h"
#include "MainMenu.h"
#include "ModalDriver.h"
#include "RecordingUi.h"
#include "RuvelloApplication.h"
#include "ScriptedPollingWindows.h"
#include "ShellHome.h"
#include "CalendarScheduler.h"
#include "WallClock.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A dispatcher that offers everything and records the commands it runs.
class RecordingEffector : public TdmEffector {
public:
    // Installs itself as the dispatcher when built and puts back the one it replaced when
    // destroyed, so every window built in between runs its commands through it.
    RecordingEffector() : m_previous(SetEffector(this)) {}
    ~RecordingEffector() override { SetEffector(m_previous); }
    // Every command counts as offered, so every button and menu item is expected to come out
    // enabled.
    bool Offered(TEffectorCommand) const override { return true; }
    // The commands run, in call order; the fixture's hooks append to it too, so one list holds a
    // test's whole sequence.
    QStringList Ran;

    void TestFm() override { Ran << "TestFm"; }
    void SaveAPrg() override { Ran << "SaveAPrg"; }
    void SaveSelectedPrgs() override { Ran << "SaveSelectedPrgs"; }
    void SaveAllPrg() override { Ran << "SaveAllPrg"; }
    void SendAPrg() override { Ran << "SendAPrg"; }
    void SendSelectedPrgs() override { Ran << "SendSelectedPrgs"; }
    void SendAllPrg() override { Ran << "SendAllPrg"; }
    void PromptedPoll() override { Ran << "PromptedPoll"; }
    void PollASchedule() override { Ran << "PollASchedule"; }
    void PollAScript() override { Ran << "PollAScript"; }
    void DoMachineMaint() override { Ran << "DoMachineMaint"; }
    void ScriptMaint() override { Ran << "ScriptMaint"; }
    void DoSchedMaint() override { Ran << "DoSchedMaint"; }
    void DoReports() override { Ran << "DoReports"; }
    void DoFileNames() override { Ran << "DoFileNames"; }
    void DoExports() override { Ran << "DoExports"; }
    void SetupCommPort() override { Ran << "SetupCommPort"; }
    void ShowLog() override { Ran << "ShowLog"; }

private:
    // The dispatcher that was active before this one, restored by the destructor.
    TdmEffector* m_previous;
};

class MainWindow : public ShellHome {
protected:
    void SetUp() override
    {
        ShellHome::SetUp();
        // The clock is made before the window because the window is built on it and must not
        // outlive it.
        clock = std::make_unique<ManualWallClock>(At(3, 10, 0));
        window = std::make_unique<TfrmMainMenu>(*clock);
        // The window's folder, help and about hooks and its Closed signal write into effector.Ran,
        // so they show up beside dispatcher commands, e.g. "help Contents" or "closed".
        window->OpenFolder = [this](const QString& folder) { effector.Ran << "open " + folder; };
        window->ShowHelp = [this](const QString& topic) { effector.Ran << "help " + topic; };
        window->ShowAbout = [this] { effector.Ran << "about"; };
        // Counts the announcements the window's logic makes; the button test uses the count to see
        // when the activation steps run.
        window->Logic().Announce = [this](const QString&) { ++announcements; };
        QObject::connect(window.get(), &TfrmMainMenu::Closed, [this] { effector.Ran << "closed"; });
    }
    void TearDown() override
    {
        // The window goes first, before the base fixture's teardown; the clock it uses is a member
        // and is destroyed only after TearDown.
        window.reset();
        ShellHome::TearDown();
    }
    // The leaf items of the menu bar, as "Menu/Sub/Item", with their actions.
    static std::vector<std::pair<QString, QAction*>> LeafItems(const TfrmMainMenu& w)
    {
        std::vector<std::pair<QString, QAction*>> out;
        // Recurses into submenus, adding "Text/" at each level and keeping only leaves that are
        // not separators; e.g. A Program under Save Programs yields "Co&mmunicate/Save Programs/A
        // Program". A std::function is used because a lambda cannot name itself.
        const std::function<void(const QString&, QMenu*)> walk = [&](const QString& path, QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu())
                    walk(path + a->text() + "/", a->menu());
                else if (!a->isSeparator())
                    out.emplace_back(path + a->text(), a);
            }
        };
        for (QAction* top : w.mnuMain->actions())
            walk(top->text() + "/", top->menu());
        return out;
    }
    // Runs `act`, answering the modal button menu it opens by clicking every
    // button in turn and closing it; answers the button captions.
    template <class Menu> QStringList ThroughMenu(const std::function<void()>& act)
    {
        QStringList captions;
        // The handler is registered before act() runs, because the button menu is modal and act()
        // returns only once the handler has closed it.
        WhenModal<Menu>([&](Menu* menu) {
            for (const TMenuButton& b : menu->Buttons()) {
                captions << b.Button->text();
                // Captions are collected before each click; every button must be enabled, since
                // the recording dispatcher offers every command.
                EXPECT_TRUE(b.Button->isEnabled()) << b.Button->text().toStdString();
                b.Button->click();
            }
            menu->close();
        });
        act();
        return captions;
    }

    RecordingUi ui;
    RecordingEffector effector;
    // Records what the window asks of the polling windows in Asked, e.g. "monitor History 0" for
    // the History item.
    ScriptedPollingWindows windows;
    std::unique_ptr<ManualWallClock> clock;
    std::unique_ptr<TfrmMainMenu> window;
    int announcements = 0;
};

} // namespace

TEST_F(MainWindow, EveryMenuItemRunsItsCommand)
{
    QStringList ran;
    for (const auto& [path, action] : LeafItems(*window)) {
        EXPECT_TRUE(action->isEnabled()) << path.toStdString();
        // Both records are cleared before each trigger, so each entry pairs one path with exactly
        // the commands and requests that item caused.
        effector.Ran.clear();
        windows.Asked.clear();
        action->trigger();
        // Dispatcher commands and polling-window requests are joined into one line; an item that
        // did nothing would read "path: ".
        ran << path + ": " + (effector.Ran + windows.Asked).join(", ");
    }
    const QString folder = DataFolder();
    EXPECT_EQ(ran, QStringList({
                       "Co&mmunicate/Prompted: PromptedPoll",
                       "Co&mmunicate/Scripted: PollAScript",
                       "Co&mmunicate/Scheduled: PollASchedule",
                       "Co&mmunicate/Save Programs/A Program: SaveAPrg",
                       "Co&mmunicate/Save Programs/Programs: SaveSelectedPrgs",
                       "Co&mmunicate/Save Programs/All Programs: SaveAllPrg",
                       "Co&mmunicate/Send Programs/A Program: SendAPrg",
                       "Co&mmunicate/Send Programs/Programs: SendSelectedPrgs",
                       "Co&mmunicate/Send Programs/All Programs: SendAllPrg",
                       "&Data/Polled Data: DoReports",
                       "&Data/Polling Logs: ShowLog",
                       "&Data/Open Data Directory: open " + folder,
                       "&Data/History: monitor History 0",
                       "Maintai&n/Maintain Programs: TestFm",
                       "&Setup/Schedules: DoSchedMaint",
                       "&Setup/Scripts: ScriptMaint",
                       "&Setup/Machines: DoMachineMaint",
                       "E&xit/Exit Vantrel: closed",
                       "&Help/Contents: help Contents",
                       "&Help/About: about",
                   }));
    // Open Data Directory hands over the data store's folder with one trailing slash added.
    EXPECT_TRUE(folder.endsWith('/')) << folder.toStdString();
    EXPECT_EQ(folder, Data().Folder() + "/");
}

TEST_F(MainWindow, EveryButtonAndShortcutRunsItsCommand)
{
    QStringList calendarRuns;
    // Two schedules are stored so the Calendar button can be seen to receive the stored ids; they
    // arrive as "Evening,Morning", not in the order they were stored.
    StoreSchedule(*NewSchedule("Morning", {{"A", "One", 7, 0}}));
    StoreSchedule(*NewSchedule("Evening", {{"B", "Two", 19, 0}}));
    RegisterCalendarWindow([&](QStringList&, const QStringList& ids, QStringList&, QStringList&, QWidget*) {
        calendarRuns << ids.join(',');
    });

    // The nine Communications buttons map one to one onto nine dispatcher commands, in caption
    // order.
    EXPECT_EQ(ThroughMenu<TfrmCommMenu>([&] { window->bbtnComm->click(); }),
              QStringList({"&Prompted", "S&cript", "Sc&hedule", "S&ave a Program", "Sa&ve Programs",
                           "Save A&ll Programs", "S&end a Program", "Sen&d Programs", "Send All P&rograms"}));
    EXPECT_EQ(effector.Ran, QStringList({"PromptedPoll", "PollAScript", "PollASchedule", "SaveAPrg", "SaveSelectedPrgs",
                                         "SaveAllPrg", "SendAPrg", "SendSelectedPrgs", "SendAllPrg"}));

    effector.Ran.clear();
    const int before = announcements;
    // Setup has six buttons but runs five dispatcher commands: Preferences runs DoFileNames, and
    // Calendar goes to the registered calendar window, recorded in calendarRuns instead.
    EXPECT_EQ(ThroughMenu<TfmSetup>([&] { window->bbtnSetup->click(); }),
              QStringList({"&Schedules", "&Machines", "Sc&ripts", "&Exports", "&Preferences", "&Calendar"}));
    EXPECT_EQ(effector.Ran, QStringList({"DoSchedMaint", "DoMachineMaint", "ScriptMaint", "DoExports", "DoFileNames"}));
    EXPECT_EQ(calendarRuns, QStringList({"Evening,Morning"})) << "over the stored schedules";
    EXPECT_EQ(announcements, before + 1) << "closing the Setup Menu runs the activation steps again";

    effector.Ran.clear();
    // These four buttons run their commands directly with no menu in between; Exit's "closed"
    // comes from the window's Closed signal.
    for (QToolButton* b : {window->bbtnData, window->bbtnMaint, window->bbtnHelp, window->BBtnClose})
        b->click();
    EXPECT_EQ(effector.Ran, QStringList({"DoReports", "TestFm", "help Contents", "closed"}));

    // The hidden shortcuts of the buttons.
    effector.Ran.clear();
    QStringList keys;
    // Ctrl+M and Ctrl+S open modal menus, so a handler that just closes each one is registered
    // before triggering, or trigger would not return; closing without a click is why only four
    // commands are recorded.
    for (QAction* a : window->actions()) {
        keys << a->shortcut().toString();
        if (a->shortcut() == QKeySequence("Ctrl+M"))
            WhenModal<TfrmCommMenu>([](TfrmCommMenu* m) { m->close(); });
        if (a->shortcut() == QKeySequence("Ctrl+S"))
            WhenModal<TfmSetup>([](TfmSetup* m) { m->close(); });
        a->trigger();
    }
    EXPECT_EQ(keys, QStringList({"Ctrl+M", "Ctrl+D", "Ctrl+N", "Ctrl+S", "Ctrl+H", "Ctrl+X"}));
    EXPECT_EQ(effector.Ran, QStringList({"DoReports", "TestFm", "help Contents", "closed"}));
    // The Exit button above has already closed the window, so closing the Setup Menu from Ctrl+S
    // announces nothing more.
    EXPECT_EQ(announcements, before + 1) << "the window has closed: the program is ending, nothing is announced";
}

TEST_F(MainWindow, CommandsThatAreNotOfferedAreDisabled)
{
    // The fixture's window was built while the recording dispatcher offered everything; this test
    // builds its own under a plain dispatcher.
    window.reset();
    TdmEffector plain; // offers what exists
    TdmEffector* previous = SetEffector(&plain);
    // These three screens are registered with an empty value; the expectations below then treat
    // Polled Data as not offered.
    RegisterEffectorScreen(TEffectorCommand::DoReports, {}); // the polled-data viewer, attached by the library
    RegisterEffectorScreen(TEffectorCommand::ShowLog, {});   // the communication log, likewise
    RegisterEffectorScreen(TEffectorCommand::DoExports, {}); // the inventory interface, likewise
    {
        TfrmMainMenu w;
        QStringList enabled;
        for (QToolButton* b : {w.bbtnComm, w.bbtnData, w.bbtnMaint, w.bbtnSetup, w.bbtnHelp, w.BBtnClose})
            if (b->isEnabled())
                enabled << b->text();
        EXPECT_EQ(enabled, QStringList({"Communicate", "Setup", "Help", "Exit"}))
            << "without the polled-data viewer and without a program picker";
        for (const auto& [path, action] : LeafItems(w)) {
            if (path.startsWith("&Data/")) {
                // Under Data only Open Data Directory and History stay enabled; the first test
                // shows both go to the window's folder hook and the polling windows, not to the
                // dispatcher.
                EXPECT_EQ(action->isEnabled(), path.endsWith("Open Data Directory") || path.endsWith("History"))
                    << path.toStdString();
            }
        }

        // With no polling windows set, every button on both menus is disabled after
        // RefreshOffered, Prompted included.
        SetPollingWindows(nullptr); // no machine list either
        TfrmCommMenu comm;
        TfmSetup setup;
        for (TButtonMenu* m : std::initializer_list<TButtonMenu*>{&comm, &setup}) {
            m->RefreshOffered();
            for (const TMenuButton& b : m->Buttons())
                EXPECT_FALSE(b.Button->isEnabled()) << b.Button->text().toStdString();
        }
        // With polling windows back and RefreshOffered called again, Prompted and Save All
        // Programs come on, while buttons that need a program picker or schedule list stay off.
        SetPollingWindows(&windows);
        comm.RefreshOffered();
        EXPECT_TRUE(comm.ButtonByCaption("&Prompted")->isEnabled());
        EXPECT_TRUE(comm.ButtonByCaption("Save A&ll Programs")->isEnabled());
        EXPECT_FALSE(comm.ButtonByCaption("S&ave a Program")->isEnabled()) << "no program picker";
        EXPECT_FALSE(comm.ButtonByCaption("Sc&hedule")->isEnabled()) << "no schedule list";
        EXPECT_FALSE(setup.ButtonByCaption("&Calendar")->isEnabled()) << "no calendar window";
    }
    // The plain dispatcher is local, so the previous one is put back before it goes out of scope.
    SetEffector(previous);
}

TEST_F(MainWindow, TheDataMenuListsEveryQueueThatHoldsEvents)
{
    // Three events in two queues, queue "A" twice, and the menu rebuilt twice: the result holds
    // the four fixed items and then one entry per queue, with no duplicates.
    AddPending("A");
    AddPending("B");
    AddPending("A", 2);
    window->RebuildDataMenu();
    window->RebuildDataMenu();
    QStringList items;
    for (QAction* a : window->mnuData->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"Polled Data", "Polling Logs", "Open Data Directory", "History", "COM1", "COM2"}));
    windows.Asked.clear();
    // The last entry, COM2, asks the polling windows to monitor that queue.
    window->mnuData->actions().last()->trigger();
    EXPECT_EQ(windows.Asked, QStringList({"monitor COM2 0"}));
}

TEST_F(MainWindow, TheCalendarSchedulerTicksAfterASecondThenEveryMinute)
{
    // With the calendar scheduler active, its first tick is one second away.
    OpenSettings("CalendarFiles")->WriteBool("Active", true);
    EXPECT_EQ(window->Scheduler().Timer().RemainingMs(), 1000);
    // After 999 ms nothing has run; the last millisecond fires the tick, which loads into the
    // hidden memo and re-arms the timer for a full minute.
    clock->Advance(999);
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
    clock->Advance(1);
    EXPECT_EQ(window->Scheduler().Timer().RemainingMs(), 60000);
    EXPECT_TRUE(window->Memo1->toPlainText().startsWith("Loaded - ")) << "the scheduler's log is the hidden memo";
    EXPECT_TRUE(window->Memo1->isHidden());
}

TEST_F(MainWindow, AltXClosesTheButtonMenus)
{
    TfrmCommMenu comm;
    TfmSetup setup;
    for (TButtonMenu* m : std::initializer_list<TButtonMenu*>{&comm, &setup}) {
        m->show();
        ASSERT_TRUE(m->isVisible());
        // Keys are sent as releases; Alt+Y must leave the menu open, and only Alt+X closes it.
        QTest::keyRelease(m->Buttons().front().Button, Qt::Key_Y, Qt::AltModifier);
        EXPECT_TRUE(m->isVisible());
        QTest::keyRelease(m->Buttons().front().Button, Qt::Key_X, Qt::AltModifier);
        EXPECT_FALSE(m->isVisible()) << m->windowTitle().toStdString();
    }
    EXPECT_EQ(comm.windowTitle(), "Communications Menu");
    EXPECT_EQ(setup.windowTitle(), "Setup Menu");
}

TEST_F(MainWindow, TheCalendarButtonStaysDisabledWhileItRunsAndFailuresAreShown)
{
    TfmSetup setup;
    QPushButton* calendar = setup.ButtonByCaption("&Calendar");
    // The calendar handler checks it was given the Setup menu as owner and that the button is off
    // while it runs, then throws to exercise the failure path.
    RegisterCalendarWindow([&](QStringList&, const QStringList&, QStringList&, QStringList&, QWidget* owner) {
        EXPECT_EQ(owner, &setup);
        EXPECT_FALSE(calendar->isEnabled());
        throw Exception("Calendar damaged");
    });
    setup.RefreshOffered();
    ASSERT_TRUE(calendar->isEnabled());
    calendar->click();
    // The button is enabled again after the exception, and the error reaches the user as a message
    // with its fixed prefix.
    EXPECT_TRUE(calendar->isEnabled()) << "enabled again, also on failure";
    EXPECT_EQ(ui.Messages, QStringList({"This program has generated an error - Calendar damaged"}));
}

TEST_F(MainWindow, HelpOpensTheTopicInTheHelpWindow)
{
    qputenv("RUVELLO_HELP_DIR", RUV_TEST_SOURCE_DIR "/../src/installer/share/help");
    // With the help folder set, the topic opens without any message and becomes the help window's
    // current topic.
    EXPECT_TRUE(ShowHelpTopic("Contents"));
    EXPECT_TRUE(ui.Messages.isEmpty());
    ASSERT_NE(ExistingHelpWindow(), nullptr);
    EXPECT_EQ(ExistingHelpWindow()->CurrentTopic(), "Contents");
    ExistingHelpWindow()->close();
    qunsetenv("RUVELLO_HELP_DIR");
}

TEST_F(MainWindow, RendersWithItsSixCaptions)
{
    window->show();
    EXPECT_EQ(window->windowTitle(), "Vantrel Systems");
    // The central area has a fixed size of 419 by 277; the screenshot is saved into the build
    // folder for inspection.
    EXPECT_EQ(window->centralWidget()->size(), QSize(419, 277));
    const QImage image = window->grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(RUV_TEST_BINARY_DIR "/MainMenu.png")));
    QStringList captions;
    std::vector<QRect> placed;
    for (QToolButton* b : {window->bbtnComm, window->bbtnData, window->bbtnMaint, window->bbtnSetup, window->bbtnHelp,
                           window->BBtnClose}) {
        captions << b->text();
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->size(), QSize(96, 87));
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // Each button's rectangle in window coordinates must lie inside the image and overlap no
        // button placed before it.
        const QRect r(b->mapTo(window.get(), QPoint(0, 0)), b->size());
        for (const QRect& other : placed)
            EXPECT_FALSE(other.intersects(r)) << "buttons do not overlap";
        placed.push_back(r);
        EXPECT_TRUE(image.rect().contains(r));
        // The caption is drawn: the lower part of the button holds dark text pixels.
        int dark = 0;
        // Counts pixels darker than gray 100 in the lower third of the button, where the caption
        // sits under the icon; more than 20 must be dark. The right and bottom edges are not
        // scanned.
        for (int y = r.top() + r.height() * 2 / 3; y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 20) << b->text().toStdString();
    }
    EXPECT_EQ(captions, QStringList({"Communicate", "Data", "Maintain", "Setup", "Help", "Exit"}));
    // The Communicate tooltip keeps its trailing space.
    EXPECT_EQ(window->bbtnComm->toolTip(), "Send and Save Information ");
    EXPECT_EQ(window->bbtnData->toolTip(), "Display and Print Polled Reports");
    EXPECT_EQ(window->bbtnMaint->toolTip(), "Maintain ECR Programs");

    // The two button menus are only captured and saved; nothing in their images is compared.
    TfrmCommMenu comm;
    comm.show();
    EXPECT_TRUE(comm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/CommMenu.png")));
    TfmSetup setup;
    setup.show();
    EXPECT_TRUE(setup.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/SetupMenu.png")));
}
