#pragma once
// The script list TfmScrptSelct ("Script List"): the scripts of one register
// model, sorted by id, and the buttons that add, duplicate, edit and delete
// them and print the listing. It is also the script chooser of the commands
// that run a script: "&Select" (or a double click) answers a copy of the
// selected script, read with the list's machine as its actions' machine. In
// maintenance mode "&Select" is disabled and a double click edits.

#include "IdListDialog.h"
#include "ReportEngine.h"
#include "ScrptUnit.h"

class QPushButton;


// What the list does, without the window.
class ScriptList {
public:
    // mode 0 chooses, any other maintains; the scripts of the model.
    ScriptList(int mode, const tEcr* model, const tMachine* machine);

    static QString Caption() { return QStringLiteral("Script List"); }

    bool SelectEnabled() const { return m_mode == 0; }
    const QStringList& Ids() const { return m_ids; }
    int Selected() const { return m_selected; }
    void SetSelected(int row) { m_selected = row >= 0 && row < m_ids.size() ? row : -1; }
    QString SelectedId() const { return m_selected >= 0 ? m_ids[m_selected] : QString(); }

    // "&Add Script": a new script of the model in the editor; accepted, it
    // is inserted and listed. An id the table refuses shows "Script ID
    // Already In Use, Please Use A Different ID" and reopens the editor
    // with the user's entries.
    void Add();
    // "D&uplicate": a copy of the selected script with an empty id, added as above.
    void Duplicate();
    // "&Edit": the selected script in the editor; accepted, the record of
    // the id it had is rewritten. Either way its entry shows the script's
    // id, the list is sorted again and nothing stays selected.
    void Edit();
    // "&Delete Script": the selected script's record and entry go, without a question.
    void Delete();
    // "&Select": the chosen script is a copy read by its id; True: close with OK.
    bool Choose();
    // A double click: Choose when "&Select" is enabled, else Edit; True: close with OK.
    bool DoubleClick();
    void Cancel() { m_chosen.reset(); }
    std::unique_ptr<tScrpt> TakeChosen() { return std::move(m_chosen); }

    // "&Listing": the script listing of the list as it stands.
    std::unique_ptr<Report> Listing() const;

private:
    void addScript(tScrpt& script);
    int m_mode;
    const tEcr* m_model;
    const tMachine* m_machine;
    QStringList m_ids;
    int m_selected = -1;
    std::unique_ptr<tScrpt> m_chosen;
};

class TfmScrptSelct : public TIdListDialog {
    Q_OBJECT
public:
    TfmScrptSelct(int mode, const tEcr* model, const tMachine* machine, QWidget* parent = nullptr);

    ScriptList& List() { return m_list; }

    QPushButton *btnAdd, *btnDelete, *btnSelect, *btnEdit, *btnDuplicate, *btnListing, *btnHelp, *btnCancel;

    void btnSelectClick();
    void btnCancelClick();
    void reject() override { btnCancelClick(); }

protected:
    void Refresh() override;

private:
    ScriptList m_list;
};
