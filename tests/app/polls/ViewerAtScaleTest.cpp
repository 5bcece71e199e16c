// The polled-data viewer's window over thousands of polls: it opens on the
// newest poll, sized to the rows in view; polls selected far apart are
// printed in the grid's order and deleted with their rows, whatever the
// grid's order, and the grid marks them wherever they are.

#include "AllPollsFrmU.h"
#include "PolledHome.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

constexpr int kScalePolls = 5000;

class ViewerAtScale : public PolledHome {
protected:
    void SetUp() override
    {
        PolledHome::SetUp();
        // Years of department polls of REG-A, as they were left, each with two rows.
        Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 100, 100}}, 1), At(1, 2));
        Database& db = Data();
        Transaction tr(db);
        for (int p = 2; p <= kScalePolls; ++p) {
            db.Exec("INSERT INTO AllPolls (\"Poll Id\", \"EcrRptClass\", \"Report Name\", \"EcrClass\", \"Machine Id\", "
                    "\"Z Counter\", \"Poll Date\") VALUES (?, 'tEcrRptTecDept', ?, 'tEcrTecFs1650', 'REG-A', ?, ?)",
                    {p, p % 2 ? "Department" : "Departments", p,
                     FieldValue::IsoText(At(1, 2) + p / 100.0, FieldType::Timestamp)});
            db.Exec("INSERT INTO tEcrRptTecDept (\"Poll Id\", \"Number\", \"Code\") VALUES (?, 13, 5), (?, 14, 5)",
                    {p, p});
        }
        tr.Commit();
        newest = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{7, 2500, 100}}, 4321), At(3, 5));
    }
    int newest = 0;
};

} // namespace

TEST_F(ViewerAtScale, OpensOnTheNewestPollAndWorksOnPollsFarApart)
{
    PresentedPolls presented({"Code"});
    TfrmAllPolls w(nullptr, &dialogs);
    w.show();
    QApplication::processEvents();
    QTableView& grid = *w.DBGrid1;
    ASSERT_EQ(grid.model()->rowCount(), kScalePolls + 1);
    EXPECT_EQ(grid.currentIndex().row(), kScalePolls) << "on the newest poll";
    EXPECT_EQ(w.Viewer().CurrentPollId(), newest);
    EXPECT_EQ(tEcrRpt::AllPolls().FieldByName("Poll Id").AsInteger(), newest) << "the shared cursor on it too";
    // The columns fit the rows in view, beside the grid lines.
    for (const char* field : {"Poll Id", "Poll Date", "Report Name"}) {
        const int column = w.Viewer().tblLocalAllPolls.FieldByName(field).Index();
        for (int row = grid.rowAt(0); row >= 0 && row <= kScalePolls; ++row)
            ASSERT_GT(grid.columnWidth(column), grid.sizeHintForIndex(grid.model()->index(row, column)).width())
                << field << " row " << row;
    }
    EXPECT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/ViewerAtScale.png")));

    // The newest poll and the first one, selected out of order, printed in the grid's order.
    w.Viewer().CellClick(kScalePolls, Qt::NoModifier);
    w.Viewer().CellClick(0, Qt::ControlModifier);
    EXPECT_EQ(w.Viewer().SelectedPolls(), QList<int32_t>({1, newest}));
    QItemSelectionModel& marks = *grid.selectionModel();
    EXPECT_TRUE(marks.isRowSelected(0, QModelIndex()) && marks.isRowSelected(kScalePolls, QModelIndex()));
    EXPECT_EQ(marks.selectedRows().size(), 2);
    w.btnPrint->click();
    EXPECT_EQ(presented.Log, QStringList({"print 1 zero skip 1", QStringLiteral("print %1 zero skip 1").arg(newest)}));

    // Ordered by report name, the grid keeps its poll and its marks.
    w.Viewer().TitleClick("Report Name");
    EXPECT_EQ(w.Viewer().CurrentPollId(), 1) << "the poll last clicked";
    const QList<int32_t> byName = w.Viewer().SelectedPolls();
    EXPECT_EQ(byName.size(), 2);
    EXPECT_EQ(marks.selectedRows().size(), 2);

    // Both deleted, each with its rows; the rest stay.
    ui.Answers = {mrOk};
    w.btnDelete->click();
    EXPECT_EQ(Count("AllPolls"), kScalePolls - 1);
    EXPECT_EQ(Count("tEcrRptTecDept", 1) + Count("tEcrRptTecDept", newest), 0);
    EXPECT_EQ(Count("tEcrRptTecDept"), 2 * (kScalePolls - 1));
    EXPECT_EQ(grid.model()->rowCount(), kScalePolls - 1);
    EXPECT_TRUE(marks.selectedRows().isEmpty());
}
