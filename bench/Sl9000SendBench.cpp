// Line efficiency of a PLU send to the SL 9000 scale.
//
// The simulated scale sits on a pseudo-terminal and paces what it sends to
// the machine's line speed (9600 baud; a byte at 7 data bits, even parity,
// one start and one stop bit is 10 bit times: 960 bytes a second). After the
// logon the real driver sends the PLU program of a ROM 2.8 scale holding
// 1,000 PLUs on the real clock: the send file written from the table, the
// command "721" and the scale's "C", then for every PLU a select and its
// frame of 206 bytes, each acknowledged, then the "890" command and the
// status "F" that the protocol asks for before a send counts as done.
//
// The simulator paces only the scale's side; the program's bytes reach it
// at once. Their line time is added to the measured time, so "seconds" is
// what the send takes on the line both ways. "pure" is the transmission time
// of every byte of the send, both directions, back to back (the selects,
// polls and the status exchange included); "ratio" = seconds / pure, meant
// to stay at most 1.05.

#include "CommSl9000.h"
#include "DriverOutcome.h"
#include "SimChannel.h"
#include "Sl9000Sim.h"
#include "StorageHome.h"
#include "TecTestTypes.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPlus = 1000;

void fillPlus(tEcrPrg& plu)
{
    TableCursor& t = plu.OpenPrgTable();
    t.EmptyTable();
    for (int n = 1; n <= kPlus; ++n) {
        t.Append();
        t.FieldByName("PLU_Number").SetAsInteger(n);
        t.FieldByName("UPC_Number").SetAsInteger(200000 + n);
        t.FieldByName("Dept_Number").SetAsInteger(1 + n % 12);
        t.FieldByName("Name1").SetAsString(QStringLiteral("PLU %1 FRESH BREAD").arg(n));
        t.FieldByName("Name2").SetAsString(QStringLiteral("BAKED DAILY"));
        t.FieldByName("Flag").SetAsInteger(10);
        t.FieldByName("Unit_Price").SetAsFloat(0.99 + n % 500);
        t.FieldByName("Tare_Weight").SetAsFloat(0.015);
        t.FieldByName("Bold1").SetAsBoolean(n % 2 == 0);
        t.Post();
    }
    t.Close();
}

void BM_PluSendAt9600Baud(benchmark::State& state)
{
    QTemporaryDir home;
    CloseAllDatabases();
    qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
    RegisterTecTestTypes(); // the models and the actions

    for (auto _ : state) {
        std::unique_ptr<tMachine> machine = TecTestMachine("tEcrTecSL9000V28");
        PtyChannel wire;
        Sl9000Sim scale(wire);
        SerialLine line;
        CommProgressLines progress;
        BenchSessionOwner owner;
        TdmCommTecSL9000 driver;
        line.Open(wire.DevicePath());
        driver.WorkFolder = home.path();
        driver.Create(*machine, line, SystemTickClock(), 1, &owner, progress);
        scale.SetJob("840", {"240309140500"});
        wire.SetThrottle(machine->BaudRate, SystemTickClock());

        driver.Start();
        if (!runUntilOutcome(owner, 0)) {
            state.SkipWithError("logon failed");
            break;
        }
        tEcrPrg* plu = tEcr::FindPrgByClass(machine->GetEcr(), QStringLiteral("tEcrPrgTecSL9000PLUV28"));
        fillPlus(*plu);
        std::unique_ptr<tActn> action = tActn::New(tActnPrgSnd::StaticClass(), machine.get(), *machine->GetEcr());
        static_cast<TProgramAction&>(*action).SetProgram(*plu);

        const qint64 scaleBefore = wire.BytesOut(), programBefore = line.BytesWritten();
        QElapsedTimer t;
        t.start();
        driver.PerformAction(*action);
        if (!runUntilOutcome(owner, 1)) {
            state.SkipWithError("send failed");
            break;
        }
        const double measured = double(t.nsecsElapsed()) / 1e9;
        const double scaleBytes = double(wire.BytesOut() - scaleBefore);
        const double programBytes = double(line.BytesWritten() - programBefore);
        const double perSecond = machine->BaudRate / 10.0;
        const double seconds = measured + programBytes / perSecond;
        const double pure = (scaleBytes + programBytes) / perSecond;
        state.SetIterationTime(seconds);
        state.counters["scale_bytes"] = scaleBytes;
        state.counters["program_bytes"] = programBytes;
        state.counters["frames"] = double(scale.DataFrames().size());
        state.counters["pure_s"] = pure;
        state.counters["ratio"] = seconds / pure;
    }
    CloseAllDatabases();
    qunsetenv("RUVELLO_HOME");
}

} // namespace

BENCHMARK(BM_PluSendAt9600Baud)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
