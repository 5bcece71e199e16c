#pragma once
// A storage home for schedules: machines "A" (COM1) and "B" (COM2), scripts
// "One" (one report poll), "Two" (two report polls) and "Empty" (no
// action), helpers that build and store schedules, and the schedules file
// and poll queue closed again after each test. Failed polls fail at once
// (no retries).

#include "FakeSessionOwner.h"
#include "PollingHome.h"
#include "RecordingUi.h"
#include "ScheduleUnit.h"

#include <vector>

class ScheduleHome : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        RegisterHistoryClasses();
        RegisterScheduleClasses();
        OpenSettings(QStringLiteral("History"))->WriteInteger(QStringLiteral("InitRetry"), 0);
        OpenSettings(QStringLiteral("History"))->WriteInteger(QStringLiteral("DefRetry"), 0);
        for (auto [id, port] : {std::pair{"A", "COM1"}, {"B", "COM2"}}) {
            std::unique_ptr<tMachine> m = NewMachine(id, port);
            Store(*m);
            machines[id] = std::move(m);
        }
        StoreScript("One", 1);
        StoreScript("Two", 2);
        StoreScript("Empty", 0);
    }
    void TearDown() override
    {
        FreeHistory();
        CloseSchedFile();
        PollingHome::TearDown();
    }

    // A script of `polls` report polls for the model of machine A.
    void StoreScript(const QString& id, int polls)
    {
        tMachine& m = *machines.at("A");
        std::unique_ptr<tScrpt> s = tScrpt::Create(nullptr, m.GetEcr());
        s->ScrptID = id;
        for (int i = 1; i <= polls; ++i) {
            std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
            static_cast<tActnRpt*>(a.get())->SetReport(*m.GetEcr()->Rpt(i));
            s->AddAction(std::move(a));
        }
        InsertObject(OpenScriptFile(), *s);
    }

    struct Ev {
        const char* machine;
        const char* script;
        int hour, minute;
    };
    // A schedule of those events, in that order.
    static std::unique_ptr<tSchedule> NewSchedule(const QString& id, const std::vector<Ev>& events)
    {
        auto s = std::make_unique<tSchedule>();
        s->ScheduleId = id;
        for (const Ev& e : events) {
            auto ev = std::make_unique<tSchEvent>();
            ev->SetMachineId(QString::fromLatin1(e.machine));
            ev->SetScriptId(QString::fromLatin1(e.script));
            ev->SetTimeOfDay(EncodeTime(e.hour, e.minute, 0, 0));
            s->AddEvent(std::move(ev));
        }
        return s;
    }
    static void StoreSchedule(const tSchedule& s) { InsertObject(OpenSchedFile(), s); }

    std::map<QString, std::unique_ptr<tMachine>> machines;
};

// The start (or end) date of the last automatic set line "Alpha=<start>,<end>,...".
inline QDateTime AutoSetLineDate(const QStringList& lines, bool start)
{
    const QStringList parts = lines.value(lines.size() - 1).section(QLatin1Char('='), 1).split(QLatin1Char(','));
    return QDate::fromString(parts.value(start ? 0 : 1), QStringLiteral("M/d/yyyy")).startOfDay();
}

// The day of March 2003 at the time.
inline TDateTime At(int day, int hour, int minute, int second = 0, int msec = 0)
{
    return EncodeDate(2003, 3, day) + EncodeTime(hour, minute, second, msec);
}
