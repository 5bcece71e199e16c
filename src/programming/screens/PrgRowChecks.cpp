// The checks of the detail screens that the grids run too (PrgRowChecks.h).

#include "PrgRowChecks.h"

#include "Classes.h"
#include "EcrPrgTecChecks.h"
#include "EcrPrgTecPlainFM.h"
#include "EcrPrgUnit.h"

#include <QHash>

namespace PrgRowChecksU {

// What a screen class registered: the range checks of its plain description, and a further check
// that runs after them.
struct ScreenChecks {
    const PlainScreenDesc* Desc; // null: no range checks
    PrgRowCheck More;
};

QHash<QString, ScreenChecks>& registered()
{
    static QHash<QString, ScreenChecks> checks;
    return checks;
}

} // namespace PrgRowChecksU

void RegisterPrgRowChecks(const PlainScreenDesc& desc, PrgRowCheck more)
{
    // insert replaces an earlier entry for the class. Only the description's address is kept, so
    // the description must outlive the registry.
    PrgRowChecksU::registered().insert(QLatin1String(desc.Class), {&desc, std::move(more)});
}

void RegisterPrgRowChecks(const QString& screenClass, PrgRowCheck check)
{
    PrgRowChecksU::registered().insert(screenClass, {nullptr, std::move(check)});
}

std::optional<RowRefusal> RowChecksRefusal(const QString& screenClass, TableCursor& row, bool blankPasses)
{
    const auto it = PrgRowChecksU::registered().constFind(screenClass);
    // An unregistered class or an inactive row yields no refusal.
    if (it == PrgRowChecksU::registered().cend() || !row.Active())
        return std::nullopt;
    // The first failing bound refuses the row and names its field. The further check runs only
    // once every range passes.
    if (const FieldBounds* bad = it->Desc ? FirstFailedCheck(row, it->Desc->Checks, blankPasses) : nullptr)
        return RowRefusal{QLatin1String(bad->Field), FailedCheckMessage(row, *bad)};
    return it->More ? it->More(row, blankPasses) : std::nullopt;
}

std::optional<RowRefusal> DetailScreenRefusal(TableCursor& row, tEcrPrg* prg)
{
    // Without a program or a detail form class nothing is checked. Blank fields pass here.
    const TClassRef detail = prg ? prg->DetailFormClass() : nullptr;
    return detail ? RowChecksRefusal(detail->ClassName(), row, true) : std::nullopt;
}
