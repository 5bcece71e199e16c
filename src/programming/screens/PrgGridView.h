#pragma once
// The grid of the program grid screens (DBGrid1): a table view whose cells
// write through a TableModel. A text its row refuses (the message shown)
// stays in the open cell, for the user to change, instead of being dropped
// as the cell closes; Escape in the cell drops it. While a cell holds such a
// text the grid's current cell stays on it: a click elsewhere in the grid
// shows the message again, and arrow keys do not move. A click that takes
// the focus from the cell (another cell, a button of the screen) has its
// text refused as the focus leaves: told once, the click does nothing more,
// and the focus is back in the cell.
//
// The grid's current row is the cursor's: a row chosen in the grid makes
// its record current (TableModel::SetCurrentRow), and wherever the cursor's
// row then stands (a posted row takes its place in the order, a detail screen
// on the same cursor moves it, a row is deleted) the grid's current cell
// follows it. A move the grid itself makes is followed once the grid has
// handled the key or click, so the selection it sets last is the cursor's.
//
// The screen commits an open cell before it saves or moves the row, so a
// value still being typed is never lost, and drops it before it cancels the
// row:
//
//   if (!DBGrid1->CommitOpenCell())
//       return;                   // refused: the cell is still open, with its text
//   m_screen->SaveClick();

#include <QPointer>
#include <QTableView>

class PrgGridView : public QTableView {
public:
    explicit PrgGridView(QWidget* parent = nullptr);

    // The text of the cell still open given to its row (its checks run), then
    // the cell closed; false when the row refused it (its message shown): the
    // cell stays open with the text and the focus. True without an open cell.
    bool CommitOpenCell();
    // Closes the open cell without writing its text.
    void DropOpenCell();
    // The open cell's editor; null when no cell is open.
    QWidget* OpenCellEditor() const;
    // A cell is open with a text its row refused.
    bool HoldsRefusedText() const { return !m_refused.isNull(); }

    void setModel(QAbstractItemModel* model) override;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QModelIndex cellOf(QWidget* editor) const;
    void commitCell(QWidget* editor);
    // The cursor's row may stand elsewhere: the current cell goes to it now,
    // or once the grid's own key, click or closing cell is handled.
    void cursorMoved();
    void followCursor();
    // Runs one of the grid's own handlers; a move of the cursor meanwhile is
    // followed at its end.
    template <class Fn> auto handling(Fn&& fn);
    // A click in the grid while a cell holds a refused text: the checks again
    // (their message), the focus back in the cell.
    bool heldBack();
    QPointer<QWidget> m_refused;  // the editor of a refused text
    QVariant m_refusedValue;      // the text it refused
    bool m_explicit = false;      // a commit the screen asked for
    int m_handling = 0;           // depth of the grid's own handlers running
    bool m_follow = false;        // the cursor moved while they ran
    QMetaObject::Connection m_moved;
};
