#pragma once
// A home for the shell's tests: a storage home with every class registered,
// two stored machines (A on COM1, B on COM2, both FS 1650), the queue freed
// and the dispatcher's screens detached after each test.

#include "AppStartup.h"
#include "HistoryUnit.h"
#include "PollingHome.h"

class ShellHome : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        RegisterAppLibrary();
        for (auto [id, port] : {std::pair{"A", "COM1"}, {"B", "COM2"}}) {
            machines[id] = NewMachine(id, port);
            Store(*machines[id]);
        }
    }
    void TearDown() override
    {
        for (int c = 0; c < EffectorCommandCount; ++c)
            if (HasEffectorScreen(TEffectorCommand(c)))
                RegisterEffectorScreen(TEffectorCommand(c), {});
        FreeHistory();
        PollingHome::TearDown();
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

    std::map<QString, std::unique_ptr<tMachine>> machines;
};
