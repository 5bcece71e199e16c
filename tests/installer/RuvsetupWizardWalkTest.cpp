// The install wizard on a 1,024 x 768 screen, as Ruvsetup shows it (every
// window kept within the screen, F1 on every window): each page lies within
// the screen with its buttons in view, where it opens and from a place kept
// on a larger screen, and F1 opens the help's contents.

#include "HelpKey.h"
#include "InstallHome.h"
#include "RuvsetupWizard.h"
#include "ScreenFit.h"
#include "WindowWalk.h"

#include <QAbstractButton>
#include <QCheckBox>

namespace {

class RuvsetupWizardWalk : public InstallHome {
protected:
    void SetUp() override
    {
        InstallHome::SetUp();
        KeepWindowsOnScreen(); // as Ruvsetup does before its first window
        InstallHelpKey();
    }
    HelpPagesOfTheSourceTree pages;
};

} // namespace

TEST_F(RuvsetupWizardWalk, EveryPageLiesWithinTheScreenAndF1OpensTheHelp)
{
    ASSERT_TRUE(kWalkScreenSet);
    TfrmCorvaneInstall w(Places());
    QList<int> seen;
    WalkWindow(w, QStringLiteral("Ruvsetup-page-%1").arg(w.currentId()), "Contents");
    seen << w.currentId();
    w.show();
    while (w.currentId() != TfrmCorvaneInstall::pgReady) {
        if (w.currentId() == TfrmCorvaneInstall::pgLicense)
            w.cbxAccept->setChecked(true);
        const int was = w.currentId();
        w.next();
        ASSERT_NE(w.currentId(), was) << "stuck on page " << was;
        seen << w.currentId();
        WalkWindow(w, QStringLiteral("Ruvsetup-page-%1").arg(w.currentId()), "Contents");
        w.show();
    }
    EXPECT_EQ(seen.size(), 7);
    w.close();
}
