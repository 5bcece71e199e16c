/*
 * Simulates an AT-command modem between a test line and a register. In command mode, bytes are
 * echoed and collected into AT lines; in online mode, they pass to the data channel. A dial takes
 * the next scripted result, or CONNECT 9600 when the script is empty, and answers after its delay
 * through the dial timer. A CONNECT puts the modem online in a call. Online, three pluses after a
 * guard time of silence, followed by another guard time with no data, return it to command mode
 * with OK. The line closing, a hang-up or the channel's Close ends the call and tells the data
 * channel it closed.
 */
#include "ModemSim.h"

#include <QRegularExpression>

// The channel the register behind the modem talks on.
class ModemSim::Data : public SimChannel {
public:
    explicit Data(ModemSim& modem) : m_modem(modem) {}
    // The channel is open only during a call while the underlying line is open.
    bool IsOpen() const override { return m_modem.m_inCall && m_modem.m_line.IsOpen(); }
    void Close() override { m_modem.DropCarrier(); }
    void deliver(const QByteArray& bytes) { emit received(bytes); }
    void announceClosed() { emit closed(); }

protected:
    void writeRaw(const QByteArray& bytes) override
    {
        // While the modem is in command mode the far side's data is lost.
        if (m_modem.m_mode == Mode::Online)
            m_modem.m_line.Send(bytes);
    }

private:
    ModemSim& m_modem;
};

ModemSim::ModemSim(SimChannel& line, TickClock& clock, QObject* parent)
    : QObject(parent), m_line(line), m_clock(clock), m_data(std::make_unique<Data>(*this)),
      m_dialTimer(clock.CreateTimer(this)), m_escapeTimer(clock.CreateTimer(this))
{
    connect(&m_line, &SimChannel::received, this, &ModemSim::onBytes);
    // The line closing mid-call ends the call without a NO CARRIER result, since nothing can be
    // sent on a closed line.
    connect(&m_line, &SimChannel::closed, this, [this] {
        if (m_inCall) {
            m_inCall = false;
            m_mode = Mode::Command;
            m_data->announceClosed();
        }
    });
    connect(m_dialTimer, &ClockTimer::timeout, this, &ModemSim::answerDial);
    connect(m_escapeTimer, &ClockTimer::timeout, this, [this] {
        // Three pluses and a guard time of silence: command mode.
        m_plus = 0;
        m_mode = Mode::Command;
        m_cmd.clear();
        result(QStringLiteral("OK"));
    });
}

ModemSim::~ModemSim() = default;

SimChannel& ModemSim::DataChannel()
{
    return *m_data;
}

void ModemSim::ScriptDial(const QString& result, qint64 delayMs)
{
    m_script.push_back(Scripted{result, delayMs});
}

void ModemSim::answerDial()
{
    // A dial aborted by a typed character leaves Dialling mode, so a dial timer firing afterwards
    // does nothing.
    if (m_mode != Mode::Dialling)
        return;
    // Any result starting with CONNECT, such as "CONNECT 2400", starts a call. Other results go
    // back to command mode with that text.
    if (m_pendingResult.startsWith(QLatin1String("CONNECT"))) {
        m_mode = Mode::Online;
        m_inCall = true;
        m_lastDataMs = m_clock.NowMs();
        m_plus = 0;
    } else {
        m_mode = Mode::Command;
    }
    result(m_pendingResult);
}

void ModemSim::result(const QString& text)
{
    m_line.Send("\r\n" + text.toLatin1() + "\r\n");
}

void ModemSim::DropCarrier()
{
    if (!m_inCall)
        return;
    endCall(true);
}

void ModemSim::endCall(bool announce)
{
    m_inCall = false;
    m_escapeTimer->Stop();
    m_plus = 0;
    const bool wasOnline = m_mode == Mode::Online;
    m_mode = Mode::Command;
    // NO CARRIER is sent only for announced drops while online. An ATH hang-up passes false, so
    // the caller gets only the OK from runCommand.
    if (announce && wasOnline)
        result(QStringLiteral("NO CARRIER"));
    m_data->announceClosed();
}

void ModemSim::onBytes(const QByteArray& bytes)
{
    if (m_mode == Mode::Online) {
        onlineBytes(bytes);
        return;
    }
    for (char c : bytes)
        commandByte(c);
}

void ModemSim::onlineBytes(const QByteArray& bytes)
{
    const qint64 now = m_clock.NowMs();
    for (char c : bytes) {
        // The first plus counts only after a guard time of silence, and any other byte resets the
        // count. With a guard of 1000 and data at 0, "+++" at 1200 reaches 3, while "+++" at 500
        // stays at 0.
        if (c == '+' && m_plus < 3 && (m_plus > 0 || now - m_lastDataMs >= m_guard))
            ++m_plus;
        else
            m_plus = 0;
    }
    // Each delivery restarts the guard, and the timer is armed only when the delivery leaves
    // exactly three pluses counted, so "+++x" never escapes.
    m_escapeTimer->Stop();
    if (m_plus == 3)
        m_escapeTimer->Start(m_guard);
    m_lastDataMs = now;
    // The pluses go to the far side too, as on a real modem.
    m_data->deliver(bytes);
}

void ModemSim::commandByte(char c)
{
    if (m_mode == Mode::Dialling) {
        // Any character aborts a dial.
        m_dialTimer->Stop();
        m_mode = Mode::Command;
        m_cmd.clear();
        result(QStringLiteral("NO CARRIER"));
        return;
    }
    if (m_echo)
        m_line.Send(QByteArray(1, c));
    if (c == '\r') {
        const QString line = QString::fromLatin1(m_cmd);
        m_cmd.clear();
        runCommand(line);
    } else if (c != '\n' && m_cmd.size() < 256) {
        m_cmd.append(c);
    }
}

void ModemSim::runCommand(const QString& line)
{
    // Text before AT is skipped. A line with no AT gets no result at all.
    const int at = line.indexOf(QLatin1String("AT"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    const QString cmd = line.mid(at);
    m_commands.append(cmd);
    QString rest = cmd.mid(2).toUpper();
    // One basic command: &X n, %X n, \X n, S n=v / S n?, or a letter and its number.
    static const QRegularExpression simple(
        QStringLiteral("^([&%\\\\][A-Z]\\d*|S\\d+(=\\d+|\\?)?|[A-CE-Z]\\d*)"));
    bool hangUp = false;
    bool goOnline = false;
    while (!rest.isEmpty()) {
        if (rest.startsWith(QLatin1Char(' '))) {
            rest.remove(0, 1);
            continue;
        }
        if (rest.startsWith(QLatin1Char('D'))) {
            QString number = rest.mid(1);
            if (number.startsWith(QLatin1Char('T')) || number.startsWith(QLatin1Char('P')))
                number.remove(0, 1);
            m_dialled.append(number);
            // The number is recorded even when the dial is refused because a call is already up.
            if (m_inCall) {
                result(QStringLiteral("ERROR"));
                return;
            }
            const Scripted s = m_script.empty() ? Scripted{QStringLiteral("CONNECT 9600"), 0} : m_script.front();
            if (!m_script.empty())
                m_script.pop_front();
            m_mode = Mode::Dialling;
            m_pendingResult = s.result;
            // An empty scripted result leaves the modem Dialling with no answer, until a typed
            // character aborts the dial.
            if (s.result.isEmpty())
                return; // no answer at all
            if (s.delayMs > 0)
                m_dialTimer->Start(s.delayMs);
            else
                answerDial();
            return;
        }
        const QRegularExpressionMatch m = simple.match(rest);
        if (!m.hasMatch()) {
            result(QStringLiteral("ERROR"));
            return;
        }
        const QString word = m.captured(1);
        if (word.startsWith(QLatin1Char('H')))
            hangUp = true;
        else if (word.startsWith(QLatin1Char('O')))
            goOnline = true;
        else if (word == QLatin1String("E0"))
            m_echo = false;
        else if (word == QLatin1String("E1") || word == QLatin1String("E"))
            m_echo = true;
        rest.remove(0, word.size());
    }
    // H is counted even when there is no call to end.
    if (hangUp) {
        ++m_hangUps;
        if (m_inCall)
            endCall(false);
    }
    if (goOnline && m_inCall) {
        result(QStringLiteral("CONNECT"));
        m_mode = Mode::Online;
        m_lastDataMs = m_clock.NowMs();
        return;
    }
    // An O with no call answers NO CARRIER. Every other command line that gets here answers OK.
    result(goOnline ? QStringLiteral("NO CARRIER") : QStringLiteral("OK"));
}
