// The close box, Enter and Escape alike on every program screen of an FS
// 1650, and the messages a screen gives for what it cannot take.

#include "../screens/ItemScreensHome.h"
#include "EcrPrgTecPLUSaleFm.h"
#include "EcrPrgTecSystemOptFM.h"
#include "ProgramUseHome.h"

#include "HelpWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace {

class ProgramScreenUse : public ProgramUseHome {};

} // namespace

TEST_F(ProgramScreenUse, TheCloseBoxKeepsWhatWasTypedInTheGridAndOnSystemOptions)
{
    AddCashier(1, "ANNA");
    AddCashier(2, "BERT");
    {
        // The name typed, its cell still open, and the close box.
        const auto grid = Grid("tEcrPrgTecCashierName");
        // False leaves the cell editor open, so the close box itself must commit the typed name.
        TypeIntoCell(*grid, 1, 1, "BRUNO", false);
        grid->close();
        EXPECT_FALSE(grid->isVisible());
        EXPECT_EQ(Stored("tEcrPrgTecCashierName", "Cashier Code", 2, "Cashier Name"), "BRUNO");
    }
    {
        const std::unique_ptr<QDialog> w = Open("TfrmEcrPrgTecSytemOpt", "tEcrPrgTecSystemOpt");
        auto* options = static_cast<TfrmEcrPrgTecSytemOpt*>(w.get());
        QCheckBox* box = options->chkSysOp[1][2]; // option 2, bit 3
        // The click lands 8 pixels in from the left at mid-height, on the box's indicator.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        w->close();
        EXPECT_FALSE(w->isVisible());
        // The close box saved the tick: row 2's Bit3 reads True.
        EXPECT_EQ(Stored("tEcrPrgTecSystemOpt", "Number", 2, "Bit3"), "True");
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}

TEST_F(ProgramScreenUse, TheCloseBoxRunsTheScreensChecksAndStaysOpenWhenTheyRefuse)
{
    AddCashier(1, "ANNA");
    const std::unique_ptr<QDialog> w = Open("TfrmEcrPrgTecCashier", "tEcrPrgTecCashierName");
    // -4 is outside 0 to 99; the close box runs the same check as OK, so the window stays and the
    // stored name is untouched.
    TypeInto(w->findChild<QLineEdit*>("edtCashierCode"), "-4");
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui.Messages, QStringList({"Cashier Code must be between 0 and 99"}));
    EXPECT_EQ(Stored("tEcrPrgTecCashierName", "Cashier Code", 1, "Cashier Name"), "ANNA");
}

TEST_F(ProgramScreenUse, EnterIsOkOnTheCashierScreenAndALaterCancelUndoesNothing)
{
    AddCashier(1, "ANNA");
    const auto grid = Grid("tEcrPrgTecCashierName");
    grid->btnDetail->click();
    QDialog* detail = grid->DetailForm;
    ASSERT_TRUE(detail);
    Activate(*detail);
    auto* name = detail->findChild<QLineEdit*>("edtCashierName");
    TypeInto(name, "ANNIKA");
    // Return in the name edit acts as OK and posts ANNIKA.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(detail->isVisible()) << "Enter is OK";
    EXPECT_EQ(Stored("tEcrPrgTecCashierName", "Cashier Code", 1, "Cashier Name"), "ANNIKA");

    grid->btnDetail->click();
    Activate(*detail);
    EXPECT_EQ(name->text(), "ANNIKA");
    // Cancel on the detail screen shown again must not undo the earlier post, neither in storage
    // nor in the grid's cursor.
    detail->findChild<QPushButton*>("btnCancel")->click();
    EXPECT_EQ(Stored("tEcrPrgTecCashierName", "Cashier Code", 1, "Cashier Name"), "ANNIKA");
    EXPECT_EQ(Table("tEcrPrgTecCashierName").FieldByName("Cashier Name").AsString(), "ANNIKA");
}

TEST_F(ProgramScreenUse, EscapeDiscardsOnTheGridAsCancelDoesOnTheScreens)
{
    AddCashier(1, "ANNA");
    {
        const auto grid = Grid("tEcrPrgTecCashierName");
        TypeIntoCell(*grid, 0, 1, "ALMA");
        // Escape on the grid drops the row's unposted change but leaves the grid open; closing it
        // then stores the original name.
        QTest::keyClick(grid->DBGrid1, Qt::Key_Escape);
        EXPECT_TRUE(grid->isVisible()) << "Escape drops the row's change; the close box closes the grid";
        EXPECT_EQ(grid->DBGrid1->model()->index(0, 1).data().toString(), "ANNA");
        grid->close();
        EXPECT_FALSE(grid->isVisible());
        EXPECT_EQ(Stored("tEcrPrgTecCashierName", "Cashier Code", 1, "Cashier Name"), "ANNA");
    }
    {
        const std::unique_ptr<QDialog> w = Open("TfrmEcrPrgTecSytemOpt", "tEcrPrgTecSystemOpt");
        auto* options = static_cast<TfrmEcrPrgTecSytemOpt*>(w.get());
        QCheckBox* box = options->chkSysOp[0][0];
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_TRUE(box->isChecked());
        // Escape closes the options window without saving, so Bit1 of option 1 stays False.
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Stored("tEcrPrgTecSystemOpt", "Number", 1, "Bit1"), "False");
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}

TEST_F(ProgramScreenUse, ALetterInANumberFieldOfAScreenNamesTheField)
{
    AddCashier(1, "ANNA");
    const std::unique_ptr<QDialog> w = Open("TfrmEcrPrgTecCashier", "tEcrPrgTecCashierName");
    auto* code = w->findChild<QLineEdit*>("edtCashierCode");
    TypeInto(code, "AB");
    // Return tries OK; the integer conversion fails, so the window stays and the message puts the
    // field's label before the text.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui.Messages.value(0), "Cashier Code: 'AB' is not a valid integer value");
}

TEST_F(ProgramScreenUse, HelpOpensTheProgramScreensPageNeverAnEmptyTopic)
{
    // Points the help window at the help pages in the source tree; the variable is removed at the
    // end of the test.
    qputenv("RUVELLO_HELP_DIR", RUV_TEST_SOURCE_DIR "/../src/installer/share/help");
    AddCashier(1, "ANNA");
    for (const auto& [screen, cls] : {std::pair{"TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc"},
                                      std::pair{"TfrmEcrPrgTecCashier", "tEcrPrgTecCashierName"},
                                      std::pair{"TfrmEcrPrgTecSytemOpt", "tEcrPrgTecSystemOpt"}}) {
        SCOPED_TRACE(screen);
        const std::unique_ptr<QDialog> w = Open(screen, cls);
        w->findChild<QPushButton*>("btnHelp")->click();
        THelpWindow* help = ExistingHelpWindow();
        ASSERT_TRUE(help);
        // Every one of these screens opens the shared Maintain__Programs topic, whose text must be
        // the Program screens page and not the not-found text.
        EXPECT_EQ(help->CurrentTopic(), "Maintain__Programs");
        EXPECT_FALSE(help->Browser()->toPlainText().contains("Help topic not found"));
        EXPECT_TRUE(help->Browser()->toPlainText().contains("Program screens"));
        help->close();
        w->findChild<QPushButton*>("btnCancel")->click();
    }
    qunsetenv("RUVELLO_HELP_DIR");
}

TEST_F(ProgramScreenUse, PrintingWithoutAPrinterSaysSoInOneWayEverywhere)
{
    // Only a computer without printers can show the message, so the test is skipped anywhere else.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    AddCashier(1, "ANNA");
    // A preview opened by mistake would wait for the user: it is closed.
    QTimer closer;
    // Every 200 ms any modal widget is closed, so a preview or dialog opened by mistake cannot
    // block the test.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(200);
    const auto grid = Grid("tEcrPrgTecCashierName"); // a program with a print form
    grid->btnPrint->click();
    const std::unique_ptr<QDialog> limits = Open("TfrmEcrPrgTecLimitFunc", "tEcrPrgTecLimitFunc");
    limits->findChild<QPushButton*>("btnPrint")->click();
    const auto keys = Grid("tEcrPrgTecFuncKey"); // one without: the window's image
    keys->btnPrint->click();
    // Three print paths, a grid with a print form, a control screen and a grid that prints its
    // window's image, must each give the same one message.
    EXPECT_EQ(ui.Messages, QStringList({"You have no printers installed.", "You have no printers installed.",
                                        "You have no printers installed."}));
}

namespace {
// Fixture on the item screens home that also installs the program screens, so the grid's Detail
// button can build the sale list screen.
class SaleListUse : public ItemScreensFixture::Home {
protected:
    void SetUp() override
    {
        Home::SetUp();
        InstallProgramScreens();
    }
};
} // namespace

TEST_F(SaleListUse, ASaleListWithoutDatesShowsThemEmpty)
{
    AppendPluRow(Table("tEcrPrgTecFs1450PLU"), 1234, "COFFEE", 1.99, 2);
    tEcrPrg& sale = Prg("tEcrPrgTecPLUSale");
    TableCursor& t = sale.OpenPrgTable();
    t.Append(); // a list whose dates were never set (a new row's dates cleared, an import)
    t.FieldByName("List Num").SetAsInteger(9);
    // Empty strings in the two date fields are expected to leave them null, as the checks after
    // saving require.
    t.FieldByName("List Begin Date").SetAsString(QString());
    t.FieldByName("List End Date").SetAsString(QString());
    t.Post();
    // The grid is built directly over the open cursor, and Detail opens the sale list screen on
    // it.
    TFrmEcrPrgMntGrd grid(t, &sale);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.btnDetail->click();
    auto* detail = dynamic_cast<TfrmEcrPrgTecPLUSale*>(grid.DetailForm);
    ASSERT_TRUE(detail);
    for (QDateEdit* d : {detail->dtpBegin, detail->dtpEnd})
        EXPECT_EQ(d->text().trimmed(), "") << d->text().toStdString();
    ASSERT_TRUE(grid.DetailForm->grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/SaleListUndated.png")));
    // Saved again, the dates stay empty rather than becoming 12/30/1899.
    detail->DBEdit2->setText("SPRING");
    detail->btnOK->click();
    ASSERT_TRUE(t.Locate("List Num", {9}));
    EXPECT_EQ(t.FieldByName("List Name").AsString(), "SPRING");
    EXPECT_TRUE(t.FieldByName("List Begin Date").IsNull());
    EXPECT_TRUE(t.FieldByName("List End Date").IsNull());
}
