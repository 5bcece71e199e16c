#pragma once
// The grid of the program grid screens (DBGrid1): a table view whose cells
// write through a TableModel. A text its row refuses (the message shown)
// stays in the open cell, for the user to change, instead of being dropped
// as the cell closes; Escape in the cell drops it. While a cell holds such a
// text the grid's current cell stays on it: a click elsewhere in the grid
// shows the message again, and arrow keys do not move.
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

protected:
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QModelIndex cellOf(QWidget* editor) const;
    // A click in the grid while a cell holds a refused text: the checks again
    // (their message), the focus back in the cell.
    bool heldBack();
    QPointer<QWidget> m_refused;  // the editor of a refused text
    QVariant m_refusedValue;      // the text it refused
    bool m_explicit = false;      // a commit the screen asked for
};
