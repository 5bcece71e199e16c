#pragma once
// A client of a local request socket, as an outside program is one: sends
// one request line and answers the reply line (line end included), or what
// went wrong, running the event loop meanwhile so that a server in this
// process answers.

#include "WaitFor.h"

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

inline QString AskLocal(const QString& socketPath, const QByteArray& request)
{
    QLocalSocket client;
    client.connectToServer(socketPath);
    if (!WaitFor([&] { return client.state() == QLocalSocket::ConnectedState; }, 5000))
        return QStringLiteral("(no connection: %1)").arg(client.errorString());
    client.write(request);
    client.flush();
    QByteArray reply;
    WaitFor([&] {
        reply += client.readAll();
        return reply.endsWith("\r\n") || client.state() == QLocalSocket::UnconnectedState;
    });
    return QString::fromUtf8(reply);
}
