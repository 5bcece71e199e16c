#pragma once
// Dialling a modem with Hayes AT commands on a serial line, event driven.
//
//   dial:    [init command, "OK"] -> "ATDT" + dial string -> result line
//   results: "CONNECT ..."                      -> Connected
//            "BUSY", "NO DIALTONE"              -> Busy
//            "NO CARRIER", "NO ANSWER", "ERROR",
//            an "OK" without a call, no answer
//            within the dial time-out           -> Failed
//   online:  carrier loss -> carrierLost(): the DCD line going off where it
//            was on at CONNECT; where the line cannot report it (a
//            pseudo-terminal, a cable without DCD) the modem's own
//            "NO CARRIER" result line between CR LF pairs; or the line
//            dropping away
//   hang-up: DTR dropped for a moment (where the line has DTR), then the
//            escape: guard time, "+++", guard time, "ATH" -> hungUp()
//
// The line must be open before Dial(); the modem does not own it. Every
// wait runs on the given clock. Result lines are also passed on as
// progress() so a window can show the call progress.

#include "SerialLine.h"
#include "TickClock.h"

#include <QObject>
#include <QString>

class HayesModem : public QObject {
    Q_OBJECT
public:
    enum class State : uint8_t { Idle, Initialising, Dialling, WaitingRedial, Connected, HangingUp };
    enum class DialResult : uint8_t { Connected, Busy, Failed };
    Q_ENUM(State)
    Q_ENUM(DialResult)

    HayesModem(SerialLine& line, TickClock& clock = SystemTickClock(), QObject* parent = nullptr);
    ~HayesModem() override;

    // Sent before each dial and answered with "OK" (default "ATE0V1": no
    // echo, verbal results). Empty: dial at once.
    void SetInitCommand(const QByteArray& command) { m_init = command; }
    // Time for the modem to answer a command (default 5 s).
    void SetCommandTimeoutMs(qint64 ms) { m_commandTimeout = ms; }
    // Time from "ATDT" to the result line (default 60 s).
    void SetDialTimeoutMs(qint64 ms) { m_dialTimeout = ms; }
    // Dial attempts for one Dial() and the wait between them (default 1
    // attempt). An "ERROR" is final: a refused command is not retried.
    void SetDialAttempts(int attempts, qint64 waitMs);
    // The escape guard time (default 1.1 s, above the modems' 1 s).
    void SetGuardMs(qint64 ms) { m_guard = ms; }
    // How often DCD is looked at while online, where the line reports it.
    void SetCarrierPollMs(qint64 ms) { m_pollMs = ms; }

    // Dials. ESerialError when the line is not open or a dial is running.
    // Ends with dialFinished().
    void Dial(const QString& dialString);
    // Opens the line, then dials. EPortInUse / ESerialError from the open.
    void OpenAndDial(const QString& devicePath, const SerialSettings& settings, const QString& dialString);
    // Ends a call or a dial in progress; ends with hungUp() (a dial ended
    // so reports no dialFinished()). Does nothing when idle.
    void HangUp();

    State CurrentState() const { return m_state; }
    bool IsConnected() const { return m_state == State::Connected; }
    // The result line that ended the last dial ("CONNECT 9600", "BUSY", ...),
    // or a description of a time-out or a dropped line.
    const QString& LastResult() const { return m_lastResult; }
    int Attempt() const { return m_attempt; }

    // The dial string as the modem takes it: digits and the dial modifiers
    // (* # , W P T ! @ ; A-D) kept, spaces, dashes, brackets, dots and
    // anything else left out.
    static QString DialableAddress(const QString& dialString);

signals:
    // Every result line of the modem, in order (call progress).
    void progress(const QString& line);
    void dialFinished(HayesModem::DialResult result, const QString& text);
    // The call ended from the far side or the line went away.
    void carrierLost();
    void hungUp();

private:
    void onReceived(const QByteArray& bytes);
    void onDropped(const QString& reason);
    void onTimer();
    void onPoll();
    void handleLine(const QString& line);
    void sendCommand(const QByteArray& command, qint64 timeoutMs);
    void startAttempt();
    void finishDial(DialResult result, const QString& text);
    void lost(const QString& why);
    void hangUpStep();
    void finishHangUp();

    enum class HangStep : uint8_t { DtrLow, GuardBefore, GuardAfter, WaitOk };

    SerialLine& m_line;
    TickClock& m_clock;
    ClockTimer* m_timer;
    ClockTimer* m_poll;
    State m_state = State::Idle;
    HangStep m_hangStep = HangStep::DtrLow;
    QByteArray m_init = "ATE0V1";
    qint64 m_commandTimeout = 5000;
    qint64 m_dialTimeout = 60000;
    qint64 m_guard = 1100;
    qint64 m_pollMs = 250;
    int m_attempts = 1;
    qint64 m_redialWait = 0;
    int m_attempt = 0;
    QString m_dialString;
    QString m_lastResult;
    QByteArray m_lineBuf;
    QByteArray m_onlineTail; // last bytes seen online, to find "NO CARRIER" across reads
    bool m_dcdKnown = false;
};
