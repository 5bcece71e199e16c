/*
 * Shows one queue of the poll queue, either the History or one port, in a grid and carries out the
 * user's commands on its events. QueueMonitor holds the rows and the commands and knows nothing of
 * widgets. TQueueModel reads the monitor's rows live each time the grid draws. TfmHistoryMaint
 * wires its buttons to the monitor's commands through fill, which runs the command, resets the
 * model and restores the selection by event id. A port window reloads its rows on a timer through
 * the same path, and TfmHistoryEventMaint shows one event's fields read-only from EventProperties.
 */
#include "HistoryMaintU.h"

#include "InputGuards.h"
#include "IdListDialog.h"
#include "ScreenAction.h"
#include "SysFormat.h"
#include "UiServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyledItemDelegate>
#include <QSignalBlocker>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// ---- QueueMonitor ---------------------------------------------------------

namespace {

// The schedule id stamped on each event that Retry requeues.
const QString kUser = QStringLiteral("User");

// Unpacks a colour number with red in the low byte, green in the next byte and blue in the third:
// 128 gives red 128, and 8388608 gives blue 128.
QColor oldColor(int color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Packs the components the same way oldColor unpacks them: colorNumber(0, 0, 128) is 128 << 16 =
// 8388608.
int colorNumber(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

} // namespace

QueueMonitor::QueueMonitor(const QString& queueName) : m_queue(queueName)
{
    Reload();
}

QStringList QueueMonitor::Headers()
{
    return {QString(),          QStringLiteral("Id"),         QStringLiteral("Machine Id"),
            QStringLiteral("Type"), QStringLiteral("Event Name"), QStringLiteral("Successful"),
            QStringLiteral("Date"), QStringLiteral("Time"),       QStringLiteral("COLOR")};
}

int QueueMonitor::StatusColor(int status)
{
    switch (status) {
    case hsActive: return colorNumber(128, 0, 0);
    case hsPending: return colorNumber(0, 0, 128);
    case hsRetry: return colorNumber(0, 128, 128);
    case hsUserCancel: return colorNumber(128, 128, 0);
    case hsFailed: return colorNumber(128, 128, 128);
    case hsSuccessWithRetry: return colorNumber(128, 0, 128);
    // hsSuccessful has no case of its own, so it lands here as white. The grid and the legend both
    // test for that white to draw black text.
    default: return colorNumber(255, 255, 255);
    }
}

QString QueueMonitor::TypeName(const tHistoryEvent& event)
{
    // An event with no action, or with an action of another kind, gets an empty type.
    const tActn* a = event.GetAction();
    if (!a)
        return {};
    if (a->Is<tActnRpt>())
        return QStringLiteral("Report");
    if (a->Is<tActnPrgSnd>())
        return QStringLiteral("Program Send");
    if (a->Is<tActnPrgRec>())
        return QStringLiteral("Program Receive");
    return {};
}

QString QueueMonitor::EventName(const tHistoryEvent& event)
{
    const tActn* a = event.GetAction();
    // Reports are tried first; any other TProgramAction gives its program's name. A missing report
    // or program gives an empty name.
    if (const auto* r = As<tActnRpt>(a))
        return r->Report ? r->Report->RptName() : QString();
    if (const auto* p = dynamic_cast<const TProgramAction*>(a))
        return p->Program ? p->Program->PrgName() : QString();
    return {};
}

TQueueRow QueueMonitor::RowOf(const tHistoryEvent& e)
{
    TQueueRow r;
    r.Id = e.HisEvId;
    r.MachineId = e.MachineId;
    r.Type = TypeName(e);
    r.EventName = EventName(e);
    r.Status = tHistory::StatusName(e.Status);
    r.Date = DateToStr(e.EventTime);
    r.Time = TimeToStr(e.EventTime);
    r.StatusCode = e.Status;
    r.Color = StatusColor(e.Status);
    return r;
}

QueueMonitor::~QueueMonitor() = default;

void QueueMonitor::Reload()
{
    // The History's rows are not copied here: its THistoryRows is made once and kept across
    // reloads, and Count and Row defer to it. A port's rows are read afresh from ListPortEvents,
    // and null events are skipped.
    m_rows.clear();
    if (IsHistory()) {
        if (!m_history)
            m_history = std::make_unique<THistoryRows>();
        return;
    }
    for (const auto& [id, e] : CreateHistory().ListPortEvents(m_queue))
        if (e)
            m_rows.push_back(RowOf(*e));
}

int QueueMonitor::Count() const
{
    return m_history ? m_history->Count() : int(m_rows.size());
}

TQueueRow QueueMonitor::Row(int row) const
{
    if (m_history)
        return m_history->Row(row);
    // Positions outside a port's list yield a default row whose Id is empty, and EventOf skips
    // such rows.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : TQueueRow();
}

QList<int> QueueMonitor::sorted(const QList<int>& rows) const
{
    // Drops positions outside the list and any repeats, then sorts: with five rows, {4, 1, 1, 9}
    // becomes {1, 4}.
    QList<int> out;
    const int count = Count();
    for (int r : rows)
        if (r >= 0 && r < count && !out.contains(r))
            out << r;
    std::sort(out.begin(), out.end());
    return out;
}

QStringList QueueMonitor::idsOf(const QList<int>& rows) const
{
    QStringList ids;
    for (int row : rows)
        ids << Row(row).Id;
    return ids;
}

std::unique_ptr<tHistoryEvent> QueueMonitor::lookUp(const QString& id) const
{
    // History rows are read from the History file, and a port's rows from the pending events.
    return IsHistory() ? GetHistoryEvent(id) : CreateHistory().LoadPendingEvent(id);
}

bool QueueMonitor::Retry(const QList<int>& rows)
{
    tHistory& queue = CreateHistory();
    QStringList ports;
    // The ids are read before any event is requeued, so each step acts on the event that was
    // chosen, not on whatever row later holds that position.
    for (const QString& id : idsOf(sorted(rows))) {
        std::unique_ptr<tHistoryEvent> e = lookUp(id);
        if (!e)
            continue;
        if (e->IsPending()) {
            Ui().ShowMessage(MustCancelMessage(id));
            continue;
        }
        // The reset starts the event over as a user retry: counters at -1 (shown as 0 in
        // Properties), no retry time, no message or callback, and Mode set to the event's port
        // name.
        e->InitRetryCount = -1;
        e->DefRetryCount = -1;
        e->RetryTime = 0;
        e->Status = hsPending;
        e->State = hsPending;
        e->EventTime = queue.Now();
        e->Mode = e->ComPort;
        e->Calendar = false;
        e->ScriptId = QStringLiteral("User Retry");
        e->Message.clear();
        e->SchedId = kUser;
        e->Callback = nullptr;
        queue.RequeueEvent(*e);
        // Ports are gathered without repeats and started only after every event is requeued, so a
        // port given several events gets a single StartNext.
        if (!ports.contains(e->ComPort))
            ports << e->ComPort;
    }
    for (const QString& port : ports)
        queue.StartNext(port);
    // The History window is closed by its caller instead of being reloaded; a port window reloads
    // and stays open.
    if (IsHistory())
        return true;
    Reload();
    return false;
}

void QueueMonitor::CancelEvents(const QList<int>& rows)
{
    tHistory& queue = CreateHistory();
    for (const QString& id : idsOf(sorted(rows))) {
        // The event as it is now: it may have started or ended meanwhile.
        std::unique_ptr<tHistoryEvent> e = IsHistory() ? nullptr : queue.LoadPendingEvent(id);
        // In the History nothing is loaded, so no event changes there.
        if (!e)
            continue;
        // A waiting event is ended here: it is saved as User Cancel under HistoryMode and reported
        // with hrFailure. An Active event is passed to the session owner, when there is one, keyed
        // by port and id. Any other status is left alone.
        if (e->Status == hsPending || e->Status == hsRetry) {
            e->Status = hsUserCancel;
            e->Mode = HistoryMode;
            queue.SaveEvent(*e);
            e->Report(hrFailure);
        } else if (e->Status == hsActive) {
            if (IPollSessionOwner* owner = PollSessionOwner())
                owner->CancelSession(e->ComPort, id);
        }
    }
    Reload();
}

void QueueMonitor::CancelAll()
{
    QList<int> all;
    // With Count 0 the list stays empty and nothing is cancelled.
    for (int i = 0; i < Count(); ++i)
        all << i;
    CancelEvents(all);
}

void QueueMonitor::Delete(const QList<int>& rows)
{
    const QList<int> chosen = sorted(rows);
    // Returning before the progress is opened means an empty choice shows no "Deleting Entries"
    // window.
    if (chosen.isEmpty())
        return;
    const QStringList ids = idsOf(chosen);
    std::unique_ptr<IProgress> progress = Ui().OpenProgress(QStringLiteral("Deleting Entries"));
    const int top = chosen.first(), bottom = chosen.last();
    // Rows are handled bottom up, with progress running from 0 at the lowest chosen row to 100 at
    // the topmost: for rows 2, 5 and 8 it shows 0, 50 and 100.
    for (qsizetype k = chosen.size() - 1; k >= 0; --k) {
        const int row = chosen[k];
        const QString& id = ids[k];
        if (IsHistory()) {
            DeleteHistoryEvent(id);
        } else if (std::unique_ptr<tHistoryEvent> e = lookUp(id); e && e->IsPending()) {
            Ui().ShowMessage(MustCancelMessage(id));
        }
        // A single chosen row has top equal to bottom and skips the percentage, which would
        // otherwise divide by zero.
        if (bottom > top)
            progress->SetPercent((bottom - row) * 100 / (bottom - top));
    }
    if (!IsHistory())
        Reload();
}

std::unique_ptr<tHistoryEvent> QueueMonitor::EventOf(const QList<int>& rows) const
{
    // Rows without an id, such as positions outside the list, are passed over. The first row with
    // an id is looked up afresh, so an event that has gone meanwhile gives null.
    for (int row : rows)
        if (const QString id = Row(row).Id; !id.isEmpty())
            return lookUp(id);
    return nullptr;
}

std::vector<std::pair<QString, QString>> EventProperties(const tHistoryEvent& e)
{
    // Retry counts are stored one lower than they are shown, so a reset count of -1 reads 0.
    return {
        {QStringLiteral("Event Id"), e.HisEvId},
        {QStringLiteral("Machine Id"), e.MachineId},
        {QStringLiteral("Type"), QueueMonitor::TypeName(e)},
        {QStringLiteral("Event Name"), QueueMonitor::EventName(e)},
        {QStringLiteral("Successful"), tHistory::StatusName(e.Status)},
        {QStringLiteral("Date"), DateToStr(e.EventTime)},
        {QStringLiteral("Time"), TimeToStr(e.EventTime)},
        {QStringLiteral("Mode"), e.Mode},
        {QStringLiteral("State"), tHistory::StatusName(e.State)},
        {QStringLiteral("Initial Retry Count"), QString::number(e.InitRetryCount + 1)},
        {QStringLiteral("Deferred Retry Count"), QString::number(e.DefRetryCount + 1)},
        {QStringLiteral("Started By Calendar"), e.Calendar ? QStringLiteral("True") : QStringLiteral("False")},
        {QStringLiteral("Schedule Id"), e.SchedId},
        {QStringLiteral("Script Id"), e.ScriptId},
        {QStringLiteral("ComPort"), e.ComPort},
        {QStringLiteral("Message"), e.Message},
    };
}

// ---- TfmHistoryMaint ------------------------------------------------------

namespace {

// Cells keep their row's colour when selected: the marker column shows the selection.
class RowColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_Selected;
    }
};

} // namespace

// The grid's rows: the monitor's, in the colours of their status, read as
// the grid draws them; the marker column black on the selected rows. An
// empty list keeps one empty row.
class TQueueModel : public QAbstractTableModel {
public:
    TQueueModel(const QueueMonitor& monitor, QObject* parent) : QAbstractTableModel(parent), m_monitor(monitor) {}
    // The marker colour depends on the selection, which the model does not otherwise see, so each
    // selection change repaints the background of column 0 in every row. rowCount is at least 1,
    // so this range is never empty.
    void SetSelection(QItemSelectionModel* selection)
    {
        m_selection = selection;
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                [this] { emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::BackgroundRole}); });
    }
    void Reset()
    {
        // There is nothing held to reset, because the rows are read live from the monitor. The
        // reset makes the views ask again for the row count and cells after a command or reload.
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : std::max(1, m_monitor.Count());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 9; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QueueMonitor::Headers().value(section);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The placeholder row of an empty list, and any row past the monitor's count, show
        // nothing.
        if (!index.isValid() || index.row() >= m_monitor.Count())
            return {};
        if (index.column() == 0) {
            if (role != Qt::BackgroundRole)
                return {};
            // The marker cell is black on a selected row and button-coloured otherwise; it never
            // has text.
            const bool selected = m_selection && m_selection->isRowSelected(index.row(), QModelIndex());
            return selected ? QBrush(Qt::black) : QApplication::palette().button();
        }
        const TQueueRow r = m_monitor.Row(index.row());
        switch (role) {
        case Qt::DisplayRole: {
            // Column 8 holds the colour number as text, and the grid keeps that column hidden.
            const QString cells[9] = {QString(), r.Id,   r.MachineId, r.Type, r.EventName,
                                      r.Status,  r.Date, r.Time,      QString::number(r.Color)};
            return cells[index.column()];
        }
        case Qt::BackgroundRole:
            return QBrush(oldColor(r.Color));
        case Qt::ForegroundRole:
            // Only rows with the white colour of a success get black text; every darker status
            // colour gets white.
            return QBrush(r.Color == QueueMonitor::StatusColor(hsSuccessful) ? Qt::black : Qt::white);
        default:
            return {};
        }
    }

private:
    const QueueMonitor& m_monitor;
    QItemSelectionModel* m_selection = nullptr;
};

TfmHistoryMaint::TfmHistoryMaint(const QString& queueName, int index, QWidget* parent)
    : QWidget(parent, Qt::Window), m_monitor(queueName)
{
    setObjectName(QStringLiteral("fmHistoryMaint"));
    setWindowTitle(queueName);
    setAttribute(Qt::WA_DeleteOnClose);

    grdHistory = new QTableView(this);
    grdHistory->setObjectName(QStringLiteral("grdHistory"));
    // The model is parented to the grid and is destroyed with it. It reads the monitor by
    // reference, and the monitor lives as long as the window.
    m_model = new TQueueModel(m_monitor, grdHistory);
    grdHistory->setModel(m_model);
    // setModel gives the view a new selection model, so the model can only be tied to the
    // selection after that call.
    m_model->SetSelection(grdHistory->selectionModel());
    grdHistory->verticalHeader()->hide();
    grdHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHistory->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHistory->setColumnWidth(0, MarkerWidth);
    grdHistory->setColumnWidth(1, 60);
    grdHistory->setColumnWidth(2, 110);
    grdHistory->setColumnWidth(3, 110);
    grdHistory->setColumnWidth(4, 150);
    grdHistory->setColumnWidth(5, 120);
    grdHistory->setColumnWidth(6, 80);
    grdHistory->setColumnWidth(7, TimeWidth);
    grdHistory->setColumnHidden(8, true);
    grdHistory->setWordWrap(false);
    grdHistory->setItemDelegate(new RowColourDelegate(grdHistory));
    grdHistory->setMinimumSize(760, 300);

    auto* buttons = new QHBoxLayout;
    // The cancel buttons exist only in a port window and stay null in the History window, which is
    // why their connections below are guarded.
    if (!m_monitor.IsHistory()) {
        btnCancelEvent = NewButton(this, "btnCancelEvent", QStringLiteral("Cancel Event"));
        btnCancelAll = NewButton(this, "btnCancelAll", QStringLiteral("Cancel All"));
        buttons->addWidget(btnCancelEvent);
        buttons->addWidget(btnCancelAll);
    }
    btnRetry = NewButton(this, "btnRetry", QStringLiteral("Retry"));
    btnDelete = NewButton(this, "btnDelete", QStringLiteral("Delete"));
    btnProperties = NewButton(this, "btnProperties", QStringLiteral("Properties"));
    btnClose = NewButton(this, "btnClose", QStringLiteral("Close"));
    btnFirst = NewButton(this, "btnFirst", QStringLiteral("|<"));
    btnPrior = NewButton(this, "btnPrior", QStringLiteral("<"));
    btnNext = NewButton(this, "btnNext", QStringLiteral(">"));
    btnLast = NewButton(this, "btnLast", QStringLiteral(">|"));
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast})
        b->setFixedWidth(32);
    for (QPushButton* b : {btnRetry, btnDelete, btnProperties, btnClose})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast})
        buttons->addWidget(b);

    // The legend of the row colours.
    auto* legend = new QHBoxLayout;
    const std::pair<const char*, int> keys[] = {
        {"Active", hsActive},     {"Pending", hsPending},       {"To Be Retried", hsRetry},
        {"User Cancelled", hsUserCancel}, {"Failed", hsFailed}, {"Retry Success", hsSuccessWithRetry},
        {"Successful", hsSuccessful},
    };
    for (const auto& [caption, status] : keys) {
        auto* box = new QLabel(QString::fromLatin1(caption), this);
        const int color = QueueMonitor::StatusColor(status);
        const QColor text = color == QueueMonitor::StatusColor(hsSuccessful) ? Qt::black : Qt::white;
        box->setStyleSheet(QStringLiteral("background:%1; color:%2; padding:2px 6px; border:1px solid gray;")
                               .arg(oldColor(color).name(), text.name()));
        legend->addWidget(box);
    }
    legend->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdHistory);
    layout->addLayout(legend);
    layout->addLayout(buttons);

    if (btnCancelEvent) {
        connect(btnCancelEvent, &QPushButton::clicked, this, &TfmHistoryMaint::btnCancelEventClick);
        connect(btnCancelAll, &QPushButton::clicked, this, &TfmHistoryMaint::btnCancelAllClick);
    }
    connect(btnRetry, &QPushButton::clicked, this, &TfmHistoryMaint::btnRetryClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfmHistoryMaint::btnDeleteClick);
    connect(btnProperties, &QPushButton::clicked, this, &TfmHistoryMaint::btnPropertiesClick);
    ClickGuard::Install(*grdHistory); // not the click that opened the window
    connect(grdHistory, &QTableView::doubleClicked, this, &TfmHistoryMaint::btnPropertiesClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Row positions are clamped to the model's rows; since rowCount is at least 1, the upper bound
    // is never below 0. With no current row, currentIndex gives -1, so both "<" and ">" select row
    // 0.
    auto moveTo = [this](int row) {
        grdHistory->selectRow(std::clamp(row, 0, m_model->rowCount() - 1));
    };
    connect(btnFirst, &QPushButton::clicked, this, [moveTo] { moveTo(0); });
    connect(btnPrior, &QPushButton::clicked, this, [this, moveTo] { moveTo(grdHistory->currentIndex().row() - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this, moveTo] { moveTo(grdHistory->currentIndex().row() + 1); });
    connect(btnLast, &QPushButton::clicked, this, [this, moveTo] { moveTo(m_model->rowCount() - 1); });

    if (!m_monitor.IsHistory()) {
        // Only a port window refreshes, and its reload goes through fill so that the selection
        // survives.
        m_refresh = new QTimer(this);
        connect(m_refresh, &QTimer::timeout, this, [this] { fill([this] { m_monitor.Reload(); }); });
        m_refresh->start(PortRefreshMs);
    }

    // Placement: below the middle of the screen, ports stepped up-left by
    // their place in the port list.
    resize(793, 420);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Example: on a 1920 by 1080 screen, a port window at index 4 gets left 563 and top 240 +
        // 341 = 581. It then steps 25, because 4 % 3 is 1, to 538 and 556.
        int left = (s.width() - 793) / 2;
        int top = (s.height() - 600) / 2 + (m_monitor.IsHistory() ? 292 : 341);
        if (!m_monitor.IsHistory()) {
            const int step = index % 3 == 1 ? 25 : index % 3 == 2 ? 50 : 0;
            left -= step;
            top -= step;
        }
        move(left, top);
    }
}

TfmHistoryMaint::~TfmHistoryMaint()
{
    // Tells the poll queue that this queue's window is gone, when a poll queue exists.
    if (tHistory* queue = History())
        queue->PortMonitorClosed(m_monitor.QueueName());
}

void TfmHistoryMaint::BringToFront()
{
    show();
    raise();
    activateWindow();
}

void TfmHistoryMaint::fill(const std::function<void()>& action)
{
    // A port's rows keep their selection by event id across a refresh.
    QSet<QString> selectedIds;
    // The History's selection is not kept: with no ids collected, the ClearAndSelect below clears
    // it.
    if (!m_monitor.IsHistory())
        for (int row : SelectedRows())
            selectedIds << m_monitor.Row(row).Id;
    if (action)
        ScreenAction(action);
    m_model->Reset();
    QItemSelection keep;
    // Rows are matched by id rather than by position, since a reload can shift, add or drop rows
    // between refreshes.
    for (int row = 0; !selectedIds.isEmpty() && row < m_monitor.Count(); ++row)
        if (selectedIds.contains(m_monitor.Row(row).Id))
            keep.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    grdHistory->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
}

QList<int> TfmHistoryMaint::SelectedRows() const
{
    QList<int> rows;
    const int count = m_monitor.Count();
    // The placeholder row of an empty list can be selected but is not passed on. The order of
    // selectedRows is not guaranteed, hence the sort.
    for (const QModelIndex& index : grdHistory->selectionModel()->selectedRows())
        if (index.row() < count)
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfmHistoryMaint::btnRetryClick()
{
    bool close = false;
    // The result is captured out of the command and acted on after fill, once the grid has been
    // reset. this->close is needed because the local flag hides the member function.
    fill([&] { close = m_monitor.Retry(SelectedRows()); });
    if (close)
        this->close();
}

void TfmHistoryMaint::btnDeleteClick()
{
    fill([this] { m_monitor.Delete(SelectedRows()); });
}

void TfmHistoryMaint::btnPropertiesClick()
{
    std::unique_ptr<tHistoryEvent> event;
    // The lookup runs under ScreenAction. A null event, as when no row is selected, opens nothing.
    ScreenAction([&] { event = m_monitor.EventOf(SelectedRows()); });
    if (!event)
        return;
    TfmHistoryEventMaint properties(*event, this);
    // The properties window runs modally as a local object and closes before the event it shows is
    // freed.
    properties.exec();
}

void TfmHistoryMaint::btnCancelEventClick()
{
    fill([this] { m_monitor.CancelEvents(SelectedRows()); });
}

void TfmHistoryMaint::btnCancelAllClick()
{
    fill([this] { m_monitor.CancelAll(); });
}

void TfmHistoryMaint::closeEvent(QCloseEvent* event)
{
    // Stopping the timer at close keeps a refresh from running between the close and the window's
    // deletion under WA_DeleteOnClose.
    if (m_refresh)
        m_refresh->stop();
    QWidget::closeEvent(event);
}

// ---- TfmHistoryEventMaint -------------------------------------------------

TfmHistoryEventMaint::TfmHistoryEventMaint(const tHistoryEvent& event, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmHistoryEventMaint"));
    setWindowTitle(QueueMonitor::EventName(event));
    auto* form = new QFormLayout;
    for (const auto& [label, value] : EventProperties(event)) {
        auto* box = new QLineEdit(value, this);
        box->setReadOnly(true);
        // Each field box is named "ed" plus its label with the spaces removed, so "Event Id" gives
        // "edEventId".
        box->setObjectName(QStringLiteral("ed") + QString(label).remove(QLatin1Char(' ')));
        form->addRow(label, box);
    }
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(btnClose, 0, Qt::AlignHCenter);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}
