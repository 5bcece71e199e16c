#include "VantrelEdit.h"

#include "InputGuards.h"
#include "LeaveCheck.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

TVantrelEdit::TVantrelEdit(QWidget* parent) : QLineEdit(parent)
{
    // Edits the box makes by itself (Delete, paste, cut, undo) go through the change rule.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_showing)
            return;
        m_engine.Edited(text, cursorPosition());
        if (m_engine.Text() != text)
            showEngine();
    });
    showEngine();
    // OK and the other keys of the window that save check the box as leaving
    // it does; it keeps the focus, and is entered again once it passed.
    SetLeaveCheck(*this, [this] {
        if (!leave()) {
            FocusBack(*this); // its window active again once the message has gone
            return false;
        }
        if (hasFocus()) {
            m_engine.Enter();
            m_engine.SetSelection(int(m_engine.Text().size()), 0);
            showEngine();
        }
        return true;
    });
}

void TVantrelEdit::SetEditMask(const QString& mask)
{
    m_engine.SetEditMask(mask);
    showEngine();
}

void TVantrelEdit::SetDataType(TDataType type)
{
    m_engine.SetDataType(type);
    showEngine();
}

void TVantrelEdit::SetAsInteger(int value)
{
    m_engine.SetAsInteger(value);
    showEngine();
}

void TVantrelEdit::SetAsFloat(double value)
{
    m_engine.SetAsFloat(value);
    showEngine();
}

void TVantrelEdit::pullSelection()
{
    if (hasSelectedText())
        m_engine.SetSelection(selectionStart(), int(selectedText().size()));
    else
        m_engine.SetSelection(cursorPosition(), 0);
}

void TVantrelEdit::showEngine()
{
    m_showing = true;
    if (text() != m_engine.Text())
        setText(m_engine.Text());
    if (m_engine.SelLength() > 0)
        setSelection(m_engine.SelStart(), m_engine.SelLength());
    else
        setCursorPosition(m_engine.SelStart());
    m_showing = false;
}

void TVantrelEdit::keyPressEvent(QKeyEvent* event)
{
    QChar key;
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier)
        key = QLatin1Char('\b');
    else if (event->text().size() == 1 && event->text()[0].isPrint()
             && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        key = event->text()[0];
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event); // caret movement, Delete, Enter, shortcuts
        return;
    }
    pullSelection();
    m_engine.KeyPress(key);
    showEngine();
    event->accept();
}

void TVantrelEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return; // the window came back: the box was never left
    m_engine.Enter();
    showEngine();
}

void TVantrelEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return; // another window or a menu: the focus has not moved to another control
    if (!leave())
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

bool TVantrelEdit::leave()
{
    pullSelection();
    const bool left = m_engine.Exit();
    showEngine();
    return left;
}
