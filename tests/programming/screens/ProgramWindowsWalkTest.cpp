// The windows of the programs and reports of every model on a 1,024 x 768
// screen, as the program's shell shows them (every window kept within the
// screen, F1 on every window): the Program Selector in each of its kinds,
// the report picker and every report option dialog, every program screen,
// and the keyboard designer of every model with its dialogs, opened from
// the model's keyboard screen. Each lies within the screen with its buttons
// in view and F1 opens a help topic that has its page.

#include "AppStartup.h"
#include "EcrPrgSlctFmU.h"
#include "EcrRptOptFrmU.h"
#include "EcrRptSlctFmU.h"
#include "EveryProgramScreen.h"
#include "HelpKey.h"
#include "KeyboardScreens.h"
#include "ModalDriver.h"
#include "NewPEPFm.h"
#include "PluGridWindows.h"
#include "PresetKeyboard.h"
#include "ProgramUseHome.h"
#include "ScreenFit.h"
#include "WindowWalk.h"

#include <QPushButton>

namespace {

class ProgramWindowsWalk : public ProgramUseHome {
protected:
    void SetUp() override
    {
        ProgramUseHome::SetUp();
        RegisterAppLibrary();  // the program's windows and the help topics of its windows
        KeepWindowsOnScreen(); // as the program's shell does
        InstallHelpKey();
    }

    HelpPagesOfTheSourceTree pages;
};

} // namespace

TEST_F(ProgramWindowsWalk, TheProgramSelectorTheReportPickerAndTheReportOptions)
{
    ASSERT_TRUE(kWalkScreenSet);
    int options = 0;
    for (const char* cls : kEveryModelClass) {
        std::unique_ptr<tEcr> ecr = ModelOf(cls);
        for (int kind : {int(PickPrgsToSend), int(PickPrgsToSave), int(PickPrgsToMaint)})
            for (bool single : {true, false}) {
                TfmEcrPrgSlct picker(*ecr, kind, single);
                WalkWindow(picker, QStringLiteral("%1-programs-%2-%3").arg(cls).arg(kind).arg(single),
                           "Maintain__Programs");
            }
        TfmEcrRptSlct reports(*ecr);
        WalkWindow(reports, QStringLiteral("%1-reports").arg(cls), "Communicate__Script");
        for (int i = 1; i <= ecr->RptCount(); ++i) {
            tEcrRpt* rpt = ecr->Rpt(i);
            const TClassRef form = rpt->GetOptFrmClass();
            if (!form)
                continue;
            std::unique_ptr<TfmEcrRptOpt> dialog = CreateOptionDialog(form->ClassName(), *rpt);
            if (!dialog)
                continue;
            ++options;
            WalkWindow(*dialog, QStringLiteral("%1-options-%2").arg(cls, rpt->RptName()), "Communicate__Script");
        }
    }
    EXPECT_GT(options, 50);
}

TEST_F(ProgramWindowsWalk, EveryProgramScreenOfEveryModel)
{
    const int opened = ForEveryProgramScreen(
        [](QDialog& w, tEcrPrg&, const QString& name) { WalkWindow(w, name, PrgScreenHelpTopic(w)); });
    EXPECT_GT(opened, 350);
}

TEST_F(ProgramWindowsWalk, ADialogOverAProgramScreenOpensTheProgramScreensTopic)
{
    // The FS 1650's PLU grid: its Fill Blanks options and its export choice.
    TableCursor& t = Table("tEcrPrgTecFs1650PLU");
    t.First();
    std::unique_ptr<QDialog> w(
        CreatePrgScreen(Prg("tEcrPrgTecFs1650PLU").MaintFormClass()->ClassName(), t, &Prg("tEcrPrgTecFs1650PLU"), nullptr));
    auto* grid = dynamic_cast<TfrmPluGrid*>(w.get());
    ASSERT_NE(grid, nullptr);
    grid->show();
    Activate(*grid);
    QString fillTopic = "(none)", exportTopic = "(none)";
    WhenModal<TEcrPrgTec1350PLUFillerOpt>([&](TEcrPrgTec1350PLUFillerOpt* d) {
        fillTopic = F1Topic(*d);
        d->reject();
    });
    QTest::mouseClick(grid->btnFillBlanks, Qt::LeftButton);
    Activate(*grid);
    WhenModal<TdlgExport>([&](TdlgExport* d) {
        exportTopic = F1Topic(*d);
        d->btnCancel->click();
    });
    QTest::mouseClick(grid->btnExport, Qt::LeftButton);
    EXPECT_EQ(fillTopic, "Maintain__Programs");
    EXPECT_EQ(exportTopic, "Maintain__Programs");
    grid->close();
}

TEST_F(ProgramWindowsWalk, TheKeyboardDesignerOfEveryModelAndItsDialogs)
{
    // The real designer behind the model's keyboard screens.
    IKeyboardDesigner* previous = RegisterKeyboardDesigner();
    int designers = 0;
    for (const KeyboardScreen& s : kKeyboardScreens) {
        SCOPED_TRACE(s.Model);
        std::unique_ptr<tEcr> ecr = ModelOf(s.Model);
        tEcrPrg* keys = tEcr::FindPrgByClass(ecr.get(), QLatin1String(s.Program));
        ASSERT_NE(keys, nullptr);
        if (!s.NewMachineHasKeys) // its keys come from the register
            KeyboardRows(*keys, 118);
        std::unique_ptr<QDialog> w = OpenKeyboardScreen(*keys);
        ASSERT_NE(w, nullptr);
        for (QPushButton* b : KeyboardButtons(*w, s)) {
            SCOPED_TRACE(b->text().toStdString());
            bool seen = false;
            WhenModal<TKeyboard>([&](TKeyboard* k) {
                seen = true;
                ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
                EXPECT_EQ(OffScreen(*k), QStringList());
                SaveWindowPicture(*k, QStringLiteral("%1-%2").arg(s.Model, b->text()));
                EXPECT_EQ(F1Topic(*k), "Maintain__Keyboard");
                // The key dialog of an empty cell, or of the first key.
                WhenModal<TButtonType>([](TButtonType* d) {
                    EXPECT_EQ(OffScreen(*d), QStringList());
                    EXPECT_EQ(F1Topic(*d), "Maintain__Keyboard");
                    d->btnCancel->click();
                });
                if (TDesignerKey* first = k->Model().KeyAtCell(0, 0, 0))
                    k->ShowModify(first);
                else
                    k->CellClicked(0, 0, 0);
                k->close();
            });
            b->click();
            EXPECT_TRUE(seen);
            designers += seen;
        }
        w->close();
        keys->Table->Close();
    }
    SetKeyboardDesigner(previous);
    EXPECT_GE(designers, 20);

    // The designer's other windows, on the largest keyboard.
    const TKeyboardShape shape{true, 8, 15, 4, 15, 0.65, 0.52, 0.06, 0.0625, 0.5, false, true, false};
    TFunctionKeyList functions;
    TLayoutList layout;
    std::vector<std::unique_ptr<TButtonProps>> cells;
    for (int i = 0; i < shape.CellCount(); ++i) {
        cells.push_back(std::make_unique<TButtonProps>());
        layout.emplace_back(QString(), cells.back().get());
    }
    TKeyboard k(shape, functions, layout);
    k.show();
    WalkWindow(*k.UsedKeysWindow(), "designer-used-keys", "Maintain__Keyboard");
    TKeyFillForm fill(12, 15, &k);
    WalkWindow(fill, "designer-fill", "Maintain__Keyboard");
    TMultiSel select(8, 15, &k);
    WalkWindow(select, "designer-multi-select", "Maintain__Keyboard");
    TPageSetup orientation(false, &k);
    WalkWindow(orientation, "designer-page-orientation", "Maintain__Keyboard");
    k.close();
}
