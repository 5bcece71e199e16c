// The FS 2600's settings programs in the generic program grid, their
// maintenance screen, used as a new user would: opened from the program,
// typed into straight, arrow keys, Escape and the close box; what was typed
// goes out to the register. Each grid is rendered to a PNG in the build folder.

#include "Fs2600PrgHome.h"

#include "EcrPrgMntWidgets.h"
#include "GridTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class Fs2600GridUse : public Fs2600PrgHome {
protected:
    void SetUp() override
    {
        Fs2600PrgHome::SetUp();
        InstallProgramScreens();
    }
    // The program's maintenance screen over its open table, shown.
    std::unique_ptr<TFrmEcrPrgMntGrd> open(tEcrPrg& p)
    {
        TableCursor& t = p.OpenPrgTable();
        QDialog* w = CreatePrgScreen(p.MaintFormClass()->ClassName(), t, &p, nullptr);
        auto* grid = dynamic_cast<TFrmEcrPrgMntGrd*>(w);
        EXPECT_NE(grid, nullptr);
        std::unique_ptr<TFrmEcrPrgMntGrd> owned(grid);
        owned->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(owned.get()));
        return owned;
    }
    static int columnOf(TFrmEcrPrgMntGrd& w, const char* title) { return GridColumnOf(w, title); }
    static void typeInto(TFrmEcrPrgMntGrd& w, int row, const char* column, const QString& text)
    {
        TypeIntoGrid(w, row, column, text);
    }
    static void render(QWidget& w, const QString& name)
    {
        ASSERT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/") + name + ".png"));
    }
};

} // namespace

TEST_F(Fs2600GridUse, DepartmentsAreTypedIntoTheGridAndGoOutAsTyped)
{
    tEcrPrg& dept = Prg("tEcrPrgTecFs2600Dept");
    {
        const auto w = open(dept);
        EXPECT_EQ(w->windowTitle(), "Department Table");
        EXPECT_EQ(w->lblCount->text(), "99");
        EXPECT_EQ(w->DBGrid1->model()->columnCount(), 22);
        render(*w, "Fs2600DeptGrid");

        typeInto(*w, 0, "Dept Code", "12");
        typeInto(*w, 0, "Name", QString::fromUtf8("Café~1"));
        typeInto(*w, 0, "HALO", "150");
        // An edit left with Escape changes nothing.
        const QModelIndex linkGp = w->DBGrid1->model()->index(0, columnOf(*w, "Link GP"));
        QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, w->DBGrid1->visualRect(linkGp).center());
        QTest::sendKeyEvent(QTest::Click, w->DBGrid1, Qt::Key_unknown, QChar('7'), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Down to the next row, then the close box.
        QTest::keyClick(w->DBGrid1, Qt::Key_Down);
        render(*w, "Fs2600DeptGrid-typed");
        w->close();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    const QByteArray r = SendBlocks(dept).front().left(33);
    EXPECT_EQ(HexOf(r.left(3)), "12 00 00");
    EXPECT_EQ(r.mid(3, 16), QByteArray("Caf\xE9\x0E" "1          ", 16));
    EXPECT_EQ(HexOf(r.mid(27, 1)), "15");
}

TEST_F(Fs2600GridUse, ACombosRuleIsTypedAsItsTextAndDayPartsPickTrueOrFalse)
{
    tEcrPrg& combo = Prg("tEcrPrgTecFs2600Combo");
    {
        const auto w = open(combo);
        typeInto(*w, 0, "Process Status", "Free of Charge");
        typeInto(*w, 0, "Classification1", "PLU");
        typeInto(*w, 0, "Grouping Code1", "123456");
        render(*w, "Fs2600ComboGrid");
        w->close();
    }
    const QByteArray sent = SendBlocks(combo).front();
    EXPECT_EQ(HexOf(sent.mid(23, 1) + sent.mid(30, 4)), "01 02 12 34 56");

    tEcrPrg& dayPart = Prg("tEcrPrgTecFs2600DayPrt");
    {
        const auto w = open(dayPart);
        EXPECT_EQ(w->lblCount->text(), "6");
        EXPECT_FALSE(w->btnDetail->isVisible()); // the day parts have no detail screen
        typeInto(*w, 0, "Time", "6:30");
        const QModelIndex enabled = w->DBGrid1->model()->index(0, columnOf(*w, "Enabled"));
        w->DBGrid1->setCurrentIndex(enabled);
        w->DBGrid1->edit(enabled);
        auto* box = w->DBGrid1->findChild<QComboBox*>();
        ASSERT_TRUE(box);
        box->setCurrentIndex(1); // True
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        render(*w, "Fs2600DayPartGrid");
        QTest::keyClick(w->DBGrid1, Qt::Key_Down);
        w->close();
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_EQ(HexOf(SendBlocks(dayPart).front().left(4)), "06 30 FF FF");
}
