// What the check of the data folders refuses, and what it leaves alone:
// each refusal says what to do about its own cause; a table file with a
// second name, or a lock with one, is refused at the start, before any
// window, as every other refusal is, and configure names it; and an entry
// of root that no other user may write into (lost+found at the top of a
// file system) is no reason to refuse a folder.

#include "AclText.h"
#include "AppStartup.h"
#include "DivideSafetyHome.h"
#include "Locations.h"
#include "QtPrinters.h"
#include "RuvelloRefusal.h"

#include <fcntl.h>

namespace {

class DataFolderRefusals : public DivideSafetyHome {
protected:
    void SetUp() override
    {
        DivideSafetyHome::SetUp();
        ASSERT_TRUE(SetMode(Home(), 0700));
        ASSERT_TRUE(QDir().mkpath(DataDir()));
    }
};

TEST_F(DataFolderRefusals, EachRefusalSaysWhatToDoAboutItsOwnCause)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString peerName = QLatin1String(OtherUser::Name);
    const QString shop = Base() + "/shop", tec = shop + "/CV_TEC_DATA";
    const QString risk = "they could rename a folder in it and put one of their own in its place";
    struct Case {
        const char* name;
        std::function<bool()> make; // as the user, after the shop folder was made 0755
        QString why;                // of DataFolderRefused(tec)
    };
    const QByteArray planted = QFile::encodeName(tec + "/Backup/tEcrRptTecPluGrp.db");
    const Case cases[] = {
        {"a file of another user",
         [&] {
             return QDir().mkpath(tec + "/Backup") && SetMode(tec, 0777) && SetMode(tec + "/Backup", 0777) &&
                    peer.Run([&] {
                        const int fd = ::open(planted.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                        return fd >= 0 && ::close(fd) == 0 ? 0 : 1;
                    }) == 0 &&
                    SetMode(tec + "/Backup", 0700) && SetMode(tec, 0700);
         },
         tec + "/Backup/tEcrRptTecPluGrp.db belongs to another user (" + peerName + "): remove it, or ask its owner to"},
        {"an ACL entry of another user",
         [&] { return SetAclText(shop, "u::rwx,u:" + peerName + ":rwx,g::r-x,m::rwx,o::r-x"); },
         shop + " can be changed by other users (its ACL entry u:" + peerName +
             " may write into it, without the sticky bit that /tmp has): " + risk +
             "; remove that entry (setfacl -x u:" + peerName + " " + shop + "), or use a folder below one of your own"},
        {"the mode",
         [&] { return SetMode(shop, 0777); },
         shop + " can be changed by other users (mode 0777, without the sticky bit that /tmp has): " + risk +
             "; take their write access away (chmod go-w " + shop + "), or use a folder below one of your own"},
        {"a hard link under a table's name",
         [&] { return ::link(QFile::encodeName(tec + "/tables.sqlite").constData(), QFile::encodeName(Base() + "/second").constData()) == 0; },
         tec + "/tables.sqlite has another name (a hard link), through which others could reach it: remove the other "
               "name, or put a copy of the file in its place"},
        {"a symbolic link under a table's name",
         [&] { return QFile::remove(tec + "/tables.sqlite") && QFile::link(Base() + "/second", tec + "/tables.sqlite"); },
         tec + "/tables.sqlite is a symbolic link: put the file itself in its place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(shop).removeRecursively();
        QFile::remove(Base() + "/second");
        ASSERT_TRUE(QDir().mkpath(tec) && SetMode(shop, 0755) && SetMode(tec, 0700));
        Write(tec + "/tables.sqlite", "");
        ASSERT_TRUE(SetMode(tec + "/tables.sqlite", 0600));
        if (!c.make())
            GTEST_SKIP() << "cannot make the case here (a file system without ACLs?)";
        EXPECT_EQ(DataFolderRefused(tec), c.why);
        // configure names the same cause, with nothing of its own advice that would not fit it.
        Write(Home() + "/aliases.ini", ("[Aliases]\nCV_TEC_DATA=" + tec + "\n").toLocal8Bit());
        const RuvsetupRun r = RunRuvsetup({"configure"}, Home());
        EXPECT_TRUE(r.Output.contains(c.why)) << r.Output.toStdString();
        EXPECT_FALSE(r.Output.contains("Move the folder")) << r.Output.toStdString();
        QFile::remove(Home() + "/aliases.ini");
    }
    QDir(shop).removeRecursively();
}

// A table file or the lock with a second name (the user's own file) is
// refused at the start, before any window, and configure names it.
TEST_F(DataFolderRefusals, ATableFileOrTheLockWithASecondNameIsRefusedAtTheStart)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_EQ(RunRuvsetup({"configure"}, Home()).Exit, 0);
    const QString tec = DataDir() + "/CV_TEC_DATA";
    Database& db = DatabaseForFolder(tec);
    db.Exec("CREATE TABLE Sales (Amount REAL)");
    CloseAllDatabases();
    for (const char* name : {"tables.sqlite", "ruvello.lock"}) {
        SCOPED_TRACE(name);
        const QString file = tec + '/' + name, second = Mine() + "/second";
        if (!QFileInfo::exists(file))
            Write(file, "");
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()), 0);
        const QString why = file + " has another name (a hard link), through which others could reach it: remove "
                                   "the other name, or put a copy of the file in its place";

        EXPECT_EQ(DataFoldersRefused(), "the data folder " + tec + " cannot be used: " + why);
        bool started = false;
        const QByteArray said = RuvelloRefusal(QStringLiteral(RUV_RUVELLO_PROGRAM), Home(), runtime.path(), &started);
        ASSERT_TRUE(started);
        EXPECT_TRUE(said.contains(" cannot be used: " + why.toLocal8Bit()))
            << "on the program's standard error: " << said.toStdString();
        EXPECT_FALSE(said.contains("Can not find DB")) << said.toStdString();
        const RuvsetupRun r = RunRuvsetup({"configure"}, Home());
        EXPECT_EQ(r.Exit, 1) << r.Output.toStdString();
        EXPECT_TRUE(r.Output.contains(why)) << r.Output.toStdString();
        ASSERT_TRUE(QFile::remove(second));
    }
}

// An entry of root that no other user may write into is no other user's
// doing: the other user's own data folder holding lost+found (root's, 0700,
// as at the top of a file system) is used, by Ruvsetup run as that user.
// One that others may write into is still refused.
TEST_F(DataFolderRefusals, AnEntryOfRootThatNoOtherUserMayWriteIntoIsAccepted)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString theirHome = Base() + "/peer";
    ASSERT_TRUE(QDir().mkpath(theirHome) && GiveTo(theirHome, peer) && SetMode(theirHome, 0700));
    const RuvsetupRun first = RunRuvsetup({"configure"}, theirHome, {.As = &peer});
    if (!first.NotRun.isEmpty())
        GTEST_SKIP() << first.NotRun.toStdString();
    ASSERT_EQ(first.Exit, 0) << first.Output.toStdString();
    const QString tec = theirHome + "/data/CV_TEC_DATA";
    ASSERT_TRUE(QDir().mkpath(tec + "/lost+found") && SetMode(tec + "/lost+found", 0700));
    ASSERT_TRUE(QDir().mkpath(tec + "/rootdocs") && SetMode(tec + "/rootdocs", 0755));
    Write(tec + "/rootdocs/README", "root's");

    const RuvsetupRun r = RunRuvsetup({"configure"}, theirHome, {.As = &peer});
    EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
    EXPECT_FALSE(r.Output.contains("passed over")) << r.Output.toStdString();
    EXPECT_FALSE(r.Output.contains("cannot")) << r.Output.toStdString();

    ASSERT_TRUE(SetMode(tec + "/rootdocs", 0777));
    const RuvsetupRun open = RunRuvsetup({"configure"}, theirHome, {.As = &peer});
    EXPECT_EQ(open.Exit, 1) << open.Output.toStdString();
    EXPECT_TRUE(open.Output.contains(tec + "/rootdocs belongs to another user (root): remove it, or ask its owner to"))
        << open.Output.toStdString();
}

} // namespace
