#pragma once
// The FS 2600 model on a real serial line (a pseudo-terminal) with the
// simulated TEC register answering commands, logged on, and the TEC driver
// performing the program actions of the tests.

#include "Fs2600PrgHome.h"

#include "ActnUnit.h"
#include "TecDriverLine.h"

class Fs2600LineHome : public Fs2600PrgHome {
protected:
    void SetUp() override
    {
        Fs2600PrgHome::SetUp();
        link = std::make_unique<TecDriverLine>();
        link->Attach(*machine, Home());
        link->reg.AnswerCommands(true);
        link->reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
        link->driver.Start();
        ASSERT_EQ(link->Run(), MpmSuccessfull); // logged on
    }
    void TearDown() override
    {
        link.reset();
        Fs2600PrgHome::TearDown();
    }
    // Performs a program action (receive or send) of the program.
    std::optional<tMpMessage> Perform(TClassRef kind, tEcrPrg& p)
    {
        std::unique_ptr<tActn> a = tActn::New(kind, machine.get(), *machine->GetEcr());
        static_cast<TProgramAction&>(*a).SetProgram(p);
        link->driver.PerformAction(*a);
        return link->Run();
    }

    std::unique_ptr<TecDriverLine> link;
};
