#pragma once
// The script editor TfrmScrptMaint ("Script Maintenance"): a script's id
// and its actions in run order. It works on copies: the script's own id and
// actions change only on "Accep&t". tScrpt::Maint shows it.

#include "ScrptUnit.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

// What the editor does, without the window.
class ScriptEditor {
public:
    // Longest script id the Scripts table keeps.
    static constexpr int ScriptIdLength = 31;
    static QString Caption() { return QStringLiteral("Script Maintenance"); }
    static QString NoActionsMessage();

    // The ids of every script, a fresh instance of the script's model class
    // and a copy of each of its actions. A script whose model class is not
    // known raises.
    ScriptEditor(tScrpt& script, const tMachine* machine);

    tEcr& Model() const { return *m_model; }
    // "ECR Type": manufacturer, model and ROM names separated by ", ".
    QString EcrType() const;
    QString ScriptId; // the "Script ID" box

    int ActionCount() const { return int(m_actions.size()); }
    const tActn& Action(int row) const { return *m_actions[size_t(row)]; }
    QStringList Lines() const; // the display titles, in order
    int Selected() const { return m_selected; }
    void SetSelected(int row) { m_selected = row >= 0 && row < ActionCount() ? row : -1; }

    // "&Add Action": the action picker, then the same kind again and again
    // until a choice is cancelled. Each action chosen is appended and
    // selected when the last line (or none in an empty list) is selected,
    // else inserted right after the selected line, which stays selected.
    void AddActions();
    // "&Edit Action": the selected action's option dialog.
    void EditAction();
    // "&Delete Action": the selected action goes, the others keep their
    // order; the line now at its place (or the last line) is selected.
    void DeleteAction();
    // The up-down control: the selected action changes place with its
    // neighbour and stays selected.
    void MoveUp();
    void MoveDown();
    // "Accep&t": the checks with their messages; then the script takes the
    // id and copies of the listed actions in order. True: close with OK.
    bool Accept();

private:
    void place(std::unique_ptr<tActn> action);
    tScrpt* m_script;
    const tMachine* m_machine;
    std::unique_ptr<tEcr> m_model;
    QStringList m_allIds;
    std::vector<std::unique_ptr<tActn>> m_actions;
    int m_selected = -1;
};

class TfrmScrptMaint : public QDialog {
    Q_OBJECT
public:
    TfrmScrptMaint(tScrpt& script, const tMachine* machine, QWidget* parent = nullptr);

    ScriptEditor& Editor() { return m_editor; }

    QLineEdit* edScriptId;
    QLineEdit* edEcrType;
    QListWidget* lbActions;
    QToolButton* btnUp;
    QToolButton* btnDown;
    QPushButton *btnAccept, *btnCancel, *btnAddAction, *btnDeleteAction, *btnEditAction, *btnHelp;

    void btnAcceptClick();

private:
    void refresh();
    void act(const std::function<void()>& work);
    ScriptEditor m_editor;
};
