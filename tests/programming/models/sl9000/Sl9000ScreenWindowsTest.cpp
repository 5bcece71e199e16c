// The SL 9000 screens' windows driven as a user would: keys and clicks on
// the PLU grid, the detail screen and the fill dialog, a receive after the
// grid window closed, and the windows rendered to PNG.

#include "Sl9000ScreensHome.h"

#include "VantrelEdit.h"
#include "models/sl9000/EcrPrgTecSL9000IngredientFM.h"
#include "models/sl9000/EcrPrgTecSL9000PLUFM.h"
#include "models/sl9000/EcrPrgTecSL9000PluGrd.h"
#include "models/sl9000/EcrPrgTecSL9000SpeedKeyFm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Fixture for driving the real SL 9000 windows with QTest; `ui`, `fills`, `clock` and the table
// helpers used below come from Sl9000ScreensHome.
class Sl9000ScreenWindowsTest : public Sl9000ScreensHome {
protected:
    static void Save(QWidget& w, const char* name)
    {
        // Grabs the widget as it is drawn and saves it as "<name>.png" in the test binary
        // directory; a failed save is reported but the test goes on, since this is EXPECT, not
        // ASSERT.
        EXPECT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/%1.png").arg(QLatin1String(name))));
    }
};

} // namespace

TEST_F(Sl9000ScreenWindowsTest, ThePluGridTakesKeysAndClicksAndItsHandlersLeaveWhenItCloses)
{
    UseModel("tEcrTecSL9000V10");
    auto& plu = Prg<tEcrPrgTecSL9000PLU>("tEcrPrgTecSL9000PLU");
    // The program stamps with Sl9000Now, but the grid's own PLU screen gets the fixture clock
    // moved on a whole day, so a stamp from that screen would differ from Sl9000Now by MsPerDay.
    plu.SetClock(Sl9000Now);
    TableCursor& t = Plus();
    AddPlu(t, 55, "HAM", 3.5, 7);
    TfrmEcrPrgTecSL9000PluGrd w(t, &plu, Sl9000Layout::V10);
    w.PluScreen().SetClock(&clock);
    clock.Advance(MsPerDay);
    w.show();
    // Key and mouse events reach only an active window, so the test stops if activation never
    // comes.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_FALSE(w.edtPLU->isEnabled()) << "the 1.0 box only shows the row";
    EXPECT_EQ(w.edtPLU->text().toInt(), 55);
    Save(w, "Sl9000PluGrd");

    QTest::mouseClick(w.btnVerify, Qt::LeftButton);
    EXPECT_EQ(ui.Messages.last(), "PLU Table Verified");
    // With no option chosen, Fill Blanks must add nothing new, so the last message is still the
    // verify message.
    fills.Option.reset(); // the option dialog closed: nothing
    QTest::mouseClick(w.btnFillBlanks, Qt::LeftButton);
    EXPECT_EQ(ui.Messages.last(), "PLU Table Verified");

    w.close();
    // After the close, a received frame writes PLU 12; a DtModified of exactly Sl9000Now, not a
    // day later, shows the closed grid's screen no longer hooks the table's saves.
    Receive(plu, {ScaleFrame(Sl9000Plu10Record(1, 12, 34, "BREAD", 10, 249, 15, 7), true)});
    ASSERT_TRUE(Plus().FindKey({QVariant::fromValue<qint64>(12)}));
    EXPECT_DOUBLE_EQ(Plus().FieldByName("DtModified").AsDateTime(), Sl9000Now())
        << "the closed grid's save stamp did not run";
}

TEST_F(Sl9000ScreenWindowsTest, TheDetailScreenLocksPiecesOutsideByAmountAndTakesAPluTypedWithEnter)
{
    TableCursor& t = Plus();
    AddPlu(t, 1, "ONE");
    t.Edit();
    t.FieldByName("Mode").SetAsInteger(1);
    t.FieldByName("Pieces").SetAsInteger(4);
    t.Post();
    t.First();
    TfrmEcrPrgTecSL9000PLU w(t, &PluPrg(), Sl9000Layout::V28);
    w.PluScreen().SetClock(&clock);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Control finds a field's editor by field name; a null cast means it is missing or not a line
    // edit, which stops the test.
    auto* pieces = qobject_cast<QLineEdit*>(w.Control("Pieces"));
    ASSERT_NE(pieces, nullptr);
    // The row was set to mode 1 with 4 pieces, and in that mode the pieces box is editable.
    EXPECT_FALSE(pieces->isReadOnly());
    Save(w, "Sl9000PluV28");
    w.cbxMode->setFocus();
    QTest::keyClick(w.cbxMode, Qt::Key_Up); // "Weight"
    EXPECT_EQ(w.cbxMode->currentIndex(), 0);
    // Moving the mode to index 0 locks the pieces box and clears its value to 0.
    EXPECT_TRUE(pieces->isReadOnly());
    EXPECT_EQ(pieces->text(), "0");

    w.edtPLUNumber->setFocus();
    w.edtPLUNumber->selectAll();
    QTest::keyClicks(w.edtPLUNumber, "77");
    QTest::keyClick(w.edtPLUNumber, Qt::Key_Return);
    // Typing an unknown PLU number and Enter begins a new row in insert state, number 77,
    // department 1 kept from the row shown.
    EXPECT_EQ(t.State(), CursorState::Insert);
    EXPECT_EQ(t.FieldByName("PLU_Number").AsInteger(), 77);
    EXPECT_EQ(t.FieldByName("Dept_Number").AsInteger(), 1);
    // A name the scale has no characters for is refused by OK, naming them.
    auto* name = qobject_cast<QLineEdit*>(w.Control("Name1"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QString::fromUtf8("CAF\u00C9"));
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    EXPECT_TRUE(ui.Messages.last().contains(QString::fromUtf8("\u00C9"))) << ui.Messages.last().toStdString();
    // A refused OK leaves the window open; Escape then closes it without saving.
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Sl9000ScreenWindowsTest, TheFillDialogRefusesAPriceThatIsNoNumberAndEscapeCancelsIt)
{
    // The fill form is built from the V28 layout's fill spec and shown through its dialog.
    PluFillForm form(Sl9000Screens::FillSpec(Sl9000Layout::V28));
    TfrmPluFillDefaults d(form);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    Save(d, "Sl9000FillPLU28");
    auto* price = qobject_cast<QLineEdit*>(d.Control("edtPrice"));
    ASSERT_NE(price, nullptr);
    price->selectAll();
    QTest::keyClicks(price, "abc");
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_EQ(ui.Messages.last(), "Unit Price must be between $0.00 and $9,999.99");
    EXPECT_TRUE(d.isVisible());
    // After the refusal the dialog stays open with the focus back in the price box, so the user
    // can retype.
    EXPECT_TRUE(price->hasFocus());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    // Escape closes the dialog as rejected, not accepted.
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(Sl9000ScreenWindowsTest, TheIngredientWindowScrollsWithTheArrowKeys)
{
    tEcrPrg& p = Prg("tEcrPrgTecSL9000Ingredient");
    TableCursor& t = Emptied(p);
    for (int n = 1; n <= 3; ++n)
        SetRow(t, {{"Dept_Number", 3}, {"PLU_Number", 1021}, {"Line_Number", n}, {"Total_Number", 3},
                   {"Ingredient", QStringLiteral("SALT %1").arg(n)}, {"Bold", n == 1}});
    t.First();
    TfrmEcrPrgTecSL9000Ingredient w(t, &p);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "Ingredients for Department 3, PLU 1021");
    Save(w, "Sl9000Ingredient");
    QLineEdit* last = w.edtLine[Sl9000IngredientScreen::kShown - 1];
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Down);
    EXPECT_EQ(w.ScrollBar1->value(), 2);
    EXPECT_EQ(w.lblLine[0]->text(), "Line 2");
    EXPECT_EQ(w.edtLine[0]->text(), "SALT 2");
    QLineEdit* first = w.edtLine[0];
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_EQ(w.ScrollBar1->value(), 1);
    EXPECT_EQ(w.edtLine[0]->text(), "SALT 1");
    EXPECT_TRUE(w.edtLine[0]->font().bold());
}

TEST_F(Sl9000ScreenWindowsTest, TheSpeedKeyScreenShowsItsTwoLevels)
{
    tEcrPrg& k = Prg("tEcrPrgTecSL9000SpeedKey");
    // Built on the program's open table, with no row chosen first.
    TfrmEcrPrgTecSL9000SpeedKey w(k.OpenPrgTable(), &k);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Save(w, "Sl9000SpeedKey");
    EXPECT_EQ(w.btnSpeedKey1->text(), "Speed Key Level 1");
    EXPECT_EQ(w.btnSpeedKey2->text(), "Speed Key Level 2");
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}
