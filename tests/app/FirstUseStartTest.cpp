// Start-up and the main window as a new user meets them: one program per
// data folder (a lock freed when the program ends or dies), the temporary
// polls of consolidations a run left behind removed at the next start,
// prompting ended by closing the main window, and ports mapped to devices
// that do not exist named when Preferences saves them.

#include "AllPollsFrmU.h"
#include "AppStartup.h"
#include "CommPorts.h"
#include "FakeSessionOwner.h"
#include "FilesFrm.h"
#include "GuardClock.h"
#include "MainMenuLogic.h"
#include "PollConsolidation.h"
#include "ScriptedEcrWindows.h"
#include "ScriptedPollingWindows.h"
#include "polls/PolledHome.h"
#include "setup/SetupHome.h"

#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The helper program with the start-up lock on `folder`; its first line.
QString startHelper(QProcess& p, const QString& folder, const QStringList& more = {})
{
    p.start(QStringLiteral(RUV_INSTANCE_HELPER), QStringList{folder} + more);
    if (!p.waitForStarted(10000))
        return QStringLiteral("<not started>");
    if (!p.waitForReadyRead(10000) && p.state() == QProcess::Running)
        return QStringLiteral("<silent>");
    p.waitForReadyRead(100);
    return QString::fromUtf8(p.readLine()).trimmed();
}

// Whether the program has ended (waiting up to ten seconds).
bool ended(QProcess& p)
{
    return p.state() == QProcess::NotRunning || p.waitForFinished(10000);
}

class FirstUseShell : public SetupHome {};

TEST(FirstUseStart, AProgramEndingWithADatabaseOpenEndsCleanly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess p;
    ASSERT_EQ(startHelper(p, dir.path(), {QStringLiteral("open")}), "running");
    p.closeWriteChannel();
    ASSERT_TRUE(ended(p));
    // Closing the database at exit used Qt's table of connections after it was gone.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0);
}

class FirstUsePolls : public PolledHome {};

} // namespace

TEST(FirstUseStart, ASecondStartOnTheSameFolderEndsWithTheMessageUntilTheFirstDies)
{
    QTemporaryDir dir, other;
    ASSERT_TRUE(dir.isValid() && other.isValid());
    QProcess first;
    ASSERT_EQ(startHelper(first, dir.path()), "running");

    QProcess second;
    EXPECT_EQ(startHelper(second, dir.path()), AlreadyRunningText());
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second.exitCode(), 1);

    // Another folder (another RUVELLO_HOME) is another program.
    QProcess elsewhere;
    EXPECT_EQ(startHelper(elsewhere, other.path()), "running");
    elsewhere.closeWriteChannel();
    ASSERT_TRUE(ended(elsewhere));
    EXPECT_EQ(elsewhere.exitCode(), 0);

    // kill -9: the lock the dead program left is taken over.
    first.kill();
    ASSERT_TRUE(ended(first));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(InstanceLockName()))) << "the dead program's lock file stays";
    QProcess again;
    EXPECT_EQ(startHelper(again, dir.path()), "running");
    QProcess refused;
    EXPECT_EQ(startHelper(refused, dir.path()), AlreadyRunningText());
    ASSERT_TRUE(ended(refused));
    again.closeWriteChannel();
    ASSERT_TRUE(ended(again));

    // Ended normally, the folder is free at once.
    QProcess last;
    EXPECT_EQ(startHelper(last, dir.path()), "running");
    last.closeWriteChannel();
    ASSERT_TRUE(ended(last));
}

TEST_F(FirstUsePolls, ALeftoverConsolidatedPollIsGoneAfterARestartRealPollsStay)
{
    const int real1 = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 1000, 100}, {7, 2000, 100}}, 10), At(3, 4));
    const int real2 = Poll("REG-B", "tEcrRptTecDept", DeptPoll({{5, 3000, 100}}, 11), At(3, 5));
    const int left = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 4000, 200}}, 12), At(3, 6));
    // What a consolidation's preview that ended abnormally leaves: its temporary poll.
    Data().Exec("UPDATE AllPolls SET \"Misc Info 3\" = -1 WHERE \"Poll Id\" = ?", {left});
    const int realRows = Count("tEcrRptTecDept", real1) + Count("tEcrRptTecDept", real2);
    ASSERT_GT(Count("tEcrRptTecDept", left), 0);
    FreeAllPolls(); // the run ends

    TMainMenuLogic start;
    start.Announce = [](const QString&) {};
    start.InitializeVariables();
    EXPECT_EQ(PollIds(), QStringList({QString::number(real1), QString::number(real2)}));
    EXPECT_EQ(Count("tEcrRptTecDept", left), 0) << "its rows went with it";
    EXPECT_EQ(Count("tEcrRptTecDept", real1) + Count("tEcrRptTecDept", real2), realRows);
    EXPECT_EQ(PollConsolidation::RemoveLeftovers(), 0) << "nothing is left to remove";
}

TEST_F(FirstUsePolls, TheDoubleClickThatOpenedTheViewerPreviewsNothing)
{
    GuardClock clock;
    Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 1000, 100}}, 10), At(3, 4));
    PresentedPolls shown({"Code"});
    TfrmAllPolls fm(nullptr, &dialogs);
    fm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
    const QPoint at = fm.DBGrid1->visualRect(fm.DBGrid1->model()->index(0, 0)).center();
    // The rest of the double click on "Data" lands in the grid.
    QTest::mousePress(fm.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(fm.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(fm.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(shown.Log.isEmpty()) << shown.Log.join('|').toStdString();
    EXPECT_TRUE(fm.Viewer().SelectedPolls().isEmpty()) << "the press selected nothing either";
    clock.PassHold();
    QTest::mouseClick(fm.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(fm.Viewer().SelectedPolls().size(), 1) << "a click of the user's own selects";
}

TEST_F(FirstUseShell, ClosingTheMainWindowEndsThePromptingARunningPollOpensNoPickerAfterwards)
{
    TRuvelloShell shell(false);
    ScriptedPollingWindows windows;
    ScriptedEcrPickers pickers;
    FakeSessionOwner sessions;
    tMachine& a = *machines.at("A");
    windows.Machines = {"A"};
    windows.ActionTitles = {"REPORT POLL"};
    pickers.Answers = {a.GetEcr()->Rpt(1)->RptName()};
    shell.Dispatcher().Run(TEffectorCommand::PromptedPoll);
    ASSERT_EQ(sessions.Running.count(a.CommPort), 1u);
    std::unique_ptr<tHistoryEvent>& running = sessions.Running.at(a.CommPort).Event;

    // While the main window is open, a finished prompted poll asks for one more.
    pickers.Answers = {a.GetEcr()->Rpt(2)->RptName()};
    ASSERT_TRUE(CreateHistory().AskAgain(running, a));
    EXPECT_TRUE(pickers.Answers.empty());

    shell.MainWindow().show();
    shell.MainWindow().close();
    pickers.Answers = {a.GetEcr()->Rpt(3)->RptName()};
    const QString event = running->HisEvId;
    EXPECT_FALSE(CreateHistory().AskAgain(running, a)) << "the poll ends: nothing more is asked";
    EXPECT_EQ(pickers.Answers.size(), 1u) << "no picker opened after the main window closed";
    EXPECT_EQ(running->HisEvId, event);
}

TEST_F(FirstUseShell, PreferencesNameDevicesThatDoNotExistAndStillSaveThem)
{
    Preferences p;
    const QString real = Home() + "/ttyFAKE0";
    QFile device(real);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.close();
    p.Ports = {{1, real}, {3, "/dev/ttyNOPE"}, {4, ""}};
    p.Save();
    EXPECT_EQ(ui.Messages, QStringList({Preferences::MissingDeviceText({"COM3: /dev/ttyNOPE"})}));
    EXPECT_EQ(ComPortSetting(1), real);
    EXPECT_EQ(ComPortSetting(3), "/dev/ttyNOPE") << "saved all the same: an adapter may be unplugged";

    // A device name that cannot be stored is refused before anything is written.
    ui.Messages.clear();
    p.Ports = {{3, "/dev/ttyUSB0"}, {5, QStringLiteral("/dev/tty\u2615")}};
    try {
        p.Save();
        ADD_FAILURE() << "saved";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The device of COM5 cannot hold \"\u2615\""))) << e.Message().toStdString();
    }
    EXPECT_EQ(ComPortSetting(3), "/dev/ttyNOPE");
    EXPECT_EQ(ComPortSetting(5), "");
}
