// The regression run: every named target over the files of the folders
// given (its seed corpus and the inputs that once made it fail). Built with
// the normal compiler; a fault shows as a crash or an exception escaping.
//
//   fuzz_regress TARGET DIR_OR_FILE...
//   fuzz_regress --make-seeds CORPUS_DIR   (the seeds written by the real writers)

#include "FuzzTarget.h"
#include "SeedMaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "fuzz_targets.inc"

namespace {

int runFile(int (*target)(const uint8_t*, size_t), const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = f.readAll();
    try {
        target(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: an exception escaped the reader: %s\n", qPrintable(path), e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--make-seeds") == 0) {
        Fuzz::Init();
        Fuzz::MakeSeeds(QString::fromLocal8Bit(argv[2]));
        Fuzz::End(0);
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET DIR_OR_FILE...\n", argv[0]);
        return 2;
    }
    int (*target)(const uint8_t*, size_t) = nullptr;
    for (const auto& t : kFuzzTargets)
        if (std::strcmp(t.name, argv[1]) == 0)
            target = t.run;
    if (!target) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    Fuzz::Init();
    int failures = 0, inputs = 0;
    for (int i = 2; i < argc; ++i) {
        const QFileInfo info(QString::fromLocal8Bit(argv[i]));
        if (info.isDir()) {
            const QDir dir(info.filePath());
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                failures += runFile(target, dir.filePath(name));
                ++inputs;
            }
        } else if (info.exists()) {
            failures += runFile(target, info.filePath());
            ++inputs;
        }
    }
    std::printf("%s: %d inputs, %d failed\n", argv[1], inputs, failures);
    if (inputs == 0) {
        std::fprintf(stderr, "no inputs for %s\n", argv[1]);
        Fuzz::End(1);
    }
    Fuzz::End(failures == 0 ? 0 : 1);
}
