// An MA 1535 cashier report polled through the MA 1535 driver from the
// simulated register on a pseudo-terminal, into the cashier table.

#include "Ma1535ReportHome.h"

#include "ActnUnit.h"
#include "TecDriverLine.h"
#include "TecTestTypes.h"

namespace {

// Fixture for one MA 1535 poll over the line. It builds the machine double first, because Attach
// takes it by reference, and then attaches the driver line to it and to the storage home.
class Ma1535CashierPoll : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries();
        RegisterTecTestTypes();
        machine = TecTestMachine(QStringLiteral("tEcrTecMA1535"));
        link = std::make_unique<Ma1535DriverLine>();
        link->Attach(*machine, Home());
        // Hands the register double the line's clock, so the register runs on the clock the line
        // drives.
        link->reg.SetClock(link->clock);
    }
    void TearDown() override
    {
        // The link goes before the machine it was attached to, and the polls are freed while the
        // storage home still exists.
        link.reset();
        machine.reset();
        FreeAllPolls();
        StorageHome::TearDown();
    }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<Ma1535DriverLine> link;
};

} // namespace

TEST_F(Ma1535CashierPoll, TwoCashiersComeFromTheLineIntoTheirRows)
{
    tEcr& model = *machine->GetEcr();
    // There are 108 empty records and only three are filled. Records 0 and 41 make up cashier 1's
    // row and record 54 starts cashier 2. By the expected rows, amounts come out in
    // ten-thousandths (2500000 gives 250.0, -7500 gives -0.75) and the count in hundredths (300
    // gives 3).
    QList<QByteArray> lines = EmptyRecords(108);
    lines[0] = Ma1535Record().Signed(1, 9, 2500000).Bytes;                       // cashier 1: GT 250.00
    lines[41] = Ma1535Record().Unsigned(16, 2, 300).Signed(37, 8, -7500).Bytes; // cash: 3, difference -0.75
    lines[54] = Ma1535Record().Signed(1, 9, -1000).Bytes;                        // cashier 2: GT -0.10

    // The driver must start and finish its first run successfully before any report action is
    // queued.
    link->driver.Start();
    ASSERT_EQ(link->Run(), MpmSuccessfull);
    // The accumulative report asks with the byte 0x80.
    const std::pair<const char*, char> reports[] = {{"tEcrRptTecMa1535Cashier", 'y'},
                                                    {"tEcrRptTecMa1535CashierAcc", '\x80'}};
    // Both report classes are polled from the same records, each with its own request byte.
    for (auto [cls, code] : reports) {
        SCOPED_TRACE(cls);
        auto* cashier = As<tEcrRptTecMa1535Cashier>(model.FindRptByClass(QLatin1String(cls)));
        ASSERT_NE(cashier, nullptr);
        link->reg.SetReport(code, lines);
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), machine.get(), model);
        static_cast<tActnRpt&>(*a).SetReport(*cashier);
        // The frame count is taken before the action, so the first frame after it is the one
        // checked as the request.
        const qsizetype frames = link->reg.Frames().size();
        link->driver.PerformAction(*a);
        ASSERT_EQ(link->Run(), MpmSuccessfull) << link->Lines().join('|').toStdString();

        EXPECT_EQ(link->reg.Frames().value(frames), Ma1535Frame::Request(Ma1535Frame::kReceive, 2, code));
        const int id = cashier->PollId;
        // A zero PollId would mean no poll was saved.
        ASSERT_NE(id, 0);
        // Both cashier rows carry the one poll id. Cashier 2 has no cash record, so its count and
        // difference read 0 and 0.0.
        EXPECT_EQ(Column(Data(), QStringLiteral("SELECT \"Poll Id\" || ' ' || \"Cashier Number\" || ' ' || \"Cashier "
                                                "Name\" || ' ' || \"GT Amount\" || ' ' || \"Media1 Count\" || ' ' || "
                                                "\"CID Dif\" FROM \"%1\" ORDER BY \"Cashier Number\"")
                                     .arg(QLatin1String(cls))),
                  QStringList({QStringLiteral("%1 1 Undefined 250.0 3 -0.75").arg(id),
                               QStringLiteral("%1 2 Undefined -0.1 0 0.0").arg(id)}));
        // The poll is also listed in AllPolls under the report's class, with its machine and poll
        // type.
        EXPECT_EQ(Column(Data(), QStringLiteral("SELECT \"EcrRptClass\" || ' ' || \"Machine Id\" || ' ' || \"Poll "
                                                "Type\" FROM AllPolls WHERE \"Poll Id\" = %1")
                                     .arg(id)),
                  QStringList({QStringLiteral("%1 Store 7 Reg 2 X").arg(QLatin1String(cls))}));
        // The save left nothing in SaveLog.
        EXPECT_TRUE(cashier->SaveLog.isEmpty());
    }
}
