// The maintenance windows offscreen, used as a user would: the grid with
// its Search By buttons, arrow keys and the close box; the control and
// detail windows with Ctrl+O, Ctrl+E and the arrows; the PLU grid's PLU box
// and descriptor; the export choice dialog. Each window is rendered to a
// PNG in the build folder.

#include "EcrPrgMntWidgets.h"
#include "EcrPrgTecPluGrd.h"
#include "EcrPrgUnit.h"
#include "GlobalValues.h"
#include "NameCheckedScreen.h"
#include "Poppler.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "VantrelEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the maintenance windows against a scratch program whose table is either a numbered
// Name/Active table or a PLU table, chosen by two static fields that persist across tests.
// CheckedCtrl and CheckedDetail build the control and detail windows on NameChecked screens, under
// which an empty Name is refused with "Name required". The Windows fixture opens the program
// database and rebuilds the scratch program before each test. Its table() opens the table on first
// use and reuses the open cursor afterwards. Tests read shown messages from ui.Messages, queue
// dialog answers in ui.Answers, and confirm stored data through a second TableCursor.
class tEcrPrgWindowScratch : public tEcrPrg {
    RUV_CLASS(tEcrPrgWindowScratch, tEcrPrg)
    static inline QString Name = QStringLiteral("Scratch");
    static inline bool Plu = false;
    QString PrgName() const override { return Name; }
    void DefineTable(TableDef& def) const override
    {
        if (Plu) {
            def.AddField("PLU Code", FieldType::Number)
                .AddField("PLU Name", FieldType::Alpha, 20)
                .AddField("Preset Price", FieldType::Money)
                .AddField("Link-Dept", FieldType::Short)
                .AddField("DtAdded", FieldType::Timestamp)
                .AddField("DtModified", FieldType::Timestamp);
            // The primary index and the case-insensitive "ByName" index give the grid its Search
            // By choices, PLU Code and PLU Name here.
            def.AddIndex("", "PLU Code", IndexOption::Primary);
            def.AddIndex("ByName", "PLU Name", IndexOption::CaseInsensitive);
            return;
        }
        def.AddField("Number", FieldType::Long)
            .AddField("Name", FieldType::Alpha, 20)
            .AddField("Active", FieldType::Logical);
        def.AddIndex("", "Number", IndexOption::Primary);
        // With two indexes the grid shows exactly two Search By buttons, and the second one,
        // "Name", searches without regard to case.
        def.AddIndex("ByName", "Name", IndexOption::CaseInsensitive);
    }
};

class CheckedCtrl : public TFrmEcrPrgMntCtrl {
public:
    // The window is handed a NameChecked screen, so each save first runs the name check.
    CheckedCtrl(TableCursor& t, tEcrPrg* p)
        : TFrmEcrPrgMntCtrl(std::make_unique<NameChecked<PrgCtrlScreen>>(t, p), nullptr)
    {
    }
};

class CheckedDetail : public TFrmEcrPrgMntCtrlDtl {
public:
    CheckedDetail(TableCursor& t, tEcrPrg* p)
        : TFrmEcrPrgMntCtrlDtl(std::make_unique<NameChecked<PrgDetailScreen>>(t, p), nullptr)
    {
    }
};

class Windows : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        OpenProgDatabase();
        // These static fields outlive a test, and the PLU test changes them, so each test starts
        // from the plain table again.
        tEcrPrgWindowScratch::Name = "Scratch";
        tEcrPrgWindowScratch::Plu = false;
        prg = std::make_unique<tEcrPrgWindowScratch>();
    }
    void TearDown() override
    {
        prg.reset();
        StorageHome::TearDown();
    }
    // A cursor that has been closed is opened again through OpenPrgTable rather than being reused.
    TableCursor& table() { return prg->Table && prg->Table->Active() ? *prg->Table : prg->OpenPrgTable(); }
    void addRow(int n, const QString& name)
    {
        TableCursor& t = table();
        t.Append();
        t.FieldByName("Number").SetAsInteger(n);
        t.FieldByName("Name").SetAsString(name);
        t.Post();
    }
    // The grid over "Apple" and "Pear", shown, on the first row.
    std::unique_ptr<TFrmEcrPrgMntGrd> twoRowGrid()
    {
        addRow(1, "Apple");
        addRow(2, "Pear");
        table().First();
        auto w = std::make_unique<TFrmEcrPrgMntGrd>(table(), prg.get());
        w->show();
        return w;
    }
    static void render(QWidget& w, const QString& name)
    {
        // RUV_TEST_BINARY_DIR puts each PNG in the build folder; a failed save stops only this
        // helper, so the calling test carries on.
        const QString path = QStringLiteral(RUV_TEST_BINARY_DIR "/") + name + ".png";
        ASSERT_TRUE(w.grab().save(path));
    }
    std::unique_ptr<tEcrPrgWindowScratch> prg;
    RecordingUi ui;
};

} // namespace

TEST_F(Windows, TheGridSearchesMovesWithArrowKeysAndClosesThroughItsRules)
{
    addRow(1, "Apple");
    // Names outside ASCII check that searching and storing keep non-ASCII characters intact.
    addRow(2, QString::fromUtf8("Ærø"));
    addRow(3, QString::fromUtf8("Łódź 東京"));
    table().First();
    TFrmEcrPrgMntGrd w(table(), prg.get());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "Scratch");
    EXPECT_EQ(w.lblCount->text(), "3");
    EXPECT_FALSE(w.btnDetail->isVisible());
    const auto buttons = w.rgpSearchBy->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[1]->text(), "Name");
    render(w, "PrgMntGrd");

    buttons[1]->click();
    // The lowercase "łó" matches "Łódź 東京" (row 3) only because the ByName index ignores case.
    w.edtSearchValue->setText(QString::fromUtf8("łó"));
    QTest::keyClick(w.edtSearchValue, Qt::Key_Return);
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 3);
    EXPECT_TRUE(w.isVisible()) << "Enter searches, it does not close the grid";

    w.DBGrid1->setFocus();
    // Up moves the cursor from row 3 to row 2, which shows that the grid's keys move the table.
    QTest::keyClick(w.DBGrid1, Qt::Key_Up);
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 2);

    // An edit the engine refuses keeps the window open with the message.
    table().Edit();
    // Number 1 is already Apple's primary key, so the engine refuses the post and the close shows
    // one message instead.
    table().FieldByName("Number").SetAsInteger(1);
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ui.Messages.size(), 1);
    table().FieldByName("Number").SetAsInteger(7);
    // A text the one-byte field cannot store keeps it open too, saying why.
    table().FieldByName("Name").SetAsString(QString::fromUtf8("Ærø €"));
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(ui.Messages.last().startsWith(QString::fromUtf8("Name cannot hold \"€\""))) << ui.Messages.last().toStdString();
    // "½" can be stored in the one-byte field where "€" could not, so this close posts the row and
    // the window hides.
    table().FieldByName("Name").SetAsString(QString::fromUtf8("Ærø ½"));
    w.close();
    EXPECT_FALSE(w.isVisible());
    // A second cursor reads the database, which shows the row with key 7 was really written.
    TableCursor check(ProgDatabaseName, prg->DataTableName());
    check.Open();
    ASSERT_TRUE(check.FindKey({7}));
    EXPECT_EQ(check.FieldByName("Name").AsString(), QString::fromUtf8("Ærø ½"));
}

TEST_F(Windows, DeleteAndCtrlShortcutsOfTheGrid)
{
    const std::unique_ptr<TFrmEcrPrgMntGrd> grid = twoRowGrid();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    TFrmEcrPrgMntGrd& w = *grid;
    // Ctrl+D asks for confirmation; the queued Cancel leaves both rows, so the count stays "2".
    ui.Answers = {mrCancel};
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.lblCount->text(), "2");
    // Ctrl+L moves to the last row, Pear (2).
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 2);
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(table().State(), CursorState::Insert);
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(table().State(), CursorState::Browse);
    w.btnPrint->click(); // no print form, no printer: the message, nothing else
    EXPECT_EQ(ui.Messages.last(), "You have no printers installed.");
}

TEST_F(Windows, BooleanColumnsPickFromFalseAndTrueAndANewRowStartsInTheFirstColumn)
{
    const std::unique_ptr<TFrmEcrPrgMntGrd> grid = twoRowGrid();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    TFrmEcrPrgMntGrd& w = *grid;

    // "Active" (column 2) opens a list of False and True, showing the value.
    const QModelIndex active = w.DBGrid1->model()->index(0, 2);
    w.DBGrid1->setCurrentIndex(active);
    w.DBGrid1->edit(active);
    // Column 2 is the Logical "Active" field, which gets a two-item combo box as its editor.
    auto* box = w.DBGrid1->findChild<QComboBox*>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "False");
    EXPECT_EQ(box->itemText(1), "True");
    EXPECT_EQ(box->currentText(), "False");
    box->setCurrentIndex(1);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the editor's value on its next turn
    EXPECT_EQ(table().FieldByName("Active").AsString(), "True");
    EXPECT_TRUE(table().FieldByName("Active").AsBoolean());
    // Other columns edit as text.
    const QModelIndex name = w.DBGrid1->model()->index(0, 1);
    w.DBGrid1->setCurrentIndex(name);
    w.DBGrid1->edit(name);
    // Either no combo box exists for the text column or the earlier one is no longer visible.
    EXPECT_FALSE(w.DBGrid1->findChild<QComboBox*>() && w.DBGrid1->findChild<QComboBox*>()->isVisible());
    // Escape drops the text editor so the loop below starts with no editor open.
    QTest::keyClick(w.DBGrid1->focusWidget(), Qt::Key_Escape);

    // Ctrl+I and the navigator's Insert both start the new row in column 0.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        // Each pass starts in column 2, so a current column of 0 afterwards shows that the insert
        // moved it.
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 2));
        if (way == 0)
            QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
        else
            w.DBNavigator[4]->click();
        ASSERT_EQ(table().State(), CursorState::Insert);
        EXPECT_EQ(w.DBGrid1->currentIndex().column(), 0);
        // Cancelling the insert returns to Browse, so the next pass can insert again.
        QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    }
    render(w, "PrgMntGrd-boolean");
}

TEST_F(Windows, AScreenWithoutPrintFormPrintsItsImageScaledToThePage)
{
    addRow(1, "Apple");
    table().First();
    TFrmEcrPrgMntGrd w(table(), prg.get());
    w.resize(1400, 500); // wider than the page: scaled down to its width
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("image.pdf");
    QRect drawn;
    {
        // The writer lives in this block; its destruction finishes the PDF file before pdfinfo
        // reads it below.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        drawn = PaintFormImage(&w, writer);
        const QRect page = writer.pageLayout().paintRectPixels(300);
        ASSERT_FALSE(drawn.isEmpty());
        // Letter is 8.5 inches wide; minus two half-inch margins that leaves 7.5 × 300 = 2250
        // pixels, and the image must fill that width.
        EXPECT_EQ(drawn.width(), page.width()) << "7.5 inches at 300 dpi";
        EXPECT_LE(drawn.height(), page.height());
    }
    const QSize image = w.grab().size();
    // The printed rectangle keeps the grabbed window's proportions; for a 1400×500 window at 2250
    // wide that is about 804 high.
    EXPECT_NEAR(double(drawn.height()) / drawn.width(), double(image.height()) / image.width(), 0.01)
        << "the image keeps its proportions";
    // pdfinfo has to report exactly one page, so the scaled image was not split across pages.
    RUN_POPPLER(info, "pdfinfo", pdf);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b"))) << info.toStdString();
}

TEST_F(Windows, TheControlWindowRunsItsChecksOnCtrlOAndTheCloseBox)
{
    addRow(1, "Apple");
    table().First();
    CheckedCtrl w(table(), prg.get());
    // The edit is a child of Body(), so the window owns and deletes it.
    auto* edit = new QLineEdit(w.Body());
    // LoadControls fills the edit from the current row and SaveControls writes it back; the window
    // calls them when it shows a row and when it saves one.
    w.LoadControls = [&] { edit->setText(table().FieldByName("Name").AsString()); };
    w.SaveControls = [&] { table().FieldByName("Name").SetAsString(edit->text()); };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(edit->text(), "Apple");
    render(w, "PrgMntCtrl");
    edit->clear();
    // Ctrl+O saves through the name check; with the edit empty, it gives "Name required" and
    // leaves the window open.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(ui.Messages, QStringList{"Name required"});
    EXPECT_TRUE(w.isVisible());
    // Closing runs the same check and adds a second message.
    w.close();
    EXPECT_TRUE(w.isVisible()) << "an invalid edit keeps the window open";
    EXPECT_EQ(ui.Messages.size(), 2);
    edit->setText(QString::fromUtf8("Ölçü ✓"));
    w.close();
    EXPECT_FALSE(w.isVisible());
    TableCursor check(ProgDatabaseName, prg->DataTableName());
    check.Open();
    EXPECT_EQ(check.FieldByName("Name").AsString(), QString::fromUtf8("Ölçü ✓"));
}

TEST_F(Windows, TheDetailWindowStepsWithItsArrowsAndHasNoExport)
{
    addRow(1, "Apple");
    addRow(2, "Pear");
    table().First();
    CheckedDetail w(table(), prg.get());
    auto* edit = new QLineEdit(w.Body());
    w.LoadControls = [&] { edit->setText(table().FieldByName("Name").AsString()); };
    w.SaveControls = [&] { table().FieldByName("Name").SetAsString(edit->text()); };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.btnExport->isVisible());
    render(w, "PrgMntCtrlDtl");
    // The detail window has no export, so Ctrl+E shows nothing.
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(ui.Messages.isEmpty()) << "Ctrl+E does nothing";
    edit->setText("Apricot");
    // Next saves "Apricot" into row 1 before it loads Pear.
    w.btnNext->click();
    EXPECT_EQ(edit->text(), "Pear");
    edit->clear();
    // With an empty name, Ctrl+P is refused and the cursor stays on row 2.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(ui.Messages, QStringList{"Name required"});
    EXPECT_EQ(table().FieldByName("Number").AsInteger(), 2);
    edit->setText("Peach");
    // Prev shows row 1 again, reading back the "Apricot" that Next saved.
    w.btnPrev->click();
    EXPECT_EQ(edit->text(), "Apricot");
    w.close();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Windows, ThePluGridsBoxAndDescriptor)
{
    // Set before table() first opens the table in this test.
    tEcrPrgWindowScratch::Name = "PLU";
    tEcrPrgWindowScratch::Plu = true;
    TableCursor& t = table();
    t.Append();
    t.FieldByName("PLU Code").SetAsInteger(10);
    t.FieldByName("PLU Name").SetAsString("Ten");
    t.Post();
    TfrmEcrPrgTecPluGrd w(t, prg.get());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.edtPLU->text(), "10");
    EXPECT_EQ(w.edtDescriptor->text(), "Ten");
    render(w, "TecPluGrd");
    w.edtPLU->setFocus();
    w.edtPLU->selectAll();
    // The box refuses the "x", leaving "42".
    QTest::keyClicks(w.edtPLU, "42x");
    EXPECT_EQ(w.edtPLU->text(), "42") << "digits only";
    // Return with a code that has no row (42) starts an insert with that code filled in.
    QTest::keyClick(w.edtPLU, Qt::Key_Return);
    EXPECT_EQ(t.State(), CursorState::Insert);
    EXPECT_EQ(t.FieldByName("PLU Code").AsInteger(), 42);
    w.edtDescriptor->setFocus();
    for (const QChar ch : QString::fromUtf8("Crème brûlée Ω"))
        QTest::sendKeyEvent(QTest::Click, w.edtDescriptor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EQ(t.FieldByName("PLU Name").AsString(), QString::fromUtf8("Crème brûlée Ω"));
    // The PLU box is the numeric box: a number below its range is refused
    // when leaving it, and no row is looked up.
    w.edtPLU->setFocus();
    w.edtPLU->selectAll();
    QTest::keyClicks(w.edtPLU, "-5");
    // Moving the focus out of the box checks the range; the code stays 42 and no lookup happens.
    w.edtDescriptor->setFocus();
    // The range's high end is "999999." as the box is set up, so the message shows it so.
    EXPECT_EQ(ui.Messages, QStringList{"The number must be between 0 and 999999.."});
    EXPECT_EQ(t.FieldByName("PLU Code").AsInteger(), 42);
    // "Ω" is no character of the stored one-byte texts: the row is not
    // written and the window stays open until the name is changed.
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(ui.Messages.last().startsWith(QString::fromUtf8("PLU Name cannot hold \"Ω\"")));
    // Backspace removes the trailing "Ω", so the next close can post the row.
    QTest::keyClick(w.edtDescriptor, Qt::Key_Backspace);
    w.close();
    EXPECT_FALSE(w.isVisible());
    // The inserted row 42 joins row 10, and the save also filled DtModified.
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_FALSE(t.FieldByName("DtModified").IsNull());
}

TEST_F(Windows, TheImportChoiceDisablesAppendUpdateForAPartialFile)
{
    ExportMethodChoice c;
    // MakeImport turns the dialog into the import choice, where Append/Update is shown.
    c.MakeImport();
    TdlgExport dlg(c);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), "Import PLU File");
    EXPECT_TRUE(dlg.rbAppendUpdate->isVisible());
    dlg.rbAppendUpdate->click();
    render(dlg, "dlgExportImport");
    // Checking the changes box moves the choice to Append and disables Append/Update; unchecking
    // it enables Append/Update again.
    dlg.cbExportChanges->click();
    EXPECT_TRUE(dlg.rbAppend->isChecked());
    EXPECT_FALSE(dlg.rbAppendUpdate->isEnabled());
    dlg.cbExportChanges->click();
    EXPECT_TRUE(dlg.rbAppendUpdate->isEnabled());
    dlg.btnOK->click();
    // After the two clicks the changes box is unchecked again, so the dialog reports Append with
    // Changes false.
    EXPECT_EQ(c.Chosen, ExportMethodChoice::Append);
    EXPECT_FALSE(c.Changes);

    ExportMethodChoice e;
    TdlgExport ex(e);
    // The export dialog is never shown, so isVisibleTo checks whether the radio button would show
    // within it.
    EXPECT_FALSE(ex.rbAppendUpdate->isVisibleTo(&ex));
    ex.btnCancel->click();
    EXPECT_EQ(ex.result(), QDialog::Rejected);
}
