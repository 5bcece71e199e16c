// A whole table's count of rows, kept beside it instead of counted: exact
// after whatever writes the rows (a cursor, statements of their own, a
// replacing insert, bulk deletes, another connection, rolled-back
// transactions and savepoints, the table made again), and made from the
// rows of a file written before counts were kept.

#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCounts.h"
#include "TableCursor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

namespace {

// SetUp puts in this many rows, and each case puts them back, so the expected counts are written
// relative to it.
constexpr int kCountRows = 300;

// withNote adds a third field, so CheckTable sees a different definition from the one the table
// was made with.
TableDef countItems(bool withNote = false)
{
    TableDef t("Items");
    t.AddField("Id", FieldType::Long).AddField("Name", FieldType::Alpha, 12);
    if (withNote)
        t.AddField("Note", FieldType::Alpha, 20);
    t.AddIndex("", "Id", IndexOption::Primary);
    return t;
}

// Counts by scanning the table in SQL, giving the true figure that the kept count and the cursor
// are checked against. It returns -1 only if the query yields no row.
qint64 countedRows(Database& db)
{
    QSqlQuery q = db.Exec("SELECT COUNT(*) FROM Items");
    return q.next() ? q.value(0).toLongLong() : -1;
}

// The count as kept, or -1 when no count of Items is kept.
qint64 keptRows(Database& db)
{
    // Checked first so the SELECT below never runs against a store that has not been made yet.
    if (!db.TableExists(TableCounts::StoreName))
        return -1;
    // The store is queried under the lower-cased name 'items'.
    QSqlQuery q = db.Exec("SELECT n FROM \"_RowCounts\" WHERE name = 'items'");
    return q.next() ? q.value(0).toLongLong() : -1;
}

// A cursor's RecordCount is what makes a missing count exist, as the test of a file from before
// counts were kept relies on.
int cursorCount(Database& db)
{
    TableCursor c(db, "Items");
    c.Open();
    return c.RecordCount();
}

class TableCountsHome : public StorageHome {
protected:
    // Rows go in through plain SQL in one committed transaction, so no count is kept when a test
    // body begins.
    void SetUp() override
    {
        StorageHome::SetUp();
        SchemaEngine::CheckTable(Data(), countItems());
        Transaction tr(Data());
        for (int id = 1; id <= kCountRows; ++id)
            Data().Exec("INSERT INTO Items (Id, Name) VALUES (?, ?)", {id, QString("item %1").arg(id)});
        tr.Commit();
    }
    // The cursor's count, the kept one and the rows themselves agree.
    void expectExact(qint64 rows, const char* after)
    {
        // The order matters: cursorCount runs before keptRows, so a count that is missing or was
        // dropped is made again before it is read.
        EXPECT_EQ(countedRows(Data()), rows) << after;
        EXPECT_EQ(cursorCount(Data()), rows) << after;
        EXPECT_EQ(keptRows(Data()), rows) << after << ": the count is kept again";
    }
};

// Write is run against the database; Rows is the exact count the table must hold afterwards.
struct CountCase {
    const char* Name;
    std::function<void(Database&)> Write;
    qint64 Rows; // the rows afterwards
};

} // namespace

TEST_F(TableCountsHome, TheKeptCountFollowsEveryWayRowsAreWrittenOrRolledBack)
{
    // Only Id is set, so Name stays blank.
    const auto insertRows = [](Database& db, int from, int to) {
        for (int id = from; id <= to; ++id)
            db.Exec("INSERT INTO Items (Id) VALUES (?)", {id});
    };
    const std::vector<CountCase> cases = {
        {"rows appended with a cursor",
         [](Database& db) {
             TableCursor c(db, "Items");
             c.Open();
             for (int id = 1001; id <= 1003; ++id) {
                 c.Append();
                 c.FieldByName("Id").SetAsInteger(id);
                 c.Post();
             }
             // Deleting the first row after three appends leaves 300 + 3 - 1 = 302 rows.
             c.First();
             c.Delete();
         },
         kCountRows + 2},
        {"a replacing insert over a row that is there",
         [](Database& db) {
             // Id 5 is already there, so its row is replaced rather than added; only 2000 is new,
             // giving 301.
             db.Exec("INSERT OR REPLACE INTO Items (Id, Name) VALUES (5, 'again'), (2000, 'new')");
         },
         kCountRows + 1},
        {"a delete of many rows, then of all of them, then rows again",
         [&](Database& db) {
             // Leaves ids 1 to 100, which EmptyTable then removes, before seven rows go in.
             db.Exec("DELETE FROM Items WHERE Id > 100");
             TableCursor c(db, "Items");
             c.EmptyTable();
             insertRows(db, 1, 7);
         },
         7},
        {"a transaction rolled back",
         [&](Database& db) {
             // tr is never committed, so leaving the lambda undoes the hundred inserts and the
             // fifty deletes, and the count must be 300 again.
             Transaction tr(db);
             insertRows(db, 5000, 5099);
             db.Exec("DELETE FROM Items WHERE Id <= 50");
         },
         kCountRows},
        {"a savepoint rolled back inside a committed transaction",
         [&](Database& db) {
             Transaction outer(db);
             insertRows(db, 5000, 5009);
             {
                 // inner ends uncommitted, which undoes its 50 inserts and its delete, while the
                 // outer's 10 rows are committed: 310.
                 Transaction inner(db);
                 insertRows(db, 6000, 6049);
                 db.Exec("DELETE FROM Items WHERE Id <= 200");
             }
             outer.Commit();
         },
         kCountRows + 10},
        {"rows written by another connection to the file",
         [&](Database& db) {
             {
                 // A separate Qt connection to the same file writes without going through the
                 // Database object: 3 rows added and 1 deleted give 302.
                 QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "another writer");
                 other.setDatabaseName(db.FilePath());
                 ASSERT_TRUE(other.open());
                 QSqlQuery q(other);
                 ASSERT_TRUE(q.exec("INSERT INTO Items (Id) VALUES (7001), (7002), (7003)"));
                 ASSERT_TRUE(q.exec("DELETE FROM Items WHERE Id = 1"));
             }
             // Removed after the block, once the connection's handles and query have been
             // destroyed.
             QSqlDatabase::removeDatabase("another writer");
         },
         kCountRows + 2},
        {"the table dropped and made again",
         [&](Database& db) {
             // The remade table holds four rows, and no count from the dropped table may carry
             // over.
             db.DeleteTable("Items");
             SchemaEngine::CheckTable(db, countItems());
             insertRows(db, 1, 4);
         },
         4},
        {"the table's definition changed (its rows copied into a new table)",
         [](Database& db) { SchemaEngine::CheckTable(db, countItems(true)); },
         kCountRows},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Database& db = Data();
        // Back to the rows of SetUp, with the count kept.
        db.Exec("DELETE FROM Items");
        Transaction tr(db);
        insertRows(db, 1, kCountRows);
        tr.Commit();
        ASSERT_EQ(cursorCount(db), kCountRows);
        ASSERT_EQ(keptRows(db), kCountRows);
        c.Write(db);
        expectExact(c.Rows, c.Name);
        // Puts back the plain definition after the definition-change case, so each case starts on
        // the same table.
        SchemaEngine::CheckTable(db, countItems());
    }
}

TEST_F(TableCountsHome, AFileFromBeforeCountsWereKeptIsCountedOnceAndKeptFromThen)
{
    ASSERT_EQ(keptRows(Data()), -1) << "nothing kept until a count is asked for";
    // SetUp's plain inserts do not make the store.
    ASSERT_FALSE(Data().TableNames().contains(TableCounts::StoreName));
    expectExact(kCountRows, "the first count");
    Data().Exec("INSERT INTO Items (Id) VALUES (9001)");
    expectExact(kCountRows + 1, "a row added");
    // TableNames leaves the store out even once it exists; keptRows finds the store through
    // TableExists.
    EXPECT_FALSE(Data().TableNames().contains(TableCounts::StoreName)) << "the counts are no table of the data";
}

TEST_F(TableCountsHome, ACountFirstMadeInsideATransactionThatIsRolledBackIsMadeAgain)
{
    {
        // The cursor's count here makes the kept count inside the transaction, so the rollback at
        // the end of the block takes it away with the inserted row.
        Transaction tr(Data());
        Data().Exec("INSERT INTO Items (Id) VALUES (9001)");
        EXPECT_EQ(cursorCount(Data()), kCountRows + 1);
    }
    EXPECT_EQ(keptRows(Data()), -1) << "the count went with the transaction";
    expectExact(kCountRows, "after the rollback");
}

TEST_F(TableCountsHome, AFileLockedByAnotherWriterIsCountedAsItStands)
{
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "other writer");
        writer.setDatabaseName(Data().FilePath());
        ASSERT_TRUE(writer.open());
        QSqlQuery w(writer);
        // BEGIN IMMEDIATE takes the file's write lock, so Data() can still read the 300 committed
        // rows but cannot write a count.
        ASSERT_TRUE(w.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(w.exec("INSERT INTO Items (Id) VALUES (9001)"));
        EXPECT_EQ(cursorCount(Data()), kCountRows) << "the committed rows, counted";
        EXPECT_EQ(keptRows(Data()), -1) << "no count could be made";
        ASSERT_TRUE(w.exec("COMMIT"));
    }
    QSqlDatabase::removeDatabase("other writer");
    // Once the other writer commits and its connection is removed, the count is made from 301
    // rows.
    expectExact(kCountRows + 1, "once the file can be written");
}
