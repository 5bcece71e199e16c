#pragma once
// An MA 1535 test home (Base: Ma1535ProgramHome or one derived from it)
// with the MA 1535 driver on a pseudo-terminal and the simulated register at
// the far end, logged on, and programs sent or received through actions.

#include "ActnUnit.h"
#include "TecDriverLine.h"

#include <memory>
#include <optional>

template <class Base> class Ma1535LineOf : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        RegisterActnClasses();
        link = std::make_unique<Ma1535DriverLine>();
        link->Attach(*this->machine, this->Home());
        link->reg.SetClock(link->clock);
        link->driver.Start();
        ASSERT_EQ(link->Run(), MpmSuccessfull);
        link->reg.ClearTrace();
    }
    void TearDown() override
    {
        link.reset();
        Base::TearDown();
    }
    // The action of that kind (tActnPrgSnd, tActnPrgRec) on the program.
    std::optional<tMpMessage> Run(TClassRef kind, tEcrPrg& prg)
    {
        std::unique_ptr<tActn> a = tActn::New(kind, this->machine.get(), *this->machine->GetEcr());
        static_cast<TProgramAction&>(*a).SetProgram(prg);
        link->driver.PerformAction(*a);
        return link->Run();
    }

    std::unique_ptr<Ma1535DriverLine> link;
};
