/*
 * Serves one-line requests on a Unix stream socket that is bound by hand with socket, bind and
 * listen, and whose connections are handed to QLocalSocket. A QSocketNotifier on the listening
 * descriptor calls acceptOne, which refuses the connection or passes it to serve; serve tracks the
 * socket in m_connections with its own timer. read gathers bytes up to the first LF and calls
 * OnRequest, answer writes the reply and disconnects, and drop forgets and deletes the socket. The
 * device and inode recorded at bind let stopListening and the repeating checkSocket tell whether
 * the path still names this socket.
 */
#include "LocalRequestServer.h"
#include "Locations.h"

#include <QDebug>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <exception>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Connections the system keeps waiting until they are accepted.
constexpr int LocalRequestBacklog = 64;

QString localRequestErrno(int err)
{
    // The errno text, decoded in the local 8-bit encoding, for error and log lines.
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

bool ShownEscaped(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    // QChar::isPrint counts U+2028 and U+2029 as printable (they are separators, not Other), so
    // they are checked by category as well.
    return !QChar::isPrint(c) || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

QString VisibleControls(const QString& text, bool keepTabs)
{
    QString shown;
    shown.reserve(text.size());
    const QList<uint> codes = text.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t c = codes.at(i);
        // "a\r\nb" becomes "a b", while a CR not followed by LF is escaped as "\x0D".
        if (c == U'\r' && i + 1 < codes.size() && codes.at(i + 1) == U'\n')
            continue; // the LF makes the blank
        if (c == U'\n')
            shown += QLatin1Char(' ');
        else if (!ShownEscaped(c) || (keepTabs && c == U'\t'))
            shown += QString::fromUcs4(&c, 1);
        else if (c < 0x100)
            shown += QStringLiteral("\\x") + QString::number(uint(c), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u{") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                     QLatin1Char('}');
    }
    return shown;
}

TLocalRequestServer::TLocalRequestServer(TickClock& clock) : m_clock(clock), m_timers(std::make_unique<QObject>())
{
    m_acceptRetry = m_clock.CreateTimer(m_timers.get());
    // The retry re-enables the notifier that acceptOne turned off, then tries one accept at once.
    QObject::connect(m_acceptRetry, &ClockTimer::timeout, m_timers.get(), [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
        acceptOne();
    });
    m_check = m_clock.CreateTimer(m_timers.get());
    // The name check repeats every ListenCheckMs; Listen starts it and Close stops it.
    m_check->SetSingleShot(false);
    m_check->SetInterval(ListenCheckMs);
    QObject::connect(m_check, &ClockTimer::timeout, m_timers.get(), [this] { checkSocket(); });
}

TLocalRequestServer::~TLocalRequestServer()
{
    // Close comes first, so no connection is accepted while the sockets go.
    Close();
    for (auto& [socket, connection] : m_connections) {
        // Signals are cut before abort, so that a disconnected signal cannot reach drop and erase
        // from m_connections during this loop.
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();
        delete socket;
    }
}

QByteArray TLocalRequestServer::BusyText()
{
    return QByteArrayLiteral("Too many connections at once; try again");
}

bool TLocalRequestServer::Listen(const QString& name)
{
    Close();
    m_error.clear();
    // The name is kept so that checkSocket can listen under it again.
    m_name = name;
    const QString path = LocalSocketPath(name, &m_error);
    if (path.isEmpty() || !bindAndListen(path))
        return false;
    m_check->Start();
    return true;
}

bool TLocalRequestServer::bindAndListen(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // sun_path must also hold a closing zero, which the zero-initialised addr supplies, so a name
    // as long as the array is refused.
    if (name.size() >= qsizetype(sizeof addr.sun_path)) {
        m_error = QStringLiteral("%1: the name is too long for a local socket").arg(path);
        return false;
    }
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    const auto* address = reinterpret_cast<const sockaddr*>(&addr);
    auto failed = [&](int err) {
        m_error = QStringLiteral("%1: %2").arg(path, localRequestErrno(err));
        return false;
    };
    // Bound in place, so that a name in use is never replaced; the runtime
    // folder keeps others out.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return failed(errno);
        if (::bind(fd, address, sizeof addr) == 0) {
            struct stat st {};
            // The lstat after bind records the new entry's device and inode.
            if (::listen(fd, LocalRequestBacklog) != 0 || ::lstat(name.constData(), &st) != 0) {
                const int err = errno;
                ::close(fd);
                ::unlink(name.constData());
                return failed(err);
            }
            m_listenFd = fd;
            m_path = path;
            m_dev = st.st_dev;
            m_ino = st.st_ino;
            m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { acceptOne(); });
            return true;
        }
        const int err = errno;
        ::close(fd);
        if (err != EADDRINUSE)
            return failed(err);
        // Something has the name: only a socket of this user is ever
        // connected to, and only one nobody answers on is removed.
        if (!OwnSocketEntry(path, &m_error))
            return false;
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return failed(errno);
        // On this nonblocking probe, success, EAGAIN (a full backlog) or EINPROGRESS all mean that
        // a server is there.
        const bool answered = ::connect(probe, address, sizeof addr) == 0;
        const int probeErr = errno;
        ::close(probe);
        if (answered || probeErr == EAGAIN || probeErr == EINPROGRESS) {
            m_error = QStringLiteral("%1 is in use by another program").arg(path);
            return false;
        }
        // ENOENT means the entry vanished meanwhile, so the next attempt simply binds.
        if (probeErr == ECONNREFUSED) // left by a program of this user that is gone
            ::unlink(name.constData());
        else if (probeErr != ENOENT)
            return failed(probeErr);
    }
    // Reached only when all three binds found the name in use.
    return failed(EADDRINUSE);
}

void TLocalRequestServer::stopListening()
{
    // The check timer keeps running, so checkSocket can call this and then bind again.
    m_notifier.reset();
    m_acceptRetry->Stop();
    m_acceptFailed = false;
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        // The name goes with the socket, unless it names another one by now.
        const QByteArray name = QFile::encodeName(m_path);
        struct stat st {};
        // A socket that another server has bound under the name since has another inode and is
        // left alone.
        if (::lstat(name.constData(), &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino)
            ::unlink(name.constData());
    }
    m_path.clear();
}

void TLocalRequestServer::Close()
{
    m_check->Stop();
    stopListening();
}

bool TLocalRequestServer::IsListening() const { return m_listenFd >= 0; }
QString TLocalRequestServer::ErrorString() const { return m_error; }
QString TLocalRequestServer::FullServerName() const { return m_path; }

void TLocalRequestServer::log(const QString& text) const
{
    qWarning().noquote() << text;
}

// One connection at a time, so that the requests of those accepted are read
// between two accepts.
void TLocalRequestServer::acceptOne()
{
    // The retry timer may fire after listening stopped.
    if (m_listenFd < 0)
        return;
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // No connection waiting, an interrupted call, or a client gone before it was accepted: the
        // notifier fires again when one waits.
        if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR || err == ECONNABORTED)
            return;
        // No descriptor (or memory) free: the connection waits in the
        // system's queue while the socket goes on listening.
        if (!m_acceptFailed)
            log(QStringLiteral("%1: cannot accept a connection (%2); trying again every %3 ms")
                    .arg(m_path, localRequestErrno(err))
                    .arg(AcceptRetryMs));
        // The flag makes the log line appear once per run of failures; the next accept clears it.
        m_acceptFailed = true;
        // The listening socket stays readable, so the notifier would fire again at once in a loop.
        m_notifier->setEnabled(false);
        m_acceptRetry->Start(AcceptRetryMs);
        return;
    }
    m_acceptFailed = false;
    // The new connection is not yet counted: with 16 served, the 17th is refused.
    if (Connections() >= MaxConnections)
        refuse(fd);
    else
        serve(fd);
}

void TLocalRequestServer::refuse(int fd)
{
    // What the client sent already is read first, so that it gets the
    // answer rather than a reset connection.
    char unread[4096];
    // At most 16 reads of 4096 bytes (64 KiB) are drained without blocking; the first empty or
    // failed read ends it.
    for (int i = 0; i < 16 && ::recv(fd, unread, sizeof unread, MSG_DONTWAIT) > 0; ++i) {
    }
    const QByteArray busy = QByteArrayLiteral("ERROR\t") + BusyText() + QByteArrayLiteral("\r\n");
    // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE; the result does not matter,
    // as the descriptor is closed next.
    [[maybe_unused]] const ssize_t sent = ::send(fd, busy.constData(), size_t(busy.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::close(fd);
    // Only the first refusal since the last drop is logged; drop reports the total.
    if (m_refused++ == 0)
        log(QStringLiteral("%1: %2 connections are being served; further ones are refused until one ends")
                .arg(m_path)
                .arg(MaxConnections));
}

void TLocalRequestServer::serve(int fd)
{
    auto* socket = new QLocalSocket;
    // The descriptor is closed here because the socket did not take it over.
    if (!socket->setSocketDescriptor(quintptr(fd))) {
        ::close(fd);
        delete socket;
        return;
    }
    Connection& connection = m_connections[socket];
    // The timer is a child of the socket and goes with it; the socket as the context of each
    // connection also ends these lambdas with it.
    connection.Timer = m_clock.CreateTimer(socket);
    QObject::connect(connection.Timer, &ClockTimer::timeout, socket, [this, socket] { timedOut(socket); });
    connection.Timer->Start(RequestTimeoutMs);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { read(socket); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] { drop(socket); });
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket, [this, socket] {
        if (socket->state() == QLocalSocket::UnconnectedState)
            drop(socket);
    });
    // Bytes that were already buffered when the descriptor was adopted would raise no readyRead of
    // their own.
    if (socket->bytesAvailable() > 0)
        read(socket);
}

void TLocalRequestServer::read(QLocalSocket* socket)
{
    const auto it = m_connections.find(socket);
    // Bytes after the answer are read and thrown away, so they do not pile up.
    if (it == m_connections.end() || it->second.Answered) {
        socket->readAll();
        return;
    }
    QByteArray& buffer = it->second.Buffer;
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
    // One read may bring a whole over-long line with its LF.
    if (line.size() > MaxRequestBytes) {
        answer(socket, QByteArrayLiteral("ERROR\tRequest too long"));
        return;
    }
    // Set before the handler runs, so bytes arriving later go to the discarding branch above.
    it->second.Answered = true; // what follows the line is not read
    buffer.clear();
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
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // Marking it answered makes the next time-out abort rather than answer again.
    it->second.Answered = true;
    // The answer has as long to go as the request had to come.
    it->second.Timer->Start(RequestTimeoutMs);
    // Escaping all control characters but TAB keeps a CR or LF in the handler's reply from
    // starting another line.
    socket->write(VisibleControls(QString::fromUtf8(line), true).toUtf8() + QByteArrayLiteral("\r\n"));
    socket->flush();
    socket->disconnectFromServer(); // after the pending bytes are written
}

void TLocalRequestServer::timedOut(QLocalSocket* socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // The first time-out answers, and that restarts the timer; a second time-out, when the client
    // still has not taken the answer, aborts.
    if (!it->second.Answered) {
        log(QStringLiteral("%1: a connection sent no complete request line within %2 seconds and was closed")
                .arg(m_path)
                .arg(RequestTimeoutMs / 1000));
        answer(socket, QByteArrayLiteral("ERROR\tRequest timed out"));
        return;
    }
    socket->abort();
    drop(socket);
}

void TLocalRequestServer::drop(QLocalSocket* socket)
{
    const auto it = m_connections.find(socket);
    // disconnected and errorOccurred may both reach here; the lookup makes the second call do
    // nothing.
    if (it == m_connections.end())
        return;
    it->second.Timer->Stop();
    m_connections.erase(it);
    // Nothing of the socket reaches the server after this (it may outlive it
    // until its deletion comes round).
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    // deleteLater, because drop usually runs inside one of the socket's own signals.
    socket->deleteLater();
    // A slot has come free, so the refusals counted while all were busy are reported once, and the
    // count starts again.
    if (m_refused > 0) {
        log(QStringLiteral("%1: %2 connections were refused while %3 were being served")
                .arg(m_path)
                .arg(m_refused)
                .arg(MaxConnections));
        m_refused = 0;
    }
}

// The socket's name must still be this server's; when it is gone (or
// names something else), the server listens under the name again.
void TLocalRequestServer::checkSocket()
{
    if (m_listenFd >= 0) {
        struct stat st {};
        // Same device and inode: the name is still this server's.
        if (::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino)
            return;
        log(QStringLiteral("%1 is gone; listening again").arg(m_path));
        stopListening();
    }
    QString why;
    const QString path = LocalSocketPath(m_name, &why);
    if (!path.isEmpty() && bindAndListen(path)) {
        log(QStringLiteral("%1: listening again").arg(path));
        m_relistenError.clear();
        return;
    }
    // An empty reason means the path was found, so bindAndListen left its reason in m_error.
    if (why.isEmpty())
        why = m_error;
    // A failure is logged once per reason; a success clears it, so a later failure is logged
    // again.
    if (why != m_relistenError) // said once, not at every check
        log(QStringLiteral("%1: cannot listen again (%2); trying again every %3 seconds")
                .arg(path.isEmpty() ? m_name : path, why)
                .arg(ListenCheckMs / 1000));
    m_relistenError = why;
}
