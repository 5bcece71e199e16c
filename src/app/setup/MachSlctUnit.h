#pragma once
// The machine list TfmMachSelct ("Machine List"): every machine id, and the
// buttons that add, duplicate, edit and delete machines and print the
// listing. It is also the machine chooser of every command that works on
// one machine: "&Select" (or a double click, in both modes) answers a copy
// of the selected machine. SelectMachine opens it; in maintenance mode
// "&Select" is disabled. The machine editor never writes the Machine table:
// the list does, after the editor closed with "&Save".

#include "IdListDialog.h"
#include "ReportEngine.h"
#include "MachineUnit.h"

class QPushButton;


// What the list does, without the window.
class MachineList {
public:
    // mode 0 chooses, any other maintains. The ids of every machine, the
    // first one selected when there is any.
    explicit MachineList(int mode);

    static QString Caption() { return QStringLiteral("Machine List"); }
    static QString DeleteWarning() { return QStringLiteral("Deleting this machine will also delete schedules associated with it"); }

    bool SelectEnabled() const { return m_mode == 0; }
    const QStringList& Ids() const { return m_ids; }
    // The selected row (0-based), -1 for none.
    int Selected() const { return m_selected; }
    void SetSelected(int row) { m_selected = row >= 0 && row < m_ids.size() ? row : -1; }
    QString SelectedId() const { return m_selected >= 0 ? m_ids[m_selected] : QString(); }

    // "&Add Machine": a new machine in the editor; saved, it is inserted,
    // listed in sorted place and selected. No model chosen: nothing.
    void Add();
    // "D&uplicate": a copy of the selected machine with an empty id, added as above.
    void Duplicate();
    // "&Edit": the selected machine in the editor; saved, its record (found
    // by the id it had) is rewritten and its entry shows the id it has now.
    void Edit();
    // "&Delete Machine": after the warning is confirmed, the selected
    // machine's record and entry go. Its schedules' events are dropped the
    // next time the schedule list is loaded.
    void Delete();
    // "&Select" or a double click with a machine selected: the chosen
    // machine is a copy read by its id; True: the window closes with OK.
    bool Choose();
    // "&Cancel": nothing chosen.
    void Cancel() { m_chosen.reset(); }
    const tMachine* Chosen() const { return m_chosen.get(); }
    std::unique_ptr<tMachine> TakeChosen() { return std::move(m_chosen); }

    // "&Print Listing": the machine listing of the list as it stands.
    std::unique_ptr<Report> Listing() const;

private:
    void addEdited(tMachine& machine);
    int m_mode;
    QStringList m_ids;
    int m_selected = -1;
    std::unique_ptr<tMachine> m_chosen;
};

class TfmMachSelct : public TIdListDialog {
    Q_OBJECT
public:
    explicit TfmMachSelct(int mode, QWidget* parent = nullptr);

    MachineList& List() { return m_list; }

    QPushButton *btnAdd, *btnDuplicate, *btnEdit, *btnDelete, *btnSelect, *btnPrint, *btnHelp, *btnCancel;

    void btnSelectClick();
    void btnCancelClick();
    void reject() override { btnCancelClick(); }

protected:
    void Refresh() override;

private:
    MachineList m_list;
};
