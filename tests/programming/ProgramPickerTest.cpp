// The program picker and the program set editor: the lists by kind in
// sorted order, the single choice answering a copy at the click, the
// multiple choice answering the chosen names in list order, Cancel, the
// program set ids with "Default" and "Never", "Set All Program ID's to
// Default", and both windows offscreen.

#include "EcrPrgOptsU.h"
#include "InputGuards.h"
#include "EcrPrgSlctFmU.h"
#include "EcrTecUnit.h"
#include "ModalDriver.h"
#include "PollingHome.h"
#include "SysFormat.h"
#include "UiServices.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Fixture giving each test its own machine named "REG1"; every test reads and changes that
// machine's tEcr through model(), so edits made in one test never reach the next.
class Programs : public PollingHome {
protected:
    void SetUp() override
    {
        // The base set-up runs before the machine is made, keeping the usual gtest order of base
        // first, then derived.
        PollingHome::SetUp();
        machine = NewMachine("REG1");
    }
    // Dereferences GetEcr() without a check, so it may only be called after SetUp has created the
    // machine.
    tEcr& model() { return *machine->GetEcr(); }
    // Builds the list a picker of this kind is expected to show; any kind other than send or save
    // falls through to the maintenance list.
    QStringList names(int kind)
    {
        QStringList n;
        if (kind == PickPrgsToSend)
            model().PrgsToSend(n);
        else if (kind == PickPrgsToSave)
            model().PrgsToSave(n);
        else
            model().PrgsToMaint(n);
        return n;
    }
    std::unique_ptr<tMachine> machine;
};

} // namespace

TEST_F(Programs, EachKindListsItsProgramsSorted)
{
    // The same three checks run for each pick kind; SCOPED_TRACE puts the kind's number in any
    // failure message.
    for (int kind : {PickPrgsToSend, PickPrgsToSave, PickPrgsToMaint}) {
        SCOPED_TRACE(kind);
        ProgramPicker picker(model(), kind, false);
        QStringList expected = names(kind);
        // Sorting ignores case, so for example "apple" comes before "Banana" even though a plain
        // comparison would put the uppercase letter first.
        std::sort(expected.begin(), expected.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(picker.Lines(), expected);
        // Guards the comparison above, which would also pass if both the model and the picker had
        // no programs.
        EXPECT_FALSE(picker.Lines().isEmpty());
    }
    EXPECT_EQ(ProgramPicker::Caption(PickPrgsToSend, false), "Programs To Send");
    EXPECT_EQ(ProgramPicker::Caption(PickPrgsToSave, false), "Programs To Save");
    EXPECT_EQ(ProgramPicker::Caption(PickPrgsToMaint, false), "Programs To Maintain");
    // With the single-choice flag set, the caption no longer names the kind; only the send kind is
    // checked here.
    EXPECT_EQ(ProgramPicker::Caption(PickPrgsToSend, true), "Program Selector");
    // Kind 7 is none of the three pick kinds, so the picker lists nothing.
    ProgramPicker other(model(), 7, false);
    EXPECT_TRUE(other.Lines().isEmpty());
    other.Accept({0});
    EXPECT_EQ(other.ModalResult(), int(mrNone)) << "Accept on an empty list does nothing";
}

TEST_F(Programs, TheSingleChoiceAnswersACopyAtTheClick)
{
    ProgramPicker picker(model(), PickPrgsToSend, true);
    // Takes the third line in sorted order, so the model must hold at least three programs to
    // send.
    const QString name = picker.Lines()[2];
    model().ClonePrgByName(name); // the model's own object stays untouched
    tEcrPrg* own = nullptr;
    // Prg() is 1-based and runs up to PrgCount(); if names repeat, the loop keeps the last match.
    for (int i = 1; i <= model().PrgCount(); ++i)
        if (model().Prg(i)->PrgName() == name)
            own = model().Prg(i);
    ASSERT_TRUE(own);
    // The id is changed after the picker was built, so "Winter" can only reach the answer if the
    // copy is made when the line is clicked.
    own->SetPrgId("Winter");
    picker.Click(name);
    EXPECT_EQ(picker.ModalResult(), int(mrOk));
    std::unique_ptr<tEcrPrg> chosen = picker.TakePickedPrg();
    ASSERT_TRUE(chosen);
    // The answer must be a separate object, not the model's own program.
    EXPECT_NE(chosen.get(), own);
    EXPECT_EQ(chosen->PrgName(), name);
    EXPECT_EQ(chosen->GetPrgId(), "Winter") << "a copy of the model's program";
    chosen->SetPrgId("Summer");
    EXPECT_EQ(own->GetPrgId(), "Winter") << "independent of the model's own";

    // A multiple-choice picker over the same list; a click there only selects the line.
    ProgramPicker multi(model(), PickPrgsToSend, false);
    multi.Click(name);
    EXPECT_EQ(multi.ModalResult(), int(mrNone)) << "the multiple choice returns only on Accept";
}

TEST_F(Programs, TheMultipleChoiceAnswersTheChosenNamesInListOrder)
{
    ProgramPicker picker(model(), PickPrgsToSave, false);
    // A reference into the picker's own list, valid only while the picker exists.
    const QStringList& lines = picker.Lines();
    // The indices are given out of order; the answer must follow list order 1, 3, 4.
    picker.Accept({4, 1, 3});
    EXPECT_EQ(picker.ModalResult(), int(mrOk));
    TEcrPrgChoices chosen = picker.TakePickedList();
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].Name, lines[1]);
    EXPECT_EQ(chosen[1].Name, lines[3]);
    EXPECT_EQ(chosen[2].Name, lines[4]);
    for (const TEcrPrgChoice& c : chosen) {
        // Each choice carries a program object as well as its name, and the two must agree.
        ASSERT_TRUE(c.Prg);
        EXPECT_EQ(c.Prg->PrgName(), c.Name);
    }
    // An Accept with nothing selected still ends with mrOk, so an empty answer can be told apart
    // from Cancel, which ends with mrCancel.
    ProgramPicker none(model(), PickPrgsToSave, false);
    none.Accept({});
    EXPECT_EQ(none.ModalResult(), int(mrOk));
    EXPECT_TRUE(none.TakePickedList().empty()) << "Accept with nothing selected: an empty list";

    ProgramPicker cancelled(model(), PickPrgsToSave, false);
    cancelled.Cancel();
    EXPECT_EQ(cancelled.ModalResult(), int(mrCancel));
}

TEST_F(Programs, TheProgramSetEditorShowsIdsAndDates)
{
    tEcr& ecr = model();
    // An empty id is the case that the editor shows as "Default".
    ecr.Prg(1)->SetPrgId("");
    ecr.Prg(2)->SetPrgId("Shop7");
    // A saved time of 14:07 on 5 March 2003 must show with the weekday and a 12-hour clock; a
    // LastSnt of 0 must show as "Never".
    ecr.Prg(2)->LastSvd = EncodeDate(2003, 3, 5) + EncodeTime(14, 7, 0, 0);
    ecr.Prg(2)->LastSnt = 0;
    ProgramIdEditor editor(ecr, "North");
    editor.Activate();
    // Row 0 holds the column titles, so editor row r shows Prg(r) and there is one row more than
    // there are programs.
    EXPECT_EQ(editor.RowCount(), ecr.PrgCount() + 1);
    EXPECT_EQ(editor.CellText(0, 0), "Program Name");
    EXPECT_EQ(editor.CellText(0, 3), "Last Saved");
    EXPECT_EQ(editor.CellText(1, 1), "Default") << "a program without an id of its own";
    EXPECT_EQ(editor.CellText(2, 0), ecr.Prg(2)->PrgName());
    EXPECT_EQ(editor.CellText(2, 1), "Shop7");
    EXPECT_EQ(editor.CellText(2, 2), "Never");
    EXPECT_EQ(editor.CellText(2, 3), "Wednesday, March 5, 2003, 02:07 PM");

    // Saving the id column writes to the model at once, keeping the first 20 characters; here that
    // includes the trailing space of "program ".
    editor.SaveCell(3, 1, "A very long program set id indeed");
    EXPECT_EQ(ecr.Prg(3)->GetPrgId(), "A very long program ") << "at once, at most 20 characters";
    // The name column is not editable: after the save, the cell still shows the model's name.
    editor.SaveCell(3, 0, "Renamed");
    EXPECT_EQ(editor.CellText(3, 0), ecr.Prg(3)->PrgName()) << "other columns keep nothing";

    editor.Close();
    // Reads the PrgId member directly rather than GetPrgId(), so this checks the value stored in
    // the program, not how it is shown.
    EXPECT_EQ(ecr.Prg(1)->PrgId, "Default") << "closing stores \"Default\"";

    // Uses the "North" given to the editor's constructor for every row, both in the cell and in
    // the model.
    editor.SetAllToDefault();
    for (int row = 1; row < editor.RowCount(); ++row) {
        EXPECT_EQ(editor.CellText(row, 1), "North");
        EXPECT_EQ(ecr.Prg(row)->GetPrgId(), "North");
    }
    // After the bulk change, editing a single cell must still reach the model.
    editor.SaveCell(1, 1, "Still usable");
    EXPECT_EQ(ecr.Prg(1)->GetPrgId(), "Still usable");
}

// Both windows through the installed program picker, offscreen.
TEST_F(Programs, WindowsSmokeAndRender)
{
    // Each Select and Edit call on this object below opens a modal window, which the preceding
    // WhenModal handler drives.
    EcrProgramPickerWindow windows;
    // A throwaway picker gives the third name in the same sorted order that the window lists.
    const QString third = ProgramPicker(model(), PickPrgsToSend, true).Lines()[2];
    // The handler receives the TfmEcrPrgSlct that SelectAPrg shows modally and clicks its third
    // item, as a user would.
    WhenModal<TfmEcrPrgSlct>([&](TfmEcrPrgSlct* fm) {
        EXPECT_EQ(fm->windowTitle(), "Program Selector");
        // The single choice has no Accept button: a click on a line answers.
        EXPECT_FALSE(fm->Accept->isVisible());
        QTest::qWait(ClickGuard::HoldMs() + 20); // past the click that opened the window
        QTest::mouseClick(fm->lbPrgSlct->viewport(), Qt::LeftButton, {},
                          fm->lbPrgSlct->visualItemRect(fm->lbPrgSlct->item(2)).center());
    });
    // The answer is a program object; a null pointer would mean that nothing was picked.
    std::unique_ptr<tEcrPrg> one = windows.SelectAPrg(model(), PickPrgsToSend);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->PrgName(), third);

    QStringList lines;
    WhenModal<TfmEcrPrgSlct>([&](TfmEcrPrgSlct* fm) {
        EXPECT_EQ(fm->windowTitle(), "Programs To Save");
        EXPECT_TRUE(fm->Accept->isVisible());
        // Rows are selected out of order; the answer must still list row 0 before row 5.
        for (int row : {5, 0})
            fm->lbPrgSlct->item(row)->setSelected(true);
        lines = {fm->lbPrgSlct->item(0)->text(), fm->lbPrgSlct->item(5)->text()};
        // Saves a picture of the window in the test build folder for inspection; nothing here
        // compares it.
        fm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/ProgramPicker.png"));
        fm->Accept->click();
    });
    // An empty optional means the window was cancelled; Accept gives a list, which may be empty.
    std::optional<TEcrPrgChoices> several = windows.SelectPrgs(model(), PickPrgsToSave);
    ASSERT_TRUE(several);
    ASSERT_EQ(several->size(), 2u);
    EXPECT_EQ((*several)[0].Name, lines[0]);
    EXPECT_EQ((*several)[1].Name, lines[1]);

    WhenModal<TfmEcrPrgSlct>([](TfmEcrPrgSlct* fm) {
        fm->lbPrgSlct->item(1)->setSelected(true);
        fm->btnCancel->click();
    });
    EXPECT_FALSE(windows.SelectPrgs(model(), PickPrgsToSave)) << "Cancel answers nothing, also after a selection";

    // Gives program 1 a send time before the editor window opens.
    model().Prg(1)->LastSnt = EncodeDate(2003, 3, 5) + EncodeTime(9, 30, 0, 0);
    WhenModal<TfmEcrPrgOpts>([](TfmEcrPrgOpts* fm) {
        EXPECT_EQ(fm->windowTitle(), "Edit Ecr - Program ID's");
        // The table's header row takes the place of the editor's row 0, so widget row r is editor
        // row r+1.
        EXPECT_EQ(fm->OvcTable1->horizontalHeaderItem(1)->text(), "Program ID");
        EXPECT_EQ(fm->OvcTable1->columnWidth(0), 144);
        // Typing in the widget's id column is passed to the editor at once: widget row 1 is editor
        // row 2.
        fm->OvcTable1->item(1, 1)->setText("Edited");
        EXPECT_EQ(fm->Editor().CellText(2, 1), "Edited");
        // A change to the name column is undone; the cell goes back to the editor's text for that
        // row.
        fm->OvcTable1->item(1, 0)->setText("not kept");
        EXPECT_EQ(fm->OvcTable1->item(1, 0)->text(), fm->Editor().CellText(2, 0));
        fm->resize(800, 400);
        fm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/ProgramSetEditor.png"));
        // The button fills every id with "North", the id passed to EditPrgIds below.
        fm->btnSetPrgId->click();
        EXPECT_EQ(fm->OvcTable1->item(1, 1)->text(), "North");
        // Widget row 0 is Prg(1), so after Exit program 1 keeps "First" while program 2 keeps
        // "North".
        fm->OvcTable1->item(0, 1)->setText("First");
        fm->btnExit->click();
    });
    windows.EditPrgIds(model(), "North");
    EXPECT_EQ(model().Prg(1)->GetPrgId(), "First");
    EXPECT_EQ(model().Prg(2)->GetPrgId(), "North");
}
