// The grid of the program grid screens (PrgGridView.h).

#include "PrgGridView.h"

#include "TableModel.h"

#include <QMetaProperty>
#include <QMouseEvent>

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
    const QVariant value = PrgGridViewU::editorValue(editor);
    // The focus left a cell whose text was refused and not changed since:
    // its message is not shown a second time for that.
    if (editor == m_refused && value == m_refusedValue && !m_explicit && !editor->hasFocus())
        return;
    auto* table = qobject_cast<TableModel*>(model());
    const int refusedBefore = table ? table->RefusedWrites() : 0;
    QTableView::commitData(editor);
    if (table && table->RefusedWrites() != refusedBefore) {
        m_refused = editor;
        m_refusedValue = value;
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
    QTableView::closeEditor(editor, hint);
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
