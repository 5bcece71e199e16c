/*
 * Installs one static AutoPollExport as the replay export and opens TfrmAllPolls modally on the
 * Reports command.
 */
#include "PolledDataScreens.h"

#include "AllPollsFrmU.h"
#include "Effector.h"
#include "PollExport.h"

void RegisterPolledDataScreens()
{
    static AutoPollExport autoExport;
    SetPollExport(&autoExport);
    RegisterEffectorScreen(TEffectorCommand::DoReports, [](QWidget* parent) {
        TfrmAllPolls fm(parent);
        fm.exec();
    });
}
