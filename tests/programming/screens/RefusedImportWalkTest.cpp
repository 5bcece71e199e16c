// An Import clicked in a program grid when there is no file to import: the
// refusal names the file, once; the table is as it was, and so is the row the
// user stood on, highlighted in the grid. An import that takes shows the
// first row of what it brought.

#include "GridWalkHome.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace {

// The import choice answered "Overwrite".
class OverwriteChoice : public IPrgScreenDialogs {
public:
    OverwriteChoice() { SetPrgScreenDialogs(this); }
    ~OverwriteChoice() override { SetPrgScreenDialogs(nullptr); }
    OverwriteChoice(const OverwriteChoice&) = delete;
    OverwriteChoice& operator=(const OverwriteChoice&) = delete;
    bool ChooseExportMethod(ExportMethodChoice& choice) override
    {
        choice.Chosen = ExportMethodChoice::Overwrite;
        return true;
    }
    QString SaveFileName(const QString&, const QString&) override { return {}; }
    QString OpenFileName(const QString&) override { return {}; }
};

class RefusedImportWalk : public GridWalkHome {
protected:
    QString ImportFile() const
    {
        return ProgramExportsFolder() + QLatin1Char('/') + prg->Table->TableName() + QStringLiteral(".txt");
    }
    int HighlightedRow() const { return window->DBGrid1->currentIndex().row(); }
};

} // namespace

TEST_F(RefusedImportWalk, AnImportWithoutItsFileLeavesTheGridOnItsRow)
{
    OverwriteChoice choice;
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        Open(g);
        QFile::remove(ImportFile());
        ClickCell(1, g.Name);
        ASSERT_EQ(StoredName(Table().FieldByName(QLatin1String(g.Code)).AsInteger()), "PAPER");
        ASSERT_EQ(HighlightedRow(), 1);
        ui.Messages.clear();
        QTest::mouseClick(window->btnImport, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.Messages, QStringList{"File not found: " + QDir::toNativeSeparators(ImportFile())});
        EXPECT_EQ(Table().FieldByName(QLatin1String(g.Code)).AsInteger(), 22) << "the row the user stood on";
        EXPECT_EQ(HighlightedRow(), 1) << "highlighted where it was";
        EXPECT_EQ(StoredCount(), 2);
        window->close();
    }
}

TEST_F(RefusedImportWalk, AGridWithoutAChoiceAsksThenStaysOnItsRowToo)
{
    AddCashier(1, "ANN");
    AddCashier(2, "BOB");
    AddCashier(3, "CY");
    tEcrPrg& cashiers = Prg("tEcrPrgTecCashierName");
    prg = &cashiers;
    std::unique_ptr<TFrmEcrPrgMntGrd> grid = Grid("tEcrPrgTecCashierName");
    const QString file = ProgramExportsFolder() + "/" + cashiers.Table->TableName() + ".txt";
    QFile::remove(file);
    const int name = GridColumnOf(*grid, "Cashier Name");
    const QModelIndex third = grid->DBGrid1->model()->index(2, name);
    QTest::mouseClick(grid->DBGrid1->viewport(), Qt::LeftButton, {}, grid->DBGrid1->visualRect(third).center());
    ASSERT_EQ(cashiers.Table->FieldByName("Cashier Code").AsInteger(), 3);
    ui.Messages.clear();
    ui.Answers = {mrYes};
    QTest::mouseClick(grid->btnImport, Qt::LeftButton);
    EXPECT_EQ(ui.Messages, (QStringList{"Are you sure you want to Import from file?",
                                        "File not found: " + QDir::toNativeSeparators(file)}));
    EXPECT_EQ(cashiers.Table->FieldByName("Cashier Code").AsInteger(), 3);
    EXPECT_EQ(grid->DBGrid1->currentIndex().row(), 2);

    // With its file the import takes, and the grid shows its first row.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("7,DEE,False\r\n8,EVE,False\r\n");
    f.close();
    ui.Messages.clear();
    ui.Answers = {mrYes};
    QTest::mouseClick(grid->btnImport, Qt::LeftButton);
    EXPECT_EQ(ui.Messages, QStringList{"Are you sure you want to Import from file?"});
    EXPECT_EQ(cashiers.Table->FieldByName("Cashier Code").AsInteger(), 7);
    EXPECT_EQ(grid->DBGrid1->currentIndex().row(), 0);
    grid->close();
}
