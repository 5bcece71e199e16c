// Reset reads that the register takes only after the report is saved: the
// MA 1650's Cashier Z read by cashier, whose reset a second request pass
// confirms; the 1350's reset read, confirmed by its second request; the
// MA 1535's reset read, whose reset command follows the save. Each runs
// against a simulated register that resets only on that confirmation.
// Ruvello is killed (kill -9) at each point from the save to the end of the
// confirmation, and then starts as the program does. Whatever the moment,
// the event is Successful only when the register was reset; otherwise it
// fails, and once the report is stored its reason says that the register
// was not reset, so that its next reset read repeats these totals. The
// stored poll stays.

#include "KilledJobHome.h"
#include "Ma1535RegisterSim.h"
#include "Ma1535TestTypes.h"
#include "MainMenuLogic.h"
#include "PrgFraming.h"

#include "../reports/models/tec1350/Tec1350Home.h"
#include "../reports/models/tec1450/Tec1450Blocks.h"

#include <QDir>
#include <QFile>

namespace {

// A kill: where (a stop point and its passing), what the next start records
// (the History's line), how many polls are then stored, whether the
// register was reset, and the event's Message, in which "{kept}" stands for
// the path of the kept file left.
struct ResetKill {
    const char* name;
    const char* where;
    int nth;
    const char* recorded;
    int polls;
    bool reset;
    const char* message;
};
void PrintTo(const ResetKill& k, std::ostream* os)
{
    *os << k.name;
}
std::string ResetKillName(const testing::TestParamInfo<ResetKill>& info)
{
    return info.param.name;
}

const char* const kNotStored = "Ruvello ended while the event was running";
const char* const kNotStoredKept = "Ruvello ended while the event was running; the report as received is kept in "
                                   "{kept}";
const char* const kNotReset = "Ruvello ended while the event was running; the report was stored and the register "
                              "was not reset: its next reset read repeats these totals";
const char* const kNotResetKept = "Ruvello ended while the event was running; the report was stored and the "
                                  "register was not reset: its next reset read repeats these totals; the report as "
                                  "received is kept in {kept}";
const char* const kResetKept = "the report as received is kept in {kept}";

// The register's answer to the confirming request reaches the program, and
// the program acknowledges its last block: the register resets then. Its
// answer is kept on the disk before that acknowledgement, and stored too.
// "confirming request" is the register's own stop point: the request with
// the status 02 has reached it.
const ResetKill kConfirmingPassKills[] = {
    {"WhileTheReportIsSaved", "poll saving", 1, "Failed M1", 0, false, kNotStoredKept},
    {"AfterTheReportsCommit", "poll saved", 1, "Failed M1", 1, false, kNotReset},
    {"AsTheConfirmingRequestArrives", "confirming request", 1, "Failed M1", 1, false, kNotReset},
    {"WhenTheConfirmingAnswerIsKept", "report kept", 2, "Failed M1", 1, false, kNotResetKept},
    {"WhenTheResetIsConfirmed", "reset settled", 1, "Successful M1", 1, true, kResetKept},
    {"WhileTheConfirmingAnswerIsSaved", "poll saving", 2, "Successful M1", 1, true, kResetKept},
    {"AfterTheConfirmingAnswersCommit", "poll saved", 2, "Successful M1", 2, true, ""},
};

// The MA 1535 sends the reset command after the save; nothing answers it.
const ResetKill kResetCommandKills[] = {
    {"WhileTheReportIsSaved", "poll saving", 1, "Failed M1", 0, false, kNotStored},
    {"AfterTheReportsCommit", "poll saved", 1, "Failed M1", 1, false, kNotReset},
    {"WhenTheResetIsConfirmed", "reset settled", 1, "Successful M1", 1, true, ""},
};

// What the register does that outlives the program killed: a line in a file
// of the home.
template <class Sim>
class ResetReadHome : public KilledJobHome<Sim> {
protected:
    void SetUp() override
    {
        KilledJobHome<Sim>::SetUp();
        resetFile = QDir(this->Home()).filePath(QStringLiteral("reset.txt"));
    }
    void RecordReset()
    {
        QFile f(resetFile);
        if (f.open(QIODevice::Append))
            f.write("reset\n");
    }
    bool RegisterReset() const { return QFile::exists(resetFile); }

    // Ruvello's own start: the main window's first activation.
    void StartAsTheProgram()
    {
        FreeHistory();
        FreeAllPolls();
        TMainMenuLogic().InitializeVariables();
    }
    // Kills the reset read where the case says, starts again and looks at
    // what is recorded.
    void Check(const ResetKill& k, const tMachine& m, tActn& a)
    {
        ASSERT_TRUE(this->KilledAt(k.where, m, a, k.nth)) << "not killed at " << k.where << " " << k.nth;
        ASSERT_EQ(this->Queue(), QStringList({"pending 1"})) << "killed with its event pending";

        StartAsTheProgram();
        EXPECT_EQ(this->Queue(), QStringList({k.recorded, "pending 0"}));
        EXPECT_EQ(this->RowCount("AllPolls"), k.polls) << "a stored poll stays";
        EXPECT_EQ(RegisterReset(), k.reset);
        const QDir received(QDir(this->Data().Folder()).filePath(QStringLiteral("Received")));
        const QStringList kept = received.entryList({QStringLiteral("*.ECR")}, QDir::Files);
        QString message = k.message;
        if (message.contains("{kept}")) {
            ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
            message.replace("{kept}", received.filePath(kept[0]));
        } else {
            EXPECT_EQ(kept, QStringList()) << "a stored report keeps no file";
        }
        EXPECT_EQ(this->LastMessage(), message);

        // Successful exactly when the register was reset; a stored poll of
        // a register not reset says so.
        const bool successful = QString(k.recorded).startsWith("Successful");
        EXPECT_EQ(successful, RegisterReset());
        if (!successful && k.polls > 0) {
            EXPECT_TRUE(this->LastMessage().contains("the register was not reset"));
        }
    }

    QString resetFile;
};

// A TEC register whose resets a second request confirms: the request with
// the status 02 is a stop point of the kills.
class ConfirmedResetRead : public ResetReadHome<TecRegisterSim>, public testing::WithParamInterface<ResetKill> {
protected:
    void SetUp() override
    {
        ResetReadHome::SetUp();
        RegisterTecTestTypes();
        reg.AnswerCommands(true);
        reg.SetProgram("P0", TecProgramReply("P0", {Hex("24 10 03 14 30 00 00 00 00 00")}, 1));
        reg.ConfirmResets(true);
        QObject::connect(&reg, &TecRegisterSim::cleared, &reg, [this] { RecordReset(); });
        reg.SetFrameHandler([](const QByteArray& payload) {
            TecRegisterSim::Command c;
            if (TecRegisterSim::ParseCommand(payload, &c) && c.kind == '3' && c.status == 0x02)
                StopPoint("confirming request");
        });
    }
    // The reset read of the machine's report of that class, daily.
    static std::unique_ptr<tActn> ResetRead(tMachine& m, const char* cls)
    {
        std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), &m, *m.GetEcr());
        auto& r = static_cast<tActnRpt&>(*a);
        r.SetReport(*m.GetEcr()->FindRptByClass(QLatin1String(cls)));
        r.Report->SetOpt(1, 0);
        r.Report->SetOpt(2, 1);
        return a;
    }
    // Payloads of blocks as the register sends them.
    static QList<QByteArray> Sent(const QList<QByteArray>& blocks)
    {
        QList<QByteArray> payloads;
        for (const QByteArray& b : blocks)
            payloads << Payload(b);
        return payloads;
    }
};

class Ma1650CashierZ : public ConfirmedResetRead {
protected:
    void SetUp() override
    {
        ConfirmedResetRead::SetUp();
        using namespace Tec1450Test;
        reg.SetReport("ZD", Sent(QList<QByteArray>{headerBlock({'Z', 2024, 3, 5, 4, 0})} +
                                 cashierBlocks(Ma, {12, "JOE   ", "BLOGGS"}, true, 77)));
    }
    // Option 2 = 1 (reset), option 7 = 2 (the Master), Cashier option 0 = 1:
    // the read that a second request pass confirms.
    static std::unique_ptr<tActn> CashierZ(tMachine& m)
    {
        std::unique_ptr<tActn> a = ResetRead(m, "tEcrRptTecMa1650Cashier");
        tEcrRpt& cashier = *static_cast<tActnRpt&>(*a).Report;
        cashier.SetOpt(7, 2);
        cashier.OptNums[0] = 1;
        return a;
    }
};

class Tec1350ResetRead : public ConfirmedResetRead {
protected:
    void SetUp() override
    {
        ConfirmedResetRead::SetUp();
        reg.SetCheckIncoming(false); // the program sends check byte 00 to the 1350
        reg.SetProgram("#", TecProgramReply("#", {QByteArray(24, char(0xA9))}, 7, PrgFramings::Tec1350.Header));
        reg.SetReport(QByteArray("3\x03", 2),
                      Sent(poll1350({'3', 24, 3, 5, 7, 42}, {block1350({deptHeader1350(3, 12), data1350(123456, 1250)})})));
    }
};

class Ma1535ResetRead : public ResetReadHome<Ma1535RegisterSim>, public testing::WithParamInterface<ResetKill> {
protected:
    void SetUp() override
    {
        ResetReadHome::SetUp();
        RegisterMa1535TestTypes();
        reg.SetReport('y', {tEcrRptMa1535TestCashier::Line({1, 3, 1050, "Ann"}),
                            tEcrRptMa1535TestCashier::Line({2, 1, 200, "Bob"})});
        reg.SetReceiveHandler([this](const QString& entry) {
            if (entry.startsWith("< RESET"))
                RecordReset();
        });
    }
};

} // namespace

TEST_P(Ma1650CashierZ, IsSuccessfulOnlyWhenTheRegisterWasReset)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecMa1650");
    std::unique_ptr<tActn> a = CashierZ(*m);
    Check(GetParam(), *m, *a);
}

TEST_P(Tec1350ResetRead, IsSuccessfulOnlyWhenTheRegisterWasReset)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTec1350");
    std::unique_ptr<tActn> a = ResetRead(*m, "tEcrRptTec1350Dept");
    Check(GetParam(), *m, *a);
}

TEST_P(Ma1535ResetRead, IsSuccessfulOnlyWhenTheRegisterWasReset)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecMa1535TestModel");
    std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), m.get(), *m->GetEcr());
    static_cast<tActnRpt&>(*a).SetReport(*m->GetEcr()->FindRptByClass("tEcrRptMa1535TestCashier"));
    static_cast<tActnRpt&>(*a).Report->SetOpt(2, 1);
    Check(GetParam(), *m, *a);
}

INSTANTIATE_TEST_SUITE_P(ResetRead, Ma1650CashierZ, testing::ValuesIn(kConfirmingPassKills), ResetKillName);
INSTANTIATE_TEST_SUITE_P(ResetRead, Tec1350ResetRead, testing::ValuesIn(kConfirmingPassKills), ResetKillName);
INSTANTIATE_TEST_SUITE_P(ResetRead, Ma1535ResetRead, testing::ValuesIn(kResetCommandKills), ResetKillName);

// Not killed, the read is recorded Successful with the register reset once,
// on its confirmation, and no mark of the job is left.
TEST_F(Ma1650CashierZ, NotKilledTheRegisterIsResetOnTheConfirmingPass)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecMa1650");
    std::unique_ptr<tActn> a = CashierZ(*m);
    EXPECT_EQ(RunQueued(*m, *a), "Successful");
    EXPECT_EQ(reg.Cleared(), QList<int>({1}));
    EXPECT_EQ(LastMessage(), "");
    EXPECT_EQ(RowCount("SavedJobs"), 0);
}

// The register answers nothing more once the confirming request comes: the
// event fails saying that the report was stored and the register was not
// reset, and the poll stays.
TEST_F(Ma1650CashierZ, AConfirmingPassThatFailsSaysTheRegisterWasNotReset)
{
    CreateHistory().SetInitRetry(0);
    CreateHistory().SetDefRetry(0);
    bool silenced = false;
    reg.SetFrameHandler([&](const QByteArray& payload) {
        TecRegisterSim::Command c;
        if (!silenced && TecRegisterSim::ParseCommand(payload, &c) && c.kind == '3' && c.status == 0x02) {
            reg.InjectFault(TecRegisterSim::Fault::Silence, 1000);
            silenced = true;
        }
    });
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecMa1650");
    std::unique_ptr<tActn> a = CashierZ(*m);
    EXPECT_EQ(RunQueued(*m, *a), "Failed");
    EXPECT_EQ(reg.Cleared(), QList<int>());
    EXPECT_EQ(RowCount("AllPolls"), 1);
    EXPECT_EQ(LastMessage(), "No answer from the register; the report was stored and the register was not reset: "
                             "its next reset read repeats these totals");
    EXPECT_EQ(RowCount("SavedJobs"), 0);
}

