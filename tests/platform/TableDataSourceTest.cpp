// A table cursor as the report engine's data source: moving, field texts by
// the field's kind, a detail cursor limited by its master, and group footers
// that step back one row.

#include "ReportEngine.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCursor.h"
#include "TableDataSource.h"

namespace {

class TableDataSourceTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        TableDef t("Sales");
        t.AddField("Poll Id", FieldType::Long)
            .AddField("Number", FieldType::Long)
            .AddField("Dept", FieldType::Short)
            .AddField("Name", FieldType::Alpha, 16)
            .AddField("GS Amount", FieldType::Money)
            .AddField("GS Count", FieldType::Number)
            .AddField("When", FieldType::Timestamp)
            .AddField("Day", FieldType::Date)
            .AddField("Taxed", FieldType::Logical)
            .AddIndex("", "Poll Id;Number", IndexOption::Primary);
        SchemaEngine::CheckTable(Data(), t);
        cursor = std::make_unique<TableCursor>(Data(), "Sales");
        cursor->Open();
        struct Row {
            int poll, number, dept;
            const char* name;
            QVariant amount, count;
        };
        const Row rows[] = {
            {1, 1, 1, "BREAD", 1234.5, 3.0}, {1, 2, 1, "MILK", -3.0, QVariant()}, {1, 3, 2, "SOAP", QVariant(), 0.5},
            {2, 1, 7, "OTHER POLL", 1.0, 1.0},
        };
        for (const Row& r : rows) {
            cursor->Append();
            cursor->FieldByName("Poll Id").SetAsInteger(r.poll);
            cursor->FieldByName("Number").SetAsInteger(r.number);
            cursor->FieldByName("Dept").SetAsInteger(r.dept);
            cursor->FieldByName("Name").SetAsString(QLatin1String(r.name));
            cursor->FieldByName("GS Amount").SetValue(r.amount);
            cursor->FieldByName("GS Count").SetValue(r.count);
            if (r.number == 1) {
                cursor->FieldByName("When").SetAsDateTime(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0));
                cursor->FieldByName("Day").SetAsDateTime(EncodeDate(2024, 3, 5));
                cursor->FieldByName("Taxed").SetAsBoolean(true);
            }
            cursor->Post();
        }
    }
    std::unique_ptr<TableCursor> cursor;
};

} // namespace

// Rows come in the order of the primary index, Poll Id then Number: BREAD, MILK, SOAP, OTHER POLL.
TEST_F(TableDataSourceTest, MovesAsTheReportEngineExpects)
{
    TableDataSource src(*cursor);
    ASSERT_TRUE(src.First());
    // The lower case name still finds the Name field, so field names are matched without regard to
    // case.
    EXPECT_EQ(src.FieldValue("name").toString(), "BREAD");
    EXPECT_FALSE(src.Prior()) << "Prior on the first row stays and answers false";
    EXPECT_EQ(src.FieldValue("Name").toString(), "BREAD");
    EXPECT_TRUE(src.Next());
    EXPECT_TRUE(src.Next());
    EXPECT_TRUE(src.Prior());
    EXPECT_EQ(src.FieldValue("Name").toString(), "MILK");
    EXPECT_TRUE(src.Next());
    EXPECT_TRUE(src.Next());
    EXPECT_FALSE(src.Next()) << "Next on the last row stays and answers false";
    EXPECT_EQ(src.FieldValue("Name").toString(), "OTHER POLL");

    // FieldIndex counts from zero in the table's field order: GS Amount is the fifth field, so it
    // is 4. The upper case name still matches.
    EXPECT_EQ(src.FieldIndex("GS AMOUNT"), 4);
    EXPECT_EQ(src.FieldIndex("Missing"), -1);
    // An unknown name gives -1 from FieldIndex, but FieldValue throws instead of returning a
    // value.
    EXPECT_THROW(src.FieldValue("Missing"), EReportError);

    // With the cursor closed there are neither rows nor fields, so First fails and every name
    // gives -1.
    cursor->Close();
    EXPECT_FALSE(src.First());
    EXPECT_EQ(src.FieldIndex("Name"), -1);
    cursor->Open();
    // The range covers Poll Id 9 only, and no row has that poll.
    cursor->SetRange({9}, {9});
    EXPECT_FALSE(src.First()) << "an empty range has no rows";
    EXPECT_FALSE(src.Next());
    EXPECT_FALSE(src.Prior());
    // With no current row, Value gives a null value rather than throwing.
    EXPECT_TRUE(src.Value(0).isNull());
}

TEST_F(TableDataSourceTest, FieldsPrintByTheirKind)
{
    TableDataSource src(*cursor);
    ASSERT_TRUE(src.First());
    // Looks up the field's index, then asks DisplayText for that column of the current row.
    const auto text = [&](const char* f) { return src.DisplayText(src.FieldIndex(QLatin1String(f))); };
    // Money prints with a currency sign and thousands separators. A negative amount prints in
    // parentheses, as on MILK below.
    EXPECT_EQ(text("GS Amount"), "$1,234.50");
    EXPECT_EQ(text("GS Count"), "3");
    EXPECT_EQ(text("Dept"), "1");
    // The date plus the time 14:07:09 prints on a 12-hour clock as 2:07:09 PM.
    EXPECT_EQ(text("When"), "3/5/2024 2:07:09 PM");
    EXPECT_EQ(text("Day"), "3/5/2024");
    EXPECT_EQ(text("Taxed"), "True");
    src.Next();
    EXPECT_EQ(text("GS Amount"), "($3.00)");
    // MILK's count was set from an empty QVariant, so the field is null.
    EXPECT_EQ(text("GS Count"), "") << "null prints nothing";
    // Only the rows numbered 1 were given a timestamp, so MILK has none.
    EXPECT_EQ(text("When"), "");
    src.Next();
    EXPECT_EQ(text("GS Count"), "0.5");
    // ReportKindOf maps each storage type to a report kind, and AutoInc prints as a plain integer.
    EXPECT_EQ(ReportKindOf(FieldType::AutoInc), ReportFieldKind::Integer);
    EXPECT_EQ(ReportKindOf(FieldType::Time), ReportFieldKind::Time);
}

TEST_F(TableDataSourceTest, ReportOverADetailCursorWithGroupFooters)
{
    // The poll table's row decides which rows the report prints.
    TableDef polls("Polls");
    polls.AddField("Poll Id", FieldType::Long).AddIndex("", "Poll Id", IndexOption::Primary);
    SchemaEngine::CheckTable(Data(), polls);
    TableCursor poll(Data(), "Polls");
    poll.Open();
    for (int id : {1, 2}) {
        poll.Append();
        poll.FieldByName("Poll Id").SetAsInteger(id);
        poll.Post();
    }
    // The detail index begins with the link field Poll Id. Only Sales rows whose Poll Id equals
    // the poll cursor's current Poll Id are then visible.
    cursor->SetIndexFieldNames("Poll Id;Number");
    cursor->SetMasterSource(&poll, "Poll Id");
    // Poll 1 limits the detail to BREAD and MILK (Dept 1) and SOAP (Dept 2), so the Dept group
    // breaks once.
    ASSERT_TRUE(poll.FindKey({1}));

    TableDataSource rows(*cursor);
    Report r;
    r.SetDataSource(&rows);
    ReportGroup& g = r.AddGroup("DeptHead", 5, "Dept");
    g.Header->AddField("qrDept", "Dept", 0, 0);
    ReportBand* foot = r.AddGroupFooter(g, "DeptFoot", 5);
    foot->AddField("qrLast", "Name", 0, 0); // printed while the group's last row is current
    // The sum covers the group's rows: 1234.5 + (-3.0) = 1231.5 gives $1,231.50. SOAP's null
    // amount adds nothing and gives $0.00.
    foot->AddSum("qrSum", "GS Amount", 50, 0).SetMask("$###,##0.00");
    ReportBand* detail = r.AddBand(BandKind::Detail, "Detail", 5);
    detail->AddField("qrName", "Name", 0, 0);
    detail->AddField("qrAmount", "GS Amount", 50, 0);
    // SOAP's detail amount is empty because its GS Amount is null.
    EXPECT_EQ(r.Layout().Dump(), "page 1 of 1\n"
                                 "  DeptHead: 1\n"
                                 "  Detail: BREAD | $1,234.50\n"
                                 "  Detail: MILK | ($3.00)\n"
                                 "  DeptFoot: MILK | $1,231.50\n"
                                 "  DeptHead: 2\n"
                                 "  Detail: SOAP | \n"
                                 "  DeptFoot: SOAP | $0.00\n");
    // Moving the master row changes the rows the same data source yields. The next layout sees
    // only poll 2's single row, in Dept 7.
    ASSERT_TRUE(poll.FindKey({2}));
    EXPECT_EQ(r.Layout().Dump(), "page 1 of 1\n"
                                 "  DeptHead: 7\n"
                                 "  Detail: OTHER POLL | $1.00\n"
                                 "  DeptFoot: OTHER POLL | $1.00\n");
}
