#pragma once
// A server of one-line requests on a named local socket (in place of the
// old data-exchange server): a client connects, sends its request, the
// first line of which (up to LF or CR LF) is handed to the handler, and
// receives the handler's one-line answer, ended by CR LF; then the server
// closes the connection. The socket lives in the user's runtime folder
// (LocalSocketPath, Locations.h), so only programs of the same user can
// connect, and nobody else can listen there first. Every request runs to
// its end on the GUI thread, one after another.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

class TLocalRequestServer {
public:
    // The longest first line taken; a client that sends more without a
    // line end is answered "ERROR", TAB, "Request too long" and closed.
    static constexpr int MaxRequestBytes = 64 * 1024;

    TLocalRequestServer();
    ~TLocalRequestServer();
    TLocalRequestServer(const TLocalRequestServer&) = delete;
    TLocalRequestServer& operator=(const TLocalRequestServer&) = delete;

    // Listens under the name, in the user's runtime folder (a name with a
    // "/" is the socket's path). A socket left by a program that is gone is
    // removed first; a server that answers under the name is never taken
    // over: false, and ErrorString says why (also when there is no runtime
    // folder).
    bool Listen(const QString& name);
    void Close();
    bool IsListening() const;
    QString ErrorString() const;
    QString FullServerName() const;

    // Called for each accepted connection before its request arrives.
    std::function<void()> OnConnection;
    // The answer line (without its line end) to a request's first line
    // (without its line end). An exception leaving it answers "ERROR", TAB
    // and its message.
    std::function<QByteArray(const QByteArray& line)> OnRequest;

private:
    void accept();
    void read(QLocalSocket* socket, QByteArray& buffer);
    void answer(QLocalSocket* socket, const QByteArray& line);

    std::unique_ptr<QLocalServer> m_server;
    QString m_error;
};
