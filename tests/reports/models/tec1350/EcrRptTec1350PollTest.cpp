// A 1350 report polled end to end: the TEC driver on a pseudo-terminal asks
// the simulated register for the department report with the 1350's command
// block, stores the register's blocks in the work file and replays them
// into the report's table.

#include "Tec1350Home.h"

#include "ActnUnit.h"
#include "BlockFile.h"
#include "CommTec.h"
#include "TecDriverLine.h"
#include "TecText.h"
#include "TecTestTypes.h"
#include "tec/EcrPrgTecTypes.h"

namespace {

class Tec1350PollTest : public Tec1350Home {
protected:
    void SetUp() override
    {
        Tec1350Home::SetUp();
        RegisterActnClasses();
        machine = TecTestMachine(QStringLiteral("tEcrTec1350"));
        link = std::make_unique<TecDriverLine>();
        link->Attach(*machine, Home());
        link->reg.AnswerCommands(true);
        link->reg.SetCheckIncoming(false); // the 1350 gets 00 as the check byte
        link->reg.SetProgram("#", TecProgramReply("#", {}, 7, PrgFramings::Tec1350.Header));
    }
    void TearDown() override
    {
        link.reset();
        machine.reset();
        Tec1350Home::TearDown();
    }
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<TecDriverLine> link;
};

} // namespace

TEST_F(Tec1350PollTest, ADepartmentReportPolledFromTheRegister)
{
    link->driver.Start();
    ASSERT_EQ(link->Run(), MpmSuccessfull);

    const QList<QByteArray> poll = poll1350(
        {'1', 24, 3, 5, 7, 42},
        {block1350({deptHeader1350(3, 12), typed1350('1', {{1, QByteArray(1, char(0xFE))}, {12, bcd(4, true, 37)}}),
                    data1350(123456, 1250)})});
    QList<QByteArray> payloads;
    for (const QByteArray& b : poll)
        payloads << Payload(b);
    link->reg.SetReport(QByteArray("1\x03", 2), payloads);

    tEcr& model1350 = *machine->GetEcr();
    auto* dept = As<tEcrRptTec1350Dept>(model1350.FindRptByClass("tEcrRptTec1350Dept"));
    ASSERT_NE(dept, nullptr);
    std::unique_ptr<tActn> action = tActn::New(tActnRpt::StaticClass(), machine.get(), model1350);
    auto& r = static_cast<tActnRpt&>(*action);
    r.SetReport(*dept);
    r.Report->SetOpt(1, 0); // daily read: "1"
    r.Report->SetOpt(2, 0);
    link->driver.PerformAction(*action);
    ASSERT_EQ(link->Run(), MpmSuccessfull) << link->Lines().join('\n').toStdString();

    // The request asked for "1" and the department code 03 in the 1350's command block.
    EXPECT_EQ(link->reg.Commands().last().code, QByteArray("1\x03", 2));
    EXPECT_EQ(link->reg.Commands().last().payload.left(9), Hex("01 f0 30 00 00 21 30 31 03"));
    // The work file holds the blocks as they came, and the replay stored them.
    const std::vector<QByteArray> stored = ReadBlockFile(link->driver.WorkFilePath());
    ASSERT_EQ(stored.size(), size_t(poll.size()));
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i].mid(2, stored[i].size() - 5), payloads[int(i)]) << i;
    ASSERT_GT(dept->PollId, 0);
    EXPECT_EQ(of(QStringLiteral("SELECT \"Poll Type\" || ' ' || \"Polled Area\" || ' ' || \"Z Counter\" || ' ' || "
                                "\"Machine Id\" FROM AllPolls WHERE \"Poll Id\" = %1"),
                 dept->PollId),
              QStringList{"X AREA 1 42 Store 7 Reg 2"});
    EXPECT_EQ(of(QStringLiteral("SELECT \"Number\" || '|' || IFNULL(\"Code\", '') || '|' || IFNULL(\"GS Count\", '') "
                                "|| '|' || IFNULL(\"DP Amount\", '') || '|' || \"Data Type\" FROM tEcrRptTec1350Dept "
                                "WHERE \"Poll Id\" = %1 ORDER BY \"Number\""),
                 dept->PollId),
              (QStringList{"27||||0", "28||||0", "29|12|37|1234.56|1"}));
}
