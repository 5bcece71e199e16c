// Every generic TEC report type that the register models create is a real
// report type now: its own class, registered by the report library, with a
// table of its own, and no longer a type of the catalogue.

#include "EcrCatalogue.h"
#include "../core/EcrModelExpect.h"
#include "EcrModelUnit.h"
#include "EcrRptTec.h"
#include "ObjPerst.h"
#include "RptLibrary.h"
#include "TableDefs.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The generic TEC report types.
const char* const kGenericReports[] = {
    "tEcrRptTecAllMedia", "tEcrRptTecCashier",  "tEcrRptTecCrdtCard", "tEcrRptTecCustomer",
    "tEcrRptTecDept",     "tEcrRptTecFinancial", "tEcrRptTecGroup",    "tEcrRptTecHourly",
    "tEcrRptTecMedia",    "tEcrRptTecPLU",       "tEcrRptTecPLUByDept", "tEcrRptTecPluGrp",
    "tEcrRptTecSalesPerson",
};

// Generic types still built elsewhere at the moment: they are catalogue-only
// until their branch is merged, and leave this list then.
const QSet<QString> kPendingGenericReports = {
    QStringLiteral("tEcrRptTecCashier"),
    QStringLiteral("tEcrRptTecFinancial"),
};

} // namespace

TEST(GenericReportsCatalogue, EveryGenericTypeTheModelsCreateIsReal)
{
    RegisterReportClasses();
    QSet<QString> created;
    for (const ExpectedModel& e : ExpectedModels()) {
        std::unique_ptr<tEcr> model = CreateEcr(QLatin1String(e.Class), nullptr);
        for (const char* cls : kGenericReports) {
            tEcrRpt* rpt = model->FindRptByClass(QLatin1String(cls));
            if (!rpt)
                continue;
            created.insert(QLatin1String(cls));
            SCOPED_TRACE(std::string(e.Class) + " " + cls);
            if (kPendingGenericReports.contains(QLatin1String(cls))) {
                EXPECT_TRUE(IsCatalogueClass(QLatin1String(cls))) << "built now: take it off the pending list";
                continue;
            }
            EXPECT_FALSE(IsCatalogueClass(QLatin1String(cls)));
            EXPECT_EQ(dynamic_cast<CatalogueReport*>(rpt), nullptr);
            EXPECT_NE(As<tEcrRptTec>(rpt), nullptr);
            EXPECT_EQ(rpt->ClassType(), FindStreamableClass(QLatin1String(cls)));
            EXPECT_NE(rpt->GetQrClass(), nullptr) << "a printed form";
            TableDef def;
            EXPECT_NO_THROW(rpt->DefineTable(def));
            EXPECT_EQ(def.Fields.value(0).Name, QStringLiteral("Poll Id"));
        }
    }
    // Every listed type is one that some model creates.
    EXPECT_EQ(created.size(), int(std::size(kGenericReports)));
}
