/*
 * Tests a Qt item model over a table cursor. Model rows follow the cursor's index order. Cells
 * give formatted text for display and raw text for editing. setData edits the cursor's record the
 * way a data-aware grid does: it moves the cursor, keeps the change pending, and posts it when
 * another row is edited. Rejected input and key violations reach the user as messages recorded by
 * RecordingUi.
 */
#include "RecordingUi.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableModel.h"

namespace {

class TableModelTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        TableDef t("Dept");
        t.AddField("Code", FieldType::Long)
            .AddField("Name", FieldType::Alpha, 16)
            .AddField("Unit Price", FieldType::Money)
            .AddField("Id", FieldType::AutoInc)
            .AddIndex("", "Code", IndexOption::Primary);
        SchemaEngine::CheckTable(Data(), t);
        cursor = std::make_unique<TableCursor>(Data(), "Dept");
        cursor->Open();
        // Codes are appended as 30, 10, 20, but the primary index on Code shows them as 10, 20,
        // 30. The AutoInc Id follows append order, so code 10 gets Id 2.
        for (int code : {30, 10, 20}) {
            cursor->Append();
            cursor->FieldByName("Code").SetAsInteger(code);
            cursor->FieldByName("Name").SetAsString(QStringLiteral("Dept %1").arg(code));
            // Code 30 gives 30 × 1000.5 = 30015, which the test reads back as $30,015.00 and as
            // 30015.
            cursor->FieldByName("Unit Price").SetAsFloat(code * 1000.5);
            cursor->Post();
        }
        // Tests start with the cursor on model row 0.
        cursor->First();
    }
    QString cell(const TableModel& m, int row, int col, int role = Qt::DisplayRole)
    {
        return m.data(m.index(row, col), role).toString();
    }
    std::unique_ptr<TableCursor> cursor;
};

} // namespace

TEST_F(TableModelTest, RowsColumnsAndTexts)
{
    TableModel m(cursor.get());
    EXPECT_EQ(m.rowCount(), 3);
    // One column per field, the AutoInc Id included.
    EXPECT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "Unit Price");
    EXPECT_EQ(cell(m, 0, 1), "Dept 10");
    EXPECT_EQ(cell(m, 2, 2), "$30,015.00");
    EXPECT_EQ(cell(m, 2, 2, Qt::EditRole), "30015");
    EXPECT_EQ(cell(m, 0, 3), "2") << "row ids of the AutoInc field in order of Code";
    EXPECT_FALSE(m.flags(m.index(0, 3)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(m.flags(m.index(0, 1)).testFlag(Qt::ItemIsEditable));
    cursor->Last();
    EXPECT_EQ(m.CurrentRow(), 2);
    // CurrentRow counts from zero and RecNo from one.
    EXPECT_EQ(cursor->RecNo(), 3) << "drawing did not move the cursor";
}

TEST_F(TableModelTest, EditingActsAsADataAwareGrid)
{
    RecordingUi ui;
    TableModel m(cursor.get());
    int changed = 0;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    // Editing model row 1 moves the cursor to RecNo 2 and leaves it in Edit. The database keeps
    // the old name until the row is posted.
    ASSERT_TRUE(m.setData(m.index(1, 1), "Bakery"));
    EXPECT_EQ(cursor->State(), CursorState::Edit);
    EXPECT_EQ(cursor->RecNo(), 2);
    EXPECT_EQ(cell(m, 1, 1), "Bakery") << "the pending value shows";
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Column(Data(), "SELECT Name FROM Dept WHERE Code=20"), QStringList({"Dept 20"}));

    ASSERT_TRUE(m.setData(m.index(0, 2), "1.5")); // another row: the first is posted
    EXPECT_EQ(Column(Data(), "SELECT Name FROM Dept WHERE Code=20"), QStringList({"Bakery"}));
    EXPECT_EQ(cursor->RecNo(), 1);

    // Text the Long field can't take is refused with a message, and the cell keeps its value.
    EXPECT_FALSE(m.setData(m.index(0, 0), "ten"));
    EXPECT_EQ(ui.Messages, QStringList({"'ten' is not a valid integer value"}));
    EXPECT_EQ(cell(m, 0, 0), "10");

    // A new row shows where it is begun; posted, it takes its place in the order.
    cursor->Cancel();
    // An appended row shows at the end; an inserted one shows at the cursor's row and pushes the
    // others down.
    cursor->Append();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.CurrentRow(), 3);
    cursor->Cancel();
    cursor->SetRecNo(2);
    cursor->Insert();
    EXPECT_EQ(m.CurrentRow(), 1);
    EXPECT_EQ(cell(m, 1, 1), "");
    EXPECT_EQ(cell(m, 2, 1), "Bakery");
    ASSERT_TRUE(m.setData(m.index(1, 0), "5"));
    // Once posted with Code 5, the new row sorts first.
    cursor->Post();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(cell(m, 0, 0), "5");
    EXPECT_EQ(m.CurrentRow(), 0);

    // A key violation on the way to another row is reported; the row stays pending.
    cursor->Edit();
    cursor->FieldByName("Code").SetAsInteger(10);
    // Leaving the row would post the duplicate Code 10, so setData fails and the cursor stays in
    // Edit.
    EXPECT_FALSE(m.setData(m.index(3, 1), "x"));
    EXPECT_EQ(ui.Messages.last(), "Key violation. Code 10 already exists; change the code.");
    EXPECT_EQ(cursor->State(), CursorState::Edit);
}
