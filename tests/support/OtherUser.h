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

#include <QString>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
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
