// The keyboard layout designer without its window: loading and writing back
// the layout list, unit conversion, room, drag, fill, copy and paste, range
// select, used keys, zoom, the dialogs' rules and the printed geometry.

#include "NewPEP.h"
#include "QtPrinters.h"
#include "ScriptedKeyboard.h"

#include <gtest/gtest.h>

namespace {

// Keeps a record of each refusal as "caption: text" and each question asked. Confirm answers every
// question with Answer, so a test can check what the model said and also choose how ClearAll's
// confirmation turns out.
struct RecordingPrompts : IKeyboardPrompts {
    QStringList Refusals;
    QStringList Questions;
    // Confirm returns this value, which starts as true. ZoomAndClearAll sets it to false to follow
    // the branch where the user answers No.
    bool Answer = true;
    void Refuse(const QString& text, const QString& caption) override { Refusals << caption + ": " + text; }
    bool Confirm(const QString& text) override
    {
        Questions << text;
        return Answer;
    }
};

// The refusals: a key that would reach beyond the grid, or cover the key of a cell.
const QString kPastLastColumn = "ERROR!: No room for this button here: the key would reach beyond the last column.";
const QString kPastLastRow = "ERROR!: No room for this button here: the key would reach beyond the last row.";
// The numbers in these refusals are one more than the 0-based cells the model works with. A dual
// key at (0, 0) that meets a key at (1, 0) is refused with KeyAt(2, 1).
QString KeyAt(int column, int row)
{
    return QString("ERROR!: No room for this button here: the cell in column %1, row %2 holds another key.")
        .arg(column)
        .arg(row);
}

// Passing zero for cols2 and rows2 gives a single grid, so Shape(3, 2, 0, 0, false) has six cells.
// columnMajor picks the order in which Load and WriteBack walk the layout list.
TKeyboardShape Shape(int cols1, int rows1, int cols2 = 0, int rows2 = 0, bool columnMajor = true)
{
    return FlatKeyboardShape(cols1, rows1, cols2, rows2, columnMajor);
}

// Sets only the caption, the type and the function. The default function of -1 matches what
// WriteBack stores for cells that hold no key.
TKeyRecord Key(const QString& caption, int type = pkSingle, int function = -1)
{
    TKeyRecord k;
    k.Caption = caption;
    k.BtnType = type;
    k.FunctionIndex = function;
    return k;
}

// Captions of a grid's keys with their cells, back to front: "A@0,1".
QStringList Placed(const TKeyboardModel& m, int grid = 0)
{
    QStringList out;
    // Follows the order of m.Keys, so an expected list also checks the stacking order. In
    // DragsMoveKeysWithinAndBetweenGrids, D is dropped last and comes last.
    for (const TDesignerKey* k : m.Keys(grid))
        out << QString("%1@%2,%3").arg(k->Props.Caption).arg(k->Col).arg(k->Row);
    return out;
}

// Each test gets a new RecordingPrompts, so the refusals and questions it holds come only from
// that test's model.
class Designer : public ::testing::Test {
protected:
    RecordingPrompts prompts;
};

} // namespace

TEST(KeyboardUnits, LengthsBecomePixelsAtTwoThirdsForCells)
{
    // A length of 1.3 at 39 px per unit, taken at two thirds, gives 33.8, which rounds to 34.
    EXPECT_EQ(KeyboardPixels(1.3, true, true), 34) << "1.3 x 39 x 2/3 = 33.8";
    // These are the pixel sizes of the 14 x 7 plus 8 x 7 shape. The later tests use the same cell
    // of 44 x 33.
    TKeyboardPixels px = KeyboardPixelsOf(Shape(14, 7, 8, 7));
    EXPECT_EQ(px.CellW, 44);
    EXPECT_EQ(px.CellH, 33);
    EXPECT_EQ(px.GapX, 2) << "0.025 in = 2.5 px, half to even";
    EXPECT_EQ(px.GapY, 6) << "0.065 in = 6.5 px, half to even";
    EXPECT_EQ(px.Margin, 9);
    EXPECT_EQ(KeyboardPixels(0.25, true, false), 10) << "0.25 cm = 9.75 px";

    // A key that spans cells also covers the gaps between them. With cell 44 x 33 and gap 1, a
    // dual key is 2 x 44 + 1 = 89 wide, a triple key 3 x 44 + 2 = 134, and a vertical dual 2 x 33
    // + 1 = 67 high.
    EXPECT_EQ(KeyTypeSize(pkSingle, 44, 33, 1), QSize(44, 33));
    EXPECT_EQ(KeyTypeSize(pkDualHorizontal, 44, 33, 1), QSize(89, 33));
    EXPECT_EQ(KeyTypeSize(pkDualVertical, 44, 33, 1), QSize(44, 67));
    EXPECT_EQ(KeyTypeSize(pkQuad, 44, 33, 1), QSize(89, 67));
    EXPECT_EQ(KeyTypeSize(pkTripleHorizontal, 44, 33, 1), QSize(134, 33));
}

// The list walks the first grid column by column, so entry i is column i / 2, row i % 2. The
// second grid follows after 3 x 2 = 6 entries.
TEST_F(Designer, LayoutComesBackCellByCellInListOrder)
{
    // Two grids, column by column: 3 x 2 then 2 x 2.
    const TKeyboardShape shape = Shape(3, 2, 2, 2);
    // records owns the TButtonProps and layout holds only pointers to them, so records must
    // outlive every use of layout.
    std::vector<std::unique_ptr<TButtonProps>> records;
    TLayoutList layout;
    for (int i = 0; i < shape.CellCount(); ++i) {
        records.push_back(std::make_unique<TButtonProps>());
        records.back()->Title = "Old";
        layout.emplace_back(QString("F%1").arg(i), records.back().get());
    }
    // 3 x 2 + 2 x 2 = 10 entries.
    ASSERT_EQ(layout.size(), 10u);
    // Entry 0: a dual horizontal key at column 0, row 0 of grid 1.
    records[0]->BtnType = pkDualHorizontal;
    records[0]->Title = "Total";
    records[0]->FunctionIndex = 4;
    records[0]->Color = Qt::yellow;
    records[0]->Font.setPointSize(11);
    // Entry 5 (column 2, row 1): a -1 record with a title makes no key.
    records[5]->Title = "Ghost";
    // Entry 6: the second grid's first cell.
    records[6]->BtnType = pkSingle;
    records[6]->Title = "Grid 2";
    records[6]->Picture = QImage(4, 4, QImage::Format_RGB32);
    records[6]->Picture.fill(Qt::red);

    // Only entries with a key type become keys. Entry 5 has a title but makes no key, and the
    // "Old" records make none either.
    TKeyboardModel m(shape, prompts);
    m.Load(layout);
    EXPECT_EQ(Placed(m, 0), QStringList{"Total@0,0"});
    EXPECT_EQ(Placed(m, 1), QStringList{"Grid 2@0,0"});
    EXPECT_EQ(m.Keys(0)[0]->Props.Font.pointSize(), 11);

    // WriteBack overwrites every record, so none of the "Old" titles survive. Record 0 had no
    // picture, so HasPicture comes back false.
    m.WriteBack(layout);
    EXPECT_EQ(records[0]->BtnType, pkDualHorizontal);
    EXPECT_EQ(records[0]->Title, "Total");
    EXPECT_EQ(records[0]->FunctionIndex, 4);
    EXPECT_EQ(records[0]->Color, QColor(Qt::yellow));
    EXPECT_FALSE(records[0]->HasPicture);
    // The cell to its right is entry 0 + rows = 2.
    EXPECT_EQ(records[2]->Title, "second key");
    // The cell covered by the second half of a dual key is written as type -1 with the title
    // "second key". It keeps the key's function, and its colour is the same grey that unused cells
    // get.
    EXPECT_EQ(records[2]->BtnType, -1);
    EXPECT_EQ(records[2]->FunctionIndex, 4);
    EXPECT_EQ(records[2]->Color, QColor(0x80, 0x80, 0x80));
    // Each cell that is free and not covered by a key is written as "Unused" with type -1,
    // function -1 and grey.
    for (int i : {1, 3, 4, 5, 7, 8, 9}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i]->Title, "Unused");
        EXPECT_EQ(records[i]->BtnType, -1);
        EXPECT_EQ(records[i]->FunctionIndex, -1);
        EXPECT_EQ(records[i]->Color, QColor(0x80, 0x80, 0x80));
    }
    // The first grid has 3 x 2 = 6 cells, so entry 6 is the first cell of the second grid.
    EXPECT_EQ(records[6]->Title, "Grid 2") << "the second grid starts at Cols1 x Rows1";
    EXPECT_TRUE(records[6]->HasPicture);
    EXPECT_EQ(records[6]->Picture.pixelColor(1, 1), QColor(Qt::red));
    // WriteBack changes only the records that the pairs point to and leaves each pair's string as
    // it was.
    EXPECT_EQ(layout[6].first, "F6") << "the strings are the caller's";
    EXPECT_TRUE(prompts.Refusals.isEmpty());
}

TEST_F(Designer, RowOrderedListsWalkRowByRow)
{
    const TKeyboardShape shape = Shape(3, 2, 0, 0, false);
    // In row order with 3 columns the index is row x 3 + column. Column 2, row 0 gives 2, and
    // column 0, row 1 gives 3.
    EXPECT_EQ(shape.ListIndex(0, 2, 0), 2);
    EXPECT_EQ(shape.ListIndex(0, 0, 1), 3);
    std::vector<std::unique_ptr<TButtonProps>> records;
    TLayoutList layout;
    for (int i = 0; i < 6; ++i) {
        records.push_back(std::make_unique<TButtonProps>());
        layout.emplace_back(QString(), records.back().get());
    }
    // Entry 3 is column 0, row 1. The second cell of this dual key is column 1, row 1, which is
    // entry 4.
    records[3]->BtnType = pkDualHorizontal;
    records[3]->Title = "Wide";
    TKeyboardModel m(shape, prompts);
    m.Load(layout);
    EXPECT_EQ(Placed(m), QStringList{"Wide@0,1"});
    m.WriteBack(layout);
    EXPECT_EQ(records[4]->Title, "second key");
    EXPECT_EQ(records[0]->Title, "Unused");
}

TEST_F(Designer, RoomIsRefusedOutsideTheGridAndOverOtherKeys)
{
    // Every cell of a key must lie inside the 4 x 3 grid. A dual at column 3 would need column 4,
    // a vertical dual at row 2 would need row 3, and a triple at column 2 would need columns 2 to
    // 4.
    TKeyboardModel m(Shape(4, 3), prompts);
    EXPECT_FALSE(m.CreateKey(0, 3, 0, Key("D", pkDualHorizontal))) << "the last column";
    EXPECT_FALSE(m.CreateKey(0, 0, 2, Key("V", pkDualVertical))) << "the last row";
    EXPECT_FALSE(m.CreateKey(0, 2, 0, Key("T", pkTripleHorizontal)));
    EXPECT_EQ(prompts.Refusals, QStringList({kPastLastColumn, kPastLastRow, kPastLastColumn}));
    prompts.Refusals.clear();
    // T covers columns 1 to 3 of row 0.
    ASSERT_TRUE(m.CreateKey(0, 1, 0, Key("T", pkTripleHorizontal)));
    // D would cover columns 0 and 1, and column 1 is T's first cell.
    EXPECT_FALSE(m.CreateKey(0, 0, 0, Key("D", pkDualHorizontal))) << "would overlap T";
    EXPECT_TRUE(m.CreateKey(0, 0, 0, Key("S")));
    EXPECT_EQ(prompts.Refusals, QStringList{KeyAt(2, 1)}) << "the second cell of T";
    // KeyAtCell returns the key that covers a cell, not only the key whose origin is there. Column
    // 3 is T's last cell.
    EXPECT_EQ(m.KeyAtCell(0, 3, 0)->Props.Caption, "T") << "a later cell of a key finds the key";
    EXPECT_EQ(m.KeyAtCell(0, 3, 1), nullptr);
}

TEST_F(Designer, DragsMoveKeysWithinAndBetweenGrids)
{
    TKeyboardModel m(Shape(3, 2, 2, 2), prompts);
    TDesignerKey* dual = m.CreateKey(0, 0, 0, Key("D", pkDualHorizontal));
    TDesignerKey* single = m.CreateKey(0, 0, 1, Key("S"));
    ASSERT_TRUE(dual && single);
    // Grid 0 has 3 columns, so a dual key at column 2 would need column 3.
    EXPECT_FALSE(m.CanDrop(*dual, 0, 2, 0)) << "a dual key in the last column ends outside the grid";
    // Grid 1 is 2 x 2, so a dual key at column 1 would need column 2 there.
    EXPECT_FALSE(m.CanDrop(*dual, 1, 1, 1));
    EXPECT_FALSE(m.CanDrop(*single, 0, 1, 0)) << "over another key";
    EXPECT_FALSE(m.CanDrop(*dual, 0, 0, 1)) << "onto the single key";
    // The key's own cells do not block it. Moving from (0, 0) to (1, 0) overlaps the cell it
    // already covers.
    EXPECT_TRUE(m.CanDrop(*dual, 0, 1, 0)) << "over itself, one cell on";
    EXPECT_TRUE(m.Drop(dual, 0, 1, 0));
    EXPECT_TRUE(m.Drop(single, 1, 1, 1));
    EXPECT_TRUE(m.Drop(dual, 1, 0, 0));
    EXPECT_EQ(Placed(m, 0), QStringList());
    // After both drops, the first grid is empty. D was dropped last, so it comes last, at the
    // front.
    EXPECT_EQ(Placed(m, 1), QStringList({"S@1,1", "D@0,0"}));
    // CanDrop only answers the question and Drop succeeded each time, so no message was recorded.
    EXPECT_TRUE(prompts.Refusals.isEmpty()) << "a refused drop says nothing";
}

TEST_F(Designer, FillPlacesKeysByTheirCells)
{
    struct Case {
        int type;
        TCellRange range;
        QStringList cells; // col,row of each placed key except the source, 0-based
    };
    // Ranges are {column from, column to, row from, row to}, counted from 1 and inclusive. The
    // quad range {1, 4, 1, 4} covers cells 0 to 3 each way and places a key every two cells: 0 and
    // 2. The dual horizontal range covers columns 2 to 6, and a third key at column 6 would need
    // column 7.
    const Case cases[] = {
        {pkQuad, {1, 4, 1, 4}, {"0,0", "2,0", "0,2", "2,2"}},
        {pkTripleHorizontal, {1, 6, 2, 2}, {"0,1", "3,1"}},
        {pkDualHorizontal, {3, 7, 2, 2}, {"2,1", "4,1"}}, // the third would end past the grid
        {pkDualVertical, {1, 2, 1, 4}, {"0,0", "1,0", "0,2", "1,2"}},
        {pkSingle, {1, 2, 2, 3}, {"0,1", "1,1", "0,2", "1,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KeyTypeNames()[c.type].toStdString());
        RecordingPrompts p;
        TKeyboardModel m(Shape(7, 7), p);
        // The source at (4, 5) lies outside every range, so each key found other than the source
        // is a copy placed by Fill.
        TDesignerKey* source = m.CreateKey(0, 4, 5, Key("Src", c.type, 3));
        ASSERT_TRUE(source);
        m.Fill(source, c.range, false);
        QStringList cells;
        for (const TDesignerKey* k : m.Keys(0))
            if (k != source) {
                cells << QString("%1,%2").arg(k->Col).arg(k->Row);
                EXPECT_EQ(k->Props.Caption, "Src");
                EXPECT_EQ(k->Props.FunctionIndex, 3);
            }
        EXPECT_EQ(cells, c.cells);
        // Only the dual horizontal case ends past the grid, and it is refused once.
        EXPECT_EQ(p.Refusals.size(), c.type == pkDualHorizontal ? 1 : 0);
    }
}

TEST_F(Designer, SpecialFillKeepsCaptionsAndReplacedKeysGoToUsedKeys)
{
    TKeyboardModel m(Shape(4, 2), prompts);
    TDesignerKey* source = m.CreateKey(0, 0, 0, Key("Src", pkSingle, 1));
    source->Props.Color = Qt::green;
    m.CreateKey(0, 1, 1, Key("Old", pkSingle, 7));
    // A special fill copies the source's look into the range but not its caption or function. The
    // source's own cell at (0, 0) inside the range is left as it is.
    m.Fill(source, {1, 2, 1, 2}, true);
    EXPECT_EQ(Placed(m), QStringList({"Src@0,0", "@1,0", "@0,1", "Old@1,1"}));
    // A key already in the range keeps its caption and function (7) but takes the source's colour.
    EXPECT_EQ(m.KeyAtCell(0, 1, 1)->Props.FunctionIndex, 7);
    EXPECT_EQ(m.KeyAtCell(0, 1, 1)->Props.Color, QColor(Qt::green));
    EXPECT_EQ(m.KeyAtCell(0, 1, 0)->Props.FunctionIndex, -1);
    // Only the replaced key "Old" goes to the used keys. The new keys in free cells add nothing
    // there.
    ASSERT_EQ(m.UsedKeys().size(), 1u);
    EXPECT_EQ(m.UsedKeys()[0].Caption, "Old");
}

TEST_F(Designer, RangeCopyPastesKeysAndLeavesEmptyCellsAlone)
{
    TKeyboardModel m(Shape(5, 3), prompts);
    m.CreateKey(0, 0, 0, Key("A", pkSingle, 1));
    m.CreateKey(0, 2, 0, Key("C", pkSingle, 3));
    // Copies columns 0 to 2 of row 0. The free cell at column 1 is copied as a record whose
    // caption is NoKeyTitle, so the block keeps its width of 3.
    m.MultiSelect({1, 3, 1, 1}, TKeyboardModel::TRangeAction::Copy);
    EXPECT_TRUE(m.PasteEnabled());
    EXPECT_EQ(m.BlockWidth(), 3);
    ASSERT_EQ(m.CopiedKeys().size(), 3u);
    EXPECT_EQ(m.CopiedKeys()[1].Caption, NoKeyTitle());

    // Row 2: "B" stands where the empty cell of the block lands.
    m.CreateKey(0, 1, 1, Key("B"));
    // The block lands at row 1. The empty record is skipped, so "B" stays and only A and C are
    // added, after B.
    m.PasteAt(0, 0, 1, false);
    EXPECT_EQ(Placed(m), QStringList({"A@0,0", "C@2,0", "B@1,1", "A@0,1", "C@2,1"}));
    // At the right edge, the columns beyond the grid are skipped.
    m.PasteAt(0, 4, 2, false);
    // At column 4 of a 5-column grid only A fits. The columns beyond are dropped without a
    // refusal, which brings the key count to 6.
    EXPECT_EQ(m.KeyAtCell(0, 4, 2)->Props.Caption, "A");
    EXPECT_EQ(m.Keys(0).size(), 6u);
    EXPECT_TRUE(prompts.Refusals.isEmpty());

    // Cut: copied, then deleted into the used keys.
    m.MultiSelect({1, 3, 2, 2}, TKeyboardModel::TRangeAction::Cut);
    // Row 1, now A, B, C, is copied and its three keys are deleted, so each one goes to the used
    // keys.
    EXPECT_EQ(m.CopiedKeys().size(), 3u);
    EXPECT_EQ(m.CopiedKeys()[1].Caption, "B");
    EXPECT_EQ(Placed(m), QStringList({"A@0,0", "C@2,0", "A@4,2"}));
    EXPECT_EQ(m.UsedKeys().size(), 3u);
    // This range covers the whole 5 x 3 grid.
    m.MultiSelect({1, 5, 1, 3}, TKeyboardModel::TRangeAction::Delete);
    EXPECT_TRUE(m.Keys(0).empty());
}

TEST_F(Designer, SpecialPasteChangesOnlyTheLook)
{
    TKeyboardModel m(Shape(4, 2), prompts);
    TDesignerKey* from = m.CreateKey(0, 0, 0, Key("Look", pkDualHorizontal, 2));
    from->Props.Color = Qt::cyan;
    TDesignerKey* onto = m.CreateKey(0, 2, 1, Key("Cash", pkSingle, 9));
    m.Copy(*from);
    // A special paste takes only the look, meaning type and colour. The target keeps its caption
    // and function, and its old record goes to the used keys.
    m.PasteOnKey(onto, true);
    EXPECT_EQ(onto->Props.Caption, "Cash");
    EXPECT_EQ(onto->Props.FunctionIndex, 9);
    EXPECT_EQ(onto->Props.BtnType, pkDualHorizontal);
    EXPECT_EQ(onto->Props.Color, QColor(Qt::cyan));
    ASSERT_EQ(m.UsedKeys().size(), 1u);
    EXPECT_EQ(m.UsedKeys()[0].Caption, "Cash");
    EXPECT_EQ(m.UsedKeys()[0].BtnType, pkSingle);

    // An ordinary paste takes caption and function too; a paste that does not
    // fit leaves the key as it was.
    TDesignerKey* edge = m.CreateKey(0, 3, 0, Key("Edge", pkSingle, 5));
    // The copied dual key at column 3 would need column 4, so the paste is refused and Edge stays
    // unchanged.
    m.PasteOnKey(edge, false);
    EXPECT_EQ(edge->Props.Caption, "Edge");
    EXPECT_EQ(prompts.Refusals, QStringList{kPastLastColumn});
    TDesignerKey* empty = m.CreateKey(0, 1, 1, Key("X"));
    // Deleting X frees (1, 1) again, so a dual key pasted at (0, 1) has room.
    m.Delete(empty);
    // An ordinary paste into a free cell brings the copy's caption and function as well.
    m.PasteAt(0, 0, 1, false);
    EXPECT_EQ(m.KeyAtCell(0, 0, 1)->Props.Caption, "Look");
    EXPECT_EQ(m.KeyAtCell(0, 0, 1)->Props.FunctionIndex, 2);
}

TEST_F(Designer, ModifyChecksRoomAndRemembersChangedKeys)
{
    TKeyboardModel m(Shape(3, 2), prompts);
    TDesignerKey* key = m.CreateKey(0, 2, 0, Key("Dept 1", pkSingle, 0));
    TKeyRecord values = key->Props;
    values.BtnType = pkDualHorizontal;
    // A dual key at column 2 of a 3-column grid does not fit. The refused change is not applied at
    // all.
    EXPECT_FALSE(m.ModifyKey(key, values, true));
    EXPECT_EQ(prompts.Refusals, QStringList{kPastLastColumn});
    EXPECT_EQ(key->Props.BtnType, pkSingle) << "nothing of the dialog is applied";
    values.BtnType = pkDualVertical;
    values.Caption = "Dept 2";
    // A vertical dual at row 0 fits the two rows. The record the key had before, "Dept 1", goes to
    // the used keys.
    EXPECT_TRUE(m.ModifyKey(key, values, true));
    EXPECT_EQ(key->Props.Caption, "Dept 2");
    ASSERT_EQ(m.UsedKeys().size(), 1u);
    EXPECT_EQ(m.UsedKeys()[0].Caption, "Dept 1");
    // Passing the key's current values with false leaves the used keys at one.
    EXPECT_TRUE(m.ModifyKey(key, key->Props, false));
    EXPECT_EQ(m.UsedKeys().size(), 1u) << "no change, nothing remembered";
}

TEST_F(Designer, UsedKeysShowNewestFirstAndOverflowStaysInTheList)
{
    TKeyboardModel m(Shape(14, 7), prompts);
    for (int i = 0; i < 3; ++i)
        m.Delete(m.CreateKey(0, i, 0, Key(QString("K%1").arg(i), i == 1 ? pkTripleHorizontal : pkSingle)));
    // The used keys are laid out newest first. K2 takes column 0, the triple K1 covers columns 1
    // to 3, and K0 follows at column 4.
    auto shown = m.UsedKeysShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(m.UsedKeys()[shown[0].Index].Caption, "K2") << "the deleted key shows first";
    EXPECT_EQ(shown[0].Col, 0);
    EXPECT_EQ(shown[1].Col, 1);
    EXPECT_EQ(shown[2].Col, 4) << "after the triple key";

    // A triple key waits for a row where it fits.
    TKeyboardModel full(Shape(14, 7), prompts);
    for (int i = 0; i < 100; ++i) {
        // Each key is made at (0, 0) and deleted at once, so the cell is free for the next one.
        // Key 88 is the only triple key.
        TDesignerKey* k = full.CreateKey(0, 0, 0, Key(QString::number(i), i == 88 ? pkTripleHorizontal : pkSingle));
        full.Delete(k);
    }
    shown = full.UsedKeysShown();
    EXPECT_EQ(full.UsedKeys().size(), 100u);
    // Row 0 holds 11 keys (the triple key fits neither column 11 nor 12), the
    // triple key opens row 1 and takes three cells: 91 - 2 - 2 places.
    ASSERT_EQ(shown.size(), 87u);
    // Newest first, keys 99 to 89 fill columns 0 to 10 of row 0. The triple key 88 would need
    // columns up to 13, so it starts row 1. The window holds 91 cells, 13 x 7, and the keys beyond
    // it stay only in UsedKeys.
    EXPECT_EQ(shown[11].Index, 88);
    EXPECT_EQ(shown[11].Col, 0) << "the triple key did not fit in columns 11 and 12";
    EXPECT_EQ(shown[11].Row, 1);

    // This copies the newest used key, "99", as a single record, which turns paste on.
    full.CopyUsedKey(shown[0].Index);
    ASSERT_EQ(full.CopiedKeys().size(), 1u);
    EXPECT_EQ(full.CopiedKeys()[0].Caption, "99");
    EXPECT_TRUE(full.PasteEnabled());
}

TEST_F(Designer, ZoomAndClearAll)
{
    TKeyboardModel m(Shape(3, 2), prompts);
    EXPECT_TRUE(m.ZoomInEnabled());
    EXPECT_FALSE(m.ZoomOutEnabled());
    // Two steps in reach the top, where the factor is 4 and ZoomIn is disabled.
    m.ZoomIn();
    m.ZoomIn();
    EXPECT_EQ(m.ZoomFactor(), 4);
    EXPECT_FALSE(m.ZoomInEnabled());
    EXPECT_TRUE(m.ZoomOutEnabled());
    // A ZoomIn past the top leaves the level at 3. One ZoomOut then halves the factor to 2.
    m.ZoomIn();
    EXPECT_EQ(m.ZoomLevel(), 3);
    m.ZoomOut();
    EXPECT_EQ(m.ZoomFactor(), 2);

    m.CreateKey(0, 0, 0, Key("A"));
    m.CreateKey(0, 1, 0, Key("B"));
    prompts.Answer = false;
    // When the answer is No, every key stays and nothing goes to the used keys.
    m.ClearAll();
    EXPECT_EQ(m.Keys(0).size(), 2u) << "answered No";
    EXPECT_TRUE(m.UsedKeys().empty());
    prompts.Answer = true;
    m.ClearAll();
    EXPECT_EQ(prompts.Questions, QStringList(2, "Are you sure you want to clear the entire keyboard?"));
    EXPECT_TRUE(m.Keys(0).empty());
    ASSERT_EQ(m.UsedKeys().size(), 2u);
    // The front-most key comes first. B was made after A, so it stood in front.
    EXPECT_EQ(m.UsedKeys()[0].Caption, "B") << "the front-most first";
}

TEST(KeyboardDialogs, RangeEditsFollowTheirFromValues)
{
    TRangeEdits e;
    // Show takes the column and row counts as maxima. Column "to" starts at 1.
    e.Show(8, 7);
    EXPECT_EQ(e.Range().ColTo, 1);
    e.SetColTo(3);
    // Raising "from" past "to" lifts "to" and its minimum to 5.
    e.SetColFrom(5);
    EXPECT_EQ(e.Cols().To, 5) << "\"to\" rises to \"from\"";
    EXPECT_EQ(e.Cols().ToMin, 5);
    e.SetColTo(2);
    EXPECT_EQ(e.Cols().To, 5) << "not below \"from\"";
    // A row "from" of 9 is held at the row count of 7.
    e.SetRowFrom(9);
    EXPECT_EQ(e.Rows().From, 7);

    // With one column every value and maximum stays at 1, whatever is set.
    e.Show(1, 4);
    e.SetColFrom(3);
    e.SetColTo(6);
    EXPECT_EQ(e.Cols().From, 1);
    EXPECT_EQ(e.Cols().To, 1);
    EXPECT_EQ(e.Cols().FromMax, 1);
    EXPECT_EQ(e.Cols().ToMax, 1);
}

TEST(KeyboardDialogs, AKeyChangesOnlyWhenAValueChanged)
{
    TKeyRecord start = Key("Cash", pkSingle, 2);
    start.Picture = QImage(8, 8, QImage::Format_RGB32);
    start.Picture.fill(Qt::blue);
    TKeyRecord end = start;
    // The copy shares the same picture, so nothing differs. Each edit below changes one value, and
    // KeyValuesChanged must report it.
    EXPECT_FALSE(KeyValuesChanged(start, end)) << "an untouched picture is no change";
    struct Edit {
        const char* what;
        std::function<void(TKeyRecord&)> apply;
    };
    const Edit edits[] = {
        {"caption", [](TKeyRecord& k) { k.Caption = "Cash "; }},
        {"type", [](TKeyRecord& k) { k.BtnType = pkQuad; }},
        {"function", [](TKeyRecord& k) { k.FunctionIndex = -1; }},
        {"colour", [](TKeyRecord& k) { k.Color = Qt::red; }},
        {"font size", [](TKeyRecord& k) { k.Font.setPointSize(k.Font.pointSize() + 1); }},
        {"font style", [](TKeyRecord& k) { k.Font.setItalic(true); }},
        {"font colour", [](TKeyRecord& k) { k.FontColor = Qt::red; }},
        {"picture cleared", [](TKeyRecord& k) { k.Picture = QImage(); }},
        {"picture replaced", [](TKeyRecord& k) { k.Picture.fill(Qt::green); }},
    };
    for (const Edit& e : edits) {
        TKeyRecord changed = start;
        e.apply(changed);
        EXPECT_TRUE(KeyValuesChanged(start, changed)) << e.what;
    }
}

TEST(KeyboardPrintGeometry, CellsAndKeysScaleToThePrinter)
{
    // 600 dpi: fx = 6; gaps 2 and 6 px, margin 9 px; cells 44 x 33.
    const KeyboardPrint::TScale s{6, 6, 2, 6, 9};
    // R rounds halves to even: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(KeyboardPrint::R(2.5), 2);
    EXPECT_EQ(KeyboardPrint::R(3.5), 4);
    // Cell (1, 1) at 45, 34: left 45 x 9 = 405 + 54 + 12, top 34 x 9 = 306 + 54 + 36.
    const QRect cell = KeyboardPrint::CellOnPaper(QRect(45, 34, 44, 33), 1, 1, s);
    // The cell starts at screen x 45 and ends at 45 + 44 = 89, so the right edge uses 89 where the
    // left edge uses 45.
    EXPECT_EQ(cell.left(), 471);
    EXPECT_EQ(cell.top(), 396);
    EXPECT_EQ(cell.right() + 1, 89 * 9 + 54 + 12);
    EXPECT_EQ(cell.bottom() + 1, 67 * 9 + 54 + 36);
    // Key sizes include the printed gaps at two thirds: R(2 x 2/3) = 1, R(6 x 2/3) = 4.
    EXPECT_EQ(KeyboardPrint::PrintKeySize(pkSingle, 44, 33, s), QSize(44, 33));
    // Each cell added to a key adds 46 across and 38 down: 44, 90, 136 wide and 33, 71 high.
    EXPECT_EQ(KeyboardPrint::PrintKeySize(pkDualHorizontal, 44, 33, s), QSize(90, 33));
    EXPECT_EQ(KeyboardPrint::PrintKeySize(pkQuad, 44, 33, s), QSize(90, 71));
    EXPECT_EQ(KeyboardPrint::PrintKeySize(pkTripleHorizontal, 44, 33, s), QSize(136, 33));
    // With grids, the key's left and right edges follow the screen edges 45 and 45 + 90 = 135, in
    // the same way as CellOnPaper.
    const QRect grid = KeyboardPrint::KeyOnPaper({45, 0}, {90, 33}, 1, 0, s, true);
    EXPECT_EQ(grid.left(), 471 );
    EXPECT_EQ(grid.right() + 1, 135 * 9 + 54 + 12);
    // Without grids, the left edge is the same, but the right edge is counted on from 471 using
    // the key's width plus one.
    const QRect plain = KeyboardPrint::KeyOnPaper({45, 0}, {90, 33}, 1, 0, s, false);
    EXPECT_EQ(plain.left(), 471);
    EXPECT_EQ(plain.right() + 1, 471 + 91 * 9 + 54 + 12);
    EXPECT_EQ(plain.bottom() + 1, 54 + 34 * 9 + 54 + 36);
}

TEST(KeyboardEntry, ShowKeyboardHandsTheShapeToTheInstalledDesigner)
{
    ScriptedKeyboard scripted;
    // The step receives the shape, the functions and the layout that ShowKeyboard built. Its check
    // of 2 x 3 + 1 x 3 cells, metric and row order ties the call's arguments to the shape.
    scripted.Steps.push_back([](const TKeyboardShape& shape, const TFunctionKeyList& functions, TLayoutList& layout) {
        EXPECT_EQ(shape.CellCount(), 2 * 3 + 1 * 3);
        EXPECT_TRUE(shape.Metric);
        EXPECT_FALSE(shape.ColumnMajor);
        EXPECT_EQ(functions.size(), 1u);
        // Writing through the pointer changes record, which the caller still owns.
        layout[0].second->Title = "Scripted";
    });
    TFunctionKey cash;
    cash.Title = "Cash";
    const TFunctionKeyList functions{{cash.Title, &cash}};
    TButtonProps record;
    TLayoutList layout{{"Cash", &record}};
    TPEP pep;
    pep.ShowKeyboard(true, 2, 3, 1, 3, 1.3, 1.3, 0.25, 0.25, 0.25, true, functions, layout, false, true);
    EXPECT_EQ(record.Title, "Scripted");
    // A single entry in Shapes shows that ShowKeyboard called the scripted designer once, with a
    // second grid of one column.
    EXPECT_EQ(scripted.Shapes.size(), 1u);
    EXPECT_EQ(scripted.Shapes[0].Cols2, 1);
    // Without an installed designer the layout stays as it is.
    SetKeyboardDesigner(nullptr);
    // With no designer installed, ShowKeyboard leaves the record as it was.
    record.Title = "Kept";
    pep.ShowKeyboard(false, 1, 1, 0, 0, 0.5, 0.5, 0, 0, 0, false, functions, layout, true, true);
    EXPECT_EQ(record.Title, "Kept");
}

TEST_F(Designer, PasteIntoTheUsedKeysWindowAddsUsedKeysAndPlacesTheirCaps)
{
    TKeyboardModel m(Shape(4, 2), prompts);
    // Two used keys shown at cells (0,0) and (1,0): "Old2" first, the newest.
    m.Delete(m.CreateKey(0, 0, 0, Key("Old1")));
    // The newest used key is shown first: Old2 at (0, 0), then Old1 at (1, 0).
    m.Delete(m.CreateKey(0, 0, 0, Key("Old2")));
    ASSERT_EQ(m.UsedKeysShown().size(), 2u);

    // A block of 3 x 2 copied from the keyboard: "A", an empty cell, "C"; then
    // "D" (dual horizontal), "E", "F".
    m.CreateKey(0, 0, 0, Key("A"));
    m.CreateKey(0, 2, 0, Key("C"));
    m.CreateKey(0, 0, 1, Key("D", pkDualHorizontal));
    m.CreateKey(0, 2, 1, Key("E"));
    m.CreateKey(0, 3, 1, Key("F"));
    // Columns 0 to 3 of rows 0 and 1 are copied. Both cells of the dual D are copied, and the free
    // cells at columns 1 and 3 of row 0 become empty records, giving 8 in all.
    m.MultiSelect({1, 4, 1, 2}, TKeyboardModel::TRangeAction::Copy);
    ASSERT_EQ(m.BlockWidth(), 4);
    ASSERT_EQ(m.CopiedKeys().size(), 8u);

    // Pasted at column 12, the window's last: "A" lands there; the dual "D"
    // would end outside the grid and is refused; the rest of the block is
    // beyond the window and skipped, but its records still become used keys.
    const size_t before = m.UsedKeys().size();
    // Pasting at the window's last column places only A. The dual D at (12, 1) would need column
    // 13 and is refused, and the rest lies beyond the window.
    m.PasteIntoUsed(12, 0);
    QStringList added;
    for (size_t i = before; i < m.UsedKeys().size(); ++i)
        added << m.UsedKeys()[i].Caption;
    // Every record of the block except the two empty ones is added to the used keys, including the
    // second copy of D.
    EXPECT_EQ(added, QStringList({"A", "C", "D", "D", "E", "F"})) << "every record but the empty cells";

    QStringList caps;
    for (const auto& cap : m.UsedKeysShown())
        caps << QString("%1@%2,%3").arg(m.UsedKeys()[cap.Index].Caption).arg(cap.Col).arg(cap.Row);
    // Only A is shown among the pasted keys, beside the two older caps.
    EXPECT_EQ(caps, QStringList({"Old2@0,0", "Old1@1,0", "A@12,0"}));
    EXPECT_EQ(prompts.Refusals, QStringList{kPastLastColumn}) << "the dual key at the last column";

    // Pasting onto a shown cap replaces it with the pasted key; a dual key
    // that would cover the next cap is refused and leaves the cap alone.
    prompts.Refusals.clear();
    TDesignerKey* g = m.CreateKey(0, 1, 0, Key("G"));
    m.Copy(*g);
    // Pasting at the cap in (0, 0) replaces Old2 there with G.
    m.PasteIntoUsed(0, 0);
    EXPECT_EQ(m.UsedKeys()[m.UsedKeysShown()[0].Index].Caption, "G");
    EXPECT_EQ(m.UsedKeysShown()[0].Col, 0);
    m.Copy(*m.KeyAtCell(0, 0, 1)); // "D", dual horizontal
    prompts.Refusals.clear();
    // The dual D would cover (1, 0), where Old1 is shown, so the paste is refused and G stays.
    m.PasteIntoUsed(0, 0);
    EXPECT_EQ(prompts.Refusals, QStringList{KeyAt(2, 1)});
    EXPECT_EQ(m.UsedKeys()[m.UsedKeysShown()[0].Index].Caption, "G");

    // The window is laid out anew, newest first, when keys are used again.
    m.Delete(g);
    // After G is deleted from the board, the window is laid out again with G first. All used keys
    // now fit, so the shown count equals the list.
    EXPECT_EQ(m.UsedKeys()[m.UsedKeysShown()[0].Index].Caption, "G");
    EXPECT_EQ(m.UsedKeysShown().size(), m.UsedKeys().size());
}
