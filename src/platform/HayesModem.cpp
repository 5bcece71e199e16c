/*
 * Drives a Hayes-style modem over a SerialLine as a state machine. Dial sends the optional init
 * string, then ATDT, and reads result lines ended by CR or LF. Failed attempts are retried after a
 * wait while attempts remain, and dialFinished reports the outcome. While connected, a lost call
 * is caught by polling DCD or, without DCD, by spotting the NO CARRIER text. HangUp drops DTR or
 * uses the +++ escape, then ATH. One timer serves command timeouts, redial waits and hang-up
 * steps, read through m_state and m_hangStep; a second, repeating timer polls DCD.
 */
#include "HayesModem.h"

namespace {
// Characters past this many in one line are dropped until the next CR or LF ends it.
constexpr int kLineLimit = 256;
// The CR LF pairs are part of the match, so "NO CARRIER" inside other text does not end the call.
const QByteArray kNoCarrierLine = QByteArrayLiteral("\r\nNO CARRIER\r\n");
constexpr qint64 kDtrDropMs = 500;

bool startsWith(const QString& line, const char* word)
{
    return line.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}
} // namespace

HayesModem::HayesModem(SerialLine& line, TickClock& clock, QObject* parent)
    : QObject(parent), m_line(line), m_clock(clock), m_timer(clock.CreateTimer(this)), m_poll(clock.CreateTimer(this))
{
    m_poll->SetSingleShot(false);
    connect(&m_line, &SerialLine::received, this, &HayesModem::onReceived);
    connect(&m_line, &SerialLine::dropped, this, &HayesModem::onDropped);
    connect(m_timer, &ClockTimer::timeout, this, &HayesModem::onTimer);
    connect(m_poll, &ClockTimer::timeout, this, &HayesModem::onPoll);
}

HayesModem::~HayesModem() = default;

void HayesModem::SetDialAttempts(int attempts, qint64 waitMs)
{
    // There is always at least one attempt and the wait is never negative; e.g. SetDialAttempts(0,
    // -5) gives 1 attempt and a wait of 0.
    m_attempts = std::max(attempts, 1);
    m_redialWait = std::max<qint64>(waitMs, 0);
}

QString HayesModem::DialableAddress(const QString& dialString)
{
    QString out;
    for (QChar c : dialString) {
        const char l = c.toLatin1();
        // Keeps digits and dial modifiers and upper-cases letters, dropping spaces, dashes and
        // brackets; e.g. "(555) 123-4567w" becomes "5551234567W".
        if ((l >= '0' && l <= '9') || QByteArray("*#,WwPpTt!@;AaBbCcDd").contains(l))
            out.append(c.toUpper());
    }
    return out;
}

void HayesModem::OpenAndDial(const QString& devicePath, const SerialSettings& settings, const QString& dialString)
{
    m_line.Open(devicePath, settings);
    Dial(dialString);
}

void HayesModem::Dial(const QString& dialString)
{
    if (!m_line.IsOpen())
        throw ESerialError(QStringLiteral("The modem's serial port is not open"));
    // A call waiting to redial is not Idle, so it also counts as busy.
    if (m_state != State::Idle)
        throw ESerialError(QStringLiteral("The modem is busy"));
    m_dialString = DialableAddress(dialString);
    m_attempt = 0;
    m_lastResult.clear();
    startAttempt();
}

void HayesModem::startAttempt()
{
    ++m_attempt;
    m_lineBuf.clear();
    if (!m_init.isEmpty()) {
        m_state = State::Initialising;
        sendCommand(m_init, m_commandTimeout);
    } else {
        m_state = State::Dialling;
        sendCommand("ATDT" + m_dialString.toLatin1(), m_dialTimeout);
    }
}

void HayesModem::sendCommand(const QByteArray& command, qint64 timeoutMs)
{
    // The timer is started before the write, so a write that throws stops it again; the failure
    // then goes through finishDial, which may still schedule a redial.
    m_timer->Start(timeoutMs);
    try {
        m_line.Write(command + '\r');
    } catch (const ESerialError& e) {
        m_timer->Stop();
        finishDial(DialResult::Failed, e.Message());
    }
}

void HayesModem::onReceived(const QByteArray& bytes)
{
    switch (m_state) {
    case State::Idle:
    case State::WaitingRedial:
        return;
    case State::Connected:
        // Without DCD the modem's own result is the only news of a lost
        // carrier; verbal results stand between CR LF pairs.
        if (!m_dcdKnown) {
            m_onlineTail += bytes;
            if (m_onlineTail.contains(kNoCarrierLine)) {
                lost(QStringLiteral("NO CARRIER"));
                return;
            }
            // Keeps only the last 13 bytes (one fewer than the 14-byte line), so a NO CARRIER line
            // split across two reads still matches without the buffer growing.
            m_onlineTail = m_onlineTail.right(kNoCarrierLine.size() - 1);
        }
        return;
    case State::Initialising:
    case State::Dialling:
    case State::HangingUp:
        break;
    }
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            const QString line = QString::fromLatin1(m_lineBuf).trimmed();
            m_lineBuf.clear();
            if (!line.isEmpty())
                handleLine(line);
            // A line may have ended the dial or hung up.
            if (m_state == State::Idle || m_state == State::Connected || m_state == State::WaitingRedial)
                return;
        } else if (m_lineBuf.size() < kLineLimit) {
            m_lineBuf.append(c);
        }
    }
}

void HayesModem::handleLine(const QString& line)
{
    // The modem's echo of our own command.
    if (startsWith(line, "AT"))
        return;
    emit progress(line);
    if (m_state == State::HangingUp) {
        if (m_hangStep == HangStep::WaitOk && (line == QLatin1String("OK") || line == QLatin1String("NO CARRIER")))
            finishHangUp();
        return;
    }
    if (m_state == State::Initialising) {
        if (line == QLatin1String("OK")) {
            m_state = State::Dialling;
            sendCommand("ATDT" + m_dialString.toLatin1(), m_dialTimeout);
        } else if (line == QLatin1String("ERROR")) {
            m_timer->Stop();
            finishDial(DialResult::Failed, line);
        }
        return;
    }
    // Dialling.
    if (startsWith(line, "CONNECT")) {
        m_timer->Stop();
        m_state = State::Connected;
        m_lastResult = line;
        m_onlineTail.clear();
        // DCD is watched only where it is on now: a cable without DCD reads
        // it as off, which must not end the call at once.
        m_dcdKnown = m_line.Lines().dcd == LineState::On;
        if (m_dcdKnown)
            m_poll->Start(m_pollMs);
        emit dialFinished(DialResult::Connected, line);
        return;
    }
    if (line == QLatin1String("BUSY") || line == QLatin1String("NO DIALTONE")) {
        m_timer->Stop();
        finishDial(DialResult::Busy, line);
    } else if (line == QLatin1String("NO CARRIER") || line == QLatin1String("NO ANSWER") ||
               line == QLatin1String("ERROR") || line == QLatin1String("OK")) {
        m_timer->Stop();
        finishDial(DialResult::Failed, line);
    }
    // Anything else ("RINGING", "DIALING", ...) is call progress only.
}

void HayesModem::finishDial(DialResult result, const QString& text)
{
    m_lastResult = text;
    // Only the text ERROR stops further tries; BUSY, NO CARRIER and timeouts are retried. With
    // m_attempts 3, the first two failures wait m_redialWait and the third is reported.
    const bool final = text == QLatin1String("ERROR");
    if (result != DialResult::Connected && !final && m_attempt < m_attempts && m_line.IsOpen()) {
        m_state = State::WaitingRedial;
        m_timer->Start(m_redialWait);
        return;
    }
    m_state = State::Idle;
    emit dialFinished(result, text);
}

void HayesModem::onTimer()
{
    switch (m_state) {
    case State::Initialising:
        finishDial(DialResult::Failed, QStringLiteral("No answer from the modem"));
        break;
    case State::Dialling:
        // Any character ends a dial still in progress.
        try {
            // Write errors are ignored here: the attempt fails either way.
            m_line.Write("\r");
        } catch (const ESerialError&) {
        }
        finishDial(DialResult::Failed, QStringLiteral("Dial timed out"));
        break;
    case State::WaitingRedial:
        startAttempt();
        break;
    case State::HangingUp:
        hangUpStep();
        break;
    case State::Idle:
    case State::Connected:
        break;
    }
}

void HayesModem::onPoll()
{
    if (m_state != State::Connected)
        return;
    // Only Off ends the call; any other reading keeps it.
    if (m_line.Lines().dcd == LineState::Off)
        lost(QStringLiteral("DCD off"));
}

void HayesModem::onDropped(const QString& reason)
{
    // Both timers stop first, so no timeout fires against a line that is gone.
    m_timer->Stop();
    m_poll->Stop();
    switch (m_state) {
    case State::Connected:
        lost(reason);
        break;
    case State::Initialising:
    case State::Dialling:
    case State::WaitingRedial:
        m_state = State::Idle;
        m_lastResult = reason;
        emit dialFinished(DialResult::Failed, reason);
        break;
    case State::HangingUp:
        finishHangUp();
        break;
    case State::Idle:
        break;
    }
}

void HayesModem::lost(const QString& why)
{
    m_poll->Stop();
    m_state = State::Idle;
    m_lastResult = why;
    emit carrierLost();
}

void HayesModem::HangUp()
{
    switch (m_state) {
    case State::Idle:
        return;
    case State::HangingUp:
        return;
    case State::WaitingRedial:
        m_timer->Stop();
        m_state = State::Idle;
        emit hungUp();
        return;
    case State::Initialising:
    case State::Dialling:
    case State::Connected:
        break;
    }
    // Read before m_state becomes HangingUp, to choose the command-mode path or the online path.
    const bool online = m_state == State::Connected;
    m_poll->Stop();
    m_timer->Stop();
    m_state = State::HangingUp;
    m_lineBuf.clear();
    if (!m_line.IsOpen()) {
        finishHangUp();
        return;
    }
    if (!online) {
        // Still in command mode: a character aborts the dial, then ATH.
        m_hangStep = HangStep::WaitOk;
        try {
            m_line.Write("\rATH\r");
        } catch (const ESerialError&) {
            finishHangUp();
            return;
        }
        m_timer->Start(m_commandTimeout);
        return;
    }
    // A modem set to hang up on DTR does so now; the escape below makes
    // sure of it where DTR is missing or ignored.
    if (m_line.SetDtr(false)) {
        m_hangStep = HangStep::DtrLow;
        m_timer->Start(kDtrDropMs);
        return;
    }
    m_hangStep = HangStep::GuardBefore;
    m_timer->Start(m_guard);
}

void HayesModem::hangUpStep()
{
    try {
        switch (m_hangStep) {
        case HangStep::DtrLow:
            // DTR comes back up after kDtrDropMs (500 ms), and the escape follows whether or not
            // the modem already hung up.
            m_line.SetDtr(true);
            m_hangStep = HangStep::GuardBefore;
            m_timer->Start(m_guard);
            return;
        case HangStep::GuardBefore:
            // The modem takes +++ as an escape only with m_guard of silence both before and after
            // it, hence the two timed steps.
            m_line.Write("+++");
            m_hangStep = HangStep::GuardAfter;
            m_timer->Start(m_guard);
            return;
        case HangStep::GuardAfter:
            // Drops any partial line from the online phase, so only the reply to ATH is parsed.
            m_lineBuf.clear();
            m_line.Write("ATH\r");
            m_hangStep = HangStep::WaitOk;
            m_timer->Start(m_commandTimeout);
            return;
        case HangStep::WaitOk:
            // No answer: the call is given up all the same.
            finishHangUp();
            return;
        }
    } catch (const ESerialError&) {
        // A failed write still ends the hang-up, so the state never stays HangingUp.
        finishHangUp();
    }
}

void HayesModem::finishHangUp()
{
    m_timer->Stop();
    m_poll->Stop();
    m_state = State::Idle;
    emit hungUp();
}
