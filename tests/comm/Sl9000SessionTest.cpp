// An SL 9000 report poll end to end: the poll queue, the session owner, the
// communication window and the SL 9000 driver on a pseudo-terminal, with the
// simulated scale at the far end. Bytes travel for real while the manual
// clock stands still; the clock moves to its next timer only when the line
// is quiet.

#include "ComCtrlFmU.h"

#include "ActnUnit.h"
#include "SessionLineHome.h"
#include "Sl9000Sim.h"
#include "Sl9000TestTypes.h"

namespace {

class Sl9000Session : public SessionLineHome<Sl9000Sim> {
protected:
    void SetUp() override
    {
        SessionLineHome::SetUp();
        RegisterSl9000TestTypes();
    }

    Sl9000TestLogon logon;
    Sl9000Sim& scale = reg;
};

} // namespace

TEST_F(Sl9000Session, AQueuedReportPollRunsThroughTheDriverIntoAllPolls)
{
    std::unique_ptr<tMachine> m = NewMachine("S1", "Direct to COM1", "tEcrTecSl9000TestModel");
    m->SwitchType = "None";
    m->SwitchNumber = 0;
    Store(*m);
    scale.SetJob("840", {"SL9000 V2.80"});
    scale.SetJob("812", {"PLU 15", "PLU 2500"});

    std::unique_ptr<tActn> a = tActn::New(tActnRpt::StaticClass(), m.get(), *m->GetEcr());
    auto& poll = static_cast<tActnRpt&>(*a);
    poll.SetReport(*m->GetEcr()->FindRptByClass("tEcrRptSl9000TestPlu"));
    poll.Report->SetOptNum(0, 1);
    poll.Report->SetOptNum(1, 15);
    poll.Report->SetOptNum(2, 2500);
    ASSERT_EQ(RunQueued(*m, *a), "Successful") << scale.Trace().join('|').toStdString();
    EXPECT_EQ(Results, QStringList({"2"}));
    // The logon's job "840", then the report's "812" with its PLU range.
    EXPECT_EQ(scale.Commands(), QList<QByteArray>({"840", "812"}));
    ASSERT_EQ(scale.Requests().size(), 2);
    EXPECT_EQ(scale.Requests()[1], Sl9000Frame::Request("812", false, Sl9000Frame::PluRange(15, 2500)));
    EXPECT_EQ(Column(Data(), "SELECT \"EcrRptClass\" || ' ' || \"Machine Id\" FROM \"AllPolls\""),
              QStringList({"tEcrRptSl9000TestPlu S1"}));
    EXPECT_EQ(Column(Data(), "SELECT \"Data\" FROM \"Sl9000TestPlu\" ORDER BY \"Line\""),
              QStringList({"PLU 15", "PLU 2500"}));
    EXPECT_EQ(Column(Data(), "SELECT \"Result\" FROM \"CommLog\""), QStringList({"Successful"}));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}
