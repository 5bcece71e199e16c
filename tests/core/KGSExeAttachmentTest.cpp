/*
 * Tests how TKGSExeAttachment finds sessions appended to a program file and extracts their items,
 * building the files with the writer helpers appendSession, itemBytes, trailerBytes and frame.
 * Each session ends in a trailer whose back-pointer gives where the session's items begin, so
 * older sessions are reached by walking backwards from the last trailer. The tests damage
 * trailers, back-pointers and item headers to show that the walk stops with an error. Each test
 * writes bytes into a temporary program file through Fixture, sets ExtractPath or OutputStream and
 * the callbacks, calls ExtractSession, and checks the written files, the stream, the callback
 * order and the exception messages.
 */
#include "KGSAttachmentWriter.h"
#include "KGSExeAttachment.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace KGSFormat;
using namespace KGSWriter;

namespace {

// A file with one session "S" of two items, the second given as its bytes.
QByteArray twoItemFile(const Item& first, const QByteArray& second)
{
    // The first item starts at offset 100, after the filler bytes, and that offset goes into the
    // trailer as its back-pointer.
    QByteArray f(100, 'P');
    const uint32_t start = uint32_t(f.size());
    f += itemBytes(first) + second;
    // The trailer promises two items, so clearing the second item's bytes leaves the reader one
    // header short before the trailer.
    return f + trailerBytes(start, 2, 0, "S");
}

// Item bytes with one header field changed and the header checksum made right again.
QByteArray withField(QByteArray item, int at, uint32_t value)
{
    put32(item, at, value);
    // Changing a field breaks the header checksum, so it is recomputed here; otherwise every case
    // would fail on the checksum instead of on the field under test.
    frame(item, HeaderChecksum);
    return item;
}

// 1 March 2003 12:00 UTC as a Windows file time.
constexpr int64_t March2003 = 126909936000000000LL;

// 150000 letters from a fixed pattern is more than two 65536-byte pieces, so extraction reports
// item progress in three steps.
QByteArray bigData()
{
    QByteArray b;
    for (int i = 0; i < 150000; ++i)
        b += char('a' + (i * 7 + i / 13) % 26);
    return b;
}

// A program file with two sessions: "PreReleaseData" (one line), then
// "Files" (a small item, a large one spanning three pieces, an empty one).
QByteArray twoSessions()
{
    QByteArray file(1000, 'P'); // the program itself
    // Appended first, this session lies before "Files" and is found only by following the newer
    // trailer's back-pointer.
    appendSession(file, "PreReleaseData", {{"PreRel.txt", "C:\\Dev\\", "PRERELEASE\r\n"}});
    // a.txt is stored at clNone with a file time, big.bin at clMax, and empty.txt with the
    // writer's default; the first test reads these back as levels 0, 3 and 2.
    appendSession(file, "Files", {{"a.txt", "out", "small", clNone, March2003},
                                  {"big.bin", "out\\deep", bigData(), clMax},
                                  {"empty.txt", "out", ""}});
    return file;
}

// dir is declared first, so it exists before exe is built from it, and it is destroyed after att.
struct Fixture {
    QTemporaryDir dir;
    QString exe;
    TKGSExeAttachment att;

    explicit Fixture(const QByteArray& bytes)
    {
        exe = dir.filePath("Ruvello.exe");
        write(bytes);
        att.SetExeFile(exe);
    }
    void write(const QByteArray& bytes) const
    {
        QFile f(exe);
        // Truncate makes a later write in the same test replace the whole old file rather than
        // overwrite only its start.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString path(const QString& rel) const { return dir.filePath(rel); }
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives "(missing)", so its absence fails any content check,
    // including one against the empty string.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Other exception types propagate out of the test; no exception gives "(no error)", so the
// comparison fails visibly.
template <class E> QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(KGSExeAttachment, FindsBothSessionsAndExtractsTheirItems)
{
    Fixture fx(twoSessions());
    // The older session, reached through the newer one's trailer, into a stream.
    TMemoryStream stream;
    // With OutputStream set, items go into the stream instead of files, and the stream is left at
    // position 0 afterwards.
    fx.att.OutputStream = &stream;
    // A lower-case name still finds "PreReleaseData": session names are matched regardless of
    // letter case.
    fx.att.ExtractSession("prereleasedata");
    EXPECT_EQ(stream.Bytes(), QByteArray("PRERELEASE\r\n"));
    EXPECT_EQ(stream.Position(), 0);

    // The newer session into files under the extract folder.
    fx.att.OutputStream = nullptr;
    fx.att.ExtractPath = fx.path("x");
    QDir().mkpath(fx.path("x"));
    QStringList after;
    fx.att.AfterExtractItem = [&](TObject*, const QString& name, const TKGSItemInfo& info, const QString& dir) {
        // dir is the extract folder with a trailing separator, so dir + name is the full path.
        after << QStringLiteral("%1 %2 %3").arg(dir + name).arg(info.ItemSize).arg(info.CompressionLevel);
    };
    QStringList progress;
    // The expected session values fit a byte count over all items: an empty name at 0 first; after
    // a.txt only 5 of 150005 bytes are done, which rounds to 0; after big.bin the count reaches
    // 100.
    fx.att.OnProgress = [&](TObject*, const QString& name, int p, bool&) { progress << name + ' ' + QString::number(p); };
    // Item progress for big.bin follows the inflate pieces: 65536 and 131072 of 150000 round to 44
    // and 87, while an empty item reports only 100.
    fx.att.OnProgressItem = [&](TObject*, const QString& name, int p, bool&) {
        progress << "  " + name + ' ' + QString::number(p);
    };
    fx.att.ExtractSession("Files");

    const QString x = fx.path("x") + '/';
    EXPECT_EQ(after, QStringList({x + "a.txt 5 0", x + "big.bin 150000 3", x + "empty.txt 0 2"}));
    EXPECT_EQ(readFile(x + "a.txt"), "small");
    EXPECT_EQ(readFile(x + "big.bin"), bigData());
    EXPECT_EQ(readFile(x + "empty.txt"), "");
    // The file time stored with a.txt becomes the extracted file's modification time.
    EXPECT_EQ(QFileInfo(x + "a.txt").lastModified().toUTC(), QDateTime(QDate(2003, 3, 1), QTime(12, 0), Qt::UTC));
    // 150000 bytes inflate in pieces of 65536, 65536 and 18928
    EXPECT_EQ(progress, QStringList({" 0", "  a.txt 0", "  a.txt 100", "a.txt 0", "  big.bin 0", "  big.bin 44",
                                     "  big.bin 87", "  big.bin 100", "big.bin 100", "  empty.txt 100",
                                     "empty.txt 100"}));
}

TEST(KGSExeAttachment, StoredFoldersAndSkippedItems)
{
    Fixture fx(twoSessions());
    // Without an extract folder each item goes to its stored folder, taken
    // relative to the working folder; backslashes are folder separators.
    const QString cwd = QDir::currentPath();
    // Stored folders resolve against the working folder, so the test moves it into the temporary
    // folder and puts it back after extracting.
    ASSERT_TRUE(QDir::setCurrent(fx.dir.path()));
    QDir().mkpath("out/deep");
    QStringList seen;
    // name and dir arrive by reference and can be changed; dir already uses '/' in place of the
    // stored backslashes.
    fx.att.BeforeExtractItem = [&](TObject*, QString& name, const TKGSItemInfo& info, QString& dir, bool& ignore) {
        seen << dir + name;
        ignore = info.ItemSize > 1000; // skip the large item; the next header still reads
        // Renaming here changes where the item is written: empty.txt lands as renamed.txt.
        if (name == "empty.txt")
            name = "renamed.txt";
    };
    fx.att.ExtractSession("FILES");
    QDir::setCurrent(cwd);
    // The stored folders carry no trailing separator, so dir + name runs together.
    EXPECT_EQ(seen, QStringList({"outa.txt", "out/deepbig.bin", "outempty.txt"}));
    EXPECT_EQ(readFile(fx.path("out/a.txt")), "small");
    // A skipped item leaves no file behind.
    EXPECT_FALSE(QFile::exists(fx.path("out/deep/big.bin")));
    EXPECT_TRUE(QFile::exists(fx.path("out/renamed.txt")));
}

TEST(KGSExeAttachment, NothingAppended)
{
    // The running program carries no sessions.
    TKGSExeAttachment att;
    EXPECT_TRUE(att.UseCurrentExeOnExtract());
    EXPECT_EQ(errorOf<EKGSSessionNotFound>([&] { att.ExtractSession("PreReleaseData"); }),
              "Session not found on extract from " + QCoreApplication::applicationFilePath());

    Fixture fx(QByteArray(100, 'P')); // shorter than one trailer
    EXPECT_FALSE(fx.att.UseCurrentExeOnExtract());
    EXPECT_EQ(errorOf<EKGSSessionNotFound>([&] { fx.att.ExtractSession("PreReleaseData"); }),
              "Session not found on extract from " + fx.exe);
    fx.att.SetExeFile(fx.path("missing.exe"));
    // A program file that cannot be opened raises EInOutError instead of the not-found error.
    EXPECT_THROW(fx.att.ExtractSession("PreReleaseData"), EInOutError);
    fx.att.SetExeFile("");
    // An empty ExeFile turns reading the running program back on.
    EXPECT_TRUE(fx.att.UseCurrentExeOnExtract());
    fx.att.SetExeFile(fx.exe);
    fx.att.SetUseCurrentExeOnExtract(true);
    // Turning that setting on clears ExeFile, so the two settings exclude each other.
    EXPECT_EQ(fx.att.ExeFile(), "");
}

TEST(KGSExeAttachment, SessionNameLength)
{
    Fixture fx(twoSessions());
    // 63 characters is accepted and simply not found; 64 is refused with its own error instead of
    // a search result.
    EXPECT_EQ(errorOf<EKGSSessionNotFound>([&] { fx.att.ExtractSession(QString(63, 'N')); }),
              "Session not found on extract from " + fx.exe);
    EXPECT_EQ(errorOf<EKGSSessionNameTooLong>([&] { fx.att.ExtractSession(QString(64, 'N')); }),
              "Session name too long");
}

TEST(KGSExeAttachment, DamagedTrailersEndTheSearch)
{
    const QByteArray good = twoSessions();
    // The newer trailer is the last TrailerSize bytes of the file.
    const int newer = good.size() - TrailerSize;
    // The older trailer is found by rebuilding its exact bytes with the arguments appendSession
    // used.
    const int older = good.lastIndexOf(trailerBytes(1000, 1, 12, "PreReleaseData"));
    // The match must lie after the 1000 program bytes, or the search found the wrong place.
    ASSERT_GT(older, 1000);
    struct Case {
        const char* what;
        int at;
        QByteArray bytes;
        const char* session;
    };
    // A broken newer trailer hides both sessions, since the backwards walk starts there; a broken
    // older one hides only itself.
    const std::vector<Case> cases = {
        {"a changed name byte", newer + TrailerName + 2, "x", "Files"},
        {"a changed byte in the older trailer", older + 10, "x", "PreReleaseData"},
        {"a changed head magic", newer, "\xA4", "Files"},
        {"a changed tail magic", newer + TrailerSize - 1, "\x8D", "Files"},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        // Replacing bytes of equal length keeps every offset in the file unchanged.
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        Fixture fx(bytes);
        EXPECT_EQ(errorOf<EKGSSessionNotFound>([&] { fx.att.ExtractSession(c.session); }),
                  "Session not found on extract from " + fx.exe)
            << c.what;
    }
    // A damaged older trailer does not stop the newer session.
    QByteArray bytes = good;
    // This is the same damage as the second case, but the newer session is found before the walk
    // reaches the damaged trailer.
    bytes[older + 10] = 'x';
    Fixture fx(bytes);
    // path("") is the temporary folder itself.
    fx.att.ExtractPath = fx.path("");
    fx.att.ExtractSession("Files");
    EXPECT_EQ(readFile(fx.path("a.txt")), "small");
}

// Back-pointers that do not point backwards end the walk with an error
// instead of reading the same trailer for ever.
TEST(KGSExeAttachment, BadBackPointersEndWithAnError)
{
    QByteArray base(1000, 'P');
    appendSession(base, "Older", {{"o.txt", "", "older"}});
    // end is where the Loop trailer begins; a back-pointer that leads past it cannot reach an
    // earlier session.
    const uint32_t end = uint32_t(base.size());
    for (uint32_t pointer : {end + TrailerSize, end + 1, end + 5000, 0xFFFFFFFFu}) { // its own end, inside itself, past the file
        // Each bad trailer ends the walk, so "Older" behind it is never found.
        QByteArray bytes = base + trailerBytes(pointer, 0, 0, "Loop");
        Fixture fx(bytes);
        EXPECT_EQ(errorOf<EKGSSessionNotFound>([&] { fx.att.ExtractSession("Older"); }),
                  "Session not found on extract from " + fx.exe)
            << pointer;
    }
    // A session that starts right at its trailer holds no items and points exactly there.
    Fixture fx(base + trailerBytes(end, 0, 0, "Empty"));
    fx.att.ExtractPath = fx.path("");
    // A back-pointer equal to end is accepted: "Empty" extracts nothing, and the walk goes on past
    // it to "Older".
    fx.att.ExtractSession("Empty");
    fx.att.ExtractSession("Older");
    EXPECT_EQ(readFile(fx.path("o.txt")), "older");
}

TEST(KGSExeAttachment, DamagedItems)
{
    const Item first{"first.txt", "", "first item"};
    const Item second{"second.txt", "", QByteArray(5000, 'z')};
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage; // applied to the second item's bytes
        QString message;                         // %F: the file, %D: the extract folder
    };
    // Header faults name the program file: a changed byte, a missing header, a stored size past
    // the session, an unknown level. Data faults name the target path: an item size of 6000
    // against 5000 stored bytes, or a flipped byte after the header.
    const std::vector<Case> cases = {
        {"a changed header byte", [](QByteArray& b) { b[HeaderName + 3] = 'X'; },
         "File prefix format error on extract from %F"},
        {"more items than the session holds", [](QByteArray& b) { b.clear(); },
         "File prefix format error on extract from %F"},
        {"a stored size past the session",
         [](QByteArray& b) { b = withField(b, HeaderStoredSize, 0x7FFFFFF0); },
         "File prefix format error on extract from %F"},
        {"compression level 4", [](QByteArray& b) { b = withField(b, HeaderLevel, 4); },
         "Unsupported compression error on extract from %F"},
        {"data that inflates short", [](QByteArray& b) { b = withField(b, HeaderItemSize, 6000); },
         "Extract error on %Dsecond.txt"},
        {"damaged compressed data", [](QByteArray& b) { b[HeaderSize + 4] = char(b[HeaderSize + 4] ^ 0x55); },
         "Extract error on %Dsecond.txt"},
    };
    for (const Case& c : cases) {
        // Each case starts from undamaged bytes and a fresh Fixture, so damage never carries over.
        QByteArray damaged = itemBytes(second);
        c.damage(damaged);
        Fixture fx(twoItemFile(first, damaged));
        fx.att.ExtractPath = fx.path("");
        QString message;
        try {
            fx.att.ExtractSession("S");
            message = "(no error)";
        } catch (const Exception& e) {
            message = e.Message();
        }
        // %D ends in '/', matching how the target path appears in the message.
        EXPECT_EQ(message, QString(c.message).replace("%F", fx.exe).replace("%D", fx.path("") + '/')) << c.what;
        // the item before the failure stays; the failing one leaves nothing behind
        EXPECT_EQ(readFile(fx.path("first.txt")), "first item") << c.what;
        EXPECT_FALSE(QFile::exists(fx.path("second.txt"))) << c.what;
    }
}

// Stored names and folders come from the file: they cannot place a file
// outside the folder it is meant for.
TEST(KGSExeAttachment, UnsafePathsAreRefused)
{
    struct Case {
        Item item;
        bool withExtractPath;
        bool refused;
    };
    // Without an extract folder, absolute or climbing stored folders are refused; with one, names
    // that are "..", empty, or hold either separator are refused. "..x" passes because ".." counts
    // only as a whole path part.
    const std::vector<Case> cases = {
        {{"evil.txt", "C:\\Windows\\", "x"}, false, true},
        {{"evil.txt", "/tmp/", "x"}, false, true},
        {{"evil.txt", "..\\up", "x"}, false, true},
        {{"evil.txt", "a\\..\\..\\up", "x"}, false, true},
        {{"..", "", "x"}, true, true},
        {{"sub\\evil.txt", "", "x"}, true, true},
        {{"sub/evil.txt", "", "x"}, true, true},
        {{"", "", "x"}, true, true},
        // an absolute stored folder is harmless when the caller chooses the folder
        {{"fine.txt", "C:\\Windows\\", "x"}, true, false},
        {{"fine.txt", "dir\\..x", "x"}, false, false},
    };
    for (const Case& c : cases) {
        QByteArray bytes(10, 'P');
        appendSession(bytes, "S", {c.item});
        Fixture fx(bytes);
        const QString cwd = QDir::currentPath();
        // Relative stored folders must resolve inside the temporary folder.
        QDir::setCurrent(fx.dir.path());
        // The "dir/..x" folder is made for the one case that extracts there.
        QDir().mkpath("dir/..x");
        if (c.withExtractPath)
            fx.att.ExtractPath = fx.path("target");
        // The target folder is made for every case but used only when withExtractPath is set.
        QDir().mkpath(fx.path("target"));
        const QString error = errorOf<EKGSExtractError>([&] { fx.att.ExtractSession("S"); });
        QDir::setCurrent(cwd);
        // Only the prefix is compared; the part after the colon adds detail.
        EXPECT_EQ(error.startsWith("Unsafe item path on extract from " + fx.exe + ": "), c.refused)
            << c.item.folder.toStdString() << " " << c.item.name.toStdString() << " " << error.toStdString();
    }
    // Into a stream no path is used, so names do not matter.
    QByteArray bytes(10, 'P');
    // This item would be refused when written to a file.
    appendSession(bytes, "S", {{"..", "C:\\", "data"}});
    Fixture fx(bytes);
    TMemoryStream stream;
    fx.att.OutputStream = &stream;
    fx.att.ExtractSession("S");
    EXPECT_EQ(stream.Bytes(), "data");
}

TEST(KGSExeAttachment, AbortDeletesTheUnfinishedItem)
{
    Fixture fx(twoSessions());
    fx.att.ExtractPath = fx.path("");
    fx.att.OnProgressItem = [](TObject*, const QString& name, int p, bool& abort) {
        // Aborting at big.bin's first step past 0 stops the whole session: big.bin's partial file
        // is deleted, and empty.txt is never reached.
        abort = name == "big.bin" && p > 0;
    };
    fx.att.ExtractSession("Files");
    EXPECT_EQ(readFile(fx.path("a.txt")), "small");
    EXPECT_FALSE(QFile::exists(fx.path("big.bin")));
    EXPECT_FALSE(QFile::exists(fx.path("empty.txt")));

    int calls = 0;
    fx.att.OnProgressItem = nullptr;
    // The first OnProgress call is the session start, so aborting there writes nothing.
    fx.att.OnProgress = [&](TObject*, const QString&, int, bool& abort) { abort = ++calls == 1; };
    // a.txt is removed first, so its absence proves the second run wrote nothing.
    QFile::remove(fx.path("a.txt"));
    fx.att.ExtractSession("Files"); // aborted at the start
    EXPECT_FALSE(QFile::exists(fx.path("a.txt")));
}

TEST(KGSExeAttachment, ItemsFollowEachOtherInTheStream)
{
    Fixture fx(twoSessions());
    TMemoryStream stream;
    fx.att.OutputStream = &stream;
    std::vector<qint64> positions;
    fx.att.AfterExtractItem = [&](TObject*, const QString&, const TKGSItemInfo&, const QString&) {
        // Items are appended after the earlier ones, yet the position is back at 0 after each
        // item.
        positions.push_back(stream.Position());
    };
    fx.att.ExtractSession("Files");
    EXPECT_EQ(stream.Bytes(), "small" + bigData());
    EXPECT_EQ(positions, (std::vector<qint64>{0, 0, 0}));

    // a failing item is taken out of the stream again
    fx.write(twoItemFile({"good", "", "good"}, withField(itemBytes({"bad", "", QByteArray(3000, 'q')}), HeaderItemSize, 4000)));
    stream.Clear();
    // Into a stream, the message names only the item, with no folder.
    EXPECT_EQ(errorOf<EKGSExtractError>([&] { fx.att.ExtractSession("S"); }), "Extract error on bad");
    // Bytes already written for the failing item are removed, the good item stays, and the
    // position returns to 0.
    EXPECT_EQ(stream.Bytes(), "good");
    EXPECT_EQ(stream.Position(), 0);
}

TEST(KGSExeAttachment, AttachingPropertiesCheckTheirLengths)
{
    TKGSExeAttachment att;
    EXPECT_EQ(att.CompressionLevel, clDefault);
    // The limits are 63 characters for the creator, 23 for the key and 35 for the user; one more
    // throws its own error.
    att.SetCreator(QString(63, 'c'));
    EXPECT_EQ(errorOf<EKGSCreatorNameTooLong>([&] { att.SetCreator(QString(64, 'c')); }), "Creator name too long");
    att.SetKey(QString(23, 'k'));
    EXPECT_EQ(errorOf<EKGSKeyTooLong>([&] { att.SetKey(QString(24, 'k')); }), "Key too long");
    att.SetUser(QString(35, 'u'));
    EXPECT_EQ(errorOf<EKGSUserNameTooLong>([&] { att.SetUser(QString(36, 'u')); }), "User name too long");
    // A refused value leaves the previous one in place.
    EXPECT_EQ(att.Creator(), QString(63, 'c'));
}
