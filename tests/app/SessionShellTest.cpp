// The shell brings the sessions up: its session owner is the poll queue's
// while the program runs, and the ShowLog command opens the communication log.

#include "AppStartup.h"
#include "ComCtrlFmU.h"
#include "LogViewFm.h"
#include "ModalDriver.h"
#include "RecordingUi.h"
#include "ShellHome.h"

#include <gtest/gtest.h>

namespace {
class SessionShell : public ShellHome {
protected:
    RecordingUi ui;
};
} // namespace

TEST_F(SessionShell, TheShellInstallsTheSessionOwnerAndTheLogViewer)
{
    {
        TRuvelloShell shell(false);
        EXPECT_EQ(PollSessionOwner(), &shell.Sessions());
        EXPECT_EQ(shell.Sessions().SessionCount(), 0);
        EXPECT_TRUE(shell.Dispatcher().Offered(TEffectorCommand::ShowLog));
        bool shown = false;
        WhenModal<TfrmViewComLog>([&](TfrmViewComLog* fm) {
            shown = fm->windowTitle() == "View Comm Log";
            fm->reject();
        });
        shell.Dispatcher().Run(TEffectorCommand::ShowLog);
        EXPECT_TRUE(shown);
    }
    EXPECT_EQ(PollSessionOwner(), nullptr) << "the owner goes with the shell";
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}
