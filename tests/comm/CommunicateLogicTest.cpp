// The communication window's behaviour, headless: the line on a
// pseudo-terminal, the data switch's bytes and framing, the log row and the
// session text file, the buttons, line errors and the no-activity watchdog.

#include "CommunicateLogic.h"

#include "BaseTestTypes.h"
#include "CommLog.h"
#include "EcrRptSlctFmU.h"
#include "GlobalValues.h"
#include "PollingHome.h"
#include "RecordingUi.h"
#include "SaveProgress.h"
#include "SessionScope.h"
#include "SimChannel.h"
#include "TecDriverLine.h"
#include "WaitFor.h"
#include "WallClock.h"

#include <QFile>
#include <QMessageBox>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A file that cannot be opened reads as empty, so a missing session file fails the byte comparison
// instead of throwing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a pseudo-terminal registered as COM1 and a machine M1 wired directly to it with
// no data switch; every chunk the far end receives is kept with the manual clock's time, so tests
// can check both the bytes and when they went.
class CommWindow : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        wire = std::make_unique<PtyChannel>();
        // `chunks` keeps each arrival separately with its time in milliseconds, for the checks at
        // 0 and 1500 ms; `got` is all bytes joined, for content checks.
        QObject::connect(wire.get(), &SimChannel::received, [this](const QByteArray& b) {
            chunks.append({clock.Ticks().NowMs(), b});
            got += b;
        });
        // "Direct to COM1" is looked up in the Ports settings, so this entry makes the window open
        // the pseudo-terminal.
        OpenSettings("Ports")->WriteString("COM1", wire->DevicePath());
        machine = NewMachine("M1", "Direct to COM1");
        // With no switch the driver starts as soon as the line opens; tests that need a switch set
        // these fields before calling Make.
        machine->SwitchType = "None";
        machine->SwitchNumber = 0;
    }
    void TearDown() override
    {
        // The window holds a raw pointer to the machine and owns the line on the wire, so it goes
        // first, then the machine, then the pseudo-terminal.
        window.reset();
        machine.reset();
        wire.reset();
        PollingHome::TearDown();
    }
    // Each call builds a fresh window, destroying any earlier one held in `window`; the
    // AbortSession callback only counts calls, so the watchdog test can see whether the session
    // was forced to end.
    TCommunicateLogic& Make()
    {
        TCommWindowParams p;
        p.Machine = machine.get();
        p.Slot = 1;
        p.OwnerWindow = &owner;
        p.Clock = &clock;
        p.AbortSession = [this] { ++aborts; };
        window = std::make_unique<TCommunicateLogic>(p);
        return *window;
    }
    // Moves the manual clock and then calls Settle, so timers due by the new time run before the
    // test checks anything.
    void Advance(qint64 ms)
    {
        clock.Advance(ms);
        Settle();
    }
    QSqlQuery LogRow(int32_t id)
    {
        // The column order fixes the indices the tests read: 0 Duration, 1 Result, 2 CommType, 3
        // MachineID, 4 StoreNumber, 5 MachineNumber, 6 LogEntry.
        QSqlQuery q = Data().Exec("SELECT \"Duration\", \"Result\", \"CommType\", \"MachineID\", \"StoreNumber\", "
                                  "\"MachineNumber\", \"LogEntry\", \"StartTime\", \"EndTime\" FROM \"CommLog\" "
                                  "WHERE \"ID\" = ?",
                                  {id});
        // Moves onto the single row for the ID; if no row matches, the returned values are invalid
        // and the comparisons fail.
        q.next();
        return q;
    }

    // A fixed start time makes session durations and log times repeatable.
    ManualWallClock clock{EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 0, 0)};
    SessionMessages owner;
    std::unique_ptr<PtyChannel> wire;
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<TCommunicateLogic> window;
    QList<std::pair<qint64, QByteArray>> chunks;
    QByteArray got;
    int aborts = 0;
    RecordingUi ui;
};

} // namespace

// For each switch type and number, this checks the two byte groups sent, or the refusal text:
// "Distributed" accepts 1 to 255 and refuses other numbers with a message. "4 Port" accepts 1 to 4
// and gives nothing, silently, outside that range. Any other type, including a different letter
// case, gives nothing.
TEST(DataSwitch, BytesOfEachSwitch)
{
    struct Case {
        const char* type;
        int number;
        const char* first;
        const char* second;
        const char* refused;
    };
    const Case cases[] = {
        {"Distributed", 10, "13 12 12 04", "13 30 41 01", ""},
        {"Distributed", 255, "13 12 12 04", "13 46 46 01", ""},
        {"Distributed", 1, "13 12 12 04", "13 30 31 01", ""},
        {"Distributed", 256, "", "", "Data Switch Number 256 is outside 1 to 255, nothing sent"},
        {"Distributed", 0, "", "", "Data Switch Number 0 is outside 1 to 255, nothing sent"},
        {"Distributed", -3, "", "", "Data Switch Number -3 is outside 1 to 255, nothing sent"},
        {"4 Port", 1, "1b 14 04", "1b 14 41", ""},
        {"4 Port", 4, "1b 14 04", "1b 14 44", ""},
        {"4 Port", 5, "", "", ""},
        {"4 Port", 0, "", "", ""},
        {"distributed", 10, "", "", ""}, // the type is matched exactly
        {"8 Port", 2, "", "", ""},
        {"None", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's type and number, since one loop covers every case.
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.number));
        const TSwitchBytes b = DataSwitchBytes(c.type, c.number);
        EXPECT_EQ(b.First, hex(c.first));
        EXPECT_EQ(b.Second, hex(c.second));
        EXPECT_EQ(b.Refused, c.refused);
    }
}

// The expected timeline: the first group at 0 ms, the second at 1500 ms, the driver one tick
// later. Cancel stays disabled until the driver exists.
TEST_F(CommWindow, ADistributedSwitchSelectsTheRegisterBeforeTheDriverStarts)
{
    machine->SwitchType = "Distributed";
    machine->SwitchNumber = 10;
    TCommunicateLogic& w = Make();
    EXPECT_EQ(w.Caption(), "Communicating with: M1");
    w.OpenLine("Direct to COM1", "");
    EXPECT_EQ(w.Texts(), QStringList({"Initiating Communications", "Using Direct to COM1",
                                      "CTS: n/a  DSR: n/a  DCD: n/a"}));
    EXPECT_EQ(w.Line().Settings().dataBits, QSerialPort::Data8) << "the switch listens at 8 data bits";
    EXPECT_EQ(w.Line().Settings().parity, QSerialPort::NoParity);
    EXPECT_FALSE(w.CancelEnabled()) << "no cancelling while the switch is worked";
    // Bytes cross the pseudo-terminal asynchronously, so the test waits for them instead of
    // checking at once.
    ASSERT_TRUE(WaitFor([&] { return got.size() >= 4; }));
    // At 1499 ms the second group must not have gone yet; one more millisecond sends it.
    Advance(1499);
    EXPECT_EQ(got, hex("13 12 12 04"));
    Advance(1);
    ASSERT_TRUE(WaitFor([&] { return got.size() >= 8; }));
    EXPECT_EQ(got, hex("13 12 12 04 13 30 41 01"));
    EXPECT_EQ(chunks.first().first, 0);
    EXPECT_EQ(chunks.last().first, 1500);
    EXPECT_EQ(w.Driver(), nullptr) << "the driver starts once the switch's bytes have gone";
    Advance(TickClock::Ticks(1));
    ASSERT_NE(w.Driver(), nullptr);
    EXPECT_TRUE(w.CancelEnabled());
    ASSERT_TRUE(WaitFor([&] { return got.size() > 8; }));
    EXPECT_EQ(got.at(8), '\x04') << "then the driver's logon: EOT first";
    EXPECT_EQ(w.Line().Settings().dataBits, QSerialPort::Data8) << "the driver's framing";
}

TEST_F(CommWindow, AFourPortSwitchThenAModelWithoutDriverFailsAtOnce)
{
    RegisterBaseTestTypes();
    machine->SetEcr(CreateEcr("tEcrTestModel", nullptr));
    machine->SwitchType = "4 Port";
    machine->SwitchNumber = 2;
    TCommunicateLogic& w = Make();
    w.OpenLine("Direct to COM1", "");
    // Advancing 1500 ms plus one tick covers both switch sends and the point where the driver
    // would start; the model has no driver, so the window reports that and posts MpmFailed to its
    // owner.
    Advance(1500 + TickClock::Ticks(1));
    ASSERT_TRUE(WaitFor([&] { return got.size() >= 6; }));
    EXPECT_EQ(got, hex("1b 14 04 1b 14 42"));
    EXPECT_TRUE(w.Texts().last().startsWith("No driver for ")) << w.Texts().last().toStdString();
    EXPECT_EQ(owner.Messages, QList<tMpMessage>({MpmFailed}));
}

// A refused number sends no switch bytes, and the driver starts inside OpenLine. The first byte on
// the wire is therefore the driver's own.
TEST_F(CommWindow, ASwitchNumberThatIsRefusedSendsNothingAndTheDriverStartsAtOnce)
{
    machine->SwitchType = "Distributed";
    machine->SwitchNumber = 300;
    TCommunicateLogic& w = Make();
    w.OpenLine("Direct to COM1", "");
    ASSERT_NE(w.Driver(), nullptr);
    EXPECT_TRUE(w.Texts().contains("Data Switch Number 300 is outside 1 to 255, nothing sent"));
    ASSERT_TRUE(WaitFor([&] { return !got.isEmpty(); }));
    EXPECT_EQ(got.at(0), '\x04');
}

TEST_F(CommWindow, PortsThatCannotBeOpened)
{
    // "Direct to COM" and 12: port 12 of the settings.
    PtyChannel twelve;
    // The digits after "Direct to COM" select the Ports entry, so "COM12" maps to this second
    // pseudo-terminal.
    OpenSettings("Ports")->WriteString("COM12", twelve.DevicePath());
    Make().OpenLine("Direct to COM12", "");
    EXPECT_EQ(window->Line().DevicePath(), twelve.DevicePath());
    // The window is dropped between the three parts so each part opens its line on its own.
    window.reset();

    // A second SerialLine holding the pseudo-terminal makes the window's open throw EPortInUse.
    SerialLine other;
    other.Open(wire->DevicePath());
    EXPECT_THROW(Make().OpenLine("Direct to COM1", ""), EPortInUse);
    window.reset();
    other.Close();

    try {
        // A modem name with no entry in the settings throws ESerialError with the name in its
        // message.
        Make().OpenLine("Shop Modem", "555");
        FAIL() << "no such modem";
    } catch (const ESerialError& e) {
        EXPECT_EQ(e.Message(), "No modem named Shop Modem");
    }
}

TEST_F(CommWindow, TerminateCompletesTheLogRowAndWritesTheSessionFile)
{
    struct Case {
        bool append;
        int sessionsInFile;
    };
    // Without append the session file holds only the last session; with append it holds both, and
    // the count of "Terminating Communications" shows which.
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.append);
        // Each pass starts with no session file, so the append case does not inherit the first
        // pass's text.
        QFile::remove(CommErrorFilePath());
        OpenSettings("History")->WriteBool("AppendCommErr", c.append);
        QByteArray expectedFile;
        int32_t id = 0;
        for (int session = 0; session < 2; ++session) {
            TCommunicateLogic& w = Make();
            w.OpenLine("Direct to COM1", "");
            // 59.6 s is stored as "0:01:00", not "0:00:59", so the duration is rounded to whole
            // seconds rather than cut.
            Advance(59600); // a session of 59.6 s
            bool closed = false;
            w.Terminate(MpmSuccessfull, [&] { closed = true; });
            EXPECT_TRUE(closed);
            EXPECT_FALSE(w.Line().IsOpen());
            EXPECT_EQ(w.Texts().last(), "Terminating Communications");
            id = w.LogId();
            QByteArray mine;
            // The window's lines, each ended with CRLF, must equal both the session file's share
            // and the log row's LogEntry.
            for (const QString& l : w.Lines())
                mine += l.toLatin1() + "\r\n";
            expectedFile = c.append ? expectedFile + mine : mine;
            QSqlQuery row = LogRow(id);
            EXPECT_EQ(row.value(0).toString(), "0:01:00");
            EXPECT_EQ(row.value(1).toString(), "Successful");
            EXPECT_EQ(row.value(2).toString(), "") << "the comm type of a session has no text";
            EXPECT_EQ(row.value(3).toString(), "M1");
            // Store 12 and machine 3 are the numbers of machine M1 as NewMachine makes it.
            EXPECT_EQ(row.value(4).toInt(), 12);
            EXPECT_EQ(row.value(5).toInt(), 3);
            EXPECT_EQ(row.value(6).toString(), QString::fromLatin1(mine));
            window.reset();
        }
        EXPECT_EQ(fileBytes(CommErrorFilePath()), expectedFile);
        EXPECT_EQ(fileBytes(CommErrorFilePath()).count("Terminating Communications"), c.sessionsInFile);
    }
    EXPECT_TRUE(QFile::exists(Home() + "/data/APRO.LOG")) << "the port log is kept";
}

TEST_F(CommWindow, ThePortLogFollowsTheMonitorSetting)
{
    for (const bool outsideMonitor : {false, true}) {
        // Port logging is on unless COMM_MONITOR/PORT is set; when set, the window leaves the line
        // unlogged.
        OpenSettings("COMM_MONITOR")->WriteBool("PORT", outsideMonitor);
        Make().OpenLine("Direct to COM1", "");
        EXPECT_EQ(window->Line().Logging(), !outsideMonitor);
        window.reset();
    }
}

TEST_F(CommWindow, CancelAndCancelAll)
{
    TCommunicateLogic& w = Make();
    w.OpenLine("Direct to COM1", "");
    ASSERT_NE(w.Driver(), nullptr);
    // A running busy timer shows that Cancel stops it.
    w.StartBusyTimer(20000);
    w.CancelClick();
    Settle();
    EXPECT_EQ(owner.Messages, QList<tMpMessage>({MpmUserCancel}));
    EXPECT_FALSE(w.CancelEnabled());
    EXPECT_FALSE(w.BusyTimer()->IsActive());
    // After Cancel the watchdog is re-armed at 5000 ms.
    EXPECT_EQ(w.NoActivityTimer()->Interval(), 5000);
    EXPECT_EQ(fileBytes(CommErrorFilePath()).count("\r\n"), w.Lines().size()) << "the lines saved";
    EXPECT_FALSE(w.Driver()->ActionRunning());

    owner.Messages.clear();
    // While the step state is PollGood, Cancel All is ignored, even after the 5 s that follow.
    w.Driver()->StepState = PollGood; // what was received is being saved
    w.CancelAllClick();
    Advance(5000);
    EXPECT_TRUE(owner.Messages.isEmpty()) << "ignored while the save runs";
    // With PollNextBlk, Cancel All posts MpmUserCancelAll after 2000 ms; at 1999 ms nothing has
    // been posted and the watchdog is already stopped.
    w.Driver()->StepState = PollNextBlk;
    w.CancelAllClick();
    Advance(1999);
    EXPECT_TRUE(owner.Messages.isEmpty());
    EXPECT_FALSE(w.NoActivityTimer()->IsActive());
    Advance(1);
    EXPECT_EQ(owner.Messages, QList<tMpMessage>({MpmUserCancelAll}));
}

TEST_F(CommWindow, BusyTimerPostsUntilStopped)
{
    TCommunicateLogic& w = Make();
    // The busy timer repeats every 20 s, so 60 s gives three MpmBusyTimeOut posts; after
    // StopBusyTimer no more arrive.
    w.StartBusyTimer(20000);
    Advance(60000);
    EXPECT_EQ(owner.Messages, QList<tMpMessage>({MpmBusyTimeOut, MpmBusyTimeOut, MpmBusyTimeOut}));
    w.StopBusyTimer();
    Advance(60000);
    EXPECT_EQ(owner.Messages.size(), 3);
}

TEST_F(CommWindow, LineErrors)
{
    TCommunicateLogic& w = Make();
    w.OpenLine("Direct to COM1", "");
    // The driver is stopped so that only LineError adds to the window's lines and the port log.
    w.StopDriver();
    Settle();
    w.AddStatusLine("quiet");
    struct Case {
        int code;
        const char* line;
        const char* log;
    };
    const Case cases[] = {
        {kLineBreak, "quiet<B>", "Break"},
        {0, " <UNDEFINED COMM ERROR> ", "Undefined_Comm_Error"},
        {3, " <Comm. Error 3 parity> ", "Error_3"},
        {8, " <Comm. Error 8 Xmit Queue full> ", "Error_8"},
        {9, " <Comm. Error 9 Undefined> ", "Error_9"},
    };
    for (const Case& c : cases) {
        w.LineError(c.code);
        EXPECT_EQ(w.Texts().last(), c.line);
        EXPECT_TRUE(w.Line().LogLines().last().endsWith(c.log)) << w.Line().LogLines().last().toStdString();
    }
    // All five calls count as errors, the break included.
    EXPECT_EQ(w.ErrorCount(), 5);
}

TEST_F(CommWindow, ADirectLineThatDropsClosesTheSession)
{
    TCommunicateLogic& w = Make();
    w.OpenLine("Direct to COM1", "");
    // With the driver idle and its handler reset, only the window sees the far end close; it posts
    // MpmTapiClosed and shows "Line Dropped: ".
    w.Driver()->Cancel(); // no action running
    w.Driver()->ResetHandler();
    wire->Close();
    ASSERT_TRUE(WaitFor([&] { return !owner.Messages.isEmpty(); }));
    EXPECT_EQ(owner.Messages, QList<tMpMessage>({MpmTapiClosed}));
    EXPECT_TRUE(w.Texts().last().startsWith("Line Dropped: "));
}

TEST_F(CommWindow, TheWatchdogFailsAStalledSessionThenEndsIt)
{
    TCommunicateLogic& w = Make();
    for (const char* l : {"one", "two", "three"})
        w.AddStatusLine(l);
    // The watchdog looks every 60 s and compares the lines with the last look. The third look,
    // with no new line, writes "No Activity. Closing" and a blank line and stops itself. MpmFailed
    // follows 4000 ms later, and AbortSession runs only if the session is still going 30 s after
    // that.
    Advance(60000); // the first look takes note
    EXPECT_TRUE(owner.Messages.isEmpty());
    w.AddStatusLine("four");
    Advance(60000); // something happened
    Advance(60000); // nothing since
    // The first four entries are the test's own status lines.
    EXPECT_EQ(w.Texts().mid(4), QStringList({"No Activity. Closing", ""}));
    EXPECT_FALSE(w.NoActivityTimer()->IsActive());
    Advance(3999);
    EXPECT_TRUE(owner.Messages.isEmpty());
    Advance(1);
    EXPECT_EQ(owner.Messages, QList<tMpMessage>({MpmFailed}));
    EXPECT_EQ(aborts, 0);
    Advance(30000);
    EXPECT_EQ(aborts, 1) << "still running 30 s later: ended through the state machine";
}

TEST_F(CommWindow, TheWatchdogClosesOnlyWindowsTheSessionOpened)
{
    TCommunicateLogic& w = Make();
    for (const char* l : {"one", "two", "three"})
        w.AddStatusLine(l);
    // The user's own box is not registered to the session, so the watchdog must leave it open.
    QMessageBox users(QMessageBox::Information, "Mine", "The user's own window");
    users.show();
    std::unique_ptr<TfmEcrRptSlct> picker;
    std::unique_ptr<QMessageBox> box;
    {
        // Windows created inside a TSessionScope are recorded under session 1, and only those are
        // closed by the watchdog.
        TSessionScope session(1); // the session asks for one more report
        picker = std::make_unique<TfmEcrRptSlct>(*machine->GetEcr());
        picker->show();
    }
    ASSERT_EQ(SessionDialogs(1).size(), 1);
    // Two looks: the first notes the lines, and the second cancels the waiting picker with
    // mrCancel and does nothing else on that look.
    Advance(120000);
    EXPECT_FALSE(picker->isVisible()) << "the session's picker is cancelled";
    EXPECT_EQ(picker->Picker().ModalResult(), mrCancel);
    EXPECT_TRUE(owner.Messages.isEmpty()) << "a picker that was waiting: nothing else on this look";
    {
        TSessionScope driverStep(1); // a message box of the driver's step
        box = std::make_unique<QMessageBox>(QMessageBox::Warning, "Driver", "Got Exception Converting Data, Aborting");
        box->show();
    }
    // Cancelling the picker added a line, so this look counts as activity; the next look finds
    // nothing new, closes the driver's box, and MpmFailed follows 4000 ms later.
    Advance(60000); // the picker line was new
    Advance(60000); // stalled
    EXPECT_FALSE(box->isVisible()) << "the driver's box is closed";
    Advance(4000);
    EXPECT_EQ(owner.Messages, QList<tMpMessage>({MpmFailed}));
    EXPECT_TRUE(users.isVisible()) << "never a window of the user";
    // Clears session 1's record of windows so later tests start with none.
    ForgetSessionDialogs(1);
}

TEST_F(CommWindow, ASaveInProgressCountsAsActivity)
{
    TCommunicateLogic& w = Make();
    for (const char* l : {"one", "two", "three"})
        w.AddStatusLine(l);
    std::unique_ptr<TfmSaveProgress> progress;
    {
        TSessionScope save(1);
        progress = TfmSaveProgress::Open("Save Progress");
    }
    // While the save progress window is open, three looks post nothing and add no line.
    Advance(180000);
    EXPECT_TRUE(owner.Messages.isEmpty());
    EXPECT_EQ(w.Texts().size(), 3);
    progress.reset();
    // Once the window is gone, a single look with no new line is enough to close the session.
    Advance(60000);
    EXPECT_EQ(w.Texts().mid(3), QStringList({"No Activity. Closing", ""}));
    ForgetSessionDialogs(1);
}
