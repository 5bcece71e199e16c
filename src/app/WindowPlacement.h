#pragma once
// Placing the program's windows.

class QWidget;

// Moves the window to the centre of the primary screen's free area.
void CentreOnScreen(QWidget& window);
