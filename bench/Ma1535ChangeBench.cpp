// Line efficiency of a PLU change send of the MA 1535: 1,000 changed PLUs,
// one 47-byte record a block, through the MA 1535 driver on a
// pseudo-terminal to the simulated register at 9600 baud, 8 data bits and
// odd parity (11 bit times a byte), from the action to its outcome (the
// change table built, the send file written, the request, every block after
// its mandated pause of 20 ticks, its acknowledgement, the end block).
//
// The send runs twice. First on a manual clock, where time moves only from
// one timer to the next while the line is quiet: the time it moves is the
// pauses the protocol mandates. Then on the real clock, the register pacing
// what it sends to the line's speed. The program's bytes reach the register
// at once, so their line time is added to the measured time. Counters:
// "line_s" is what the send must take on the line (every byte both ways back
// to back plus the mandated pauses), "ratio" = seconds / line_s, meant to
// stay at most 1.05. RUVELLO_BENCH_PLUS gives another number of PLUs;
// RUVELLO_BENCH_MANUAL_ONLY=1 gives the manual clock's figures alone.

#include "ActnUnit.h"
#include "CommTecMa1535.h"
#include "DriverOutcome.h"
#include "GlobalValues.h"
#include "MachineUnit.h"
#include "ModelLibraries.h"
#include "TecDriverLine.h"
#include "TecLineSend.h"
#include "models/ma1535/EcrPrgTecMA1535Plu.h"

#include <QTemporaryDir>

namespace {

const int kPlus = qEnvironmentVariableIntValue("RUVELLO_BENCH_PLUS") > 0
                      ? qEnvironmentVariableIntValue("RUVELLO_BENCH_PLUS")
                      : 1000;
constexpr int kBaud = 9600;
constexpr double kBitsPerByte = 11;
constexpr char kCode = '\x04';

void BM_Ma1535PluChangeSendAt9600Baud(benchmark::State& state)
{
    QTemporaryDir home;
    CloseAllDatabases();
    qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
    RegisterModelLibraries();
    RegisterActnClasses();

    for (auto _ : state) {
        tMachine machine;
        machine.MachineId = QStringLiteral("Store 1 Reg 3");
        machine.MachineNumber = 3;
        machine.BaudRate = kBaud;
        machine.SetEcr(CreateEcr(QStringLiteral("tEcrTecMA1535"), nullptr));
        tEcr* ecr = machine.GetEcr();
        tEcrPrg& plu = *tEcr::FindPrgByClass(ecr, QStringLiteral("tEcrPrgTecMa1535PLU"));
        tEcrPrg& changes = *tEcr::FindPrgByClass(ecr, QStringLiteral("tEcrPrgTecMa1535PLUChange"));
        benchFillPlus(plu, kPlus, "Link Dept No", "Price1");
        const auto reset = [&] { changes.LastSnt = 0; };

        // The mandated pauses: the same send on a manual clock.
        qint64 pausesMs = 0, manualBytes = 0;
        {
            reset();
            Ma1535DriverLine link;
            link.Attach(machine, home.path());
            link.reg.SetProgram(kCode, {}, 47);
            link.driver.Start();
            if (link.Run() != MpmSuccessfull) {
                state.SkipWithError("logon failed");
                break;
            }
            const std::unique_ptr<tActn> a = benchSendAction(machine, changes);
            const qint64 from = link.clock.NowMs();
            const qint64 bytesFrom = link.wire.BytesOut() + link.line.BytesWritten();
            link.driver.PerformAction(*a);
            if (link.Run(100 * kPlus) != MpmSuccessfull || link.reg.DataReceived(kCode).size() != kPlus) {
                state.SkipWithError("the send on the manual clock failed");
                break;
            }
            pausesMs = link.clock.NowMs() - from;
            manualBytes = link.wire.BytesOut() + link.line.BytesWritten() - bytesFrom;
        }
        const double perSecond = kBaud / kBitsPerByte;
        state.counters["pauses_s"] = double(pausesMs) / 1000;
        state.counters["plus"] = kPlus;
        if (qEnvironmentVariableIntValue("RUVELLO_BENCH_MANUAL_ONLY") == 1) {
            state.counters["line_s"] = double(manualBytes) / perSecond + double(pausesMs) / 1000;
            state.SetIterationTime(state.counters["line_s"]);
            continue;
        }

        // The real send.
        reset();
        PtyChannel wire;
        Ma1535RegisterSim reg(wire);
        SerialLine line;
        CommProgressLines progress;
        BenchSessionOwner owner;
        TdmCommTecMa1535 driver;
        line.Open(wire.DevicePath());
        driver.WorkFolder = home.path();
        driver.Create(machine, line, SystemTickClock(), 1, &owner, progress);
        reg.SetProgram(kCode, {}, 47);
        reg.SetBaudRate(kBaud, SystemTickClock());
        driver.Start();
        if (!runUntilOutcome(owner, 0, 4 * 3600 * 1000)) {
            state.SkipWithError("logon failed");
            break;
        }
        const std::unique_ptr<tActn> a = benchSendAction(machine, changes);
        const qint64 regBefore = wire.BytesOut(), programBefore = line.BytesWritten();
        QElapsedTimer t;
        t.start();
        driver.PerformAction(*a);
        if (!runUntilOutcome(owner, 1, 4 * 3600 * 1000) || reg.DataReceived(kCode).size() != kPlus) {
            state.SkipWithError("the send failed");
            break;
        }
        const double measured = double(t.nsecsElapsed()) / 1e9;
        const double regBytes = double(wire.BytesOut() - regBefore);
        const double programBytes = double(line.BytesWritten() - programBefore);
        const double seconds = measured + programBytes / perSecond;
        const double lineTime = (regBytes + programBytes) / perSecond + double(pausesMs) / 1000;
        state.SetIterationTime(seconds);
        state.counters["register_bytes"] = regBytes;
        state.counters["program_bytes"] = programBytes;
        state.counters["same_bytes_as_manual"] = double(manualBytes == qint64(regBytes + programBytes));
        state.counters["line_s"] = lineTime;
        state.counters["ratio"] = seconds / lineTime;
    }
    CloseAllDatabases();
    qunsetenv("RUVELLO_HOME");
}

} // namespace

BENCHMARK(BM_Ma1535PluChangeSendAt9600Baud)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
