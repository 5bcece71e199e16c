/*
 * Swaps Qt's message handler while a DisplayGuard lives. Ordinary messages go on to the handler
 * that was installed before, or to the standard error when there was none. A fatal message instead
 * prints the stored text and ends the process at once with exit code 1. The destructor puts the
 * earlier handler back.
 */
#include "DisplayCheck.h"

#include <QByteArray>
#include <cstdio>
#include <unistd.h>

namespace {

QByteArray& displayCheckText()
{
    static QByteArray text;
    return text;
}

QtMessageHandler& displayCheckPrevious()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

void displayCheckHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (QtMessageHandler previous = displayCheckPrevious())
            previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
        return;
    }
    // Qt's own warnings before this one said what failed.
    std::fprintf(stderr, "%s\n", displayCheckText().constData());
    // Flushed by hand because _exit ends the process without flushing stdio buffers or running
    // atexit handlers, so Qt's own abort is never reached.
    std::fflush(stderr);
    ::_exit(1);
}

} // namespace

bool DisplayNamed()
{
    for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(var))
            return true;
    return false;
}

int ExplainNoDisplay(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}

DisplayGuard::DisplayGuard(const QString& text)
{
    displayCheckText() = text.toLocal8Bit();
    displayCheckPrevious() = qInstallMessageHandler(displayCheckHandler);
}

DisplayGuard::~DisplayGuard() { qInstallMessageHandler(displayCheckPrevious()); }
