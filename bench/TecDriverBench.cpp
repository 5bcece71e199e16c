// Line efficiency of a report poll over the TEC block protocol.
//
// The simulated register sits on a pseudo-terminal and paces what it sends
// to 9600 baud (10 bit times a byte: 960 bytes a second). After the logon
// the driver polls the department report of an FS 1650 in 100 blocks (the
// header block and 99 full blocks of 14 department records, 257 bytes each
// as stored) on the real clock, from the select to the poll saved in its
// tables: select, preamble, request, every block acknowledged, the replay
// into the poll header and the department rows.
//
// The simulator paces only the register's side; the program's bytes (its
// acknowledgements, commands and selects) reach the register at once. Their
// line time is added to the measured time, so "seconds" is what the poll
// takes on a 9600 baud line both ways. "pure" is the transmission time of
// every byte of the poll, both directions, back to back; "ratio" =
// seconds / pure, meant to stay at most 1.1.

#include "CommTec.h"
#include "DriverOutcome.h"
#include "EcrRptTec.h"
#include "GlobalValues.h"
#include "SimChannel.h"
#include "StorageHome.h"
#include "TecRegisterSim.h"
#include "TecReportHome.h"
#include "TecTestTypes.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kBaud = 9600;
constexpr int kBlocks = 100;
constexpr int kPerBlock = 14;

void BM_ReportPollAt9600Baud(benchmark::State& state)
{
    QTemporaryDir home;
    CloseAllDatabases();
    qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
    RegisterTecTestTypes();

    QList<QByteArray> report{Payload(headerBlock({'X', 2024, 3, 5, 1, 0}))};
    for (int b = 1; b < kBlocks; ++b) {
        QList<QByteArray> records;
        for (int i = 0; i < kPerBlock; ++i)
            records << dept((b * kPerBlock + i) % 100, int64_t(b) * 1000 + i, i + 1);
        report << Payload(dataBlock(records, b == kBlocks - 1 ? 'E' : 'D', 77));
    }

    for (auto _ : state) {
        std::unique_ptr<tMachine> machine = TecTestMachine("tEcrTecFs1650");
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
        reg.SetProgram("P0", TecProgramReply("P0", {QByteArray(10, '\0')}, 1));
        reg.SetReport("X5", report);
        reg.SetBaudRate(kBaud, SystemTickClock());

        driver.Start();
        if (!runUntilOutcome(owner, 0)) {
            state.SkipWithError("logon failed");
            break;
        }
        auto* deptReport = As<tEcrRptTecDept>(machine->GetEcr()->FindRptByClass("tEcrRptTecDept"));
        std::unique_ptr<tActn> action = tActn::New(tActnRpt::StaticClass(), machine.get(), *machine->GetEcr());
        static_cast<tActnRpt&>(*action).SetReport(*deptReport);

        const qint64 regBefore = wire.BytesOut(), programBefore = line.BytesWritten();
        QElapsedTimer t;
        t.start();
        driver.PerformAction(*action);
        if (!runUntilOutcome(owner, 1)) {
            state.SkipWithError("poll failed");
            break;
        }
        const double measured = double(t.nsecsElapsed()) / 1e9;
        const double regBytes = double(wire.BytesOut() - regBefore);
        const double programBytes = double(line.BytesWritten() - programBefore);
        const double perSecond = kBaud / 10.0;
        const double seconds = measured + programBytes / perSecond;
        const double pure = (regBytes + programBytes) / perSecond;
        state.SetIterationTime(seconds);
        state.counters["register_bytes"] = regBytes;
        state.counters["program_bytes"] = programBytes;
        state.counters["pure_s"] = pure;
        state.counters["ratio"] = seconds / pure;
        state.counters["rows"] = Column(OpenDatabase(GetDataAlias()), "SELECT count(*) FROM tEcrRptTecDept")
                                     .value(0)
                                     .toDouble();
    }
    CloseAllDatabases();
    qunsetenv("RUVELLO_HOME");
}

} // namespace

BENCHMARK(BM_ReportPollAt9600Baud)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
