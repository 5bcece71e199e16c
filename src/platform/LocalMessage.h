#pragma once
// Announcements to the user's other programs over a named local socket (in
// place of a registered window message broadcast to every top-level
// window). Best effort: when nobody listens, nothing happens.

#include <QByteArray>
#include <QString>

// Connects to the local server of that name in the user's runtime folder
// (LocalSocketPath, Locations.h: only the user's own programs can listen
// there), sends the message, waits until it is written (briefly) and
// disconnects. True when a listener took it; false, without any error,
// when there is none (or no runtime folder, or the name there is not a
// socket of this user: that is never connected to).
bool BroadcastLocalMessage(const QString& name, const QByteArray& message);
