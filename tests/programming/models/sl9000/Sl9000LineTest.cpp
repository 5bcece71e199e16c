// An SL 9000 of ROM 2.8 on a pseudo-terminal, the simulated scale at the far
// end and the real driver between: logon, the PLU table received, the PLU
// changes sent to the "F" status, the delete queue sent, an hourly report
// polled into its rows.

#include "Sl9000LineHome.h"

#include "TecText.h"

namespace {

// A ROM 2.8 PLU record: department, PLU, name, price in cents, the Bold flags.
QByteArray plu28Record(int dept, int plu, const QByteArray& name, int cents, uint8_t bold)
{
    QByteArray r = Digits(dept, 4) + Digits(plu, 6) + Digits(plu, 6) + name.leftJustified(32, ' ') +
                   QByteArray(96, ' ') + "0010" + Digits(cents, 6) + "000000" + "0000" + "00" + "0000" + "000";
    r += char(bold);
    r += char(0);
    r += "0" "00000" "00";
    return r;
}

using Sl9000LineTest = Sl9000LineHome;

} // namespace

TEST_F(Sl9000LineTest, TheScaleIsReceivedSentAndPolledThroughTheRealDriver)
{
    link->driver.Start();
    ASSERT_EQ(link->Run(), MpmSuccessfull) << link->Lines().join('|').toStdString();
    EXPECT_EQ(PrgRows(*link->driver.LogonPrg()), std::vector<PrgRow>({{"24", "3", "9", "14", "5", "0"}}));

    // The PLU table: two frames, the second's flag byte 0x03 (Bold1 and Bold2) inside its data.
    const QByteArray bread = plu28Record(1, 12, "BREAD", 249, 0);
    const QByteArray rolls = plu28Record(2, 40, "ROLLS", 1999, 0x03);
    link->reg.SetJob("880", {bread, rolls});
    auto& plu = Program<tEcrPrgTecSL9000PLU>("tEcrPrgTecSL9000PLUV28");
    ASSERT_EQ(Run(tActnPrgRec::StaticClass(), &plu), MpmSuccessfull) << link->Lines().join('|').toStdString();
    const std::vector<PrgRow> received = PrgRows(plu);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].mid(0, 9), PrgRow({"40", "40", "2", QString("ROLLS").leftJustified(32, ' '), "True", QString(32, ' '),
                                         "True", QString(32, ' '), "False"}));
    EXPECT_EQ(link->reg.Commands().mid(1), QList<QByteArray>({"880"}));

    // The changes: never sent before, both PLUs go, frame by frame, and the "F" status completes the send.
    auto& change = Program<tEcrPrgTecSL9000PLUV28Change>("tEcrPrgTecSL9000PLUV28Change");
    ASSERT_EQ(Run(tActnPrgSnd::StaticClass(), &change), MpmSuccessfull) << link->Lines().join('|').toStdString();
    EXPECT_EQ(link->reg.Commands().mid(2), QList<QByteArray>({"721", "890"}));
    EXPECT_EQ(link->reg.DataFrames(),
              QList<QByteArray>({Sl9000Frame::Data(1, "721", bread, false), Sl9000Frame::Data(2, "721", rolls, true)}));
    EXPECT_GT(change.LastSnt, 0);

    // The delete queue: one frame a PLU, then empty.
    ASSERT_TRUE(tEcrPrgTecSL9000PLUDeleteIndiv::Queue(&Scale(), 40, 2));
    ASSERT_TRUE(tEcrPrgTecSL9000PLUDeleteIndiv::Queue(&Scale(), 12, 1));
    auto& queue = Program("tEcrPrgTecSL9000PLUDeleteIndiv");
    ASSERT_EQ(Run(tActnPrgSnd::StaticClass(), &queue), MpmSuccessfull);
    const QList<QByteArray> frames = link->reg.DataFrames().mid(2);
    EXPECT_EQ(frames, QList<QByteArray>({Sl9000Frame::Data(1, "791", "0001000012", false),
                                         Sl9000Frame::Data(2, "791", "0002000040", true)}));
    EXPECT_TRUE(PrgRows(queue).empty());

    // An hourly report read: two frames into rows of one poll.
    link->reg.SetJob("831", {Digits(9, 2) + "000012" + "00001500" + "00001234", Digits(10, 2) + "000001" + "00000250" + "00000099"});
    auto* hourly = Scale().FindRptByClass("tEcrRptTecSL9000Hourly");
    ASSERT_NE(hourly, nullptr);
    ASSERT_EQ(Run(tActnRpt::StaticClass(), nullptr, hourly), MpmSuccessfull) << link->Lines().join('|').toStdString();
    EXPECT_EQ(rows("SELECT \"Period\" || ' ' || \"Package\" || ' ' || printf('%g', \"Weight\") || ' ' || "
                   "printf('%g', \"Amount\") FROM \"tEcrRptTecSL9000Hourly\" ORDER BY \"Period\""),
              QStringList({"9 12 1.5 12.34", "10 1 0.25 0.99"}));
    EXPECT_EQ(rows("SELECT \"Poll Type\" || ' ' || \"Polled Area\" || ' ' || \"Machine Id\" FROM AllPolls"),
              QStringList({"X AREA 1 Store 7 Reg 2"}));
    EXPECT_EQ(link->clock.ActiveTimers(), 0);
}
