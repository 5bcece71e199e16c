#include "FuzzTarget.h"

#include "AppStartup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Fuzz {
namespace {
std::unique_ptr<QTemporaryDir>& scratch()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
// The scratch folder's path, kept apart from Qt for the last moments of the process.
std::string& scratchPath()
{
    static std::string path;
    return path;
}
} // namespace

void Init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The readers' progress and question lines would drown the fuzzer's own.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) {
            fprintf(stderr, "%s\n", qPrintable(text));
            abort();
        }
    });
    static int argc = 1;
    static char name[] = "ruvello-fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: its destructor at exit would outlive the thread data it needs.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    scratch() = std::make_unique<QTemporaryDir>();
    scratchPath() = QFile::encodeName(scratch()->path()).toStdString();
    // Everything a run writes (settings, tables) stays in the scratch folder.
    qputenv("RUVELLO_HOME", scratch()->path().toLocal8Bit());
    RegisterAppLibrary();
}

void AfterInput()
{
    // The readers leave function-local statics behind (open databases, the
    // poll table, the targets' models) whose destructors at exit would run in
    // an order no program run has; once they all exist, the process ends
    // without them. Leaks are looked for after every input, not at exit.
    static bool done = false;
    if (done)
        return;
    done = true;
    std::atexit([] { End(0); });
}

void End(int code)
{
    std::fflush(nullptr);
    if (!scratchPath().empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchPath(), ignored);
    }
    std::_Exit(code);
}

QString ScratchPath(const QString& name)
{
    Init();
    return scratch()->filePath(name);
}

QString WriteScratch(const QString& name, QByteArrayView bytes)
{
    const QString path = ScratchPath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the scratch file %s", qPrintable(path));
    f.write(bytes.data(), bytes.size());
    return path;
}

} // namespace Fuzz
