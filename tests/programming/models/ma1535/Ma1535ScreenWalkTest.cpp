// The MA 1535's screens as a new user meets them: the PLU grid searched by
// name from "Search By", and letters typed into the bar code editor's
// numbers.

#include "Ma1535ProgramHome.h"

#include "EcrPrgMntWidgets.h"
#include "models/ma1535/EcrPrgTec1535Screens.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Opens MA 1535 maintenance screens as real windows and drives them with simulated mouse clicks
// and keys. SetUp installs the program screens after the base fixture. Open builds the screen
// named by the program's maintenance form class over the table's first row, then shows and
// activates it. Type clicks an edit, selects its text and types over it. Messages the screens
// raise land in ui.Messages, which each test checks at the end.
class Ma1535ScreenWalk : public Ma1535ProgramHome {
protected:
    void SetUp() override
    {
        Ma1535ProgramHome::SetUp();
        InstallProgramScreens();
    }
    std::unique_ptr<QDialog> Open(const char* program)
    {
        tEcrPrg& p = Prg(program);
        TableCursor& t = p.OpenPrgTable();
        t.First();
        // CreatePrgScreen can give null; callers catch that with an ASSERT on their cast.
        std::unique_ptr<QDialog> w(CreatePrgScreen(p.MaintFormClass()->ClassName(), t, &p, nullptr));
        if (w) {
            w->show();
            // The window must be active for simulated keys to reach it.
            QApplication::setActiveWindow(w.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        return w;
    }
    static void Type(QLineEdit* e, const QString& text)
    {
        QTest::mouseClick(e, Qt::LeftButton);
        // Selecting everything makes the typed text replace the edit's contents instead of adding
        // to them.
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    RecordingUi ui;
};

} // namespace

TEST_F(Ma1535ScreenWalk, SearchByOffersTheSecondaryIndexesAndFindsAPluByName)
{
    tEcrPrg& plus = Prg("tEcrPrgTecMa1535PLU");
    std::vector<std::function<void(TableCursor&)>> rows;
    // Three PLUs whose code equals their number; MILK is the second row.
    const std::pair<int, const char*> kPlus[] = {{12, "BREAD"}, {30, "MILK"}, {45, "EGGS"}};
    for (const auto& [code, name] : kPlus)
        rows.push_back([code, name](TableCursor& t) {
            t.FieldByName("PLU Code").SetAsFloat(code);
            t.FieldByName("Number").SetAsInteger(code);
            t.FieldByName("PLU Name").SetAsString(QLatin1String(name));
        });
    SetRows(plus, rows);
    std::unique_ptr<QDialog> w = Open("tEcrPrgTecMa1535PLU");
    auto* grid = dynamic_cast<TFrmEcrPrgMntGrd*>(w.get());
    ASSERT_TRUE(grid);
    QStringList items;
    QRadioButton* byName = nullptr;
    for (QRadioButton* b : grid->rgpSearchBy->findChildren<QRadioButton*>()) {
        items << b->text();
        if (b->text() == "PLU Name")
            byName = b;
    }
    // The search choices are the table's secondary indexes, and the first one starts checked.
    EXPECT_EQ(items, QStringList({"PLU Code", "Number", "PLU Name", "Link Dept No;PLU Code"}));
    ASSERT_TRUE(byName);
    EXPECT_TRUE(grid->rgpSearchBy->findChildren<QRadioButton*>().first()->isChecked());

    // The click lands near the left edge, halfway down, where the radio button's indicator sits.
    QTest::mouseClick(byName, Qt::LeftButton, {}, QPoint(6, byName->height() / 2));
    EXPECT_TRUE(byName->isChecked());
    Type(grid->edtSearchValue, "mi");
    QTest::keyClick(grid->edtSearchValue, Qt::Key_Return);
    // Lowercase "mi" followed by Return moves the table cursor to MILK.
    EXPECT_EQ(plus.Table->FieldByName("PLU Name").AsString(), "MILK");
    // The grid's current row follows the cursor to index 1.
    EXPECT_EQ(grid->DBGrid1->currentIndex().row(), 1);
    EXPECT_TRUE(grid->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/walk1535-plugrid.png")));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}

TEST_F(Ma1535ScreenWalk, ALetterInABarCodeNumberIsRefusedNamingTheNumber)
{
    std::unique_ptr<QDialog> w = Open("tEcrPrgTecMa1535InStoreBarCode");
    auto* codes = dynamic_cast<TFrmEcrPrgTec1535BarCode*>(w.get());
    ASSERT_TRUE(codes);
    Type(codes->edtFlag[0], "x");
    Type(codes->edtDigit[1], "x");
    // A letter outside Latin-1, as an input method gives it.
    QTest::mouseClick(codes->edtFlag[2], Qt::LeftButton);
    // Key_unknown with text delivers the character as an input method does, with no key code.
    QTest::sendKeyEvent(QTest::Click, codes->edtFlag[2], Qt::Key_unknown, QStringLiteral("\u0141"), Qt::NoModifier);
    // Each refusal names the number being edited, in the order of typing.
    EXPECT_EQ(ui.Messages, QStringList({"Flag Code Data: 'x' is not a valid integer value",
                                        "Digit Data of Field 1: 'x' is not a valid integer value",
                                        QStringLiteral("Flag Code Data: '\u0141' is not a valid integer value")}));
    // Nothing refused was stored.
    TableCursor& t = Prg("tEcrPrgTecMa1535InStoreBarCode").OpenPrgTable();
    // The table had no rows and still has none after the refusals.
    EXPECT_EQ(t.RecordCount(), 0);
}
