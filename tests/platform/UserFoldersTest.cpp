// The settings and data folders at start-up: RUVELLO_HOME naming a folder
// of another user (a real one, who made it in a process of their own and
// put a link under the settings file's name), a link of theirs, or a place
// below a folder of theirs is refused, saying why, before anything is made
// there; a folder of the user's own, reached directly or through a link of
// theirs, is used and closed to others.

#include "FileModes.h"
#include "Locations.h"
#include "OtherUser.h"
#include "ScopedEnv.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class UserFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid() && mine.isValid());
        // A temporary folder like /tmp.
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
        QFile f(Private());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Ports]\n");
    }
    // PrepareUserFolders sets the process's umask.
    void TearDown() override { ::umask(m_umask); }

    QString Private() const { return mine.filePath("ipte624.cgr"); }
    QString Tmp(const char* name) const { return tmp.filePath(QLatin1String(name)); }
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir tmp, mine;
    mode_t m_umask = [] {
        const mode_t was = ::umask(022);
        ::umask(was);
        return was;
    }();
};

TEST_F(UserFolders, AHomeThatIsAnotherUsersIsRefusedAndNothingIsMadeThere)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QByteArray theirs = QFile::encodeName(Tmp("theirs"));
    const QByteArray settingsLink = theirs + "/ipte624.cgr";
    const QByteArray target = QFile::encodeName(Private());
    const QByteArray link = QFile::encodeName(Tmp("link"));
    const QByteArray mineFolder = QFile::encodeName(mine.path());
    const QByteArray above = QFile::encodeName(Tmp("above"));
    ASSERT_EQ(peer.Run([&] {
        if (::mkdir(theirs.constData(), 0777) != 0 || ::chmod(theirs.constData(), 0777) != 0 ||
            ::symlink(target.constData(), settingsLink.constData()) != 0)
            return 1;
        if (::symlink(mineFolder.constData(), link.constData()) != 0)
            return 2;
        return ::mkdir(above.constData(), 0777) == 0 && ::chmod(above.constData(), 0777) == 0 ? 0 : 3;
    }),
              0);

    const std::pair<QString, QString> cases[] = {
        {Tmp("theirs"), Tmp("theirs") + " belongs to another user: use a folder of your own"},
        {Tmp("link"), Tmp("link") + " is a symbolic link of another user: use a folder of your own"},
        {Tmp("above") + "/shop", Tmp("above") + " belongs to another user, who could rename what it holds: use a folder below one of your own"},
    };
    for (const auto& [home, why] : cases) {
        SCOPED_TRACE(home.toStdString());
        ScopedEnv set("RUVELLO_HOME", home);
        EXPECT_EQ(PrepareUserFolders(), why);
    }
    EXPECT_EQ(Entries(Tmp("theirs")), QStringList({"ipte624.cgr"}));
    EXPECT_EQ(Entries(Tmp("above")), QStringList());
    EXPECT_EQ(Entries(mine.path()), QStringList({"ipte624.cgr"}));
    EXPECT_EQ(FileBytes(Private()), "[Ports]\n");
}

TEST_F(UserFolders, AHomeOfOursIsUsedAndClosedToOthersAlsoThroughALinkOfOurs)
{
    const QString home = mine.filePath("home");
    ASSERT_TRUE(QDir().mkdir(home));
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0755), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(home).constData(), QFile::encodeName(Tmp("shop")).constData()), 0);
    for (const QString& set : {home, Tmp("shop")}) {
        SCOPED_TRACE(set.toStdString());
        ScopedEnv env("RUVELLO_HOME", set);
        EXPECT_EQ(PrepareUserFolders(), "");
        EXPECT_EQ(FileMode(home), 0700u);
        EXPECT_EQ(FileMode(home + "/data"), 0700u);
    }
}

} // namespace
