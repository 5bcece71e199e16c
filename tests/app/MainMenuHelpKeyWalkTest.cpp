// F1 on the main window opens the help's contents, as its Help button does.

#include "HelpWindow.h"
#include "MainMenu.h"
#include "RecordingUi.h"
#include "ShellHome.h"
#include "WallClock.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

namespace {

class MainMenuHelpKeyWalk : public ShellHome {
protected:
    RecordingUi ui;
};

} // namespace

TEST_F(MainMenuHelpKeyWalk, F1OpensTheContentsAsTheHelpButtonDoes)
{
    // Points the help window at the help pages in the source tree; the variable is unset at the
    // end so later tests do not inherit it.
    qputenv("RUVELLO_HELP_DIR", RUV_TEST_SOURCE_DIR "/../src/installer/share/help");
    ManualWallClock clock(EncodeDate(2026, 3, 14) + EncodeTime(10, 0, 0, 0));
    TfrmMainMenu w(clock);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Each pass first opens another topic, so seeing Contents afterwards proves F1 switched the
    // page; the key goes once to the window itself and once to a focused button inside it.
    for (QWidget* target : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.bbtnMaint)}) {
        ShowHelpWindow(QStringLiteral("Maintain__Programs"));
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F1);
        ASSERT_NE(ExistingHelpWindow(), nullptr);
        EXPECT_EQ(ExistingHelpWindow()->CurrentTopic(), "Contents");
    }
    ShowHelpWindow(QStringLiteral("Maintain__Programs"));
    QTest::mouseClick(w.bbtnHelp, Qt::LeftButton);
    EXPECT_EQ(ExistingHelpWindow()->CurrentTopic(), "Contents");
    ExistingHelpWindow()->close();
    // The key walk and the button click must show no message at all.
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    qunsetenv("RUVELLO_HELP_DIR");
}
