/*
 * Exercises TableCursor on a small table: field access by name, the Browse, Edit and Insert
 * states, and what Post, Cancel, moves and Close do to pending rows. It also covers hook order,
 * positions, indexes and searches, ranges and bookmarks, key violations, master and detail links,
 * several cursors on one table, and transactions. SetUp makes the table through
 * SchemaEngine::CheckTable, add() writes rows through a cursor, and codes() reads them back in the
 * current order. Failures are checked by message text through FailureOf, or by error code where an
 * EDBEngineError is caught.
 */
#include "AllPollsDef.h"
#include "Failure.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCursor.h"

namespace {

// A program-like table: "Code" primary, "Name" case-insensitive.
TableDef pluDef()
{
    // The table is defined with a '.db' ending, while cursors name it without one or with '.DB';
    // TableName() reports it without the ending.
    TableDef t("Default.tEcrPrgTecPLU.db");
    t.AddField("Code", FieldType::Long)
        .AddField("Name", FieldType::Alpha, 12)
        .AddField("Unit Price", FieldType::Money)
        .AddField("Dept", FieldType::Short)
        .AddField("Active", FieldType::Logical)
        .AddIndex("", "Code", IndexOption::Primary)
        .AddIndex("Name", "Name", IndexOption::CaseInsensitive)
        .AddIndex("Dept", "Dept;Code");
    return t;
}

class TableCursorTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        SchemaEngine::CheckTable(Data(), pluDef());
    }
    // Rows (code, name, dept) added through a cursor.
    void add(std::initializer_list<std::tuple<int, const char*, int>> rows)
    {
        // One cursor serves the whole batch, and each Append and Post pair writes one row.
        TableCursor t(Data(), "Default.tEcrPrgTecPLU");
        t.Open();
        for (const auto& [code, name, dept] : rows) {
            t.Append();
            t.FieldByName("Code").SetAsInteger(code);
            t.FieldByName("Name").SetAsString(name);
            t.FieldByName("Dept").SetAsInteger(dept);
            t.Post();
        }
    }
    // Codes are added out of order so the primary order is seen to sort them. Names mix case for
    // the Name index, and depts 1, 1, 2, 2, 3 give ties for the Dept;Code index.
    void addSample() { add({{30, "Tea", 2}, {10, "apple", 1}, {20, "Bread", 1}, {40, "bagel", 2}, {50, "Cake", 3}}); }
};

// The codes of the rows in the cursor's order (the cursor ends after its last row).
QList<int> codes(TableCursor& t)
{
    // Leaves the cursor at Eof, so tests that go on after calling codes() move the cursor first.
    QList<int> out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName("Code").AsInteger();
    return out;
}

} // namespace

TEST_F(TableCursorTest, AppendPostAndFieldsByNameInAnyCase)
{
    // Opened by alias name rather than through a Database.
    TableCursor t(QString::fromLatin1(DataAliasName), "Default.tEcrPrgTecPLU.DB");
    EXPECT_EQ(t.TableName(), "Default.tEcrPrgTecPLU");
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Bof() && t.Eof());
    // On an empty open table a field reads as null rather than failing.
    EXPECT_TRUE(t.FieldByName("Code").IsNull());

    t.Append();
    EXPECT_EQ(t.State(), CursorState::Insert);
    t.FieldByName("code").SetAsInteger(7);
    t.FieldByName(QStringLiteral("NAME")).SetAsString("A name longer than twelve");
    t.FieldByName(QLatin1String("unit price")).SetAsFloat(1.5);
    // 250 / 100.0 is 2.5, set into a Short field.
    t.FieldByName(u"Dept").SetAsFloat(250 / 100.0);
    t.Post();
    EXPECT_EQ(t.State(), CursorState::Browse);
    EXPECT_EQ(t.FieldByName("Name").AsString(), "A name longe") << "an Alpha 12 keeps 12 characters";
    EXPECT_EQ(t.FieldByName("Dept").AsInteger(), 2) << "2.5 rounds half to even";
    EXPECT_EQ(t.FieldByName("Unit Price").DisplayText(), "$1.50");
    EXPECT_TRUE(t.FieldByName("Active").IsNull());
    EXPECT_EQ(t.RecordCount(), 1);
    // FindField returns nullptr for an unknown name, while FieldByName fails with the name in its
    // message.
    EXPECT_EQ(t.FindField("No such field"), nullptr);
    EXPECT_EQ(FailureOf([&] { t.FieldByName("No such field"); }), "Field 'No such field' not found");
    // Writing a field and Post both fail outside Edit or Insert, while Cancel is allowed and does
    // nothing.
    EXPECT_EQ(FailureOf([&] { t.FieldByName("Code").SetAsInteger(8); }), "Dataset not in edit or insert mode");
    EXPECT_EQ(FailureOf([&] { t.Post(); }), "Dataset not in edit or insert mode");
    t.Cancel(); // nothing pending: nothing happens
    t.Close();
    EXPECT_EQ(FailureOf([&] { t.First(); }), "Cannot perform this operation on a closed dataset");
    // Reads the stored row in SQL, which shows that the cut name and the rounded dept were written
    // and not only shown by the cursor.
    EXPECT_EQ(Column(Data(), "SELECT Name || '|' || Dept FROM \"Default.tEcrPrgTecPLU\""), QStringList({"A name longe|2"}));

    TableCursor missing(Data(), "NoTable");
    try {
        // ADD_FAILURE marks the test failed if Open returns instead of throwing.
        missing.Open();
        ADD_FAILURE();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), DbeNoSuchTable);
        EXPECT_EQ(e.Message(), "Table does not exist: NoTable");
    }
}

TEST_F(TableCursorTest, EditInsertCancelAndPendingChangesOnMoves)
{
    addSample();
    TableCursor t(Data(), "Default.tEcrPrgTecPLU");
    t.Open();
    ASSERT_EQ(codes(t), QList<int>({10, 20, 30, 40, 50}));

    // Edit then Cancel: the stored values come back.
    t.First();
    t.Edit();
    t.FieldByName("Name").SetAsString("Changed");
    EXPECT_TRUE(t.Modified());
    t.Cancel();
    EXPECT_EQ(t.FieldByName("Name").AsString(), "apple");

    // A modified row is posted by a move; an unmodified new row is dropped by one.
    t.Edit();
    t.FieldByName("Name").SetAsString("Apple");
    t.Next();
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 20);
    // Insert and then Next with nothing set drops the new row, so the count stays at 5.
    t.Insert();
    t.Next();
    EXPECT_EQ(t.State(), CursorState::Browse);
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_EQ(Column(Data(), "SELECT Name FROM \"Default.tEcrPrgTecPLU\" WHERE Code=10"), QStringList({"Apple"}));

    // Values written again as they stand (a number given as text, a value
    // read and set back) change nothing; an emptied text is a change.
    t.First();
    t.Edit();
    t.FieldByName("Name").SetAsString("Apple");
    // "10" into a Code that holds 10, and a value read and set back, each leave Modified false.
    t.FieldByName("Code").SetAsString("10");
    t.FieldByName("Dept").SetValue(t.FieldByName("Dept").Value());
    EXPECT_FALSE(t.Modified());
    t.FieldByName("Name").SetAsString("");
    EXPECT_TRUE(t.Modified()) << "a text emptied is a change";
    t.Cancel();

    // Insert then Cancel returns to the row it began on.
    t.First();
    t.Next();
    t.Insert();
    t.FieldByName("Code").SetAsInteger(15);
    t.Cancel();
    // The cursor goes back to code 20, the row it stood on before Insert.
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 20);
    EXPECT_EQ(t.RecordCount(), 5);

    // A new row takes its place in the order once posted; the cursor stands on it.
    t.Insert();
    t.FieldByName("Code").SetAsInteger(35);
    // Inserted while on 20, code 35 is posted between 30 and 40: it is RecNo 4 in 10, 20, 30, 35,
    // 40, 50.
    t.Post();
    EXPECT_EQ(t.RecNo(), 4);
    t.Next();
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 40);

    // Close drops a pending new row.
    t.Append();
    t.FieldByName("Code").SetAsInteger(99);
    t.Close();
    // Close dropped the pending 99, leaving the five rows from addSample plus 35.
    EXPECT_EQ(Column(Data(), "SELECT count(*) FROM \"Default.tEcrPrgTecPLU\""), QStringList({"6"}));
}

TEST_F(TableCursorTest, EditOnAnEmptyTableBeginsANewRow)
{
    TableCursor t(Data(), "Default.tEcrPrgTecPLU");
    t.Open();
    // With no row to edit, Edit begins a new row in Insert, so Post adds it.
    t.Edit();
    EXPECT_EQ(t.State(), CursorState::Insert);
    t.FieldByName("Code").SetAsInteger(1);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(TableCursorTest, HooksRunInOrderAndCanRefuse)
{
    TableCursor t(Data(), "Default.tEcrPrgTecPLU");
    QStringList log;
    t.OnNewRecord = [&](TableCursor& c) {
        log << "new";
        c.FieldByName("Name").SetAsString("(none)");
        c.FieldByName("Active").SetAsBoolean(false);
    };
    // State is logged as its number: 3 right after Append and 1 after Post, in the expected log
    // below.
    t.AfterInsert = [&](TableCursor& c) { log << "afterInsert " + QString::number(int(c.State())); };
    t.BeforePost = [&](TableCursor& c) {
        log << "beforePost";
        if (c.FieldByName("Code").AsInteger() <= 0)
            throw EDatabaseError("Code must be positive");
    };
    t.AfterPost = [&](TableCursor& c) { log << "afterPost " + QString::number(int(c.State())); };
    t.BeforeDelete = [&](TableCursor& c) { log << "beforeDelete " + c.FieldByName("Code").AsString(); };
    t.AfterDelete = [&](TableCursor& c) { log << "afterDelete " + QString::number(c.RecordCount()); };
    int scrolls = 0;
    t.AfterScroll = [&](TableCursor&) { ++scrolls; };
    t.Open();
    EXPECT_EQ(scrolls, 1);

    t.Append();
    EXPECT_FALSE(t.Modified()) << "defaults of a new row are no change";
    EXPECT_EQ(t.FieldByName("Name").AsString(), "(none)");
    // Code is still blank here, which the hook's AsInteger() <= 0 test refuses.
    EXPECT_EQ(FailureOf([&] { t.Post(); }), "Code must be positive");
    EXPECT_EQ(t.State(), CursorState::Insert) << "a refused row stays in Insert with its values";
    EXPECT_EQ(t.FieldByName("Name").AsString(), "(none)");
    t.FieldByName("Code").SetAsInteger(5);
    t.Post();
    t.Delete();
    // beforePost appears twice, once for the refused post and once for the post that went through,
    // and afterPost follows only the second.
    EXPECT_EQ(log, QStringList({"new", "afterInsert 3", "beforePost", "beforePost", "afterPost 1", "beforeDelete 5",
                                "afterDelete 0"}));
    EXPECT_EQ(scrolls, 3) << "open, the new row, the delete";

    // A hook is cleared by assigning nothing.
    t.OnNewRecord = nullptr;
    t.Append();
    EXPECT_TRUE(t.FieldByName("Name").IsNull());
}

TEST_F(TableCursorTest, MovingBofEofRecNo)
{
    addSample();
    TableCursor t(Data(), "Default.tEcrPrgTecPLU");
    t.Open();
    // Open stands on the first row, with Bof set and RecNo 1.
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.RecNo(), 1);
    // Prior on the first row keeps that row current and Bof set.
    t.Prior();
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 10);
    t.Next();
    EXPECT_FALSE(t.Bof());
    // MoveBy returns the rows actually moved. From 20, two steps reach 40; from 40, five are asked
    // for but only 1 is possible, to 50, and Eof is set.
    EXPECT_EQ(t.MoveBy(2), 2);
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 40);
    EXPECT_EQ(t.MoveBy(5), 1);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 50) << "the last row stays current";
    t.Next();
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 50);
    // Last sets Eof as well as standing on the last row, so the backward loop below tests Bof.
    t.Last();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 5);
    t.SetRecNo(3);
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 30);
    QList<int> backwards;
    for (t.Last(); !t.Bof(); t.Prior())
        backwards << t.FieldByName("Code").AsInteger();
    EXPECT_EQ(backwards, QList<int>({50, 40, 30, 20, 10}));
}

TEST_F(TableCursorTest, DeleteCurrentAndLastRow)
{
    addSample();
    TableCursor t(Data(), "Default.tEcrPrgTecPLU");
    t.Open();
    // RecNo 2 is code 20, and deleting it leaves the cursor on 30.
    t.SetRecNo(2);
    t.Delete();
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 30) << "the next row becomes current";
    t.Last();
    t.Delete();
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 40) << "after the last row, the one before it";
    EXPECT_EQ(codes(t), QList<int>({10, 30, 40}));
    // Each Delete leaves the cursor on a remaining row, so the loop always has a row to delete
    // until the table is empty.
    while (!t.IsEmpty())
        t.Delete();
    EXPECT_TRUE(t.Bof() && t.Eof());
    EXPECT_EQ(FailureOf([&] { t.Delete(); }), "Cannot perform this operation on an empty dataset");
}

TEST_F(TableCursorTest, IndexesFindKeyFindNearestLocate)
{
    addSample();
    TableCursor t(Data(), "Default.tEcrPrgTecPLU");
    t.Open();
    t.SetRecNo(2);
    // Changing the index keeps the cursor on the same row, code 20, rather than going to the first
    // row.
    t.SetIndexName("Name");
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 20) << "the current row survives a new order";
    EXPECT_EQ(codes(t), QList<int>({10, 40, 20, 50, 30})) << "apple bagel Bread Cake Tea";
    EXPECT_EQ(t.OrderFields(), QStringList({"Name"}));
    EXPECT_TRUE(t.FindKey({"BREAD"})) << "the Name index ignores case";
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 20);
    // Stands on the first name at or after "c" in the case-insensitive order: Cake.
    t.FindNearest({"c"});
    EXPECT_EQ(t.FieldByName("Name").AsString(), "Cake");
    t.FindNearest({"zzz"});
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldByName("Name").AsString(), "Tea") << "nothing at or after: the last row";
    EXPECT_EQ(FailureOf([&] { t.SetIndexName("Nothing"); }), "Index not found: Nothing");

    t.SetIndexName("Dept");
    EXPECT_EQ(codes(t), QList<int>({10, 20, 30, 40, 50}));
    t.First();
    // No row has key (2, 35), since dept 2 holds only codes 30 and 40.
    EXPECT_FALSE(t.FindKey({2, 35}));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 10) << "a failed FindKey does not move";
    // One value against the two-field index matches on Dept alone. "2" is read as the number 2,
    // and the first row of dept 2 is 30.
    EXPECT_TRUE(t.FindKey({"2"})) << "a partial key; text for a number field";
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 30);
    // The nearest key at or after (2, 35) is (2, 40).
    t.FindNearest({2, 35});
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 40);
    t.FindNearest({QVariant()});
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 10) << "a blank key comes first";

    t.SetIndexName("");
    EXPECT_TRUE(t.FindKey({40}));
    // Text that is not a number finds nothing for the numeric key and does not throw.
    EXPECT_FALSE(t.FindKey({"forty"}));

    // Locate, in the current order, by any fields.
    t.First();
    // Without options Locate compares case, so "Bread" does not match "BREAD" and the cursor stays
    // on 10.
    EXPECT_FALSE(t.Locate("Name", {"BREAD"}));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 10);
    EXPECT_TRUE(t.Locate("Name", {"BREAD"}, LocateOption::CaseInsensitive));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 20);
    EXPECT_TRUE(t.Locate("name", {"B"}, LocateOption::CaseInsensitive | LocateOption::PartialKey));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 20) << "bagel (40) comes after Bread (20) in Code order";
    // Several fields are named with ';' and given one value each, and the text "2" matches the
    // number field Dept.
    EXPECT_TRUE(t.Locate("Dept;Name", {"2", "bagel"}));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 40);
    EXPECT_TRUE(t.Locate("Code", {"50"})) << "a number field matched by its text";
    EXPECT_FALSE(t.Locate("Code", {"fifty"}));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 50);
    // The count of values must equal the count of fields, and a mismatch fails with both counts in
    // the message.
    EXPECT_EQ(FailureOf([&] { t.Locate("Code;Name", {1}); }), "Locate: 2 fields but 1 values");

    t.SetIndexFieldNames("name");
    EXPECT_EQ(codes(t), QList<int>({10, 40, 20, 50, 30})) << "the Name index lends its case rule";
    // IndexDefs lists the three indexes in the order pluDef added them, so entry 2 is the Dept
    // index.
    EXPECT_EQ(t.IndexDefs().size(), 3);
    EXPECT_EQ(t.IndexDefs()[2].FieldList(), "Dept;Code");
}

TEST_F(TableCursorTest, RangesAndBookmarks)
{
    addSample();
    TableCursor t(Data(), "Default.tEcrPrgTecPLU");
    t.Open();
    t.SetRecNo(4);
    // Taken on code 40 in Code order, and used after the order and range have changed.
    const TableBookmark forty = t.GetBookmark();
    t.SetIndexName("Dept");
    // The range includes both ends: depts 1 to 2 hold codes 10, 20, 30 and 40, and 50 in dept 3 is
    // left out.
    t.SetRange({1}, {2});
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(codes(t), QList<int>({10, 20, 30, 40}));
    t.SetRange({2}, {2});
    EXPECT_EQ(codes(t), QList<int>({30, 40}));
    EXPECT_FALSE(t.FindKey({1})) << "FindKey searches inside the range";
    t.Last();
    // No row in the range has dept 3 or more, so the cursor ends on the range's last row, 40.
    t.FindNearest({3});
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 40) << "nothing in the range at or after 3";
    t.CancelRange();
    EXPECT_EQ(t.RecordCount(), 5);

    t.First();
    t.GotoBookmark(forty);
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 40);
    EXPECT_TRUE(t.BookmarkValid(forty));
    t.Delete();
    // Deleting the marked row leaves the bookmark invalid, and GotoBookmark then fails.
    EXPECT_FALSE(t.BookmarkValid(forty));
    EXPECT_EQ(FailureOf([&] { t.GotoBookmark(forty); }), "Record not found");
}

TEST_F(TableCursorTest, KeyViolationsKeepTheRowForCorrection)
{
    addSample();
    TableCursor t(Data(), "Default.tEcrPrgTecPLU");
    t.Open();
    t.Append();
    t.FieldByName("Code").SetAsInteger(30);
    t.FieldByName("Name").SetAsString("Copy");
    try {
        // A duplicate primary key throws DbeKeyViolation and leaves the row in Insert with its
        // values, so the code can be changed and posted again.
        t.Post();
        ADD_FAILURE();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), DbeKeyViolation);
        EXPECT_EQ(e.Message(), "Key violation. Code 30 already exists; change the code.");
    }
    EXPECT_EQ(t.State(), CursorState::Insert);
    EXPECT_EQ(t.FieldByName("Name").AsString(), "Copy");
    t.FieldByName("Code").SetAsInteger(31);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 6);

    // Blank keys equal each other, as the old engine held them.
    t.Append();
    // The first post with a blank Code is accepted, and the second below clashes with it.
    t.Post();
    t.Append();
    EXPECT_EQ(FailureOf([&] { t.Post(); }), "Key violation. Code (blank) already exists; change the code.");
    t.Cancel();
    // Editing a row keeps its own key.
    t.First();
    // The blank code sorts first, so First stands on that row, and posting an edit of it does not
    // clash with its own key.
    EXPECT_TRUE(t.FieldByName("Code").IsNull());
    t.Edit();
    t.FieldByName("Name").SetAsString("Blank");
    t.Post();
}

TEST_F(TableCursorTest, MasterAndDetail)
{
    Database& db = Data();
    // As checked below, AllPolls gives each posted row the next Poll Id: 1, 2, 3.
    SchemaEngine::CheckTable(db, AllPollsDef());
    TableDef dept("tEcrRptTecDept");
    dept.AddField("Poll Id", FieldType::Long).AddField("Number", FieldType::Long).AddField("Code", FieldType::Long);
    dept.AddIndex("", "Poll Id;Number;Code", IndexOption::Primary);
    SchemaEngine::CheckTable(db, dept);

    TableCursor polls(db, "AllPolls");
    TableCursor rows(db, "tEcrRptTecDept");
    rows.SetIndexFieldNames("Poll Id");
    // Set before Open. While the master is not open, the detail shows no rows.
    rows.SetMasterSource(&polls, "Poll Id");
    rows.Open();
    EXPECT_TRUE(rows.IsEmpty()) << "no master row: no detail rows";
    polls.Open();
    for (int p = 0; p < 3; ++p) {
        polls.Append();
        polls.FieldByName("EcrRptClass").SetAsString("tEcrRptTecDept");
        polls.Post();
        EXPECT_EQ(polls.FieldByName("Poll Id").AsInteger(), p + 1);
        // Poll p gets p + 1 detail rows, six in all.
        for (int n = 0; n < p + 1; ++n) {
            rows.Append();
            EXPECT_EQ(rows.FieldByName("Poll Id").AsInteger(), p + 1) << "the link field comes from the master";
            rows.FieldByName("Number").SetAsInteger(n);
            rows.Post();
        }
    }
    // The master stands on the poll it just posted, Id 3, so the detail shows that poll's 3 rows.
    EXPECT_EQ(rows.RecordCount(), 3);
    polls.First();
    EXPECT_EQ(rows.RecordCount(), 1);
    polls.Next();
    EXPECT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.FieldByName("Poll Id").AsInteger(), 2);

    // The cascade of a poll deletion: delete while the linked rows last.
    polls.BeforeDelete = [&](TableCursor&) {
        // Runs before the master's row is gone, while the detail still shows poll 2's two rows,
        // and deletes them one by one.
        rows.First();
        while (rows.RecordCount() > 0)
            rows.Delete();
    };
    polls.Delete();
    // After poll 2 is deleted, the master stands on poll 3 and the detail follows it. The table
    // keeps poll 1's row and poll 3's three rows.
    EXPECT_EQ(polls.FieldByName("Poll Id").AsInteger(), 3);
    EXPECT_EQ(rows.RecordCount(), 3);
    EXPECT_EQ(Column(db, "SELECT \"Poll Id\" FROM tEcrRptTecDept ORDER BY 1"), QStringList({"1", "3", "3", "3"}));
    polls.Close();
    // Closing the master empties the detail, and clearing the master source shows all four rows.
    EXPECT_TRUE(rows.IsEmpty());
    rows.SetMasterSource(nullptr, QString());
    EXPECT_EQ(rows.RecordCount(), 4);
}

TEST_F(TableCursorTest, CursorsSeeEachOthersWritesWhenTheyMove)
{
    addSample();
    TableCursor a(Data(), "Default.tEcrPrgTecPLU");
    TableCursor b(Data(), "Default.tEcrPrgTecPLU");
    a.Open();
    b.Open();
    b.Last();
    a.Append();
    a.FieldByName("Code").SetAsInteger(60);
    a.Post();
    a.First();
    a.Edit();
    a.FieldByName("Name").SetAsString("Apricot");
    a.Post();
    // b's count includes a's new row: 5 + 1 = 6.
    EXPECT_EQ(b.RecordCount(), 6);
    b.First();
    EXPECT_EQ(b.FieldByName("Name").AsString(), "Apricot");
    a.Edit();
    a.FieldByName("Name").SetAsString("Apple");
    a.Post();
    EXPECT_EQ(b.FieldByName("Name").AsString(), "Apricot") << "a shown row keeps its values until b moves";
    // Refresh rereads the current row where it stands, keeping RecNo 1.
    b.Refresh();
    EXPECT_EQ(b.FieldByName("Name").AsString(), "Apple");
    EXPECT_EQ(b.RecNo(), 1);
    a.Delete();
    // Code 10, b's row, is gone, so Edit fails and b stays in Browse.
    EXPECT_EQ(FailureOf([&] { b.Edit(); }), "Record/Key deleted.") << "b's row was deleted by a";
    EXPECT_EQ(b.State(), CursorState::Browse);
    b.Next();
    // Code 20 now holds b's old place, so Next goes to 30.
    EXPECT_EQ(b.FieldByName("Code").AsInteger(), 30) << "b moves on from where its row was";
}

TEST_F(TableCursorTest, EmptyTableAndTransactions)
{
    addSample();
    Database& db = Data();
    TableCursor t(db, "Default.tEcrPrgTecPLU");
    t.Open();
    {
        // tr is destroyed without Commit, which undoes both the append of 60 and EmptyTable, and
        // the open cursor counts the five rows again.
        Transaction tr(db);
        t.Append();
        t.FieldByName("Code").SetAsInteger(60);
        t.Post();
        t.EmptyTable();
        EXPECT_TRUE(t.IsEmpty());
        // left without Commit: rolled back
    }
    EXPECT_EQ(t.RecordCount(), 5);
    t.Last();
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 50);
    t.Close();
    // EmptyTable also works on a closed cursor, and the rows are gone once it is opened.
    t.EmptyTable();
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
}
