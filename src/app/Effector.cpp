/*
 * Turns command numbers into work. Registered screens live in one slot per command, and only the
 * five screen commands may fill one. Run records the caller's window for the command's length,
 * then switches to the command's method. Those methods call the machine, script and schedule
 * pickers, the poll queue, or the registered screen. One dispatcher is installed globally through
 * SetEffector, with a plain fallback.
 */
#include "Effector.h"

#include "ActnUnit.h"
#include "EcrModelUnit.h"
#include "HistoryUnit.h"
#include "MachineUnit.h"
#include "PollingWindows.h"
#include "ScheduleUnit.h"
#include "ScheduleWindows.h"
#include "ScrptUnit.h"

#include <array>

namespace {

// Function-local static, so libraries can register screens from their Register functions whatever
// the order of static initialization. The slots are indexed by the enum's value.
std::array<TEffectorScreen, EffectorCommandCount>& screens()
{
    static std::array<TEffectorScreen, EffectorCommandCount> s;
    return s;
}

// The commands that run a registered screen. RegisterEffectorScreen refuses the others, and
// Offered uses this list to pick its rule.
bool takesScreen(TEffectorCommand command)
{
    switch (command) {
    case TEffectorCommand::DoReports:
    case TEffectorCommand::DoFileNames:
    case TEffectorCommand::DoExports:
    case TEffectorCommand::SetupCommPort:
    case TEffectorCommand::ShowLog:
        return true;
    default:
        return false;
    }
}

// Not owned. Cleared by the installed dispatcher's destructor or by SetEffector(nullptr).
TdmEffector* g_effector = nullptr;

// Keeps the window a command came from for the command's run.
class ParentScope {
public:
    // Saves the slot's old value and restores it on destruction. A nested Run therefore gives the
    // outer command its parent back, even when the inner one throws.
    ParentScope(QWidget*& slot, QWidget* parent) : m_slot(slot), m_old(slot) { slot = parent; }
    ~ParentScope() { m_slot = m_old; }

private:
    QWidget*& m_slot;
    QWidget* m_old;
};

} // namespace

QString EffectorCommandName(TEffectorCommand command)
{
    // Must follow the enum's order: 18 names for EffectorCommandCount, so ShowLog (17) maps to
    // "ShowLog".
    static const char* const names[EffectorCommandCount] = {
        "TestFm",      "SaveAPrg",       "SaveSelectedPrgs", "SaveAllPrg",   "SendAPrg",  "SendSelectedPrgs",
        "SendAllPrg",  "PromptedPoll",   "PollASchedule",    "PollAScript",  "DoMachineMaint",
        "ScriptMaint", "DoSchedMaint",   "DoReports",        "DoFileNames",  "DoExports", "SetupCommPort",
        "ShowLog",
    };
    return QString::fromLatin1(names[int(command)]);
}

void RegisterEffectorScreen(TEffectorCommand command, TEffectorScreen screen)
{
    // For example, TestFm throws "TestFm takes no screen", and nothing is stored.
    if (!takesScreen(command))
        throw Exception(QStringLiteral("%1 takes no screen").arg(EffectorCommandName(command)));
    screens()[size_t(command)] = std::move(screen);
}

bool HasEffectorScreen(TEffectorCommand command)
{
    // An empty function counts as no screen, so registering one makes Offered answer false.
    return bool(screens()[size_t(command)]);
}

TdmEffector::TdmEffector(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmEffector"));
}

TdmEffector::~TdmEffector()
{
    // Only clears the global when this is the installed dispatcher; freeing any other leaves it
    // alone.
    if (g_effector == this)
        g_effector = nullptr;
}

bool TdmEffector::Offered(TEffectorCommand command) const
{
    // Screen commands need their screen. The five program-picking commands need both the polling
    // windows and the program picker. The two schedule commands need the schedule windows. All the
    // rest need only the polling windows.
    if (takesScreen(command))
        return HasEffectorScreen(command);
    switch (command) {
    case TEffectorCommand::TestFm:
    case TEffectorCommand::SaveAPrg:
    case TEffectorCommand::SaveSelectedPrgs:
    case TEffectorCommand::SendAPrg:
    case TEffectorCommand::SendSelectedPrgs:
        return HasPollingWindows() && HasEcrProgramPicker();
    case TEffectorCommand::PollASchedule:
    case TEffectorCommand::DoSchedMaint:
        return HasScheduleWindows();
    default:
        return HasPollingWindows();
    }
}

void TdmEffector::Run(TEffectorCommand command, QWidget* parent)
{
    // CommandParent() answers `parent` while the command runs and the previous window after it.
    ParentScope scope(m_parent, parent);
    switch (command) {
    case TEffectorCommand::TestFm: TestFm(); break;
    case TEffectorCommand::SaveAPrg: SaveAPrg(); break;
    case TEffectorCommand::SaveSelectedPrgs: SaveSelectedPrgs(); break;
    case TEffectorCommand::SaveAllPrg: SaveAllPrg(); break;
    case TEffectorCommand::SendAPrg: SendAPrg(); break;
    case TEffectorCommand::SendSelectedPrgs: SendSelectedPrgs(); break;
    case TEffectorCommand::SendAllPrg: SendAllPrg(); break;
    case TEffectorCommand::PromptedPoll: PromptedPoll(); break;
    case TEffectorCommand::PollASchedule: PollASchedule(); break;
    case TEffectorCommand::PollAScript: PollAScript(); break;
    case TEffectorCommand::DoMachineMaint: DoMachineMaint(); break;
    case TEffectorCommand::ScriptMaint: ScriptMaint(); break;
    case TEffectorCommand::DoSchedMaint: DoSchedMaint(); break;
    case TEffectorCommand::DoReports: DoReports(); break;
    case TEffectorCommand::DoFileNames: DoFileNames(); break;
    case TEffectorCommand::DoExports: DoExports(); break;
    case TEffectorCommand::SetupCommPort: SetupCommPort(); break;
    case TEffectorCommand::ShowLog: ShowLog(); break;
    }
}

void TdmEffector::runScreen(TEffectorCommand command)
{
    // A command with no registered screen does nothing.
    if (const TEffectorScreen& screen = screens()[size_t(command)])
        screen(m_parent);
}

void TdmEffector::TestFm()
{
    std::unique_ptr<tMachine> machine = SelectMachine(0);
    if (!machine || !machine->GetEcr())
        return;
    // Each chosen program is maintained and freed, then the picker opens again. A null answer,
    // such as a cancel, ends the loop.
    for (;;) {
        std::unique_ptr<tEcrPrg> prg = machine->GetEcr()->SelectAPrg(PickPrgsToMaint);
        if (!prg)
            break;
        prg->Maintain();
    }
}

// The queue exists from the main window's first activation on; a command
// that comes earlier (a test, a second window) creates it rather than fail.
void TdmEffector::SaveAPrg()
{
    CreateHistory().SaveAProg();
}

void TdmEffector::SaveSelectedPrgs()
{
    CreateHistory().SavePrograms();
}

void TdmEffector::SaveAllPrg()
{
    CreateHistory().SaveAll();
}

void TdmEffector::SendAPrg()
{
    CreateHistory().SendAProg();
}

void TdmEffector::SendSelectedPrgs()
{
    CreateHistory().SendPrograms();
}

void TdmEffector::SendAllPrg()
{
    CreateHistory().SendAll();
}

void TdmEffector::PromptedPoll()
{
    CreateHistory().Prompted();
}

void TdmEffector::PollASchedule()
{
    // Start takes ownership of the schedule; nothing starts when the list answers none.
    if (std::unique_ptr<tSchedule> schedule = SelectSchedule(0))
        tSchedule::Start(std::move(schedule), false);
}

void TdmEffector::PollAScript()
{
    std::unique_ptr<tMachine> machine = SelectMachine(0);
    if (!machine || !machine->GetEcr())
        return;
    std::unique_ptr<tScrpt> script = SelectScript(machine.get(), machine->GetEcr(), 0);
    if (!script)
        return;
    // A script run from the menu is a job started by hand.
    tHistory::TJobScope job(CreateHistory());
    script->Run(*machine, QStringLiteral("User"), false, false, false, false, QString(), nullptr);
}

void TdmEffector::DoMachineMaint()
{
    // Whatever SelectMachine answers, nullptr included, replaces and frees the previous current
    // machine.
    m_machine = SelectMachine(1);
}

void TdmEffector::ScriptMaint()
{
    std::unique_ptr<tMachine> machine = SelectMachine(0);
    if (!machine || !machine->GetEcr())
        return;
    std::unique_ptr<tScrpt> script = SelectScript(machine.get(), machine->GetEcr(), 1);
}

void TdmEffector::DoSchedMaint()
{
    std::unique_ptr<tSchedule> schedule = SelectSchedule(1);
}

void TdmEffector::DoReports()
{
    runScreen(TEffectorCommand::DoReports);
}

void TdmEffector::DoFileNames()
{
    runScreen(TEffectorCommand::DoFileNames);
}

void TdmEffector::DoExports()
{
    runScreen(TEffectorCommand::DoExports);
}

void TdmEffector::SetupCommPort()
{
    runScreen(TEffectorCommand::SetupCommPort);
}

void TdmEffector::ShowLog()
{
    runScreen(TEffectorCommand::ShowLog);
}

bool TdmEffector::GetAction(std::unique_ptr<tActn>& action)
{
    // With no current machine or no model, answers false without asking the user.
    if (!m_machine || !m_machine->GetEcr())
        return false;
    return tActn::SelectAction(m_machine.get(), action, *m_machine->GetEcr());
}

TdmEffector& Effector()
{
    // An installed dispatcher wins. Otherwise a function-static plain one is made on the first
    // call and lives until the program ends.
    if (g_effector)
        return *g_effector;
    static TdmEffector plain;
    return plain;
}

TdmEffector* SetEffector(TdmEffector* effector)
{
    // The previous dispatcher is answered so a caller can put it back.
    TdmEffector* previous = g_effector;
    g_effector = effector;
    return previous;
}
