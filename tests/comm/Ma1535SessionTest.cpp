// An MA 1535 report poll end to end: the poll queue, the session owner, the
// communication window and the MA 1535 driver on a pseudo-terminal, with the
// simulated MA 1535 register at the far end. Bytes travel for real while the
// manual clock stands still; the clock moves to its next timer only when the
// line is quiet.

#include "ComCtrlFmU.h"

#include "ActnUnit.h"
#include "Ma1535RegisterSim.h"
#include "Ma1535TestTypes.h"
#include "SessionLineHome.h"
#include "TecText.h"

namespace {

class Ma1535Session : public SessionLineHome<Ma1535RegisterSim> {
protected:
    void SetUp() override
    {
        SessionLineHome::SetUp();
        RegisterMa1535TestTypes();
    }
};

} // namespace

TEST_F(Ma1535Session, AQueuedReportPollRunsThroughTheDriverIntoAllPolls)
{
    std::unique_ptr<tMachine> m = NewMachine("M1", "Direct to COM1", "tEcrTecMa1535TestModel");
    m->SwitchType = "None";
    m->SwitchNumber = 0;
    Store(*m);
    reg.SetReport('y', {tEcrRptMa1535TestCashier::Line({1, 3, 1050, "Ann"}),
                        tEcrRptMa1535TestCashier::Line({2, 1, 200, "Bob", Hex("ff ff 00 02")})});

    std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), m.get(), *m->GetEcr());
    static_cast<tActnRpt&>(*a).SetReport(*m->GetEcr()->FindRptByClass("tEcrRptMa1535TestCashier"));
    ASSERT_EQ(RunQueued(*m, *a), "Successful") << reg.Trace().join('|').toStdString();
    EXPECT_EQ(Results, QStringList({"2"}));
    // Machine 3's cashier report: one request, two blocks, the EOT; no reset.
    EXPECT_EQ(reg.Trace(), QStringList({"< REQ y", "> BLOCK 1/2", "< NEXT", "> BLOCK 2/2", "< NEXT", "> EOT", "< NEXT"}));
    EXPECT_EQ(reg.LastMachine(), 3);
    const QStringList polls = Column(Data(), "SELECT \"EcrRptClass\" || ' ' || \"Machine Id\" FROM \"AllPolls\"");
    EXPECT_EQ(polls, QStringList({"tEcrRptMa1535TestCashier M1"}));
    EXPECT_EQ(Column(Data(), "SELECT \"Name\" || ' ' || \"Tail\" FROM \"Ma1535TestCashier\" ORDER BY \"Line\""),
              QStringList({"Ann 000000000000000000000000000000", "Bob ffff00020000000000000000000000"}));
    const QStringList log = Column(Data(), "SELECT \"Result\" FROM \"CommLog\"");
    EXPECT_EQ(log, QStringList({"Successful"}));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}
