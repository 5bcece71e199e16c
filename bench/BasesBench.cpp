// Replaying a polled report into its table, against the plain insert rate.
//
// A block file of 20,000 report records (40 blocks of 500 ten-byte records,
// the report header in front of the first) is replayed through
// tEcrRpt::SaveFromWorkFile into a new data folder: the poll header row, the
// report table's definition check and backup, every block decoded by the
// type's ProcessBlock (BCD fields through the register field codec) and
// appended through the table cursor, all in one transaction.
// BM_ReplayReport gives records per second. BM_ReplayVsPlainInsert runs the
// replay and the storage benchmark's plain insert (PluSalesRows.h, as
// BM_PlainAppend of bench_storage) and reports both rates and their ratio;
// the replay is meant to stay within twice the plain insert's time per row.
// It also gives the plain insert rate of the very rows the replay writes.

#include "BaseTestTypes.h"
#include "BlockFile.h"
#include "PluSalesRows.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 20000;
constexpr int kPerBlock = 500;

// A home of its own: the data folder, the work file, the register.
struct ReplayHome {
    QTemporaryDir home;
    QString work;
    std::unique_ptr<TestRegister> reg;
    ReplayHome()
    {
        CloseAllDatabases();
        qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
        RegisterBaseTestTypes();
        std::vector<QByteArray> blocks;
        const SalesHeader header{1234, 2024, 6, 30, 3};
        for (int b = 0; b < kRecords / kPerBlock; ++b) {
            std::vector<SalesLine> lines;
            for (int i = 0; i < kPerBlock; ++i) {
                const int n = b * kPerBlock + i;
                lines.push_back({n % 10000, n % 977, int64_t(n) * 37 - 50000});
            }
            blocks.push_back(SalesBlock(lines, b == 0 ? &header : nullptr));
        }
        work = QDir(home.path()).filePath("RuvelloWORKFILE1.ECR");
        WriteBlockFile(work, blocks);
        reg = std::make_unique<TestRegister>();
    }
    ~ReplayHome()
    {
        reg.reset();
        CloseAllDatabases();
        qunsetenv("RUVELLO_HOME");
    }
};

double replay(ReplayHome& h)
{
    QElapsedTimer timer;
    timer.start();
    h.reg->Sales().SaveFromWorkFile(h.work);
    return timer.nsecsElapsed() / 1e6;
}

// Milliseconds for inserting the same 20,000 report rows through one prepared
// statement, in one transaction, into a new table of the report's definition.
double plainReportRows()
{
    ReplayHome h;
    tEcrRptTestSales& sales = h.reg->Sales();
    sales.CheckTables({false});
    Database& db = OpenDatabase(sales.DataBaseName());
    QElapsedTimer timer;
    timer.start();
    Transaction tr(db);
    QSqlQuery q(db.Connection());
    q.prepare(QStringLiteral("INSERT INTO tEcrRptTestSales (\"Poll Id\", \"Line\", \"Code\", \"Count\", \"Amount\") "
                             "VALUES (?,?,?,?,?)"));
    for (int n = 0; n < kRecords; ++n) {
        q.bindValue(0, 1);
        q.bindValue(1, n + 1);
        q.bindValue(2, n % 10000);
        q.bindValue(3, n % 977);
        q.bindValue(4, (int64_t(n) * 37 - 50000) / 100.0);
        if (!q.exec())
            db.Fail(q, q.lastQuery());
    }
    tr.Commit();
    return timer.nsecsElapsed() / 1e6;
}

void BM_ReplayReport(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<ReplayHome>();
        state.ResumeTiming();
        h->reg->Sales().SaveFromWorkFile(h->work);
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReplayVsPlainInsert(benchmark::State& state)
{
    double replayMs = 0, plainMs = 0, sameMs = 0;
    for (auto _ : state) {
        {
            ReplayHome h;
            replayMs += replay(h);
        }
        sameMs += plainReportRows();
        {
            plusales::Fresh f;
            plainMs += plusales::plainAppend(*f.db);
        }
    }
    const double n = double(state.iterations());
    const double replayRate = kRecords / (replayMs / n / 1000);
    const double plainRate = plusales::kRows / (plainMs / n / 1000);
    state.counters["replay_records_per_s"] = replayRate;
    state.counters["plain_rows_per_s"] = plainRate;
    state.counters["ratio"] = plainRate / replayRate;
    // The same report rows inserted plainly: what decoding and the cursor add.
    state.counters["same_rows_plain_per_s"] = kRecords / (sameMs / n / 1000);
}

} // namespace

BENCHMARK(BM_ReplayReport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReplayVsPlainInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
