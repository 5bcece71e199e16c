/*
 * Wraps one QSerialPort behind exceptions, an event-driven byte stream and a bounded, time-stamped
 * log, and runs queued send/pause/call/drain steps over such a line. A process-wide set of
 * canonical device paths keeps one device from being opened twice here: Open checks the set,
 * registers the device on success, and Close (through release) removes it. Hang-ups arrive as read
 * or resource errors and are turned into a single queued Close followed by dropped().
 * SerialSequence pops steps until one has to wait; the clock timer or the line's allWritten signal
 * then calls run again.
 */
#include "SerialLine.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSet>
#include <QTextStream>
#include <QTime>
#include <sys/ioctl.h>
#include <termios.h>

namespace {

// Upper bound on the log's size, counted as each stamped line's UTF-16 length plus one for its
// line break; appendLog drops lines from the front once the total passes it.
constexpr qint64 kLogLimit = 65500;

// Devices open in this program, by their canonical path.
QSet<QString>& openDevices()
{
    // Function-local static, made on first use and shared by every SerialLine in the process.
    static QSet<QString> set;
    return set;
}

// RtsFlow maps to no Qt flow control: RTS is raised by hand in Open and SetSettings, and sending
// must not wait for CTS.
QSerialPort::FlowControl qtFlow(SerialFlow f)
{
    switch (f) {
    case SerialFlow::RtsCts: return QSerialPort::HardwareControl;
    case SerialFlow::XonXoff: return QSerialPort::SoftwareControl;
    case SerialFlow::None:
    case SerialFlow::RtsFlow: break;
    }
    return QSerialPort::NoFlowControl;
}

// Decides only between On and Off; Lines leaves Unknown in place when the ioctl itself fails.
LineState lineOf(int bits, int mask)
{
    return (bits & mask) ? LineState::On : LineState::Off;
}

} // namespace

bool IsDirectComPort(const QString& portName)
{
    return portName.contains(QLatin1String("Direct to COM"));
}

int DirectComPortNumber(const QString& portName)
{
    // 13 is the length of "Direct to COM". What follows must be a whole integer once trimmed, so "
    // 7 " gives 7, while "x" or text after the number throws.
    const QString rest = portName.mid(13).trimmed();
    bool ok = false;
    const int n = rest.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(rest));
    return n;
}

QString ComPortDevice(int port, const ComPortLookup& lookup)
{
    if (port < 1)
        throw ESerialError(QStringLiteral("COM%1 is not a serial port number").arg(port));
    if (lookup) {
        // A lookup value of only whitespace counts as not set.
        const QString dev = lookup(port).trimmed();
        if (!dev.isEmpty())
            return dev;
    }
    // The default is one lower than the COM number: port 3 gives /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

SerialLine::SerialLine(QObject* parent) : QObject(parent)
{
}

SerialLine::~SerialLine()
{
    // Going through Close also takes the device out of the shared set, so it can be opened again
    // once this object is gone.
    Close();
}

bool SerialLine::IsOpen() const
{
    // m_port is null before the first Open and after Close, which hands the port to deleteLater.
    return m_port && m_port->isOpen();
}

void SerialLine::release()
{
    // m_registered is set only between a successful open and Close, so a second call does nothing.
    if (!m_registered.isEmpty())
        openDevices().remove(m_registered);
    m_registered.clear();
}

void SerialLine::Open(const QString& devicePath, const SerialSettings& settings)
{
    // Any earlier device is closed first, so its entry leaves the shared set before the new path
    // is checked, and reopening the same path passes.
    Close();
    m_path = devicePath;
    const QFileInfo info(devicePath);
    // canonicalFilePath resolves symlinks, so two names of one device meet the same entry in the
    // set. It is empty for a path that does not exist.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.exists())
        throw ESerialError(QStringLiteral("Serial port %1 does not exist").arg(devicePath));
    if (openDevices().contains(canonical))
        throw EPortInUse(QStringLiteral("Serial port %1 is already open").arg(devicePath));
    if (!info.isReadable() || !info.isWritable())
        throw ESerialError(QStringLiteral("No permission to open serial port %1").arg(devicePath));

    // Built locally and moved into m_port only after a successful open, so a failed open leaves
    // m_port null and nothing registered.
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(canonical);
    if (!port->open(QIODevice::ReadWrite)) {
        const QString why = port->errorString();
        switch (port->error()) {
        case QSerialPort::PermissionError:
            // Readable and writable for us, so the lock or the exclusive
            // open of another program holds it.
            throw EPortInUse(QStringLiteral("Serial port %1 is already open (%2)").arg(devicePath, why));
        case QSerialPort::DeviceNotFoundError:
            throw ESerialError(QStringLiteral("Serial port %1 does not exist").arg(devicePath));
        default:
            throw ESerialError(QStringLiteral("Cannot open serial port %1: %2").arg(devicePath, why));
        }
    }
    m_port = std::move(port);
    // From here on the device is registered, so every later failure has to go through Close to
    // undo that.
    m_registered = canonical;
    openDevices().insert(canonical);
    m_dropPending = false;
    connect(m_port.get(), &QSerialPort::readyRead, this, &SerialLine::onReadyRead);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, &SerialLine::onError);
    // Fires only once the queue is empty, not on each partial write; a SerialSequence Drain waits
    // for it.
    connect(m_port.get(), &QSerialPort::bytesWritten, this, [this] {
        if (m_port && m_port->bytesToWrite() == 0)
            emit allWritten();
    });
    // Settings the device refuses close it again, unregistering it, before the error propagates.
    try {
        applySettings(settings);
    } catch (...) {
        Close();
        throw;
    }
    // Stored only after the device accepted them.
    m_settings = settings;
    SetDtr(true);
    // RTS is left alone under the full RtsCts handshake.
    if (settings.flow != SerialFlow::RtsCts)
        SetRts(true);
    // AddLog records only while the port is open, so this has to come after the open.
    AddLog(QStringLiteral("Open %1").arg(devicePath));
}

void SerialLine::Close()
{
    if (m_port) {
        if (m_port->isOpen()) {
            // Logged before closing, because AddLog records nothing once the port is closed.
            AddLog(QStringLiteral("Close"));
            m_port->flush();
            m_port->close();
        }
        // Cuts every connection from the port to this object, so no readyRead or error reaches a
        // closed line.
        m_port->disconnect(this);
        // The port may be closed from inside one of its own signals.
        m_port.release()->deleteLater();
    }
    release();
}

void SerialLine::applySettings(const SerialSettings& s)
{
    if (!m_port)
        return;
    // Turns a false setter result into ESerialError carrying Qt's reason, and clears the port's
    // error before throwing.
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            const QString why = m_port->errorString();
            m_port->clearError();
            throw ESerialError(QStringLiteral("Serial port %1 refuses the %2: %3")
                                   .arg(m_path, QLatin1String(what), why));
        }
    };
    // Applied in this order and stopped at the first refusal, so the earlier fields may already be
    // changed on the device.
    check(m_port->setBaudRate(s.baudRate), "baud rate");
    check(m_port->setDataBits(s.dataBits), "data bits");
    check(m_port->setParity(s.parity), "parity");
    check(m_port->setStopBits(s.stopBits), "stop bits");
    check(m_port->setFlowControl(qtFlow(s.flow)), "flow control");
}

void SerialLine::SetSettings(const SerialSettings& settings)
{
    if (IsOpen()) {
        try {
            applySettings(settings);
        } catch (...) {
            // Pushes the whole previous set back, because fields before the refused one were
            // already applied.
            applySettings(m_settings);
            throw;
        }
        // RTS is raised again after each change unless RtsCts is in force, as Open does.
        if (settings.flow != SerialFlow::RtsCts)
            SetRts(true);
    }
    // While the line is closed the settings are only stored.
    m_settings = settings;
}

void SerialLine::SetBaudRate(qint32 baud)
{
    // Each setter copies the current settings, changes one field and goes through SetSettings, so
    // a refusal rolls back there.
    SerialSettings s = m_settings;
    s.baudRate = baud;
    SetSettings(s);
}

void SerialLine::SetDataBits(QSerialPort::DataBits bits)
{
    SerialSettings s = m_settings;
    s.dataBits = bits;
    SetSettings(s);
}

void SerialLine::SetParity(QSerialPort::Parity parity)
{
    SerialSettings s = m_settings;
    s.parity = parity;
    SetSettings(s);
}

void SerialLine::Write(QByteArrayView bytes)
{
    if (!IsOpen())
        throw ESerialError(QStringLiteral("Serial port %1 is not open").arg(m_path));
    // An empty write on an open line does nothing and logs nothing.
    if (bytes.isEmpty())
        return;
    // Logged before writing, so a refused write still appears in the port log.
    logData("out", bytes);
    // Any count other than the full size, including -1, counts as a refusal.
    if (m_port->write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString why = m_port->errorString();
        m_port->clearError();
        throw ESerialError(QStringLiteral("Cannot write to serial port %1: %2").arg(m_path, why));
    }
    // Counts bytes queued, not bytes the device has taken.
    m_bytesWritten += bytes.size();
}

qint64 SerialLine::BytesToWrite() const
{
    return IsOpen() ? m_port->bytesToWrite() : 0;
}

bool SerialLine::Flush()
{
    if (!IsOpen())
        throw ESerialError(QStringLiteral("Serial port %1 is not open").arg(m_path));
    m_port->flush();
    // True only when the queue is empty after the flush. Otherwise the rest goes out from the
    // event loop, and allWritten follows.
    return m_port->bytesToWrite() == 0;
}

ModemLines SerialLine::Lines() const
{
    ModemLines lines;
    if (!IsOpen())
        return lines;
    int bits = 0;
    // Asked of the device directly: a device without modem lines answers
    // with an error, which here only means "unknown".
    if (::ioctl(int(m_port->handle()), TIOCMGET, &bits) != 0)
        return lines;
    // TIOCM_CAR is the carrier-detect bit, reported as dcd.
    lines.cts = lineOf(bits, TIOCM_CTS);
    lines.dsr = lineOf(bits, TIOCM_DSR);
    lines.dcd = lineOf(bits, TIOCM_CAR);
    return lines;
}

static bool setModemBit(QSerialPort* port, int bit, bool on)
{
    if (!port || !port->isOpen())
        return false;
    // TIOCMBIS sets the bit and TIOCMBIC clears it; a device that refuses gives false.
    return ::ioctl(int(port->handle()), on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

bool SerialLine::SetDtr(bool on)
{
    return setModemBit(m_port.get(), TIOCM_DTR, on);
}

bool SerialLine::SetRts(bool on)
{
    return setModemBit(m_port.get(), TIOCM_RTS, on);
}

void SerialLine::onReadyRead()
{
    if (!m_port)
        return;
    // readAll takes everything buffered, so chunk boundaries follow arrival timing, not any
    // message structure.
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    logData("in ", bytes);
    m_bytesReceived += bytes.size();
    // Emitted last, so a listener that closes the line here leaves nothing in this method to touch
    // m_port.
    emit received(bytes);
}

void SerialLine::onError(QSerialPort::SerialPortError error)
{
    if (!m_port || error == QSerialPort::NoError)
        return;
    const QString why = m_port->errorString();
    switch (error) {
    // Resource and read errors mean the device is gone or unreadable, so the close is deferred to
    // closeDropped. A write error is reported and the line stays open. Any other error is only
    // cleared.
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
        closeDropped(why);
        break;
    case QSerialPort::WriteError:
        AddLog(QStringLiteral("Write error: %1").arg(why));
        emit lineError(why);
        break;
    default:
        break;
    }
    if (m_port)
        m_port->clearError();
}

void SerialLine::closeDropped(const QString& reason)
{
    // A device that hung up keeps reporting read errors until it is closed;
    // it is closed from the event loop, outside the port's own signal.
    if (m_dropPending)
        return;
    // The flag folds a burst of read errors into one queued close. Open resets it for the next
    // device.
    m_dropPending = true;
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            // Open resets the flag, so a call still queued for an earlier device finds it false
            // and does nothing.
            if (!m_dropPending)
                return;
            m_dropPending = false;
            if (!IsOpen())
                return;
            AddLog(QStringLiteral("Line dropped: %1").arg(reason));
            Close();
            // Emitted after Close, so a listener may reopen the line from its slot without this
            // close undoing it.
            emit dropped(reason);
        },
        Qt::QueuedConnection);
}

void SerialLine::logData(const char* dir, QByteArrayView bytes)
{
    if (m_logging)
        appendLog(QLatin1String(dir) + QLatin1Char(' ') + QString::fromLatin1(bytes.toByteArray().toHex(' ')));
}

void SerialLine::AddLog(const QString& text)
{
    if (m_logging && IsOpen())
        appendLog(text);
}

void SerialLine::appendLog(QString line)
{
    // The 13-character stamp, trailing space included, counts toward the size limit.
    line.prepend(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz ")));
    m_logBytes += line.size() + 1;
    m_log.push_back(std::move(line));
    // Trims from the front until the total is within kLogLimit. A single line larger than the
    // limit removes itself as well, leaving the log empty.
    while (m_logBytes > kLogLimit && !m_log.empty()) {
        m_logBytes -= m_log.front().size() + 1;
        m_log.pop_front();
    }
}

QStringList SerialLine::LogLines() const
{
    return QStringList(m_log.begin(), m_log.end());
}

void SerialLine::SaveLog(const QString& path) const
{
    QFile f(path);
    // Text mode writes each '\n' as the platform's line ending; Truncate makes it a full rewrite.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw ESerialError(QStringLiteral("Cannot write the port log %1: %2").arg(path, f.errorString()));
    QTextStream out(&f);
    for (const QString& line : m_log)
        out << line << '\n';
    out.flush();
    // Write errors show only after the stream is flushed, so the file's error is checked at the
    // end.
    if (f.error() != QFileDevice::NoError)
        throw ESerialError(QStringLiteral("Cannot write the port log %1: %2").arg(path, f.errorString()));
}

SerialSequence::SerialSequence(SerialLine& line, TickClock& clock, QObject* parent)
    : QObject(parent), m_line(line), m_timer(clock.CreateTimer(this))
{
    connect(m_timer, &ClockTimer::timeout, this, &SerialSequence::run);
    // allWritten fires on every full drain of the line, including drains caused by other writers,
    // so only a pending Drain reacts to it.
    connect(&m_line, &SerialLine::allWritten, this, [this] {
        if (!m_draining)
            return;
        m_draining = false;
        run();
    });
}

SerialSequence& SerialSequence::Send(QByteArray bytes)
{
    m_steps.push_back(Step{Step::SendBytes, std::move(bytes), 0, {}});
    return *this;
}

SerialSequence& SerialSequence::PauseTicks(int ticks)
{
    // Ticks become milliseconds through TickClock::Ticks at the moment the step is queued.
    return PauseMs(TickClock::Ticks(ticks));
}

SerialSequence& SerialSequence::PauseMs(qint64 ms)
{
    m_steps.push_back(Step{Step::Pause, {}, ms, {}});
    return *this;
}

SerialSequence& SerialSequence::Then(std::function<void()> fn)
{
    m_steps.push_back(Step{Step::Call, {}, 0, std::move(fn)});
    return *this;
}

SerialSequence& SerialSequence::Drain()
{
    m_steps.push_back(Step{Step::Drain, {}, 0, {}});
    return *this;
}

void SerialSequence::Start()
{
    // A second Start while running is ignored. Steps queued while running are picked up by the
    // same loop.
    if (m_running)
        return;
    m_running = true;
    run();
}

void SerialSequence::Cancel()
{
    // Stops a pending pause and forgets a waiting Drain; finished is not emitted.
    m_steps.clear();
    m_timer->Stop();
    m_running = false;
    m_draining = false;
}

// Each step is popped before it runs, so after a pause or an unfinished Drain returns, the next
// run call carries on with the step after it.
void SerialSequence::run()
{
    while (m_running && !m_steps.empty()) {
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        switch (step.kind) {
        case Step::SendBytes:
            try {
                m_line.Write(step.bytes);
            } catch (const ESerialError& e) {
                // Cancel clears m_running, so the tail of run emits no finished after failed.
                Cancel();
                emit failed(e.Message());
                return;
            }
            break;
        case Step::Pause:
            m_timer->Start(step.ms);
            return;
        case Step::Call:
            // A Call may Cancel, which ends the loop without finished, or queue more steps, which
            // run in this same pass.
            step.fn();
            break;
        case Step::Drain:
            try {
                if (!m_line.Flush()) {
                    m_draining = true; // allWritten() goes on
                    return;
                }
            } catch (const ESerialError& e) {
                Cancel();
                emit failed(e.Message());
                return;
            }
            break;
        }
    }
    // m_running is still set here only when the steps ran out, because waits return earlier and
    // Cancel clears the flag.
    if (m_running) {
        m_running = false;
        emit finished();
    }
}
