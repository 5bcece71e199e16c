#pragma once
// Actions: one unit of work on one register. `tActnPrgSnd` sends one
// program, `tActnPrgRec` receives and saves one program, `tActnRpt` polls one
// report; each holds its own copy of that program or report object. Scripts
// are ordered lists of actions, and every poll event of the queue wraps one.
//
// An action may carry a private copy of the machine it is for; the machine
// is never streamed. Whoever reads actions hands the machine to the reader
// as the stream context ActnMachineKey:
//
//   TObjectStream s(bytes);
//   s.SetContext(ActnMachineKey, machine);   // or nullptr: no machine
//   std::unique_ptr<TObject> actn = s.ReadObject();
//
// The reader gives the action a copy of that machine and makes the copy's
// model the owner of the held program or report, so the driver and the
// report base reach the machine through the owner chain.

#include "MachineUnit.h"

#include <memory>
#include <vector>

// The stream context key of the machine whose actions are read ("ActnMachine").
extern const QString ActnMachineKey;

// Raised by the abstract operations of the base action.
class EAbstractError : public Exception {
public:
    EAbstractError() : Exception(QStringLiteral("Abstract Error")) {}
};

class tActn : public TObject {
    RUV_CLASS(tActn, TObject)
    tActn() = default;
    ~tActn() override;

    QString ModelName;             // ModelName of the model the action was made for
    TClassRef ModelClass = nullptr; // that model's class
    // Report options the queue keeps beside the event (not streamed).
    bool PrintAfterSave = false;
    bool ExportAfterSave = false;
    bool AppendExport = false;
    QString ExportFileName;
    // The queue's job of the event that holds the action (not streamed),
    // set when the event is loaded to be run; the driver hands it on.
    QString JobKey;

    // The action's private copy of its machine; nullptr when it has none.
    tMachine* Machine() const { return m_machine.get(); }

    virtual QString SubTitle() const { return {}; }
    virtual QString Title() const { return QStringLiteral("UNDEFINED"); }
    // The action's constructor: keeps a copy of the machine (or none), the
    // model's class and ModelName.
    virtual void Create(const tMachine* machine, const tEcr& model);
    // Lets the user choose the held object from the model and edit its
    // options; False (holding nothing) when nothing was chosen.
    virtual bool Select(tEcr& model);
    // The held object has an owner (a model).
    virtual bool IsBound() const { return false; }
    // Title + " - " + SubTitle, or Title alone when SubTitle is empty.
    QString DispTitle() const;
    // The option dialog of the held object; False when nothing is held.
    virtual bool EditOptions();

    // With no action: the "Select Action" window over the three kinds; the
    // chosen kind's Select runs on the model and a copy read back with the
    // machine as context lands in `action`. With an action: its Select.
    // Whatever is not completed leaves `action` empty. True when `action`
    // holds an action.
    static bool SelectAction(const tMachine* machine, std::unique_ptr<tActn>& action, tEcr& model);
    // The three action kinds, in the picker's order.
    static std::vector<TClassRef> ActionClasses();
    // A new action of that class, its constructor run.
    static std::unique_ptr<tActn> New(TClassRef cls, const tMachine* machine, const tEcr& model);

    // Copies the three option flags and the export file name.
    void CopyOptionsFrom(const tActn& other);

protected:
    friend void ReadActn(TObject*, TObjectReader&);
    friend void WriteActn(const TObject*, TObjectWriter&);
    std::unique_ptr<tMachine> m_machine;
};

// Shared by the two program actions: the held program.
class TProgramAction : public tActn {
public:
    std::unique_ptr<tEcrPrg> Program;

    QString SubTitle() const override;
    bool Select(tEcr& model) override;
    bool IsBound() const override;
    bool EditOptions() override;
    // The action holds a copy of the program, owned by its machine's model.
    // The action must have a machine.
    void SetProgram(const tEcrPrg& prg);

protected:
    // The picker kind of Select (0 programs to send, 1 programs to receive)
    // and the message of a held program that cannot be written.
    virtual int PickKind() const = 0;
    virtual QString WriteFailure() const = 0;
    friend void ReadActnPrg(TObject*, TObjectReader&);
    friend void WriteActnPrg(const TObject*, TObjectWriter&);
};

class tActnPrgSnd : public TProgramAction {
    RUV_CLASS(tActnPrgSnd, tActn)
    QString Title() const override { return QStringLiteral("PROGRAM SEND"); }

protected:
    int PickKind() const override { return 0; }
    QString WriteFailure() const override { return QStringLiteral("Could not write prog (send action)"); }
};

class tActnPrgRec : public TProgramAction {
    RUV_CLASS(tActnPrgRec, tActn)
    QString Title() const override { return QStringLiteral("PROGRAM RECEIVE"); }

protected:
    int PickKind() const override { return 1; }
    QString WriteFailure() const override { return QStringLiteral("Could not write prog (save)"); }
};

class tActnRpt : public tActn {
    RUV_CLASS(tActnRpt, tActn)
    std::unique_ptr<tEcrRpt> Report;

    QString Title() const override { return QStringLiteral("REPORT POLL"); }
    QString SubTitle() const override;
    bool Select(tEcr& model) override;
    bool IsBound() const override;
    bool EditOptions() override;
    // The action holds a copy of the report, owned by its machine's model.
    void SetReport(const tEcrRpt& rpt);
};

// Stream procedures, layout version 1. tActn: the model name and the name of
// the model class. Program actions add the held program, the report action
// the held report (nested objects). A held object that cannot be written
// fails the whole write, so nothing truncated is ever stored.
void WriteActn(const TObject* obj, TObjectWriter& w);
void ReadActn(TObject* obj, TObjectReader& r);
void WriteActnPrg(const TObject* obj, TObjectWriter& w);
void ReadActnPrg(TObject* obj, TObjectReader& r);
void WriteActnRpt(const TObject* obj, TObjectWriter& w);
void ReadActnRpt(TObject* obj, TObjectReader& r);

// A copy of the action read back with the machine as its context.
std::unique_ptr<tActn> CloneActn(const tActn* action, const tMachine* machine);

// Calls every pair of actions equal ("CompareActns").
uint8_t CompareActns(const TObject* a, const TObject* b);

// Registers the action classes and "CompareActns" (and the machines). Safe to call twice.
void RegisterActnClasses();
