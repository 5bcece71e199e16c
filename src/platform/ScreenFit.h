#pragma once
// Windows that open within the screen: no wider or taller than its free
// area (the window's frame counted), and placed so that all of it shows.
// A window whose layout wants more room than that scrolls a page of its
// own inside (its controls) and keeps the rest (its buttons) in view:
//
//   FitOnScreen(*this, *body);   // in showEvent, once the controls are filled
//
// and column titles that show whole: FitColumnTitles(*grid).

#include <QMargins>
#include <QRect>

class QTableView;
class QWidget;

// The frame a window manager adds around a window's client area, as far as
// it is known before the window is shown: the title bar and the borders. A
// window not shown yet is taken to get the frame the program's shown windows
// have (of its kind where one is shown), else this one.
inline const QMargins kTypicalFrame{4, 30, 4, 4};

// A window whose scrolling page is not the one its base hands FitOnScreen
// (a screen that moved its buttons into its body) sets this property true
// on the widget that scrolls instead, a widget of the given page.
inline constexpr const char* kScrollingPage = "scrollingPage";

// Where a client area wanted at `wanted` goes on a screen whose free area is
// `available`: shrunk to fit with its frame, then moved inside.
QRect FittedGeometry(const QRect& wanted, const QMargins& frame, const QRect& available);

// Fits the window (its current geometry) on the free area of its screen (the
// primary screen when it has none yet).
void FitOnScreen(QWidget& window);

// As above for a window whose layout holds `page`: when the window (its
// layout's size, its frame counted) would not fit the free area, the page
// (or the widget in it marked kScrollingPage) is first put into a scroll
// area in its place, so that what lies outside it stays in view, and the
// window keeps the size it wanted as far as the screen allows. A page that
// scrolls already is left as it is. A window not shown yet is only sized;
// showing it places it.
void FitOnScreen(QWidget& window, QWidget& page);

// Every column of the view at least as wide as its title (a narrower
// section would clip the title on both sides); again whenever the model's
// columns change.
void FitColumnTitles(QTableView& view);

// Every window of the program opens within the screen, once installed
// (after the application object is made): a window placed where it was
// told (a place of its own, one kept from a larger screen) is moved and
// shrunk into the free area when it is shown, a dialog once it has placed
// itself over its parent; a window the platform places is shrunk to fit.
// Menus, tool tips and the like are left alone.
void KeepWindowsOnScreen();
