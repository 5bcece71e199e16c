#pragma once
// A poll queue, the program's session owner and its communication windows
// over a pseudo-terminal "Direct to COM1", with a simulated register of type
// Sim at the far end: a driver's actions end to end. Bytes travel for real
// while the manual clock stands still; RunAll moves the clock to its next
// timer only when the line is quiet.

#include "ActnUnit.h"
#include "ComCtrlFmU.h"
#include "CommunicateLogic.h"
#include "DmAllPolls.h"
#include "GlobalValues.h"
#include "PollingHome.h"
#include "RecordingUi.h"
#include "SimChannel.h"
#include "WaitFor.h"
#include "WallClock.h"

#include <QPointer>

template <class Sim>
class SessionLineHome : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        RegisterHistoryClasses();
        CreateHistory().SetClock([this] { return clock.Now(); });
        owner = std::make_unique<TfmComCtrl>(queue, clock, [this](const TCommWindowParams& p) {
            auto w = std::make_unique<TCommunicateLogic>(p);
            // The window's line is counted from here: its port is quiet now.
            window = w.get();
            in0 = wire.BytesIn();
            out0 = wire.BytesOut();
            return w;
        });
        SetPollSessionOwner(owner.get());
        OpenSettings("Ports")->WriteString("COM1", wire.DevicePath());
    }
    void TearDown() override
    {
        SetPollSessionOwner(nullptr);
        owner.reset();
        FreeHistory();
        FreeAllPolls();
        PollingHome::TearDown();
    }

    // Every byte written by one side has been read by the other.
    bool Quiet() const
    {
        if (wire.Unwritten() != 0)
            return false;
        if (!window || !window->Line().IsOpen())
            return true;
        const SerialLine& line = window->Line();
        return line.BytesToWrite() == 0 && wire.BytesIn() - in0 == line.BytesWritten() &&
               line.BytesReceived() == wire.BytesOut() - out0;
    }
    // Runs the queue until nothing is pending and every session has ended.
    bool RunAll(int maxTimers = 20000)
    {
        for (int i = 0; i < maxTimers; ++i) {
            if (!SettleUntilQuiet([this] { return Quiet(); }))
                return false;
            if (CreateHistory().GetPendingIds().isEmpty() && owner->SessionCount() == 0 && owner->SlotTop == 0)
                return true;
            if (!clock.Ticks().AdvanceToNext())
                return false;
        }
        return false;
    }

    // Machine "M1" of the model on the port, without a data switch, stored.
    std::unique_ptr<tMachine> StoredMachine(const char* model, const char* port = "Direct to COM1")
    {
        std::unique_ptr<tMachine> m = NewMachine("M1", QLatin1String(port), model);
        m->SwitchType = "None";
        m->SwitchNumber = 0;
        Store(*m);
        return m;
    }
    // A receive of the model's program of that class.
    static std::unique_ptr<tActn> ReceiveAction(tMachine& m, const char* cls)
    {
        std::unique_ptr<tActn> a = tActn::New(tActnPrgRec::StaticClass(), &m, *m.GetEcr());
        static_cast<TProgramAction&>(*a).SetProgram(*tEcr::FindPrgByClass(m.GetEcr(), QLatin1String(cls)));
        return a;
    }

    // Queues the action for the stored machine m, runs the queue until it is
    // idle, and answers the status of the one event in the history ("not
    // idle", "<n> events" when that is not what came). The results the event
    // reported are in Results.
    QString RunQueued(const tMachine& m, tActn& a)
    {
        std::unique_ptr<tHistoryEvent> e = tHistoryEvent::Create(
            false, "User", "Nightly", m.MachineId, m.CommPort, &a,
            [this](int result) { Results << QString::number(result); });
        CreateHistory().AddPending(*e);
        CreateHistory().StartNext(m.CommPort);
        if (!RunAll())
            return QStringLiteral("not idle");
        const QStringList ids = Column(Data(), "SELECT \"HisEvId\" FROM \"History\"");
        if (ids.size() != 1)
            return QStringLiteral("%1 events").arg(ids.size());
        std::unique_ptr<tHistoryEvent> done = GetHistoryEvent(ids[0]);
        return done ? tHistory::StatusName(done->Status) : QStringLiteral("unreadable");
    }

    QStringList Results;
    RecordingUi ui;
    ManualWallClock clock{EncodeDate(2024, 3, 5) + EncodeTime(22, 0, 0, 0)};
    THistorySessionQueue queue;
    std::unique_ptr<TfmComCtrl> owner;
    PtyChannel wire;
    Sim reg{wire};
    QPointer<TCommunicateLogic> window;
    qint64 in0 = 0, out0 = 0;
};
