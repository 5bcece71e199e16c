// The type catalogue: every program and report type a model creates (and
// the logon types the drivers create) is registered, either by its own class
// or from the catalogue. A type stays marked (true) until its layout is
// built, also when a library declares it (the generic TEC program types);
// the library that builds it flips its row here to false.

#include "EcrCatalogue.h"
#include "EcrClasses.h"
#include "ModelLibraries.h"
#include "EcrModelExpect.h"
#include "EcrModelUnit.h"
#include "ObjPerst.h"
#include "TableDefs.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// One catalogue row: a class name and whether the catalogue is expected to mark it.
struct TypeRow {
    const char* Class;
    bool CatalogueOnly; // its own class is not built yet
};

// Every row here is false, so each listed class must be built by its own class, and the second
// test then requires the catalogue to name no class at all.
const TypeRow kTypes[] = {
    {"tEcrPrgTec1350Cash", false},
    {"tEcrPrgTec1350CaTax", false},
    {"tEcrPrgTec1350Clerk", false},
    {"tEcrPrgTec1350DateTime", false},
    {"tEcrPrgTec1350Default", false},
    {"tEcrPrgTec1350DP", false},
    {"tEcrPrgTec1350Financial", false},
    {"tEcrPrgTec1350FrCur", false},
    {"tEcrPrgTec1350GP", false},
    {"tEcrPrgTec1350HrRange", false},
    {"tEcrPrgTec1350Other", false},
    {"tEcrPrgTec1350PLU", false},
    {"tEcrPrgTec1350PLUPreset", false},
    {"tEcrPrgTec1350PLUPrice", false},
    {"tEcrPrgTec1350PLUSale", false},
    {"tEcrPrgTec1350PrctRate", false},
    {"tEcrPrgTec1350PrtLine", false},
    {"tEcrPrgTec1350Sfkc", false},
    {"tEcrPrgTec1350StrComMsg", false},
    {"tEcrPrgTec1350SystemOpt", false},
    {"tEcrPrgTec1350Tax", false},
    {"tEcrPrgTec1650DsplyMsg", false},
    {"tEcrPrgTec1650DsplyUpRow", false},
    {"tEcrPrgTec1650ErrorMsg", false},
    {"tEcrPrgTecCashierName", false},
    {"tEcrPrgTecComboRpt", false},
    {"tEcrPrgTecCrdtCrdName", false},
    {"tEcrPrgTecCstmrFile", false},
    {"tEcrPrgTecDateTime", false},
    {"tEcrPrgTecDefault", false},
    {"tEcrPrgTecDptPrstPrc", false},
    {"tEcrPrgTecDrwrWarng", false},
    {"tEcrPrgTecEndorsmt", false},
    {"tEcrPrgTecFinRptItem", false},
    {"tEcrPrgTecFrCurRd1", false},
    {"tEcrPrgTecFrCurRd2", false},
    {"tEcrPrgTecFs1450Dept", false},
    {"tEcrPrgTecFs1450PLU", false},
    {"tEcrPrgTecFs1450PLUChange", false},
    {"tEcrPrgTecFs1450PLUPreset", false},
    {"tEcrPrgTecFs1450Sfkc", false},
    {"tEcrPrgTecFs1650Dept", false},
    {"tEcrPrgTecFs1650PLU", false},
    {"tEcrPrgTecFs1650PLUChange", false},
    {"tEcrPrgTecFs1650PLUPreset", false},
    {"tEcrPrgTecFs1650RKP", false},
    {"tEcrPrgTecFs1650Sfkc", false},
    {"tEcrPrgTecFs2600CashierName", false},
    {"tEcrPrgTecFs2600CaTaxGrat", false},
    {"tEcrPrgTecFs2600Combo", false},
    {"tEcrPrgTecFs2600CrdtCrdName", false},
    {"tEcrPrgTecFs2600Cstmr", false},
    {"tEcrPrgTecFs2600DayPrt", false},
    {"tEcrPrgTecFs2600Dept", false},
    {"tEcrPrgTecFs2600DiscLmt", false},
    {"tEcrPrgTecFs2600DrwrWarng", false},
    {"tEcrPrgTecFs2600DsplyMsg", false},
    {"tEcrPrgTecFs2600DsplyUpRow", false},
    {"tEcrPrgTecFs2600Emply", false},
    {"tEcrPrgTecFs2600ErrorMsg", false},
    {"tEcrPrgTecFs2600FinRptItem", false},
    {"tEcrPrgTecFs2600FuncKey", false},
    {"tEcrPrgTecFs2600GuideMsg", false},
    {"tEcrPrgTecFs2600HrRange", false},
    {"tEcrPrgTecFs2600InvComMsg", false},
    {"tEcrPrgTecFs2600JobCdWrkTm", false},
    {"tEcrPrgTecFs2600KeyStatus", false},
    {"tEcrPrgTecFs2600LimitFunc", false},
    {"tEcrPrgTecFs2600MajorGrp", false},
    {"tEcrPrgTecFs2600MediaWarng", false},
    {"tEcrPrgTecFs2600Menu", false},
    {"tEcrPrgTecFs2600MinorGrp", false},
    {"tEcrPrgTecFs2600PercentRate", false},
    {"tEcrPrgTecFs2600PLU", false},
    {"tEcrPrgTecFs2600PLUChange", false},
    {"tEcrPrgTecFs2600PLUGrp", false},
    {"tEcrPrgTecFs2600PLUKey", false},
    {"tEcrPrgTecFs2600PLUPrstPrc", false},
    {"tEcrPrgTecFs2600PLUSale", false},
    {"tEcrPrgTecFs2600PluStock", false},
    {"tEcrPrgTecFs2600PrtLineItem", false},
    {"tEcrPrgTecFs2600RcptPrtLogo", false},
    {"tEcrPrgTecFs2600ReadResetRpt", false},
    {"tEcrPrgTecFs2600RKP", false},
    {"tEcrPrgTecFs2600RptPrtItem", false},
    {"tEcrPrgTecFs2600SetMenu", false},
    {"tEcrPrgTecFs2600Sfkc", false},
    {"tEcrPrgTecFs2600StrComMsg", false},
    {"tEcrPrgTecFs2600SystemOpt", false},
    {"tEcrPrgTecFs2600TendUp", false},
    {"tEcrPrgTecFuncKey", false},
    {"tEcrPrgTecHrRange", false},
    {"tEcrPrgTecInlineTrans", false},
    {"tEcrPrgTecKeyStatus", false},
    {"tEcrPrgTecLimitFunc", false},
    {"tEcrPrgTecLinkPLU", false},
    {"tEcrPrgTecMa1450Dept", false},
    {"tEcrPrgTecMa1450PLU", false},
    {"tEcrPrgTecMa1450PLUChange", false},
    {"tEcrPrgTecMa1450PLUPreset", false},
    {"tEcrPrgTecMa1450Sfkc", false},
    {"tEcrPrgTecMA1535AdMsg", false},
    {"tEcrPrgTecMA1535AgeLimit", false},
    {"tEcrPrgTecMA1535Cashier", false},
    {"tEcrPrgTecMA1535ChgDiscPreset", false},
    {"tEcrPrgTecMA1535CouponStatus", false},
    {"tEcrPrgTecMA1535Default", false},
    {"tEcrPrgTecMA1535Dept", false},
    {"tEcrPrgTecMA1535DeptGrp", false},
    {"tEcrPrgTecMA1535DisplayMsg", false},
    {"tEcrPrgTecMA1535EFT", false},
    {"tEcrPrgTecMA1535EndorseMsg", false},
    {"tEcrPrgTecMa1535FCXChange", false},
    {"tEcrPrgTecMa1535FinRptItems", false},
    {"tEcrPrgTecMA1535GenWtUnit", false},
    {"tEcrPrgTecMa1535InStoreBarCode", false},
    {"tEcrPrgTecMA1535LineFeed", false},
    {"tEcrPrgTecMA1535LineItemMsg", false},
    {"tEcrPrgTecMa1535MediaTenderKey", false},
    {"tEcrPrgTecMa1535MediaTenderKey2", false},
    {"tEcrPrgTecMA1535MgrPassCode", false},
    {"tEcrPrgTecMA1535MiscOpts", false},
    {"tEcrPrgTecMa1535PercentPresetRate", false},
    {"tEcrPrgTecMa1535PLU", false},
    {"tEcrPrgTecMa1535PLUChange", false},
    {"tEcrPrgTecMA1535PLUCshrRpt", false},
    {"tEcrPrgTecMA1535PLUGrp", false},
    {"tEcrPrgTecMA1535PLULink", false},
    {"tEcrPrgTecMA1535PLUPreset", false},
    {"tEcrPrgTecMA1535PLUSale", false},
    {"tEcrPrgTecMa1535PLUStock", false},
    {"tEcrPrgTecMA1535RegNo", false},
    {"tEcrPrgTecMA1535ReportMsg", false},
    {"tEcrPrgTecMA1535RoundOpts", false},
    {"tEcrPrgTecMA1535RptOpt", false},
    {"tEcrPrgTecMA1535skfc", false},
    {"tEcrPrgTecMA1535StoreMsg", false},
    {"tEcrPrgTecMA1535SysOpt", false},
    {"tEcrPrgTecMa1535TareTable", false},
    {"tEcrPrgTecMa1650AgeLimit", false},
    {"tEcrPrgTecMa1650BarcdFlag", false},
    {"tEcrPrgTecMa1650ComtMsg", false},
    {"tEcrPrgTecMa1650Dept", false},
    {"tEcrPrgTecMa1650NegCrdChk", false},
    {"tEcrPrgTecMa1650NonTaxQty", false},
    {"tEcrPrgTecMa1650PLU", false},
    {"tEcrPrgTecMa1650PLUChange", false},
    {"tEcrPrgTecMa1650PLUPreset", false},
    {"tEcrPrgTecMa1650PluUnitPrc", false},
    {"tEcrPrgTecMa1650RamAlloc", false},
    {"tEcrPrgTecMa1650Sfkc", false},
    {"tEcrPrgTecMajorGrp", false},
    {"tEcrPrgTecMediaWarng", false},
    {"tEcrPrgTecMinorGrp", false},
    {"tEcrPrgTecNegAmtLimit", false},
    {"tEcrPrgTecNonTaxQty", false},
    {"tEcrPrgTecPercentRate", false},
    {"tEcrPrgTecPLUGrp", false},
    {"tEcrPrgTecPLUPrstPrc", false},
    {"tEcrPrgTecPLUSale", false},
    {"tEcrPrgTecPrtLineItem", false},
    {"tEcrPrgTecReadResetRpt", false},
    {"tEcrPrgTecRptPrtItem", false},
    {"tEcrPrgTecSalesPerson", false},
    {"tEcrPrgTecSetMenu", false},
    {"tEcrPrgTecSL9000DateTime", false},
    {"tEcrPrgTecSL9000Default", false},
    {"tEcrPrgTecSL9000Ingredient", false},
    {"tEcrPrgTecSL9000NumOfPLU", false},
    {"tEcrPrgTecSL9000Nutrition", false},
    {"tEcrPrgTecSL9000PLU", false},
    {"tEcrPrgTecSL9000PLUChange", false},
    {"tEcrPrgTecSL9000PLUDeleteAll", false},
    {"tEcrPrgTecSL9000PLUDeleteIndiv", false},
    {"tEcrPrgTecSL9000PLUSale", false},
    {"tEcrPrgTecSL9000PLUV23", false},
    {"tEcrPrgTecSL9000PLUV23Change", false},
    {"tEcrPrgTecSL9000PLUV28", false},
    {"tEcrPrgTecSL9000PLUV28Change", false},
    {"tEcrPrgTecSL9000SpeedKey", false},
    {"tEcrPrgTecSL9000Vendor", false},
    {"tEcrPrgTecSlipPrt", false},
    {"tEcrPrgTecStrComMsg", false},
    {"tEcrPrgTecSystemOpt", false},
    {"tEcrPrgTecTareWght", false},
    {"tEcrPrgTecTermConct", false},
    {"tEcrRptTec1350Clerk", false},
    {"tEcrRptTec1350Dept", false},
    {"tEcrRptTec1350Financial", false},
    {"tEcrRptTec1350Hourly", false},
    {"tEcrRptTec1350Media", false},
    {"tEcrRptTec1350PLU", false},
    {"tEcrRptTec1350PLUByDept", false},
    {"tEcrRptTec1450Cashier", false},
    {"tEcrRptTec1450Financial", false},
    {"tEcrRptTecAllMedia", false},
    {"tEcrRptTecCashier", false},
    {"tEcrRptTecCrdtCard", false},
    {"tEcrRptTecCustomer", false},
    {"tEcrRptTecDept", false},
    {"tEcrRptTecFinancial", false},
    {"tEcrRptTecFs2600AllMedia", false},
    {"tEcrRptTecFs2600Cashier", false},
    {"tEcrRptTecFs2600ClkDaily", false},
    {"tEcrRptTecFs2600ClkPrdc", false},
    {"tEcrRptTecFs2600ClkWkly", false},
    {"tEcrRptTecFs2600ComboDtl", false},
    {"tEcrRptTecFs2600CrdtCard", false},
    {"tEcrRptTecFs2600Customer", false},
    {"tEcrRptTecFs2600DayPart", false},
    {"tEcrRptTecFs2600Dept", false},
    {"tEcrRptTecFs2600Financial", false},
    {"tEcrRptTecFs2600Media", false},
    {"tEcrRptTecFs2600PLU", false},
    {"tEcrRptTecFs2600PLUByDept", false},
    {"tEcrRptTecFs2600PluGrp", false},
    {"tEcrRptTecGroup", false},
    {"tEcrRptTecHourly", false},
    {"tEcrRptTecMa1450Cashier", false},
    {"tEcrRptTecMa1450Financial", false},
    {"tEcrRptTecMa1535Cashier", false},
    {"tEcrRptTecMa1535CashierAcc", false},
    {"tEcrRptTecMa1535Dept", false},
    {"tEcrRptTecMa1535DeptAcc", false},
    {"tEcrRptTecMa1535Financial", false},
    {"tEcrRptTecMa1535FinancialAcc", false},
    {"tEcrRptTecMa1535Hourly", false},
    {"tEcrRptTecMa1535InDrawer", false},
    {"tEcrRptTecMa1535PLU", false},
    {"tEcrRptTecMa1535PLUAcc", false},
    {"tEcrRptTecMa1535PLUByGroup", false},
    {"tEcrRptTecMa1535PLUClerkSales", false},
    {"tEcrRptTecMa1650Cashier", false},
    {"tEcrRptTecMa1650Financial", false},
    {"tEcrRptTecMA1650PLU", false},
    {"tEcrRptTecMA1650PLUByDept", false},
    {"tEcrRptTecMedia", false},
    {"tEcrRptTecPLU", false},
    {"tEcrRptTecPLUByDept", false},
    {"tEcrRptTecPluGrp", false},
    {"tEcrRptTecSalesPerson", false},
    {"tEcrRptTecSL9000Hourly", false},
    {"tEcrRptTecSL9000MkDown", false},
    {"tEcrRptTecSL9000PLU", false},
    {"tEcrRptTecSL9000Rewrap", false},
    {"tEcrRptTecSL9000Vendor", false},
};

// Registers the model libraries before each test, so that every name in kTypes can be looked up
// and created.
class EcrCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelLibraries(); }
};

// Program or report is decided only by the "tEcrPrg" prefix; any other name, including every
// "tEcrRpt" class, counts as a report.
bool isProgram(const QString& cls)
{
    return cls.startsWith(QLatin1String("tEcrPrg"));
}

std::unique_ptr<tEcrFnct> create(const QString& cls)
{
    // Creates the type by name, passing tEcrPrg or tEcrRpt as the class it must derive from and
    // nullptr as the last argument.
    return CreateEcrFnct(cls, isProgram(cls) ? tEcrPrg::StaticClass() : tEcrRpt::StaticClass(), nullptr);
}

// Walks ClassParent from the object's own class up to the root, so the list starts with the class
// itself, e.g. tEcrRptTecPLUByDept, tEcrRptTecPLU, … , TComponent, TObject.
QStringList ancestry(const TObject& o)
{
    QStringList names;
    for (TClassRef c = o.ClassType(); c; c = c->ClassParent())
        names << c->ClassName();
    return names;
}

// Collects every class of kTypes into a set used only for membership checks.
QSet<QString> tableNames()
{
    QSet<QString> names;
    for (const TypeRow& row : kTypes)
        names.insert(QLatin1String(row.Class));
    return names;
}

} // namespace

// Each row must be registered, be marked as its row says, be created under its own name as the
// very class the registry finds, and have the generic TEC program or report class in its ancestry.
TEST_F(EcrCatalogueTest, EveryTypeIsRegisteredAndMarked)
{
    for (const TypeRow& row : kTypes) {
        const QString cls = QLatin1String(row.Class);
        SCOPED_TRACE(row.Class);
        // ASSERT stops the test at the first unregistered class instead of going on to create it.
        ASSERT_TRUE(IsStreamableRegistered(cls));
        EXPECT_EQ(IsCatalogueClass(cls), row.CatalogueOnly);
        std::unique_ptr<tEcrFnct> f = create(cls);
        EXPECT_EQ(f->ClassName(), cls);
        // Comparing class refs, not just names, shows that the registry and the created object
        // agree on one class.
        EXPECT_EQ(FindStreamableClass(cls), f->ClassType());
        const QStringList chain = ancestry(*f);
        // The chain is joined into the failure message, so a wrong parent shows the whole
        // ancestry.
        EXPECT_TRUE(chain.contains(isProgram(cls) ? QStringLiteral("tEcrPrgTec") : QStringLiteral("tEcrRptTec")))
            << chain.join(QLatin1Char(' ')).toStdString();
    }
}

// Checks both ways: every program and report any expected model lists is a row of kTypes, and the
// catalogue's names are exactly the rows marked true.
TEST_F(EcrCatalogueTest, TheTableCoversEveryModelAndTheCatalogueNothingElse)
{
    // Classes named by the models but missing from kTypes would escape the first test, so this set
    // ties the table to the models.
    const QSet<QString> names = tableNames();
    for (const ExpectedModel& e : ExpectedModels())
        for (const QString& cls : e.Prgs + e.Rpts)
            EXPECT_TRUE(names.contains(cls)) << e.Class << " " << cls.toStdString();
    QSet<QString> catalogueOnly;
    for (const TypeRow& row : kTypes)
        if (row.CatalogueOnly)
            catalogueOnly.insert(QLatin1String(row.Class));
    const QStringList catalogue = CatalogueClassNames();
    // Set equality would hide a name the catalogue lists twice, since the QSet drops the
    // duplicate; the size comparison on the next line catches it.
    EXPECT_EQ(QSet<QString>(catalogue.begin(), catalogue.end()), catalogueOnly);
    EXPECT_EQ(catalogue.size(), catalogueOnly.size()); // no class twice
}

TEST_F(EcrCatalogueTest, TypesDeriveFromTheParentsTheyHave)
{
    // Each case gives the exact ancestry from the class up to tEcrFnct, so an extra or missing
    // intermediate class fails.
    struct Case {
        const char* cls;
        QStringList chain; // up to the common function object base
    };
    const Case cases[] = {
        {"tEcrPrgTecCashierName", {"tEcrPrgTecCashierName", "tEcrPrgTec", "tEcrPrg", "tEcrFnct"}},
        {"tEcrPrgTecDefault", {"tEcrPrgTecDefault", "tEcrPrgTec", "tEcrPrg", "tEcrFnct"}},
        {"tEcrRptTecFinancial", {"tEcrRptTecFinancial", "tEcrRptTec", "tEcrRpt", "tEcrFnct"}},
        {"tEcrRptTecPLUByDept", {"tEcrRptTecPLUByDept", "tEcrRptTecPLU", "tEcrRptTec", "tEcrRpt", "tEcrFnct"}},
        {"tEcrRptTecMA1650PLUByDept",
         {"tEcrRptTecMA1650PLUByDept", "tEcrRptTecMA1650PLU", "tEcrRptTecPLU", "tEcrRptTec", "tEcrRpt", "tEcrFnct"}},
        {"tEcrRptTecFs2600AllMedia", {"tEcrRptTecFs2600AllMedia", "tEcrRptTecAllMedia", "tEcrRptTec", "tEcrRpt", "tEcrFnct"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<tEcrFnct> f = create(QLatin1String(c.cls));
        // The ancestry is split at the case's length: the first part must equal the chain, e.g.
        // five names for tEcrRptTecPLUByDept, and what is left must be just TComponent and
        // TObject.
        EXPECT_EQ(ancestry(*f).mid(0, c.chain.size()), c.chain);
        EXPECT_EQ(ancestry(*f).mid(c.chain.size()), (QStringList{"TComponent", "TObject"}));
    }
    // The run-time parents are the catalogue's own: the real tEcrPrg is an ancestor, so
    // As<tEcrPrg> stays sound.
    std::unique_ptr<tEcrFnct> f = create(QStringLiteral("tEcrPrgTecPLUSale"));
    // A program type must cast to tEcrPrg and must not cast to tEcrRpt.
    EXPECT_NE(As<tEcrPrg>(f.get()), nullptr);
    EXPECT_EQ(As<tEcrRpt>(f.get()), nullptr);
}

TEST_F(EcrCatalogueTest, CatalogueTypesRefuseEveryTransfer)
{
    // The message a type refuses its table with, or nothing when it opens it.
    const auto refusal = [](tEcrFnct& f) -> QString {
        // Defines the table into an empty TableDef; an ETypeNotAvailable yields its message, no
        // exception yields an empty string, and any other exception leaves the lambda.
        try {
            TableDef def;
            f.DefineTable(def);
        } catch (const ETypeNotAvailable& e) {
            return e.Message();
        }
        return {};
    };
    for (const QString& cls : CatalogueClassNames()) {
        // Each catalogue class must refuse with a message naming itself in parentheses, e.g.
        // "(tEcrPrgTecPLUSale)".
        std::unique_ptr<tEcrFnct> f = create(cls);
        EXPECT_TRUE(refusal(*f).contains(QLatin1Char('(') + cls + QLatin1Char(')'))) << cls.toStdString();
    }
    // The plain bases have no table to refuse.
    tEcrPrg base;
    // A plain tEcrPrg built on the stack defines its table without throwing, so the refusal is the
    // catalogue types' own.
    EXPECT_TRUE(refusal(base).isEmpty());
}

TEST_F(EcrCatalogueTest, StreamsCarryTheRealClassName)
{
    // Creates a program type by name with CreateEcrPrg and gives it a program id that must survive
    // the round trip.
    std::unique_ptr<tEcrPrg> p = CreateEcrPrg(QStringLiteral("tEcrPrgTecMa1535PLUStock"), nullptr);
    p->SetPrgId(QStringLiteral("Store4"));
    const QByteArray bytes = StreamObject(p.get());
    // The explicit length of 32 is needed because the literal holds a NUL byte; it covers the
    // signature, the class name as written and the two bytes after it, so the stream names the
    // real class, not a base.
    EXPECT_TRUE(bytes.startsWith(QByteArray("TPF0\x06\x18tEcrPrgTecMa1535PLUStock\x01\x00", 32)));
    std::unique_ptr<TObject> back = UnstreamObject(bytes);
    ASSERT_NE(back, nullptr);
    // Unstreaming must rebuild the same class, which is what makes the static_casts below sound.
    EXPECT_EQ(back->ClassType(), p->ClassType());
    // The program name is not set here, so "PLU Stock" comes from the class that was rebuilt.
    EXPECT_EQ(static_cast<tEcrPrg*>(back.get())->PrgName(), QStringLiteral("PLU Stock"));
    EXPECT_EQ(static_cast<tEcrPrg*>(back.get())->GetPrgId(), QStringLiteral("Store4"));
}
