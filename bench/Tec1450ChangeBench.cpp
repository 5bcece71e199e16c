// Line efficiency of a PLU change send of the FS 1450: 2,000 changed PLUs,
// one record a transmission, through the TEC driver on a pseudo-terminal to
// the simulated register at 9600 baud, from the action to its outcome (the
// change table built, 2,000 send files written, every transmission selected,
// commanded, sent, acknowledged and closed).
//
// One run does the send twice. First on a manual clock, where time moves only
// from one timer to the next while the line is quiet: the time it moves is
// the pauses the protocol mandates between the steps of a transmission.
// Then on the real clock, the register pacing what it sends to 9600 baud
// (10 bit times a byte: 960 bytes a second). The program's bytes reach the
// register at once, so their line time is added to the measured time, as in
// TecDriverBench. "line_s" is what the send must take on the line: every
// byte both ways back to back plus the mandated pauses; "ratio" = seconds /
// line_s, meant to stay at most 1.05.

#include "CommTec.h"
#include "DriverOutcome.h"
#include "GlobalValues.h"
#include "SimChannel.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecRegisterSim.h"
#include "TecTestTypes.h"
#include "models/tec1450/EcrPrgTec1450Types.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kBaud = 9600;
// 2,000 PLUs; RUVELLO_BENCH_PLUS gives another number for a quick look.
const int kPlus = qEnvironmentVariableIntValue("RUVELLO_BENCH_PLUS") > 0
                      ? qEnvironmentVariableIntValue("RUVELLO_BENCH_PLUS")
                      : 2000;


void fillPlus(tEcrPrg& plu)
{
    TableCursor& t = plu.OpenPrgTable();
    Transaction tr(t.GetDatabase());
    t.EmptyTable();
    for (int i = 1; i <= kPlus; ++i) {
        t.Append();
        t.FieldByName("PLU Code").SetAsFloat(double(i) * 1000 + 7);
        t.FieldByName("PLU Name").SetAsString(QStringLiteral("ITEM %1").arg(i));
        t.FieldByName("Link-Dept").SetAsInteger(i % 99 + 1);
        t.FieldByName("Preset Price").SetAsFloat(double(i % 1000) + 0.99);
        t.FieldByName("DtModified").SetAsDateTime(Now());
        t.Post();
    }
    tr.Commit();
    t.Close();
}

std::unique_ptr<tActn> sendAction(tMachine& m, tEcrPrg& p)
{
    std::unique_ptr<tActn> a = tActn::New(tActnPrgSnd::StaticClass(), &m, *m.GetEcr());
    static_cast<TProgramAction&>(*a).SetProgram(p);
    return a;
}

void BM_PluChangeSendAt9600Baud(benchmark::State& state)
{
    QTemporaryDir home;
    CloseAllDatabases();
    qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
    RegisterTecTestTypes();
    const QByteArray logon = QByteArray(10, '\0');

    for (auto _ : state) {
        std::unique_ptr<tMachine> machine = TecTestMachine("tEcrTecFs1450");
        tEcr* ecr = machine->GetEcr();
        tEcrPrg& plu = *tEcr::FindPrgByClass(ecr, QStringLiteral("tEcrPrgTecFs1450PLU"));
        auto& changes = dynamic_cast<Tec1450::PluChangeProgram&>(
            *tEcr::FindPrgByClass(ecr, QStringLiteral("tEcrPrgTecFs1450PLUChange")));
        fillPlus(plu);

        // The mandated pauses: the same send on a manual clock.
        qint64 pausesMs = 0, manualBytes = 0;
        {
            changes.LastSnt = 0;
            TecDriverLine link;
            link.Attach(*machine, home.path());
            link.reg.AnswerCommands(true);
            link.reg.SetProgram("P0", TecProgramReply("P0", {logon}, 1));
            link.driver.Start();
            if (link.Run() != MpmSuccessfull) {
                state.SkipWithError("logon failed");
                break;
            }
            const std::unique_ptr<tActn> a = sendAction(*machine, changes);
            const qint64 from = link.clock.NowMs();
            const qint64 bytesFrom = link.wire.BytesOut() + link.line.BytesWritten();
            link.driver.PerformAction(*a);
            if (link.Run(100 * kPlus) != MpmSuccessfull || link.reg.DataReceived("QN").size() != kPlus) {
                state.SkipWithError("the send on the manual clock failed");
                break;
            }
            pausesMs = link.clock.NowMs() - from;
            manualBytes = link.wire.BytesOut() + link.line.BytesWritten() - bytesFrom;
        }

        // The real send.
        changes.LastSnt = 0;
        PtyChannel wire;
        TecRegisterSim reg(wire);
        SerialLine line;
        CommProgressLines progress;
        BenchSessionOwner owner;
        TdmCommTec driver;
        line.Open(wire.DevicePath());
        driver.WorkFolder = home.path();
        driver.Create(*machine, line, SystemTickClock(), 1, &owner, progress);
        reg.AnswerCommands(true);
        reg.SetProgram("P0", TecProgramReply("P0", {logon}, 1));
        reg.SetBaudRate(kBaud, SystemTickClock());
        driver.Start();
        if (!runUntilOutcome(owner, 0, 4 * 3600 * 1000)) {
            state.SkipWithError("logon failed");
            break;
        }
        const std::unique_ptr<tActn> a = sendAction(*machine, changes);
        const qint64 regBefore = wire.BytesOut(), programBefore = line.BytesWritten();
        QElapsedTimer t;
        t.start();
        driver.PerformAction(*a);
        if (!runUntilOutcome(owner, 1, 4 * 3600 * 1000) || reg.DataReceived("QN").size() != kPlus) {
            state.SkipWithError("the send failed");
            break;
        }
        const double measured = double(t.nsecsElapsed()) / 1e9;
        const double regBytes = double(wire.BytesOut() - regBefore);
        const double programBytes = double(line.BytesWritten() - programBefore);
        const double perSecond = kBaud / 10.0;
        const double seconds = measured + programBytes / perSecond;
        const double lineTime = (regBytes + programBytes) / perSecond + double(pausesMs) / 1000;
        state.SetIterationTime(seconds);
        state.counters["transmissions"] = kPlus;
        state.counters["register_bytes"] = regBytes;
        state.counters["program_bytes"] = programBytes;
        state.counters["same_bytes_as_manual"] = double(manualBytes == qint64(regBytes + programBytes));
        state.counters["pauses_s"] = double(pausesMs) / 1000;
        state.counters["line_s"] = lineTime;
        state.counters["ratio"] = seconds / lineTime;
    }
    CloseAllDatabases();
    qunsetenv("RUVELLO_HOME");
}

} // namespace

BENCHMARK(BM_PluChangeSendAt9600Baud)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
