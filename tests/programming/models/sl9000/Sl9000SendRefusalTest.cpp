// An SL 9000 PLU send whose table holds a text the 7-bit line cannot carry,
// through the real session path (the poll queue, the session owner, the
// communication window and the scale driver on a pseudo-terminal, the
// simulated scale at the far end): the send is refused naming the program,
// the row and the field, nothing reaches the scale and the program is not
// stamped sent.

#include "ActnUnit.h"
#include "SessionLineHome.h"
#include "Sl9000Sim.h"
#include "TecTestTypes.h"
#include "models/sl9000/EcrPrgTecSL9000Dm.h"

namespace {

class Sl9000SendRefusal : public SessionLineHome<Sl9000Sim> {
protected:
    void SetUp() override
    {
        SessionLineHome::SetUp();
        RegisterTecTestTypes();
        OpenProgDatabase();
        reg.SetJob("840", {"240309140500"}); // the logon: the scale's clock
        machine = NewMachine("SCALE", "Direct to COM1", "tEcrTecSL9000V28");
        machine->SwitchType = "None";
        machine->SwitchNumber = 0;
        Store(*machine);
    }
    void TearDown() override
    {
        machine.reset();
        SessionLineHome::TearDown();
    }
    tEcrPrg& plu() { return *tEcr::FindPrgByClass(machine->GetEcr(), QStringLiteral("tEcrPrgTecSL9000PLUV28")); }

    std::unique_ptr<tMachine> machine;
};

} // namespace

TEST_F(Sl9000SendRefusal, APluNameBeyondSevenBitsFailsTheSendNamingProgramRowAndField)
{
    // A name typed elsewhere than on the scale's screens, which refuse it.
    TableCursor& t = plu().OpenPrgTable();
    t.First();
    t.Edit();
    t.FieldByName("Name1").SetAsString(QString::fromUtf8("CAFÉ"));
    t.Post();
    t.Close();

    std::unique_ptr<tActn> a = tActn::New(tActnPrgSnd::StaticClass(), machine.get(), *machine->GetEcr());
    static_cast<TProgramAction&>(*a).SetProgram(plu());
    EXPECT_EQ(RunQueued(*machine, *a), "Failed") << reg.Trace().join('|').toStdString();

    const QStringList ids = Column(Data(), "SELECT \"HisEvId\" FROM \"History\"");
    ASSERT_EQ(ids.size(), 1);
    const std::unique_ptr<tHistoryEvent> e = GetHistoryEvent(ids[0]);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message, QString::fromUtf8("Got Exception Converting Data, Aborting - PLU, row 1: Name1 cannot hold "
                                            "\"É\": the register has no such character."));
    // The scale was logged on to, but no PLU command or frame reached it, and
    // the program was never stamped sent.
    EXPECT_EQ(reg.Commands(), QList<QByteArray>({"840"})) << reg.Trace().join('|').toStdString();
    EXPECT_TRUE(reg.DataFrames().isEmpty());
    const std::unique_ptr<tMachine> stored = GetMachine(machine->MachineId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(tEcr::FindPrgByClass(stored->GetEcr(), QStringLiteral("tEcrPrgTecSL9000PLUV28"))->LastSnt, 0);
}
