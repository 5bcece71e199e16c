// The MA 1535 windows, offscreen, used as a new user uses them: every screen
// opens over its program (rendered to a PNG to be looked at), typed texts
// and keyboard choices reach the rows on OK and the close box, Escape keeps
// the tables as they were, a refused value focuses its control, text
// the register cannot hold is refused, the bar code editor's pages, and the
// number+name grid that begins no row.

#include "Ma1535ProgramHome.h"

#include "EcrPrgCellsFm.h"
#include "models/ma1535/EcrPrgTec1535Screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture over Ma1535ProgramHome whose helpers open a program's screen over its table, find named
// children, type as a user would, save screenshots, read a column back and store a single row.
class Ma1535Windows : public Ma1535ProgramHome {
protected:
    // The program's window as Maintain opens it (its maintenance form, or
    // the detail form the grid opens), shown and active.
    std::unique_ptr<QDialog> Open(const char* program, bool detail = false)
    {
        // The detail flag picks which form class is built; a program without one fails the
        // expectation and returns nullptr, which the caller's ASSERT_TRUE then stops on.
        tEcrPrg& p = Prg(program);
        const TClassRef form = detail ? p.DetailFormClass() : p.MaintFormClass();
        EXPECT_TRUE(form) << program;
        if (!form)
            return nullptr;
        // The table is opened and put on its first row before the screen is created, so a detail
        // form opens on that row.
        TableCursor& t = p.OpenPrgTable();
        t.First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(form->ClassName(), t, &p, nullptr));
        EXPECT_TRUE(w) << form->ClassName().toStdString();
        if (w) {
            w->show();
            // Activating the dialog gives it keyboard focus as a user's window has, so focusWidget
            // and key clicks behave as they would on screen.
            QApplication::setActiveWindow(w.get());
        }
        return w;
    }
    template <class T> static T* Child(QWidget& w, const QString& name)
    {
        // A missing child fails with its name in the message and returns nullptr.
        T* c = w.findChild<T*>(name);
        EXPECT_TRUE(c) << name.toStdString();
        return c;
    }
    // Typed into the edit; characters beyond ASCII arrive as an input method
    // gives them.
    static void TypeInto(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        // Selecting all first makes the typed text replace what the edit shows, so typing "BOB"
        // over "ANN" leaves "BOB", not "ANNBOB".
        e->selectAll();
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(e, QString(c));
            } else {
                QInputMethodEvent ime;
                ime.setCommitString(QString(c));
                QApplication::sendEvent(e, &ime);
            }
        }
    }
    void SaveImage(QWidget& w, const QString& name)
    {
        // The directory comes from a build-time macro pasted into the literal and is created if
        // missing; grab renders the widget even though it is offscreen.
        const QString dir = QStringLiteral(RUV_TEST_BINARY_DIR "/screens");
        QDir().mkpath(dir);
        EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + name));
    }
    QStringList Values(const char* program, const char* field)
    {
        QStringList out;
        TableCursor& t = Prg(program).OpenPrgTable();
        // One string per row in table order, so an empty list means the table has no rows.
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(field).AsString();
        return out;
    }
    void OneRow(const char* program, const std::function<void(TableCursor&)>& fill = {})
    {
        // SetRows replaces the table's rows, so this leaves exactly one row with its first field
        // set to 1, and fill sets any other fields.
        SetRows(Prg(program), {[&](TableCursor& t) {
                    t.Fields(0).SetAsInteger(1);
                    if (fill)
                        fill(t);
                }});
    }
};

} // namespace

TEST_F(Ma1535Windows, EveryScreenOpensOverItsProgram)
{
    // Each program is paired with whether its detail form, rather than its maintenance form, is
    // opened.
    const std::pair<const char*, bool> programs[] = {
        {"tEcrPrgTecMA1535Cashier", true},          {"tEcrPrgTecMA1535Dept", true},
        {"tEcrPrgTecMa1535MediaTenderKey", true},   {"tEcrPrgTecMA1535EFT", false},
        {"tEcrPrgTecMa1535MediaTenderKey2", false}, {"tEcrPrgTecMA1535ChgDiscPreset", false},
        {"tEcrPrgTecMa1535PercentPresetRate", false}, {"tEcrPrgTecMa1535FCXChange", false},
        {"tEcrPrgTecMA1535CouponStatus", false},    {"tEcrPrgTecMA1535AgeLimit", false},
        {"tEcrPrgTecMa1535TareTable", false},       {"tEcrPrgTecMA1535MiscOpts", false},
        {"tEcrPrgTecMA1535SysOpt", false},          {"tEcrPrgTecMA1535RptOpt", false},
        {"tEcrPrgTecMa1535InStoreBarCode", false},  {"tEcrPrgTecMA1535DeptGrp", false},
        {"tEcrPrgTecMA1535StoreMsg", false},        {"tEcrPrgTecMa1535FinRptItems", false},
    };
    for (const auto& [program, detail] : programs) {
        SCOPED_TRACE(program);
        // Detail forms and the EFT screen are given one row to open on; every other screen opens
        // over an empty table.
        if (detail || QLatin1String(program).endsWith(QLatin1String("EFT")))
            OneRow(program);
        std::unique_ptr<QDialog> w = Open(program, detail);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), Prg(program).PrgName());
        // Opening a screen must raise no message; any raised ones are joined with '|' into the
        // failure text.
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join(QLatin1Char('|')).toStdString();
        SaveImage(*w, QLatin1String(program) + QStringLiteral(".png"));
        QTest::keyClick(w.get(), Qt::Key_Escape);
        // Escape closes every dialog form, but a grid stays open, so it is closed through its
        // close box before the visibility check.
        if (dynamic_cast<TFrmEcrPrgMntGrd*>(w.get())) {
            EXPECT_TRUE(w->isVisible()) << "Escape drops a grid row's change; the close box closes the grid";
            w->close();
        }
        EXPECT_FALSE(w->isVisible());
        // Closing the table before the next program keeps each screen's table from staying open
        // across iterations.
        Prg(program).OpenPrgTable().Close();
    }
}

TEST_F(Ma1535Windows, TheCashierIsEditedFromTheKeyboardAndEscapeKeepsTheRow)
{
    OneRow("tEcrPrgTecMA1535Cashier", [](TableCursor& t) {
        t.FieldByName("Cashier Name").SetAsString(QStringLiteral("ANN"));
        t.FieldByName("Cashier Status").SetAsInteger(0);
        t.FieldByName("Comm Factor").SetAsInteger(0);
    });
    {
        std::unique_ptr<QDialog> w = Open("tEcrPrgTecMA1535Cashier", true);
        // The number is shown, not edited: the focus starts in the name.
        EXPECT_EQ(w->focusWidget(), Child<QLineEdit>(*w, "edtCashierName"));
        TypeInto(Child<QLineEdit>(*w, "edtCashierName"), QStringLiteral("BOB"));
        // Escape after typing must leave the stored name as it was, which the check on "ANN" below
        // confirms.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(Values("tEcrPrgTecMA1535Cashier", "Cashier Name"), QStringList{"ANN"});

    std::unique_ptr<QDialog> w = Open("tEcrPrgTecMA1535Cashier", true);
    // A name the register's characters cannot hold is refused, naming them.
    TypeInto(Child<QLineEdit>(*w, "edtCashierName"), QStringLiteral("\u0141UKASZ"));
    Child<QPushButton>(*w, "btnOK")->click();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].contains(QStringLiteral("\u0141"))) << ui.Messages[0].toStdString();
    EXPECT_TRUE(w->isVisible());
    // Cleared so the range message below is compared as the only message.
    ui.Messages.clear();
    TypeInto(Child<QLineEdit>(*w, "edtCashierName"), QStringLiteral("Zo\u00eb"));
    auto* status = Child<QComboBox>(*w, "cboStatus");
    status->setFocus();
    // Two Down presses from status 0 store status 2.
    QTest::keyClick(status, Qt::Key_Down);
    QTest::keyClick(status, Qt::Key_Down);
    // 150 is above the 99.99 limit, so OK refuses it and puts the focus back in this edit.
    TypeInto(Child<QLineEdit>(*w, "edtCommRate"), QStringLiteral("150"));
    Child<QPushButton>(*w, "btnOK")->click();
    EXPECT_EQ(ui.Messages, QStringList{"Commission Rate must be between 00.00 and 99.99"});
    EXPECT_EQ(w->focusWidget(), Child<QLineEdit>(*w, "edtCommRate"));
    // 2.5 is in range; OK now closes the window and stores the name, status and rate together.
    TypeInto(Child<QLineEdit>(*w, "edtCommRate"), QStringLiteral("2.5"));
    Child<QPushButton>(*w, "btnOK")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Values("tEcrPrgTecMA1535Cashier", "Cashier Name"), QStringList{QStringLiteral("Zo\u00eb")});
    EXPECT_EQ(Values("tEcrPrgTecMA1535Cashier", "Cashier Status"), QStringList{"2"});
    EXPECT_EQ(Values("tEcrPrgTecMA1535Cashier", "Comm Rate"), QStringList{"2.5"});
}

TEST_F(Ma1535Windows, TheChainedOptionsWindowRefusesARegisterNumberAndStoresNothing)
{
    std::unique_ptr<QDialog> w = Open("tEcrPrgTecMA1535MiscOpts");
    // The pass code edit shows "0000" although its table has no rows.
    EXPECT_EQ(Child<QLineEdit>(*w, "edtZPass")->text(), "0000");
    TypeInto(Child<QLineEdit>(*w, "edtRegNo"), QStringLiteral("-1"));
    Child<QPushButton>(*w, "btnOK")->setFocus();
    // Return with OK focused acts as OK, and the negative number is refused.
    QTest::keyClick(w.get(), Qt::Key_Return);
    EXPECT_EQ(ui.Messages, QStringList{"The Register Number must be between 0 and 9999"});
    EXPECT_EQ(w->focusWidget(), Child<QLineEdit>(*w, "edtRegNo"));
    // The refusal stores nothing in any of the three tables the window writes.
    for (const char* p : {"tEcrPrgTecMA1535RegNo", "tEcrPrgTecMA1535MiscOpts", "tEcrPrgTecMA1535GenWtUnit"})
        EXPECT_TRUE(Values(p, "Line Number").isEmpty()) << p;
    // The unit weight chosen from the keyboard, the register number typed again.
    auto* weight = Child<QComboBox>(*w, "cboGenWt");
    weight->setFocus();
    // Nine Down presses from the starting choice reach "1/2 LB / 100 g", which is stored as UnitWt
    // 10.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(weight, Qt::Key_Down);
    EXPECT_EQ(weight->currentText(), "1/2 LB / 100 g");
    TypeInto(Child<QLineEdit>(*w, "edtRegNo"), QStringLiteral("42"));
    SaveImage(*w, QStringLiteral("TFrmEcrPrgTecMa1535MiscOpt-filled.png"));
    Child<QPushButton>(*w, "btnOK")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Values("tEcrPrgTecMA1535RegNo", "RegNo"), QStringList{"42"});
    EXPECT_EQ(Values("tEcrPrgTecMA1535GenWtUnit", "UnitWt"), QStringList{"10"});
    // OK also writes two pass code rows of 0, though no pass code was typed.
    EXPECT_EQ(Values("tEcrPrgTecMA1535MgrPassCode", "PassCode"), (QStringList{"0", "0"}));
}

TEST_F(Ma1535Windows, TheSystemOptionPagesEscapeKeepsTheTableAndTheCloseBoxSavesAsOk)
{
    std::unique_ptr<QDialog> w = Open("tEcrPrgTecMA1535SysOpt");
    // The system option screen is a cells form, so its page tab bar can be reached.
    auto* cells = static_cast<TFrmEcrPrgCells*>(w.get());
    ASSERT_TRUE(cells->Pages);
    EXPECT_EQ(cells->Pages->count(), 3);
    EXPECT_EQ(cells->Pages->tabText(2), " Address 9 - 12 ");
    // The second page is shown so that the screenshot holds addresses 5 to 8.
    cells->Pages->setCurrentIndex(1);
    SaveImage(*w, QStringLiteral("TFrmEcrPrgTec1535SysOptDM-5-8.png"));
    Child<QCheckBox>(*w, "chkMonthAlpha")->click();
    // Escape after the click leaves the table empty: no row is written at all.
    QTest::keyClick(w.get(), Qt::Key_Escape); // nothing stored
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(Values("tEcrPrgTecMA1535SysOpt", "MonthAlpha").isEmpty());

    w = Open("tEcrPrgTecMA1535SysOpt");
    // Reopened over the still empty table, the box starts unchecked.
    EXPECT_FALSE(Child<QCheckBox>(*w, "chkMonthAlpha")->isChecked());
    Child<QCheckBox>(*w, "chkMonthAlpha")->click();
    w->close(); // the close box stores as OK does
    EXPECT_EQ(Values("tEcrPrgTecMA1535SysOpt", "MonthAlpha"), QStringList{"True"});
    // Closing writes the system's single row as number 1.
    EXPECT_EQ(Values("tEcrPrgTecMA1535SysOpt", "System Number"), QStringList{"1"});
}

TEST_F(Ma1535Windows, TheBarCodeEditorPagesAndStoresAsTheUserTypes)
{
    std::unique_ptr<QDialog> w = Open("tEcrPrgTecMa1535InStoreBarCode");
    auto* codes = static_cast<TFrmEcrPrgTec1535BarCode*>(w.get());
    // The sixth tab is clicked at its centre as with a mouse; its fifth group box is titled " Data
    // 30 ", so index 0 is record 26 and index 2 is record 28.
    QTest::mouseClick(codes->TabControl1, Qt::LeftButton, {},
                      codes->TabControl1->tabRect(5).center());
    EXPECT_EQ(codes->GroupBox[4]->title(), " Data 30 ");
    codes->cboStatus[2]->setFocus();
    // The first Down moves from no choice to the first item and the second Down to the next one.
    QTest::keyClick(codes->cboStatus[2], Qt::Key_Down); // from none to the first item
    QTest::keyClick(codes->cboStatus[2], Qt::Key_Down);
    TypeInto(codes->edtFlag[0], QStringLiteral("12"));
    // The rows made show what they hold: the flag as typed, the rest zeros.
    EXPECT_EQ(codes->edtFlag[0]->text(), "12");
    EXPECT_EQ(codes->edtDigit[0]->text(), "0");
    EXPECT_EQ(codes->cboStatus[0]->currentText(), "Without, x1, x1");
    EXPECT_EQ(codes->edtFlag[2]->text(), "0");
    EXPECT_EQ(codes->cboConv[2]->currentText(), "Domestic");
    // Only rows 26 and 28 were touched, so row 27's edits stay empty.
    EXPECT_TRUE(codes->edtFlag[1]->text().isEmpty()) << "row 27 is not made";
    SaveImage(*w, QStringLiteral("TFrmEcrPrgTec1535BarCode-26-30.png"));
    // Both rows are already stored before OK or Escape, which is how the editor stores as the user
    // types.
    EXPECT_EQ(Values("tEcrPrgTecMa1535InStoreBarCode", "Record Number"), (QStringList{"26", "28"}));
    // A new row starts with zeros.
    EXPECT_EQ(Values("tEcrPrgTecMa1535InStoreBarCode", "Flag Code"), (QStringList{"12", "0"}));
    // Record 28's status choice reads back as PriceChkDigit 1, while record 26 keeps 0.
    EXPECT_EQ(Values("tEcrPrgTecMa1535InStoreBarCode", "PriceChkDigit"), (QStringList{"0", "1"}));
    // Cancel leaves what was stored as it was typed.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(Values("tEcrPrgTecMa1535InStoreBarCode", "Flag Code"), (QStringList{"12", "0"}));
}

TEST_F(Ma1535Windows, TheNumberAndNameGridTakesNoNewRowAndNoNumber)
{
    tEcrPrg& groups = Prg("tEcrPrgTecMA1535DeptGrp");
    // Two space-padded 18-byte names are received, giving the group rows 1 and 2.
    Receive(groups, {QByteArray("PRODUCE").leftJustified(18, ' '), QByteArray("DAIRY").leftJustified(18, ' ')});
    std::unique_ptr<QDialog> w = Open("tEcrPrgTecMA1535DeptGrp");
    auto* grid = static_cast<TFrmEcrPrgMntGrd*>(w.get());
    // Navigator buttons 4 and 5 are insert and delete, and both are hidden, as are the detail and
    // copy buttons.
    EXPECT_FALSE(grid->DBNavigator[4]->isVisible()) << "Insert";
    EXPECT_FALSE(grid->DBNavigator[5]->isVisible()) << "Delete";
    EXPECT_FALSE(grid->btnDetail->isVisible());
    EXPECT_FALSE(grid->btnCopy->isVisible());
    SaveImage(*w, QStringLiteral("TfrmEcrPrgTecMa1535DeptNameGrd.png"));
    QTableView* view = grid->DBGrid1;
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 0));
    // Down past the last row, Ctrl+I, Ctrl+D, and F2 with "7" on the number column are all tried,
    // and none may add, remove or renumber a row.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_F2); // the number is not edited
    QTest::keyClicks(view, QStringLiteral("7"));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(Values("tEcrPrgTecMA1535DeptGrp", "Group Number"), (QStringList{"1", "2"}));
    // The numbers stay 1 and 2 after the close box stores the grid as well.
    w->close();
    EXPECT_EQ(Values("tEcrPrgTecMA1535DeptGrp", "Group Number"), (QStringList{"1", "2"}));
}

TEST_F(Ma1535Windows, PrintingWithoutAPrinterSaysSo)
{
    std::unique_ptr<QDialog> w = Open("tEcrPrgTecMa1535TareTable");
    // With no printer installed, Print only raises this message and the window stays open.
    Child<QPushButton>(*w, "btnPrint")->click();
    EXPECT_EQ(ui.Messages, QStringList{"You have no printers installed."});
    EXPECT_TRUE(w->isVisible());
}
