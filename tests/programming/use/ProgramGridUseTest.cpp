// The program grids of an FS 1650 driven as a new user drives them: typing
// straight into cells, values the register cannot hold, amounts with more
// decimals than the register keeps, and the close box, Escape and Enter.

#include "EcrModelUnit.h"
#include "EcrPrgMntWidgets.h"
#include "EcrPrgUnit.h"
#include "GlobalValues.h"
#include "ModelLibraries.h"
#include "RecordingUi.h"
#include "StorageHome.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

class ProgramGridUse : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries();
        InstallProgramScreens();
        OpenProgDatabase();
        model = ModelOf("tEcrTecFs1650");
    }
    void TearDown() override
    {
        model.reset();
        StorageHome::TearDown();
    }
    tEcrPrg& Prg(const char* cls) { return *tEcr::FindPrgByClass(model.get(), QLatin1String(cls)); }
    TableCursor& Table(const char* cls)
    {
        tEcrPrg& p = Prg(cls);
        return p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
    }
    void AddCashier(int code, const QString& name)
    {
        TableCursor& t = Table("tEcrPrgTecCashierName");
        t.Append();
        t.FieldByName("Cashier Code").SetAsInteger(code);
        t.FieldByName("Cashier Name").SetAsString(name);
        t.Post();
    }
    std::unique_ptr<TFrmEcrPrgMntGrd> Grid(const char* cls)
    {
        Table(cls).First();
        auto w = std::make_unique<TFrmEcrPrgMntGrd>(Table(cls), &Prg(cls));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // Types into a cell of the grid as a user does: the cell chosen with a
    // click, the text typed, Enter.
    static void TypeIntoCell(TFrmEcrPrgMntGrd& w, int row, int column, const QString& text)
    {
        const QModelIndex at = w.DBGrid1->model()->index(row, column);
        const QRect r = w.DBGrid1->visualRect(at);
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        // The first key opens the cell's editor, which takes the others.
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.DBGrid1;
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, c, Qt::NoModifier);
        }
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor ? editor : w.DBGrid1, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<tEcr> model;
    RecordingUi ui;
};

} // namespace

TEST_F(ProgramGridUse, TypingIntoACellEditsTheRowWithoutTheEditButton)
{
    AddCashier(1, "ANNA");
    AddCashier(2, "BERT");
    AddCashier(3, "CARL");
    const auto w = Grid("tEcrPrgTecCashierName");
    TypeIntoCell(*w, 1, 1, "BRUNO");
    TypeIntoCell(*w, 2, 1, "CLARA");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_EQ(w->DBGrid1->currentIndex(), w->DBGrid1->model()->index(2, 1)) << "the grid stays where the user typed";
    EXPECT_EQ(Table("tEcrPrgTecCashierName").FieldByName("Cashier Code").AsInteger(), 3);
    w->close();
    TableCursor check(ProgDatabaseName, Prg("tEcrPrgTecCashierName").DataTableName());
    check.Open();
    QStringList names;
    for (; !check.Eof(); check.Next())
        names << check.FieldByName("Cashier Name").AsString();
    EXPECT_EQ(names, QStringList({"ANNA", "BRUNO", "CLARA"}));
}
