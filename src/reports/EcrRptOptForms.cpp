// The option dialog classes by name.

#include "EcrRptOptFrmU.h"
#include "EcrRptOptTec.h"
#include "EcrRptOptTec1450.h"

#include <functional>

namespace {

using Make = std::function<std::unique_ptr<ReportOptions>(tEcrRpt&)>;

// Each returned maker holds copies of the extra constructor arguments and builds a new behaviour
// for whichever report it is handed, so make<ReportOptionsTec>(K::Daily) always yields a Daily
// behaviour.
template <class T, class... A> Make make(A... args)
{
    return [=](tEcrRpt& owner) { return std::make_unique<T>(owner, args...); };
}

std::vector<std::pair<QString, Make>>& classes()
{
    using K = ReportOptionsTec::Kind;
    // A function-local static, filled on first use and then grown by RegisterOptionDialog; its
    // order is the order OptionDialogClassNames returns.
    static std::vector<std::pair<QString, Make>> list = {
        {QStringLiteral("TfmEcrRptOpt"), make<ReportOptions>()},
        {QStringLiteral("TfmEcrRptOptTec"), make<ReportOptionsTec>(K::Tec)},
        {QStringLiteral("TfmEcrRptOptTecDaily"), make<ReportOptionsTec>(K::Daily)},
        {QStringLiteral("TfmEcrRptOptTecDailyX"), make<ReportOptionsTec>(K::DailyX)},
        {QStringLiteral("TfmEcrRptOptTecX"), make<ReportOptionsTec>(K::X)},
        {QStringLiteral("TfmEcrRptOptTecPLU"), make<ReportOptionsTecPLU>()},
        {QStringLiteral("TfmEcrRptOptTecCustomer"), make<ReportOptionsTecCustomer>()},
        {QStringLiteral("TfmEcrRptOptTecCash"), make<ReportOptionsTecCash>()},
        {QStringLiteral("TfmEcrRptOptTecDailyMaster"), make<ReportOptionsTecDailyMaster>()},
        {QStringLiteral("TfmEcrRptOptTecGTMaster"), make<ReportOptionsTecGTMaster>()},
        {QStringLiteral("TfmEcrRptOptTec1450"), make<ReportOptionsTec1450>()},
    };
    return list;
}

} // namespace

void RegisterOptionDialog(const QString& formClass, OptionsMaker make)
{
    // A name already present is left as it is, so a second registration of any name, built-in or
    // not, is dropped and the first maker stays.
    for (const auto& [name, fn] : classes())
        if (name == formClass)
            return;
    classes().emplace_back(formClass, std::move(make));
}

QStringList OptionDialogClassNames()
{
    QStringList names;
    for (const auto& [name, fn] : classes())
        names << name;
    return names;
}

std::unique_ptr<ReportOptions> CreateReportOptions(const QString& formClass, tEcrRpt& owner)
{
    // Exact, case-sensitive match on the class name; an unknown name returns null.
    for (const auto& [name, fn] : classes())
        if (name == formClass)
            return fn(owner);
    return nullptr;
}

std::unique_ptr<TfmEcrRptOpt> CreateOptionDialog(const QString& formClass, tEcrRpt& owner, QWidget* parent)
{
    std::unique_ptr<ReportOptions> o = CreateReportOptions(formClass, owner);
    // The window takes ownership of the behaviour; without a behaviour no window is built.
    return o ? std::make_unique<TfmEcrRptOpt>(std::move(o), parent) : nullptr;
}
