// The local sockets of a user (the data exchange "Ruvello", the announcement
// "CorvaneOpen") live in that user's runtime folder, which nobody else can
// enter: another user cannot listen there first to receive the requests
// (machine ids, output paths), nor block them with a socket of their own.

#include "FileModes.h"
#include "LocalMessage.h"
#include "LocalRequestServer.h"
#include "Locations.h"
#include "OtherUser.h"
#include "ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <cstring>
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

// What the other user's process does: makes the folder under our name, open
// to all (or a link to a folder of theirs), listens there as "Ruvello" and
// "CorvaneOpen", says it is ready and counts the connections it gets until
// told to stop; the count is its exit code.
int runtimeDirSquat(const QByteArray& folder, const QByteArray& theirs, bool asLink, int ready, int stop)
{
    if (asLink) {
        if (::mkdir(theirs.constData(), 0777) != 0 || ::chmod(theirs.constData(), 0777) != 0 ||
            ::symlink(theirs.constData(), folder.constData()) != 0)
            return 101;
    } else if (::mkdir(folder.constData(), 0777) != 0 || ::chmod(folder.constData(), 0777) != 0) {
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
        int ready[2], stop[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(stop), 0);
        const pid_t squatter = peer.Start([&] {
            ::close(ready[0]);
            ::close(stop[1]);
            return runtimeDirSquat(folder, theirs, asLink, ready[1], stop[0]);
        });
        ::close(ready[1]);
        ::close(stop[0]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the other user's listener is ready";

        QString why;
        EXPECT_EQ(RuntimeDir(&why), QString());
        EXPECT_EQ(why, own + (asLink ? " is a symbolic link" : " belongs to another user"));
        TLocalRequestServer server;
        EXPECT_FALSE(server.Listen("Ruvello"));
        EXPECT_EQ(server.ErrorString(), why);
        EXPECT_EQ(LocalSocketPath("Ruvello"), QString()) << "a client has no path to send a request to";
        EXPECT_FALSE(BroadcastLocalMessage("CorvaneOpen", "CorvaneOpen"));

        ::close(stop[1]);
        EXPECT_EQ(OtherUser::Wait(squatter), 0) << "connections the other user's listeners received";
        ::close(ready[0]);
    }
}

} // namespace
