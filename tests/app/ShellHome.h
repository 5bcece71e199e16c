#pragma once
// A home for the shell's tests: the schedule home (machines A on COM1 and
// B on COM2, scripts "One", "Two" and "Empty") with every class of the
// program registered, and the dispatcher's screens and the calendar window
// detached after each test.

#include "AppMenus.h"
#include "AppStartup.h"
#include "HistoryUnit.h"
#include "ScheduleHome.h"
#include "SetupScreens.h"

class ShellHome : public ScheduleHome {
protected:
    void SetUp() override
    {
        ScheduleHome::SetUp();
        RegisterAppLibrary();
        RemoveSetupScreens(); // each test installs the windows it scripts
    }
    void TearDown() override
    {
        for (int c = 0; c < EffectorCommandCount; ++c)
            if (HasEffectorScreen(TEffectorCommand(c)))
                RegisterEffectorScreen(TEffectorCommand(c), {});
        RegisterCalendarWindow({});
        ScheduleHome::TearDown();
    }
    // Queues a report poll event for the machine, as an earlier run left it.
    QString AddPending(const char* machineId, int report = 1)
    {
        tMachine& m = *machines.at(machineId);
        auto a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
        static_cast<tActnRpt*>(a.get())->SetReport(*m.GetEcr()->Rpt(report));
        auto e = tHistoryEvent::Create(false, "User", "Earlier", m.MachineId, m.CommPort, a.get(), nullptr);
        CreateHistory().AddPending(*e);
        return e->HisEvId;
    }
    // "<id> <status> <machine> <script>" of every stored event of the table, in id order.
    QStringList Events(const QString& table)
    {
        if (!Data().TableExists(table))
            return {};
        QStringList rows;
        for (const QString& id : Column(Data(), QStringLiteral("SELECT \"HisEvId\" FROM \"%1\" ORDER BY \"HisEvId\"").arg(table))) {
            std::unique_ptr<tHistoryEvent> e =
                table == QLatin1String("History") ? GetHistoryEvent(id) : CreateHistory().LoadPendingEvent(id);
            rows << (e ? id + " " + tHistory::StatusName(e->Status) + " " + e->MachineId + " " + e->ScriptId
                       : id + " (unreadable)");
        }
        return rows;
    }
};
