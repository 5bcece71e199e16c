#include "MachSlctUnit.h"

#include "EcrPickers.h"
#include "GlobalValues.h"
#include "MachineQr.h"
#include "ReportPreview.h"
#include "RuvelloApplication.h"
#include "ScreenAction.h"
#include "UiServices.h"

#include <QPushButton>

// ---- MachineList ----------------------------------------------------------

MachineList::MachineList(int mode) : m_mode(mode)
{
    LoadMachineIds(m_ids);
    m_selected = m_ids.isEmpty() ? -1 : 0;
}

void MachineList::addEdited(tMachine& machine)
{
    try {
        if (!machine.DoMaint(1, m_ids))
            return;
    } catch (const EUserAbort&) {
        return; // no model chosen: nothing to add
    }
    InsertMachine(machine);
    m_ids << machine.MachineId;
    m_ids = ListBoxSorted(m_ids);
    m_selected = int(m_ids.indexOf(machine.MachineId));
}

void MachineList::Add()
{
    tMachine machine;
    addEdited(machine);
}

void MachineList::Duplicate()
{
    if (m_selected < 0)
        return;
    std::unique_ptr<tMachine> copy = GetMachine(SelectedId());
    if (!copy)
        return;
    copy->MachineId.clear();
    addEdited(*copy);
}

void MachineList::Edit()
{
    if (m_selected < 0)
        return;
    const QString oldId = SelectedId();
    std::unique_ptr<tMachine> machine = GetMachine(oldId);
    if (!machine || !machine->DoMaint(0, m_ids))
        return;
    if (!RewriteMachine(oldId, *machine))
        throw Exception(QStringLiteral("Machine %1 is no longer stored").arg(oldId));
    m_ids[m_selected] = machine->MachineId;
}

void MachineList::Delete()
{
    if (m_selected < 0)
        return;
    if (Ui().MessageDlg(DeleteWarning(), TMsgDlgType::mtWarning, mbOK | mbCancel, mrCancel) != mrOk)
        return;
    DeleteMachine(SelectedId());
    m_ids.removeAt(m_selected);
    m_selected = -1;
}

bool MachineList::Choose()
{
    if (m_selected < 0)
        return false;
    m_chosen = GetMachine(SelectedId());
    return true;
}

std::unique_ptr<Report> MachineList::Listing() const
{
    return std::make_unique<TQrMachine>(m_ids);
}

// ---- TfmMachSelct ---------------------------------------------------------

TfmMachSelct::TfmMachSelct(int mode, QWidget* parent)
    : TIdListDialog(QStringLiteral("fmMachSelct"), MachineList::Caption(), parent), m_list(mode)
{
    btnAdd = AddButton("btnAdd", QStringLiteral("&Add Machine"));
    btnDuplicate = AddButton("btnDuplicate", QStringLiteral("D&uplicate"));
    btnEdit = AddButton("btnEdit", QStringLiteral("&Edit"));
    btnDelete = AddButton("btnDelete", QStringLiteral("&Delete Machine"));
    btnSelect = AddButton("btnSelect", QStringLiteral("&Select"));
    btnPrint = AddButton("btnPrint", QStringLiteral("&Print Listing"));
    btnHelp = AddButton("btnHelp", QStringLiteral("&Help"));
    btnCancel = AddButton("btnCancel", QStringLiteral("&Cancel"));
    btnSelect->setEnabled(m_list.SelectEnabled());

    RowChanged = [this](int row) { m_list.SetSelected(row); };
    DoubleClicked = [this] { btnSelectClick(); };
    connect(btnAdd, &QPushButton::clicked, this, [this] { Act([this] { m_list.Add(); }); });
    connect(btnDuplicate, &QPushButton::clicked, this, [this] { Act([this] { m_list.Duplicate(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { Act([this] { m_list.Edit(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { Act([this] { m_list.Delete(); }); });
    connect(btnSelect, &QPushButton::clicked, this, &TfmMachSelct::btnSelectClick);
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        Act([this] {
            std::unique_ptr<Report> listing = m_list.Listing();
            PreviewReport(*listing, this);
        });
    });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Setup__Machines")); });
    connect(btnCancel, &QPushButton::clicked, this, &TfmMachSelct::btnCancelClick);
    Refresh();
}

void TfmMachSelct::Refresh()
{
    ShowIds(m_list.Ids(), m_list.Selected());
}

void TfmMachSelct::btnSelectClick()
{
    CloseWhen([this] { return m_list.Choose(); });
}

void TfmMachSelct::btnCancelClick()
{
    m_list.Cancel();
    done(mrCancel);
}
