// F1 on the program screens opens the topic their Help button opens: on
// every family's PLU grid (which has no Help button: the program screens'
// topic, as PrgScreenHelpTopic gives it), on the detail screen each grid
// opens, and on a control screen.

#include "GridWalkHome.h"

#include "HelpWindow.h"

#include <QPushButton>

namespace {

class ProgramHelpKeyWalk : public GridWalkHome {
protected:
    void SetUp() override
    {
        GridWalkHome::SetUp();
        qputenv("RUVELLO_HELP_DIR", RUV_TEST_SOURCE_DIR "/../src/installer/share/help");
    }
    void TearDown() override
    {
        if (THelpWindow* help = ExistingHelpWindow())
            help->close();
        qunsetenv("RUVELLO_HELP_DIR");
        GridWalkHome::TearDown();
    }
    // The topic F1 opens in the window, the help window having shown the contents before.
    static QString F1Topic(QWidget& w)
    {
        ShowHelpWindow(QStringLiteral("Contents"));
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && w.isAncestorOf(focused) ? focused : &w, Qt::Key_F1);
        return ExistingHelpWindow() ? ExistingHelpWindow()->CurrentTopic() : QString();
    }
    // The topic the window's Help button opens.
    static QString HelpButtonTopic(QWidget& w)
    {
        ShowHelpWindow(QStringLiteral("Contents"));
        auto* help = w.findChild<QPushButton*>("btnHelp");
        EXPECT_NE(help, nullptr);
        if (help)
            QTest::mouseClick(help, Qt::LeftButton);
        return ExistingHelpWindow() ? ExistingHelpWindow()->CurrentTopic() : QString();
    }
};

} // namespace

TEST_F(ProgramHelpKeyWalk, F1OnAGridAndOnItsDetailScreenOpensTheirHelpTopic)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        TFrmEcrPrgMntGrd& w = Open(g);
        EXPECT_EQ(F1Topic(w), "Maintain__Programs");
        // With a cell being typed into too.
        TypeInCell(0, g.Name, "PE");
        EXPECT_EQ(F1Topic(w), "Maintain__Programs");
        ASSERT_NE(OpenEditor(), nullptr) << "the cell stays open";
        Key(Qt::Key_Escape);

        ASSERT_TRUE(w.btnDetail->isVisible());
        QTest::mouseClick(w.btnDetail, Qt::LeftButton);
        QDialog* detail = w.DetailForm;
        ASSERT_TRUE(detail && detail->isVisible());
        const QString button = HelpButtonTopic(*detail);
        EXPECT_EQ(button, "Maintain__Programs");
        EXPECT_EQ(F1Topic(*detail), button);
        detail->close();
        w.close();
    }
}

TEST_F(ProgramHelpKeyWalk, F1OnAControlScreenOpensWhatItsHelpButtonOpens)
{
    tEcrPrg& options = Prg("tEcrPrgTecSystemOpt"); // the FS 1650's
    const std::unique_ptr<QDialog> w = ProgramUseHome::Open("TfrmEcrPrgTecSytemOpt", "tEcrPrgTecSystemOpt");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(options.MaintFormClass()->ClassName(), "TfrmEcrPrgTecSytemOpt");
    const QString button = HelpButtonTopic(*w);
    EXPECT_EQ(button, "Maintain__Programs");
    EXPECT_EQ(F1Topic(*w), button);
    w->findChild<QPushButton*>("btnCancel")->click();
}
