// The check every folder of Ruvello's settings and data passes: the folders
// a user normally has (a home folder, a folder below /tmp, "/" of root, a
// link of the user's own) are used; a folder another user made, a link of
// theirs, or a folder below one that lets others rename what it holds (a
// shop's shared folder, mode 2775 or 0777 without the sticky bit of /tmp)
// is refused, saying which folder and why. XDG_CONFIG_HOME and
// XDG_DATA_HOME get the same check as RUVELLO_HOME.

#include "FileModes.h"
#include "Locations.h"
#include "OtherUser.h"
#include "ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DataFolderCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // A temporary folder like /tmp.
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    }
    void TearDown() override { ::umask(m_umask); }

    QString Tmp(const QString& name) const { return tmp.filePath(name); }
    bool MakeFolder(const QString& path, mode_t mode) const
    {
        return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    }

    QTemporaryDir tmp;
    mode_t m_umask = [] {
        const mode_t was = ::umask(022);
        ::umask(was);
        return was;
    }();
};

struct FolderCase {
    const char* name;
    QString folder;
    QString refusal; // empty: used
};

TEST_F(DataFolderCheck, TheFoldersAUserNormallyHasAreUsed)
{
    ASSERT_TRUE(MakeFolder(Tmp("mine/data"), 0755));
    ASSERT_TRUE(MakeFolder(Tmp("sticky"), 01777));
    // A folder writable by the user's own group, which has no other member.
    ASSERT_TRUE(MakeFolder(Tmp("grouped"), 0775));
    ASSERT_EQ(::chown(QFile::encodeName(Tmp("grouped")).constData(), uid_t(-1), ::getegid()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(Tmp("mine/data")).constData(), QFile::encodeName(Tmp("link")).constData()), 0);
    const FolderCase cases[] = {
        {"a folder below /tmp", Tmp("mine/data"), {}},
        {"a folder not made yet", Tmp("mine/data/ruvello/CV_TEC_DATA"), {}},
        {"a link of the user's own", Tmp("link"), {}},
        {"below a folder everybody may write into, with the sticky bit", Tmp("sticky/ruvello"), {}},
        {"below a folder writable by a group of the user's own", Tmp("grouped/ruvello"), {}},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataFolderRefused(c.folder), "");
    }
    // A folder of the user's that others can enter is closed to them when asked.
    EXPECT_EQ(FileMode(Tmp("mine/data")), 0755u);
    EXPECT_EQ(DataFolderRefused(Tmp("link"), true), "");
    EXPECT_EQ(FileMode(Tmp("mine/data")), 0700u);
    // "/" of root is a folder above every data folder, and a root of the divided folders of root.
    if (::geteuid() == 0) {
        EXPECT_EQ(DataRootRefused("/"), "");
    }
}

TEST_F(DataFolderCheck, AFolderThatOthersMayRenameOrReplaceIsRefused)
{
    ASSERT_TRUE(MakeFolder(Tmp("open"), 0777));
    ASSERT_TRUE(MakeFolder(Tmp("open/CV_TEC_DATA"), 0700));
    ASSERT_TRUE(MakeFolder(Tmp("sticky"), 01777));
    ASSERT_EQ(::symlink(QFile::encodeName(Tmp("open/CV_TEC_DATA")).constData(), QFile::encodeName(Tmp("way")).constData()),
              0);
    const QString open = Tmp("open") + " can be changed by other users (mode 0777, without the sticky bit that /tmp "
                                       "has): they could rename a folder in it and put one of their own in its place; "
                                       "take their write access away (chmod go-w " + Tmp("open") +
                         "), or use a folder below one of your own";
    const FolderCase cases[] = {
        {"a folder below one everybody may write into", Tmp("open/CV_TEC_DATA"), open},
        {"a folder not made yet below it", Tmp("open/CV_TEC_DATA/Program Data"), open},
        {"a link of the user's own that leads below it", Tmp("way"), open},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataFolderRefused(c.folder), c.refusal);
    }
    // A root of the divided folders is a folder above them.
    EXPECT_EQ(DataRootRefused(Tmp("open")), open);
    EXPECT_EQ(DataRootRefused(Tmp("sticky")), "");
    EXPECT_EQ(DataFolderRefused(Tmp("open")), "") << "as a data folder itself, it is the user's own";
}

// The shop's shared folder: root's, of a group the other user belongs to,
// mode 2775; and what the other user made or linked.
TEST_F(DataFolderCheck, WhatAnotherUserMayChangeIsRefused)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString shop = Tmp("shop");
    ASSERT_TRUE(MakeFolder(shop + "/CV_TEC_DATA", 0700));
    ASSERT_EQ(::chown(QFile::encodeName(shop).constData(), 0, peer.Gid()), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shop).constData(), 02775), 0);
    const QByteArray theirs = QFile::encodeName(Tmp("theirs"));
    const QByteArray link = QFile::encodeName(Tmp("link"));
    const QByteArray target = QFile::encodeName(shop + "/CV_TEC_DATA");
    ASSERT_EQ(peer.Run([&] {
        return ::mkdir(theirs.constData(), 0777) == 0 && ::chmod(theirs.constData(), 0777) == 0 &&
                       ::symlink(target.constData(), link.constData()) == 0
                   ? 0
                   : 1;
    }),
              0);
    const FolderCase cases[] = {
        {"below the shop's folder", shop + "/CV_TEC_DATA",
         shop + " can be changed by other users (mode 2775, without the sticky bit that /tmp has): they could rename "
                "a folder in it and put one of their own in its place; take their write access away (chmod go-w " +
             shop + "), or use a folder below one of your own"},
        {"a folder of another user", Tmp("theirs"), Tmp("theirs") + " belongs to another user: use a folder of your own"},
        {"below a folder of another user", Tmp("theirs") + "/ruvello", Tmp("theirs") + " belongs to another user, who could rename what it holds: use a folder below one of your own"},
        {"a link of another user", Tmp("link"), Tmp("link") + " is a symbolic link of another user: use a folder of your own"},
        {"below a link of another user", Tmp("link") + "/Program Data", Tmp("link") + " is a symbolic link of another user: use a folder of your own"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataFolderRefused(c.folder), c.refusal);
    }
}

// XDG_CONFIG_HOME or XDG_DATA_HOME in a folder of another user is refused
// as RUVELLO_HOME is, and nothing is made there.
TEST_F(DataFolderCheck, SettingsOrDataFoldersInAFolderOfAnotherUserAreRefused)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QByteArray theirs = QFile::encodeName(Tmp("theirs"));
    ASSERT_EQ(peer.Run([&] { return ::mkdir(theirs.constData(), 0777) == 0 && ::chmod(theirs.constData(), 0777) == 0 ? 0 : 1; }),
              0);
    ASSERT_TRUE(MakeFolder(Tmp("home"), 0700));
    ScopedEnv noHome("RUVELLO_HOME", QString());
    ScopedEnv home("HOME", Tmp("home"));
    const std::pair<const char*, const char*> cases[] = {{"XDG_CONFIG_HOME", "XDG_DATA_HOME"},
                                                         {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}};
    for (const auto& [inTheirs, inOurs] : cases) {
        SCOPED_TRACE(inTheirs);
        ScopedEnv there(inTheirs, Tmp("theirs"));
        ScopedEnv here(inOurs, Tmp("home/own"));
        EXPECT_EQ(PrepareUserFolders(), Tmp("theirs") + " belongs to another user, who could rename what it holds: use a folder below one of your own");
        EXPECT_TRUE(QDir(Tmp("theirs")).isEmpty()) << "a folder was made in theirs";
    }
}

} // namespace
