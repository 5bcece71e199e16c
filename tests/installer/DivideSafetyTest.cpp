// The data divide on a machine shared with another user: it deletes only
// what it placed (never the live data, never a folder it did not fill),
// never follows a link another user put in the shared folder or swapped in
// while it runs, writes into no folder of another user, and refuses a
// shared folder it cannot read without changing anything.

#include "DivideSafetyHome.h"
#include "FileModes.h"
#include "Locations.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using DivideSafety = DivideSafetyHome;

// "Ruvsetup configure", one start of Ruvello (its tables with their WAL
// files, kept open while the divide runs), a maker folder with the user's
// own files; then "Ruvsetup divide SHARED ROOT" with ROOT the folder of the
// live data and SHARED holding files of no maker.
TEST_F(DivideSafety, TheLiveDataAndTheUsersOwnFilesAreNeverDeleted)
{
    ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
    const QString root = DataDir();
    const QString tec = root + "/CV_TEC_DATA";
    ASSERT_EQ(AliasPath(QString::fromLatin1(DataAliasName)), tec);
    Database& live = DatabaseForFolder(tec);
    live.Exec("CREATE TABLE Sales (Day TEXT, Amount REAL)");
    live.Exec("INSERT INTO Sales VALUES ('Monday', 812.5)");
    ASSERT_TRUE(QFileInfo::exists(tec + "/tables.sqlite-wal"));
    Write(root + "/CV_SHARP_DATA/keep-me.txt", "mine\n");
    Write(root + "/CV_SHARP_DATA/Manual.pdf", "%PDF-1.4 manual");
    Write(Shared() + "/notes.txt", "notes of the old system\n");
    Write(Shared() + "/Corvane.cfg", "[Old]\n");
    const auto before = Listing(root);

    const RuvsetupRun r = RunRuvsetup({"divide", Shared(), root}, Home());
    EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains("2 file(s) left in " + Shared() + ": Corvane.cfg, notes.txt")) << r.Output.toStdString();
    // Nothing of the live folder or the maker folder went; only the backup came.
    auto after = Listing(root);
    for (const auto& [path, bytes] : before) {
        if (path.startsWith("CV_TEC_DATA/tables.sqlite"))
            EXPECT_TRUE(after.count(path)) << path.toStdString();
        else
            EXPECT_EQ(after[path], bytes) << path.toStdString();
    }
    QSqlQuery sales = live.Exec("SELECT Day FROM Sales");
    EXPECT_TRUE(sales.next() && sales.value(0).toString() == "Monday") << "the live tables keep their rows";
    EXPECT_EQ(Read(root + "/CV_BACKUP/CV_DATA_BACKUP/notes.txt"), "notes of the old system\n");
    EXPECT_EQ(Read(Shared() + "/notes.txt"), "notes of the old system\n") << "no maker takes it: it stays";

    // The live folder itself is never divided.
    const auto tecBefore = Listing(tec);
    const RuvsetupRun own = RunRuvsetup({"divide", tec}, Home());
    EXPECT_EQ(own.Exit, 1);
    EXPECT_TRUE(own.Output.contains(tec + " is a folder Ruvello keeps its data in; it is not divided.  Nothing was "
                                          "changed."))
        << own.Output.toStdString();
    after = Listing(tec);
    for (const auto& [path, bytes] : tecBefore) {
        if (!path.startsWith("tables.sqlite")) {
            EXPECT_EQ(after[path], bytes) << path.toStdString();
        }
    }
    EXPECT_EQ(after.size(), tecBefore.size());
}

// A poll table the maker folder held already (the replacement refused) is
// the user's: only a poll table the divide placed is split.
TEST_F(DivideSafety, APollTableThatWasThereKeepsItsPolls)
{
    // Others may add to the folder, not rename what it holds: it may hold the divided folders.
    ASSERT_TRUE(SetMode(Shared(), 01777));
    const QString tec = Shared() + "/CV_TEC_DATA";
    ASSERT_TRUE(QDir().mkpath(tec));
    ASSERT_TRUE(SetMode(tec, 0700));
    WritePolls(tec + "/AllPolls.DB", {"tEcrCrsEr5200", "tEcrTecFs2600", "tEcrSamEr650"});
    const QByteArray mine = Read(tec + "/AllPolls.DB");
    WritePolls(Shared() + "/AllPolls.DB", {"tEcrTecMa1650", "tEcrCrsEr5200"});
    Write(Shared() + "/TecPlu.txt", "plu");

    ASSERT_TRUE(DivideHere(QString())) << Lines(Problems).toStdString();
    EXPECT_EQ(Read(tec + "/AllPolls.DB"), mine);
    EXPECT_EQ(Read(Shared() + "/AllPolls.DB"), Read(Shared() + "/CV_BACKUP/CV_DATA_BACKUP/AllPolls.DB"))
        << "the refused table stays in the shared folder";
    EXPECT_EQ(Read(tec + "/TecPlu.txt"), "plu");
}

// The other user's links: a maker folder of the shared folder that points
// at a folder of ours (the old divide emptied it), a backup folder of
// theirs that points at our ".ssh" (the old divide wrote their key there).
TEST_F(DivideSafety, LinksOfAnotherUserAreNeverFollowed)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QByteArray victim = QFile::encodeName(Mine() + "/victim");
    const QByteArray ssh = QFile::encodeName(Mine() + "/.ssh");
    const QByteArray sharp = QFile::encodeName(Shared() + "/CV_SHARP_DATA");
    const QByteArray backup = QFile::encodeName(Shared() + "/CV_BACKUP");
    const QByteArray dataBackup = QFile::encodeName(Shared() + "/CV_BACKUP/CV_DATA_BACKUP");
    const QByteArray keys = QFile::encodeName(Shared() + "/authorized_keys");
    struct Case {
        const char* name;
        std::function<int()> plant; // what the other user does first
        const char* refusal;
    };
    const Case cases[] = {
        {"a maker folder that is a link", [&] { return ::symlink(victim.constData(), sharp.constData()); },
         "/CV_SHARP_DATA is a symbolic link"},
        {"a backup folder of theirs holding a link",
         [&] {
             if (::mkdir(backup.constData(), 0777) != 0 || ::symlink(ssh.constData(), dataBackup.constData()) != 0)
                 return 1;
             const int fd = ::open(keys.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             return fd >= 0 && ::write(fd, "ssh-ed25519 BBBB theirs\n", 24) == 24 && ::close(fd) == 0 ? 0 : 2;
         },
         "/CV_BACKUP belongs to another user; the divide does not write into it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Shared()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Shared()));
        ASSERT_TRUE(SetMode(Shared(), 01777)); // others may add to it, not rename what it holds
        Write(Shared() + "/CRSNOTES.TXT", "crs notes");
        Write(Shared() + "/Common.txt", "for every maker");
        ASSERT_EQ(peer.Run(c.plant), 0);
        const auto mine = Listing(Mine());
        const auto shared = Listing(Shared());
        Problems.clear();

        EXPECT_FALSE(DivideHere(QString()));
        ASSERT_FALSE(Problems.isEmpty());
        EXPECT_TRUE(Problems.first().startsWith(Shared()) && Problems.first().contains(c.refusal) &&
                    Problems.first().endsWith("Nothing was changed."))
            << Lines(Problems).toStdString();
        EXPECT_EQ(Listing(Mine()), mine);
        EXPECT_EQ(Listing(Shared()), shared);
    }
    EXPECT_EQ(FileMode(Mine() + "/.ssh/authorized_keys"), 0600u);
}

// Names swapped for links after the divide has opened its folders: a
// folder of an earlier divide and our "TextBkup" renamed away by the other
// user and links to one of our folders put in their place, a file of the
// shared folder replaced by a link to our secret. The divided folders go
// into our data folder: in the shared folder, which lets the other user
// rename what it holds, the divide refuses to make them. The divide goes on
// in the folders it opened and leaves the links alone.
TEST_F(DivideSafety, ALinkSwappedInWhileTheDivideRunsIsNotFollowed)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString crs = Shared() + "/CV_CRS_DATA";
    ASSERT_TRUE(QDir().mkpath(crs));
    ASSERT_TRUE(SetMode(crs, 0700));
    Write(crs + "/CRSOLD.TXT", "from an earlier divide");
    Write(Shared() + "/CRSNOTES.TXT", "crs notes");
    Write(Shared() + "/CRS2.TXT", "more crs notes");
    Write(Shared() + "/TextBkup/Poll0001.txt", "poll text");
    const QString root = DataDir();
    ASSERT_TRUE(QDir().mkpath(root));
    const QByteArray folder = QFile::encodeName(crs);
    const QByteArray moved = QFile::encodeName(Shared() + "/moved");
    const QByteArray text = QFile::encodeName(Shared() + "/TextBkup");
    const QByteArray movedText = QFile::encodeName(Shared() + "/moved-text");
    const QByteArray victim = QFile::encodeName(Mine() + "/victim");
    const QByteArray notes = QFile::encodeName(Shared() + "/CRSNOTES.TXT");
    const QByteArray secret = QFile::encodeName(Mine() + "/secret.txt");
    const auto mine = Listing(Mine());
    const auto shared = Listing(Shared());
    EXPECT_FALSE(DivideHere(QString()));
    EXPECT_TRUE(!Problems.isEmpty() && Problems.first().startsWith(Shared() + " cannot hold the divided folders: ") &&
                Problems.first().endsWith("Nothing was changed."))
        << Lines(Problems).toStdString();
    EXPECT_EQ(Listing(Shared()), shared);
    Problems.clear();
    OnBackupQuestion = [&](const QString& question) {
        if (question.contains(Shared() + "?")) { // the first, before the distribution
            ASSERT_EQ(peer.Run([&] {
                return ::rename(folder.constData(), moved.constData()) == 0 &&
                               ::symlink(victim.constData(), folder.constData()) == 0 &&
                               ::unlink(notes.constData()) == 0 && ::symlink(secret.constData(), notes.constData()) == 0
                           ? 0
                           : 1;
            }),
                      0);
        } else if (question.contains("/TextBkup?")) { // once the divide has opened it
            ASSERT_EQ(peer.Run([&] {
                return ::rename(text.constData(), movedText.constData()) == 0 &&
                               ::symlink(victim.constData(), text.constData()) == 0
                           ? 0
                           : 1;
            }),
                      0);
        }
    };

    ASSERT_TRUE(DivideHere(root)) << Lines(Problems).toStdString();
    EXPECT_EQ(Listing(Mine()), mine);
    EXPECT_EQ(Read(root + "/CV_CRS_DATA/CRS2.TXT"), "more crs notes");
    EXPECT_EQ(Read(Shared() + "/moved/CRSOLD.TXT"), "from an earlier divide") << "a folder the divide does not fill";
    EXPECT_EQ(QFileInfo(Shared() + "/CRSNOTES.TXT").symLinkTarget(), Mine() + "/secret.txt") << "the link stays";
    EXPECT_FALSE(QFileInfo::exists(root + "/CV_CRS_DATA/CRSNOTES.TXT"));
    EXPECT_FALSE(QFileInfo::exists(root + "/CV_BACKUP/CV_DATA_BACKUP/CRSNOTES.TXT"));
    EXPECT_EQ(Problems.filter("CRSNOTES.TXT").size(), 2) << Lines(Problems).toStdString();
    EXPECT_EQ(Read(root + "/CV_BACKUP/CV_TEXT_BACKUP/Poll0001.txt"), "poll text");
    EXPECT_TRUE(QDir(Shared() + "/moved-text").isEmpty()) << "backed up, then deleted where it was opened";
    EXPECT_EQ(QFileInfo(Shared() + "/TextBkup").symLinkTarget(), Mine() + "/victim");
}

// The other user divides: a shared folder they cannot read, and a root of
// the divided folders that belongs to us though they may write into it.
// Each is refused with its reason and a non-zero exit; no alias and no
// folder changes.
TEST_F(DivideSafety, WhatTheUserMayNotReadOrOwnIsRefusedAndNothingChanges)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString theirHome = Base() + "/peer";
    const QString theirShared = Base() + "/peer-shared";
    const QString theirRoot = Base() + "/peer-root";
    const QString closed = Base() + "/closed";
    const QString ours = Base() + "/ours";
    for (const QString& f : {theirHome, theirShared, theirRoot, closed, ours})
        ASSERT_TRUE(QDir().mkpath(f));
    Write(theirHome + "/aliases.ini", "[Aliases]\nCorvane Data=/srv/old\n");
    Write(theirShared + "/CRSNOTES.TXT", "crs notes");
    for (const QString& f : {theirHome, theirHome + "/aliases.ini", theirShared, theirShared + "/CRSNOTES.TXT", theirRoot})
        ASSERT_TRUE(GiveTo(f, peer));
    Write(closed + "/CRSNOTES.TXT", "crs notes");
    Write(closed + "/AllPolls.DB", "polls");
    ASSERT_TRUE(SetMode(closed, 0700));
    ASSERT_TRUE(SetMode(ours, 0777));
    struct Case {
        QString shared, root, said;
    };
    const Case cases[] = {
        {closed, theirRoot, "Cannot read the folder " + closed + ": Permission denied."},
        {theirShared, ours, ours + " belongs to another user; the divided folders go only into a folder of your own."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        auto before = Listing(Base());
        before.erase("peer/data"); // Ruvsetup makes its user's data folder first
        const RuvsetupRun r = RunRuvsetup({"divide", c.shared, c.root}, theirHome, {.As = &peer});
        if (!r.NotRun.isEmpty())
            GTEST_SKIP() << r.NotRun.toStdString();
        EXPECT_EQ(r.Exit, 1) << r.Output.toStdString();
        EXPECT_TRUE(r.Output.contains("Ruvsetup: error: " + c.said + "  Nothing was changed.")) << r.Output.toStdString();
        EXPECT_FALSE(r.Output.contains("Alias")) << r.Output.toStdString();
        auto after = Listing(Base());
        after.erase("peer/data");
        EXPECT_EQ(after, before);
    }
}

} // namespace
