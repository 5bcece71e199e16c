// The SL 9000 clock, PLU count, ingredient and vendor screens.

#include "Sl9000ScreensHome.h"

#include "EcrPrgTecPlainFM.h"
#include "models/sl9000/EcrPrgTecSL9000IngredientFM.h"
#include "models/sl9000/EcrPrgTecSL9000Screens.h"

#include <QLineEdit>

namespace {

// Fixture for the small SL 9000 screens, driven through their screen objects rather than their
// windows, except the PLU count window.
class Sl9000SmallScreensTest : public Sl9000ScreensHome {
protected:
    // Ingredient rows: (dept, PLU, lines) each with texts "L<n>".
    void AddIngredients(int dept, int plu, int lines)
    {
        TableCursor& t = Emptied(Prg("tEcrPrgTecSL9000Ingredient"));
        for (int n = 1; n <= lines; ++n)
            SetRow(t, {{"Dept_Number", dept}, {"PLU_Number", plu}, {"Line_Number", n}, {"Total_Number", lines},
                       {"Ingredient", QStringLiteral("L%1").arg(n)}, {"Bold", n == 1 ? 1 : 0}});
    }
    // "dept|plu|line|total|text" of every ingredient row in key order.
    QStringList Ingredients()
    {
        QStringList out;
        TableCursor& i = Prg("tEcrPrgTecSL9000Ingredient").OpenPrgTable();
        // A cursor of its own on the same table, so the program cursor the screens use keeps its
        // position.
        TableCursor c(i.GetDatabase(), i.TableName());
        c.Open();
        for (c.First(); !c.Eof(); c.Next()) {
            QStringList row;
            for (const char* f : {"Dept_Number", "PLU_Number", "Line_Number", "Total_Number", "Ingredient"})
                row << c.FieldByName(QLatin1String(f)).AsString();
            out << row.join('|');
        }
        return out;
    }
    std::unique_ptr<Sl9000IngredientScreen> IngredientScreen(int dept, int plu)
    {
        tEcrPrg& p = Prg("tEcrPrgTecSL9000Ingredient");
        TableCursor& t = p.OpenPrgTable();
        EXPECT_TRUE(t.FindKey({dept, plu, 1}));
        auto s = std::make_unique<Sl9000IngredientScreen>(t, &p);
        s->Activate();
        return s;
    }
};

} // namespace

TEST_F(Sl9000SmallScreensTest, TheClockShowsTwoDigitYearsInTheirCenturyAndStoresFourDigits)
{
    // Two-digit years up to 70 fall in the 2000s and 71 to 99 in the 1900s: 9 → 2009, 70 → 2070,
    // 71 → 1971; a four-digit year passes unchanged.
    const std::pair<int, int> years[] = {{9, 2009}, {10, 2010}, {70, 2070}, {71, 1971}, {99, 1999}, {2024, 2024}};
    for (const auto& [stored, shown] : years)
        EXPECT_EQ(Sl9000Screens::FullYear(stored), shown) << stored;

    tEcrPrg& p = Prg("tEcrPrgTecSL9000DateTime");
    TableCursor& t = p.OpenPrgTable();
    // A fresh table may have no row yet, so one is appended; otherwise the existing one is edited.
    if (t.IsEmpty())
        t.Append();
    else
        t.Edit();
    for (const auto& [f, v] : {std::pair{"Year", 9}, {"Month", 3}, {"Day", 9}, {"Hour", 14}, {"Minute", 5},
                               {"Second", 0}, {"Computer", 0}})
        t.FieldByName(QLatin1String(f)).SetAsInteger(v);
    t.Post();
    Sl9000DateTimeScreen s(t, &p);
    s.Activate();
    // The stored year 9 shows as 2009.
    EXPECT_EQ(s.RegDate, QDate(2009, 3, 9));
    EXPECT_EQ(s.RegTime, QTime(14, 5, 0));
    EXPECT_EQ(s.Send, 0);
    s.Send = 1;
    // OK with Send set writes the four-digit year and Computer 1 back and posts, leaving the
    // cursor in browse.
    s.OkClick(0);
    EXPECT_EQ(t.FieldByName("Year").AsInteger(), 2009);
    EXPECT_EQ(t.FieldByName("Computer").AsInteger(), 1);
    EXPECT_EQ(t.State(), CursorState::Browse);

    // A stored time that is none: told, the shown values kept.
    t.Edit();
    t.FieldByName("Hour").SetAsInteger(24);
    t.Post();
    Sl9000DateTimeScreen bad(t, &p);
    bad.Activate();
    EXPECT_FALSE(bad.RegTime.isValid());
    ASSERT_EQ(ui.Messages.size(), 1);
    // Exactly one message, about the invalid date and time.
    EXPECT_TRUE(ui.Messages[0].contains("not a valid date and time")) << ui.Messages[0].toStdString();
}

TEST_F(Sl9000SmallScreensTest, ThePluCountIsShownReadOnly)
{
    tEcrPrg& p = Prg("tEcrPrgTecSL9000NumOfPLU");
    TableCursor& t = p.OpenPrgTable();
    if (t.IsEmpty())
        t.Append();
    else
        t.Edit();
    // 120 PLUs used and 880 left, both only shown, in read-only boxes.
    t.FieldByName("NumOfPLUExisting").SetAsInteger(120);
    t.FieldByName("NumOfPLULeft").SetAsInteger(880);
    t.Post();
    TfrmEcrPrgTecSL9000NumOfPLU w(t, &p);
    w.show();
    EXPECT_EQ(w.edtUsed->text(), "120");
    EXPECT_EQ(w.edtAvail->text(), "880");
    EXPECT_TRUE(w.edtUsed->isReadOnly());
    EXPECT_TRUE(w.edtAvail->isReadOnly());
    w.close();
}

TEST_F(Sl9000SmallScreensTest, OkKeepsTheIngredientLinesUpToTheLastFilledOne)
{
    AddIngredients(2, 10, 5);
    AddIngredients(2, 11, 3);
    auto s = IngredientScreen(2, 10);
    EXPECT_EQ(s->CaptionText(), "Ingredients for Department 2, PLU 10");
    // A pair of 5 lines still offers 38 lines to edit.
    EXPECT_EQ(s->LineCount(), 38);
    EXPECT_TRUE(s->Bold(1));
    s->SetLine(4, QString());
    s->SetLine(5, QString());
    s->OkClick();
    EXPECT_EQ(Ingredients(), QStringList({"2|10|1|3|L1", "2|10|2|3|L2", "2|10|3|3|L3", "2|11|1|3|L1", "2|11|2|3|L2",
                                          "2|11|3|3|L3"}));

    // Lines added to a pair that sorts after every other.
    auto last = IngredientScreen(2, 11);
    last->SetLine(5, QString(60, 'x'));
    last->OkClick();
    const QStringList rows = Ingredients();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[6], "2|11|4|5|");
    EXPECT_EQ(rows[7], "2|11|5|5|" + QString(54, 'x')) << "cut to the field's 54 characters";

    // Emptied: one empty line.
    auto empty = IngredientScreen(2, 10);
    for (int n = 1; n <= 3; ++n)
        empty->SetLine(n, QString());
    // With every line blank, one empty line with total 1 is kept, not none.
    empty->OkClick();
    EXPECT_EQ(Ingredients().mid(0, 2), QStringList({"2|10|1|1|", "2|11|1|5|L1"}));
}

TEST_F(Sl9000SmallScreensTest, APairOfMoreThan38LinesKeepsThemAllAndNextReachesASingleLinePair)
{
    // Pairs of 45, 1 and 2 lines, 48 rows in all.
    AddIngredients(1, 5, 45);
    AddIngredients(1, 6, 1);
    AddIngredients(1, 7, 2);
    auto s = IngredientScreen(1, 5);
    EXPECT_EQ(s->LineCount(), 45);
    EXPECT_EQ(s->Line(45), "L45");
    s->ScrollTo(100);
    EXPECT_EQ(s->First(), 45 - 12);
    s->OkClick();
    EXPECT_EQ(Ingredients().size(), 45 + 1 + 2) << "no line of the pair is lost";

    auto n = IngredientScreen(1, 5);
    // Next and Prev move to the neighbouring pair in key order, 5 → 6 → 7 → 6.
    n->NextButtonClick();
    EXPECT_EQ(n->Plu(), 6) << "the single-line pair is not passed over";
    n->NextButtonClick();
    EXPECT_EQ(n->Plu(), 7);
    n->PrevButtonClick();
    EXPECT_EQ(n->Plu(), 6);
}

TEST_F(Sl9000SmallScreensTest, AVendorNumberOutside0To39IsRefused)
{
    // The screens are registered before the vendor window is created by its class name.
    RegisterSl9000Screens();
    tEcrPrg& p = Prg("tEcrPrgTecSL9000Vendor");
    TableCursor& t = p.OpenPrgTable();
    t.First();
    std::unique_ptr<QDialog> w(CreatePrgScreen("TfrmEcrPrgTecSL9000Vendor", t, &p, nullptr));
    // The vendor window is a plain detail form; its PlainDetailScreen does the range check.
    auto* plain = dynamic_cast<TfrmEcrPrgTecPlainDtl*>(w.get());
    ASSERT_NE(plain, nullptr);
    PlainDetailScreen& s = plain->Plain();
    s.Activate();
    // 40 and -1 lie just outside the range, 0 and 39 are its ends.
    for (const auto& [number, refused] : {std::pair{"40", true}, {"-1", true}, {"39", false}, {"0", false}}) {
        SCOPED_TRACE(number);
        // Cleared for each case, so each sees only its own message.
        ui.Messages.clear();
        s.SetText("Vendor_Number", number);
        EXPECT_EQ(s.Validate(), !refused);
        EXPECT_EQ(ui.Messages, refused ? QStringList{"Vendor Number must be between 0 and 39"} : QStringList{});
    }
}
