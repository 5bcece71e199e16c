// A cell of a PLU grid whose text is refused, left by a click on another
// cell, on a button of the screen or into the search box, as a user leaves it
// under a window manager: the press takes the focus from the cell, which
// gives its text to the row and is refused, the message box takes the focus,
// the user clicks OK. The refusal is told once for that click, which does
// nothing more (no copy made); the text stays in its cell with the focus;
// every later click elsewhere in the grid tells it once more.

#include "GridWalkHome.h"
#include "GuardClock.h"
#include "WmMessageBoxes.h"

#include <QPushButton>

namespace {

class GridLeftByClickWalk : public GridWalkHome {};

} // namespace

TEST_F(GridLeftByClickWalk, AClickThatLeavesARefusedCellTellsItOnce)
{
    struct Case {
        const char* What;
        bool Code; // typed into the code, else into the name
        const char* Typed;
    };
    const Case cases[] = {{"a name outside the register's characters", false, "CAF\u00c9 \u2615"},
                          {"a code that is no number", true, "x"}};
    for (const FamilyGrid& g : kFamilyGrids)
        for (const Case& c : cases)
            for (const char* clicked : {"another cell", "Copy", "the search box"}) {
                SCOPED_TRACE(std::string(g.Model) + ": " + c.What + ", " + clicked + " clicked");
                Open(g);
                GuardClock clock;
                WmMessageBoxes boxes;
                boxes.FallBackTo = window.get();
                const char* field = c.Code ? g.Code : g.Name;
                const QString typed = QString::fromUtf8(c.Typed);
                TypeInCell(0, field, typed);
                if (clicked == std::string("Copy"))
                    QTest::mouseClick(window->btnCopy, Qt::LeftButton);
                else if (clicked == std::string("the search box"))
                    QTest::mouseClick(window->edtSearchValue, Qt::LeftButton);
                else
                    ClickCell(1, g.Name);
                boxes.Settle();
                EXPECT_EQ(boxes.Texts.size(), 1) << boxes.Texts.join('|').toStdString();
                auto* editor = qobject_cast<QLineEdit*>(window->DBGrid1->OpenCellEditor());
                ASSERT_NE(editor, nullptr) << "the text stays in its cell";
                EXPECT_EQ(editor->text(), typed);
                EXPECT_EQ(QApplication::focusWidget(), editor);
                EXPECT_EQ(window->DBGrid1->currentIndex(), Cell(0, field));
                EXPECT_EQ(window->DBGrid1->model()->rowCount(), 2) << "nothing copied";

                // A later click elsewhere: told again, once.
                clock.PassHold();
                ClickCell(1, g.Code);
                boxes.Settle();
                EXPECT_EQ(boxes.Texts.size(), 2) << boxes.Texts.join('|').toStdString();
                EXPECT_EQ(editor->text(), typed);
                EXPECT_EQ(QApplication::focusWidget(), editor);

                // Dropped with Escape, nothing of it was stored.
                Key(Qt::Key_Escape);
                EXPECT_EQ(window->DBGrid1->OpenCellEditor(), nullptr);
                EXPECT_EQ(StoredName(11), "PENCIL");
                EXPECT_EQ(StoredCount(), 2);
                window->close();
                boxes.Settle();
                EXPECT_EQ(boxes.Texts.size(), 2) << boxes.Texts.join('|').toStdString();
            }
}
