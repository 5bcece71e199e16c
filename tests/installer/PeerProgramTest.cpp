// Ruvsetup run as the other user from a build they cannot reach (a clone in
// a folder closed to others, as root): the test runs a copy they can reach
// instead of failing to start the program.

#include "InstallHome.h"
#include "RuvsetupProcess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PeerProgram, AProgramOutOfTheOtherUsersReachRunsAsACopyTheyCanReach)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    QTemporaryDir closed; // 0700, root's: the other user cannot enter it
    QTemporaryDir open;
    ASSERT_TRUE(closed.isValid() && open.isValid());
    const QString program = closed.filePath("build/src/installer/Ruvsetup");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUV_RUVSETUP_PROGRAM), program));
    ASSERT_TRUE(SetMode(program, 0755));
    ASSERT_FALSE(CanRun(peer, program));
    ASSERT_TRUE(SetMode(open.path(), 0755));
    const QString theirHome = open.filePath("peer");
    ASSERT_TRUE(QDir().mkpath(theirHome));
    ASSERT_TRUE(GiveTo(theirHome, peer));

    const RuvsetupRun r = RunRuvsetup({"configure"}, theirHome, {.As = &peer, .Program = program});
    EXPECT_EQ(r.NotRun, "");
    EXPECT_EQ(r.Exit, 0) << r.Output.toStdString();
    EXPECT_TRUE(r.Output.contains("Alias CV_TEC_DATA added: " + theirHome + "/data/CV_TEC_DATA")) << r.Output.toStdString();
    EXPECT_TRUE(QFileInfo(theirHome + "/aliases.ini").isFile());
}

} // namespace
