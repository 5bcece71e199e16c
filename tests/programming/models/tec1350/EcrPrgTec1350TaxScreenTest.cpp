// The 1350's tax table screen: the three taxes loaded from the row, their
// kinds and rows, the checks, and the row OK writes; then the window used as
// a user would, offscreen.

#include "Tec1350Home.h"

#include "models/tec1350/EcrPrgTec1350Tax.h"
#include "models/tec1350/EcrPrgTec1350TaxFM.h"

#include "VantrelEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

using Kind = TaxTableScreen::Kind;
using Control = TaxTableScreen::Control;

// Fixture over the tax program's single row. SetRow and SetPool write fields directly, Open builds
// the screen and logs each control it focuses into focused, and Field and Pool read the row back
// after the screen has written it.
class Tec1350TaxScreenTest : public Tec1350Home {
protected:
    void SetUp() override
    {
        Tec1350Home::SetUp();
        InstallProgramScreens();
    }
    tEcrPrg& Tax() { return Prg("tEcrPrgTec1350Tax"); }
    // Opens the table and moves to the first row; the caller must Close it.
    TableCursor& Row()
    {
        TableCursor& t = Tax().OpenPrgTable();
        t.First();
        return t;
    }
    void SetRow(const std::vector<std::pair<const char*, QVariant>>& values)
    {
        TableCursor& t = Row();
        t.Edit();
        for (const auto& [name, v] : values)
            t.FieldByName(QLatin1String(name)).SetValue(v);
        t.Post();
        t.Close();
    }
    // Writes amounts to Data1 onward; the pool entries past them keep their values.
    void SetPool(const std::vector<double>& amounts)
    {
        TableCursor& t = Row();
        t.Edit();
        for (size_t i = 0; i < amounts.size(); ++i)
            t.FieldByName(QStringLiteral("Data%1").arg(i + 1)).SetAsFloat(amounts[i]);
        t.Post();
        t.Close();
    }
    // The screen over the row, activated.
    std::unique_ptr<TaxTableScreen> Open()
    {
        auto s = std::make_unique<TaxTableScreen>(Tax().OpenPrgTable(), &Tax());
        s->OnFocus = [this](Control c) { focused << int(c); };
        s->Activate();
        return s;
    }
    QStringList Cells(const TaxTableScreen& s, bool a)
    {
        QStringList out;
        for (int r = 0; r < (a ? s.ARows() : s.BRows()); ++r)
            out << (a ? s.ACell(r) : s.BCell(r));
        return out;
    }
    QVariant Field(const char* name)
    {
        TableCursor& t = Row();
        const QVariant v = t.FieldByName(QLatin1String(name)).Value();
        t.Close();
        return v;
    }
    QList<double> Pool()
    {
        QList<double> out;
        TableCursor& t = Row();
        for (int k = 1; k <= 64; ++k)
            out << t.FieldByName(QStringLiteral("Data%1").arg(k)).AsFloat();
        t.Close();
        return out;
    }
    // The row count is set first so that each cell written lies inside the grid.
    static void fillA(TaxTableScreen& s, const QStringList& cells)
    {
        s.SetARows(int(cells.size()));
        for (int r = 0; r < cells.size(); ++r)
            s.SetACell(r, cells[r]);
    }
    // Types into whatever has the focus, as a user would.
    static void type(const QString& text)
    {
        // keyClick takes a char, so only ASCII goes that way. Other characters are sent as a key
        // event carrying the text with Key_unknown.
        for (QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    static void fillB(TaxTableScreen& s, const QStringList& cells)
    {
        s.SetBRows(int(cells.size()));
        for (int r = 0; r < cells.size(); ++r)
            s.SetBCell(r, cells[r]);
    }
    // Controls in the order the screen focused them.
    QList<int> focused;
};

} // namespace

// Table 1 starts at offset 32, and entry k sits at 32 + 2(k - 1). With End 40 the A table holds
// entries 1 to 5 (offsets 32 to 40), and B Increase 3 takes the next three. The tax levied counts
// rows in cents across both grids, so B row 0 follows A's five rows at $0.05.
TEST_F(Tec1350TaxScreenTest, ATaxWithFullBreaksOpensWithItsAAndBRows)
{
    SetRow({{"Tax 1A", true}, {"Tax 1A End", 40}, {"Tax 1B Increase", 3}, {"Tax 1B Cycle", 0.11},
            {"Tax 2 % Rate", 6.5}});
    SetPool({0.10, 0.20, 0.30, 0.40, 0.50, 0.60, 0.70, 0.80, 655.35});
    auto s = Open();
    EXPECT_EQ(s->Current(), 0);
    EXPECT_EQ(s->CurrentKind(), Kind::FullBreaks);
    EXPECT_EQ(Cells(*s, true), QStringList({"$00.10", "$00.20", "$00.30", "$00.40", "$00.50"}));
    EXPECT_EQ(Cells(*s, false), QStringList({"$00.60", "$00.70", "$00.80"}));
    EXPECT_EQ(s->ALevied(0), "$0.00");
    EXPECT_EQ(s->ALevied(4), "$0.04");
    EXPECT_EQ(s->BLevied(0), "$0.05");
    EXPECT_TRUE(s->AVisible());
    EXPECT_TRUE(s->BVisible());
    // A full-breaks table shows no rate.
    EXPECT_FALSE(s->RateVisible());
    // With no flags set in this row, tables 2 and 3 open as rate only.
    EXPECT_EQ(s->KindOf(1), Kind::RateOnly);
    EXPECT_EQ(s->KindOf(2), Kind::RateOnly);
    ASSERT_TRUE(s->SelectTable(1));
    EXPECT_DOUBLE_EQ(s->Rate(), 6.5);
    EXPECT_FALSE(s->AVisible());
    EXPECT_TRUE(s->RateVisible());
    // Cents are money, past a dollar too.
    EXPECT_EQ(TaxTableScreen::LeviedText(127), "$1.27");
    // Breaks are written with two dollar digits.
    EXPECT_EQ(TaxTableScreen::FormatBreak(5), "$05.00");
    EXPECT_EQ(TaxTableScreen::FormatBreak(0.5), "$00.50");
    // Dollar signs and spaces are skipped. As the cases show, "$ 5. 5" reads 5.05 while "12.5"
    // reads 12.5. Text with no digits, or with letters, gives no value.
    EXPECT_EQ(TaxTableScreen::ReadBreak("$ 5. 5"), 5.05);
    EXPECT_EQ(TaxTableScreen::ReadBreak("12.5"), 12.5);
    EXPECT_FALSE(TaxTableScreen::ReadBreak("$").has_value());
    EXPECT_FALSE(TaxTableScreen::ReadBreak("abc").has_value());
}

TEST_F(Tec1350TaxScreenTest, AFlagThatIsOffMakesARateOnlyWhateverTheEndSays)
{
    SetRow({{"Tax 2A", false}, {"Tax 2A Start", 32}, {"Tax 2A End", 38}, {"Tax 2 % Rate", 4}});
    auto s = Open();
    EXPECT_EQ(s->KindOf(1), Kind::RateOnly);
    // Pointers beyond the pool give only the entries that are there.
    SetRow({{"Tax 3A", true}, {"Tax 3A Start", 150}, {"Tax 3A End", 160}, {"Tax 3B Increase", 9}});
    s = Open();
    s->SelectTable(2);
    EXPECT_EQ(s->CurrentKind(), Kind::ABreak);
    EXPECT_EQ(s->ARows(), 5) << "entries 60 to 64";
}

TEST_F(Tec1350TaxScreenTest, OkLaysTheTablesEndToEndIntoThePool)
{
    auto s = Open();
    // Table 1 a rate only; table 2 four A rows and a rate.
    s->SetRate(7);
    ASSERT_TRUE(s->SelectTable(1));
    s->SetKind(Kind::ABreak);
    fillA(*s, {"$00.10", "$00.25", "$00.25", "$00.40"}); // equal amounts pass
    s->SetRate(5.5);
    s->OkClick();
    EXPECT_TRUE(s->CloseRequested());
    // A rate-only table writes End 0 and its flag off, while its rate is kept.
    EXPECT_EQ(Field("Tax 1A End").toInt(), 0);
    EXPECT_FALSE(Field("Tax 1A").toBool());
    EXPECT_DOUBLE_EQ(Field("Tax 1 % Rate").toDouble(), 7);
    EXPECT_TRUE(Field("Tax 2A").toBool());
    // Table 1 uses no entries, so table 2's four entries take offsets 32 to 38. The pool beyond
    // them is filled with the unused marker.
    EXPECT_EQ(Field("Tax 2A Start").toInt(), 32);
    EXPECT_EQ(Field("Tax 2A End").toInt(), 38);
    EXPECT_EQ(Field("Tax 2B Increase").toInt(), 0);
    EXPECT_DOUBLE_EQ(Field("Tax 2 % Rate").toDouble(), 5.5);
    EXPECT_EQ(Field("Tax 3A Start").toInt(), 0);
    QList<double> pool = {0.10, 0.25, 0.25, 0.40};
    while (pool.size() < 64)
        pool << Tec1350::kTaxUnused;
    EXPECT_EQ(Pool(), pool);

    // Table 3 with full breaks after them: its pointers follow, its rate is 0.
    s = Open();
    ASSERT_TRUE(s->SelectTable(2));
    s->SetKind(Kind::FullBreaks);
    s->SetRate(9);
    fillA(*s, {"$00.50", "$00.70"});
    fillB(*s, {"$00.90", "$01.10", "$01.30"});
    s->OkClick();
    // Table 3 starts at 40, after table 2's four entries, and its two A entries end at 42. B
    // Increase counts the three B rows, and the cycle 0.6 is the last B minus the last A, 1.30 -
    // 0.70. The 9 typed as the rate is stored as 0.
    EXPECT_EQ(Field("Tax 3A Start").toInt(), 40);
    EXPECT_EQ(Field("Tax 3A End").toInt(), 42);
    EXPECT_EQ(Field("Tax 3B Increase").toInt(), 3);
    EXPECT_DOUBLE_EQ(Field("Tax 3B Cycle").toDouble(), 0.6);
    EXPECT_DOUBLE_EQ(Field("Tax 3 % Rate").toDouble(), 0);
    EXPECT_EQ(Pool().mid(0, 10), QList<double>({0.10, 0.25, 0.25, 0.40, 0.50, 0.70, 0.90, 1.10, 1.30, 655.35}));
    // And the record sends the entries of all three.
    const std::vector<QByteArray> sent = SendFile(Tax());
    // From offset 32 the record holds the entries, two bytes each, and the first unused one goes
    // as FF FF.
    EXPECT_EQ(sent[0].mid(32, 20), Hex("00 10 00 25 00 25 00 40 00 50 00 70 00 90 01 10 01 30 FF FF"));
    EXPECT_EQ(sent[0].mid(22, 6), Hex("24 2A 00 60 00 03"));
}

// Each attempt reports the refusal once: leaving the A grid and OK both give the message and focus
// the row count.
TEST_F(Tec1350TaxScreenTest, BreaksOutOfOrderOrUnfilledAreRefusedAndNothingIsWritten)
{
    RecordingUi ui;
    auto s = Open();
    s->SetKind(Kind::ABreak);
    fillA(*s, {"$00.20", "$00.10"});
    EXPECT_FALSE(s->LeaveGridA());
    s->OkClick();
    EXPECT_EQ(ui.Messages, QStringList({"Table A Break entries must be in increasing order",
                                        "Table A Break entries must be in increasing order"}));
    EXPECT_EQ(focused, QList<int>({int(Control::NumARows), int(Control::NumARows)}));
    EXPECT_FALSE(s->CloseRequested());
    // Nothing was written, so the row's flag is still off.
    EXPECT_FALSE(Field("Tax 1A").toBool());

    // A row that was added but not filled.
    ui.Messages.clear();
    fillA(*s, {"$00.10", "$00.20"});
    // The third row is added empty, so OK is refused.
    s->SetARows(3);
    s->OkClick();
    EXPECT_EQ(ui.Messages, QStringList({"You must fill in every row or decrease the number of rows."}));
    // Fewer rows again: the hidden cell is kept, the table is good.
    s->SetACell(2, "$00.30");
    s->SetARows(2);
    s->SetARows(3);
    EXPECT_EQ(s->ACell(2), "$00.30");

    // B must follow A: leaving the B grid, and another table, are refused.
    ui.Messages.clear();
    s->SetKind(Kind::FullBreaks);
    // A now ends at 0.30, the kept third cell. So a B table starting at 0.25 is refused both on
    // leaving the grid and on choosing another table, and the screen stays on table 1.
    fillB(*s, {"$00.25", "$00.40"});
    EXPECT_FALSE(s->LeaveGridB());
    EXPECT_FALSE(s->SelectTable(1));
    EXPECT_EQ(s->Current(), 0);
    const QString follow = "The first value in Table B Break must be greater than or equal to the last value in "
                           "Table A Break.";
    EXPECT_EQ(ui.Messages, QStringList({follow, follow}));
    ui.Messages.clear();
    fillB(*s, {"$00.40", "$00.35"});
    EXPECT_FALSE(s->LeaveGridB());
    EXPECT_EQ(ui.Messages, QStringList({"Table B Break entries must be in increasing order."}));
    // A first B value equal to the last A value is allowed.
    fillB(*s, {"$00.30", "$00.45"});
    EXPECT_TRUE(s->LeaveGridB());
    EXPECT_TRUE(s->SelectTable(1));
}

// Forty and thirty rows make 70, more than the pool's 64 entries.
TEST_F(Tec1350TaxScreenTest, AtMostSixtyFourRowsOfBreaksInAll)
{
    RecordingUi ui;
    QStringList forty, thirty;
    for (int i = 0; i < 40; ++i)
        forty << TaxTableScreen::FormatBreak(0.05 * i);
    for (int i = 0; i < 30; ++i)
        thirty << TaxTableScreen::FormatBreak(0.05 * i);
    auto s = Open();
    s->SetKind(Kind::ABreak);
    fillA(*s, forty);
    s->SelectTable(1);
    s->SetKind(Kind::ABreak);
    fillA(*s, thirty);
    s->OkClick();
    EXPECT_EQ(ui.Messages, QStringList({"The total number of Rows (A & B) for all three tax tables must be below 65.  "
                                        "Please Re-Number the Rows."}));
    EXPECT_FALSE(s->CloseRequested());
    // Rows a table of a rate only does not use do not count.
    s->SelectTable(0);
    s->SetKind(Kind::RateOnly);
    s->OkClick();
    EXPECT_TRUE(s->CloseRequested());
    // Table 2's 30 entries now start at 32 and end at 32 + 2 × 29 = 90.
    EXPECT_EQ(Field("Tax 2A End").toInt(), 90);
}

// OK checks every table, not only the shown one: table 1's descending entries are reported after
// table 3 was chosen.
TEST_F(Tec1350TaxScreenTest, ATableNotShownIsCheckedToo)
{
    RecordingUi ui;
    SetRow({{"Tax 1A", true}, {"Tax 1A End", 34}});
    SetPool({0.30, 0.20});
    auto s = Open();
    int shown = 0;
    s->OnTableShown = [&] { ++shown; };
    ASSERT_TRUE(s->SelectTable(2));
    s->OkClick();
    EXPECT_EQ(ui.Messages, QStringList({"Table A Break entries must be in increasing order"}));
    EXPECT_EQ(s->Current(), 0) << "the table at fault is shown";
    // Counts one showing for choosing table 3 and one for going back to table 1 at fault.
    EXPECT_EQ(shown, 2);
    // An amount the register cannot hold (read from a register's table).
    ui.Messages.clear();
    s->SetACell(1, "$120.00");
    s->OkClick();
    EXPECT_EQ(ui.Messages, QStringList({"Table 1 A Break $120.00 is out of the register's range."}));
}

TEST_F(Tec1350TaxScreenTest, TheCloseBoxKeepsChangesAndCancelDropsThem)
{
    // CanClose after a change writes it, and after Cancel it writes nothing.
    auto s = Open();
    s->SetRate(3.25);
    EXPECT_TRUE(s->CanClose());
    EXPECT_DOUBLE_EQ(Field("Tax 1 % Rate").toDouble(), 3.25);
    s = Open();
    s->SetRate(4);
    s->CancelClick();
    EXPECT_TRUE(s->CanClose());
    EXPECT_DOUBLE_EQ(Field("Tax 1 % Rate").toDouble(), 3.25);
}

// ---- the window ----

TEST_F(Tec1350TaxScreenTest, TheWindowIsUsedWithKeysAndMouse)
{
    RecordingUi ui;
    // Table 1 has three A entries (End 36). In the grid, column 0 is the tax levied and column 1
    // the break.
    SetRow({{"Tax 1A", true}, {"Tax 1A End", 36}, {"Tax 1 % Rate", 8.25}});
    SetPool({0.10, 0.20, 0.30});
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350Tax", Tax().OpenPrgTable(), &Tax(), nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350Tax*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), "Tax");
    EXPECT_EQ(w->cbxTaxTable->currentText(), "Table 1");
    EXPECT_TRUE(w->rbTaxType[1]->isChecked());
    EXPECT_EQ(w->rbTaxType[2]->text(), "Full Breaks (A && B)");
    EXPECT_EQ(w->grdTableA->rowCount(), 3);
    EXPECT_EQ(w->grdTableA->item(2, 1)->text(), "$00.30");
    EXPECT_EQ(w->grdTableA->item(2, 0)->text(), "$0.02");
    EXPECT_TRUE(w->grdTableA->isVisible());
    EXPECT_FALSE(w->grdTableB->isVisible());
    // The rate shows four decimals.
    EXPECT_EQ(w->edtPercentRate->text(), "8.2500");
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350Tax.png")));
    // The window must be active to take keyboard focus.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Four rows: type the new one straight into its cell.
    w->edtNumARows->setFocus();
    w->edtNumARows->selectAll();
    // Typing 4 over the selected count adds the fourth row at once.
    type("4");
    EXPECT_EQ(w->grdTableA->rowCount(), 4);
    w->grdTableA->setFocus();
    w->grdTableA->setCurrentCell(2, 1);
    // Down moves from row 2 to row 3, and typing then starts that cell's editor.
    QTest::keyClick(w->grdTableA, Qt::Key_Down);
    EXPECT_EQ(w->grdTableA->currentRow(), 3);
    type("45");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits from the event loop
    // 45 alone reads as dollars.
    EXPECT_EQ(w->grdTableA->item(3, 1)->text(), "$45.00");
    EXPECT_EQ(w->TaxScreen().ACell(3), "$45.00");

    // Full breaks: the B grid and its rows appear, the rate goes.
    w->rbTaxType[2]->click();
    EXPECT_TRUE(w->grdTableB->isVisible());
    EXPECT_FALSE(w->edtPercentRate->isVisible());
    w->rbTaxType[1]->click();
    // Another table with the keyboard.
    w->cbxTaxTable->setFocus();
    QTest::keyClick(w->cbxTaxTable, Qt::Key_Down);
    EXPECT_EQ(w->cbxTaxTable->currentText(), "Table 2");
    // Table 2 has no flag, so it opens as rate only with the A grid hidden. Back on table 1, the
    // four rows are still there.
    EXPECT_TRUE(w->rbTaxType[0]->isChecked());
    EXPECT_FALSE(w->grdTableA->isVisible());
    QTest::keyClick(w->cbxTaxTable, Qt::Key_Up);
    EXPECT_EQ(w->grdTableA->rowCount(), 4);
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350TaxFour.png")));

    // Escape is Cancel: nothing is written.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Four entries would end at 38; Escape wrote nothing, so End is still 36.
    EXPECT_EQ(Field("Tax 1A End").toInt(), 36);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}

// In an untouched row, choosing A breaks gives one row. It is written at offset 32, so Tax 1A End
// is 32.
TEST_F(Tec1350TaxScreenTest, OkInTheWindowWritesTheRow)
{
    RecordingUi ui;
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350Tax", Tax().OpenPrgTable(), &Tax(), nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350Tax*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->rbTaxType[1]->click();
    w->grdTableA->item(0, 1)->setText("$00.15");
    w->edtPercentRate->setFocus();
    w->edtPercentRate->selectAll();
    type("6.5");
    w->btnOK->click();
    EXPECT_FALSE(w->isVisible()) << ui.Messages.join('|').toStdString();
    EXPECT_TRUE(Field("Tax 1A").toBool());
    EXPECT_EQ(Field("Tax 1A End").toInt(), 32);
    EXPECT_DOUBLE_EQ(Field("Tax 1 % Rate").toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(Pool()[0], 0.15);
}

TEST_F(Tec1350TaxScreenTest, TheOtherTypesAreMaintainedInTheProgramGrid)
{
    // The departments: the program grid, with a detail screen of their own.
    for (const char* cls : {"tEcrPrgTec1350DP"}) {
        tEcrPrg& p = Prg(cls);
        std::unique_ptr<QDialog> w(
            CreatePrgScreen(p.MaintFormClass()->ClassName(), p.OpenPrgTable(), &p, nullptr));
        // The department program's maintenance form is the program grid.
        EXPECT_NE(dynamic_cast<TFrmEcrPrgMntGrd*>(w.get()), nullptr) << cls;
        p.Table->Close();
    }
}

TEST_F(Tec1350TaxScreenTest, TheWindowRefusesWhatTheRegisterCannotTakeAndKeepsWhatTheCloseBoxLeaves)
{
    RecordingUi ui;
    // Table 2 has A entries at 32 and 34 (0.10 and 0.20) and two B entries (0.30 and 0.40).
    SetRow({{"Tax 2A", true}, {"Tax 2A Start", 32}, {"Tax 2A End", 34}, {"Tax 2B Increase", 2},
            {"Tax 2B Cycle", 0.2}});
    SetPool({0.10, 0.20, 0.30, 0.40});
    std::unique_ptr<QDialog> d(CreatePrgScreen("TfrmEcrPrgTec1350Tax", Tax().OpenPrgTable(), &Tax(), nullptr));
    auto* w = dynamic_cast<TfrmEcrPrgTec1350Tax*>(d.get());
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->cbxTaxTable->setCurrentIndex(1);
    ASSERT_TRUE(w->rbTaxType[2]->isChecked());
    // B row 1 follows A's two rows: 2 + 1 gives $0.03.
    EXPECT_EQ(w->grdTableB->item(1, 0)->text(), "$0.03");
    ASSERT_TRUE(w->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/EcrPrgTec1350TaxFull.png")));

    // The tax levied is not edited: a double click opens no editor there.
    const QRect levied = w->grdTableA->visualItemRect(w->grdTableA->item(0, 0));
    QTest::mouseDClick(w->grdTableA->viewport(), Qt::LeftButton, {}, levied.center());
    EXPECT_EQ(w->grdTableA->item(0, 0)->text(), "$0.00");
    // A break cell takes no letters and nothing outside its digits.
    w->grdTableB->setFocus();
    w->grdTableB->setCurrentCell(1, 1);
    QTest::keyClick(w->grdTableB, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, w->grdTableB);
    static_cast<QLineEdit*>(editor)->selectAll();
    // The euro sign and the x are dropped, leaving 9.75.
    type(QStringLiteral("\u20ac9x.75"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->grdTableB->item(1, 1)->text(), "$09.75");
    // Leaving the B grid for the row count: the B amounts in order, so no message.
    w->edtNumBRows->setFocus();
    // B now reads 0.30 then 9.75, which is in order.
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    // No printer: the screen says so.
    w->btnPrint->click();
    EXPECT_EQ(ui.Messages.last(), "You have no printers installed.");

    // The close box keeps the change.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_DOUBLE_EQ(Pool()[3], 9.75);
    // The cycle follows the B change: 9.75 - 0.20 = 9.55. The fourth pool entry is B row 1.
    EXPECT_DOUBLE_EQ(Field("Tax 2B Cycle").toDouble(), 9.55);
}
