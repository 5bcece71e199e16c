#pragma once
// A serial line: one device (a real tty, a USB adapter or a pseudo-terminal)
// over Qt SerialPort, event driven. Received bytes arrive through the
// received() signal as soon as the event loop sees them; nothing blocks.
//
// The modem-status lines (CTS, DSR, DCD) are reported as known or unknown:
// a pseudo-terminal or a plain three-wire adapter cannot report them, and
// that never fails anything. The same holds for setting DTR and RTS.
//
// "Direct to COM n" is a direct serial port: it opens the device named by
// the setting COMn of section "Ports" when that is set, else /dev/ttyS(n-1).
// The settings lookup is handed in (ComPortLookup), so this layer does not
// read the settings file itself.

#include "SysUtils.h"
#include "TickClock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

// Errors of the serial layer.
RUV_EXCEPTION(ESerialError, EInOutError)
// The port (or the modem on it) is already open, here or in another program:
// the session treats it as "Device Busy" and tries again later.
RUV_EXCEPTION(EPortInUse, ESerialError)

// How the line is flow-controlled.
enum class SerialFlow : uint8_t {
    None,    // no handshake; RTS and DTR held on
    RtsFlow, // "hardware flow control by RTS": RTS held on for the register,
             // sending never waits for CTS (a cable without CTS still works);
             // the program reads every byte at once, so its input never fills
    RtsCts,  // full hardware handshake: sending waits for CTS
    XonXoff, // software handshake
};

struct SerialSettings {
    qint32 baudRate = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    SerialFlow flow = SerialFlow::RtsFlow;
};

enum class LineState : uint8_t { Unknown, Off, On };

struct ModemLines {
    LineState cts = LineState::Unknown;
    LineState dsr = LineState::Unknown;
    LineState dcd = LineState::Unknown;
};

// Port names of the sessions ------------------------------------------------

// The settings lookup: the value of setting "COMn" of section "Ports" for
// port n, empty when not set.
using ComPortLookup = std::function<QString(int port)>;

// A port name that contains "Direct to COM" is a direct serial port.
bool IsDirectComPort(const QString& portName);
// The port number: the number that follows the first 13 characters
// ("Direct to COM12" gives 12). EConvertError when there is none.
int DirectComPortNumber(const QString& portName);
// The device of COM port n: lookup(n) when that is not empty, else
// /dev/ttyS(n-1). ESerialError for a number below 1.
QString ComPortDevice(int port, const ComPortLookup& lookup = {});

class SerialLine : public QObject {
    Q_OBJECT
public:
    explicit SerialLine(QObject* parent = nullptr);
    ~SerialLine() override;

    // Opens the device and applies the settings. Raises EPortInUse when the
    // device is open already (in this program or, through its lock, in
    // another), ESerialError with the reason for anything else (no such
    // device, no permission, settings the device refuses).
    void Open(const QString& devicePath, const SerialSettings& settings = {});
    // Writes what is still queued as far as the device takes it without
    // waiting, and closes. Safe to call when closed.
    void Close();
    bool IsOpen() const;
    const QString& DevicePath() const { return m_path; }

    // The settings in force; while open a change applies at once.
    // ESerialError when the device refuses one (the old value stays).
    const SerialSettings& Settings() const { return m_settings; }
    void SetSettings(const SerialSettings& settings);
    void SetBaudRate(qint32 baud);
    void SetDataBits(QSerialPort::DataBits bits);
    void SetParity(QSerialPort::Parity parity);

    // Queues bytes for sending; they go out from the event loop. ESerialError
    // when the line is not open or the device refuses them.
    void Write(QByteArrayView bytes);
    // Bytes queued and not yet taken by the device.
    qint64 BytesToWrite() const;
    // Hands the device what is queued, as far as it takes it without
    // waiting: whether nothing is left queued. ESerialError when the line is
    // not open.
    bool Flush();
    // Bytes queued by Write and bytes received, since the line was made.
    qint64 BytesWritten() const { return m_bytesWritten; }
    qint64 BytesReceived() const { return m_bytesReceived; }

    // The modem-status lines; all Unknown when closed or not reported.
    ModemLines Lines() const;
    // Sets DTR or RTS; false when the device has no such line (nothing fails).
    bool SetDtr(bool on);
    bool SetRts(bool on);

    // The port log: texts of the driver and, while logging, every byte in
    // and out, time-stamped; the oldest lines go beyond 65500 bytes.
    void SetLogging(bool on) { m_logging = on; }
    bool Logging() const { return m_logging; }
    void AddLog(const QString& text);
    QStringList LogLines() const;
    // Writes the log to a text file (rewritten). ESerialError on failure.
    void SaveLog(const QString& path) const;

signals:
    // Bytes arrived, in order. Every listener sees every byte.
    void received(const QByteArray& bytes);
    // The line went away (hang-up, device removed, read failure); the line
    // is closed when this arrives.
    void dropped(const QString& reason);
    // A write failed; the line stays open.
    void lineError(const QString& reason);
    // The device has taken every byte queued.
    void allWritten();

private:
    void applySettings(const SerialSettings& s);
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void closeDropped(const QString& reason);
    void logData(const char* dir, QByteArrayView bytes);
    void appendLog(QString line);
    void release();

    std::unique_ptr<QSerialPort> m_port;
    QString m_path;
    QString m_registered;
    SerialSettings m_settings;
    bool m_dropPending = false;
    bool m_logging = false;
    qint64 m_bytesWritten = 0;
    qint64 m_bytesReceived = 0;
    std::deque<QString> m_log;
    qint64 m_logBytes = 0;
};

// Bytes and pauses to be sent in order without blocking: each pause is
// counted on the clock, so a driver's "send 04, pause 10 ticks, poll" is one
// sequence. A write failure ends the sequence with failed().
class SerialSequence : public QObject {
    Q_OBJECT
public:
    SerialSequence(SerialLine& line, TickClock& clock, QObject* parent = nullptr);
    SerialSequence& Send(QByteArray bytes);
    SerialSequence& PauseTicks(int ticks);
    SerialSequence& PauseMs(qint64 ms);
    SerialSequence& Then(std::function<void()> fn);
    // Waits until the device has taken every byte sent so far: from then on
    // they reach the line whatever happens to the program.
    SerialSequence& Drain();
    // Runs the steps queued so far; steps up to the first pause run at once.
    void Start();
    // Drops the steps not yet run.
    void Cancel();
    bool IsRunning() const { return m_running; }

signals:
    void finished();
    void failed(const QString& reason);

private:
    struct Step {
        enum Kind { SendBytes, Pause, Call, Drain } kind;
        QByteArray bytes;
        qint64 ms = 0;
        std::function<void()> fn;
    };
    void run();

    SerialLine& m_line;
    ClockTimer* m_timer;
    std::deque<Step> m_steps;
    bool m_running = false;
    bool m_draining = false; // a Drain waits for the device
};
