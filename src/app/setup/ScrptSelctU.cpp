#include "ScrptSelctU.h"

#include "EcrPickers.h"
#include "GlobalValues.h"
#include "OdbMisc.h"
#include "ReportPreview.h"
#include "RuvelloApplication.h"
#include "ScreenAction.h"
#include "ScriptQr.h"
#include "UiServices.h"

#include <QPushButton>

// ---- ScriptList -----------------------------------------------------------

ScriptList::ScriptList(int mode, const tEcr* model, const tMachine* machine)
    : m_mode(mode), m_model(model), m_machine(machine)
{
    QStringList ids;
    ListScripts(ids, model);
    m_ids = ListBoxSorted(ids);
    m_selected = m_ids.isEmpty() ? -1 : 0;
}

void ScriptList::addScript(tScrpt& script)
{
    for (;;) {
        try {
            if (!script.Maint(m_machine))
                return;
        } catch (const EUserAbort&) {
            return;
        }
        try {
            InsertScript(script);
        } catch (const Exception& e) {
            if (!dynamic_cast<const EOdbKeyViolation*>(&e) && !dynamic_cast<const EDatabaseError*>(&e))
                throw;
            Ui().MessageDlg(QStringLiteral("Script ID Already In Use, Please Use A Different ID"),
                            TMsgDlgType::mtWarning, mbOK, mrOk);
            continue; // the editor again, with the user's entries
        }
        m_ids << script.ScrptID;
        m_ids = ListBoxSorted(m_ids);
        return;
    }
}

void ScriptList::Add()
{
    std::unique_ptr<tScrpt> script;
    try {
        script = tScrpt::Create(nullptr, m_model);
    } catch (const EUserAbort&) {
        return;
    }
    addScript(*script);
}

void ScriptList::Duplicate()
{
    if (m_selected < 0)
        return;
    std::unique_ptr<tScrpt> copy = LoadScript(SelectedId(), m_machine);
    if (!copy)
        return;
    copy->ScrptID.clear();
    addScript(*copy);
}

void ScriptList::Edit()
{
    if (m_selected < 0)
        return;
    const QString oldId = SelectedId();
    std::unique_ptr<tScrpt> script = LoadScript(oldId, m_machine);
    if (!script)
        return;
    if (script->Maint(m_machine) && !RewriteScript(oldId, *script))
        throw Exception(QStringLiteral("Script %1 is no longer stored").arg(oldId));
    m_ids[m_selected] = script->ScrptID;
    m_ids = ListBoxSorted(m_ids);
    m_selected = -1;
}

void ScriptList::Delete()
{
    if (m_selected < 0)
        return;
    DeleteScript(SelectedId());
    m_ids.removeAt(m_selected);
    m_ids = ListBoxSorted(m_ids);
    m_selected = -1;
}

bool ScriptList::Choose()
{
    if (m_selected < 0 || !SelectEnabled())
        return false;
    m_chosen = LoadScript(SelectedId(), m_machine);
    return true;
}

bool ScriptList::DoubleClick()
{
    if (SelectEnabled())
        return Choose();
    Edit();
    return false;
}

std::unique_ptr<Report> ScriptList::Listing() const
{
    return std::make_unique<TQrScript>(m_ids, m_machine);
}

// ---- TfmScrptSelct --------------------------------------------------------

TfmScrptSelct::TfmScrptSelct(int mode, const tEcr* model, const tMachine* machine, QWidget* parent)
    : TIdListDialog(QStringLiteral("fmScrptSelct"), ScriptList::Caption(), parent), m_list(mode, model, machine)
{
    btnAdd = AddButton("btnAdd", QStringLiteral("&Add Script"), QStringLiteral("Add a new script"));
    btnDelete = AddButton("btnDelete", QStringLiteral("&Delete Script"), QStringLiteral("Delete the highlighted script"));
    btnSelect = AddButton("btnSelect", QStringLiteral("&Select"), QStringLiteral("Select the highlighted Script"));
    btnEdit = AddButton("btnEdit", QStringLiteral("&Edit"), QStringLiteral("Edit the highlighted script"));
    btnDuplicate = AddButton("btnDuplicate", QStringLiteral("D&uplicate"), QStringLiteral("Duplicate the highlighted script"));
    btnListing = AddButton("btnListing", QStringLiteral("&Listing"), QStringLiteral("Print the listings"));
    btnHelp = AddButton("btnHelp", QStringLiteral("&Help"));
    btnCancel = AddButton("btnCancel", QStringLiteral("&Cancel"));
    btnSelect->setEnabled(m_list.SelectEnabled());

    RowChanged = [this](int row) { m_list.SetSelected(row); };
    DoubleClicked = [this] {
        CloseWhen([this] { return m_list.DoubleClick(); });
        Refresh();
    };
    connect(btnAdd, &QPushButton::clicked, this, [this] { Act([this] { m_list.Add(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { Act([this] { m_list.Delete(); }); });
    connect(btnSelect, &QPushButton::clicked, this, &TfmScrptSelct::btnSelectClick);
    connect(btnEdit, &QPushButton::clicked, this, [this] { Act([this] { m_list.Edit(); }); });
    connect(btnDuplicate, &QPushButton::clicked, this, [this] { Act([this] { m_list.Duplicate(); }); });
    connect(btnListing, &QPushButton::clicked, this, [this] {
        Act([this] {
            std::unique_ptr<Report> listing = m_list.Listing();
            PreviewReport(*listing, this);
        });
    });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Communicate__Script")); });
    connect(btnCancel, &QPushButton::clicked, this, &TfmScrptSelct::btnCancelClick);
    Refresh();
}

void TfmScrptSelct::Refresh()
{
    ShowIds(m_list.Ids(), m_list.Selected());
}

void TfmScrptSelct::btnSelectClick()
{
    CloseWhen([this] { return m_list.Choose(); });
}

void TfmScrptSelct::btnCancelClick()
{
    m_list.Cancel();
    done(mrCancel);
}
