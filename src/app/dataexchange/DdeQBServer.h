#pragma once
// The data exchange interface of the main window: an outside program asks
// for the machines, a register's program lists and its polled data. The
// request is a macro whose first line holds, separated by TABs, a command,
// a machine id, an output file and a parameter (everything after the third
// TAB); the answer goes to the output file as text, one item a line, each
// line ended by CR LF, in UTF-8. Nothing here talks to a register: all of
// it comes from the tables that earlier polls and program receives filled.
//
// The macro arrives on the local socket "Ruvello" in the user's runtime
// folder (TLocalRequestServer): the client sends the macro and reads one
// line back, "OK" or "ERROR", a TAB and the message (the output file's
// path, or what failed). The output file is replaced, never written through
// (WriteOwnFile): a symbolic link, or a file of another user, under its
// name is refused. A request that is not UTF-8 text, and an output file
// name that holds a control character (a NUL, a CR, ...), are refused
// before anything is written; replies and log lines show the characters of
// a request that do not print (control characters, marks that reorder the
// text, line separators) as "\xHH" or "\u{HHHH}" (VisibleControls), never as
// they came.

#include "LocalRequestServer.h"

#include <QString>
#include <QStringList>
#include <functional>

class tEcr;

// The name the interface listens under.
inline const QString DdeServiceName = QStringLiteral("Ruvello");

// The four fields of a macro's first line. A missing TAB leaves its field
// empty and the whole rest for the next, so a line without TABs is all parameter.
struct TDdeMacro {
    QString Command, MachineId, FileName, Parameter;
    static TDdeMacro Parse(const QString& macro);
};

struct TDdeMacroResult {
    bool Ok = true;
    QString Message;
};

// What the interface does with one macro, without the socket.
class TDdeMacroInterface {
public:
    // Empties (creates) the output file, runs the command and writes its
    // lines. An output file name with a control character is refused and
    // nothing is written. A machine id that names no machine leaves the file empty;
    // "PollList" then fails with "Machine not found". A command that is
    // not known leaves the file empty. Any failure (a report kind that is
    // no number, a table that cannot be read, a file that cannot be written)
    // is the result's message and goes to the log; the file is empty then.
    TDdeMacroResult ExecuteMacro(const QString& macro);

    // The lines of a command for a machine's model (no file involved).
    static QStringList MachineList();
    static QString AvailableClass(const tEcr& ecr, int kind);
    static QStringList PollList(const tEcr& ecr, const QString& machineId, int kind);
    static QStringList Poll(const tEcr& ecr, const QString& parameter);
};

// The interface on its local socket, owned by the main window.
class TDdeQBServer {
public:
    // The socket's time-outs on `clock`.
    explicit TDdeQBServer(TickClock& clock = SystemTickClock());
    // Listens under DdeServiceName (or the name given); false when another
    // program has it or there is no runtime folder (ErrorString says which).
    bool Start(const QString& name = DdeServiceName);
    QString ErrorString() const;
    bool Listening() const { return m_server.IsListening(); }
    // The reply's message to a request that is not UTF-8 text.
    static QString NotUtf8Text();
    TDdeMacroInterface& Macros() { return m_macros; }

    // Each new conversation, when its request has come (the main window
    // minimises the program's windows); a connection that sends no request
    // opens none.
    std::function<void()> OnOpen;

private:
    TLocalRequestServer m_server;
    TDdeMacroInterface m_macros;
};
