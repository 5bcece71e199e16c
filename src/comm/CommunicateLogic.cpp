/*
 * Runs one polling session's communication window without its widgets. The constructor opens the
 * log row and starts the no-activity watchdog. OpenLine then either opens a direct port or dials a
 * modem. startDriver sends any data-switch bytes at 8 data bits and no parity, restores the
 * framing and creates the model's driver. Outcomes reach the session as messages posted to the
 * owner window, and m_failure keeps the window's own reason. m_terminating, set by Terminate and
 * the destructor, makes the modem, dial and line callbacks return early.
 */
#include "CommunicateLogic.h"

#include "CommDrivers.h"
#include "EcrModelUnit.h"
#include "GlobalValues.h"
#include "Locations.h"
#include "MachineUnit.h"
#include "SessionScope.h"
#include "SysFormat.h"
#include "WallClock.h"

#include <QDebug>
#include <QDialog>
#include <QWidget>

namespace {

// The interval between watchdog looks. A stall needs two looks in a row with unchanged lines, so a
// session shows no new line for at least one full interval before it is failed.
constexpr qint64 kWatchdogMs = 60000;
// The shorter interval both cancel buttons set, so a session that does not wind down after a
// cancel is caught sooner.
constexpr qint64 kWatchdogAfterCancelMs = 5000;
// The wait after the watchdog posts MpmFailed before finalClose ends a session that is still
// running.
constexpr qint64 kFinalCloseMs = 30000;
// Each of the two steps after a stall: Focus after 2 s, then MpmFailed 2 s later.
constexpr qint64 kStallWaitMs = 2000;
constexpr qint64 kCancelAllWaitMs = 2000;
// The pause after the modem reports a connection, before the data switch or the driver starts.
constexpr qint64 kConnectWaitMs = 2000;
constexpr qint64 kSwitchPauseMs = 1500;
// After the switch's last byte: time for it to leave before the framing changes.
constexpr int kSwitchDrainTicks = 1;

// Every watchdog path adds this as a status line, and a stall that fails the session also keeps it
// as the failure reason.
const QString kNoActivity = QStringLiteral("No Activity. Closing");

// The windows of other libraries the watchdog knows by their class names.
bool isPicker(const QWidget* w)
{
    // These are matched by class name through QObject::inherits. On a stall a picker is cancelled,
    // and that look counts as activity.
    return w->inherits("TfmEcrPrgSlct") || w->inherits("TfmEcrRptSlct") || w->inherits("TfmActnSelect");
}

bool isProgress(const QWidget* w)
{
    // While a save-progress window is open, a stall does not fail the session.
    return w->inherits("TfmSaveProgress");
}

void dismiss(QWidget* w)
{
    // A dialog is rejected, so it ends as if cancelled; any other widget is closed.
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

} // namespace

SerialSettings MachineLineSettings(const tMachine& machine)
{
    SerialSettings s;
    // A BaudRate of 0 or below gives 9600, so 0 becomes 9600 and 19200 stays 19200. The other
    // fields keep SerialSettings' defaults.
    s.baudRate = machine.BaudRate > 0 ? machine.BaudRate : 9600;
    s.flow = SerialFlow::RtsFlow;
    return s;
}

QString LineErrorName(int code)
{
    static const char* const names[] = {"Buffer overrun", "UART overrun", "parity", "framing",
                                        "CTS",            "DSR",          "RLSD",   "Xmit Queue full"};
    // The table is indexed by code - 1, so code 3 gives names[2], "parity". Codes 0, 9 and any
    // negative code give "Undefined".
    if (code >= 1 && code <= 8)
        return QLatin1String(names[code - 1]);
    return QStringLiteral("Undefined");
}

TSwitchBytes DataSwitchBytes(const QString& switchType, int switchNumber)
{
    TSwitchBytes b;
    // Only these two types produce bytes. Any other type leaves all three fields empty, and
    // startDriver goes straight to the driver.
    if (switchType == QLatin1String("Distributed")) {
        // A refused number returns with empty bytes and only Refused set.
        if (switchNumber < 1 || switchNumber > 255) {
            b.Refused = QStringLiteral("Data Switch Number %1 is outside 1 to 255, nothing sent").arg(switchNumber);
            return b;
        }
        b.First = QByteArray::fromHex("13121204");
        // The number is written as two upper-case hex digits: 10 gives "a", is padded to "0a" and
        // becomes "0A", so Second is 13 30 41 01.
        b.Second = QByteArray("\x13", 1) + QByteArray::number(switchNumber, 16).rightJustified(2, '0').toUpper() + '\x01';
    } else if (switchType == QLatin1String("4 Port") && switchNumber >= 1 && switchNumber <= 4) {
        b.First = QByteArray::fromHex("1b1404");
        // 0x40 plus the number gives 'A' to 'D'; for example, 3 gives 0x43, 'C'.
        b.Second = QByteArray::fromHex("1b14") + char(0x40 + switchNumber);
    }
    return b;
}

// ---- the window's life -----------------------------------------------------

TCommunicateLogic::TCommunicateLogic(const TCommWindowParams& params, TModemLookup modems, QObject* parent)
    : QObject(parent), m_params(params), m_modems(std::move(modems)), m_clock(*params.Clock)
{
    // Status-line time stamps come from the injected WallClock rather than from the system time.
    m_lines.SetClock([this] { return m_clock.Now(); });
    m_busyTimer = m_clock.Timers().CreateTimer(this);
    // The busy timer repeats, so MpmBusyTimeOut is posted every interval until StopBusyTimer, a
    // cancel or Terminate stops it.
    m_busyTimer->SetSingleShot(false);
    connect(m_busyTimer, &ClockTimer::timeout, this, [this] { post(MpmBusyTimeOut); });
    m_noActivity = m_clock.Timers().CreateTimer(this);
    m_noActivity->SetSingleShot(false);
    m_noActivity->SetInterval(kWatchdogMs);
    connect(m_noActivity, &ClockTimer::timeout, this, &TCommunicateLogic::NoActivityTimerTimer);
    // The line's error signal carries no code, so it is reported as code 0, the undefined error.
    connect(&m_line, &SerialLine::lineError, this, [this] { LineError(0); });
    connect(&m_line, &SerialLine::dropped, this, &TCommunicateLogic::lineDropped);

    // A session without its log row still runs; the reason is one of its lines.
    try {
        m_log.Start(m_clock.Now(), *m_params.Machine, m_params.CommType);
    } catch (const std::exception& e) {
        AddStatusLine(QStringLiteral("Communication log not written: ") + ExceptionMessage(e));
    }
    // The watchdog starts last. Its first look only records the lines.
    m_noActivity->Start();
}

TCommunicateLogic::~TCommunicateLogic()
{
    // This is set first, so modem and line callbacks fired during teardown return early.
    m_terminating = true;
    m_view.reset();
    // The driver is cancelled before it is destroyed. The driver and the modem go before m_line,
    // which is destroyed later as a member.
    if (m_driver)
        m_driver->Cancel();
    m_driver.reset();
    m_modem.reset();
    delete m_switch;
}

void TCommunicateLogic::SetView(std::unique_ptr<QWidget> view)
{
    m_view = std::move(view);
}

QString TCommunicateLogic::Caption() const
{
    return QStringLiteral("Communicating with: ") + m_params.Machine->MachineId;
}

TTransferFailure TCommunicateLogic::Failure() const
{
    // The driver's reason wins when it has one. Otherwise the window's own m_failure is used,
    // which is empty when nothing failed.
    if (m_driver && !m_driver->Failure().Reason.isEmpty())
        return m_driver->Failure();
    return {m_failure, false};
}

void TCommunicateLogic::failureLine(const QString& why)
{
    AddStatusLine(why);
    // The reason is kept so Failure() can report it when the driver has none of its own.
    m_failure = why;
}

void TCommunicateLogic::AddStatusLine(const QString& text, bool blankLine)
{
    m_lines.AddStatusLine(text, blankLine);
    emit linesChanged();
}

void TCommunicateLogic::ShowStatusMsg(const QString& text)
{
    m_lines.ShowStatusMsg(text);
    emit linesChanged();
}

void TCommunicateLogic::post(tMpMessage message)
{
    // With a null owner window the message is dropped (see PostSessionMessage).
    PostSessionMessage(m_params.OwnerWindow, m_params.Slot, message);
}

void TCommunicateLogic::after(qint64 ms, std::function<void()> fn)
{
    // fn runs inside a TSessionScope for the session's slot, as the switch's Then step also does.
    m_clock.Timers().SingleShot(ms, this, [this, fn = std::move(fn)] {
        TSessionScope scope(m_params.Slot);
        fn();
    });
}

void TCommunicateLogic::SetCancelEnabled(bool on)
{
    // The signal fires only on a real change, so listeners never see repeated calls.
    if (m_cancelEnabled == on)
        return;
    m_cancelEnabled = on;
    emit cancelEnabledChanged(on);
}

void TCommunicateLogic::StartBusyTimer(qint64 ms)
{
    m_busyTimer->Start(ms);
}

void TCommunicateLogic::StopBusyTimer()
{
    m_busyTimer->Stop();
}

void TCommunicateLogic::SetWatchdog(bool on)
{
    // Turning the watchdog on keeps a running watchdog's countdown instead of restarting it.
    if (!on)
        m_noActivity->Stop();
    else if (!m_noActivity->IsActive())
        m_noActivity->Start();
}

void TCommunicateLogic::PortLog(const QString& text)
{
    // Nothing is logged while the line is closed, for example before OpenLine or after closeLine.
    if (m_line.IsOpen())
        m_line.AddLog(text);
}

void TCommunicateLogic::SaveCommErr()
{
    try {
        // The file is rewritten, with no append flag. A failed write only warns, so the caller
        // carries on.
        WriteTextLines(CommErrorFilePath(), Lines());
    } catch (const std::exception& e) {
        qWarning().noquote() << ExceptionMessage(e);
    }
}

// ---- opening the line -----------------------------------------------------

void TCommunicateLogic::OpenLine(const QString& portName, const QString& dialString)
{
    PortName = portName;
    AddStatusLine(QStringLiteral("Initiating Communications"));
    std::unique_ptr<SettingsFile> monitor = OpenSettings(QStringLiteral("COMM_MONITOR"));
    // The value is inverted: a true PORT means a monitor outside the program watches the port, so
    // the line keeps no log of its own.
    m_portLog = !monitor->ReadBool(QStringLiteral("PORT"), false); // true: a monitor outside the program
    m_modemHistory = monitor->ReadBool(QStringLiteral("TAPI"), false);
    // Any name that is not a direct port is taken to be a modem. That path starts the driver only
    // after dialFinished reports a connection.
    if (!IsDirectComPort(portName)) {
        openModem(portName, dialString);
        return;
    }
    const QString device = DirectComPortDevice(portName);
    AddStatusLine(QStringLiteral("Using ") + portName, true);
    // A failure to open is not caught here, so it reaches OpenLine's caller as an exception.
    m_line.Open(device, MachineLineSettings(*m_params.Machine));
    m_line.SetLogging(m_portLog);
    // The port's control lines are shown once, as the status message, before the switch or the
    // driver starts.
    ShowStatusMsg(ModemLinesText(m_line.Lines()));
    startDriver();
}

void TCommunicateLogic::openModem(const QString& portName, const QString& dialString)
{
    // A missing lookup, an unknown name and an entry without a device all end in ESerialError.
    const std::optional<TModemEntry> modem = m_modems ? m_modems(portName) : std::nullopt;
    if (!modem || modem->Device.isEmpty())
        throw ESerialError(QStringLiteral("No modem named %1").arg(portName));
    m_line.Open(modem->Device, MachineLineSettings(*m_params.Machine));
    m_line.SetLogging(m_portLog);
    // These are reset for each dial. TapiFailed lets dialFinished act only on the first failure.
    TapiCode = -1;
    TapiFailed = false;
    TapiFirst = false;
    m_modem = std::make_unique<HayesModem>(m_line, m_clock.Timers());
    m_modem->SetInitCommand(modem->Init.toLatin1());
    m_modem->SetDialAttempts(m_params.DialAttempts, m_params.RedialWaitMs);
    connect(m_modem.get(), &HayesModem::progress, this, &TCommunicateLogic::modemProgress);
    connect(m_modem.get(), &HayesModem::dialFinished, this, &TCommunicateLogic::dialFinished);
    // lineDropped ignores sessions with a modem, so a lost call is reported here: the modem's last
    // result becomes the reason, then MpmTapiClosed is posted.
    connect(m_modem.get(), &HayesModem::carrierLost, this, [this] {
        if (m_terminating)
            return;
        failureLine(m_modem->LastResult()); // the call is gone, and why
        post(MpmTapiClosed);
    });
    m_modem->Dial(dialString);
}

void TCommunicateLogic::modemProgress(const QString& text)
{
    // TapiText holds the last progress line, so dialFinished can avoid showing it twice.
    TapiFirst = true;
    TapiText = text;
    // With TAPI set, each progress line is appended to APROTAPI.HIS (third argument true) with a
    // time stamp and the port name. A failed write only warns.
    if (m_modemHistory) {
        try {
            WriteTextLines(DataPathFor(QStringLiteral("APROTAPI.HIS")),
                           {DateTimeToStr(m_clock.Now()) + QLatin1Char(' ') + PortName + QLatin1Char(' ') + text},
                           true);
        } catch (const std::exception& e) {
            qWarning().noquote() << ExceptionMessage(e);
        }
    }
    // Once the dial has failed, further progress lines from the modem are no longer shown.
    if (!TapiFailed)
        AddStatusLine(text);
}

void TCommunicateLogic::dialFinished(HayesModem::DialResult result, const QString& text)
{
    // Only the first result counts: after a failure, or once closing has begun, later results are
    // ignored.
    if (m_terminating || TapiFailed)
        return;
    if (result == HayesModem::DialResult::Connected) {
        // The driver starts 2 s after the connection unless Terminate ran in the meantime.
        after(kConnectWaitMs, [this] {
            if (!m_terminating)
                startDriver();
        });
        return;
    }
    TapiFailed = true;
    if (text != TapiText)
        AddStatusLine(text); // a time-out or a dropped line, not a line of the modem
    m_failure = QStringLiteral("Modem Connection Failed: ") + text;
    // A busy result posts MpmTapiBusy and any other failure posts MpmFailed; both have m_failure
    // set above.
    if (result == HayesModem::DialResult::Busy) {
        AddStatusLine(QStringLiteral("TAPIFAIL"));
        post(MpmTapiBusy);
    } else {
        AddStatusLine(QStringLiteral("Modem Connection Failed"));
        post(MpmFailed);
    }
}

void TCommunicateLogic::lineDropped(const QString& reason)
{
    // A modem reports a lost call itself.
    if (m_terminating || m_modem)
        return;
    // While an action runs no status line is added, but the reason and MpmTapiClosed are set
    // either way.
    if (!m_driver || !m_driver->ActionRunning())
        AddStatusLine(QStringLiteral("Line Dropped: ") + reason);
    m_failure = QStringLiteral("Line Dropped: ") + reason;
    post(MpmTapiClosed);
}

void TCommunicateLogic::startDriver()
{
    // Cancel stays disabled while the switch bytes go out; createDriver enables it again.
    SetCancelEnabled(false);
    const tMachine& m = *m_params.Machine;
    const TSwitchBytes sw = DataSwitchBytes(m.SwitchType, m.SwitchNumber);
    // A refused number is shown but does not stop the session: First is empty, so the driver
    // starts without a switch.
    if (!sw.Refused.isEmpty())
        AddStatusLine(sw.Refused);
    if (sw.First.isEmpty()) {
        createDriver();
        return;
    }
    // The switch listens at 8 data bits and no parity; the line's own
    // framing comes back once its bytes have gone.
    const QSerialPort::DataBits bits = m_line.Settings().dataBits;
    // The current framing is saved before the change, so the Then step can restore the line's own
    // settings.
    const QSerialPort::Parity parity = m_line.Settings().parity;
    // If a framing change throws, the session fails with MpmFailed and nothing is sent.
    try {
        m_line.SetDataBits(QSerialPort::Data8);
        m_line.SetParity(QSerialPort::NoParity);
    } catch (const std::exception& e) {
        failSession(ExceptionMessage(e));
        return;
    }
    delete m_switch;
    m_switch = new SerialSequence(m_line, m_clock.Timers(), this);
    // A failed send fails the session the same way a framing error does.
    connect(m_switch, &SerialSequence::failed, this, [this](const QString& why) { failSession(why); });
    m_switch->Send(sw.First)
        .PauseMs(kSwitchPauseMs)
        .Send(sw.Second)
        .PauseTicks(kSwitchDrainTicks)
        .Then([this, bits, parity] {
            // This step runs from a timer, so the session's scope is entered again.
            TSessionScope scope(m_params.Slot);
            try {
                m_line.SetDataBits(bits);
                m_line.SetParity(parity);
            } catch (const std::exception& e) {
                failSession(ExceptionMessage(e));
                return;
            }
            // The driver is created only after the line's framing is back.
            createDriver();
        });
    m_switch->Start();
}

void TCommunicateLogic::createDriver()
{
    // Cancel is enabled before the logon starts, even if creation then fails.
    SetCancelEnabled(true);
    try {
        tMachine& m = *m_params.Machine;
        // A machine without a register model fails the session here, before CreateCommDriver is
        // reached.
        if (!m.GetEcr())
            throw Exception(QStringLiteral("Machine %1 has no register model").arg(m.MachineId));
        m_driver = CreateCommDriver(*m.GetEcr());
        // Create gives the driver the line, the timers, the slot, the owner window and this window
        // before Start begins the logon. A throw from the factory, Create or Start posts
        // MpmFailed.
        m_driver->Create(m, m_line, m_clock.Timers(), m_params.Slot, m_params.OwnerWindow, *this);
        m_driver->Start();
    } catch (const std::exception& e) {
        failSession(ExceptionMessage(e));
    }
}

// Errors of the line or the modem fail the logon at once, without waiting
// for the watchdog.
void TCommunicateLogic::failSession(const QString& why)
{
    // The reason is stored before the message is posted, so a session reading Failure() on
    // MpmFailed finds it.
    failureLine(why);
    post(MpmFailed);
}

// ---- the driver -----------------------------------------------------------

void TCommunicateLogic::LoggedOn()
{
    if (m_driver)
        m_driver->LoggedOn();
}

void TCommunicateLogic::PerformAction(tActn* action)
{
    // An action with no driver on the line fails the whole session.
    if (!m_driver) {
        failSession(QStringLiteral("No driver on the line"));
        return;
    }
    // A null action goes to ActionNotImplemented instead of PerformAction.
    if (action)
        m_driver->PerformAction(*action);
    else
        m_driver->ActionNotImplemented();
}

void TCommunicateLogic::StopDriver()
{
    if (m_driver) {
        m_driver->Cancel();
        m_driver->ResetHandler();
    }
}

void TCommunicateLogic::LineError(int code)
{
    // Every error is counted for ErrorCount, whatever its code.
    ++m_errors;
    if (code == kLineBreak) {
        // A break only changes the status message, while the other codes add a status line.
        ShowStatusMsg(QStringLiteral("<B>"));
        PortLog(QStringLiteral("Break"));
    } else if (code == 0) {
        AddStatusLine(QStringLiteral(" <UNDEFINED COMM ERROR> "));
        PortLog(QStringLiteral("Undefined_Comm_Error"));
    } else {
        AddStatusLine(QStringLiteral(" <Comm. Error %1 %2> ").arg(code).arg(LineErrorName(code)));
        PortLog(QStringLiteral("Error_%1").arg(code));
    }
    // The driver gets CommErr after the status line and the port log entry are written.
    if (m_driver)
        m_driver->FireEvent(CommErr);
}

// ---- the buttons ----------------------------------------------------------

void TCommunicateLogic::CancelClick()
{
    SetCancelEnabled(false);
    // Unlike Cancel All, the driver's handler is reset but the driver is not cancelled.
    if (m_driver)
        m_driver->ResetHandler();
    m_busyTimer->Stop();
    // The error file is written before the message is posted.
    SaveCommErr();
    post(MpmUserCancel);
    // Start restarts a running watchdog, so the 5 s interval applies at once; a stopped watchdog
    // stays stopped.
    m_noActivity->SetInterval(kWatchdogAfterCancelMs);
    if (m_noActivity->IsActive())
        m_noActivity->Start();
}

void TCommunicateLogic::CancelAllClick()
{
    // What was received is being saved: that finishes first.
    if (m_driver && m_driver->StepState == PollGood)
        return;
    SetCancelEnabled(false);
    if (m_driver) {
        m_driver->Cancel();
        m_driver->ResetHandler();
    }
    m_busyTimer->Stop();
    // The watchdog is stopped here; its shorter interval applies only when SetWatchdog starts it
    // again.
    m_noActivity->Stop();
    m_noActivity->SetInterval(kWatchdogAfterCancelMs);
    // MpmUserCancelAll is posted 2 s after the driver was stopped.
    after(kCancelAllWaitMs, [this] { post(MpmUserCancelAll); });
}

// ---- the watchdog ---------------------------------------------------------

void TCommunicateLogic::NoActivityTimerTimer()
{
    // After a stall, the next timeout (30 s later) ends the session instead of comparing lines.
    if (m_finalClose) {
        finalClose();
        return;
    }
    const QStringList lines = Lines();
    const QString last = lines.isEmpty() ? QString() : lines.last();
    // A stall is two looks in a row with the same line count and the same last line, with more
    // than two lines. For example, 5 lines ending in the same text at one look and at the next
    // count as stalled. Two lines or fewer never stall.
    if (last == LastLine && lines.size() > 2 && lines.size() == LastLineCount) {
        stalled();
        return;
    }
    // These values are kept for the next look; any status line added in between makes that
    // comparison fail.
    LastLine = last;
    LastLineCount = int32_t(lines.size());
}

void TCommunicateLogic::stalled()
{
    bool waiting = false;
    // Only the dialogs of this session's slot are looked at.
    for (QWidget* w : SessionDialogs(m_params.Slot)) {
        if (isProgress(w)) {
            waiting = true; // a long save is running
        } else if (isPicker(w)) {
            // Each dismissed picker adds a line, so the next look sees a change and waits another
            // interval.
            AddStatusLine(kNoActivity, true);
            dismiss(w);
            waiting = true;
        }
    }
    if (waiting)
        return;
    AddStatusLine(kNoActivity, true);
    m_failure = kNoActivity;
    closeSessionDialogs();
    // The watchdog is stopped so no look runs during the 4 s before MpmFailed.
    m_noActivity->Stop();
    after(kStallWaitMs, [this] {
        Focus();
        after(kStallWaitMs, [this] {
            post(MpmFailed);
            m_finalClose = true;
            // The watchdog restarts with 30 s; because m_finalClose is set, its next timeout goes
            // to finalClose.
            m_noActivity->Start(kFinalCloseMs);
        });
    });
}

// The session did not end after the watchdog failed it: it is ended through
// its state machine, and the window goes with it.
void TCommunicateLogic::finalClose()
{
    // The watchdog is stopped so finalClose runs once.
    m_noActivity->Stop();
    closeSessionDialogs();
    AddStatusLine(kNoActivity, true);
    // Without an AbortSession callback, only the dialogs are closed and a line is added.
    if (m_params.AbortSession)
        m_params.AbortSession();
}

void TCommunicateLogic::closeSessionDialogs()
{
    for (QWidget* w : SessionDialogs(m_params.Slot))
        dismiss(w);
}

// ---- closing --------------------------------------------------------------

void TCommunicateLogic::Terminate(tMpMessage lastMessage, std::function<void()> closed)
{
    // This is set first, so the modem, the dial wait and the line return without posting.
    m_terminating = true;
    m_busyTimer->Stop();
    m_noActivity->Stop();
    if (m_switch)
        m_switch->Cancel();
    const bool append = OpenSettings(QStringLiteral("History"))->ReadBool(QStringLiteral("AppendCommErr"), false);
    // The line is added before the files are written, so both contain it.
    AddStatusLine(QStringLiteral("Terminating Communications"));
    try {
        WriteTextLines(CommErrorFilePath(), Lines(), append);
    } catch (const std::exception& e) {
        // A failed write becomes a status line, and that line then goes into the log row.
        AddStatusLine(ExceptionMessage(e));
    }
    try {
        m_log.Finish(m_clock.Now(), MpMessageName(lastMessage), Lines());
    } catch (const std::exception& e) {
        qWarning().noquote() << "Communication log:" << ExceptionMessage(e);
    }
    // The driver stops before the modem hangs up or the line closes.
    StopDriver();
    // Hang-up is used only for a modem that is not idle on an open line. Otherwise the line closes
    // at once.
    if (m_modem && m_modem->CurrentState() != HayesModem::State::Idle && m_line.IsOpen()) {
        // closed is held in shared storage and cleared after its first run, so repeated hungUp
        // signals call it only once.
        auto done = std::make_shared<std::function<void()>>(std::move(closed));
        connect(m_modem.get(), &HayesModem::hungUp, this, [this, done] {
            closeLine();
            if (*done) {
                auto fn = std::move(*done);
                *done = nullptr;
                fn();
            }
        });
        // The function returns without calling closed, which runs once hungUp arrives.
        m_modem->HangUp();
        return;
    }
    closeLine();
    if (closed)
        closed();
}

void TCommunicateLogic::closeLine()
{
    // A second call, or a call for a line that never opened, does nothing.
    if (!m_line.IsOpen())
        return;
    if (m_line.Logging()) {
        try {
            // The port log is saved to APRO.LOG before the line closes. A failed save only warns.
            m_line.SaveLog(DataPathFor(QStringLiteral("APRO.LOG")));
        } catch (const std::exception& e) {
            qWarning().noquote() << ExceptionMessage(e);
        }
    }
    m_line.Close();
}
