// Actions and scripts: titles, choosing an action, a stored script read
// back with its machine as the actions' context, the turn of GetNextActn,
// a held object that cannot be written, and the script list.

#include "Failure.h"
#include "ObjPerst.h"
#include "PollingHome.h"
#include "ScriptedEcrWindows.h"
#include "ScriptedPollingWindows.h"

#include <gtest/gtest.h>

namespace {

// A program type whose writer fails, as a program with a damaged table would.
class tBrokenPrg : public tEcrPrg {
    // Registered in SetUp with the ordinary program reader and a writer that always throws
    // EWriteError("Disk full"). Only writing fails, and the tests expect that message's text after
    // their own first line.
    RUV_CLASS(tBrokenPrg, tEcrPrg)
    QString PrgName() const override { return QStringLiteral("Broken"); }
};

// Each test starts with a new machine, REG1, stored in the test's data; the helpers below build
// scripts and actions against that machine's register model.
class Scripts : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        // The check stops a later test from registering tBrokenPrg a second time.
        if (!IsStreamableRegistered("tBrokenPrg"))
            RegisterStreamable<tBrokenPrg>({ReadEcrPrg}, {[](const TObject*, TObjectWriter&) {
                                               throw EWriteError(QStringLiteral("Disk full"));
                                           }});
        machine = NewMachine("REG1");
        Store(*machine);
    }

    // Prg and Rpt count from 1, as every test here indexes them.
    tEcr& model() { return *machine->GetEcr(); }
    QString prgName(int i) { return model().Prg(i)->PrgName(); }
    QString rptName(int i) { return model().Rpt(i)->RptName(); }

    // A script of the three action kinds for the machine.
    std::unique_ptr<tScrpt> threeActions(const QString& id)
    {
        // A script made for the model takes its model class from it. The script loaded back in the
        // second test reports tEcrTecFs1650.
        std::unique_ptr<tScrpt> s = tScrpt::Create(nullptr, &model());
        s->ScrptID = id;
        auto snd = tActn::New(tActnPrgSnd::StaticClass(), machine.get(), model());
        // Program 1's id and option 4 are set, and report 1's option 2 below, before the actions
        // take them. The loading test then reads back "Winter", 44 and 1 to show that what the
        // actions hold went into the store.
        model().Prg(1)->SetPrgId("Winter");
        model().Prg(1)->SetOpt(4, 44);
        static_cast<tActnPrgSnd*>(snd.get())->SetProgram(*model().Prg(1));
        auto rec = tActn::New(tActnPrgRec::StaticClass(), machine.get(), model());
        static_cast<tActnPrgRec*>(rec.get())->SetProgram(*model().Prg(2));
        auto rpt = tActn::New(tActnRpt::StaticClass(), machine.get(), model());
        model().Rpt(1)->SetOpt(2, 1);
        static_cast<tActnRpt*>(rpt.get())->SetReport(*model().Rpt(1));
        s->AddAction(std::move(snd));
        s->AddAction(std::move(rec));
        s->AddAction(std::move(rpt));
        return s;
    }
    // Writes the script as a new record of the script file and returns with the file's object
    // cleared.
    static void insert(const tScrpt& s)
    {
        tScrptFile& f = OpenScriptFile();
        f.SetObject(&s);
        f.Insert();
        // Callers pass temporaries such as *threeActions(...), which die at the end of the call's
        // statement. Clearing the object keeps the file from pointing at a destroyed script.
        f.SetObject(nullptr);
    }

    std::unique_ptr<tMachine> machine;
};

// Send and receive actions share TProgramAction and hold a Program; a report action holds a
// Report. Any other action gives nullptr.
tEcrFnct* heldOf(tActn* a)
{
    if (auto* p = dynamic_cast<TProgramAction*>(a))
        return p->Program.get();
    if (auto* r = As<tActnRpt>(a))
        return r->Report.get();
    return nullptr;
}

} // namespace

TEST_F(Scripts, DisplayTitles)
{
    // Fresh actions hold nothing, so each title is its kind alone. The base tActn gives
    // "UNDEFINED".
    auto snd = tActn::New(tActnPrgSnd::StaticClass(), machine.get(), model());
    auto rec = tActn::New(tActnPrgRec::StaticClass(), machine.get(), model());
    auto rpt = tActn::New(tActnRpt::StaticClass(), machine.get(), model());
    tActn base;
    const std::pair<tActn*, QString> bare[] = {
        {snd.get(), "PROGRAM SEND"}, {rec.get(), "PROGRAM RECEIVE"}, {rpt.get(), "REPORT POLL"}, {&base, "UNDEFINED"}};
    for (const auto& [a, text] : bare)
        EXPECT_EQ(a->DispTitle(), text) << "nothing held: the title alone";

    // Once a program or report is held, DispTitle appends " - " and its name, e.g. "PROGRAM SEND -
    // " followed by program 1's name.
    static_cast<tActnPrgSnd*>(snd.get())->SetProgram(*model().Prg(1));
    static_cast<tActnPrgRec*>(rec.get())->SetProgram(*model().Prg(2));
    static_cast<tActnRpt*>(rpt.get())->SetReport(*model().Rpt(1));
    EXPECT_EQ(snd->DispTitle(), "PROGRAM SEND - " + prgName(1));
    EXPECT_EQ(rec->DispTitle(), "PROGRAM RECEIVE - " + prgName(2));
    EXPECT_EQ(rpt->DispTitle(), "REPORT POLL - " + rptName(1));
    EXPECT_EQ(base.Title(), "UNDEFINED");
    // The base action has no way to choose, so Select throws EAbstractError.
    EXPECT_THROW(base.Select(model()), EAbstractError);
}

TEST_F(Scripts, AStoredScriptReadsItsActionsWithTheMachineItIsLoadedFor)
{
    insert(*threeActions("Nightly"));
    CloseScriptFile();

    std::unique_ptr<tMachine> other = NewMachine("REG2");
    // 88 is set only on this unsaved machine, so a store number of 88 reached through an action's
    // held object shows the copy came from the machine passed to LoadScript.
    other->StoreNumber = 88;
    std::unique_ptr<tScrpt> s = LoadScript("Nightly", other.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetModelClass(), tEcrTecFs1650::StaticClass());
    EXPECT_FALSE(s->Broken());
    ASSERT_EQ(s->ActionCount(), 3);
    const char* kinds[] = {"tActnPrgSnd", "tActnPrgRec", "tActnRpt"};
    for (int i = 1; i <= 3; ++i) {
        tActn* a = s->Action(i);
        EXPECT_EQ(a->ClassName(), kinds[i - 1]);
        EXPECT_EQ(a->ModelName, "Fs1650");
        ASSERT_TRUE(a->Machine());
        EXPECT_EQ(a->Machine()->MachineId, "REG2");
        EXPECT_NE(a->Machine(), other.get()) << "the action's own copy";
        tEcrFnct* held = heldOf(a);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->Owner(), a->Machine()->GetEcr()) << kinds[i - 1];
        // The held object's owner is the copy's register, and that register's owner is the machine
        // copy itself.
        EXPECT_EQ(As<tMachine>(held->Owner()->Owner())->StoreNumber, 88);
        EXPECT_TRUE(a->IsBound());
    }
    auto* snd = static_cast<tActnPrgSnd*>(s->Action(1));
    EXPECT_EQ(snd->Program->GetPrgId(), "Winter");
    EXPECT_EQ(snd->Program->GetOpt(4), 44);
    EXPECT_EQ(static_cast<tActnRpt*>(s->Action(3))->Report->GetOpt(2), 1);
    EXPECT_EQ(s->Action(2)->DispTitle(), "PROGRAM RECEIVE - " + prgName(2));

    // Loaded for no machine, the actions have none and hold unbound objects.
    std::unique_ptr<tScrpt> loose = LoadScript("Nightly", nullptr);
    ASSERT_EQ(loose->ActionCount(), 3);
    EXPECT_FALSE(loose->Action(1)->Machine());
    EXPECT_FALSE(loose->Action(3)->IsBound());
    // An id with no record gives a null script.
    EXPECT_FALSE(LoadScript("Weekly", other.get()));
}

TEST_F(Scripts, GetNextActnTakesTurnsAndCopiesTheOptions)
{
    std::unique_ptr<tScrpt> s = threeActions("Two");
    // Deleting the third action leaves two. The four calls then give the first, the second, the
    // end of the turn (false) and the first again.
    s->Actions()->DeleteKeepOrder(3);
    s->ExportAfterSave = true;
    s->ExportFileName = "polls.txt";
    tActn* a = nullptr;
    std::vector<bool> answers;
    std::vector<tActn*> handed;
    for (int i = 0; i < 4; ++i) {
        answers.push_back(s->GetNextActn(a));
        handed.push_back(a);
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(handed[0], s->Action(1));
    EXPECT_EQ(handed[1], s->Action(2));
    EXPECT_EQ(handed[2], s->Action(2)) << "after the last one the variable is left as it was";
    EXPECT_EQ(handed[3], s->Action(1));
    // Each action handed out took the script's export settings, so both actions now carry them.
    EXPECT_TRUE(s->Action(1)->ExportAfterSave);
    EXPECT_EQ(s->Action(2)->ExportFileName, "polls.txt");

    std::unique_ptr<tScrpt> empty = tScrpt::Create(nullptr, &model());
    tActn* none = nullptr;
    EXPECT_FALSE(empty->GetNextActn(none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(Scripts, AHeldObjectThatCannotBeWrittenFailsTheSaveAndKeepsTheRecord)
{
    insert(*threeActions("Nightly"));
    // The record's bytes are kept so the failed update can be checked against them below.
    const QByteArray stored = StoredBlob("Scripts", "ScrptId", "Nightly");

    std::unique_ptr<tScrpt> s = LoadScript("Nightly", machine.get());
    auto snd = tActn::New(tActnPrgSnd::StaticClass(), machine.get(), model());
    static_cast<tActnPrgSnd*>(snd.get())->Program = std::make_unique<tBrokenPrg>();
    s->AddAction(std::move(snd));

    tScrptFile& f = OpenScriptFile();
    // A script holding only the id positions the file on the Nightly record. The object is then
    // swapped to s for the update.
    tScrpt probe;
    probe.ScrptID = "Nightly";
    f.SetObject(&probe);
    ASSERT_TRUE(f.Find());
    const QString failure = FailureOf([&] {
        f.SetObject(s.get());
        f.Update();
    });
    // The first line names what was being written, here the send action's program; the second is
    // the writer's own message.
    EXPECT_EQ(failure, "Could not write prog (send action)\nDisk full");
    EXPECT_EQ(StoredBlob("Scripts", "ScrptId", "Nightly"), stored);

    s->ScrptID = "Copy";
    auto rec = tActn::New(tActnPrgRec::StaticClass(), machine.get(), model());
    static_cast<tActnPrgRec*>(rec.get())->Program = std::make_unique<tBrokenPrg>();
    // A receive action whose program is broken goes at position 4. Inserted as "Copy", its failure
    // reads "(save)" instead of "(send action)".
    s->Actions()->Put(4, rec.release());
    EXPECT_EQ(FailureOf([&] { insert(*s); }), "Could not write prog (save)\nDisk full");
    // The count stays at the one Nightly record, so the failed insert left no partial row.
    EXPECT_EQ(RowCount("Scripts"), 1) << "nothing truncated was stored";
}

TEST_F(Scripts, ListScriptsFiltersByModelListsBrokenScriptsApartAndDeletesNothing)
{
    insert(*threeActions("Fs One"));
    insert(*threeActions("Fs Two"));
    std::unique_ptr<tMachine> ma = NewMachine("MA", "COM2", "tEcrTecMa1650");
    std::unique_ptr<tScrpt> maScript = tScrpt::Create(nullptr, ma->GetEcr());
    maScript->ScrptID = "Ma One";
    insert(*maScript);
    // A script of the bare base model, and one whose model class is gone.
    tEcr base;
    base.Create(nullptr);
    std::unique_ptr<tScrpt> bare = tScrpt::Create(nullptr, &base);
    bare->ScrptID = "Bare";
    insert(*bare);
    std::unique_ptr<tScrpt> gone = tScrpt::Create(nullptr, ma->GetEcr());
    gone->ScrptID = "Gone";
    insert(*gone);
    // The class name in the stored bytes is replaced by one the code does not know, and that
    // record then loads as broken.
    SetStoredBlob("Scripts", "ScrptId", "Gone",
                  Patched(StoredBlob("Scripts", "ScrptId", "Gone"), "tEcrTecMa1650", "tEcrTecMa9999"));
    CloseScriptFile();

    QStringList fs, all{"Fs One"}, broken;
    // Filtered by this machine's model, only the two Fs scripts are listed.
    ListScripts(fs, &model());
    // With no model, every readable script is added to what the list already held, with no
    // duplicates; broken records go to the third list.
    ListScripts(all, nullptr, &broken);
    EXPECT_EQ(fs, QStringList({"Fs One", "Fs Two"}));
    EXPECT_EQ(all, QStringList({"Fs One", "Fs Two", "Ma One"})) << "kept what the list held, each id once";
    EXPECT_EQ(broken, QStringList({"Bare", "Gone"}));
    // Listing deletes nothing, so all five rows remain.
    EXPECT_EQ(RowCount("Scripts"), 5);

    std::unique_ptr<tScrpt> g = LoadScript("Gone", nullptr);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->Broken());
    EXPECT_EQ(g->ModelClassName(), "tEcrTecMa9999");
    tScrptFile& f = OpenScriptFile();
    f.SetObject(g.get());
    ASSERT_TRUE(f.Find());
    f.SetObject(g.get());
    EXPECT_THROW(f.Update(), EWriteError) << "a broken script is not written over its record";
}

TEST_F(Scripts, SelectActionGivesTheChosenKindTheMachine)
{
    ScriptedPollingWindows windows;
    ScriptedEcrPickers pickers;
    // The scripted window chooses the report kind, and the picker then chooses report 2. Asked
    // records each question in order: the action list, then the report's options.
    windows.ActionTitles = {"REPORT POLL"};
    pickers.Answers = {rptName(2)};
    std::unique_ptr<tActn> a;
    ASSERT_TRUE(tActn::SelectAction(machine.get(), a, model()));
    EXPECT_EQ(windows.Asked, QStringList({"actions PROGRAM SEND|PROGRAM RECEIVE|REPORT POLL",
                                          "report options " + rptName(2)}));
    ASSERT_TRUE(a && a->Is<tActnRpt>());
    EXPECT_EQ(a->DispTitle(), "REPORT POLL - " + rptName(2));
    ASSERT_TRUE(a->Machine());
    EXPECT_EQ(static_cast<tActnRpt*>(a.get())->Report->Owner(), a->Machine()->GetEcr());

    // Selecting again on the action: the program kinds pick by their kind.
    std::unique_ptr<tActn> snd = tActn::New(tActnPrgRec::StaticClass(), machine.get(), model());
    pickers.Answers = {prgName(3)};
    windows.OptionAnswers = {false};
    EXPECT_FALSE(tActn::SelectAction(machine.get(), snd, model())) << "options cancelled";
    EXPECT_FALSE(snd);
    EXPECT_EQ(pickers.Kinds.back(), 1);

    windows.ActionTitles = {"PROGRAM SEND"};
    // An empty pick means no program was chosen, so no action is made.
    pickers.Answers = {""};
    std::unique_ptr<tActn> none;
    EXPECT_FALSE(tActn::SelectAction(machine.get(), none, model())) << "no program picked";
    EXPECT_FALSE(none);
}

TEST_F(Scripts, AScriptWithoutModelAsksForOneAndAbortsWithoutIt)
{
    ScriptedEcrChooser chooser;
    // Two answers, maker then model, choose tEcrTecMa1450 for a script made with no model.
    chooser.Answers = {"Tec", "Ma1450"};
    std::unique_ptr<tScrpt> s = tScrpt::Create(nullptr, nullptr);
    EXPECT_EQ(s->GetModelClass(), tEcrTecMa1450::StaticClass());
    EXPECT_EQ(s->ActionCount(), 0);
    // With no answers left, the question is abandoned and Create fails with "User Abort".
    EXPECT_EQ(FailureOf([] { tScrpt::Create(nullptr, nullptr); }), "User Abort");
}
