#pragma once
// The sessions library's part of the shell: the "View Comm Log" window on
// the ShowLog command, and the session owner the program installs at
// start-up (TRuvelloShell keeps it while the program runs).

#include <memory>

class TfmComCtrl;

// Attaches TfrmViewComLog to TEffectorCommand::ShowLog. Safe to call twice.
void RegisterCommScreens();

// Makes the program's session owner and installs it as the poll queue's
// (SetPollSessionOwner); freeing it uninstalls it and closes every line.
class TSessionOwnerInstall {
public:
    TSessionOwnerInstall();
    ~TSessionOwnerInstall();
    TSessionOwnerInstall(const TSessionOwnerInstall&) = delete;
    TSessionOwnerInstall& operator=(const TSessionOwnerInstall&) = delete;
    TfmComCtrl& Owner() const { return *m_owner; }

private:
    std::unique_ptr<TfmComCtrl> m_owner;
};
