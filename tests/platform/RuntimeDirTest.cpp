// The local sockets of a user (the data exchange "Ruvello", the announcement
// "CorvaneOpen") live in that user's runtime folder, which nobody else can
// enter: another user cannot listen there first to receive the requests
// (machine ids, output paths), nor block them with a socket of their own.

#include "FileModes.h"
#include "LocalClient.h"
#include "LocalMessage.h"
#include "LocalRequestServer.h"
#include "Locations.h"
#include "OtherUser.h"
#include "ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

class UserRuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // A temporary folder like /tmp.
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    }
    QString Own() const { return tmp.path() + QStringLiteral("/ruvello-%1").arg(::geteuid()); }
    // Our folder, as an earlier run left it: open to all.
    QByteArray OwnOpen() const
    {
        const QByteArray folder = QFile::encodeName(Own());
        EXPECT_EQ(::mkdir(folder.constData(), 0777), 0);
        EXPECT_EQ(::chmod(folder.constData(), 0777), 0);
        return folder;
    }

    QTemporaryDir tmp;
};

TEST_F(UserRuntimeFolder, SocketsLiveInXdgRuntimeDirWhenItIsTheUsersAlone)
{
    QTemporaryDir xdg; // 0700, ours
    ASSERT_TRUE(xdg.isValid());
    ScopedEnv runtime("XDG_RUNTIME_DIR", xdg.path());
    ScopedEnv temp("TMPDIR", tmp.path());
    EXPECT_EQ(LocalSocketPath("Ruvello"), xdg.path() + "/Ruvello");
    EXPECT_EQ(LocalSocketPath("/elsewhere/name"), "/elsewhere/name") << "a path is used as it is";

    TLocalRequestServer server;
    ASSERT_TRUE(server.Listen("Ruvello")) << server.ErrorString().toStdString();
    EXPECT_EQ(server.FullServerName(), xdg.path() + "/Ruvello");
    QLocalServer listener;
    ASSERT_TRUE(listener.listen(xdg.path() + "/CorvaneOpen"));
    EXPECT_TRUE(BroadcastLocalMessage("CorvaneOpen", "CorvaneOpen"));

    // A runtime folder that others can enter is not used.
    ASSERT_EQ(::chmod(QFile::encodeName(xdg.path()).constData(), 0755), 0);
    EXPECT_EQ(RuntimeDir(), Own());
    EXPECT_EQ(FileMode(Own()), 0700u);
}

TEST_F(UserRuntimeFolder, WithoutOneAFolderOfTheUsersOwnIsMadeInTheTemporaryFolder)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", QString());
    ScopedEnv temp("TMPDIR", tmp.path());
    EXPECT_EQ(LocalSocketPath("CorvaneOpen"), Own() + "/CorvaneOpen");
    EXPECT_EQ(FileMode(Own()), 0700u);
    // One of ours that others could enter (an earlier run's) is closed to them.
    ASSERT_EQ(::chmod(QFile::encodeName(Own()).constData(), 0755), 0);
    EXPECT_EQ(RuntimeDir(), Own());
    EXPECT_EQ(FileMode(Own()), 0700u);
}

// Where the other user's listeners go.
enum class RuntimeSquat { TheirFolder, TheirLink, OurOpenFolder };

// What the other user's process does: makes the folder under our name, open
// to all (or a link to a folder of theirs; or uses ours, which is open to
// all), listens there as "Ruvello" and "CorvaneOpen", says it is ready and
// counts the connections it gets until told to stop; the count is its exit
// code.
int runtimeDirSquat(const QByteArray& folder, const QByteArray& theirs, RuntimeSquat how, int ready, int stop)
{
    if (how == RuntimeSquat::TheirLink) {
        if (::mkdir(theirs.constData(), 0777) != 0 || ::chmod(theirs.constData(), 0777) != 0 ||
            ::symlink(theirs.constData(), folder.constData()) != 0)
            return 101;
    } else if (how == RuntimeSquat::TheirFolder &&
               (::mkdir(folder.constData(), 0777) != 0 || ::chmod(folder.constData(), 0777) != 0)) {
        return 102;
    }
    pollfd fds[3] = {{stop, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
    const char* names[] = {"/Ruvello", "/CorvaneOpen"};
    for (int i = 0; i < 2; ++i) {
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, theirs.constData(), sizeof addr.sun_path - 20);
        std::strcat(addr.sun_path, names[i]);
        fds[i + 1].fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fds[i + 1].fd < 0 || ::bind(fds[i + 1].fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fds[i + 1].fd, 8) != 0)
            return 103;
    }
    if (::write(ready, "r", 1) != 1)
        return 104;
    int connections = 0;
    for (;;) {
        if (::poll(fds, 3, 10000) <= 0)
            return 105;
        if (fds[0].revents != 0)
            return connections;
        for (int i = 1; i < 3; ++i)
            if (fds[i].revents & POLLIN) {
                ::close(::accept(fds[i].fd, nullptr, nullptr));
                ++connections;
            }
    }
}

TEST_F(UserRuntimeFolder, AFolderAnotherUserPlacedUnderOurNameIsNeverUsed)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    for (const bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "a link to a folder of theirs" : "a folder of theirs");
        QTemporaryDir other;
        ASSERT_TRUE(other.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(other.path()).constData(), 01777), 0);
        ScopedEnv runtime("XDG_RUNTIME_DIR", QString());
        ScopedEnv temp("TMPDIR", other.path());
        const QString own = other.path() + QStringLiteral("/ruvello-%1").arg(::geteuid());
        const QByteArray folder = QFile::encodeName(own);
        const QByteArray theirs = asLink ? QFile::encodeName(other.path() + "/theirs") : folder;
        OtherUserTask squatter;
        ASSERT_TRUE(squatter.Start(peer, [&](int ready, int stop) {
            return runtimeDirSquat(folder, theirs, asLink ? RuntimeSquat::TheirLink : RuntimeSquat::TheirFolder, ready,
                                   stop);
        })) << "the other user's listeners are ready";

        QString why;
        EXPECT_EQ(RuntimeDir(&why), QString());
        EXPECT_EQ(why, own + (asLink ? " is a symbolic link" : " belongs to another user"));
        TLocalRequestServer server;
        EXPECT_FALSE(server.Listen("Ruvello"));
        EXPECT_EQ(server.ErrorString(), why);
        EXPECT_EQ(LocalSocketPath("Ruvello"), QString()) << "a client has no path to send a request to";
        EXPECT_FALSE(BroadcastLocalMessage("CorvaneOpen", "CorvaneOpen"));

        EXPECT_EQ(squatter.Stop(), 0) << "connections the other user's listeners received";
    }
}

TEST_F(UserRuntimeFolder, WhatOthersPutIntoOurFolderWhileItWasOpenIsRemoved)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    ScopedEnv runtime("XDG_RUNTIME_DIR", QString());
    ScopedEnv temp("TMPDIR", tmp.path());
    // The other user listens in it.
    const QByteArray folder = OwnOpen();
    OtherUserTask squatter;
    ASSERT_TRUE(squatter.Start(peer, [&](int ready, int stop) {
        return runtimeDirSquat(folder, folder, RuntimeSquat::OurOpenFolder, ready, stop);
    })) << "the other user's listeners are ready";

    EXPECT_EQ(RuntimeDir(), Own());
    EXPECT_EQ(FileMode(Own()), 0700u);
    EXPECT_EQ(QDir(Own()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    TLocalRequestServer server;
    server.OnRequest = [](const QByteArray&) { return QByteArrayLiteral("OK\tours"); };
    ASSERT_TRUE(server.Listen("Ruvello")) << server.ErrorString().toStdString();
    EXPECT_EQ(AskLocal(LocalSocketPath("Ruvello"), "MachineList\t\t/tmp/out.txt\t\r\n"), "OK\tours\r\n");
    EXPECT_FALSE(BroadcastLocalMessage("CorvaneOpen", "CorvaneOpen"));

    EXPECT_EQ(squatter.Stop(), 0) << "connections the other user's listeners received";
}

TEST_F(UserRuntimeFolder, WhatCannotBeRemovedOrIsNoSocketOfOursIsNeverUsed)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    ScopedEnv runtime("XDG_RUNTIME_DIR", QString());
    ScopedEnv temp("TMPDIR", tmp.path());
    // A folder of the other user's, with a file of theirs in it, put into ours while it was open.
    const QByteArray theirs = OwnOpen() + "/Ruvello";
    const QByteArray inside = theirs + "/kept";
    ASSERT_EQ(peer.Run([&] {
        if (::mkdir(theirs.constData(), 0700) != 0)
            return 1;
        const int fd = ::open(inside.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        return fd >= 0 && ::close(fd) == 0 ? 0 : 2;
    }),
              0);
    QString why;
    EXPECT_EQ(RuntimeDir(&why), QString());
    EXPECT_EQ(why, Own() + " holds Ruvello of another user, which cannot be removed: Directory not empty");
    TLocalRequestServer server;
    EXPECT_FALSE(server.Listen("Ruvello"));
    EXPECT_EQ(server.ErrorString(), why);
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(inside)));

    // In a runtime folder of ours, a name that is no socket of ours is
    // neither connected to nor removed.
    QTemporaryDir xdg;
    ASSERT_TRUE(xdg.isValid());
    ScopedEnv ours("XDG_RUNTIME_DIR", xdg.path());
    QFile plain(xdg.filePath("Ruvello"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("kept\n");
    plain.close();
    EXPECT_FALSE(server.Listen("Ruvello"));
    EXPECT_EQ(server.ErrorString(), xdg.filePath("Ruvello") + " is not a socket");
    EXPECT_TRUE(QFileInfo::exists(xdg.filePath("Ruvello")));
}

} // namespace
