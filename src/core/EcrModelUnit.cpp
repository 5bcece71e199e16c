/*
 * Builds register models from their class's data row, walks the chooser tree down to a leaf model,
 * looks up and filters the model's program and report lists, and streams those lists. Create fills
 * the lists with one object per program and report type named in Desc(). SelectModel builds every
 * candidate of the next level in full, lets the user pick one, and recurses through GetModel until
 * it reaches a class whose ChooserMode is negative. ReadEcr reads the stored lists and reconciles
 * them with a freshly created instance of the same class. A stored list survives only when it
 * still matches that class's current programs or reports.
 */
#include "EcrModelUnit.h"
#include "ObjCmp.h"
#include "ObjPerst.h"

namespace {

// The base level has a single next-level class, so the manufacturer chooser opened from the base
// shows one line.
const char* const kBaseSubModels[] = {"tEcrTec"};

// A model whose manufacturer is not chosen yet.
const TEcrModelDesc kBaseDesc{"Manufacturer Undefined", "Model Undefined", "ROM UNDEFINED", ChooseManufacturer,
                              EcrDriver::None,         kBaseSubModels,    {},              {}};

// Removes items from the last position down, then drops the array itself; a missing list is left
// alone.
void freeList(std::unique_ptr<TArray>& list)
{
    if (!list)
        return;
    while (list->Count() > 0)
        list->DeleteKeepOrder(list->Count());
    list.reset();
}

// Reads one of a stored model's lists. False when it cannot be read or holds
// anything but objects of the kind.
bool readList(TObjectReader& r, TClassRef kind, std::unique_ptr<TArray>& list)
{
    try {
        // A nested read that throws counts as unreadable and leaves no list. A null list (nothing
        // stored) counts as readable.
        list = ReadNestedAs<TArray>(r);
    } catch (const std::exception&) {
        list.reset();
        return false;
    }
    if (!list)
        return true;
    // The array's declared item class must itself be of the kind, and so must every item. Once one
    // check fails, the short-circuit skips the rest.
    bool ok = list->ItemClass && list->ItemClass->InheritsFrom(kind);
    for (TObject* o : *list)
        ok = ok && o && o->InheritsFrom(kind);
    if (!ok)
        list.reset();
    return ok;
}

bool sameClasses(const TArray* stored, const TArray* fresh)
{
    // A missing list on either side counts as a mismatch, so settleList then takes the fresh list.
    if (!stored || !fresh || stored->Count() != fresh->Count())
        return false;
    for (int32_t i = 1; i <= stored->Count(); ++i)
        if (stored->Get(i)->ClassName() != fresh->Get(i)->ClassName())
            return false;
    return true;
}

void carryOptions(const tEcrFnct& from, tEcrFnct& to)
{
    to.Opts = from.Opts;
    to.OptNums = from.OptNums;
}

void carryPrg(const TObject* from, TObject* to)
{
    auto* s = static_cast<const tEcrPrg*>(from);
    auto* d = static_cast<tEcrPrg*>(to);
    d->SetPrgId(s->PrgId);
    d->LastMod = s->LastMod;
    d->LastSvd = s->LastSvd;
    d->LastSnt = s->LastSnt;
    carryOptions(*s, *d);
}

void carryRpt(const TObject* from, TObject* to)
{
    auto* s = static_cast<const tEcrRpt*>(from);
    auto* d = static_cast<tEcrRpt*>(to);
    d->LastRead = s->LastRead;
    carryOptions(*s, *d);
}

// Every object of the fresh list takes over what the stored object of the
// same class (exact name) holds.
void carryOver(const TArray& stored, TArray& fresh, void (*carry)(const TObject*, TObject*))
{
    // Only the first stored object with an exactly equal class name passes its data to each fresh
    // object.
    for (TObject* f : fresh)
        for (TObject* s : stored)
            if (s->ClassName() == f->ClassName()) {
                carry(s, f);
                break;
            }
}

// Keeps a stored list that matches the fresh one, else takes the fresh one
// with what the stored objects carry over; the taken objects get the model as owner.
void settleList(std::unique_ptr<TArray>& target, std::unique_ptr<TArray>& stored, bool readable,
                std::unique_ptr<TArray>& fresh, void (*carry)(const TObject*, TObject*), tEcr* owner)
{
    // When the stored list is kept, the fresh list stays in the fresh model and goes away with it.
    if (readable && sameClasses(stored.get(), fresh.get())) {
        target = std::move(stored);
        return;
    }
    if (stored)
        carryOver(*stored, *fresh, carry);
    freeList(stored);
    target = std::move(fresh);
    // The fresh objects were created with the fresh model as owner, and ReadEcr destroys that
    // model on return, so they must be re-owned by the model being read.
    for (TObject* o : *target)
        static_cast<TComponent*>(o)->SetOwner(owner);
}

} // namespace

QString EcrDriverClassName(EcrDriver driver)
{
    switch (driver) {
    case EcrDriver::Tec:
        return QStringLiteral("TdmCommTec");
    case EcrDriver::TecMa1535:
        return QStringLiteral("TdmCommTecMa1535");
    case EcrDriver::TecSL9000:
        return QStringLiteral("TdmCommTecSL9000");
    case EcrDriver::None:
        break;
    }
    // EcrDriver::None, and any value outside the listed cases, gives an empty name.
    return {};
}

// ---- construction ---------------------------------------------------------

tEcr::~tEcr()
{
    freeList(m_prgs);
    freeList(m_rpts);
}

const TEcrModelDesc& tEcr::Desc() const
{
    return kBaseDesc;
}

void tEcr::Create(TComponent* owner)
{
    SetOwner(owner);
    // The item class and compare function given here are what ComparePrgs and CompareRpts rely on.
    if (!m_prgs)
        m_prgs = std::make_unique<TArray>(tEcrPrg::StaticClass(), ComparePrgs, 1, 1);
    if (!m_rpts)
        m_rpts = std::make_unique<TArray>(tEcrRpt::StaticClass(), CompareRpts, 1, 1);
    const TEcrModelDesc& d = Desc();
    for (const char* cls : d.Prgs) {
        std::unique_ptr<tEcrPrg> p = CreateEcrPrg(QString::fromLatin1(cls), this);
        // The object is released only after Add returns, so if Add throws, the unique_ptr still
        // frees it.
        m_prgs->Add(p.get());
        p.release();
    }
    for (const char* cls : d.Rpts) {
        std::unique_ptr<tEcrRpt> r = CreateEcrRpt(QString::fromLatin1(cls), this);
        m_rpts->Add(r.get());
        r.release();
    }
}

std::unique_ptr<tEcr> tEcr::CreateBySelection(TComponent* owner)
{
    // This base-level model lives only for the choice. Candidates are built without an owner, and
    // only the chosen one receives the caller's owner.
    tEcr level;
    level.Create(owner);
    std::unique_ptr<tEcr> chosen = level.SelectModel(ChooseManufacturer);
    if (chosen)
        chosen->SetOwner(owner);
    return chosen;
}

std::unique_ptr<tEcr> CreateEcr(const QString& className, TComponent* owner)
{
    std::unique_ptr<TObject> o = CreateStreamable(className);
    // A class of another kind raises EInvalidEcrClass, and the unique_ptr frees the object that
    // was created.
    if (!o->Is<tEcr>())
        throw EInvalidEcrClass(className, tEcr::StaticClass());
    std::unique_ptr<tEcr> ecr(static_cast<tEcr*>(o.release()));
    ecr->Create(owner);
    return ecr;
}

std::unique_ptr<tEcrFnct> CreateEcrFnct(const QString& className, TClassRef kind, TComponent* owner)
{
    std::unique_ptr<TObject> o = CreateStreamable(className);
    if (!o->InheritsFrom(kind))
        throw EInvalidEcrClass(className, kind);
    std::unique_ptr<tEcrFnct> f(static_cast<tEcrFnct*>(o.release()));
    f->Create(owner);
    return f;
}

// ---- what the class says about itself -------------------------------------

QString tEcr::MfgName() const
{
    return QString::fromLatin1(Desc().MfgName);
}

QString tEcr::ModelName() const
{
    return QString::fromLatin1(Desc().ModelName);
}

QString tEcr::RomName() const
{
    return QString::fromLatin1(Desc().RomName);
}

std::vector<TClassRef> tEcr::SubModels() const
{
    std::vector<TClassRef> classes;
    for (const char* cls : Desc().SubModels)
        classes.push_back(FindStreamableClass(QString::fromLatin1(cls)));
    return classes;
}

EcrDriver tEcr::ComModToUse() const
{
    return Desc().Driver;
}

// ---- chooser --------------------------------------------------------------

std::unique_ptr<tEcr> tEcr::GetModel(std::unique_ptr<tEcr> level)
{
    const int mode = level->Desc().ChooserMode;
    // A negative ChooserMode marks a leaf: the level itself is the result, with no further dialog.
    if (mode < 0)
        return level;
    return level->SelectModel(mode);
}

std::unique_ptr<tEcr> tEcr::SelectModel(int mode) const
{
    static const char* const words[] = {"Manufacturer", "Model", "ROM Version"};
    // Modes 0 to 2 index `words`; any other value would read outside it.
    if (mode < ChooseManufacturer || mode > ChooseRomVersion)
        throw Exception(QStringLiteral("Unknown Mode in SelectModel"));

    // Every candidate is built in full, so a leaf has its lists.
    std::vector<std::unique_ptr<tEcr>> candidates;
    QStringList lines;
    for (TClassRef cls : SubModels()) {
        std::unique_ptr<tEcr> m = CreateEcr(cls->ClassName(), nullptr);
        lines << (mode == ChooseManufacturer ? m->MfgName() : mode == ChooseModel ? m->ModelName() : m->RomName());
        candidates.push_back(std::move(m));
    }
    // order holds indices into lines in display order. Example: lines {"B","A"} give order {1,0}
    // and shown {"A","B"}; picking 0 selects candidates[1].
    const std::vector<int> order = ListBoxOrder(lines);
    QStringList shown;
    for (int i : order)
        shown << lines[i];

    const int pick = EcrChooser().Choose(QStringLiteral("Select ") + QLatin1String(words[mode]), shown);
    // A negative or out-of-range pick counts as cancelled, and every candidate is freed with the
    // vector.
    if (pick < 0 || pick >= shown.size())
        return nullptr;
    // The picked candidate moves out before the vector frees the others, and GetModel may open the
    // next level down.
    return GetModel(std::move(candidates[size_t(order[size_t(pick)])]));
}

// ---- lists ----------------------------------------------------------------

void tEcr::addPrgNames(QStringList& names, tEcrPrgCapSet need, tEcrPrgCapSet refuse) const
{
    for (int i = 1; i <= PrgCount(); ++i) {
        const tEcrPrg* p = Prg(i);
        const tEcrPrgCapSet caps = p->PrgCapSet();
        // Every `need` bit must be present and no `refuse` bit. Example: PrgsToSendAll skips a
        // program with EcrPrgSend and EcrPrgNotSendAll set.
        if ((caps & need) == need && (caps & refuse) == 0)
            names << p->PrgName();
    }
}

void tEcr::PrgsToSend(QStringList& names) const
{
    addPrgNames(names, EcrPrgSend, 0);
}

void tEcr::PrgsToSendAll(QStringList& names) const
{
    addPrgNames(names, EcrPrgSend, EcrPrgNotSendAll);
}

void tEcr::PrgsToSave(QStringList& names) const
{
    addPrgNames(names, EcrPrgReceive, 0);
}

void tEcr::PrgsToMaint(QStringList& names) const
{
    names.clear();
    addPrgNames(names, EcrPrgMaint, 0);
}

void tEcr::MakeRptLstBx(QStringList& names) const
{
    names.clear();
    for (int i = 1; i <= RptCount(); ++i) {
        const QString name = Rpt(i)->RptName();
        // When several report types share a name, the name appears once, at the position of its
        // first report.
        if (!names.contains(name))
            names << name;
    }
}

tEcrPrg* tEcr::FindPrgByClass(const tEcr* ecr, const QString& className)
{
    if (!ecr)
        return nullptr;
    for (int i = 1; i <= ecr->PrgCount(); ++i)
        if (ecr->Prg(i)->ClassName() == className)
            return ecr->Prg(i);
    return nullptr;
}

tEcrRpt* tEcr::FindRptByClass(const QString& className) const
{
    for (int i = 1; i <= RptCount(); ++i)
        if (Rpt(i)->ClassName().compare(className, Qt::CaseInsensitive) == 0)
            return Rpt(i);
    return nullptr;
}

namespace {

// A streamed copy of the first object of the list whose name matches,
// letter case ignored; its readers see the model as the one being read.
template <class T, QString (T::*Name)() const>
std::unique_ptr<T> cloneByName(const tEcr* ecr, const TArray* list, const QString& name)
{
    // A missing list gives nullptr. The name getter is a template argument, so one body serves
    // both programs (PrgName) and reports (RptName).
    if (list)
        for (TObject* o : *list)
            if ((static_cast<const T*>(o)->*Name)().compare(name, Qt::CaseInsensitive) == 0)
                return std::unique_ptr<T>(
                    static_cast<T*>(CloneObject(o, StreamedEcrKey, const_cast<tEcr*>(ecr)).release()));
    return nullptr;
}

} // namespace

std::unique_ptr<tEcrPrg> tEcr::ClonePrgByName(const QString& name) const
{
    return cloneByName<tEcrPrg, &tEcrPrg::PrgName>(this, Prgs(), name);
}

std::unique_ptr<tEcrRpt> tEcr::CloneRptByName(const QString& name) const
{
    return cloneByName<tEcrRpt, &tEcrRpt::RptName>(this, Rpts(), name);
}

std::unique_ptr<TArray> tEcr::SetPrgs(std::unique_ptr<TArray> list)
{
    // After the swap, `list` holds the old list, and the caller now owns it.
    std::swap(m_prgs, list);
    return list;
}

std::unique_ptr<TArray> tEcr::SetRpts(std::unique_ptr<TArray> list)
{
    std::swap(m_rpts, list);
    return list;
}

// ---- pickers --------------------------------------------------------------

std::unique_ptr<tEcrPrg> tEcr::SelectAPrg(int kind)
{
    return EcrProgramPicker().SelectAPrg(*this, kind);
}

std::optional<TEcrPrgChoices> tEcr::SelectPrgs(int kind)
{
    return EcrProgramPicker().SelectPrgs(*this, kind);
}

std::unique_ptr<tEcrRpt> tEcr::SelectARpt()
{
    return EcrReportPicker().SelectARpt(*this);
}

void tEcr::EditPrgIds(const QString& defaultPrgId)
{
    EcrProgramPicker().EditPrgIds(*this, defaultPrgId);
}

// ---- compare functions and streaming --------------------------------------

// Objects of another kind compare by an empty name, so a damaged stream that
// names the wrong compare function cannot misuse them.
uint8_t ComparePrgs(const TObject* a, const TObject* b)
{
    auto* x = As<tEcrPrg>(a);
    auto* y = As<tEcrPrg>(b);
    // For example, two objects of another kind both compare as the empty string.
    return CompareStrings(x ? x->PrgName() : QString(), y ? y->PrgName() : QString());
}

uint8_t CompareRpts(const TObject* a, const TObject* b)
{
    auto* x = As<tEcrRpt>(a);
    auto* y = As<tEcrRpt>(b);
    return CompareStrings(x ? x->RptName() : QString(), y ? y->RptName() : QString());
}

void WriteEcr(const TObject* obj, TObjectWriter& w)
{
    auto* ecr = static_cast<const tEcr*>(obj);
    // The order, programs then reports, must match the two readList calls in ReadEcr.
    WriteNestedObject(w, ecr->m_prgs.get());
    WriteNestedObject(w, ecr->m_rpts.get());
}

void ReadEcr(TObject* obj, TObjectReader& r)
{
    auto* ecr = static_cast<tEcr*>(obj);

    // The objects of the lists become this model's, whatever context the
    // caller had set; that context is back in place afterwards.
    TObjectStream& stream = r.ObjectStream();
    // The destructor restores the caller's context even when reading throws.
    struct ContextScope {
        TObjectStream& s;
        TObject* previous;
        ~ContextScope() { s.SetContext(StreamedEcrKey, previous); }
    } scope{stream, stream.Context(StreamedEcrKey)};
    stream.SetContext(StreamedEcrKey, ecr);

    std::unique_ptr<TArray> prgs, rpts;
    // Both lists are read before any decision so the stream is consumed in the written order. An
    // unreadable list is already null here.
    const bool prgsReadable = readList(r, tEcrPrg::StaticClass(), prgs);
    const bool rptsReadable = readList(r, tEcrRpt::StaticClass(), rpts);

    // The fresh model has no owner. Only its lists are used, and it is destroyed when ReadEcr
    // returns.
    std::unique_ptr<tEcr> fresh = CreateEcr(ecr->ClassName(), nullptr);
    // A class without programs drops any stored program list and any list the model already held,
    // and keeps the reports as read, readable or not.
    if (fresh->PrgCount() == 0) {
        freeList(prgs);
        freeList(ecr->m_prgs);
        ecr->m_rpts = std::move(rpts);
        return;
    }
    // Programs and reports are settled independently: one list can be kept while the other is
    // replaced.
    settleList(ecr->m_prgs, prgs, prgsReadable, fresh->m_prgs, carryPrg, ecr);
    settleList(ecr->m_rpts, rpts, rptsReadable, fresh->m_rpts, carryRpt, ecr);
}
