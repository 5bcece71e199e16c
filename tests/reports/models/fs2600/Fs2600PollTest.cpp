// FS 2600 reports polled over a real serial line (a pseudo-terminal) from
// the simulated TEC register.

#include "ActnUnit.h"
#include "CommTec.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecReportHome.h"
#include "TecTestTypes.h"
#include "TecText.h"
#include "models/fs2600/EcrRptTecFs2600.h"

#include <gtest/gtest.h>

namespace {

// Drives an FS 2600 machine's driver over a TecDriverLine to a simulated register. SetUp logs on;
// each test then sets the register's answers with reply(), polls through a report action, and
// reads back the requests and the stored rows.
class Fs2600Poll : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
        machine = TecTestMachine(QStringLiteral("tEcrTecFs2600"));
        link = std::make_unique<TecDriverLine>();
        link->Attach(*machine, Home());
        // The register's answering and its P0 program are in place before the driver starts, so
        // the log-on run below finds them.
        link->reg.AnswerCommands(true);
        link->reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
        link->driver.Start();
        ASSERT_EQ(link->Run(), MpmSuccessfull); // logged on
    }
    void TearDown() override
    {
        // The line is released before the machine it was attached to, and both before the storage
        // the base fixture tears down.
        link.reset();
        machine.reset();
        StorageHome::TearDown();
    }

    template <class T> T& report(const char* cls)
    {
        return *As<T>(machine->GetEcr()->FindRptByClass(QLatin1String(cls)));
    }
    // What the register sends for these blocks.
    void reply(const QByteArray& request, const QList<QByteArray>& blocks)
    {
        // Each block is reduced to its payload before the register is given the list as its answer
        // to `request`.
        QList<QByteArray> payloads;
        for (const QByteArray& b : blocks)
            payloads << Payload(b);
        link->reg.SetReport(request, payloads);
    }
    // Polls the report with area and mode as given.
    std::optional<tMpMessage> poll(tEcrRpt& rpt, int area, int mode)
    {
        // A new action for each poll, kept in `action` so that polled() can find its report
        // afterwards.
        action = tActn::New(tActnRpt::StaticClass(), machine.get(), *machine->GetEcr());
        auto& r = static_cast<tActnRpt&>(*action);
        r.SetReport(rpt);
        // Options 1 and 2 take the area and mode passed in.
        r.Report->SetOpt(1, area);
        r.Report->SetOpt(2, mode);
        r.Report->SetOpt(7, 2); // the master register
        link->driver.PerformAction(*action);
        // Run drives the line until the action is done and returns its result.
        return link->Run();
    }
    // The model's report of the action's class, which the driver polls.
    tEcrRpt& polled() { return *machine->GetEcr()->FindRptByClass(static_cast<tActnRpt&>(*action).Report->ClassName()); }
    // The report requests the register received, from the `from`th command on.
    QList<QByteArray> requests(qsizetype from = 0)
    {
        QList<QByteArray> out;
        // Only commands of kind '3' are report requests; `from` skips those of earlier cases.
        for (const TecRegisterSim::Command& c : link->reg.Commands().mid(from))
            if (c.kind == '3')
                out << c.code;
        return out;
    }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<TecDriverLine> link;
    std::unique_ptr<tActn> action;
};

} // namespace

TEST_F(Fs2600Poll, ADepartmentReportIsPolledIntoItsRows)
{
    // A periodic read: "R" and the department report's code "5".
    QByteArray first = hourlyBlock({dept(5, 123456, 300), record('1', 0, 'c', -1250, 100)}, "DR..D");
    reply("R5", {headerBlock({'R', 2024, 3, 5, 4, 42}), first, hourlyBlock({record('6', 0, 0, 900, 9)}, "DR..E", 77)});
    // Area option 1 and mode 0 end up in the poll row as "AREA 2" and "X", and the last block's 77
    // as the Z counter.
    ASSERT_EQ(poll(report<tEcrRptTecFs2600Dept>("tEcrRptTecFs2600Dept"), 1, 0), MpmSuccessfull);
    EXPECT_EQ(requests(), QList<QByteArray>{"R5"});

    tEcrRpt& rpt = polled();
    ASSERT_GT(rpt.PollId, 0);
    EXPECT_EQ(Column(Data(), QStringLiteral("SELECT \"EcrRptClass\" || ' ' || \"Z Counter\" || ' ' || \"Poll Type\" || "
                                            "' ' || \"Polled Area\" FROM AllPolls WHERE \"Poll Id\" = %1")
                                 .arg(rpt.PollId)),
              QStringList{"tEcrRptTecFs2600Dept 77 X AREA 2"});
    // The two blocks give three rows, numbered 13 to 15; only the first has a code, and '-' stands
    // for a null Code.
    EXPECT_EQ(Column(Data(), QStringLiteral("SELECT \"Number\" || ' ' || COALESCE(\"Code\", '-') || ' ' || \"Data Type\" "
                                            "FROM tEcrRptTecFs2600Dept WHERE \"Poll Id\" = %1 ORDER BY \"Number\"")
                                 .arg(rpt.PollId)),
              (QStringList{"13 5 0", "14 - 3", "15 - 13"}));
}

TEST_F(Fs2600Poll, ADailyClockResetClearsInASecondPassUnlessTheRegisterRefused)
{
    QByteArray refusal(33, '\0');
    refusal[4] = '0';
    refusal[12] = 'O'; // the only block of the answer
    refusal[15] = 'N';
    struct Case {
        const char* what;
        QList<QByteArray> blocks;
        int option6;
        QList<QByteArray> requests;
    };
    const Case cases[] = {
        {"a report", {headerBlock({'Z', 2024, 3, 5, 4, 1}), dataBlock({with(zeros(16), 0, "3")}), dataBlock({}, 'E', 2)}, 0,
         {"Zl", "Zl"}},
        // Employees still clocked in: the register refuses, the reset is not confirmed.
        {"a refusal", {refusal}, 2, {"Zl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Commands are counted before each case, so requests(before) holds only that case's
        // requests.
        const qsizetype before = link->reg.Commands().size();
        reply("Zl", c.blocks);
        tEcrRptTecFs2600ClkDaily& daily = report<tEcrRptTecFs2600ClkDaily>("tEcrRptTecFs2600ClkDaily");
        // Option 6 is cleared in each case, so its value after the poll comes from that poll
        // alone. A report ends at 0 after two Zl requests; a refusal ends at 2 after one.
        daily.SetOpt(6, 0);
        ASSERT_EQ(poll(daily, 0, 1), MpmSuccessfull);
        EXPECT_EQ(polled().GetOpt(6), c.option6);
        EXPECT_EQ(requests(before), c.requests);
    }
}
