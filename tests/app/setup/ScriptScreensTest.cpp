// The script list, script editor and action picker, headless over their
// behaviours: a script of the three action kinds built, reordered, stored
// and read back; where added actions go; deleting keeps the order; the
// editor's checks; the list's edit, delete and duplicate; the action picker
// window returning each kind; the listing with more actions than fit; the
// windows offscreen.

#include "ActnSelectU.h"
#include "ListingMemo.h"
#include "ModalDriver.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "ScriptedEcrWindows.h"
#include "ScrptSelctU.h"
#include "SetupHome.h"
#include "SetupScreens.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// Fixture with headless windows that queue editor steps and list choices, plus ScriptedEcrPickers
// answering the model's program and report pickers from its Answers; machine A and its model serve
// every test.
class ScriptScreens : public SetupHome {
protected:
    void SetUp() override
    {
        SetupHome::SetUp();
        scripted = std::make_unique<ScriptedEcrPickers>();
    }
    void TearDown() override
    {
        // Released before the base tear-down, the reverse of the order SetUp made them in.
        scripted.reset();
        SetupHome::TearDown();
    }
    tMachine& a() { return *machines.at("A"); }
    tEcr& model() { return *a().GetEcr(); }
    // sendable counts from 0 through the names the model lists for sending, while rptName goes by
    // the model's report number, counting from 1.
    QString sendable(int i)
    {
        QStringList names;
        model().PrgsToSend(names);
        return names[i];
    }
    QString rptName(int i) { return model().Rpt(i)->RptName(); }

    // An editor over a new script with `count` report polls (reports 1..count).
    std::unique_ptr<tScrpt> reportScript(const QString& id, int count)
    {
        std::unique_ptr<tScrpt> s = tScrpt::Create(nullptr, &model());
        s->ScrptID = id;
        for (int i = 1; i <= count; ++i) {
            auto r = tActn::New(tActnRpt::StaticClass(), &a(), model());
            // Report numbers cycle through 1 to RptCount, so a count beyond the model's reports
            // wraps: with five reports, action 6 would poll report 1 again.
            static_cast<tActnRpt*>(r.get())->SetReport(*model().Rpt((i - 1) % model().RptCount() + 1));
            s->AddAction(std::move(r));
        }
        return s;
    }
    // The display titles of a stored script's actions.
    QStringList storedTitles(const QString& id)
    {
        std::unique_ptr<tScrpt> s = LoadScript(id, &a());
        QStringList titles;
        // Action numbers run from 1; a script that fails to load gives an empty list.
        for (int i = 1; s && i <= s->ActionCount(); ++i)
            titles << s->Action(i)->DispTitle();
        return titles;
    }

    HeadlessSetupWindows windows;
    std::unique_ptr<ScriptedEcrPickers> scripted; // made after the libraries install their own
    ScriptedEcrPickers& pickers() { return *scripted; }
};

} // namespace

TEST_F(ScriptScreens, AScriptOfTheThreeKindsIsBuiltReorderedStoredAndReadBack)
{
    // Mode 1 is maintenance, where Select is disabled and a double click edits; the ids come
    // sorted.
    ScriptList list(1, &model(), &a());
    EXPECT_EQ(list.Ids(), QStringList({"Empty", "One", "Two"}));
    // The step runs when Add opens the editor; its return value, Accept's result, decides whether
    // the list stores the script.
    windows.ScriptSteps.push_back([&](ScriptEditor& e) {
        EXPECT_EQ(e.EcrType(), "Tec, Fs1650, ROM UNDEFINED");
        windows.Actions = {"PROGRAM SEND"};
        // The kind comes from windows.Actions, then the pickers' answers are taken until the empty
        // one ends this AddActions after one program.
        pickers().Answers = {sendable(0), ""};
        e.AddActions();
        windows.Actions = {"PROGRAM RECEIVE"};
        pickers().Answers = {sendable(1), ""};
        e.AddActions();
        windows.Actions = {"REPORT POLL"};
        pickers().Answers = {rptName(1), rptName(2), ""}; // the same kind again until cancelled
        e.AddActions();
        EXPECT_EQ(e.Lines(), QStringList({"PROGRAM SEND - " + sendable(0), "PROGRAM RECEIVE - " + sendable(1),
                                          "REPORT POLL - " + rptName(1), "REPORT POLL - " + rptName(2)}));
        EXPECT_EQ(e.Selected(), 3) << "each appended action is selected";
        // Traced: [send, receive, r1, r2] with r2 selected; two MoveUps give [send, r2, receive,
        // r1], then selecting 0 and MoveDown gives [r2, send, receive, r1], the stored order
        // checked below.
        e.MoveUp();
        e.MoveUp();
        e.SetSelected(0);
        e.MoveDown();
        e.ScriptId = "Daily";
        return e.Accept();
    });
    list.Add();
    // One action list per AddActions, each offering the same three titles in that order.
    EXPECT_EQ(windows.Asked.filter("actions").size(), 3);
    EXPECT_EQ(windows.Asked.filter("actions").first(), "actions PROGRAM SEND|PROGRAM RECEIVE|REPORT POLL");
    EXPECT_EQ(list.Ids(), QStringList({"Daily", "Empty", "One", "Two"}));
    const QStringList expected = {"REPORT POLL - " + rptName(2), "PROGRAM SEND - " + sendable(0),
                                  "PROGRAM RECEIVE - " + sendable(1), "REPORT POLL - " + rptName(1)};
    EXPECT_EQ(storedTitles("Daily"), expected);
    // The load after closing the script file checks what storage holds: each action comes back as
    // its own kind.
    CloseScriptFile();
    std::unique_ptr<tScrpt> back = LoadScript("Daily", &a());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Action(1)->Is<tActnRpt>());
    EXPECT_TRUE(back->Action(2)->Is<tActnPrgSnd>());
    EXPECT_TRUE(back->Action(3)->Is<tActnPrgRec>());
    EXPECT_EQ(back->Action(2)->Machine()->MachineId, "A") << "read with the list's machine";
    EXPECT_EQ(back->GetModelClass(), model().ClassType());
}

TEST_F(ScriptScreens, ActionsAddedAfterAnInnerLineStandInReverseOrderOfChoosing)
{
    std::unique_ptr<tScrpt> s = reportScript("Three", 3);
    ScriptEditor e(*s, &a());
    e.SetSelected(0);
    windows.Actions = {"REPORT POLL"};
    pickers().Answers = {rptName(4), rptName(5), ""};
    // Each chosen report goes in right below the selected line, above those added before it, so
    // report 5 ends up above report 4.
    e.AddActions();
    EXPECT_EQ(e.Lines(), QStringList({"REPORT POLL - " + rptName(1), "REPORT POLL - " + rptName(5),
                                      "REPORT POLL - " + rptName(4), "REPORT POLL - " + rptName(2),
                                      "REPORT POLL - " + rptName(3)}));
    EXPECT_EQ(e.Selected(), 0) << "the selection stays";
    // Editing works on a copy of the actions; the script keeps its three until Accept writes back.
    EXPECT_EQ(s->ActionCount(), 3) << "the script itself changes only on Accept";
}

TEST_F(ScriptScreens, DeletingKeepsTheOrderAndMovesTheSelection)
{
    std::unique_ptr<tScrpt> s = reportScript("Four", 4);
    ScriptEditor e(*s, &a());
    const QStringList all = e.Lines();
    // Deleting an inner line keeps the others' order and leaves the selection index where it was,
    // now on the following line.
    e.SetSelected(1);
    e.DeleteAction();
    EXPECT_EQ(e.Lines(), QStringList({all[0], all[2], all[3]}));
    EXPECT_EQ(e.Selected(), 1) << "the line now at the same place";
    e.SetSelected(2);
    // Deleting the last line moves the selection up to the new last line, index 1 of two.
    e.DeleteAction();
    EXPECT_EQ(e.Selected(), 1) << "the last was deleted: the new last";
    e.MoveDown();
    EXPECT_EQ(e.Lines(), QStringList({all[0], all[2]})) << "nothing below the last";
    e.SetSelected(0);
    e.MoveUp();
    EXPECT_EQ(e.Lines(), QStringList({all[0], all[2]})) << "nothing above the first";
    e.DeleteAction();
    e.DeleteAction();
    EXPECT_EQ(e.Selected(), -1) << "an empty list selects nothing";
    // On an empty list Delete and MoveUp do nothing, and Accept refuses with NoActionsMessage
    // while the script still holds its four actions.
    e.DeleteAction();
    e.MoveUp();
    EXPECT_TRUE(e.Lines().isEmpty());
    EXPECT_FALSE(e.Accept());
    EXPECT_EQ(ui.Messages, QStringList({ScriptEditor::NoActionsMessage()}));
    EXPECT_EQ(s->ActionCount(), 4);
}

TEST_F(ScriptScreens, AcceptChecksTheId)
{
    struct Case {
        const char* script;
        const char* typed;
        const char* message; // "" accepted
    } cases[] = {
        {"One", "", "Script ID required"},
        {"One", "two", "This Script Id is already in use."},
        {"One", "one", "This Script Id is already in use."},
        {"One", "One", ""},
        {"One", "Weekly", ""},
    };
    // The cases show the id check ignores case against other scripts ("two" clashes with Two) and
    // against the script's own id unless typed exactly: "one" for One is refused, "One" itself
    // accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.Messages.clear();
        // Each case starts from a freshly loaded One.
        std::unique_ptr<tScrpt> s = LoadScript(c.script, &a());
        ScriptEditor e(*s, &a());
        e.ScriptId = c.typed;
        const bool accepted = e.Accept();
        EXPECT_EQ(accepted, QString(c.message).isEmpty());
        EXPECT_EQ(ui.Messages, QString(c.message).isEmpty() ? QStringList() : QStringList({c.message}));
        // The id is written into the script only when accepted; a refused id leaves the old one.
        EXPECT_EQ(s->ScrptID, accepted ? c.typed : c.script);
    }
}

TEST_F(ScriptScreens, TheListEditsDeletesAndDuplicates)
{
    ScriptList list(1, &model(), &a());
    // Edit and cancel: nothing stored, but the selection is cleared.
    list.SetSelected(1);
    list.Edit();
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(StoredIds("Scripts", "ScrptId"), QStringList({"Empty", "One", "Two"}));
    // Edit and rename: the record of the old id is rewritten, the list sorted again.
    list.SetSelected(2);
    windows.ScriptSteps.push_back([](ScriptEditor& e) {
        e.ScriptId = "Alpha";
        return e.Accept();
    });
    list.Edit();
    EXPECT_EQ(list.Ids(), QStringList({"Alpha", "Empty", "One"}));
    EXPECT_EQ(StoredIds("Scripts", "ScrptId"), QStringList({"Alpha", "Empty", "One"}));
    EXPECT_EQ(storedTitles("Alpha").size(), 2);
    // Duplicate: a copy with an empty id.
    list.SetSelected(0);
    // A duplicate opens the editor over a copy of the selected script with its id emptied, so a
    // new id must be given.
    windows.ScriptSteps.push_back([](ScriptEditor& e) {
        EXPECT_EQ(e.ScriptId, "");
        e.ScriptId = "Beta";
        return e.Accept();
    });
    list.Duplicate();
    EXPECT_EQ(list.Ids(), QStringList({"Alpha", "Beta", "Empty", "One"}));
    EXPECT_EQ(storedTitles("Beta"), storedTitles("Alpha"));
    // Delete, without a question.
    list.SetSelected(0);
    // Delete removes the selected Alpha from the list and from storage without asking, so no
    // message is recorded.
    list.Delete();
    EXPECT_EQ(list.Ids(), QStringList({"Beta", "Empty", "One"}));
    EXPECT_EQ(StoredIds("Scripts", "ScrptId"), QStringList({"Beta", "Empty", "One"}));
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(ScriptScreens, AnIdTakenMeanwhileReopensTheEditorWithTheUsersEntries)
{
    ScriptList list(1, &model(), &a());
    // The id is free when typed, so the editor's own check passes; the clash is met only when the
    // list stores the script, which shows its own message and opens the editor again with the same
    // entries.
    windows.ScriptSteps.push_back([&](ScriptEditor& e) {
        windows.Actions = {"REPORT POLL"};
        pickers().Answers = {rptName(1), ""};
        e.AddActions();
        e.ScriptId = "Nightly";
        InsertScript(*reportScript("Nightly", 1)); // stored by someone else meanwhile
        return e.Accept();
    });
    windows.ScriptSteps.push_back([&](ScriptEditor& e) {
        EXPECT_EQ(e.ScriptId, "Nightly") << "the user's entries are still there";
        EXPECT_EQ(e.Lines(), QStringList({"REPORT POLL - " + rptName(1)}));
        e.ScriptId = "Nightly 2";
        return e.Accept();
    });
    list.Add();
    EXPECT_EQ(ui.Messages, QStringList({"Script ID Already In Use, Please Use A Different ID"}));
    EXPECT_EQ(list.Ids(), QStringList({"Empty", "Nightly 2", "One", "Two"}));
    EXPECT_EQ(storedTitles("Nightly 2"), QStringList({"REPORT POLL - " + rptName(1)}));
}

TEST_F(ScriptScreens, ChoosingAnswersACopyAndADoubleClickInMaintenanceEdits)
{
    // Mode 0 chooses: a double click on a row ends the choice and TakeChosen hands over that
    // script, Two here.
    ScriptList choose(0, &model(), &a());
    choose.SetSelected(2);
    ASSERT_TRUE(choose.DoubleClick());
    std::unique_ptr<tScrpt> chosen = choose.TakeChosen();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->ScrptID, "Two");

    ScriptList maintain(1, &model(), &a());
    maintain.SetSelected(2);
    EXPECT_FALSE(maintain.Choose()) << "Select is disabled";
    // A step that cancels: the double click still consumes it, which shows the editor was opened.
    windows.ScriptSteps.push_back([](ScriptEditor&) { return false; });
    EXPECT_FALSE(maintain.DoubleClick());
    EXPECT_TRUE(windows.ScriptSteps.empty()) << "the double click opened the editor";
}

// The "Select Action" window itself, through the installed set-up windows:
// each line gives its kind of action.
TEST_F(ScriptScreens, TheActionPickerReturnsEachKind)
{
    // The option dialogs answer True without a window, so picking an action needs only the
    // pickers' answers.
    struct QuietOptions : SetupPollingWindows {
        bool MntPrgOpts(tEcrPrg&) override { return true; }
        bool MntRptOpts(tEcrRpt&) override { return true; }
    } picker;
    // Installed over the fixture's headless windows and put back at the end, so SelectAction shows
    // the real Select Action window.
    IPollingWindows* previous = SetPollingWindows(&picker);
    const std::pair<int, TClassRef> kinds[] = {
        {0, tActnPrgSnd::StaticClass()}, {1, tActnPrgRec::StaticClass()}, {2, tActnRpt::StaticClass()}};
    for (const auto& [row, cls] : kinds) {
        SCOPED_TRACE(row);
        // The program kinds take a program name and REPORT POLL a report name, each answered from
        // the pickers.
        pickers().Answers = {row == 2 ? rptName(3) : sendable(2)};
        QStringList shown;
        // Runs once the modal window opens: it records the listed titles, then selecting a row and
        // emitting itemClicked picks that action.
        WhenModal<TfmActnSelect>([&, row = row](TfmActnSelect* fm) {
            EXPECT_EQ(fm->windowTitle(), "Select Action");
            for (int i = 0; i < fm->lbActions->count(); ++i)
                shown << fm->lbActions->item(i)->text();
            fm->lbActions->setCurrentRow(row);
            emit fm->lbActions->itemClicked(fm->lbActions->item(row));
        });
        std::unique_ptr<tActn> action;
        // The chosen row decides the class: rows 0, 1 and 2 give program send, program receive and
        // report poll, each on machine A.
        ASSERT_TRUE(tActn::SelectAction(&a(), action, model()));
        EXPECT_EQ(shown, QStringList({"PROGRAM SEND", "PROGRAM RECEIVE", "REPORT POLL"}));
        EXPECT_EQ(action->ClassType(), cls);
        EXPECT_EQ(action->Machine()->MachineId, "A");
    }
    // Cancelling the window makes SelectAction return false and leaves no action.
    WhenModal<TfmActnSelect>([](TfmActnSelect* fm) { fm->btnCancel->click(); });
    std::unique_ptr<tActn> none;
    EXPECT_FALSE(tActn::SelectAction(&a(), none, model()));
    SetPollingWindows(previous);
}

TEST_F(ScriptScreens, TheListingStopsAtThePageWithMoreEventsNotListed)
{
    // Sixty report polls, more than one page holds, stored beside One, Two and Empty.
    InsertScript(*reportScript("Long", 60));
    ScriptList list(1, &model(), &a());
    std::unique_ptr<Report> listing = list.Listing();
    const ReportDocument doc = listing->Layout();
    ASSERT_FALSE(doc.Pages.empty());
    const QString pdf = Home() + "/scripts.pdf";
    WritePdf(doc, pdf);
    RenderPage(doc, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/ScriptListing.png"));
    // pdftotext with -layout writes the PDF's text to standard output, captured into text for the
    // checks below.
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    for (const char* s : {"Script Listing", "Script Id", "Actions", "Long", "One", "Two", "More Events Not Listed."})
        EXPECT_TRUE(text.contains(s)) << s;
    EXPECT_EQ(text.count("More Events Not Listed."), 1) << "only the long script is cut";
    const int listed = int(text.count("REPORT POLL - "));
    EXPECT_GT(listed, 40);
    // Between 41 and 62 report-poll lines appear in the whole listing, the other scripts' lines
    // included.
    EXPECT_LT(listed, 60 + 3) << "the long script lists only what fits";

    // The rule itself: no band grows beyond what a page holds.
    QStringList sixty;
    for (int i = 0; i < 60; ++i)
        sixty << QString::number(i);
    const double height = ListingReportHeight(*listing);
    // Sixty lines with 32 as the band's fixed part: the band stays within height - 50, yet one
    // more line would pass height - 84, so it is cut close to the page's limit with the note.
    const TListingMemo memo = FitListingMemo(sixty, 32, height);
    EXPECT_TRUE(memo.Cut);
    EXPECT_LE(memo.Band, height - 50) << "the band fits on a page";
    EXPECT_GT(memo.Band + ListingLine, height - 84);
    EXPECT_TRUE(memo.Text.endsWith("More Events Not Listed."));
    // Three lines fit uncut: the memo is 3 lines high and the band the fixed 32 plus only 2 lines,
    // one line less than the memo.
    const TListingMemo exact = FitListingMemo(sixty.mid(0, 3), 32, height);
    EXPECT_FALSE(exact.Cut);
    EXPECT_EQ(exact.Band, 32 + 2 * ListingLine);
    EXPECT_EQ(exact.Memo, 3 * ListingLine);
}

TEST_F(ScriptScreens, WindowsSmokeAndRender)
{
    // Mode 1 again: the real list window, with Select disabled and the three stored ids.
    TfmScrptSelct list(1, &model(), &a());
    EXPECT_FALSE(list.btnSelect->isEnabled());
    EXPECT_EQ(list.IdList()->count(), 3);
    list.show();
    EXPECT_TRUE(list.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/ScriptList.png")));

    std::unique_ptr<tScrpt> s = LoadScript("Two", &a());
    TfrmScrptMaint fm(*s, &a());
    fm.show();
    EXPECT_EQ(fm.edEcrType->text(), "Tec, Fs1650, ROM UNDEFINED");
    EXPECT_TRUE(fm.edEcrType->isReadOnly());
    ASSERT_EQ(fm.lbActions->count(), 2);
    // Up on row 1 swaps it with row 0, and the current row follows it.
    fm.lbActions->setCurrentRow(1);
    fm.btnUp->click();
    EXPECT_EQ(fm.lbActions->currentRow(), 0);
    EXPECT_EQ(fm.lbActions->item(0)->text(), "REPORT POLL - " + rptName(2));
    fm.edScriptId->setText("Two Reports");
    EXPECT_TRUE(fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/ScriptEditor.png")));
    // Accept closes with mrOk and writes the id and the new action order into the script object
    // itself.
    fm.btnAccept->click();
    EXPECT_EQ(fm.result(), int(mrOk));
    EXPECT_EQ(s->ScrptID, "Two Reports");
    EXPECT_EQ(s->Action(1)->DispTitle(), "REPORT POLL - " + rptName(2));
}
