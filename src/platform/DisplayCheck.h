#pragma once
// A program with windows started where there is no display (over a remote
// shell, from a service): Qt would end it with an abort and a core dump;
// these end it with a message and exit code 1 instead.
//
//   if (!DisplayNamed())
//       return ExplainNoDisplay(text);
//   DisplayGuard guard(text);        // a named display that cannot be reached
//   QApplication app(argc, argv);
//
// `text` says what needs the display and what works without one.

#include <QString>

// Whether a window can be tried: QT_QPA_PLATFORM names a platform, or a
// display is named (DISPLAY or WAYLAND_DISPLAY).
bool DisplayNamed();
// Prints the text on the standard error and answers 1, the exit code.
int ExplainNoDisplay(const QString& text);

// While it lives, a failure of Qt's window system start-up (the display
// named cannot be reached) prints the text after Qt's warnings and ends the
// program with exit code 1.
class DisplayGuard {
public:
    explicit DisplayGuard(const QString& text);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};
