/*
 * Implements the actions a polling event can carry (sending a program, receiving a program, a
 * report), how the user picks one, and how they are streamed. An action keeps its own copy of the
 * machine and the class and name of the model. Program and report actions also hold an object
 * whose owner becomes the machine's model when there is one. Actions are copied by writing and
 * reading them through an object stream whose context carries the machine to attach. On the read
 * side that context gives the action its machine and, through readHeld, the model that the nested
 * object is read against.
 */
#include "ActnUnit.h"

#include "ObjPerst.h"
#include "PollingWindows.h"

const QString ActnMachineKey = QStringLiteral("ActnMachine");

namespace {

// Reads a held object nested in an action. With a machine, the machine's
// model is the model being read, so the object is built with it as owner.
template <class T> std::unique_ptr<T> readHeld(TObjectReader& r, const tActn& action)
{
    TObjectStream& s = r.ObjectStream();
    tEcr* model = action.Machine() ? action.Machine()->GetEcr() : nullptr;
    // The scope restores the stream's previous model context on every exit, including a throwing
    // read, so this action's model does not stay set for objects read after it; without a machine
    // the context is left untouched.
    struct ContextScope {
        TObjectStream& s;
        TObject* previous;
        bool set;
        ~ContextScope()
        {
            if (set)
                s.SetContext(StreamedEcrKey, previous);
        }
    } scope{s, s.Context(StreamedEcrKey), model != nullptr};
    if (model)
        s.SetContext(StreamedEcrKey, model);
    std::unique_ptr<T> held = ReadNestedAs<T>(r);
    if (held && model)
        held->SetOwner(model);
    return held;
}

// A copy of a program or report whose owner is the model.
template <class T> std::unique_ptr<T> copyInto(const T& obj, tEcr* model)
{
    // The copy is read with the model as its streamed model and then owned by it; the argument
    // itself is left unbound.
    std::unique_ptr<TObject> o = CloneObject(&obj, StreamedEcrKey, model);
    auto* t = static_cast<T*>(o.release());
    t->SetOwner(model);
    return std::unique_ptr<T>(t);
}

tEcr* machineModel(const tActn& a)
{
    // SetProgram and SetReport need a machine to bind to, so they throw without one.
    if (!a.Machine())
        throw Exception(QStringLiteral("The action has no machine"));
    return a.Machine()->GetEcr();
}

} // namespace

// ---- tActn ----------------------------------------------------------------

tActn::~tActn() = default;

void tActn::Create(const tMachine* machine, const tEcr& model)
{
    // The machine is cloned, so the action never points at the caller's object; a null machine
    // leaves the action without one.
    m_machine = machine ? CloneAs(machine) : nullptr;
    ModelClass = model.ClassType();
    ModelName = model.ModelName();
}

bool tActn::Select(tEcr&)
{
    // The base class has no selection or option editing: both throw EAbstractError, and only the
    // program and report actions provide them.
    throw EAbstractError();
}

QString tActn::DispTitle() const
{
    const QString sub = SubTitle();
    // A title T with subtitle S gives "T - S"; an empty subtitle gives the title alone.
    return sub.isEmpty() ? Title() : Title() + QStringLiteral(" - ") + sub;
}

bool tActn::EditOptions()
{
    throw EAbstractError();
}

void tActn::CopyOptionsFrom(const tActn& other)
{
    PrintAfterSave = other.PrintAfterSave;
    ExportAfterSave = other.ExportAfterSave;
    AppendExport = other.AppendExport;
    ExportFileName = other.ExportFileName;
}

std::vector<TClassRef> tActn::ActionClasses()
{
    // This order is the order of the choices in the picker.
    return {tActnPrgSnd::StaticClass(), tActnPrgRec::StaticClass(), tActnRpt::StaticClass()};
}

std::unique_ptr<tActn> tActn::New(TClassRef cls, const tMachine* machine, const tEcr& model)
{
    std::unique_ptr<TObject> o = CreateStreamable(cls->ClassName());
    // A class name that creates something other than a tActn throws EInvalidEcrClass.
    if (!o->Is<tActn>())
        throw EInvalidEcrClass(cls->ClassName(), tActn::StaticClass());
    std::unique_ptr<tActn> a(static_cast<tActn*>(o.release()));
    a->Create(machine, model);
    return a;
}

bool tActn::SelectAction(const tMachine* machine, std::unique_ptr<tActn>& action, tEcr& model)
{
    // With an action already given, only its Select runs again against the model; a refused
    // selection drops the action.
    if (action) {
        if (!action->Select(model))
            action.reset();
        return action != nullptr;
    }
    std::vector<std::unique_ptr<tActn>> listed;
    QStringList titles;
    for (TClassRef cls : ActionClasses()) {
        // Throwaway instances without a machine supply the titles and run Select. The picked one
        // is then cloned with the machine, so its held program or report is read against the
        // machine's model.
        listed.push_back(New(cls, nullptr, model));
        titles << listed.back()->Title();
    }
    const int pick = PollingWindows().ChooseAction(titles);
    // A cancelled picker, an out-of-range index or a refused selection leaves the action null and
    // returns false.
    if (pick >= 0 && pick < int(listed.size()) && listed[size_t(pick)]->Select(model))
        action = CloneActn(listed[size_t(pick)].get(), machine);
    return action != nullptr;
}

// ---- program actions ------------------------------------------------------

QString TProgramAction::SubTitle() const
{
    return Program ? Program->PrgName() : QString();
}

bool TProgramAction::Select(tEcr& model)
{
    // Program is replaced by the model's pick even when the pick is null; then the options
    // window's answer is the result.
    Program = model.SelectAPrg(PickKind());
    if (!Program)
        return false;
    return PollingWindows().MntPrgOpts(*Program);
}

bool TProgramAction::IsBound() const
{
    return Program && Program->Owner();
}

bool TProgramAction::EditOptions()
{
    return Program ? PollingWindows().MntPrgOpts(*Program) : false;
}

void TProgramAction::SetProgram(const tEcrPrg& prg)
{
    Program = copyInto(prg, machineModel(*this));
}

// ---- report action --------------------------------------------------------

QString tActnRpt::SubTitle() const
{
    return Report ? Report->RptName() : QString();
}

bool tActnRpt::Select(tEcr& model)
{
    Report = model.SelectARpt();
    if (!Report)
        return false;
    return PollingWindows().MntRptOpts(*Report);
}

bool tActnRpt::IsBound() const
{
    return Report && Report->Owner();
}

bool tActnRpt::EditOptions()
{
    return Report ? PollingWindows().MntRptOpts(*Report) : false;
}

void tActnRpt::SetReport(const tEcrRpt& rpt)
{
    Report = copyInto(rpt, machineModel(*this));
}

// ---- streaming ------------------------------------------------------------

void WriteActn(const TObject* obj, TObjectWriter& w)
{
    auto* a = static_cast<const tActn*>(obj);
    w.WriteString(a->ModelName);
    w.WriteString(a->ModelClass ? a->ModelClass->ClassName() : QString());
}

void ReadActn(TObject* obj, TObjectReader& r)
{
    auto* a = static_cast<tActn*>(obj);
    a->ModelName = r.ReadString();
    const QString className = r.ReadString();
    TClassRef cls = FindStreamableClass(className);
    // The stored class must inherit tEcr, or EInvalidEcrClass is thrown and nothing is assigned to
    // ModelClass.
    if (!cls->InheritsFrom(tEcr::StaticClass()))
        throw EInvalidEcrClass(className, tEcr::StaticClass());
    a->ModelClass = cls;
    // The machine comes from the stream's context, not from the stream data; reading without
    // ActnMachineKey gives an action without a machine.
    auto* machine = As<tMachine>(r.ObjectStream().Context(ActnMachineKey));
    a->m_machine = machine ? CloneAs(machine) : nullptr;
}

void WriteActnPrg(const TObject* obj, TObjectWriter& w)
{
    // The cast goes through tActn so the pointer is first adjusted from TObject to tActn and only
    // then down to TProgramAction.
    auto* a = static_cast<const TProgramAction*>(static_cast<const tActn*>(obj));
    WriteActn(obj, w);
    try {
        WriteNestedObject(w, a->Program.get());
    } catch (const std::exception& e) {
        throw EWriteError(a->WriteFailure() + QLatin1Char('\n') + QString::fromUtf8(e.what()));
    }
}

void ReadActnPrg(TObject* obj, TObjectReader& r)
{
    auto* a = static_cast<TProgramAction*>(static_cast<tActn*>(obj));
    ReadActn(obj, r);
    // This runs after ReadActn because readHeld needs the machine that ReadActn has just set.
    a->Program = readHeld<tEcrPrg>(r, *a);
}

void WriteActnRpt(const TObject* obj, TObjectWriter& w)
{
    WriteActn(obj, w);
    WriteNestedObject(w, static_cast<const tActnRpt*>(obj)->Report.get());
}

void ReadActnRpt(TObject* obj, TObjectReader& r)
{
    auto* a = static_cast<tActnRpt*>(obj);
    ReadActn(obj, r);
    a->Report = readHeld<tEcrRpt>(r, *a);
}

std::unique_ptr<tActn> CloneActn(const tActn* action, const tMachine* machine)
{
    if (!action)
        return nullptr;
    TObjectStream s;
    // The context stores a non-const object; ReadActn only clones the machine. A null machine
    // gives a clone without one.
    s.SetContext(ActnMachineKey, const_cast<tMachine*>(machine));
    s.WriteObject(action);
    s.Rewind();
    std::unique_ptr<TObject> o = s.ReadObject();
    return std::unique_ptr<tActn>(static_cast<tActn*>(o.release()));
}

uint8_t CompareActns(const TObject*, const TObject*)
{
    // Every two actions compare equal.
    return cmpEqual;
}

void RegisterActnClasses()
{
    static bool done = false;
    // The static flag makes the registration run once; later calls return at once.
    if (done)
        return;
    done = true;
    RegisterMachineClasses();
    RegisterCompareFunc(QStringLiteral("CompareActns"), CompareActns);
    RegisterStreamable<tActn>({ReadActn}, {WriteActn});
    // Both program actions share one pair of read and write functions.
    RegisterStreamable<tActnPrgSnd>({ReadActnPrg}, {WriteActnPrg});
    RegisterStreamable<tActnPrgRec>({ReadActnPrg}, {WriteActnPrg});
    RegisterStreamable<tActnRpt>({ReadActnRpt}, {WriteActnRpt});
}
