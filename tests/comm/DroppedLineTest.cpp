// A line that drops in the middle of a transfer, end to end: the poll queue,
// the session owner, the communication window and the driver on a
// pseudo-terminal, with a simulated register at the far end that sends the
// first bytes of a block and then hangs up, or a modem between them that
// loses its carrier. The event fails and keeps the reason the communication
// log shows, whichever line, driver and kind of action it ran; so does an
// event whose modem stays busy.

#include "ActnUnit.h"
#include "CommPorts.h"
#include "Ma1535RegisterSim.h"
#include "Ma1535TestTypes.h"
#include "ModemSim.h"
#include "SessionLineHome.h"
#include "TecFraming.h"
#include "TecRegisterSim.h"
#include "TecReportHome.h"
#include "TecTestTypes.h"
#include "TecText.h"

#include <QRegularExpression>

namespace {

// The far end of the line: the register a case makes (behind a modem when
// it dials one), and the cut that hangs up inside a block.
class HangingUpRegister {
public:
    explicit HangingUpRegister(PtyChannel& wire) : Wire(wire) {}

    PtyChannel& Wire;
    TickClock* Clock = nullptr; // the modem's
    std::unique_ptr<ModemSim> Modem;
    std::unique_ptr<TecRegisterSim> Tec;
    std::unique_ptr<Ma1535RegisterSim> Ma1535;
    // The line the driver reads, and whether it has read every byte sent.
    std::function<SerialLine*()> DriverLine;
    std::function<bool()> DriverHasReadAll;

    // Sends the first bytes of a block and closes the line once the driver
    // has read them: the driver is inside the block when the line goes.
    void HangUpInside(const QByteArray& part)
    {
        Cut = true;
        Wire.Send(part);
        auto closeWhenRead = std::make_shared<QMetaObject::Connection>();
        *closeWhenRead = QObject::connect(DriverLine(), &SerialLine::received, &Wire, [this, closeWhenRead] {
            if (!DriverHasReadAll())
                return;
            QObject::disconnect(*closeWhenRead);
            Wire.Close();
        });
    }
    bool Cut = false;

    // A modem on the line, named "Shop Modem" in the settings.
    void DialUp()
    {
        SaveModems({TModemEntry{QStringLiteral("Shop Modem"), Wire.DevicePath(), QStringLiteral("ATE0V1")}});
        Modem = std::make_unique<ModemSim>(Wire, *Clock);
    }
    // Where the register is reached: behind the modem, or on the line itself.
    SimChannel& RegisterSide() { return Modem ? Modem->DataChannel() : static_cast<SimChannel&>(Wire); }

    QStringList Trace() const { return Tec ? Tec->Trace() : Ma1535 ? Ma1535->Trace() : QStringList(); }
};

using DroppedLineHome = SessionLineHome<HangingUpRegister>;

struct DropCase {
    const char* name;
    const char* model;
    const char* port;
    const char* logged; // the start of the log line that says why
    // Makes the register of the case, with what it holds and where it hangs
    // up, and answers the action queued for the machine.
    std::unique_ptr<tActn> (*arrange)(HangingUpRegister& reg, tMachine& m);
};

// The TEC register that cuts the blockNo-th block of its answer to the
// command of `code`: the poll or DLE 0 that asks for that block is not
// answered, and `cut` runs instead.
TecRegisterSim& cuttingTecRegister(HangingUpRegister& reg, const QByteArray& code, int blockNo,
                                   std::function<void()> cut)
{
    reg.Tec = std::make_unique<TecRegisterSim>(reg.RegisterSide());
    TecRegisterSim& tec = *reg.Tec;
    tec.AnswerCommands(true);
    tec.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
    auto blocksSent = std::make_shared<int>(-1); // -1: the command has not come yet
    tec.SetFrameHandler([blocksSent, code](const QByteArray& payload) {
        TecRegisterSim::Command c;
        if (TecRegisterSim::ParseCommand(payload, &c) && c.code == code)
            *blocksSent = 0;
    });
    QObject::connect(&tec, &TecRegisterSim::traced, &tec, [&reg, &tec, blocksSent, blockNo, cut](const QString& e) {
        if (*blocksSent < 0 || reg.Cut)
            return;
        if (e.startsWith(QLatin1String("> BLOCK")))
            ++*blocksSent;
        else if ((e == QLatin1String("< POLL") || e == QLatin1String("< ACK0")) && *blocksSent == blockNo - 1) {
            tec.InjectFault(TecRegisterSim::Fault::Silence); // the block itself never goes
            cut();
        }
    });
    return tec;
}

// A receive of the test model's item program, cut inside its first block.
std::unique_ptr<tActn> tecReceiveCutInBlock1(HangingUpRegister& reg, tMachine& m)
{
    const QList<QByteArray> reply =
        TecProgramReply("PT", {TecItemRecord({10, 150, "Tea", true}), TecItemRecord({11, 275, "Cake", false})}, 1);
    cuttingTecRegister(reg, "PT", 1, [&reg, reply] {
        reg.HangUpInside(TecFrame::Encode(reply[0]).left(12));
    }).SetProgram("PT", reply);
    std::unique_ptr<tActn> a = tActn::New(tActnPrgRec::StaticClass(), &m, *m.GetEcr());
    static_cast<TProgramAction&>(*a).SetProgram(*tEcr::FindPrgByClass(m.GetEcr(), "tEcrPrgTecTestItem"));
    return a;
}

// The FS 1650's department poll, cut inside its first data block.
std::unique_ptr<tActn> tecDepartmentPollCutInDataBlock(HangingUpRegister& reg, tMachine& m)
{
    const QList<QByteArray> payloads = departmentPollPayloads(4321);
    cuttingTecRegister(reg, "R5", 2, [&reg, payloads] {
        reg.HangUpInside(TecFrame::Encode(payloads[1]).left(12));
    }).SetReport("R5", payloads);
    return DepartmentPollAction(m);
}

// The FS 1650's department poll through a modem that loses its carrier
// before the first data block.
std::unique_ptr<tActn> tecDepartmentPollLosingTheCarrier(HangingUpRegister& reg, tMachine& m)
{
    reg.DialUp();
    cuttingTecRegister(reg, "R5", 2, [&reg] {
        reg.Cut = true;
        reg.Modem->DropCarrier();
    }).SetReport("R5", departmentPollPayloads(4321));
    return DepartmentPollAction(m);
}

// The MA 1535's cashier report, cut inside its second line.
std::unique_ptr<tActn> ma1535CashierPollCutMidReport(HangingUpRegister& reg, tMachine& m)
{
    const QList<QByteArray> lines = {tEcrRptMa1535TestCashier::Line({1, 3, 1050, "Ann"}),
                                     tEcrRptMa1535TestCashier::Line({2, 1, 200, "Bob"}),
                                     tEcrRptMa1535TestCashier::Line({3, 4, 990, "Cy"})};
    reg.Ma1535 = std::make_unique<Ma1535RegisterSim>(reg.RegisterSide());
    Ma1535RegisterSim& ma = *reg.Ma1535;
    ma.SetReport('y', lines);
    ma.SetReceiveHandler([&reg, &ma, lines](const QString& e) {
        if (e != QLatin1String("< NEXT") || reg.Cut)
            return;
        ma.InjectFault(Ma1535RegisterSim::Fault::Silence);
        reg.HangUpInside(Ma1535RegisterSim::Blocks(lines)[1].left(20));
    });
    std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
    static_cast<tActnRpt&>(*a).SetReport(*m.GetEcr()->FindRptByClass("tEcrRptMa1535TestCashier"));
    return a;
}

const DropCase kDropCases[] = {
    {"TecReceiveInBlock1", "tEcrTecTestModel", "Direct to COM1", "Line Dropped: ", &tecReceiveCutInBlock1},
    {"TecDepartmentPollInADataBlock", "tEcrTecFs1650", "Direct to COM1", "Line Dropped: ",
     &tecDepartmentPollCutInDataBlock},
    {"Ma1535CashierPollMidReport", "tEcrTecMa1535TestModel", "Direct to COM1", "Line Dropped: ",
     &ma1535CashierPollCutMidReport},
    {"TecDepartmentPollWhoseModemLosesItsCarrier", "tEcrTecFs1650", "Shop Modem", "NO CARRIER",
     &tecDepartmentPollLosingTheCarrier},
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedEvent : public DroppedLineHome {
protected:
    void SetUp() override
    {
        DroppedLineHome::SetUp();
        RegisterMa1535TestTypes(); // and the TEC test types
        reg.Clock = &clock.Ticks();
        reg.DriverLine = [this] { return &window->Line(); };
        reg.DriverHasReadAll = [this] {
            return window && wire.Unwritten() == 0 && window->Line().BytesReceived() == wire.BytesOut() - out0;
        };
    }
    // The one event of the History.
    std::unique_ptr<tHistoryEvent> HistoryEvent()
    {
        const QStringList ids = Column(Data(), "SELECT \"HisEvId\" FROM \"History\"");
        return ids.size() == 1 ? GetHistoryEvent(ids[0]) : nullptr;
    }
    // The text of the session's status line that holds `what`, without its
    // time stamp.
    QString LoggedLine(const QString& what)
    {
        const QStringList entries = Column(Data(), "SELECT \"LogEntry\" FROM \"CommLog\"");
        for (const QString& entry : entries)
            for (const QString& line : entry.split(QRegularExpression(QStringLiteral("\r?\n"))))
                if (const qsizetype at = line.indexOf(what); at >= 0)
                    return line.mid(at);
        return {};
    }
};

class DroppedLine : public FailedEvent, public testing::WithParamInterface<DropCase> {};

} // namespace

// The window hears of the dropped line before the driver's failure arrives;
// the event still fails with the reason the log shows, as a time-out fails
// with "No answer from the register".
TEST_P(DroppedLine, TheFailedEventNamesTheDroppedLine)
{
    const DropCase& c = GetParam();
    std::unique_ptr<tMachine> m = StoredMachine(c.model, c.port);
    std::unique_ptr<tActn> a = c.arrange(reg, *m);

    ASSERT_EQ(RunQueued(*m, *a), "Failed") << reg.Trace().join('|').toStdString();
    ASSERT_TRUE(reg.Cut) << reg.Trace().join('|').toStdString();
    const QString logged = LoggedLine(QLatin1String(c.logged));
    ASSERT_FALSE(logged.isEmpty()) << "the log says why";
    std::unique_ptr<tHistoryEvent> e = HistoryEvent();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(tHistory::StatusName(e->Status), "Failed");
    EXPECT_EQ(e->Message, logged) << reg.Trace().join('|').toStdString();
    EXPECT_EQ(Results, QStringList({"4"}));
}

INSTANTIATE_TEST_SUITE_P(Mends, DroppedLine, testing::ValuesIn(kDropCases),
                         [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// A modem that answers every dial with BUSY: after the queue's retries the
// event fails with the modem's answer.
TEST_F(FailedEvent, AnEventWhoseModemStaysBusyNamesTheModemsAnswer)
{
    reg.DialUp();
    for (int dial = 0; dial < 4; ++dial) // two a session, the first and the deferred one
        reg.Modem->ScriptDial("BUSY");
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecFs1650", "Shop Modem");
    std::unique_ptr<tActn> a = DepartmentPollAction(*m);

    ASSERT_EQ(RunQueued(*m, *a), "Failed");
    EXPECT_EQ(reg.Modem->Dialled().size(), 4);
    std::unique_ptr<tHistoryEvent> e = HistoryEvent();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Message, "Modem Connection Failed: BUSY");
    EXPECT_EQ(Column(Data(), "SELECT \"Result\" FROM \"CommLog\" ORDER BY \"ID\""), QStringList({"Busy", "Busy"}));
}
