#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect FittedGeometry(const QRect& wanted, const QMargins& frame, const QRect& available)
{
    const int width = std::min(wanted.width(), available.width() - frame.left() - frame.right());
    const int height = std::min(wanted.height(), available.height() - frame.top() - frame.bottom());
    QRect r(wanted.topLeft(), QSize(std::max(width, 1), std::max(height, 1)));
    const int minX = available.left() + frame.left();
    const int minY = available.top() + frame.top();
    const int maxX = available.right() - frame.right() - r.width() + 1;
    const int maxY = available.bottom() - frame.bottom() - r.height() + 1;
    r.moveTo(std::clamp(r.left(), minX, std::max(minX, maxX)), std::clamp(r.top(), minY, std::max(minY, maxY)));
    return r;
}

void FitOnScreen(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A shown window knows its frame; before that the usual one is assumed.
    const QRect frameRect = window.frameGeometry();
    const QRect client = window.geometry();
    QMargins frame(client.left() - frameRect.left(), client.top() - frameRect.top(),
                   frameRect.right() - client.right(), frameRect.bottom() - client.bottom());
    if (!window.isVisible() || frame.isNull())
        frame = kTypicalFrame;
    window.setGeometry(FittedGeometry(client, frame, screen->availableGeometry()));
}
