#pragma once
// Scripted stand-ins for the machine, script and action windows, the option
// dialogs and the queue windows: each answers from a queue and records what
// it was asked. Installed for the life of the object.

#include "ActnUnit.h"
#include "PollingWindows.h"
#include "ScrptUnit.h"

#include <deque>

class ScriptedPollingWindows : public IPollingWindows {
public:
    ScriptedPollingWindows() : m_previous(SetPollingWindows(this)) {}
    ~ScriptedPollingWindows() override { SetPollingWindows(m_previous); }

    std::deque<QString> Machines;     // machine id to choose in the machine list; empty cancels
    std::deque<QString> Scripts;      // script id to choose in the script list; empty cancels
    std::deque<QString> ActionTitles; // line to click in "Select Action"; empty cancels
    std::deque<bool> OptionAnswers;   // answers of the option dialogs (OK when none queued)
    QStringList Asked;                // what was opened, in order
    struct Monitor : IPortMonitor {
        int raised = 0;
        void BringToFront() override { ++raised; }
    };
    std::vector<std::unique_ptr<Monitor>> Monitors;

    std::unique_ptr<tMachine> SelectMachine(int mode, tMachineFile&) override
    {
        Asked << QStringLiteral("machine list %1").arg(mode);
        const QString id = next(Machines);
        return id.isEmpty() ? nullptr : GetMachine(id);
    }
    bool EditMachine(tMachine& m, int mode, const QStringList&) override
    {
        Asked << QStringLiteral("machine editor %1 %2").arg(m.MachineId).arg(mode);
        return true;
    }
    std::unique_ptr<tScrpt> SelectScript(int mode, const tEcr*, const tMachine* machine, tScrptFile&) override
    {
        Asked << QStringLiteral("script list %1").arg(mode);
        const QString id = next(Scripts);
        return id.isEmpty() ? nullptr : LoadScript(id, machine);
    }
    bool EditScript(tScrpt& s, const tMachine*) override
    {
        Asked << QStringLiteral("script editor ") + s.ScrptID;
        return true;
    }
    int ChooseAction(const QStringList& titles) override
    {
        Asked << QStringLiteral("actions ") + titles.join(QLatin1Char('|'));
        return int(titles.indexOf(next(ActionTitles)));
    }
    bool MntPrgOpts(tEcrPrg& p) override
    {
        Asked << QStringLiteral("program options ") + p.PrgName();
        return answer();
    }
    bool MntRptOpts(tEcrRpt& r) override
    {
        Asked << QStringLiteral("report options ") + r.RptName();
        return answer();
    }
    IPortMonitor* OpenPortMonitor(const QString& port, int index) override
    {
        Asked << QStringLiteral("monitor %1 %2").arg(port).arg(index);
        Monitors.push_back(std::make_unique<Monitor>());
        return Monitors.back().get();
    }

private:
    static QString next(std::deque<QString>& q)
    {
        if (q.empty())
            return {};
        QString s = q.front();
        q.pop_front();
        return s;
    }
    bool answer()
    {
        if (OptionAnswers.empty())
            return true;
        const bool a = OptionAnswers.front();
        OptionAnswers.pop_front();
        return a;
    }
    IPollingWindows* m_previous;
};
