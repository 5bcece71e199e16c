#pragma once
// What the communication window "Communicating with: <machine id>" does,
// without its widgets (the window is TfrmCommunicate, CommApp.h).
//
// One per polling session, created on its first step. It writes a row of
// the communication log when it opens and completes it when it closes;
// opens the line (a "Direct to COM n" port, or the modem of that name
// dialling with Hayes commands); works the data switch; creates the driver
// the machine's model names and starts its logon; shows every step as a
// time-stamped status line; and posts the session messages of its buttons,
// its timers and its line:
//
//   Cancel             MpmUserCancel       the driver's handler reset first
//   Cancel All         MpmUserCancelAll    the driver stopped first, 2 s later
//   busy timer         MpmBusyTimeOut      every interval until stopped
//   modem BUSY         MpmTapiBusy         "BUSY", "NO DIALTONE"
//   modem failed       MpmFailed           "NO CARRIER", "NO ANSWER", "ERROR", no answer
//   line gone          MpmTapiClosed       carrier lost, or a direct port dropped
//   watchdog           MpmFailed           no new status line for 60 s
//
// The no-activity watchdog looks every 60 s (5 s after a cancel): when the
// status lines have not changed, a picker the session opened is cancelled
// (a save-progress window counts as activity); otherwise the session's own
// open windows are closed, and 4 s later MpmFailed is posted. 30 s after
// that, a session still running is ended through its state machine
// (AbortSession). The watchdog never touches a window the user opened.
//
// Data switches (the machine's SwitchType and SwitchNumber), sent at 8 data
// bits and no parity, the line's framing restored afterwards:
//   "Distributed" 1 to 255: 13 12 12 04, 1500 ms, 13 <number as two
//                           upper-case hex digits> 01
//   "4 Port" 1 to 4:        1B 14 04, 1500 ms, 1B 14 <"A" to "D">
// A "Distributed" number outside 1 to 255 sends nothing and says so; other
// types and numbers send nothing.
//
// The modems are those of the settings (CommPorts.h). Settings read:
// "COMM_MONITOR"/"PORT" (true: no port log), "COMM_MONITOR"/
// "TAPI" (true: call progress into "APROTAPI.HIS"), "History"/
// "AppendCommErr" (true: "CommError.txt" is appended to, not rewritten).

#include "CommBase.h"
#include "CommLog.h"
#include "CommPorts.h"
#include "CommWindow.h"
#include "HayesModem.h"
#include "SerialLine.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class WallClock;
class tMachine;

// Finds the modem a machine's CommPort names: its serial device and the
// command sent before each dial.
using TModemLookup = std::function<std::optional<TModemEntry>(const QString& name)>;

// How a line to the machine opens: its baud rate (9600 when it has none),
// 8 data bits, no parity, flow control by RTS; the driver sets its own.
SerialSettings MachineLineSettings(const tMachine& machine);

// The status line of a line error: a break (kLineBreak), code 0 (undefined)
// or codes 1 to 8 ("Buffer overrun", "UART overrun", "parity", "framing",
// "CTS", "DSR", "RLSD", "Xmit Queue full"), any other "Undefined".
constexpr int kLineBreak = -1;
QString LineErrorName(int code);

// The bytes a data switch needs before a register's line is selected:
// what goes first and what goes after the 1500 ms pause; empty when nothing
// is sent. `refused` says why a number was refused (empty when it was not).
struct TSwitchBytes {
    QByteArray First;
    QByteArray Second;
    QString Refused;
};
TSwitchBytes DataSwitchBytes(const QString& switchType, int switchNumber);

class TCommunicateLogic : public QObject, public ICommWindow {
    Q_OBJECT
public:
    // Opens the log row and starts the watchdog.
    TCommunicateLogic(const TCommWindowParams& params, TModemLookup modems = FindModem,
                      QObject* parent = nullptr);
    ~TCommunicateLogic() override;

    // ---- ICommWindow ----
    void AddStatusLine(const QString& text, bool blankLine = false) override;
    void ShowStatusMsg(const QString& text) override;
    void Show() override { emit showRequested(); }
    void Focus() override { emit focusRequested(); }
    void OpenLine(const QString& portName, const QString& dialString) override;
    void Terminate(tMpMessage lastMessage, std::function<void()> closed) override;
    void SetCancelEnabled(bool on) override;
    void StartBusyTimer(qint64 ms) override;
    void StopBusyTimer() override;
    void SetWatchdog(bool on) override;
    void LoggedOn() override;
    void PerformAction(tActn* action) override;
    void StopDriver() override;
    void SaveCommErr() override;
    void PortLog(const QString& text) override;
    void CancelClick() override;
    TTransferFailure Failure() const override;
    // Cancel All; ignored while the driver saves what it received.
    void CancelAllClick();

    // ---- what the window shows ----
    QString Caption() const;
    // The status lines as shown (time stamp, blank, text).
    QStringList Lines() const { return m_lines.Lines(); }
    // The same without their time stamps.
    QStringList Texts() const { return m_lines.Texts(); }
    bool CancelEnabled() const { return m_cancelEnabled; }
    int PortIndex() const { return m_params.PortIndex; }
    int32_t LogId() const { return m_log.Id(); }

    // ---- the parts, for the window and the tests ----
    SerialLine& Line() { return m_line; }
    HayesModem* Modem() const { return m_modem.get(); }
    TdmCommBase* Driver() const { return m_driver.get(); }
    ClockTimer* BusyTimer() const { return m_busyTimer; }
    ClockTimer* NoActivityTimer() const { return m_noActivity; }

    // A line error of the port (kLineBreak, 0 or an error code): the
    // status line, the port log, then the driver's CommErr.
    void LineError(int code);
    // One look of the watchdog (its timer calls it).
    void NoActivityTimerTimer();

    // The window on screen, freed with the behaviour (none in headless use).
    void SetView(std::unique_ptr<QWidget> view);
    QWidget* View() const { return m_view.get(); }
    // Line errors seen (the ERROR light).
    int ErrorCount() const { return m_errors; }

    QString PortName;
    QString TapiText;      // the last call-progress line
    int32_t TapiCode = 0;  // -1 once the modem's port is open
    bool TapiFailed = false;
    bool TapiFirst = false;
    QString LastLine = QStringLiteral("variable is initialized");
    int32_t LastLineCount = 0;

signals:
    void linesChanged();
    void cancelEnabledChanged(bool on);
    void showRequested();
    void focusRequested();

private:
    void openModem(const QString& portName, const QString& dialString);
    void startDriver();
    void createDriver();
    void failSession(const QString& why);
    // A status line that says why the session fails, kept as its reason.
    void failureLine(const QString& why);
    void post(tMpMessage message);
    void stalled();
    void finalClose();
    void closeSessionDialogs();
    void closeLine();
    void modemProgress(const QString& text);
    void dialFinished(HayesModem::DialResult result, const QString& text);
    void lineDropped(const QString& reason);
    void after(qint64 ms, std::function<void()> fn);

    TCommWindowParams m_params;
    TModemLookup m_modems;
    WallClock& m_clock;
    CommProgressLines m_lines;
    TCommLogRow m_log;
    // Destroyed in reverse: the driver and the modem before their line.
    SerialLine m_line;
    std::unique_ptr<HayesModem> m_modem;
    std::unique_ptr<TdmCommBase> m_driver;
    SerialSequence* m_switch = nullptr;
    ClockTimer* m_busyTimer = nullptr;
    ClockTimer* m_noActivity = nullptr;
    bool m_cancelEnabled = true;
    QString m_failure; // why the line failed (the window's own reason)
    bool m_terminating = false;
    bool m_finalClose = false;
    bool m_portLog = true;
    bool m_modemHistory = false;
    int m_errors = 0;
    std::unique_ptr<QWidget> m_view; // last: goes first
};
