/*
 * Holds the main window's logic apart from the widget. The data folder is read once, at
 * construction. The first activation runs the one-time start-up work, and every activation that is
 * not during termination broadcasts the open announcement.
 */
#include "MainMenuLogic.h"

#include "GlobalValues.h"
#include "HistoryUnit.h"
#include "LocalMessage.h"
#include "MachineUnit.h"
#include "PollConsolidation.h"
#include "UiServices.h"

#include <QDir>

QString DataFolder()
{
    QString folder = QDir::toNativeSeparators(GetAliasPath(GetDataAlias()));
    // The separator is appended only when it is missing, so a path that already ends with one is
    // not doubled.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

TMainMenuLogic::TMainMenuLogic()
    : Announce([](const QString& name) { BroadcastLocalMessage(name, name.toLatin1()); }), m_dataFolder(DataFolder())
{
}

void TMainMenuLogic::FormActivate(bool terminating)
{
    if (terminating)
        return;
    if (m_firstActivation) {
        m_firstActivation = false;
        InitializeVariables();
    }
    Announce(CorvaneOpenName);
}

void TMainMenuLogic::InitializeVariables()
{
    std::unique_ptr<IWaitMessage> wait = Ui().OpenWaitMessage(QStringLiteral("Initializing Variables... Please Wait"));
    InitMachineFile();
    tHistory& queue = CreateHistory();
    // The pending events are failed only when some ids are pending.
    if (!queue.GetPendingIds().isEmpty())
        queue.FailAllPending();
    PollConsolidation::RemoveLeftovers();
}

QStringList TMainMenuLogic::PortEntries()
{
    tHistory* queue = History();
    // Without a History queue the Data menu gets no port entries.
    return queue ? queue->ListPorts() : QStringList();
}
