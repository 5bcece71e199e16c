// The family's programs through the real TEC driver on a pseudo-terminal
// against the simulated register: departments received, PLU changes sent
// one record a transmission, and a send that fails half way.

#include "Tec1450Home.h"

#include "ActnUnit.h"
#include "RecordingUi.h"
#include "TecDriverLine.h"

namespace {

using namespace Tec1450Test;

// Fixture giving each test a machine from the family home, plus helpers that bring a driver line
// up and run one program action over it.
class Line : public FamilyHome {
protected:
    // connect has to be called before act: it attaches the line to the machine under Home(), makes
    // the simulated register answer commands, primes a one-record P0 reply, starts the driver and
    // requires that first run to succeed.
    void connect(TecDriverLine& link, tMachine& m)
    {
        link.Attach(m, Home());
        link.reg.AnswerCommands(true);
        link.reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
        link.driver.Start();
        ASSERT_EQ(link.Run(), MpmSuccessfull);
    }
    // act builds an action of the given class for the machine's register and hands it the program
    // through TProgramAction, so every kind passed must build one. It then performs the action on
    // the driver and returns what the line's run ends with.
    std::optional<tMpMessage> act(TecDriverLine& link, tMachine& m, TClassRef kind, tEcrPrg& p)
    {
        std::unique_ptr<tActn> a = tActn::New(kind, &m, *m.GetEcr());
        static_cast<TProgramAction&>(*a).SetProgram(p);
        link.driver.PerformAction(*a);
        return link.Run();
    }

    RecordingUi ui;
};

// A department record as the register sends it: the code packed as BCD into the first 3 bytes, the
// name padded with spaces to 16, then a fixed tail that is the same for every record. For example,
// code 60 with "LAST" gives "LAST" followed by 12 spaces.
QByteArray deptRecord(int code, const char* name)
{
    TEcrBlockBuf buf;
    PackBcd(buf, 0, 1, false, code);
    QByteArray r(reinterpret_cast<const char*>(buf.Data()), 3);
    r += QByteArray(name).leftJustified(16, ' ');
    r += Hex("00 01 50 01 00 80 01 45 00 00 00 00 00");
    return r;
}

TEST_F(Line, DepartmentsAreReceivedFromTheRegister)
{
    tMachine& m = machine("tEcrTecFs1650");
    TecDriverLine link;
    connect(link, m);
    QList<QByteArray> records;
    // Codes run 3, 6, … 60, so the Code column differs from the row Number: row 1 reads code 3 and
    // row 20 reads code 60.
    for (int code = 1; code <= 20; ++code)
        records << deptRecord(code * 3, code == 20 ? "LAST" : "DEPT");
    link.reg.SetProgram("P5", TecProgramReply("P5", records, 7));
    tEcrPrg& dept = prg("tEcrTecFs1650", "tEtoBbvMysXk9692Kimr");
    ASSERT_EQ(act(link, m, tActnPrgRec::StaticClass(), dept), MpmSuccessfull);
    // Each row is read back as the listed fields joined by '|'.
    const QStringList got = rows(dept, {"Number", "Code", "Name", "Unit Price", "Single", "Price", "Tax1", "HALO"});
    ASSERT_EQ(got.size(), 20);
    EXPECT_EQ(got.first(), "1|3|DEPT            |1.5|True|True|True|500");
    EXPECT_EQ(got.last(), "20|60|LAST            |1.5|True|True|True|500");
}

TEST_F(Line, PluChangesGoOneRecordATransmission)
{
    tMachine& m = machine("tEcrTecFs1450");
    TecDriverLine link;
    connect(link, m);
    tEcrPrg& plu = prg("tEcrTecFs1450", "tEckGxtMjdPz0340MKM");
    // The rows are added out of order. The transmissions are expected in ascending code order
    // (100, 200, 300), one record each.
    for (int code : {300, 100, 200})
        addRow(plu,
               {{"PLU Code", double(code)}, {"PLU Name", "ITEM"}, {"Preset Price", code / 100.0}, {"Link-Dept", 1}});
    auto& changes = dynamic_cast<Tec1450::PluChangeProgram&>(prg("tEcrTecFs1450", "tEngCcoHlzEq1433PHPLcrebc"));
    ASSERT_EQ(act(link, m, tActnPrgSnd::StaticClass(), changes), MpmSuccessfull);
    const QList<QByteArray> data = link.reg.DataReceived("QN");
    ASSERT_EQ(data.size(), 3);
    const int codes[] = {100, 200, 300};
    // Each transmission must end with the code as 7 BCD bytes, the name padded to 16, a 01 byte,
    // the price bytes and 20 zero bytes.
    for (int i = 0; i < 3; ++i) {
        TEcrBlockBuf buf;
        PackBcd(buf, 0, 7, false, codes[i]);
        EXPECT_TRUE(data[i].endsWith(QByteArray(reinterpret_cast<const char*>(buf.Data()), 7) +
                                     QByteArray("ITEM").leftJustified(16, ' ') + Hex("01") +
                                     Hex(codes[i] == 100 ? "00 01 00" : codes[i] == 200 ? "00 02 00" : "00 03 00") +
                                     QByteArray(20, '\0')))
            << i;
    }
    // Each transmission a send command of its own, then the one that closes the send.
    int commands = 0;
    // Only '@'-direction QN commands are counted: three records plus the closing command makes
    // four.
    for (const TecRegisterSim::Command& c : link.reg.Commands())
        commands += c.code == "QN" && c.direction == '@' ? 1 : 0;
    EXPECT_EQ(commands, 3 + 1);
    // After a full send, option 6 is back at 0 and LastSnt has been stamped.
    EXPECT_EQ(changes.GetOpt(6), 0);
    EXPECT_NE(changes.LastSnt, 0);
}

TEST_F(Line, AFailedSendKeepsTheStampAndSendsEverythingAgain)
{
    tMachine& m = machine("tEcrTecFs1650");
    TecDriverLine link;
    connect(link, m);
    tEcrPrg& plu = prg("tEcrTecFs1650", "tEjmZkxNfmNb2269ZWW");
    for (int code = 1; code <= 4; ++code)
        addRow(plu,
               {{"PLU Code", double(code)}, {"PLU Name", "ITEM"}, {"Preset Price", 1.0}, {"DtModified", At(9, 0)}});
    auto& changes = dynamic_cast<Tec1450::PluChangeProgram&>(prg("tEcrTecFs1650", "tEoqWedCsaAp6492UUUDfclbe"));
    // The clock says 10:00, the rows were modified at 9:00 and LastSnt is 8:00, so all four rows
    // count as changed.
    changes.SetClock([] { return At(10, 0); });
    const TDateTime before = changes.LastSnt = At(8, 0);
    // The register stops answering during the second record's transmission.
    int frames = 0;
    // Frames reaching the register are counted and the line is dropped on the fourth, so the send
    // breaks after at least one record but before all four arrive.
    link.reg.SetFrameHandler([&](const QByteArray&) {
        if (++frames == 4)
            link.reg.InjectFault(TecRegisterSim::Fault::DropLine);
    });
    EXPECT_NE(act(link, m, tActnPrgSnd::StaticClass(), changes), MpmSuccessfull);
    // The failed send leaves LastSnt at 8:00, so the next send still picks up every row.
    EXPECT_EQ(changes.LastSnt, before);
    EXPECT_EQ(changes.GetOpt(6), 0);
    const qsizetype sent = link.reg.DataReceived("QN").size();
    EXPECT_GE(sent, 1);
    EXPECT_LT(sent, 4);

    // On a new line the next send builds again and carries all four.
    TecDriverLine again;
    // A fresh line has its own simulated register, so DataReceived counts only the second send.
    connect(again, m);
    ASSERT_EQ(act(again, m, tActnPrgSnd::StaticClass(), changes), MpmSuccessfull);
    EXPECT_EQ(again.reg.DataReceived("QN").size(), 4);
    // The successful send stamps LastSnt with the program's clock, 10:00.
    EXPECT_EQ(changes.LastSnt, At(10, 0));
}

} // namespace
