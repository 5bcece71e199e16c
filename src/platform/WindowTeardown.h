#pragma once
// A window's handlers end where its destruction begins. Deleting a window
// deletes its controls after its own destructors have run, and a control
// that goes, or a window that hides as it goes, moves the focus: the
// application tells of it (its focusChanged signal, its event filters) and
// the control that lost the focus gives its signals (editingFinished). A
// handler of the window run then would run on a window that is half gone,
// over a behaviour that may be freed already. So a window calls, first
// thing in its destructor,
//
//   EndWindowHandlers(*this);
//
// which blocks the signals of the window's controls and takes off every hook
// that the window or one of its controls set on the whole application: the
// connections from the application's signals and the filters on the
// application's events. The program screens' base calls it for every
// program screen. Calling it again does nothing more.

class QWidget;

void EndWindowHandlers(QWidget& window);
