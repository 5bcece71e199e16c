// Statements a closed cursor leaves prepared for the table's next cursors:
// the next cursor reads what the table holds now, whatever changed in
// between (rows, the definition, the table made again by plain SQL, a
// rollback, the database closed); two cursors open at once never share one;
// a kept statement holds no read of the file and no table, and none
// outlives its connection.

#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCursor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

namespace {

constexpr int kKeptRows = 150; // more than a page of rows

// Items by id and by name; `note` adds a field (the definition changed).
TableDef keptItems(bool note = false)
{
    TableDef t("Items");
    t.AddField("Id", FieldType::Long).AddField("Name", FieldType::Alpha, 12);
    t.AddIndex("", "Id", IndexOption::Primary).AddIndex("ByName", "Name", IndexOption::CaseInsensitive);
    if (note)
        t.AddField("Note", FieldType::Alpha, 20);
    return t;
}

void fillItems(Database& db, int from, int to, const QString& name)
{
    Transaction tr(db);
    for (int id = from; id <= to; ++id)
        db.Exec("INSERT INTO Items (Id, Name) VALUES (?, ?)", {id, QString("%1 %2").arg(name).arg(id)});
    tr.Commit();
}

// Every row as the cursor walks it, both ways and by name, and a few found by key.
QStringList walked(TableCursor& c)
{
    QStringList out;
    for (c.First(); !c.Eof(); c.Next())
        out << c.FieldByName("Id").AsString() + ':' + c.FieldByName("Name").AsString();
    for (c.Last(); !c.Bof(); c.Prior())
        out << c.FieldByName("Id").AsString();
    c.SetIndexName("ByName");
    for (c.First(); !c.Eof(); c.Next())
        out << c.FieldByName("Id").AsString();
    c.SetIndexName("");
    for (int id : {1, kKeptRows / 2, kKeptRows + 7})
        out << (c.FindKey({id}) ? c.FieldByName("Name").AsString() : QStringLiteral("-"));
    out << QString::number(c.RecordCount());
    return out;
}

// The same walk with plain SQL.
QStringList expectedWalk(Database& db)
{
    QStringList out = Column(db, "SELECT Id || ':' || Name FROM Items ORDER BY Id");
    out << Column(db, "SELECT Id FROM Items ORDER BY Id DESC");
    out << Column(db, "SELECT Id FROM Items ORDER BY Name COLLATE NOCASE, Id");
    for (int id : {1, kKeptRows / 2, kKeptRows + 7}) {
        const QStringList name = Column(db, QString("SELECT Name FROM Items WHERE Id = %1").arg(id));
        out << (name.isEmpty() ? QStringLiteral("-") : name.first());
    }
    out << Column(db, "SELECT COUNT(*) FROM Items");
    return out;
}

// Qt's warnings of the run, for queries left alive past their connection.
QStringList g_keptWarnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_keptWarnings << text;
}

class KeptStatementsHome : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        SchemaEngine::CheckTable(Data(), keptItems());
        fillItems(Data(), 1, kKeptRows, "item");
    }
    // A cursor that walks the table and closes, leaving its statements.
    void walkAndClose()
    {
        TableCursor c(Data(), "Items");
        c.Open();
        EXPECT_EQ(walked(c), expectedWalk(Data()));
        c.Close();
    }
};

struct KeptCase {
    const char* Name;
    std::function<void(Database&)> Change;
};

} // namespace

TEST_F(KeptStatementsHome, TheNextCursorReadsWhatTheTableHoldsNow)
{
    const KeptCase cases[] = {
        {"nothing changed", [](Database&) {}},
        {"rows written and deleted by SQL",
         [](Database& db) {
             fillItems(db, kKeptRows + 1, kKeptRows + 20, "more");
             db.Exec("DELETE FROM Items WHERE Id % 3 = 0");
         }},
        {"a field added by the schema engine",
         [](Database& db) {
             SchemaEngine::CheckTable(db, keptItems(true));
             db.Exec("UPDATE Items SET Name = 'renamed' WHERE Id = 1");
         }},
        {"the table dropped and made again by plain SQL",
         [](Database& db) {
             const QStringList made =
                 Column(db, "SELECT sql FROM sqlite_master WHERE tbl_name = 'Items' AND type IN ('table', 'index') "
                            "ORDER BY type = 'index'");
             db.Exec("DROP TABLE Items");
             for (const QString& sql : made)
                 db.Exec(sql);
             fillItems(db, 5, kKeptRows + 10, "again");
         }},
        {"rows written in a transaction rolled back",
         [](Database& db) {
             Transaction tr(db);
             db.Exec("DELETE FROM Items WHERE Id < 100");
         }},
        {"the table deleted and defined again", [](Database& db) {
             db.DeleteTable("Items");
             SchemaEngine::CheckTable(db, keptItems());
             fillItems(db, 3, 40, "new");
         }},
        {"the database closed and opened again", [](Database& db) { db.Close(); }},
    };
    for (const KeptCase& k : cases) {
        SCOPED_TRACE(k.Name);
        walkAndClose();
        k.Change(Data());
        walkAndClose();
    }
}

TEST_F(KeptStatementsHome, CursorsOpenAtOnceEachHaveTheirOwnStatements)
{
    walkAndClose();
    walkAndClose(); // the table now keeps a second cursor's statements too
    TableCursor a(Data(), "Items"), b(Data(), "Items");
    a.Open();
    b.Open();
    b.Last();
    // Walking towards each other, page by page: neither disturbs the other's reading.
    for (int id = 1; id <= kKeptRows; ++id) {
        ASSERT_EQ(a.FieldByName("Id").AsInteger(), id);
        ASSERT_EQ(b.FieldByName("Id").AsInteger(), kKeptRows + 1 - id);
        a.Next();
        b.Prior();
    }
    EXPECT_TRUE(a.Eof() && b.Bof());
}

TEST_F(KeptStatementsHome, AKeptStatementHoldsNoReadAndNoneOutlivesItsConnection)
{
    walkAndClose();
    {
        // Another connection writes and checkpoints the whole log: no read of
        // this one's stands in the way.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "kept checkpoint");
        other.setDatabaseName(Data().FilePath());
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec("INSERT INTO Items (Id, Name) VALUES (1000, 'other')"));
        ASSERT_TRUE(q.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << "the checkpoint was blocked by a reader";
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("kept checkpoint");
    // The table can be dropped while its statements are kept.
    EXPECT_NO_THROW(Data().Exec("DROP TABLE Items"));
    SchemaEngine::CheckTable(Data(), keptItems());
    walkAndClose();

    g_keptWarnings.clear();
    const QtMessageHandler was = qInstallMessageHandler(keepWarning);
    CloseAllDatabases();
    qInstallMessageHandler(was);
    EXPECT_TRUE(g_keptWarnings.isEmpty()) << g_keptWarnings.join('\n').toStdString();
}
