// The generic TEC report types as the models create them: the FS 1650 lists
// the whole generic family. Each type built here is a real class with its
// table, printed form and option dialog, not a catalogue stand-in; the list
// below names them, and every generic type it does not name is still a
// catalogue type.

#include "EcrCatalogue.h"
#include "EcrModelUnit.h"
#include "EcrReportForms.h"
#include "EcrRptQr.h"
#include "EcrRptTec.h"
#include "RptLibrary.h"
#include "StorageHome.h"
#include "TableDefs.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const char* const kBuiltTypes[] = {
    "tEcrRptTecCashier",
    "tEcrRptTecDept",
    "tEcrRptTecFinancial",
};

// Forms may open tables (the department names): in a home of the test's own.
using GenericReportTypes = StorageHome;

} // namespace

TEST_F(GenericReportTypes, TheGenericFamilyIsBuiltAsRealClasses)
{
    RegisterReportClasses();
    QSet<QString> built;
    for (const char* cls : kBuiltTypes)
        built.insert(QLatin1String(cls));

    std::unique_ptr<tEcr> fs1650 = CreateEcr(QStringLiteral("tEcrTecFs1650"), nullptr);
    ASSERT_EQ(fs1650->RptCount(), 13);
    QSet<QString> seen;
    for (int i = 1; i <= fs1650->RptCount(); ++i) {
        tEcrRpt* r = fs1650->Rpt(i);
        const QString cls = r->ClassName();
        SCOPED_TRACE(cls.toStdString());
        seen.insert(cls);
        if (!built.contains(cls)) {
            EXPECT_TRUE(IsCatalogueClass(cls)) << "built but not listed as built";
            continue;
        }
        EXPECT_FALSE(IsCatalogueClass(cls));
        EXPECT_EQ(dynamic_cast<CatalogueReport*>(r), nullptr);
        auto* tec = As<tEcrRptTec>(r);
        ASSERT_NE(tec, nullptr);
        EXPECT_EQ(tec->RptCode(), 42);
        EXPECT_FALSE(tec->GetTecRptCode().isEmpty());
        EXPECT_GT(tec->GetMaxRecsInBlk(), 0);
        TableDef def;
        tec->DefineTable(def);
        EXPECT_EQ(def.Fields.value(0).Name, "Poll Id");
        ASSERT_NE(tec->GetQrClass(), nullptr);
        EXPECT_NE(CreateQrForm(tec->GetQrClass(), *tec), nullptr);
        EXPECT_NE(tec->GetOptFrmClass(), nullptr);
    }
    for (const QString& cls : built)
        EXPECT_TRUE(seen.contains(cls)) << cls.toStdString() << " is no report of the generic family";
}
