#pragma once
// The set-up screens installed for the program: the machine, script and
// action windows, the option dialogs and the queue monitors
// (IPollingWindows), the schedule windows (IScheduleWindows), the program
// pickers and program set editor (IEcrProgramPicker), the keyboard layout
// designer behind TPEP::ShowKeyboard (IKeyboardDesigner), and the dispatcher's
// Preferences (DoFileNames) and Communications Setup (SetupCommPort).

#include "EcrPickers.h"
#include "PollingWindows.h"
#include "ScheduleWindows.h"

class SetupPollingWindows : public IPollingWindows {
public:
    std::unique_ptr<tMachine> SelectMachine(int mode, tMachineFile& file) override;
    bool EditMachine(tMachine& machine, int mode, const QStringList& idsInUse) override;
    std::unique_ptr<tScrpt> SelectScript(int mode, const tEcr* model, const tMachine* machine,
                                         tScrptFile& file) override;
    bool EditScript(tScrpt& script, const tMachine* machine) override;
    int ChooseAction(const QStringList& titles) override;
    bool MntPrgOpts(tEcrPrg& prg) override;
    bool MntRptOpts(tEcrRpt& rpt) override;
    IPortMonitor* OpenPortMonitor(const QString& port, int index) override;
};

class SetupScheduleWindows : public IScheduleWindows {
public:
    std::unique_ptr<tSchedule> SelectSchedule(int mode, tSchedFile& file) override;
    bool EditSchedule(tSchedule& schedule, const QStringList& idsInUse) override;
    bool EditSchEvent(tSchEvent& event) override;
};

// Installs every window above, the two dispatcher screens and the calendar
// window. Safe to call twice.
void RegisterSetupScreens();
// Takes them out again, putting back what they replaced (tests that script
// these windows themselves).
void RemoveSetupScreens();
