// The windows of the list and grid screens offscreen, opened by their class
// names as the program's maintenance entry opens them and used as a user
// would; each is rendered to a PNG in the build folder.

#include "ItemScreensHome.h"

#include "EcrPrgTecComboRptFm.h"
#include "EcrPrgTecDptPrstPrcFm.h"
#include "EcrPrgTecFinRptItemFm.h"
#include "EcrPrgTecPLUSaleFm.h"
#include "EcrPrgTecPercentRateFm.h"

#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

class ItemWindows : public ItemScreensFixture::Home {
protected:
    void SetUp() override
    {
        Home::SetUp();
        // Registers the program screens, so CreatePrgScreen can build each window from its class
        // name.
        InstallProgramScreens();
    }
    // The program's maintenance (or detail) window by its class name, shown.
    template <class W> std::unique_ptr<W> show(const char* form, const QString& prgClass)
    {
        tEcrPrg& prg = Prg(prgClass);
        std::unique_ptr<QDialog> w(CreatePrgScreen(QLatin1String(form), prg.OpenPrgTable(), &prg, nullptr));
        auto* typed = dynamic_cast<W*>(w.get());
        EXPECT_TRUE(typed) << form;
        if (!typed)
            return nullptr;
        w.release();
        typed->show();
        // The test waits until the window is exposed, so grab() and the key events that follow act
        // on a shown window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(typed));
        return std::unique_ptr<W>(typed);
    }
    // Two PLUs, COFFEE and TEA, and sale list 4 with that name and those items.
    void CoffeeAndTeaWithSaleList(const char* name, const char* items)
    {
        TableCursor& p = Table("tEcrPrgTecFs1450PLU");
        AppendPluRow(p, 1234, "COFFEE", 1.99, 2);
        AppendPluRow(p, 77, "TEA", 0.5, 1);
        TableCursor& l = Table("tEcrPrgTecPLUSale");
        l.Append();
        l.FieldByName("List Num").SetAsInteger(4);
        l.FieldByName("List Name").SetAsString(QLatin1String(name));
        // An empty items string leaves List Items unset.
        if (*items)
            l.FieldByName("List Items").SetAsBytes(items);
        l.Post();
    }
    static void render(QWidget& w, const QString& name)
    {
        // The image is saved beside the test binary, and a failed save fails the test.
        ASSERT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/") + name + ".png"));
    }
};

TEST_F(ItemWindows, ReportItemsAreNamedThroughTheListAndTheEdit)
{
    UseModel("tEcrTecMa1650");
    auto w = show<TfrmEcrPrgTecFinRptItem>("TfrmEcrPrgTecFinRptItem", "tEcrPrgTecFinRptItem");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->lbxSysDescriptor->count(), 97);
    EXPECT_EQ(w->lbxSysDescriptor->item(96)->text(), "Off-line Authorization");
    w->lbxSysDescriptor->setCurrentRow(27);
    const QString before = w->edtDescriptor->text();
    w->edtDescriptor->clear();
    QTest::keyClicks(w->edtDescriptor, "DEBIT CARD SALES");
    EXPECT_EQ(w->edtDescriptor->text(), "DEBIT CARD S") << "12 characters at most";
    w->lbxSysDescriptor->setCurrentRow(0);
    // Moving away and back shows the edited text, not the stored one.
    w->lbxSysDescriptor->setCurrentRow(27);
    EXPECT_EQ(w->edtDescriptor->text(), "DEBIT CARD S");
    render(*w, "EcrPrgTecFinRptItem");
    w->btnOK->click();
    EXPECT_FALSE(w->isVisible());
    TableCursor& t = Table("tEcrPrgTecFinRptItem");
    ASSERT_TRUE(t.Locate("Number", {28}));
    EXPECT_EQ(t.FieldByName("Name").AsString(), "DEBIT CARD S") << "was " << before.toStdString();
}

TEST_F(ItemWindows, CombinationReportsAreChosenInDropDownLists)
{
    UseModel("tEcrTecFs2600");
    auto w = show<TfrmEcrPrgTecComboRpt>("TfrmEcrPrgTecComboRpt", "tEcrPrgTecComboRpt");
    ASSERT_TRUE(w);
    // The box is found by its object name and must be the one Combi(2, 4) returns.
    QComboBox* box = w->findChild<QComboBox*>("cbxCombi2_4");
    ASSERT_EQ(box, w->Combi(2, 4));
    ASSERT_EQ(box->count(), 13);
    EXPECT_EQ(box->itemText(10), "PLU Stock");
    box->setCurrentIndex(10);
    render(*w, "EcrPrgTecComboRpt");
    w->btnOK->click();
    TableCursor& t = Table("tEcrPrgTecComboRpt");
    ASSERT_TRUE(t.Locate("Number", {2}));
    // Index 10, "PLU Stock", is stored as code 14.
    EXPECT_EQ(t.FieldByName("Rpt4").AsInteger(), 14);
}

TEST_F(ItemWindows, DepartmentPriceChangesAreListedBesideTheOldPrices)
{
    SetDepts("tEcrPrgTecFs1450Dept", {{1, 10, "GROCERY", 2.5, true}, {2, 3, "PRODUCE", 0.75}});
    auto w = show<TfrmEcrPrgTecDptPrstPrc>("TfrmEcrPrgTecDptPrstPrc", "tEcrPrgTecDptPrstPrc");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->edtNewPrice->text(), "$0.00");
    // Name index 1 is GROCERY, the first entry after the leading empty one, and it moves the code
    // box to 10.
    w->edtName->setCurrentIndex(1);
    EXPECT_EQ(w->edtCode->currentText(), "10");
    EXPECT_EQ(w->edtOldPrice->text(), "$2.50");
    EXPECT_TRUE(w->chkOldPreset->isChecked());
    w->edtNewPrice->clear();
    QTest::keyClicks(w->edtNewPrice, "$2.75");
    w->btnAdd->click();
    EXPECT_EQ(w->lblRecordNum->text(), "1");
    EXPECT_EQ(w->grdDeptPrice->model()->rowCount(), 1);
    // Index 2 is code 3, which is added without a price being typed.
    w->edtCode->setCurrentIndex(2);
    w->btnAdd->click();
    EXPECT_EQ(w->lblRecordNum->text(), "2");
    // Rows are ordered by code, so row 1 is code 10. Clicking it fills the code box and the price
    // from that change.
    w->grdDeptPrice->clicked(w->grdDeptPrice->model()->index(1, 0));
    EXPECT_EQ(w->edtCode->currentText(), "10");
    EXPECT_EQ(w->edtNewPrice->text(), "$2.75");
    // The navigator moves the row Delete acts on.
    ASSERT_EQ(w->navPLUPrice.size(), 4);
    // The first navigator button moves to row 0, code 3, which Delete then removes.
    w->navPLUPrice[0]->click();
    EXPECT_EQ(w->grdDeptPrice->currentIndex().row(), 0);
    w->btnDelete->click();
    EXPECT_EQ(w->lblRecordNum->text(), "1");
    EXPECT_EQ(w->edtCode->currentText(), "10") << "the remaining change is chosen";
    render(*w, "EcrPrgTecDptPrstPrc");
    w->btnOK->click();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join("|").toStdString();
    TableCursor& d = Table("tEcrPrgTecFs1450Dept");
    ASSERT_TRUE(d.Locate("Code", {10}));
    EXPECT_EQ(d.FieldByName("Unit Price").AsFloat(), 2.75);
}

TEST_F(ItemWindows, SaleItemsAreAddedFromThePluGrid)
{
    CoffeeAndTeaWithSaleList("WEEKEND", "");
    auto w = show<TfrmEcrPrgTecPLUSale>("TfrmEcrPrgTecPLUSale", "tEcrPrgTecPLUSale");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->DBEdit2->text(), "WEEKEND");
    ASSERT_EQ(w->grdPLU->model()->rowCount(), 2);
    // Row 1 of the PLU grid is COFFEE, so its regular price, $1.99, is shown.
    w->grdPLU->setCurrentIndex(w->grdPLU->model()->index(1, 1));
    EXPECT_EQ(w->edtRegPrice->text(), "$1.99");
    QTest::keyClicks(w->edtSalePrice, "1.5");
    w->btnAdd->click();
    ASSERT_EQ(w->grdItems->rowCount(), 1);
    EXPECT_EQ(w->grdItems->item(0, 0)->text(), "1234");
    // Column 0 holds the code and column 3 the sale price, with a sign and two decimals.
    EXPECT_EQ(w->grdItems->item(0, 3)->text(), "$1.50");
    EXPECT_EQ(w->edtSalePrice->text(), "");
    const auto options = w->rgpSearchBy->findChildren<QRadioButton*>();
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[1]->text(), "PLU Name");
    render(*w, "EcrPrgTecPLUSale");
    w->btnOK->click();
    EXPECT_EQ(Table("tEcrPrgTecPLUSale").FieldByName("List Items").AsBytes(),
              QByteArray("1\r\n1234\r\nCOFFEE\r\n$1.99\r\n$1.50\r\n"));

    // The PLU Sale grid's Detail button opens this window on the grid's row.
    auto grid = show<TFrmEcrPrgMntGrd>("TFrmEcrPrgMntGrd", "tEcrPrgTecPLUSale");
    ASSERT_TRUE(grid);
    grid->btnDetail->click();
    // DetailForm must be the sale list window, showing the item that OK has just saved.
    auto* detail = qobject_cast<QDialog*>(grid->DetailForm);
    ASSERT_TRUE(dynamic_cast<TfrmEcrPrgTecPLUSale*>(detail));
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(static_cast<TfrmEcrPrgTecPLUSale*>(detail)->grdItems->item(0, 1)->text(), "COFFEE");
}

TEST_F(ItemWindows, RatesSitOnFivePagesAndTheBreakAmountsInTheirGrid)
{
    auto w = show<TfrmEcrPrgTecPercentRate>("TfrmEcrPrgTecPercentRate", "tEcrPrgTecPercentRate");
    ASSERT_TRUE(w);
    // Page 3 holds the tax table, whose grid row 98 maps to Amount99.
    ASSERT_EQ(w->Pages->count(), 5);
    EXPECT_EQ(w->Pages->tabText(3), "Tax Table");
    EXPECT_EQ(w->StringGrid1->rowCount(), 99);
    w->Pages->setCurrentIndex(3);
    w->StringGrid1->item(98, 0)->setText("3.25");
    w->EditOf("Prct2")->setText("8.25");
    render(*w, "EcrPrgTecPercentRate");
    w->btnOK->click();
    TableCursor& t = Table("tEcrPrgTecPercentRate");
    EXPECT_EQ(t.FieldByName("Amount99").AsFloat(), 3.25);
    EXPECT_EQ(t.FieldByName("Prct2").AsFloat(), 8.25);
}

TEST_F(ItemWindows, TabLeavesEveryGridAndTheArrowsMoveInIt)
{
    // Two departments, two changes and a list with two items give each grid at least the two rows
    // the Down key needs.
    SetDepts("tEcrPrgTecFs1450Dept", {{1, 10, "GROCERY", 2.5, true}, {2, 3, "PRODUCE", 0.75}});
    TableCursor& changes = Table("tEcrPrgTecDptPrstPrc");
    for (int code : {10, 3}) {
        changes.Append();
        changes.FieldByName("Code").SetAsInteger(code);
        changes.Post();
    }
    CoffeeAndTeaWithSaleList("", "2\r\n1234\r\nCOFFEE\r\n$1.99\r\n$1.50\r\n77\r\nTEA\r\n$0.50\r\n$0.40\r\n");
    // The sale list window appears twice, once for each of its grids.
    const std::pair<const char*, const char*> grids[] = {
        {"TfrmEcrPrgTecDptPrstPrc", "grdDeptPrice"},
        {"TfrmEcrPrgTecPLUSale", "grdPLU"},
        {"TfrmEcrPrgTecPLUSale", "grdItems"},
        {"TfrmEcrPrgTecPercentRate", "StringGrid1"},
    };
    const QMap<QString, QString> programs{{"TfrmEcrPrgTecDptPrstPrc", "tEcrPrgTecDptPrstPrc"},
                                          {"TfrmEcrPrgTecPLUSale", "tEcrPrgTecPLUSale"},
                                          {"TfrmEcrPrgTecPercentRate", "tEcrPrgTecPercentRate"}};
    for (const auto& [form, name] : grids) {
        SCOPED_TRACE(name);
        auto w = show<QDialog>(form, programs.value(QLatin1String(form)));
        ASSERT_TRUE(w);
        // Key events go to the focus widget of the active window, so the window is made active
        // first.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        auto* grid = w->findChild<QTableView*>(QLatin1String(name));
        ASSERT_TRUE(grid);
        ASSERT_GE(grid->model()->rowCount(), 2);
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(grid->currentIndex().row(), 1);
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), grid);
        w->findChild<QPushButton*>("btnCancel")->click();
        // The program's table is closed after each window, so the next window of the same program
        // opens it again.
        Prg(programs.value(QLatin1String(form))).Table->Close();
    }
}

TEST_F(ItemWindows, APriceTypedIntoTheChangeGridIsCheckedAtOk)
{
    SetDepts("tEcrPrgTecFs1450Dept", {{1, 10, "GROCERY", 2.5, true}, {2, 3, "PRODUCE", 0.75}});
    auto w = show<TfrmEcrPrgTecDptPrstPrc>("TfrmEcrPrgTecDptPrstPrc", "tEcrPrgTecDptPrstPrc");
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w.get());
    w->edtCode->setCurrentIndex(1);
    w->btnAdd->click();
    w->edtCode->setCurrentIndex(2);
    w->btnAdd->click();
    ASSERT_EQ(w->lblRecordNum->text(), "2");
    // The price of the grid's second change edited in its cell, as the grid allows.
    QTableView* grid = w->grdDeptPrice;
    const int price = 1; // "Code", "Unit Price", "Price"
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, price));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid) << "the cell opened its editor";
    // Walking up to the viewport's child reaches the editor itself. Its text is selected, so the
    // typing replaces it instead of adding to it.
    while (editor->parentWidget() && editor->parentWidget() != grid->viewport())
        editor = editor->parentWidget(); // the spin box around its line
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        spin->selectAll();
    QTest::keyClicks(editor, "12345");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits from the event loop
    TableCursor& changes = w->PriceScreen().Table(); // the row in edit, as a data-aware grid leaves it
    ASSERT_EQ(changes.FieldByName("Unit Price").AsFloat(), 12345.0);
    // The code of the refused change, compared with the code box after OK.
    const QString refused = changes.FieldByName("Code").AsString();

    w->btnOK->click();
    // OK stops at the range check and keeps the window open. Both departments keep their prices,
    // so nothing is written before that check.
    EXPECT_EQ(ui.Messages, QStringList{"Price must be between $0.00 and $9999.99."});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->edtCode->currentText(), refused) << "the refused change is shown";
    TableCursor& d = Table("tEcrPrgTecFs1450Dept");
    ASSERT_TRUE(d.Locate("Code", {3}));
    EXPECT_EQ(d.FieldByName("Unit Price").AsFloat(), 0.75) << "no department written";
    ASSERT_TRUE(d.Locate("Code", {10}));
    EXPECT_EQ(d.FieldByName("Unit Price").AsFloat(), 2.5);
    w->btnCancel->click();
}

TEST_F(ItemWindows, OkFromTheKeyboardKeepsTheCellBeingEdited)
{
    auto w = show<TfrmEcrPrgTecPercentRate>("TfrmEcrPrgTecPercentRate", "tEcrPrgTecPercentRate");
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Pages->setCurrentIndex(3);
    w->StringGrid1->setFocus();
    // Row 5 of the grid is Amount6.
    w->StringGrid1->setCurrentCell(5, 0);
    QTest::keyClick(w->StringGrid1, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, w->StringGrid1) << "the cell opened its editor";
    QTest::keyClicks(editor, "7.5");
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier); // OK without leaving the cell
    EXPECT_FALSE(w->isVisible());
    TableCursor& t = Table("tEcrPrgTecPercentRate");
    // The first row of the rate table is read, which is the row the window edited.
    t.First();
    EXPECT_EQ(t.FieldByName("Amount6").AsFloat(), 7.5);
}

TEST_F(ItemWindows, AReportItemNameThatCannotBeStoredIsShownOnItsLine)
{
    auto w = show<TfrmEcrPrgTecFinRptItem>("TfrmEcrPrgTecFinRptItem", "tEcrPrgTecFinRptItem");
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w.get());
    w->lbxSysDescriptor->setCurrentRow(5);
    w->edtDescriptor->setFocus();
    // The text is 5 characters, under the 12 allowed, so only its characters, not its length, can
    // be the reason for the refusal.
    for (const QChar c : QString::fromUtf8("T\u00e9 \u65e5\u672c")) { // typed as a keyboard types it
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w->edtDescriptor, &key);
    }
    w->lbxSysDescriptor->setCurrentRow(20);
    w->btnOK->click();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].contains("Name")) << ui.Messages[0].toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lbxSysDescriptor->currentRow(), 5) << "the line of the refused name";
    EXPECT_EQ(w->edtDescriptor->text(), QString::fromUtf8("T\u00e9 \u65e5\u672c"));
    EXPECT_EQ(QApplication::focusWidget(), w->edtDescriptor);
    // No row may hold the text, or a '?' put where a character could not be stored.
    for (const PrgRow& row : Rows(Prg("tEcrPrgTecFinRptItem")))
        EXPECT_FALSE(row.join('|').contains(QString::fromUtf8("T\u00e9")) || row.join('|').contains('?'))
            << "nothing written: " << row.join('|').toStdString();
}

TEST_F(ItemWindows, EnterInTheSearchValueFindsThePlu)
{
    CoffeeAndTeaWithSaleList("WEEKEND", "");
    auto w = show<TfrmEcrPrgTecPLUSale>("TfrmEcrPrgTecPLUSale", "tEcrPrgTecPLUSale");
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto options = w->rgpSearchBy->findChildren<QRadioButton*>();
    ASSERT_EQ(options.size(), 2);
    options[1]->click(); // "PLU Name"
    w->grdPLU->setCurrentIndex(w->grdPLU->model()->index(0, 0));
    const QString first = w->edtRegPrice->text();
    w->edtSearchValue->setFocus();
    // Whichever PLU the first row shows, the search looks for the other one, so finding it must
    // change the regular price.
    QTest::keyClicks(w->edtSearchValue, first == "$0.50" ? "COF" : "TEA");
    // Enter in the list's name searches nothing and closes nothing.
    QTest::keyClick(w->DBEdit2, Qt::Key_Return);
    EXPECT_EQ(w->edtRegPrice->text(), first);
    EXPECT_TRUE(w->isVisible());
    // Enter in the search value runs the search and leaves the window open.
    QTest::keyClick(w->edtSearchValue, Qt::Key_Return);
    EXPECT_EQ(w->edtRegPrice->text(), first == "$0.50" ? "$1.99" : "$0.50");
    EXPECT_TRUE(w->isVisible());
}

} // namespace
