// The TEC block protocol driver against the simulated register on a
// pseudo-terminal: logon, program receive and send, report polls, and the
// faults of a bad line.

#include "CommTec.h"

#include "ActnUnit.h"
#include "BlockFile.h"
#include "EcrRptTec.h"
#include "GlobalValues.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecReportHome.h"
#include "TecTestTypes.h"
#include "tec/EcrPrgTecTypes.h"
#include "TecText.h"

#include <QDir>
#include <QFile>

namespace {

// The register's date and time record, dated 3 October 2024: 10 03 in the payload.
const QByteArray kDateTime = Hex("24 10 03 14 30 00 00 00 00 00");

const std::vector<TecTestItem> kItems = {
    {1003, 150, "Apple", true}, {2, -75, "Pear", false}, {16, 99999, "Plum~", true}, {4, 0, "", false},
    {5, 1010, "Fig", true},     {6, 1, "Lime", false},   {7, 2, "Kiwi", true},
};

// Turns each item into its record bytes with TecItemRecord, keeping the order, so the record lists
// handed to the simulated register line up index for index with kItems; an empty vector gives an
// empty list.
QList<QByteArray> itemRecords(const std::vector<TecTestItem>& items)
{
    QList<QByteArray> out;
    for (const TecTestItem& it : items)
        out << TecItemRecord(it);
    return out;
}

// Each test gets a fresh storage home, a model machine and a driver line to a simulated register.
// The register answers the logon by default. Tests that need another model call UseModel again,
// which replaces both the machine and the line.
class CommTecTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        // The change-program counters are static, so they are zeroed here. Without this, a count
        // left by an earlier test would break the price-change test's checks that the change table
        // is built once and that the end of the pass is recorded exactly once.
        RegisterTecTestTypes();
        tEcrPrgTecTestChange::ChangeRows.clear();
        tEcrPrgTecTestChange::Builds = 0;
        tEcrPrgTecTestChange::Ended.clear();
        // Every test starts on the generic test model. Tests for the 1350, in-line terminals or
        // the department report switch model before logging on.
        UseModel("tEcrTecTestModel");
    }
    // A fresh line to a machine of that model, whose register answers the
    // logon with its date and time.
    void UseModel(const char* modelClass)
    {
        // The old line is dropped before the machine is replaced, so no line stays attached to a
        // machine that is about to be destroyed.
        link.reset();
        machine = TecTestMachine(QLatin1String(modelClass));
        link = std::make_unique<TecDriverLine>();
        link->Attach(*machine, Home());
        link->reg.AnswerCommands(true);
        // Installs the register's reply to the "P0" logon receive: a single block carrying
        // kDateTime. Later SetProgram calls for other codes add replies alongside it.
        link->reg.SetProgram("P0", TecProgramReply("P0", {kDateTime}, 1));
    }
    void TearDown() override
    {
        // Same order as in UseModel: the line goes first, then the machine it was attached to,
        // then the storage home.
        link.reset();
        machine.reset();
        StorageHome::TearDown();
    }

    tEcr& Model() { return *machine->GetEcr(); }
    TdmCommTec& Driver() { return link->driver; }
    TecRegisterSim& Reg() { return link->reg; }
    // Looks up a program of the model by class name and casts it without a null check, so the
    // class must exist in the model for the reference to be valid.
    template <class T> T& Prg(const char* cls)
    {
        return *static_cast<T*>(tEcr::FindPrgByClass(&Model(), QLatin1String(cls)));
    }
    tEcrPrgTecTestItem& Items() { return Prg<tEcrPrgTecTestItem>("tEcrPrgTecTestItem"); }
    // Assumes report 1 of the test model is the TEC test sales report. The cast is unchecked.
    tEcrRptTecTestSales& Sales() { return *static_cast<tEcrRptTecTestSales*>(Model().Rpt(1)); }

    // Starting the driver begins the logon. Run drives the line until the driver reports an
    // outcome. It returns no value when none comes, as the cancel test expects.
    std::optional<tMpMessage> LogOn()
    {
        Driver().Start();
        return link->Run();
    }
    std::unique_ptr<tActn> ProgramAction(TClassRef kind, const tEcrPrg& prg)
    {
        // The action is built for this machine and model. The cast below assumes the given kind is
        // a program action class (receive or send).
        std::unique_ptr<tActn> a = tActn::New(kind, machine.get(), Model());
        static_cast<TProgramAction&>(*a).SetProgram(prg);
        return a;
    }
    std::unique_ptr<tActn> ReportAction(const tEcrRpt& rpt, int area = 0, int mode = 0, int regs = 0)
    {
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), machine.get(), Model());
        auto& r = static_cast<tActnRpt&>(*a);
        r.SetReport(rpt);
        // Report options 1, 2 and 7 carry area, mode and register selection. The register value is
        // a bit set: 6 sets bits 1 and 2, which the two-register poll test calls registers 1 and
        // 2, and 2 selects register 1 alone.
        r.Report->SetOpt(1, area);
        r.Report->SetOpt(2, mode);
        r.Report->SetOpt(7, regs);
        return a;
    }
    std::optional<tMpMessage> Perform(tActn& action)
    {
        // The driver only begins the action here. The outcome comes from running the line, which
        // also advances the simulated clock.
        Driver().PerformAction(action);
        return link->Run();
    }
    // The path of the driver's block file. Receives and polls write the incoming blocks there, and
    // tests read it back with ReadBlockFile to compare with the register's replies.
    QString WorkFile() const { return link->driver.WorkFilePath(); }
    // The commands of a kind the register received.
    QList<TecRegisterSim::Command> Commands(char kind)
    {
        QList<TecRegisterSim::Command> out;
        // Keeps the register's order of receipt, so index 0 is the first command of that kind seen
        // since the register was created.
        for (const TecRegisterSim::Command& c : Reg().Commands())
            if (c.kind == kind)
                out << c;
        return out;
    }
    // The rows of a report table for one poll: "Code Count Amount".
    QStringList SalesRows(const QString& table, int32_t pollId)
    {
        QStringList out;
        // Table name and poll id are pasted into the SQL text, which is acceptable only because
        // tests pass fixed names and numeric ids. Ordering by "Line" keeps the rows in the order
        // they were saved.
        QSqlQuery q = Data().Exec(
            QStringLiteral("SELECT \"Code\", \"Count\", \"Amount\" FROM \"%1\" WHERE \"Poll Id\" = %2 ORDER BY \"Line\"")
                .arg(table)
                .arg(pollId));
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble(), 0, 'g', 12);
        return out;
    }

    RecordingUi ui;
    // Declared before link, so even without TearDown the line is destroyed first and the machine
    // after it.
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<TecDriverLine> link;
};

} // namespace

TEST_F(CommTecTest, LogsOnByReceivingTheDateAndTimeProgram)
{
    // The logon is a program receive of "P0". MpmSuccessfull is the driver's success message.
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    EXPECT_EQ(link->owner.Slots, QList<int>{1});
    // EOT, a pause, "01q" ENQ; the receive command; EOT and the poll; the one block.
    EXPECT_EQ(Reg().Trace(),
              QStringList({"< EOT", "< EOT", "< SEL", "> ACK0", "< FRAME 01f03000000d345030384f0001000000...", "> ACK1",
                           "< EOT", "< EOT", "< POLL", "> BLOCK 1/1", "< ACK0", "> EOT"}));
    // Exactly one command went out: the logon sends no preamble or status command beyond the
    // receive.
    ASSERT_EQ(Reg().Commands().size(), 1);
    EXPECT_EQ(Reg().Commands()[0].payload, Hex("01 f0 30 00 00 0d 34 50 30 38 4f 00 01 00 00 00 01 02 00"));
    EXPECT_EQ(Driver().LogonPrg()->ClassName(), "tEcrPrgTecDefault");
    EXPECT_EQ(Driver().LogonPrg()->Owner(), &Model());
    // The block, dated 3 October (10 03), arrived whole: one row, "Number" 1.
    TableCursor& t = Driver().LogonPrg()->OpenPrgTable();
    EXPECT_EQ(t.TableName(), "Default.tEcrPrgTecDefault");
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 1);
    t.Close();
    // The logon's block is written to the work file like any received program, in the stored form
    // of the block the register sent.
    const std::vector<QByteArray> stored = ReadBlockFile(WorkFile());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], TecFrame::Stored(TecProgramReply("P0", {kDateTime}, 1)[0]));
    // Each action adds a title line, a line of one letter per protocol event, and a closing line.
    // A successful run's letters end in "E"; the failure tests end in "F".
    EXPECT_EQ(link->Lines(), QStringList({"Saving Program Opening Communications", "aAPE",
                                          "Saving Program to Database Completed."}));
    // A finished action must leave no pending timer on the simulated clock, or a later time-out
    // could fire into the next action.
    EXPECT_EQ(link->clock.ActiveTimers(), 0);    // The port log names each step and its event.
    QStringList steps;
    for (const QString& l : link->line.LogLines())
        if (!l.mid(13).startsWith("in ") && !l.mid(13).startsWith("out "))
            steps << l.mid(13);
    EXPECT_EQ(steps, QStringList({"GetPrg-PollInit-Msg_InitMsg", "Saving_Program_Opening Communications",
                                  "GetPrg-PollSntSelct-Msg_GotAck0", "GetPrg-PollSntCmnd-Msg_GotAck1",
                                  "GetPrg-PollNextBlk-Msg_GotBlock", "GetPrg-PollGood-Msg_GotEot",
                                  "GetPrgCmplt-PollDone"}));
}

TEST_F(CommTecTest, ReceivesAProgramIntoItsBlockFileAndTable)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // With all seven items, the reply comes to three blocks, which the assertion pins before the
    // counts below rely on it.
    const QList<QByteArray> reply = TecProgramReply("PT", itemRecords(kItems), 3);
    ASSERT_EQ(reply.size(), 3);
    Reg().SetProgram("PT", reply);
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmSuccessfull);

    // The work file holds the three blocks as stored (single DLEs), count 3.
    BlockFileReader file(WorkFile());
    // The reader's block count must agree with the number of blocks actually stored.
    EXPECT_EQ(file.Count(), 3);
    std::vector<QByteArray> stored = ReadBlockFile(WorkFile());
    ASSERT_EQ(stored.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stored[size_t(i)], TecFrame::Stored(reply[i])) << i;
    // ... and SaveFromWorkFile put them into the table.
    std::vector<TecTestItem> expected = kItems;
    expected[2].Name = "Plum~";
    // The receive round-trips every field of every item, including the negative, zero and empty
    // values in kItems.
    EXPECT_EQ(Items().Rows(), expected);
    // LastSvd is stamped once the work file has been saved to the table.
    EXPECT_GT(Items().LastSvd, 0);
    // This differs from the logon's receive command only in the two bytes that carry the program
    // code.
    EXPECT_EQ(Reg().Commands().last().payload, Hex("01 f0 30 00 00 0d 34 50 54 38 4f 00 01 00 00 00 01 02 00"));
}

namespace {

// A data block of the send as the register must receive it.
QByteArray dataBlock(int index, char type, const QByteArray& lenAndCounts, const std::vector<TecTestItem>& items)
{
    // Lays out an expected data block: fixed lead bytes, the block index as one byte, the first
    // byte of lenAndCounts, the literal "4PT7", the block type ('S' start, 'M' middle, 'E' end),
    // fixed bytes, then the rest of lenAndCounts. For example, dataBlock(1, 'M', Hex("3f 00 04"),
    // …) puts 3f after the index and "00 04" after the fixed bytes.
    QByteArray p = Hex("01 f0 41 00") + char(index) + lenAndCounts.left(1) + QByteArray("4PT7") + type +
                   Hex("00 01 00 00 00 00 10 00") + lenAndCounts.mid(1);
    for (const TecTestItem& it : items)
        p += TecItemRecord(it);
    return p;
}

// The 16-byte terminal field as sent by a model without in-line terminals. It follows the send
// command and sits in the first data block.
const QByteArray kNoTerminals = Hex("40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

} // namespace

TEST_F(CommTecTest, SendsAProgramWithItsStatusCommands)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Items().SetRows(kItems);
    // Clearing the trace leaves only the send's own exchange for later checks.
    Reg().ClearTrace();
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgSnd::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmSuccessfull);

    // Sending 3 to a block: the first block 2 records, the next 4, the last 1.
    const QList<QByteArray> data = Reg().DataReceived("PT");
    ASSERT_EQ(data.size(), 3);
    // Only the first block carries the terminal field and the longer count section. The middle and
    // end blocks carry a length byte and a two-byte record count.
    EXPECT_EQ(data[0], dataBlock(0, 'S', Hex("3d") + kNoTerminals + Hex("00 02 00 00 00 00 00 07"),
                                 {kItems[0], kItems[1]}));
    EXPECT_EQ(data[1], dataBlock(1, 'M', Hex("3f 00 04"), {kItems[2], kItems[3], kItems[4], kItems[5]}));
    EXPECT_EQ(data[2], dataBlock(2, 'E', Hex("1b 00 01"), {kItems[6]}));
    // The send command, then the same command with the final status 02.
    const QList<TecRegisterSim::Command>& cmds = Reg().Commands();
    ASSERT_EQ(cmds.size(), 3); // the logon's receive command first
    const QByteArray send = Hex("01 f0 40 00 00 1d 34 50 54 37 4f 00 01 00 00 00 00 00 00") + kNoTerminals;
    EXPECT_EQ(cmds[1].payload, send);
    // The final command is the send command with only the status byte at offset 17 changed from 00
    // to 02.
    QByteArray final = send;
    final[17] = 0x02;
    EXPECT_EQ(cmds[2].payload, final);
    EXPECT_TRUE(Driver().FinalSent);
    EXPECT_GT(Items().LastSnt, 0); // stamped once the register had it
    // mid(3) skips the logon's three lines, leaving the send's title and its letters.
    EXPECT_EQ(link->Lines().mid(3), QStringList({"Sending Program Tec Item", "aAPeAAAPaAPE"}));
}

TEST_F(CommTecTest, PollsAReportIntoItsBlockFileAndRows)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // Three groups of rows with Z counter 42. The stored-block check below shows the reply comes
    // to four blocks.
    const QList<QByteArray> reply =
        TecReportReply(42, {{{1, 3, 1050}, {2, 1, -200}}, {{1003, 12, 99999999}}, {{7, 0, 0}, {8, 2, 20}}});
    Reg().SetReport("X9", reply);
    std::unique_ptr<tActn> action = ReportAction(Sales());
    // In the request, 1234 becomes the seven bytes 00 00 00 00 00 12 34: decimal digits packed two
    // to a byte and right-aligned, as the command-block test also shows for a 14-digit number.
    static_cast<tActnRpt&>(*action).Report->OptNums[1] = 1234; // the range "from"
    ASSERT_EQ(Perform(*action), MpmSuccessfull);

    std::vector<QByteArray> stored = ReadBlockFile(WorkFile());
    ASSERT_EQ(stored.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stored[size_t(i)], TecFrame::Stored(reply[i])) << i;
    ASSERT_GT(Sales().PollId, 0);
    // Amounts arrive in hundredths: 1050 is saved as 10.5, -200 as -2, 99999999 as 999999.99 and
    // 20 as 0.2, in block order.
    EXPECT_EQ(SalesRows("tEcrRptTecTestSales", Sales().PollId),
              QStringList({"1 3 10.5", "2 1 -2", "1003 12 999999.99", "7 0 0", "8 2 0.2"}));
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {Sales().PollId}));
    // The header's Z counter is the first argument of TecReportReply, and the machine id comes
    // from the test machine.
    EXPECT_EQ(polls.FieldByName("Z Counter").AsInteger(), 42);
    EXPECT_EQ(polls.FieldByName("Machine Id").AsString(), "Store 7 Reg 2");

    // The preamble, then the long request "X" + "9" with its ranges and register flags.
    const QList<TecRegisterSim::Command>& cmds = Reg().Commands();
    // The logon's command, then a preamble, then the request itself.
    ASSERT_EQ(cmds.size(), 3);
    EXPECT_EQ(cmds[1].payload, Hex("01 f0 30 00 00 16 44 47 37 44 4f 00 01 00 00 00 00 02") + QByteArray(10, '\0'));
    EXPECT_EQ(cmds[2].payload, Hex("01 f0 30 00 00 34 33 58 39 38 4f 00 01 00 00 00 00 10") + QByteArray(10, '\0') +
                                   Hex("00 00 00 00 00 12 34") + QByteArray(7, '\0') + QByteArray(16, '\0'));
    EXPECT_EQ(link->Lines().mid(3), QStringList({"Reading Report Tec Sales", "APAPPPPE", "Saving Report to Database ",
                                                 "Save Completed", ""}));
}

// ---- a bad line -------------------------------------------------------------

TEST_F(CommTecTest, ABadCheckByteIsRefusedAndTheBlockRetried)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetProgram("PT", TecProgramReply("PT", itemRecords(kItems), 3));
    // The register's first and third blocks go out with a wrong check byte once.
    QObject::connect(&Reg(), &TecRegisterSim::traced, [&](const QString& e) {
        if (e == "< FRAME 01f03000000d345054384f0001000000...")
            Reg().InjectFault(TecRegisterSim::Fault::BadCheck);
    });
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    EXPECT_EQ(Items().Rows().size(), kItems.size());
    EXPECT_EQ(ReadBlockFile(WorkFile()).size(), 3u);
    // "C" for the bad block, the program's NAK, the block again.
    EXPECT_EQ(link->Lines()[4], "aACPPPE");
    const QStringList trace = Reg().Trace();
    // indexOf gives -1 when the entry is missing, so the assertion guards the mid() below.
    const int bad = int(trace.indexOf("> BADCHECK BLOCK 1/3"));
    ASSERT_GE(bad, 0);
    // The bad block is answered with NAK and is sent again. It is then acknowledged, and the block
    // file still holds exactly three blocks.
    EXPECT_EQ(trace.mid(bad, 4), QStringList({"> BADCHECK BLOCK 1/3", "< NAK", "> BLOCK 1/3", "< ACK0"}));
}

TEST_F(CommTecTest, ASilentRegisterTimesOut)
{
    // Nothing answers the select: four retries, then the logon fails.
    Reg().InjectFault(TecRegisterSim::Fault::Silence, 50);
    ASSERT_EQ(LogOn(), MpmFailed);
    // Five time-outs (the first try and four retries), then "F". Only the title and the letter
    // line appear, with no closing save line.
    EXPECT_EQ(link->Lines(), QStringList({"Saving Program Opening Communications", "TTTTTF"}));
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
    // Each time-out came after the 2 s wait for the answer.
    EXPECT_GE(link->clock.NowMs(), 5 * 2000);
}

TEST_F(CommTecTest, ARegisterFallingSilentMidProgramFailsAndLeavesNoPartialFile)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetProgram("PT", TecProgramReply("PT", itemRecords(kItems), 3));
    QObject::connect(&Reg(), &TecRegisterSim::traced, [&](const QString& e) {
        // The register goes silent right after sending its first block, so the driver waits for
        // the second block.
        if (e == "> BLOCK 1/3")
            Reg().InjectFault(TecRegisterSim::Fault::Silence, 50);
    });
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmFailed);
    EXPECT_EQ(link->Lines()[4], "aAPTTTTTF");
    // A failed receive removes its work file and saves nothing, so the item table stays empty
    // rather than holding part of the program.
    EXPECT_FALSE(QFile::exists(WorkFile()));
    EXPECT_TRUE(Items().Rows().empty());
}

TEST_F(CommTecTest, ADroppedLineFailsThePollAndLeavesNoPartialFile)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetReport("X9", TecReportReply(1, {{{1, 1, 100}}, {{2, 1, 100}}, {{3, 1, 100}}}));
    QObject::connect(&Reg(), &TecRegisterSim::traced, [&](const QString& e) {
        // The line drops after the second of four report blocks, partway through the poll.
        if (e == "> BLOCK 2/4")
            Reg().InjectFault(TecRegisterSim::Fault::DropLine);
    });
    std::unique_ptr<tActn> action = ReportAction(Sales());
    ASSERT_EQ(Perform(*action), MpmFailed);
    const QStringList lines = link->Lines();
    ASSERT_GE(lines.size(), 3);
    // The drop's message takes its own line before the final "F". The join in the failure text
    // shows every line if this assertion fails.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("Line Dropped: ")) << lines.join('|').toStdString();
    EXPECT_EQ(lines.last(), "F");
    EXPECT_FALSE(QFile::exists(WorkFile()));
    // No poll id is assigned and no AllPolls row is written for a poll that failed.
    EXPECT_EQ(Sales().PollId, 0);
    EXPECT_EQ(tEcrRpt::OpenAllPolls().RecordCount(), 0);
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
}

TEST_F(CommTecTest, CommandsAreTriedABoundedNumberOfTimes)
{
    struct Case {
        const char* what;
        TecRegisterSim::Fault fault; // on every command
        bool send;
        const char* letters;
    };
    // Each case arms its fault on every command frame and expects a fixed letter sequence ending
    // in "F".
    const Case cases[] = {
        // Every receive command refused: the select is answered each time.
        {"NAK every command", TecRegisterSim::Fault::FrameNak, false, "aNaNaNaNaNaF"},
        // The send command never answered: the enquiry brings the select's
        // answer back, the select is made again, and so on.
        {"never answer the command", TecRegisterSim::Fault::FrameSilence, true, "aTaaTaaTaaTaaTaaF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the machine and the line, so the previous case's faults and command
        // history do not carry over, and then logs on again.
        UseModel("tEcrTecTestModel");
        ASSERT_EQ(LogOn(), MpmSuccessfull);
        Items().SetRows(kItems);
        // A count of 100 outlasts all five tries, so no try can succeed.
        Reg().InjectFault(c.fault, 100);
        std::unique_ptr<tActn> action =
            ProgramAction(c.send ? tActnPrgSnd::StaticClass() : tActnPrgRec::StaticClass(), Items());
        ASSERT_EQ(Perform(*action), MpmFailed);
        EXPECT_EQ(link->Lines()[4], QLatin1String(c.letters));
        int frames = 0;
        for (const TecRegisterSim::Received& r : Reg().ReceivedUnits())
            frames += r.kind == TecRegisterSim::Received::Frame || r.kind == TecRegisterSim::Received::BadFrame;
        EXPECT_EQ(frames, 1 + 5); // the logon's command and five tries
    }
}

TEST_F(CommTecTest, AnEotForTheCommandMeansNothingIsAllocated)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // The register answers the receive command with EOT. The driver reports "Nothing allocated"
    // inside the letter line and fails without any retry letters.
    Reg().InjectFault(TecRegisterSim::Fault::FrameEot);
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmFailed);
    EXPECT_EQ(link->Lines()[4], "a Nothing allocatedF");
}

TEST_F(CommTecTest, ATooLongBlockIsABadBlock)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // 7000 bytes: refused every time it comes, then the receive fails.
    Reg().SetProgram("PT", {TecProgramReply("PT", {}, 1)[0] + QByteArray(7000, '\x42')});
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmFailed);
    EXPECT_EQ(link->Lines()[4], "aACCCCCF");
    // Five "C" letters but only four NAKs: after the fifth bad block the driver gives up instead
    // of asking again.
    EXPECT_EQ(Reg().Trace().count("< NAK"), 4);
    EXPECT_TRUE(Items().Rows().empty());
}

TEST_F(CommTecTest, ATerminalNotReadyFailsTheReceive)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    QList<QByteArray> reply = TecProgramReply("PT", itemRecords(kItems), 3);
    reply[0][14] = '1'; // offset 16 counted from DLE STX
    Reg().SetProgram("PT", reply);
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmFailed);
    // The terminal-not-ready message gets its own line between the letters so far and the closing
    // "F".
    EXPECT_EQ(link->Lines().mid(4), QStringList({"aAP", "Terminal Not Ready, Communications Failing", "F"}));
}

TEST_F(CommTecTest, AnEnquiryAfterABlockIsAnsweredWithoutStoringTheBlockTwice)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetProgram("PT", TecProgramReply("PT", itemRecords(kItems), 3));
    // Right behind its first block the register asks whether it arrived.
    QObject::connect(&Reg(), &TecRegisterSim::traced, [&](const QString& e) {
        if (e == "> BLOCK 1/3") // the enquiry goes out once the block has
            QMetaObject::invokeMethod(&Reg(), [&] { Reg().SendRaw(TecSeq::Enq()); }, Qt::QueuedConnection);
    });
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    // Three blocks and exactly kItems: answering the enquiry did not write the first block a
    // second time.
    EXPECT_EQ(ReadBlockFile(WorkFile()).size(), 3u);
    EXPECT_EQ(Items().Rows(), kItems);
    // The letters show a "P" followed by a "Q" for the answered enquiry.
    EXPECT_TRUE(link->Lines()[4].contains("PQ")) << link->Lines()[4].toStdString();
}

TEST_F(CommTecTest, AnUnacknowledgedDataBlockIsSentAgainNotSkipped)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Items().SetRows(kItems);
    // The register lets the second data block pass unheard.
    QObject::connect(&Reg(), &TecRegisterSim::traced, [&](const QString& e) {
        // The prefix matches only the data frame numbered 0. The fault armed on its receipt
        // therefore makes the register ignore the frame after it, the block numbered 1.
        if (e.startsWith("< FRAME 01f0410000"))
            Reg().InjectFault(TecRegisterSim::Fault::FrameSilence);
    });
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgSnd::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    const QList<QByteArray> data = Reg().DataReceived("PT");
    ASSERT_EQ(data.size(), 3);
    // The resent block keeps its number 1, and the last block is still number 2, so no number was
    // used up by the lost send.
    EXPECT_EQ(data[1].mid(3, 2), Hex("00 01"));
    EXPECT_EQ(data[1], dataBlock(1, 'M', Hex("3f 00 04"), {kItems[2], kItems[3], kItems[4], kItems[5]}));
    EXPECT_EQ(data[2].mid(3, 2), Hex("00 02"));
    EXPECT_EQ(link->Lines()[4], "aAPeATAAPaAPE");
}

TEST_F(CommTecTest, ASendOfAnEmptyProgramEndsAtOnce)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Items().SetRows({});
    Reg().ClearTrace();
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgSnd::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    // With no rows, nothing at all is sent: not even a select reaches the register.
    EXPECT_TRUE(Reg().Trace().isEmpty());
    EXPECT_EQ(link->Lines().mid(3), QStringList({"No Data for: Tec Item", "E"}));
}

TEST_F(CommTecTest, AProgramNamingANextProgramChainsOnTheSameLine)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetProgram("PN", TecProgramReply("PN", itemRecords({kItems[0]}), 3));
    Reg().SetProgram("PT", TecProgramReply("PT", itemRecords(kItems), 3));
    auto& chain = Prg<tEcrPrgTecTestChain>("tEcrPrgTecTestChain");
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), chain);
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    // Settle lets the chained second program finish after Perform has returned with the first
    // outcome.
    link->Settle();
    // Two successes are recorded: one for the logon and one for the chain as a whole.
    EXPECT_EQ(link->owner.Messages, QList<tMpMessage>({MpmSuccessfull, MpmSuccessfull})); // the logon and the chain
    QStringList codes;
    for (const TecRegisterSim::Command& c : Reg().Commands())
        codes << QString::fromLatin1(c.code);
    // The chain's own program "PN" is received first, then "PT" on the same line, without a new
    // logon.
    EXPECT_EQ(codes, QStringList({"P0", "PN", "PT"}));
    EXPECT_EQ(chain.Rows().size(), 1u);
    EXPECT_EQ(Items().Rows(), kItems);
}

TEST_F(CommTecTest, APriceChangeProgramIsSentInOnePassPerChangeRow)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // Three change rows lead to three send passes of the change program.
    tEcrPrgTecTestChange::ChangeRows = {kItems[0], kItems[1], kItems[2]};
    auto& changes = Prg<tEcrPrgTecTestChange>("tEcrPrgTecTestChange");
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgSnd::StaticClass(), changes);
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    EXPECT_EQ(tEcrPrgTecTestChange::Builds, 1); // the change table is built once
    int sends = 0, finals = 0;
    for (const TecRegisterSim::Command& c : Reg().Commands()) {
        // Only send-direction commands for "PC" are counted. Status 00 marks a pass's send command
        // and 02 the final one.
        if (c.code == "PC" && c.direction == '@') {
            sends += c.status == 0x00;
            finals += c.status == 0x02;
        }
    }
    EXPECT_EQ(sends, 3);  // three passes
    EXPECT_EQ(finals, 1); // one final command
    // Each of the three passes sends two data blocks, six in all.
    EXPECT_EQ(Reg().DataReceived("PC").size(), 3 * 2); // each pass: 2 rows, then 1
    EXPECT_EQ(tEcrPrgTecTestChange::Ended, QList<bool>{true});
    // After the passes end, option 6 of the change program is back to 0.
    EXPECT_EQ(changes.GetOpt(6), 0);
}

TEST_F(CommTecTest, APollOfTwoRegistersReadsEachWithFreshRetries)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetReport("X9", TecReportReply(5, {{{1, 1, 100}}, {{2, 2, 200}}}));
    // Each register's report arrives with three bad check bytes first: more
    // than the retries of one step, fewer than those of each register.
    Reg().SetFrameHandler([&](const QByteArray& payload) {
        TecRegisterSim::Command c;
        if (TecRegisterSim::ParseCommand(payload, &c) && c.kind == '3')
            Reg().InjectFault(TecRegisterSim::Fault::BadCheck, 3);
    });
    std::unique_ptr<tActn> action = ReportAction(Sales(), 0, 0, 6); // registers 1 and 2
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    const QList<TecRegisterSim::Command> requests = Commands('3');
    ASSERT_EQ(requests.size(), 2);
    // The first register gets the long request, with length byte 52 and the register field in its
    // last 16 bytes. The second gets the 22-byte short form with status 01, 28 bytes in all.
    EXPECT_EQ(uint8_t(requests[0].payload[5]), 52);
    EXPECT_EQ(requests[0].payload.right(16), Hex("40 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(uint8_t(requests[1].payload[5]), 22); // the short request
    EXPECT_EQ(requests[1].status, 0x01);
    EXPECT_EQ(requests[1].payload.size(), 28);
    // One AllPolls row per register, each with the reply's Z counter 5.
    EXPECT_EQ(Column(Data(), "SELECT \"Z Counter\" FROM \"AllPolls\""), QStringList({"5", "5"}));
}

TEST_F(CommTecTest, AResetOfTheCashierReportIsConfirmedByASecondPass)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetReport("ZD", TecReportReply(9, {{{1, 1, 100}}}));
    // Report 2 of the test model is taken as the cashier report, cast like Sales().
    auto& cashier = *static_cast<tEcrRptTecTestSales*>(Model().Rpt(2));
    // Register 1 of an in-line system, daily reset, by cashier.
    std::unique_ptr<tActn> action = ReportAction(cashier, 0, 1, 2);
    // OptNums[0] is set to 1 for this reset. Its effect is seen only in the two requests checked
    // below.
    static_cast<tActnRpt&>(*action).Report->OptNums[0] = 1;
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    // A reset makes two passes: the read, then a short clearing request with block number 0 and
    // status 02.
    const QList<TecRegisterSim::Command> requests = Commands('3');
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].code, "ZD");
    EXPECT_EQ(requests[0].status, 0x10);
    EXPECT_EQ(uint8_t(requests[1].payload[5]), 22);
    EXPECT_EQ(requests[1].payload.mid(3, 2), Hex("00 00")); // block number 0 in the clearing pass
    EXPECT_EQ(requests[1].status, 0x02);
}

TEST_F(CommTecTest, AnEndBlockThatStartsAReportPartIsStored)
{
    struct Case {
        const char* what;
        char type;
        char marker;
    };
    const Case cases[] = {{"end block first", 'E', '8'}, {"'$' block first", 'S', '$'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseModel("tEcrTecTestModel");
        ASSERT_EQ(LogOn(), MpmSuccessfull);
        // The reply's first and only block is reused, with bytes 9 and 10 changed to the case's
        // marker and type.
        QByteArray only = TecReportReply(77, {})[0];
        only[9] = c.marker;
        only[10] = c.type;
        Reg().SetReport("X9", {only});
        std::unique_ptr<tActn> action = ReportAction(Sales());
        ASSERT_EQ(Perform(*action), MpmSuccessfull);
        // Whether it is marked as an end block or starts with a '$' marker, the lone block is
        // stored and the poll's header is saved with Z counter 77.
        EXPECT_EQ(ReadBlockFile(WorkFile()), std::vector<QByteArray>{TecFrame::Stored(only)});
        EXPECT_EQ(Column(Data(), QStringLiteral("SELECT \"Z Counter\" FROM \"AllPolls\" WHERE \"Poll Id\" = %1")
                                     .arg(Sales().PollId)),
                  QStringList{"77"});
    }
}

TEST_F(CommTecTest, AReportThatCannotBeSavedFailsAndKeepsNoPoll)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    QList<QByteArray> reply = TecReportReply(3, {{{1, 1, 100}}});
    // Three extra bytes make the second block's data no longer a whole number of records.
    reply[1] += "xyz"; // not a whole record
    Reg().SetReport("X9", reply);
    std::unique_ptr<tActn> action = ReportAction(Sales());
    ASSERT_EQ(Perform(*action), MpmFailed);
    const QStringList lines = link->Lines();
    // The save checks block sizes and fails with this message. The whole line list is printed if
    // it is missing.
    EXPECT_TRUE(lines.contains("Block Size Mismatch, got: 13  expecting: 5000")) << lines.join('|').toStdString();
    EXPECT_EQ(lines.last(), "F");
    // A failed save leaves no poll id and no AllPolls row.
    EXPECT_EQ(Sales().PollId, 0);
    EXPECT_EQ(tEcrRpt::OpenAllPolls().RecordCount(), 0);
}

TEST_F(CommTecTest, AFailingStepEndsTheActionWithItsMessage)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // The work file cannot be written: its folder is a file.
    const QString blocked = QDir(Home()).filePath("blocked");
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Driver().WorkFolder = blocked;
    Reg().SetProgram("PT", TecProgramReply("PT", itemRecords(kItems), 3));
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmFailed);
    // Lines()[5] comes after the letter line, so the write error is reported as soon as the block
    // file is needed.
    EXPECT_TRUE(link->Lines()[5].startsWith("Block file ")) << link->Lines().join('|').toStdString();
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
    // The action has ended, no timer is pending, and the driver is free for the next action.
    EXPECT_FALSE(Driver().ActionRunning());
}

TEST_F(CommTecTest, ActionsTheDriverCannotRunFailAtOnce)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    struct OtherAction : tActn {
        RUV_CLASS(OtherAction, tActn)
    };
    std::unique_ptr<tEcrRpt> foreign = CreateEcrRpt("tEcrRptTestMedia", nullptr);
    std::unique_ptr<tActn> missingReport = ReportAction(*foreign);
    std::unique_ptr<tActn> plainProgram =
        ProgramAction(tActnPrgRec::StaticClass(), *tEcr::FindPrgByClass(&Model(), "tEcrPrgTestItem"));
    std::unique_ptr<tActn> plainReport = ReportAction(*Model().Rpt(3));
    OtherAction other;
    struct Case {
        const char* what;
        tActn* action;
        QStringList lines;
    };
    // Actions the driver does not know, and reports missing from the model, fail with the one "not
    // implemented" line and no "F". Programs and reports of a non-TEC type fail with their name
    // line and then "F".
    const Case cases[] = {
        {"unknown kind", &other, {"Action not implemented, [This should be an exceptions]"}},
        {"report not in the model", missingReport.get(), {"Action not implemented, [This should be an exceptions]"}},
        {"program of no TEC type", plainProgram.get(), {"Test Item is not a TEC program type", "F"}},
        {"report of no TEC type", plainReport.get(), {"Test Sales is not a TEC report type", "F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Progress and trace are cleared each time, so every case is checked on its own output.
        link->progress.Clear();
        Reg().ClearTrace();
        const qint64 now = link->clock.NowMs();
        ASSERT_EQ(Perform(*c.action), MpmFailed);
        EXPECT_EQ(link->Lines(), c.lines);
        // The simulated clock does not move and the register sees nothing: these failures happen
        // before any line traffic.
        EXPECT_EQ(link->clock.NowMs(), now); // no waiting
        EXPECT_TRUE(Reg().Trace().isEmpty());
    }
}

TEST_F(CommTecTest, TheLogonOfThe1350)
{
    UseModel("tEcrTec1350");
    Reg().SetCheckIncoming(false); // the 1350 gets 00 as the check byte
    QList<QByteArray> messages;
    for (int i = 1; i <= 9; ++i)
        messages << QStringLiteral("Message %1").arg(i).toLatin1().leftJustified(24, ' ');
    // The reply is built with the 1350's own header framing under the code "#".
    Reg().SetProgram("#", TecProgramReply("#", messages, 7, PrgFramings::Tec1350.Header));
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    ASSERT_EQ(Reg().Commands().size(), 1);
    EXPECT_EQ(Reg().Commands()[0].payload,
              Hex("01 f0 30 00 00 11 30 11 23 16 00 00 01 00") + QByteArray(9, '\0') + QByteArray(8, '\0'));
    EXPECT_EQ(Driver().LogonPrg()->ClassName(), "tEcrPrgTec1350Default");
    TableCursor& t = Driver().LogonPrg()->OpenPrgTable();
    QStringList rows;
    // Rows are read in table order, so the numbers must run from 1 to 9 for the comparison to
    // hold.
    for (t.First(); !t.Eof(); t.Next())
        rows << QString::number(t.FieldByName("Number").AsInteger()) + ' ' + t.FieldByName("Message").AsString().trimmed();
    t.Close();
    EXPECT_EQ(rows, QStringList({"1 Message 1", "2 Message 2", "3 Message 3", "4 Message 4", "5 Message 5",
                                 "6 Message 6", "7 Message 7", "8 Message 8", "9 Message 9"}));
}

TEST_F(CommTecTest, ASendToAModelWithInLineTerminalsCarriesItsTerminalMap)
{
    // Terminals 3 and 5 are in line; row 1's address never counts.
    UseModel("tEcrTecTestInLine");
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    tEcrPrg* terms = tEcr::FindPrgByClass(&Model(), QStringLiteral("tEcrPrgTecTermConct"));
    ASSERT_NE(terms, nullptr);
    TableCursor& t = terms->OpenPrgTable();
    for (t.First(); !t.Eof(); t.Next()) {
        const int n = t.FieldByName("Number").AsInteger();
        t.Edit();
        // Rows 1, 3 and 5 get the values 1, 2 and 4, and every other row gets 0.
        t.FieldByName("InLine Add").SetAsInteger(n == 1 ? 1 : n == 3 ? 2 : n == 5 ? 4 : 0);
        t.Post();
    }
    t.Close();
    Items().SetRows(kItems);
    Reg().ClearTrace();
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgSnd::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    const QByteArray map = QByteArray("@\0@\0@", 5) + QByteArray(11, '\0');
    const QList<QByteArray> data = Reg().DataReceived("PT");
    ASSERT_FALSE(data.isEmpty());
    // The first data block of the send must carry the 16-byte map built from those values.
    EXPECT_TRUE(data[0].contains(map));
}

TEST_F(CommTecTest, The1350SendsItsOwnBlocksWithCheckByteZero)
{
    UseModel("tEcrTecTest1350");
    Reg().SetProgram("#", TecProgramReply("#", {}, 7, PrgFramings::Tec1350.Header));
    // Blocks with check byte 00 are refused by a register that tests it.
    ASSERT_EQ(LogOn(), MpmFailed);
    EXPECT_EQ(Reg().ReceivedFrames().size(), 0);
    EXPECT_GT(Reg().Trace().count("< BADFRAME"), 0);

    Reg().SetCheckIncoming(false);
    // The same line logs on once the check is turned off.
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Items().SetRows(kItems);
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgSnd::StaticClass(), Items());
    ASSERT_EQ(Perform(*action), MpmSuccessfull);
    const QList<QByteArray> data = Reg().DataReceived("PT");
    ASSERT_EQ(data.size(), 3);
    // Numbered from 1; status 12 first, 10 middle, 14 last; lengths +25 and +17.
    const auto head = [](int no, int len, int status, int recs) {
        return Hex("01 f0 41 00") + char(no) + char(len) + Hex("40 01 50 54") + char(status) +
               Hex("00 00 00 10 00 00") + char(recs) + QByteArray(6, '\0');
    };
    EXPECT_EQ(data[0], head(1, 24 + 25, 0x12, 2) + QByteArray(8, '\0') + TecItemRecord(kItems[0]) +
                           TecItemRecord(kItems[1]));
    EXPECT_EQ(data[1].left(24), head(2, 48 + 17, 0x10, 4));
    EXPECT_EQ(data[2].left(24), head(3, 12 + 17, 0x14, 1));
    // The send command and the final one carry status 00; the final one is
    // built once every block is sent.
    QList<TecRegisterSim::Command> sends;
    for (const TecRegisterSim::Command& c : Reg().Commands())
        if (c.direction == '@')
            sends << c;
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends[0].payload, Hex("01 f0 40 00 00 11 40 01 50 54 16 00 00 00 00") + QByteArray(17, '\0'));
    // Unlike the generic send, the final command repeats the send command byte for byte.
    EXPECT_EQ(sends[1].payload, sends[0].payload);
    EXPECT_TRUE(Driver().FinalSent);
}

TEST(CommTecBlocks, CommandBlocks)
{
    // This test has no fixture, so it registers the TEC test types and builds its machines and
    // reports itself.
    RegisterTecTestTypes();
    std::unique_ptr<tMachine> generic = TecTestMachine();
    std::unique_ptr<tMachine> m1350 = TecTestMachine("tEcrTecTest1350");
    std::unique_ptr<tEcrRpt> clerk = CreateEcrRpt("tEcrRptTec1350Clerk", nullptr);
    std::unique_ptr<tEcrRpt> sales = CreateEcrRpt("tEcrRptTecTestSales", nullptr);

    TdmCommTec d;
    d.SessionMachine = generic.get();
    // "6": the terminal block number, then one more; status 01, never final.
    d.TermBlockNo = 0x0105;
    // The terminal block number 0x0105 appears as bytes 01 05, and building the block advances it
    // to 0x0106.
    EXPECT_EQ(d.BuildCommandBlock(29, '6', true, 0x00, "PT"),
              Hex("01 f0 40 01 05 1d 34 50 54 37 4f 00 01 00 00 00 00 01 00"));
    EXPECT_EQ(d.TermBlockNo, 0x0106);
    EXPECT_FALSE(d.FinalSent);
    // "4" starts the terminal block numbers again; final when every block is sent.
    d.BlockNo = d.SendTotal = 3;
    EXPECT_EQ(d.BuildCommandBlock(13, '4', false, 0x01, "P0"),
              Hex("01 f0 30 00 00 0d 34 50 30 38 4f 00 01 00 00 00 01 02 00"));
    EXPECT_EQ(d.TermBlockNo, 0);
    EXPECT_TRUE(d.FinalSent);
    // The preamble of a one-register poll of the consolidated report ends in "8".
    EXPECT_EQ(d.BuildCommandBlock(22, 'D', false, 0x00, "GE"),
              Hex("01 f0 30 00 00 16 44 47 45 38 4f 00 01 00 00 00 00 02") + QByteArray(10, '\0'));
    // A request: block number, clearing status, option 4 = 2, ranges and registers.
    d.Report = sales.get();
    d.BlockNo = 0x0203;
    d.ClearPass = false;
    sales->SetOpt(4, 2);
    // Bits 1 and 16 set the first and last bytes of the 16-byte register field to 40, as the
    // expected block shows.
    sales->SetOpt(7, (1 << 1) | (1 << 16));
    sales->OptNums[1] = 12345678901234;
    // A negative range end leaves its seven bytes all zero. The 14-digit start is packed as 12 34
    // 56 78 90 12 34.
    sales->OptNums[2] = -5;
    const QByteArray full = d.BuildCommandBlock(52, '3', false, 0x00, "V9");
    EXPECT_EQ(full, Hex("01 f0 30 02 03 34 33 56 39 38 4f 00 01 00 00 00 00 00") + QByteArray(10, '\0') +
                        Hex("12 34 56 78 90 12 34") + QByteArray(7, '\0') + Hex("40") + QByteArray(14, '\0') +
                        Hex("40"));
    EXPECT_FALSE(d.FinalSent);
    d.ClearPass = true;
    // In the clearing pass, the short 22-byte form goes out with status 02 and block number 00 00,
    // although BlockNo is still 0x0203.
    EXPECT_EQ(d.BuildCommandBlock(22, '3', false, 0x00, "V9"),
              Hex("01 f0 30 00 00 16 33 56 39 38 4f 00 01 00 00 00 00 02") + QByteArray(10, '\0'));

    // The 1350.
    d.SessionMachine = m1350.get();
    d.BlockNo = 1;
    d.SendTotal = 2;
    d.FullRequest = false;
    EXPECT_EQ(d.Build1350CommandBlock('D', false, "L"), Hex("01 f0 30 00 00 11 30 05 10 16 00 00 00 00") +
                                                            QByteArray(9, '\0'));
    EXPECT_EQ(d.Build1350CommandBlock('D', false, "P"), Hex("01 f0 30 00 00 11 30 01 17 16 00 00 00 00") +
                                                            QByteArray(9, '\0'));
    d.Report = clerk.get();
    clerk->OptNums[0] = 1;
    clerk->OptNums[1] = 12;
    clerk->OptNums[2] = 1234;
    // The clerk options 1, 12 and 1234 appear as packed digits, and 12 also appears as the single
    // byte 0c at the end.
    EXPECT_EQ(d.Build1350CommandBlock('3', false, "1"),
              Hex("01 f0 30 00 00 21 30 31 16 00 00 00 02") + QByteArray(9, '\0') + Hex("00 00 00 12 00 00 12 34") +
                  QByteArray(7, '\0') + Hex("0c"));
    EXPECT_FALSE(d.FinalSent);
    // Sent to the line with check byte 00.
    EXPECT_EQ(d.Frame(Hex("41 10 42")), Hex("10 02 41 10 10 42 10 03 00"));
    d.SessionMachine = generic.get();
    EXPECT_EQ(d.Frame(Hex("41 10 42")), TecFrame::Encode(Hex("41 10 42")));
}

TEST_F(CommTecTest, PollsTheDepartmentReport)
{
    // The department report needs the FS1650 test model, so the default model is replaced before
    // logon.
    UseModel("tEcrTecFs1650");
    ASSERT_EQ(LogOn(), MpmSuccessfull);

    // A periodic read: "R" and the department report's code "5".
    const QList<QByteArray> poll = departmentPoll(4321);
    QList<QByteArray> payloads;
    for (const QByteArray& b : poll)
        payloads << Payload(b);
    Reg().SetReport("R5", payloads);
    auto* dept = As<tEcrRptTecDept>(Model().FindRptByClass("tEcrRptTecDept"));
    ASSERT_NE(dept, nullptr);
    std::unique_ptr<tActn> action = ReportAction(*dept, 1, 0);
    ASSERT_EQ(Perform(*action), MpmSuccessfull);

    // The block file holds the register's blocks as the report base reads them ...
    const std::vector<QByteArray> stored = ReadBlockFile(WorkFile());
    ASSERT_EQ(stored.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stored[size_t(i)], TecFrame::Stored(payloads[i])) << i;
    // ... and replays into the poll's header and rows.
    ASSERT_GT(dept->PollId, 0);
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {dept->PollId}));
    EXPECT_EQ(polls.FieldByName("EcrRptClass").AsString(), "tEcrRptTecDept");
    EXPECT_EQ(polls.FieldByName("Machine Id").AsString(), "Store 7 Reg 2");
    // The header's date, Z counter and machine come from the replayed blocks, not from the
    // request.
    EXPECT_EQ(polls.FieldByName("Ecr Date").AsDateTime(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(polls.FieldByName("Z Counter").AsInteger(), 4321);
    EXPECT_EQ(Column(Data(), QStringLiteral("SELECT \"Number\" || ' ' || \"Code\" || ' ' || \"Data Type\" FROM "
                                            "tEcrRptTecDept WHERE \"Poll Id\" = %1 ORDER BY \"Number\"")
                                 .arg(dept->PollId)),
              (QStringList{"13 5 0", "14 5 3", "15 5 1", "16 5 2", "17 5 7", "18 5 8", "19 7 0", "20 7 3", "27 1007 9",
                           "28 1007 10", "29 1007 11", "30 1007 13"}));
    TableCursor t(Data(), "tEcrRptTecDept");
    t.Open();
    // The key is poll id, number and code; row 13 with code 5 carries the gross amount 1234.56.
    ASSERT_TRUE(t.FindKey({dept->PollId, 13, 5}));
    EXPECT_DOUBLE_EQ(t.FieldByName("GS Amount").AsFloat(), 1234.56);
    const QList<TecRegisterSim::Command>& cmds = Reg().Commands();
    EXPECT_EQ(cmds.last().code, "R5");
}

TEST_F(CommTecTest, ACancelledDriverHandlesNothingMore)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetProgram("PT", TecProgramReply("PT", itemRecords(kItems), 3));
    // Cancelled (the window's Cancel All) as the register sends its first block.
    QObject::connect(&Reg(), &TecRegisterSim::traced, [&](const QString& e) {
        if (e == "> BLOCK 1/3") {
            // Cancelling and resetting the handler while the register's first block is on the line
            // must stop the driver from answering it.
            Driver().Cancel();
            Driver().ResetHandler();
        }
    });
    std::unique_ptr<tActn> action = ProgramAction(tActnPrgRec::StaticClass(), Items());
    EXPECT_EQ(Perform(*action), std::nullopt); // no outcome: the session ends it
    // The last traced entry is still the block: no ACK, NAK or retry followed.
    EXPECT_EQ(Reg().Trace().last(), "> BLOCK 1/3"); // never acknowledged
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
    EXPECT_TRUE(Driver().Detectors.IsEmpty());
    // The step state stays at the block wait after the cancel.
    EXPECT_EQ(Driver().StepState, PollNextBlk); // the Cancel All button reads it
}

TEST_F(CommTecTest, SilenceAtEveryWaitEndsInTime)
{
    struct Case {
        const char* what;
        const char* trigger; // the register falls silent once it has traced this (the nth time)
        int nth;
        bool send;
        const char* letters;
    };
    const Case cases[] = {
        // After the last data block's status: the wait for the final EOT,
        // each time-out selecting again.
        {"send, before the final command", "> BLOCK 1/1", 2, true, "aAPeAAAPTTTTTF"},
        // Mid-report: five time-outs while blocks are awaited.
        {"report, mid-way", "> BLOCK 2/4", 1, false, "APAPPTTTTTF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseModel("tEcrTecTestModel");
        ASSERT_EQ(LogOn(), MpmSuccessfull);
        Items().SetRows(kItems);
        Reg().SetReport("X9", TecReportReply(1, {{{1, 1, 100}}, {{2, 1, 100}}, {{3, 1, 100}}}));
        int seen = 0;
        // Connected after LogOn, so the logon's own blocks are not counted. seen is per case, and
        // the connection goes with the register that UseModel replaces.
        QObject::connect(&Reg(), &TecRegisterSim::traced, [&](const QString& e) {
            // Silence starts at the nth matching trace entry. For the send case, that is the
            // second "> BLOCK 1/1" after logon.
            if (e == QLatin1String(c.trigger) && ++seen == c.nth)
                Reg().InjectFault(TecRegisterSim::Fault::Silence, 100);
        });
        std::unique_ptr<tActn> action =
            c.send ? ProgramAction(tActnPrgSnd::StaticClass(), Items()) : ReportAction(Sales());
        ASSERT_EQ(Perform(*action), MpmFailed);
        EXPECT_EQ(link->Lines()[4], QLatin1String(c.letters));
        EXPECT_EQ(link->clock.ActiveTimers(), 0);
    }
}
