// What a session needs to put a driver on a line: the driver of a model, the
// device of a "Direct to COM" port, the modem-status text, the line settings
// the driver makes, and the progress lines.

#include "CommDrivers.h"

#include "CommTec.h"
#include "CommTecMa1535.h"
#include "CommSl9000.h"
#include "Failure.h"
#include "GlobalValues.h"
#include "SimChannel.h"

#include <QFileInfo>
#include "StorageHome.h"
#include "TecTestTypes.h"

namespace {

class CommDriversTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
    }
};

} // namespace

TEST_F(CommDriversTest, EachModelGetsTheDriverItNames)
{
    std::unique_ptr<tEcr> fs1450 = CreateEcr("tEcrTecFs1450", nullptr);
    std::unique_ptr<TdmCommBase> d = CreateCommDriver(*fs1450);
    EXPECT_NE(dynamic_cast<TdmCommTec*>(d.get()), nullptr);
    EXPECT_NE(dynamic_cast<TdmCommTecMa1535*>(CreateCommDriver(*CreateEcr("tEcrTecMA1535", nullptr)).get()), nullptr);
    EXPECT_NE(dynamic_cast<TdmCommTecSL9000*>(CreateCommDriver(*CreateEcr("tEcrTecSL9000V28", nullptr)).get()), nullptr);
    // A model that names no driver.
    EXPECT_EQ(FailureOf([] { CreateCommDriver(*CreateEcr("tEcrTestModel", nullptr)); }), "No driver for tEcrTestModel");
}

TEST_F(CommDriversTest, ADirectPortOpensTheDeviceOfItsSetting)
{
    OpenSettings("Ports")->WriteString("COM3", "/dev/ttyUSB0");
    EXPECT_EQ(DirectComPortDevice("Direct to COM3"), "/dev/ttyUSB0");
    EXPECT_EQ(DirectComPortDevice("Direct to COM12"), "/dev/ttyS11");
    EXPECT_EQ(FailureOf([] { DirectComPortDevice("Direct to COMx"); }), "'x' is not a valid integer value");
}

TEST_F(CommDriversTest, ModemLinesAPortCannotReportAreShownAsUnknown)
{
    EXPECT_EQ(ModemLinesText({LineState::On, LineState::Off, LineState::On}), "CTS: ON   DSR: OFF  DCD: ON ");
    PtyChannel wire;
    SerialLine line;
    line.Open(wire.DevicePath());
    EXPECT_EQ(ModemLinesText(line.Lines()), "CTS: n/a  DSR: n/a  DCD: n/a");
}

TEST_F(CommDriversTest, TheDriverSetsTheLineForItsMachine)
{
    struct Case {
        const char* model;
        int baud;
        qint32 expectedBaud;
        QSerialPort::Parity parity;
    };
    const Case cases[] = {
        {"tEcrTecTestModel", 4800, 4800, QSerialPort::NoParity},
        {"tEcrTecMA1535", 19200, 19200, QSerialPort::OddParity},
        {"tEcrTecTestModel", 0, 2400, QSerialPort::NoParity}, // no rate of its own: the line's stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        std::unique_ptr<tMachine> m = TecTestMachine(QLatin1String(c.model));
        m->BaudRate = c.baud;
        // The settings a line is given before it opens are those it opens with
        // (a pseudo-terminal takes no parity, a serial port does).
        SerialLine line;
        SerialSettings start;
        start.baudRate = 2400;
        start.dataBits = QSerialPort::Data7;
        start.parity = QSerialPort::EvenParity;
        start.flow = SerialFlow::None;
        line.SetSettings(start);
        ManualTickClock clock;
        CommProgressLines progress;
        TdmCommTec d;
        d.Create(*m, line, clock, 5, nullptr, progress);
        EXPECT_EQ(line.Settings().baudRate, c.expectedBaud);
        EXPECT_EQ(line.Settings().dataBits, QSerialPort::Data8);
        EXPECT_EQ(line.Settings().parity, c.parity);
        EXPECT_EQ(line.Settings().flow, SerialFlow::RtsFlow);
        EXPECT_EQ(d.Slot, 5);
        EXPECT_EQ(QFileInfo(d.WorkFilePath()).fileName(), "RuvelloWORKFILE5.ECR");
    }
}

TEST(CommProgress, LinesAreTimeStampedAndLettersAppended)
{
    CommProgressLines p;
    p.ShowStatusMsg("x"); // nothing to append to yet: a line of its own
    p.AddStatusLine("Reading Report Department", true);
    p.ShowStatusMsg("a");
    p.ShowStatusMsg("A Nothing allocated");
    p.AddStatusLine("Saving", false);
    p.ShowStatusMsg(" Completed.");
    EXPECT_EQ(p.Texts(), QStringList({"x", "Reading Report Department", "aA Nothing allocated", "Saving Completed."}));
    const QStringList lines = p.Lines();
    EXPECT_TRUE(lines[1].endsWith(" Reading Report Department"));
    EXPECT_NE(lines[1], "Reading Report Department"); // the time comes first
    EXPECT_EQ(lines[2], "aA Nothing allocated");
}
