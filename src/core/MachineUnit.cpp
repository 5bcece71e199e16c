/*
 * Keeps machines in the "Machine" object table and hands callers copies of them. One process-wide
 * MachineStore holds the opened file, a one-entry cache of the machine last read or written, and a
 * busy flag held around file use. GetMachine serves reads from the cache or from the table.
 * Update, UpdateMachineFromFile and the insert, rewrite and delete functions write through the
 * same file and then refresh or drop the cache. The stream procedures keep the raw bytes of a
 * model that cannot be read, and both tMachine::Update and the file's insert and update hooks
 * refuse to write such a machine.
 */
#include "MachineUnit.h"

#include "Database.h"
#include "EcrClasses.h"
#include "GlobalValues.h"
#include "ObjPerst.h"
#include "PollingWindows.h"
#include "UiServices.h"

namespace {

const QString kMachineId = QStringLiteral("MachineId");

// The machine store: the file (opened once), the cache and its busy flag.
struct MachineStore {
    std::unique_ptr<tMachineFile> file;
    std::unique_ptr<tMachine> cache;
    TBusyFlag busy{"The machine file"};
};

MachineStore& machineStore()
{
    // The store is a function-local static, built on first use and shared by every function below.
    static MachineStore s;
    return s;
}

std::unique_ptr<tMachine> copyOf(const tMachine* m)
{
    return CloneAs(m);
}

// Raises only for a machine marked unreadable; an object that does not come back as a tMachine
// passes unchecked.
void refuseUnreadableModel(const TObject* o)
{
    const auto* m = As<tMachine>(o);
    if (m && m->ModelUnreadable())
        throw EMachineModelUnreadable(
            QStringLiteral("The register model of machine %1 could not be read (%2). Choose its model again "
                           "before the machine is saved.")
                .arg(m->MachineId, m->ModelReadError()));
}

} // namespace

// ---- tMachine -------------------------------------------------------------

tMachine::~tMachine()
{
    try {
        m_ecr.reset();
    } catch (...) {
        // A model that fails while it is freed leaves nothing to report.
    }
}

void tMachine::SetEcr(std::unique_ptr<tEcr> ecr)
{
    m_ecr = std::move(ecr);
    // The machine becomes the model's owner component, which is how programs and reports reach the
    // machine's values through their owner chain.
    if (m_ecr)
        m_ecr->CreateOwned(this);
    // A newly set model replaces the unreadable one, so the kept bytes and error are dropped and
    // the machine may be written again.
    m_modelUnreadable = false;
    m_storedModel.clear();
    m_modelError.clear();
}

bool tMachine::Update()
{
    // The check comes before the busy flag and the file are touched, so an unreadable machine
    // raises without any lookup.
    refuseUnreadableModel(this);
    MachineStore& s = machineStore();
    TBusyFlag::Scope busy(s.busy);
    tMachineFile& f = OpenMachineFile();
    // FindKey makes the record the file's current one; SetObject and Update then write over that
    // record.
    if (!f.FindKey(MachineId))
        return false;
    f.SetObject(this);
    f.Update();
    // The cache gets its own copy, so later changes to this machine do not reach the cached entry.
    s.cache = copyOf(this);
    return true;
}

bool tMachine::DoMaint(int mode, const QStringList& idsInUse)
{
    return PollingWindows().EditMachine(*this, mode, idsInUse);
}

// ---- streaming ------------------------------------------------------------

void WriteMachine(const TObject* obj, TObjectWriter& w)
{
    // The order of these writes is the stream layout; ReadMachine reads the values back in the
    // same order, so the two must change together.
    auto* m = static_cast<const tMachine*>(obj);
    w.WriteString(m->MachineId);
    w.WriteString(m->CommPort);
    w.WriteInteger(m->BaudRate);
    w.WriteString(m->ROMVersion);
    w.WriteInteger(m->StoreNumber);
    w.WriteInteger(m->MachineNumber);
    w.WriteString(m->DialStr);
    w.WriteString(m->ProgramID);
    w.WriteString(m->Contact1);
    w.WriteString(m->Contact2);
    w.WriteInteger(m->SwitchNumber);
    w.WriteString(m->Address);
    w.WriteString(m->State);
    w.WriteString(m->City);
    w.WriteInteger(m->Currency);
    w.WriteInteger(m->Zip);
    w.WriteString(m->Phone);
    w.WriteString(m->Fax);
    w.WriteString(m->SwitchType);
    if (m->m_modelUnreadable)
        w.Write(m->m_storedModel.constData(), m->m_storedModel.size()); // a copy keeps the stored bytes
    else
        WriteNestedObject(w, m->m_ecr.get());
}

void ReadMachine(TObject* obj, TObjectReader& r)
{
    auto* m = static_cast<tMachine*>(obj);
    m->MachineId = r.ReadString();
    m->CommPort = r.ReadString();
    m->BaudRate = r.ReadInteger();
    m->ROMVersion = r.ReadString();
    m->StoreNumber = r.ReadInteger();
    m->MachineNumber = r.ReadInteger();
    m->DialStr = r.ReadString();
    m->ProgramID = r.ReadString();
    m->Contact1 = r.ReadString();
    m->Contact2 = r.ReadString();
    m->SwitchNumber = r.ReadInteger();
    m->Address = r.ReadString();
    m->State = r.ReadString();
    m->City = r.ReadString();
    const int32_t currency = r.ReadInteger();
    // The range is checked before the narrowing cast, so a currency of 300 fails the read instead
    // of wrapping to 44.
    RangeCheck(currency, 0, 255);
    m->Currency = uint8_t(currency);
    m->Zip = r.ReadInteger();
    m->Phone = r.ReadString();
    m->Fax = r.ReadString();
    m->SwitchType = r.ReadString();

    // The model is the machine's last value: when it cannot be read, the rest
    // of the stream is its bytes, kept so that nothing overwrites them.
    const qint64 modelStart = r.Position();
    std::unique_ptr<tEcr> model;
    try {
        model = ReadNestedAs<tEcr>(r);
    } catch (const std::exception& e) {
        // Rewinding to modelStart keeps every byte from the model's start to the end of the
        // stream, including any the failed read had already consumed.
        r.SetPosition(modelStart);
        m->m_storedModel = r.ReadBytes(r.Size() - modelStart);
        m->m_modelUnreadable = true;
        m->m_modelError = QString::fromUtf8(e.what());
        // A plain base model is created so the machine still has a model after the failure.
        model = std::make_unique<tEcr>();
        model->Create(nullptr);
    }
    // A stored model class without programs is rebuilt by its class (and
    // upgrade suffix) with its normal constructor.
    if (model && !model->Prgs() && !m->m_modelUnreadable) {
        try {
            model = CreateEcr(model->ClassName() + model->UpgradeSuffix(), nullptr);
        } catch (const Exception&) {
            // The model stays as it was read.
        }
    }
    m->m_ecr = std::move(model);
    // Whichever model was chosen, read or rebuilt, is made the machine's owned component here.
    if (m->m_ecr)
        m->m_ecr->CreateOwned(m);
}

// ---- the machine file -----------------------------------------------------

tMachineFile::tMachineFile(TObjectDatabase* database)
    : TTextKeyFile(database, QStringLiteral("Machine"), kMachineId, 32)
{
}

// Both hooks check the object the file is about to store, so writes that bypass tMachine::Update
// are refused as well.
void tMachineFile::BeforeInsert()
{
    refuseUnreadableModel(GetObject());
}

void tMachineFile::BeforeUpdate()
{
    refuseUnreadableModel(GetObject());
}

// ---- the machine store ----------------------------------------------------

tMachineFile& OpenMachineFile()
{
    return OpenStoreFile(machineStore().file);
}

void InitMachineFile()
{
    // The busy flag covers the open, which may create the table.
    TBusyFlag::Scope busy(machineStore().busy);
    OpenMachineFile();
}

void CloseMachineFile()
{
    // Both the cache and the file are reset, so the first GetMachine after a reopen reads from the
    // table.
    machineStore().cache.reset();
    CloseStoreFile(machineStore().file);
}

void LoadMachineList(QStringList& list, QStringList* unreadable)
{
    MachineStore& s = machineStore();
    TBusyFlag::Scope busy(s.busy);
    list.clear();
    // Unreadable entries are gathered and reported only after the scan, outside the try.
    QStringList skipped;
    try {
        tMachineFile& f = OpenMachineFile();
        f.SetIndexName(kMachineId);
        QString readError;
        // The Readable variants keep the scan going past records whose object fails to load,
        // setting readError for each.
        for (bool more = f.FirstReadable(readError); more; more = f.NextReadable(readError)) {
            const auto* m = As<tMachine>(f.CurrentObject());
            // A record with no readable object is listed by its stored key and reason, then
            // skipped.
            if (!m) {
                skipped << f.StoredKey(kMachineId) + QStringLiteral(" (") + readError + QLatin1Char(')');
                continue;
            }
            // Ids are compared without regard to case, so ids differing only in case appear once,
            // the first in index order.
            bool known = false;
            for (const QString& id : list)
                known = known || id.compare(m->MachineId, Qt::CaseInsensitive) == 0;
            if (!known)
                list << m->MachineId;
        }
        // The file is left without a current object after the scan, as GetMachine leaves it after
        // its lookups.
        f.SetObject(nullptr);
    } catch (const EDatabaseError& e) {
        // Any database failure during the scan becomes one EMachineListCorrupt carrying the
        // database message.
        throw EMachineListCorrupt(QStringLiteral("This Machine List is corrupt.  ") + e.Message());
    }
    if (unreadable)
        *unreadable = skipped;
    else if (!skipped.isEmpty())
        Ui().ShowMessage(QStringLiteral("These machines could not be read and are left out of the list:\n") +
                         skipped.join(QLatin1Char('\n')));
}

std::unique_ptr<tMachine> GetMachine(const QString& id)
{
    MachineStore& s = machineStore();
    TBusyFlag::Scope busy(s.busy);
    // A cache hit needs an exact, case-sensitive id match; the caller still gets a fresh copy and
    // never the cached object.
    if (s.cache && s.cache->MachineId == id)
        return copyOf(s.cache.get());
    // The cache is dropped before the lookup, so a missing id leaves it empty.
    s.cache.reset();
    tMachineFile& f = OpenMachineFile();
    if (!f.FindKey(id)) {
        f.SetObject(nullptr);
        return nullptr;
    }
    s.cache = copyOf(static_cast<tMachine*>(f.GetObject()));
    f.SetObject(nullptr);
    // The "Default" set ids are replaced in the cached copy itself, so later cache hits return
    // them already filled in.
    if (tEcr* ecr = s.cache->GetEcr())
        for (int i = 1; i <= ecr->PrgCount(); ++i)
            if (ecr->Prg(i)->GetPrgId() == QLatin1String("Default"))
                ecr->Prg(i)->SetPrgId(s.cache->ProgramID);
    return copyOf(s.cache.get());
}

std::unique_ptr<tMachine> SelectMachine(int mode)
{
    tMachineFile* f = nullptr;
    {
        // The busy flag is held only while the file is opened and is released before the window
        // runs.
        TBusyFlag::Scope busy(machineStore().busy);
        f = &OpenMachineFile();
    }
    return PollingWindows().SelectMachine(mode, *f);
}

tMachine* UpdateMachineFromFile(tMachineFile& file)
{
    MachineStore& s = machineStore();
    TBusyFlag::Scope busy(s.busy);
    file.Update();
    // The returned pointer is the cache entry itself; it stays valid only until the cache is next
    // replaced or reset.
    s.cache = copyOf(static_cast<tMachine*>(file.GetObject()));
    return s.cache.get();
}

void InsertMachine(const tMachine& machine)
{
    TBusyFlag::Scope busy(machineStore().busy);
    InsertStoredObject(OpenMachineFile(), machine);
}

bool RewriteMachine(const QString& oldId, const tMachine& machine)
{
    MachineStore& s = machineStore();
    TBusyFlag::Scope busy(s.busy);
    s.cache.reset(); // the next GetMachine reads the record as written
    return OpenMachineFile().RewriteStored(oldId, machine);
}

void DeleteMachine(const QString& id)
{
    MachineStore& s = machineStore();
    TBusyFlag::Scope busy(s.busy);
    // The cache is dropped only when it holds this id; a cached different machine stays.
    if (s.cache && s.cache->MachineId == id)
        s.cache.reset();
    OpenMachineFile().DeleteStored(id);
}

void RegisterMachineClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The model classes are registered before tMachine.
    RegisterEcrClasses();
    RegisterStreamable<tMachine>({ReadMachine}, {WriteMachine});
}
