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
#include "LogCapture.h"
#include "OtherUser.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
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
    QString Ask(const QString& file) const { return AskRaw(QFile::encodeName(file)); }
    // The same, the name given as bytes.
    QString AskRaw(const QByteArray& file) const
    {
        return AskLocal(run.filePath("Ruvello"), "MachineList\t\t" + file + "\t\r\n");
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
        if (::symlink(mineFolder.constData(), folderLink.constData()) != 0)
            return 4;
        return PlaceLinkAndFile(target, link, theirs);
    }),
              0);

    EXPECT_EQ(Ask(Shared("out.txt")), Refused(Shared("out.txt"), "It is a symbolic link."));
    EXPECT_EQ(Ask(Shared("theirs.txt")), Refused(Shared("theirs.txt"), "It belongs to another user (ruvello-peer)."));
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

// What the other user's process does: swaps their folder `dir` and their
// link `link` (both in a folder of theirs), over and over, until told to
// stop; the exit code is 0 when it swapped.
int outputFolderSwapper(const char* dir, const char* link, int ready, int stop)
{
    pollfd told {stop, POLLIN, 0};
    if (::write(ready, "r", 1) != 1)
        return 101;
    for (long swaps = 1;; ++swaps) {
        if (::renameat2(AT_FDCWD, dir, AT_FDCWD, link, RENAME_EXCHANGE) != 0)
            return 102;
        if (swaps % 64 == 0 && ::poll(&told, 1, 0) != 0)
            return 0;
    }
}

TEST_F(OutputFileSafety, AFolderSwappedForALinkWhileRequestsRunNeverSendsTheFileElsewhere)
{
    OtherUser peer;
    if (!peer.Usable())
        GTEST_SKIP() << peer.WhyNot().toStdString();
    // A folder of the other user's, open to all (not sticky), in the shared
    // one: a folder "out" that requests name, and a link "swap" to a folder
    // of ours, which the other user swaps while the requests run.
    const QString theirs = Shared("theirs");
    const QByteArray theirsName = QFile::encodeName(theirs);
    const QByteArray out = QFile::encodeName(theirs + "/out");
    const QByteArray swap = QFile::encodeName(theirs + "/swap");
    const QByteArray mineFolder = QFile::encodeName(mine.path());
    ASSERT_EQ(peer.Run([&] {
        if (::mkdir(theirsName.constData(), 0777) != 0 || ::chmod(theirsName.constData(), 0777) != 0 ||
            ::mkdir(out.constData(), 0777) != 0 || ::chmod(out.constData(), 0777) != 0)
            return 1;
        return ::symlink(mineFolder.constData(), swap.constData()) == 0 ? 0 : 2;
    }),
              0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(Private()).constData(), &before), 0);
    OtherUserTask swapper;
    ASSERT_TRUE(swapper.Start(peer, [&](int ready, int stop) {
        return outputFolderSwapper(out.constData(), swap.constData(), ready, stop);
    })) << "the other user's swapper runs";

    // Our file's name in the folder "out": each request writes there, or is
    // refused when "out" is the link as the request looks.
    const QString file = theirs + "/out/bashrc";
    const QString written = "OK\t" + file + "\r\n";
    const QString refused =
        Refused(file, QStringLiteral("The folder %1/out is a symbolic link of another user.").arg(theirs));
    constexpr int requests = 400;
    int answered = 0;
    const LogCapture quiet; // a line for each refusal
    for (int i = 0; i < requests; ++i) {
        const QString reply = Ask(file);
        if (reply == written || reply == refused)
            ++answered;
        else
            ADD_FAILURE() << reply.toStdString();
    }
    EXPECT_EQ(swapper.Stop(), 0) << "the folder was swapped while the requests ran";
    EXPECT_EQ(answered, requests);

    // Nothing outside the folder asked for changed: our file is the one it
    // was, as it was, and nothing new lies beside it.
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(Private()).constData(), &after), 0);
    EXPECT_EQ(FileBytes(Private()), "export PATH\n");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(QDir(mine.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"bashrc"}));
}

// A name the system would cut (NUL) or that is not UTF-8 text would have the
// request write another file than it names; a control character in it would
// reach the reply. Each is refused with the reason, and neither the reply
// nor the log line carries a control character of the request.
TEST_F(OutputFileSafety, NamesWithControlCharactersOrNotUtf8AreRefusedAndNeverEchoed)
{
    LogCapture log;
    const QByteArray folder = QFile::encodeName(shared.path());
    const QString named = "ERROR\tCannot create file \"" + shared.path();
    const QString why = "\". The name holds a control character.\r\n";
    const std::pair<QByteArray, QString> cases[] = {
        {folder + "/cut" + QByteArray(1, '\0') + "off.txt", named + "/cut\\x00off.txt" + why},
        {folder + "/answer.txt\r", named + "/answer.txt\\x0D" + why},
        {folder + "/ring\x07.txt", named + "/ring\\x07.txt" + why},
        {folder + "/c1\xC2\x9B[2J.txt", named + "/c1\\x9B[2J.txt" + why},
        {folder + "/\xFF\xFE.txt", "ERROR\tThe request is not UTF-8 text.\r\n"},
        {folder + "/half\xC3.txt", "ERROR\tThe request is not UTF-8 text.\r\n"},
    };
    for (const auto& [name, reply] : cases)
        EXPECT_EQ(AskRaw(name), reply) << name.toHex().toStdString();
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList()) << "nothing written";

    // Control characters of the other fields, in a failure's reply and log.
    const QByteArray file = QFile::encodeName(Shared("answer.txt"));
    EXPECT_EQ(AskLocal(run.filePath("Ruvello"), "PollList\tNo\x1B[31mbody\x07\t" + file + "\t0\r\n"),
              "ERROR\tMachine not found\r\n");
    const QString notNumber = AskLocal(run.filePath("Ruvello"), "Available\tFront\t" + file + "\tP\x1B\rLU\r\n");
    EXPECT_TRUE(notNumber.startsWith("ERROR\t") && notNumber.contains("P\\x1B\\x0DLU")) << notNumber.toStdString();
    EXPECT_EQ(notNumber.count('\r'), 1) << "only the line end";

    EXPECT_TRUE(log.Contains("Data exchange: PollList (No\\x1B[31mbody\\x07): Machine not found")) << log.Joined().toStdString();
    EXPECT_TRUE(log.Contains("Data exchange: a request that is not UTF-8 text was refused: MachineList\\x09\\x09"))
        << log.Joined().toStdString();
    for (const QString& line : log.Taken())
        for (const QChar ch : line)
            EXPECT_NE(ch.category(), QChar::Other_Control) << line.toStdString();
}

} // namespace
