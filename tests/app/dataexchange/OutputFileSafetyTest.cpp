// The output file of a data-exchange request on a machine shared with other
// users: the name lies in a folder everybody writes to (as /tmp), where
// another user (a real one, in a process of their own) has put a symbolic
// link to one of our files, or a file of their own. The request is refused
// with the reason and nothing is written anywhere; our own files are
// replaced, never written through.

#include "DdeQBServer.h"
#include "ExchangeHome.h"
#include "FileModes.h"
#include "LocalClient.h"
#include "OtherUser.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class OutputFileSafety : public ExchangeHome {
protected:
    void SetUp() override
    {
        ExchangeHome::SetUp();
        ASSERT_TRUE(run.isValid() && shared.isValid() && mine.isValid());
        // A folder like /tmp: everybody may add names, only their owner may remove them.
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        ASSERT_TRUE(server.Start(run.filePath("Ruvello"))) << server.ErrorString().toStdString();
        std::unique_ptr<tMachine> m = NewMachine(QStringLiteral("Front"), QStringLiteral("COM1"), "tEcrTecFs1650");
        Store(*m);
        Write(Private(), "export PATH\n");
    }

    // The reply to MachineList into that file.
    QString Ask(const QString& file) const
    {
        return AskLocal(run.filePath("Ruvello"), ("MachineList\t\t" + file + "\t\r\n").toUtf8());
    }
    static QString Refused(const QString& file, const QString& reason)
    {
        return QStringLiteral("ERROR\tCannot create file \"%1\". %2\r\n").arg(file, reason);
    }
    static void Write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(text);
    }
    // A file of ours outside the shared folder, such as ~/.bashrc.
    QString Private() const { return mine.filePath("bashrc"); }
    QString Shared(const char* name) const { return shared.filePath(QLatin1String(name)); }

    static constexpr const char* kAnswer = "Front\tTec\tFs1650\tROM UNDEFINED\r\n";

    QTemporaryDir run, shared, mine;
    TDdeQBServer server;
};

TEST_F(OutputFileSafety, ALinkOrAFileOfAnotherUserIsRefusedAndLeftAsItIs)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    const QByteArray target = QFile::encodeName(Private());
    const QByteArray link = QFile::encodeName(Shared("out.txt"));
    const QByteArray theirs = QFile::encodeName(Shared("theirs.txt"));
    const QByteArray folderLink = QFile::encodeName(Shared("home"));
    const QByteArray mineFolder = QFile::encodeName(mine.path());
    // The other user's process puts the names there.
    ASSERT_EQ(peer.Run([&] {
        if (::symlink(target.constData(), link.constData()) != 0 ||
            ::symlink(mineFolder.constData(), folderLink.constData()) != 0)
            return 1;
        const int fd = ::open(theirs.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 || ::fchmod(fd, 0666) != 0 || ::write(fd, "theirs\n", 7) != 7)
            return 2;
        return ::close(fd) == 0 ? 0 : 3;
    }),
              0);

    EXPECT_EQ(Ask(Shared("out.txt")), Refused(Shared("out.txt"), "It is a symbolic link."));
    EXPECT_EQ(Ask(Shared("theirs.txt")), Refused(Shared("theirs.txt"), "It belongs to another user."));
    EXPECT_EQ(Ask(Shared("home") + "/bashrc"),
              Refused(Shared("home") + "/bashrc",
                      QStringLiteral("The folder %1 is a symbolic link of another user.").arg(Shared("home"))));

    EXPECT_EQ(FileBytes(Private()), "export PATH\n");
    EXPECT_EQ(QFileInfo(Shared("out.txt")).symLinkTarget(), Private()) << "the link stays";
    EXPECT_EQ(FileBytes(Shared("theirs.txt")), "theirs\n");
    struct stat st {};
    ASSERT_EQ(::lstat(theirs.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, peer.Uid());
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"home", "out.txt", "theirs.txt"}))
        << "no temporary file is left behind";
}

TEST_F(OutputFileSafety, OwnFilesAreReplacedNeverWrittenThrough)
{
    ASSERT_EQ(::symlink(QFile::encodeName(Private()).constData(), QFile::encodeName(Shared("link.txt")).constData()), 0);
    ASSERT_TRUE(QDir(shared.path()).mkdir("folder.txt"));
    Write(Shared("kept.txt"), "stale\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(Shared("kept.txt")).constData(), 0640), 0);
    const mode_t before = ::umask(022); // an ordinary umask: new files would be readable by all

    // Even a link of our own is not followed: the request names the link.
    EXPECT_EQ(Ask(Shared("link.txt")), Refused(Shared("link.txt"), "It is a symbolic link."));
    EXPECT_EQ(Ask(Shared("folder.txt")), Refused(Shared("folder.txt"), "It is not a plain file."));
    EXPECT_EQ(Ask(""), "ERROR\tCannot create file \"\". It names no file.\r\n");
    EXPECT_EQ(FileBytes(Private()), "export PATH\n");

    EXPECT_EQ(Ask(Shared("kept.txt")), "OK\t" + Shared("kept.txt") + "\r\n");
    EXPECT_EQ(FileBytes(Shared("kept.txt")), kAnswer);
    EXPECT_EQ(FileMode(Shared("kept.txt")), 0640u) << "an existing file keeps its mode";

    EXPECT_EQ(Ask(Shared("new.txt")), "OK\t" + Shared("new.txt") + "\r\n");
    EXPECT_EQ(FileBytes(Shared("new.txt")), kAnswer);
    EXPECT_EQ(FileMode(Shared("new.txt")), 0600u) << "the shop's data: readable by this user alone";
    ::umask(before);
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"folder.txt", "kept.txt", "link.txt", "new.txt"}));
}

} // namespace
