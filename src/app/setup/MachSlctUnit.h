#pragma once
// The machine list TfmMachSelct ("Machine List"): every machine id, and the
// buttons that add, duplicate, edit and delete machines and print the
// listing. It is also the machine chooser of every command that works on
// one machine: "&Select" (or a double click, in both modes) answers a copy
// of the selected machine. SelectMachine opens it; in maintenance mode
// "&Select" is disabled. The machine editor never writes the Machine table:
// the list does, after the editor closed with "&Save".

#include "IdListDialog.h"
#include "MachineUnit.h"

#include <functional>

class QPushButton;

// What the list does, without the window.
class MachineList : public TIdListOf<tMachine> {
public:
    // mode 0 chooses, any other maintains. The ids of every machine, the
    // first one selected when there is any.
    explicit MachineList(int mode);

    static QString Caption() { return QStringLiteral("Machine List"); }
    static QString DeleteWarning() { return QStringLiteral("Deleting this machine will also delete schedules associated with it"); }

    bool SelectEnabled() const { return m_mode == 0; }

    // "&Add Machine": a new machine in the editor; saved, it is inserted,
    // listed in sorted place and selected. No model chosen: nothing.
    // A failed insert keeps the editor open with its values (editAndStore).
    void Add() override;
    // "D&uplicate": a copy of the selected machine with an empty id, added as above.
    void Duplicate() override;
    // "&Edit": the selected machine in the editor; saved, its record (found
    // by the id it had) is rewritten and its entry shows the id it has now.
    void Edit() override;
    // "&Delete Machine": after the warning is confirmed, the selected
    // machine's record and entry go. Its schedules' events are dropped the
    // next time the schedule list is loaded.
    void Delete() override;
    // "&Select" or a double click with a machine selected: the chosen
    // machine is a copy read by its id; True: the window closes with OK.
    bool Choose() override;
    // "&Print Listing".
    std::unique_ptr<Report> Listing() const override;

    // A store that fails: a taken id shows "This Machine ID is already being
    // used", any other failure "Machine <id> could not be stored: <reason>".
    static QString StoreFailedText(const QString& id, const QString& reason)
    {
        return QStringLiteral("Machine %1 could not be stored: %2").arg(id, reason);
    }

private:
    // The editor until the machine is stored (true) or the editor is left
    // (false); a failed store shows its message and the editor opens again
    // with the values saved.
    bool editAndStore(tMachine& machine, int mode, const std::function<void()>& store);
    void addEdited(tMachine& machine);
    int m_mode;
};

class TfmMachSelct : public TIdListDialog {
    Q_OBJECT
public:
    explicit TfmMachSelct(int mode, QWidget* parent = nullptr);

    MachineList& List() { return m_list; }

    QPushButton *btnAdd, *btnDuplicate, *btnEdit, *btnDelete, *btnSelect, *btnPrint, *btnHelp, *btnCancel;

private:
    MachineList m_list;
};
