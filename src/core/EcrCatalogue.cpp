#include "EcrCatalogue.h"
#include "ObjPerst.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <deque>
#include <span>
#include <type_traits>

struct TCatalogueType {
    const TClass* Class = nullptr;
    QString Name;         // PrgName or RptName
    tEcrPrgCapSet Caps = 0;
    uint8_t RptCode = 0;
    QString Code;         // the code its commands carry
    QString CodeAlt;      // the other code of a type with two (see TecCode)
};

namespace {

constexpr tEcrPrgCapSet S = EcrPrgSend, R = EcrPrgReceive, M = EcrPrgMaint, N = EcrPrgNotSendAll;
constexpr tEcrPrgCapSet SRM = S | R | M, SM = S | M, SN = S | N, SMN = S | M | N, RM = R | M;

struct PrgRow {
    const char* Class;
    const char* Parent;
    const char* Name;
    tEcrPrgCapSet Caps;
    const char* Code;
    const char* CodeAlt;
};

struct RptRow {
    const char* Class;
    const char* Parent;
    const char* Name;
    uint8_t RptCode;
    const char* Code;
    const char* CodeAlt;
};

// Program types: class, parent, PrgName, capabilities, program code(s).
// The logon types "Opening Communications" are created by the drivers. Every
// program type is built: none is left here.
constexpr std::span<const PrgRow> kPrograms{};

// Report types: class, parent, RptName, report code, request code(s). Every
// report type is built: none is left here.
constexpr std::span<const RptRow> kReports{};

// Parents that are no type of the catalogue, with the class they derive
// from: a class of this layer, or (Parent null) another parent of this list.
// Types built in a higher layer that catalogue types derive from stand here
// by name, so their children keep their place in the class tree.
struct BaseRow {
    const char* Class;
    TClassRef (*Parent)();
    const char* ParentName = nullptr;
};
const BaseRow kBases[] = {
    {"tEcrPrgTec", &tEcrPrg::StaticClass},
    {"tEcrRptTec", &tEcrRpt::StaticClass},
    {"tEcrRptTecAllMedia", nullptr, "tEcrRptTec"},
    {"tEcrRptTecPLU", nullptr, "tEcrRptTec"},
};

struct Catalogue {
    std::deque<TClass> classes; // stable addresses
    QHash<QString, const TClass*> classByName;
    std::deque<TCatalogueType> types;
    QHash<QString, const TCatalogueType*> typeByName;
    QStringList names;
    QSet<QString> marked; // declared elsewhere, not built yet
};

Catalogue& catalogue()
{
    static Catalogue c;
    return c;
}

QString parentOf(const QString& cls)
{
    for (const PrgRow& row : kPrograms)
        if (cls == QLatin1String(row.Class))
            return QString::fromLatin1(row.Parent);
    for (const RptRow& row : kReports)
        if (cls == QLatin1String(row.Class))
            return QString::fromLatin1(row.Parent);
    throw Exception(QStringLiteral("The catalogue knows no class %1").arg(cls));
}

// The run-time class of a catalogue name, its parents built first.
const TClass* classFor(const QString& name)
{
    Catalogue& c = catalogue();
    if (const TClass* known = c.classByName.value(name))
        return known;
    TClassRef parent = nullptr;
    for (const BaseRow& base : kBases)
        if (name == QLatin1String(base.Class))
            parent = base.Parent ? base.Parent() : classFor(QLatin1String(base.ParentName));
    if (!parent)
        parent = classFor(parentOf(name));
    const TClass* cls = &c.classes.emplace_back(name, parent);
    c.classByName.insert(name, cls);
    return cls;
}

template <class Row>
TCatalogueType& addType(const Row& row)
{
    Catalogue& c = catalogue();
    const QString name = QString::fromLatin1(row.Class);
    TCatalogueType& t = c.types.emplace_back();
    t.Class = classFor(name);
    t.Name = QString::fromLatin1(row.Name);
    t.Code = QString::fromLatin1(row.Code);
    t.CodeAlt = QString::fromLatin1(row.CodeAlt);
    c.typeByName.insert(name, &t);
    c.names << name;
    return t;
}

} // namespace

void RegisterEcrCatalogue()
{
    for (const PrgRow& row : kPrograms) {
        TCatalogueType& t = addType(row);
        t.Caps = row.Caps;
        RegisterStreamable(t.Class, [&t] { return new CatalogueProgram(t); }, {ReadEcrPrg}, {WriteEcrPrg});
    }
    for (const RptRow& row : kReports) {
        TCatalogueType& t = addType(row);
        t.RptCode = row.RptCode;
        RegisterStreamable(t.Class, [&t] { return new CatalogueReport(t); }, {ReadEcrRpt}, {WriteEcrRpt});
    }
}

bool IsCatalogueClass(const QString& className)
{
    return catalogue().typeByName.contains(className) || catalogue().marked.contains(className);
}

void MarkCatalogueType(const QString& className)
{
    catalogue().marked.insert(className);
}

QStringList CatalogueClassNames()
{
    QStringList names = catalogue().names;
    names += QStringList(catalogue().marked.begin(), catalogue().marked.end());
    names.removeDuplicates();
    // Programs first, each group alphabetical, as the catalogue lists them.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const bool pa = a.startsWith(QLatin1String("tEcrPrg")), pb = b.startsWith(QLatin1String("tEcrPrg"));
        if (pa != pb)
            return pa;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QString UnavailableTypeMessage(bool program, const QString& name, const QString& className)
{
    return QStringLiteral("The %1 type \"%2\" (%3) is not available: it cannot be %4.")
        .arg(program ? QStringLiteral("program") : QStringLiteral("report"), name, className,
             program ? QStringLiteral("sent, received or maintained") : QStringLiteral("polled or printed"));
}

template <class Base> TClassRef CatalogueType<Base>::ClassType() const
{
    return m_type->Class;
}

template <class Base> QString CatalogueType<Base>::Code(bool alternative) const
{
    return alternative && !m_type->CodeAlt.isEmpty() ? m_type->CodeAlt : m_type->Code;
}

template <class Base> QString CatalogueType<Base>::NotAvailable() const
{
    return UnavailableTypeMessage(std::is_same_v<Base, tEcrPrg>, m_type->Name, m_type->Class->ClassName());
}

template <class Base> void CatalogueType<Base>::RefuseTransfer() const
{
    throw ETypeNotAvailable(NotAvailable());
}

template class CatalogueType<tEcrPrg>;
template class CatalogueType<tEcrRpt>;

QString CatalogueProgram::PrgName() const
{
    return Type().Name;
}

tEcrPrgCapSet CatalogueProgram::PrgCapSet() const
{
    return Type().Caps;
}

QString CatalogueReport::RptName() const
{
    return Type().Name;
}

uint8_t CatalogueReport::RptCode() const
{
    return Type().RptCode;
}
