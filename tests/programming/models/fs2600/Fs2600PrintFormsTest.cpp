// The FS 2600's 34 print forms over their programs' real tables: every form
// a program names is built, each value bound to a field of that table, on
// the paper its table says; lists and cards printed to PDF from small
// fixtures and read back with pdftotext; an empty table prints no page;
// two forms rendered to PNGs in the build folder.

#include "Fs2600PrgHome.h"

#include "EcrPrgTecQr.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "SysUtils.h"
#include "TableDataSource.h"
#include "models/fs2600/EcrPrgTecFs2600Qr.h"
#include "models/fs2600/EcrPrgTecFs2600Rows.h"

#include <set>

namespace {

// Adds helpers that lay out a program's print form over its table and then write it to PDF or
// render it to PNG.
class Fs2600Forms : public Fs2600PrgHome {
protected:
    // The form of the program over its table, laid out.
    ReportDocument layout(tEcrPrg& p)
    {
        // The report reads through a cursor of its own on the program's table. OpenPrgTable is
        // called here only for the database name, which leaves the program's table open, so that
        // table is closed after layout.
        TableCursor t(p.OpenPrgTable().DatabaseName(), p.Table->TableName());
        t.Open();
        TableDataSource data(t);
        // The form is chosen by the class name of the program's print form; if it cannot be made,
        // the test records a failure and gets an empty document.
        std::unique_ptr<Report> r = CreatePrgPrintForm(p.PrintFormClass()->ClassName(), &data);
        EXPECT_TRUE(r);
        ReportDocument doc = r ? r->Layout() : ReportDocument{};
        p.Table->Close();
        return doc;
    }
    // Writes the document to a PDF in the home and returns the file's path, which RUN_POPPLER
    // passes to pdftotext.
    QString pdfText(const ReportDocument& doc, const char* name)
    {
        const QString pdf = File(QLatin1String(name) + ".pdf");
        WritePdf(doc, pdf);
        return pdf;
    }
    static void render(const ReportDocument& doc, const char* name)
    {
        // At least one page is needed before page 0 is rendered; the PNG goes to the build folder
        // under the given name.
        ASSERT_GE(doc.PageCount(), 1);
        EXPECT_TRUE(RenderPage(doc, 0, 100).save(QStringLiteral(RUV_TEST_BINARY_DIR "/") + QLatin1String(name) + ".png"));
    }
};

// The seven forms laid out in landscape; every other form must be portrait.
constexpr const char* kLandscape[] = {"TFrmEcrPrgTecFs2600EmplyQr",  "TFrmEcrPrgTecFs2600SetMenuQr",
                                      "TFrmEcrPrgTecFs2600PLUQr",    "TFrmEcrPrgTecFs2600ComboQr",
                                      "TFrmEcrPrgTecFs2600HrRangeQr", "TFrmEcrPrgTecFs2600MenuQr",
                                      "TFrmEcrPrgTecFs2600PercentRateQr"};

} // namespace

TEST_F(Fs2600Forms, EveryFormIsBuiltOverItsProgramsTableWithEachValueBound)
{
    std::set<QString> named;
    // Goes through every program row the model defines, group by group, and skips the programs
    // with no print form.
    for (Fs2600Prg::Rows rows : {Fs2600Prg::DeptRows(), Fs2600Prg::PeopleRows(), Fs2600Prg::ListRows(),
                                 Fs2600Prg::RangeRows(), Fs2600Prg::RateRows(), Fs2600Prg::PluRows(),
                                 Fs2600Prg::KeyRows(), Fs2600Prg::OptionRows()})
        for (const PrgTypeRow* row : rows) {
            if (!row->PrintForm)
                continue;
            SCOPED_TRACE(row->PrintForm);
            const QString form = QLatin1String(row->PrintForm);
            // Collects every form that a program names, so the end of the test can check that each
            // is among the built forms.
            named.insert(form);
            tEcrPrg& p = Prg(row->Class);
            TableCursor& t = p.OpenPrgTable();
            TableDataSource data(t);
            std::unique_ptr<Report> r = CreatePrgPrintForm(form, &data);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->PageSize().id(), QPageSize::Letter);
            // Every form shares the Letter page and the same top margin.
            EXPECT_NEAR(r->Margins().top(), 12.7, 1e-9);
            const bool landscape = std::any_of(std::begin(kLandscape), std::end(kLandscape),
                                               [&](const char* l) { return form == QLatin1String(l); });
            EXPECT_EQ(r->Orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            int bound = 0;
            // Items are named fld1, fld2, … with no gap; the loop stops at the first missing
            // number, and each item found must name a field of this program's table.
            for (int i = 1; ReportItem* f = r->FindItem(QStringLiteral("fld%1").arg(i)); ++i, ++bound)
                EXPECT_NE(t.FindField(f->FieldName()), nullptr) << f->FieldName().toStdString();
            EXPECT_GT(bound, 0);
            t.Close();
        }
    // "PLU Changes Only" prints with the PLU form.
    EXPECT_EQ(Fs2600PrintForms().size(), 34u);
    std::set<QString> built;
    for (const PrgPrintFormRow& f : Fs2600PrintForms()) {
        built.insert(QLatin1String(f.ClassName));
        // Each listed form can also be made without a data source.
        EXPECT_TRUE(CreatePrgPrintForm(QLatin1String(f.ClassName), nullptr)) << f.ClassName;
    }
    // 34 distinct names from 34 rows means no form class is listed twice.
    EXPECT_EQ(built.size(), 34u);
    for (const QString& n : named)
        EXPECT_TRUE(built.count(n)) << n.toStdString();
}

TEST_F(Fs2600Forms, ListsPrintTheirRowsAndAnEmptyTableNoPage)
{
    tEcrPrg& cashier = Prg("tEcrPrgTecFs2600CashierName");
    // With n = 0 the fill function is never called, so an empty std::function is enough to empty
    // the table.
    SetRows(cashier, 0, {});
    EXPECT_EQ(layout(cashier).PageCount(), 0);
    // Two cashiers, codes 11 and 12, commissions 1.5 and 3.0, with only the second in training. A
    // name with a non-ASCII letter checks that it survives the PDF.
    SetRows(cashier, 2, [](TableCursor& t, int i) {
        t.FieldByName("Code").SetAsInteger(10 + i);
        t.FieldByName("Secret Code").SetAsInteger(i);
        t.FieldByName("Commission").SetAsFloat(i * 1.5);
        t.FieldByName("Training").SetAsBoolean(i == 2);
        t.FieldByName("Name").SetAsString(i == 1 ? QString::fromUtf8("ZOË") : QStringLiteral("MARC"));
    });
    const ReportDocument doc = layout(cashier);
    RUN_POPPLER(text, "pdftotext", "-layout", pdfText(doc, "cashiers"), "-");
    EXPECT_TRUE(text.contains("Cashier Name"));
    // "All" and "Server" are headings of the form, not values set here.
    for (const char* heading : {"Code", "Secret Code", "Commission", "Training", "All", "Server", "Name"})
        EXPECT_TRUE(text.contains(QLatin1String(heading))) << heading;
    EXPECT_TRUE(text.contains(QString::fromUtf8("ZOË")));
    EXPECT_TRUE(text.contains("MARC"));
    // Expected from the second cashier's code, 12.
    EXPECT_TRUE(text.contains("12")) << text.toStdString();

    // The Canada tax list has no number column: its table has no number.
    tEcrPrg& tax = Prg("tEcrPrgTecFs2600CaTaxGrat");
    SetRows(tax, 1, [](TableCursor& t, int) {
        t.FieldByName("Canada Tax").SetAsFloat(12.34);
        t.FieldByName("Gratuity").SetAsFloat(15.5);
    });
    const ReportDocument taxDoc = layout(tax);
    RUN_POPPLER(taxText, "pdftotext", "-layout", pdfText(taxDoc, "catax"), "-");
    EXPECT_TRUE(taxText.contains("Canada Tax And Gratuity"));
    EXPECT_TRUE(taxText.contains("12.34"));
    EXPECT_FALSE(taxText.contains("Number"));

    // The employees, landscape, the job codes under one heading.
    tEcrPrg& emply = Prg("tEcrPrgTecFs2600Emply");
    // Only the tenth job code is set; the form shows all job codes under the single "Job Code#"
    // heading.
    SetRows(emply, 1, [](TableCursor& t, int) {
        t.FieldByName("Employee Code").SetAsInteger(4321);
        t.FieldByName("Name").SetAsString("ANNA");
        t.FieldByName("Job Code10").SetAsInteger(77);
    });
    const ReportDocument emplyDoc = layout(emply);
    render(emplyDoc, "Fs2600EmplyQr");
    RUN_POPPLER(emplyText, "pdftotext", "-layout", pdfText(emplyDoc, "emply"), "-");
    EXPECT_TRUE(emplyText.contains("Job Code#"));
    EXPECT_TRUE(emplyText.contains("4321"));
    EXPECT_TRUE(emplyText.contains("77"));
}

TEST_F(Fs2600Forms, CardsPrintEachValueBesideItsHeading)
{
    tEcrPrg& plu = Prg("tEcrPrgTecFs2600PLU");
    SetRows(plu, 1, [](TableCursor& t, int) {
        // A 14-digit code is stored as a float and must print in full, without an exponent.
        t.FieldByName("PLU Code").SetAsFloat(12345678901234.0);
        t.FieldByName("PLU Name").SetAsString(QString::fromUtf8("CRÈME BRÛLÉE"));
        t.FieldByName("Price 5").SetAsFloat(1234.56);
        t.FieldByName("Min. Stock").SetAsFloat(-12.5);
        t.FieldByName("Combo").SetAsBoolean(true);
    });
    const ReportDocument pluDoc = layout(plu);
    render(pluDoc, "Fs2600PLUQr");
    RUN_POPPLER(pluText, "pdftotext", "-layout", pdfText(pluDoc, "plu"), "-");
    // Labels such as "Menu Table 5:" print even though their fields were left at default values.
    for (const char* s : {"PLU Code:", "Name:", "Price 5:", "Menu Table 5:", "Status 2 Tax 4:", "Min Stock:", "Combo:"})
        EXPECT_TRUE(pluText.contains(QLatin1String(s))) << s;
    EXPECT_TRUE(pluText.contains("12345678901234"));
    EXPECT_TRUE(pluText.contains(QString::fromUtf8("CRÈME BRÛLÉE")));
    // The price is printed as currency with a thousands separator.
    EXPECT_TRUE(pluText.contains("$1,234.56"));

    // The rate table with all 99 break amounts, the last two among them.
    tEcrPrg& rate = Prg("tEcrPrgTecFs2600PercentRate");
    SetRows(rate, 1, [](TableCursor& t, int) {
        t.FieldByName("Amount98").SetAsFloat(98.25);
        t.FieldByName("Amount99").SetAsFloat(99.75);
        t.FieldByName("Exchange5").SetAsFloat(1.234567);
    });
    const ReportDocument rateDoc = layout(rate);
    render(rateDoc, "Fs2600PercentRateQr");
    RUN_POPPLER(rateText, "pdftotext", "-layout", pdfText(rateDoc, "rate"), "-");
    // "99:" is the label of the last break amount, so its presence shows the card runs to all 99.
    for (const char* s : {"Percent/SI/Exchange Rate & Tax", "Amount#", "99:", "98.25", "99.75", "Exchange 5:", "Prct4:"})
        EXPECT_TRUE(rateText.contains(QLatin1String(s))) << s;

    // The hourly ranges: a card a row, the levels under their headings.
    tEcrPrg& hr = Prg("tEcrPrgTecFs2600HrRange");
    // Two hourly ranges, at 7:30 and 8:30, with Thursday's price level set to 4.
    SetRows(hr, 2, [](TableCursor& t, int i) {
        t.FieldByName("Number").SetAsInteger(i);
        t.FieldByName("Time").SetAsDateTime(EncodeTime(6 + i, 30, 0, 0));
        t.FieldByName("ThrPrc").SetAsInteger(4);
    });
    const ReportDocument hrDoc = layout(hr);
    // The layout dump counts one "Price Level" heading per card, so two rows give 2.
    EXPECT_EQ(hrDoc.Dump().count("Price Level"), 2) << hrDoc.Dump().toStdString();
    RUN_POPPLER(hrText, "pdftotext", "-layout", pdfText(hrDoc, "hr"), "-");
    EXPECT_TRUE(hrText.contains("Menu Level"));
    EXPECT_TRUE(hrText.contains("Thursday:"));
}
