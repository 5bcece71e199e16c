/*
 * Keeps one process-wide list of print-form makers keyed by class name, in the order they were
 * registered. Registering a name already present replaces its maker in place, so the name keeps
 * its position. Lookups scan the list from the start.
 */
#include "PrgPrintFormMakers.h"

#include <utility>
#include <vector>

namespace PrgPrintFormMakersU {

std::vector<std::pair<QString, PrgPrintFormMaker>>& makers()
{
    // As a function-local static, the list is built on first use, even by a registration made
    // during another file's static initialization.
    static std::vector<std::pair<QString, PrgPrintFormMaker>> m;
    return m;
}

} // namespace PrgPrintFormMakersU

void RegisterPrgPrintFormMaker(const QString& className, PrgPrintFormMaker maker)
{
    for (auto& [name, m] : PrgPrintFormMakersU::makers())
        if (name == className) {
            m = std::move(maker);
            return;
        }
    PrgPrintFormMakersU::makers().emplace_back(className, std::move(maker));
}

PrgPrintFormMaker FindPrgPrintFormMaker(const QString& className)
{
    for (const auto& [name, m] : PrgPrintFormMakersU::makers())
        if (name == className)
            return m;
    return {};
}

QStringList PrgPrintFormMakerNames()
{
    QStringList out;
    for (const auto& entry : PrgPrintFormMakersU::makers())
        out << entry.first;
    return out;
}
