// Table backup and text export: the line format (CSV quoting of commas,
// quotes and line breaks, everything else as it stands), the blob files
// beside the text, whole-table export and import with their rules on
// existing keys, the header import, and the poll exports' line layouts.

#include "GlobalValues.h"
#include "KDbBckp.h"
#include "RecordingUi.h"
#include "SchemaEngine.h"
#include "StorageHome.h"
#include "TableCursor.h"

#include <QDir>
#include <QFile>

namespace {

// A program-like table: "Code" primary, a text, an amount, a flag, a date and a memo.
TableDef itemDef()
{
    // Code is the only primary-key field, so the import tests decide which rows already exist by
    // Code alone.
    TableDef t("Default.tEcrPrgTecPLU");
    t.AddField("Code", FieldType::Long)
        .AddField("Name", FieldType::Alpha, 20)
        .AddField("Price", FieldType::Money)
        .AddField("Active", FieldType::Logical)
        .AddField("DtModified", FieldType::Timestamp)
        .AddField("Note", FieldType::Memo)
        .AddIndex("", "Code", IndexOption::Primary);
    return t;
}

// One row to add. Active is not kept here: add derives it from Code being odd.
struct Item {
    int Code;
    QString Name;
    double Price;
    QString Note; // empty: no memo
    // A value of 0 leaves DtModified unset, so the row has no modification date.
    TDateTime Modified = 0;
};

class KDbBckpTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        // The table is created from itemDef before each test, and the backup works on the database
        // behind the data alias.
        SchemaEngine::CheckTable(Data(), itemDef());
        backup.SetDatabaseName(GetDataAlias());
    }
    void add(const QList<Item>& items, const QString& table = "Default.tEcrPrgTecPLU")
    {
        TableCursor t(Data(), table);
        t.Open();
        for (const Item& it : items) {
            t.Append();
            t.FieldByName("Code").SetAsInteger(it.Code);
            t.FieldByName("Name").SetAsString(it.Name);
            t.FieldByName("Price").SetAsFloat(it.Price);
            // Odd codes are active, so export lines show True for codes 1 and 3 and False for code
            // 2.
            t.FieldByName("Active").SetAsBoolean(it.Code % 2 == 1);
            if (it.Modified != 0)
                t.FieldByName("DtModified").SetAsDateTime(it.Modified);
            t.FieldByName("Note").SetAsString(it.Note);
            t.Post();
        }
    }
    // "code|name|price|active|note" of every row, in key order.
    QStringList rows(const QString& table = "Default.tEcrPrgTecPLU")
    {
        TableCursor t(Data(), table);
        t.Open();
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(t.FieldByName("Code").AsString(), t.FieldByName("Name").AsString(),
                            t.FieldByName("Price").AsString(), t.FieldByName("Active").AsString(),
                            t.FieldByName("Note").AsString());
        return out;
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // A missing file reads as <missing>, so a comparison fails with a visible value instead of
        // an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Export and import file names are relative to the backup's WorkDir.
    QString work(const QString& name) const { return backup.WorkDir + "/" + name; }

    RecordingUi ui;
    TKDBBackup backup;
};

TEST_F(KDbBckpTest, ValuesAreQuotedOnlyWhenTheyHoldACommaAQuoteOrALineBreak)
{
    struct Case {
        const char* value;
        const char* written;
    };
    // Only a comma, a quote or a line break forces quoting. Inner quotes are doubled, and leading
    // or trailing spaces are kept without quotes.
    const Case cases[] = {
        {"PIZZA", "PIZZA"},
        {"5\" PIZZA", "\"5\"\" PIZZA\""},
        {"HAM, EGGS", "\"HAM, EGGS\""},
        {"TWO\r\nLINES", "\"TWO\r\nLINES\""},
        {" spaced ", " spaced "},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TKDBBackup::QuoteValue(c.value), c.written) << c.value;
        // Each quoted value is placed between two others and parsed back, so the round trip must
        // return the original text.
        const QString line = TKDBBackup::JoinValues({"1", TKDBBackup::QuoteValue(c.value), "2"});
        EXPECT_EQ(TKDBBackup::ParseLines(line), QList<QStringList>({{"1", c.value, "2"}})) << c.value;
    }
    // Lines of older exports: a value that only starts with a quote is read as it stands.
    EXPECT_EQ(TKDBBackup::ParseLines("1,\"BIG\" PIZZA,2\r\n3,x,\r\n\r\n4"),
              QList<QStringList>({{"1", "\"BIG\" PIZZA", "2"}, {"3", "x", ""}, {""}, {"4"}}));
    // Empty input gives no lines, while an empty line inside the text gives one empty value.
    EXPECT_TRUE(TKDBBackup::ParseLines("").isEmpty());
    EXPECT_EQ(TKDBBackup::SplitQuotedNames("\"Code\",\"Price\",Name,x\"Dept\""), QStringList({"Code", "Price", "xDept"}));
}

TEST_F(KDbBckpTest, AValueWithACommaSurvivesExportAndImport)
{
    add({{1, "HAM, EGGS", 2.5, ""}, {2, "5\" PIZZA", 10, "first line\r\nsecond, line"}, {3, "PLAIN", 0.1, ""}});
    const QStringList before = rows();
    backup.ExportTable("Default.tEcrPrgTecPLU", "items");

    // The last value of each line is the memo's byte length in items.mem. Here it is 24: 10 bytes
    // for first line, 2 for the CRLF and 12 for second, line. Rows without a memo write 0, and the
    // empty fifth value is the unset date.
    EXPECT_EQ(read(work("items.txt")), "1,\"HAM, EGGS\",2.5,True,,0\r\n"
                                       "2,\"5\"\" PIZZA\",10,False,,24\r\n"
                                       "3,PLAIN,0.1,True,,0\r\n");
    EXPECT_EQ(read(work("items.mem")), "first line\r\nsecond, line") << "the memo's bytes, in line order";

    backup.Import("Default.tEcrPrgTecPLU", "items"); // EmptyTables: the table is rebuilt from the file
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
}

TEST_F(KDbBckpTest, BlobFilesFollowTheirTextFile)
{
    add({{1, "A", 1, "memo one"}});
    backup.EmptyTables = false; // append
    backup.ExportTable("Default.tEcrPrgTecPLU", "items");
    backup.ExportTable("Default.tEcrPrgTecPLU", "items");
    // Each line's 8 is the length of memo one, so the second copy's memo starts at byte 8 of
    // items.mem.
    EXPECT_EQ(read(work("items.txt")), "1,A,1,True,,8\r\n1,A,1,True,,8\r\n");
    EXPECT_EQ(read(work("items.mem")), "memo onememo one") << "an appended export appends its blobs too";

    // Both copies import, each with its own bytes (the second replaces the first by key).
    backup.EmptyTables = true;
    // Update lets the second line replace the row that the first line created under the same Code.
    backup.Update = true;
    backup.Import("Default.tEcrPrgTecPLU", "items");
    EXPECT_EQ(rows(), QStringList({"1|A|1|True|memo one"}));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();

    // A rewriting export without blobs removes the stale blob file.
    Data().Exec("UPDATE \"Default.tEcrPrgTecPLU\" SET \"Note\" = NULL");
    backup.ExportTable("Default.tEcrPrgTecPLU", "items");
    EXPECT_EQ(read(work("items.txt")), "1,A,1,True,,0\r\n");
    EXPECT_FALSE(QFile::exists(work("items.mem")));
}

TEST_F(KDbBckpTest, ChangesOnlyExportTakesRowsModifiedAfterTheLastSend)
{
    // Row 1 changed before DateLastSent, row 2 after it, and row 3 has no date. Only row 2 is
    // exported, with its date written month first.
    add({{1, "OLD", 1, "", EncodeDate(2024, 3, 1)}, {2, "NEW", 2, "", EncodeDate(2024, 3, 9)}, {3, "NONE", 3, ""}});
    backup.ExportChanges = true;
    backup.DateLastSent = EncodeDate(2024, 3, 5);
    backup.ExportTable("Default.tEcrPrgTecPLU", "changes");
    EXPECT_EQ(read(work("changes.txt")), "2,NEW,2,False,3/9/2024,0\r\n");
    backup.DateLastSent = -1; // every row
    backup.ExportTable("Default.tEcrPrgTecPLU", "changes");
    // Counting CRLF pairs checks that all three rows came out, without comparing their text.
    EXPECT_EQ(QString::fromLatin1(read(work("changes.txt"))).count("\r\n"), 3);
}

TEST_F(KDbBckpTest, ImportRulesForExistingKeys)
{
    add({{1, "STORED", 1, ""}, {5, "FIVE", 5, ""}});
    // Keys 1 and 5 already exist; key 2 is new.
    write(work("plu.txt"), "1,FROM FILE,9,False,,0\r\n2,NEW,2,False,,0\r\n5,AGAIN,7,True,,0\r\n");

    // Without Update: existing keys are skipped, the message shown once.
    backup.EmptyTables = false;
    // Without Update the new key 2 is added and keys 1 and 5 keep their stored values. The
    // duplicate message appears once, although two lines clash.
    backup.Import("Default.tEcrPrgTecPLU", "plu");
    EXPECT_EQ(rows(), QStringList({"1|STORED|1|True|", "2|NEW|2|False|", "5|FIVE|5|True|"}));
    EXPECT_EQ(ui.Messages, QStringList({"Duplicate Key Violation\n\rThis file contains PLUs that already\n\r"
                                        "exist in the PLU program."}));

    // With Update: existing keys take the line's values.
    ui.Messages.clear();
    backup.Update = true;
    backup.Import("Default.tEcrPrgTecPLU", "plu");
    EXPECT_EQ(rows(), QStringList({"1|FROM FILE|9|False|", "2|NEW|2|False|", "5|AGAIN|7|True|"}));
    EXPECT_TRUE(ui.Messages.isEmpty());

    // Missing file.
    backup.Import("Default.tEcrPrgTecPLU", "nothing");
    // The missing-file message gives the path with native separators.
    EXPECT_EQ(ui.Messages, QStringList({"File not found: " + QDir::toNativeSeparators(work("nothing.txt"))}));
}

TEST_F(KDbBckpTest, AFailingImportLeavesTheTableAsItWas)
{
    add({{1, "KEEP", 1, "kept memo"}, {2, "ME", 2, ""}});
    const QStringList before = rows();
    struct Case {
        const char* name;
        QByteArray text;
        QByteArray blobs;
        const char* reason;
    };
    const Case cases[] = {
        {"a value a field refuses", "7,GOOD,1,True,,0\r\n8,BAD,not money,True,,0\r\n", "", "Line 2: "},
        {"a blob file too short", "7,GOOD,1,True,,0\r\n8,MEMO,1,True,,20\r\n", "short", "Line 2: "},
        {"a missing blob file", "8,MEMO,1,True,,4\r\n", {}, "Line 1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Messages.clear();
        write(work("bad.txt"), c.text);
        // bad.mem is removed each time, so a case with a null blobs value really has no blob file.
        QFile::remove(work("bad.mem"));
        if (!c.blobs.isNull())
            write(work("bad.mem"), c.blobs);
        backup.EmptyTables = true; // the emptying is undone too
        backup.Import("Default.tEcrPrgTecPLU", "bad");
        EXPECT_EQ(rows(), before);
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_TRUE(ui.Messages[0].startsWith("There was an error importing the file.\n" + QString(c.reason)))
            << ui.Messages[0].toStdString();
    }

    // Every update that fails is reported, and nothing of the import stays.
    ui.Messages.clear();
    SchemaEngine::CheckTable(Data(), TableDef(itemDef()).AddIndex("Name", "Name", IndexOption::Unique));
    write(work("upd.txt"), "1,ME,1,True,,0\r\n3,THREE,3,True,,0\r\n2,KEEP,2,False,,0\r\n");
    QFile::remove(work("upd.mem"));
    backup.EmptyTables = false;
    backup.Update = true;
    backup.Import("Default.tEcrPrgTecPLU", "upd");
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].count("Key violation."), 2) << ui.Messages[0].toStdString();
    EXPECT_TRUE(ui.Messages[0].contains("Line 1: ") && ui.Messages[0].contains("Line 3: ")) << ui.Messages[0].toStdString();
}

TEST_F(KDbBckpTest, HeaderImportSetsOnlyTheNamedFields)
{
    add({{9, "OLD", 9, ""}});
    // Only Code and Price are set: the unknown column is ignored, other fields come out empty, a
    // quoted number is read unquoted, and the stored row 9 does not survive.
    write(Home() + "/in/prices.csv", "\"Code\",\"Price\",\"Unknown\"\r\n11,1.25,x\r\n12,\"2.5\",y\r\n");
    backup.ImportWithHeader("Default.tEcrPrgTecPLU", Home() + "/in/prices.csv");
    EXPECT_EQ(rows(), QStringList({"11||1.25||", "12||2.5||"}));

    // Errors are raised, and the table keeps its rows.
    write(Home() + "/in/bad.csv", "\"Code\",\"Price\"\r\n13,1\r\n14,cheap\r\n");
    // The price cheap on the second data line fails, so the import throws and the two rows from
    // before are kept.
    EXPECT_THROW(backup.ImportWithHeader("Default.tEcrPrgTecPLU", Home() + "/in/bad.csv"), Exception);
    EXPECT_EQ(rows(), QStringList({"11||1.25||", "12||2.5||"}));
}

TEST_F(KDbBckpTest, PollExportsAppendTheRowsOfOnePollInTheirLayouts)
{
    TableDef def("Sales");
    def.AddField("Poll Id", FieldType::Long)
        .AddField("Line", FieldType::Long)
        .AddField("Name", FieldType::Alpha, 20)
        .AddField("Amount", FieldType::Money)
        .AddIndex("", "Poll Id;Line", IndexOption::Primary);
    SchemaEngine::CheckTable(Data(), def);
    TableCursor t(Data(), "Sales");
    t.Open();
    // Poll 4 has two lines and poll 3 has one. Each export below takes only the rows of the poll
    // it is asked for.
    for (auto [poll, line, name, amount] : {std::tuple{4, 1, "A, B", 1.5}, {3, 1, "C", 2.0}, {4, 2, "D", 3.25}}) {
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(poll);
        t.FieldByName("Line").SetAsInteger(line);
        t.FieldByName("Name").SetAsString(name);
        t.FieldByName("Amount").SetAsFloat(amount);
        t.Post();
    }
    const QString out = Home() + "/out.txt";
    const TDateTime day = EncodeDate(2024, 3, 5);
    // All exports append to out.txt. The Location, ReportType and Area variants put their extra
    // values before the row without its poll id, while ExportPollStamped puts the poll id after
    // the date.
    backup.ExportPoll("Sales", 4, out);
    backup.ExportPollLocation("Sales", 4, out, 12, 3, day, 42);
    backup.ExportPollReportType("Sales", 4, out, "Sales, daily", 12, 3, day, 42);
    backup.ExportPollArea("Sales", 4, out, 12, 3, day, 42, "Z", "AREA 1");
    backup.ExportPollStamped("Sales", 4, out, 12, 3, day);
    // BlockStart and BlockEnd wrap the rows of later exports in marker lines.
    backup.BlockStart = "!START";
    backup.BlockEnd = "!END";
    backup.ExportPoll("Sales", 3, out);
    EXPECT_EQ(read(out), "4,1,\"A, B\",1.5\r\n4,2,D,3.25\r\n"
                         "12,3,3/5/2024,42,1,\"A, B\",1.5\r\n12,3,3/5/2024,42,2,D,3.25\r\n"
                         "\"Sales, daily\",12,3,3/5/2024,42,1,\"A, B\",1.5\r\n\"Sales, daily\",12,3,3/5/2024,42,2,D,3.25\r\n"
                         "12,3,3/5/2024,42,Z,AREA 1,1,\"A, B\",1.5\r\n12,3,3/5/2024,42,Z,AREA 1,2,D,3.25\r\n"
                         "12,3,3/5/2024,4,1,\"A, B\",1.5\r\n12,3,3/5/2024,4,2,D,3.25\r\n"
                         "!START\r\n3,1,C,2\r\n!END\r\n");
    EXPECT_FALSE(QFile::exists(work("Sales.mem"))) << "no blobs, no blob file";
    EXPECT_THROW(backup.ExportPollPLUByModel("Sales", 4, out, "1450"), EDatabaseError) << "no field \"Code\"";
    // Each model code has its own list of PLU fields, and these two models use different key
    // fields.
    EXPECT_EQ(TKDBBackup::PluFieldsOfModel("2600"), QStringList({"Code", "GS Item1"}));
    EXPECT_EQ(TKDBBackup::PluFieldsOfModel("1535"), QStringList({"PLU Code", "Price1 Count"}));
}

} // namespace
