#pragma once
// A register driver on a real pseudo-terminal line whose far end plays
// whatever the input says: every time the driver has written to the line,
// the next piece of the input goes back to it; when the line is quiet, the
// driver's clock moves to its next timer. The driver logs on and then polls
// a report or receives a program that the input chooses, the way a session
// runs it (or sends one, where the target sets up the rows to send). A
// driver that hangs, reads past what it received or crashes on
// such a line is at fault; failing the action is its right answer.

#include "ActnUnit.h"
#include "EcrModelUnit.h"
#include "FuzzTarget.h"
#include "MachineUnit.h"
#include "TecDriverLine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <memory>

namespace Fuzz {

// The far end of the line: answers each write of the driver with the next
// piece of the input.
class ScriptedPeer : public QObject {
public:
    explicit ScriptedPeer(SimChannel& wire) : m_wire(wire)
    {
        QObject::connect(&wire, &SimChannel::received, this, [this](const QByteArray&) { answer(); });
    }
    Input* Script = nullptr;
    // Sends a piece unprompted (a register speaking first, or late).
    void answer()
    {
        if (Script && !Script->AtEnd())
            m_wire.Send(Script->Piece().toByteArray());
    }

private:
    SimChannel& m_wire;
};

// How a target sets up its model before the line opens: the rows a send
// takes, so every input starts from the same tables. A target that gives
// none polls and receives only.
using PrepareModel = void (*)(tEcr&);

template <class Driver>
void RunDriverOnce(const uint8_t* data, size_t size, const char* modelClass, PrepareModel prepare)
{
    Input in(data, size);
    const uint8_t choice = in.Byte();
    auto machine = std::make_unique<tMachine>();
    machine->MachineId = QStringLiteral("FUZZ");
    machine->MachineNumber = 1;
    machine->BaudRate = 9600;
    machine->CommPort = QStringLiteral("Direct to COM1");
    machine->SetEcr(CreateEcr(QString::fromLatin1(modelClass), nullptr));
    tEcr& model = *machine->GetEcr();
    if (prepare)
        prepare(model);

    DriverLine<Driver, ScriptedPeer> line;
    line.reg.Script = &in;
    line.Attach(*machine, ScratchPath(QStringLiteral("work")));
    // Runs until the driver posts its next session message. Whenever the
    // line is quiet, the input says whether the register speaks (its next
    // piece) or time passes (the driver's next timer fires).
    const auto run = [&]() -> std::optional<tMpMessage> {
        const qsizetype before = line.owner.Messages.size();
        for (int step = 0; step < 400; ++step) {
            if (!line.Settle(2000))
                return std::nullopt;
            if (line.owner.Messages.size() > before)
                return line.owner.Messages[before];
            if (!in.AtEnd() && (in.Byte() & 1) == 0)
                line.reg.answer();
            else if (!line.clock.AdvanceToNext())
                return std::nullopt;
        }
        return std::nullopt;
    };
    // RUV_FUZZ_TRACE=1 prints the driver's progress lines, to see what an
    // input made of the conversation.
    struct Trace {
        DriverLine<Driver, ScriptedPeer>& l;
        ~Trace()
        {
            if (qEnvironmentVariableIsSet("RUV_FUZZ_TRACE"))
                for (const QString& s : l.Lines())
                    std::fprintf(stderr, "%s\n", qPrintable(s));
        }
    } trace{line};
    line.driver.Start();
    if (run() != MpmSuccessfull)
        return;
    std::unique_ptr<tActn> action;
    if ((choice & 1) && model.RptCount() > 0) {
        action = tActn::New(tActnRpt::StaticClass(), machine.get(), model);
        auto& r = static_cast<tActnRpt&>(*action);
        r.SetReport(*model.Rpt(1 + (choice >> 1) % model.RptCount()));
        r.Report->SetOpt(2, (choice >> 6) & 1); // read or reset
    } else if (model.PrgCount() > 0) {
        const bool send = prepare && (choice & 0x80);
        action = tActn::New(send ? tActnPrgSnd::StaticClass() : tActnPrgRec::StaticClass(), machine.get(), model);
        static_cast<TProgramAction&>(*action).SetProgram(*model.Prg(1 + (choice >> 1) % model.PrgCount()));
    } else {
        return;
    }
    line.driver.PerformAction(*action);
    (void)run();
}

template <class Driver>
int RunDriver(const uint8_t* data, size_t size, const char* modelClass, PrepareModel prepare = nullptr)
{
    Init();
    RunDriverOnce<Driver>(data, size, modelClass, prepare);
    // The closed serial port and spent timers are deleted later, the way an
    // event loop would; nothing here returns to one, so they would pile up
    // for the whole campaign.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

} // namespace Fuzz
