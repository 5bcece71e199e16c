#pragma once
// The 1350 over a real line: the TEC driver on a pseudo-terminal whose far
// end is the simulated TEC register with the 1350's blocks.

#include "ActnUnit.h"
#include "PrgTableRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecTestTypes.h"
#include "TecText.h"
#include "models/tec1350/EcrPrgTec1350Types.h"
#include "ModelLibraries.h"
#include "PrgFraming.h"

class Tec1350LineHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries();
        RegisterTecTestTypes();
        machine = TecTestMachine(QStringLiteral("tEcrTec1350"));
        link = std::make_unique<TecDriverLine>();
        link->Attach(*machine, Home());
        link->reg.AnswerCommands(true);
        link->reg.SetCheckIncoming(false); // the program sends check byte 00 to the 1350
    }
    void TearDown() override
    {
        link.reset();
        machine.reset();
        StorageHome::TearDown();
    }
    TecRegisterSim& Reg() { return link->reg; }
    tEcrPrg& Prg(const char* cls) { return *tEcr::FindPrgByClass(machine->GetEcr(), QLatin1String(cls)); }
    std::optional<tMpMessage> Perform(TClassRef kind, tEcrPrg& prg)
    {
        std::unique_ptr<tActn> a = tActn::New(kind, machine.get(), *machine->GetEcr());
        static_cast<TProgramAction&>(*a).SetProgram(prg);
        link->driver.PerformAction(*a);
        return link->Run();
    }
    // The records of the data blocks the register took for a code: each
    // block's payload after its header (30 bytes and the code in the first,
    // 22 and the code later).
    QList<QByteArray> DataRecords(const QByteArray& code)
    {
        QList<QByteArray> out;
        const QList<QByteArray> blocks = Reg().DataReceived(code);
        for (int i = 0; i < blocks.size(); ++i)
            out << blocks[i].mid((i == 0 ? 30 : 22) + code.size());
        return out;
    }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<TecDriverLine> link;
};

