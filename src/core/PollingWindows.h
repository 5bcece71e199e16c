#pragma once
// The windows that machines, scripts, actions and the poll queue open, as one
// interface: the machine list and editor, the script list and editor, the
// action picker, the option dialogs of program and report types and the
// queue window of a port. Storage and the queue never open a window
// themselves; the application installs the real windows, tests install
// scripted ones. Without an installed one every window ends as if the user
// cancelled and no queue window is shown.

#include "Classes.h"

#include <QStringList>
#include <memory>

class tActn;
class tEcr;
class tEcrPrg;
class tEcrRpt;
class tMachine;
class tMachineFile;
class tScrpt;
class tScrptFile;

// A queue window of one port (or of "History"). It lives until the user
// closes it; closing it calls tHistory::PortMonitorClosed with its port.
class IPortMonitor {
public:
    virtual ~IPortMonitor() = default;
    virtual void BringToFront() = 0;
};

class IPollingWindows {
public:
    virtual ~IPollingWindows() = default;

    // "Machine List": every machine id (LoadMachineList), Select disabled
    // when mode is 1; Add, Duplicate, Edit and Delete work on the given
    // machine file. Answers a copy of the chosen machine (GetMachine), or
    // nothing when cancelled.
    virtual std::unique_ptr<tMachine> SelectMachine(int mode, tMachineFile& file) = 0;
    // "Machine Maintenance" for the machine (mode 1 a new machine, 0 an
    // existing one) with the ids in use for its duplicate check. A machine
    // without a model first gets one from the model chooser; none chosen
    // raises EUserAbort. True when it closed with OK.
    virtual bool EditMachine(tMachine& machine, int mode, const QStringList& idsInUse) = 0;

    // "Script List" of the model's scripts (ListScripts), Select disabled
    // when mode is 1; Add, Duplicate, Edit and Delete work on the scripts
    // file, reading scripts with the machine as their actions' machine.
    // Answers a copy of the chosen script (LoadScript), or nothing.
    virtual std::unique_ptr<tScrpt> SelectScript(int mode, const tEcr* model, const tMachine* machine,
                                                 tScrptFile& file) = 0;
    // "Script Maintenance" of the script for the machine. True on OK.
    virtual bool EditScript(tScrpt& script, const tMachine* machine) = 0;

    // "Select Action": one line per action kind, named by its Title, in the
    // given order. Answers the index of the line clicked, or -1.
    virtual int ChooseAction(const QStringList& titles) = 0;
    // The option dialogs of a program type and of a report type, captioned
    // with its name: True when closed with OK, and True at once for a type
    // without an option dialog.
    virtual bool MntPrgOpts(tEcrPrg& prg) = 0;
    virtual bool MntRptOpts(tEcrRpt& rpt) = 0;

    // Opens and shows the queue window of a port; index is the port's place
    // in the queue's port list (the window places itself by index mod 3).
    // Nothing when no window can be shown.
    virtual IPortMonitor* OpenPortMonitor(const QString& port, int index) = 0;
};

// The installed windows; never null. The setter installs an implementation
// (not owned; nullptr restores the one that cancels) and answers the one it replaces.
IPollingWindows& PollingWindows();
IPollingWindows* SetPollingWindows(IPollingWindows* windows);
// Whether real windows are installed (menus offer their commands only then).
bool HasPollingWindows();
