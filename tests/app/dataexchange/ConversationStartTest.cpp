// A conversation on the data-exchange socket opens with its first request,
// and only then are the program's windows minimised: another Ruvello of
// the same user that starts and finds the socket in use (it connects to
// see whether somebody answers), a connection that goes without a word, and
// one that sends nothing until it is timed out leave the main window as it
// is.

#include "AppStartup.h"
#include "ExchangeHome.h"
#include "LocalClient.h"
#include "LocalRequestServer.h"
#include "MainMenu.h"
#include "SetupScreens.h"
#include "WallClock.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ConversationStart = ExchangeHome;

TEST_F(ConversationStart, OnlyARequestMinimisesTheMainWindow)
{
    RegisterAppLibrary();
    RemoveSetupScreens();
    QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    const QString socket = run.filePath("Ruvello");
    ManualWallClock clock(EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0, 0));
    TfrmMainMenu window(clock);
    window.Logic().Announce = [](const QString&) {};
    ASSERT_TRUE(window.ddeQBServer.Start(socket)) << window.ddeQBServer.ErrorString().toStdString();

    // Another Ruvello starts: the name is in use, so it does not listen.
    TLocalRequestServer second;
    EXPECT_FALSE(second.Listen(socket));
    EXPECT_EQ(second.ErrorString(), socket + " is in use by another program");
    // A program connects and goes without a word.
    {
        QLocalSocket gone;
        gone.connectToServer(socket);
        ASSERT_TRUE(WaitFor([&] { return gone.state() == QLocalSocket::ConnectedState; }));
        gone.disconnectFromServer();
    }
    // One that sends nothing is answered once its time is up; the server has
    // taken every connection before it by then.
    QLocalSocket silent;
    silent.connectToServer(socket);
    ASSERT_TRUE(WaitFor([&] { return silent.state() == QLocalSocket::ConnectedState; }));
    QByteArray answer;
    ASSERT_TRUE(WaitFor([&] {
        clock.Advance(TLocalRequestServer::RequestTimeoutMs);
        answer += silent.readAll();
        return answer.endsWith("\r\n");
    }));
    EXPECT_EQ(answer, "ERROR\tRequest timed out\r\n");
    EXPECT_FALSE(window.isMinimized()) << "a connection without a request minimised the window";

    // A request opens the conversation.
    EXPECT_TRUE(AskLocal(socket, "MachineList\t\t" + QFile::encodeName(run.filePath("machines.txt")) + "\t\r\n")
                    .startsWith("OK\t"));
    EXPECT_TRUE(window.isMinimized());
}

} // namespace
