/*
 * Keeps one installed implementation per window interface in file-local pointers, and falls back
 * to a shared object that answers every choice as cancelled whenever a pointer is empty. Each
 * setter swaps its pointer and returns the previous one, so a caller can install a window and
 * later restore what was there. The list-box helpers sort line indices stably and
 * case-insensitively, then rebuild the list in that order.
 */
#include "EcrPickers.h"
#include "EcrPrgUnit.h"
#include "EcrRptUnit.h"
#include "ObjCmp.h"

#include <algorithm>
#include <numeric>

namespace {

class CancellingEcrWindows : public IEcrChooser, public IEcrReportPicker, public IEcrProgramPicker {
public:
    int Choose(const QString&, const QStringList&) override { return -1; }
    std::unique_ptr<tEcrRpt> SelectARpt(tEcr&) override { return nullptr; }
    std::unique_ptr<tEcrPrg> SelectAPrg(tEcr&, int) override { return nullptr; }
    std::optional<TEcrPrgChoices> SelectPrgs(tEcr&, int) override { return std::nullopt; }
    void EditPrgIds(tEcr&, const QString&) override {}
};

CancellingEcrWindows& cancelling()
{
    // One function-local static serves all three interfaces and lives from first use until the
    // program exits.
    static CancellingEcrWindows w;
    return w;
}

IEcrChooser* g_chooser = nullptr;
IEcrReportPicker* g_reportPicker = nullptr;
IEcrProgramPicker* g_programPicker = nullptr;

template <class I> I* install(I*& slot, I* value)
{
    I* previous = slot;
    slot = value;
    return previous;
}

} // namespace

IEcrChooser& EcrChooser()
{
    return g_chooser ? *g_chooser : cancelling();
}

IEcrChooser* SetEcrChooser(IEcrChooser* chooser)
{
    return install(g_chooser, chooser);
}

IEcrReportPicker& EcrReportPicker()
{
    return g_reportPicker ? *g_reportPicker : cancelling();
}

IEcrReportPicker* SetEcrReportPicker(IEcrReportPicker* picker)
{
    return install(g_reportPicker, picker);
}

IEcrProgramPicker& EcrProgramPicker()
{
    return g_programPicker ? *g_programPicker : cancelling();
}

IEcrProgramPicker* SetEcrProgramPicker(IEcrProgramPicker* picker)
{
    return install(g_programPicker, picker);
}

bool HasEcrProgramPicker()
{
    // Tests the raw pointer, because the accessor above never returns null.
    return g_programPicker != nullptr;
}

std::vector<int> ListBoxOrder(const QStringList& lines)
{
    std::vector<int> order(size_t(lines.size()));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps lines that compare equal in their input order; e.g. {"b","A","a"} gives
    // {1,2,0}.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return CompareStringsNoCase(lines[a], lines[b]) == cmpLess; });
    return order;
}

QStringList ListBoxSorted(const QStringList& lines)
{
    QStringList sorted;
    for (int i : ListBoxOrder(lines))
        sorted << lines[i];
    return sorted;
}
