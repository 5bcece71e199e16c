// The machine list and machine editor, headless over their behaviours: add
// (the model through the chooser), duplicate, rename, delete; the editor's
// checks in order; program ids taken at once and restored by Cancel; zip,
// switch type and baud rate; the listing printed to PDF; the windows
// offscreen.

#include "CommPorts.h"
#include "EcrPrgOptsU.h"
#include "GetCommPortU.h"
#include "MachSlctUnit.h"
#include "ModalDriver.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "ScriptedEcrWindows.h"
#include "SetupHome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using F = MachineEditor::TField;

// Same fixture shape as the set-up editors: SetupHome plus a scripted chooser for the model that
// Add asks for.
class MachineScreens : public SetupHome {
protected:
    void SetUp() override
    {
        SetupHome::SetUp();
        chooser = std::make_unique<ScriptedEcrChooser>();
    }
    void TearDown() override
    {
        chooser.reset();
        SetupHome::TearDown();
    }
    // An editor step that fills what a new machine needs and saves.
    static std::function<bool(MachineEditor&)> Fill(const QString& id, const QString& port = "Direct to COM3")
    {
        return [id, port](MachineEditor& e) {
            e.Values.MachineId = id;
            e.Values.ProgramID = "Shop1";
            e.Values.CommPort = port;
            e.Values.BaudIndex = 3; // 9600
            // Checked as 7 after adding and expected to carry over to a duplicate.
            e.Values.StoreNumber = "7";
            return e.Save();
        };
    }
    // Scripted editor steps, consumed one each time the list would show an editor.
    HeadlessSetupWindows windows;
    std::unique_ptr<ScriptedEcrChooser> chooser;
};

} // namespace

TEST_F(MachineScreens, AddDuplicateRenameAndDeleteMachines)
{
    MachineList list(1);
    // A and B are the machines the home starts with.
    EXPECT_EQ(list.Ids(), QStringList({"A", "B"}));
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_FALSE(list.SelectEnabled()) << "maintenance mode";

    // Add: the model comes from the chooser first.
    chooser->Answers = {"Tec", "Ma1450"};
    windows.MachineSteps.push_back(Fill("Cash 3"));
    list.Add();
    // The chooser asks for the manufacturer first and then the model.
    EXPECT_EQ(chooser->Captions, QStringList({"Select Manufacturer", "Select Model"}));
    EXPECT_EQ(list.Ids(), QStringList({"A", "B", "Cash 3"}));
    EXPECT_EQ(list.SelectedId(), "Cash 3");
    std::unique_ptr<tMachine> added = GetMachine("Cash 3");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetEcr()->ModelName(), "Ma1450");
    EXPECT_EQ(added->CommPort, "Direct to COM3");
    EXPECT_EQ(added->BaudRate, 9600);
    EXPECT_EQ(added->StoreNumber, 7);
    EXPECT_EQ(added->SwitchType, "None") << "a new machine's switch type shows \"None\"";
    EXPECT_EQ(added->GetEcr()->Prg(1)->GetPrgId(), "Shop1") << "a program without an id takes the machine's";

    // Duplicate: a copy with an empty id, everything else kept.
    windows.MachineSteps.push_back([](MachineEditor& e) {
        EXPECT_EQ(e.Values.MachineId, "");
        EXPECT_EQ(e.Values.CommPort, "Direct to COM3");
        EXPECT_TRUE(e.Adding());
        e.Values.MachineId = "Cash 4";
        return e.Save();
    });
    list.Duplicate();
    EXPECT_EQ(list.Ids(), QStringList({"A", "B", "Cash 3", "Cash 4"}));
    EXPECT_EQ(GetMachine("Cash 4")->GetEcr()->ModelName(), "Ma1450");
    EXPECT_EQ(GetMachine("Cash 4")->StoreNumber, 7);

    // Rename: the record found by its old id is rewritten; the entry stays in place.
    list.SetSelected(2);
    windows.MachineSteps.push_back([](MachineEditor& e) {
        EXPECT_FALSE(e.Adding());
        e.Values.MachineId = "Bar";
        return e.Save();
    });
    list.Edit();
    EXPECT_EQ(list.Ids(), QStringList({"A", "B", "Bar", "Cash 4"}));
    // The stored order matches the list: Bar took Cash 3's place.
    EXPECT_EQ(StoredIds("Machine", "MachineId"), QStringList({"A", "B", "Bar", "Cash 4"}));
    EXPECT_FALSE(GetMachine("Cash 3"));
    EXPECT_EQ(GetMachine("Bar")->CommPort, "Direct to COM3");

    // Delete: refused warning keeps it; confirmed, it is gone (also from the cache).
    list.SetSelected(2);
    ASSERT_TRUE(GetMachine("Bar")); // the cache holds it now
    // The first Delete meets Cancel and keeps Bar; the second meets Ok and removes it.
    ui.Answers = {mrCancel, mrOk};
    list.Delete();
    EXPECT_EQ(list.Ids().size(), 4);
    list.Delete();
    EXPECT_EQ(ui.Messages, QStringList({MachineList::DeleteWarning(), MachineList::DeleteWarning()}));
    EXPECT_EQ(list.Ids(), QStringList({"A", "B", "Cash 4"}));
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_FALSE(GetMachine("Bar")) << "the cache does not keep a deleted machine";
    EXPECT_EQ(StoredIds("Machine", "MachineId"), QStringList({"A", "B", "Cash 4"}));
}

TEST_F(MachineScreens, NoModelChosenAddsNothingAndSaysNothing)
{
    // Mode 0; the empty model answer makes Add stop right after the chooser.
    MachineList list(0);
    chooser->Answers = {"Tec", ""};
    windows.MachineSteps.push_back(Fill("C"));
    list.Add();
    EXPECT_EQ(list.Ids(), QStringList({"A", "B"}));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(windows.MachineSteps.size(), 1u) << "the editor was never shown";
}

TEST_F(MachineScreens, SelectAndDoubleClickAnswerACopyInBothModes)
{
    // In both modes, Choose with index 1 selected answers B, and TakeChosen hands that machine
    // over.
    for (int mode : {0, 1}) {
        MachineList list(mode);
        list.SetSelected(1);
        ASSERT_TRUE(list.Choose());
        std::unique_ptr<tMachine> chosen = list.TakeChosen();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->MachineId, "B");
    }
    MachineList empty(0);
    empty.SetSelected(-1);
    // With nothing selected, Choose answers false.
    EXPECT_FALSE(empty.Choose());
}

TEST_F(MachineScreens, SaveChecksInOrderAndChangesNothingWhenRefused)
{
    struct Case {
        const char* name;
        int mode; // 1 adding, 0 editing machine A
        std::function<void(MachineEditor::TValues&)> change;
        QString message;
        F focus;
    };
    // Each case breaks one value of an otherwise savable editor, and only the first failing
    // check's message appears. Ids compare without case, so renaming A to lower-case a is refused,
    // while keeping A unchanged is accepted at the end.
    const Case cases[] = {
        {"id of another machine, other case", 1, [](auto& v) { v.MachineId = "b"; }, "This Machine ID is already being used", F::MachineId},
        {"own id in other case", 0, [](auto& v) { v.MachineId = "a"; }, "This Machine ID is already being used", F::MachineId},
        {"another machine's id", 0, [](auto& v) { v.MachineId = "B"; }, "This Machine ID is already being used", F::MachineId},
        {"no id", 0, [](auto& v) { v.MachineId = ""; }, "Please enter a Machine ID", F::MachineId},
        {"no program id", 0, [](auto& v) { v.ProgramID = ""; }, "Please enter a Program ID", F::ProgramID},
        {"no comm port", 0, [](auto& v) { v.CommPort = ""; }, "Please enter a Comm Port", F::CommPort},
        {"no baud rate", 0, [](auto& v) { v.BaudIndex = -1; }, "Please enter a Baud Rate", F::BaudRate},
        {"store number not a number", 0, [](auto& v) { v.StoreNumber = "12a"; }, "'12a' is not a valid integer value", F::StoreNumber},
        {"empty machine number", 0, [](auto& v) { v.MachineNumber = ""; }, "'' is not a valid integer value", F::MachineNumber},
        {"switch number", 0, [](auto& v) { v.SwitchNumber = "x"; }, "'x' is not a valid integer value", F::SwitchNumber},
        {"currency beyond a byte", 0, [](auto& v) { v.Currency = "300"; },
         "Currency Decimal Places must be a whole number from 0 to 3", F::Currency},
        {"empty zip", 0, [](auto& v) { v.Zip = ""; }, "'' is not a valid integer value", F::Zip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Messages.clear();
        // Adding starts from an empty tMachine given a register; editing starts from A.
        std::unique_ptr<tMachine> m = c.mode == 1 ? std::make_unique<tMachine>() : GetMachine("A");
        if (c.mode == 1)
            m->SetEcr(CreateEcr("tEcrTecFs1650", nullptr));
        const QString id = m->MachineId;
        const int store = m->StoreNumber;
        MachineEditor e(*m, c.mode, {"A", "B"});
        // A new machine still needs an id, a port and a baud rate, which A already has.
        if (c.mode == 1) {
            e.Values.MachineId = "New";
            e.Values.CommPort = "Direct to COM1";
            e.Values.BaudIndex = 0;
        }
        // A valid program id and store number, so only c.change can make Save fail.
        e.Values.ProgramID = "P";
        e.Values.StoreNumber = "99";
        c.change(e.Values);
        EXPECT_FALSE(e.Save());
        EXPECT_EQ(ui.Messages, QStringList({c.message}));
        EXPECT_EQ(e.FocusField(), c.focus);
        EXPECT_EQ(m->MachineId, id) << "nothing is copied into the machine";
        EXPECT_EQ(m->StoreNumber, store);
    }
    // Keeping its own id is fine.
    std::unique_ptr<tMachine> a = GetMachine("A");
    MachineEditor e(*a, 0, {"A", "B"});
    e.Values.ProgramID = "P";
    EXPECT_TRUE(e.Save());
}

TEST_F(MachineScreens, ValuesShownAndStored)
{
    std::unique_ptr<tMachine> a = GetMachine("A");
    a->Zip = 1234;
    a->BaudRate = 300; // not among the seven
    a->SwitchType = "Star"; // not among the five
    MachineEditor e(*a, 0, {"A", "B"});
    EXPECT_EQ(e.Values.Zip, "01234") << "five digits, zero-padded";
    EXPECT_EQ(e.Values.BaudIndex, -1) << "opens with no baud rate";
    // An unknown switch type opens as None.
    EXPECT_EQ(e.Values.SwitchType, "None");
    EXPECT_EQ(e.EcrText(0), "Tec");
    EXPECT_EQ(e.EcrText(1), "Fs1650");
    EXPECT_FALSE(e.Save()) << "no baud rate";
    // Index 6 is the seventh and last rate, stored as 57600.
    e.Values.BaudIndex = 6;
    e.Values.ProgramID = "P";
    e.Values.Zip = "01234";
    // Typed in lower case; the item's own spelling, CAS-81, is what gets stored.
    e.Values.SwitchType = "cas-81";
    e.Values.Phone = "(555)123-4567";
    e.Values.Currency = "2";
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(a->Zip, 1234);
    EXPECT_EQ(a->BaudRate, 57600);
    EXPECT_EQ(a->SwitchType, "CAS-81");
    EXPECT_EQ(a->Phone, "(555)123-4567");
    EXPECT_EQ(a->Currency, 2);
    MachineEditor typed(*a, 0, {"A", "B"});
    // Daisy matches no item in the list.
    typed.Values.SwitchType = "Daisy";
    typed.Values.SwitchNumber = "0"; // no switch: no position
    ASSERT_TRUE(typed.Save());
    EXPECT_EQ(a->SwitchType, "") << "typed text that is no item is stored empty";
}

TEST_F(MachineScreens, ProgramIdTypedTakesEffectAtOnceAndCancelRestoresIt)
{
    std::unique_ptr<tMachine> a = GetMachine("A");
    tEcr& ecr = *a->GetEcr();
    // Program 2 gets its own id, to show that Cancel restores each program's own id and not one
    // shared value.
    ecr.Prg(2)->SetPrgId("Own");
    const QString first = ecr.Prg(1)->PrgId;
    {
        MachineEditor e(*a, 0, {"A", "B"});
        // Applied to every program of the register at once, before any Save.
        e.ProgramIdChanged("Shop9");
        for (int i = 1; i <= ecr.PrgCount(); ++i)
            EXPECT_EQ(ecr.Prg(i)->GetPrgId(), "Shop9");
        // Cancel restores each program's id and leaves the machine's ProgramID empty.
        e.Cancel();
        EXPECT_EQ(ecr.Prg(1)->PrgId, first);
        EXPECT_EQ(ecr.Prg(2)->PrgId, "Own");
        EXPECT_EQ(a->ProgramID, "");
    }
    {
        ScriptedEcrPickers pickers;
        MachineEditor e(*a, 0, {"A", "B"});
        e.ProgramIdChanged("Shop9");
        // EditEcr opens the register editor with the typed id as its default, as the pickers
        // record.
        e.EditEcr();
        EXPECT_EQ(pickers.EditedDefaults, QStringList({"Shop9"})) << "the typed id is the editor's default";
        e.Values.BaudIndex = 3;
        ASSERT_TRUE(e.Save());
        EXPECT_EQ(a->ProgramID, "Shop9");
        EXPECT_EQ(ecr.Prg(2)->GetPrgId(), "Shop9");
    }
}

TEST_F(MachineScreens, ProgramSetIdsEditedFromTheMachineEditorAreStoredWithTheMachine)
{
    MachineList list(1);
    // Program ids are typed into the grid, one row per program, and become program 1's and program
    // 2's ids. Their data tables are then named by the program's id, a dot, and the table name.
    windows.MachineSteps.push_back([](MachineEditor& e) {
        ProgramIdEditor ids(*e.Machine().GetEcr(), e.Values.ProgramID);
        ids.Activate();
        ids.SaveCell(1, 1, "North");
        ids.SaveCell(2, 1, "South");
        ids.Close();
        e.Values.ProgramID = "Shop";
        return e.Save();
    });
    list.Edit();
    std::unique_ptr<tMachine> a = GetMachine("A");
    EXPECT_EQ(a->GetEcr()->Prg(1)->GetPrgId(), "North");
    EXPECT_EQ(a->GetEcr()->Prg(2)->GetPrgId(), "South");
    EXPECT_EQ(a->GetEcr()->Prg(1)->DataTableName(), "North." + a->GetEcr()->Prg(1)->TableName());
}

TEST_F(MachineScreens, AMachineWhoseModelCannotBeReadGetsOneChosenInTheEditor)
{
    // The model class name in B's stored record is patched so that reading B leaves its model
    // unreadable.
    SetStoredBlob("Machine", "MachineId", "B",
                  Patched(StoredBlob("Machine", "MachineId", "B"), "tEcrTecFs1650", "tEcrTecFs1999"));
    // Closed so the next GetMachine reads the patched record rather than a held copy.
    CloseMachineFile();
    std::unique_ptr<tMachine> b = GetMachine("B");
    ASSERT_TRUE(b && b->ModelUnreadable());
    chooser->Answers = {"Tec", "Ma1650"};
    // Opening the editor on B asks the chooser for a model first and reports the unreadable model
    // once.
    MachineEditor e(*b, 0, {"A", "B"});
    EXPECT_FALSE(b->ModelUnreadable());
    EXPECT_EQ(b->GetEcr()->ModelName(), "Ma1650");
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].startsWith("The register model of machine B could not be read"));
    e.Values.ProgramID = "P";
    ASSERT_TRUE(e.Save());
    // After rewriting B under its id, reading it back shows that the chosen model persisted.
    EXPECT_TRUE(RewriteMachine("B", *b));
    EXPECT_EQ(GetMachine("B")->GetEcr()->ModelName(), "Ma1650");
}

TEST_F(MachineScreens, TheListingPrintsEveryMachineOfTheList)
{
    std::unique_ptr<tMachine> c = GetMachine("A");
    c->MachineId = "Front Counter";
    c->ProgramID = "Shop1";
    InsertMachine(*c);
    MachineList list(1);
    std::unique_ptr<Report> listing = list.Listing();
    const ReportDocument doc = listing->Layout();
    ASSERT_EQ(doc.Pages.size(), 1u);
    const QString pdf = Home() + "/machines.pdf";
    WritePdf(doc, pdf);
    RenderPage(doc, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/MachineListing.png"));
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    // The captions, the new machine's id and values taken from the stored machines must all appear
    // somewhere in the text.
    for (const char* s : {"Machine Listing", "Id", "Store", "Machine", "ROM", "Prog Id", "Mfg.", "Model", "Port", "Baud",
                          "Switch Type", "Switch", "Front Counter", "Shop1", "Fs1650", "Distributed", "9600", "COM2"})
        EXPECT_TRUE(text.contains(s)) << s;
    const QStringList lines = text.split('\n');
    // The index of the first line that starts with the id followed by a space, or -1 when there is
    // none.
    const auto row = [&](const QString& id) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].trimmed().startsWith(id + " "))
                return i;
        return -1;
    };
    EXPECT_LT(row("A"), row("B"));
    EXPECT_LT(row("B"), row("Front Counter")) << "in list order";

    DeleteMachine("A");
    DeleteMachine("B");
    DeleteMachine("Front Counter");
    MachineList none(1);
    // With every machine deleted, Layout gives no pages at all.
    EXPECT_TRUE(none.Listing()->Layout().Pages.empty()) << "nothing is printed for an empty list";
}

TEST_F(MachineScreens, TheCommPortChoicesAreTheDirectPortsAndTheModems)
{
    SaveModems({{"Office Modem", "/dev/ttyACM0", "ATZ"}});
    SetComPortSetting(12, "/dev/ttyUSB3");
    const QStringList choices = CommPortChoices();
    // Eight direct ports, COM1 to COM8, then COM12 because a device is set for it, then the one
    // modem: ten choices.
    ASSERT_EQ(choices.size(), 10);
    EXPECT_EQ(choices.first(), "Direct to COM1");
    EXPECT_EQ(choices[7], "Direct to COM8");
    EXPECT_EQ(choices[8], "Direct to COM12");
    EXPECT_EQ(choices[9], "Office Modem");
    // A direct choice's number is its position plus one for the first eight, and 12 for the ninth.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(DirectComPortNumber(choices[i]), i < 8 ? i + 1 : 12);
}

// The list and the editor offscreen: the list's buttons drive the editor
// window, the device chooser fills "Comm Port", the editor's values reach
// the machine; both windows are rendered for a look.
TEST_F(MachineScreens, WindowsSmokeAndRender)
{
    // Screens are removed and registered again, so the test starts from a known registration; they
    // are removed once more at the end.
    RemoveSetupScreens();
    RegisterSetupScreens();
    SaveModems({{"Office Modem", "/dev/ttyACM0", "ATE0V1"}});
    TfmMachSelct list(1);
    // Mode 1, the maintenance list, leaves Select disabled.
    EXPECT_FALSE(list.btnSelect->isEnabled());
    EXPECT_EQ(list.IdList()->count(), 2);
    list.show();
    EXPECT_TRUE(list.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/MachineList.png")));

    bool rendered = false;
    // Runs when Edit shows the editor modally; the checks inside see B's stored values.
    WhenModal<TfmMachineMaint>([&](TfmMachineMaint* fm) {
        EXPECT_EQ(fm->windowTitle(), "Machine Maintenance");
        EXPECT_EQ(fm->edMachineId->text(), "B");
        EXPECT_EQ(fm->edModel->text(), "Fs1650");
        EXPECT_EQ(fm->cbBaudRate->currentText(), "9600");
        EXPECT_EQ(fm->cbSwitchType->currentText(), "Distributed");
        fm->edAddress->setText("12 Main Street");
        fm->edZip->setText("01234");
        WhenModal<TfmGetCommPort>([](TfmGetCommPort* chooser) {
            // Nine devices: the eight direct ports and the one modem saved above, which is the
            // last row.
            EXPECT_EQ(chooser->lbDevices->count(), 9);
            chooser->lbDevices->setCurrentRow(chooser->lbDevices->count() - 1);
            chooser->btnOk->click();
        });
        fm->edCommPortClick();
        EXPECT_EQ(fm->edCommPort->text(), "Office Modem");
        fm->edProgramId->setText("Shop1");
        rendered = fm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/MachineEditor.png"));
        fm->btnSave->click();
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
        // If Save left the window open, reject ends the modal run so Edit can return.
        if (fm->isVisible())
            fm->reject();
    });
    // Row 1 is B, the machine the editor checks expect.
    list.IdList()->setCurrentRow(1);
    list.btnEdit->click();
    EXPECT_TRUE(rendered);
    std::unique_ptr<tMachine> b = GetMachine("B");
    EXPECT_EQ(b->Address, "12 Main Street");
    EXPECT_EQ(b->Zip, 1234);
    EXPECT_EQ(b->CommPort, "Office Modem");
    EXPECT_EQ(b->Phone, "") << "an untouched phone box stores nothing";
    RemoveSetupScreens();
}
