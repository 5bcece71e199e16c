#include "LocalRequestServer.h"
#include "Locations.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>
#include <exception>

namespace {
// How long a running server may take to accept a probe connection.
constexpr int LocalRequestProbeMs = 200;
} // namespace

TLocalRequestServer::TLocalRequestServer() : m_server(std::make_unique<QLocalServer>())
{
    // The runtime folder keeps others out; the socket is bound in place, so
    // that a name in use is never replaced (Qt's access options bind
    // elsewhere and rename over the name).
    m_server->setSocketOptions(QLocalServer::NoOptions);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { accept(); });
}

TLocalRequestServer::~TLocalRequestServer() { Close(); }

bool TLocalRequestServer::Listen(const QString& name)
{
    m_error.clear();
    const QString path = LocalSocketPath(name, &m_error);
    if (path.isEmpty())
        return false;
    if (m_server->listen(path))
        return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) {
        m_error = m_server->errorString();
        return false;
    }
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(LocalRequestProbeMs)) {
        probe.disconnectFromServer();
        m_error = QStringLiteral("%1 is in use by another program").arg(path);
        return false;
    }
    // Nobody answers: a socket left by a program of this user that is gone
    // (only this user can put anything in the runtime folder).
    QLocalServer::removeServer(path);
    if (m_server->listen(path))
        return true;
    m_error = m_server->errorString();
    return false;
}

void TLocalRequestServer::Close()
{
    if (m_server)
        m_server->close();
}

bool TLocalRequestServer::IsListening() const { return m_server->isListening(); }
QString TLocalRequestServer::ErrorString() const { return m_error; }
QString TLocalRequestServer::FullServerName() const { return m_server->fullServerName(); }

void TLocalRequestServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket,
                         [this, socket, buffer] { read(socket, *buffer); });
        if (OnConnection)
            OnConnection();
        if (socket->bytesAvailable() > 0)
            read(socket, *buffer);
    }
}

void TLocalRequestServer::read(QLocalSocket* socket, QByteArray& buffer)
{
    if (socket->property("answered").toBool())
        return;
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        // A line of the longest length may still wait for the LF of its CR LF.
        const bool mayEnd = buffer.size() == MaxRequestBytes + 1 && buffer.endsWith('\r');
        if (buffer.size() > MaxRequestBytes && !mayEnd)
            answer(socket, QByteArrayLiteral("ERROR\tRequest too long"));
        return;
    }
    QByteArray line = buffer.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.size() > MaxRequestBytes) {
        answer(socket, QByteArrayLiteral("ERROR\tRequest too long"));
        return;
    }
    QByteArray reply;
    try {
        reply = OnRequest ? OnRequest(line) : QByteArrayLiteral("ERROR\tNo handler");
    } catch (const std::exception& e) {
        reply = QByteArrayLiteral("ERROR\t") + QByteArray(e.what());
    }
    answer(socket, reply);
}

void TLocalRequestServer::answer(QLocalSocket* socket, const QByteArray& line)
{
    socket->setProperty("answered", true);
    socket->write(line + QByteArrayLiteral("\r\n"));
    socket->flush();
    socket->disconnectFromServer(); // after the pending bytes are written
}
