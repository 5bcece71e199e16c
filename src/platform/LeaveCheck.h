#pragma once
// The check a control runs when the user leaves it (a number's range, a
// listing capacity's two digits, a time that must follow the one before),
// registered on the control, so that the keys of its window that save (OK,
// Enter, the arrows to the next row, the close box) run it first. Those keys
// leave the focus where it is, and what leaving the control would refuse
// must not be saved by them: the refusal is told once, by the check, and the
// control keeps its text and the focus.
//
//   SetLeaveCheck(*edit, [edit] { return checkDigits(*edit); });
//   if (!LeaveFocusedControl(window))
//       return;                         // refused: nothing is saved

#include <functional>

class QWidget;

// Registers a check of `control`; it answers false when it refused (its
// message shown, the focus back in the control). A control may have several,
// run in the order registered. The check belongs to the control.
void SetLeaveCheck(QWidget& control, std::function<bool()> check);

// Runs the checks of the control holding the window's focus (or of the
// control the focused widget lies in: the line of a time picker), as leaving
// it runs them; true when it has none or they all passed. A date or time
// picker is checked first by its text as it shows it (TakeShownDateTime,
// InputGuards.h), which leaving it reads too.
bool LeaveFocusedControl(QWidget& window);
// Runs the control's own checks (a key of its own that goes on as leaving
// it does: Enter in a box that finds what it holds); true when it has none
// or they all passed.
bool RunLeaveChecks(QWidget& control);
// Whether the control has a check of its own (every date and time picker has).
bool HasLeaveCheck(const QWidget& control);

// Refusals that put the focus back into their control (FocusBack counts
// them): a check made of code that refuses so is known to have refused by
// the count going up while it ran.
void CountFocusBack();
int FocusBackCount();
