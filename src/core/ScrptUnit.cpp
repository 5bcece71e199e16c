/*
 * Scripts are stored as objects in one shared scripts file and run by queuing their actions as
 * history events on a machine's comm port. The file and a busy flag sit in a function-local static
 * store. Each store function holds the busy flag while it opens the file and works through it.
 * Functions that read actions set the file's machine so that ReadScrpt's nested actions get that
 * machine through the stream context, and they clear it afterwards. WriteScrpt and ReadScrpt must
 * keep the same field order: id, nested action array, model class name.
 */
#include "ScrptUnit.h"

#include "Database.h"
#include "GlobalValues.h"
#include "HistoryUnit.h"
#include "ObjPerst.h"
#include "PollingWindows.h"
#include "UiServices.h"

namespace {

// Used both as the key field name and as the index name of the scripts file.
const QString kScrptId = QStringLiteral("ScrptId");

// The one scripts file, opened lazily through OpenStoreFile, plus the busy flag that every store
// function below scopes around its work.
struct ScriptStore {
    std::unique_ptr<tScrptFile> file;
    TBusyFlag busy{"The scripts file"};
};

ScriptStore& scriptStore()
{
    // A function-local static, built on first use, so no store function depends on the order in
    // which statics are initialised.
    static ScriptStore s;
    return s;
}

// Raises EWriteError for a script that ReadScrpt could not fully read, so the insert and update
// hooks never overwrite its stored bytes with a partial copy. Objects that As does not yield as a
// tScrpt pass through.
void refuseBroken(const TObject* o)
{
    const auto* s = As<tScrpt>(o);
    if (s && s->ReadIncomplete())
        throw EWriteError(QStringLiteral("Script %1 could not be read in full and is not written over its stored record")
                              .arg(s->ScrptID));
}

} // namespace

// ---- tScrpt ---------------------------------------------------------------

tScrpt::~tScrpt() = default;

std::unique_ptr<tScrpt> tScrpt::Create(TComponent* owner, const tEcr* model)
{
    auto s = std::make_unique<tScrpt>();
    s->SetOwner(owner);
    if (model) {
        s->m_modelClass = model->ClassType();
    } else {
        // The selected register object is used only for its class and is freed when this block
        // ends.
        std::unique_ptr<tEcr> chosen = tEcr::CreateBySelection(nullptr);
        if (!chosen)
            throw EUserAbort();
        s->m_modelClass = chosen->ClassType();
    }
    s->m_modelClassName = s->m_modelClass->ClassName();
    s->m_actions = std::make_unique<TArray>(tActn::StaticClass(), CompareActns, 1, 1);
    return s;
}

// The array is created here when missing, because a script whose action array could not be read
// has none.
void tScrpt::AddAction(std::unique_ptr<tActn> action)
{
    if (!m_actions)
        m_actions = std::make_unique<TArray>(tActn::StaticClass(), CompareActns, 1, 1);
    m_actions->Add(action.get());
    // Ownership passes to the array only after Add returns, so if Add throws, the action is still
    // freed by the unique_ptr.
    action.release();
}

void tScrpt::ClearActions()
{
    if (m_actions)
        m_actions->Clear();
}

bool tScrpt::Broken() const
{
    // Also true for the bare tEcr base class, which ReadIncomplete does not count, so such a
    // script is listed as broken but can still be written.
    return m_actionsUnreadable || !m_modelClass || m_modelClass == tEcr::StaticClass();
}

bool tScrpt::Maint(const tMachine* machine)
{
    return PollingWindows().EditScript(*this, machine);
}

bool tScrpt::GetNextActn(tActn*& action)
{
    // The cursor is 1-based and advances before the lookup. With 3 actions, calls yield 1, 2 and
    // 3. The fourth call sees cursor 4, resets it to 0 and returns false, and the next call starts
    // again at 1.
    ++m_cursor;
    bool found = false;
    if (ActionCount() >= m_cursor) {
        action = Action(m_cursor);
        found = true;
    } else {
        m_cursor = 0;
    }
    if (action) {
        action->PrintAfterSave = PrintAfterSave;
        action->ExportAfterSave = ExportAfterSave;
        action->AppendExport = AppendExport;
        action->ExportFileName = ExportFileName;
    }
    return found;
}

void tScrpt::ScrptCallBack(int result)
{
    // Run does not reset this count, so it keeps rising across repeated runs of the same script.
    ++m_finished;
    if (m_callback)
        m_callback(result, m_finished);
}

void tScrpt::Run(const tMachine& machine, const QString& schedId, bool calendar, bool printAfterSave,
                 bool exportAfterSave, bool appendExport, const QString& exportFileName, TScrptCallback callback)
{
    m_callback = std::move(callback);
    THistoryCallback report;
    if (m_callback)
        report = [this, alive = std::weak_ptr<int>(m_alive)](int result) {
            if (!alive.expired())
                ScrptCallBack(result);
        };
    tHistory& queue = CreateHistory();
    {
        // The progress window is scoped to this block, so it closes before StartNext begins
        // polling.
        std::unique_ptr<IProgress> progress = Ui().OpenProgress(QStringLiteral("Getting Script List"));
        const int count = ActionCount();
        for (int i = 1; i <= count; ++i) {
            tActn* a = Action(i);
            a->PrintAfterSave = printAfterSave;
            a->ExportAfterSave = exportAfterSave;
            a->AppendExport = appendExport;
            a->ExportFileName = exportFileName;
            std::unique_ptr<tHistoryEvent> e = tHistoryEvent::Create(calendar, schedId, ScrptID, machine.MachineId,
                                                                     machine.CommPort, a, report);
            queue.AddPending(*e);
            // For 3 actions this gives 33, 66 and 100. With no actions the loop never runs, so
            // there is no division by zero.
            progress->SetPercent(i * 100 / count);
        }
    }
    queue.StartNext(machine.CommPort);
}

// ---- streaming ------------------------------------------------------------

void WriteScrpt(const TObject* obj, TObjectWriter& w)
{
    // The field order here must match ReadScrpt exactly.
    auto* s = static_cast<const tScrpt*>(obj);
    w.WriteString(s->ScrptID);
    WriteNestedObject(w, s->m_actions.get());
    w.WriteString(s->m_modelClassName);
}

void ReadScrpt(TObject* obj, TObjectReader& r)
{
    auto* s = static_cast<tScrpt*>(obj);
    s->ScrptID = r.ReadString();
    try {
        // Every element must be a non-null tActn. Any other element raises an error, which sends
        // the read into the catch below.
        s->m_actions = ReadNestedAs<TArray>(r);
        if (s->m_actions)
            for (TObject* a : *s->m_actions)
                if (!a || !a->Is<tActn>())
                    throw EReadError(QStringLiteral("Invalid property value"));
    } catch (const std::exception&) {
        // The actions cannot be read, and nothing after them can be found.
        s->m_actions.reset();
        // The model class is still null, so the script counts as ReadIncomplete and Broken, and
        // the insert and update hooks refuse to write it.
        s->m_actionsUnreadable = true;
        // The length of the nested array is unknown after a failed read, so the class name cannot
        // be located. The reader is moved to the end so that no later read starts mid-record.
        r.SetPosition(r.Size());
        return;
    }
    s->m_modelClassName = r.ReadString();
    try {
        TClassRef cls = FindStreamableClass(s->m_modelClassName);
        // A name that resolves to a class outside the tEcr hierarchy is treated like an unknown
        // name. The stored name is kept either way.
        s->m_modelClass = cls->InheritsFrom(tEcr::StaticClass()) ? cls : nullptr;
    } catch (const Exception&) {
        s->m_modelClass = nullptr;
    }
}

// ---- the scripts file -----------------------------------------------------

tScrptFile::tScrptFile(TObjectDatabase* database)
    : TTextKeyFile(database, QStringLiteral("Scripts"), kScrptId, 32)
{
}

void tScrptFile::BeforeInsert()
{
    // Each write of a record passes through these two hooks, which refuse scripts that were not
    // read in full.
    refuseBroken(GetObject());
}

void tScrptFile::BeforeUpdate()
{
    refuseBroken(GetObject());
}

void tScrptFile::SetReadContext(TObjectStream& stream)
{
    // Every script read through this file hands the current machine, or nullptr, to its actions
    // through the ActnMachineKey context.
    stream.SetContext(ActnMachineKey, const_cast<tMachine*>(m_machine));
}

// ---- the script store -----------------------------------------------------

tScrptFile& OpenScriptFile()
{
    return OpenStoreFile(scriptStore().file);
}

void CloseScriptFile()
{
    CloseStoreFile(scriptStore().file);
}

void ListScripts(QStringList& list, const tEcr* model, QStringList* broken)
{
    ScriptStore& s = scriptStore();
    TBusyFlag::Scope busy(s.busy);
    std::unique_ptr<IWaitMessage> wait = Ui().OpenWaitMessage(QStringLiteral("Loading Scripts..."));
    tScrptFile& f = OpenScriptFile();
    // No machine is set, so listing reads actions without a machine context.
    f.SetMachine(nullptr);
    f.SetIndexName(kScrptId);
    QString readError;
    for (bool more = f.FirstReadable(readError); more; more = f.NextReadable(readError)) {
        const auto* script = As<tScrpt>(f.CurrentObject());
        // When the record does not yield a tScrpt, its id is taken from the stored key field, so
        // broken records can still be named.
        const QString id = script ? script->ScrptID : f.StoredKey(kScrptId);
        if (!script || script->Broken()) {
            if (broken && !broken->contains(id))
                *broken << id;
            continue;
        }
        if ((!model || script->GetModelClass() == model->ClassType()) && !list.contains(id))
            list << id;
    }
    // Releases the file's current object once listing is done.
    f.SetObject(nullptr);
}

std::unique_ptr<tScrpt> LoadScript(const QString& id, const tMachine* machine)
{
    ScriptStore& s = scriptStore();
    TBusyFlag::Scope busy(s.busy);
    tScrptFile& f = OpenScriptFile();
    f.SetMachine(machine);
    // The destructor clears the object and machine on every exit path, including when the key is
    // not found and when cloning throws.
    struct Forget {
        tScrptFile& f;
        ~Forget()
        {
            f.SetObject(nullptr);
            f.SetMachine(nullptr);
        }
    } forget{f};
    if (!f.FindKey(id))
        return nullptr;
    // The clone is made with the machine in context, so the copy's actions are bound to it and the
    // copy stays independent of the file's current object, which Forget clears.
    std::unique_ptr<TObject> copy = CloneObject(f.GetObject(), ActnMachineKey, const_cast<tMachine*>(machine));
    return std::unique_ptr<tScrpt>(static_cast<tScrpt*>(copy.release()));
}

std::unique_ptr<tScrpt> SelectScript(const tMachine* machine, const tEcr* model, int mode)
{
    tScrptFile* f = nullptr;
    {
        // The busy flag covers only opening the file. It is not held while the selection window
        // uses the file.
        TBusyFlag::Scope busy(scriptStore().busy);
        f = &OpenScriptFile();
    }
    f->SetMachine(machine);
    struct Forget {
        tScrptFile* f;
        // Runs after the window returns or throws, so the machine never stays set on the shared
        // file.
        ~Forget() { f->SetMachine(nullptr); }
    } forget{f};
    return PollingWindows().SelectScript(mode, model, machine, *f);
}

void InsertScript(const tScrpt& script)
{
    TBusyFlag::Scope busy(scriptStore().busy);
    tScrptFile& f = OpenScriptFile();
    f.SetMachine(nullptr);
    // The BeforeInsert hook rejects scripts that were not read in full.
    InsertStoredObject(f, script);
}

bool RewriteScript(const QString& oldId, const tScrpt& script)
{
    TBusyFlag::Scope busy(scriptStore().busy);
    tScrptFile& f = OpenScriptFile();
    f.SetMachine(nullptr);
    return f.RewriteStored(oldId, script);
}

void DeleteScript(const QString& id)
{
    TBusyFlag::Scope busy(scriptStore().busy);
    OpenScriptFile().DeleteStored(id);
}

void RegisterScrptClasses()
{
    static bool done = false;
    if (done)
        return;
    // The guard is set before registering, so a second call does nothing. Action classes are
    // registered first because ReadScrpt reads nested actions.
    done = true;
    RegisterActnClasses();
    RegisterStreamable<tScrpt>({ReadScrpt}, {WriteScrpt});
}
