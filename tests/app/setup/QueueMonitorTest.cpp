// The queue monitor over the poll queue: the History window's rows and
// colours; Retry requeues finished events and starts each port once,
// refusing events still pending; Delete; a port window's pending events
// cancelled (a running one through the session owner) and refused by Retry
// and Delete until cancelled; the event properties; the windows offscreen.

#include "FakeSessionOwner.h"
#include "HistoryMaintU.h"
#include "SetupHome.h"
#include "SetupScreens.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Fixture whose helpers put report polls into the queue's pending and history stores; sessions
// records the port sessions the queue starts and cancels, and results collects what pending
// events' callbacks are given.
class QueueMonitorTest : public SetupHome {
protected:
    // Queues a report poll for the machine and moves it into the History with the status.
    QString Finished(const char* machine, int status, int report = 1)
    {
        // Going through the pending store gives the event its id; each call takes the next one, so
        // five calls in a fresh home yield 000000 to 000004 in call order.
        const QString id = AddPending(machine, report);
        std::unique_ptr<tHistoryEvent> e = CreateHistory().LoadPendingEvent(id);
        // Set on the loaded copy before archiving: the History shows this status, and the
        // properties list reports this Mode as History.
        e->Status = status;
        e->Mode = HistoryMode;
        CreateHistory().ArchiveEvent(*e);
        return e->HisEvId;
    }
    // A pending report poll whose callback notes its results.
    QString Pending(const char* machine, int report = 1)
    {
        tMachine& m = *machines.at(machine);
        auto a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
        static_cast<tActnRpt*>(a.get())->SetReport(*m.GetEcr()->Rpt(report));
        // Mode is the machine's comm port, so the event appears in that port's window (A on COM1,
        // B on COM2); the callback lets tests see what a cancelled event was told.
        auto e = tHistoryEvent::Create(false, "User", "Prompted", m.MachineId, m.CommPort, a.get(),
                                       [this](int result) { results.push_back(result); });
        // Only queued: nothing starts the port until StartNext or a retry does.
        CreateHistory().AddPending(*e);
        return e->HisEvId;
    }
    static QStringList ids(const QueueMonitor& m)
    {
        QStringList out;
        for (int i = 0; i < m.Count(); ++i)
            out << m.Row(i).Id;
        return out;
    }
    // What a monitor window's grid shows in a cell, in a role.
    static QVariant cell(TfmHistoryMaint* w, int row, int column, int role = Qt::DisplayRole)
    {
        // Read through the grid's model, so the value is what the view paints for that role,
        // colours included.
        return w->grdHistory->model()->index(row, column).data(role);
    }
    FakeSessionOwner sessions;
    std::vector<int> results;
};

} // namespace

TEST_F(QueueMonitorTest, TheHistoryRowsShowEachEventInTheColourOfItsStatus)
{
    // An empty History: Delete with a row that does not exist must do nothing, not even open the
    // Deleting progress.
    QueueMonitor empty(HistoryMode);
    EXPECT_EQ(empty.Count(), 0);
    empty.Delete({0});
    EXPECT_TRUE(ui.ProgressLog.filter("Deleting").isEmpty()) << "nothing to delete";

    // Each status paired with the colour code its History row must carry; the last two statuses
    // share one.
    const std::pair<int, int> cases[] = {
        {hsActive, 0x000080},       {hsPending, 0x800000}, {hsRetry, 0x808000},       {hsUserCancel, 0x008080},
        {hsFailed, 0x808080},       {hsSuccessWithRetry, 0x800080}, {hsSuccessful, 0xFFFFFF}, {hsPhoneBusy, 0xFFFFFF},
    };
    for (const auto& [status, color] : cases)
        Finished("A", status);
    // The monitor reads the store when it is built, so it is made after archiving; rows come in id
    // order, row i holding id i.
    QueueMonitor history(HistoryMode);
    ASSERT_EQ(history.Count(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TQueueRow r = history.Row(int(i));
        EXPECT_EQ(r.Id, HistoryIdText(qint64(i)));
        EXPECT_EQ(r.StatusCode, cases[i].first);
        EXPECT_EQ(r.Status, tHistory::StatusName(cases[i].first));
        EXPECT_EQ(r.Color, cases[i].second) << r.Status.toStdString();
        EXPECT_EQ(r.MachineId, "A");
        EXPECT_EQ(r.Type, "Report");
        EXPECT_EQ(r.EventName, machines.at("A")->GetEcr()->Rpt(1)->RptName());
    }
    // Column 8, COLOR, is hidden by the window, and the untitled first column is the marker
    // painted black on a selected row.
    EXPECT_EQ(QueueMonitor::Headers(), QStringList({"", "Id", "Machine Id", "Type", "Event Name", "Successful", "Date",
                                                    "Time", "COLOR"}));
}

TEST_F(QueueMonitorTest, RetryRequeuesFinishedEventsAndStartsEachPortOnce)
{
    Finished("A", hsFailed);
    Finished("B", hsUserCancel);
    Finished("A", hsSuccessful, 2);
    QueueMonitor history(HistoryMode);
    // Rows are given out of order but requeued in row order: row 0 (A failed) becomes 000004, row
    // 1 (B) 000005 and row 2 (A report 2) 000006.
    EXPECT_TRUE(history.Retry({2, 0, 1}));
    EXPECT_EQ(Events("History"), QStringList());
    // Both A copies are on COM1, so only the first starts and the other waits as Pending; B alone
    // starts COM2.
    EXPECT_EQ(sessions.Started, QStringList({"COM1 000004 A User Retry", "COM2 000005 B User Retry"}))
        << "each port started once, with its first event";
    EXPECT_EQ(Events("Pending"), QStringList({"000004 Active A User Retry", "000005 Active B User Retry",
                                              "000006 Pending A User Retry"}))
        << "new pending ids, above every id given out before";
    // A requeued event is a fresh user event on its machine's port: schedule User, both retry
    // counts -1, not started by the calendar.
    std::unique_ptr<tHistoryEvent> third = CreateHistory().LoadPendingEvent("000006");
    EXPECT_EQ(third->SchedId, "User");
    EXPECT_EQ(third->Mode, "COM1");
    EXPECT_EQ(third->InitRetryCount, -1);
    EXPECT_EQ(third->DefRetryCount, -1);
    EXPECT_FALSE(third->Calendar);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(QueueMonitorTest, RetryRefusesAnEventStillPendingAndRequeuesTheOthers)
{
    Finished("A", hsFailed);
    // Archived with the Pending status, so the History still counts it as pending.
    const QString stuck = Finished("B", hsPending);
    Finished("B", hsFailed);
    QueueMonitor history(HistoryMode);
    // Refused per event: one message for row 1 while rows 0 and 2 are requeued and start COM1 and
    // COM2.
    history.Retry({0, 1, 2});
    EXPECT_EQ(ui.Messages, QStringList({"Event " + stuck + " must be canceled first"}));
    EXPECT_EQ(Events("History"), QStringList({stuck + " Pending B Earlier"}));
    EXPECT_EQ(Events("Pending").size(), 2);
    EXPECT_EQ(sessions.Started.size(), 2);
}

TEST_F(QueueMonitorTest, DeleteRemovesTheSelectedHistoryRecords)
{
    for (int i = 0; i < 5; ++i)
        Finished(i % 2 ? "B" : "A", hsFailed);
    QueueMonitor history(HistoryMode);
    ui.ProgressLog.clear();
    // Rows 1 to 3 go in one pass whatever order they are given in, leaving rows 0 and 4, both A.
    history.Delete({3, 1, 2});
    EXPECT_EQ(ids(history), QStringList({"000000", "000004"}));
    EXPECT_EQ(Events("History"), QStringList({"000000 Failed A Earlier", "000004 Failed A Earlier"}));
    EXPECT_EQ(ui.ProgressLog, QStringList({"open Deleting Entries", "0%", "50%", "100%", "close"}));
}

TEST_F(QueueMonitorTest, APortWindowCancelsItsEventsAndRefusesToDeletePendingOnes)
{
    const QString first = Pending("A"), second = Pending("A", 2), other = Pending("B");
    QueueMonitor port("COM1");
    EXPECT_EQ(ids(port), QStringList({first, second}));
    EXPECT_EQ(port.Row(0).Color, QueueMonitor::StatusColor(hsPending));

    // Retry and Delete refuse events still pending.
    port.Retry({0});
    // Each pending event gets its own message and stays queued.
    port.Delete({1});
    EXPECT_EQ(ui.Messages, QStringList({"Event " + first + " must be canceled first",
                                        "Event " + second + " must be canceled first"}));
    EXPECT_EQ(Events("Pending").size(), 3);

    // The first one runs: cancelling it goes to its session.
    CreateHistory().StartNext("COM1");
    ASSERT_EQ(sessions.Started, QStringList({"COM1 " + first + " A Prompted"}));
    port.Reload();
    EXPECT_EQ(port.Row(0).Status, "Active");
    // A running event is cancelled through its session, not in the store, and the queue then
    // starts COM1's next event, second.
    port.CancelEvents({0});
    EXPECT_EQ(sessions.Cancelled, QStringList({"COM1 " + first}));
    EXPECT_EQ(sessions.Started.size(), 2) << "the port went on with its next event";

    // Cancel the waiting one of B: it ends User Cancel, its callback hears 4.
    QueueMonitor portB("COM2");
    // A waiting event is cancelled by the monitor itself: archived as User Cancel with its
    // callback run, so results now hold first's and other's failures.
    portB.CancelEvents({0});
    EXPECT_EQ(portB.Count(), 0);
    EXPECT_EQ(Events("History").filter("User Cancel").size(), 2);
    EXPECT_EQ(results, std::vector<int>({hrFailure, hrFailure}));
    EXPECT_TRUE(Events("Pending").filter(other).isEmpty());

    // Cancel All: the running second one through the session.
    port.Reload();
    ASSERT_EQ(ids(port), QStringList({second}));
    // The running second goes to its session as in CancelEvents, which leaves the pending store
    // empty.
    port.CancelAll();
    EXPECT_EQ(sessions.Cancelled.size(), 2);
    EXPECT_EQ(Events("Pending"), QStringList());
    port.Reload();
    EXPECT_EQ(port.Count(), 0);
}

TEST_F(QueueMonitorTest, ThePropertiesOfAnEvent)
{
    // The loaded copy is changed below in memory only; EventProperties formats whatever it holds.
    const QString id = Finished("B", hsSuccessWithRetry, 2);
    std::unique_ptr<tHistoryEvent> e = GetHistoryEvent(id);
    e->InitRetryCount = 0;
    e->DefRetryCount = 1;
    e->State = hsPolling;
    e->Message = QStringLiteral("Serial port /dev/ttyNOPE does not exist");
    // Label and value pairs come in a fixed order; the checks below index the values by that
    // order.
    std::vector<std::pair<QString, QString>> lines = EventProperties(*e);
    QStringList labels, values;
    for (const auto& [l, v] : lines) {
        labels << l;
        values << v;
    }
    EXPECT_EQ(labels, QStringList({"Event Id", "Machine Id", "Type", "Event Name", "Successful", "Date", "Time", "Mode",
                                   "State", "Initial Retry Count", "Deferred Retry Count", "Started By Calendar",
                                   "Schedule Id", "Script Id", "ComPort", "Message"}));
    EXPECT_EQ(values[0], id);
    EXPECT_EQ(values[1], "B");
    EXPECT_EQ(values[3], machines.at("B")->GetEcr()->Rpt(2)->RptName());
    EXPECT_EQ(values[4], "Success With Retry");
    EXPECT_EQ(values[7], "History");
    EXPECT_EQ(values[8], "Polling");
    // Retry counts show one above the stored value: InitRetryCount 0 reads 1, DefRetryCount 1
    // reads 2.
    EXPECT_EQ(values[9], "1");
    EXPECT_EQ(values[10], "2");
    EXPECT_EQ(values[11], "False");
    EXPECT_EQ(values[12], "User");
    EXPECT_EQ(values[13], "Earlier");
    EXPECT_EQ(values[14], "COM2");
    EXPECT_EQ(values[15], "Serial port /dev/ttyNOPE does not exist") << "why the session failed it";
    QueueMonitor history(HistoryMode);
    std::unique_ptr<tHistoryEvent> shown = history.EventOf({0});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->HisEvId, id);
}

// The monitors the poll queue opens through the installed windows: the
// History window and a port window, offscreen; closing one tells the queue.
TEST_F(QueueMonitorTest, WindowsSmokeAndRender)
{
    // Installs the real windows so ShowPortMonitor opens TfmHistoryMaint; RemoveSetupScreens
    // undoes it at the end.
    RegisterSetupScreens();
    Finished("A", hsFailed);
    Finished("B", hsSuccessful);
    Finished("A", hsUserCancel, 2);
    Finished("B", hsSuccessWithRetry, 3);
    // Two waiting A polls on COM1 for the port window; the History window lists only the four
    // archived events.
    Pending("A");
    Pending("A", 3);
    // Finds the open monitor by its title, which is the mode it was opened with; hidden windows
    // are skipped.
    auto window = [](const QString& caption) -> TfmHistoryMaint* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TfmHistoryMaint*>(w); m && m->windowTitle() == caption && m->isVisible())
                return m;
        return nullptr;
    };
    CreateHistory().ShowPortMonitor(HistoryMode);
    TfmHistoryMaint* history = window(HistoryMode);
    ASSERT_TRUE(history);
    // The History window has no cancel buttons at all, so the pointer is null.
    EXPECT_FALSE(history->btnCancelEvent);
    EXPECT_EQ(history->grdHistory->model()->rowCount(), 4);
    EXPECT_EQ(cell(history, 0, 5).toString(), "Failed");
    // Row 0 is A's Failed event, its status cell filled with the status colour; row 1, Successful,
    // is drawn in black.
    EXPECT_EQ(cell(history, 0, 5, Qt::BackgroundRole).value<QBrush>().color(), QColor(128, 128, 128));
    EXPECT_EQ(cell(history, 1, 5, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    EXPECT_TRUE(history->grdHistory->isColumnHidden(8));
    history->grdHistory->selectRow(2);
    EXPECT_EQ(cell(history, 2, 0, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::black))
        << "the marker of a selected row";
    EXPECT_TRUE(history->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/QueueMonitorHistory.png")));
    CreateHistory().ShowPortMonitor(HistoryMode); // brought up, not opened twice
    history->btnClose->click();
    // Closing schedules deletion; running the deferred deletes destroys the window, which is what
    // tells the queue.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CreateHistory().PortIndex(HistoryMode), -1) << "the queue forgot the closed window";

    CreateHistory().ShowPortMonitor("COM1");
    TfmHistoryMaint* port = window("COM1");
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->btnCancelEvent);
    EXPECT_EQ(port->grdHistory->model()->rowCount(), 2);
    EXPECT_TRUE(port->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/QueueMonitorPort.png")));
    // Row 1 is the report 3 poll; cancelling a waiting event removes its row and runs its callback
    // with hrFailure.
    port->grdHistory->selectRow(1);
    port->btnCancelEvent->click();
    EXPECT_EQ(port->grdHistory->model()->rowCount(), 1);
    EXPECT_EQ(results, std::vector<int>({hrFailure}));
    // Cancel All takes the last waiting event, row 0, which was never started.
    port->btnCancelAll->click();
    EXPECT_EQ(port->grdHistory->model()->rowCount(), 1) << "an empty grid keeps one empty row";
    EXPECT_FALSE(cell(port, 0, 1).isValid());
    port->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RemoveSetupScreens();
}
