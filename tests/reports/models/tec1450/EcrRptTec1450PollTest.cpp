// An MA 1650 cashier report polled from the simulated TEC register over a
// pseudo-terminal: the driver asks for it, captures the register's blocks and
// the report replays them into its table.

#include "ActnUnit.h"
#include "BlockFile.h"
#include "EcrCatalogue.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecTestTypes.h"
#include "Tec1450Blocks.h"

using namespace Tec1450Test;

namespace {

// A simulated MA 1650 register is attached through a driver line to a machine, and polls are
// stored in the storage home.
class Tec1450PollTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
        RegisterModelLibraries();
        machine = TecTestMachine(QStringLiteral("tEcrTecMa1650"));
        link = std::make_unique<TecDriverLine>();
        link->Attach(*machine, Home());
        // With this set, the simulated register answers the driver's commands.
        link->reg.AnswerCommands(true);
        // The logon program: the register's date and time.
        link->reg.SetProgram("P0", TecProgramReply("P0", {QByteArray::fromHex("24100314300000000000")}, 1));
    }
    // The link is released before the machine it was attached to, and the polls are freed before
    // the storage is torn down.
    void TearDown() override
    {
        link.reset();
        machine.reset();
        FreeAllPolls();
        StorageHome::TearDown();
    }
    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<TecDriverLine> link;
};

} // namespace

TEST_F(Tec1450PollTest, AnMa1650CashierReportPolledFromTheRegister)
{
    tEcr& model = *machine->GetEcr();
    // The four MA 1650 report classes must be real report types rather than catalogue entries.
    for (const char* cls : {"tEcrRptTecMa1650Cashier", "tEcrRptTecMa1650Financial", "tEcrRptTecMA1650PLU",
                            "tEcrRptTecMA1650PLUByDept"})
        EXPECT_FALSE(IsCatalogueClass(QLatin1String(cls))) << cls << ": a real report type";

    // The first Run performs the logon, which the P0 program answers with the register's date and
    // time.
    link->driver.Start();
    ASSERT_EQ(link->Run(), MpmSuccessfull);

    // A daily reset that creates its report: "Z" and the cashier code "D".
    const QList<QByteArray> poll = QList<QByteArray>{headerBlock({'Z', 2024, 3, 5, 4, 0})} +
                                   cashierBlocks(Ma, {12, "JOE   ", "BLOGGS"}) +
                                   cashierBlocks(Ma, {13, "ANN   ", "LEE   "}, true, 77);
    // The register is given each block's Payload rather than the raw block.
    QList<QByteArray> payloads;
    for (const QByteArray& b : poll)
        payloads << Payload(b);
    // "ZD" is the command for a reset cashier report; the test checks further down that the driver
    // sent it.
    link->reg.SetReport("ZD", payloads);
    auto* cashier = As<tEcrRptTec>(model.FindRptByClass("tEcrRptTecMa1650Cashier"));
    ASSERT_NE(cashier, nullptr);
    std::unique_ptr<tActn> action = tActn::New(tActnRpt::StaticClass(), machine.get(), model);
    auto& r = static_cast<tActnRpt&>(*action);
    r.SetReport(*cashier);
    // Options 1 = 0 for daily, 2 = 1 for reset and 5 = 0 so the report is created as well.
    r.Report->SetOpt(1, 0);
    r.Report->SetOpt(2, 1);
    r.Report->SetOpt(5, 0);
    link->driver.PerformAction(*action);
    ASSERT_EQ(link->Run(), MpmSuccessfull);
    EXPECT_EQ(link->reg.Commands().last().code, "ZD");

    // PollId is set once the captured blocks have been saved into the report.
    const int pollId = cashier->PollId;
    ASSERT_GT(pollId, 0);
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {pollId}));
    EXPECT_EQ(polls.FieldByName("EcrRptClass").AsString(), "tEcrRptTecMa1650Cashier");
    EXPECT_EQ(polls.FieldByName("Poll Type").AsString(), "Z");
    // 77 is the Z counter passed with the second cashier's blocks.
    EXPECT_EQ(polls.FieldByName("Z Counter").AsInteger(), 77);
    // The columns of each cashier row are joined into one string, ordered by Number, so one
    // comparison covers both cashiers.
    EXPECT_EQ(Column(Data(), QStringLiteral("SELECT \"Number\" || ' ' || \"Code\" || ' ' || \"Lower Name\" || ' ' || "
                                            "\"GS Amount\" || ' ' || \"Reset Count\" FROM tEcrRptTecMa1650Cashier "
                                            "WHERE \"Poll Id\" = %1 ORDER BY \"Number\"")
                                 .arg(pollId)),
              (QStringList{"7 12 BLOGGS 10.01 712", "14 13 LEE    10.01 712"}));
}
