// The FS 2600's keyboard screen with a scripted keyboard designer: the
// functions offered, the layout of a level, and what the designer's layout
// writes into the five levels and the PLU key rows.

#include "Fs2600KeysScreensHome.h"

#include "PresetKeyboard.h"
#include "models/fs2600/EcrPrgTecFs2600KbdFm.h"

#include <QBuffer>

namespace {

// Fixture for the keyboard screen. Each test queues designer steps and then opens views, and the
// steps run in the order the views are opened, so a test that opens two levels pushes two steps
// first.
class Fs2600KeyboardScreen : public Fs2600KeysScreensHome {
protected:
    std::unique_ptr<PresetKeyboardScreen> Screen()
    {
        // The screen works on the keyboard program's own table cursor with the FS 2600 keyboard
        // spec, and it is activated here so every test gets a screen that is ready for
        // BuildFunctions and OpenView.
        auto s = std::make_unique<PresetKeyboardScreen>(Keyboard().OpenPrgTable(), &Keyboard(), Fs2600Kbd::Spec());
        s->Activate();
        return s;
    }
    // A step giving cell `cell` (from 1) the function of that title.
    ScriptedKeyboard::Step Put(int cell, const QString& title)
    {
        // Cell and title are captured by value because the step runs later, when a view opens.
        // Cells count from 1 and the layout from 0, so cell 5 sets layout[4]. FunctionNamed
        // records a failure when no function has the title.
        return [cell, title](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
            layout[size_t(cell - 1)].second->FunctionIndex = FunctionNamed(f, title);
        };
    }
};

TEST_F(Fs2600KeyboardScreen, OffersTheRegistersFunctionsAndAKeyPerPlu)
{
    // A PLU with a null name gets no PLU Name, and its function is titled by its code ("PLU 42").
    // The named PLU becomes "PLU - COFFEE".
    AddPlu(42, QString());
    AddPlu(1234, QStringLiteral("COFFEE"));
    auto s = Screen();
    KeyFunctionList f;
    s->BuildFunctions(f, false);
    // The blank function, 161 of the register and the two PLUs.
    ASSERT_EQ(f.Count(), 164);
    EXPECT_EQ(f.At(0).Title, QString());
    const struct {
        int64_t code;
        const char* title;
    } some[] = {{70, "%1"},         {71, "%2"},       {204, "% 3"},          {209, "% 8"},
                {143, "CLK1"},      {150, "CLK8"},    {221, "FUNCTION 11"},  {96, "PLU Preset-code Keys"},
                {210, "DISPLAY"},   {255, "Numeral"}, {129, "CREDIT 5"},     {9642, "PLU 42"},
                {10834, "PLU - COFFEE"}};
    // Each PLU function's code is 9600 plus the PLU code: 9642 for PLU 42 and 10834 for PLU 1234.
    for (const auto& x : some) {
        const int i = f.IndexOfCode(x.code);
        ASSERT_GE(i, 0) << x.code;
        EXPECT_EQ(f.At(i).Title, QLatin1String(x.title));
    }
    // The loop starts at 2 so that the blank function at index 0 is left out. Every later title
    // must sort case-insensitively at or after the one before it.
    for (int i = 2; i < f.Count(); ++i)
        EXPECT_LE(f.At(i - 1).Title.compare(f.At(i).Title, Qt::CaseInsensitive), 0) << i;

    // A new keyboard: blank keys, the pad's digits, every position of the level.
    QStringList pad;
    // This step runs for OpenView(4, false), the fifth level. It expects two grids, 8 and 4
    // columns by 15 rows, filled column-major, with Metric false.
    designer.Steps.push_back([&](const TKeyboardShape& shape, const TFunctionKeyList&, TLayoutList& layout) {
        EXPECT_TRUE(shape.TwoGrids);
        EXPECT_EQ(QString("%1x%2 %3x%4").arg(shape.Cols1).arg(shape.Rows1).arg(shape.Cols2).arg(shape.Rows2),
                  QStringLiteral("8x15 4x15"));
        EXPECT_DOUBLE_EQ(shape.KeyWidth, 0.65);
        EXPECT_DOUBLE_EQ(shape.KeyHeight, 0.52);
        EXPECT_DOUBLE_EQ(shape.KeyGapX, 0.06);
        EXPECT_DOUBLE_EQ(shape.KeyGapY, 0.0625);
        EXPECT_DOUBLE_EQ(shape.FrameMargin, 0.5);
        EXPECT_FALSE(shape.Metric);
        EXPECT_TRUE(shape.ColumnMajor);
        EXPECT_FALSE(shape.Landscape);
        ASSERT_EQ(layout.size(), 255u);
        // Positions count from 1, so p - 1 indexes the layout. Column-major order means positions
        // 145 to 148 run down one column, which gives the digits 7,4,1,0.
        for (int p : {145, 146, 147, 148, 160, 161, 162, 175, 176, 177})
            pad << layout[size_t(p - 1)].second->Title;
        EXPECT_EQ(layout[0].second->FunctionIndex, 0);
        EXPECT_EQ(layout[0].second->Title, QString());
    });
    // This step runs for OpenView(0, true). With true the shape is a single grid, and 1215 means
    // 12 columns by 15 rows, the 8 + 4 columns of the two-grid shape.
    designer.Steps.push_back([](const TKeyboardShape& shape, const TFunctionKeyList&, TLayoutList&) {
        EXPECT_FALSE(shape.TwoGrids);
        EXPECT_EQ(shape.Cols1 * 100 + shape.Rows1, 1215);
    });
    // These two calls are in the same order as the two steps queued above.
    s->OpenView(4, false);
    s->OpenView(0, true);
    EXPECT_EQ(pad.join(u','), QStringLiteral("7,4,1,0,8,5,2,9,6,3"));
}

TEST_F(Fs2600KeyboardScreen, APluKeyStoresThePresetCodeOnEveryLevelThatHadNone)
{
    AddPlu(1234, QStringLiteral("COFFEE"));
    AddPlu(77, QStringLiteral("TEA"));
    // Level 4 holds a PLU key of its own at position 5.
    Set(Keyboard(), 3 * 255 + 5, "Code", 96);
    // Levels are 255 rows apart, so 3 * 255 + 5 is position 5 of level 4. Code 96 makes it a PLU
    // preset-code key, and row 5's PLU/Display4 gives it PLU 77.
    Set(PluKeys(), 5, "PLU/Display4", 77);
    designer.Steps.push_back(Put(5, QStringLiteral("PLU - COFFEE")));
    auto s = Screen();
    s->OpenView(1, false); // "Level 2"
    EXPECT_EQ(CodesAt(5), QStringLiteral("96,96,96,96,96"));
    // Only the levels whose PLU key row held 0 take 1234. Level 4 keeps its 77, and row 6, which
    // was not touched, stays all zero.
    EXPECT_EQ(Levels(5), QStringLiteral("1234,1234,1234,77,1234"));
    EXPECT_EQ(Levels(6), QStringLiteral("0,0,0,0,0"));

    // Shown again as the PLU on level 2, as TEA on level 4.
    QString two, four;
    // Each reopened level shows position 5 under the function of that level's own PLU code; .first
    // is the function's title.
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
        two = f[size_t(layout[4].second->FunctionIndex)].first;
    });
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
        four = f[size_t(layout[4].second->FunctionIndex)].first;
    });
    s->OpenView(1, false);
    s->OpenView(3, false);
    EXPECT_EQ(two, QStringLiteral("PLU - COFFEE"));
    EXPECT_EQ(four, QStringLiteral("PLU - TEA"));
    EXPECT_EQ(Levels(5), QStringLiteral("1234,1234,1234,77,1234"));
}

TEST_F(Fs2600KeyboardScreen, TheDesignersClosingStoresUnusedCoveredAndClearedCells)
{
    AddPlu(1234, QStringLiteral("COFFEE"));
    // The step loads the layout into a designer model, edits it as a user would and writes it
    // back. The screen stores the result when the designer closes.
    designer.Steps.push_back([&](const TKeyboardShape& shape, const TFunctionKeyList& f, TLayoutList& layout) {
        TKeyboardModel m(shape, prompts);
        m.Load(layout);
        // Position 2 (column 1, row 2) goes; position 1 becomes a tall PLU key over it.
        m.Delete(m.KeyAtCell(0, 0, 1));
        // KeyAtCell takes grid, column and row counted from 0, so (0, 0, 1) above is position 2
        // and (0, 0, 0) is position 1.
        TDesignerKey* first = m.KeyAtCell(0, 0, 0);
        TKeyRecord tall = first->Props;
        tall.BtnType = pkDualVertical;
        tall.FunctionIndex = FunctionNamed(f, QStringLiteral("PLU - COFFEE"));
        tall.Caption = QStringLiteral("Café ☕");
        // ASSERT_TRUE ends the step if the model refuses the taller key. The fixture's Prompts
        // answers yes to any confirmation and fails the test on a refusal.
        ASSERT_TRUE(m.ModifyKey(first, tall, true));
        // Position 3's title is cleared; position 4 is deleted.
        TDesignerKey* third = m.KeyAtCell(0, 0, 2);
        TKeyRecord cleared = third->Props;
        cleared.Caption.clear();
        cleared.FunctionIndex = FunctionNamed(f, QStringLiteral("VOID"));
        ASSERT_TRUE(m.ModifyKey(third, cleared, true));
        m.Delete(m.KeyAtCell(0, 0, 3));
        m.WriteBack(layout);
    });
    auto s = Screen();
    s->OpenView(0, false);
    // Level 0 is the edited level. Checking level 2 as well shows that the stored cells were
    // copied to the other levels.
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        const int n = level * 255;
        EXPECT_EQ(At(Keyboard(), n + 1, "Title"), QStringLiteral("Café ☕"));
        EXPECT_EQ(At(Keyboard(), n + 1, "BtnType"), QString::number(pkDualVertical));
        // The covered position is stored with its own title, button type -1 and colour 8421504.
        // The deleted position gets the same type and colour.
        EXPECT_EQ(At(Keyboard(), n + 2, "Title"), QStringLiteral("second key"));
        EXPECT_EQ(At(Keyboard(), n + 2, "BtnType"), QStringLiteral("-1"));
        EXPECT_EQ(At(Keyboard(), n + 2, "Color"), QStringLiteral("8421504"));
        // 74 is the VOID code. The cleared caption is stored as the single character U+0001, not
        // as an empty title.
        EXPECT_EQ(At(Keyboard(), n + 3, "Code"), QStringLiteral("74"));
        EXPECT_EQ(At(Keyboard(), n + 3, "Title"), QString(QChar(1)));
        EXPECT_EQ(At(Keyboard(), n + 4, "Code"), QStringLiteral("0"));
        EXPECT_EQ(At(Keyboard(), n + 4, "Title"), QStringLiteral("Unused"));
        EXPECT_EQ(At(Keyboard(), n + 4, "BtnType"), QStringLiteral("-1"));
        EXPECT_EQ(At(Keyboard(), n + 4, "Color"), QStringLiteral("8421504"));
    }
    // The PLU key's code in each position it covers.
    EXPECT_EQ(CodesAt(1), QStringLiteral("96,96,96,96,96"));
    // The covered position 2 takes the tall key's code 96, and its PLU key row takes 1234 on every
    // level.
    EXPECT_EQ(CodesAt(2), QStringLiteral("96,96,96,96,96"));
    EXPECT_EQ(Levels(1), QStringLiteral("1234,1234,1234,1234,1234"));
    EXPECT_EQ(Levels(2), QStringLiteral("1234,1234,1234,1234,1234"));

    // The cleared title shows empty, not the function's.
    QString title = QStringLiteral("?");
    // layout[2] is position 3, read here on level 4, a level the closing copied it to.
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList&, TLayoutList& layout) {
        title = layout[2].second->Title;
    });
    s->OpenView(3, false);
    EXPECT_EQ(title, QString());
}

TEST_F(Fs2600KeyboardScreen, OtherLevelsKeepTheirDisplayAndPluKeysAndUnknownCodesStay)
{
    // Position 7: a display key on levels 1 and 3 (level 3 with a title of
    // its own), a plain key on level 2. Position 9: a code no function has.
    Set(Keyboard(), 7, "Code", 210);
    // 255 + 7 and 510 + 7 are position 7 on levels 2 and 3.
    Set(Keyboard(), 255 + 7, "Code", 74);
    Set(Keyboard(), 510 + 7, "Code", 210);
    Set(Keyboard(), 510 + 7, "Title", QStringLiteral("MENU"));
    // 236 is a code that none of the offered functions has; it is set on every level.
    for (int l = 0; l < 5; ++l)
        Set(Keyboard(), l * 255 + 9, "Code", 236);
    // Position 255 and 200 (its PLU key row gone) hold PLU keys: no row is read or written for them.
    Set(Keyboard(), 255, "Code", 96);
    Set(Keyboard(), 200, "Code", 96);
    {
        TableCursor& t = PluKeys().OpenPrgTable();
        // Deleting row 200 shows that a PLU key whose row is gone is still shown and stored,
        // without a row being added.
        ASSERT_TRUE(t.Locate(QStringLiteral("Number"), {200}));
        t.Delete();
    }
    const std::vector<PrgRow> before = Rows(PluKeys());
    // -2 marks a step that never ran, which keeps it apart from the -1 the designer gives a code
    // with no function.
    int unknown = -2, missing = -2;
    QString missingTitle;
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
        unknown = layout[8].second->FunctionIndex;
        missing = layout[199].second->FunctionIndex;
        // The guard keeps a -1 index from reaching the function list.
        missingTitle = missing >= 0 ? f[size_t(missing)].first : QString();
        // layout[9] is position 10, set to CHECK (code 77) on the edited level.
        layout[9].second->FunctionIndex = FunctionNamed(f, QStringLiteral("CHECK"));
    });
    auto s = Screen();
    s->OpenView(0, false);
    EXPECT_EQ(unknown, -1);
    EXPECT_EQ(missingTitle, QStringLiteral("PLU Preset-code Keys"));
    // Position 7 ends as 210 on every level, including level 2's former 74, while level 3 keeps
    // its own MENU title.
    EXPECT_EQ(CodesAt(7), QStringLiteral("210,210,210,210,210"));
    EXPECT_EQ(At(Keyboard(), 510 + 7, "Title"), QStringLiteral("MENU"));
    EXPECT_EQ(CodesAt(9), QStringLiteral("236,236,236,236,236"));
    EXPECT_EQ(CodesAt(10), QStringLiteral("77,77,77,77,77"));
    EXPECT_EQ(CodesAt(200), QStringLiteral("96,96,96,96,96"));
    EXPECT_EQ(CodesAt(255), QStringLiteral("96,96,96,96,96"));
    // The PLU key table is unchanged row for row, and row 200 is still missing.
    EXPECT_EQ(Rows(PluKeys()), before);
    EXPECT_EQ(At(PluKeys(), 200, "Number"), QStringLiteral("<none>"));
}

TEST_F(Fs2600KeyboardScreen, ARemovedPictureIsClearedOnTheEditedLevel)
{
    // An 8 by 8 blue image saved as BMP bytes in memory supplies a value for the Picture field.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bmp;
    QBuffer b(&bmp);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "BMP");
    // Positions 10 and 11 of level 2 get the picture; the designer removes only position 10's.
    Set(Keyboard(), 255 + 10, "Picture", bmp);
    Set(Keyboard(), 255 + 11, "Picture", bmp);
    bool shown = false;
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList&, TLayoutList& layout) {
        shown = layout[9].second->HasPicture;
        // Both HasPicture and Picture are cleared, so the key holds no image when the designer
        // closes.
        layout[9].second->HasPicture = false;
        layout[9].second->Picture = QImage();
    });
    auto s = Screen();
    s->OpenView(1, false);
    EXPECT_TRUE(shown);
    EXPECT_EQ(At(Keyboard(), 255 + 10, "Picture"), QString());
    EXPECT_FALSE(At(Keyboard(), 255 + 11, "Picture").isEmpty());
    // Pictures were set on level 2 only, so level 1's picture at position 11 comes from the edited
    // level's cells being copied to it.
    EXPECT_FALSE(At(Keyboard(), 11, "Picture").isEmpty()); // copied to the other levels
}

} // namespace
