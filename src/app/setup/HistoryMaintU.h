#pragma once
// The queue monitor TfmHistoryMaint: the events of one queue of the poll
// queue in a coloured grid, captioned with the queue's name. The "History"
// window lists the finished events (read from the History file when it
// opens) with "Retry", "Delete", "Properties" and "Close"; a port window
// lists the events waiting for that port, in the queue's order, refreshed
// while it is open, and can also cancel them ("Cancel Event", "Cancel All").
// The poll queue opens one window per queue name (tHistory::ShowPortMonitor)
// and forgets it when it closes.
//
// Pending events are never looked up in the History file (whose ids are of
// another series): in a port window "Retry" and "Delete" refuse every event
// still pending with "Event <id> must be canceled first", and "Properties"
// shows the pending event itself. Cancelling an Active event goes to the
// session owner (IPollSessionOwner::CancelSession), which ends its session
// as the communication window's Cancel does.

#include "HistoryRows.h"
#include "HistoryUnit.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class TQueueModel;

// What the monitor does, without the window.
class QueueMonitor {
public:
    // The rows: the History's finished events (THistoryRows: each read when
    // asked for), or the port's pending events (read now).
    explicit QueueMonitor(const QString& queueName);
    ~QueueMonitor();

    static QStringList Headers(); // the nine column headings
    // The colour of a status: Active maroon, Pending navy, Retry teal, User
    // Cancel olive, Failed grey, Success With Retry purple, any other white.
    static int StatusColor(int status);
    static QString TypeName(const tHistoryEvent& event);  // "Report", "Program Send", "Program Receive"
    static QString EventName(const tHistoryEvent& event); // the report's or program's name
    static TQueueRow RowOf(const tHistoryEvent& event);
    static QString MustCancelMessage(const QString& id) { return QStringLiteral("Event ") + id + QStringLiteral(" must be canceled first"); }

    const QString& QueueName() const { return m_queue; }
    bool IsHistory() const { return m_queue == HistoryMode; }
    int Count() const;
    // The row at a 0-based position; an empty row outside the list.
    TQueueRow Row(int row) const;
    // Reads a port's rows again (the History's rows follow the History).
    void Reload();

    // "Retry" of the rows (0-based), top to bottom: every finished event is
    // reset (counters -1, status and state Pending, now, script "User
    // Retry", schedule "User") and requeued; events still pending are
    // refused with MustCancelMessage; then each port that got events is
    // started once. True when the window is to close (the History window,
    // whose rows are out of date then).
    bool Retry(const QList<int>& rows);
    // "Cancel Event" of the rows, "Cancel All" of every row: a Pending or
    // Retry event ends User Cancel in the History (its callback hears 4); an
    // Active one is cancelled through the session owner; others stay.
    void CancelEvents(const QList<int>& rows);
    void CancelAll();
    // "Delete" of the rows, from the bottom up, with the progress "Deleting
    // Entries": finished events leave the History; pending ones are refused
    // with MustCancelMessage. Nothing when there are no rows.
    void Delete(const QList<int>& rows);
    // "Properties": the event of the first of the rows, a copy; nothing when none.
    std::unique_ptr<tHistoryEvent> EventOf(const QList<int>& rows) const;

private:
    std::unique_ptr<tHistoryEvent> lookUp(const QString& id) const;
    QList<int> sorted(const QList<int>& rows) const;
    // The ids of the rows (sorted), read before anything changes them.
    QStringList idsOf(const QList<int>& rows) const;
    QString m_queue;
    std::vector<TQueueRow> m_rows;              // a port's
    mutable std::unique_ptr<THistoryRows> m_history; // the History's
};

// The label and value of each line of the event properties window.
std::vector<std::pair<QString, QString>> EventProperties(const tHistoryEvent& event);

class TfmHistoryMaint : public QWidget, public IPortMonitor {
    Q_OBJECT
public:
    // Column widths; column 8 ("COLOR") is never seen.
    static constexpr int MarkerWidth = 10, TimeWidth = 90;
    // Refresh period of a port window.
    static constexpr int PortRefreshMs = 2000;

    // index: the port's place in the queue's port list (placement).
    TfmHistoryMaint(const QString& queueName, int index, QWidget* parent = nullptr);
    ~TfmHistoryMaint() override;

    QueueMonitor& Monitor() { return m_monitor; }
    void BringToFront() override;

    // The grid, over the monitor's rows (TQueueModel).
    QTableView* grdHistory = nullptr;
    QPushButton *btnCancelEvent = nullptr, *btnCancelAll = nullptr;
    QPushButton *btnRetry, *btnDelete, *btnProperties, *btnClose;
    QPushButton *btnFirst, *btnPrior, *btnNext, *btnLast;

    // The selected rows (0-based), top to bottom.
    QList<int> SelectedRows() const;
    void btnRetryClick();
    void btnDeleteClick();
    void btnPropertiesClick();
    void btnCancelEventClick();
    void btnCancelAllClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs a command on the monitor (reported through ScreenAction), then
    // shows its rows again.
    void fill(const std::function<void()>& action = {});
    QueueMonitor m_monitor;
    TQueueModel* m_model = nullptr;
    QTimer* m_refresh = nullptr;
};

// The event properties window TfmHistoryEventMaint, read-only, captioned
// with the event's report or program name.
class TfmHistoryEventMaint : public QDialog {
    Q_OBJECT
public:
    explicit TfmHistoryEventMaint(const tHistoryEvent& event, QWidget* parent = nullptr);
    QPushButton* btnClose;
};
