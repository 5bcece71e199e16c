// The register models: their lists in creation order, names, drivers and
// chooser levels; the chooser walk; the program-name and report lists; the
// lookups and the pickers.

#include "EcrClasses.h"
#include "ModelLibraries.h"
#include "EcrModelExpect.h"
#include "EcrTecUnit.h"
#include "ObjPerst.h"
#include "ScriptedEcrWindows.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the model tests; its only job is the per-test setup below.
class EcrModel : public ::testing::Test {
protected:
    // Registers the model libraries before each test, so that the by-name creation through
    // CreateEcr, CreateEcrPrg, CreateEcrRpt and ModelOf has its classes to look up.
    void SetUp() override { RegisterModelLibraries(); }
};

// Turns a list into the class names of its items, in list order; a null list gives an empty list,
// so it compares equal to an empty expectation instead of crashing.
QStringList classNames(const TArray* list)
{
    QStringList names;
    if (list)
        for (TObject* o : *list)
            names << o->ClassName();
    return names;
}

// Lists the class names of the model's sub-models in the order SubModels returns them, for
// comparison with the expected chooser entries.
QStringList subModelNames(const tEcr& ecr)
{
    QStringList names;
    for (TClassRef c : ecr.SubModels())
        names << c->ClassName();
    return names;
}

} // namespace

// Builds every expected model by class name and checks, per model, the naming strings, the driver,
// the sub-model list, both item lists and the sizes of the four program-name lists.
TEST_F(EcrModel, EveryModelClassBuildsItsListsInOrderAndDescribesItself)
{
    for (const ExpectedModel& e : ExpectedModels()) {
        SCOPED_TRACE(e.Class);
        TComponent machine;
        // The component passed to CreateEcr becomes the model's owner, which the next checks rely
        // on.
        std::unique_ptr<tEcr> m = CreateEcr(QString::fromLatin1(e.Class), &machine);
        EXPECT_EQ(m->ClassName(), QLatin1String(e.Class));
        EXPECT_EQ(m->Owner(), &machine);
        EXPECT_EQ(m->MfgName(), QLatin1String(e.MfgName));
        EXPECT_EQ(m->ModelName(), QLatin1String(e.ModelName));
        EXPECT_EQ(m->RomName(), QLatin1String(e.RomName));
        EXPECT_EQ(EcrDriverClassName(m->ComModToUse()), QLatin1String(e.Driver));
        // An empty expected list marks a leaf model that offers no further choice.
        EXPECT_EQ(subModelNames(*m), e.SubModels);
        EXPECT_EQ(m->UpgradeSuffix(), QString());

        // Both lists must exist even for a model with no items; the later loops dereference them
        // without a null check.
        ASSERT_NE(m->Prgs(), nullptr);
        ASSERT_NE(m->Rpts(), nullptr);
        EXPECT_EQ(classNames(m->Prgs()), e.Prgs);
        EXPECT_EQ(classNames(m->Rpts()), e.Rpts);
        EXPECT_EQ(m->PrgCount(), e.Prgs.size());
        EXPECT_EQ(m->RptCount(), e.Rpts.size());
        // ItemClass ties each list to its base type, so a program list holds only tEcrPrg items
        // and a report list only tEcrRpt items.
        EXPECT_EQ(m->Prgs()->ItemClass, tEcrPrg::StaticClass());
        EXPECT_EQ(m->Rpts()->ItemClass, tEcrRpt::StaticClass());
        // Every item is owned by the model that created it, not by the component that owns the
        // model.
        for (TObject* o : *m->Prgs())
            EXPECT_EQ(static_cast<tEcrPrg*>(o)->Owner(), m.get());
        for (TObject* o : *m->Rpts())
            EXPECT_EQ(static_cast<tEcrRpt*>(o)->Owner(), m.get());

        // Only the counts are compared here; the exact contents are checked for one model in
        // ProgramNameListsFollowCapabilitiesAndClearOnlyForMaintenance.
        QStringList send, sendAll, save, maint;
        m->PrgsToSend(send);
        m->PrgsToSendAll(sendAll);
        m->PrgsToSave(save);
        m->PrgsToMaint(maint);
        EXPECT_EQ(send.size(), e.Send);
        EXPECT_EQ(sendAll.size(), e.SendAll);
        EXPECT_EQ(save.size(), e.Save);
        EXPECT_EQ(maint.size(), e.Maint);
    }
}

// The Tec models report zero for the three size queries, and the shared 1450 level can be built
// directly but is never registered for streaming.
TEST_F(EcrModel, TecModelsAnswerZeroSizesAndSharedLevelsStayUnregistered)
{
    for (const ExpectedModel& e : ExpectedModels()) {
        std::unique_ptr<tEcr> m = ModelOf(e.Class);
        // As yields null for models that are not tEcrTec, so the size checks run only on the Tec
        // family.
        if (auto* tec = As<tEcrTec>(m.get())) {
            EXPECT_EQ(tec->BlkMaxBytes(), 0);
            EXPECT_EQ(tec->PtrnStrLen(), 0);
            EXPECT_EQ(tec->RamFlByteSz(), 0);
        }
    }
    // The shared 1450 level is a class of its own that nothing stores or offers.
    EXPECT_FALSE(IsStreamableRegistered(QStringLiteral("tEcrTec1450")));
    // Both 1450 variants derive from the shared level, while the 1650 does not.
    EXPECT_TRUE(ModelOf("tEcrTecFs1450")->Is<tEcrTec1450>());
    EXPECT_TRUE(ModelOf("tEcrTecMa1450")->Is<tEcrTec1450>());
    EXPECT_FALSE(ModelOf("tEcrTecFs1650")->Is<tEcrTec1450>());
    tEcrTec1450 level;
    // Create with a null owner gives a model that belongs to no component.
    level.Create(nullptr);
    EXPECT_EQ(level.ModelName(), QStringLiteral("1450"));
    EXPECT_EQ(level.RomName(), QStringLiteral("ROM UNDEFINED"));
    EXPECT_EQ(level.ComModToUse(), EcrDriver::Tec);
    EXPECT_EQ(level.PrgCount(), 0);
    EXPECT_TRUE(level.SubModels().empty());
}

// Each case scripts the answers for the chooser windows in turn; an empty answer closes the window
// and ends the walk with no model.
TEST_F(EcrModel, ChooserWalksManufacturerModelAndRomVersion)
{
    struct Case {
        std::deque<QString> answers;
        const char* chosen; // nullptr: nothing chosen
        int levels;         // windows shown
    };
    // The SL9000 cases need a third window for the ROM version; every other model is chosen after
    // two. The Ma1535 answer yields tEcrTecMA1535, with its letter case differing from the answer.
    const Case cases[] = {
        {{"Tec", "Fs1650"}, "tEcrTecFs1650", 2},
        {{"Tec", "1350"}, "tEcrTec1350", 2},
        {{"Tec", "Ma1535"}, "tEcrTecMA1535", 2},
        {{"Tec", "SL9000", "2.3"}, "tEcrTecSL9000V23", 3},
        {{"Tec", "SL9000", "1.0"}, "tEcrTecSL9000V10", 3},
        {{"Tec", "SL9000", ""}, nullptr, 3}, // the ROM window cancelled
        {{"Tec", ""}, nullptr, 2},
        {{""}, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.front().toStdString() + " / " + (c.chosen ? c.chosen : "none"));
        // While it lives, the scripted chooser is the one CreateBySelection asks; it records each
        // window's caption and lines.
        ScriptedEcrChooser chooser;
        chooser.Answers = c.answers;
        TComponent machine;
        // The same component owns whatever model is chosen.
        std::unique_ptr<tEcr> chosen = tEcr::CreateBySelection(&machine);
        if (c.chosen) {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->ClassName(), QLatin1String(c.chosen));
            EXPECT_EQ(chosen->Owner(), &machine);
            EXPECT_GT(chosen->PrgCount(), 0);
        } else {
            EXPECT_EQ(chosen, nullptr);
        }
        // The number of captions equals the number of windows shown, so a cancel at level one
        // shows only the manufacturer window.
        ASSERT_EQ(chooser.Captions.size(), c.levels);
        EXPECT_EQ(chooser.Captions[0], QStringLiteral("Select Manufacturer"));
        EXPECT_EQ(chooser.Lines[0], QStringList{QStringLiteral("Tec")});
        if (c.levels > 1) {
            EXPECT_EQ(chooser.Captions[1], QStringLiteral("Select Model"));
            // The model names are listed in sorted order, not in the order the model classes are
            // created.
            EXPECT_EQ(chooser.Lines[1], (QStringList{"1350", "Fs1450", "Fs1650", "Fs2600", "Ma1450", "Ma1535",
                                                     "Ma1650", "SL9000"}));
        }
        if (c.levels > 2) {
            EXPECT_EQ(chooser.Captions[2], QStringLiteral("Select ROM Version"));
            EXPECT_EQ(chooser.Lines[2], (QStringList{"1.0", "2.3", "2.8"}));
        }
    }
}

// GetModel takes ownership of the model it is given and returns either that model, a deeper choice
// or nothing.
TEST_F(EcrModel, ChooserLevelsOfEachClass)
{
    // A leaf is its own choice; the shared 1450 level asks for a ROM version
    // over an empty list, which can only be closed.
    ScriptedEcrChooser chooser;
    std::unique_ptr<tEcr> leaf = ModelOf("tEcrTecFs2600");
    tEcr* const leafPtr = leaf.get();
    // A leaf comes back as the very same object, and no window opens.
    EXPECT_EQ(tEcr::GetModel(std::move(leaf)).get(), leafPtr);
    EXPECT_TRUE(chooser.Captions.isEmpty());

    auto level = std::make_unique<tEcrTec1450>();
    level->Create(nullptr);
    // For the level, GetModel returns null after one ROM window with no lines, because the level
    // has no sub-models to offer.
    EXPECT_EQ(tEcr::GetModel(std::move(level)), nullptr);
    EXPECT_EQ(chooser.Captions, QStringList{QStringLiteral("Select ROM Version")});
    EXPECT_TRUE(chooser.Lines[0].isEmpty());

    // The single answer is used by the SL9000's ROM window, giving the 2.8 model.
    chooser.Answers = {QStringLiteral("2.8")};
    std::unique_ptr<tEcr> scale = tEcr::GetModel(ModelOf("tEcrTecSL9000"));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->ClassName(), QStringLiteral("tEcrTecSL9000V28"));

    // Without an installed chooser every level closes without a choice.
    {
        // Scoping a second chooser checks that installing one stacks on top of the current chooser
        // and does not replace it.
        ScriptedEcrChooser inner; // restores the outer one when it goes
    }
    EXPECT_EQ(&EcrChooser(), &chooser);

    // Any mode other than the ones SelectModel knows raises an Exception naming the method; 3 is
    // one such mode.
    try {
        ModelOf("tEcrTec")->SelectModel(3);
        FAIL() << "mode 3 accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown Mode in SelectModel"));
    }
}

// Creating by name checks the kind as well as the name: a registered class of the wrong kind
// raises EInvalidEcrClass, while an unknown name raises EClassNotRegistered.
TEST_F(EcrModel, TypesAreCreatedOnlyAsTheirKind)
{
    try {
        CreateEcrPrg(QStringLiteral("tEcrRptTecHourly"), nullptr);
        FAIL() << "a report type made a program";
    } catch (const EInvalidEcrClass& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("tEcrRptTecHourly is not a tEcrPrg class"));
    }
    EXPECT_THROW(CreateEcr(QStringLiteral("tEcrPrgTecPLUSale"), nullptr), EInvalidEcrClass);
    EXPECT_THROW(CreateEcrRpt(QStringLiteral("tEcrRptTecNoSuchReport"), nullptr), EClassNotRegistered);
}

// With no chooser installed, selection returns null rather than failing.
TEST_F(EcrModel, WithoutChooserNothingIsChosen)
{
    // SetEcrChooser returns the chooser it replaced, and it is put back afterwards so later tests
    // are unaffected.
    IEcrChooser* previous = SetEcrChooser(nullptr);
    EXPECT_EQ(tEcr::CreateBySelection(nullptr), nullptr);
    SetEcrChooser(previous);
}

// The four lists come from the same programs, filtered by what each program can do; only the
// maintenance list is cleared first.
TEST_F(EcrModel, ProgramNameListsFollowCapabilitiesAndClearOnlyForMaintenance)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecSL9000V10");
    QStringList send, sendAll, save, maint;
    m->PrgsToSend(send);
    m->PrgsToSendAll(sendAll);
    m->PrgsToSave(save);
    m->PrgsToMaint(maint);
    EXPECT_EQ(send, (QStringList{"Date/Time", "Ingredient", "Nutrition", "PLU", "PLU Changes Only",
                                 "Delete All PLUs from Scale", "PLU Delete Indiv", "Speed Key", "Vendor"}));
    EXPECT_EQ(sendAll, (QStringList{"Date/Time", "Ingredient", "Nutrition", "PLU", "Speed Key", "Vendor"}));
    EXPECT_EQ(save, (QStringList{"Date/Time", "Ingredient", "Number of PLUs", "Nutrition", "PLU"}));
    EXPECT_EQ(maint, (QStringList{"Date/Time", "Ingredient", "Number of PLUs", "Nutrition", "PLU", "PLU Sale",
                                  "Speed Key", "Vendor"}));

    // The send, send-all and receive lists add to what is there; the
    // maintenance list starts afresh.
    QStringList twice = {QStringLiteral("kept")};
    m->PrgsToSend(twice);
    m->PrgsToSend(twice);
    // Send appends nine names on each call, so one kept entry plus two calls gives 1 + 2 × 9 = 19.
    EXPECT_EQ(twice.size(), 1 + 2 * send.size());
    EXPECT_EQ(twice.first(), QStringLiteral("kept"));
    QStringList all = {QStringLiteral("kept")};
    m->PrgsToSendAll(all);
    m->PrgsToSave(all);
    // Send-all appends 6 names and save appends 5, giving 1 + 6 + 5 = 12.
    EXPECT_EQ(all.size(), 1 + sendAll.size() + save.size());
    QStringList again = {QStringLiteral("gone")};
    m->PrgsToMaint(again);
    m->PrgsToMaint(again);
    // The maintenance list is cleared before it is filled, so "gone" is dropped and two calls
    // leave the same result as one.
    EXPECT_EQ(again, maint);

    // The 1350's logon program and its preset codes have no capability at all.
    std::unique_ptr<tEcr> m1350 = ModelOf("tEcrTec1350");
    QStringList maint1350;
    m1350->PrgsToMaint(maint1350);
    EXPECT_FALSE(maint1350.contains(QStringLiteral("Opening Communications")));
    EXPECT_FALSE(maint1350.contains(QStringLiteral("PLU Preset Code")));
    QStringList send1350;
    m1350->PrgsToSend(send1350);
    // A program can be offered for a single send without being offered for send-all.
    EXPECT_TRUE(send1350.contains(QStringLiteral("PLU Price Change")));
    QStringList sendAll1350;
    m1350->PrgsToSendAll(sendAll1350);
    EXPECT_FALSE(sendAll1350.contains(QStringLiteral("PLU Price Change")));
}

// Each report's display name appears once, in alphabetical order, and the list is cleared before
// it is filled.
TEST_F(EcrModel, ReportListNamesEachReportOnceAndStartsAfresh)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecMA1535");
    QStringList names = {QStringLiteral("gone")};
    m->MakeRptLstBx(names);
    EXPECT_EQ(names, (QStringList{"Cashier", "Cashier (Accumulative)", "Department", "Dept. (Accumulative)",
                                  "Financial", "Financial (Accumulative)", "Hourly Report", "In-drawer report",
                                  "PLU", "PLU (Accumulative)", "PLU By Group", "PLU Clerk Sales"}));

    // Two reports of one name ("Cashier") are listed once.
    m->Rpts()->Add(CreateEcrRpt(QStringLiteral("tEcrRptTec1450Cashier"), m.get()).release());
    // The added report shares the display name "Cashier" with one already in the list, so the size
    // stays 12.
    m->MakeRptLstBx(names);
    EXPECT_EQ(names.count(QStringLiteral("Cashier")), 1);
    EXPECT_EQ(names.size(), 12);

    // A model with no reports gives an empty list, which also clears the names left from before.
    std::unique_ptr<tEcr> none = ModelOf("tEcrTec");
    none->MakeRptLstBx(names);
    EXPECT_TRUE(names.isEmpty());
}

// Program lookup by class is a static function and case-sensitive; report lookup by class is a
// member function and ignores letter case.
TEST_F(EcrModel, LookupsByClassAndByName)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecFs1450");
    tEcrPrg* sale = tEcr::FindPrgByClass(m.get(), QStringLiteral("tEcrPrgTecPLUSale"));
    ASSERT_NE(sale, nullptr);
    // The PLU sale program is the model's program at index 29.
    EXPECT_EQ(sale, m->Prg(29));
    EXPECT_EQ(tEcr::FindPrgByClass(m.get(), QStringLiteral("tecrprgtecplusale")), nullptr);
    EXPECT_EQ(tEcr::FindPrgByClass(nullptr, QStringLiteral("tEcrPrgTecPLUSale")), nullptr);
    // Only the programs of the model given are searched, so a class belonging to another model is
    // not found.
    EXPECT_EQ(tEcr::FindPrgByClass(m.get(), QStringLiteral("tEcrPrgTecMa1450PLU")), nullptr);

    EXPECT_EQ(m->FindRptByClass(QStringLiteral("TECRRPTTECPLUBYDEPT")), m->Rpt(10));
    EXPECT_EQ(m->FindRptByClass(QStringLiteral("tEcrRptTecCustomer")), nullptr);

    // Copies by display name, letter case ignored: separate objects of the
    // same class with the same options, linked to the model.
    sale->SetOpt(3, 7);
    sale->SetPrgId(QStringLiteral("Store2"));
    // Clones are looked up by display name, ignoring letter case, and are new objects owned by the
    // model.
    std::unique_ptr<tEcrPrg> copy = m->ClonePrgByName(QStringLiteral("plu sale"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), sale);
    EXPECT_EQ(copy->ClassName(), QStringLiteral("tEcrPrgTecPLUSale"));
    EXPECT_EQ(copy->GetOpt(3), 7);
    EXPECT_EQ(copy->GetPrgId(), QStringLiteral("Store2"));
    EXPECT_EQ(copy->Owner(), m.get());
    EXPECT_EQ(m->ClonePrgByName(QStringLiteral("no such program")), nullptr);

    // The first report of a name wins.
    m->Rpts()->Add(CreateEcrRpt(QStringLiteral("tEcrRptTecCashier"), m.get()).release());
    // The earlier tEcrRptTec1450Cashier wins over the one appended after it, so the first match in
    // list order is cloned.
    std::unique_ptr<tEcrRpt> cashier = m->CloneRptByName(QStringLiteral("CASHIER"));
    ASSERT_NE(cashier, nullptr);
    EXPECT_EQ(cashier->ClassName(), QStringLiteral("tEcrRptTec1450Cashier"));
    EXPECT_EQ(cashier->Owner(), m.get());
}

// IndexOf finds a separate object of the same class, showing that the lists compare items by
// display name and not by identity.
TEST_F(EcrModel, CompareFunctionsFindByDisplayName)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecFs2600");
    std::unique_ptr<tEcrPrg> probe = CreateEcrPrg(QStringLiteral("tEcrPrgTecFs2600Menu"), nullptr);
    EXPECT_EQ(m->Prgs()->IndexOf(probe.get()), 29);
    std::unique_ptr<tEcrRpt> rprobe = CreateEcrRpt(QStringLiteral("tEcrRptTecHourly"), nullptr);
    EXPECT_EQ(m->Rpts()->IndexOf(rprobe.get()), 6);
    // The comparison functions return cmpLess or cmpGreater according to display-name order, as
    // the trailing names show.
    EXPECT_EQ(ComparePrgs(m->Prg(1), m->Prg(2)), cmpLess); // "Amount Limit ..." < "Canada Tax ..."
    EXPECT_EQ(CompareRpts(m->Rpt(2), m->Rpt(1)), cmpGreater); // "Credit" > "All Media Sales"
    // The compare functions can also be found by their names.
    EXPECT_EQ(FindCompareFunc(QStringLiteral("ComparePrgs")), &ComparePrgs);
    EXPECT_EQ(FindCompareFunc(QStringLiteral("CompareRpts")), &CompareRpts);
}

// Picks hand back clones owned by the caller; a cancelled pick gives null or an empty optional.
TEST_F(EcrModel, PickersWorkOnTheModelsLists)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTec1350");
    {
        // No picker installed: every pick ends as cancelled.
        IEcrReportPicker* rpt = SetEcrReportPicker(nullptr);
        // Both pickers are removed together and restored together, so later picks in this test use
        // the scripted ones.
        IEcrProgramPicker* prg = SetEcrProgramPicker(nullptr);
        EXPECT_EQ(m->SelectARpt(), nullptr);
        EXPECT_EQ(m->SelectAPrg(PickPrgsToSend), nullptr);
        EXPECT_FALSE(m->SelectPrgs(PickPrgsToSave).has_value());
        SetEcrReportPicker(rpt);
        SetEcrProgramPicker(prg);
    }

    // The answers are used in order, one per pick; an empty answer cancels, and "|" separates the
    // names of a multiple pick.
    ScriptedEcrPickers pickers;
    pickers.Answers = {QStringLiteral("Hourly"), QString(), QStringLiteral("Clerk"),
                       QStringLiteral("Tax Table|PLU")};
    std::unique_ptr<tEcrRpt> hourly = m->SelectARpt();
    ASSERT_NE(hourly, nullptr);
    EXPECT_EQ(hourly->ClassName(), QStringLiteral("tEcrRptTec1350Hourly"));
    // The report returned is a copy, not the model's own object.
    EXPECT_NE(hourly.get(), m->FindRptByClass(QStringLiteral("tEcrRptTec1350Hourly")));
    // This pick uses the empty answer and so is cancelled.
    EXPECT_EQ(m->SelectARpt(), nullptr);
    std::unique_ptr<tEcrPrg> clerk = m->SelectAPrg(PickPrgsToMaint);
    ASSERT_NE(clerk, nullptr);
    EXPECT_EQ(clerk->ClassName(), QStringLiteral("tEcrPrgTec1350Clerk"));
    std::optional<TEcrPrgChoices> chosen = m->SelectPrgs(PickPrgsToSend);
    ASSERT_TRUE(chosen.has_value());
    ASSERT_EQ(chosen->size(), 2u);
    EXPECT_EQ((*chosen)[1].Prg->ClassName(), QStringLiteral("tEcrPrgTec1350PLU"));
    // Only the program pickers record a kind; the two report picks leave no entry.
    EXPECT_EQ(pickers.Kinds, (std::vector<int>{PickPrgsToMaint, PickPrgsToSend}));
    // The identifier passed in reaches the picker as the edit's default.
    m->EditPrgIds(QStringLiteral("Store9"));
    EXPECT_EQ(pickers.EditedDefaults, QStringList{QStringLiteral("Store9")});
}
