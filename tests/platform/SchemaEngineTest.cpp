/*
 * Tests SchemaEngine::CheckTable, which brings a stored table into line with a TableDef. It
 * creates a missing table, renames tables and fields, converts field types while keeping rows, and
 * adds fields and indexes. A bad definition or a failed conversion throws and leaves the table
 * untouched, and a table held open by a cursor is not restructured. The describe and rows helpers
 * turn a schema and a table's contents into strings, so states before and after a check can be
 * compared directly.
 */
#include "AllPollsDef.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCursor.h"

namespace {

class SchemaEngineTest : public StorageHome {};

// Gives one line per field as "Name:Type", with "(Size)" added only for a nonzero size. Then it
// gives one line per index with its name, its field list and its options. A primary index with an
// empty name prints as "index [Code] primary,unique".
QString describe(const TableDef& t)
{
    QStringList out;
    for (const FieldDef& f : t.Fields)
        out << QStringLiteral("%1:%2%3").arg(f.Name, FieldTypeName(f.Type), f.Size ? QStringLiteral("(%1)").arg(f.Size) : QString());
    for (const IndexDef& ix : t.Indexes) {
        QStringList opts;
        if (ix.IsPrimary())
            opts << "primary";
        if (ix.Options.testFlag(IndexOption::Unique))
            opts << "unique";
        if (ix.Options.testFlag(IndexOption::CaseInsensitive))
            opts << "nocase";
        out << QStringLiteral("index %1[%2]%3").arg(ix.Name, ix.FieldList(), opts.isEmpty() ? QString() : " " + opts.join(','));
    }
    return out.join('\n');
}

// Every row of a table in primary order, each as "field=value|...".
QStringList rows(Database& db, const QString& table)
{
    TableCursor t(db, table);
    t.Open();
    QStringList out;
    for (t.First(); !t.Eof(); t.Next()) {
        QStringList cells;
        for (int i = 0; i < t.FieldCount(); ++i)
            cells << t.Fields(i).FieldName() + "=" + t.Fields(i).AsString();
        out << cells.join('|');
    }
    return out;
}

// The starting Sales table has an AutoInc Id, a primary index on Code and a case-insensitive index
// on Name. Qty is stored as text so that later definitions can convert it.
TableDef version1()
{
    // The name carries a ".DB" extension, yet the table is then addressed as "Sales".
    TableDef t("Sales.DB");
    t.AddField("Id", FieldType::AutoInc)
        .AddField("Code", FieldType::Long)
        .AddField("Name", FieldType::Alpha, 10)
        .AddField("Amount", FieldType::Number)
        .AddField("Qty", FieldType::Alpha, 8)
        .AddField("Active", FieldType::Logical)
        .AddIndex("", "Code", IndexOption::Primary)
        .AddIndex("Name", "Name", IndexOption::CaseInsensitive);
    return t;
}

void fill(Database& db)
{
    TableCursor t(db, "Sales");
    t.Open();
    struct {
        int code;
        const char* name;
        double amount;
        const char* qty;
        bool active;
    } data[] = {{7, "Apples", 1.25, "12", true}, {3, "Pear drops", 250 / 100.0, "007", false}, {5, "", 3.5, "", true},
                {9, "Plums", -4, "-3", false}};
    for (const auto& d : data) {
        t.Append();
        t.FieldByName("Code").SetAsInteger(d.code);
        t.FieldByName("Name").SetAsString(d.name);
        t.FieldByName("Amount").SetAsFloat(d.amount);
        t.FieldByName("Qty").SetAsString(d.qty);
        t.FieldByName("Active").SetAsBoolean(d.active);
        t.Post();
    }
    // The newest number is deleted: it must not be handed out again, upgrades included.
    t.Last();
    // Last follows the primary order on Code, so the row reached is Code 9 with Id 4. Deleting it
    // leaves three rows.
    ASSERT_EQ(t.FieldByName("Code").AsInteger(), 9);
    t.Delete();
}

} // namespace

TEST_F(SchemaEngineTest, RowsSurviveTheNextDefinition)
{
    Database& db = Data();
    // On a database without the table, CheckTable creates it from the definition.
    SchemaEngine::CheckTable(db, version1());
    fill(db);
    const QStringList before = rows(db, "Sales");
    ASSERT_EQ(before.size(), 3);

    // Version 2: the table is renamed, "Name" renamed and widened, "Amount"
    // converted to Money, "Qty" from text to a Long, a new field at the end,
    // and the name index follows its field.
    TableDef v2("DeptSales;Sales");
    // The "New;Old" form renames a table or field, so the existing data moves under the new name.
    // A plain name is matched as it stands.
    v2.AddField("Id", FieldType::AutoInc)
        .AddField("Code", FieldType::Long)
        .AddField("Description;Name", FieldType::Alpha, 30)
        .AddField("Amount", FieldType::Money)
        .AddField("Qty", FieldType::Long)
        .AddField("Active", FieldType::Logical)
        .AddField("Checked", FieldType::Timestamp)
        .AddIndex("", "Code", IndexOption::Primary)
        .AddIndex("Description", "Description", IndexOption::CaseInsensitive)
        .AddIndex("Qty", "Qty");
    SchemaEngine::CheckTable(db, v2);

    EXPECT_FALSE(db.TableExists("Sales"));
    // ReadTable must find the table whatever the case of its name and must read back the same
    // schema the database holds.
    EXPECT_EQ(describe(*db.TableSchema("DeptSales")), describe(SchemaEngine::ReadTable(db, "deptsales")));
    // The primary index on Code is reported as unique as well, although it was declared only as
    // primary.
    EXPECT_EQ(describe(*db.TableSchema("DeptSales")),
              "Id:AutoInc\nCode:Long\nDescription:Alpha(30)\nAmount:Money\nQty:Long\nActive:Logical\nChecked:Timestamp\n"
              "index [Code] primary,unique\nindex Description[Description] nocase\nindex Qty[Qty]");
    // The rows follow Code order 3, 5, 7. Qty "007" became 7 and the empty Qty became an empty
    // value. The new Checked field is empty on every row.
    EXPECT_EQ(rows(db, "DeptSales"),
              QStringList({"Id=2|Code=3|Description=Pear drops|Amount=2.5|Qty=7|Active=False|Checked=",
                           "Id=3|Code=5|Description=|Amount=3.5|Qty=|Active=True|Checked=",
                           "Id=1|Code=7|Description=Apples|Amount=1.25|Qty=12|Active=True|Checked="}));
    // typeof shows that the converted values are stored as numbers, real for Money and integer for
    // Long, and not as the old text.
    EXPECT_EQ(Column(db, "SELECT typeof(Amount) || typeof(Qty) FROM DeptSales WHERE Code=7"), QStringList({"realinteger"}));

    TableCursor t(db, "DeptSales");
    t.Open();
    t.Append();
    t.FieldByName("code").SetAsInteger(11);
    t.Post();
    // AutoInc continues after the highest number ever issued, 4, and not after the highest number
    // still present, 3.
    EXPECT_EQ(t.FieldByName("Id").AsInteger(), 5) << "number 4 was handed out before the upgrade";
    t.Close();

    // Checking the same definition again changes nothing.
    SchemaEngine::CheckTable(db, v2);
    // The three upgraded rows plus the one just added make four.
    EXPECT_EQ(rows(db, "DeptSales").size(), 4);
}

TEST_F(SchemaEngineTest, NewFieldsAndRenamesInPlace)
{
    Database& db = Data();
    SchemaEngine::CheckTable(db, version1());
    fill(db);
    // The rowids are saved so the test can require that renames and an added field leave every
    // row's rowid unchanged.
    const QStringList ids = Column(db, "SELECT _rowid_ FROM Sales ORDER BY _rowid_");
    TableDef v = version1();
    v.Fields[2].Name = "Title";
    v.Fields[2].OldName = "Name";
    // Fields 3 and 4 swap names. OldName ties each one to its previous column, so the data follows
    // the field and not the name.
    v.Fields[3].Name = "Qty"; // two fields trade names
    v.Fields[3].OldName = "Amount";
    v.Fields[4].Name = "Amount";
    v.Fields[4].OldName = "Qty";
    // The name index is redefined on the renamed field. Keeping the old Name field in it would
    // make the definition invalid.
    v.Indexes[1] = IndexDef{"Title", {"Title"}, IndexOption::CaseInsensitive};
    v.AddField("Note", FieldType::Memo);
    // Qty (was Amount) keeps the Number layout and Amount (was Qty) the Alpha one: no conversion.
    v.Fields[3].Type = FieldType::Number;
    v.Fields[4].Type = FieldType::Alpha;
    v.Fields[4].Size = 8;
    SchemaEngine::CheckTable(db, v);
    EXPECT_EQ(Column(db, "SELECT _rowid_ FROM Sales ORDER BY _rowid_"), ids);
    // The last row in Code order is Code 7, since 9 was deleted. Qty shows the old Amount 1.25 and
    // Amount shows the old Qty "12".
    EXPECT_EQ(rows(db, "Sales").last(), "Id=1|Code=7|Title=Apples|Qty=1.25|Amount=12|Active=True|Note=");
}

TEST_F(SchemaEngineTest, FailureLeavesTheTableAsItWas)
{
    Database& db = Data();
    SchemaEngine::CheckTable(db, version1());
    fill(db);
    const QString shape = describe(*db.TableSchema("Sales"));
    const QStringList content = rows(db, "Sales");

    // Each case changes a fresh copy of version1 and must throw EDBEngineError with the listed
    // code. After each case, the schema and the rows must equal the ones saved before.
    struct Case {
        const char* what;
        std::function<void(TableDef&)> change;
        int code;
    } cases[] = {
        {"text that is no number", [](TableDef& d) { d.Fields[2].Type = FieldType::Long; d.Fields[2].Size = 0; }, DbeConversion},
        {"keys no longer unique", [](TableDef& d) { d.Indexes[0].Fields = QStringList{"Active"}; }, DbeKeyViolation},
        {"an Alpha without size", [](TableDef& d) { d.Fields[4].Size = 0; }, DbeBadDefinition},
        {"an index on a missing field", [](TableDef& d) { d.AddIndex("X", "Nothing"); }, DbeBadDefinition},
        {"a field defined twice", [](TableDef& d) { d.AddField("CODE", FieldType::Long); }, DbeBadDefinition},
        {"two AutoInc fields", [](TableDef& d) { d.AddField("Id2", FieldType::AutoInc); }, DbeBadDefinition},
    };
    for (const Case& c : cases) {
        TableDef d = version1();
        c.change(d);
        try {
            SchemaEngine::CheckTable(db, d);
            // Reaching this line means CheckTable accepted the change.
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.what << ": " << e.what();
        }
        EXPECT_EQ(describe(*db.TableSchema("Sales")), shape) << c.what;
        EXPECT_EQ(rows(db, "Sales"), content) << c.what;
    }

    // A table open in a cursor is not restructured under it; an unchanged check passes.
    TableCursor open(db, "Sales");
    open.Open();
    // A definition that matches the table needs no restructure, so it passes even while the cursor
    // is open.
    SchemaEngine::CheckTable(db, version1());
    TableDef wider = version1();
    wider.Fields[2].Size = 20;
    try {
        SchemaEngine::CheckTable(db, wider);
        ADD_FAILURE() << "restructured while open";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), DbeTableBusy);
    }
    // The open cursor still sees the Name field at its old width of 10.
    EXPECT_EQ(open.FieldByName("Name").Size(), 10);
}

TEST_F(SchemaEngineTest, AllPollsFromItsFieldAndIndexLists)
{
    Database& db = Data();
    SchemaEngine::CheckTable(db, AllPollsDef());
    const TableDef t = SchemaEngine::ReadTable(db, "AllPolls");
    // AllPollsDef builds a table of 24 fields with 6 indexes.
    ASSERT_EQ(t.Fields.size(), 24);
    ASSERT_EQ(t.Indexes.size(), 6);
    EXPECT_EQ(describe(t),
              "Poll Id:AutoInc\nEcrRptClass:Alpha(32)\nReport Name:Alpha(24)\nEcrClass:Alpha(24)\nPoll Date:Timestamp\n"
              "Ecr Date:Timestamp\nFrom Date:Timestamp\nTo Date:Timestamp\nPoll Type:Alpha(16)\nPolled Area:Alpha(16)\n"
              "Machine Id:Alpha(24)\nStore Number:Long\nMachine Number:Long\nZ Counter:Long\nData Type:Alpha(24)\nROM:Long\n"
              "Misc Info 1:Long\nMisc Info 2:Long\nMisc Info 3:Long\nMisc Info 4:Long\nMisc Info 5:Long\n"
              "Misc Data 1:Alpha(32)\nMisc Data 2:Alpha(32)\nMisc Data 3:Alpha(32)\n"
              "index [Poll Id;EcrRptClass] primary,unique\nindex Machine Id[Machine Id;Poll Date] nocase\n"
              "index Ecr Date[Ecr Date]\nindex Poll Date[Poll Date]\nindex Report Name[Report Name] nocase\n"
              "index InventoryUpdate[Report Name;Poll Type;Polled Area] nocase");
    // SQLite names each index as the table name, "@" and the index name, so the unnamed primary
    // index becomes "AllPolls@".
    const QStringList sqlite = Column(db, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='AllPolls' ORDER BY name");
    EXPECT_EQ(sqlite, QStringList({"AllPolls@", "AllPolls@Ecr Date", "AllPolls@InventoryUpdate", "AllPolls@Machine Id",
                                   "AllPolls@Poll Date", "AllPolls@Report Name"}));
    // The definition of an up-to-date table is a no-op, and the table file name may carry its extension.
    const QString sql = Column(db, "SELECT group_concat(sql, ';') FROM sqlite_master WHERE tbl_name='AllPolls'").first();
    SchemaEngine::CheckTable(db, AllPollsDef());
    // The stored SQL of the table and its indexes must be unchanged after the second check.
    EXPECT_EQ(Column(db, "SELECT group_concat(sql, ';') FROM sqlite_master WHERE tbl_name='AllPolls'").first(), sql);
}

TEST_F(SchemaEngineTest, DeclaredTypesKeepTheirAffinity)
{
    Database& db = Data();
    TableDef t("Types");
    // Each field is named after its type code. The first code gets size 5 and every other code
    // gets size 1.
    for (int code = 257; code <= 271; ++code)
        t.AddField(FieldTypeName(FieldType(code)), code, code == 257 ? 5 : 1);
    SchemaEngine::CheckTable(db, t);
    EXPECT_EQ(describe(*db.TableSchema("types")), describe(t));
    TableCursor c(db, "Types");
    c.Open();
    c.Append();
    c.FieldByName("Alpha").SetAsString("00123");
    c.FieldByName("Short").SetAsString("0042");
    c.FieldByName("Date").SetAsString("2003-03-05");
    c.Post();
    // The Alpha field keeps "00123" as text with its zeros, the Short field stores "0042" as an
    // integer, and the date text reads back as written.
    EXPECT_EQ(Column(db, "SELECT typeof(Alpha) || ' ' || Alpha || ' ' || typeof(Short) || ' ' || Date FROM Types"),
              QStringList({"text 00123 integer 2003-03-05"}));
}
