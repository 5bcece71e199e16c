// The SL 9000 speed-key screen with a scripted keyboard designer: the
// functions offered, the rows of a level, and what goes back into them.

#include "Sl9000ScreensHome.h"

#include "ScriptedKeyboard.h"
#include "models/sl9000/EcrPrgTecSL9000SpeedKeyFm.h"

namespace {

// Fixture for the speed-key screen; each step pushed on `designer` before an OpenLevel gets the
// keyboard shape, the functions and the layout, and may change the layout as a user would.
class Sl9000SpeedKeysTest : public Sl9000ScreensHome {
protected:
    void SetUp() override
    {
        Sl9000ScreensHome::SetUp();
        TableCursor& p = Plus();
        // PLU 1234 named CHEESE and PLU 77 with no name, so its function title falls back to "PLU
        // 77".
        AddPlu(p, 1234, "CHEESE");
        AddPlu(p, 77, "");
        TableCursor& v = Prg("tEcrPrgTecSL9000Vendor").OpenPrgTable();
        for (v.First(); !v.Eof(); v.Next())
            if (v.FieldByName("Vendor_Number").AsInteger() == 3) {
                v.Edit();
                // Vendor 3's name is cleared, so its title falls back to "Vendor 3".
                v.FieldByName("Vendor_Name").SetAsString(QString());
                v.Post();
            }
    }
    tEcrPrg& KeysPrg() { return Prg("tEcrPrgTecSL9000SpeedKey"); }
    std::unique_ptr<Sl9000SpeedKeyScreen> Screen()
    {
        auto s = std::make_unique<Sl9000SpeedKeyScreen>(KeysPrg().OpenPrgTable(), &KeysPrg());
        s->Activate();
        return s;
    }
    // "Key|Code|Title" of the speed-key rows in "Key" order; raw: a title
    // 0x01 as it is, else shown as the designer shows it (empty).
    QStringList Keys(bool raw = false)
    {
        QStringList out;
        // A cursor of its own on the speed-key table, ordered by "Key" so rows 0 to 79 are level 1
        // and 80 to 159 level 2.
        TableCursor c(Plus().GetDatabase(), KeysPrg().OpenPrgTable().TableName());
        c.Open();
        c.SetIndexName("Key");
        for (c.First(); !c.Eof(); c.Next())
            out << c.FieldByName("Key").AsString() + "|" + c.FieldByName("Code").AsString() + "|" +
                       (raw ? c.FieldByName("Title").AsString()
                            : c.FieldByName("Title").AsString().remove(QChar(1)));
        return out;
    }
    // Index of the first function with that title, -1 if none; -1 is also what a key whose code no
    // function has shows.
    static int FunctionIndex(const TFunctionKeyList& f, const QString& title)
    {
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].first == title)
                return int(i);
        return -1;
    }
    ScriptedKeyboard designer;
};

} // namespace

TEST_F(Sl9000SpeedKeysTest, TheFunctionsAreTheEmptyKeyFixedDepartmentsVendorsAndPlusSortedByTitle)
{
    auto s = Screen();
    KeyFunctionList f;
    s->BuildFunctions(f);
    // 2 entries, plus 100 departments, 40 vendors and the 2 PLUs: 144.
    EXPECT_EQ(f.Count(), 2 + 100 + 40 + 2);
    EXPECT_EQ(f.At(0).Title, "");
    struct Case {
        const char* Title;
        int64_t Code;
    };
    // Codes by kind: department n is 100 + n, vendor n 500 + n, PLU n 1000 + n (1234 → 2234, 77 →
    // 1077); a named entry is titled "Kind - Name", an unnamed one "Kind n".
    for (const Case& c : {Case{"Dept - Dept 05", 105}, Case{"Dept - Dept 00", 100}, Case{"PLU - CHEESE", 2234},
                          Case{"PLU 77", 1077}, Case{"Vendor 3", 503}, Case{"Vendor - Vendor04", 504},
                          Case{"Fixed", 1}}) {
        bool found = false;
        for (int i = 0; i < f.Count(); ++i)
            found = found || (f.At(i).Title == c.Title && f.At(i).Code == c.Code);
        EXPECT_TRUE(found) << c.Title;
    }
    // Each title sorts no later than the next by locale compare, starting from the empty title at
    // index 0.
    for (int i = 1; i < f.Count(); ++i)
        EXPECT_LE(f.At(i - 1).Title.localeAwareCompare(f.At(i).Title), 0) << i;
}

TEST_F(Sl9000SpeedKeysTest, LevelTwoIsRows81To160InKeyOrderOnATenByEightGrid)
{
    const QStringList before = Keys();
    // 160 rows, 80 per level.
    ASSERT_EQ(before.size(), 160);
    TLayoutList seen;
    designer.Steps.push_back([&](const TKeyboardShape& shape, const TFunctionKeyList& f, TLayoutList& layout) {
        EXPECT_EQ(shape.Cols1, 10);
        EXPECT_EQ(shape.Rows1, 8);
        EXPECT_FALSE(shape.TwoGrids);
        EXPECT_FALSE(shape.ColumnMajor);
        EXPECT_TRUE(shape.Landscape);
        EXPECT_DOUBLE_EQ(shape.KeyWidth, 0.65625);
        // The layout passed in is level 2 only, one entry per key of the 10 by 8 grid.
        ASSERT_EQ(layout.size(), 80u);
        seen = layout;
        // The first key of the level calls department 5; the second PLU 1234.
        layout[0].second->FunctionIndex = FunctionIndex(f, "Dept - Dept 05");
        layout[0].second->Title = "SOUP";
        layout[1].second->FunctionIndex = FunctionIndex(f, "PLU - CHEESE");
        layout[1].second->Title = QString();
    });
    auto s = Screen();
    s->OpenLevel(2);
    const QStringList after = Keys();
    EXPECT_EQ(after.mid(0, 80), before.mid(0, 80)) << "level 1 is not touched";
    // Key 81 of the table, the first of level 2, gets department 5's code 105 and the title SOUP.
    EXPECT_EQ(after[80], before[80].section('|', 0, 0) + "|105|SOUP");
    EXPECT_EQ(Keys(true)[81], before[81].section('|', 0, 0) + "|2234|" + QChar(1)) << "a cleared title is stored as 0x01";
    EXPECT_EQ(after.mid(82), before.mid(82));
    // Shown again: the empty title shows empty, the fixed keys their titles.
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList&, TLayoutList& layout) {
        // A title stored as 0x01 shows as empty, not as the function's title.
        EXPECT_EQ(layout[1].second->Title, "");
        EXPECT_EQ(layout[0].second->Title, "SOUP");
        EXPECT_EQ(layout[79].second->Title, "FEED");
    });
    s->OpenLevel(2);
    // Opening level 2 again with no change in the step leaves every row as it was.
    EXPECT_EQ(Keys(), after) << "closing without changes writes the same values";
}

TEST_F(Sl9000SpeedKeysTest, AnUntouchedKeyKeepsACodeNoFunctionHasAndANullTitleShowsTheFunctions)
{
    // The first two keys by "Key" are given a code no function has and a code with a null title.
    TableCursor& k = KeysPrg().OpenPrgTable();
    k.SetIndexName("Key");
    k.First();
    k.Edit();
    k.FieldByName("Code").SetAsInteger(1999); // PLU 999, since deleted
    k.FieldByName("Title").SetAsString("GONE");
    k.Post();
    k.Next();
    k.Edit();
    k.FieldByName("Code").SetAsInteger(503);
    k.FieldByName("Title").Clear();
    k.Post();
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList&, TLayoutList& layout) {
        // A code no function has shows no function but keeps its title.
        EXPECT_EQ(layout[0].second->FunctionIndex, -1) << "shown as a key without function";
        EXPECT_EQ(layout[0].second->Title, "GONE");
        // A null title shows the function's own title and is stored as that title when the level
        // closes.
        EXPECT_EQ(layout[1].second->Title, "Vendor 3");
    });
    auto s = Screen();
    s->OpenLevel(1);
    const QStringList keys = Keys();
    EXPECT_EQ(keys[0].section('|', 1), "1999|GONE");
    EXPECT_EQ(keys[1].section('|', 1), "503|Vendor 3");
    // Given the empty function by the user, it stores 0.
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
        // The empty function is chosen for the first key: its code becomes 0 and its title is
        // kept.
        layout[0].second->FunctionIndex = FunctionIndex(f, "");
    });
    s->OpenLevel(1);
    EXPECT_EQ(Keys()[0].section('|', 1), "0|GONE");
}
