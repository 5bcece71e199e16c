// The 1350's screens as a new user meets them: break amounts typed digit by
// digit into the tax table's cells, the sale list's PLUs, the department
// grid's headings and the hourly ranges' pickers.

#include "Tec1350ScreensHome.h"

#include "EcrPrgTecHrRangeFM.h"
#include "PluSaleEditor.h"
#include "models/tec1350/EcrPrgTec1350TaxFM.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

namespace {

// A fixture built on the screens home that opens one program's form at a time and drives it with
// real mouse and key events through QTest.
class Tec1350ScreenWalk : public Tec1350ScreensHome {
protected:
    // The program's maintenance window (or its grid's detail window), shown and active.
    std::unique_ptr<QDialog> Open(const char* cls, bool detail = false)
    {
        tEcrPrg& p = Prg(cls);
        TableCursor& t = p.OpenPrgTable();
        t.First();
        // The grid programs keep their row editor in a separate detail form, so the sale list's
        // test asks for it with detail set to true.
        const TClassRef form = detail ? p.DetailFormClass() : p.MaintFormClass();
        // The table is opened and put on its first row first, so the form starts on that record;
        // if no screen is made, the caller's dynamic_cast yields null and its ASSERT stops the
        // test.
        std::unique_ptr<QDialog> w(CreatePrgScreen(form->ClassName(), t, &p, nullptr));
        if (w) {
            w->show();
            // The dialog must be active, or the key clicks sent to QApplication::focusWidget() in
            // the tests would not reach its widgets.
            QApplication::setActiveWindow(w.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        return w;
    }
    // A click on the middle of a cell, on whatever shows there (its editor,
    // when one is open).
    static void ClickCell(QTableWidget& grid, int row, int column)
    {
        // The centre is in viewport coordinates; childAt finds an open editor lying over the cell
        // so the click lands on it, and mapFrom converts the point into that widget's own
        // coordinates.
        const QPoint at = grid.visualItemRect(grid.item(row, column)).center();
        QWidget* under = grid.viewport()->childAt(at);
        QWidget* target = under ? under : grid.viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid.viewport(), at));
    }
    static void Picture(QWidget& w, const char* name)
    {
        // Writes a picture named walk1350-<name>.png in the test binary directory; a failed save
        // is reported but does not stop the test.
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
    // The block above closes its cursor before the form reopens the table with the four A rows.
    std::unique_ptr<QDialog> d = Open("tEcrPrgTec1350Tax");
    auto* w = dynamic_cast<TfrmEcrPrgTec1350Tax*>(d.get());
    ASSERT_TRUE(w);
    ASSERT_EQ(w->grdTableA->rowCount(), 4);
    struct Case {
        const char* Typed;
        const char* Shown;
    };
    // One case per A row, with the digits filling the places in order: "1234" shows $12.34 and
    // "0030" shows $00.30, while a typed point, as in "9.75", gives the same places as the digits
    // alone.
    const Case cases[] = {{"0030", "$00.30"}, {"0.45", "$00.45"}, {"9.75", "$09.75"}, {"1234", "$12.34"}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(cases[r].Typed);
        ClickCell(*w->grdTableA, r, 1);
        for (const char* c = cases[r].Typed; *c; ++c) // each key to whatever has the focus then
            QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits from the event loop
        EXPECT_EQ(w->grdTableA->item(r, 1)->text(), cases[r].Shown);
        // The cell text and the screen's own copy of the A cell must agree.
        EXPECT_EQ(w->TaxScreen().ACell(r), cases[r].Shown);
    }
    Picture(*w, "tax");
    // OK hides the form only when the save succeeds; otherwise the messages the recording UI took
    // explain why.
    w->btnOK->click();
    EXPECT_FALSE(w->isVisible()) << ui.Messages.join('|').toStdString();
    TableCursor& t = Prg("tEcrPrgTec1350Tax").OpenPrgTable();
    t.First();
    // Row r is stored in Data r+1, so the fourth row's $12.34 is in Data4 and the first row's
    // $00.30 is in Data1.
    EXPECT_DOUBLE_EQ(t.FieldByName("Data4").AsFloat(), 12.34);
    EXPECT_DOUBLE_EQ(t.FieldByName("Data1").AsFloat(), 0.30);
}

TEST_F(Tec1350ScreenWalk, TheSaleListShowsThePlusCodeNameAndPriceAndAClickShowsThePrice)
{
    AddPlu(12, "MILK", 1.99);
    AddPlu(30, "BREAD", 2.49);
    std::unique_ptr<QDialog> d = Open("tEcrPrgTec1350PLUSale", true);
    auto* w = dynamic_cast<TfrmPluSaleEditor*>(d.get());
    ASSERT_TRUE(w);
    QTableView* grid = w->grdPLU;
    QStringList shown;
    // This stays -1 when no visible column is titled Price, and the ASSERT below then stops the
    // test.
    int price = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        shown << grid->model()->headerData(c, Qt::Horizontal).toString();
        if (shown.last() == "Price")
            price = c;
    }
    EXPECT_EQ(shown, QStringList({"Code", "Name", "Price"}));
    ASSERT_GE(price, 0);
    // The Price column's right edge must lie within the viewport, so it can be seen without
    // scrolling.
    EXPECT_LE(grid->columnViewportPosition(price) + grid->columnWidth(price), grid->viewport()->width())
        << "the price is in view";
    // A click on the bread shows its price as the regular price.
    const int bread = 2; // the table's default PLU 1, then 12 and 30
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(bread, price)).center());
    EXPECT_EQ(w->edtRegPrice->text(), "$2.49");
    Picture(*w, "salelist");
}

TEST_F(Tec1350ScreenWalk, TheDepartmentGridShowsItsHeadingsWhole)
{
    std::unique_ptr<QDialog> d = Open("tEcrPrgTec1350DP");
    auto* w = dynamic_cast<TFrmEcrPrgMntGrd*>(d.get());
    ASSERT_TRUE(w);
    QHeaderView* header = w->DBGrid1->horizontalHeader();
    // PM_HeaderMargin applies on each side of the title, hence twice.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QStringList titles;
    for (int c = 0; c < header->count(); ++c) {
        const QString title = header->model()->headerData(c, Qt::Horizontal).toString();
        titles << title;
        // Each section must be at least as wide as its title plus both margins, so that no heading
        // is cut short.
        EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title) + margin) << title.toStdString();
    }
    EXPECT_TRUE(titles.contains("Food Stampable/GST TXBL"));
    Picture(*w, "departments");
}

TEST_F(Tec1350ScreenWalk, AnInactiveTimeSlotIsGreyAndTicksWhiteWithItsBox)
{
    tEcrPrg& ranges = Prg("tEcrPrgTec1350HrRange");
    SetAt(ranges, 2, "Active", true);
    // The time is a fraction of a day, so 8.0 / 24 is 08:00; row 2 is shown by Pickers[1], and
    // Pickers[0] keeps the inactive first slot at 00:00.
    SetAt(ranges, 2, "Time", 8.0 / 24);
    std::unique_ptr<QDialog> d = Open("tEcrPrgTec1350HrRange");
    auto* w = dynamic_cast<TfrmEcrPrgTecHrRange*>(d.get());
    ASSERT_TRUE(w);
    // The colour inside a picker, right of its time.
    const auto inside = [](QTimeEdit* picker) {
        const QRect edit = picker->findChild<QLineEdit*>()->geometry();
        // Samples one pixel two pixels in from the line edit's right edge, at mid-height, to the
        // right of the time text.
        return picker->grab().toImage().pixelColor(edit.right() - 2, edit.center().y());
    };
    const QColor white = w->palette().color(QPalette::Base);
    EXPECT_EQ(w->Pickers[0]->time(), QTime(0, 0));
    EXPECT_EQ(w->Pickers[1]->time(), QTime(8, 0));
    EXPECT_EQ(inside(w->Pickers[1]), white) << "active";
    const QColor grey = inside(w->Pickers[0]);
    // A grey has equal red, green and blue, and it must be at least 30 lighter-units darker than
    // the white of an active slot.
    EXPECT_TRUE(grey.red() == grey.green() && grey.green() == grey.blue()) << grey.name().toStdString();
    EXPECT_LE(grey.lightness(), white.lightness() - 30) << "grey against the white of an active slot, "
                                                        << grey.name().toStdString();
    // A click 6 pixels from the box's left edge, at mid-height, toggles the slot to active; the
    // second click below toggles it back, and the picker must return to exactly the grey sampled
    // before.
    QTest::mouseClick(w->Actives[0], Qt::LeftButton, {}, QPoint(6, w->Actives[0]->height() / 2));
    EXPECT_EQ(inside(w->Pickers[0]), white);
    QTest::mouseClick(w->Actives[0], Qt::LeftButton, {}, QPoint(6, w->Actives[0]->height() / 2));
    EXPECT_EQ(inside(w->Pickers[0]), grey);
    Picture(*w, "hourly");
}
