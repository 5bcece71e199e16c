// The 1350's keyboard screen with a scripted designer: the functions
// offered, the rows of the flat, raised and PK-2 keyboards, PLU keys through
// the preset rows, and what goes back into the rows.

#include "Tec1350ScreensHome.h"

#include "ScriptedKeyboard.h"
#include "models/tec1350/EcrPrgTec1350KeyboardFm.h"

#include <QBuffer>
#include <QCollator>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Each test starts from registers holding PLUs 12 and 55 and keyboard rows titled "R" plus their
// number; a test pushes callbacks onto designer.Steps, one per design call, and reads
// designer.Shapes to see the shape each call passed.
class Tec1350KeyboardScreenTest : public Tec1350ScreensHome {
protected:
    void SetUp() override
    {
        Tec1350ScreensHome::SetUp();
        // PLU 12 has a title and PLU 55 has none, so the function list shows both "PLU - BREAD"
        // and the fallback "PLU 55".
        AddPlu(12, "BREAD");
        AddPlu(55, "");
        // Each keyboard row titled by its number, so an entry tells its row.
        TableCursor& t = Keyboard().OpenPrgTable();
        // Each row is edited and posted on its own, and the cursor is closed afterwards; row 7,
        // for example, gets the title "R7".
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            t.FieldByName("Title").SetAsString("R" + t.FieldByName("Number").AsString());
            t.Post();
        }
        t.Close();
    }
    tEcrPrg& Keyboard() { return Prg("tEcrPrgTec1350Sfkc"); }
    tEcrPrg& Presets() { return Prg("tEcrPrgTec1350PLUPreset"); }
    std::unique_ptr<Tec1350KeyboardScreen> Screen()
    {
        // The screen works on the keyboard program's open table and must be activated before any
        // design or build call.
        auto s = std::make_unique<Tec1350KeyboardScreen>(Keyboard().OpenPrgTable(), &Keyboard());
        s->Activate();
        return s;
    }
    // Gives the position of the first function with that title, or -1 when there is none; tests
    // store the result in FunctionIndex, so a missing title becomes "no function".
    static int FunctionIndex(const TFunctionKeyList& f, const QString& title)
    {
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].first == title)
                return int(i);
        return -1;
    }
    // Callers cast the result to size_t, so the row asked for must have an entry on the keyboard
    // being designed.
    static int EntryOfRow(const TLayoutList& l, int number)
    {
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].second->Title == QStringLiteral("R%1").arg(number))
                return int(i);
        return -1;
    }
    // The row numbers of the entries, in order.
    static QList<int> Rows(const TLayoutList& l)
    {
        QList<int> out;
        for (const auto& e : l)
            out << e.second->Title.mid(1).toInt();
        return out;
    }
    ScriptedKeyboard designer;
};

} // namespace

TEST_F(Tec1350KeyboardScreenTest, TheFunctionsAreTheRegistersAndOnePluKeyEachSortedByTitle)
{
    auto s = Screen();
    KeyFunctionList f;
    s->BuildFunctions(f);
    EXPECT_EQ(f.Count(), 116 + 3); // the register's, then PLU 1, 12 and 55
    // Entry 0 with an empty title is the "no function" choice.
    EXPECT_EQ(f.At(0).Title, "");
    struct Case {
        const char* Title;
        int64_t Code;
    };
    // PLU keys take the code 9600 plus the PLU number, so PLU 12 is 9612 and PLU 55 is 9655.
    for (const Case& c : {Case{"Dept 40", 40}, Case{"#/NS", 91}, Case{"$10.00", 129}, Case{"Price Shift3", 135},
                          Case{"%+", 70}, Case{"CUR 4", 124}, Case{"CLK8", 150}, Case{"9", 249},
                          Case{"LOG/RECEIPT", 127}, Case{"PLU - BREAD", 9612}, Case{"PLU 55", 9655}})
        EXPECT_GE(f.IndexOfCode(c.Code), 0) << c.Title;
    EXPECT_EQ(f.At(f.IndexOfCode(9612)).Title, "PLU - BREAD");
    EXPECT_EQ(f.At(f.IndexOfCode(9655)).Title, "PLU 55");
    for (int64_t missing : {41, 68, 81, 105, 125, 131, 151})
        EXPECT_EQ(f.IndexOfCode(missing), -1) << missing;
    // The order is checked from entry 0 onward, so the empty title must also sort first under a
    // case-insensitive collation.
    QCollator byTitle;
    byTitle.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 1; i < f.Count(); ++i)
        EXPECT_LE(byTitle.compare(f.At(i - 1).Title, f.At(i).Title), 0) << i;

    KeyFunctionList pk2;
    // The PK-2 list holds only the empty entry and the three PLUs, and each PLU is coded by its
    // own number: PLU 12 is 12, not 9612.
    s->BuildFunctions(pk2, true);
    ASSERT_EQ(pk2.Count(), 4);
    EXPECT_EQ(pk2.At(0).Title, "");
    EXPECT_EQ(pk2.At(pk2.IndexOfCode(12)).Title, "PLU - BREAD");
}

TEST_F(Tec1350KeyboardScreenTest, TheRaisedKeyboardShowsElevenRowsAKeyRowAndWritesBackOnlyItsRows)
{
    // Row 18 is on the raised keyboard and is overwritten; row 14 is not on it and must survive
    // the write-back.
    SetAt(Keyboard(), 18, "Code", 30);
    SetAt(Keyboard(), 14, "Code", 61);
    QList<int> rows;
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
        rows = Rows(l);
        // Entries 0 to 10 are rows 2 to 12, so entry 11 is row 18; VOID is stored there as code
        // 74.
        l[11].second->FunctionIndex = FunctionIndex(f, "VOID");  // row 18
        l[86].second->FunctionIndex = FunctionIndex(f, "Dept 7"); // row 113, not shown
    });
    auto s = Screen();
    s->DesignRaised();
    // 87 entries are 11 rows (2 to 12), then rows from 18 to 92 up to entry 65, then 21 rows (93
    // to 113).
    ASSERT_EQ(rows.size(), 87);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(rows[i], 2 + i) << i;
    EXPECT_EQ(rows[11], 18);
    EXPECT_EQ(rows[55], 82);
    EXPECT_EQ(rows[65], 92);
    for (int i = 66; i <= 86; ++i)
        EXPECT_EQ(rows[i], 93 + (i - 66)) << i;
    const TKeyboardShape& k = designer.Shapes.at(0);
    EXPECT_EQ(k.Cols1, 11);
    EXPECT_EQ(k.Rows1, 6);
    EXPECT_FALSE(k.TwoGrids);
    EXPECT_TRUE(k.Metric);
    EXPECT_FALSE(k.ColumnMajor);

    EXPECT_EQ(At(Keyboard(), 18, "Code"), "74");
    EXPECT_EQ(At(Keyboard(), 113, "Code"), "7");
    // Rows the raised keyboard has no key for keep what they held.
    EXPECT_EQ(At(Keyboard(), 14, "Code"), "61");
    EXPECT_EQ(At(Keyboard(), 1, "Title"), "R1");
    // The flat keyboard still reads in "Key" order.
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList&, TLayoutList& l) { rows = Rows(l); });
    s->DesignFlat();
    ASSERT_EQ(rows.size(), 112);
    // Flat entries follow the "Key" field, not Number: key 1 is row 2, key 2 is row 50.
    EXPECT_EQ(rows.mid(0, 3), QList<int>({2, 50, 66})); // "Key" 1, 2, 3
}

TEST_F(Tec1350KeyboardScreenTest, APluKeyIsStoredAsThePresetCodeWithThePluInItsPresetRow)
{
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
        // Keyboard row n that holds a PLU gets the preset-code function 96, and the PLU number
        // goes into preset row n - 1: row 20 gives preset 19 = 55.
        l[size_t(EntryOfRow(l, 20))].second->FunctionIndex = FunctionIndex(f, "PLU 55");
        l[size_t(EntryOfRow(l, 21))].second->FunctionIndex = FunctionIndex(f, "PLU - BREAD");
    });
    auto s = Screen();
    s->DesignFlat();
    EXPECT_EQ(At(Keyboard(), 20, "Code"), "96");
    EXPECT_EQ(At(Presets(), 19, "Code"), "55");
    EXPECT_EQ(At(Keyboard(), 21, "Code"), "96");
    EXPECT_EQ(At(Presets(), 20, "Code"), "12");
    EXPECT_EQ(At(Presets(), 21, "Code"), "0");

    // Shown again as those PLU keys; a preset row naming no PLU shows the
    // preset function.
    SetAt(Presets(), 20, "Code", 4321);
    SetAt(Keyboard(), 30, "Code", 96);
    QStringList shown;
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& l) {
        for (int n : {20, 21, 30}) {
            const int function = l[size_t(EntryOfRow(l, n))].second->FunctionIndex;
            shown << (function >= 0 ? f[size_t(function)].first : QStringLiteral("none"));
        }
    });
    s->DesignFlat();
    EXPECT_EQ(shown, QStringList({"PLU 55", "PLU Preset-code Keys", "PLU Preset-code Keys"}));
    // Redesigning with nothing changed leaves preset row 20 as it was.
    EXPECT_EQ(At(Presets(), 20, "Code"), "4321");
}

TEST_F(Tec1350KeyboardScreenTest, TheFlatKeyboardFollowsThePaperAndKeepsWhatTheUserLeftAlone)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Code 81 has no function, so the designer sees -1, yet the row keeps 81 because the user did
    // not touch it.
    SetAt(Keyboard(), 40, "Code", 81); // no function of the 1350
    QByteArray bmp;
    QBuffer b(&bmp);
    b.open(QIODevice::WriteOnly);
    picture.save(&b, "BMP");
    // The Picture field holds a 4x4 red image saved in BMP format.
    SetAt(Keyboard(), 41, "Picture", bmp);
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList&, TLayoutList& l) {
        EXPECT_EQ(l[size_t(EntryOfRow(l, 40))].second->FunctionIndex, -1);
        TButtonProps& p = *l[size_t(EntryOfRow(l, 41))].second;
        EXPECT_TRUE(p.HasPicture);
        // Clearing the picture in the designer writes back an empty Picture field.
        p.HasPicture = false;
        p.Picture = QImage();
    });
    auto s = Screen();
    s->DesignFlat();
    EXPECT_EQ(At(Keyboard(), 40, "Code"), "81");
    EXPECT_EQ(At(Keyboard(), 41, "Picture"), "");
    s->PaperSize = Tec1350KeyboardScreen::Paper::Legal;
    s->DesignFlat();
    ASSERT_EQ(designer.Shapes.size(), 2u);
    const TKeyboardShape& letter = designer.Shapes[0];
    EXPECT_TRUE(letter.TwoGrids);
    // Letter paper gives two grids, 10x7 + 6x7 = 112 keys, which matches the 112 flat entries;
    // Legal gives one grid of 16x7 = 112.
    EXPECT_EQ(QList<int>({letter.Cols1, letter.Rows1, letter.Cols2, letter.Rows2}), QList<int>({10, 7, 6, 7}));
    EXPECT_DOUBLE_EQ(letter.KeyWidth, 0.656);
    EXPECT_TRUE(letter.ColumnMajor);
    const TKeyboardShape& legal = designer.Shapes[1];
    EXPECT_FALSE(legal.TwoGrids);
    EXPECT_EQ(QList<int>({legal.Cols1, legal.Rows1}), QList<int>({16, 7}));
}

TEST_F(Tec1350KeyboardScreenTest, ThePk2KeysArePresetRows129To258HoldingPluCodes)
{
    // PK-2 keys are preset rows 129 to 258, 130 keys in a 13x10 grid; entry 1 is row 130.
    SetAt(Presets(), 130, "Code", 55);
    QString shown;
    int count = 0;
    designer.Steps.push_back([&](const TKeyboardShape& k, const TFunctionKeyList& f, TLayoutList& l) {
        EXPECT_EQ(QList<int>({k.Cols1, k.Rows1}), QList<int>({13, 10}));
        count = int(l.size());
        shown = f[size_t(l[1].second->FunctionIndex)].first;
        l.back().second->FunctionIndex = FunctionIndex(f, "PLU - BREAD");
        // Index 0 is the empty function, which writes code 0 back to row 130.
        l[1].second->FunctionIndex = 0;
    });
    auto s = Screen();
    s->PaperSize = Tec1350KeyboardScreen::Paper::Legal; // no matter
    s->DesignPk2();
    EXPECT_EQ(count, 130);
    EXPECT_EQ(shown, "PLU 55");
    EXPECT_EQ(At(Presets(), 258, "Code"), "12");
    EXPECT_EQ(At(Presets(), 130, "Code"), "0");
    // Row 128 is outside the PK-2 range and is left at 0.
    EXPECT_EQ(At(Presets(), 128, "Code"), "0");
}

TEST_F(Tec1350KeyboardScreenTest, TheWindowDesignsEachKeyboardAndClosesLikeOk)
{
    std::unique_ptr<QDialog> d(
        CreatePrgScreen("TfrmEcrPrgTec1350Keyboard", Keyboard().OpenPrgTable(), &Keyboard(), nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350Keyboard*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), "Keyboard");
    EXPECT_TRUE(w->rbLetter->isChecked());
    // The grab is written to the test binary directory as a picture of the window.
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350Keyboard.png")));
    w->rbLegal->setFocus();
    // Space on the focused radio button selects Legal, so the flat keyboard that follows uses 16
    // columns.
    QTest::keyClick(w->rbLegal, Qt::Key_Space);
    ASSERT_TRUE(w->rbLegal->isChecked());
    QTest::mouseClick(w->btnKeyboardFlat, Qt::LeftButton);
    QTest::mouseClick(w->btnRaised, Qt::LeftButton);
    w->btnPK2->setFocus();
    QTest::keyClick(w->btnPK2, Qt::Key_Space);
    ASSERT_EQ(designer.Shapes.size(), 3u);
    EXPECT_EQ(designer.Shapes[0].Cols1, 16);
    EXPECT_EQ(designer.Shapes[1].Cols1, 11);
    EXPECT_EQ(designer.Shapes[2].Cols1, 13);
    // Escape hides the window, and the check on row 2 then shows that closing leaves the rows as
    // they were; no message may have been shown during the whole session.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(At(Keyboard(), 2, "Title"), "R2");
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
}
