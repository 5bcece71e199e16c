// The report engine on a 2,000-line report of the printed forms' shape:
// layout alone, and layout with the PDF file written. Reported in pages per
// second.

#include "ReportOutput.h"
#include "SampleReport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The number of report lines SampleReport builds.
constexpr int kLines = 2000;

void BM_Layout(benchmark::State& state)
{
    SampleReport s(kLines);
    int pages = 0;
    for (auto _ : state) {
        // A new document is laid out on each iteration, and DoNotOptimize keeps its pages from
        // being optimized away.
        const ReportDocument doc = s.Rpt.Layout();
        pages += doc.PageCount();
        benchmark::DoNotOptimize(doc.Pages.data());
    }
    // kIsRate divides the page total by the elapsed seconds, which gives pages per second. "pages"
    // is the average page count per iteration.
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pages"] = pages / double(state.iterations());
}

void BM_LayoutAndPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.pdf");
    SampleReport s(kLines);
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = s.Rpt.Layout();
        WritePdf(doc, path);
        pages += doc.PageCount();
    }
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pages"] = pages / double(state.iterations());
}

void BM_PlainText(benchmark::State& state)
{
    SampleReport s(kLines);
    // The layout happens once, outside the loop, so only PlainText is timed.
    const ReportDocument doc = s.Rpt.Layout();
    int pages = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.PlainText());
        pages += doc.PageCount();
    }
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainText)->Unit(benchmark::kMillisecond);

} // namespace
