// Consolidating polls, against the plain SQL aggregate of the same rows.
//
// A data folder holds 1,000 department polls (store 12, machines 1 to 4,
// March 2024) of 100 rows each: 50 departments, each with its gross sales
// row (data type 0) and its returns row (data type 3). One consolidation of
// every poll runs what the Consolidate button runs after its dialog: the
// polls query, the sum query over the 1,000 polls grouped by code and data
// type, the temporary poll written in one transaction (header and 100 rows),
// and the temporary poll deleted again in one transaction (the preview and
// the export are left out: they depend on the window and the file).
//
// BM_Consolidate gives its time; BM_PlainAggregate the time of the one
// SELECT that adds up the same rows (the 27 sums, grouped alike, read to
// the end); BM_ConsolidateVsPlainAggregate reports both and their ratio,
// meant to stay within 2.

#include "DmAllPolls.h"
#include "FieldValue.h"
#include "GlobalValues.h"
#include "PollConsolidation.h"
#include "RptLibrary.h"
#include "EcrModelUnit.h"
#include "EcrRptTec.h"
#include "ModelLibraries.h"
#include "SchemaEngine.h"

#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPolls = 1000;
constexpr int kDepartments = 50; // two rows each

class NoStatus : public IConsolidationStatus {
public:
    void SetStatus(const QString&) override {}
    void ShowProgress() override {}
    void StepProgress() override {}
};

// A data folder with the polls.
struct PolledData {
    QTemporaryDir home;
    std::unique_ptr<tEcrRpt> dept;
    QList<int32_t> polls;

    PolledData()
    {
        CloseAllDatabases();
        qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
        RegisterModelLibraries(); // the polls' register model names their report's table
        dept = CreateEcrRpt(QStringLiteral("tEcrRptTecDept"), nullptr);
        dept->CheckTables({false, GetAliasPath(GetDataAlias())});
        tEcrRpt::OpenAllPolls();
        Database& db = OpenDatabase(GetDataAlias());
        Transaction tr(db);
        QSqlQuery header(db.Connection());
        header.prepare(QStringLiteral("INSERT INTO AllPolls (\"EcrRptClass\", \"Report Name\", \"EcrClass\", "
                                      "\"Poll Date\", \"Machine Id\", \"Store Number\", \"Machine Number\", "
                                      "\"Poll Type\", \"Polled Area\") VALUES (?,?,?,?,?,?,?,?,?)"));
        QSqlQuery row(db.Connection());
        row.prepare(QStringLiteral("INSERT INTO \"tEcrRptTecDept\" (\"Poll Id\", \"Number\", \"Code\", \"GS Amount\", "
                                   "\"GS Count\", \"RTN Amount\", \"RTN Count\", \"Data Type\") VALUES (?,?,?,?,?,?,?,?)"));
        for (int p = 0; p < kPolls; ++p) {
            const int machine = 1 + p % 4;
            const TDateTime when = EncodeDate(2024, 3, 1 + p % 28) + EncodeTime(8 + p % 12, 0, 0, 0);
            for (const QVariant& v : QVariantList{"tEcrRptTecDept", "Department", "tEcrTecFs1650",
                                                  FieldValue::IsoText(when, FieldType::Timestamp),
                                                  QStringLiteral("REG-%1").arg(machine), 12, machine, "Z", "AREA 1"})
                header.addBindValue(v);
            if (!header.exec())
                db.Fail(header, header.lastQuery());
            const int32_t id = header.lastInsertId().toInt();
            polls << id;
            for (int d = 0; d < kDepartments; ++d) {
                const double amount = (p * 37 + d * 101) % 100000 / 100.0;
                for (int type : {0, 3}) {
                    const QVariantList values = {id,
                                                 2 * d + (type == 3) + 13,
                                                 d + 1,
                                                 type == 0 ? QVariant(amount) : QVariant(),
                                                 type == 0 ? QVariant(double(d % 7)) : QVariant(),
                                                 type == 3 ? QVariant(-amount / 10) : QVariant(),
                                                 type == 3 ? QVariant(1.0) : QVariant(),
                                                 type};
                    for (const QVariant& v : values)
                        row.addBindValue(v);
                    if (!row.exec())
                        db.Fail(row, row.lastQuery());
                }
            }
        }
        tr.Commit();
        db.AllChanged();
    }
    ~PolledData()
    {
        dept.reset();
        FreeAllPolls();
        CloseAllDatabases();
        qunsetenv("RUVELLO_HOME");
    }

    ConsolidationRanges Ranges() const
    {
        return *ConsolidationRanges::Parse(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31), "12", "12", "1", "4",
                                           "ALL", "ALL", false);
    }
};

// Milliseconds of one consolidation of every poll; the rows it wrote.
double consolidate(PolledData& d, int* rows = nullptr)
{
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    polls.First();
    QElapsedTimer timer;
    timer.start();
    PollConsolidation cons(*d.dept, polls, d.Ranges());
    const QList<int32_t> ids = cons.QualifyingPolls();
    NoStatus status;
    const int32_t id = cons.Build(ids, status);
    if (rows) {
        QSqlQuery q = OpenDatabase(GetDataAlias())
                          .Exec(QStringLiteral("SELECT count(*) FROM \"tEcrRptTecDept\" WHERE \"Poll Id\" = ?"), {id});
        *rows = q.next() ? q.value(0).toInt() : -1;
    }
    cons.Remove();
    return timer.nsecsElapsed() / 1e6;
}

// Milliseconds of the plain aggregate of the same rows, read to the end.
double plainAggregate(PolledData& d)
{
    Database& db = OpenDatabase(GetDataAlias());
    QStringList sums;
    for (const QString& f : *d.dept->SQLSumFieldsList)
        sums << QStringLiteral("SUM(%1)").arg(SchemaEngine::QuoteName(f));
    QStringList ids;
    for (int32_t id : d.polls)
        ids << QString::number(id);
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q = db.Exec(QStringLiteral("SELECT \"Code\", \"Data Type\", %1 FROM \"tEcrRptTecDept\" WHERE \"Poll Id\" "
                                         "IN (%2) GROUP BY \"Code\", \"Data Type\"")
                              .arg(sums.join(QStringLiteral(", ")), ids.join(QStringLiteral(", "))));
    int n = 0;
    while (q.next())
        for (int c = 0; c < q.record().count(); ++c)
            n += q.value(c).isNull() ? 0 : 1;
    benchmark::DoNotOptimize(n);
    return timer.nsecsElapsed() / 1e6;
}

void BM_Consolidate(benchmark::State& state)
{
    PolledData d;
    int rows = 0;
    for (auto _ : state) {
        const double ms = consolidate(d, &rows);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["rows_written"] = rows;
    state.SetItemsProcessed(state.iterations() * int64_t(kPolls) * kDepartments * 2);
}

void BM_PlainAggregate(benchmark::State& state)
{
    PolledData d;
    for (auto _ : state)
        state.SetIterationTime(plainAggregate(d) / 1000);
    state.SetItemsProcessed(state.iterations() * int64_t(kPolls) * kDepartments * 2);
}

void BM_ConsolidateVsPlainAggregate(benchmark::State& state)
{
    PolledData d;
    double consMs = 0, plainMs = 0;
    for (auto _ : state) {
        plainMs += plainAggregate(d);
        consMs += consolidate(d);
    }
    const double n = double(state.iterations());
    state.counters["consolidate_ms"] = consMs / n;
    state.counters["plain_aggregate_ms"] = plainMs / n;
    state.counters["ratio"] = consMs / plainMs;
}

} // namespace

BENCHMARK(BM_Consolidate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainAggregate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ConsolidateVsPlainAggregate)->Unit(benchmark::kMillisecond)->Iterations(10);
