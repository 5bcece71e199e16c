// Copy on the MA 1650's PLU grid, used as a new shop owner uses it: the copy
// is numbered after the last row, so it is saved as it stands and no two
// PLUs share a "Number" (the keyboard finds PLUs by it).

#include "GridWalkHome.h"

#include <QPushButton>
#include <set>

namespace {

class Ma1650PluCopyWalk : public GridWalkHome {
protected:
    // The "Number" of every stored PLU.
    std::multiset<int> numbers()
    {
        std::multiset<int> out;
        TableCursor t(ProgDatabaseName, prg->DataTableName());
        t.Open();
        for (; !t.Eof(); t.Next())
            out.insert(t.FieldByName("Number").AsInteger());
        return out;
    }
};

const FamilyGrid& ma1650()
{
    for (const FamilyGrid& g : kFamilyGrids)
        if (QLatin1String(g.Model) == QLatin1String("tEcrTecMa1650"))
            return g;
    return kFamilyGrids[0];
}

} // namespace

TEST_F(Ma1650PluCopyWalk, ACopyIsNumberedAfterTheLastRowAndSavedAsItStands)
{
    TFrmEcrPrgMntGrd& w = Open(ma1650());
    // PENCIL copied with the button: its first cell opens for a new code,
    // left as it is with Escape, and the copy saved.
    QTest::mouseClick(w.btnCopy, Qt::LeftButton);
    ASSERT_NE(OpenEditor(), nullptr);
    Key(Qt::Key_Escape);
    Click("\u2713");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(numbers(), std::multiset<int>({1, 2, 3}));

    // Alt+Y copies the row the grid is on; its code typed, then ✓.
    Key(Qt::Key_Y, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenEditor() != nullptr; })); // the button's click is animated
    OpenEditor()->selectAll();
    Type("33");
    Click("\u2713");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    EXPECT_EQ(StoredName(33), "PENCIL");
    EXPECT_EQ(Stored(33, "Number"), "4");
    EXPECT_EQ(numbers(), std::multiset<int>({1, 2, 3, 4}));
    Render("GridWalk-Ma1650-copied");
    w.close();
    EXPECT_FALSE(w.isVisible());
}
