// Years of polls: what saving, deleting, viewing and printing a poll and
// moving an event through the poll queue cost as the data folder grows.
//
// Data folders on the disk (the temporary folder) hold 0, 1,000, 10,000 and
// 100,000 department polls of the FS 1650 ("AllPolls" header rows, twelve
// department rows each, as many finished events in the poll queue's
// History), and one holds 1,000 polls of 1,000 department rows each
// (1,000,000 report rows). In each folder, side by side, 25 rounds (each
// after one not counted; the rounds go through the folders in turn):
//   save    the department poll of the tests replayed from its block file
//           into the tables (SaveFromWorkFile: the header row, its Z counter
//           found again at the end block, the rows; on the disk at its end);
//   print   that poll printed (Present: the poll found, its rows laid out);
//   delete  that poll deleted again (DeleteLastPoll, with its rows);
//   viewer  the polled-data viewer's window opened and drawn (on its last row);
//   last    its navigator's Last after First, drawn;
//   event   an event queued and moved into the History, as a session does;
//   list    the History's window opened and drawn, then on its last event
//           (and the port's queue listed).
// The first save of the run also makes the report table's backup copy
// ("first save"). Medians in milliseconds, of the wall clock (waits for the
// disk included) and of this thread's processor time (what stays true on a
// machine busy with other work), and each at the largest folders against
// the empty one. At 100,000 polls each is meant to stay within 1.5
// times its cost at 0 polls, the viewer within 2 times.

#include "AllPollsFrmU.h"
#include "HistoryMaintU.h"
#include "HistoryUnit.h"
#include "MachineUnit.h"
#include "ModelLibraries.h"
#include "SchemaEngine.h"
#include "TecReportHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

// Rounds of each measure (RUVELLO_BENCH_ROUNDS overrides: a build whose
// costs grow with the data needs fewer to finish).
int benchRounds()
{
    const int n = qEnvironmentVariableIntValue("RUVELLO_BENCH_ROUNDS");
    return n > 0 ? n : 25;
}

struct FolderSize {
    const char* Name;
    int Polls;
    int RowsPerPoll;
};

const FolderSize kFolders[] = {
    {"0 polls", 0, 12},
    {"1,000 polls", 1000, 12},
    {"10,000 polls", 10000, 12},
    {"100,000 polls", 100000, 12},
    {"1,000,000 report rows", 1000, 1000},
};

class NoDialogs : public IPolledDataDialogs {
public:
    bool AskExportFile(QString&) override { return false; }
    std::optional<ConsolidationRanges> AskRanges() override { return std::nullopt; }
    std::unique_ptr<IConsolidationStatus> OpenStatus() override { return nullptr; }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds of this thread's processor time: on a machine busy with
// other work the wall clock also counts the waits for a processor.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Cost {
    double Wall = 0;
    double Cpu = 0;
};

template <class F> Cost timedCost(F&& f)
{
    QElapsedTimer t;
    const double cpu = threadCpuMs();
    t.start();
    f();
    return {double(t.nsecsElapsed()) / 1e6, threadCpuMs() - cpu};
}


// A data folder of its own, filled with SQL (the way years of polls would
// have left it), then used as the program uses it.
class PollFolder {
public:
    explicit PollFolder(const FolderSize& size) : m_size(size)
    {
        CloseAllDatabases();
        qputenv("RUVELLO_HOME", m_home.path().toLocal8Bit());
        machine = std::make_unique<tMachine>();
        machine->MachineId = QStringLiteral("REG-01");
        machine->CommPort = QStringLiteral("COM1");
        machine->StoreNumber = 12;
        machine->MachineNumber = 3;
        machine->SetEcr(CreateEcr(QStringLiteral("tEcrTecFs1650"), nullptr));
        {
            tMachineFile& f = OpenMachineFile();
            f.SetObject(machine.get());
            f.Insert();
            f.SetObject(nullptr);
        }
        dept = machine->GetEcr()->FindRptByClass(QStringLiteral("tEcrRptTecDept"));
        dept->CheckTables({false, GetAliasPath(GetDataAlias())});
        tEcrRpt::OpenAllPolls();
        fillPolls();
        fillHistory();
        work = m_home.filePath(QStringLiteral("RuvelloWORKFILE1.ECR"));
        const QList<QByteArray> blocks = departmentPoll(4321);
        WriteBlockFile(work, std::vector<QByteArray>(blocks.begin(), blocks.end()));
        // What earlier runs left behind is not this run's: the backup copy is made once a run.
        FreeAllPolls();
        FreeHistory();
        CloseMachineFile();
        CloseAllDatabases();
    }
    ~PollFolder()
    {
        FreeAllPolls();
        FreeHistory();
        CloseMachineFile();
        CloseAllDatabases();
    }

    QString Home() const { return m_home.path(); }
    std::unique_ptr<tMachine> machine;
    tEcrRpt* dept = nullptr;
    QString work;

private:
    void fillPolls()
    {
        Database& db = OpenDatabase(GetDataAlias());
        Transaction tr(db);
        QSqlQuery header(db.Connection());
        header.prepare(QStringLiteral("INSERT INTO AllPolls (\"EcrRptClass\", \"Report Name\", \"EcrClass\", "
                                      "\"Poll Date\", \"Ecr Date\", \"Machine Id\", \"Store Number\", "
                                      "\"Machine Number\", \"Z Counter\", \"Poll Type\", \"Polled Area\") "
                                      "VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
        QSqlQuery row(db.Connection());
        row.prepare(QStringLiteral("INSERT INTO \"tEcrRptTecDept\" (\"Poll Id\", \"Number\", \"Code\", \"GS Amount\", "
                                   "\"GS Count\", \"Data Type\") VALUES (?,?,?,?,?,?)"));
        for (int p = 0; p < m_size.Polls; ++p) {
            const TDateTime when = EncodeDate(2021, 1, 1) + p / 100.0;
            const QString stamp = FieldValue::IsoText(when, FieldType::Timestamp);
            for (const QVariant& v : QVariantList{"tEcrRptTecDept", "Department", "tEcrTecFs1650", stamp, stamp,
                                                  QStringLiteral("REG-%1").arg(1 + p % 20, 2, 10, QLatin1Char('0')),
                                                  12, 1 + p % 20, p, "Z", "AREA 1"})
                header.addBindValue(v);
            if (!header.exec())
                db.Fail(header, header.lastQuery());
            const int id = header.lastInsertId().toInt();
            for (int r = 0; r < m_size.RowsPerPoll; ++r) {
                for (const QVariant& v : QVariantList{id, r + 13, r % 50 + 1, (p * 37 + r * 101) % 100000 / 100.0,
                                                      double(r % 7), r % 2 == 0 ? 0 : 3})
                    row.addBindValue(v);
                if (!row.exec())
                    db.Fail(row, row.lastQuery());
            }
        }
        tr.Commit();
        db.AllChanged();
    }
    // As many finished events as polls: one is moved into the History by
    // the queue, the others are copies of it under their own ids.
    void fillHistory()
    {
        tHistory& queue = CreateHistory();
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), machine.get(), *machine->GetEcr());
        static_cast<tActnRpt&>(*a).SetReport(*dept);
        std::unique_ptr<tHistoryEvent> e = tHistoryEvent::Create(false, "User", "Nightly", machine->MachineId,
                                                                 machine->CommPort, a.get(), nullptr);
        queue.AddPending(*e);
        e->Status = hsSuccessful;
        e->Mode = HistoryMode;
        queue.SaveEvent(*e);
        Database& db = OpenDatabase(GetDataAlias());
        QSqlQuery q = db.Exec(QStringLiteral("SELECT \"Object\" FROM \"History\""));
        const QByteArray blob = q.next() ? q.value(0).toByteArray() : QByteArray();
        q.finish();
        Transaction tr(db);
        QSqlQuery insert(db.Connection());
        insert.prepare(QStringLiteral("INSERT INTO \"History\" (\"HisEvId\", \"Object\") VALUES (?, ?)"));
        for (int i = 1; i < m_size.Polls; ++i) {
            const QString id = HistoryIdText(i);
            QByteArray copy = blob;
            const qsizetype at = copy.indexOf("000000");
            if (at >= 0)
                copy.replace(at, 6, id.toLatin1());
            insert.addBindValue(id);
            insert.addBindValue(copy);
            if (!insert.exec())
                db.Fail(insert, insert.lastQuery());
        }
        tr.Commit();
        db.AllChanged();
    }

    QTemporaryDir m_home;
    FolderSize m_size;
};

const char* const kColumns[] = {"save", "print", "delete", "viewer", "last", "event", "list"};

// One folder's figures: the first save of the run, then every round's.
struct Figures {
    Cost FirstSave;
    std::map<std::string, std::vector<double>> Wall, Cpu;
    double Median(const char* column, bool cpu) const { return median((cpu ? Cpu : Wall).at(column)); }
};

// The folder becomes the program's data (its databases opened as they are needed).
void enter(const PollFolder& f)
{
    CloseAllDatabases();
    qputenv("RUVELLO_HOME", f.Home().toLocal8Bit());
}

// Every measure once in the folder, after a round not counted (the folder's
// tables opened again, the caches warm).
void measureRound(PollFolder& f, Figures& out, bool counted)
{
    std::map<std::string, Cost> t;
    tEcrRpt& dept = *f.dept;
    t["save"] = timedCost([&] { dept.SaveFromWorkFile(f.work); });
    t["print"] = timedCost([&] { dept.Present(true, dept.PollId); });
    t["delete"] = timedCost([&] { dept.DeleteLastPoll(); });
    NoDialogs dialogs;
    std::unique_ptr<TfrmAllPolls> viewer;
    t["viewer"] = timedCost([&] {
        viewer = std::make_unique<TfrmAllPolls>(nullptr, &dialogs);
        viewer->show();
        QApplication::processEvents();
    });
    viewer->btnFirst->click();
    QApplication::processEvents();
    t["last"] = timedCost([&] {
        viewer->btnLast->click();
        QApplication::processEvents();
    });
    viewer->close();
    viewer.reset();
    tHistory& queue = CreateHistory();
    std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), f.machine.get(), *f.machine->GetEcr());
    static_cast<tActnRpt&>(*a).SetReport(dept);
    t["event"] = timedCost([&] {
        std::unique_ptr<tHistoryEvent> e = tHistoryEvent::Create(false, "User", "Nightly", f.machine->MachineId,
                                                                 f.machine->CommPort, a.get(), nullptr);
        queue.AddPending(*e);
        std::unique_ptr<tHistoryEvent> run = queue.LoadPendingEvent(e->HisEvId);
        run->Status = hsSuccessful;
        run->Mode = HistoryMode;
        queue.SaveEvent(*run);
    });
    t["list"] = timedCost([&] {
        benchmark::DoNotOptimize(queue.ListPortEvents(f.machine->CommPort).size());
        auto* window = new TfmHistoryMaint(HistoryMode, 0);
        window->show();
        QApplication::processEvents();
        window->btnLast->click();
        QApplication::processEvents();
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    if (counted)
        for (const auto& [name, cost] : t) {
            out.Wall[name].push_back(cost.Wall);
            out.Cpu[name].push_back(cost.Cpu);
        }
}

void leave()
{
    FreeAllPolls();
    FreeHistory();
    CloseMachineFile();
    CloseAllDatabases();
}

// The medians of every folder, then each at the largest folders against
// the empty one and against 1,000 polls (the first whose window is full).
void printTable(const std::vector<Figures>& figures, bool cpu, benchmark::State& state)
{
    std::printf("\n%-22s %10s", cpu ? "median ms, processor" : "median ms, wall clock", "first save");
    for (const char* c : kColumns)
        std::printf(" %8s", c);
    std::printf("\n");
    const auto first = [cpu](const Figures& f) { return cpu ? f.FirstSave.Cpu : f.FirstSave.Wall; };
    for (size_t i = 0; i < figures.size(); ++i) {
        std::printf("%-22s %10.2f", kFolders[i].Name, first(figures[i]));
        for (const char* c : kColumns)
            std::printf(" %8.2f", figures[i].Median(c, cpu));
        std::printf("\n");
    }
    for (size_t base : {size_t(0), size_t(1)}) {
        for (size_t i = 3; i < figures.size(); ++i) {
            std::printf("%-22s %10.2f", (std::string(kFolders[i].Name).substr(0, 7) + " / " + kFolders[base].Name).c_str(),
                        first(figures[i]) / first(figures[base]));
            for (const char* c : kColumns) {
                const double ratio = figures[i].Median(c, cpu) / figures[base].Median(c, cpu);
                std::printf(" %8.2f", ratio);
                state.counters[std::string(c) + "_" + std::to_string(i) + "_vs_" + std::to_string(base) +
                               (cpu ? "_cpu" : "")] = ratio;
            }
            std::printf("\n");
        }
    }
}

void BM_YearsOfPolls(benchmark::State& state)
{
    RegisterModelLibraries();
    RegisterHistoryClasses();
    KeptForms forms;
    std::vector<std::unique_ptr<PollFolder>> folders;
    std::vector<Figures> figures(std::size(kFolders));
    for (auto _ : state) {
        state.PauseTiming();
        for (const FolderSize& size : kFolders)
            folders.push_back(std::make_unique<PollFolder>(size));
        state.ResumeTiming();
        for (size_t i = 0; i < folders.size(); ++i) {
            PollFolder& f = *folders[i];
            enter(f);
            figures[i].FirstSave = timedCost([&] { f.dept->SaveFromWorkFile(f.work); });
            f.dept->DeleteLastPoll();
            leave();
        }
        // Round by round through the folders, so that a machine busy for a
        // while weighs on every folder alike.
        for (int round = 0; round < benchRounds(); ++round) {
            for (size_t i = 0; i < folders.size(); ++i) {
                enter(*folders[i]);
                measureRound(*folders[i], figures[i], false);
                measureRound(*folders[i], figures[i], true);
                leave();
            }
        }
    }
    printTable(figures, false, state);
    printTable(figures, true, state);
    std::fflush(stdout);
    folders.clear();
    qunsetenv("RUVELLO_HOME");
}

} // namespace

BENCHMARK(BM_YearsOfPolls)->Unit(benchmark::kSecond)->Iterations(1);
