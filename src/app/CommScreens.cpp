/*
 * Attaches the communication log window to ShowLog and installs a session owner as the poll
 * queue's. The destructor uninstalls it only while it is still the installed one.
 */
#include "CommScreens.h"

#include "ComCtrlFmU.h"
#include "Effector.h"
#include "LogViewFm.h"

void RegisterCommScreens()
{
    RegisterEffectorScreen(TEffectorCommand::ShowLog, [](QWidget* parent) {
        TfrmViewComLog fm(parent);
        fm.exec();
    });
}

TSessionOwnerInstall::TSessionOwnerInstall() : m_owner(MakeProgramSessionOwner())
{
    SetPollSessionOwner(m_owner.get());
}

TSessionOwnerInstall::~TSessionOwnerInstall()
{
    if (PollSessionOwner() == m_owner.get())
        SetPollSessionOwner(nullptr);
    m_owner.reset();
}
