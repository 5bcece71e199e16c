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
// interval after it was shown; the keyboard is never held back.

#include <QObject>
#include <QString>
#include <functional>

class QAbstractItemView;
class QListWidget;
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
    // The clock the guards measure with (tests hand in a manual one);
    // nullptr: the system's.
    static void SetClock(TickClock* clock);
    // The interval after showing in which presses are ignored.
    static int HoldMs();

    // True while presses are ignored.
    bool Holding() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ClickGuard(QAbstractItemView& view);
    QObject* m_viewport;
    qint64 m_shownAt = -1;
    bool m_swallowing = false;
};

// A list that chooses a line as soon as one is selected, by a click or an
// arrow key: guarded by a ClickGuard, and the first arrow key in a list
// without a selection selects the line under the focus frame (the first
// line) instead of skipping past it. `choose` gets the selected row.
void MakeChoosingList(QListWidget& list, QObject* context, const std::function<void(int row)>& choose);
