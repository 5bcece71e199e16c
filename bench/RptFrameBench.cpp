// The printed department report over its tables: a poll of 2,000 printed
// lines (department, returns and totals lines of 500 departments, each
// department's name looked up in the names table), laid out and written as
// a PDF. Reported in pages per second.

#include "AllPollsDef.h"
#include "Database.h"
#include "EcrRptTec.h"
#include "EcrRptTecDeptQr.h"
#include "ReportOutput.h"
#include "SchemaEngine.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDepartments = 500; // four printed lines each

// Sets up one poll header in AllPolls, its department rows and a Names table in a home of its own.
// The cursors stay open for the form to read.
struct DeptPoll {
    QTemporaryDir home;
    std::unique_ptr<TableCursor> polls, rows, names;

    // The AllPolls, department and Names tables are checked against their definitions before any
    // row is written.
    DeptPoll()
    {
        qputenv("RUVELLO_HOME", home.path().toLocal8Bit());
        Database& db = OpenDatabase(QString::fromLatin1(DataAliasName));
        SchemaEngine::CheckTable(db, AllPollsDef());
        TableDef dept(QStringLiteral("tEcrRptTecDept.DB"));
        DefineTecDeptTable(dept);
        SchemaEngine::CheckTable(db, dept);
        TableDef desc(QStringLiteral("Names"));
        desc.AddField("Code", FieldType::Long).AddField("Name", FieldType::Alpha, 16).AddIndex("", "Code",
                                                                                             IndexOption::Primary);
        SchemaEngine::CheckTable(db, desc);

        polls = std::make_unique<TableCursor>(db, "AllPolls");
        polls->Open();
        polls->Append();
        polls->FieldByName("EcrRptClass").SetAsString("tEcrRptTecDept");
        polls->FieldByName("Machine Id").SetAsString("REG-01");
        polls->FieldByName("Misc Info 3").SetAsInteger(1);
        polls->Post();
        // The poll's id is read back after Post and then stamped on every department row.
        const int pollId = polls->FieldByName("Poll Id").AsInteger();

        // A single transaction covers the 500 names and the 2,000 department rows.
        Transaction tr(db);
        rows = std::make_unique<TableCursor>(db, "tEcrRptTecDept");
        rows->Open();
        names = std::make_unique<TableCursor>(db, "Names");
        names->Open();
        // Row numbers start at 13 and rise by one per row, ending at 2012.
        int number = 13;
        // Each data type writes its own pair of columns. Type 3, for instance, fills "RTN Amount"
        // and "RTN Count".
        const std::pair<int, const char*> kinds[] = {{0, "GS"}, {3, "RTN"}, {7, "DP"}, {8, "Neg DP"}};
        for (int d = 1; d <= kDepartments; ++d) {
            names->Append();
            names->FieldByName("Code").SetAsInteger(d);
            names->FieldByName("Name").SetAsString(QStringLiteral("DEPT %1").arg(d));
            names->Post();
            for (auto [type, item] : kinds) {
                rows->Append();
                rows->FieldByName("Poll Id").SetAsInteger(pollId);
                rows->FieldByName("Number").SetAsInteger(number++);
                rows->FieldByName("Code").SetAsInteger(d);
                rows->FieldByName("Data Type").SetAsInteger(type);
                // Department 4 gets an amount of 5.0 and a count of 4 on each of its four rows.
                rows->FieldByName(QLatin1String(item) + QStringLiteral(" Amount")).SetAsFloat(d * 1.25);
                rows->FieldByName(QLatin1String(item) + QStringLiteral(" Count")).SetAsFloat(d % 7);
                rows->Post();
            }
        }
        tr.Commit();
        // The rows cursor is limited to this poll's id, which is the range the form walks.
        rows->SetRange({pollId}, {pollId});
    }
    ~DeptPoll()
    {
        // The cursors go before the databases are closed, and the home is unset last.
        rows.reset();
        names.reset();
        polls.reset();
        CloseAllDatabases();
        qunsetenv("RUVELLO_HOME");
    }
};

void BM_DeptReportToPdf(benchmark::State& state)
{
    DeptPoll poll;
    QTemporaryDir out;
    const QString path = out.filePath("dept.pdf");
    tEcrRpt owner;
    TQrEcrRptTecDept form(owner);
    form.SetTables(poll.polls.get(), poll.rows.get());
    form.tblDesc = poll.names.get();
    form.ZeroSkip = true;
    int pages = 0, lines = 0;
    for (auto _ : state) {
        const ReportDocument doc = form.Layout();
        WritePdf(doc, path);
        pages += doc.PageCount();
        // A printed line is counted for each band named DetailBand1 on any page. "lines" gives the
        // average per iteration.
        for (const ReportPage& p : doc.Pages)
            for (const PageBand& b : p.Bands)
                lines += b.Name == QLatin1String("DetailBand1");
    }
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pages"] = pages / double(state.iterations());
    state.counters["lines"] = lines / double(state.iterations());
}

BENCHMARK(BM_DeptReportToPdf)->Unit(benchmark::kMillisecond);

} // namespace
