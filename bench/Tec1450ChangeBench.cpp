// Line efficiency of a PLU change send of the FS 1450: 2,000 changed PLUs,
// one record a transmission, through the TEC driver on a pseudo-terminal to
// the simulated register at 9600 baud, from the action to its outcome (the
// change table built, 2,000 send files written, every transmission selected,
// commanded, sent, acknowledged and closed).
//
// The send is measured as TecLineSend.h says; "ratio" is meant to stay at
// most 1.05.

#include "GlobalValues.h"
#include "StorageHome.h"
#include "TecLineSend.h"
#include "TecTestTypes.h"
#include "models/tec1450/EcrPrgTec1450Types.h"

#include <QTemporaryDir>

namespace {

// 2,000 PLUs; RUVELLO_BENCH_PLUS gives another number for a quick look.
const int kPlus = qEnvironmentVariableIntValue("RUVELLO_BENCH_PLUS") > 0
                      ? qEnvironmentVariableIntValue("RUVELLO_BENCH_PLUS")
                      : 2000;



void BM_PluChangeSendAt9600Baud(benchmark::State& state)
{
    QTemporaryDir home;
    CloseAllDatabases();
    qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
    RegisterTecTestTypes();

    for (auto _ : state) {
        std::unique_ptr<tMachine> machine = TecTestMachine("tEcrTecFs1450");
        tEcr* ecr = machine->GetEcr();
        tEcrPrg& plu = *tEcr::FindPrgByClass(ecr, QStringLiteral("tEcrPrgTecFs1450PLU"));
        auto& changes = dynamic_cast<Tec1450::PluChangeProgram&>(
            *tEcr::FindPrgByClass(ecr, QStringLiteral("tEcrPrgTecFs1450PLUChange")));
        benchFillPlus(plu, kPlus, "Link-Dept", "Preset Price");
        if (!measureTecSend(state, *machine, changes, home.path(), "QN", kPlus, [&] { changes.LastSnt = 0; }))
            break;
        state.counters["transmissions"] = kPlus;
    }
    CloseAllDatabases();
    qunsetenv("RUVELLO_HOME");
}

} // namespace

BENCHMARK(BM_PluChangeSendAt9600Baud)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
