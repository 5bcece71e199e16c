// The report picker: its behaviour headless, the window offscreen, and the
// way tEcr::SelectARpt shows it once the report library is registered.

#include "EcrRptSlctFmU.h"
#include "EcrTecUnit.h"
#include "GuardClock.h"
#include "ModelLibraries.h"
#include "UiServices.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test registers the model libraries; the GuardClock member lets a test pass the hold that
// follows a double click, so later clicks count.
class ReportPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelLibraries();
    }
    GuardClock clock; // clicks count once the opening double click is past
};

// Clicks the centre of the one list line whose text matches exactly, and fails if there is no
// match or more than one; the click goes to the viewport, the widget that receives mouse input for
// an item view.
void clickLine(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    const QRect r = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

// Lines are sorted by name; Choose sets mrOk and a report of the chosen class that is a separate
// object from the model's own but owned by the model, while Cancel sets mrCancel and drops it.
TEST_F(ReportPickerTest, OffersTheModelsReportsAlphabeticallyAndCopiesTheChosenOne)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecFs2600");
    ReportPicker picker(*m);
    EXPECT_EQ(picker.Lines(),
              (QStringList{"All Media Sales", "Cashier", "Combo Detail", "Credit", "Customer", "Day Part",
                           "Department", "Emp Clock In/Out Daily", "Emp Clock In/Out Monthly",
                           "Emp Clock In/Out Weekly", "Financial", "Group", "Hourly", "Media", "PLU", "PLU By Dept",
                           "PLU Group"}));
    EXPECT_EQ(picker.ModalResult(), mrNone);
    picker.Choose(QStringLiteral("Hourly"));
    EXPECT_EQ(picker.ModalResult(), mrOk);
    ASSERT_NE(picker.ChosenRpt(), nullptr);
    EXPECT_EQ(picker.ChosenRpt()->ClassName(), QStringLiteral("tEcrRptTecHourly"));
    EXPECT_NE(picker.ChosenRpt(), m->FindRptByClass(QStringLiteral("tEcrRptTecHourly")));
    EXPECT_EQ(picker.ChosenRpt()->Owner(), m.get());

    picker.Cancel();
    EXPECT_EQ(picker.ModalResult(), mrCancel);
    EXPECT_EQ(picker.ChosenRpt(), nullptr);
}

TEST_F(ReportPickerTest, SharedNamesAppearOnceAndChooseTheFirstReport)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecMA1535");
    // A second report whose name clashes with the model's own Cashier is added; the name still
    // appears once, and choosing it gives the model's original MA1535 cashier report.
    m->Rpts()->Add(CreateEcrRpt(QStringLiteral("tEcrRptTecCashier"), m.get()).release());
    ReportPicker picker(*m);
    EXPECT_EQ(picker.Lines().count(QStringLiteral("Cashier")), 1);
    picker.Choose(QStringLiteral("Cashier"));
    ASSERT_NE(picker.ChosenRpt(), nullptr);
    EXPECT_EQ(picker.ChosenRpt()->ClassName(), QStringLiteral("tEcrRptTecMa1535Cashier"));

    // A model without reports offers nothing; only Cancel ends it.
    std::unique_ptr<tEcr> none = ModelOf("tEcrTec");
    // A model with no reports gives an empty list, so there is no line to choose.
    EXPECT_TRUE(ReportPicker(*none).Lines().isEmpty());
}

TEST_F(ReportPickerTest, WindowChoosesOnClickOrArrowKeyAndCancels)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTecFs1450");
    {
        TfmEcrRptSlct fm(*m);
        fm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
        EXPECT_EQ(fm.windowTitle(), QStringLiteral("Report Selection"));
        EXPECT_EQ(fm.lblRptSlct->text(), QStringLiteral("Select a report  or cancel"));
        EXPECT_EQ(fm.btnCancel->text(), QStringLiteral("Cancel"));
        // The list widget shows exactly the picker's lines, in the same order.
        ASSERT_EQ(fm.lbRptSlct->count(), fm.Picker().Lines().size());
        for (int i = 0; i < fm.lbRptSlct->count(); ++i)
            EXPECT_EQ(fm.lbRptSlct->item(i)->text(), fm.Picker().Lines()[i]);
        // The list is a whole number of lines high.
        const int inner = fm.lbRptSlct->height() - 2 * fm.lbRptSlct->frameWidth();
        EXPECT_EQ(inner % TfmEcrRptSlct::VisibleLines, 0);
        EXPECT_GE(inner / TfmEcrRptSlct::VisibleLines, fm.lbRptSlct->sizeHintForRow(0));

        fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrRptSlct.png"));
        // Passes the hold so that this single click counts as a choice.
        clock.PassHold();
        clickLine(fm.lbRptSlct, QStringLiteral("PLU By Dept."));
        EXPECT_EQ(fm.result(), mrOk);
        EXPECT_FALSE(fm.isVisible());
        ASSERT_NE(fm.Picker().ChosenRpt(), nullptr);
        EXPECT_EQ(fm.Picker().ChosenRpt()->ClassName(), QStringLiteral("tEcrRptTecPLUByDept"));
    }
    for (const bool moved : {false, true}) {
        // An arrow key chooses at once: the first one the first line, later
        // ones the line the selection moves to.
        TfmEcrRptSlct fm(*m);
        fm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
        fm.lbRptSlct->setFocus();
        // With signals blocked, setting row 2 chooses nothing; Down then moves to row 3 and
        // chooses it, while without the move the first Down chooses row 0.
        if (moved) {
            const QSignalBlocker quiet(fm.lbRptSlct);
            fm.lbRptSlct->setCurrentRow(2);
        }
        QTest::keyClick(fm.lbRptSlct, Qt::Key_Down);
        EXPECT_EQ(fm.result(), mrOk);
        ASSERT_NE(fm.Picker().ChosenRpt(), nullptr);
        EXPECT_EQ(fm.Picker().ChosenRpt()->RptName(), fm.Picker().Lines()[moved ? 3 : 0]);
    }
    // Cancel by button and by Escape both give mrCancel and leave no report chosen.
    for (const bool viaButton : {true, false}) {
        TfmEcrRptSlct fm(*m);
        fm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
        // Past the double click of the line clicked above, which holds the
        // presses that follow it at once.
        clock.PassHold();
        if (viaButton)
            QTest::mouseClick(fm.btnCancel, Qt::LeftButton);
        else
            QTest::keyClick(&fm, Qt::Key_Escape); // the window's own close
        EXPECT_EQ(fm.result(), mrCancel);
        EXPECT_EQ(fm.Picker().ChosenRpt(), nullptr);
    }
}

TEST_F(ReportPickerTest, SelectARptShowsThePickerModally)
{
    std::unique_ptr<tEcr> m = ModelOf("tEcrTec1350");
    // Schedules the action for the next event-loop pass, which runs inside SelectARpt's modal loop
    // where the picker is the active modal widget; it fails if another widget is modal.
    const auto whenShown = [](std::function<void(TfmEcrRptSlct&)> act) {
        QTimer::singleShot(0, [act] {
            auto* fm = qobject_cast<TfmEcrRptSlct*>(QApplication::activeModalWidget());
            ASSERT_NE(fm, nullptr);
            act(*fm);
        });
    };

    whenShown([this](TfmEcrRptSlct& fm) {
        clock.PassHold();
        clickLine(fm.lbRptSlct, QStringLiteral("PLU By Dept"));
    });
    // SelectARpt returns a new report of the chosen class, not the instance the model keeps.
    std::unique_ptr<tEcrRpt> chosen = m->SelectARpt();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), QStringLiteral("tEcrRptTec1350PLUByDept"));
    EXPECT_NE(chosen.get(), m->FindRptByClass(QStringLiteral("tEcrRptTec1350PLUByDept")));

    // The communication watchdog cancels an open picker: nothing is chosen.
    whenShown([](TfmEcrRptSlct& fm) { fm.btnCancelClick(); });
    // Cancelling the picker makes SelectARpt return null.
    EXPECT_EQ(m->SelectARpt(), nullptr);
}
