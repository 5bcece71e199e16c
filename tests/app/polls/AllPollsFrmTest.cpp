// The polled-data windows on the offscreen platform: the viewer's grid and
// buttons over its behaviour, opened by the Reports command; the ranges
// dialog's OK; the status window's progress bar. Each is rendered to a PNG
// in the build folder.

#include "AllPollsFrmU.h"
#include "InputGuards.h"
#include "Effector.h"
#include "ModalDriver.h"
#include "PolledHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Saves a grab of the widget as a PNG in the build folder and fails the test if the save fails.
void render(QWidget& w, const char* name)
{
    const QString path = QStringLiteral(RUV_TEST_BINARY_DIR "/") + QLatin1String(name);
    EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
}

class PolledWindows : public PolledHome {
protected:
    void SetUp() override
    {
        PolledHome::SetUp();
        // The department poll has the earlier date and the PLU poll the later one. The grid lists
        // them as rows 0 and 1.
        dept = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 100000, 300}}, 11), At(3, 4));
        plu = Poll("REG-B", "tEcrRptTecPLU", PluPoll({{4001, 250, 300}}, 12), At(3, 5));
    }
    int dept = 0, plu = 0;
};

TEST_F(PolledWindows, TheViewerShowsThePollsAndActsThroughItsBehaviour)
{
    // Records each preview the viewer asks for as a line in `Log` instead of showing it.
    PresentedPolls shown({"Code"});
    TfrmAllPolls fm(nullptr, &dialogs);
    fm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
    EXPECT_EQ(fm.windowTitle(), "All Polls");
    EXPECT_TRUE(fm.cbxZeroSkip->isChecked());

    QHeaderView* header = fm.DBGrid1->horizontalHeader();
    QStringList shownColumns;
    // Walks the header in visual order and skips hidden columns, so the list compares what a user
    // sees against `GridColumns`.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!fm.DBGrid1->isColumnHidden(logical))
            shownColumns << fm.DBGrid1->model()->headerData(logical, Qt::Horizontal).toString();
    }
    EXPECT_EQ(shownColumns, AllPollsViewer::GridColumns());
    EXPECT_EQ(fm.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(fm.DBGrid1->currentIndex().row(), 1) << "on the last row";

    // A click selects the row and moves the shared cursor; Preview shows that poll.
    const QModelIndex first = fm.DBGrid1->model()->index(0, 0);
    // Waits out the click guard. Without this the first click could be swallowed as a continuation
    // of the click that opened the window.
    QTest::qWait(ClickGuard::HoldMs() + 20); // past the click that opened the window
    QTest::mouseClick(fm.DBGrid1->viewport(), Qt::LeftButton, {}, fm.DBGrid1->visualRect(first).center());
    EXPECT_EQ(fm.Viewer().SelectedPolls(), QList<int32_t>({dept}));
    EXPECT_TRUE(fm.DBGrid1->selectionModel()->isRowSelected(0, {}));
    EXPECT_EQ(tEcrRpt::AllPolls().FieldByName("Poll Id").AsInteger(), dept);
    fm.BtnPreview->click();
    // The preview carries the poll id and the current Zero Skip value, which is on by default.
    EXPECT_EQ(shown.Log, QStringList({QStringLiteral("preview %1 zero skip 1").arg(dept)}));

    fm.cbxZeroSkip->click();
    EXPECT_FALSE(fm.Viewer().ZeroSkip());
    // "Next" on the last row leaves the current row at 1.
    fm.btnNext->click();
    EXPECT_EQ(fm.DBGrid1->currentIndex().row(), 1);
    render(fm, "polled-viewer.png");
}

TEST_F(PolledWindows, TheRowIndicatorMarksTheCurrentRowWithoutTheRowNumbers)
{
    Poll("REG-C", "tEcrRptTecDept", DeptPoll({{6, 200, 100}}, 13), At(3, 6));
    TfrmAllPolls fm(nullptr, &dialogs);
    fm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
    ASSERT_EQ(fm.DBGrid1->currentIndex().row(), 2);
    QHeaderView* rows = fm.DBGrid1->verticalHeader();
    // Grabs the vertical header's strip for one row, so rows can be compared as images.
    const auto section = [&](int row) {
        return rows->grab(QRect(0, rows->sectionViewportPosition(row), rows->width(), rows->sectionSize(row)))
            .toImage();
    };
    // Rows neither current nor marked look alike in the narrow indicator
    // (no clipped row numbers); the current one has its marker, which
    // follows the current row.
    EXPECT_TRUE(section(0) == section(1));
    EXPECT_FALSE(section(2) == section(1));
    // Moving to the first row moves the marker, so row 0 now differs and rows 1 and 2 match.
    fm.btnFirst->click();
    ASSERT_EQ(fm.DBGrid1->currentIndex().row(), 0);
    EXPECT_TRUE(section(1) == section(2));
    EXPECT_FALSE(section(0) == section(1));
}

TEST_F(PolledWindows, TheReportsCommandOpensTheViewer)
{
    ASSERT_TRUE(HasEffectorScreen(TEffectorCommand::DoReports));
    bool opened = false;
    WhenModal<TfrmAllPolls>([&opened](TfrmAllPolls* fm) {
        // The viewer opened by the command must already sit on a poll when it runs modally.
        opened = fm->Viewer().CurrentPollId() != 0;
        fm->reject();
    });
    Effector().Run(TEffectorCommand::DoReports);
    EXPECT_TRUE(opened);
    EXPECT_EQ(tEcrRpt::AllPolls().IndexName(), "") << "closed back in the primary order";
}

TEST_F(PolledWindows, TheRangesDialogStaysOpenUntilItsRangesAreValid)
{
    TfrmConsolidate fm;
    EXPECT_EQ(fm.windowTitle(), "Consolidation Ranges");
    EXPECT_EQ(fm.BeginDate->date(), QDate::currentDate());
    EXPECT_EQ(fm.cbxType->currentText(), "ALL");
    EXPECT_EQ(fm.cbxArea->count(), 6);
    fm.show();
    // First store 12 above last store 11 is an invalid range, so OK must refuse.
    fm.edtFirstStore->setText("12");
    fm.edtLastStore->setText("11");
    fm.edtFirstMachine->setText("1");
    fm.edtLastMachine->setText("2");
    render(fm, "polled-ranges.png");
    fm.btnOK->click();
    EXPECT_EQ(ui.Messages, QStringList({"Options Not OK"}));
    EXPECT_TRUE(fm.isVisible());
    // No ranges are produced while the dialog refuses its input.
    EXPECT_FALSE(fm.Ranges());

    fm.edtLastStore->setText("14");
    fm.cbxType->setCurrentText("Z");
    fm.cbxExport->setChecked(true);
    fm.btnOK->click();
    EXPECT_EQ(fm.result(), QDialog::Accepted);
    ASSERT_TRUE(fm.Ranges());
    EXPECT_EQ(fm.Ranges()->LastStore, 14);
    EXPECT_EQ(fm.Ranges()->PollType, "Z");
    EXPECT_TRUE(fm.Ranges()->ExportToFile);
}

TEST_F(PolledWindows, TheStatusWindowShowsTheStepAndItsProgress)
{
    TfrmStatus fm;
    EXPECT_EQ(fm.windowTitle(), "Consolidation Status");
    fm.show();
    EXPECT_FALSE(fm.brProgress->isVisible()) << "hidden until rows are written";
    fm.SetStatus("Creating New Report Record...");
    fm.ShowProgress();
    EXPECT_TRUE(fm.brProgress->isVisible());
    // Forty steps give a value of 40.
    for (int i = 0; i < 40; ++i)
        fm.StepProgress();
    EXPECT_EQ(fm.lblStatus->text(), "Creating New Report Record...");
    EXPECT_EQ(fm.brProgress->value(), 40);
    render(fm, "polled-status.png");
    // Sixty-one more steps, 101 in all, must leave the bar at 0.
    for (int i = 0; i < 61; ++i)
        fm.StepProgress();
    EXPECT_EQ(fm.brProgress->value(), 0) << "back to its start at its end";
}

} // namespace
