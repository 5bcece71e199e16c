// Poll consolidation: department polls of two machines summed by store and
// date into a temporary poll that is previewed (and exported between the
// block markers) and leaves nothing behind, even when a step fails; the
// ranges dialog's rules; the two queries; descriptions from the latest poll
// inside the ranges; the reports that are refused.

#include "GlobalValues.h"
#include "PollConsolidation.h"
#include "PollExport.h"
#include "PolledHome.h"
#include "SchemaEngine.h"

namespace {

// A report with a description column and no consolidation lists: grouped by
// "Code", "Count" and "Amount" summed, "Name" taken from the latest poll.
class tEcrRptTestNamed : public tEcrRpt {
    RUV_CLASS(tEcrRptTestNamed, tEcrRpt)
    QString RptName() const override { return QStringLiteral("Named"); }
    void DefineTable(TableDef& def) const override
    {
        // The primary index "Poll Id;Code" is what a report without lists is grouped by: the key
        // after "Poll Id", so "Code". "Name", a text, goes into the query as a constant; "Flag", a
        // logical field, is left out and stays null in consolidated rows. The description test
        // reads that null as "-".
        def.AddField("Poll Id", FieldType::Long)
            .AddField("Code", FieldType::Long)
            .AddField("Name", FieldType::Alpha, 20)
            .AddField("Count", FieldType::Long)
            .AddField("Amount", FieldType::Money)
            .AddField("Flag", FieldType::Logical)
            .AddIndex("", "Poll Id;Code", IndexOption::Primary);
    }
};

// A report whose table has "Poll Id" alone.
class tEcrRptTestBare : public tEcrRpt {
    // With nothing but "Poll Id" there is nothing to sum or group. The sum query falls back to
    // "select *" with an empty group line.
    RUV_CLASS(tEcrRptTestBare, tEcrRpt)
    void DefineTable(TableDef& def) const override { def.AddField("Poll Id", FieldType::Long); }
};

// A report whose lists give a sum query of two columns: the sum, and the
// grouped code the list leaves out.
class tEcrRptTestPair : public tEcrRpt {
    // The group list is "Code" but the fields list holds only "Amount", so the sum query adds the
    // grouped "Code" after the sum: SUM(Amount) first, then Code.
    RUV_CLASS(tEcrRptTestPair, tEcrRpt)
    void DefineTable(TableDef& def) const override
    {
        def.AddField("Poll Id", FieldType::Long)
            .AddField("Code", FieldType::Long)
            .AddField("Amount", FieldType::Money)
            .AddIndex("", "Poll Id;Code", IndexOption::Primary);
    }
    void SetSQLGroupList() override { SQLGroupList = QStringList{"Code"}; }
    void SetSQLFieldsList() override { SQLFieldsList = QStringList{"Amount"}; }
    void SetSQLSumFieldsList() override { SQLSumFieldsList = QStringList{"Amount"}; }
};

// SetUp calls this before every test; the static flag limits the registration to the first call in
// the process. The tests below create these classes by name through CreateEcrRpt.
void registerTestReports()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterStreamable<tEcrRptTestNamed>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterStreamable<tEcrRptTestBare>({ReadEcrRpt}, {WriteEcrRpt});
    RegisterStreamable<tEcrRptTestPair>({ReadEcrRpt}, {WriteEcrRpt});
}

// The numbers are passed as the text the ranges dialog would hand over. The optional is
// dereferenced, so only ranges that Parse accepts may be given here. Poll type and area default to
// "ALL", and there is no export unless asked.
ConsolidationRanges Ranges(TDateTime start, TDateTime end, int firstStore, int lastStore, int firstMachine,
                           int lastMachine, const QString& type = "ALL", const QString& area = "ALL", bool exportIt = false)
{
    return *ConsolidationRanges::Parse(start, end, QString::number(firstStore), QString::number(lastStore),
                                       QString::number(firstMachine), QString::number(lastMachine), type, area, exportIt);
}

// These are the columns the presenter records for each shown row. "2 5 3   -105.1 3" reads as
// number 2, code 5, data type 3, empty GS fields, RTN Amount -105.1, RTN Count 3.
const QStringList kDeptFields = {"Number", "Code", "Data Type", "GS Amount", "GS Count", "RTN Amount", "RTN Count"};

class Consolidation : public PolledHome {
protected:
    void SetUp() override
    {
        PolledHome::SetUp();
        registerTestReports();
        // Inside store 12, machines 1-2, 3/4 to 3/5: a1, a2, b1.
        a1 = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 100000, 300}, {7, 2000, 100}}, 10), At(3, 4, 0));
        a2 = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 5000, 200}, {9, 1000, 100}}, 11), At(3, 5));
        // At 23:00 on 3/5 this poll is still inside: the end date reaches the last millisecond of
        // its day.
        b1 = Poll("REG-B", "tEcrRptTecDept", DeptPoll({{5, 100, 100}, {7, 200, 100}}, 20), At(3, 5, 23));
        // Outside: another store, a later day, another report type.
        c1 = Poll("REG-C", "tEcrRptTecDept", DeptPoll({{5, 99999, 100}}, 30), At(3, 5));
        // At 0:00 on 3/6, this is the first moment past the 3/5 end date, so the poll stays out.
        a3 = Poll("REG-A", "tEcrRptTecDept", DeptPoll({{5, 77700, 100}}, 12), At(3, 6, 0));
        // A PLU poll has another report class, so the department query never finds it.
        p1 = Poll("REG-A", "tEcrRptTecPLU", PluPoll({{4001, 250, 300}}, 13), At(3, 5));
        // These are taken after all six polls are saved. ExpectNothingLeft compares against them:
        // a consolidation must add no header and no department rows.
        pollsBefore = PollIds();
        deptRowsBefore = Count("tEcrRptTecDept");
    }
    // The viewer on a poll, consolidating with the ranges.
    void ConsolidateFrom(int pollId, const std::optional<ConsolidationRanges>& ranges)
    {
        AllPollsViewer v(dialogs);
        ASSERT_TRUE(v.tblLocalAllPolls.Locate("Poll Id", {pollId}));
        v.CellClick(v.tblLocalAllPolls.RecNo() - 1, Qt::NoModifier);
        dialogs.Ranges = ranges;
        v.Consolidate();
    }
    void ExpectNothingLeft()
    {
        EXPECT_EQ(PollIds(), pollsBefore) << "no temporary header row";
        EXPECT_EQ(Count("tEcrRptTecDept"), deptRowsBefore) << "no temporary report rows";
        EXPECT_EQ(Count("tEcrRptTecDept", 0), 0);
    }

    int a1 = 0, a2 = 0, b1 = 0, c1 = 0, a3 = 0, p1 = 0;
    QStringList pollsBefore;
    int deptRowsBefore = 0;
};

TEST_F(Consolidation, ThreeDepartmentPollsOfTwoMachinesAreSummedByStoreAndDate)
{
    PresentedPolls shown(kDeptFields);
    // Only a1, a2 and b1 qualify. a1 is clicked only to give the report and model classes.
    ConsolidateFrom(a1, Ranges(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), 12, 12, 1, 2));

    ASSERT_EQ(shown.Rows.size(), 1u) << ui.Messages.join('\n').toStdString();
    EXPECT_EQ(shown.Log, QStringList({"preview 7 zero skip 1"}));
    EXPECT_EQ(shown.Headers, QStringList({"12 12 1 2 ALL ALL -1 3/4/2024 3/5/2024"}))
        << "first store, last store, first machine, last machine; consolidated; the dates";
    // Code 5 sums a1, a2 and b1: 100000 + 5000 + 100 = 105100, shown as 1051, and 300 + 200 + 100
    // = 600, shown as 6. Code 7 sums a1 and b1 (2200 → 22, 200 → 2). Code 9 is a2 alone (1000 →
    // 10, 100 → 1).
    EXPECT_EQ(shown.Rows[0], QStringList({
                                 "1 5 0 1051 6  ",
                                 "2 5 3   -105.1 3",
                                 "3 7 0 22 2  ",
                                 "4 7 3   -2.2 2",
                                 "5 9 0 10 1  ",
                                 "6 9 3   -1 1",
                             }));
    // Every step reports its status in this order; the last two run after the preview, so cleanup
    // is part of a normal consolidation.
    EXPECT_EQ(dialogs.Status, QStringList({"Starting Consolidation...", "Retrieving Report Object...",
                                           "Initializing Report Table...", "Retrieving Qualifing Polls...",
                                           "Adding Report Fields To SQL...", "Adding Poll IDs To SQL...",
                                           "Adding Group By's To SQL...", "Creating New Report Record...",
                                           "progress shown", "Displaying Report...", "Deleting Temporary Report...",
                                           "Closing Tables..."}));
    EXPECT_EQ(dialogs.Steps, 6);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
    ExpectNothingLeft();
    // Writing and removing the temporary poll moves the shared AllPolls cursor, and the
    // consolidation must put it back on the clicked poll.
    EXPECT_EQ(tEcrRpt::AllPolls().FieldByName("Poll Id").AsInteger(), a1) << "the shared cursor is back";

    // Poll type and area narrow the polls; an X poll type finds none of these Z polls.
    ConsolidateFrom(a1, Ranges(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), 12, 12, 1, 2, "X"));
    // No poll qualifies, so only the message appears: no row is shown and no temporary poll is
    // written.
    EXPECT_EQ(ui.Messages, QStringList({"No reports of selected type in these ranges."}));
    EXPECT_EQ(shown.Rows.size(), 1u);
    ExpectNothingLeft();
}

TEST_F(Consolidation, ExportToFileWritesTheConsolidatedBlockBetweenItsMarkers)
{
    PresentedPolls shown(kDeptFields);
    OpenSettings("ExportFormat")->WriteInteger("Format", 3); // a consolidated export writes format 0
    const QString file = Home() + "/exports/consolidated.txt";
    // This is the answer the file dialog gives when the export asks where to write.
    dialogs.Files.push_back(file);
    // a2 is clicked this time; the qualifying polls, and so the block, are the same as from a1.
    ConsolidateFrom(a2, Ranges(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), 12, 12, 1, 2, "ALL", "ALL", true));
    QFile f(QStringLiteral(RUV_TEST_SOURCE_DIR "/fixtures/polled/consolidated.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadFile(file), f.readAll());
    // With exportIt set, the export step comes right after the display step.
    EXPECT_EQ(dialogs.Status.mid(dialogs.Status.indexOf("Displaying Report..."), 2),
              QStringList({"Displaying Report...", "Preparing To Export..."}));
    EXPECT_EQ(ui.Messages, QStringList({"Data exported to " + file}));
    ExpectNothingLeft();

    // Format 5 on a consolidated PLU poll: the two-value lines, without markers.
    shown.Fields = {"Code", "GS Item"};
    OpenSettings("ExportFormat")->WriteInteger("Format", 5);
    const QString pluFile = Home() + "/exports/plu.txt";
    dialogs.Files.push_back(pluFile);
    ConsolidateFrom(p1, Ranges(EncodeDate(2024, 3, 5), EncodeDate(2024, 3, 5), 12, 12, 1, 1, "ALL", "ALL", true));
    EXPECT_EQ(ReadFile(pluFile), "4001,3\r\n");
    EXPECT_EQ(shown.Rows.back(), QStringList({"4001 3"}));
    // The temporary PLU poll is gone too: only p1's row remains in the PLU table.
    EXPECT_EQ(PollIds(), pollsBefore);
    EXPECT_EQ(Count("tEcrRptTecPLU"), 1);
}

TEST_F(Consolidation, AFailingStepLeavesNothingBehind)
{
    // The preview fails after the temporary poll was written.
    PresentedPolls shown(kDeptFields);
    // The presenter throws this while showing the temporary poll, which by then has been written.
    shown.Failure = "The printer is on fire";
    try {
        ConsolidateFrom(a1, Ranges(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), 12, 12, 1, 2));
        // This is reached only if the failure is swallowed instead of passed on to the caller.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The printer is on fire");
    }
    // The exception went past the consolidation, yet header and rows were still removed.
    ExpectNothingLeft();

    // The temporary poll fails while it is written: nothing of it was ever there.
    shown.Failure.clear();
    // Code 9 occurs only in a2. Its two rows (data types 0 and 3) are refused, so four of the six
    // consolidated rows are written.
    Data().Exec("CREATE TRIGGER no_room BEFORE INSERT ON \"tEcrRptTecDept\" WHEN NEW.\"Code\" = 9 BEGIN "
                "SELECT RAISE(ABORT, 'disk full'); END");
    ui.Messages.clear();
    ConsolidateFrom(a1, Ranges(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), 12, 12, 1, 2));
    ASSERT_EQ(shown.Rows.size(), 1u);
    EXPECT_EQ(shown.Rows[0].size(), 4) << "the two rows that could not be written are left out";
    ASSERT_EQ(ui.Messages.size(), 2) << "and reported";
    // One message per refused row; each starts with this text followed by the database's reason.
    EXPECT_TRUE(ui.Messages[0].startsWith("Error writing to SQL table\n")) << ui.Messages[0].toStdString();
    ExpectNothingLeft();
}

TEST_F(Consolidation, TheRangesDialogAcceptsOnlyWholeOrderedRanges)
{
    const TDateTime d4 = EncodeDate(2024, 3, 4), d5 = EncodeDate(2024, 3, 5);
    struct Case {
        TDateTime start, end;
        const char *firstStore, *lastStore, *firstMachine, *lastMachine;
        bool ok;
    };
    // The cases cover reversed dates, stores and machines, an empty bound, text and a fraction.
    // The second case is accepted because only the day counts: 3/5 + 0.9 and 3/5 + 0.1 fall on the
    // same day.
    const Case cases[] = {
        {d4, d5, "12", "12", "1", "2", true},
        {d5 + 0.9, d5 + 0.1, "1", "2", "1", "1", true}, // the same day, whatever the time
        {d5, d4, "12", "12", "1", "2", false},
        {d4, d5, "13", "12", "1", "2", false},
        {d4, d5, "12", "12", "2", "1", false},
        {d4, d5, "", "12", "1", "2", false},
        {d4, d5, "12", "twelve", "1", "2", false},
        {d4, d5, "12", "12", "1", "2.5", false},
    };
    for (const Case& c : cases) {
        const auto r = ConsolidationRanges::Parse(c.start, c.end, c.firstStore, c.lastStore, c.firstMachine,
                                                  c.lastMachine, "Z", "AREA 2", false);
        EXPECT_EQ(r.has_value(), c.ok) << c.firstStore << " " << c.lastStore << " " << c.firstMachine << " " << c.lastMachine;
        if (r) {
            // The time of day is dropped: a start of d5 + 0.9 is kept as d5.
            EXPECT_EQ(r->StartDate, std::floor(c.start));
            EXPECT_EQ(r->PollType, "Z");
        }
    }
}

TEST_F(Consolidation, QueriesAreBuiltFromTheRangesAndTheReportsLists)
{
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {a1}));
    std::unique_ptr<tEcrRpt> dept = CreateEcrRpt("tEcrRptTecDept", nullptr);
    const ConsolidationRanges all = Ranges(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), 12, 12, 1, 2);
    // The report and model classes come from the row the polls cursor stands on, which is a1.
    PollConsolidation plain(*dept, polls, all);
    EXPECT_EQ(plain.PollsQuery().Lines.size(), 1);
    // The start date becomes midnight and the end date its last millisecond. Then come first and
    // last store, first and last machine, and the model and report class of the current row.
    EXPECT_EQ(plain.PollsQuery().Params,
              QVariantList({"2024-03-04 00:00:00.000", "2024-03-05 23:59:59.999", 12, 12, 1, 2, "tEcrTecFs1650",
                            "tEcrRptTecDept"}));
    // The polls are ordered by poll date: a1 at 0:00 on 3/4, a2 on 3/5, b1 at 23:00 on 3/5.
    EXPECT_EQ(plain.QualifyingPolls(), QList<int32_t>({a1, a2, b1}));

    ConsolidationRanges narrow = all;
    narrow.PollType = "Z";
    narrow.PollArea = "AREA 2";
    PollConsolidation zArea(*dept, polls, narrow);
    const ConsolidationSql q = zArea.PollsQuery();
    ASSERT_EQ(q.Lines.size(), 3) << "two lines more";
    EXPECT_EQ(q.Lines[1], "and (\"AllPolls\".\"Poll Type\" = ?)");
    EXPECT_EQ(q.Lines[2], "and (\"AllPolls\".\"Polled Area\" = ?)");
    // The type and area values follow the eight fixed parameters, in the order of their lines.
    EXPECT_EQ(q.Params.mid(8), QVariantList({"Z", "AREA 2"}));
    // The parameters match, but the fixture polls carry another area, so none qualifies.
    EXPECT_TRUE(zArea.QualifyingPolls().isEmpty()) << "these polls are of AREA 1";

    // The department list groups by code and data type, which every row keeps.
    const ConsolidationSql sum = plain.SumQuery({a1, a2});
    ASSERT_EQ(sum.Lines.size(), 3);
    EXPECT_TRUE(sum.Lines[0].startsWith("select (\"tEcrRptTecDept\".\"GP Code\") as \"GP Code\", "
                                        "(\"tEcrRptTecDept\".\"MGP Code\") as \"MGP Code\", "
                                        "SUM(\"tEcrRptTecDept\".\"GS Amount\") as \"GS Amount\", "))
        << sum.Lines[0].toStdString();
    EXPECT_TRUE(sum.Lines[0].endsWith(", (\"tEcrRptTecDept\".\"Code\") as \"Code\", "
                                      "(\"tEcrRptTecDept\".\"Data Type\") as \"Data Type\""))
        << sum.Lines[0].toStdString();
    EXPECT_EQ(sum.Lines[1], QStringLiteral("from \"tEcrRptTecDept\" where (\"tEcrRptTecDept\".\"Poll Id\" IN (%1, %2))").arg(a1).arg(a2));
    EXPECT_EQ(sum.Lines[2], "group by \"tEcrRptTecDept\".\"Code\", \"tEcrRptTecDept\".\"Data Type\"");

    // Without lists: the keys after "Poll Id" grouped, numbers summed, texts as constants, flags left out.
    std::unique_ptr<tEcrRpt> named = CreateEcrRpt("tEcrRptTestNamed", nullptr);
    PollConsolidation byKeys(*named, polls, all);
    // Id 3 is just a literal for the IN list; the query is not run.
    EXPECT_EQ(byKeys.SumQuery({3}).Lines,
              QStringList({"select (\"tEcrRptTestNamed\".\"Code\") as \"Code\", ('Name') as \"Name\", "
                           "SUM(\"tEcrRptTestNamed\".\"Count\") as \"Count\", "
                           "SUM(\"tEcrRptTestNamed\".\"Amount\") as \"Amount\"",
                           "from \"tEcrRptTestNamed\" where (\"tEcrRptTestNamed\".\"Poll Id\" IN (3))",
                           "group by \"tEcrRptTestNamed\".\"Code\""}));
    std::unique_ptr<tEcrRpt> bare = CreateEcrRpt("tEcrRptTestBare", nullptr);
    PollConsolidation one(*bare, polls, all);
    EXPECT_EQ(one.SumQuery({3}).Lines[0], "select *");
    EXPECT_EQ(one.SumQuery({3}).Lines[2], "");
}

TEST_F(Consolidation, DescriptionsComeFromTheLatestPollInsideTheRanges)
{
    std::unique_ptr<tEcrRpt> named = CreateEcrRpt("tEcrRptTestNamed", nullptr);
    // The table must exist before the rows cursor below opens it.
    named->CheckTables({false, GetAliasPath(GetDataAlias())});
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    TableCursor rows(Data(), "tEcrRptTestNamed");
    rows.Open();
    // Polls of store 12 machine 1: 3/4 and 3/5 inside, 3/9 outside; each with (code, name, count, amount) rows.
    const auto addPoll = [&](TDateTime date, const QList<std::tuple<int, const char*, int, double>>& lines) {
        polls.Append();
        polls.FieldByName("EcrRptClass").SetAsString("tEcrRptTestNamed");
        polls.FieldByName("EcrClass").SetAsString("tEcrTestModel");
        polls.FieldByName("Report Name").SetAsString("Named");
        polls.FieldByName("Poll Date").SetAsDateTime(date);
        polls.FieldByName("Store Number").SetAsInteger(12);
        polls.FieldByName("Machine Number").SetAsInteger(1);
        polls.Post();
        const int id = polls.FieldByName("Poll Id").AsInteger();
        for (const auto& [code, name, count, amount] : lines) {
            rows.Append();
            rows.FieldByName("Poll Id").SetAsInteger(id);
            rows.FieldByName("Code").SetAsInteger(code);
            rows.FieldByName("Name").SetAsString(name);
            rows.FieldByName("Count").SetAsInteger(count);
            rows.FieldByName("Amount").SetAsFloat(amount);
            rows.FieldByName("Flag").SetAsBoolean(true);
            rows.Post();
        }
        return id;
    };
    // Saved in another order than they were polled: the poll date decides.
    const int latest = addPoll(At(3, 5), {{1, "NEW NAME", 2, 2.5}});
    const int earlier = addPoll(At(3, 4), {{1, "OLD NAME", 1, 1.0}, {2, "ONLY ONCE", 5, 0.25}});
    addPoll(At(3, 9), {{1, "OUTSIDE", 9, 9.0}});
    // Standing on a poll of this report gives the consolidation its report and model classes.
    ASSERT_TRUE(polls.Locate("Poll Id", {earlier}));
    const int rowsBefore = rows.RecordCount();

    // Only machine 1 is asked for, and the end date 3/5 keeps the 3/9 poll out.
    PollConsolidation cons(*named, polls, Ranges(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), 12, 12, 1, 1));
    const QList<int32_t> ids = cons.QualifyingPolls();
    EXPECT_EQ(ids, QList<int32_t>({earlier, latest})) << "in the order they were polled";
    std::unique_ptr<IConsolidationStatus> status = dialogs.OpenStatus();
    // Build writes the temporary poll and returns its id; its rows stay until Remove.
    const int id = cons.Build(ids, *status);
    // Code 1: counts 2 + 1 = 3 and amounts 2.5 + 1.0 = 3.5. Its name is from the 3/5 poll,
    // although that poll was saved first; "OUTSIDE" on 3/9 is never used. Code 2 occurs only in
    // the 3/4 poll, so its name comes from there.
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"Code\" || ' ' || \"Name\" || ' ' || \"Count\" || ' ' || \"Amount\" || ' ' || "
                                  "ifnull(\"Flag\", '-') FROM tEcrRptTestNamed WHERE \"Poll Id\" = %1 ORDER BY 1")
                       .arg(id)),
              QStringList({"1 NEW NAME 3 3.5 -", "2 ONLY ONCE 5 0.25 -"}))
        << "the latest poll inside the ranges that has the code names it";
    // These statuses come from Build alone: writing the rows, then finding descriptions.
    EXPECT_EQ(dialogs.Status, QStringList({"Creating New Report Record...", "progress shown",
                                           "Finding Appropriate Descriptors..."}));
    // Remove deletes the temporary header and rows. The three added polls stay, hence the count
    // pollsBefore + 3.
    cons.Remove();
    EXPECT_EQ(rows.RecordCount(), rowsBefore);
    EXPECT_EQ(Count("AllPolls"), int(pollsBefore.size()) + 3);

    // A failure while the descriptions are found: nothing of the temporary poll stays.
    dialogs.OnStatus = [](const QString& text) {
        if (text == "Finding Appropriate Descriptors...")
            throw Exception("interrupted");
    };
    PollConsolidation failing(*named, polls, Ranges(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), 12, 12, 1, 1));
    EXPECT_THROW(failing.Build(ids, *status), Exception);
    // After a failed Build no temporary poll id is kept.
    EXPECT_EQ(failing.ConsolidatedPollId(), 0);
    EXPECT_EQ(rows.RecordCount(), rowsBefore);
    EXPECT_EQ(Count("AllPolls"), int(pollsBefore.size()) + 3);
    // The cursor is left browsing, not in the middle of an append.
    EXPECT_EQ(polls.State(), CursorState::Browse);
}

TEST_F(Consolidation, ASumQueryOfTwoColumnsIsWrittenToo)
{
    std::unique_ptr<tEcrRpt> pair = CreateEcrRpt("tEcrRptTestPair", nullptr);
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    ASSERT_TRUE(polls.Locate("Poll Id", {a1}));
    PollConsolidation cons(*pair, polls, Ranges(EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), 12, 12, 1, 2));
    TableCursor rows(Data(), "tEcrRptTestPair");
    rows.Open();
    // Code 1 appears in both polls (1.5 + 2.0 = 3.5); code 2 only in a2 (4.25).
    for (auto [poll, code, amount] : {std::tuple{a1, 1, 1.5}, {a2, 1, 2.0}, {a2, 2, 4.25}}) {
        rows.Append();
        rows.FieldByName("Poll Id").SetAsInteger(poll);
        rows.FieldByName("Code").SetAsInteger(code);
        rows.FieldByName("Amount").SetAsFloat(amount);
        rows.Post();
    }
    EXPECT_EQ(cons.SumQuery({a1, a2}).Lines[0],
              "select SUM(\"tEcrRptTestPair\".\"Amount\") as \"Amount\", (\"tEcrRptTestPair\".\"Code\") as \"Code\"");
    std::unique_ptr<IConsolidationStatus> status = dialogs.OpenStatus();
    const int id = cons.Build({a1, a2}, *status);
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"Code\" || ' ' || \"Amount\" FROM tEcrRptTestPair WHERE \"Poll Id\" = %1 "
                                  "ORDER BY 1").arg(id)),
              QStringList({"1 3.5", "2 4.25"}));
    cons.Remove();
    // The three source rows remain; the two consolidated rows were removed.
    EXPECT_EQ(Count("tEcrRptTestPair"), 3);
    EXPECT_EQ(PollIds(), pollsBefore);
}

TEST_F(Consolidation, ReportsThatCannotBeConsolidatedAndMissingSelections)
{
    // Nothing selected.
    {
        // No row is clicked, so nothing is selected.
        AllPollsViewer v(dialogs);
        v.Consolidate();
    }
    EXPECT_EQ(ui.Messages, QStringList({"No Reports selected.\r\rYou must click on a report\rbefore consolidating."}));
    // The refusal comes before any dialog is opened.
    EXPECT_TRUE(dialogs.Asked.isEmpty());

    // A time-clock report of a TEC model is refused before anything is asked.
    ui.Messages.clear();
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    polls.Append();
    polls.FieldByName("EcrRptClass").SetAsString("tEcrRptTecFs2600ClkDaily");
    polls.FieldByName("EcrClass").SetAsString("tEcrTecFs2600");
    polls.Post();
    // The empty ranges are never used: this report class is refused first.
    ConsolidateFrom(polls.FieldByName("Poll Id").AsInteger(), ConsolidationRanges());
    EXPECT_EQ(ui.Messages, QStringList({"This report cannot be consolidated"}));
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    for (const char* cls : {"tEcrRptTecFs2600ClkWkly", "tEcrRptTecFs2600CLKPRDC", "tEcrRptTecMa1535InDrawer"})
        EXPECT_FALSE(PollConsolidation::CanConsolidate("tEcrTecFs2600", cls)) << cls;
    EXPECT_TRUE(PollConsolidation::CanConsolidate("tEcrTecFs1650", "tEcrRptTecDept"));

    // Cancel in the ranges dialog: nothing happens.
    ui.Messages.clear();
    // The ranges dialog is asked and cancelled, so no status is shown and no message appears.
    ConsolidateFrom(a1, std::nullopt);
    EXPECT_EQ(dialogs.Asked, QStringList({"ranges"}));
    EXPECT_TRUE(dialogs.Status.isEmpty());
    EXPECT_TRUE(ui.Messages.isEmpty());
}

} // namespace
