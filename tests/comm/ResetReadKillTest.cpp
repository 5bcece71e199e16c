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

#include "ResetReadHome.h"

namespace {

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
    std::unique_ptr<tActn> a = ResetRead(*m);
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

