// A PLU deleted on the scale's grid window with "Yes" is queued and reaches
// the simulated scale on a pseudo-terminal as a "PLU Delete Indiv" send.

#include "Sl9000LineHome.h"

#include "RecordingUi.h"
#include "models/sl9000/EcrPrgTecSL9000PluGrd.h"

#include <QTest>

namespace {

using Sl9000GridLineTest = Sl9000LineHome;

} // namespace

// Runs the whole path: the grid's Ctrl+D question answered Yes queues PLU 55, then a logon and a
// send of the delete queue must put exactly that PLU on the line.
TEST_F(Sl9000GridLineTest, APluDeletedOnTheGridWithYesIsSentToTheScaleForDeletion)
{
    RecordingUi ui;
    auto& plu = Program("tEcrPrgTecSL9000PLUV28");
    TableCursor& t = plu.OpenPrgTable();
    // Emptied first, so a count of one after the deletion can only be EGGS.
    t.EmptyTable();
    for (const auto& [number, name, dept] : {std::tuple{55, "HAM", 7}, {56, "EGGS", 2}})
        SetRow(t, {{"PLU_Number", number}, {"UPC_Number", 0}, {"Dept_Number", dept}, {"Name1", name}});
    ASSERT_TRUE(t.FindKey({QVariant::fromValue<qint64>(55)}));
    {
        TfrmEcrPrgTecSL9000PluGrd w(t, &plu, Sl9000Layout::V28);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The answer is queued before the key click because the question is asked inside it.
        ui.Answers = {mrYes};
        QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_TRUE(ui.Messages[0].startsWith("Are you sure you want to Delete PLU 55 - HAM\r\n"));
        w.close();
    }
    EXPECT_EQ(PrgRows(plu).size(), 1u) << "the PLU row is gone";

    link->driver.Start();
    ASSERT_EQ(link->Run(), MpmSuccessfull) << link->Lines().join('|').toStdString();
    auto& queue = Program("tEcrPrgTecSL9000PLUDeleteIndiv");
    ASSERT_EQ(Run(tActnPrgSnd::StaticClass(), &queue), MpmSuccessfull) << link->Lines().join('|').toStdString();
    // Department 7 as four digits, then PLU 55 as six; the one frame carries the true flag that
    // the last frame of a send gets.
    EXPECT_EQ(link->reg.DataFrames(), QList<QByteArray>({Sl9000Frame::Data(1, "791", "0007000055", true)}));
    EXPECT_TRUE(PrgRows(queue).empty()) << "a sent queue is emptied";
}
