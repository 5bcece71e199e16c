// The print forms of the generic TEC programs: all 25 build with their
// title and page, the Cashier list and a rounding table to PDF, an empty
// table gives no page, headings per page or on the first page only.

#include "EcrPrgMntFm.h"
#include "EcrPrgTecQr.h"
#include "EcrPrgUnit.h"
#include "GlobalValues.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "StorageHome.h"
#include "TableDataSource.h"
#include "TecPrgDesc.h"

namespace {

// A program whose table shape and print form come from the two static fields, so one class can
// stand for any program a test needs; program() sets both before it builds each instance.
class tEcrPrgPrintScratch : public tEcrPrg {
    RUV_CLASS(tEcrPrgPrintScratch, tEcrPrg)
    static inline TableDef Def;
    static inline const char* Print = nullptr;
    void DefineTable(TableDef& def) const override
    {
        // Copying Def replaces the whole definition, so the name held on entry is saved first and
        // put back; the table keeps the name it was given.
        const QString name = def.Name;
        def = Def;
        def.Name = name;
    }
    // The form is looked up by the class name held in Print, as program() last set it.
    TClassRef PrintFormClass() const override { return PrgFormClass(Print); }
};

class PrintForms : public StorageHome {
protected:
    void SetUp() override
    {
        // The program database is opened after the base set-up and before any test body, since
        // every test here builds a program table.
        StorageHome::SetUp();
        OpenProgDatabase();
    }
    // A program over a table of the given fields (the first the primary key).
    TableCursor& program(const QStringList& fields, FieldType type, const char* form)
    {
        // Field one is always a Long primary key; each further field takes the given type, 20 wide
        // for Alpha and 0 otherwise. E.g. {"Number", "Code"} with Alpha gives a Long key Number
        // and a 20-wide Alpha Code.
        TableDef d;
        d.AddField(fields.first(), FieldType::Long);
        for (const QString& f : fields.mid(1))
            d.AddField(f, type, type == FieldType::Alpha ? 20 : 0);
        d.AddIndex("", fields.first(), IndexOption::Primary);
        // The statics are set before make_unique, so the new instance sees this definition and
        // form; assigning prg destroys any program an earlier call built.
        tEcrPrgPrintScratch::Def = d;
        tEcrPrgPrintScratch::Print = form;
        prg = std::make_unique<tEcrPrgPrintScratch>();
        return prg->OpenPrgTable();
    }
    QString pdfText(const ReportDocument& doc)
    {
        // Despite its name this returns the path of the written PDF, always form.pdf in the home
        // folder, so each call overwrites the last; the text is pulled out by pdftotext.
        const QString pdf = Home() + "/form.pdf";
        WritePdf(doc, pdf);
        return pdf;
    }
    std::unique_ptr<tEcrPrgPrintScratch> prg;
};

} // namespace

TEST_F(PrintForms, AllTwentyFiveBuildWithTheirTitleAndPaper)
{
    // The generic forms first, then those the model families added.
    const QStringList names = PrgPrintFormNames().mid(0, 25);
    ASSERT_EQ(names.size(), 25);
    EXPECT_EQ(names.first(), "TFrmEcrPrgTecCashierNameQr");
    EXPECT_EQ(names.last(), "TFrmEcrPrgTecSystemOptQr");
    // One row is enough for every form to lay out exactly one page, as the last check in the loop
    // requires.
    MemoryDataSource rows(QStringList{"Number", "Name"});
    rows.AppendRow({1, "One"});
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        std::unique_ptr<Report> r = CreatePrgPrintForm(n, &rows);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->PageSize().id(), QPageSize::Letter);
        EXPECT_NEAR(r->Margins().left(), 12.7, 1e-9);
        EXPECT_EQ(r->Font().Family, "Arial");
        // Only names holding FrCurRd or FuncKey are landscape; every other form must come out
        // portrait.
        const bool landscape = n.contains("FrCurRd") || n.contains("FuncKey");
        EXPECT_EQ(r->Orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        ReportItem* title = r->FindItem("Title");
        ASSERT_TRUE(title);
        // The Title item shows the report's own title, in 20-point type.
        EXPECT_EQ(title->Caption(), r->Title());
        EXPECT_EQ(title->Font().PointSize, 20);
        EXPECT_EQ(r->Layout().PageCount(), 1);
    }
    // A name outside the list builds no report.
    EXPECT_FALSE(CreatePrgPrintForm("TFrmNoSuchQr", &rows));
}

TEST_F(PrintForms, TheCashierListToPdf)
{
    TableCursor& t = program({"Number", "Cashier Code", "Cashier Name", "Status Code"}, FieldType::Alpha,
                             "TFrmEcrPrgTecCashierNameQr");
    // Each row is code, name and status; Number counts 1, 2 through ++n.
    const char* rows[][3] = {{"0101", "Mary Jones", "2"}, {"0202", "Tom Brown", "1"}};
    int n = 0;
    for (const auto& r : rows) {
        t.Append();
        t.FieldByName("Number").SetAsInteger(++n);
        t.FieldByName("Cashier Code").SetAsString(r[0]);
        t.FieldByName("Cashier Name").SetAsString(r[1]);
        t.FieldByName("Status Code").SetAsString(r[2]);
        t.Post();
    }
    PrgGridScreen g(t, prg.get());
    ASSERT_TRUE(g.HasPrintForm());
    const ReportDocument doc = g.PrintDocument();
    ASSERT_EQ(doc.PageCount(), 1);
    // A PNG of page 0 is saved beside the test binaries for inspection; only the save itself is
    // checked.
    EXPECT_TRUE(RenderPage(doc, 0, 72).save(QStringLiteral(RUV_TEST_BINARY_DIR "/CashierNameQr.png")));
    const QString pdf = pdfText(doc);
    // With -layout each printed row stays on one line with its columns spaced apart, which the "
    // +" patterns below rely on.
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    EXPECT_TRUE(text.contains("Cashier Table"));
    EXPECT_TRUE(text.contains(QRegularExpression("Cashier Code +Cashier Name +Status Code")));
    EXPECT_TRUE(text.contains(QRegularExpression("0101 +Mary Jones +2")));
    EXPECT_TRUE(text.contains(QRegularExpression("0202 +Tom Brown +1")));
}

TEST_F(PrintForms, ARoundingTableToPdfAndAnEmptyTableGivesNoPage)
{
    // Number plus ten Max/Rounding Value pairs: 20 Money fields after the Long key.
    QStringList fields{"Number"};
    for (int i = 1; i <= 10; ++i)
        fields << QString("Max %1").arg(i) << QString("Rounding Value %1").arg(i);
    TableCursor& t = program(fields, FieldType::Money, "TFrmEcrPrgTecFrCurRd1Qr");
    PrgGridScreen g(t, prg.get());
    EXPECT_EQ(g.PrintDocument().PageCount(), 0) << "an empty table prints no page";
    t.Append();
    t.FieldByName("Number").SetAsInteger(1);
    for (int i = 1; i <= 10; ++i) {
        // Max i is i*100+0.25 and Rounding Value i is i+0.5, e.g. Max 10 = 1000.25 and Rounding
        // Value 3 = 3.5, so each value is unique in the text.
        t.FieldByName(QString("Max %1").arg(i)).SetAsFloat(i * 100 + 0.25);
        t.FieldByName(QString("Rounding Value %1").arg(i)).SetAsFloat(i + 0.5);
    }
    t.Edit(); // an edit still pending prints as stored
    t.Post();
    t.Edit();
    // 777 stays unposted in the edit buffer; the document must show the stored 100.25, so 777 must
    // not appear.
    t.FieldByName("Max 1").SetAsFloat(777);
    const ReportDocument doc = g.PrintDocument();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Orientation, QPageLayout::Landscape);
    EXPECT_TRUE(RenderPage(doc, 0, 72).save(QStringLiteral(RUV_TEST_BINARY_DIR "/FrCurRd1Qr.png")));
    const QString pdf = pdfText(doc);
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    EXPECT_TRUE(text.contains("Foreign Currency Rounding 1"));
    EXPECT_TRUE(text.contains("Max#/Rounding Value#"));
    EXPECT_FALSE(text.contains("777"));
    // Column 1 holds Max 1, Rounding Value 1, Max 2, Rounding Value 2 on four lines.
    const QStringList lines = text.split('\n');
    // Index of the first line holding s, or -1 when none does.
    auto lineOf = [&](const QString& s) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(s))
                return i;
        return -1;
    };
    // Column k holds pairs 2k-1 and 2k: column 5 has Max 9 on the first value line and Max 10
    // ($1,000.25) two lines down, level with Max 2.
    const int max1 = lineOf("$100.25");
    ASSERT_GE(max1, 0) << text.toStdString();
    EXPECT_EQ(lineOf("$1.50"), max1 + 1);
    EXPECT_EQ(lineOf("$200.25"), max1 + 2);
    EXPECT_EQ(lineOf("$2.50"), max1 + 3);
    EXPECT_EQ(lineOf("$900.25"), max1) << "column 5 starts with Max 9";
    EXPECT_EQ(lineOf("$1,000.25"), max1 + 2);
    // The Number label shares the first value line.
    EXPECT_TRUE(lines[max1].contains("Number"));
}

TEST_F(PrintForms, SetMenuRepeatsPageAndHeadingsWhileCustomerHeadsTheFirstPageOnly)
{
    struct Case {
        const char* form;
        QStringList fields;
        const char* pageLabel;
        bool headingsEveryPage;
        const char* heading;
    } cases[] = {
        {"TFrmEcrPrgTecSetMenuQr", {"Number", "PLU Code1", "PLU Code2"}, "Page #:", true, "PLU Code1"},
        {"TFrmEcrPrgTecCstmrFileQr", {"Number", "Code", "Name", "Amount"}, "Page:", false, "Customer Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // Each case starts from a freshly opened database, with no program left from the case
        // before.
        CloseAllDatabases();
        prg.reset();
        OpenProgDatabase();
        TableCursor& t = program(c.fields, FieldType::Long, c.form);
        // Rows already in the table are deleted with SQL and the cursor refreshed, so exactly the
        // 150 rows below are printed.
        t.GetDatabase().Exec("DELETE FROM \"" + t.TableName() + "\"");
        t.Refresh();
        // 150 rows with only Number set must run to at least three pages.
        for (int i = 1; i <= 150; ++i) {
            t.Append();
            t.FieldByName("Number").SetAsInteger(i);
            t.Post();
        }
        PrgGridScreen g(t, prg.get());
        const ReportDocument doc = g.PrintDocument();
        ASSERT_GE(doc.PageCount(), 3);
        const QString pdf = pdfText(doc);
        RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
        // pdftotext ends each page with a form feed; SkipEmptyParts drops the empty piece after
        // the last one.
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        ASSERT_GE(pages.size(), 3);
        for (int p = 0; p < doc.PageCount(); ++p) {
            SCOPED_TRACE(p);
            // Each page carries its number after the label and a space, e.g. "Page #: 2" or "Page:
            // 2".
            EXPECT_TRUE(pages[p].contains(QString("%1 %2").arg(c.pageLabel).arg(p + 1)));
            // SetMenu repeats its heading on every page; the customer form shows it on page 1
            // only.
            EXPECT_EQ(pages[p].contains(c.heading), c.headingsEveryPage || p == 0);
        }
    }
}
