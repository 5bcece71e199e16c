#pragma once
// Scripts: a named, ordered list of actions for one register model class,
// kept in the object table "Scripts" of the data alias. Running a script on
// a machine queues one poll event per action.
//
// A script read from the table takes the machine it is loaded for as its
// actions' machine (the stream context ActnMachineKey): LoadScript(id,
// machine). A script whose model class no longer resolves, or whose actions
// cannot be read, is broken: it is listed apart by ListScripts and never
// deleted, and the scripts file refuses to write over its stored record
// what was not read in full.

#include "ActnUnit.h"
#include "ObjArray.h"
#include "ObjectFileStore.h"

#include <functional>
#include <memory>

// A script's result callback: the result code (2 success, 4 failure) of one
// finished action and the count of actions finished so far.
using TScrptCallback = std::function<void(int result, int finished)>;

class tScrpt : public TComponent {
    RUV_CLASS(tScrpt, TComponent)
    // A plain script as the stream reader builds it.
    tScrpt() = default;
    ~tScrpt() override;

    // A new script for the model's class; with no model the user chooses one
    // (tEcr::CreateBySelection), and none chosen raises EUserAbort.
    static std::unique_ptr<tScrpt> Create(TComponent* owner, const tEcr* model);

    QString ScrptID;
    // The option values GetNextActn copies into each action it hands out.
    bool PrintAfterSave = false;
    bool ExportAfterSave = false;
    bool AppendExport = false;
    QString ExportFileName;

    // The actions in run order, owned by the script; nullptr after a read
    // whose action array could not be read.
    TArray* Actions() const { return m_actions.get(); }
    int ActionCount() const { return m_actions ? m_actions->Count() : 0; }
    tActn* Action(int i) const { return m_actions->GetAs<tActn>(i); } // 1-based
    // Appends the action (the script takes it).
    void AddAction(std::unique_ptr<tActn> action);
    // Frees every action.
    void ClearActions();

    // The model class the script is for; nullptr when the stored name no
    // longer resolves to a model class (see ModelClassName).
    TClassRef GetModelClass() const { return m_modelClass; }
    const QString& ModelClassName() const { return m_modelClassName; }
    QString GetScrptID() const { return ScrptID; }
    // The model class does not resolve, is the bare base class, or the
    // actions could not be read.
    bool Broken() const;
    // The stored script was not read in full (its model class does not
    // resolve or its actions could not be read): writing it would lose data.
    bool ReadIncomplete() const { return m_actionsUnreadable || !m_modelClass; }

    // The script editor for the machine; True when it closed with OK.
    bool Maint(const tMachine* machine);
    // The next action in turn: True with `action` set to it; after the last
    // one False, and the turn starts again from the first. Either way the
    // script's option values are copied into the action `action` then
    // refers to, if any.
    bool GetNextActn(tActn*& action);
    // Counts one finished action and reports it to the script's callback.
    void ScrptCallBack(int result);
    int FinishedCount() const { return m_finished; }

    // Queues one poll event per action on the machine's comm port (in
    // action order, with rising event ids; each action takes the option
    // values given) and then starts that port. With a callback, each event
    // reports to ScrptCallBack, which passes the result and the running
    // count on. Events that report after the script was freed reach nothing.
    void Run(const tMachine& machine, const QString& schedId, bool calendar, bool printAfterSave,
             bool exportAfterSave, bool appendExport, const QString& exportFileName, TScrptCallback callback);
    // Forgets the callback of Run: later results are still counted, but
    // reported to nobody.
    void DetachCallback() { m_callback = nullptr; }

private:
    friend void ReadScrpt(TObject*, TObjectReader&);
    friend void WriteScrpt(const TObject*, TObjectWriter&);
    std::unique_ptr<TArray> m_actions;
    int32_t m_cursor = 0;
    TClassRef m_modelClass = nullptr;
    QString m_modelClassName;
    bool m_actionsUnreadable = false;
    TScrptCallback m_callback;
    int32_t m_finished = 0;
    // Expires with the script: the queue's callbacks of its events hold it
    // weakly and report nothing once the script is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Stream procedures, layout version 1: ScrptID, the action array (nested),
// the name of the model class. The actions are read with the stream's
// ActnMachineKey context as their machine.
void WriteScrpt(const TObject* obj, TObjectWriter& w);
void ReadScrpt(TObject* obj, TObjectReader& r);

// The object file over "Scripts": key field ScrptId (string of size 32),
// index "ScrptId" (primary, unique). Its reads use the machine set with
// SetMachine as the actions' machine; it refuses to write a script that was
// not read in full (ReadIncomplete).
class tScrptFile : public TTextKeyFile<tScrpt, &tScrpt::ScrptID> {
    RUV_CLASS(tScrptFile, TObjectFile)
    explicit tScrptFile(TObjectDatabase* database);
    // The machine the actions of scripts read through this file belong to (not owned).
    void SetMachine(const tMachine* machine) { m_machine = machine; }
    const tMachine* Machine() const { return m_machine; }

protected:
    void BeforeInsert() override;
    void BeforeUpdate() override;
    void SetReadContext(TObjectStream& stream) override;

private:
    const tMachine* m_machine = nullptr;
};

// Opens the scripts file once, creating its table when missing.
tScrptFile& OpenScriptFile();
// Closes and frees the scripts file (the end of the program; tests between homes).
void CloseScriptFile();

// Adds to `list` (not cleared first) the id of every readable script of the
// model's class (every class with no model), each once. Broken scripts go
// to `broken` instead, when given; nothing is deleted.
void ListScripts(QStringList& list, const tEcr* model, QStringList* broken = nullptr);
// A copy of the script with that id, its actions reading the machine as
// theirs (nullptr: no machine); nothing when there is none.
std::unique_ptr<tScrpt> LoadScript(const QString& id, const tMachine* machine);
// The script list window for the model and machine (mode 1: maintenance);
// a copy of the chosen script, or nothing.
std::unique_ptr<tScrpt> SelectScript(const tMachine* machine, const tEcr* model, int mode);

// The script list's writes, each under the scripts file's busy flag (also
// released when the write fails). InsertScript adds the script as a new
// record (a taken id raises EOdbKeyViolation); RewriteScript writes it over
// the record of `oldId` (it may carry a new id), false when there is none;
// DeleteScript removes the record of that id, readable or not.
void InsertScript(const tScrpt& script);
bool RewriteScript(const QString& oldId, const tScrpt& script);
void DeleteScript(const QString& id);

// Registers tScrpt (and the actions). Safe to call twice.
void RegisterScrptClasses();
