/*
 * Keeps the process-wide UI services pointer with a headless fallback. Ui() returns what
 * SetUiServices installed, otherwise a static HeadlessUi. That fallback logs messages and
 * questions and hands back progress and wait objects that do nothing.
 */
#include "UiServices.h"

#include <QDebug>

namespace {
IUiServices* g_services = nullptr;

class NullProgress : public IProgress {
public:
    void SetCaption(const QString&) override {}
    void SetPercent(int) override {}
};

class NullWait : public IWaitMessage {
public:
    void SetText(const QString&) override {}
};
} // namespace

IUiServices& Ui()
{
    static HeadlessUi headless;
    // The pointer is not owned. SetUiServices(nullptr) sends callers back to the headless
    // services.
    return g_services ? *g_services : headless;
}

void SetUiServices(IUiServices* services)
{
    g_services = services;
}

void HeadlessUi::ShowMessage(const QString& text)
{
    qInfo().noquote() << "Message:" << text;
}

int HeadlessUi::MessageDlg(const QString& text, TMsgDlgType, int, int defaultResult)
{
    // No question is asked: the caller's default result is returned as if chosen.
    qInfo().noquote() << "Question:" << text << "-> default" << defaultResult;
    return defaultResult;
}

std::unique_ptr<IProgress> HeadlessUi::OpenProgress(const QString&)
{
    return std::make_unique<NullProgress>();
}

std::unique_ptr<IWaitMessage> HeadlessUi::OpenWaitMessage(const QString&)
{
    return std::make_unique<NullWait>();
}
