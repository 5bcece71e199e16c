#pragma once
// Clicks as the window system gives them: the left button pressed and
// released at a point of the screen reaches the window there (which moves
// the focus to the control under the pointer), at moments the test names,
// so the test decides which clicks make a double click.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QTest>
#include <QWindow>

// The left button pressed or released at `global`, at the moment `ms`;
// nothing when no window of the program lies there.
inline void LeftButtonAt(QEvent::Type type, QPoint global, int ms)
{
    QWindow* w = QGuiApplication::topLevelAt(global);
    if (!w)
        return;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    qt_handleMouseEvent(w, w->mapFromGlobal(global), global, held, Qt::LeftButton, type, Qt::NoModifier, ms);
    QCoreApplication::processEvents();
}

// A click at `global`: a press at `ms` + 10 and its release 60 ms later,
// where `ms` then stands.
inline void ClickAt(QPoint global, int& ms)
{
    LeftButtonAt(QEvent::MouseButtonPress, global, ms += 10);
    LeftButtonAt(QEvent::MouseButtonRelease, global, ms += 60);
}
