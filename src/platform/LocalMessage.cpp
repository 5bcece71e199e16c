#include "LocalMessage.h"
#include "Locations.h"

#include <QLocalSocket>

namespace {
// How long a listener may take to accept and read; a listener on this
// computer answers at once, so these only bound a stuck one.
constexpr int ConnectMs = 200;
constexpr int WriteMs = 200;
} // namespace

bool BroadcastLocalMessage(const QString& name, const QByteArray& message)
{
    const QString path = LocalSocketPath(name);
    if (path.isEmpty() || !OwnSocketEntry(path))
        return false;
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::WriteOnly);
    if (!socket.waitForConnected(ConnectMs))
        return false;
    socket.write(message);
    bool sent = socket.waitForBytesWritten(WriteMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(WriteMs);
    return sent;
}
