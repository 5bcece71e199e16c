// The attachment sessions at the end of the program file: extracted into a
// stream as the about box reads its pre-release mark, or into a folder.

#include "Classes.h"
#include "FuzzTarget.h"
#include "KGSExeAttachment.h"

#include <QDir>
#include <cstdlib>

namespace {
// The extraction folder lies three levels below `root`; an item that
// escaped it would show up in one of the levels above.
void checkNothingEscaped(const QString& root)
{
    const char* levels[][2] = {{"", "a"}, {"a", "b"}, {"a/b", "c"}, {"a/b/c", "extract"}};
    for (const auto& level : levels) {
        const QStringList names = QDir(root + QLatin1Char('/') + QLatin1String(level[0]))
                                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (names != QStringList{QString::fromLatin1(level[1])})
            std::abort();
    }
}
} // namespace

RUV_FUZZ_TARGET(exe_attachment)
{
    Fuzz::Init();
    Fuzz::Input in(data, size);
    const bool toFiles = in.Byte() & 1;
    const QString file = Fuzz::WriteScratch(QStringLiteral("program.bin"), in.Rest());
    const QString root = Fuzz::ScratchPath(QStringLiteral("attach"));
    QDir(root).removeRecursively();
    const QString out = root + QStringLiteral("/a/b/c/extract");
    QDir().mkpath(out);
    TKGSExeAttachment attachment;
    attachment.SetExeFile(file);
    TMemoryStream stream;
    if (toFiles)
        attachment.ExtractPath = out + QLatin1Char('/');
    else
        attachment.OutputStream = &stream;
    try {
        attachment.ExtractSession(QStringLiteral("PreReleaseData"));
    } catch (const Exception&) {
    }
    checkNothingEscaped(root);
    return 0;
}
