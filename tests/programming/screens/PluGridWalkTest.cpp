// The PLU grid of every family used as a new shop owner uses it: rows typed
// straight into the grid and saved with the navigator's ✓ or Ctrl+S while a
// cell is still open, text the register cannot hold, Escape, "+" after
// Verify, and rows nobody changed (in the grid or on its detail screen),
// which are never saved again.

#include "GridWalkHome.h"

#include "ModalDriver.h"
#include "UiWindows.h"

#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace {

class PluGridWalk : public GridWalkHome {};

} // namespace

TEST_F(PluGridWalk, SaveTakesTheTextOfTheCellStillBeingTyped)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        ui.Messages.clear();
        Open(g);
        // A new row: its code, then its name, and ✓ with the name's cell still open.
        TypeNewRow(501, "HONEY");
        ASSERT_NE(OpenEditor(), nullptr);
        Click("\u2713");
        EXPECT_EQ(StoredName(501), "HONEY");
        EXPECT_EQ(Table().State(), CursorState::Browse);
        EXPECT_EQ(OpenEditor(), nullptr) << "the cell is closed once its row is saved";

        // A stored row: Ctrl+S with the cell open.
        const int pencil = Table().Locate(g.Code, {11}) ? Table().RecNo() - 1 : -1;
        TypeInCell(pencil, g.Name, "PENS");
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(StoredName(11), "PENS");
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
        Render(QStringLiteral("GridWalk-%1-saved").arg(QLatin1String(g.Model)));
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(PluGridWalk, TextTheRegisterCannotHoldStaysInItsCellToBeChanged)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        Open(g);
        const QString typed = QString::fromUtf8("CAF\u00c9 \u2615");
        // Enter in the cell: the message, and the text stays in the open cell.
        ui.Messages.clear();
        TypeInCell(0, g.Name, typed);
        Key(Qt::Key_Return);
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_TRUE(ui.Messages[0].endsWith("Please change the text.")) << ui.Messages[0].toStdString();
        ASSERT_NE(OpenEditor(), nullptr);
        EXPECT_EQ(OpenEditor()->text(), typed);
        EXPECT_EQ(window->DBGrid1->currentIndex(), Cell(0, g.Name));
        Render(QStringLiteral("GridWalk-%1-latin1").arg(QLatin1String(g.Model)));
        // ✓ commits the cell first: refused again, nothing saved, the row still in edit.
        Click("\u2713");
        EXPECT_EQ(ui.Messages.size(), 2);
        ASSERT_NE(OpenEditor(), nullptr);
        EXPECT_EQ(OpenEditor()->text(), typed);
        EXPECT_EQ(StoredName(11), "PENCIL");
        // Changed to what the register holds, it is saved.
        OpenEditor()->selectAll();
        Type("CAFE AU LAIT");
        Key(Qt::Key_Return);
        Click("\u2713");
        EXPECT_EQ(StoredName(11), "CAFE AU LAIT");
        EXPECT_EQ(ui.Messages.size(), 2) << ui.Messages.join('|').toStdString();
        window->close();
    }
}

TEST_F(PluGridWalk, EscapeDropsTheRowsChangeAndKeepsTheWindow)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        ui.Messages.clear();
        Open(g);
        TypeNewRow(601, "LATTE");
        Key(Qt::Key_Return);
        ASSERT_EQ(OpenEditor(), nullptr);
        Key(Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Table().State(), CursorState::Browse);
        EXPECT_EQ(window->DBGrid1->model()->rowCount(), 2);
        // A change of a stored row is dropped the same way.
        TypeInCell(1, g.Name, "CARDS");
        Key(Qt::Key_Return);
        Key(Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->DBGrid1->model()->index(1, Column(g.Name)).data().toString().trimmed(), "PAPER");
        window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(StoredCount(), 2);
        EXPECT_EQ(StoredName(601), "(none)");
        EXPECT_EQ(StoredName(22), "PAPER");
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
    }
}

TEST_F(PluGridWalk, PlusAfterVerifyTypesIntoTheNewRowsFirstCell)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        Open(g);
        auto* verify = window->findChild<QPushButton*>("btnVerify");
        ASSERT_NE(verify, nullptr);
        QPushButton* before = verify->isVisible() ? verify : window->btnCopy;
        QTest::mouseClick(before, Qt::LeftButton);
        ui.Messages.clear();
        // "+" and straight on with the keys: they go into the new row's first cell.
        Click("+");
        ASSERT_EQ(Table().State(), CursorState::Insert);
        EXPECT_EQ(window->DBGrid1->currentIndex().column(), 0);
        EXPECT_TRUE(window->DBGrid1->hasFocus() || OpenEditor()) << "focus on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        const QString first = Table().Fields(0).FieldName();
        Type("701");
        Key(Qt::Key_Return);
        Click("\u2713");
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
        EXPECT_EQ(StoredCount(), 3);
        TableCursor t(ProgDatabaseName, prg->DataTableName());
        t.Open();
        EXPECT_TRUE(t.Locate(first, {701})) << first.toStdString();

        // A row begun and left untouched is never saved.
        Click("+");
        Click("\u2713");
        EXPECT_EQ(StoredCount(), 3);
        Click("+");
        window->close();
        EXPECT_EQ(StoredCount(), 3);
        EXPECT_EQ(StoredName(0), "(none)");
    }
}

TEST_F(PluGridWalk, RowsNobodyChangedAreNeverSavedAgain)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        ui.Messages.clear();
        Open(g);
        // A new row typed and saved.
        TypeNewRow(801, "PENCIL CASE");
        Key(Qt::Key_Return);
        Click("\u2713");
        ASSERT_EQ(StoredName(801), "PENCIL CASE");
        // Moves over every row, Verify, ✓ and Ctrl+S on a row nobody changed,
        // a cell opened and left as it was.
        QTest::mouseClick(window->DBGrid1->viewport(), Qt::LeftButton, {},
                          window->DBGrid1->visualRect(Cell(0, g.Name)).center());
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        Key(Qt::Key_Up);
        Click("|<");
        Click("\u2713");
        Key(Qt::Key_S, Qt::ControlModifier);
        Key(Qt::Key_F2);
        Key(Qt::Key_Return);
        Click(">");
        if (auto* verify = window->findChild<QPushButton*>("btnVerify"); verify && verify->isVisible())
            QTest::mouseClick(verify, Qt::LeftButton);
        Click(">|");
        // The detail screen: Next, Prev and OK on rows nobody changed.
        ui.Messages.clear(); // Verify's
        Click("|<");
        QTest::mouseClick(window->btnDetail, Qt::LeftButton);
        auto* detail = dynamic_cast<TFrmEcrPrgMntCtrlDtl*>(window->DetailForm);
        ASSERT_NE(detail, nullptr);
        QApplication::setActiveWindow(detail);
        QTest::mouseClick(detail->btnNext, Qt::LeftButton);
        QTest::mouseClick(detail->btnPrev, Qt::LeftButton);
        QTest::mouseClick(detail->btnOK, Qt::LeftButton);
        EXPECT_FALSE(detail->isVisible());
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
        QApplication::setActiveWindow(window.get());
        EXPECT_EQ(StoredModified(11), LongAgo());
        EXPECT_EQ(StoredModified(22), LongAgo());
        // A real edit stamps its row.
        const int paper = Table().Locate(g.Code, {22}) ? Table().RecNo() - 1 : -1;
        TypeInCell(paper, g.Name, "PAPERS");
        Key(Qt::Key_Return);
        Click("\u2713");
        EXPECT_EQ(StoredName(22), "PAPERS");
        EXPECT_GT(StoredModified(22), LongAgo());
        window->close();
        EXPECT_EQ(StoredModified(11), LongAgo());
    }
}

namespace {

// Answers the program's own message boxes with OK as they open, at most
// `left` of them, noting their texts.
void answerBoxes(const std::shared_ptr<QStringList>& seen, int left)
{
    if (left <= 0)
        return;
    WhenModal<QMessageBox>([seen, left](QMessageBox* box) {
        *seen << box->text();
        box->button(QMessageBox::Ok)->click();
        answerBoxes(seen, left - 1);
    });
}

} // namespace

TEST_F(PluGridWalk, TheProgramsMessageBoxTellsARefusalOnceAndTheTextStaysInItsCell)
{
    TUiWindows boxes; // the message boxes take the focus from the cell while they are open
    SetUiServices(&boxes);
    const QString typed = QString::fromUtf8("CAF\u00c9 \u2615");
    const FamilyGrid families[] = {kFamilyGrids[0], kFamilyGrids[7]};
    auto seen = std::make_shared<QStringList>();
    answerBoxes(seen, 2 * 2 + 2); // two a family, and any box shown once too often
    for (const FamilyGrid& g : families) {
        SCOPED_TRACE(g.Model);
        Open(g);
        seen->clear();
        TypeInCell(0, g.Name, typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(seen->size(), 1) << seen->join('|').toStdString();
        auto* editor = qobject_cast<QLineEdit*>(window->DBGrid1->OpenCellEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), typed);
        Click("\u2713");
        EXPECT_EQ(seen->size(), 2) << seen->join('|').toStdString();
        EXPECT_EQ(editor->text(), typed);
        EXPECT_EQ(StoredName(11), "PENCIL");
        // Back in the window (the box gone), the keys go to the cell.
        EXPECT_EQ(window->focusWidget(), editor);
        Activate(*window);
        Key(Qt::Key_Escape); // the text dropped: the cell closes
        EXPECT_EQ(window->DBGrid1->OpenCellEditor(), nullptr);
        window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(seen->size(), 2) << seen->join('|').toStdString();
    }
    SetUiServices(&ui);
}
