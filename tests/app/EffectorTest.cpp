// The command dispatcher: which commands are offered, what each one turns
// into on the poll queue, the machines, scripts and pickers, and the
// screens that later libraries attach to their commands.

#include "BaseTestTypes.h"
#include "Effector.h"
#include "FakeSessionOwner.h"
#include "RecordingUi.h"
#include "ScriptedEcrWindows.h"
#include "ScriptedPollingWindows.h"
#include "ScheduleWindows.h"
#include "ShellHome.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using C = TEffectorCommand;

// The schedule list answers from a queue of ids; a runner records what it starts.
class ScriptedScheduleWindows : public IScheduleWindows, public IScheduleRunner {
public:
    // The setters hand back what was installed before, and the destructor installs those again, so
    // this object stands in as both the schedule list and the schedule runner only for as long as
    // it lives.
    ScriptedScheduleWindows() : m_windows(SetScheduleWindows(this)), m_runner(SetScheduleRunner(this)) {}
    ~ScriptedScheduleWindows() override
    {
        SetScheduleWindows(m_windows);
        SetScheduleRunner(m_runner);
    }
    // Each SelectSchedule call takes the front id and removes it, so one id answers exactly one
    // pick; a later pick with the queue empty returns null, which the dispatcher treats as
    // cancelled.
    std::deque<QString> Schedules; // id to choose; empty cancels
    QStringList Asked;             // "list <mode>", "run <id> <calendar>"

    // Records "list <mode>" before checking the queue, so a cancelled pick still shows in Asked;
    // the schedule file argument is ignored.
    std::unique_ptr<tSchedule> SelectSchedule(int mode, tSchedFile&) override
    {
        Asked << QStringLiteral("list %1").arg(mode);
        if (Schedules.empty())
            return nullptr;
        const QString id = Schedules.front();
        Schedules.pop_front();
        // Loads from the stored schedules, so an id must be stored first (as StoreSchedule does in
        // the schedule test) for a schedule to come back.
        return LoadScheduleById(id);
    }
    // Both editors refuse every edit, because these tests only check which list was asked for.
    bool EditSchedule(tSchedule&, const QStringList&) override { return false; }
    bool EditSchEvent(tSchEvent&) override { return false; }
    // Only records the start; the calendar flag prints as a number, so a start made by hand reads
    // "run Morning 0".
    void RunSchedule(std::unique_ptr<tSchedule> schedule, bool calendar) override
    {
        Asked << QStringLiteral("run %1 %2").arg(schedule->ScheduleId).arg(calendar);
    }

private:
    IScheduleWindows* m_windows;
    IScheduleRunner* m_runner;
};

// Fixture with a recording ui and one dispatcher; ui is declared first, so it is built before the
// effector and destroyed after it.
class Dispatcher : public ShellHome {
protected:
    // Walks every command index from zero to EffectorCommandCount - 1 and keeps the names the
    // effector offers, so the expected lists below follow the commands' enum order.
    QStringList Offered()
    {
        QStringList on;
        for (int c = 0; c < EffectorCommandCount; ++c)
            if (effector.Offered(C(c)))
                on << EffectorCommandName(C(c));
        return on;
    }
    RecordingUi ui;
    TdmEffector effector;
};

} // namespace

TEST_F(Dispatcher, OffersACommandOnlyWhenWhatItOpensExists)
{
    EXPECT_EQ(Offered(), QStringList({"DoReports", "DoExports", "ShowLog"}))
        << "the program's libraries attach the polled-data viewer, the inventory interface and the communication log";
    // Registering an empty screen detaches the screens the libraries attached, so the next check
    // starts from nothing.
    RegisterEffectorScreen(C::DoReports, {});
    RegisterEffectorScreen(C::DoExports, {});
    RegisterEffectorScreen(C::ShowLog, {});
    EXPECT_EQ(Offered(), QStringList()) << "nothing to open: nothing offered";
    {
        // Scoped so that these windows and pickers are gone at the closing brace and no longer
        // count for the checks after it.
        ScriptedPollingWindows windows;
        EXPECT_EQ(Offered(), QStringList({"SaveAllPrg", "SendAllPrg", "PromptedPoll", "PollAScript", "DoMachineMaint",
                                          "ScriptMaint"}))
            << "the machine list alone: every command that does not pick programs";
        // Adding the program pickers brings in TestFm and the commands that pick single or
        // selected programs, on top of the machine-list commands.
        ScriptedEcrPickers pickers;
        EXPECT_EQ(Offered(), QStringList({"TestFm", "SaveAPrg", "SaveSelectedPrgs", "SaveAllPrg", "SendAPrg",
                                          "SendSelectedPrgs", "SendAllPrg", "PromptedPoll", "PollAScript",
                                          "DoMachineMaint", "ScriptMaint"}));
    }
    {
        // Schedule commands are offered only while a schedule list and runner are installed.
        ScriptedScheduleWindows schedules;
        EXPECT_EQ(Offered(), QStringList({"PollASchedule", "DoSchedMaint"}));
    }
    RegisterEffectorScreen(C::DoReports, [](QWidget*) {});
    RegisterEffectorScreen(C::ShowLog, [](QWidget*) {});
    EXPECT_EQ(Offered(), QStringList({"DoReports", "ShowLog"}));
    RegisterEffectorScreen(C::DoReports, {});
    EXPECT_EQ(Offered(), QStringList({"ShowLog"})) << "an empty screen detaches";
    // Attaching a screen to a command that queues work throws an Exception naming the command.
    try {
        RegisterEffectorScreen(C::SendAllPrg, [](QWidget*) {});
        FAIL() << "a queue command takes no screen";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "SendAllPrg takes no screen");
    }
}

TEST_F(Dispatcher, ScreenCommandsRunTheirScreenWithTheWindowTheyCameFrom)
{
    QWidget window;
    QStringList ran;
    // Each screen captures its own command and records whether its parent was the window passed to
    // Run.
    for (C c : {C::DoReports, C::DoFileNames, C::DoExports, C::SetupCommPort, C::ShowLog})
        RegisterEffectorScreen(c, [&ran, &window, c](QWidget* parent) {
            ran << EffectorCommandName(c) + (parent == &window ? " from the window" : " without a window");
        });
    for (C c : {C::DoReports, C::DoFileNames, C::DoExports, C::SetupCommPort, C::ShowLog})
        effector.Run(c, &window);
    // Run without a window: the screen gets a parent other than the window, so it records "without
    // a window".
    effector.Run(C::DoReports);
    EXPECT_EQ(ran, QStringList({"DoReports from the window", "DoFileNames from the window", "DoExports from the window",
                                "SetupCommPort from the window", "ShowLog from the window",
                                "DoReports without a window"}));
}

TEST_F(Dispatcher, ProgramCommandsQueueOneEventPerProgramOnTheMachinesPort)
{
    FakeSessionOwner sessions;
    ScriptedPollingWindows windows;
    ScriptedEcrPickers pickers;
    // Machine B's model gives the programs that Send All should cover; more than two, so one event
    // per program cannot be mistaken for a single event.
    tEcr& model = *machines["B"]->GetEcr();
    QStringList sendAll;
    model.PrgsToSendAll(sendAll);
    ASSERT_GT(sendAll.size(), 2);

    windows.Machines = {"B"};
    effector.Run(C::SendAllPrg);
    EXPECT_EQ(CreateHistory().GetPendingIds().size(), sendAll.size());
    EXPECT_EQ(sessions.Started.size(), 1);
    // B's port is COM2 and the first event id is 000001; only the start of the line is checked.
    EXPECT_TRUE(sessions.Started.value(0).startsWith("COM2 000001 B Send All")) << sessions.Started.value(0).toStdString();

    const QString one = model.Prg(1)->PrgName();
    const QString two = model.Prg(2)->PrgName();
    // events == -1 marks the all-programs case, counted against PrgsToSave; kind is then unused.
    struct Case {
        C command;
        QString pick;    // what the program picker answers
        QString script;  // the script id of the events queued
        int kind;        // the picker's list
        int events;
    };
    const Case cases[] = {
        {C::SaveAPrg, one, "Save a Prog", PickPrgsToSave, 1},
        {C::SaveSelectedPrgs, one + "|" + two, "Save Programs", PickPrgsToSave, 2},
        {C::SendAPrg, two, "Send a Prog", PickPrgsToSend, 1},
        {C::SendSelectedPrgs, two + "|" + one, "Send Programs", PickPrgsToSend, 2},
        {C::SaveAllPrg, "", "Save All", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EffectorCommandName(c.command).toStdString());
        // Counting before and taking mid(before) keeps only this case's events, because pending
        // ids are appended in order.
        const qsizetype before = CreateHistory().GetPendingIds().size();
        pickers.Kinds.clear();
        // Each run uses up the machine answer, so it is set again for every case.
        windows.Machines = {"B"};
        // SaveAllPrg opens no picker, so no answer is queued. Several programs are answered joined
        // by "|", e.g. "one|two" queues 2 events.
        if (!c.pick.isEmpty())
            pickers.Answers = {c.pick};
        effector.Run(c.command);
        const QStringList ids = CreateHistory().GetPendingIds().mid(before);
        if (c.events >= 0) {
            EXPECT_EQ(pickers.Kinds, std::vector<int>{c.kind});
            EXPECT_EQ(ids.size(), c.events);
        } else {
            QStringList all;
            model.PrgsToSave(all);
            EXPECT_EQ(ids.size(), all.size());
        }
        for (const QString& id : ids)
            EXPECT_EQ(CreateHistory().LoadPendingEvent(id)->ScriptId, c.script);
    }

    // A cancelled chooser queues nothing.
    const qsizetype before = CreateHistory().GetPendingIds().size();
    // The last case used up the machine answer, so the machine list cancels and nothing is queued.
    effector.Run(C::SendAllPrg); // no machine chosen
    windows.Machines = {"B"};
    // The program answer was used up too, so the picker cancels after the machine is chosen.
    effector.Run(C::SendAPrg); // no program chosen
    EXPECT_EQ(CreateHistory().GetPendingIds().size(), before);
}

TEST_F(Dispatcher, PromptedCreatesTheQueueAndQueuesTheChosenAction)
{
    FakeSessionOwner sessions;
    ScriptedPollingWindows windows;
    ScriptedEcrPickers pickers;
    // Dropping the queue first shows that PromptedPoll creates it.
    FreeHistory();
    ASSERT_EQ(History(), nullptr);
    windows.Machines = {"A"};
    windows.ActionTitles = {"REPORT POLL"};
    pickers.Answers = {machines["A"]->GetEcr()->Rpt(1)->RptName()};
    effector.Run(C::PromptedPoll);
    ASSERT_NE(History(), nullptr);
    // Machine A sits on COM1; the recreated queue numbers its first event 000001.
    EXPECT_EQ(sessions.Started, QStringList({"COM1 000001 A Prompted"}));
}

TEST_F(Dispatcher, MaintainProgramsOffersThePickerUntilItIsCancelled)
{
    // A machine of a model whose program type has no maintenance screen.
    RegisterBaseTestTypes();
    // A machine of the test model on COM3, whose program type has no maintenance screen.
    Store(*NewMachine("T", "COM3", "tEcrTestModel"));
    ScriptedPollingWindows windows;
    ScriptedEcrPickers pickers;
    windows.Machines = {"T"};
    // Two picks open the missing screen twice (two "Not Implemented" messages); the empty third
    // answer cancels and ends the loop.
    pickers.Answers = {"Test Item", "Test Item", ""};
    effector.Run(C::TestFm);
    EXPECT_EQ(windows.Asked, QStringList({"machine list 0"}));
    EXPECT_EQ(pickers.Kinds, std::vector<int>({PickPrgsToMaint, PickPrgsToMaint, PickPrgsToMaint}))
        << "after each maintenance screen the picker comes again";
    EXPECT_EQ(ui.Messages, QStringList({"Not Implemented", "Not Implemented"}))
        << "program types without screens";

    pickers.Kinds.clear();
    // The machine answers were used up, so the machine list cancels and the program picker never
    // opens.
    effector.Run(C::TestFm); // no machine chosen
    EXPECT_TRUE(pickers.Kinds.empty());
}

TEST_F(Dispatcher, AScriptRunsAsTheUsersWorkOnTheChosenMachine)
{
    FakeSessionOwner sessions;
    ScriptedPollingWindows windows;
    tMachine& m = *machines["A"];
    // A script named "Nightly" with report actions for A's reports 1 and 2, stored where the
    // script list reads from.
    std::unique_ptr<tScrpt> s = tScrpt::Create(nullptr, m.GetEcr());
    s->ScrptID = "Nightly";
    for (int i = 1; i <= 2; ++i) {
        auto a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
        static_cast<tActnRpt*>(a.get())->SetReport(*m.GetEcr()->Rpt(i));
        s->AddAction(std::move(a));
    }
    InsertObject(OpenScriptFile(), *s);

    windows.Machines = {"A"};
    windows.Scripts = {"Nightly"};
    effector.Run(C::PollAScript);
    EXPECT_EQ(windows.Asked, QStringList({"machine list 0", "script list 0"}));
    // One pending event per action, but only the first is started on COM1.
    EXPECT_EQ(CreateHistory().GetPendingIds(), QStringList({"000001", "000002"}));
    ASSERT_EQ(sessions.Started, QStringList({"COM1 000001 A Nightly"}));
    // Queued as the user's own work: schedule id "User", not calendar work, no printing after
    // save.
    EXPECT_EQ(sessions.EventOn("COM1").SchedId, "User");
    EXPECT_FALSE(sessions.EventOn("COM1").Calendar);
    EXPECT_FALSE(sessions.EventOn("COM1").GetAction()->PrintAfterSave);

    windows.Asked.clear();
    windows.Machines = {"A"};
    // The machine is chosen but the script list cancels; the next run finds no machine answer left
    // and never asks for a script.
    effector.Run(C::PollAScript); // no script chosen
    effector.Run(C::PollAScript); // no machine chosen
    EXPECT_EQ(windows.Asked, QStringList({"machine list 0", "script list 0", "machine list 0"}));
    EXPECT_EQ(CreateHistory().GetPendingIds().size(), 2);
}

TEST_F(Dispatcher, MachineMaintenanceKeepsItsAnswerAsTheCurrentMachine)
{
    ScriptedPollingWindows windows;
    // DoMachineMaint takes "B"; "A" stays queued and is used up by the ScriptMaint run below.
    windows.Machines = {"B", "A"};
    effector.Run(C::DoMachineMaint);
    ASSERT_NE(effector.CurrentMachine(), nullptr);
    EXPECT_EQ(effector.CurrentMachine()->MachineId, "B");

    // An empty title cancels the action picker, which lists B's three actions.
    windows.ActionTitles = {""};
    std::unique_ptr<tActn> action;
    EXPECT_FALSE(effector.GetAction(action)) << "the action picker was cancelled";
    EXPECT_EQ(windows.Asked.last(), "actions PROGRAM SEND|PROGRAM RECEIVE|REPORT POLL");

    effector.Run(C::ScriptMaint);
    // ScriptMaint asks the machine list in mode 0 and the script list in mode 1.
    EXPECT_EQ(windows.Asked.mid(windows.Asked.size() - 2), QStringList({"machine list 0", "script list 1"}));
    EXPECT_EQ(effector.CurrentMachine()->MachineId, "B") << "other commands leave the current machine";

    // The machine answers are used up, so maintenance closes without a machine and the current
    // machine is cleared; maintenance asks in mode 1.
    effector.Run(C::DoMachineMaint); // closed without a machine
    EXPECT_EQ(effector.CurrentMachine(), nullptr);
    EXPECT_FALSE(effector.GetAction(action)) << "no current machine: nothing to choose for";
    EXPECT_EQ(windows.Asked.last(), "machine list 1");
}

TEST_F(Dispatcher, AScheduleIsStartedByHandOrMaintained)
{
    ScriptedScheduleWindows schedules;
    // Stored so LoadScheduleById can find "Morning".
    StoreSchedule(*NewSchedule("Morning", {{"A", "One", 7, 0}}));
    schedules.Schedules = {"Morning"};
    effector.Run(C::PollASchedule);
    // The queue was emptied by the first run, so the pick returns null: "list 0" is recorded but
    // nothing runs.
    effector.Run(C::PollASchedule); // cancelled: nothing starts
    schedules.Schedules = {"Morning"};
    // Maintenance lists in mode 1 and uses up "Morning", yet starts nothing.
    effector.Run(C::DoSchedMaint);
    EXPECT_EQ(schedules.Asked, QStringList({"list 0", "run Morning 0", "list 0", "list 1"}))
        << "started by hand, not as calendar work; maintenance starts nothing";
}
