// Appending rows through the table cursor against plain prepared statements.
//
// 100,000 rows of a 20-field table, in one transaction, into a new database:
// once through TableCursor (Append, FieldByName(...).SetAs...(), Post, as
// report and program types write their rows) and once through one prepared
// INSERT with the same stored values. BM_CursorVsPlain reports both times and
// their ratio; the cursor is meant to cost at most 1.5 times the plain
// statements.

#include "PluSalesRows.h"

#include <benchmark/benchmark.h>

namespace {

using namespace plusales;

double cursorAppend(Database& db)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tr(db);
    TableCursor t(db, "PluSales");
    t.Open();
    for (int i = 0; i < kRows; ++i) {
        const Row r = rowValues(i);
        t.Append();
        t.FieldByName("Code").SetAsInteger(i);
        t.FieldByName("Name").SetAsString(r.name);
        t.FieldByName("Dept").SetAsInteger(i % 99);
        t.FieldByName("Group").SetAsInteger(i % 7);
        t.FieldByName("Price").SetAsFloat(i / 100.0);
        t.FieldByName("Cost").SetAsFloat(i / 200.0);
        t.FieldByName("Qty").SetAsFloat(i % 50);
        t.FieldByName("Weight").SetAsFloat(i * 0.001);
        t.FieldByName("Active").SetAsBoolean(i % 2 == 0);
        t.FieldByName("Taxable").SetAsBoolean(i % 3 == 0);
        t.FieldByName("Created").SetAsDateTime(r.created);
        t.FieldByName("Sold").SetAsDateTime(r.sold);
        t.FieldByName("Text 1").SetAsString(r.text1);
        t.FieldByName("Text 2").SetAsString(r.text2);
        t.FieldByName("Counter 1").SetAsInteger(i * 3);
        t.FieldByName("Counter 2").SetAsInteger(i * 5);
        t.FieldByName("Amount 1").SetAsFloat(i * 1.25);
        t.FieldByName("Amount 2").SetAsFloat(i * 2.5);
        t.FieldByName("Misc").SetAsInteger(i % 10);
        t.FieldByName("Note").SetAsString(r.note);
        t.Post();
    }
    t.Close();
    tr.Commit();
    return timer.nsecsElapsed() / 1e6;
}

void BM_CursorAppend(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fresh>();
        state.ResumeTiming();
        cursorAppend(*f->db);
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PlainAppend(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fresh>();
        state.ResumeTiming();
        plainAppend(*f->db);
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_CursorVsPlain(benchmark::State& state)
{
    double cursorMs = 0, plainMs = 0;
    for (auto _ : state) {
        {
            Fresh f;
            cursorMs += cursorAppend(*f.db);
        }
        {
            Fresh f;
            plainMs += plainAppend(*f.db);
        }
    }
    const double n = double(state.iterations());
    state.counters["cursor_ms"] = cursorMs / n;
    state.counters["plain_ms"] = plainMs / n;
    state.counters["ratio"] = cursorMs / plainMs;
}

} // namespace

BENCHMARK(BM_CursorAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CursorVsPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
