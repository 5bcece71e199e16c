/*
 * ScriptEditor works on copies of a script's actions and keeps the list and the selected index. It
 * inserts, deletes, edits and moves actions, and writes the id and fresh copies of the actions
 * into the script only when Accept passes its checks. TfrmScrptMaint shows the id, the register
 * type and the action titles, and hands every button to the editor. It rebuilds the list after
 * each button, so the list and the editor's selection stay in step. Cancel closes the window and
 * leaves the script as it was.
 */
#include "ScrptMaintU.h"

#include "IdListDialog.h"
#include "RuvelloApplication.h"
#include "ScreenAction.h"
#include "UiServices.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// ---- ScriptEditor ---------------------------------------------------------

QString ScriptEditor::NoActionsMessage()
{
    return QStringLiteral(
        "This script contains no actions.  You can not save a script with no actions.  If you wish to delete this "
        "script, please click Cancel and delete the script from the script list window.");
}

ScriptEditor::ScriptEditor(tScrpt& script, const tMachine* machine) : m_script(&script), m_machine(machine)
{
    // Every script id, for the duplicate check in Accept.
    ListScripts(m_allIds, nullptr);
    // A script whose model class is not known raises here, before any window is built.
    if (!script.GetModelClass())
        throw Exception(QStringLiteral("The register model %1 of script %2 is not known")
                            .arg(script.ModelClassName(), script.ScrptID));
    m_model = CreateEcr(script.GetModelClass()->ClassName(), nullptr);
    ScriptId = script.ScrptID;
    // Actions are numbered from 1; each is cloned, so edits stay off the script until Accept.
    for (int i = 1; i <= script.ActionCount(); ++i)
        m_actions.push_back(CloneActn(script.Action(i), machine));
}

QString ScriptEditor::EcrType() const
{
    return m_model->MfgName() + QStringLiteral(", ") + m_model->ModelName() + QStringLiteral(", ") + m_model->RomName();
}

QStringList ScriptEditor::Lines() const
{
    QStringList lines;
    for (const auto& a : m_actions)
        lines << a->DispTitle();
    return lines;
}

void ScriptEditor::place(std::unique_ptr<tActn> action)
{
    // When the list is empty or the last action is selected, the new action is appended and
    // selected. Otherwise it goes after the selection, which stays put, so with [A,B,C] and A
    // selected, adding X then Y gives [A,Y,X,B,C]. With no selection in a non-empty list it goes
    // first.
    if (m_actions.empty() || m_selected == ActionCount() - 1) {
        m_actions.push_back(std::move(action));
        m_selected = ActionCount() - 1;
    } else {
        m_actions.insert(m_actions.begin() + (m_selected + 1), std::move(action));
    }
}

void ScriptEditor::AddActions()
{
    std::unique_ptr<tActn> last;
    for (;;) {
        // After the first choice, the same kind again with a copy of the last one.
        std::unique_ptr<tActn> action = last ? CloneActn(last.get(), m_machine) : nullptr;
        // A false answer ends the loop; actions placed in earlier rounds stay.
        if (!tActn::SelectAction(m_machine, action, *m_model))
            return;
        // A separate copy is kept because the chosen action is moved into the list next.
        last = CloneActn(action.get(), m_machine);
        place(std::move(action));
    }
}

void ScriptEditor::EditAction()
{
    if (m_selected >= 0)
        m_actions[size_t(m_selected)]->EditOptions();
}

void ScriptEditor::DeleteAction()
{
    if (m_selected < 0)
        return;
    m_actions.erase(m_actions.begin() + m_selected);
    // The selection keeps its index, which is now the next action. E.g. with three actions and the
    // last selected, deleting leaves two with index 1 selected.
    if (m_actions.empty())
        m_selected = -1;
    else if (m_selected >= ActionCount())
        m_selected = ActionCount() - 1;
}

void ScriptEditor::MoveUp()
{
    if (m_selected <= 0)
        return;
    // The selection moves with the action.
    std::swap(m_actions[size_t(m_selected)], m_actions[size_t(m_selected - 1)]);
    --m_selected;
}

void ScriptEditor::MoveDown()
{
    if (m_selected < 0 || m_selected >= ActionCount() - 1)
        return;
    std::swap(m_actions[size_t(m_selected)], m_actions[size_t(m_selected + 1)]);
    ++m_selected;
}

bool ScriptEditor::Accept()
{
    const QString id = ScriptId.left(ScriptIdLength);
    // An empty list is refused before the id is checked.
    if (m_actions.empty()) {
        Ui().ShowMessage(NoActionsMessage());
        return false;
    }
    // The id, as cut to ScriptIdLength, is checked against every id, with the script's current id
    // passed alongside.
    if (!IdAccepted(QStringLiteral("Script"), id, m_script->ScrptID, m_allIds))
        return false;
    m_script->ScrptID = id;
    // The script's actions are replaced by new copies, so the editor's own list stays separate
    // from the script.
    m_script->ClearActions();
    for (const auto& a : m_actions)
        m_script->AddAction(CloneActn(a.get(), m_machine));
    return true;
}

// ---- TfrmScrptMaint -------------------------------------------------------

TfrmScrptMaint::TfrmScrptMaint(tScrpt& script, const tMachine* machine, QWidget* parent)
    : QDialog(parent), m_editor(script, machine)
{
    setObjectName(QStringLiteral("frmScrptMaint"));
    setWindowTitle(ScriptEditor::Caption());

    edScriptId = new QLineEdit(m_editor.ScriptId, this);
    edScriptId->setObjectName(QStringLiteral("edScriptId"));
    edScriptId->setMaxLength(ScriptEditor::ScriptIdLength);
    edScriptId->setToolTip(QStringLiteral("Unique Identification for this Script"));
    edEcrType = new QLineEdit(m_editor.EcrType(), this);
    edEcrType->setObjectName(QStringLiteral("edEcrType"));
    edEcrType->setReadOnly(true);
    lbActions = new QListWidget(this);
    lbActions->setObjectName(QStringLiteral("lbActions"));
    lbActions->setToolTip(QStringLiteral("The list of actions to perform in order of performance."));
    lbActions->setMinimumSize(320, 220);
    btnUp = new QToolButton(this);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->setArrowType(Qt::UpArrow);
    btnDown = new QToolButton(this);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {btnUp, btnDown})
        b->setToolTip(QStringLiteral("Move the selected Action Up or down"));

    btnAccept = NewButton(this, "btnAccept", QStringLiteral("Accep&t"), QStringLiteral("Accept the Script Changes and post them"));
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("&Cancel"), QStringLiteral("Ignore any changes"));
    btnAddAction = NewButton(this, "btnAddAction", QStringLiteral("&Add Action"),
                          QStringLiteral("Add a new action after the selected Action"));
    btnDeleteAction = NewButton(this, "btnDeleteAction", QStringLiteral("&Delete Action"),
                             QStringLiteral("Delete the currently selected Action"));
    btnEditAction = NewButton(this, "btnEditAction", QStringLiteral("&Edit Action"),
                           QStringLiteral("Edit the currently selected Action"));
    btnHelp = NewButton(this, "btnHelp", QStringLiteral("&Help"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Script ID"), edScriptId);
    form->addRow(QStringLiteral("ECR Type"), edEcrType);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(btnUp);
    arrows->addWidget(btnDown);
    arrows->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAccept, btnCancel, btnAddAction, btnDeleteAction, btnEditAction, btnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addLayout(form, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Actions"), this), 1, 0);
    grid->addWidget(lbActions, 2, 0);
    grid->addLayout(arrows, 2, 1);
    grid->addLayout(buttons, 2, 2);

    // The editor's selection follows the list's current row.
    connect(lbActions, &QListWidget::currentRowChanged, this, [this](int row) { m_editor.SetSelected(row); });
    // Each edit button runs through act, so an exception is shown by the error handler and the
    // list is still rebuilt.
    connect(btnUp, &QToolButton::clicked, this, [this] { act([this] { m_editor.MoveUp(); }); });
    connect(btnDown, &QToolButton::clicked, this, [this] { act([this] { m_editor.MoveDown(); }); });
    connect(btnAddAction, &QPushButton::clicked, this, [this] { act([this] { m_editor.AddActions(); }); });
    connect(btnDeleteAction, &QPushButton::clicked, this, [this] { act([this] { m_editor.DeleteAction(); }); });
    connect(btnEditAction, &QPushButton::clicked, this, [this] { act([this] { m_editor.EditAction(); }); });
    connect(btnAccept, &QPushButton::clicked, this, &TfrmScrptMaint::btnAcceptClick);
    // Closing without Accept leaves the script untouched, as only copies were edited.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Communicate__Script")); });
    refresh();
}

void TfrmScrptMaint::act(const std::function<void()>& work)
{
    ScreenAction(work);
    refresh();
}

void TfrmScrptMaint::refresh()
{
    // The list is refilled from the editor's titles and its selection.
    FillListWidget(*lbActions, m_editor.Lines(), m_editor.Selected());
}

void TfrmScrptMaint::btnAcceptClick()
{
    // The typed id goes into the editor first, since Accept reads ScriptId; a refusal or an
    // exception keeps the window open.
    m_editor.ScriptId = edScriptId->text();
    if (ScreenCheck([&] { return m_editor.Accept(); }))
        done(mrOk);
}
