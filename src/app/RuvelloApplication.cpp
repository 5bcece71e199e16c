/*
 * Wraps every event delivery so that an escaping exception becomes a message box instead of ending
 * the program. The help file's name is kept in one function-local static, which HelpFile and
 * SetHelpFile share.
 */
#include "RuvelloApplication.h"

#include "HelpWindow.h"
#include "SysUtils.h"
#include "UiServices.h"

#include <QDebug>

QString ApplicationErrorText(const QString& message)
{
    return QStringLiteral("This program has generated an error - ") + message;
}

void ShowApplicationError(std::exception_ptr error)
{
    QString message;
    try {
        // Rethrowing lets the catch clauses choose the message by the exception's type: the
        // program's Exception first, then standard exceptions, then anything else.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    try {
        // If showing the box throws too, the text goes to Qt's critical log, so an exception from
        // the box does not leave the handler.
        Ui().ShowMessage(ApplicationErrorText(message));
    } catch (...) {
        qCritical().noquote() << ApplicationErrorText(message);
    }
}

bool RunGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (...) {
        ShowApplicationError(std::current_exception());
        return false;
    }
}

TRuvelloApplication::TRuvelloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TRuvelloApplication::notify(QObject* receiver, QEvent* event)
{
    return RunGuarded([&] { return QApplication::notify(receiver, event); });
}

namespace {
QString& helpFile()
{
    static QString name = QStringLiteral("CVhelp.hlp");
    return name;
}
} // namespace

QString HelpFile()
{
    return helpFile();
}

void SetHelpFile(const QString& name)
{
    helpFile() = name;
}

bool ShowHelpTopic(const QString& topic)
{
    ShowHelpWindow(topic);
    // Always reports success, whatever the help window does with the topic.
    return true;
}
