/*
 * Opens the set-up windows for the polling and schedule interfaces and installs them program-wide.
 * Most methods build a modal dialog on the stack and turn its exec result into the answer:
 * nullptr, false or -1 when it is not closed with OK. One static SetupWindows holds the installed
 * objects and whatever they replaced. RegisterSetupScreens installs them only once.
 * RemoveSetupScreens restores the old ones only where its own are still current. The dispatcher
 * and calendar screens are registered on every call and cleared on removal.
 */
#include "SetupScreens.h"

#include "ActnSelectU.h"
#include "AppMenus.h"
#include "CalendarFM.h"
#include "EcrPrgSlctFmU.h"
#include "Effector.h"
#include "FilesFrm.h"
#include "HistoryMaintU.h"
#include "MachSlctUnit.h"
#include "MachineMaint.h"
#include "NewPEPFm.h"
#include "SchedSelctU.h"
#include "ScheduleMaint.h"
#include "ScrptMaintU.h"
#include "ScrptSelctU.h"
#include "UiServices.h"

#include <QPointer>

// ---- IPollingWindows ------------------------------------------------------

std::unique_ptr<tMachine> SetupPollingWindows::SelectMachine(int mode, tMachineFile&)
{
    TfmMachSelct fm(mode);
    if (fm.exec() != mrOk)
        return nullptr;
    // OK hands over the machine the list read on Select, so the caller owns it.
    return fm.List().TakeChosen();
}

bool SetupPollingWindows::EditMachine(tMachine& machine, int mode, const QStringList& idsInUse)
{
    TfmMachineMaint fm(machine, mode, idsInUse);
    return fm.exec() == mrOk;
}

std::unique_ptr<tScrpt> SetupPollingWindows::SelectScript(int mode, const tEcr* model, const tMachine* machine,
                                                          tScrptFile&)
{
    // The model and machine go down to the list, so only that model's scripts are listed and the
    // chosen copy is read with that machine.
    TfmScrptSelct fm(mode, model, machine);
    if (fm.exec() != mrOk)
        return nullptr;
    return fm.List().TakeChosen();
}

bool SetupPollingWindows::EditScript(tScrpt& script, const tMachine* machine)
{
    TfrmScrptMaint fm(script, machine);
    return fm.exec() == mrOk;
}

int SetupPollingWindows::ChooseAction(const QStringList& titles)
{
    TfmActnSelect fm(titles);
    // The answer indexes titles; -1 when the picker is cancelled.
    return fm.exec() == mrOk ? fm.ChosenIndex() : -1;
}

bool SetupPollingWindows::MntPrgOpts(tEcrPrg& prg)
{
    return prg.MntPrgOpts();
}

bool SetupPollingWindows::MntRptOpts(tEcrRpt& rpt)
{
    return rpt.MntRptOpts();
}

IPortMonitor* SetupPollingWindows::OpenPortMonitor(const QString& port, int index)
{
    // Unlike the others it is modeless: shown and returned at once, and this code keeps no pointer
    // to it.
    auto* window = new TfmHistoryMaint(port, index);
    window->show();
    return window;
}

// ---- IScheduleWindows -----------------------------------------------------

std::unique_ptr<tSchedule> SetupScheduleWindows::SelectSchedule(int mode, tSchedFile&)
{
    TfmSchedSelct fm(mode);
    if (fm.exec() != mrOk)
        return nullptr;
    return fm.List().TakeChosen();
}

bool SetupScheduleWindows::EditSchedule(tSchedule& schedule, const QStringList& idsInUse)
{
    TfmScheduleMaint fm(schedule, idsInUse);
    return fm.exec() == mrOk;
}

bool SetupScheduleWindows::EditSchEvent(tSchEvent& event)
{
    TfmSchedEventMaint fm(event);
    return fm.exec() == mrOk;
}

// ---- registration ---------------------------------------------------------

namespace {

// Lives in windows() until the program ends, so the pointers given to the setters stay valid.
struct SetupWindows {
    SetupPollingWindows polling;
    SetupScheduleWindows schedules;
    EcrProgramPickerWindow programs;
    TKeyboardWindows keyboard;
    // What was installed before, restored by RemoveSetupScreens.
    bool installed = false;
    IPollingWindows* previousPolling = nullptr;
    IScheduleWindows* previousSchedules = nullptr;
    IEcrProgramPicker* previousPrograms = nullptr;
    IKeyboardDesigner* previousKeyboard = nullptr;
};

SetupWindows& windows()
{
    // A function-local static, built on the first call.
    static SetupWindows w;
    return w;
}

} // namespace

void RegisterSetupScreens()
{
    SetupWindows& w = windows();
    if (!w.installed) {
        w.previousPolling = SetPollingWindows(&w.polling);
        w.previousSchedules = SetScheduleWindows(&w.schedules);
        w.previousPrograms = SetEcrProgramPicker(&w.programs);
        w.previousKeyboard = SetKeyboardDesigner(&w.keyboard);
        w.installed = true;
    }
    // These registrations sit outside the guard and run on every call.
    RegisterCalendarScreens();
    RegisterEffectorScreen(TEffectorCommand::DoFileNames, [](QWidget* parent) {
        TfrmFiles fm(parent);
        fm.exec();
    });
    RegisterEffectorScreen(TEffectorCommand::SetupCommPort, [](QWidget* parent) {
        // One window at a time; it frees itself when closed.
        static QPointer<TfmCommSetup> open;
        if (open) {
            open->raise();
            open->activateWindow();
            return;
        }
        open = new TfmCommSetup(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->show();
    });
}

void RemoveSetupScreens()
{
    SetupWindows& w = windows();
    if (w.installed) {
        // Restores only when our object is still the current one; something installed later (a
        // test's fake, say) is left in place.
        if (&PollingWindows() == &w.polling)
            SetPollingWindows(w.previousPolling);
        if (&ScheduleWindows() == &w.schedules)
            SetScheduleWindows(w.previousSchedules);
        if (&EcrProgramPicker() == &w.programs)
            SetEcrProgramPicker(w.previousPrograms);
        if (&KeyboardDesigner() == &w.keyboard)
            SetKeyboardDesigner(w.previousKeyboard);
        w.installed = false;
    }
    // An empty function clears each registration.
    RegisterEffectorScreen(TEffectorCommand::DoFileNames, {});
    RegisterEffectorScreen(TEffectorCommand::SetupCommPort, {});
    RegisterCalendarWindow({});
}
