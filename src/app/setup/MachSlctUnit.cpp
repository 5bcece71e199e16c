/*
 * Implements the machine list over the Machine table. Add, Duplicate and Edit run the machine
 * editor through EditUntilStored, storing with InsertMachine or RewriteMachine. On success they
 * update the shown ids with IIdList's protected helpers. TfmMachSelct adds the buttons that call
 * these operations and enables "&Select" by mode.
 */
#include "MachSlctUnit.h"

#include "GlobalValues.h"
#include "MachineQr.h"
#include "OdbMisc.h"
#include "UiServices.h"

#include <QPushButton>

// ---- MachineList ----------------------------------------------------------

MachineList::MachineList(int mode) : m_mode(mode)
{
    QStringList ids;
    LoadMachineIds(ids);
    SetIds(ids);
}

bool MachineList::editAndStore(tMachine& machine, int mode, const std::function<void()>& store)
{
    return EditUntilStored([&] { return machine.DoMaint(mode, Ids()); }, store, [&](const Exception& e) {
        // The dynamic type of the caught error decides the message: a key violation means the id
        // is taken, anything else names the machine and the error's own text.
        Ui().MessageDlg(dynamic_cast<const EOdbKeyViolation*>(&e) ? QStringLiteral("This Machine ID is already being used")
                                                                   : StoreFailedText(machine.MachineId, e.Message()),
                        TMsgDlgType::mtError, mbOK, mrOk);
    });
}

void MachineList::addEdited(tMachine& machine)
{
    // Only a stored machine is listed; leaving the editor changes nothing in the list.
    if (editAndStore(machine, 1, [&] { InsertMachine(machine); }))
        ListNew(machine.MachineId);
}

void MachineList::Add()
{
    tMachine machine;
    addEdited(machine);
}

void MachineList::Duplicate()
{
    if (Selected() < 0)
        return;
    std::unique_ptr<tMachine> copy = GetMachine(SelectedId());
    if (!copy)
        return;
    // The copy's id is cleared, so the editor's Save refuses it until a new id is typed.
    copy->MachineId.clear();
    addEdited(*copy);
}

void MachineList::Edit()
{
    if (Selected() < 0)
        return;
    const QString oldId = SelectedId();
    std::unique_ptr<tMachine> machine = GetMachine(oldId);
    if (!machine)
        return;
    bool gone = false;
    // The rewrite reports a missing record by answering false. That still counts as stored for the
    // loop, so `gone` carries the outcome out of it.
    if (!editAndStore(*machine, 0, [&] { gone = !RewriteMachine(oldId, *machine); }))
        return;
    // The throw happens after the editor loop has ended, and the list entry is left unchanged.
    if (gone)
        throw Exception(QStringLiteral("Machine %1 is no longer stored").arg(oldId));
    // Without resorting, the entry keeps its position even when the new id would sort elsewhere.
    ReplaceSelected(machine->MachineId, false);
}

void MachineList::Delete()
{
    if (Selected() < 0)
        return;
    if (Ui().MessageDlg(DeleteWarning(), TMsgDlgType::mtWarning, mbOK | mbCancel, mrCancel) != mrOk)
        return;
    DeleteMachine(SelectedId());
    RemoveSelected();
}

bool MachineList::Choose()
{
    if (Selected() < 0)
        return false;
    // Answers true even when GetMachine finds nothing; Chosen() then returns null.
    m_chosen = GetMachine(SelectedId());
    return true;
}

std::unique_ptr<Report> MachineList::Listing() const
{
    return std::make_unique<TQrMachine>(Ids());
}

// ---- TfmMachSelct ---------------------------------------------------------

TfmMachSelct::TfmMachSelct(int mode, QWidget* parent)
    : TIdListDialog(m_list, QStringLiteral("fmMachSelct"), MachineList::Caption(), parent), m_list(mode)
{
    btnAdd = AddOperation("btnAdd", QStringLiteral("&Add Machine"), {}, &IIdList::Add);
    btnDuplicate = AddOperation("btnDuplicate", QStringLiteral("D&uplicate"), {}, &IIdList::Duplicate);
    btnEdit = AddOperation("btnEdit", QStringLiteral("&Edit"), {}, &IIdList::Edit);
    btnDelete = AddOperation("btnDelete", QStringLiteral("&Delete Machine"), {}, &IIdList::Delete);
    btnSelect = AddSelect();
    btnPrint = AddListing("btnPrint", QStringLiteral("&Print Listing"));
    btnHelp = AddHelp(QStringLiteral("Setup__Machines"));
    btnCancel = AddCancel();
    // Only the button follows the mode; a double click still chooses in every mode.
    btnSelect->setEnabled(m_list.SelectEnabled());
    Refresh();
}
