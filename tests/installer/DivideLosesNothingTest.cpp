// What the divide never loses: the backups of two shared folders divided
// into the same folder, which hold files of the same names; the files of a
// divide whose import into Ruvello's tables fails (it says which tables and
// ends with exit code 1); a file of another user in the shared folder,
// which is copied at most and stays theirs where it was; and the shared
// poll table, whose divided copies hold each maker's polls only.

#include "DivideSafetyHome.h"
#include "Locations.h"
#include "StopPoints.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class DivideLosesNothing : public DivideSafetyHome {
protected:
    // Every file of a listing taken before is whole now: where it was, or
    // under its name (or a second file of it) somewhere below `root`.
    static void ExpectWhole(const std::map<QString, QByteArray>& before, const QString& folder, const QString& root)
    {
        const auto now = Listing(folder);
        const auto divided = Listing(root);
        for (const auto& [path, bytes] : before) {
            if (bytes == "<folder>")
                continue;
            const auto there = now.find(path);
            if (there != now.end() && there->second == bytes)
                continue;
            EXPECT_TRUE(HoldsFile(divided, QFileInfo(path).fileName(), bytes))
                << (folder + "/" + path).toStdString() << " is lost";
        }
    }
};

// Two old shared folders of two shops, both with a report backup, a text
// backup and a TEC file of the same names, divided one after the other
// into the user's data folder.
TEST_F(DivideLosesNothing, ASecondDivideIntoTheSameFolderKeepsEveryBackup)
{
    const QString s1 = Base() + "/shop1";
    const QString s2 = Base() + "/shop2";
    for (const QString& s : {s1, s2}) {
        const QByteArray which = QFileInfo(s).fileName().toLatin1();
        Write(s + "/Backup/tEcrRptTecPluGrp.db", "report backup of " + which);
        Write(s + "/TextBkup/Poll0001.txt", "poll text of " + which);
        Write(s + "/TecNotes.txt", "tec notes of " + which);
    }
    const auto before1 = Listing(s1);
    const auto before2 = Listing(s2);
    const QString root = DataDir();

    const RuvsetupRun first = RunRuvsetup({"divide", s1, root}, Home());
    ASSERT_EQ(first.Exit, 0) << first.Output.toStdString();
    EXPECT_TRUE(first.Output.contains("1 file(s) moved into CV_TEC_DATA below " + root + ", 3 file(s) backed up into " +
                                      root + "/CV_BACKUP."))
        << first.Output.toStdString();
    const RuvsetupRun second = RunRuvsetup({"divide", s2, root}, Home());
    EXPECT_EQ(second.Exit, 0) << second.Output.toStdString();
    EXPECT_TRUE(second.Output.contains(
        s2 + "/TextBkup/Poll0001.txt was backed up as " + root + "/CV_BACKUP/CV_TEXT_BACKUP/Poll0001 (2).txt: the backup " +
        root + "/CV_BACKUP/CV_TEXT_BACKUP/Poll0001.txt holds other bytes and was kept."))
        << second.Output.toStdString();
    EXPECT_TRUE(second.Output.contains("3 file(s) backed up into " + root + "/CV_BACKUP (3 of them under a new name, "
                                       "beside an earlier backup that holds other bytes)"))
        << second.Output.toStdString();

    ExpectWhole(before1, s1, root);
    ExpectWhole(before2, s2, root);
    EXPECT_EQ(Read(root + "/CV_BACKUP/CV_REPORT_BACKUP/tEcrRptTecPluGrp.db"), "report backup of shop1");
    EXPECT_EQ(Read(root + "/CV_BACKUP/CV_REPORT_BACKUP/tEcrRptTecPluGrp (2).db"), "report backup of shop2");
    EXPECT_EQ(Read(root + "/CV_TEC_DATA/TecNotes.txt"), "tec notes of shop1") << "a replacement is asked, never made unasked";
    EXPECT_EQ(Read(s2 + "/TecNotes.txt"), "tec notes of shop2");

    // The same folder again: what is in the backup already is not copied twice.
    const auto backups = Listing(root + "/CV_BACKUP");
    Write(s2 + "/TextBkup/Poll0001.txt", "poll text of shop2");
    const RuvsetupRun third = RunRuvsetup({"divide", s2, root}, Home());
    EXPECT_EQ(third.Exit, 0) << third.Output.toStdString();
    EXPECT_EQ(Listing(root + "/CV_BACKUP"), backups);
    EXPECT_FALSE(QFileInfo::exists(s2 + "/TextBkup")) << "its file is in the backup";
}

// The TEC tables cannot go into Ruvello's tables: the folder they are
// divided into lies under a path longer than the database engine takes.
TEST_F(DivideLosesNothing, AnImportThatFailsEndsTheDivideWithExitCode1AndNamesTheTables)
{
    QString root = Base() + "/deep";
    while (root.size() < 3990)
        root += "/" + QString(std::clamp<qsizetype>(3990 - root.size() - 1, 1, 200), 'd');
    ASSERT_TRUE(QDir().mkpath(root));
    const QString s = Shared();
    ASSERT_TRUE(SetMode(s, 0755));
    WritePolls(s + "/AllPolls.DB", {"tEcrTecFs2600", "tEcrCrsEr5200", "tEcrTecMa1650"});
    {
        TParadoxWriter w(s + "/TecPlu.DB", {{"PLU Number", 4, 4}, {"Name", 1, 20}}, 1);
        w.Append({101, QStringLiteral("Cr\u00eape")});
    }
    Write(s + "/CRSNOTES.TXT", "crs notes");
    const auto before = Listing(s);

    const RuvsetupRun r = RunRuvsetup({"divide", s, root}, Home());
    EXPECT_EQ(r.Exit, 1) << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains("Ruvsetup: error: The import into Ruvello's tables failed for " + root +
                                  "/CV_TEC_DATA/AllPolls.DB ("))
        << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains(", " + root + "/CV_TEC_DATA/TecPlu.DB (")) << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains("With ERROR CODE: 18")) << r.Output.toStdString();
    EXPECT_FALSE(r.Output.contains("Alias")) << "a divide that fails changes no alias";
    ExpectWhole(before, s, root);
    EXPECT_EQ(PollClasses(root + "/CV_TEC_DATA/AllPolls.DB"), QStringList({"tEcrTecFs2600", "tEcrTecMa1650"}));
}

// Another user's notes in the shared folder and in its text backup: copied
// where the divide copies, and left where they were, theirs; the user's own
// files move.
TEST_F(DivideLosesNothing, AFileOfAnotherUserIsCopiedAndStaysWhereItWas)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString s = Shared();
    Write(s + "/CRSNOTES.TXT", "crs notes");
    Write(s + "/TecPlu.txt", "plu");
    ASSERT_TRUE(QDir().mkpath(s + "/TextBkup"));
    ASSERT_TRUE(SetMode(s + "/TextBkup", 0777));
    const QByteArray notes = QFile::encodeName(s + "/peer notes.txt");
    const QByteArray poll = QFile::encodeName(s + "/TextBkup/Poll0002.txt");
    ASSERT_EQ(peer.Run([&] {
        for (const QByteArray& name : {notes, poll}) {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0 || ::write(fd, "theirs\n", 7) != 7 || ::close(fd) != 0)
                return 1;
        }
        return 0;
    }),
              0);
    const QString root = DataDir();

    const RuvsetupRun r = RunRuvsetup({"divide", s, root}, Home());
    EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
    for (const QString& theirs : {s + "/peer notes.txt", s + "/TextBkup/Poll0002.txt"}) {
        EXPECT_EQ(Read(theirs), "theirs\n") << theirs.toStdString();
        EXPECT_TRUE(r.Output.contains("Ruvsetup: warning: " + theirs + " belongs to another user; it was copied and "
                                                                       "left where it is."))
            << r.Output.toStdString();
        struct stat st {};
        EXPECT_TRUE(::stat(QFile::encodeName(theirs).constData(), &st) == 0 && st.st_uid == peer.Uid());
    }
    for (const char* maker : {"CRS", "TEC"})
        EXPECT_EQ(Read(root + "/CV_" + maker + "_DATA/peer notes.txt"), "theirs\n") << maker;
    EXPECT_EQ(Read(root + "/CV_BACKUP/CV_TEXT_BACKUP/Poll0002.txt"), "theirs\n");
    EXPECT_TRUE(r.Output.contains("1 file(s) left in " + s + ": peer notes.txt")) << r.Output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(s + "/CRSNOTES.TXT")) << "the user's own file moves";
}

// The shared poll table holds the polls of every maker, and each maker's
// copy of it holds that maker's polls only (those of a maker without a file
// of its own, and so without a folder, are in no copy): the table leaves
// the shared folder only while its backup holds it as it is. Another user
// who puts a table of theirs in its place while the backup is made, and
// the table back afterwards, leaves a backup of their table; a backup the
// user declines leaves none. Either way the table stays where it was,
// whole, and a line says why.
struct PollTableCase {
    const char* name;
    bool swapped; // another user's table stands in its place while the backup is made
    bool backups; // the user wants the backup
};

std::string PollTableCaseName(const testing::TestParamInfo<PollTableCase>& info)
{
    return info.param.name;
}

class PollTableBackup : public DivideLosesNothing, public testing::WithParamInterface<PollTableCase> {
protected:
    void TearDown() override
    {
        SetStopPointHandler(nullptr);
        DivideLosesNothing::TearDown();
    }
};

TEST_P(PollTableBackup, ThePollTableLeavesTheSharedFolderOnlyWhileItsBackupHoldsIt)
{
    const PollTableCase c = GetParam();
    OtherUser peer;
    if (c.swapped && !peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString s = Shared();
    WritePolls(s + "/AllPolls.DB", {"tEcrTecFs2600", "tEcrCrsEr5200", "tEcrSharpXe", "tEcrSamEr650", "tEcrTecMa1650"});
    Write(s + "/TecPlu.txt", "plu");
    Write(s + "/CRSNOTES.TXT", "crs notes");
    const QString theirs = Base() + "/theirs";
    ASSERT_TRUE(QDir().mkpath(theirs));
    WritePolls(theirs + "/AllPolls.DB", {"tEcrTecFs2600", "tEcrCrsEr5200"});
    if (c.swapped) {
        ASSERT_TRUE(GiveTo(theirs, peer));
        ASSERT_TRUE(GiveTo(theirs + "/AllPolls.DB", peer));
    }
    const QByteArray polls = Read(s + "/AllPolls.DB");
    const QByteArray theirPolls = Read(theirs + "/AllPolls.DB");
    ASSERT_NE(polls, theirPolls);
    const auto before = Listing(s);
    const QByteArray here = QFile::encodeName(s + "/AllPolls.DB");
    const QByteArray there = QFile::encodeName(theirs + "/AllPolls.DB");
    if (c.swapped) {
        SetStopPointHandler([&](const char* at) {
            // Just before the backup of the shared folder, and again just after it.
            if (qstrcmp(at, "divide step 5") != 0 && qstrcmp(at, "divide step 6") != 0)
                return;
            EXPECT_EQ(peer.Run([&] {
                return ::renameat2(AT_FDCWD, here.constData(), AT_FDCWD, there.constData(), RENAME_EXCHANGE) == 0 ? 0 : 1;
            }),
                      0)
                << at;
        });
    }
    Backups = c.backups;
    const QString root = DataDir();
    ASSERT_TRUE(QDir().mkpath(root));

    ASSERT_TRUE(DivideHere(root)) << Lines(Problems).toStdString();
    SetStopPointHandler(nullptr);
    EXPECT_EQ(Read(s + "/AllPolls.DB"), polls) << "its only whole copy";
    ExpectWhole(before, s, root);
    EXPECT_EQ(Problems.filter(s + "/AllPolls.DB was kept: ").size(), 1) << Lines(Problems).toStdString();
    EXPECT_EQ(PollClasses(root + "/CV_CRS_DATA/AllPolls.DB"), QStringList({"tEcrCrsEr5200"}));
    EXPECT_EQ(PollClasses(root + "/CV_TEC_DATA/AllPolls.DB"), QStringList({"tEcrTecFs2600", "tEcrTecMa1650"}));
    EXPECT_EQ(Read(theirs + "/AllPolls.DB"), theirPolls);
    if (c.swapped) {
        EXPECT_EQ(Read(root + "/CV_BACKUP/CV_DATA_BACKUP/AllPolls.DB"), theirPolls) << "what stood there then";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PollTableBackup,
                         testing::Values(PollTableCase{"AnotherUsersTableInItsPlaceWhileItIsBackedUp", true, true},
                                         PollTableCase{"ABackupTheUserDeclined", false, false}),
                         PollTableCaseName);

} // namespace
