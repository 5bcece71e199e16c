// The printed department report over real tables: which rows print, Zero
// Skip, the department names, the frame lines, the consolidated header, and
// the PDF.

#include "AllPollsDef.h"
#include "EcrRptTec.h"
#include "EcrRptTecDeptQr.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "SchemaEngine.h"
#include "StorageHome.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// One department row. `amountField` names the item whose " Amount" and " Count" fields receive the
// values.
struct DeptRow {
    int number, code, type;
    const char* amountField;
    QVariant amount, count;
};

class DeptFormTest : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        // AllPolls and the department table are created first, then a Names table keyed on Code.
        SchemaEngine::CheckTable(Data(), AllPollsDef());
        TableDef dept(QStringLiteral("tEcrRptTecDept.DB"));
        DefineTecDeptTable(dept);
        SchemaEngine::CheckTable(Data(), dept);
        TableDef names(QStringLiteral("Names"));
        names.AddField("Code", FieldType::Long).AddField("Name", FieldType::Alpha, 16).AddIndex("", "Code",
                                                                                              IndexOption::Primary);
        SchemaEngine::CheckTable(Data(), names);

        polls = std::make_unique<TableCursor>(Data(), "AllPolls");
        polls->Open();
        // Poll 1 is a normal poll whose Misc Info 3 of 1 prints as Reg. No. Poll 2 has a misc3 of
        // -1, which gives the consolidated header.
        addPoll(QStringLiteral("AREA 1"), 1);
        addPoll(QStringLiteral("AREA 4"), -1);

        rows = std::make_unique<TableCursor>(Data(), "tEcrRptTecDept");
        rows->Open();
        // Data types 0, 3, 7 and 8 print as GS, RTN, Totals and Negative Totals. Row 15, of type
        // 1, prints in neither test. Department 2's GS line has a zero amount and count.
        // Department 5 has no name.
        const DeptRow data[] = {
            {13, 1, 0, "GS", 10.5, 2.0},      {14, 1, 3, "RTN", -1.25, 1.0}, {15, 1, 1, "GS2", QVariant(), 3},
            {16, 2, 0, "GS", 0.0, 0.0},       {17, 2, 3, "RTN", 2.0, 1.0},   {18, 5, 0, "GS", 4.0, QVariant()},
            {19, 5, 7, "DP", 14.5, 3.0},      {20, 5, 8, "Neg DP", -3.0, 1.0}, {21, 6, 0, "GS", QVariant(), 1.0},
            {22, 6, 7, "DP", 0.0, QVariant()},
        };
        // The same ten rows are stored under both poll ids.
        for (int poll : {1, 2})
            for (const DeptRow& r : data) {
                rows->Append();
                rows->FieldByName("Poll Id").SetAsInteger(poll);
                rows->FieldByName("Number").SetAsInteger(r.number);
                rows->FieldByName("Code").SetAsInteger(r.code);
                rows->FieldByName("Data Type").SetAsInteger(r.type);
                const QString item = QLatin1String(r.amountField);
                // A GS2 row gets only its count; its amount field is never written.
                if (item != QLatin1String("GS2"))
                    rows->FieldByName(item + QStringLiteral(" Amount")).SetValue(r.amount);
                rows->FieldByName(item + QStringLiteral(" Count")).SetValue(r.count);
                rows->Post();
            }

        // Codes 1, 2 and 6 are named; code 5 has no entry, so it prints as "Undefined".
        desc = std::make_unique<TableCursor>(Data(), "Names");
        desc->Open();
        for (auto [code, name] : {std::pair{1, "BREAD"}, std::pair{2, "DAIRY"}, std::pair{6, "SOAP"}}) {
            desc->Append();
            desc->FieldByName("Code").SetAsInteger(code);
            desc->FieldByName("Name").SetAsString(QLatin1String(name));
            desc->Post();
        }
    }

    void addPoll(const QString& area, int misc3)
    {
        polls->Append();
        polls->FieldByName("EcrRptClass").SetAsString("tEcrRptTecDept");
        polls->FieldByName("Report Name").SetAsString("Department");
        polls->FieldByName("Machine Id").SetAsString("REG-01");
        polls->FieldByName("Store Number").SetAsInteger(12);
        polls->FieldByName("Machine Number").SetAsInteger(3);
        // Printed as "3/5/2024 6:30:00 PM" in the Polled Date column.
        polls->FieldByName("Poll Date").SetAsDateTime(EncodeDate(2024, 3, 5) + EncodeTime(18, 30, 0, 0));
        polls->FieldByName("Ecr Date").SetAsDateTime(EncodeDate(2024, 3, 5));
        polls->FieldByName("Z Counter").SetAsInteger(42);
        polls->FieldByName("Poll Type").SetAsString("Z");
        polls->FieldByName("Polled Area").SetAsString(area);
        polls->FieldByName("Misc Info 3").SetAsInteger(misc3);
        // The trailing blanks are kept; the title band prints this text as Polled Register.
        polls->FieldByName("Misc Data 2").SetAsString("Master   3   ");
        polls->Post();
    }

    // The form over poll `id`.
    std::unique_ptr<TQrEcrRptTecDept> form(int id, bool zeroSkip)
    {
        // The shared cursors are repositioned on each call: `polls` is moved to the poll's row and
        // `rows` is limited to its id.
        EXPECT_TRUE(polls->FindKey({id}));
        rows->SetRange({id}, {id});
        auto f = std::make_unique<TQrEcrRptTecDept>(rpt);
        f->SetTables(polls.get(), rows.get());
        f->tblDesc = desc.get();
        f->ZeroSkip = zeroSkip;
        // A fixed print time keeps "Date Printed" the same on every run.
        f->SetPrintTime(EncodeDate(2024, 3, 6) + EncodeTime(9, 15, 0, 0));
        return f;
    }

    // The dump lines of one band, with its frame and texts, one per line.
    static std::string lines(const ReportDocument& doc, const QString& band)
    {
        // Dump lines are indented by two spaces. A band's line has its name followed by ':' or,
        // when a frame tag comes next, by a space. The indent is dropped from each kept line.
        QStringList out;
        for (const QString& l : doc.Dump().split(QLatin1Char('\n')))
            if (l.startsWith(QStringLiteral("  ") + band + QLatin1Char(':')) ||
                l.startsWith(QStringLiteral("  ") + band + QLatin1Char(' ')))
                out << l.mid(2);
        return out.join(QLatin1Char('\n')).toStdString();
    }

    // The report handed to each form is a plain `tEcrRpt`.
    tEcrRpt rpt;
    std::unique_ptr<TableCursor> polls, rows, desc;
};

} // namespace

TEST_F(DeptFormTest, PrintsFourKindsOfLinesWithZeroSkip)
{
    auto f = form(1, true);
    ASSERT_TRUE(f->HasRows());
    const ReportDocument doc = f->Layout();
    // Department 2 sold nothing: no line, but its returns print. Returns and
    // totals draw a line above; negative totals none; department lines keep
    // what the line before them had.
    EXPECT_EQ(lines(doc, "DetailBand1"), "DetailBand1: 1 | BREAD | GS | $10.50 | 2\n"
                                         "DetailBand1 [frame T]: RTN | ($1.25) | 1\n"
                                         "DetailBand1 [frame T]: RTN | $2.00 | 1\n"
                                         "DetailBand1 [frame T]: 5 | Undefined | GS | $4.00 | \n"
                                         "DetailBand1 [frame T]: Totals | $14.50 | 3\n"
                                         "DetailBand1: Negative Totals | ($3.00) | 1\n"
                                         "DetailBand1: 6 | SOAP | GS |  | 1");
    EXPECT_EQ(lines(doc, "TitleBand1"),
              "TitleBand1 [frame LTRB]: Department Report | Date Printed: | 3/6/2024 9:15:00 AM | Page: | 1 | "
              "Machine ID: | REG-01 | Store Number: | 12 | Machine Number: | 3 | Polled Date: | 3/5/2024 6:30:00 PM | "
              "ECR Date: | 3/5/2024 | Z Counter: | 42 | Reg. No: | 1 | Type: | Z | Area: | AREA 1 | "
              "Polled Register: | Master   3    | ");
    EXPECT_EQ(lines(doc, "ColumnHeaderBand1"), "ColumnHeaderBand1 [frame LTRB]: Amount | Number of Items");

    // Laid out again, the form prints the same.
    EXPECT_EQ(f->Layout().Dump(), doc.Dump());
}

TEST_F(DeptFormTest, WithZeroSkipOffEveryKindPrints)
{
    const ReportDocument doc = form(1, false)->Layout();
    // With Zero Skip off, department 2's zero GS line and department 6's zero DP total also print.
    // Row 15 still does not.
    EXPECT_EQ(lines(doc, "DetailBand1"), "DetailBand1: 1 | BREAD | GS | $10.50 | 2\n"
                                         "DetailBand1 [frame T]: RTN | ($1.25) | 1\n"
                                         "DetailBand1 [frame T]: 2 | DAIRY | GS | $0.00 | 0\n"
                                         "DetailBand1 [frame T]: RTN | $2.00 | 1\n"
                                         "DetailBand1 [frame T]: 5 | Undefined | GS | $4.00 | \n"
                                         "DetailBand1 [frame T]: Totals | $14.50 | 3\n"
                                         "DetailBand1: Negative Totals | ($3.00) | 1\n"
                                         "DetailBand1: 6 | SOAP | GS |  | 1\n"
                                         "DetailBand1 [frame T]: Totals | $0.00 | ");
}

TEST_F(DeptFormTest, NamesByDeptCodeOrWithoutANamesTable)
{
    // This table carries both a text "Dept Code" and a "Code" field. The row's "Dept Code" of "5"
    // names department 5, while its Code of 1 is ignored.
    TableDef alt(QStringLiteral("AltNames"));
    alt.AddField("Dept Code", FieldType::Alpha, 4).AddField("Code", FieldType::Long).AddField("Name", FieldType::Alpha, 16);
    SchemaEngine::CheckTable(Data(), alt);
    TableCursor t(Data(), "AltNames");
    t.Open();
    t.Append();
    t.FieldByName("Dept Code").SetAsString("5");
    t.FieldByName("Code").SetAsInteger(1);
    t.FieldByName("Name").SetAsString("BY DEPT CODE");
    t.Post();

    auto f = form(1, true);
    f->tblDesc = &t;
    QString printed = QString::fromStdString(lines(f->Layout(), "DetailBand1"));
    EXPECT_TRUE(printed.contains(": 1 | Undefined | GS |")) << "\"Dept Code\" wins over \"Code\"";
    EXPECT_TRUE(printed.contains(": 5 | BY DEPT CODE | GS |"));

    // Without a names table, every department prints as "Undefined".
    f->tblDesc = nullptr;
    printed = QString::fromStdString(lines(f->Layout(), "DetailBand1"));
    EXPECT_TRUE(printed.contains(": 1 | Undefined | GS |"));
    EXPECT_FALSE(printed.contains("SOAP"));
}

TEST_F(DeptFormTest, ConsolidatedPollRelabelsTheHeader)
{
    // Poll 2 is consolidated and in AREA 4, and its header shows both the First/Last captions and
    // "Consolidated Data".
    const ReportDocument doc = form(2, true)->Layout();
    const QString head = QString::fromStdString(lines(doc, "TitleBand1"));
    for (const char* caption : {"First Store:", "Last Store:", "First Machine:", "Last Machine:", "First Date:",
                                "Last Date:", "CONSOLIDATION", "Consolidated Data"})
        EXPECT_TRUE(head.contains(QLatin1String(caption))) << caption;
    EXPECT_FALSE(head.contains("Machine ID:"));
    const PageBand& band = doc.Pages[0].Bands[0];
    for (const PageText& t : band.Texts) {
        if (t.Item == QLatin1String("QRDBText6") || t.Item == QLatin1String("QRDBText4") ||
            t.Item == QLatin1String("QRDBText5")) {
            // In the consolidated header these three texts share one left edge.
            EXPECT_DOUBLE_EQ(t.Box.left(), 10 + 97.9) << t.Item.toStdString();
        }
    }

    // Poll 1 prints neither of the consolidated labels.
    const QString normal = QString::fromStdString(lines(form(1, true)->Layout(), "TitleBand1"));
    EXPECT_FALSE(normal.contains("Consolidated Data"));
    EXPECT_FALSE(normal.contains("CONSOLIDATION"));
}

TEST_F(DeptFormTest, RendersToPdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dept.pdf");
    auto f = form(1, true);
    const ReportDocument doc = f->Layout();
    // The PDF goes into a temporary directory. pdftotext in layout mode then keeps each printed
    // line's columns on one text line, which the patterns below rely on.
    WritePdf(doc, path);
    RenderPage(doc, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/DeptForm.png"));

    RUN_POPPLER(text, "pdftotext", "-layout", path, "-");
    EXPECT_TRUE(text.contains("Department Report"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+BREAD\\s+GS\\s+\\$10\\.50\\s+2\\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Negative Totals\\s+\\(\\$3\\.00\\)\\s+1"))));
    // Department 2's zero GS line is left out, and its RTN line carries no name.
    EXPECT_FALSE(text.contains("DAIRY")) << "Zero Skip left department 2 out";
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Amount\\s+Number of Items"))));
}
