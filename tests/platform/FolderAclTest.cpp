// A folder whose ACL lets another user write into it is open to them as a
// folder of mode 0777 would be, though `ls` shows 0775 and a group of the
// user's own: the other user can rename what it holds. So it needs the
// sticky bit as a folder above a data folder, as XDG_DATA_HOME and as the
// root of the divided folders. An ACL entry that the mask keeps from
// writing, or one of the user's own, opens nothing.

#include "AclText.h"
#include "Locations.h"
#include "OtherUser.h"
#include "QtPrinters.h"
#include "ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class FolderAcl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(m_tmp.path()).constData(), 0755), 0);
    }
    void TearDown() override { ::umask(m_umask); }

    QString Tmp(const QString& name) const { return m_tmp.filePath(name); }
    // A folder of the user's, mode 0755, with the ACL given in its text form;
    // false when the file system keeps no ACLs.
    bool MakeWithAcl(const QString& path, const QString& acl, mode_t mode = 0755)
    {
        return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0 && SetAclText(path, acl);
    }
    // Refused for the ACL entry `entry` ("u:ruvello-peer") that lets another user write.
    static QString Open(const QString& folder, const QString& entry)
    {
        return folder + QStringLiteral(" can be changed by other users (its ACL entry %1 may write into it, without the "
                                       "sticky bit that /tmp has): they could rename a folder in it and put one of "
                                       "their own in its place; remove that entry (setfacl -x %1 %2), or use a folder "
                                       "below one of your own")
                            .arg(entry, folder);
    }

private:
    QTemporaryDir m_tmp;
    mode_t m_umask = [] {
        const mode_t was = ::umask(022);
        ::umask(was);
        return was;
    }();
};

TEST_F(FolderAcl, AFolderTheAclLetsAnotherUserWriteIntoIsOpenToThem)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString user = QStringLiteral("u::rwx,u:%1:rwx,g::r-x,m::rwx,o::r-x").arg(QLatin1String(OtherUser::Name));
    const QString group = QStringLiteral("u::rwx,g::r-x,g:%1:rwx,m::rwx,o::r-x").arg(peer.Gid());
    if (!MakeWithAcl(Tmp("P"), user))
        GTEST_SKIP() << "the file system of " << Tmp("P").toStdString() << " keeps no ACLs";
    ASSERT_TRUE(MakeWithAcl(Tmp("G"), group));

    // The other user can indeed rename what the folder holds.
    ASSERT_TRUE(QDir().mkpath(Tmp("P/CV_TEC_DATA")));
    const QByteArray from = QFile::encodeName(Tmp("P/CV_TEC_DATA"));
    const QByteArray aside = QFile::encodeName(Tmp("P/aside"));
    ASSERT_EQ(peer.Run([&] { return ::rename(from.constData(), aside.constData()) == 0 && ::rename(aside.constData(), from.constData()) == 0 ? 0 : 1; }),
              0);

    const struct group* g = ::getgrgid(peer.Gid());
    ASSERT_NE(g, nullptr);
    const std::pair<QString, QString> entries[] = {{Tmp("P"), "u:" + QLatin1String(OtherUser::Name)},
                                                   {Tmp("G"), "g:" + QString::fromLocal8Bit(g->gr_name)}};
    for (const auto& [folder, entry] : entries) {
        SCOPED_TRACE(folder.toStdString());
        const QString why = Open(folder, entry);
        EXPECT_EQ(DataFolderRefused(folder + "/CV_TEC_DATA"), why) << "as the folder above CV_TEC_DATA";
        EXPECT_EQ(DataRootRefused(folder), why) << "as the root of the divided folders";
        ASSERT_TRUE(QDir().mkpath(Tmp("home")));
        ScopedEnv noHome("RUVELLO_HOME", QString());
        ScopedEnv home("HOME", Tmp("home"));
        ScopedEnv config("XDG_CONFIG_HOME", Tmp("home/.config"));
        ScopedEnv data("XDG_DATA_HOME", folder);
        EXPECT_EQ(PrepareUserFolders(), why) << "as XDG_DATA_HOME";
        EXPECT_FALSE(QFileInfo::exists(folder + "/ruvello")) << "a folder was made in it";
    }
}

// What the ACL does not open: a writing entry the mask holds back, an
// entry of the user's own, and a folder with the sticky bit.
TEST_F(FolderAcl, AnAclThatOpensNothingToOthersIsNoReason)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QString peerName = QLatin1String(OtherUser::Name);
    const std::pair<const char*, QString> cases[] = {
        {"masked", QStringLiteral("u::rwx,u:%1:rwx,g::r-x,m::r-x,o::r-x").arg(peerName)},
        {"own", QStringLiteral("u::rwx,u:%1:rwx,g::r-x,m::rwx,o::r-x").arg(::geteuid())},
    };
    for (const auto& [name, acl] : cases) {
        SCOPED_TRACE(name);
        if (!MakeWithAcl(Tmp(name), acl))
            GTEST_SKIP() << "the file system of " << Tmp(name).toStdString() << " keeps no ACLs";
        EXPECT_EQ(DataFolderRefused(Tmp(name) + "/CV_TEC_DATA"), "");
        EXPECT_EQ(DataRootRefused(Tmp(name)), "");
    }
    ASSERT_TRUE(MakeWithAcl(Tmp("sticky"), QStringLiteral("u::rwx,u:%1:rwx,g::r-x,m::rwx,o::r-x").arg(peerName), 01755));
    EXPECT_EQ(DataFolderRefused(Tmp("sticky/CV_TEC_DATA")), "") << "the sticky bit keeps them from renaming it";
}

} // namespace
