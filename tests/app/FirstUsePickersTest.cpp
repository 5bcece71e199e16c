// Lists that choose on a single click open under the pointer, often from the
// first click of a double click: the presses that reach them within the
// double-click interval after they were shown choose nothing, a later click
// chooses, and the arrow keys choose at once.

#include "ActnSelectU.h"
#include "EcrGetFm.h"
#include "EcrPrgSlctFmU.h"
#include "EcrRptSlctFmU.h"
#include "GuardClock.h"
#include "ModalDriver.h"
#include "ModelLibraries.h"
#include "UiServices.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Registers the model libraries so CreateEcr can build the register model; the tests call the
// clock's PassHold before each click that is meant to choose.
class FirstUsePickers : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelLibraries(); }
    GuardClock clock;
};

// Point at the centre of the line with exactly this text; with no match or several it returns (-1,
// -1), a point outside every line.
QPoint lineCentre(QListWidget& list, const QString& text)
{
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    return found.size() == 1 ? list.visualItemRect(found.first()).center() : QPoint(-1, -1);
}

// The rest of a double click whose first press opened the window: a press
// (reported again as a double click) and its release, at the line.
void restOfDoubleClick(QListWidget& list, const QString& text)
{
    const QPoint at = lineCentre(list, text);
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
    // mouseDClick sends the double-click event Qt reports for a second press that follows closely
    // on a first one.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
}

// Waits until the window is exposed, so the clicks and keys that follow reach a mapped window.
template <class W> void showExposed(W& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

} // namespace

TEST_F(FirstUsePickers, TheSecondPressOfADoubleClickChoosesNoReportALaterClickDoes)
{
    std::unique_ptr<tEcr> m = CreateEcr(QStringLiteral("tEcrTecFs1450"), nullptr);
    EcrReportPickerWindow window;
    // SetEcrReportPicker returns the picker it replaces, which is put back after SelectARpt.
    IEcrReportPicker* previous = SetEcrReportPicker(&window);
    bool openAfterDoubleClick = false;
    // SelectARpt shows the report form modally; this callback runs while it is open and drives it.
    WhenModal<TfmEcrRptSlct>([&](TfmEcrRptSlct* fm) {
        restOfDoubleClick(*fm->lbRptSlct, QStringLiteral("Customer"));
        // Checked inside the callback, while the form still exists: still visible, no report
        // chosen, nothing selected.
        openAfterDoubleClick = fm->isVisible() && !fm->Picker().ChosenRpt() && fm->lbRptSlct->selectedItems().isEmpty();
        clock.PassHold();
        // Only this click, made after PassHold, chooses; "Department" is what SelectARpt returns.
        QTest::mouseClick(fm->lbRptSlct->viewport(), Qt::LeftButton, {}, lineCentre(*fm->lbRptSlct, "Department"));
    });
    std::unique_ptr<tEcrRpt> chosen = m->SelectARpt();
    SetEcrReportPicker(previous);
    EXPECT_TRUE(openAfterDoubleClick) << "the second press of the double click chose a report";
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->RptName(), QStringLiteral("Department"));
}

TEST_F(FirstUsePickers, TheSecondPressOfADoubleClickChoosesNoActionALaterClickDoes)
{
    TfmActnSelect fm({"PROGRAM SEND", "PROGRAM RECEIVE", "REPORT POLL"});
    showExposed(fm);
    restOfDoubleClick(*fm.lbActions, QStringLiteral("PROGRAM SEND"));
    EXPECT_TRUE(fm.isVisible());
    // -1 means no line was chosen yet; the click on the third line below gives index 2 and closes
    // the dialog with mrOk.
    EXPECT_EQ(fm.ChosenIndex(), -1);
    clock.PassHold();
    QTest::mouseClick(fm.lbActions->viewport(), Qt::LeftButton, {}, lineCentre(*fm.lbActions, "REPORT POLL"));
    EXPECT_EQ(fm.ChosenIndex(), 2);
    EXPECT_EQ(fm.result(), mrOk);
    EXPECT_FALSE(fm.isVisible());
}

TEST_F(FirstUsePickers, ArrowKeysChooseAtOnceEvenRightAfterShowing)
{
    std::unique_ptr<tEcr> m = CreateEcr(QStringLiteral("tEcrTecFs1450"), nullptr);
    // Each key gets fresh windows, so the first arrow key always meets a list that has just been
    // shown.
    for (const int key : {Qt::Key_Down, Qt::Key_Up}) {
        SCOPED_TRACE(key);
        TfmEcrRptSlct reports(*m);
        showExposed(reports);
        // Focus is needed so the key event reaches the list.
        reports.lbRptSlct->setFocus();
        QTest::keyClick(reports.lbRptSlct, Qt::Key(key));
        ASSERT_NE(reports.Picker().ChosenRpt(), nullptr);
        EXPECT_EQ(reports.Picker().ChosenRpt()->RptName(), reports.Picker().Lines().first());
        EXPECT_EQ(reports.result(), mrOk);

        TfmActnSelect actions({"PROGRAM SEND", "PROGRAM RECEIVE", "REPORT POLL"});
        showExposed(actions);
        actions.lbActions->setFocus();
        QTest::keyClick(actions.lbActions, Qt::Key(key));
        EXPECT_EQ(actions.ChosenIndex(), 0) << "the first arrow key chooses the line under the focus frame";
        EXPECT_EQ(actions.result(), mrOk);
    }
    // Later arrow keys choose the line the selection moves to.
    TfmActnSelect actions({"PROGRAM SEND", "PROGRAM RECEIVE", "REPORT POLL"});
    showExposed(actions);
    actions.lbActions->setFocus();
    {
        // Blocking signals and using NoUpdate moves the current row to 1 without selecting it and
        // without anything reacting to the change.
        const QSignalBlocker quiet(actions.lbActions);
        actions.lbActions->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    }
    QTest::keyClick(actions.lbActions, Qt::Key_Down);
    EXPECT_EQ(actions.ChosenIndex(), 1);
}

TEST_F(FirstUsePickers, TheModelChooserAndTheProgramPickerIgnoreTheOpeningDoubleClickToo)
{
    {
        TfmEcrGet fm(QStringLiteral("Select Manufacturer"));
        fm.AddItems({"Tec", "Other"});
        showExposed(fm);
        restOfDoubleClick(*fm.lbMfgGet, QStringLiteral("Tec"));
        EXPECT_TRUE(fm.isVisible());
        EXPECT_EQ(fm.ChosenIndex(), -1);
        clock.PassHold();
        QTest::mouseClick(fm.lbMfgGet->viewport(), Qt::LeftButton, {}, lineCentre(*fm.lbMfgGet, "Tec"));
        EXPECT_EQ(fm.ChosenIndex(), 0);
    }
    std::unique_ptr<tEcr> m = CreateEcr(QStringLiteral("tEcrTecFs1450"), nullptr);
    TfmEcrPrgSlct fm(*m, 0, true);
    showExposed(fm);
    // At least two lines, so the second line can be clicked.
    ASSERT_GT(fm.lbPrgSlct->count(), 1);
    const QString line = fm.lbPrgSlct->item(1)->text();
    restOfDoubleClick(*fm.lbPrgSlct, line);
    EXPECT_TRUE(fm.isVisible());
    // mrNone: the picker is still open and has decided nothing.
    EXPECT_EQ(fm.Picker().ModalResult(), mrNone);
    clock.PassHold();
    QTest::mouseClick(fm.lbPrgSlct->viewport(), Qt::LeftButton, {}, lineCentre(*fm.lbPrgSlct, line));
    EXPECT_EQ(fm.Picker().ModalResult(), mrOk);
}
