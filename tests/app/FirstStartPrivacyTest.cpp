// Ruvello started for the first time by a user with an ordinary umask (022),
// the real program in a process of its own: its folders are the user's
// alone (0700) and so is every file in them (0600), also a data folder an
// earlier version left open; its data exchange answers on the socket in the
// user's runtime folder, which another server cannot take over while
// Ruvello lives and takes over once Ruvello was killed and left it behind.

#include "FileModes.h"
#include "LocalClient.h"
#include "LocalRequestServer.h"
#include "ScopedEnv.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FirstStartPrivacy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && run.isValid() && out.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"RUVELLO_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "RUVELLO_SHARE_DIR"})
            env.remove(var);
        env.insert("HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", run.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        ruvello.setProcessEnvironment(env);
        ruvello.setChildProcessModifier([] { ::umask(022); });
        ruvello.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void TearDown() override
    {
        if (ruvello.state() != QProcess::NotRunning) {
            ruvello.kill();
            ruvello.waitForFinished(10000);
        }
    }

    QString Socket() const { return run.filePath("Ruvello"); }
    QString Answer() const { return out.filePath("machines.txt"); }
    QString Ask() const { return AskLocal(Socket(), ("MachineList\t\t" + Answer() + "\t\r\n").toUtf8()); }
    QString Ok() const { return "OK\t" + Answer() + "\r\n"; }
    // Whether Ruvello answers a request (waiting for it to start).
    bool Answers()
    {
        return WaitFor(
            [&] { return ruvello.state() == QProcess::Running && QFile::exists(Socket()) && Ask() == Ok(); }, 60000);
    }

    QTemporaryDir home, run, out;
    QProcess ruvello;
};

TEST_F(FirstStartPrivacy, FoldersAndFilesAreTheUsersAloneAndTheSocketIsNotTakenOver)
{
    // An earlier version made the data folder readable by all.
    const QString data = home.path() + "/.local/share/ruvello";
    const QString settings = home.path() + "/.config/ruvello";
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);

    ruvello.start(QStringLiteral(RUV_RUVELLO_PROGRAM), {});
    ASSERT_TRUE(ruvello.waitForStarted(10000));
    ASSERT_TRUE(Answers()) << Ask().toStdString();

    EXPECT_EQ(FileMode(Answer()), 0600u) << "the answer holds the shop's data";
    EXPECT_TRUE(QFile::exists(data + "/tables.sqlite"));
    EXPECT_TRUE(QFile::exists(data + "/ruvello.lock"));
    EXPECT_TRUE(QFileInfo(settings).isDir());
    EXPECT_EQ(OpenToOthers(data), QStringList());
    EXPECT_EQ(OpenToOthers(settings), QStringList());
    EXPECT_EQ(FileMode(Socket()) & 077, 0u);

    // While Ruvello lives, its socket is never taken over.
    ScopedEnv runtime("XDG_RUNTIME_DIR", run.path());
    TLocalRequestServer other;
    other.OnRequest = [](const QByteArray&) { return QByteArrayLiteral("OK\tthe other server"); };
    EXPECT_FALSE(other.Listen("Ruvello"));
    EXPECT_EQ(other.ErrorString(), Socket() + " is in use by another program");
    EXPECT_EQ(Ask(), Ok()) << "Ruvello still answers";

    // Killed, Ruvello leaves its socket behind: stale, it is replaced.
    ruvello.kill();
    ASSERT_TRUE(ruvello.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(Socket()));
    ASSERT_TRUE(other.Listen("Ruvello")) << other.ErrorString().toStdString();
    EXPECT_EQ(Ask(), "OK\tthe other server\r\n");
}

} // namespace
