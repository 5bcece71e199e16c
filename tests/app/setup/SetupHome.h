#pragma once
// A home for the set-up screens' tests: the shell's home (machines A on
// COM1 and B on COM2, both FS 1650, scripts "One", "Two" and "Empty"), a
// recording Ui, and windows that run the real editor behaviours headless:
// each editor call builds the behaviour and hands it to the next queued
// step, which fills its values and presses a button (answering True for
// the editor's OK). With no step queued an editor is cancelled.

#include "MachineMaint.h"
#include "RecordingUi.h"
#include "ScheduleMaint.h"
#include "ScrptMaintU.h"
#include "../ShellHome.h"

#include <deque>
#include <functional>

class HeadlessSetupWindows : public IPollingWindows, public IScheduleWindows {
public:
    HeadlessSetupWindows() : m_polling(SetPollingWindows(this)), m_schedules(SetScheduleWindows(this)) {}
    ~HeadlessSetupWindows() override
    {
        SetPollingWindows(m_polling);
        SetScheduleWindows(m_schedules);
    }

    std::deque<std::function<bool(MachineEditor&)>> MachineSteps;
    std::deque<std::function<bool(ScriptEditor&)>> ScriptSteps;
    std::deque<std::function<bool(ScheduleEditor&)>> ScheduleSteps;
    std::deque<std::function<bool(SchedEventEditor&)>> EventSteps;
    std::deque<QString> Actions;       // the title to click in "Select Action"; "" cancels
    std::deque<QString> Machines;      // the machine list's choice; "" cancels
    std::deque<QString> Scripts;       // the script list's choice; "" cancels
    QStringList Asked;                 // what was opened

    std::unique_ptr<tMachine> SelectMachine(int mode, tMachineFile&) override
    {
        Asked << QStringLiteral("machine list %1").arg(mode);
        const QString id = next(Machines);
        return id.isEmpty() ? nullptr : GetMachine(id);
    }
    bool EditMachine(tMachine& m, int mode, const QStringList& ids) override
    {
        MachineEditor editor(m, mode, ids);
        return run(MachineSteps, editor, [&] { editor.Cancel(); });
    }
    std::unique_ptr<tScrpt> SelectScript(int mode, const tEcr*, const tMachine* machine, tScrptFile&) override
    {
        Asked << QStringLiteral("script list %1").arg(mode);
        const QString id = next(Scripts);
        return id.isEmpty() ? nullptr : LoadScript(id, machine);
    }
    bool EditScript(tScrpt& s, const tMachine* machine) override
    {
        ScriptEditor editor(s, machine);
        return run(ScriptSteps, editor, [] {});
    }
    int ChooseAction(const QStringList& titles) override
    {
        Asked << QStringLiteral("actions ") + titles.join(QLatin1Char('|'));
        return int(titles.indexOf(next(Actions)));
    }
    bool MntPrgOpts(tEcrPrg&) override { return true; }
    bool MntRptOpts(tEcrRpt&) override { return true; }
    IPortMonitor* OpenPortMonitor(const QString&, int) override { return nullptr; }

    std::unique_ptr<tSchedule> SelectSchedule(int, tSchedFile&) override { return nullptr; }
    bool EditSchedule(tSchedule& s, const QStringList& ids) override
    {
        ScheduleEditor editor(s, ids);
        return run(ScheduleSteps, editor, [] {});
    }
    bool EditSchEvent(tSchEvent& e) override
    {
        SchedEventEditor editor(e);
        return run(EventSteps, editor, [] {});
    }

private:
    template <class E, class C> static bool run(std::deque<std::function<bool(E&)>>& steps, E& editor, C cancel)
    {
        if (steps.empty()) {
            cancel();
            return false;
        }
        auto step = std::move(steps.front());
        steps.pop_front();
        const bool ok = step(editor);
        if (!ok)
            cancel();
        return ok;
    }
    static QString next(std::deque<QString>& q)
    {
        if (q.empty())
            return {};
        QString s = q.front();
        q.pop_front();
        return s;
    }
    IPollingWindows* m_polling;
    IScheduleWindows* m_schedules;
};

class SetupHome : public ShellHome {
protected:
    // The stored ids of an object table, in key order.
    QStringList StoredIds(const QString& table, const QString& key)
    {
        return Column(Data(), QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY \"%1\"").arg(key, table));
    }
    RecordingUi ui;
};
