// The grid of the program grid screens (PrgGridView.h).

#include "PrgGridView.h"

#include "InputGuards.h"
#include "TableModel.h"

#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>

#include <utility>

namespace PrgGridViewU {

// What an editor holds: its user property (a line edit's text, a list's
// current text), as the delegate gives it to the model.
QVariant editorValue(const QWidget* editor)
{
    const QMetaProperty p = editor->metaObject()->userProperty();
    return p.isValid() ? p.read(editor) : QVariant();
}

} // namespace PrgGridViewU

PrgGridView::PrgGridView(QWidget* parent) : QTableView(parent) {}

void PrgGridView::setModel(QAbstractItemModel* model)
{
    QObject::disconnect(m_moved);
    QTableView::setModel(model);
    if (auto* table = qobject_cast<TableModel*>(model))
        m_moved = connect(table, &TableModel::CurrentRowMoved, this, [this] { cursorMoved(); });
}

template <class Fn> auto PrgGridView::handling(Fn&& fn)
{
    ++m_handling;
    const auto done = qScopeGuard([this] {
        if (--m_handling == 0 && std::exchange(m_follow, false))
            followCursor();
    });
    return fn();
}

bool PrgGridView::event(QEvent* event)
{
    return handling([&] { return QTableView::event(event); });
}

bool PrgGridView::viewportEvent(QEvent* event)
{
    return handling([&] { return QTableView::viewportEvent(event); });
}

void PrgGridView::cursorMoved()
{
    // Within a key or click of the grid's own, the grid still sets its
    // selection after the move: the cursor's row is shown once it is done.
    if (m_handling > 0)
        m_follow = true;
    else
        followCursor();
}

void PrgGridView::followCursor()
{
    auto* table = qobject_cast<TableModel*>(model());
    if (!table || !selectionModel())
        return;
    const int row = table->CurrentRow();
    if (row < 0 || row >= table->rowCount())
        return;
    const QModelIndex now = currentIndex();
    const QModelIndex at = table->index(row, now.isValid() ? now.column() : 0);
    if (now == at && selectionModel()->isSelected(at))
        return;
    // A cell still open on another row was its row's, which the cursor left.
    if (QWidget* editor = OpenCellEditor(); editor && cellOf(editor).row() != row) {
        m_refused = nullptr;
        QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    scrollTo(at);
}

QModelIndex PrgGridView::cellOf(QWidget* editor) const
{
    return editor ? indexAt(editor->geometry().center()) : QModelIndex();
}

QWidget* PrgGridView::OpenCellEditor() const
{
    // The cell editors are the viewport's own children; one that is closing is hidden.
    for (QWidget* w : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && cellOf(w).isValid())
            return w;
    return nullptr;
}

bool PrgGridView::CommitOpenCell()
{
    QWidget* editor = OpenCellEditor();
    if (!editor)
        return true;
    m_explicit = true;
    commitData(editor);
    m_explicit = false;
    if (editor == m_refused) {
        editor->setFocus();
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void PrgGridView::DropOpenCell()
{
    if (QWidget* editor = OpenCellEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void PrgGridView::commitData(QWidget* editor)
{
    handling([&] { commitCell(editor); });
}

void PrgGridView::commitCell(QWidget* editor)
{
    const QVariant value = PrgGridViewU::editorValue(editor);
    // The focus left a cell whose text was refused and not changed since:
    // its message is not shown a second time for that.
    if (editor == m_refused && value == m_refusedValue && !m_explicit && !editor->hasFocus())
        return;
    // The focus went elsewhere (a press outside the cell took it).
    const bool leaving = !m_explicit && !editor->hasFocus();
    auto* table = qobject_cast<TableModel*>(model());
    const int refusedBefore = table ? table->RefusedWrites() : 0;
    QTableView::commitData(editor);
    if (table && table->RefusedWrites() != refusedBefore) {
        m_refused = editor;
        m_refusedValue = value;
        if (leaving) {
            // A press took the focus (on another cell, a button of the
            // screen, the search box) and is delivered next: the refusal is
            // told, so the rest of that click does nothing, and the focus is
            // back in the cell.
            ClickGuard::HoldRestOfClick();
            FocusBack(*editor);
        }
    } else if (editor == m_refused) {
        m_refused = nullptr;
    }
}

void PrgGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor && editor == m_refused) {
        if (hint != QAbstractItemDelegate::RevertModelCache)
            return; // the text stays in its cell for the user to change
        m_refused = nullptr;
    }
    // Tab past a row's last cell moves to the next row, which may post this one.
    handling([&] { QTableView::closeEditor(editor, hint); });
}

void PrgGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The cell left gives its text to its row; refused, the grid stays on it.
    QTableView::currentChanged(current, previous);
    if (m_refused && previous.isValid() && current != previous && cellOf(m_refused) == previous)
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
}

bool PrgGridView::heldBack()
{
    if (!m_refused)
        return false;
    QPointer<QWidget> editor = m_refused;
    if (CommitOpenCell())
        return false; // changed meanwhile, and taken now
    if (editor)
        editor->setFocus();
    return true;
}

void PrgGridView::mousePressEvent(QMouseEvent* event)
{
    if (heldBack()) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void PrgGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_refused) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}
