#pragma once
// The behaviour of the polled-data viewer TfrmAllPolls ("All Polls"): the
// header rows of every poll in a grid, from which the user previews or
// prints a poll's report, deletes polls with their rows, exports polls and
// consolidates the polls of one report type.
//
// Two cursors on "AllPolls": the grid's own tblLocalAllPolls, and the shared
// poll cursor (dmAllPolls().tblAllPolls) through which the report objects,
// the export and the consolidation read a poll. The shared cursor follows
// the grid's current row: when the viewer opens (on the grid's last row),
// on every click and move, and before each command.
//
// Selection: a plain click selects the clicked row alone, Ctrl+click adds or
// removes it, Shift+click (with rows selected) adds every row from the
// lower to the higher "Poll Id" of the clicked row and the row clicked
// before it, in the grid's order. Commands that take several polls take the
// selected ones in the grid's order.
//
// Windows come from IPolledDataDialogs (the widget installs the real ones,
// tests script them); messages and the delete confirmation go through Ui().

#include "PollConsolidation.h"
#include "TableCursor.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <memory>
#include <optional>

class IPolledDataDialogs {
public:
    virtual ~IPolledDataDialogs() = default;
    // The save dialog of the export ("Vantrel Export File|*.txt|Excel CSV
    // File|*.csv|All Files|*.*"); false when cancelled.
    virtual bool AskExportFile(QString& fileName) = 0;
    // The dialog "Consolidation Ranges"; nothing when cancelled.
    virtual std::optional<ConsolidationRanges> AskRanges() = 0;
    // The window "Consolidation Status", shown until the object is freed.
    virtual std::unique_ptr<IConsolidationStatus> OpenStatus() = 0;
};

class AllPollsViewer : public QObject {
    Q_OBJECT
public:
    // FormCreate: Zero Skip from "Reports"/"Zero Skip" (default on, written
    // back), the shared poll cursor opened (the table created when missing),
    // the grid's cursor opened on its last row, the shared cursor on it.
    explicit AllPollsViewer(IPolledDataDialogs& dialogs, QObject* parent = nullptr);
    // FormClose: the shared cursor back to the primary order, the grid's cursor closed.
    ~AllPollsViewer() override;

    // The grid's cursor; the grid shows these columns, in this order.
    TableCursor tblLocalAllPolls;
    static const QStringList& GridColumns();

    // ---- Zero Skip ----
    bool ZeroSkip() const { return m_zeroSkip; }
    // The check box: written to "Reports"/"Zero Skip" at once.
    void SetZeroSkip(bool on);

    // ---- the grid ----
    // The grid's cursor moved (keys, navigator): the shared cursor follows.
    void CurrentRowChanged();
    // A click on a grid row (0-based) with the keys held.
    void CellClick(int row, Qt::KeyboardModifiers modifiers);
    // A click on a column title: "Report Name", "Poll Date" and "Ecr Date"
    // order by their indexes, "Poll Id" and "Machine Id" by "Poll Id";
    // other titles change nothing.
    void TitleClick(const QString& field);
    // The navigator's moves.
    void First();
    void Prior();
    void Next();
    void Last();
    bool IsSelected(int32_t pollId) const { return m_selected.contains(pollId); }
    // The selected polls in the grid's order.
    QList<int32_t> SelectedPolls();
    void ClearSelection();
    // "Poll Id" of the grid's current row (0 without one).
    int32_t CurrentPollId();
    // Whether there is a poll to show: without one, Print, Preview, Export,
    // Consolidate and Delete have nothing to work on and are not offered.
    bool HasPolls() const;

    // ---- commands ----
    // Preview (and a double click): the current poll's report, previewed.
    // Further previews are ignored while one is up.
    void Preview();
    // Print: every selected poll, in the grid's order (nothing without a
    // selection). A poll that cannot be printed is reported and the next
    // one printed.
    void Print();
    // The navigator's Delete: asks "Confirm Delete" (OK/Cancel); deletes the
    // current poll, or every selected poll when two or more are selected,
    // each header row with its report rows, all in one transaction. False
    // when cancelled.
    bool Delete();
    // Export: the file asked for, then the selected polls (two or more) or
    // the current one, in the format of the settings; "Data exported to
    // <file>". An unknown format is refused before anything is asked.
    void Export();
    // Consolidate: the polls of the current poll's report type within the
    // ranges asked for, summed into a temporary poll, previewed, exported
    // when asked, then deleted again (PollConsolidation).
    void Consolidate();

signals:
    // The selection or the current row changed.
    void selectionChanged();

private:
    // Moves the shared cursor to the grid's current poll.
    void syncShared();
    // Moves the shared cursor to a poll; false when it is gone.
    bool locateShared(int32_t pollId);
    void present(bool print);
    void exportConsolidated();
    void select(int32_t pollId, bool on);

    IPolledDataDialogs& m_dialogs;
    bool m_zeroSkip = true;
    bool m_previewing = false;
    int32_t m_anchor = 0;
    QList<int32_t> m_order; // selected polls in the order selected
    QSet<int32_t> m_selected;
};
