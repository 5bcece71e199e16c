#pragma once
// The script list TfmScrptSelct ("Script List"): the scripts of one register
// model, sorted by id, and the buttons that add, duplicate, edit and delete
// them and print the listing. It is also the script chooser of the commands
// that run a script: "&Select" (or a double click) answers a copy of the
// selected script, read with the list's machine as its actions' machine. In
// maintenance mode "&Select" is disabled and a double click edits.

#include "IdListDialog.h"
#include "ScrptUnit.h"

class QPushButton;


// What the list does, without the window.
class ScriptList : public TIdListOf<tScrpt> {
public:
    // mode 0 chooses, any other maintains; the scripts of the model.
    ScriptList(int mode, const tEcr* model, const tMachine* machine);

    static QString Caption() { return QStringLiteral("Script List"); }

    bool SelectEnabled() const { return m_mode == 0; }

    // "&Add Script": a new script of the model in the editor; accepted, it
    // is inserted and listed. An id the table refuses shows "Script ID
    // Already In Use, Please Use A Different ID" and reopens the editor
    // with the user's entries.
    void Add() override;
    // "D&uplicate": a copy of the selected script with an empty id, added as above.
    void Duplicate() override;
    // "&Edit": the selected script in the editor; accepted, the record of
    // the id it had is rewritten. Either way its entry shows the script's
    // id, the list is sorted again and nothing stays selected.
    void Edit() override;
    // "&Delete Script": the selected script's record and entry go, without a question.
    void Delete() override;
    // "&Select": the chosen script is a copy read by its id; True: close with OK.
    bool Choose() override;
    // A double click: Choose when "&Select" is enabled, else Edit.
    bool DoubleClick() override;
    // "&Listing".
    std::unique_ptr<Report> Listing() const override;

private:
    void addScript(tScrpt& script);
    int m_mode;
    const tEcr* m_model;
    const tMachine* m_machine;
};

class TfmScrptSelct : public TIdListDialog {
    Q_OBJECT
public:
    TfmScrptSelct(int mode, const tEcr* model, const tMachine* machine, QWidget* parent = nullptr);

    ScriptList& List() { return m_list; }

    QPushButton *btnAdd, *btnDelete, *btnSelect, *btnEdit, *btnDuplicate, *btnListing, *btnHelp, *btnCancel;

private:
    ScriptList m_list;
};
