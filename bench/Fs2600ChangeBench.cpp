// Line efficiency of a PLU change send of the FS 2600: 250 changed PLUs in
// three transactions of 100, 100 and 50 records (34, 34 and 17 blocks),
// through the TEC driver on a pseudo-terminal to the simulated register at
// 9600 baud, from the action to its outcome (the change table built, each
// transaction's send file written, selected, commanded, sent, acknowledged
// and closed). The send is measured as TecLineSend.h says; "ratio" is meant
// to stay at most 1.05.

#include "GlobalValues.h"
#include "StorageHome.h"
#include "TecLineSend.h"
#include "TecTestTypes.h"

#include <QTemporaryDir>

namespace {

constexpr int kPlus = 250;
constexpr int kBlocks = 34 + 34 + 17;


void BM_Fs2600PluChangeSendAt9600Baud(benchmark::State& state)
{
    QTemporaryDir home;
    CloseAllDatabases();
    qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
    RegisterTecTestTypes();

    for (auto _ : state) {
        std::unique_ptr<tMachine> machine = TecTestMachine("tEcrTecFs2600");
        tEcr* ecr = machine->GetEcr();
        benchFillPlus(*tEcr::FindPrgByClass(ecr, QStringLiteral("tEcrPrgTecFs2600PLU")), kPlus, "Link Dept", "Price 1");
        tEcrPrg& changes = *tEcr::FindPrgByClass(ecr, QStringLiteral("tEcrPrgTecFs2600PLUChange"));
        if (!measureTecSend(state, *machine, changes, home.path(), "QN", kBlocks, [&] { changes.LastSnt = 0; }))
            break;
        state.counters["plus"] = kPlus;
    }
    CloseAllDatabases();
    qunsetenv("RUVELLO_HOME");
}

} // namespace

BENCHMARK(BM_Fs2600PluChangeSendAt9600Baud)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
