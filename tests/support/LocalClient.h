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
    // A server with no room for the connection answers it and closes it at
    // once: on a busy machine the connection may be made, answered and
    // closed within one turn of the event loop, before a look at its state
    // finds it made. What it answered is kept as it arrives.
    bool made = false;
    QByteArray reply;
    QObject::connect(&client, &QLocalSocket::connected, [&] { made = true; });
    QObject::connect(&client, &QLocalSocket::readyRead, [&] { reply += client.readAll(); });
    client.connectToServer(socketPath);
    WaitFor([&] { return made || client.state() == QLocalSocket::UnconnectedState; }, 5000);
    if (!made)
        return QStringLiteral("(no connection: %1)").arg(client.errorString());
    if (client.state() == QLocalSocket::ConnectedState) {
        client.write(request);
        client.flush();
    }
    WaitFor([&] {
        reply += client.readAll();
        return reply.endsWith("\r\n") || client.state() == QLocalSocket::UnconnectedState;
    });
    return QString::fromUtf8(reply);
}
