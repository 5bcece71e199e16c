// The sale lists' PLU grid on the 1350, the FS 2600 and the SL 9000 shows
// the PLU's code, name and price, each column as wide as its title, with
// the price in view (not pushed off to the right by every other column).

#include "PluSaleEditor.h"
#include "ProgramUseHome.h"

#include <QHeaderView>
#include <QTableView>

namespace {

struct SaleColumns {
    const char* Model;
    const char* Plus; // the PLU program
    QStringList Columns;
};

class SaleListColumnsWindows : public ProgramUseHome {};

} // namespace

TEST_F(SaleListColumnsWindows, ThePluGridShowsCodeNameAndPriceInView)
{
    const SaleColumns cases[] = {
        {"tEcrTec1350", "tEcrPrgTec1350PLU", {"Code", "Name", "Price"}},
        {"tEcrTecFs2600", "tEcrPrgTecFs2600PLU", {"PLU Code", "PLU Name", "Price 1"}},
        {"tEcrTecSL9000V10", "tEcrPrgTecSL9000PLU", {"PLU_Number", "Name1", "Unit_Price"}},
        {"tEcrTecSL9000V23", "tEcrPrgTecSL9000PLUV23", {"PLU_Number", "Name1", "Unit_Price"}},
        {"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28", {"PLU_Number", "Name1", "Unit_Price"}},
    };
    for (const SaleColumns& c : cases) {
        SCOPED_TRACE(c.Model);
        model = ModelOf(c.Model);
        TableCursor& plus = Table(c.Plus);
        if (plus.IsEmpty()) {
            plus.Append();
            plus.Fields(0).SetAsInteger(1);
            plus.Post();
        }
        tEcrPrg* sale = nullptr;
        std::unique_ptr<TfrmPluSaleEditor> w = OpenScreenOf<TfrmPluSaleEditor>(true, sale);
        ASSERT_TRUE(w);
        QTableView* grid = w->grdPLU;
        ASSERT_TRUE(grid->model());
        QStringList shown;
        for (int col = 0; col < grid->model()->columnCount(); ++col) {
            if (grid->isColumnHidden(col))
                continue;
            const QString title = grid->model()->headerData(col, Qt::Horizontal).toString();
            shown << title;
            EXPECT_GE(grid->columnWidth(col), grid->horizontalHeader()->fontMetrics().horizontalAdvance(title))
                << title.toStdString();
            // In view: the column ends within the grid's visible part.
            EXPECT_LE(grid->columnViewportPosition(col) + grid->columnWidth(col), grid->viewport()->width())
                << title.toStdString();
        }
        EXPECT_EQ(shown, c.Columns);
        EXPECT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/SaleListColumns-") + c.Model + ".png"));
        w->close();
        w.reset();
    }
}
