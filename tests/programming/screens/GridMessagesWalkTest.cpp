// The program grids' messages say what is wrong, typed and clicked as a shop
// owner does: a value the register cannot hold gives the range it takes, a
// copy or new row whose key another row holds names the field and the value,
// and an import that finds no file names the file.

#include "GridWalkHome.h"

#include "EcrPrgMntFm.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace {

class GridMessagesWalk : public GridWalkHome {
protected:
    // The model's program grid over one row stored with these values (and
    // none of the screen's), shown and active.
    TFrmEcrPrgMntGrd& OpenOver(const char* modelClass, const char* prgClass,
                               const std::vector<std::pair<const char*, QVariant>>& values)
    {
        window.reset();
        model = ModelOf(modelClass);
        TableCursor& t = ProgramUseHome::Table(prgClass);
        t.EmptyTable();
        t.Append();
        for (const auto& [field, value] : values)
            t.FieldByName(QLatin1String(field)).SetValue(value);
        t.Post();
        return OpenProgramGrid(modelClass, prgClass);
    }
};

} // namespace

TEST_F(GridMessagesWalk, AValueOutOfTheRegistersRangeIsToldWithTheRange)
{
    const struct {
        const char* Model;
        const char* Prg;
        const char* Field;
        std::vector<std::pair<const char*, QVariant>> Row; // a stored row to type into
        QStringList Refused;                               // typed, each refused
        QString Message;
        QString Taken;                                     // typed, stored
    } cases[] = {
        {"tEcrTecFs1450", "tEcrPrgTecFs1450PLU", "Preset Price", {{"PLU Code", 11}, {"PLU Name", "PENCIL"}},
         {"10000"}, "Preset Price must be between $0.00 and $9,999.99", "9999.99"},
        {"tEcrTecFs2600", "tEcrPrgTecFs2600CashierName", "Secret Code", {{"Code", 7}, {"Name", "ANN"}},
         {"1234", "123"}, "Secret Code is out of the register's range (0 to 99).", "12"},
        {"tEcrTecFs2600", "tEcrPrgTecFs2600CaTaxGrat", "Gratuity", {{"Canada Tax", 7}, {"Gratuity", 0.15}},
         {"100"}, "Gratuity is out of the register's range (0.0000 to 99.9999).", "99.9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Prg);
        TFrmEcrPrgMntGrd& w = OpenOver(c.Model, c.Prg, c.Row);
        const int column = GridColumnOf(w, c.Field);
        for (const QString& typed : c.Refused) {
            ui.Messages.clear();
            TypeIntoCell(w, 0, column, typed);
            Click("\u2713");
            EXPECT_EQ(ui.Messages, QStringList{c.Message}) << typed.toStdString();
            Key(Qt::Key_Escape);
        }
        ui.Messages.clear();
        TypeIntoCell(w, 0, column, c.Taken);
        Click("\u2713");
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
        TableCursor stored(ProgDatabaseName, prg->DataTableName());
        stored.Open();
        EXPECT_DOUBLE_EQ(stored.FieldByName(QLatin1String(c.Field)).AsFloat(), c.Taken.toDouble());
        w.close();
    }
}

TEST_F(GridMessagesWalk, AKeyAnotherRowHoldsIsToldByItsFieldAndValue)
{
    const struct {
        const char* Model;
        const char* Prg;
        std::vector<std::pair<const char*, QVariant>> Row;
        QString Message;
    } cases[] = {
        {"tEcrTec1350", "tEcrPrgTec1350DP", {{"Code", 5}, {"Name", "MEAT"}, {"LC", "47"}},
         "Key violation. Code 5 already exists; change the code."},
        {"tEcrTecFs2600", "tEcrPrgTecFs2600PLU", {{"PLU Code", 4011}, {"PLU Name", "BANANA"}},
         "Key violation. PLU Code 4011 already exists; change the code."},
        {"tEcrTecFs1450", "tEcrPrgTecFs1450PLU", {{"PLU Code", 4011}, {"PLU Name", "BANANA"}},
         "Key violation. PLU Code 4011 already exists; change the code."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Prg);
        TFrmEcrPrgMntGrd& w = OpenOver(c.Model, c.Prg, c.Row);
        // Copy, its key left as it is, and the tick button.
        QTest::mouseClick(w.btnCopy, Qt::LeftButton);
        Key(Qt::Key_Escape); // the copied first cell as it stands
        ui.Messages.clear();
        Click("\u2713");
        EXPECT_EQ(ui.Messages, QStringList{c.Message});
        EXPECT_EQ(ProgramUseHome::Table(c.Prg).State(), CursorState::Insert) << "the copy stays to be changed";
        // A new row given the same key: the same.
        Key(Qt::Key_Escape);
        Click("+");
        const char* keyField = c.Row.front().first;
        TypeIntoCell(w, 0, GridColumnOf(w, keyField), c.Row.front().second.toString());
        TypeIntoCell(w, 0, GridColumnOf(w, c.Row[1].first), QStringLiteral("NEW"));
        ui.Messages.clear();
        Click("\u2713");
        EXPECT_EQ(ui.Messages, QStringList{c.Message});
        Key(Qt::Key_Escape);
        w.close();
    }
}

TEST_F(GridMessagesWalk, AnImportThatFindsNoFileNamesIt)
{
    TFrmEcrPrgMntGrd& w = OpenProgramGrid("tEcrTecFs1650", "tEcrPrgTecCashierName");
    const QString file =
        QDir::toNativeSeparators(ProgramExportsFolder() + QLatin1Char('/') + prg->DataTableName() + ".txt");
    QFile::remove(file);
    ui.Messages.clear();
    ui.Answers = {mrYes}; // "Are you sure you want to Import from file?"
    QTest::mouseClick(w.btnImport, Qt::LeftButton);
    ASSERT_EQ(ui.Messages.size(), 2) << ui.Messages.join('|').toStdString();
    EXPECT_EQ(ui.Messages[1], "File not found: " + file);
    // The export names the same file.
    ui.Messages.clear();
    QTest::mouseClick(w.btnExport, Qt::LeftButton);
    EXPECT_EQ(ui.Messages, QStringList{"Data exported to " + file});
    w.close();
}
