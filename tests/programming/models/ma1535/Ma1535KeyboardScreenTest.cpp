// The MA 1535's keyboard screen with a scripted designer: the functions it
// offers, the received layout with its double key, the fixed positions, the
// PLU preset keys through their preset rows with "Insert PLUs" on and off,
// and codes no function has.

#include "Ma1535KeyboardHome.h"

#include "Failure.h"
#include "ScriptedKeyboard.h"
#include "models/ma1535/EcrPrgTecMA1535KeyboardFm.h"

namespace {

using Ma1535KeyboardFixture::PresetCodes;
using Ma1535KeyboardFixture::RegisterKeys;
using Ma1535KeyboardFixture::With;

class Ma1535KeyboardScreenTest : public Ma1535KeyboardFixture::KeyboardHome {
protected:
    // InsertPlus is set after Activate. The tests call BuildFunctions or ViewEditKeyboard only
    // after that, and both give different results depending on it.
    std::unique_ptr<Ma1535KeyboardScreen> Screen(bool insertPlus = true)
    {
        auto s = std::make_unique<Ma1535KeyboardScreen>(Keyboard().OpenPrgTable(), &Keyboard());
        s->Activate();
        s->InsertPlus = insertPlus;
        return s;
    }
    // Opens the designer once, running step on the layout, and closes the screen.
    void Design(bool insertPlus, ScriptedKeyboard::Step step = {})
    {
        // An empty step is not queued, so the designer opens with nothing to run. OkClick then
        // writes the layout back into the keyboard rows, and Key reads them from there.
        if (step)
            designer.Steps.push_back(std::move(step));
        auto s = Screen(insertPlus);
        s->ViewEditKeyboard();
        s->OkClick();
    }
    // Searches linearly for the first function with this title; -1 means none was found, which is
    // also the value FunctionIndex uses for a key with no function.
    static int FunctionOf(const TFunctionKeyList& f, const QString& title)
    {
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].first == title)
                return int(i);
        return -1;
    }
    // Layout index i is keyboard row i + 1. A negative FunctionIndex shows as "(none)" instead of
    // indexing f.
    static QString TitleAt(const TFunctionKeyList& f, const TLayoutList& l, int i)
    {
        const int function = l[size_t(i)].second->FunctionIndex;
        return function >= 0 ? f[size_t(function)].first : QStringLiteral("(none)");
    }
    // Holds the steps that Design queues and the shapes it was shown; an empty Shapes means the
    // designer was never opened.
    ScriptedKeyboard designer;
};

TEST_F(Ma1535KeyboardScreenTest, TheFunctionsAreTheRegistersTheDepartmentsTheMediaAndThePlus)
{
    auto s = Screen();
    KeyFunctionList f;
    s->BuildFunctions(f);
    // 77 fixed, departments 1, 2, 5 and the 96 others up to 99, 3 media, 3 PLUs.
    EXPECT_EQ(f.Count(), 77 + 99 + 3 + 3);
    const struct {
        const char* title;
        int64_t code;
    } cases[] = {
        {"0", 0},           {"LOG Rcpt", 102},     {"X/ TIME", 1021},     {"FUNCTION 10", 1050},
        {"TARE2", 1069},    {"PLU Preset", 3096},  {"RF", 9393},          {"Dummy", 9999},
        {"Dept - PRODUCE", 2001}, {"Dept 2", 2002}, {"Dept 3", 2003},     {"Dept - DELI", 2005},
        {"Dept 99", 2099},  {"AT/TL", 5001},       {"CHECK", 5002},       {"Media 3", 5003},
        {"PLU - MILK", Ma1535KeyboardScreen::kPluKeyBase + 123},
        {"PLU 456", Ma1535KeyboardScreen::kPluKeyBase + 456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A PLU's function code is kPluKeyBase plus the PLU code, so PLU 123 is found by a code
        // different from the register's own codes, such as 3096.
        const int i = f.IndexOfCode(c.code);
        ASSERT_GE(i, 0);
        EXPECT_EQ(f.At(i).Title, QLatin1String(c.title));
    }
    EXPECT_EQ(f.IndexOfCode(1055), -1) << "not a key of the register";
    // The list is sorted by title, ignoring case.
    for (int i = 1; i < f.Count(); ++i)
        EXPECT_LE(f.At(i - 1).Title.compare(f.At(i).Title, Qt::CaseInsensitive), 0) << i;

    s->InsertPlus = false;
    KeyFunctionList without;
    s->BuildFunctions(without);
    // With InsertPlus off, the three PLU functions are gone: 77 + 99 + 3 = 179.
    EXPECT_EQ(without.Count(), 77 + 99 + 3);
    EXPECT_EQ(without.IndexOfCode(Ma1535KeyboardScreen::kPluKeyBase + 123), -1);
}

TEST_F(Ma1535KeyboardScreenTest, AReceivedDoubleKeyShowsMergedAndGoesBackUnchanged)
{
    Design(true, [](const TKeyboardShape& shape, const TFunctionKeyList& f, TLayoutList& l) {
        EXPECT_EQ(shape.Cols1, 15);
        EXPECT_EQ(shape.Rows1, 6);
        EXPECT_FALSE(shape.TwoGrids);
        EXPECT_FALSE(shape.ColumnMajor);
        EXPECT_DOUBLE_EQ(shape.KeyWidth, 0.45);
        // 116 received codes plus RF and JF make 118 entries. Index 6 is row 7, where 2001 landed.
        // The received 9999 and 1018 become rows 8 and 9, shown as one dual key whose second half
        // has BtnType none.
        ASSERT_EQ(l.size(), 118u);
        EXPECT_EQ(TitleAt(f, l, 4), "RF");
        EXPECT_EQ(TitleAt(f, l, 6), "Dept - PRODUCE");
        EXPECT_EQ(TitleAt(f, l, 7), "VOID");
        EXPECT_EQ(l[7].second->BtnType, pkDualHorizontal);
        EXPECT_EQ(l[7].second->Title, "VOID");
        EXPECT_EQ(TitleAt(f, l, 8), "VOID");
        EXPECT_EQ(l[8].second->BtnType, pkNone);
    });
    EXPECT_EQ(Key(8, "Code"), "1018");
    EXPECT_EQ(Key(8, "BtnType"), "1");
    EXPECT_EQ(Key(9, "Code"), "1018");
    EXPECT_EQ(Key(9, "BtnType"), "-1");
    EXPECT_EQ(Key(7, "FunctionName"), "Dept - PRODUCE");
    // The send puts 9999 back before 1018, so all 116 codes match what was received.
    EXPECT_EQ(SentKeys(), RegisterKeys()) << "what came from the register goes back as it came";

    // Opened again, the saved layout reads the same.
    Design(true, [](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
        EXPECT_EQ(TitleAt(f, l, 7), "VOID");
        EXPECT_EQ(l[7].second->BtnType, pkDualHorizontal);
        EXPECT_EQ(l[8].second->BtnType, pkNone);
    });
    EXPECT_EQ(SentKeys(), RegisterKeys());
}

TEST_F(Ma1535KeyboardScreenTest, MarksWithoutAKeyAfterThemStayKeysOfTheirOwn)
{
    // Two 9999 in a row before a VOID key, and a 9999 as the last key.
    const QList<int> received = With(RegisterKeys(), {{30, 9999}, {31, 9999}, {32, 1018}, {115, 9999}});
    // Received positions 30, 31 and 115 become layout 32, 33 and 117, because RF and JF are
    // inserted after position 3. A 9999 followed by another 9999, or by nothing, stays a single
    // Dummy key; only the one just before 1018 merges with it into a double key.
    ReceiveKeys(received);
    Design(true, [](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
        EXPECT_EQ(TitleAt(f, l, 32), "Dummy");
        EXPECT_EQ(l[32].second->BtnType, pkSingle);
        EXPECT_EQ(TitleAt(f, l, 33), "VOID");
        EXPECT_EQ(l[33].second->BtnType, pkDualHorizontal);
        EXPECT_EQ(TitleAt(f, l, 117), "Dummy");
    });
    EXPECT_EQ(SentKeys(), received);
}

TEST_F(Ma1535KeyboardScreenTest, TheFixedPositionsKeepTheirKeysAndTakeOnlyAPicture)
{
    SetRows(Prg("tEcrPrgTecMA1535Dept"), {[](TableCursor& t) {
                t.FieldByName("Dept Number").SetAsInteger(5);
                t.FieldByName("Dept Name").SetAsString(QStringLiteral("\u0394ELI \u20ac"));
            }});
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    Design(true, [&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
        // Layout 0, 4, 19 and 84 are rows 1, 5, 20 and 85. Row 20 holds received position 17,
        // which is 2000 + (18 - 6) % 99 + 1 = 2013, and row 85 likewise gets 2078. Every change
        // made there except the picture is thrown away.
        for (int i : {0, 4, 19, 84}) {
            TButtonProps& p = *l[size_t(i)].second;
            p.FunctionIndex = FunctionOf(f, "TARE");
            p.Title = "CHANGED";
            p.Color = Qt::blue;
            p.BtnType = pkSingle;
        }
        l[4].second->Picture = picture;
        l[4].second->HasPicture = true;
        // Beside them, keys that may change, captions beyond Latin-1 too.
        l[1].second->FunctionIndex = FunctionOf(f, "TARE");
        l[1].second->Title = "TARE";
        // SetRows above left department 5 as the only department, named with characters outside
        // Latin-1.
        l[2].second->FunctionIndex = FunctionOf(f, QStringLiteral("Dept - \u0394ELI \u20ac"));
        l[2].second->Title = QStringLiteral("\u0394 \u20ac");
    });
    const struct {
        int number;
        const char* code;
    } kept[] = {{1, "1"}, {5, "9393"}, {20, "2013"}, {85, "2078"}};
    for (const auto& k : kept) {
        SCOPED_TRACE(k.number);
        EXPECT_EQ(Key(k.number, "Code"), k.code);
        EXPECT_EQ(Key(k.number, "Title"), "");
        EXPECT_EQ(Key(k.number, "Color"), "16777215");
    }
    EXPECT_FALSE(Key(5, "Picture").isEmpty()) << "a picture is stored even there";
    // The TARE function gives row 2 the code 1068; TARE2 is 1069.
    EXPECT_EQ(Key(2, "Code"), "1068");
    EXPECT_EQ(Key(2, "Title"), "TARE");
    EXPECT_EQ(Key(3, "Code"), "2005");
    EXPECT_EQ(Key(3, "Title"), QStringLiteral("\u0394 \u20ac"));
    EXPECT_EQ(Key(3, "FunctionName"), QStringLiteral("Dept - \u0394ELI \u20ac"));
}

TEST_F(Ma1535KeyboardScreenTest, PresetCodesAreKeptWithInsertPlusOnAndOff)
{
    ReceivePresets(PresetCodes({{11, 789}, {12, 999}}));
    // Position 12 is row 15 (layout 14). Its preset row 12 holds 999, a PLU not in the table, so
    // with InsertPlus on or off it shows as "PLU Preset". Row 14's preset, 789, is BREAD.
    ReceiveKeys(With(RegisterKeys(), {{12, 3096}})); // row 15: a PLU the table does not have
    for (bool insertPlus : {true, false}) {
        SCOPED_TRACE(insertPlus);
        Design(insertPlus, [insertPlus](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
            EXPECT_EQ(TitleAt(f, l, 13), insertPlus ? "PLU - BREAD" : "PLU Preset");
            EXPECT_EQ(l[13].second->Title, "BREAD");
            EXPECT_EQ(TitleAt(f, l, 14), "PLU Preset");
        });
        EXPECT_EQ(Key(14, "Code"), "3096");
        EXPECT_EQ(Preset(11), "789");
        EXPECT_EQ(Key(15, "Code"), "3096");
        EXPECT_EQ(Preset(12), "999");
    }
}

TEST_F(Ma1535KeyboardScreenTest, APluKeyWritesItsOwnPresetRowAndADoubleOneReadsItBack)
{
    Design(true, [](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
        // A single MILK key at position 21 (row 22), a double BREAD key at 23 and 24.
        l[21].second->FunctionIndex = FunctionOf(f, "PLU - MILK");
        l[21].second->Title = "MILK";
        l[23].second->BtnType = pkDualHorizontal;
        l[23].second->FunctionIndex = FunctionOf(f, "PLU - BREAD");
        l[23].second->Title = "BREAD";
        l[24].second->BtnType = pkNone;
        l[24].second->FunctionIndex = FunctionOf(f, "PLU - BREAD");
    });
    // A PLU key's preset row is its keyboard row less three, which is also its index in what is
    // sent. Row 22 writes preset 19, and the double key on rows 24 and 25 writes preset 22, the
    // row of its second position.
    EXPECT_EQ(Key(22, "Code"), "3096");
    EXPECT_EQ(Preset(19), "123");
    EXPECT_EQ(Key(24, "BtnType"), "1");
    EXPECT_EQ(Preset(22), "789") << "the preset of the key's second position";
    EXPECT_EQ(Key(25, "BtnType"), "-1");
    const QList<int> sent = SentKeys();
    EXPECT_EQ(sent.size(), 116);
    // Rows 22 to 25 are sent as indices 19 to 22. Row 23 is unchanged; the double key goes out as
    // 9999 and then 3096.
    EXPECT_EQ(sent.mid(19, 4), (QList<int>{3096, sent[20], 9999, 3096}));

    // Reopened: each key reads its own preset row, in both directions.
    ReceivePresets(PresetCodes({{19, 456}, {22, 123}, {21, 789}}));
    Design(true, [](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
        EXPECT_EQ(TitleAt(f, l, 21), "PLU 456");
        EXPECT_EQ(TitleAt(f, l, 23), "PLU - MILK");
        EXPECT_EQ(l[23].second->BtnType, pkDualHorizontal);
    });
    EXPECT_EQ(Preset(22), "123");
    EXPECT_EQ(Preset(21), "789") << "no key wrote the row of the double key's first position";
}

TEST_F(Ma1535KeyboardScreenTest, AKeyWithoutItsPresetRowWritesNoOtherRow)
{
    // Row 22 would need preset row 19, which is not there. No preset row is added for it, and the
    // twelve existing rows keep the value 5.
    ReceivePresets(QList<int64_t>(12, 5)); // preset rows 0 to 11 only
    Design(true, [](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
        l[21].second->FunctionIndex = FunctionOf(f, "PLU - MILK");
    });
    EXPECT_EQ(Key(22, "Code"), "3096");
    const std::vector<PrgRow> rows = Rows(Presets());
    ASSERT_EQ(rows.size(), 12u);
    for (const PrgRow& r : rows)
        EXPECT_EQ(r[1], "5") << r[0].toStdString();
}

TEST_F(Ma1535KeyboardScreenTest, AnUnknownCodeIsKeptAndEmptiedCellsStayPositions)
{
    // Received position 20 is row 23, layout 22. No function has code 4321, so its FunctionIndex
    // is -1, yet the code is kept.
    ReceiveKeys(With(RegisterKeys(), {{20, 4321}}));
    Design(true, [](const TKeyboardShape&, const TFunctionKeyList&, TLayoutList& l) {
        EXPECT_EQ(l[22].second->FunctionIndex, -1);
        // The double VOID key and department key at 10 taken off the keyboard.
        for (int i : {7, 8, 10}) {
            l[size_t(i)].second->BtnType = pkNone;
            l[size_t(i)].second->FunctionIndex = -1;
            l[size_t(i)].second->Title = "Unused";
        }
    });
    EXPECT_EQ(Key(23, "Code"), "4321");
    for (int n : {8, 9, 11}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Key(n, "Code"), "9999");
        EXPECT_EQ(Key(n, "BtnType"), "0");
        EXPECT_EQ(Key(n, "FunctionName"), "Dummy");
    }
    QList<int> expected = With(RegisterKeys(), {{20, 4321}});
    expected[5] = expected[6] = expected[8] = 9999;
    EXPECT_EQ(SentKeys(), expected) << "every position still there";
}

TEST_F(Ma1535KeyboardScreenTest, AKeyboardNotYetReceivedIsRefused)
{
    // With no rows, ViewEditKeyboard fails before the designer is shown.
    SetRows(Keyboard(), {});
    auto s = Screen();
    EXPECT_EQ(FailureOf([&] { s->ViewEditKeyboard(); }),
              "The keyboard has no keys yet: receive it from the register first.");
    EXPECT_TRUE(designer.Shapes.empty());
}

} // namespace
