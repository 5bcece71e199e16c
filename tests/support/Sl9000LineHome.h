#pragma once
// An SL 9000 of ROM 2.8 on a pseudo-terminal: the machine double, the real
// driver and the simulated scale at the far end (Sl9000Sim), the scale's
// clock answering 9 March 2024, 14:05:00. Run() performs an action on a
// program or report through the driver.

#include "Sl9000Home.h"

#include "ActnUnit.h"
#include "Sl9000Sim.h"
#include "TecDriverLine.h"
#include "TecTestTypes.h"

using ScaleLine = DriverLine<TdmCommTecSL9000, Sl9000Sim>;

class Sl9000LineHome : public Sl9000Home {
protected:
    void SetUp() override
    {
        Sl9000Home::SetUp();
        RegisterTecTestTypes(); // the actions
        machine = TecTestMachine(QStringLiteral("tEcrTecSL9000V28"));
        link = std::make_unique<ScaleLine>();
        link->Attach(*machine, Home());
        link->reg.SetJob("840", {"240309140500"});
    }
    void TearDown() override
    {
        link.reset();
        machine.reset();
        Sl9000Home::TearDown();
    }
    tEcr& Scale() { return *machine->GetEcr(); }
    template <class T = tEcrPrg> T& Program(const char* cls)
    {
        return *dynamic_cast<T*>(tEcr::FindPrgByClass(&Scale(), QLatin1String(cls)));
    }
    std::optional<tMpMessage> Run(TClassRef kind, tEcrPrg* program, tEcrRpt* report = nullptr)
    {
        std::unique_ptr<tActn> a = tActn::New(kind, machine.get(), Scale());
        if (report)
            static_cast<tActnRpt&>(*a).SetReport(*report);
        else
            static_cast<TProgramAction&>(*a).SetProgram(*program);
        link->driver.PerformAction(*a);
        return link->Run();
    }

    std::unique_ptr<tMachine> machine;
    std::unique_ptr<ScaleLine> link;
};
