// What the check of the settings and data folders costs at the start, as a
// data folder grows: the programs themselves, each run as a new process,
// on a RUVELLO_HOME whose data folder is empty and on one that holds
// 100,000 files below it (100 folders of text backups of 1,000 files each,
// the user's own, 0600):
//   configure  "Ruvsetup configure" from its start to its end (the start's
//              walk of the settings and data folders, then configure's own
//              checks of the alias folders);
//   start      Ruvello from its start until its main window is up (its data
//              exchange socket listens): the start's walk, the data alias's
//              folder checked again, the lock, the main window.
// Rounds go through the two folders in turn (one round first, not counted);
// medians in milliseconds of the wall clock, and the large folder against
// the empty one. RUVELLO_BENCH_RUVELLO and RUVELLO_BENCH_RUVSETUP name other
// builds of the programs to time instead (an earlier one, for comparison).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

namespace {

int walkRounds()
{
    const int n = qEnvironmentVariableIntValue("RUVELLO_BENCH_ROUNDS");
    return n > 0 ? n : 15;
}

QString program(const char* variable, const char* built)
{
    const QString set = qEnvironmentVariable(variable);
    return set.isEmpty() ? QString::fromUtf8(built) : set;
}

QProcessEnvironment homeEnvironment(const QString& home, const QString& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RUVELLO_HOME"), home);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

// Milliseconds of "Ruvsetup configure"; -1 when it failed.
double configureMs(const QString& home, const QString& runtime)
{
    QProcess p;
    p.setProcessEnvironment(homeEnvironment(home, runtime));
    p.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program("RUVELLO_BENCH_RUVSETUP", RUV_RUVSETUP_PROGRAM), {QStringLiteral("configure")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "configure failed: %s\n", p.readAll().constData());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Milliseconds until Ruvello's main window is up; -1 when it did not come.
double startMs(const QString& home, const QString& runtime)
{
    const QString socket = runtime + QStringLiteral("/Ruvello");
    QFile::remove(socket);
    QProcess p;
    p.setProcessEnvironment(homeEnvironment(home, runtime));
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(program("RUVELLO_BENCH_RUVELLO", RUV_RUVELLO_PROGRAM), {});
    double ms = -1;
    while (t.elapsed() < 120000 && p.state() != QProcess::NotRunning) {
        if (QFileInfo::exists(socket)) {
            ms = double(t.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::usleep(200);
    }
    if (ms < 0)
        std::fprintf(stderr, "Ruvello did not start: %s\n", p.readAll().constData());
    p.kill();
    p.waitForFinished(10000);
    return ms;
}

// A RUVELLO_HOME, configured, whose data folder holds `files` files in
// folders of 1,000.
bool makeHome(const QString& home, const QString& runtime, int files)
{
    if (!QDir().mkpath(home) || configureMs(home, runtime) < 0)
        return false;
    const QString backups = home + QStringLiteral("/data/CV_TEC_DATA/TextBkup");
    for (int i = 0; i < files; ++i) {
        const QString folder = backups + QStringLiteral("/%1").arg(i / 1000, 3, 10, QLatin1Char('0'));
        if (i % 1000 == 0 && !QDir().mkpath(folder))
            return false;
        QFile f(folder + QStringLiteral("/Poll%1.txt").arg(i, 6, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write("1,2,3\r\n") != 7)
            return false;
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_FolderWalk(benchmark::State& state)
{
    QTemporaryDir base;
    const QString runtime = base.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::pair<const char*, int> sizes[] = {{"empty", 0}, {"100,000 files", 100000}};
    for (const auto& [name, files] : sizes)
        if (!makeHome(base.filePath(QString::fromUtf8(name)), runtime, files)) {
            state.SkipWithError("the data folders could not be made");
            return;
        }
    std::map<std::pair<int, int>, std::vector<double>> ms; // (measure, size)
    for (auto _ : state) {
        for (int round = 0; round <= walkRounds(); ++round)
            for (int s = 0; s < 2; ++s) {
                const QString home = base.filePath(QString::fromUtf8(sizes[s].first));
                const double configure = configureMs(home, runtime);
                const double start = startMs(home, runtime);
                if (configure < 0 || start < 0) {
                    state.SkipWithError("a program failed");
                    return;
                }
                if (round > 0) {
                    ms[{0, s}].push_back(configure);
                    ms[{1, s}].push_back(start);
                }
            }
    }
    const char* const measures[] = {"configure", "start"};
    std::printf("\n%-10s %12s %16s %8s\n", "", "empty (ms)", "100,000 (ms)", "ratio");
    for (int m = 0; m < 2; ++m) {
        const double empty = median(ms[{m, 0}]), large = median(ms[{m, 1}]);
        std::printf("%-10s %12.1f %16.1f %7.2fx\n", measures[m], empty, large, large / empty);
        state.counters[std::string(measures[m]) + " ratio"] = large / empty;
    }
}
BENCHMARK(BM_FolderWalk)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
