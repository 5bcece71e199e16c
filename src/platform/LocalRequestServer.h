#pragma once
// A server of one-line requests on a named local socket (in place of the
// old data-exchange server): a client connects, sends its request, the
// first line of which (up to LF or CR LF) is handed to the handler, and
// receives the handler's one-line answer, ended by CR LF; then the server
// closes the connection. The socket lives in the user's runtime folder
// (LocalSocketPath, Locations.h), so only programs of the same user can
// connect, and nobody else can listen there first. Every request runs to
// its end on the GUI thread, one after another.
//
// A program of the user that misbehaves cannot stop the server: at most
// MaxConnections connections are served at once, and one more is answered
// "ERROR", TAB, BusyText() and closed at once (logged once while it lasts);
// a connection whose request line is not complete RequestTimeoutMs after it
// was accepted is answered "ERROR", TAB, "Request timed out" and closed
// (logged). The listening socket is never given up: a connection that
// cannot be accepted (no descriptor free) waits in the system's queue and
// is tried again after AcceptRetryMs, and when the socket's name is gone
// from the folder (removed by a cleaner of the temporary folder, say), the
// server notices within ListenCheckMs and listens under the name again.
// Times come from the TickClock the server is given.

#include "TickClock.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>

class QLocalSocket;
class QSocketNotifier;

// The text with each character that does not print written as "\xHH" (the
// control characters C0, DEL and C1, the soft hyphen) or "\u{HHHH}" (marks
// that reorder the text, such as U+202E, and line and paragraph separators,
// U+2028, U+2029), for replies and log lines that show what a request held;
// a line break of a message (LF, CR LF) becomes a blank. `keepTabs`: TABs
// stay.
QString VisibleControls(const QString& text, bool keepTabs = false);
// Whether a character of outside text is shown escaped in a reply, a log
// line or a message: it does not print (control and format characters),
// or it breaks the line (U+2028, U+2029).
bool ShownEscaped(char32_t c);

class TLocalRequestServer {
public:
    // The longest first line taken; a client that sends more without a
    // line end is answered "ERROR", TAB, "Request too long" and closed.
    static constexpr int MaxRequestBytes = 64 * 1024;
    // Connections served at once.
    static constexpr int MaxConnections = 16;
    // How long a connection may take to send its request line.
    static constexpr qint64 RequestTimeoutMs = 10000;
    // The pause before accepting again when no descriptor was free.
    static constexpr qint64 AcceptRetryMs = 1000;
    // How often the socket's name is looked at.
    static constexpr qint64 ListenCheckMs = 10000;

    // Timers (request time-outs, the checks) on `clock`.
    explicit TLocalRequestServer(TickClock& clock = SystemTickClock());
    ~TLocalRequestServer();
    TLocalRequestServer(const TLocalRequestServer&) = delete;
    TLocalRequestServer& operator=(const TLocalRequestServer&) = delete;

    // Listens under the name, in the user's runtime folder (a name with a
    // "/" is the socket's path). A socket of this user left by a program
    // that is gone is removed first; a server that answers under the name
    // is never taken over, and anything there that is not a socket of this
    // user is never connected to nor removed: false, and ErrorString says
    // why (also when there is no runtime folder).
    bool Listen(const QString& name);
    // Stops listening and removes the socket's name (when it is still this
    // server's); connections being served are answered to their end.
    void Close();
    bool IsListening() const;
    QString ErrorString() const;
    QString FullServerName() const;
    // The connections being served now.
    int Connections() const { return int(m_connections.size()); }
    // The answer to a connection over MaxConnections.
    static QByteArray BusyText();

    // The answer line (without its line end) to a request's first line
    // (without its line end). An exception leaving it answers "ERROR", TAB
    // and its message. Control characters of the answer other than TAB are
    // sent as VisibleControls writes them.
    std::function<QByteArray(const QByteArray& line)> OnRequest;

private:
    struct Connection {
        QByteArray Buffer;
        bool Answered = false;
        ClockTimer* Timer = nullptr;
    };

    bool bindAndListen(const QString& path);
    void stopListening();
    void acceptOne();
    void serve(int fd);
    void refuse(int fd);
    void read(QLocalSocket* socket);
    void answer(QLocalSocket* socket, const QByteArray& line);
    void timedOut(QLocalSocket* socket);
    void drop(QLocalSocket* socket);
    void checkSocket();
    void log(const QString& text) const;

    TickClock& m_clock;
    QString m_name, m_path, m_error, m_relistenError;
    int m_listenFd = -1;
    quint64 m_dev = 0, m_ino = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    ClockTimer* m_acceptRetry = nullptr;
    ClockTimer* m_check = nullptr;
    std::unique_ptr<QObject> m_timers; // owns the two timers above
    std::unordered_map<QLocalSocket*, Connection> m_connections;
    int m_refused = 0;
    bool m_acceptFailed = false;
};
