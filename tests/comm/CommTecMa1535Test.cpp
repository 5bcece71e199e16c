// The MA 1535 protocol driver: its frames and check pairs, the size-driven
// tokenizer, and the driver against the simulated MA 1535 register on a
// pseudo-terminal: logon, program receive and send, report polls, chains,
// and the faults of a bad line.

#include "CommTecMa1535.h"

#include "ActnUnit.h"
#include "BlockFile.h"
#include "CommDrivers.h"
#include "Ma1535TestTypes.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "TecDriverLine.h"
#include "TecText.h"

#include <QFile>

namespace {

// ---- frames and check pairs ----------------------------------------------------

TEST(Ma1535Frames, RequestsCommandsAndCountersCarryTheirCheckPairs)
{
    using namespace Ma1535Frame;
    // The check pair is X then S: X is the XOR of the bytes before it, and S makes the whole frame
    // sum to 0 modulo 256. For d9 06, X is d9^06 = df, and d9+06+df = 0x1be, so S is 0x200-0x1be =
    // 42.
    EXPECT_EQ(CheckPair(Hex("d9 06")), Hex("df 42"));
    EXPECT_EQ(NextCommand(), Hex("d9 06 df 42"));
    // The same rule over three bytes: d9^01^41 = 99, and d9+01+41+99+4c = 0x200, which is 0 modulo
    // 256.
    EXPECT_EQ(Request(kReceive, 1, 'A'), Hex("d9 01 41 99 4c"));
    EXPECT_EQ(Request(kSend, 1, 'A'), Hex("d0 01 41 90 5e"));
    EXPECT_EQ(Request(kReceive, 1, 'y'), Hex("d9 01 79 a1 0c"));
    EXPECT_EQ(Request(kReset, 1, 'y'), Hex("dc 01 79 a4 06"));
    // The end block carries no check pair here. The send test expects exactly these four bytes as
    // its last frame.
    EXPECT_EQ(EndBlock(), Hex("ff ff 00 02"));
    // Counters in base 255.
    const struct {
        int counter;
        const char* bytes;
    } counters[] = {{1, "01 00"}, {254, "fe 00"}, {255, "00 01"}, {256, "01 01"}, {0, "00 00"}};
    // The counter goes low byte first, in base 255. So 255 becomes 00 01 and 256 becomes 1*255+1,
    // which is 01 01. The 0 case shows that no counter value is refused.
    for (const auto& c : counters) {
        // A two-byte record keeps the sums small. The counter's two bytes plus the record fill the
        // first four bytes, and the X and S bytes follow them.
        const QByteArray block = DataBlock(c.counter, Hex("12 34"));
        EXPECT_EQ(block.left(4), Hex(c.bytes) + Hex("12 34")) << c.counter;
        // The block, X and S add up to 0 modulo 256.
        int sum = 0;
        for (char b : block)
            sum += uint8_t(b);
        // The whole block, the counter included, must sum to 0 modulo 256. It is not just the
        // record that must do so.
        EXPECT_EQ(sum % 256, 0) << c.counter;
        // X covers the two counter bytes as well as the record. So the counter is part of what the
        // register checks.
        EXPECT_EQ(uint8_t(block[4]), uint8_t(block[0] ^ block[1] ^ 0x12 ^ 0x34)) << c.counter;
    }
    // Stored blocks keep the packet's length: record, check pair, zero filler.
    EXPECT_EQ(Stored(Hex("d9 06 df 00 01 00 aa bb 01 02"), true), Hex("aa bb 01 02 00 00 00 00 00 00"));
    // With true, six leading bytes are dropped and six zero bytes appended. With false, two are
    // dropped and two appended. Either way the stored block is as long as the packet, 10 and 6
    // bytes here.
    EXPECT_EQ(Stored(Hex("02 00 aa bb 01 02"), false), Hex("aa bb 01 02 00 00"));
}

// ---- the tokenizer ---------------------------------------------------------------------

QString units(Ma1535Tokenizer& t, const TecDetectorSet& on)
{
    // Drains every unit the tokenizer can give now under the set of detectors. Next returns an
    // empty optional once the buffer holds no whole unit. Each unit is written as its detector
    // name and its bytes in hex, joined by " | ".
    QStringList out;
    while (std::optional<Ma1535Unit> u = t.Next(on))
        out << TecDetectorName(u->kind) + QLatin1Char(' ') + QString::fromLatin1(u->bytes.toHex(' '));
    return out.join(QStringLiteral(" | "));
}

// Builds a detector set with only the named detectors on. An empty list gives a set in which
// nothing is listened for.
TecDetectorSet detectors(std::initializer_list<TecDetector> ds)
{
    TecDetectorSet s;
    for (TecDetector d : ds)
        s.Enable(d);
    return s;
}

// Each case feeds the bytes one at a time and records what comes out after each byte. So it tests
// both how a unit is classified and when it is released. Pending is what stays buffered at the
// end.
TEST(Ma1535Tokenizer, ClassifiesOnlyTheStartOfAUnitAndReadsBlocksBySize)
{
    using TD = TecDetector;
    const struct Case {
        const char* name;
        // With a start string set, bytes before it are not taken as a block. In the noise case the
        // leading 00 and d9 are dropped, while 10 15 still comes out as a NAK.
        QByteArray start; // the block's start string; empty: any byte
        // Every block is cut at this length and never at bytes inside it. That is why FF FF 00 00
        // within a six-byte block stays data, and only the next FF FF 00 00, at the start of a
        // unit, is an EOT.
        int size;
        TecDetectorSet on;
        QByteArray bytes;
        const char* expected;
        // In the unfinished-block case, four of six bytes have come, so all four are held and
        // nothing is released. A lone FF is held as one byte until the next byte decides what it
        // starts.
        int pending;
    } cases[] = {
        {"an EOT at the start of a unit", Ma1535Frame::BlockStart(), 8, detectors({TD::adpEot, TD::adpBlk}),
         Hex("ff ff 00 00"), "adpEot ff ff 00 00", 0},
        {"FF FF inside a block is data", {}, 6, detectors({TD::adpEot, TD::adpBlk}),
         Hex("01 00 ff ff 00 00 ff ff 00 00"), "adpBlk 01 00 ff ff 00 00 | adpEot ff ff 00 00", 0},
        {"an ACK not listened for is the start of a block", {}, 4, detectors({TD::adpEot, TD::adpBlk}),
         Hex("d0 06 00 00"), "adpBlk d0 06 00 00", 0},
        {"an ACK listened for", {}, 6, detectors({TD::adpAck, TD::adpBlk}), Hex("d0 06 00 00"), "adpAck d0 06 00 00",
         0},
        {"noise before the first block's start is dropped", Ma1535Frame::BlockStart(), 5,
         detectors({TD::adpBlk, TD::adpNak}), Hex("00 d9 10 15 d9 06 df 01 02"), "adpNak 10 15 | adpBlk d9 06 df 01 02",
         0},
        {"a block is waited for until it is whole", Ma1535Frame::BlockStart(), 6, detectors({TD::adpBlk}),
         Hex("d9 06 df 01"), "", 4},
        {"a lone FF waits for its second byte", {}, 4, detectors({TD::adpEot, TD::adpBlk}), Hex("ff"), "", 1},
        {"nothing listened for: dropped", {}, 4, TecDetectorSet(), Hex("ff ff 00 00 d0 06"), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ma1535Tokenizer t;
        // Set before any byte is fed, since both start string and size decide how the first byte
        // is read.
        t.SetBlockStart(c.start);
        t.SetBlockSize(c.size);
        // Byte by byte, as a slow line delivers them.
        QStringList got;
        for (char b : c.bytes) {
            t.Feed(QByteArray(1, b));
            const QString u = units(t, c.on);
            if (!u.isEmpty())
                got << u;
        }
        // Joining the outputs of all steps means a unit released early, before its bytes are
        // whole, would show as an extra piece or a wrong split.
        EXPECT_EQ(got.join(QStringLiteral(" | ")), QLatin1String(c.expected));
        // Checks that dropped bytes are gone, not buffered. In the case with nothing listened for,
        // all six bytes must leave the buffer, so Pending is 0.
        EXPECT_EQ(t.Pending(), c.pending);
    }
}

// ---- the driver against the simulated register ------------------------------------

const QList<Ma1535Item> kItems = {{101, 150, "Apple"}, {16, -75, "Pear"}, {9999, 99999, "Plum"}};

// One encoded record for each item, in the same order. The register sim is loaded with these
// records, and they are compared with what the register receives.
QList<QByteArray> itemRecords(const QList<Ma1535Item>& items)
{
    QList<QByteArray> out;
    for (const Ma1535Item& it : items)
        out << tEcrPrgMa1535TestItem::Record(it);
    return out;
}

class CommTecMa1535Test : public StorageHome {
protected:
    // The static change state is cleared before each test because it lives in statics and would
    // otherwise carry over from one test into the next. OptionAtSend starts at -1 so a send that
    // never reads it can be told apart from one that reads 0.
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterMa1535TestTypes();
        tEcrPrgMa1535TestChange::ChangeRows.clear();
        tEcrPrgMa1535TestChange::Ended.clear();
        tEcrPrgMa1535TestChange::OptionAtSend = -1;
        Fresh();
    }
    // A fresh line to a fresh machine.
    void Fresh()
    {
        // The line is released before the machine is replaced, since the line was attached to the
        // old machine and must not outlive it.
        link.reset();
        machine = TecTestMachine(QStringLiteral("tEcrTecMa1535TestModel"));
        machine->MachineNumber = 1;
        link = std::make_unique<Ma1535DriverLine>();
        link->Attach(*machine, Home());
        // The register and the driver share the line's clock. So timeouts, late blocks and the
        // pauses between frames are measured in the same simulated time.
        Reg().SetClock(link->clock);
        // Each code the tests use starts out as an empty program. The EOT test shows that a
        // request for an empty program is answered with EOT.
        for (char code : {'A', 'C', '1', '2', '3', '9'})
            Reg().SetProgram(code, {}, tEcrPrgMa1535TestItem::RecSize);
    }
    void TearDown() override
    {
        // The same order as in Fresh: the line goes first, then the machine it was attached to.
        link.reset();
        machine.reset();
        StorageHome::TearDown();
    }

    tEcr& Model() { return *machine->GetEcr(); }
    TdmCommTecMa1535& Driver() { return link->driver; }
    Ma1535RegisterSim& Reg() { return link->reg; }
    // Finds a program of the model by its class name and casts it to T. The class name and T must
    // match. The tests pass tEcrPrg explicitly for a class that is not a TEC item type.
    template <class T = tEcrPrgMa1535TestItem> T& Prg(const char* cls = "tEcrPrgMa1535TestItem")
    {
        return *static_cast<T*>(tEcr::FindPrgByClass(&Model(), QLatin1String(cls)));
    }
    // The cashier report is taken as report 1 of the model. The poll helpers and CashierRows all
    // work through it.
    tEcrRptMa1535TestCashier& Cashier() { return *static_cast<tEcrRptMa1535TestCashier*>(Model().Rpt(1)); }

    std::optional<tMpMessage> LogOn()
    {
        Driver().Start();
        // Run drives the line until the action ends and returns its message. An empty optional
        // comes back if no message came.
        std::optional<tMpMessage> m = link->Run();
        // The logon trace is cleared so each test's trace starts with its own action's frames.
        Reg().ClearTrace();
        return m;
    }
    // Builds a new action of the given kind for this machine, points it at the program, hands it
    // to the driver and runs the line to its result.
    std::optional<tMpMessage> Program(TClassRef kind, const tEcrPrg& prg)
    {
        std::unique_ptr<tActn> a = tActn::New(kind, machine.get(), Model());
        static_cast<TProgramAction&>(*a).SetProgram(prg);
        Driver().PerformAction(*a);
        return link->Run();
    }
    std::optional<tMpMessage> Receive(const tEcrPrg& prg) { return Program(tActnPrgRec::StaticClass(), prg); }
    std::optional<tMpMessage> SendProgram(const tEcrPrg& prg) { return Program(tActnPrgSnd::StaticClass(), prg); }
    // Option 2 holds the mode and option 5 the clear-only flag. In the reset test, mode 1 adds the
    // RESET command, and mode 1 with option 5 set leaves out the loading of rows.
    std::optional<tMpMessage> Poll(int mode = 0, int clearOnly = 0)
    {
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), machine.get(), Model());
        auto& r = static_cast<tActnRpt&>(*a);
        r.SetReport(Cashier());
        r.Report->SetOpt(2, mode);
        r.Report->SetOpt(5, clearOnly);
        Driver().PerformAction(*a);
        return link->Run();
    }
    QString WorkFile() const { return link->driver.WorkFilePath(); }
    // The port log's step lines, without time stamps and bytes.
    QStringList Steps()
    {
        // The first 13 characters of each log line are its time stamp, and lines starting "in " or
        // "out " carry bytes. Only the remaining step names are kept.
        QStringList steps;
        for (const QString& l : link->line.LogLines())
            if (!l.mid(13).startsWith("in ") && !l.mid(13).startsWith("out "))
                steps << l.mid(13);
        return steps;
    }
    // Faults injected when the register receives entry (the first time, or always).
    void OnReceived(const QString& entry, Ma1535RegisterSim::Fault fault, int times = 1, bool always = false)
    {
        // The flag is held through a shared pointer because the lambda captures by value. Every
        // copy of the handler must see that the fault has already fired.
        auto done = std::make_shared<bool>(false);
        Reg().SetReceiveHandler([=, this](const QString& e) {
            // Entries that do not match are ignored. After the first match the handler stays quiet
            // unless always is set, so by default the fault hits once.
            if (e != entry || (*done && !always))
                return;
            *done = true;
            // times is passed to the register's InjectFault. With Silence and 20, the silent test
            // keeps the repeats that follow that entry unanswered as well, until the send fails.
            Reg().InjectFault(fault, times);
        });
    }
    QStringList CashierRows()
    {
        // One string per cashier row, ordered by line. So a test compares all columns, Tail
        // included, in a single list.
        return Column(Data(), "SELECT \"Line\" || ' ' || \"Code\" || ' ' || \"Count\" || ' ' || \"Amount\" || ' ' || "
                              "\"Name\" || ' ' || \"Tail\" FROM \"Ma1535TestCashier\" ORDER BY \"Line\"");
    }

    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
    std::unique_ptr<Ma1535DriverLine> link;
};

} // namespace

TEST_F(CommTecMa1535Test, LogsOnWithoutAByteOnTheLine)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // Logging on sends no frame at all. The program is saved and the poll is done without the
    // register.
    EXPECT_TRUE(Reg().Frames().isEmpty());
    EXPECT_EQ(Driver().LogonPrg()->ClassName(), "tEcrPrgTecMA1535Default");
    EXPECT_EQ(Driver().LogonPrg()->Owner(), &Model());
    EXPECT_EQ(link->Lines(), QStringList({"Saving Program Opening Communications", ""}));
    EXPECT_EQ(Steps(), QStringList({"GetPrg-PollInit-Msg_InitMsg", "Saving_Program_Opening Communications",
                                    "GetPrgCmplt-PollDone"}));
    // No timer may be left running after logon, or it could fire during the next action.
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
    EXPECT_EQ(CreateCommDriver(Model())->metaObject()->className(), QByteArray("TdmCommTecMa1535"));
}

TEST_F(CommTecMa1535Test, ReceivesAProgramBlockByBlock)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    const QList<QByteArray> records = itemRecords(kItems);
    Reg().SetProgram('A', records, tEcrPrgMa1535TestItem::RecSize);
    ASSERT_EQ(Receive(Prg()), MpmSuccessfull);

    EXPECT_EQ(Prg().Rows(), kItems);
    EXPECT_GT(Prg().LastSvd, 0);
    // Each block is asked for with a next command, and so is the one after the EOT that ends the
    // program. So three blocks take four NEXT frames.
    EXPECT_EQ(Reg().Trace(), QStringList({"< REQ A", "> BLOCK 1/3", "< NEXT", "> BLOCK 2/3", "< NEXT", "> BLOCK 3/3",
                                          "< NEXT", "> EOT", "< NEXT"}));
    EXPECT_EQ(Reg().Frames().first(), Hex("d9 01 41 99 4c"));
    // The blocks as the work file keeps them: the record, its check pair, zero filler.
    const QList<QByteArray> sent = Ma1535RegisterSim::Blocks(records);
    const std::vector<QByteArray> stored = ReadBlockFile(WorkFile());
    ASSERT_EQ(stored.size(), 3u);
    // The first block carries six bytes before the record, and the later ones carry two. So the
    // first stored block is the record, its pair and six zero bytes, RecSize+8 in all. The later
    // ones are RecSize+4.
    EXPECT_EQ(stored[0], sent[0].mid(6) + QByteArray(6, '\0'));
    EXPECT_EQ(stored[0].size(), tEcrPrgMa1535TestItem::RecSize + 8);
    EXPECT_EQ(stored[1], sent[1].mid(2) + QByteArray(2, '\0'));
    EXPECT_EQ(stored[2].size(), tEcrPrgMa1535TestItem::RecSize + 4);
    // BlockCounter ends at the number of data blocks taken. The EOT is not counted.
    EXPECT_EQ(Driver().BlockCounter, 3);
    // The letters log each step: P for a block, E for the end. The first two lines belong to the
    // logon.
    EXPECT_EQ(link->Lines().mid(2), QStringList({"Saving Program Ma Item", "PPPE", "Saving Program to Database Completed."}));
}

TEST_F(CommTecMa1535Test, AReceiveAnsweredByEotLeavesTheTableAsItWas)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Prg().SetRows({{5, 500, "Kept"}});
    ASSERT_EQ(Receive(Prg()), MpmSuccessfull);
    // An EOT in answer to the request writes nothing, so the rows set before the receive stay as
    // they were.
    EXPECT_EQ(Prg().Rows(), QList<Ma1535Item>({{5, 500, "Kept"}}));
    EXPECT_EQ(link->Lines().mid(2), QStringList({"Saving Program Ma Item", "", "No Data in Program Ma Item",
                                                 "Poll Canceled"}));
    // The EOT answered after a pause, with the next command.
    EXPECT_EQ(Reg().Trace(), QStringList({"< REQ A", "> EOT", "< NEXT"}));
    // The next command after the EOT comes at least 20 ticks after the request.
    EXPECT_GE(Reg().FrameTimes().last() - Reg().FrameTimes().first(), TickClock::Ticks(20));
}

TEST_F(CommTecMa1535Test, FiveRequestTimeOutsFailTheReceive)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetProgram('A', itemRecords(kItems), tEcrPrgMa1535TestItem::RecSize);
    Reg().InjectFault(Ma1535RegisterSim::Fault::Silence, 5);
    ASSERT_EQ(Receive(Prg()), MpmFailed);
    // Each silent answer costs one timer and one repeated request, and the fifth ends the receive.
    // The letters are then five T and an F.
    EXPECT_EQ(Reg().Trace().count("< REQ A"), 5);
    EXPECT_EQ(link->Lines().last(), "TTTTTF");
    // Five timeouts of at least 4000 ms each pass on the shared clock, so the clock stands at
    // 20000 ms or more.
    EXPECT_GE(link->clock.NowMs(), 5 * 4000);
    EXPECT_TRUE(Prg().Rows().isEmpty());
    // A failed receive leaves no timer running either, just as a completed one does.
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
}

TEST_F(CommTecMa1535Test, ALateBlockWithinTheTimerIsTakenAsItComes)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetProgram('A', itemRecords(kItems), tEcrPrgMa1535TestItem::RecSize);
    // A block 2500 ms late still comes before the 4000 ms timer runs out. The driver waits for it
    // and does not ask again.
    Reg().SetLateMs(2500);
    OnReceived("< NEXT", Ma1535RegisterSim::Fault::LateBlock);
    ASSERT_EQ(Receive(Prg()), MpmSuccessfull);
    EXPECT_EQ(Prg().Rows(), kItems);
    // Four NEXT frames, as in a clean receive, show that the late block caused no repeat.
    EXPECT_EQ(Reg().Trace().count("< NEXT"), 4) << "nothing asked twice";
    EXPECT_EQ(link->Lines()[3], "PPPE");
}

TEST_F(CommTecMa1535Test, PollsTheCashierReportIntoItsWorkFileAndRows)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // The second line holds FF FF: it is a record, not the end of the report.
    const QList<QByteArray> lines = {
        tEcrRptMa1535TestCashier::Line({1, 3, 1050, "Ann"}),
        tEcrRptMa1535TestCashier::Line({2, 1, -200, "Bob", Hex("ff ff 00 00 ff ff 10 15 d0 06")}),
    };
    Reg().SetReport('y', lines);
    ASSERT_EQ(Poll(), MpmSuccessfull);

    BlockFileReader file(WorkFile());
    EXPECT_EQ(file.Count(), 2);
    const std::vector<QByteArray> stored = ReadBlockFile(WorkFile());
    ASSERT_EQ(stored.size(), 2u);
    // The line is 45 bytes. The first block's pair covers its first 51 bytes, 6 plus 45, then 6
    // zero bytes follow, so 45+2+6 = 53. The second block's pair covers 2+45 = 47 bytes, then 2
    // zeros, so 45+2+2 = 49.
    EXPECT_EQ(stored[0].size(), 53);
    EXPECT_EQ(stored[1].size(), 49);
    const QList<QByteArray> blocks = Ma1535RegisterSim::Blocks(lines);
    EXPECT_EQ(stored[0], lines[0] + Ma1535Frame::CheckPair(blocks[0].left(51)) + QByteArray(6, '\0'));
    EXPECT_EQ(stored[1], lines[1] + Ma1535Frame::CheckPair(blocks[1].left(47)) + QByteArray(2, '\0'));
    // The amount is shown divided by 100: 1050 gives 10.5 and -200 gives -2.0. Bob's tail keeps
    // the FF FF, NAK and ACK-like bytes as plain data.
    EXPECT_EQ(CashierRows(), QStringList({"1 1 3 10.5 Ann 000000000000000000000000000000",
                                          "2 2 1 -2.0 Bob ffff0000ffff1015d0060000000000"}));
    // The poll record is found by the report's PollId. That shows a completed poll both sets the
    // id and writes the record.
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {Cashier().PollId}));
    EXPECT_EQ(polls.FieldByName("Machine Id").AsString(), "Store 7 Reg 2");
    EXPECT_EQ(Reg().Trace(), QStringList({"< REQ y", "> BLOCK 1/2", "< NEXT", "> BLOCK 2/2", "< NEXT", "> EOT",
                                          "< NEXT"}));
    EXPECT_EQ(Reg().Frames().first(), Hex("d9 01 79 a1 0c"));
    EXPECT_EQ(link->Lines().mid(2), QStringList({"Reading Report Cashier", "PPE", "Saving Report to Database ",
                                                 "Save Completed", ""}));
    EXPECT_EQ(Steps().last(), "ReadRptCmplt-PollDone");
}

TEST_F(CommTecMa1535Test, ResetModeSendsTheResetCommandAndClearOnlySkipsTheLoad)
{
    const struct {
        int mode, clearOnly;
        bool reset, loaded;
    } cases[] = {{0, 1, false, true}, {1, 0, true, true}, {1, 1, true, false}};
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetReport('y', {tEcrRptMa1535TestCashier::Line({7, 1, 100, "Cy"})});
    // The table is not emptied between polls, so the expected row count adds up over the cases: 1,
    // 2, then still 2.
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " option 5 " << c.clearOnly);
        // Cleared on each pass so that a RESET seen belongs to this poll only.
        Reg().ClearTrace();
        ASSERT_EQ(Poll(c.mode, c.clearOnly), MpmSuccessfull);
        EXPECT_EQ(Reg().Trace().contains("< RESET y"), c.reset);
        if (c.reset) {
            // The reset command is the request form with dc. Here d c^01^79 = a4, and the frame
            // sums to 0 modulo 256.
            EXPECT_EQ(Reg().Frames().last(), Hex("dc 01 79 a4 06"));
        }
        rows += c.loaded;
        EXPECT_EQ(CashierRows().size(), rows);
    }
}

TEST_F(CommTecMa1535Test, AReportAnsweredByEotEndsAtOnceWithoutAPoll)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    ASSERT_EQ(Poll(), MpmSuccessfull);
    EXPECT_EQ(link->Lines().mid(2), QStringList({"Reading Report Cashier", "", "No Data in Report Cashier",
                                                 "Poll Canceled"}));
    // A report answered by EOT gets no poll id and no record among all polls. Nor is a reset sent.
    EXPECT_EQ(Cashier().PollId, 0);
    EXPECT_EQ(tEcrRpt::OpenAllPolls().RecordCount(), 0);
    EXPECT_FALSE(Reg().Trace().contains("< RESET y"));
}

TEST_F(CommTecMa1535Test, AReportBlockTimeOutIsAnsweredWithANak)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetReport('y', {tEcrRptMa1535TestCashier::Line({1, 1, 1, "A"}), tEcrRptMa1535TestCashier::Line({2, 2, 2, "B"})});
    // The answer to the first next command is lost: the program's NAK brings the block again.
    OnReceived("< NEXT", Ma1535RegisterSim::Fault::Silence);
    ASSERT_EQ(Poll(), MpmSuccessfull) << Reg().Trace().join('|').toStdString();
    EXPECT_EQ(CashierRows().size(), 2);
    EXPECT_TRUE(Reg().Trace().contains("< NAK"));
    // The letters read block, timeout, block, end.
    EXPECT_EQ(link->Lines()[3], "PTPE");
}

TEST_F(CommTecMa1535Test, SendsAProgramRecordByRecord)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Prg().SetRows(kItems.mid(0, 2));
    ASSERT_EQ(SendProgram(Prg()), MpmSuccessfull);

    // Each frame of a send waits for an ACK: the request, each record in its own block, then the
    // end block.
    EXPECT_EQ(Reg().Trace(), QStringList({"< SENDREQ A", "> ACK", "< DATA 1", "> ACK", "< DATA 2", "> ACK", "< END",
                                          "> ACK"}));
    const QList<QByteArray> records = itemRecords(kItems.mid(0, 2));
    // Sent blocks are counted from 1, which differs from the change send, where every block
    // carries counter 0.
    EXPECT_EQ(Reg().Frames(), QList<QByteArray>({Hex("d0 01 41 90 5e"), Ma1535Frame::DataBlock(1, records[0]),
                                                 Ma1535Frame::DataBlock(2, records[1]), Hex("ff ff 00 02")}));
    EXPECT_EQ(Reg().DataReceived('A'), records);
    // LastSnt is stamped only when the register has acknowledged the whole program. Every failed
    // send leaves it at 0.
    EXPECT_GT(Prg().LastSnt, 0) << "stamped once the register had it";
    EXPECT_EQ(link->Lines().mid(2), QStringList({"Sending Program Ma Item", "AAAE"}));
    EXPECT_EQ(Steps().last(), "SndPrgComplt-PollGood");
}

TEST_F(CommTecMa1535Test, ANakedBlockIsSentAgainUpToFiveTimes)
{
    const struct {
        int naks;
        tMpMessage result;
        const char* letters;
    } cases[] = {{5, MpmSuccessfull, "AANNNNNAAE"}, {6, MpmFailed, "AANNNNNNF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naks);
        Fresh();
        ASSERT_EQ(LogOn(), MpmSuccessfull);
        Prg().SetRows(kItems);
        int left = c.naks;
        Reg().SetReceiveHandler([&](const QString& e) {
            // left counts down on each DATA 2 the register receives, so exactly c.naks of them are
            // answered with a NAK.
            if (e == "< DATA 2" && left-- > 0)
                Reg().InjectFault(Ma1535RegisterSim::Fault::Nak);
        });
        ASSERT_EQ(SendProgram(Prg()), c.result);
        // However many NAKs, block 2 goes at most six times.
        EXPECT_EQ(Reg().Trace().count("< DATA 2"), std::min(c.naks + 1, 6));
        EXPECT_EQ(link->Lines().last(), QLatin1String(c.letters));
        EXPECT_EQ(Prg().LastSnt > 0, c.result == MpmSuccessfull);
    }
}

TEST_F(CommTecMa1535Test, ARegisterFallingSilentFailsTheSendByTheTimer)
{
    // Silent after block 2 (its answer and every repeat), or after the end block.
    const struct {
        const char* after;
        const char* letters;
    } cases[] = {{"< DATA 2", "AATTTTTF"}, {"< END", "AAATTTTTF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        Fresh();
        ASSERT_EQ(LogOn(), MpmSuccessfull);
        Prg().SetRows(kItems.mid(0, 2));
        OnReceived(QLatin1String(c.after), Ma1535RegisterSim::Fault::Silence, 20);
        ASSERT_EQ(SendProgram(Prg()), MpmFailed) << Reg().Trace().join('|').toStdString();
        EXPECT_EQ(link->Lines().last(), QLatin1String(c.letters));
        EXPECT_EQ(Prg().LastSnt, 0);
        EXPECT_EQ(link->clock.ActiveTimers(), 0);
    }
}

TEST_F(CommTecMa1535Test, ASendRequestRepeatedAfterATimeOutIsAcknowledged)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Prg().SetRows(kItems.mid(0, 1));
    OnReceived("< SENDREQ A", Ma1535RegisterSim::Fault::Silence);
    ASSERT_EQ(SendProgram(Prg()), MpmSuccessfull);
    // The first request goes unanswered. After its timeout the same request goes again, is
    // acknowledged, and the send goes on as usual.
    EXPECT_EQ(Reg().Trace(), QStringList({"< SENDREQ A", "> (silence)", "< SENDREQ A", "> ACK", "< DATA 1", "> ACK",
                                          "< END", "> ACK"}));
    EXPECT_EQ(link->Lines().last(), "TAAE");
}

TEST_F(CommTecMa1535Test, ASendTheRegisterRefusesOrThatHasNoDataEndsThere)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // Nothing to send: nothing goes, and that is no failure.
    ASSERT_EQ(SendProgram(Prg()), MpmSuccessfull);
    EXPECT_TRUE(Reg().Frames().isEmpty());
    EXPECT_EQ(link->Lines().mid(2), QStringList({"No Data for: Ma Item", "", "Poll CanceledE"}));

    // A register that answers the request with EOT has taken nothing.
    Prg().SetRows(kItems);
    Prg().LastSnt = 0;
    // A register program with no data makes the sim answer the send request with EOT. The request
    // is made twice, each time answered with EOT, and the send fails.
    Reg().SetProgram('A', {}, 0);
    ASSERT_EQ(SendProgram(Prg()), MpmFailed);
    EXPECT_EQ(Prg().LastSnt, 0);
    EXPECT_EQ(Reg().Trace(), QStringList({"< SENDREQ A", "> EOT", "< SENDREQ A", "> EOT"}));
    // The lines from the first send come first, so this send's lines start further on.
    EXPECT_EQ(link->Lines().mid(5), QStringList({"Sending Program Ma Item", "T", "No Data in Program Ma Item",
                                                 "Poll CanceledF"}));
}

TEST_F(CommTecMa1535Test, PluChangeBlocksAreUncountedAndPaced)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    tEcrPrgMa1535TestChange::ChangeRows = kItems;
    auto& changes = Prg<tEcrPrgMa1535TestChange>("tEcrPrgMa1535TestChange");
    ASSERT_EQ(SendProgram(changes), MpmSuccessfull);

    // Option 6 holds the number of change rows while the send runs, 3 here, and is set back to 0
    // afterwards. Ended records a single end of the change send, marked true.
    EXPECT_EQ(tEcrPrgMa1535TestChange::OptionAtSend, 3) << "option 6 counts the change rows";
    EXPECT_EQ(changes.GetOpt(6), 0) << "and is back to 0";
    EXPECT_EQ(tEcrPrgMa1535TestChange::Ended, QList<bool>{true});
    const QList<QByteArray>& frames = Reg().Frames();
    ASSERT_EQ(frames.size(), 5);
    // The request for 'C': d0^01^43 = 92, and the frame sums to 0 modulo 256.
    EXPECT_EQ(frames[0], Hex("d0 01 43 92 5a"));
    for (int i = 1; i <= 3; ++i) {
        // Every change block carries counter 0 whatever its place. Each is sent at least 20 ticks
        // after the frame before it.
        EXPECT_EQ(frames[i], Ma1535Frame::DataBlock(0, tEcrPrgMa1535TestItem::Record(kItems[i - 1]))) << i;
        // 20 ticks before each block, after the answer to the one before.
        EXPECT_GE(Reg().FrameTimes()[i] - Reg().FrameTimes()[i - 1], TickClock::Ticks(20)) << i;
    }
}

TEST_F(CommTecMa1535Test, ChainedProgramsRunOnOneConnection)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    for (char code : {'1', '2', '3'})
        Reg().SetProgram(code, itemRecords(kItems.mid(0, 1)), tEcrPrgMa1535TestItem::RecSize);
    ASSERT_EQ(Receive(Prg("tEcrPrgMa1535TestFirst")), MpmSuccessfull);
    // The chain sends the owner one message more than a single program would. Here there are two
    // successes.
    EXPECT_EQ(link->owner.Messages, QList<tMpMessage>({MpmSuccessfull, MpmSuccessfull})) << "one for the chain";
    QStringList requests;
    for (const QString& t : Reg().Trace())
        if (t.startsWith("< REQ"))
            requests << t;
    // The chained programs are asked for in chain order on the same connection, with no new logon
    // between them.
    EXPECT_EQ(requests, QStringList({"< REQ 1", "< REQ 2", "< REQ 3"}));
    for (const char* cls : {"tEcrPrgMa1535TestFirst", "tEcrPrgMa1535TestSecond", "tEcrPrgMa1535TestThird"})
        EXPECT_EQ(Prg(cls).Rows(), kItems.mid(0, 1)) << cls;

    // A send chains the same way.
    for (const char* cls : {"tEcrPrgMa1535TestFirst", "tEcrPrgMa1535TestSecond", "tEcrPrgMa1535TestThird"})
        Prg(cls).SetRows(kItems.mid(1, 1));
    ASSERT_EQ(SendProgram(Prg("tEcrPrgMa1535TestFirst")), MpmSuccessfull);
    // A send chain reaches the last program too. Its data arrives at the register and its LastSnt
    // is stamped.
    EXPECT_EQ(Reg().DataReceived('3'), itemRecords(kItems.mid(1, 1)));
    EXPECT_GT(Prg("tEcrPrgMa1535TestThird").LastSnt, 0);
}

TEST_F(CommTecMa1535Test, AChainNamingAMissingProgramEndsWithTheResult)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetProgram('9', itemRecords(kItems.mid(0, 1)), tEcrPrgMa1535TestItem::RecSize);
    ASSERT_EQ(Receive(Prg("tEcrPrgMa1535TestOrphan")), MpmSuccessfull);
    // A chain that names a program the model lacks ends as a plain receive ends, with the first
    // program's result and its rows stored.
    EXPECT_EQ(Steps().last(), "GetPrgCmplt-PollDone");
    EXPECT_EQ(Prg("tEcrPrgMa1535TestOrphan").Rows(), kItems.mid(0, 1));
}

TEST_F(CommTecMa1535Test, ATypeThatIsNotBuiltFailsAtOnce)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    // The plain program base is no TEC type: nothing goes on the line.
    ASSERT_EQ(Receive(Prg<tEcrPrg>("tEcrPrgTestItem")), MpmFailed);
    EXPECT_TRUE(Reg().Frames().isEmpty());
    EXPECT_EQ(link->Lines().last(), "F");
}

TEST_F(CommTecMa1535Test, ADroppedLineFailsThePollAndLeavesNoPartialFile)
{
    ASSERT_EQ(LogOn(), MpmSuccessfull);
    Reg().SetReport('y', {tEcrRptMa1535TestCashier::Line({1, 1, 1, "A"}), tEcrRptMa1535TestCashier::Line({2, 2, 2, "B"})});
    // The line is dropped when the register sees the first next command, so the poll ends part way
    // through the report.
    OnReceived("< NEXT", Ma1535RegisterSim::Fault::DropLine);
    ASSERT_EQ(Poll(), MpmFailed);
    EXPECT_TRUE(link->Lines()[link->Lines().size() - 2].startsWith("Line Dropped: "));
    // The work file of the failed poll is deleted, and no poll record is written.
    EXPECT_FALSE(QFile::exists(WorkFile()));
    EXPECT_EQ(tEcrRpt::OpenAllPolls().RecordCount(), 0);
}
