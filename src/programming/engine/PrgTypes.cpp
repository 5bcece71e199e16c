/*
 * Keeps one process-wide registry of program families, program type rows, their run-time classes,
 * plans and form classes; RegisterPrgFamily and RegisterPrgTypes fill it and the lookup functions
 * read it. A family becomes a TClass under its parent. A type row becomes a TClass, or the class
 * its Make names, plus a plan of framing and codecs and a streamable registration with the program
 * stream procedures. Parents must be registered before their children, because parentClass finds
 * them by name in classByName. Framing is taken from the nearest row up the Parent chain that
 * names one, and falls back to the Tec framing. PrgLayoutFault checks a row's byte layout, key
 * names and load rule without reading the registry.
 */
#include "PrgTypes.h"

#include "ObjPerst.h"

#include <QHash>
#include <QStringList>
#include <cstring>
#include <deque>

namespace PrgTypesUnit {

// Pairs a family row with the TClass made for it; only the row's address is kept, so the row must
// outlive the registry.
struct Family {
    const PrgFamilyRow* Row;
    const TClass* Class;
};

struct Registry {
    // emplace_back on a deque never moves existing elements, so the TClass pointers held in
    // classByName, families and forms stay valid as more classes are added.
    std::deque<TClass> classes; // stable addresses
    std::deque<Family> families;
    // Type rows in registration order, returned by PrgTypes(); families are not in it.
    std::vector<const PrgTypeRow*> types;
    QHash<QString, const Family*> familyByName;
    QHash<QString, const PrgTypeRow*> typeByName;
    // For a row with Make, the entry ends up holding the Make class, which replaces the built
    // class inserted first.
    QHash<QString, const TClass*> classByName; // families and types
    // Keyed by the row's address, so two rows with equal contents still get separate plans.
    QHash<const PrgTypeRow*, std::shared_ptr<const PrgPlan>> plans;
    // Form classes made on demand by PrgFormClass; refuseTaken does not look here.
    QHash<QString, const TClass*> forms;
};

Registry& registry()
{
    // A function-local static is built on first use, so registration from other static
    // initialisers does not depend on initialisation order.
    static Registry r;
    return r;
}

QString nameOf(const char* s)
{
    // A null Parent gives an empty string, which framingOf treats like tEcrPrgTec.
    return QLatin1String(s);
}

// A class name that something registered already.
void refuseTaken(const QString& name)
{
    Registry& r = registry();
    if (r.classByName.contains(name) || IsStreamableRegistered(name)) {
        // The hint is added only when the catalogue knows the name and no program row here does,
        // so the duplicate is a catalogue row.
        const QString where = IsCatalogueClass(name) && !r.typeByName.contains(name)
                                  ? QStringLiteral(" (the type catalogue still holds it: remove its row there)")
                                  : QString();
        throw EPrgRegistration(QStringLiteral("The program class %1 is registered twice%2").arg(name, where));
    }
}

// The class a Parent names: tEcrPrgTec for none, else a registered family or type.
TClassRef parentClass(const char* parent, const QString& child)
{
    // A null Parent and the literal name tEcrPrgTec both mean the root class.
    if (!parent)
        return tEcrPrgTec::StaticClass();
    const QString name = nameOf(parent);
    if (name == QLatin1String("tEcrPrgTec"))
        return tEcrPrgTec::StaticClass();
    // Only names already in classByName are accepted, so a family or type must be registered
    // before anything that derives from it.
    if (const TClass* c = registry().classByName.value(name))
        return c;
    throw EPrgRegistration(
        QStringLiteral("%1 derives from %2, which is not registered (register its family first)").arg(child, name));
}

const PrgFraming* framingOf(const QString& name)
{
    Registry& r = registry();
    // An empty name covers a null Parent, and the walk up the Parent chain ends here.
    if (name.isEmpty() || name == QLatin1String("tEcrPrgTec"))
        return &PrgFramings::Tec;
    if (const Family* f = r.familyByName.value(name))
        return f->Row->Framing ? f->Row->Framing : framingOf(nameOf(f->Row->Parent));
    if (const PrgTypeRow* t = r.typeByName.value(name))
        return t->Framing ? t->Framing : framingOf(nameOf(t->Parent));
    // An unregistered name gives nullptr, and makePlan then falls back to Tec.
    return nullptr;
}

std::shared_ptr<PrgPlan> makePlan(const PrgTypeRow& row)
{
    auto plan = std::make_shared<PrgPlan>();
    plan->Row = &row;
    plan->Framing = row.Framing ? row.Framing : framingOf(nameOf(row.Parent));
    if (!plan->Framing)
        plan->Framing = &PrgFramings::Tec;
    plan->Codecs.reserve(row.Fields.size());
    // One codec per field in the same order, so Codecs[i] serves Fields[i].
    for (const PrgField& f : row.Fields)
        plan->Codecs.push_back(&PrgCodecOf(f, row.Class));
    return plan;
}

} // namespace PrgTypesUnit

void RegisterPrgFamily(const PrgFamilyRow& family)
{
    using namespace PrgTypesUnit;
    Registry& r = registry();
    const QString name = nameOf(family.Class);
    // Registering the same row object again does nothing; a different row under the same name goes
    // on to refuseTaken and throws.
    if (const Family* known = r.familyByName.value(name); known && known->Row == &family)
        return;
    refuseTaken(name);
    // parentClass runs before emplace_back, so an unknown parent throws before any class is added.
    const TClass* cls = &r.classes.emplace_back(name, parentClass(family.Parent, name));
    const Family* f = &r.families.emplace_back(Family{&family, cls});
    r.familyByName.insert(name, f);
    r.classByName.insert(name, cls);
}

void RegisterPrgTypes(std::span<const PrgTypeRow* const> rows)
{
    using namespace PrgTypesUnit;
    // Generic codecs are registered before makePlan resolves the rows' field codecs.
    RegisterGenericPrgCodecs();
    Registry& r = registry();
    for (const PrgTypeRow* row : rows) {
        const QString name = nameOf(row->Class);
        // The same row object is already registered: skip it, and still process the rest of the
        // span.
        if (r.typeByName.value(name) == row)
            continue;
        refuseTaken(name);
        // Parent and plan are resolved before any map changes, so a failure in either leaves the
        // registry as it was.
        const TClassRef parent = parentClass(row->Parent, name);
        std::shared_ptr<PrgPlan> plan = makePlan(*row);
        // The class is known by its name before a C++ class asks for it.
        const TClass* built = &r.classes.emplace_back(name, parent);
        r.classByName.insert(name, built);
        r.typeByName.insert(name, row);
        TClassRef cls = built;
        if (row->Make) {
            cls = row->Make->StaticClass();
            // The C++ class must carry the row's name and the same parent; on a mismatch both name
            // entries are removed before throwing.
            if (cls->ClassName() != name || cls->ClassParent() != parent) {
                r.classByName.remove(name);
                r.typeByName.remove(name);
                throw EPrgRegistration(
                    QStringLiteral("The class of %1 derives from %2, its row from %3")
                        .arg(name, cls->ClassParent() ? cls->ClassParent()->ClassName() : QString(), parent->ClassName()));
            }
        }
        plan->Class = cls;
        // Replaces the built class with the Make class when there is one.
        r.classByName.insert(name, cls);
        r.plans.insert(row, plan);
        r.types.push_back(row);
        TObjectFactory factory;
        if (row->Make)
            factory = [row] { return static_cast<TObject*>(row->Make->Make(*row)); };
        else
            factory = [row, cls] { return static_cast<TObject*>(new tEcrPrgTecDescribed(*row, cls)); };
        RegisterStreamable(cls, std::move(factory), {ReadEcrPrg}, {WriteEcrPrg});
        // A row that is not laid out is still registered and streamable; it is only marked in the
        // catalogue.
        if (!row->LaidOut())
            MarkCatalogueType(name);
    }
}

std::span<const PrgTypeRow* const> PrgTypes()
{
    // The span views the vector, so a later registration that grows it invalidates a span taken
    // earlier.
    return PrgTypesUnit::registry().types;
}

const PrgTypeRow* FindPrgType(const QString& className)
{
    return PrgTypesUnit::registry().typeByName.value(className);
}

const PrgFraming* PrgFramingOf(const QString& className)
{
    return PrgTypesUnit::framingOf(className);
}

TClassRef PrgTypeClass(const char* className)
{
    // Families and types are found here, forms are not.
    if (const TClass* c = PrgTypesUnit::registry().classByName.value(QLatin1String(className)))
        return c;
    throw EPrgRegistration(QStringLiteral("The program class %1 is not registered").arg(QLatin1String(className)));
}

std::shared_ptr<const PrgPlan> PrgPlanOf(const PrgTypeRow& row)
{
    // A registered row returns its shared plan; any other row gets a fresh, uncached plan on each
    // call, with the class tEcrPrgTec.
    if (std::shared_ptr<const PrgPlan> known = PrgTypesUnit::registry().plans.value(&row))
        return known;
    RegisterGenericPrgCodecs();
    std::shared_ptr<PrgPlan> plan = PrgTypesUnit::makePlan(row);
    plan->Class = tEcrPrgTec::StaticClass();
    return plan;
}

TClassRef PrgFormClass(const char* name)
{
    if (!name)
        return nullptr;
    PrgTypesUnit::Registry& r = PrgTypesUnit::registry();
    const QString key = QLatin1String(name);
    if (const TClass* known = r.forms.value(key))
        return known;
    // Each new name gets a TClass directly under TObject, cached so repeated calls return the same
    // pointer.
    const TClass* cls = &r.classes.emplace_back(key, TObject::StaticClass());
    r.forms.insert(key, cls);
    return cls;
}

QString PrgLayoutFault(const PrgTypeRow& row)
{
    std::vector<const PrgCodec*> codecs;
    for (const PrgField& f : row.Fields) {
        // The first field whose codec is not registered ends the check.
        const PrgCodec* c = FindPrgCodec(f.Codec);
        if (!c)
            return QStringLiteral("%1 names the codec \"%2\", which is not registered")
                .arg(QLatin1String(f.Name), QLatin1String(f.Codec.Name ? f.Codec.Name : ""));
        codecs.push_back(c);
        // A text kept as a code must fit its column whole, or it comes back as another.
        if (f.Choices)
            for (const char* t : f.Choices->Texts)
                if (int(std::strlen(t)) > f.Size)
                    return QStringLiteral("%1 cannot hold \"%2\"").arg(QLatin1String(f.Name), QLatin1String(t));
    }
    // With block records the record size is their byte total, so blocks of 20 and 13 bytes give
    // 33, and RecSize is ignored.
    const int recSize = row.BlockRecords.empty() ? row.RecSize : [&] {
        int n = 0;
        for (const PrgBlockRecord& b : row.BlockRecords)
            n += b.Bytes;
        return n;
    }();
    // Each byte: who holds it whole, or which share group and bits.
    struct Use {
        const PrgField* Whole = nullptr;
        const char* Share = nullptr;
        uint32_t Bits = 0;
    };
    // At least one slot, so an empty record still has storage; any field with bytes in a 0-byte
    // record fails the bounds check anyway.
    std::vector<Use> used(size_t(std::max(recSize, 1)));
    for (size_t i = 0; i < row.Fields.size(); ++i) {
        const PrgField& f = row.Fields[i];
        const PrgCodec& c = *codecs[i];
        const int bytes = PrgFieldBytes(f, c);
        // Fields that occupy no bytes take no room and cannot overlap.
        if (bytes == 0)
            continue;
        // With RecSize 33, a 1-byte field at 27 ends at 28 and fits; a 2-byte field at 32 ends at
        // 34 and is refused.
        if (f.Offset < 0 || f.Offset + bytes > recSize)
            return QStringLiteral("%1 lies outside the record").arg(QLatin1String(f.Name));
        // A sharing codec without Claim claims all 32 bits.
        const uint32_t bits = c.Claim ? c.Claim(f) : ~0u;
        for (int b = f.Offset; b < f.Offset + bytes; ++b) {
            Use& u = used[size_t(b)];
            // A field that shares its bytes takes only its bits of them.
            const bool clash = u.Whole || (c.Share ? u.Share && (std::strcmp(u.Share, c.Share) != 0 || (u.Bits & bits))
                                                   : u.Share != nullptr);
            if (clash)
                return QStringLiteral("%1 overlaps another field").arg(QLatin1String(f.Name));
            if (c.Share) {
                u.Share = c.Share;
                u.Bits |= bits;
            } else {
                u.Whole = &f;
            }
        }
    }
    // The key and the indexes name fields of the row.
    QStringList columns;
    for (const PrgField& f : row.Fields)
        columns << QLatin1String(f.Name);
    QStringList keys;
    if (row.KeyFields)
        keys << QString::fromLatin1(row.KeyFields).split(QLatin1Char(';'));
    for (const PrgIndex& ix : row.Indexes)
        keys << QString::fromLatin1(ix.Fields).split(QLatin1Char(';'));
    for (const QString& k : keys)
        if (!columns.contains(k, Qt::CaseInsensitive))
            return QStringLiteral("the index field %1 is no field of the row").arg(k);
    // A receive that updates rows in place gives the table its numbered
    // default rows first: without them a record would find no row.
    if (row.Load == PrgLoad::UpdateByNumber &&
        (row.DefaultRows <= 0 || row.Fields.empty() || row.Fields.front().Codec != PrgCodecName("position")))
        return QStringLiteral("a table updated by number needs numbered default rows");
    // An empty string means no fault was found.
    return {};
}
