// An MA 1535 report poll end to end: the poll queue, the session owner, the
// communication window and the MA 1535 driver on a pseudo-terminal, with the
// simulated MA 1535 register at the far end. Bytes travel for real while the
// manual clock stands still; the clock moves to its next timer only when the
// line is quiet.

#include "ComCtrlFmU.h"

#include "ActnUnit.h"
#include "CommunicateLogic.h"
#include "DmAllPolls.h"
#include "GlobalValues.h"
#include "Ma1535RegisterSim.h"
#include "Ma1535TestTypes.h"
#include "PollingHome.h"
#include "RecordingUi.h"
#include "TecText.h"
#include "WaitFor.h"
#include "WallClock.h"

#include <QPointer>

namespace {

class Ma1535Session : public PollingHome {
protected:
    void SetUp() override
    {
        PollingHome::SetUp();
        RegisterMa1535TestTypes();
        RegisterHistoryClasses();
        CreateHistory().SetClock([this] { return clock.Now(); });
        owner = std::make_unique<TfmComCtrl>(queue, clock, [this](const TCommWindowParams& p) {
            auto w = std::make_unique<TCommunicateLogic>(p);
            // The window's line is counted from here: its port is quiet now.
            window = w.get();
            in0 = wire.BytesIn();
            out0 = wire.BytesOut();
            return w;
        });
        SetPollSessionOwner(owner.get());
        OpenSettings("Ports")->WriteString("COM1", wire.DevicePath());
    }
    void TearDown() override
    {
        SetPollSessionOwner(nullptr);
        owner.reset();
        FreeHistory();
        FreeAllPolls();
        PollingHome::TearDown();
    }

    // Every byte written by one side has been read by the other.
    bool Quiet() const
    {
        if (wire.Unwritten() != 0)
            return false;
        if (!window || !window->Line().IsOpen())
            return true;
        const SerialLine& line = window->Line();
        return line.BytesToWrite() == 0 && wire.BytesIn() - in0 == line.BytesWritten() &&
               line.BytesReceived() == wire.BytesOut() - out0;
    }
    // Runs the queue until nothing is pending and every session has ended.
    bool RunAll(int maxTimers = 20000)
    {
        for (int i = 0; i < maxTimers; ++i) {
            if (!SettleUntilQuiet([this] { return Quiet(); }))
                return false;
            if (CreateHistory().GetPendingIds().isEmpty() && owner->SessionCount() == 0 && owner->SlotTop == 0)
                return true;
            if (!clock.Ticks().AdvanceToNext())
                return false;
        }
        return false;
    }

    RecordingUi ui;
    ManualWallClock clock{EncodeDate(2024, 3, 5) + EncodeTime(22, 0, 0, 0)};
    THistorySessionQueue queue;
    std::unique_ptr<TfmComCtrl> owner;
    PtyChannel wire;
    Ma1535RegisterSim reg{wire};
    QPointer<TCommunicateLogic> window;
    qint64 in0 = 0, out0 = 0;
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
    QStringList results;
    std::unique_ptr<tHistoryEvent> e = tHistoryEvent::Create(
        false, "User", "Nightly", m->MachineId, m->CommPort, a.get(),
        [&](int result) { results << QString::number(result); });
    CreateHistory().AddPending(*e);
    CreateHistory().StartNext("Direct to COM1");
    ASSERT_TRUE(RunAll());

    const QStringList ids = Column(Data(), "SELECT \"HisEvId\" FROM \"History\"");
    ASSERT_EQ(ids.size(), 1) << reg.Trace().join('|').toStdString();
    std::unique_ptr<tHistoryEvent> done = GetHistoryEvent(ids[0]);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(tHistory::StatusName(done->Status), "Successful");
    EXPECT_EQ(results, QStringList({"2"}));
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
