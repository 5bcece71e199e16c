// Copy on the MA 1650's PLU grid, used as a new shop owner uses it: the copy
// is numbered after the highest number, so it is saved as it stands and no
// two PLUs share a "Number" (the keyboard finds PLUs by it).

#include "GridWalkHome.h"

#include <QPushButton>

namespace {

class Ma1650PluCopyWalk : public GridWalkHome {};

} // namespace

TEST_F(Ma1650PluCopyWalk, ACopyIsNumberedAfterTheLastRowAndSavedAsItStands)
{
    TFrmEcrPrgMntGrd& w = Open(FamilyGridOf("tEcrTecMa1650"));
    // PENCIL copied with the button: its first cell opens for a new code,
    // left as it is with Escape, and the copy saved.
    QTest::mouseClick(w.btnCopy, Qt::LeftButton);
    ASSERT_NE(OpenEditor(), nullptr);
    Key(Qt::Key_Escape);
    Click("\u2713");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(StoredNumbers(), std::multiset<int>({1, 2, 3}));

    // Alt+Y copies the row the grid is on; its code typed, then ✓.
    Key(Qt::Key_Y, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenEditor() != nullptr; })); // the button's click is animated
    OpenEditor()->selectAll();
    Type("33");
    Click("\u2713");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_EQ(StoredName(33), "PENCIL");
    EXPECT_EQ(Stored(33, "Number"), "4");
    EXPECT_EQ(StoredNumbers(), std::multiset<int>({1, 2, 3, 4}));
    Render("GridWalk-Ma1650-copied");
    w.close();
    EXPECT_FALSE(w.isVisible());
}
