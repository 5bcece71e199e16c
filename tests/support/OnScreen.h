#pragma once
// Windows on a 1,024 x 768 screen. A test program that includes this header
// runs on an offscreen screen of that size (set before the test main makes
// the application); OffScreen lists what of a window lies outside its free
// area.

#include "WalkScreen.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

// The offscreen platform's one screen is 1,024 x 768 (WalkScreen.h). False
// when the tests run on another platform.
inline const bool kWalkScreenSet = UseWalkScreen();

inline QRect FreeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

namespace on_screen {
// Inside a scroll area of the window (a scrolled page, a grid's cells).
inline bool scrolls(QWidget* b, QWidget& w)
{
    for (QWidget* p = b->parentWidget(); p && p != &w; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p))
            return true;
    return false;
}
} // namespace on_screen

// What lies outside the free area: the window with its frame, and every
// button shown that does not scroll with a page (as "window" or the
// button's text); empty when all of it is on the screen.
inline QStringList OffScreen(QWidget& w)
{
    QStringList out;
    const QRect free = FreeArea();
    if (!free.contains(w.frameGeometry()))
        out << QStringLiteral("window %1,%2 %3 x %4")
                   .arg(w.frameGeometry().x())
                   .arg(w.frameGeometry().y())
                   .arg(w.frameGeometry().width())
                   .arg(w.frameGeometry().height());
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&w) || on_screen::scrolls(b, w))
            continue;
        const QRect at(b->mapTo(&w, QPoint(0, 0)), b->size());
        if (!w.rect().contains(at) || !free.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
            out << QStringLiteral("button \"%1\"").arg(b->text().isEmpty() ? b->objectName() : b->text());
    }
    return out;
}
