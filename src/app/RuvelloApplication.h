#pragma once
// The application object: Qt's application with the program's global error
// handler, and the program's help file.
//
// Every exception that escapes an event handler (a menu command, a button, a
// timer tick, a posted session message) reaches the global handler, which
// shows "This program has generated an error - " and the message in a plain
// message box (through Ui()); the program goes on.

#include <QApplication>
#include <exception>
#include <functional>

// "This program has generated an error - " followed by the message.
QString ApplicationErrorText(const QString& message);
// Shows the exception as the global handler does.
void ShowApplicationError(std::exception_ptr error);
// Runs one event delivery; an exception escaping it is shown by the global
// handler and the delivery counts as not handled (False).
bool RunGuarded(const std::function<bool()>& deliver);

class TRuvelloApplication : public QApplication {
    Q_OBJECT
public:
    TRuvelloApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The name of the old help file ("CVhelp.hlp"); the pages themselves are
// found by the help window (HelpWindow.h).
QString HelpFile();
void SetHelpFile(const QString& name);
// Shows a topic ("Contents", ...) in the help window.
bool ShowHelpTopic(const QString& topic);
