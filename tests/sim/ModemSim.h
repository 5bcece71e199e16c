#pragma once
// A Hayes modem on a pseudo-terminal, with a register behind it.
//
// Command mode: lines ending in CR; the text from "AT" on is the command
// (echoed while echo is on, as ATE1). "ATD[T|P]<number>" dials and answers
// with the next scripted result after its delay: "CONNECT 9600" (the
// default), "BUSY", "NO CARRIER", "NO ANSWER", "ERROR", "NO DIALTONE", or
// an empty text for no answer at all. Other commands answer "OK"; a line
// without a command is ignored; a command with characters no modem takes
// answers "ERROR".
//
// Online: bytes pass through both ways between the program and the
// register on DataChannel(). The escape "+++" with a guard time of silence
// before and after returns to command mode ("OK"); there "ATH" ends the
// call and "ATO" goes back online. DropCarrier() ends the call from the far
// side ("NO CARRIER"); Close() drops the whole line.

#include "SimChannel.h"
#include "TickClock.h"

#include <QObject>
#include <QStringList>
#include <deque>
#include <memory>

class ModemSim : public QObject {
    Q_OBJECT
public:
    ModemSim(SimChannel& line, TickClock& clock, QObject* parent = nullptr);
    ~ModemSim() override;

    // The next dial's result, after delayMs on the clock.
    void ScriptDial(const QString& result, qint64 delayMs = 0);
    void SetEcho(bool on) { m_echo = on; }
    void SetGuardMs(qint64 ms) { m_guard = ms; }

    // The register's side of the call.
    SimChannel& DataChannel();
    bool Online() const { return m_mode == Mode::Online; }
    bool InCall() const { return m_inCall; }
    // Ends the call from the far side.
    void DropCarrier();

    // Every command line received (from "AT" on), and every number dialled.
    const QStringList& Commands() const { return m_commands; }
    const QStringList& Dialled() const { return m_dialled; }
    int HangUps() const { return m_hangUps; }
    // "+++" seen online and waiting for its trailing guard time.
    bool EscapePending() const { return m_escapeTimer->IsActive(); }

private:
    enum class Mode : uint8_t { Command, Dialling, Online };
    class Data;
    void onBytes(const QByteArray& bytes);
    void commandByte(char c);
    void runCommand(const QString& line);
    void answerDial();
    void result(const QString& text);
    void endCall(bool announce);
    void onlineBytes(const QByteArray& bytes);

    SimChannel& m_line;
    TickClock& m_clock;
    std::unique_ptr<Data> m_data;
    Mode m_mode = Mode::Command;
    bool m_inCall = false;
    bool m_echo = true;
    qint64 m_guard = 1000;
    QByteArray m_cmd;
    struct Scripted {
        QString result;
        qint64 delayMs;
    };
    std::deque<Scripted> m_script;
    ClockTimer* m_dialTimer;
    QString m_pendingResult;
    // Escape detection.
    qint64 m_lastDataMs = -1;
    int m_plus = 0;
    ClockTimer* m_escapeTimer;
    QStringList m_commands;
    QStringList m_dialled;
    int m_hangUps = 0;
};
