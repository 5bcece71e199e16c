#pragma once
// What the main window TfrmMainMenu does, without the window: its creation
// steps, the one-time work of the first activation, the announcement of
// every activation and the port entries of the Data menu.

#include <QString>
#include <QStringList>
#include <functional>

// The folder of the data alias, ending with a path separator, so that file
// names ("calendar.txt") can be appended directly.
QString DataFolder();

// The name of the local announcement sent on every activation.
inline const QString CorvaneOpenName = QStringLiteral("CorvaneOpen");

class TMainMenuLogic {
public:
    // FormCreate: the first-activation flag is set, the data folder read.
    TMainMenuLogic();

    const QString& DataFolderPath() const { return m_dataFolder; }
    bool FirstActivation() const { return m_firstActivation; }

    // FormActivate. While the program is ending nothing happens. On the
    // first activation only (the flag is cleared first, so a failure is not
    // tried again): the wait window "Initializing Variables... Please Wait",
    // the machine file, the poll queue, every event left pending by an
    // earlier run failed into the History, and the temporary polls of
    // consolidations it left in "AllPolls" removed; the wait window goes also when a
    // step fails, and the failure propagates to the global handler. On every
    // activation: the "CorvaneOpen" announcement.
    void FormActivate(bool terminating);
    // The one-time work alone.
    void InitializeVariables();

    // The queue names that currently hold pending events (the comm ports),
    // for the Data menu's entries after "History".
    static QStringList PortEntries();

    // How the announcement is sent (default: BroadcastLocalMessage).
    std::function<void(const QString& name)> Announce;

private:
    bool m_firstActivation = true;
    QString m_dataFolder;
};
