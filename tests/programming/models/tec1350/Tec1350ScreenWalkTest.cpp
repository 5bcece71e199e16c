// The 1350's screens as a new user meets them: break amounts typed digit by
// digit into the tax table's cells.

#include "Tec1350ScreensHome.h"

#include "models/tec1350/EcrPrgTec1350TaxFM.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace {

class Tec1350ScreenWalk : public Tec1350ScreensHome {
protected:
    // The program's maintenance window (or its grid's detail window), shown and active.
    std::unique_ptr<QDialog> Open(const char* cls, bool detail = false)
    {
        tEcrPrg& p = Prg(cls);
        TableCursor& t = p.OpenPrgTable();
        t.First();
        const TClassRef form = detail ? p.DetailFormClass() : p.MaintFormClass();
        std::unique_ptr<QDialog> w(CreatePrgScreen(form->ClassName(), t, &p, nullptr));
        if (w) {
            w->show();
            QApplication::setActiveWindow(w.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        return w;
    }
    // A click on the middle of a cell, on whatever shows there (its editor,
    // when one is open).
    static void ClickCell(QTableWidget& grid, int row, int column)
    {
        const QPoint at = grid.visualItemRect(grid.item(row, column)).center();
        QWidget* under = grid.viewport()->childAt(at);
        QWidget* target = under ? under : grid.viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid.viewport(), at));
    }
    static void Picture(QWidget& w, const char* name)
    {
        EXPECT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/walk1350-") + QLatin1String(name) + ".png"));
    }
};

} // namespace

TEST_F(Tec1350ScreenWalk, TheDigitsTypedIntoABreakCellFillItsPlacesInOrderPastThePoint)
{
    {
        TableCursor& t = Prg("tEcrPrgTec1350Tax").OpenPrgTable();
        t.First();
        t.Edit();
        t.FieldByName("Tax 1A").SetAsBoolean(true);
        t.FieldByName("Tax 1A End").SetAsInteger(38); // four A rows
        t.Post();
        t.Close();
    }
    std::unique_ptr<QDialog> d = Open("tEcrPrgTec1350Tax");
    auto* w = dynamic_cast<TfrmEcrPrgTec1350Tax*>(d.get());
    ASSERT_TRUE(w);
    ASSERT_EQ(w->grdTableA->rowCount(), 4);
    struct Case {
        const char* Typed;
        const char* Shown;
    };
    const Case cases[] = {{"0030", "$00.30"}, {"0.45", "$00.45"}, {"9.75", "$09.75"}, {"1234", "$12.34"}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(cases[r].Typed);
        ClickCell(*w->grdTableA, r, 1);
        for (const char* c = cases[r].Typed; *c; ++c) // each key to whatever has the focus then
            QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits from the event loop
        EXPECT_EQ(w->grdTableA->item(r, 1)->text(), cases[r].Shown);
        EXPECT_EQ(w->TaxScreen().ACell(r), cases[r].Shown);
    }
    Picture(*w, "tax");
    w->btnOK->click();
    EXPECT_FALSE(w->isVisible()) << ui.Messages.join('|').toStdString();
    TableCursor& t = Prg("tEcrPrgTec1350Tax").OpenPrgTable();
    t.First();
    EXPECT_DOUBLE_EQ(t.FieldByName("Data4").AsFloat(), 12.34);
    EXPECT_DOUBLE_EQ(t.FieldByName("Data1").AsFloat(), 0.30);
}
