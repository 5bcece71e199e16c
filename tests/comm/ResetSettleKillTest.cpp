// A reset read's record says only what is known of the register's reset.
// The reset is settled as soon as the bytes the register resets on have gone
// to the line: the last acknowledgement of a TEC register's confirming pass,
// the MA 1535's reset command. Killed while those bytes were on their way,
// the event fails saying that the register may not have been reset, and to
// check it; "was not reset" is said only where they never went out. Killed
// as the register takes the reset, the event is Successful. A settle that
// the disk refuses leaves no record that says two things: the event is
// Successful, as the register was reset, and its marks go with it into the
// History.

#include "ResetReadHome.h"

namespace {

const char* const kMayNotReset = "Ruvello ended while the event was running; the report was stored and the "
                                 "register may not have been reset: check it before its next reset read";
const char* const kMayNotResetKept = "Ruvello ended while the event was running; the report was stored and the "
                                     "register may not have been reset: check it before its next reset read; the "
                                     "report as received is kept in {kept}";

// The confirming pass's last block has come and is kept: the acknowledgement
// the register clears on is marked going out ("reset sending"), has been
// taken by the line ("reset sent"), reaches the register ("register
// cleared"). Once on the line it reaches the register, whatever happens to
// the program.
const ResetKill kConfirmationKills[] = {
    {"WhenTheConfirmationGoesOut", "reset sending", 1, "Failed M1", 1, false, kMayNotResetKept},
    {"WhenTheLineHasTakenTheConfirmation", "reset sent", 1, "Failed M1", 1, true, kMayNotResetKept},
    {"AsTheRegisterClears", "register cleared", 1, "Successful M1", 1, true, kResetKept},
};

// The MA 1535's reset command, after the report's save.
const ResetKill kResetCommandKills[] = {
    {"WhenTheResetCommandGoesOut", "reset sending", 1, "Failed M1", 1, false, kMayNotReset},
    {"WhenTheLineHasTakenTheResetCommand", "reset sent", 1, "Failed M1", 1, true, kMayNotReset},
    {"AsTheRegisterTakesTheReset", "register reset", 1, "Successful M1", 1, true, ""},
};

} // namespace

TEST_P(Ma1650CashierZ, SaysOnlyWhatIsKnownOfTheReset)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecMa1650");
    std::unique_ptr<tActn> a = CashierZ(*m);
    Check(GetParam(), *m, *a);
}

TEST_P(Tec1350ResetRead, SaysOnlyWhatIsKnownOfTheReset)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTec1350");
    std::unique_ptr<tActn> a = ResetRead(*m, "tEcrRptTec1350Dept");
    Check(GetParam(), *m, *a);
}

TEST_P(Ma1535ResetRead, SaysOnlyWhatIsKnownOfTheReset)
{
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecMa1535TestModel");
    std::unique_ptr<tActn> a = ResetRead(*m);
    Check(GetParam(), *m, *a);
}

INSTANTIATE_TEST_SUITE_P(ResetSettle, Ma1650CashierZ, testing::ValuesIn(kConfirmationKills), ResetKillName);
INSTANTIATE_TEST_SUITE_P(ResetSettle, Tec1350ResetRead, testing::ValuesIn(kConfirmationKills), ResetKillName);
INSTANTIATE_TEST_SUITE_P(ResetSettle, Ma1535ResetRead, testing::ValuesIn(kResetCommandKills), ResetKillName);

TEST_F(Ma1650CashierZ, ASettleTheDiskRefusesLeavesTheEventSuccessfulWithoutAMark)
{
    RefuseTheSettle();
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecMa1650");
    std::unique_ptr<tActn> a = CashierZ(*m);
    ExpectRefusedSettleRecorded(RunQueued(*m, *a));
}

TEST_F(Tec1350ResetRead, ASettleTheDiskRefusesLeavesTheEventSuccessfulWithoutAMark)
{
    RefuseTheSettle();
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTec1350");
    std::unique_ptr<tActn> a = ResetRead(*m, "tEcrRptTec1350Dept");
    ExpectRefusedSettleRecorded(RunQueued(*m, *a));
}

TEST_F(Ma1535ResetRead, ASettleTheDiskRefusesLeavesTheEventSuccessfulWithoutAMark)
{
    RefuseTheSettle();
    std::unique_ptr<tMachine> m = StoredMachine("tEcrTecMa1535TestModel");
    std::unique_ptr<tActn> a = ResetRead(*m);
    ExpectRefusedSettleRecorded(RunQueued(*m, *a));
}
