#include "WindowHelp.h"

#include "HelpKey.h"

namespace WindowHelpUnit {

struct TopicRow {
    const char* Window;
    const char* Topic;
};

// Windows with a Help button open what it opens; the program screens open
// their own topic (PrgScreenHelpTopic); a dialog over a window not listed
// here opens that window's.
constexpr TopicRow kTopics[] = {
    // The menus and the small windows of the program.
    {"TfrmMainMenu", "Contents"},
    {"TButtonMenu", "Contents"},
    {"TAboutBox", "Contents"},
    // Machines, scripts, schedules.
    {"TfmEcrGet", "Setup__Machines"},
    {"TfmGetCommPort", "Setup__Machine_Editor"},
    {"TfmActnSelect", "Communicate__Script"},
    {"TfmEcrPrgOpts", "Setup__Machine_Editor"},
    {"TfmEcrRptOpt", "Communicate__Script"},
    {"TfmEcrRptSlct", "Communicate__Script"},
    {"TfmSchedule", "Communicate__Schedule"},
    {"TfrmOvedueSched", "Communicate__Schedule"},
    // Programs and keyboards: a dialog over a program screen (Fill Blanks,
    // Export) opens the program screens' topic, as the screen's F1 does.
    {"TfmEcrPrgSlct", "Maintain__Programs"},
    {"TFrmEcrPrgMntGrd", "Maintain__Programs"},
    {"TFrmEcrPrgMntCtrl", "Maintain__Programs"},
    {"TdlgExport", "Maintain__Programs"},
    {"TKeyboard", "Maintain__Keyboard"},
    {"TButtonType", "Maintain__Keyboard"},
    {"TClipboardfrm", "Maintain__Keyboard"},
    {"TRangeDialog", "Maintain__Keyboard"},
    {"TPageSetup", "Maintain__Keyboard"},
    // The queue, the polled data, the communication and its log.
    {"TfmHistoryMaint", "Data__History"},
    {"TfmHistoryEventMaint", "Data__History"},
    {"TfrmAllPolls", "Data__Polled_Data"},
    {"TfrmConsolidate", "Data__Polled_Data"},
    {"TfrmStatus", "Data__Polled_Data"},
    {"TfrmCommunicate", "Communicate__Log"},
    {"TfrmViewComLog", "Communicate__Log"},
    // Set-up.
    {"TfrmFiles", "Setup__Preferences"},
    {"TfmCommSetup", "Setup__Preferences"},
    {"TfmModemSetup", "Setup__Preferences"},
    {"TfrmInvtUpdt", "Setup__Inventory"},
    {"TfrmChangeFile", "Setup__Inventory"},
    {"TfrmSelectPoll", "Setup__Inventory"},
};

} // namespace WindowHelpUnit

void RegisterWindowHelpTopics()
{
    for (const WindowHelpUnit::TopicRow& row : WindowHelpUnit::kTopics)
        SetWindowHelpTopic(row.Window, QLatin1String(row.Topic));
}
