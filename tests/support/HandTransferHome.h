#pragma once
// An FS 1650 on "Direct to COM1" with the simulated TEC register at the far
// end of the pseudo-terminal and the main window open: the user starts
// program transfers by hand from the Communicate menu and the queue runs
// them to their end through the real session path.

#include "MainMenu.h"
#include "ScriptedEcrWindows.h"
#include "ScriptedPollingWindows.h"
#include "SessionLineHome.h"
#include "TecRegisterSim.h"
#include "TecTestTypes.h"
#include "TecText.h"

class HandTransferHome : public SessionLineHome<TecRegisterSim> {
protected:
    void SetUp() override
    {
        SessionLineHome::SetUp();
        OpenProgDatabase();
        reg.AnswerCommands(true);
        reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
        machine = NewMachine("FS1650", "Direct to COM1");
        machine->SwitchType = "None";
        machine->SwitchNumber = 0;
        Store(*machine);
        main = std::make_unique<TfrmMainMenu>(clock);
        main->Logic().Announce = [](const QString&) {};
    }
    void TearDown() override
    {
        main.reset();
        machine.reset();
        SessionLineHome::TearDown();
    }
    // Runs the queue until it is idle and lets the main window show what it has to.
    void RunToEnd()
    {
        ASSERT_TRUE(RunAll());
        QCoreApplication::processEvents();
    }
    // The user sends (or receives) one program of the machine from the
    // Communicate menu; the queue runs to its end.
    void ByHand(bool send, const QString& program)
    {
        windows.Machines = {"FS1650"};
        pickers.Answers = {program};
        if (send)
            CreateHistory().SendAProg();
        else
            CreateHistory().SaveAProg();
        RunToEnd();
    }
    QString LogEntry() { return Column(Data(), "SELECT \"LogEntry\" FROM \"CommLog\" ORDER BY \"ID\"").join('\n'); }

    std::unique_ptr<tMachine> machine;
    std::unique_ptr<TfrmMainMenu> main;
    ScriptedPollingWindows windows;
    ScriptedEcrPickers pickers;
};
