// "Ruvsetup divide" on a copy of an old shared folder as a shop has it:
// tables and notes of several makers, folders of an earlier divide, the
// user's own files, and what another user planted there (links to our
// files and folders, a FIFO, a file of theirs); the root of the divided
// folders is the folder of Ruvello's live data, Ruvello running on it. A
// listing of every file before and after, byte for byte: each file is in
// its divided place, in CV_BACKUP, or where it was, and nothing outside
// the divide changed.

#include "DivideSafetyHome.h"
#include "FileModes.h"
#include "Locations.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using DivideOfAShopsFolder = DivideSafetyHome;

// Where a file that left its place may be: a divided folder or a backup.
bool DividedPlace(const QString& path)
{
    static const QRegularExpression place(
        QStringLiteral("^(CV_(CRS|SHARP|SAMSUNG|TEC|QB)_DATA(/Program (Data|Exports))?|CV_BACKUP/CV_[A-Z]+_BACKUP)/[^/]+$"));
    return place.match(path).hasMatch();
}

TEST_F(DivideOfAShopsFolder, EveryFileIsInItsPlaceInTheBackupOrWhereItWas)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
    const QString root = DataDir();
    const QString tec = root + "/CV_TEC_DATA";
    Database& live = DatabaseForFolder(tec);
    live.Exec("CREATE TABLE Sales (Day TEXT, Amount REAL)");
    live.Exec("INSERT INTO Sales VALUES ('Monday', 812.5)");
    // The user's own files beside the data, and the shared folder of the old system.
    MakeUsersOwnFiles(root);
    const QString s = Shared();
    MakeShopsFolder(s);
    for (const QString& f : {s + "/Backup", s + "/TextBkup"})
        ASSERT_TRUE(SetMode(f, 0777));
    // The other user's part.
    const QByteArray secret = QFile::encodeName(Mine() + "/secret.txt");
    const QByteArray victim = QFile::encodeName(Mine() + "/victim");
    const QByteArray tecLink = QFile::encodeName(s + "/TecSecret.DB");
    const QByteArray backupLink = QFile::encodeName(s + "/Backup/evil.db");
    const QByteArray folderLink = QFile::encodeName(s + "/CV_SHARP_DATA");
    const QByteArray fifo = QFile::encodeName(s + "/hang.DB");
    const QByteArray theirs = QFile::encodeName(s + "/peer notes.txt");
    ASSERT_EQ(peer.Run([&] {
        if (::symlink(secret.constData(), tecLink.constData()) != 0 ||
            ::symlink(secret.constData(), backupLink.constData()) != 0 ||
            ::symlink(victim.constData(), folderLink.constData()) != 0 || ::mkfifo(fifo.constData(), 0666) != 0)
            return 1;
        const int fd = ::open(theirs.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd >= 0 && ::write(fd, "theirs\n", 7) == 7 && ::close(fd) == 0 ? 0 : 2;
    }),
              0);

    const auto rootBefore = Listing(root);
    const auto sharedBefore = Listing(s);
    const auto mineBefore = Listing(Mine());
    const RuvsetupRun r = RunRuvsetup({"divide", s, root}, Home(), {.TimeLimitMs = 30000});
    ASSERT_TRUE(r.Finished) << "the divide waits on the FIFO";
    EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
    for (const QString& line : {s + "/TecSecret.DB is a symbolic link; it was left where it is.",
                                s + "/hang.DB is not a plain file; it was left where it is.",
                                s + "/Backup/evil.db is a symbolic link; it was left where it is."})
        EXPECT_TRUE(r.Output.contains(line)) << line.toStdString() << "\n" << r.Output.toStdString();

    // Byte for byte: a file that is not where it was is in a divided folder
    // or a backup under its own name; nothing else changed. The live
    // database gains the imported tables.
    const auto rootAfter = Listing(root);
    const auto sharedAfter = Listing(s);
    const auto placedAs = [&](const QString& name, const QByteArray& bytes) {
        for (const auto& [path, now] : rootAfter)
            if (DividedPlace(path) && QFileInfo(path).fileName() == name && now == bytes)
                return true;
        return false;
    };
    for (const auto& [path, bytes] : sharedBefore) {
        const auto now = sharedAfter.find(path);
        if (bytes == "<folder>" || (now != sharedAfter.end() && now->second == bytes))
            continue;
        EXPECT_TRUE(now == sharedAfter.end() && !bytes.startsWith("-> ") && bytes != "<other>" &&
                    placedAs(QFileInfo(path).fileName(), bytes))
            << "shared/" << path.toStdString() << " is lost";
    }
    for (const auto& [path, bytes] : rootBefore) {
        if (path.startsWith("CV_TEC_DATA/tables.sqlite") || bytes == "<folder>")
            continue;
        const auto now = rootAfter.find(path);
        if (now == rootAfter.end() || now->second != bytes) {
            EXPECT_TRUE(path.startsWith("Vantrel Exports/") && placedAs(QFileInfo(path).fileName(), bytes))
                << "data/" << path.toStdString() << " is lost";
        }
    }
    EXPECT_EQ(Listing(Mine()), mineBefore);
    for (const auto& [path, bytes] : rootAfter)
        EXPECT_NE(bytes, "my secret\n") << path.toStdString() << " holds a copy of what a link pointed at";

    // Where the files went.
    EXPECT_EQ(Read(root + "/CV_CRS_DATA/CRSNOTES.TXT"), "crs notes");
    EXPECT_EQ(Read(root + "/CV_SAMSUNG_DATA/SAMPLE.TXT"), "samsung sample");
    EXPECT_EQ(Read(root + "/CV_QB_DATA/QBACCOUNTS.IIF"), "accounts");
    EXPECT_TRUE(QFileInfo::exists(tec + "/Program Data/Default.tEcrPrgTecFs2600PLU.DB"));
    for (const char* maker : {"CRS", "SAMSUNG", "TEC"}) {
        EXPECT_EQ(Read(root + "/CV_" + maker + "_DATA/shop notes.txt"), "what the shop wrote") << maker;
        EXPECT_EQ(Read(root + "/CV_" + maker + "_DATA/peer notes.txt"), "theirs\n") << maker;
    }
    EXPECT_EQ(FileMode(tec + "/peer notes.txt"), 0600u) << "the copy is ours alone";
    EXPECT_EQ(rootAfter.at("CV_SHARP_DATA/keep-me.txt"), "mine\n");
    EXPECT_EQ(Listing(root + "/CV_SHARP_DATA").size(), 2u) << "a maker folder the divide did not fill stays as it was";
    EXPECT_EQ(Read(s + "/Backup/evil.db"), "my secret\n") << "the link is still there";
    EXPECT_FALSE(QFileInfo::exists(s + "/TextBkup")) << "backed up, then removed";
    QSqlQuery rows = live.Exec("SELECT Day FROM Sales");
    EXPECT_TRUE(rows.next() && rows.value(0).toString() == "Monday");
    EXPECT_TRUE(live.TableExists("TecPlu"));
}

} // namespace
