#pragma once
// The command dispatcher TdmEffector: every command of the main window's
// menus and buttons, of the Communications Menu and of the Setup Menu runs
// here. A command turns into calls on machines, scripts, schedules, the poll
// queue and the register model's pickers, or opens the screen that does the
// work. The program has one dispatcher (Effector()); it holds no settings and
// no timers, only the current machine of the last command that kept one.
//
// Screens that other libraries build attach themselves to their command:
//
//   RegisterEffectorScreen(TEffectorCommand::DoReports, [](QWidget* parent) {
//       TfrmAllPolls fm(parent);
//       fm.exec();
//   });
//
// The command then runs the registered screen and is offered in the menus.
// A command is offered only when what it opens exists: commands that open a
// registered screen once one is registered, commands that start with the
// machine list once the polling windows are installed (SetPollingWindows),
// those that pick programs once the program picker is installed
// (SetEcrProgramPicker), and the schedule commands once the schedule
// windows are installed (SetScheduleWindows). Menus and buttons of a command that is not offered
// are disabled.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class tActn;
class tMachine;

enum class TEffectorCommand : int {
    TestFm,
    SaveAPrg,
    SaveSelectedPrgs,
    SaveAllPrg,
    SendAPrg,
    SendSelectedPrgs,
    SendAllPrg,
    PromptedPoll,
    PollASchedule,
    PollAScript,
    DoMachineMaint,
    ScriptMaint,
    DoSchedMaint,
    DoReports,
    DoFileNames,
    DoExports,
    SetupCommPort,
    ShowLog,
};
inline constexpr int EffectorCommandCount = int(TEffectorCommand::ShowLog) + 1;

// The command's published name ("TestFm", "SaveAPrg", ...).
QString EffectorCommandName(TEffectorCommand command);

// A screen that does a command's work. `parent` is the window the command
// came from (may be nullptr). Modal screens are shown and freed inside;
// modeless ones keep their one window themselves and bring it up again.
using TEffectorScreen = std::function<void(QWidget* parent)>;
// Attaches the screen to the command (replacing an earlier one); an empty
// function detaches it. Only DoReports, DoFileNames, DoExports,
// SetupCommPort and ShowLog take screens; the other commands run through the
// core's installed windows.
void RegisterEffectorScreen(TEffectorCommand command, TEffectorScreen screen);
bool HasEffectorScreen(TEffectorCommand command);

class TdmEffector : public QObject {
    Q_OBJECT
public:
    explicit TdmEffector(QObject* parent = nullptr);
    ~TdmEffector() override;

    // Runs a command by its number; `parent` is the window it came from.
    void Run(TEffectorCommand command, QWidget* parent = nullptr);
    // Whether the command can do its work now (see above).
    virtual bool Offered(TEffectorCommand command) const;

    // --- The published commands ------------------------------------------
    // Maintain programs: a machine, then its program picker (maintain list)
    // again and again, each chosen program's maintenance screen in turn,
    // until the picker is cancelled.
    virtual void TestFm();
    // The queue's user commands ("Save a Prog", "Save Programs", "Save All",
    // "Send a Prog", "Send Programs", "Send All").
    virtual void SaveAPrg();
    virtual void SaveSelectedPrgs();
    virtual void SaveAllPrg();
    virtual void SendAPrg();
    virtual void SendSelectedPrgs();
    virtual void SendAllPrg();
    // One event for an action the user chooses ("Prompted").
    virtual void PromptedPoll();
    // A schedule from the schedule list, started by hand (not as calendar work).
    virtual void PollASchedule();
    // A machine, one of its model's scripts, run as the user's work.
    virtual void PollAScript();
    // The machine list for maintenance; its answer becomes the current machine.
    virtual void DoMachineMaint();
    // A machine, then its model's script list for maintenance.
    virtual void ScriptMaint();
    // The schedule list for maintenance; whatever it answers is freed.
    virtual void DoSchedMaint();
    // Polled data, Preferences, the inventory interface, Communications
    // Setup and the communication log: their registered screens.
    virtual void DoReports();
    virtual void DoFileNames();
    virtual void DoExports();
    virtual void SetupCommPort();
    virtual void ShowLog();
    // With the current machine and its model, the user chooses an action;
    // True with the action handed over, False (nothing) when cancelled or
    // when there is no current machine.
    bool GetAction(std::unique_ptr<tActn>& action);

    // The machine kept by DoMachineMaint (owned here); nullptr when none.
    tMachine* CurrentMachine() const { return m_machine.get(); }

protected:
    // The window the running command came from.
    QWidget* CommandParent() const { return m_parent; }

private:
    void runScreen(TEffectorCommand command);
    std::unique_ptr<tMachine> m_machine;
    QWidget* m_parent = nullptr;
};

// The program's dispatcher: the one installed, else a plain one made on first use.
TdmEffector& Effector();
// Installs a dispatcher (not owned; nullptr returns to the plain one) and
// answers the one it replaces.
TdmEffector* SetEffector(TdmEffector* effector);
