// A program of the same user that misbehaves on a local request socket (the
// data exchange's): it opens hundreds of connections and sends nothing, or
// half a request, or the process is out of descriptors when a request
// comes, or the socket's name is removed. The server goes on answering:
// it serves a bounded number of connections at once and refuses the rest
// with an answer, times idle ones out on its clock, never gives up its
// listening socket, listens again when the name is gone, and logs each of
// these. The flooding client is a process of its own, as it would be.

#include "LocalClient.h"
#include "LocalRequestServer.h"
#include "LogCapture.h"
#include "TickClock.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <vector>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Leaves the process `spare` descriptors more than it has open, for as long
// as it lives (as a program that has many files open).
class FewDescriptors {
public:
    explicit FewDescriptors(int spare)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_was);
        rlimit low = m_was;
        low.rlim_cur = rlim_t(openDescriptors() + spare);
        m_ok = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    ~FewDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_was); }
    FewDescriptors(const FewDescriptors&) = delete;
    FewDescriptors& operator=(const FewDescriptors&) = delete;
    bool Ok() const { return m_ok; }
    rlim_t Most() const { return m_was.rlim_max; }

private:
    rlimit m_was {};
    bool m_ok = false;
};

// Runs the action in a child process (a program of the same user) and
// answers its id at once. The action may only make system calls on what
// was prepared before (the process has threads); its answer is the exit code.
pid_t startClient(const std::function<int()>& action)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(action());
    return pid;
}

// Whether a byte can be read from the pipe now.
bool pipeReady(int fd)
{
    pollfd p {fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// The exit code of the child once it has ended, the event loop running
// meanwhile (so that a server in this process answers it); -1 if it does not end.
int waitServing(pid_t child)
{
    int status = 0;
    const bool ended = WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 60000);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a client process reads on the connection until the server closes it
// (or, when it never does, until the limit that only stops a broken test),
// ended by a NUL; its length.
size_t readReply(int fd, char* reply, size_t size)
{
    size_t got = 0;
    for (pollfd p {fd, POLLIN, 0}; got + 1 < size && ::poll(&p, 1, 30000) > 0;) {
        const ssize_t n = ::read(fd, reply + got, size - 1 - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    reply[got] = '\0';
    return got;
}

// What the flooding process does: opens `count` connections and says so,
// then reads each one's answer; the exit code is the number of connections
// that were not answered "ERROR", TAB and a message, then closed (at most 100).
int requestFlood(const sockaddr_un& addr, int count, rlim_t most, int ready)
{
    rlimit enough {most, most};
    ::setrlimit(RLIMIT_NOFILE, &enough);
    int fds[400];
    int bad = 0;
    for (int i = 0; i < count; ++i) {
        fds[i] = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fds[i] < 0 || ::connect(fds[i], reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
            ++bad;
    }
    if (::write(ready, "r", 1) != 1)
        return 100;
    for (int i = 0; i < count; ++i) {
        char reply[256];
        const size_t got = readReply(fds[i], reply, sizeof reply);
        if (std::strncmp(reply, "ERROR\t", 6) != 0 || got < 8 || std::strcmp(reply + got - 2, "\r\n") != 0)
            ++bad;
        ::close(fds[i]);
    }
    return bad > 99 ? 99 : bad;
}

class LocalRequestAbuse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server.OnRequest = [](const QByteArray& line) { return QByteArrayLiteral("OK\t") + line; };
        ASSERT_TRUE(server.Listen(Socket())) << server.ErrorString().toStdString();
        std::memset(&addr, 0, sizeof addr);
        addr.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(Socket());
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    }
    QString Socket() const { return dir.filePath("requests"); }
    QString Ask(const QByteArray& request) const { return AskLocal(Socket(), request); }
    static QString Busy() { return "ERROR\t" + QString::fromLatin1(TLocalRequestServer::BusyText()) + "\r\n"; }

    QTemporaryDir dir;
    ManualTickClock clock;
    TLocalRequestServer server {clock};
    sockaddr_un addr {};
};

TEST_F(LocalRequestAbuse, AFloodOfIdleConnectionsIsCappedRefusedAndTimedOut)
{
    LogCapture log;
    constexpr int flood = 300;
    FewDescriptors few(48); // far fewer than the flood would take
    ASSERT_TRUE(few.Ok());
    const int before = openDescriptors();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t client = startClient([&] {
        ::close(ready[0]);
        return requestFlood(addr, flood, few.Most(), ready[1]);
    });
    ::close(ready[1]);
    ASSERT_TRUE(WaitFor([&] { return pipeReady(ready[0]); }, 60000)) << "the flood's connections are made";
    ::close(ready[0]);

    // A request behind the flood is answered at once, that it must try again.
    EXPECT_EQ(Ask("hello\n"), Busy());
    EXPECT_TRUE(server.IsListening());
    EXPECT_TRUE(QFile::exists(Socket()));
    EXPECT_EQ(server.Connections(), TLocalRequestServer::MaxConnections);
    EXPECT_LE(openDescriptors(), before + TLocalRequestServer::MaxConnections + 4);
    EXPECT_TRUE(log.Contains(QStringLiteral("%1: 16 connections are being served; further ones are refused").arg(Socket())))
        << log.Joined().toStdString();

    // The idle ones are closed once their time is up, each answered.
    clock.Advance(TLocalRequestServer::RequestTimeoutMs - 1);
    Settle();
    EXPECT_EQ(server.Connections(), TLocalRequestServer::MaxConnections);
    clock.Advance(1);
    EXPECT_EQ(waitServing(client), 0) << "connections of the flood not answered with an error";
    EXPECT_TRUE(WaitFor([&] { return server.Connections() == 0; }));
    EXPECT_EQ(Ask("hello\n"), "OK\thello\r\n");
    EXPECT_TRUE(log.Contains(QStringLiteral("%1: a connection sent no complete request line within 10 seconds and was closed")
                                 .arg(Socket())));
    EXPECT_TRUE(log.Contains(QStringLiteral("connections were refused while 16 were being served")));
}

TEST_F(LocalRequestAbuse, AHalfSentRequestIsAnsweredAndClosedWhenItsTimeIsUp)
{
    LogCapture log;
    QLocalSocket client;
    client.connectToServer(Socket());
    ASSERT_TRUE(WaitFor([&] { return client.state() == QLocalSocket::ConnectedState; }));
    client.write("MachineList\t\t/tmp/out.txt");
    client.flush();
    ASSERT_TRUE(WaitFor([&] { return server.Connections() == 1; }));
    clock.Advance(TLocalRequestServer::RequestTimeoutMs - 1);
    Settle();
    EXPECT_EQ(client.bytesAvailable(), 0);
    EXPECT_EQ(client.state(), QLocalSocket::ConnectedState);

    clock.Advance(1);
    QByteArray reply;
    EXPECT_TRUE(WaitFor([&] {
        reply += client.readAll();
        return client.state() == QLocalSocket::UnconnectedState;
    }));
    reply += client.readAll();
    EXPECT_EQ(reply, "ERROR\tRequest timed out\r\n");
    EXPECT_TRUE(WaitFor([&] { return server.Connections() == 0; }));
    EXPECT_TRUE(log.Contains("a connection sent no complete request line within 10 seconds")) << log.Joined().toStdString();
}

TEST_F(LocalRequestAbuse, AConnectionThatFindsNoDescriptorFreeWaitsAndTheSocketStays)
{
    if (RUV_SANITIZED)
        GTEST_SKIP() << "the sanitizer build checks the type of an object through a pipe of its own, which a "
                        "process holding every descriptor cannot open: it would take that for a wrong type";
    LogCapture log;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    FewDescriptors few(8);
    ASSERT_TRUE(few.Ok());
    // Every descriptor taken, as by the rest of a busy program.
    std::vector<int> taken;
    for (int fd; (fd = ::dup(0)) >= 0;)
        taken.push_back(fd);
    const pid_t client = startClient([&] {
        rlimit enough {few.Most(), few.Most()};
        ::setrlimit(RLIMIT_NOFILE, &enough);
        for (const int fd : taken)
            ::close(fd);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
            ::write(fd, "hello\n", 6) != 6 || ::write(ready[1], "r", 1) != 1)
            return 1;
        char reply[64];
        readReply(fd, reply, sizeof reply);
        return std::strcmp(reply, "OK\thello\r\n") == 0 ? 0 : 2;
    });
    ASSERT_GT(client, 0);
    EXPECT_TRUE(WaitFor([&] { return pipeReady(ready[0]) && log.Contains("cannot accept a connection"); }))
        << log.Joined().toStdString();
    EXPECT_TRUE(server.IsListening());
    EXPECT_TRUE(QFile::exists(Socket()));

    for (const int fd : taken)
        ::close(fd);
    clock.Advance(TLocalRequestServer::AcceptRetryMs);
    EXPECT_EQ(waitServing(client), 0) << "the waiting connection was answered";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(LocalRequestAbuse, WhenTheSocketsNameIsGoneTheServerListensAgain)
{
    LogCapture log;
    EXPECT_EQ(Ask("hello\n"), "OK\thello\r\n");
    ASSERT_TRUE(QFile::remove(Socket())); // as a cleaner of the temporary folder does
    clock.Advance(TLocalRequestServer::ListenCheckMs - 1);
    EXPECT_FALSE(QFile::exists(Socket()));

    clock.Advance(1);
    EXPECT_EQ(Ask("hello\n"), "OK\thello\r\n");
    EXPECT_TRUE(server.IsListening());
    EXPECT_TRUE(log.Contains(QStringLiteral("%1 is gone; listening again").arg(Socket()))) << log.Joined().toStdString();
}

} // namespace
