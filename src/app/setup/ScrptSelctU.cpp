/*
 * Lists a register model's scripts and carries out the script list's buttons. The constructor
 * reads the ids once; every later operation works on the selected id, reading a fresh copy of the
 * script with the list's machine and changing the stored record through InsertScript,
 * RewriteScript or DeleteScript before updating the entries. Choose keeps its copy in m_chosen,
 * which the caller takes once the dialog closes with OK. TfmScrptSelct puts the buttons over
 * TIdListDialog.
 */
#include "ScrptSelctU.h"

#include "GlobalValues.h"
#include "ScriptQr.h"
#include "UiServices.h"

#include <QPushButton>

// ---- ScriptList -----------------------------------------------------------

ScriptList::ScriptList(int mode, const tEcr* model, const tMachine* machine)
    : m_mode(mode), m_model(model), m_machine(machine)
{
    QStringList ids;
    ListScripts(ids, model);
    SetIds(ids);
}

// The three callbacks open the editor, insert the accepted script, and show the duplicate-id
// warning when the insert throws. An entry is added only when EditUntilStored answers true.
void ScriptList::addScript(tScrpt& script)
{
    const bool stored = EditUntilStored([&] { return script.Maint(m_machine); }, [&] { InsertScript(script); },
                                        [](const Exception&) {
                                            Ui().MessageDlg(QStringLiteral("Script ID Already In Use, Please Use A Different ID"),
                                                            TMsgDlgType::mtWarning, mbOK, mrOk);
                                        });
    if (stored)
        ListNew(script.ScrptID);
}

void ScriptList::Add()
{
    std::unique_ptr<tScrpt> script;
    // EUserAbort from Create counts as a cancel: no editor opens and nothing is stored.
    try {
        script = tScrpt::Create(nullptr, m_model);
    } catch (const EUserAbort&) {
        return;
    }
    addScript(*script);
}

void ScriptList::Duplicate()
{
    if (Selected() < 0)
        return;
    std::unique_ptr<tScrpt> copy = LoadScript(SelectedId(), m_machine);
    if (!copy)
        return;
    // The copy starts with no id, so the user must type a new one before it can be inserted beside
    // its source.
    copy->ScrptID.clear();
    addScript(*copy);
}

void ScriptList::Edit()
{
    if (Selected() < 0)
        return;
    const QString oldId = SelectedId();
    std::unique_ptr<tScrpt> script = LoadScript(oldId, m_machine);
    if (!script)
        return;
    // The record is rewritten under the id it was read with, because the editor may have changed
    // the id. A false answer means that record is gone, and this raises.
    if (script->Maint(m_machine) && !RewriteScript(oldId, *script))
        throw Exception(QStringLiteral("Script %1 is no longer stored").arg(oldId));
    // This also runs after a cancelled edit, so the entry always shows the script as it now
    // stands.
    ReplaceSelected(script->ScrptID, true);
}

void ScriptList::Delete()
{
    if (Selected() < 0)
        return;
    // The stored record goes first, then the entry, with no question.
    DeleteScript(SelectedId());
    RemoveSelected();
}

bool ScriptList::Choose()
{
    // Answers false in maintenance mode or with nothing selected, so the dialog stays open.
    if (Selected() < 0 || !SelectEnabled())
        return false;
    m_chosen = LoadScript(SelectedId(), m_machine);
    return true;
}

bool ScriptList::DoubleClick()
{
    if (SelectEnabled())
        return Choose();
    // After an edit the dialog stays open, so this answers false.
    Edit();
    return false;
}

std::unique_ptr<Report> ScriptList::Listing() const
{
    // The report covers the ids the list holds now, read with the list's machine.
    return std::make_unique<TQrScript>(Ids(), m_machine);
}

// ---- TfmScrptSelct --------------------------------------------------------

TfmScrptSelct::TfmScrptSelct(int mode, const tEcr* model, const tMachine* machine, QWidget* parent)
    : TIdListDialog(m_list, QStringLiteral("fmScrptSelct"), ScriptList::Caption(), parent), m_list(mode, model, machine)
{
    btnAdd = AddOperation("btnAdd", QStringLiteral("&Add Script"), QStringLiteral("Add a new script"), &IIdList::Add);
    btnDelete = AddOperation("btnDelete", QStringLiteral("&Delete Script"), QStringLiteral("Delete the highlighted script"),
                             &IIdList::Delete);
    btnSelect = AddSelect(QStringLiteral("Select the highlighted Script"));
    btnEdit = AddOperation("btnEdit", QStringLiteral("&Edit"), QStringLiteral("Edit the highlighted script"), &IIdList::Edit);
    btnDuplicate = AddOperation("btnDuplicate", QStringLiteral("D&uplicate"),
                                QStringLiteral("Duplicate the highlighted script"), &IIdList::Duplicate);
    btnListing = AddListing("btnListing", QStringLiteral("&Listing"), QStringLiteral("Print the listings"));
    btnHelp = AddHelp(QStringLiteral("Communicate__Script"));
    btnCancel = AddCancel();
    // Enabled only in choosing mode (mode 0).
    btnSelect->setEnabled(m_list.SelectEnabled());
    Refresh();
}
