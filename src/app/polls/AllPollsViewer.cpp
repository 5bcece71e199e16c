/*
 * Implements the poll viewer's behaviour over two cursors on the poll table. The grid's
 * tblLocalAllPolls is what the user moves and selects in. The shared cursor from
 * tEcrRpt::OpenAllPolls is the one reports, exports and the consolidation read. Each move or click
 * ends in syncShared, so the shared cursor sits on the grid's current poll. Commands that walk
 * several polls move the shared cursor with locateShared and then put it back. The selection is a
 * set of poll ids kept apart from the cursor, and m_anchor remembers the last clicked poll for
 * Shift ranges.
 */
#include "AllPollsViewer.h"

#include "DmAllPolls.h"
#include "EcrRptUnit.h"
#include "GlobalValues.h"
#include "PollExport.h"
#include "UiServices.h"

namespace {

// Keeps the shared cursor's order for the length of a command.
class KeepIndex {
public:
    // Remembers the index name at construction. The destructor puts it back only when the cursor
    // is still open and its order has changed.
    explicit KeepIndex(TableCursor& t) : m_t(t), m_name(t.IndexName()) {}
    ~KeepIndex()
    {
        // Errors are swallowed because this destructor can run while a command's exception
        // unwinds, and a second exception escaping there would end the program.
        try {
            if (m_t.Active() && m_t.IndexName() != m_name)
                m_t.SetIndexName(m_name);
        } catch (const std::exception&) {
            // The command's own failure is the one to report.
        }
    }

private:
    TableCursor& m_t;
    QString m_name;
};

} // namespace

AllPollsViewer::AllPollsViewer(IPolledDataDialogs& dialogs, QObject* parent) : QObject(parent), m_dialogs(dialogs)
{
    // The setting is read and then written back through SetZeroSkip, so a missing setting is
    // stored as its default, true.
    SetZeroSkip(OpenSettings(QStringLiteral("Reports"))->ReadBool(QStringLiteral("Zero Skip"), true));
    TableCursor& shared = tEcrRpt::OpenAllPolls();
    // The grid's cursor opens the same table in the shared cursor's database. Both see the same
    // rows but keep separate positions and orders.
    tblLocalAllPolls.SetDatabase(&shared.GetDatabase());
    tblLocalAllPolls.SetTableName(shared.TableName());
    // Every delete on the grid's cursor first removes that poll's report rows through TdmAllPolls,
    // which is how Delete removes a poll together with its rows.
    tblLocalAllPolls.BeforeDelete = [](TableCursor& row) { TdmAllPolls::DeleteReportRows(row); };
    tblLocalAllPolls.Open();
    // Opening on the last row and then syncing leaves the shared cursor on that poll before any
    // command runs.
    tblLocalAllPolls.Last();
    syncShared();
}

AllPollsViewer::~AllPollsViewer()
{
    try {
        // An empty index name puts the shared cursor back in its primary order. A failure here
        // must not keep the grid's cursor from closing.
        TableCursor& shared = dmAllPolls().tblAllPolls;
        if (shared.Active())
            shared.SetIndexName(QString());
    } catch (const std::exception&) {
        // Closing goes on.
    }
    tblLocalAllPolls.Close();
}

const QStringList& AllPollsViewer::GridColumns()
{
    // A function-local static, built on the first call and shared by every caller.
    static const QStringList columns = {
        QStringLiteral("Poll Id"),     QStringLiteral("Machine Id"),  QStringLiteral("Report Name"),
        QStringLiteral("Poll Date"),   QStringLiteral("Ecr Date"),    QStringLiteral("Poll Type"),
        QStringLiteral("Polled Area"), QStringLiteral("Z Counter"),   QStringLiteral("Data Type"),
        QStringLiteral("From Date"),   QStringLiteral("To Date"),     QStringLiteral("Store Number"),
        QStringLiteral("Machine Number"), QStringLiteral("ROM"),
    };
    return columns;
}

void AllPollsViewer::SetZeroSkip(bool on)
{
    m_zeroSkip = on;
    // Written on each change rather than when the viewer closes.
    OpenSettings(QStringLiteral("Reports"))->WriteBool(QStringLiteral("Zero Skip"), on);
}

// ---- the grid ---------------------------------------------------------------

int32_t AllPollsViewer::CurrentPollId()
{
    // 0 means "no poll"; select and locateShared treat it as nothing to do.
    if (tblLocalAllPolls.IsEmpty())
        return 0;
    return tblLocalAllPolls.FieldByName("Poll Id").AsInteger();
}

bool AllPollsViewer::locateShared(int32_t pollId)
{
    // A 0 id short-circuits, so an empty grid never searches the shared cursor. Otherwise the
    // result is whether Locate found the id.
    return pollId != 0 && tEcrRpt::OpenAllPolls().Locate(QStringLiteral("Poll Id"), {pollId});
}

void AllPollsViewer::syncShared()
{
    locateShared(CurrentPollId());
}

void AllPollsViewer::CurrentRowChanged()
{
    syncShared();
}

void AllPollsViewer::select(int32_t pollId, bool on)
{
    if (pollId == 0)
        return;
    if (on)
        m_selected.insert(pollId);
    else
        m_selected.remove(pollId);
}

void AllPollsViewer::CellClick(int row, Qt::KeyboardModifiers modifiers)
{
    if (tblLocalAllPolls.IsEmpty())
        return;
    // Grid rows are 0-based and record numbers are 1-based, so row 0 is record 1.
    tblLocalAllPolls.SetRecNo(row + 1);
    const int32_t clicked = CurrentPollId();
    // Shift extends only an existing selection that has an anchor. Otherwise Ctrl is tested next,
    // then the plain click.
    if (modifiers.testFlag(Qt::ShiftModifier) && !m_selected.isEmpty() && m_anchor != 0) {
        // Example: anchor 12 and clicked 5 give low 5 and high 12. The walk starts at poll 5,
        // selects each row in grid order until the row of poll 12, and the line after the loop
        // selects 12 itself.
        const int32_t low = std::min(m_anchor, clicked);
        const int32_t high = std::max(m_anchor, clicked);
        if (tblLocalAllPolls.Locate(QStringLiteral("Poll Id"), {low})) {
            // Eof ends the walk if the row of poll high is never reached.
            while (!tblLocalAllPolls.Eof() && CurrentPollId() != high) {
                select(CurrentPollId(), true);
                tblLocalAllPolls.Next();
            }
            select(CurrentPollId(), true);
        }
    } else if (modifiers.testFlag(Qt::ControlModifier)) {
        select(clicked, !m_selected.contains(clicked));
    } else {
        m_selected.clear();
        select(clicked, true);
    }
    syncShared();
    // Read after any walk, so the anchor is the row the cursor ended on: the clicked row for plain
    // and Ctrl clicks, or poll high after a Shift walk.
    m_anchor = CurrentPollId();
    emit selectionChanged();
}

void AllPollsViewer::TitleClick(const QString& field)
{
    TableCursor& shared = tEcrRpt::OpenAllPolls();
    // "Poll Id" and "Machine Id" take the first index the shared cursor lists. Any other title
    // needs an index whose field list is exactly that title, compared case-insensitively.
    const bool primary = field.compare(QLatin1String("Poll Id"), Qt::CaseInsensitive) == 0 ||
                         field.compare(QLatin1String("Machine Id"), Qt::CaseInsensitive) == 0;
    const QList<IndexDef> indexes = shared.IndexDefs();
    for (const IndexDef& ix : indexes) {
        if (primary || ix.FieldList().compare(field, Qt::CaseInsensitive) == 0) {
            // Taken before the order changes, so the grid can return to the same poll after
            // re-sorting.
            const int32_t current = CurrentPollId();
            // Both cursors get the same index so the grid and the shared cursor agree on order.
            shared.SetIndexName(ix.Name);
            tblLocalAllPolls.SetIndexName(ix.Name);
            if (current != 0)
                tblLocalAllPolls.Locate(QStringLiteral("Poll Id"), {current});
            syncShared();
            emit selectionChanged();
            return;
        }
    }
}

void AllPollsViewer::First()
{
    // Each navigator move ends in CurrentRowChanged so the shared cursor follows the grid.
    tblLocalAllPolls.First();
    CurrentRowChanged();
}

void AllPollsViewer::Prior()
{
    tblLocalAllPolls.Prior();
    CurrentRowChanged();
}

void AllPollsViewer::Next()
{
    tblLocalAllPolls.Next();
    CurrentRowChanged();
}

void AllPollsViewer::Last()
{
    tblLocalAllPolls.Last();
    CurrentRowChanged();
}

QList<int32_t> AllPollsViewer::SelectedPolls()
{
    QList<int32_t> out;
    // An empty selection or a closed cursor gives an empty list.
    if (m_selected.isEmpty() || !tblLocalAllPolls.Active())
        return out;
    QVariantList ids;
    for (int32_t id : m_selected)
        ids << id;
    // ValuesInOrder gives the ids in the grid cursor's order, not the set's order.
    for (const QVariant& id : tblLocalAllPolls.ValuesInOrder(QStringLiteral("Poll Id"), ids))
        out << int32_t(id.toLongLong());
    return out;
}

void AllPollsViewer::ClearSelection()
{
    m_selected.clear();
    emit selectionChanged();
}

// ---- preview and print --------------------------------------------------------

void AllPollsViewer::present(bool print)
{
    TableCursor& shared = tEcrRpt::OpenAllPolls();
    // The poll presented is the shared cursor's current row, so callers must locate it first.
    const int32_t pollId = shared.FieldByName("Poll Id").AsInteger();
    try {
        TPollReport found(shared, true);
        ZeroSkipFlag = m_zeroSkip;
        found.Report().Present(print, pollId);
    } catch (const std::exception& e) {
        Ui().ShowMessage(QStringLiteral("Poll %1 could not be %2: %3")
                             .arg(pollId)
                             .arg(print ? QStringLiteral("printed") : QStringLiteral("previewed"), ExceptionMessage(e)));
    }
}

bool AllPollsViewer::HasPolls() const
{
    return tblLocalAllPolls.Active() && !tblLocalAllPolls.IsEmpty();
}

void AllPollsViewer::Preview()
{
    // m_previewing blocks a second preview from starting while present is still running, for
    // example a double click during a preview.
    if (m_previewing || tblLocalAllPolls.IsEmpty())
        return;
    m_previewing = true;
    syncShared();
    present(false);
    m_previewing = false;
}

void AllPollsViewer::Print()
{
    // The current poll is saved so the shared cursor can return to it after the loop has moved it
    // across the selection.
    const int32_t current = CurrentPollId();
    // Without a selection the list is empty and nothing prints.
    for (int32_t id : SelectedPolls()) {
        if (!locateShared(id)) {
            Ui().ShowMessage(QStringLiteral("Poll %1 could not be printed: it is no longer in the poll table.").arg(id));
            continue;
        }
        present(true);
    }
    locateShared(current);
}

// ---- delete ---------------------------------------------------------------

bool AllPollsViewer::Delete()
{
    if (tblLocalAllPolls.IsEmpty())
        return false;
    if (Ui().MessageDlg(QStringLiteral("Confirm Delete"), TMsgDlgType::mtConfirmation, mbOK | mbCancel, mrCancel) !=
        mrOk)
        return false;
    const QList<int32_t> selected = SelectedPolls();
    {
        Transaction tr(tblLocalAllPolls.GetDatabase());
        // With one selected poll or none, the grid's current row is deleted; a plain click makes
        // that row the selected one.
        if (selected.size() < 2) {
            tblLocalAllPolls.Delete();
        } else {
            // Ids that are no longer found are skipped. Each Delete runs BeforeDelete, which
            // removes that poll's report rows.
            for (int32_t id : selected)
                if (tblLocalAllPolls.Locate(QStringLiteral("Poll Id"), {id}))
                    tblLocalAllPolls.Delete();
        }
        // The commit comes only after every delete, so all of the deletes land together.
        tr.Commit();
    }
    // Deleted ids must leave the selection. The shared cursor then follows wherever the grid's
    // cursor landed.
    m_selected.clear();
    syncShared();
    emit selectionChanged();
    return true;
}

// ---- export ---------------------------------------------------------------

void AllPollsViewer::Export()
{
    if (tblLocalAllPolls.IsEmpty())
        return;
    const int format = PollExporter::FormatSetting();
    // An unknown format stops the export before the file dialog is shown.
    PollExporter::CheckFormat(format);
    QList<int32_t> polls = SelectedPolls();
    // Example: with one poll selected, only the current poll is exported.
    if (polls.size() < 2)
        polls = {CurrentPollId()};
    QString file;
    if (!m_dialogs.AskExportFile(file))
        return;
    // PrepareFile's result is the name used for writing and in the final message.
    file = PollExporter::PrepareFile(file);
    TableCursor& shared = tEcrRpt::OpenAllPolls();
    for (int32_t id : polls) {
        // A missing poll aborts the rest of the export; polls before it have already been written
        // to the file.
        if (!locateShared(id))
            throw EDatabaseError(QStringLiteral("Poll %1 is no longer in the poll table").arg(id));
        PollExporter::ExportPoll(shared, format, file);
    }
    syncShared();
    Ui().ShowMessage(QStringLiteral("Data exported to ") + file);
}

void AllPollsViewer::exportConsolidated()
{
    const int format = PollExporter::FormatSetting();
    PollExporter::CheckFormat(format);
    QString file;
    if (!m_dialogs.AskExportFile(file))
        return;
    file = PollExporter::PrepareFile(file);
    PollExporter::ExportPoll(tEcrRpt::OpenAllPolls(), format, file, true);
    Ui().ShowMessage(QStringLiteral("Data exported to ") + file);
}

// ---- consolidation --------------------------------------------------------

void AllPollsViewer::Consolidate()
{
    if (tblLocalAllPolls.IsEmpty())
        return;
    // The class check reads the shared cursor, so it is first moved to the grid's current poll.
    syncShared();
    TableCursor& shared = tEcrRpt::OpenAllPolls();
    if (!PollConsolidation::CanConsolidate(shared.FieldByName("EcrClass").AsString(),
                                           shared.FieldByName("EcrRptClass").AsString())) {
        Ui().ShowMessage(QStringLiteral("This report cannot be consolidated"));
        return;
    }
    // A selection is required even though the ranges, not the selection, choose which polls are
    // summed.
    if (m_selected.isEmpty()) {
        Ui().ShowMessage(QStringLiteral("No Reports selected.\r\rYou must click on a report\rbefore consolidating."));
        return;
    }
    const int32_t clicked = CurrentPollId();
    // KeepIndex restores the user's order on every exit, including the early returns and
    // exceptions below. The run itself uses the primary order.
    KeepIndex keep(shared);
    shared.SetIndexName(QString());
    const std::optional<ConsolidationRanges> ranges = m_dialogs.AskRanges();
    if (!ranges)
        return;
    // The status window lasts until status is destroyed when this method returns.
    std::unique_ptr<IConsolidationStatus> status = m_dialogs.OpenStatus();
    status->SetStatus(QStringLiteral("Starting Consolidation..."));
    ZeroSkipFlag = m_zeroSkip;
    status->SetStatus(QStringLiteral("Retrieving Report Object..."));
    TPollReport found(shared, true);
    status->SetStatus(QStringLiteral("Initializing Report Table..."));
    PollConsolidation cons(found.Report(), shared, *ranges);
    status->SetStatus(QStringLiteral("Retrieving Qualifing Polls..."));
    // The polls come ordered by date and id, which Build's description pass relies on.
    const QList<int32_t> polls = cons.QualifyingPolls();
    if (polls.isEmpty()) {
        Ui().ShowMessage(QStringLiteral("No reports of selected type in these ranges."));
        locateShared(clicked);
        return;
    }
    status->SetStatus(QStringLiteral("Adding Report Fields To SQL..."));
    status->SetStatus(QStringLiteral("Adding Poll IDs To SQL..."));
    status->SetStatus(QStringLiteral("Adding Group By's To SQL..."));
    try {
        const int32_t id = cons.Build(polls, *status);
        status->SetStatus(QStringLiteral("Displaying Report..."));
        found.Report().Present(false, id);
        // The export reads the shared cursor, so the cursor is moved to the temporary poll first.
        if (ranges->ExportToFile) {
            status->SetStatus(QStringLiteral("Preparing To Export..."));
            if (!locateShared(id))
                throw EDatabaseError(QStringLiteral("The consolidated poll %1 is no longer in the poll table").arg(id));
            exportConsolidated();
        }
        status->SetStatus(QStringLiteral("Deleting Temporary Report..."));
        status->SetStatus(QStringLiteral("Closing Tables..."));
        // The temporary poll is removed last, after preview and export, so none is left behind
        // when the run succeeds.
        cons.Remove();
    } catch (...) {
        // On any failure the temporary poll is still removed. Errors from that removal are dropped
        // so the original exception is the one rethrown.
        try {
            cons.Remove();
        } catch (const std::exception&) {
            // The first failure is the one to report.
        }
        // The shared cursor goes back to the poll the user clicked before the exception
        // propagates.
        locateShared(clicked);
        throw;
    }
    locateShared(clicked);
}
