// The line framing of the local request socket: a client connects and sends
// the input's bytes in pieces the input chooses (one piece may be repeated
// to pass the request limit), maybe closing early. The server must hand
// exactly the first line (without LF or CR LF) to its handler, once, and
// answer with one line; a first line over the limit, or that many bytes
// without a line end, is answered "ERROR", TAB, "Request too long".

#include "FuzzTarget.h"
#include "LocalRequestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QLocalSocket>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

struct Served {
    int calls = 0;
    QByteArray line;
};

Served& served()
{
    static Served s;
    return s;
}

TLocalRequestServer& server()
{
    static TLocalRequestServer* s = [] {
        auto* srv = new TLocalRequestServer;
        srv->OnRequest = [](const QByteArray& line) {
            ++served().calls;
            served().line = line;
            if (line.startsWith('X'))
                throw std::runtime_error("refused");
            return QByteArrayLiteral("OK\t") + QByteArray::number(line.size());
        };
        if (!srv->Listen(Fuzz::ScratchPath(QStringLiteral("requests"))))
            std::abort();
        return srv;
    }();
    return *s;
}

// Lets both ends run until `done` holds or time is up.
template <class Done>
void spin(Done done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

RUV_FUZZ_TARGET(local_request)
{
    Fuzz::Init();
    TLocalRequestServer& srv = server();
    served() = {};
    Fuzz::Input in(data, size);
    const int repeat = 1 + 2 * in.Byte();
    // The pieces the client means to send, and whether it closes before
    // the last has gone.
    QList<QByteArray> pieces;
    bool closedEarly = false;
    while (!in.AtEnd()) {
        const uint8_t op = in.Byte();
        if (op == 0xFF) {
            closedEarly = true;
            break;
        }
        QByteArray bytes = in.Take(op == 0 ? 1 : op).toByteArray();
        pieces << (pieces.isEmpty() ? bytes.repeated(repeat) : bytes);
    }
    const QByteArray sent = pieces.join();
    {
        QByteArray answer;
        QLocalSocket client;
        client.connectToServer(srv.FullServerName());
        if (!client.waitForConnected(1000))
            std::abort();
        QByteArray written;
        for (const QByteArray& bytes : pieces) {
            client.write(bytes);
            written += bytes;
            client.flush();
            spin([&] { return client.bytesToWrite() == 0; }, 200);
            // Let the server read this piece before the next is written, so
            // the pieces reach it as the input cut them.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            // A client that has sent its line (or more than the server
            // takes) waits for the answer before it writes on: the server
            // closes the connection once it has answered.
            const qsizetype over = written.size() - TLocalRequestServer::MaxRequestBytes;
            const bool due = written.contains('\n') || over > 1 || (over == 1 && !written.endsWith('\r'));
            spin([&] {
                answer += client.readAll();
                return !due || answer.endsWith("\r\n") || client.state() != QLocalSocket::ConnectedState;
            }, 900);
            if (answer.endsWith("\r\n") || client.state() != QLocalSocket::ConnectedState)
                break;
        }
        const qsizetype end = sent.indexOf('\n');
        std::optional<QByteArray> line;
        if (end >= 0)
            line = sent.left(end).endsWith('\r') ? sent.left(end - 1) : sent.left(end);
        const bool tooLong = line ? line->size() > TLocalRequestServer::MaxRequestBytes
                                  : sent.size() > TLocalRequestServer::MaxRequestBytes;
        // Only what reached the server before a line end or the limit counts.
        const bool answerDue = !closedEarly && (line || tooLong);
        if (answerDue) {
            spin([&] {
                answer += client.readAll();
                return answer.endsWith("\r\n") || client.state() == QLocalSocket::UnconnectedState;
            }, 900);
            answer += client.readAll();
            QByteArray expected;
            if (tooLong)
                expected = QByteArrayLiteral("ERROR\tRequest too long");
            else if (line->startsWith('X'))
                expected = QByteArrayLiteral("ERROR\trefused");
            else
                expected = QByteArrayLiteral("OK\t") + QByteArray::number(line->size());
            if (qEnvironmentVariableIsSet("RUV_FUZZ_TRACE"))
                std::fprintf(stderr, "sent %lld, answer %s\n", qlonglong(sent.size()), answer.constData());
            if (answer != expected + "\r\n")
                std::abort();
            if (served().calls != (tooLong ? 0 : 1) || (!tooLong && served().line != *line))
                std::abort();
        }
        client.abort();
        // The server sees the client go (and reads what it left) before the
        // next input connects.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // A handler called at all was called once, with a true first line.
        if (served().calls > 1 || (served().calls == 1 && (!line || served().line != *line)))
            std::abort();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
