// The TEC PLU sale list window (the shared sale list editor with the TEC
// table) driven by keys and clicks as a user would: double-click and the
// arrows in the PLU grid, a list name the register cannot store, the close
// box and Escape.

#include "ItemScreensHome.h"

#include "EcrPrgTecPLUSaleFm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// Fixture fills the TEC PLU table with two items and the sale list table with list 4, WEEKEND;
// open() builds the sale list screen as the program does and returns it shown and active.
class TecSaleListDrive : public ItemScreensFixture::Home {
protected:
    void SetUp() override
    {
        Home::SetUp();
        InstallProgramScreens();
        TableCursor& p = Table("tEcrPrgTecFs1450PLU");
        AppendPluRow(p, 1234, "COFFEE", 1.99, 2);
        AppendPluRow(p, 77, "TEA", 0.5, 1);
        TableCursor& l = Table("tEcrPrgTecPLUSale");
        l.Append();
        l.FieldByName("List Num").SetAsInteger(4);
        l.FieldByName("List Name").SetAsString("WEEKEND");
        l.Post();
    }
    std::unique_ptr<TfrmEcrPrgTecPLUSale> open()
    {
        tEcrPrg& prg = Prg("tEcrPrgTecPLUSale");
        std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTecPLUSale", prg.OpenPrgTable(), &prg, nullptr));
        // The dialog leaves d only once the cast succeeds, so one pointer owns it; on a failed
        // cast d still deletes it.
        std::unique_ptr<TfrmEcrPrgTecPLUSale> w(dynamic_cast<TfrmEcrPrgTecPLUSale*>(d.get()));
        if (!w)
            return nullptr;
        d.release();
        w->show();
        QApplication::setActiveWindow(w.get());
        // Key clicks go to the focus widget of the active window, so the tests wait until it is
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    QString storedName()
    {
        // Column 1 of the first stored row is the list's name; with no rows an empty string comes
        // back.
        for (const PrgRow& row : Rows(Prg("tEcrPrgTecPLUSale")))
            return row.value(1);
        return {};
    }
    static void type(QWidget* w, const QString& text)
    {
        // Each character is sent as its own text with Key_unknown, so characters that no key code
        // covers, such as accented ones, still reach the edit as typed.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

TEST_F(TecSaleListDrive, DoubleClickAndArrowsChooseThePluWithoutEditingIt)
{
    auto w = open();
    ASSERT_TRUE(w);
    QTableView* grid = w->grdPLU;
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Row 1 holds PLU 1234 at 1.99 and row 0 PLU 77 at 0.50, as the prices read back show.
    const QPoint cell = grid->visualRect(grid->model()->index(1, 1)).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(w->edtRegPrice->text(), "$1.99") << "the double-clicked PLU is current";
    // No visible editor in the viewport means the double-click did not start editing a cell.
    for (const QWidget* editor : grid->viewport()->findChildren<QWidget*>())
        EXPECT_FALSE(editor->isVisible()) << "the PLU grid is for choosing, not for typing";
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(w->edtRegPrice->text(), "$0.50");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(w->edtRegPrice->text(), "$1.99");
    // Add takes the current PLU, 1234, with the typed sale price, which column 3 of the items grid
    // shows.
    QTest::keyClicks(w->edtSalePrice, "1.25");
    w->btnAdd->click();
    ASSERT_EQ(w->grdItems->rowCount(), 1);
    EXPECT_EQ(w->grdItems->item(0, 0)->text(), "1234");
    EXPECT_EQ(w->grdItems->item(0, 3)->text(), "$1.25");
}

TEST_F(TecSaleListDrive, ANameTheRegisterCannotStoreKeepsTheWindowOpenAndEscapeWritesNothing)
{
    auto w = open();
    ASSERT_TRUE(w);
    w->DBEdit2->setFocus();
    w->DBEdit2->selectAll();
    // The accented letter can be stored, as the end of this test shows; the refusal quotes the
    // other character.
    type(w->DBEdit2, QString::fromUtf8("Caf\u00e9 \u65e5"));
    // The close box runs the same check as OK; refused, the window stays and the table keeps
    // WEEKEND.
    w->close(); // the close box
    EXPECT_TRUE(w->isVisible()) << "refused names keep the window";
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.last().contains(QString::fromUtf8("\u65e5"))) << ui.Messages.last().toStdString();
    EXPECT_EQ(storedName(), "WEEKEND");

    // Escape closes without that check and writes nothing.
    QTest::keyClick(w->DBEdit2, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(storedName(), "WEEKEND") << "Escape is Cancel";

    auto again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->DBEdit2->text(), "WEEKEND");
    again->DBEdit2->setFocus();
    again->DBEdit2->selectAll();
    // Without the character it cannot store, the name is accepted and the close box stores it.
    type(again->DBEdit2, QString::fromUtf8("Caf\u00e9"));
    again->close();
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(storedName(), QString::fromUtf8("Caf\u00e9")) << "the close box saves as OK does";
}

} // namespace
