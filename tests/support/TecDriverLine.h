#pragma once
// A driver on a real serial line: a pseudo-terminal whose far end is the
// simulated register, a manual clock, recorded progress lines and session
// messages. TecDriverLine is the TEC driver with the TEC register,
// Ma1535DriverLine the MA 1535 driver with the MA 1535 register.
//
// Bytes travel through the terminal for real while the clock stands still.
// Run() lets them travel until nothing is on its way (every byte one side
// wrote has been read and handled by the other), then moves the clock to the
// next timer, and again, until the driver posts the outcome of its action.
// So a time-out fires only when the line is truly quiet, whatever the load of
// the machine.

#include "CommTec.h"
#include "CommTecMa1535.h"
#include "GlobalTypes.h"
#include "Ma1535RegisterSim.h"
#include "SerialLine.h"
#include "SimChannel.h"
#include "TecRegisterSim.h"
#include "TickClock.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <optional>

// The session owner: records every session message posted to it.
class SessionMessages : public QObject {
public:
    QList<tMpMessage> Messages;
    QList<int> Slots;

protected:
    void customEvent(QEvent* e) override
    {
        if (e->type() != PollSessionEventType())
            return;
        auto* m = static_cast<TPollSessionEvent*>(e);
        Messages << m->Message();
        Slots << m->Slot();
    }
};

template <class Driver, class Register>
class DriverLine {
public:
    ManualTickClock clock;
    PtyChannel wire;
    Register reg{wire};
    SerialLine line;
    CommProgressLines progress;
    SessionMessages owner;
    Driver driver;

    // Opens the line and creates the driver for the machine (not owned).
    void Attach(tMachine& machine, const QString& workFolder, int slot = 1)
    {
        line.Open(wire.DevicePath());
        line.SetLogging(true);
        driver.WorkFolder = workFolder;
        driver.Create(machine, line, clock, slot, &owner, progress);
    }

    // Nothing on its way: every byte one side wrote has been read by the
    // other and handled. A line the register dropped is quiet once the
    // driver's side has seen it go.
    bool Quiet() const
    {
        if (!wire.IsOpen())
            return !line.IsOpen();
        if (!line.IsOpen())
            return true;
        return wire.Unwritten() == 0 && line.BytesToWrite() == 0 && wire.BytesIn() == line.BytesWritten() &&
               line.BytesReceived() == wire.BytesOut();
    }

    // Lets the event loop run until the line is quiet and posted events are
    // handled. False when it does not get quiet (a broken test).
    bool Settle(int limitMs = 10000) { return SettleUntilQuiet([this] { return Quiet(); }, limitMs); }

    // Runs until the driver posts its next session message and returns it;
    // nothing when no timer is left to wait for or the limit of timers is
    // reached (a driver that hangs).
    std::optional<tMpMessage> Run(int maxTimers = 5000)
    {
        const qsizetype before = owner.Messages.size();
        for (int i = 0; i <= maxTimers; ++i) {
            if (!Settle())
                return std::nullopt;
            if (owner.Messages.size() > before)
                return owner.Messages[before];
            if (!clock.AdvanceToNext())
                return std::nullopt;
        }
        return std::nullopt;
    }

    // The progress lines without their time stamps.
    QStringList Lines() const { return progress.Texts(); }
};

using TecDriverLine = DriverLine<TdmCommTec, TecRegisterSim>;
using Ma1535DriverLine = DriverLine<TdmCommTecMa1535, Ma1535RegisterSim>;
