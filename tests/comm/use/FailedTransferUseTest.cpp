// Transfers of an FS 1650's programs started by hand through the real
// session path (the poll queue, the session owner, the communication window
// and the TEC driver on a pseudo-terminal, the simulated register at the far
// end): a failed event keeps why it failed, a refusal no retry can change
// fails at once, and the main window tells a job started by hand once which
// of its events failed and why. Work a schedule starts stays unattended.

#include "EcrCatalogue.h"
#include "HandTransferHome.h"
#include "PrgLibrary.h"
#include "TecText.h"

#include <QRegularExpression>
#include <QTest>

namespace {

class FailedTransfers : public HandTransferHome {
protected:
    std::unique_ptr<tHistoryEvent> OnlyEvent()
    {
        const QStringList ids = Column(Data(), "SELECT \"HisEvId\" FROM \"History\"");
        EXPECT_EQ(ids.size(), 1);
        return ids.isEmpty() ? nullptr : GetHistoryEvent(ids[0]);
    }
    // The one event, which failed.
    std::unique_ptr<tHistoryEvent> FailedEvent()
    {
        std::unique_ptr<tHistoryEvent> e = OnlyEvent();
        EXPECT_TRUE(e && e->Status == hsFailed);
        return e;
    }
    int Logons() const
    {
        int n = 0;
        for (const TecRegisterSim::Command& c : reg.Commands())
            n += c.code == "P0";
        return n;
    }
    // The machine's own program of that name.
    tEcrPrg* Program(const QString& name) const
    {
        for (int i = 1; i <= machine->GetEcr()->PrgCount(); ++i)
            if (machine->GetEcr()->Prg(i)->PrgName() == name)
                return machine->GetEcr()->Prg(i);
        return nullptr;
    }
    TableCursor& ProgramTable(const QString& name)
    {
        tEcrPrg* p = Program(name);
        return p->Table && p->Table->Active() ? *p->Table : p->OpenPrgTable();
    }
};

} // namespace

TEST_F(FailedTransfers, ARowTheRegisterCannotTakeFailsTheSendAtOnceNamingProgramRowAndField)
{
    // The key codes edited elsewhere than in the grid, which would refuse it.
    TableCursor& keys = ProgramTable("Function Key");
    keys.First();
    keys.Next();
    keys.Edit();
    keys.FieldByName("Key3").SetAsInteger(70000);
    keys.Post();
    keys.Close();

    ByHand(true, "Function Key");

    const std::unique_ptr<tHistoryEvent> e = FailedEvent();
    ASSERT_TRUE(e);
    const QString why = "Got Exception Converting Data, Aborting - Function Key, row 2: Key3 (70000) is out of the "
                        "register's range (0 to 255).";
    EXPECT_EQ(e->Message, why);
    // The system's own line, then which program, row and field.
    EXPECT_TRUE(LogEntry().contains(QRegularExpression(
        "Got Exception Converting Data, Aborting\r?\n[^\n]* Function Key, row 2: Key3 \\(70000\\) is out of the "
        "register's range \\(0 to 255\\)\\.")))
        << LogEntry().toStdString();
    EXPECT_EQ(Logons(), 1) << "no retry: the table is what it is";
    EXPECT_TRUE(reg.DataReceived("Q1").isEmpty());
    ASSERT_EQ(ui.Messages.size(), 1) << ui.Messages.join("\n---\n").toStdString();
    EXPECT_TRUE(ui.Messages[0].contains(e->HisEvId + " FS1650 PROGRAM SEND - Function Key: " + why))
        << ui.Messages[0].toStdString();
}

TEST_F(FailedTransfers, APortThatDoesNotExistIsTheReasonOfEveryEventOfTheJobToldOnce)
{
    OpenSettings("Ports")->WriteString("COM7", "/dev/ttyNOPE");
    machine->CommPort = "Direct to COM7";
    machine->Update();
    windows.Machines = {"FS1650"};
    pickers.Answers = {"Cashier|Function Key"};
    CreateHistory().SavePrograms();
    RunToEnd();

    QStringList events;
    for (const QString& id : Column(Data(), "SELECT \"HisEvId\" FROM \"History\" ORDER BY \"HisEvId\""))
        if (const std::unique_ptr<tHistoryEvent> e = GetHistoryEvent(id))
            events << tHistory::StatusName(e->Status) + " " + e->GetAction()->SubTitle() + ": " + e->Message;
    events.sort();
    EXPECT_EQ(events, QStringList({"Failed Cashier: Serial port /dev/ttyNOPE does not exist",
                                   "Failed Function Key: Not run: Serial port /dev/ttyNOPE does not exist"}));
    EXPECT_GE(Column(Data(), "SELECT COUNT(*) FROM \"CommLog\"").value(0).toInt(), 4) << "tried by the retry rules";
    ASSERT_EQ(ui.Messages.size(), 1) << "once for the job, not once per event or attempt";
    EXPECT_TRUE(ui.Messages[0].contains("These events failed")) << ui.Messages[0].toStdString();
    EXPECT_TRUE(ui.Messages[0].contains("PROGRAM RECEIVE - Cashier: Serial port /dev/ttyNOPE does not exist"));
    EXPECT_TRUE(ui.Messages[0].contains("PROGRAM RECEIVE - Function Key: Not run: Serial port"));
}

TEST_F(FailedTransfers, AFailedActionKeepsItsReasonNotTheProgressLetters)
{
    // The register goes silent once it has taken the request for the cashiers.
    reg.SetFrameHandler([this](const QByteArray& payload) {
        TecRegisterSim::Command c;
        if (TecRegisterSim::ParseCommand(payload, &c) && c.code == "PD")
            reg.InjectFault(TecRegisterSim::Fault::Silence, 12);
    });
    ByHand(false, "Cashier");

    const std::unique_ptr<tHistoryEvent> e = FailedEvent();
    ASSERT_TRUE(e);
    EXPECT_TRUE(LogEntry().contains(QRegularExpression("\n[aA]*T+F\r?\n"))) << LogEntry().toStdString();
    EXPECT_EQ(e->Message, "No answer from the register") << LogEntry().toStdString();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].contains("PROGRAM RECEIVE - Cashier: No answer from the register"));
}

TEST_F(FailedTransfers, WorkAScheduleStartsStaysUnattendedAndKeepsItsLog)
{
    OpenSettings("Ports")->WriteString("COM7", "/dev/ttyNOPE");
    machine->CommPort = "Direct to COM7";
    machine->Update();
    tScrpt script;
    script.ScrptID = "Nightly";
    std::unique_ptr<tActn> a = tActn::New(tActnPrgRec::StaticClass(), machine.get(), *machine->GetEcr());
    static_cast<TProgramAction*>(a.get())->SetProgram(*Program("Cashier"));
    script.AddAction(std::move(a));
    script.Run(*machine, "Schedule 1", true, false, false, false, QString(), nullptr);
    RunToEnd();

    const std::unique_ptr<tHistoryEvent> e = OnlyEvent();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message, "Serial port /dev/ttyNOPE does not exist");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_TRUE(LogEntry().contains("Serial port /dev/ttyNOPE does not exist"));
}
