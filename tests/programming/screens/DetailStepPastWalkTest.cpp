// The detail screens of every family's grids, opened on the first row and
// stepped past rows with the caption-bar arrow, then left with OK, as a
// user looks through rows: a row nobody changed is written by nobody (an
// empty time stays empty, a "Flag" the scale's list shows as its first unit
// stays as stored, no stamp moves). The SL 9000's new rows, begun in the
// grid or on the detail screen, hold the unit the detail screen shows.

#include "models/sl9000/EcrPrgTecSL9000PLUFM.h"
#include "PluGridWindows.h"
#include "PrgTableRows.h"
#include "ProgramUseHome.h"

#include <QPushButton>
#include <QToolButton>

namespace {

class DetailStepPastWalk : public ProgramUseHome {
protected:
    // A field of the stored row whose `key` is `number`, read beside the screens' cursor.
    static QString StoredAt(tEcrPrg& p, const char* key, int number, const char* field)
    {
        TableCursor t(ProgDatabaseName, p.DataTableName());
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QLatin1String(key)).AsInteger() == number)
                return t.FieldByName(QLatin1String(field)).AsString();
        return QStringLiteral("<none>");
    }
    // The program's grid, shown and active.
    std::unique_ptr<TFrmEcrPrgMntGrd> OpenGrid(tEcrPrg& p)
    {
        TableCursor& t = p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
        t.First();
        std::unique_ptr<TFrmEcrPrgMntGrd> grid(
            dynamic_cast<TFrmEcrPrgMntGrd*>(CreatePrgScreen(p.MaintFormClass()->ClassName(), t, &p, nullptr)));
        if (grid) {
            grid->show();
            Activate(*grid);
        }
        return grid;
    }
    // Detail on the grid's first row, the arrow ► `steps` times, then OK.
    // False when the grid has no detail screen of the one-row kind.
    static bool StepPast(TFrmEcrPrgMntGrd& grid, int steps)
    {
        QTest::mouseClick(grid.btnDetail, Qt::LeftButton);
        auto* detail = dynamic_cast<TFrmEcrPrgMntCtrlDtl*>(grid.DetailForm);
        if (!detail || !detail->isVisible())
            return false;
        Activate(*detail);
        for (int i = 0; i < steps; ++i)
            QTest::mouseClick(detail->btnNext, Qt::LeftButton);
        QTest::mouseClick(detail->btnOK, Qt::LeftButton);
        EXPECT_FALSE(detail->isVisible()) << "OK closes the detail screen";
        return true;
    }
};

} // namespace

TEST_F(DetailStepPastWalk, SteppingPastRowsNobodyChangedWritesNothing)
{
    int walked = 0;
    for (const char* cls : kEveryModelClass) {
        model = ModelOf(cls);
        for (int i = 1; i <= model->PrgCount(); ++i) {
            tEcrPrg& p = *model->Prg(i);
            if (!p.MaintFormClass() || !p.DetailFormClass())
                continue;
            SCOPED_TRACE((QLatin1String(cls) + QLatin1Char(' ') + p.PrgName()).toStdString());
            p.OpenPrgTable();
            const QStringList before = StoredPrgRows(p);
            if (before.isEmpty()) {
                p.Table->Close(); // Detail on an empty table begins a row: nothing to step past
                continue;
            }
            std::unique_ptr<TFrmEcrPrgMntGrd> grid = OpenGrid(p);
            if (!grid || !grid->btnDetail->isVisible()) {
                p.Table->Close();
                continue;
            }
            if (StepPast(*grid, 2))
                ++walked;
            grid->close();
            p.Table->Close();
            EXPECT_EQ(StoredPrgRows(p), before);
            EXPECT_EQ(ui.Messages, QStringList());
            ui.Messages.clear();
        }
    }
    EXPECT_GT(walked, 15);
}

TEST_F(DetailStepPastWalk, TheFs2600HourlyRangesKeepTheirEmptyTimes)
{
    model = ModelOf("tEcrTecFs2600");
    tEcrPrg& p = Prg("tEcrPrgTecFs2600HrRange");
    Table("tEcrPrgTecFs2600HrRange");
    ASSERT_EQ(StoredAt(p, "Number", 2, "Time"), "");
    std::unique_ptr<TFrmEcrPrgMntGrd> grid = OpenGrid(p);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(StepPast(*grid, 2));
    grid->close();
    p.Table->Close();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(StoredAt(p, "Number", n, "Time"), "") << "row " << n;
}

TEST_F(DetailStepPastWalk, Sl9000NewRowsHoldTheFirstUnitAndStepsPastThemStampNothing)
{
    const std::pair<const char*, const char*> roms[] = {{"tEcrTecSL9000V10", "tEcrPrgTecSL9000PLU"},
                                                        {"tEcrTecSL9000V23", "tEcrPrgTecSL9000PLUV23"},
                                                        {"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28"}};
    for (const auto& [cls, pluClass] : roms) {
        SCOPED_TRACE(cls);
        model = ModelOf(cls);
        tEcrPrg* plus = tEcr::FindPrgByClass(model.get(), QLatin1String(pluClass));
        ASSERT_TRUE(plus);
        // Two rows begun in the grid (Ctrl+I, a code, Ctrl+S).
        std::unique_ptr<TFrmEcrPrgMntGrd> grid = OpenGrid(*plus);
        ASSERT_TRUE(grid);
        for (int code : {2, 3}) {
            grid->Screen().InsertClick();
            plus->Table->FieldByName("PLU_Number").SetAsInteger(code);
            grid->Screen().SaveClick();
        }
        EXPECT_EQ(StoredAt(*plus, "PLU_Number", 2, "Flag"), "10") << "the grid's new row";
        // A row begun on the detail screen by typing its code.
        grid->Screen().FirstClick();
        QTest::mouseClick(grid->btnDetail, Qt::LeftButton);
        auto* detail = dynamic_cast<TfrmEcrPrgTecSL9000PLU*>(grid->DetailForm);
        ASSERT_TRUE(detail);
        ASSERT_TRUE(detail->PluScreen().PluEntered("4"));
        QTest::mouseClick(detail->btnOK, Qt::LeftButton);
        EXPECT_EQ(StoredAt(*plus, "PLU_Number", 4, "Flag"), "10") << "the detail screen's new row";
        grid->close();
        plus->Table->Close();

        // The rows looked through: the default row, the grid's, the detail screen's.
        const QStringList before = StoredPrgRows(*plus);
        ASSERT_EQ(before.size(), 4);
        grid = OpenGrid(*plus);
        ASSERT_TRUE(StepPast(*grid, 4));
        grid->close();
        plus->Table->Close();
        EXPECT_EQ(StoredPrgRows(*plus), before) << "no row stamped or changed";
        EXPECT_EQ(StoredAt(*plus, "PLU_Number", 1, "Flag"), "0") << "the default row's flag stays as stored";
    }
}
