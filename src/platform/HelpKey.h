#pragma once
// F1 on every window of a program. Once installed (InstallHelpKey, after
// the application object is made), F1 that no shortcut of the window takes
// opens the window's help:
//   - what its Help button (a button named "btnHelp") opens, when it has one;
//   - else the topic given for its class, or for a class it derives from;
//   - else the help of the window it belongs to (a message box, a dialog
//     over a screen), and so on up;
//   - else the contents.
// Windows of libraries that know nothing of the help get their topics from
// one table the program gives at start-up:
//
//   SetWindowHelpTopic("TfmHistoryMaint", QStringLiteral("Data__History"));

#include <QString>

class QWidget;

void InstallHelpKey();
// The topic of the windows of a class (its Qt class name).
void SetWindowHelpTopic(const char* className, const QString& topic);
// The topic a window shows without its Help button: its class's, else that
// of the window it belongs to, else "Contents".
QString WindowHelpTopic(const QWidget& window);
// What F1 does in a window (the window of `widget`).
void ShowWindowHelp(QWidget& widget);
