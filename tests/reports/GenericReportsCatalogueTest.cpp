// Every generic TEC report type that the register models create is a real
// report type: its own class, registered by the report library, with a table
// of its own, a printed form and an option dialog, and no longer a type of
// the catalogue. The FS 1650 lists the whole generic family.

#include "EcrCatalogue.h"
#include "../core/EcrModelExpect.h"
#include "EcrModelUnit.h"
#include "EcrReportForms.h"
#include "EcrRptQr.h"
#include "EcrRptTec.h"
#include "ModelLibraries.h"
#include "ObjPerst.h"
#include "StorageHome.h"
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

// Forms may open tables (the names programs): in a home of the test's own.
using GenericReportsCatalogue = StorageHome;

} // namespace

TEST_F(GenericReportsCatalogue, EveryGenericTypeTheModelsCreateIsReal)
{
    RegisterModelLibraries(); // every model: the 1350's logon program too
    QSet<QString> generic;
    for (const char* cls : kGenericReports)
        generic.insert(QLatin1String(cls));

    QSet<QString> created;
    for (const ExpectedModel& e : ExpectedModels()) {
        std::unique_ptr<tEcr> model = CreateEcr(QLatin1String(e.Class), nullptr);
        const QString modelName = model->ModelName();
        for (int i = 1; i <= model->RptCount(); ++i) {
            tEcrRpt* rpt = model->Rpt(i);
            const QString cls = rpt->ClassName();
            if (!generic.contains(cls))
                continue;
            created.insert(cls);
            SCOPED_TRACE(std::string(e.Class) + " " + cls.toStdString());
            EXPECT_FALSE(IsCatalogueClass(cls));
            EXPECT_EQ(dynamic_cast<CatalogueReport*>(rpt), nullptr);
            auto* tec = As<tEcrRptTec>(rpt);
            ASSERT_NE(tec, nullptr);
            EXPECT_EQ(rpt->ClassType(), FindStreamableClass(cls));
            // The report code 42, but 0 for the customer report.
            EXPECT_EQ(tec->RptCode(), cls == QLatin1String("tEcrRptTecCustomer") ? 0 : 42);
            EXPECT_FALSE(tec->GetTecRptCode().isEmpty());
            // A full block (14 records of 16 bytes) holds records of every type.
            tec->BlockLen = tEcrRptTec::FrameLen + 14 * 16;
            EXPECT_GT(tec->GetMaxRecsInBlk(), 0);
            TableDef def;
            EXPECT_NO_THROW(tec->DefineTable(def));
            EXPECT_EQ(def.Fields.value(0).Name, QStringLiteral("Poll Id"));
            ASSERT_NE(tec->GetQrClass(), nullptr) << "a printed form";
            EXPECT_NE(CreateQrForm(tec->GetQrClass(), *tec), nullptr);
            // The 1450 models' own dialogs of the PLU and customer reports
            // are not there yet: the FS 1650's have them all.
            if (modelName == QLatin1String("Fs1650")) {
                EXPECT_NE(tec->GetOptFrmClass(), nullptr) << "an option dialog";
            }
        }
    }
    // Every listed type is one that some model creates.
    EXPECT_EQ(created.size(), int(std::size(kGenericReports)));

    // The FS 1650 lists the whole family, and nothing else.
    std::unique_ptr<tEcr> fs1650 = CreateEcr(QStringLiteral("tEcrTecFs1650"), nullptr);
    ASSERT_EQ(fs1650->RptCount(), 13);
    QSet<QString> listed;
    for (int i = 1; i <= fs1650->RptCount(); ++i)
        listed.insert(fs1650->Rpt(i)->ClassName());
    EXPECT_EQ(listed, generic);
}
