#pragma once
// A grid's view of a table cursor: one row per row of the cursor's order
// (and range), one column per field, the field names as column titles.
//
// The model never moves the cursor to draw: rows are read through
// TableCursor::ValueAt. The cursor's current row shows its pending values in
// Edit state, and a new row (Insert state) shows at the place where it was
// begun. Editing a cell acts as a data-aware grid does: moving to another
// row settles the pending change of the row left (posted when modified),
// then the row is put into Edit and the field is set from the text typed
// (the same text rules as TableField::SetAsString). A text the cell already
// shows writes nothing, so a cell opened and left as it was changes no row.
// A failure (a bad value, a key violation on the post) is shown through Ui()
// and the cell keeps its value; RefusedWrites() counts them, so a view can
// keep the refused text in its editor.
//
// The model follows the cursor without resetting while it is open: field
// changes repaint the current row; a row begun, settled, written or deleted,
// and a new order, re-read the rows in place, so the grid keeps its current
// cell and the cell being typed into. Opening and closing reset it.
//
// One row is current for the grid and for whatever else works on the cursor
// (the grid's buttons, a detail screen on the same cursor): the record the
// cursor stands on. A row chosen in the grid is a record, found again after
// the pending change was settled, since a posted row takes its place in the
// order and the rows below it move; and whenever the cursor's row may stand
// elsewhere (a move, a row written, deleted or begun) CurrentRowMoved tells
// the view to show CurrentRow() as its current row.

#include "TableCursor.h"

#include <QAbstractTableModel>
#include <functional>

class QTableView;

class TableModel : public QAbstractTableModel, private CursorObserver {
    Q_OBJECT
public:
    explicit TableModel(TableCursor* cursor, QObject* parent = nullptr);
    ~TableModel() override;

    TableCursor* Cursor() const { return m_cursor; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The grid row of the cursor's current (or new) row; -1 without one.
    int CurrentRow() const;
    // Makes the record shown in a grid row the cursor's current row: the
    // pending change is settled first (a refused post raises, the cursor on
    // its row), then the cursor goes to that record wherever it now stands.
    void SetCurrentRow(int row);
    // Writes a typed text into a field of the current row, which is in Edit
    // or Insert state (default: the field's SetAsString); false when refused,
    // its message shown.
    std::function<bool(int column, const QString& text)> WriteCell;
    // How many texts setData refused (their messages shown).
    int RefusedWrites() const { return m_refusedWrites; }

signals:
    // The cursor's row may stand in another grid row than before (it moved,
    // or rows were written, deleted or begun): a view shows CurrentRow().
    void CurrentRowMoved();

private:
    void CursorChanged(TableCursor& cursor, CursorEvent event, int field) override;
    // The value shown in a grid row, with the row's pending values where it is the cursor's row.
    QVariant valueAt(int row, int column) const;

    TableCursor* m_cursor;
    int m_shownRows = 0; // the row count the views know
    int m_refusedWrites = 0;
    CursorState m_state = CursorState::Browse;
};

// Shows only the given columns of a grid over a table with these fields, in
// the given order (field names match without regard to case); the other
// fields stay hidden.
void ShowFieldColumns(QTableView& grid, const QStringList& fields, const QStringList& columns);
