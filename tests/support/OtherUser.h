#pragma once
// Another user of the same machine, for tests of what such a user can do to
// this user's files and sockets: the user "ruvello-peer", which
// scripts/install-deps.sh makes when it runs as root (as CI does). Its
// actions run in a child process that has become that user; switching needs
// root, so without root, or without that user, the tests that need it skip.
//
//   OtherUser peer;
//   if (!peer.Usable()) GTEST_SKIP() << peer.WhyNot();
//   const QByteArray link = ...;               // prepared before the fork
//   EXPECT_EQ(peer.Run([&] { return ::symlink(target, link) == 0 ? 0 : 1; }), 0);
//
// An action runs in a forked copy of this process, which has threads: it
// may only make system calls on what was prepared before (no Qt, no
// allocation); its return value is the child's exit code.

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class OtherUser {
public:
    static constexpr const char* Name = "ruvello-peer";

    OtherUser()
    {
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("switching to another user needs root; run as root (as CI does) to run this test");
            return;
        }
        const passwd* pw = ::getpwnam(Name);
        if (!pw) {
            m_whyNot = QStringLiteral("there is no user %1 (scripts/install-deps.sh makes it when run as root)")
                           .arg(QLatin1String(Name));
            return;
        }
        m_uid = pw->pw_uid;
        m_gid = pw->pw_gid;
    }

    bool Usable() const { return m_whyNot.isEmpty(); }
    QString WhyNot() const { return m_whyNot; }
    uid_t Uid() const { return m_uid; }
    gid_t Gid() const { return m_gid; }

    // Starts the action in a child process running as the other user (or as
    // this user, `asOther` false) and returns the child's id at once.
    pid_t Start(const std::function<int()>& action, bool asOther = true) const
    {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        if (asOther && (::setgroups(0, nullptr) != 0 || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0))
            ::_exit(125);
        ::_exit(action());
    }
    // The exit code of a child started by Start (-1 when it did not end normally).
    static int Wait(pid_t pid)
    {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the action as the other user and answers its exit code.
    int Run(const std::function<int()>& action) const { return Wait(Start(action)); }

private:
    QString m_whyNot;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

// An action of the other user that goes on until it is told to stop (a
// listener, a loop that swaps folders): it writes one byte to `ready` once
// it is under way and ends when `stop` becomes readable (or closed).
//
//   OtherUserTask task;
//   ASSERT_TRUE(task.Start(peer, [&](int ready, int stop) { ...; return 0; }));
//   ...
//   EXPECT_EQ(task.Stop(), 0);
class OtherUserTask {
public:
    OtherUserTask() = default;
    OtherUserTask(const OtherUserTask&) = delete;
    OtherUserTask& operator=(const OtherUserTask&) = delete;
    ~OtherUserTask()
    {
        if (m_pid > 0)
            Stop();
    }

    // Starts the action as the user and waits until it is ready; false when
    // it ended before.
    bool Start(const OtherUser& user, const std::function<int(int ready, int stop)>& action)
    {
        int ready[2], stop[2];
        if (::pipe(ready) != 0 || ::pipe(stop) != 0)
            return false;
        m_pid = user.Start([&] {
            ::close(ready[0]);
            ::close(stop[1]);
            return action(ready[1], stop[0]);
        });
        ::close(ready[1]);
        ::close(stop[0]);
        m_stop = stop[1];
        char c = 0;
        const bool started = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        return started;
    }
    // Tells the action to stop and answers its exit code.
    int Stop()
    {
        ::close(m_stop);
        const int code = OtherUser::Wait(m_pid);
        m_pid = -1;
        return code;
    }

private:
    pid_t m_pid = -1;
    int m_stop = -1;
};

// What another user does in a folder everybody writes to: a symbolic link
// to `target` named `link`, and a file of theirs, readable and writable by
// all, named `file` and holding "theirs\n". For OtherUser::Run; 0 when done.
inline int PlaceLinkAndFile(const QByteArray& target, const QByteArray& link, const QByteArray& file)
{
    if (::symlink(target.constData(), link.constData()) != 0)
        return 1;
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0 || ::fchmod(fd, 0666) != 0 || ::write(fd, "theirs\n", 7) != 7)
        return 2;
    return ::close(fd) == 0 ? 0 : 3;
}
