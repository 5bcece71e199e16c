// The 1350's program print forms: the program grid's Print reaches all 16
// with their title, paper and headings; the departments print as three-line
// cards in code order and the PLUs as a list (both to PDF); the tax table
// prints its settings beside the 64 pool amounts, twelve a column.

#include "Tec1350ScreensHome.h"

#include "EcrPrgMntFm.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "models/tec1350/EcrPrgTec1350Qr.h"
#include "models/tec1350/EcrPrgTec1350Tax.h"

namespace {

// Fixture helpers for the print forms. Print goes through a program grid screen, so each form is
// reached from the grid and not built directly. The page readers return texts in band order or by
// item name, and AddDept appends department rows.
class Tec1350PrintForms : public Tec1350ScreensHome {
protected:
    // A missing print form is only an EXPECT, so the class name is reported and PrintDocument is
    // still called.
    ReportDocument Print(tEcrPrg& p)
    {
        PrgGridScreen grid(p.OpenPrgTable(), &p);
        EXPECT_TRUE(grid.HasPrintForm()) << p.ClassName().toStdString();
        return grid.PrintDocument();
    }
    // The texts of the first page, in band order.
    static QStringList FirstPage(const ReportDocument& doc)
    {
        QStringList out;
        // An empty document yields an empty list instead of reading Pages[0].
        if (doc.PageCount() > 0)
            for (const PageBand& b : doc.Pages[0].Bands)
                for (const PageText& t : b.Texts)
                    out << t.Text;
        return out;
    }
    // Searches every page and band in order and returns the first text whose Item matches, or
    // nullptr when none does. The pointer points into doc, so it is valid only while doc lives.
    static const PageText* Item(const ReportDocument& doc, const QString& name)
    {
        for (const ReportPage& p : doc.Pages)
            for (const PageBand& b : p.Bands)
                for (const PageText& t : b.Texts)
                    if (t.Item == name)
                        return &t;
        return nullptr;
    }
    // Returns the path of the PDF written under Home() and named after name, for pdftotext to
    // read. It reads no text itself.
    QString PdfText(const ReportDocument& doc, const char* name)
    {
        const QString pdf = Home() + "/" + name + ".pdf";
        WritePdf(doc, pdf);
        return pdf;
    }
    // Each call appends and posts one row, then closes the table. GP is set to code + 10, so
    // department 3 gets GP 13, which the card test looks for in the PDF text.
    void AddDept(int code, const char* name, double price, bool preset)
    {
        TableCursor& t = Prg("tEcrPrgTec1350DP").OpenPrgTable();
        t.Append();
        t.FieldByName("Code").SetAsInteger(code);
        t.FieldByName("Name").SetAsString(QLatin1String(name));
        t.FieldByName("Price").SetAsFloat(price);
        t.FieldByName("Preset DP").SetAsBoolean(preset);
        t.FieldByName("GP").SetAsInteger(code + 10);
        t.Post();
        t.Close();
    }
};

} // namespace

// Prints each of the 16 programs through its grid. It checks title, orientation, Letter paper and
// a left margin of 12.7 within 0.01, and that the title and the listed headings appear among page
// one's texts. Page one of each is also rendered to a PNG in the test binary directory.
TEST_F(Tec1350PrintForms, TheGridsPrintReachesEveryFormWithItsTitlePaperAndHeadings)
{
    AddDept(1, "DELI", 0, false);
    struct Case {
        const char* Program;
        const char* Title;
        bool Landscape;
        QStringList Headings;
    };
    const Case cases[] = {
        {"tEcrPrgTec1350Cash", "Cash Key Price", false, {"Cash 1", "Cash 2", "Cash 3"}},
        {"tEcrPrgTec1350CaTax", "Canada Tax", false, {"Taxable Amount"}},
        {"tEcrPrgTec1350Clerk", "Clerk", false, {"Code", "Name"}},
        {"tEcrPrgTec1350DateTime", "Date/Time", false, {"Year", "Month", "Day", "Hour", "Minute"}},
        {"tEcrPrgTec1350DP", "Department", true, {"Code:", "Singlr Item:", "Food Stampable/GST TXBL:", "Neg DP:"}},
        {"tEcrPrgTec1350Financial", "Financial Name", false, {"Number", "Name"}},
        {"tEcrPrgTec1350FrCur", "Foreign Currency", false, {"Number", "Rate"}},
        {"tEcrPrgTec1350GP", "Group", false, {"Code", "Name"}},
        {"tEcrPrgTec1350HrRange", "Hourly Range", false, {"Number", "Time"}},
        {"tEcrPrgTec1350Other",
         "Other",
         true,
         {"ALDP", "AL/TL", "Check", "Chg", "Misc", "CPN", "Food Stamp", "Reg No", "VCPN", "Drawer Warning",
          "GST Rate"}},
        {"tEcrPrgTec1350PLU",
         "PLU",
         false,
         {"Code", "Name", "Price", "Linked Department", "Preset", "Split Price", "Split Price Qn"}},
        {"tEcrPrgTec1350PrctRate", "Percent Rate", false, {"Number", "Rate"}},
        {"tEcrPrgTec1350PrtLine", "Print Line Name", false, {"Number", "Name"}},
        {"tEcrPrgTec1350StrComMsg", "Store Commercial Message", false, {"Number", "Message"}},
        {"tEcrPrgTec1350SystemOpt", "System Options", false, {"Number", "Bit1", "Bit5", "Bit8"}},
        {"tEcrPrgTec1350Tax", "Tax Table", true, {"Data #", "Tax 2A Start", "Tax 1% Rate", "Tax 3% Rate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Program);
        const ReportDocument doc = Print(Prg(c.Program));
        // An ASSERT inside the loop returns from the whole test, so a form with no pages stops the
        // remaining programs from being checked.
        ASSERT_GE(doc.PageCount(), 1);
        EXPECT_EQ(doc.Title, QLatin1String(c.Title));
        EXPECT_EQ(doc.Orientation, c.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(doc.PageSize.id(), QPageSize::Letter);
        EXPECT_NEAR(doc.Margins.left(), 12.7, 0.01);
        const QStringList texts = FirstPage(doc);
        // contains compares whole texts, so each heading must be one text item exactly, with its
        // colon where one is listed.
        EXPECT_TRUE(texts.contains(QLatin1String(c.Title)));
        for (const QString& h : c.Headings)
            EXPECT_TRUE(texts.contains(h)) << h.toStdString();
        // The program's class name goes into the file name, so each form leaves its own image.
        const QString png = QStringLiteral(RUV_TEST_BINARY_DIR "/Tec1350Qr-%1.png").arg(QLatin1String(c.Program));
        EXPECT_TRUE(RenderPage(doc, 0, 72).save(png));
    }
}

// Texts run in band order, so the clerk's number "3" must be the text just before " CL3", whose
// leading space is part of the text. ASSERT_GT rejects both -1 from a missing text and index 0,
// which has nothing before it.
TEST_F(Tec1350PrintForms, TheClerkFormPrintsTheClerksNumberUnderCode)
{
    const ReportDocument doc = Print(Prg("tEcrPrgTec1350Clerk"));
    const QStringList texts = FirstPage(doc);
    const qsizetype at = texts.indexOf(QStringLiteral(" CL3"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(texts[at - 1], "3");
}

// Departments are added as 3, 1, 2, so the printed order DELI, BAKERY, PRODUCE can only come from
// sorting by code.
TEST_F(Tec1350PrintForms, DepartmentsPrintAsThreeLineCardsInCodeOrder)
{
    AddDept(3, "PRODUCE", 4.5, true);
    AddDept(1, "DELI", 0, false);
    AddDept(2, "BAKERY", 12.25, false);
    const ReportDocument doc = Print(Prg("tEcrPrgTec1350DP"));
    std::vector<const PageBand*> cards;
    for (const ReportPage& p : doc.Pages)
        for (const PageBand& b : p.Bands)
            if (b.Kind == BandKind::Detail)
                cards.push_back(&b);
    // One detail band per department, so exactly three cards.
    ASSERT_EQ(cards.size(), 3u);
    for (const PageBand* card : cards) {
        // Texts on one line share a top edge, so three distinct tops mean three lines.
        QSet<double> lines;
        for (const PageText& t : card->Texts)
            lines.insert(t.Box.top());
        EXPECT_EQ(lines.size(), 3) << "three lines of label and value pairs";
    }
    // pdftotext -layout keeps the page's columns, and "-" as the output file sends the text to
    // standard output.
    RUN_POPPLER(text, "pdftotext", "-layout", PdfText(doc, "departments"), "-");
    // Only DELI is asserted found. A missing BAKERY or PRODUCE gives -1 and fails the ordering
    // checks instead.
    const qsizetype deli = text.indexOf("DELI"), bakery = text.indexOf("BAKERY"), produce = text.indexOf("PRODUCE");
    ASSERT_GE(deli, 0);
    EXPECT_LT(deli, bakery);
    EXPECT_LT(bakery, produce);
    // Every label appears once per card, so three times in all.
    for (const char* label : {"Code:", "Preset DP:", "Hash DP:", "TXBL1 DP:", "Profit Rate:", "Name:", "Singlr Item:",
                              "Food Stampable/GST TXBL:", "TXBL2 DP:", "LC:", "Price:", "Neg DP:", "TXBL3 DP:", "GP:"})
        EXPECT_EQ(text.count(QLatin1String(label)), 3) << label;
    EXPECT_TRUE(text.contains("12.25"));
    EXPECT_TRUE(text.contains("13")) << "the GP of department 3";
}

// 2 + 60 PLUs force at least two pages. The title band must appear once in the whole document and
// the column header once on each page.
TEST_F(Tec1350PrintForms, PlusPrintOneLineEachUnderHeadingsOnEveryPage)
{
    AddPlu(12, "BREAD", 2.49);
    AddPlu(7, "MILK", 1.05);
    for (int code = 100; code < 160; ++code)
        AddPlu(code, QStringLiteral("ITEM%1").arg(code), 1);
    const ReportDocument doc = Print(Plus());
    ASSERT_GE(doc.PageCount(), 2);
    int titles = 0, headings = 0;
    for (const ReportPage& p : doc.Pages)
        for (const PageBand& b : p.Bands) {
            titles += b.Kind == BandKind::Title;
            headings += b.Kind == BandKind::ColumnHeader;
        }
    EXPECT_EQ(titles, 1) << "the title prints once";
    EXPECT_EQ(headings, doc.PageCount());
    // "-l 1" stops pdftotext after the first page.
    RUN_POPPLER(text, "pdftotext", "-layout", "-l", "1", PdfText(doc, "plus"), "-");
    const QStringList lines = text.split('\n');
    // Returns the first line containing name, with runs of spaces collapsed by simplified() so the
    // layout's column widths do not matter. An unmatched name gives an empty string, and the
    // startsWith checks then fail.
    const auto line = [&](const char* name) {
        for (const QString& l : lines)
            if (l.contains(QLatin1String(name)))
                return l.simplified();
        return QString();
    };
    EXPECT_TRUE(line("Linked Department").startsWith("Code Name Price Linked Department Preset Split Price"));
    // Read against the headings: code 12, name, price, linked department 1, preset True, split
    // price False, quantity 0.
    EXPECT_TRUE(line("BREAD").startsWith("12 BREAD $2.49 1 True False 0")) << line("BREAD").toStdString();
    // MILK was added after BREAD but has the lower code, 7 against 12.
    EXPECT_LT(text.indexOf("MILK"), text.indexOf("BREAD")) << "in code order";
}

// Edits the first row, then checks where the pool entries land on the single printed page and what
// they show.
TEST_F(Tec1350PrintForms, TheTaxFormPrintsThePoolTwelveAColumnAndNoFlags)
{
    tEcrPrg& tax = Prg("tEcrPrgTec1350Tax");
    TableCursor& t = tax.OpenPrgTable();
    t.First();
    t.Edit();
    t.FieldByName("Tax 1 % Rate").SetAsFloat(6.5);
    t.FieldByName("Data1").SetAsFloat(0.11);
    t.FieldByName("Data13").SetAsFloat(1.25);
    t.FieldByName("Data61").SetAsFloat(2.5);
    t.FieldByName("Data64").SetAsFloat(Tec1350::kTaxUnused);
    t.Post();
    t.Close();
    const ReportDocument doc = Print(tax);
    ASSERT_EQ(doc.PageCount(), 1);
    const PageText* d1 = Item(doc, "fldData1");
    const PageText* d12 = Item(doc, "fldData12");
    const PageText* d13 = Item(doc, "fldData13");
    const PageText* d61 = Item(doc, "fldData61");
    const PageText* d64 = Item(doc, "fldData64");
    ASSERT_TRUE(d1 && d12 && d13 && d61 && d64);
    // Entries run twelve to a column: entry n sits in column (n - 1) / 12 + 1 at row (n - 1) % 12
    // + 1. So 13 opens column 2 level with entry 1, 61 opens column 6, and 64 is that column's
    // fourth row, level with entry 4.
    EXPECT_EQ(d13->Box.top(), d1->Box.top()) << "entry 13 heads the second column";
    EXPECT_GT(d13->Box.left(), d1->Box.left());
    EXPECT_GT(d12->Box.top(), d1->Box.top());
    EXPECT_EQ(d61->Box.top(), d1->Box.top()) << "the sixth column holds 61 to 64";
    EXPECT_EQ(d64->Box.top(), Item(doc, "fldData4")->Box.top());
    EXPECT_EQ(d13->Text, "1.25");
    // The unused marker written to Data64 prints as 655.35.
    EXPECT_EQ(d64->Text, "655.35");
    EXPECT_EQ(Item(doc, "lblData13")->Text, "13");
    EXPECT_EQ(Item(doc, "fldTax 1 % Rate")->Text, "6.5");
    // None of the three taxes' A flags prints on the page.
    for (const char* flag : {"Tax 1A", "Tax 2A", "Tax 3A"})
        EXPECT_FALSE(FirstPage(doc).contains(QLatin1String(flag))) << flag;
}
