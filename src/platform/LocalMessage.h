#pragma once
// Announcements to other programs on this computer over a named local
// socket (in place of a registered window message broadcast to every
// top-level window). Best effort: when nobody listens, nothing happens.

#include <QByteArray>
#include <QString>

// Connects to the local server of that name, sends the message, waits until
// it is written (briefly) and disconnects. True when a listener took it;
// False, without any error, when there is none.
bool BroadcastLocalMessage(const QString& name, const QByteArray& message);
