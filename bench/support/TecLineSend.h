#pragma once
// Line efficiency of one program send through the TEC driver on a
// pseudo-terminal to the simulated register at 9600 baud, from the action to
// its outcome.
//
// The send runs twice. First on a manual clock, where time moves only from
// one timer to the next while the line is quiet: the time it moves is the
// pauses the protocol mandates. Then on the real clock, the register pacing
// what it sends to 9600 baud (10 bit times a byte: 960 bytes a second). The
// program's bytes reach the register at once, so their line time is added to
// the measured time, as in TecDriverBench. Counters: "line_s" is what the
// send must take on the line (every byte both ways back to back plus the
// mandated pauses), "ratio" = seconds / line_s.
//
//   measureTecSend(state, *machine, program, home, "QN", blocks, [&] { program.LastSnt = 0; });

#include "ActnUnit.h"
#include "CommTec.h"
#include "Database.h"
#include "DriverOutcome.h"
#include "MachineUnit.h"
#include "SimChannel.h"
#include "TableCursor.h"
#include "TecDriverLine.h"
#include "TecRegisterSim.h"
#include "TecTestTypes.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <functional>

// n PLUs, changed now: codes i * 1000 + 7, a department and a price of
// each model's own column names.
inline void benchFillPlus(tEcrPrg& plu, int n, const char* dept, const char* price)
{
    TableCursor& t = plu.OpenPrgTable();
    Transaction tr(t.GetDatabase());
    t.EmptyTable();
    for (int i = 1; i <= n; ++i) {
        t.Append();
        t.FieldByName("PLU Code").SetAsFloat(double(i) * 1000 + 7);
        t.FieldByName("PLU Name").SetAsString(QStringLiteral("ITEM %1").arg(i));
        t.FieldByName(QLatin1String(dept)).SetAsInteger(i % 99 + 1);
        t.FieldByName(QLatin1String(price)).SetAsFloat(double(i % 1000) + 0.99);
        t.FieldByName("DtModified").SetAsDateTime(Now());
        t.Post();
    }
    tr.Commit();
    t.Close();
}

inline std::unique_ptr<tActn> benchSendAction(tMachine& m, tEcrPrg& p)
{
    std::unique_ptr<tActn> a = tActn::New(tActnPrgSnd::StaticClass(), &m, *m.GetEcr());
    static_cast<TProgramAction&>(*a).SetProgram(p);
    return a;
}

// Sends the program twice (reset() before each send puts its state back) and
// sets the iteration time and counters; false (the state skipped with an
// error) when a send fails or the register gets other than `blocks` data
// blocks of `code`.
inline bool measureTecSend(benchmark::State& state, tMachine& machine, tEcrPrg& program, const QString& home,
                           const QByteArray& code, int blocks, const std::function<void()>& reset)
{
    constexpr int kBaud = 9600;
    const QByteArray logon = QByteArray(10, '\0');

    // The mandated pauses: the same send on a manual clock.
    qint64 pausesMs = 0, manualBytes = 0;
    {
        reset();
        TecDriverLine link;
        link.Attach(machine, home);
        link.reg.AnswerCommands(true);
        link.reg.SetProgram("P0", TecProgramReply("P0", {logon}, 1));
        link.driver.Start();
        if (link.Run() != MpmSuccessfull) {
            state.SkipWithError("logon failed");
            return false;
        }
        const std::unique_ptr<tActn> a = benchSendAction(machine, program);
        const qint64 from = link.clock.NowMs();
        const qint64 bytesFrom = link.wire.BytesOut() + link.line.BytesWritten();
        link.driver.PerformAction(*a);
        if (link.Run(100 * blocks) != MpmSuccessfull || link.reg.DataReceived(code).size() != blocks) {
            state.SkipWithError("the send on the manual clock failed");
            return false;
        }
        pausesMs = link.clock.NowMs() - from;
        manualBytes = link.wire.BytesOut() + link.line.BytesWritten() - bytesFrom;
    }

    // The real send.
    reset();
    PtyChannel wire;
    TecRegisterSim reg(wire);
    SerialLine line;
    CommProgressLines progress;
    BenchSessionOwner owner;
    TdmCommTec driver;
    line.Open(wire.DevicePath());
    driver.WorkFolder = home;
    driver.Create(machine, line, SystemTickClock(), 1, &owner, progress);
    reg.AnswerCommands(true);
    reg.SetProgram("P0", TecProgramReply("P0", {logon}, 1));
    reg.SetBaudRate(kBaud, SystemTickClock());
    driver.Start();
    if (!runUntilOutcome(owner, 0, 4 * 3600 * 1000)) {
        state.SkipWithError("logon failed");
        return false;
    }
    const std::unique_ptr<tActn> a = benchSendAction(machine, program);
    const qint64 regBefore = wire.BytesOut(), programBefore = line.BytesWritten();
    QElapsedTimer t;
    t.start();
    driver.PerformAction(*a);
    if (!runUntilOutcome(owner, 1, 4 * 3600 * 1000) || reg.DataReceived(code).size() != blocks) {
        state.SkipWithError("the send failed");
        return false;
    }
    const double measured = double(t.nsecsElapsed()) / 1e9;
    const double regBytes = double(wire.BytesOut() - regBefore);
    const double programBytes = double(line.BytesWritten() - programBefore);
    const double perSecond = kBaud / 10.0;
    const double seconds = measured + programBytes / perSecond;
    const double lineTime = (regBytes + programBytes) / perSecond + double(pausesMs) / 1000;
    state.SetIterationTime(seconds);
    state.counters["register_bytes"] = regBytes;
    state.counters["program_bytes"] = programBytes;
    state.counters["same_bytes_as_manual"] = double(manualBytes == qint64(regBytes + programBytes));
    state.counters["pauses_s"] = double(pausesMs) / 1000;
    state.counters["line_s"] = lineTime;
    state.counters["ratio"] = seconds / lineTime;
    return true;
}
