#pragma once
// Guards for what the user types and clicks.
//
// Stored texts: every text field of the tables, object files and the
// settings file holds one byte per character (Western European, Latin-1).
// An editor checks each such field with StorableText() before it writes
// anything, so nothing is silently replaced by "?"; the message names the
// characters and the field.
//
// Choosing lists: a list that chooses on a single click opens often right
// under the pointer, from the first click of a double click in the window
// before. ClickGuard ignores the mouse presses (and their releases and
// double clicks) that reach the list within the platform's double-click
// interval after it was shown; the keyboard is never held back. The same
// hold keeps the rest of a double click whose first click chose a line
// from the window that choice opens, and gives that window the activation
// back when the rest lands outside the program (HoldRestOfClick).
//
// Leaving a control: a check that runs when the user leaves a control runs
// when the focus moves to another control of the same window (WhenLeft),
// never when a message box or another window takes the focus; a refusal
// puts the focus back into its control with the control's window active
// (FocusBack).
//
// Date and time pickers: a click into the text of any picker of the program
// selects the section clicked, as Tab selects the first, so the digits typed
// replace it; and every way out of a picker that takes what it holds reads
// its text as it shows it, a section typed in part included (the day "2" of
// "12/2/2026"): it is taken, or refused as no date, never dropped
// (GuardDateTimePickers, TakeShownDateTime).

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QAbstractItemView;
class QDateTimeEdit;
class QListWidget;
class QWidget;
class TickClock;

// The characters of `text` (each once, in order) that a one-byte text
// field cannot hold; empty when the whole text can be stored.
QString UnstorableChars(const QString& text);
// The characters quoted for a message: "日", "☕", the control character 9.
QString QuotedChars(const QString& chars);
// The message for them: names the characters and the field.
QString UnstorableMessage(const QString& field, const QString& chars);
// True when `text` can be stored; otherwise shows UnstorableMessage (a
// warning, OK) and answers false.
bool StorableText(const QString& field, const QString& text);
// The text as a one-byte field gives it back.
QString StoredForm(const QString& text);
// A value typed into a field that the field refused: the refusal with the
// field named first ("Cashier Code: 'AB' is not a valid integer value").
QString FieldEntryMessage(const QString& field, const QString& message);

// Names that become part of a table name (a program set id names the
// program tables "<id>.<table>"): besides what StorableText refuses, ";"
// (which would read as a rename "New;Old"), "@" (the index separator), the
// double quote and control characters. The characters of `text` that such a
// name cannot hold, each once; empty when it can hold all of them.
QString UnfitTableNameChars(const QString& text);
// True when `text` can name tables; otherwise shows the message (a
// warning, OK) naming the characters and the field, and answers false.
bool TableNameText(const QString& field, const QString& text);

class ClickGuard : public QObject {
    Q_OBJECT
public:
    // Guards the view's viewport; the guard belongs to the view.
    static ClickGuard* Install(QAbstractItemView& view);
    // A click chose a line, and the window it opens (or the one below the
    // list that closes) lies under the pointer: the presses that reach any
    // window of the program within the double-click interval from now are
    // the rest of that double click, and are ignored with their releases
    // and double clicks. Ends by itself once the interval is over.
    // The second click may land outside the program (the desktop, another
    // program's window), and the window manager then takes the activation
    // from the program: a window of the program that loses it so is made
    // active again (the modal window on top, which is the one the choice
    // opened). The window system tells of the loss only after it has waited
    // for another window of the program to take the activation, and the
    // program may still be building the window the choice opened: a loss
    // within twice the interval counts.
    static void HoldRestOfClick();
    // The clock the guards measure with (tests hand in a manual one);
    // nullptr: the system's. A change ends the hold of a choosing click.
    static void SetClock(TickClock* clock);
    // The interval after showing in which presses are ignored.
    static int HoldMs();

    // True while presses are ignored.
    bool Holding() const;
    // True from a press the guard let through until its release: a line
    // selected meanwhile was chosen with the mouse.
    bool Pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Guards the events of `watched`; with `everywhere` (watched is the
    // application) those of every window and widget.
    ClickGuard(QObject& watched, bool everywhere);
    // True within `ms` after showing (or after the choosing click).
    bool within(qint64 ms) const;
    QObject* m_watched;
    bool m_everywhere;
    qint64 m_shownAt = -1;
    bool m_swallowing = false;
    bool m_pressed = false;
};

// Calls `left` when the focus moves from `control` (or a widget inside it,
// the line of a time picker) to another control of the same window: Tab,
// Shift+Tab, a click into another control. Not when the window hands the
// focus to another window (a message box, a menu, the window behind) or
// gets it back, not on Enter (the window's own key), and not while a
// refusal puts the focus back (FocusBack), nor once a check of the same
// move has put it back into the control: a check that refuses says so
// once. The keys of the window that save run it too, the focus left in the
// control (LeaveCheck.h). The hook belongs to the control.
void WhenLeft(QWidget& control, const std::function<void()>& left);
// Puts the focus into a control that a check refused, its window made the
// active one again: a window manager may give the focus to the window
// behind once the refusal's message box has closed.
void FocusBack(QWidget& control);

// The name a message gives a control: the text of the label whose buddy it
// is ("Month/Day/Year"), else its accessible name; empty when it has neither.
QString ControlName(const QWidget& control);

// A time typed with its AM/PM marker begun: a marker that begins only the
// picker's "PM" (or only its "AM") stands for it, "11:30:00 P" for
// "11:30:00 PM"; `am` and `pm` are the picker's markers. Any other text as
// it is.
QString CompletedTimeText(const QString& typed, const QString& am, const QString& pm);

// The value a date or time picker's text shows, read as the user reads it:
// each number as typed, with fewer digits than the picker shows once it has
// taken it (the day "2" of "12/2/2026"), the marker by its first letter, the
// picker's special text as its least value. Nothing when the text shows no
// date or time the picker takes ("12/0/2026", the year "2" of "12/15/2", a
// section emptied).
std::optional<QDateTime> ShownDateTime(const QDateTimeEdit& picker);
// The picker takes the value its text shows (ShownDateTime). A text that
// shows none is refused: "<name>: '12/0/2026' is not a valid date" (or
// "time", "date and time") told once, the focus back in the picker and its
// text as typed; false. The picker would drop what it cannot read as soon
// as the message takes the focus from it, and put back its last value.
bool TakeShownDateTime(QDateTimeEdit& picker);

// Every date and time picker of the program (each QDateTimeEdit, made
// before or after the call):
// - a click into its text (a press and its release at one place, no text
//   dragged over) selects the section under the pointer, so the digits
//   typed next replace it, as they do after Tab. Left alone, a picker puts
//   the text cursor inside the section, where every digit typed makes a text
//   it refuses (the day "15" typed into "20" reads "1520", the hour "9"
//   after "1" reads "19") and is dropped without a word;
// - Enter in it, and leaving it for another control of its window (Tab, a
//   click), take the text as it shows it (TakeShownDateTime) before the
//   picker itself reads it, which would put back its last value for a text
//   it reads only in part. A text that shows no date is refused there, once:
//   Enter goes no further, and the click that left the picker does nothing
//   else. Leaving the window (a message box, another window) checks nothing.
// The keys of a window that save while the picker keeps the focus (OK
// clicked, the close box) read it as leaving it does (LeaveFocusedControl).
// Installed once by each program after its application object is made; a
// second call does nothing.
void GuardDateTimePickers();

// A list that chooses a line as soon as one is selected, by a click or an
// arrow key: guarded by a ClickGuard, a line chosen by a click holds the
// rest of its double click (ClickGuard::HoldRestOfClick), and the first
// arrow key in a list without a selection selects the line under the focus
// frame (the first line) instead of skipping past it. `choose` gets the
// selected row.
void MakeChoosingList(QListWidget& list, QObject* context, const std::function<void(int row)>& choose);
