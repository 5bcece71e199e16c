// Every program grid of the ten models used as a shop owner uses it, with the
// mouse and the keys: a new row begun in mid-table and saved by Down, by
// Enter and by the tick button, a copy saved by Down, and the detail screen's
// Ctrl+N. After each, the row the grid highlights, the PLU grids' footer (the
// number and name boxes), the detail screen and the delete question all name
// the one record the grid's cursor stands on, and a change dropped with Escape
// leaves the footer showing the row as it stands; a row begun while another is
// still typed starts in its first cell.

#include "GridWalkHome.h"

#include "EcrPrgTecPlainFM.h"
#include "PluDetailFm.h"
#include "PrgDescribed.h"
#include "TableModel.h"
#include "VantrelEdit.h"
#include "ModelLibraries.h"

#include <QPushButton>

namespace {

// The rows every grid starts from (their order field's values) and the
// values of the rows the walk adds, each sorting after every row before it.
const QStringList kStoredKeys = {"1", "2", "3", "4"};

class GridRecordWalk : public GridWalkHome, public testing::WithParamInterface<const char*> {
protected:
    // The program's grid, shown and active over four rows ordered by `key`
    // (a grid whose rows are fixed keeps its own).
    bool OpenOver(tEcrPrg& p)
    {
        prg = &p;
        table = &p.OpenPrgTable();
        window.reset(dynamic_cast<TFrmEcrPrgMntGrd*>(CreatePrgScreen(p.MaintFormClass()->ClassName(), *table, &p, nullptr)));
        if (!window)
            return false;
        rows = qobject_cast<TableModel*>(window->DBGrid1->model());
        const QStringList order = table->OrderFields();
        key = order.isEmpty() ? table->Fields(0).FieldName() : order.first();
        keyColumn = table->FieldByName(key).Index();
        fixed = PrgRowsFixed(&p);
        if (!fixed) {
            table->EmptyTable();
            for (const QString& k : kStoredKeys) {
                table->Append(); // the screen's new-row values
                table->FieldByName(key).SetAsString(k);
                table->Post();
            }
        }
        table->First();
        window->show();
        Activate(*window);
        return true;
    }
    void ClickCell(int row)
    {
        const QModelIndex at = rows->index(row, keyColumn);
        window->DBGrid1->scrollTo(at);
        QTest::mouseClick(window->DBGrid1->viewport(), Qt::LeftButton, {}, window->DBGrid1->visualRect(at).center());
        QCoreApplication::processEvents();
    }
    // The navigator's button is shown (a grid of the register's rows has no "+" and no "-").
    bool Shown(const char* navigatorText) const
    {
        for (QToolButton* b : window->DBNavigator)
            if (b->text() == QString::fromUtf8(navigatorText))
                return b->isVisibleTo(window.get());
        return false;
    }
    // The cursor's record: its order field.
    QString CursorKey() const { return table->FieldByName(key).AsString(); }
    QString ShownKey(int row) const { return rows->index(row, keyColumn).data(Qt::EditRole).toString(); }
    // A new row begun above the second row with `newKey` typed into its order
    // field, its cell still open.
    void BeginNewRow(const QString& newKey)
    {
        ClickCell(1);
        Click("+");
        ASSERT_EQ(table->State(), CursorState::Insert) << ui.Messages.join('|').toStdString();
        ClickCell(rows->CurrentRow());
        Type(newKey);
    }

    // The highlighted row, the footer, the detail screen and the delete
    // question name the record the cursor stands on, which is `expected`.
    void ExpectOneRecord(const QString& expected, const char* step)
    {
        SCOPED_TRACE(step);
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
        ui.Messages.clear();
        EXPECT_EQ(CursorKey(), expected);
        const int row = rows->CurrentRow();
        ASSERT_GE(row, 0);
        // The highlighted row.
        EXPECT_EQ(window->DBGrid1->currentIndex().row(), row);
        const QModelIndexList selected = window->DBGrid1->selectionModel()->selectedIndexes();
        ASSERT_FALSE(selected.isEmpty());
        for (const QModelIndex& i : selected)
            EXPECT_EQ(i.row(), row);
        EXPECT_EQ(ShownKey(row), expected);
        // The footer.
        if (auto* plu = dynamic_cast<TfrmPluGrid*>(window.get())) {
            const PluGridSpec& spec = plu->PluScreen().Spec();
            EXPECT_DOUBLE_EQ(plu->edtPLU->text().toDouble(), table->FieldByName(spec.CodeField).AsFloat());
            EXPECT_EQ(plu->edtDescriptor->text(), table->FieldByName(spec.NameField).AsString());
        }
        // The detail screen.
        if (window->btnDetail->isVisible()) {
            QTest::mouseClick(window->btnDetail, Qt::LeftButton);
            ASSERT_NE(window->DetailForm, nullptr);
            EXPECT_EQ(DetailKey(), expected);
            CloseDetail();
            EXPECT_EQ(CursorKey(), expected);
            EXPECT_EQ(window->DBGrid1->currentIndex().row(), rows->CurrentRow());
        }
        // The delete question, answered Cancel.
        if (!Shown("-"))
            return; // a grid of the register's rows deletes none
        const int count = StoredCount();
        ui.Answers = {mrCancel, mrCancel};
        Click("-");
        ui.Answers.clear();
        ASSERT_FALSE(ui.Messages.isEmpty()) << "the delete question";
        EXPECT_TRUE(ui.Messages.first().contains(QLatin1Char(' ') + expected)) << ui.Messages.first().toStdString();
        if (auto* plu = dynamic_cast<TfrmPluGrid*>(window.get())) {
            const QString name = table->FieldByName(plu->PluScreen().Spec().NameField).AsString().trimmed();
            EXPECT_TRUE(ui.Messages.first().contains(name)) << ui.Messages.first().toStdString();
        }
        ui.Messages.clear();
        EXPECT_EQ(StoredCount(), count);
        Activate(*window);
    }
    // What the detail screen shows of the record: its code box, or the edit
    // of the order field; the cursor's where it shows neither.
    QString DetailKey() const
    {
        if (auto* plu = dynamic_cast<TfrmPluDetail*>(window->DetailForm)) {
            const double shown = plu->edtPLUCode->text().toDouble();
            return shown == table->FieldByName(key).AsFloat() ? CursorKey() : plu->edtPLUCode->text();
        }
        if (auto* plain = dynamic_cast<TfrmEcrPrgTecPlainDtl*>(window->DetailForm))
            if (auto* edit = qobject_cast<QLineEdit*>(plain->FieldControl(key)))
                return edit->text().trimmed();
        return CursorKey();
    }
    void CloseDetail()
    {
        if (auto* ctrl = dynamic_cast<TFrmEcrPrgMntCtrl*>(window->DetailForm))
            QTest::mouseClick(ctrl->btnCancel, Qt::LeftButton);
        else
            window->DetailForm->close();
        Activate(*window);
    }

    TableCursor* table = nullptr;
    TableModel* rows = nullptr;
    QString key;
    int keyColumn = 0;
    bool fixed = false;
};

} // namespace

TEST_P(GridRecordWalk, TheHighlightedRowTheFooterDetailAndDeleteNameOneRecord)
{
    std::unique_ptr<tEcr> ecr = ModelOf(GetParam());
    int walked = 0;
    for (int i = 1; i <= ecr->PrgCount(); ++i) {
        tEcrPrg* p = ecr->Prg(i);
        if (!p->MaintFormClass())
            continue;
        SCOPED_TRACE(p->ClassName().toStdString() + " " + p->PrgName().toStdString());
        if (!OpenOver(*p)) {
            p->Table->Close();
            continue; // not a grid
        }
        ++walked;
        ui.Messages.clear();
        if (!fixed && Shown("+")) {
            // A new row saved by Down: the row below it becomes current.
            BeginNewRow("9");
            Key(Qt::Key_Down);
            ExpectOneRecord("2", "a new row saved by Down");
            // By Enter (the cell's, then the grid's): the new row stays current, in its place.
            BeginNewRow("8");
            Key(Qt::Key_Return);
            Key(Qt::Key_Return);
            ExpectOneRecord("8", "a new row saved by Enter");
            // By the tick button.
            BeginNewRow("7");
            Click("\u2713");
            ExpectOneRecord("7", "a new row saved by the tick button");
        }
        if (!fixed && window->btnCopy->isVisibleTo(window.get())) {
            // A copy of the second row, its order field changed, saved by Down.
            ClickCell(1);
            QTest::mouseClick(window->btnCopy, Qt::LeftButton);
            QCoreApplication::processEvents();
            Key(Qt::Key_Escape); // the copied first cell left as it is
            ASSERT_EQ(table->State(), CursorState::Insert);
            ClickCell(rows->CurrentRow());
            Type("6");
            Key(Qt::Key_Down);
            ExpectOneRecord("2", "a copy saved by Down");
        }
        if (fixed || !Shown("+")) {
            ClickCell(1);
            Key(Qt::Key_Down);
            ExpectOneRecord(ShownKey(2), "a move by Down");
        }
        // The detail screen's Ctrl+N: the grid follows it to the next row.
        if (window->btnDetail->isVisible()) {
            ClickCell(1);
            const QString next = ShownKey(2);
            QTest::mouseClick(window->btnDetail, Qt::LeftButton);
            auto* detail = dynamic_cast<TFrmEcrPrgMntCtrlDtl*>(window->DetailForm);
            if (!detail) { // a control screen: no Next
                CloseDetail();
                window->close();
                window.reset();
                p->Table->Close();
                continue;
            }
            Activate(*detail);
            QTest::keyClick(detail, Qt::Key_N, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(DetailKey(), next);
            CloseDetail();
            ExpectOneRecord(next, "the detail screen's Ctrl+N");
        }
        window->close();
        window.reset();
        p->Table->Close();
    }
    EXPECT_GT(walked, 0);
}

namespace {

class PluFooterWalk : public GridWalkHome {};

} // namespace

TEST_F(PluFooterWalk, AChangeDroppedWithEscapeLeavesTheFooterShowingTheRowAsItStands)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        Open(g);
        auto* plu = dynamic_cast<TfrmPluGrid*>(window.get());
        ASSERT_NE(plu, nullptr);
        ui.Messages.clear();
        // PENCIL's name typed over, its cell closed with Enter, then the change dropped with Escape.
        const int pencil = Table().Locate(g.Code, {11}) ? Table().RecNo() - 1 : -1;
        TypeInCell(pencil, g.Name, "ZED");
        Key(Qt::Key_Return);
        EXPECT_EQ(plu->edtDescriptor->text().trimmed(), "ZED");
        Key(Qt::Key_Escape);
        EXPECT_EQ(Table().State(), CursorState::Browse);
        EXPECT_EQ(Table().FieldByName(g.Name).AsString().trimmed(), "PENCIL");
        EXPECT_EQ(plu->edtDescriptor->text().trimmed(), "PENCIL") << "the footer shows the row as it stands";
        EXPECT_DOUBLE_EQ(plu->edtPLU->text().toDouble(), 11);
        // A letter added at the end of the footer's name is added to the row's name.
        if (plu->edtDescriptor->isEnabled()) {
            QTest::mouseClick(plu->edtDescriptor, Qt::LeftButton);
            Key(Qt::Key_End);
            QTest::keyClicks(plu->edtDescriptor, "S");
            Click("\u2713");
            EXPECT_EQ(StoredName(11), "PENCILS");
        }
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
        window->close();
    }
}

TEST_F(PluFooterWalk, ANewRowBegunWhileAnotherIsTypedStartsInItsFirstCell)
{
    for (const FamilyGrid& g : kFamilyGrids) {
        SCOPED_TRACE(g.Model);
        Open(g);
        ui.Messages.clear();
        // Ctrl+I, a code and a name typed, each cell closed with Enter: the row is still being typed.
        Key(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(Table().State(), CursorState::Insert);
        EXPECT_EQ(window->DBGrid1->currentIndex().column(), Column(g.Code));
        Type("33");
        Key(Qt::Key_Return);
        TypeInCell(window->DBGrid1->currentIndex().row(), g.Name, "INK");
        Key(Qt::Key_Return);
        // Ctrl+I again stores it and begins the next row in its first cell, where the next code goes.
        Key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(StoredName(33), "INK");
        ASSERT_EQ(Table().State(), CursorState::Insert);
        EXPECT_EQ(window->DBGrid1->currentIndex().row(), qobject_cast<TableModel*>(window->DBGrid1->model())->CurrentRow());
        EXPECT_EQ(window->DBGrid1->currentIndex().column(), Column(g.Code));
        Type("44");
        Key(Qt::Key_Return);
        EXPECT_EQ(Table().FieldByName(g.Code).AsInteger(), 44);
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
        Key(Qt::Key_Escape);
        window->close();
    }
}

INSTANTIATE_TEST_SUITE_P(TenModels, GridRecordWalk, testing::ValuesIn(kEveryModelClass),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
