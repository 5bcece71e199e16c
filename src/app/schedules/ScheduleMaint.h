#pragma once
// Schedule Maintenance TfmScheduleMaint and Scheduled Event
// TfmSchedEventMaint: the editors of a schedule (id, export and print
// options, its timed events) and of one event (machine, script, time of
// day). tSchedule::Edit and EditSchEvent show them; each changes the
// caller's object only on "Accep&t".

#include "ScheduleUnit.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimeEdit;

// What Schedule Maintenance does, without the window.
class ScheduleEditor {
public:
    // Longest schedule id the Sched table keeps.
    static constexpr int ScheduleIdLength = 31;
    static QString Caption() { return QStringLiteral("Schedule Maintenance"); }
    static QString ExportFilter() { return QStringLiteral("Vantrel Export File (*.txt);;Excel CSV File (*.csv);;All Files (*)"); }
    static QStringList ExportFileItems(); // "Overwrite File", "Append To File", "Auto New (Date/Time)"
    static QString NoEventsMessage();
    // Leaving the file name box: ".txt" is appended unless the name ends in
    // ".txt" or ".csv" (letter case ignored); an empty box becomes ".txt".
    static QString FixFileName(const QString& name);

    ScheduleEditor(tSchedule& schedule, const QStringList& idsInUse);

    QString ScheduleId;
    bool AutoExport = false;
    bool AutoReport = false;
    QString FileName;
    int AppendFile = 0;
    // The file name box, "&Browse" and "Export File" only while Auto Export is ticked.
    bool FileControlsEnabled() const { return AutoExport; }

    // The events' lines (tSchEvent::GetListText), sorted.
    QStringList Lines() const;
    int Selected() const { return m_selected; }
    void SetSelected(int row) { m_selected = row >= 0 && row < int(m_events.size()) ? row : -1; }

    // "&Add Event": a new event in Scheduled Event; accepted, it is listed
    // and selected and a copy of it is offered for the next one, until the
    // first Cancel.
    void AddEvents();
    // "&Edit Event": the selected event in Scheduled Event; its line follows.
    void EditEvent();
    // "&Delete Event": the selected event goes; the selection stays at its
    // place, moves to the last line, or to none when the list is empty.
    void DeleteEvent();
    // "Accep&t": the checks with their messages, then every value and copies
    // of the listed events into the schedule. True: close with OK.
    bool Accept();

private:
    void sortKeeping(const tSchEvent* keep);
    tSchedule* m_schedule;
    QStringList m_ids;
    std::vector<std::unique_ptr<tSchEvent>> m_events; // in list order
    int m_selected = -1;
};

class TfmScheduleMaint : public QDialog {
    Q_OBJECT
public:
    TfmScheduleMaint(tSchedule& schedule, const QStringList& idsInUse, QWidget* parent = nullptr);

    ScheduleEditor& Editor() { return m_editor; }

    QLineEdit* edSchId;
    QCheckBox* cbAutoExport;
    QCheckBox* cbAutoReport;
    QLineEdit* edFileName;
    QPushButton* btnBrowse;
    QRadioButton* rbExportFile[3];
    QListWidget* lbEvents;
    QPushButton *btnAddEvent, *btnEditEvent, *btnDeleteEvent, *btnAccept, *btnCancel, *btnHelp;

    void btnAcceptClick();

private:
    void read();
    void refresh();
    void act(const std::function<void()>& work);
    ScheduleEditor m_editor;
};

// What Scheduled Event does, without the window.
class SchedEventEditor {
public:
    static QString Caption() { return QStringLiteral("Scheduled Event"); }

    // The machine ids, the scripts of the event's machine's model and the
    // event's time. A machine or script that is gone is named in a message
    // and not chosen.
    explicit SchedEventEditor(tSchEvent& event);

    const QStringList& Machines() const { return m_machines; }
    const QStringList& Scripts() const { return m_scripts; }
    int MachineIndex() const { return m_machine; }
    int ScriptIndex() const { return m_script; }
    TDateTime Time = 0; // "Time to Poll", a time of day

    // "Machine to Poll" changed: the scripts of that machine's model.
    void ChooseMachine(int index);
    void ChooseScript(int index) { m_script = index >= 0 && index < m_scripts.size() ? index : -1; }
    // "Edit &Machines": the machine list (choose mode); the ids again and
    // the machine chosen there, if any, with its scripts.
    void EditMachines();
    // "Edit &Scripts": the script list of the chosen machine's model
    // (choose mode); the scripts again and the one chosen there, when it is
    // of that model.
    void EditScripts();
    // "Accep&t": a machine and a script must be chosen; then the time of
    // day, machine and script into the event. True: close with OK.
    bool Accept();

private:
    void loadScripts();
    tSchEvent* m_event;
    QStringList m_machines;
    QStringList m_scripts;
    int m_machine = -1;
    int m_script = -1;
};

class TfmSchedEventMaint : public QDialog {
    Q_OBJECT
public:
    explicit TfmSchedEventMaint(tSchEvent& event, QWidget* parent = nullptr);

    SchedEventEditor& Editor() { return m_editor; }

    QComboBox* cbMachine;
    QComboBox* cbScript;
    QTimeEdit* tpTime;
    QPushButton *btnEditMachines, *btnEditScripts, *btnAccept, *btnCancel, *btnHelp;

    void btnAcceptClick();

private:
    void refresh();
    SchedEventEditor m_editor;
};
