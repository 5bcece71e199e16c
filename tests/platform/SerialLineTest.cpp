/*
 * Tests the helpers that recognise direct COM port names and map port numbers to devices, then
 * tests SerialLine over a pseudo-terminal. The line tests cover byte-transparent transfer, absent
 * modem lines, exclusive opening, errors for missing devices and refused settings, single drop
 * reports, and the size-capped port log. SerialSequence is tested with steps timed on a manual
 * tick clock. The fixture opens the line on the far side's device and gathers what each side
 * receives, and WaitFor and Settle let the event loop deliver the data.
 */
#include "SerialLine.h"

#include "QtPrinters.h"
#include "SimChannel.h"
#include "WaitFor.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SerialPortNames, DirectComPorts)
{
    EXPECT_TRUE(IsDirectComPort("Direct to COM1"));
    // The phrase may appear inside a longer name, but only in this exact spelling.
    EXPECT_TRUE(IsDirectComPort("Line Direct to COM2"));
    EXPECT_FALSE(IsDirectComPort("Standard 56000 bps Modem"));
    EXPECT_FALSE(IsDirectComPort("direct to com1")); // exact spelling
    EXPECT_EQ(DirectComPortNumber("Direct to COM12"), 12);
    // The number after "COM" may follow a space. A missing or non-digit number throws
    // EConvertError.
    EXPECT_EQ(DirectComPortNumber("Direct to COM 3"), 3);
    EXPECT_THROW(DirectComPortNumber("Direct to COM"), EConvertError);
    EXPECT_THROW(DirectComPortNumber("Direct to COMx"), EConvertError);

    // Device numbers run one below port numbers, so COM1 maps to ttyS0 and COM12 to ttyS11.
    EXPECT_EQ(ComPortDevice(1), "/dev/ttyS0");
    EXPECT_EQ(ComPortDevice(12), "/dev/ttyS11");
    // The setting COMn of section "Ports" names the device when set.
    const ComPortLookup ports = [](int n) { return n == 2 ? QStringLiteral("/dev/ttyUSB0") : QString(); };
    // A nonempty lookup result replaces the default device. An empty result falls back to ttyS
    // numbering, so port 3 gives /dev/ttyS2.
    EXPECT_EQ(ComPortDevice(2, ports), "/dev/ttyUSB0");
    EXPECT_EQ(ComPortDevice(3, ports), "/dev/ttyS2");
    EXPECT_THROW(ComPortDevice(0), ESerialError);
}

struct Fixture : ::testing::Test {
    PtyChannel far;
    SerialLine line;
    QByteArray farGot, lineGot;
    void SetUp() override
    {
        QObject::connect(&far, &SimChannel::received, [this](const QByteArray& b) { farGot += b; });
        QObject::connect(&line, &SerialLine::received, [this](const QByteArray& b) { lineGot += b; });
        line.Open(far.DevicePath());
    }
};

using SerialLineTest = Fixture;

TEST_F(SerialLineTest, EveryByteValuePassesBothWaysUnchanged)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Sending all 256 byte values twice one way and once the other way checks both directions
    // without waiting for each.
    line.Write(all + all);
    far.Send(all);
    ASSERT_TRUE(WaitFor([&] { return farGot.size() >= 512 && lineGot.size() >= 256; }));
    EXPECT_EQ(farGot, all + all); // no CR/LF translation, no XON/XOFF taken out
    EXPECT_EQ(lineGot, all);
}

TEST_F(SerialLineTest, PseudoTerminalHasNoModemLinesAndThatFailsNothing)
{
    // A pseudo-terminal reports its modem lines as Unknown rather than off. Setting DTR or RTS
    // returns false, but the line stays open and usable.
    const ModemLines lines = line.Lines();
    EXPECT_EQ(lines.cts, LineState::Unknown);
    EXPECT_EQ(lines.dsr, LineState::Unknown);
    EXPECT_EQ(lines.dcd, LineState::Unknown);
    EXPECT_FALSE(line.SetDtr(false));
    EXPECT_FALSE(line.SetRts(true));
    EXPECT_TRUE(line.IsOpen());
    line.Write("ok");
    ASSERT_TRUE(WaitFor([&] { return farGot == "ok"; }));
}

TEST_F(SerialLineTest, SecondOpenIsPortInUse)
{
    SerialLine other;
    // Only one SerialLine may hold a device at a time. Closing the holder lets another open it.
    EXPECT_THROW(other.Open(far.DevicePath()), EPortInUse);
    line.Close();
    EXPECT_FALSE(line.IsOpen());
    other.Open(far.DevicePath());
    EXPECT_TRUE(other.IsOpen());
    EXPECT_THROW(line.Open(far.DevicePath()), EPortInUse);
    other.Close();
    line.Open(far.DevicePath());
    EXPECT_TRUE(line.IsOpen());
}

TEST(SerialLine, MissingDeviceIsNotInUse)
{
    SerialLine line;
    // EPortInUse is caught first, so a missing device is allowed to fail only as the general
    // ESerialError, and the message must name the path.
    try {
        line.Open("/dev/ruvello-no-such-tty");
        FAIL() << "opened a missing device";
    } catch (const EPortInUse&) {
        FAIL() << "a missing device taken as busy";
    } catch (const ESerialError& e) {
        EXPECT_TRUE(e.Message().contains("/dev/ruvello-no-such-tty")) << e.Message().toStdString();
    }
    EXPECT_FALSE(line.IsOpen());
    EXPECT_THROW(line.Write("x"), ESerialError);
}

TEST_F(SerialLineTest, SettingsChangeWhileOpen)
{
    // Baud rate and parity can change while the line is open.
    line.SetBaudRate(19200);
    EXPECT_EQ(line.Settings().baudRate, 19200);
    line.SetParity(QSerialPort::OddParity);
    line.SetParity(QSerialPort::NoParity);
    // A pseudo-terminal refuses 7 data bits: the error says so and the line
    // keeps its settings and keeps working.
    EXPECT_THROW(line.SetDataBits(QSerialPort::Data7), ESerialError);
    // After the refused change the line still reports 8 data bits.
    EXPECT_EQ(line.Settings().dataBits, QSerialPort::Data8);
    line.Write("\x10\x30");
    ASSERT_TRUE(WaitFor([&] { return farGot == "\x10\x30"; }));
}

TEST_F(SerialLineTest, DroppedLineClosesOnceAndReportsIt)
{
    QSignalSpy dropped(&line, &SerialLine::dropped);
    far.Close();
    ASSERT_TRUE(WaitFor([&] { return dropped.count() > 0; }));
    // The extra settle gives a second dropped signal time to arrive, so the count of one proves
    // there is only one.
    Settle(50);
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_FALSE(line.IsOpen());
    EXPECT_THROW(line.Write("\x04"), ESerialError);
}

TEST_F(SerialLineTest, PortLog)
{
    // Entries added before logging is on are discarded, which is why the log holds three lines.
    line.AddLog("not logging yet");
    line.SetLogging(true);
    line.AddLog("Saving_Program_Department");
    line.Write("\x10\x30");
    far.Send("\x04");
    ASSERT_TRUE(WaitFor([&] { return lineGot == "\x04"; }));
    const QStringList log = line.LogLines();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].endsWith(" Saving_Program_Department"));
    EXPECT_TRUE(log[1].endsWith(" out 10 30"));
    // Received bytes are labelled "in " with a trailing space, so they line up with "out", and
    // each byte is written in hex.
    EXPECT_TRUE(log[2].endsWith(" in  04"));

    QTemporaryDir dir;
    line.SaveLog(dir.filePath("port.log"));
    QFile f(dir.filePath("port.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 3);
    // SaveLog throws ESerialError when the file cannot be created.
    EXPECT_THROW(line.SaveLog(dir.filePath("no/such/folder/port.log")), ESerialError);

    // The log keeps the newest 65500 bytes.
    for (int i = 0; i < 3000; ++i)
        line.AddLog(QStringLiteral("line %1 ").arg(i) + QString(20, 'x'));
    qint64 size = 0;
    for (const QString& l : line.LogLines())
        size += l.size() + 1;
    EXPECT_LE(size, 65500);
    EXPECT_GT(size, 60000);
    EXPECT_TRUE(line.LogLines().last().contains("line 2999 "));
}

TEST_F(SerialLineTest, SequencePausesOnTheClock)
{
    ManualTickClock clock;
    SerialSequence seq(line, clock);
    QSignalSpy finished(&seq, &SerialSequence::finished);
    bool called = false;
    seq.Send("\x04").PauseTicks(10).Send("\x04" "01q" "\x05").Then([&] { called = true; });
    seq.Start();
    EXPECT_TRUE(seq.IsRunning());
    ASSERT_TRUE(WaitFor([&] { return farGot == "\x04"; }));
    // The ten-tick pause ends only when the clock reaches 550. At 549 nothing more has been sent.
    clock.Advance(549);
    Settle();
    EXPECT_EQ(farGot, "\x04");
    clock.Advance(1);
    // Advancing the clock runs the rest of the sequence at once, so Then has already run without a
    // settle.
    EXPECT_TRUE(called);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(seq.IsRunning());
    ASSERT_TRUE(WaitFor([&] { return farGot == QByteArray("\x04\x04" "01q" "\x05"); }));

    // Cancelled during its pause: the rest is never sent.
    seq.Send("A").PauseMs(100).Send("B");
    seq.Start();
    seq.Cancel();
    clock.Advance(1000);
    EXPECT_EQ(finished.count(), 1);

    // A write to a closed line ends the sequence as failed.
    QSignalSpy failed(&seq, &SerialSequence::failed);
    line.Close();
    seq.Send("C").Then([&] { ADD_FAILURE() << "ran past a failed write"; });
    seq.Start();
    // Starting on a closed line fails at the first write, emits failed at once and skips the rest
    // of the sequence.
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(seq.IsRunning());
}

} // namespace
