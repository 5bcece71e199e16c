// The MA 1535's PLUs on a real line: the MA 1535 driver on a pseudo-terminal
// with the simulated register at the far end. The PLU table comes back from
// the register; "PLU Changes Only" goes out as its change table, every block
// with the counter 00 00, is stamped sent with its build time, and a second
// send with nothing changed sends nothing and succeeds.

#include "Ma1535ProgramHome.h"

#include "ActnUnit.h"
#include "PluSaleList.h"
#include "TecDriverLine.h"
#include "WallClock.h"
#include "models/ma1535/EcrPrgTecMA1535Plu.h"

namespace {

QByteArray pluRecord(int code, const char* name, int cents)
{
    return QByteArray::fromHex(QByteArray::number(code).rightJustified(14, '0')) +
           QByteArray(name).leftJustified(18, ' ') + QByteArray::fromHex(QByteArray::number(cents).rightJustified(8, '0')) +
           QByteArray(8, '\0') + Hex("01 02 04 11 37 00 00 00 00 01");
}

class PluMa1535Line : public Ma1535ProgramHome {
protected:
    void SetUp() override
    {
        Ma1535ProgramHome::SetUp();
        RegisterActnClasses();
        Ma1535::SetPluClock(&wall);
        link = std::make_unique<Ma1535DriverLine>();
        link->Attach(*machine, Home());
        link->reg.SetClock(link->clock);
        link->driver.Start();
        ASSERT_EQ(link->Run(), MpmSuccessfull);
        link->reg.ClearTrace();
    }
    void TearDown() override
    {
        link.reset();
        Ma1535::SetPluClock(nullptr);
        Ma1535ProgramHome::TearDown();
    }
    std::optional<tMpMessage> Run(TClassRef kind, tEcrPrg& prg)
    {
        std::unique_ptr<tActn> a = tActn::New(kind, machine.get(), *machine->GetEcr());
        static_cast<TProgramAction&>(*a).SetProgram(prg);
        link->driver.PerformAction(*a);
        return link->Run();
    }
    QStringList Requests()
    {
        QStringList out;
        for (const QString& t : link->reg.Trace())
            if (t.startsWith(QLatin1String("< SENDREQ")) || t.startsWith(QLatin1String("< DATA")))
                out << t.mid(2);
        return out;
    }

    ManualWallClock wall{EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0, 0)};
    std::unique_ptr<Ma1535DriverLine> link;
};

} // namespace

TEST_F(PluMa1535Line, ThePluTableComesBackFromTheRegister)
{
    const QList<QByteArray> records = {pluRecord(123, "MILK", 1234), pluRecord(4567, "BREAD", 249),
                                       pluRecord(89, "EGGS", 399)};
    link->reg.SetProgram('\x04', records, 47);
    tEcrPrg& plu = Prg("tEcrPrgTecMa1535PLU");
    ASSERT_EQ(Run(tActnPrgRec::StaticClass(), plu), MpmSuccessfull);
    const std::vector<PrgRow> rows = Rows(plu);
    ASSERT_EQ(rows.size(), 3u);
    // Key order: code, then the record's place.
    EXPECT_EQ(rows[0].mid(0, 4), (PrgRow{"89", "3", QStringLiteral("EGGS").leftJustified(18), "3.99"}));
    EXPECT_EQ(rows[1].mid(0, 4), (PrgRow{"123", "1", QStringLiteral("MILK").leftJustified(18), "12.34"}));
    EXPECT_EQ(rows[2].mid(0, 4), (PrgRow{"4567", "2", QStringLiteral("BREAD").leftJustified(18), "2.49"}));
    EXPECT_GT(plu.LastSvd, 0);
}

TEST_F(PluMa1535Line, PluChangesGoOutUncountedAndAreStampedSentOnlyOnce)
{
    tEcrPrg& plu = Prg("tEcrPrgTecMa1535PLU");
    Receive(plu, {pluRecord(123, "MILK", 1234), pluRecord(1234, "BREAD", 249), pluRecord(89, "EGGS", 399)});
    plu.LastSnt = wall.Now() - 1.0 / 24; // before the receive's stamps
    SetRows(Prg("tEcrPrgTecMA1535PLUSale"), {[&](TableCursor& t) {
                t.FieldByName("List Num").SetAsInteger(1);
                t.FieldByName("List Begin Date").SetAsDateTime(wall.Now() - 1);
                t.FieldByName("List End Date").SetAsDateTime(wall.Now() + 1);
                t.FieldByName("List Items").SetAsBytes(PluSale::WriteItems({{"1234", "BREAD", "$2.49", "$1.99"}}));
            }});
    wall.Advance(60 * 1000);
    link->reg.SetProgram('\x04', {}, 47);
    auto& change = dynamic_cast<tEcrPrgTecMa1535PLUChange&>(Prg("tEcrPrgTecMa1535PLUChange"));
    ASSERT_EQ(Run(tActnPrgSnd::StaticClass(), change), MpmSuccessfull);
    EXPECT_EQ(Requests(), QStringList({"SENDREQ \x04", "DATA 0", "DATA 0", "DATA 0"}));
    QByteArray bread = pluRecord(1234, "BREAD", 199);
    EXPECT_EQ(link->reg.DataReceived('\x04'),
              (QList<QByteArray>{pluRecord(89, "EGGS", 399), pluRecord(123, "MILK", 1234), bread}));
    EXPECT_EQ(change.LastSnt, wall.Now());
    EXPECT_EQ(change.GetOpt(6), 0);

    // Nothing changed since but the PLU on sale; once its list has ended it
    // goes back at its own price, then nothing is left to send.
    link->reg.ClearTrace();
    wall.Advance(2LL * 24 * 60 * 60 * 1000);
    ASSERT_EQ(Run(tActnPrgSnd::StaticClass(), change), MpmSuccessfull);
    EXPECT_EQ(link->reg.DataReceived('\x04').size(), 4);
    EXPECT_EQ(link->reg.DataReceived('\x04').back(), pluRecord(1234, "BREAD", 249));
    link->reg.ClearTrace();
    wall.Advance(60 * 1000);
    ASSERT_EQ(Run(tActnPrgSnd::StaticClass(), change), MpmSuccessfull);
    EXPECT_EQ(Requests(), QStringList());
}
