#pragma once
// Windows that open within the screen: no wider or taller than its free
// area (the window's frame counted), and placed so that all of it shows.

#include <QMargins>
#include <QRect>

class QWidget;

// The frame a window manager adds around a window's client area, as far as
// it is known before the window is shown: the title bar and the borders.
inline const QMargins kTypicalFrame{4, 30, 4, 4};

// Where a client area wanted at `wanted` goes on a screen whose free area is
// `available`: shrunk to fit with its frame, then moved inside.
QRect FittedGeometry(const QRect& wanted, const QMargins& frame, const QRect& available);

// Fits the window (its current geometry) on the free area of its screen (the
// primary screen when it has none yet).
void FitOnScreen(QWidget& window);
