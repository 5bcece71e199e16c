#pragma once
// Which session's code is running, and which windows that code opened.
//
// A session's state machine and its driver run on the one GUI thread, and
// a step may open a modal window (a program picker when the user is asked
// for one more program, a message box of a report replay). While that
// window waits, timers and posted messages keep running, other sessions'
// included. Two things need to know whose code sits under such a window:
//
//   - freeing: a session, its communication window and its driver are not
//     freed while any of their code is still on the stack (it would return
//     into freed objects once the window closes);
//   - the no-activity watchdog: it may close the windows that the session
//     or its driver opened, never a window the user opened.
//
// A TSessionScope marks the code of one session (its slot) from where it
// starts to where it returns; scopes nest. A top-level window shown while a
// session's scope is the innermost one belongs to that session. The
// session's own communication window is marked with MarkSessionWindow and
// never counts.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class TSessionScope {
public:
    explicit TSessionScope(int slot);
    ~TSessionScope();
    TSessionScope(const TSessionScope&) = delete;
    TSessionScope& operator=(const TSessionScope&) = delete;

private:
    int m_slot;
};

// Whether code of the session in that slot is on the stack now.
bool SessionCodeRunning(int slot);
// Calls fn once, from the event loop, when no code of the slot's session is
// on the stack any more (soon, when none is now). Nothing when `context` is
// gone by then.
void WhenSessionCodeEnds(int slot, QObject* context, std::function<void()> fn);

// The windows opened by the slot's session that are still visible, oldest first.
QList<QWidget*> SessionDialogs(int slot);
// Forgets what the slot's session opened (the slot is handed out again).
void ForgetSessionDialogs(int slot);
// Marks a session's own window (the communication window): it never
// counts as a window the session opened.
void MarkSessionWindow(QWidget* window);
