// The program's start-up: the first activation of the main window closes
// into the History every event an earlier run left pending, before the
// window takes any input; later activations only announce themselves.

#include "AppStartup.h"
#include "Failure.h"
#include "LocalMessage.h"
#include "Locations.h"
#include "RecordingUi.h"
#include "ScopedEnv.h"
#include "ShellHome.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds on ShellHome, so machines A and B and their scripts exist before each test.
class Startup : public ShellHome {
protected:
    // Shows and activates the window and waits until it has handled the activation.
    static void Activate(QWidget& w, int& activations)
    {
        // Counting from the value before the call lets the helper serve second and later
        // activations too.
        const int before = activations;
        w.show();
        QApplication::setActiveWindow(&w);
        w.activateWindow();
        // Waits up to 5 seconds, handling events, until the Announce callback has run once more; a
        // timeout ends only this helper.
        ASSERT_TRUE(QTest::qWaitFor([&] { return activations > before; }, 5000));
    }
    // Ends the earlier run: the queue and the files are closed.
    void EndEarlierRun()
    {
        // Freeing the queue and closing both files leaves the events only on disk, as a program
        // that had exited would.
        FreeHistory();
        CloseScriptFile();
        CloseMachineFile();
    }
    RecordingUi ui;
};

} // namespace

TEST_F(Startup, PendingEventsOfAnEarlierRunEndFailedInTheHistoryBeforeTheWindowIsUsable)
{
    // Two events for A and one for B; a2 uses report 2, so the two A events differ.
    const QString a1 = AddPending("A"), b1 = AddPending("B"), a2 = AddPending("A", 2);
    EndEarlierRun();
    ASSERT_EQ(Events("Pending").size(), 3);

    TRuvelloShell shell(false);
    TfrmMainMenu& w = shell.MainWindow();
    EXPECT_TRUE(w.Logic().FirstActivation());
    EXPECT_EQ(Events("Pending").size(), 3) << "creating the window touches nothing";
    int activations = 0;
    QStringList pendingAtAnnouncement;
    // The pending ids are read inside the announcement, so an empty list proves the queue was
    // emptied before the activation announced itself.
    w.Logic().Announce = [&](const QString& name) {
        EXPECT_EQ(name, "CorvaneOpen");
        pendingAtAnnouncement = CreateHistory().GetPendingIds();
        ++activations;
    };
    Activate(w, activations);
    EXPECT_TRUE(pendingAtAnnouncement.isEmpty()) << "the queue is empty when the activation ends";
    EXPECT_EQ(ui.WaitTexts, QStringList({"Initializing Variables... Please Wait"}));
    EXPECT_EQ(Events("Pending"), QStringList());
    // Each event keeps its id and machine and is now Failed in the History, in id order.
    EXPECT_EQ(Events("History"), QStringList({"000000 Failed A Earlier", "000001 Failed B Earlier",
                                              "000002 Failed A Earlier"}));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();

    // Another window in front, then back: the announcement again, the one-time work not.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    other.activateWindow();
    // The main window must really lose activation first, so that the next Activate is a fresh
    // activation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow() && !w.isActiveWindow(); }, 5000));
    // This event belongs to the current run, added after the one-time work.
    AddPending("B");
    Activate(w, activations);
    EXPECT_EQ(activations, 2);
    // The wait text count stays at one, so the second activation did not repeat the move.
    EXPECT_EQ(ui.WaitTexts.size(), 1);
    EXPECT_EQ(Events("Pending").size(), 1) << "events of this run stay pending";
}

TEST_F(Startup, AnEmptyQueueIsNotTouched)
{
    EndEarlierRun();
    TRuvelloShell shell(false);
    int activations = 0;
    shell.MainWindow().Logic().Announce = [&](const QString&) { ++activations; };
    Activate(shell.MainWindow(), activations);
    // The first activation creates the queue even when there is nothing to move.
    ASSERT_NE(History(), nullptr) << "the queue exists from the first activation on";
    EXPECT_TRUE(History()->GetPendingIds().isEmpty());
    EXPECT_FALSE(Data().TableExists("History")) << "nothing was moved into the History";
    EXPECT_TRUE(Data().TableExists("Machine")) << "the machine file is opened (created)";
}

TEST_F(Startup, EveryActivationIsAnnouncedOnTheLocalSocket)
{
    EndEarlierRun();
    // The announcement goes to the user's runtime folder: one of this test's own.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // XDG_RUNTIME_DIR points at the temporary folder, so the server and the announcements meet
    // there instead of in the user's own runtime folder.
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path());
    QLocalServer server;
    ASSERT_TRUE(server.listen(LocalSocketPath("CorvaneOpen"))) << server.errorString().toStdString();

    TRuvelloShell shell(false);
    TMainMenuLogic& logic = shell.MainWindow().Logic();
    logic.FormActivate(false);
    logic.FormActivate(false);
    logic.FormActivate(true); // the program is ending: nothing happens
    QByteArray received;
    int connections = 0;
    // Waits 2 seconds for each of the first two connections and 100 ms after that, so a third,
    // unexpected connection would still be counted.
    while (server.waitForNewConnection(connections < 2 ? 2000 : 100)) {
        QLocalSocket* s = server.nextPendingConnection();
        ++connections;
        // Reads until the sender disconnects or 200 ms pass without data; the "|" after each read
        // keeps the messages apart.
        while (s->state() == QLocalSocket::ConnectedState && s->waitForReadyRead(200)) {
        }
        received += s->readAll() + "|";
    }
    EXPECT_EQ(connections, 2);
    EXPECT_EQ(received, "CorvaneOpen|CorvaneOpen|");
    EXPECT_EQ(ui.WaitTexts.size(), 1);

    server.close();
    // With the server closed, broadcasting returns false without showing anything, and a later
    // activation shows no message either.
    EXPECT_FALSE(BroadcastLocalMessage("CorvaneOpen", "CorvaneOpen")) << "no listener: no error";
    logic.FormActivate(false);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(Startup, AFailedFirstActivationIsShownAndNotTriedAgain)
{
    EndEarlierRun();
    // With every database closed, the start must open its data afresh through the alias written
    // below.
    CloseAllDatabases();
    // The data alias names a file, not a folder.
    QFile blocker(Home() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The alias map sends CV_TEC_DATA to a plain file, so opening the data folder fails during the
    // first activation.
    QFile aliases(AliasMapFile());
    ASSERT_TRUE(aliases.open(QIODevice::WriteOnly));
    aliases.write(("[Aliases]\nCV_TEC_DATA=" + Home() + "/blocked\n").toUtf8());
    aliases.close();
    int terminations = 0;
    // Application termination goes to a counter while the failing activation runs and is reset
    // afterwards.
    SetApplicationTerminate([&] { ++terminations; });

    TRuvelloShell shell(false);
    int activations = 0;
    TfrmMainMenu& w = shell.MainWindow();
    w.Logic().Announce = [&](const QString&) { ++activations; };
    w.show();
    w.activateWindow();
    // FirstActivation turns false even though the one-time work failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Logic().FirstActivation(); }, 5000));
    // A short wait lets any message queued by the failure arrive.
    QTest::qWait(20);
    SetApplicationTerminate(nullptr);
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.last().startsWith("This program has generated an error - "))
        << ui.Messages.join('|').toStdString();
    EXPECT_EQ(ui.WaitTexts.size(), 1);
    const qsizetype shown = ui.Messages.size();
    // A later activation neither shows the wait text again nor adds a message, and the
    // announcement count stays at one.
    w.Logic().FormActivate(false);
    EXPECT_EQ(ui.WaitTexts.size(), 1) << "the one-time work is not tried again";
    EXPECT_EQ(ui.Messages.size(), shown);
    EXPECT_EQ(activations, 1);
    // Removes the alias map so later tests don't read it.
    QFile::remove(AliasMapFile());
}
