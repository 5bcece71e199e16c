// The printed cashier and financial reports of the FS 1450, MA 1450 and MA
// 1650: their lines with Zero Skip on and off, the captions the MA 1650
// takes from its item program, the consolidation markers, and a PDF.

#include "Poppler.h"
#include "ReportOutput.h"
#include "Tec1450Blocks.h"

#include <QRegularExpression>

using namespace Tec1450Test;

namespace {

// Fixture over Tec1450Home that keeps the last printed document in m_last, so header() reads the
// title band of whatever body() printed most recently; call body() first.
class Tec1450FormTest : public Tec1450Home {
protected:
    // The dump lines of poll `id`'s printed form from the first band named
    // `from` on (the page and column headers left out).
    QStringList body(int id, bool zeroSkip)
    {
        // m_last is stored before the filtering so that header() can still find the title band
        // this method drops.
        m_last = printed(id, zeroSkip);
        QStringList out;
        // Only lines starting with TitleBand1 or ColumnHeaderBand1 are dropped, so the list begins
        // at DetailBand1 or the first ChildBand, as the expectations below assume.
        for (const QString& l : DumpLines(m_last))
            if (!l.startsWith("TitleBand1") && !l.startsWith("ColumnHeaderBand1"))
                out << l;
        return out;
    }
    // Returns the first TitleBand1 line of m_last, or an empty string when there is none. Before
    // any body() call it reads a default-constructed ReportDocument.
    QString header() const
    {
        for (const QString& l : DumpLines(m_last))
            if (l.startsWith("TitleBand1"))
                return l;
        return {};
    }
    ReportDocument m_last;
};

} // namespace

// Prints one cashier poll with Zero Skip on and off for each model, checking which lines a zero
// count or zero amount removes.
TEST_F(Tec1450FormTest, CashierLinesUnderZeroSkip)
{
    // The MA forms differ in the field of line 80 only.
    struct Case {
        const char* model;
        const char* rpt;
        const char* perCustomer;
    };
    // The two MA models share every expected line; only the column holding the per-customer amount
    // differs, so that column is named through perCustomer.
    for (const Case& c : {Case{"tEcrTecMa1650", "tEkoNtlMmnDo3117Pdfawow", "NS wo Tax/Cus Amount"},
                          Case{"tEcrTecMa1450", "tEcrRptTecMa1450Cashier", "NSwoTx/Cus Amount"}}) {
        SCOPED_TRACE(c.rpt);
        use(c.model, c.rpt);
        // Each poll row mixes the cases Zero Skip must tell apart: a zero count with a non-zero
        // amount (GS), a count with a zero amount (Prct1, Prct Itm01), a zero amount (Tax01), a
        // tiny negative amount (Tax02), and fractional counts.
        const int id = addPoll([&](TableCursor& t) {
            t.FieldByName("Number").SetAsInteger(7);
            t.FieldByName("Code").SetAsInteger(5);
            t.FieldByName("Upper Name").SetAsString("  ANNA");
            t.FieldByName("Lower Name").SetAsString("BELL  ");
            t.FieldByName("GS Count").SetAsFloat(0);
            t.FieldByName("GS Amount").SetAsFloat(12.5);
            t.FieldByName("Prct1 Count").SetAsInteger(3);
            t.FieldByName("Prct1 Amount").SetAsFloat(0);
            t.FieldByName("Prct Itm01 Count").SetAsInteger(2);
            t.FieldByName("Prct Itm01 Amount").SetAsFloat(0);
            t.FieldByName("Tax01 Amount").SetAsFloat(0);
            t.FieldByName("Tax02 Amount").SetAsFloat(-0.01);
            t.FieldByName("NS Item/Cus Count").SetAsFloat(0.5);
            t.FieldByName(c.perCustomer).SetAsFloat(4.25);
            t.FieldByName("Gst Ex Amount").SetAsFloat(1);
        });
        // Names keep their padding ("  ANNA", "BELL  "). A negative amount prints in parentheses,
        // so -0.01 becomes "($0.01)". GS stays even though its count is 0, because its amount is
        // not zero.
        EXPECT_EQ(body(id, true), (QStringList{"DetailBand1 [frame LTRB]: 5 |   ANNA | BELL  ", "ChildBand1:",
                                               "QRChildBand2: GS | $12.50 | 0", "QRChildBand3: %I (%+) | 3 | $0.00",
                                               "QRChildBand7: TAX 2 | ($0.01)", "ChildBand89: NS ITEM/CUS | 0.5",
                                               "ChildBand90: NS WO TAX/CUS | $4.25", "ChildBand99: GST Ex | $1.00"}))
            << "line 48 (count 2, amount 0) is left out by its amount";
        const QStringList all = body(id, false);
        // Without Zero Skip, two leading bands (DetailBand1, ChildBand1) come before 89 item
        // lines. Index 2 + 47 is therefore the 48th item line, which is ChildBand57, so band
        // numbers do not follow line positions.
        ASSERT_EQ(all.size(), 2 + 89);
        EXPECT_EQ(all[2 + 47], "ChildBand57: %1 ITM (%-) | 2 | $0.00");
        // With Zero Skip off, TAX 1 prints at $0.00; in the Zero Skip list above it is missing.
        EXPECT_EQ(all[2 + 4], "QRChildBand6: TAX 1 | $0.00");
        EXPECT_EQ(all.last(), "ChildBand104: PB RO | ");
    }

    // The FS 1450 form has one leading band before its 88 item lines; the MA forms have two.
    use("tEcrTecFs1450", "tEvgXvxRcw3786Ctoeoqk");
    const int id = addPoll([](TableCursor& t) {
        t.FieldByName("Number").SetAsInteger(7);
        t.FieldByName("Code").SetAsInteger(9);
        // Chg Tip is kept by its amount alone. EatIn has a count only, so its amount column prints
        // empty. Unset names print as empty fields: "9 |  | ".
        t.FieldByName("Chg Tip Count").SetAsInteger(0);
        t.FieldByName("Chg Tip Amount").SetAsFloat(1.5);
        t.FieldByName("EatIn Count").SetAsFloat(0.25);
    });
    EXPECT_EQ(body(id, true), (QStringList{"DetailBand1 [frame LTRB]: 9 |  | ", "ChildBand12: CHG TIP | 0 | $1.50",
                                           "ChildBand87: EAT IN |  | 0.25"}));
    const QStringList all = body(id, false);
    ASSERT_EQ(all.size(), 1 + 88);
    EXPECT_EQ(all.last(), "ChildBand89: GST Ex | ");
}

// Financial forms of the FS 1450 and MA 1450, with Zero Skip on and off.
TEST_F(Tec1450FormTest, FinancialLines)
{
    use("tEcrTecFs1450", "tEcrRptTec1450Financial");
    int id = addPoll([](TableCursor& t) {
        // GT Amount is left unset, so the GT line drops out under Zero Skip. ST01, with count 3
        // and amount 0, still prints.
        t.FieldByName("Net GT Amount").SetAsFloat(99);
        t.FieldByName("ST01 Count").SetAsInteger(3);
        t.FieldByName("ST01 Amount").SetAsFloat(0);
        t.FieldByName("Rtn Amount").SetAsFloat(2);
        t.FieldByName("Fs EX02 Amount").SetAsFloat(3);
    });
    EXPECT_EQ(body(id, true), (QStringList{"ChildBand1: NET GT | $99.00", "ChildBand15: %I ST(%-) | 3 | $0.00",
                                           "ChildBand55: RTN | $2.00 | ", "ChildBand76: FS EX2 | $3.00"}))
        << "the GT line left out, the lines behind it decided each by itself";
    // Without Zero Skip the FS 1450 financial form prints 94 lines.
    EXPECT_EQ(body(id, false).size(), 94);

    // MA 1450: fixed captions, "Chg TL" last; line 44 tested by count and
    // amount, line 47 by its amount.
    use("tEcrTecMa1450", "tEmtJqlWekKl3903Cjkbfonqy");
    // Corr has count 3 and amount 0 and is left out. Chg has amount 0.001, which prints as $0.00
    // but is still not zero, so Chg TL stays.
    id = addPoll([](TableCursor& t) {
        t.FieldByName("FdStmp Id Count").SetAsInteger(2);
        t.FieldByName("FdStmp Id Amount").SetAsFloat(0);
        t.FieldByName("Corr Count").SetAsInteger(3);
        t.FieldByName("Corr Amount").SetAsFloat(0);
        t.FieldByName("Chg Count").SetAsInteger(1);
        t.FieldByName("Chg Amount").SetAsFloat(0.001);
    });
    // The expected order has ChildBand44 before ChildBand23: the Chg TL band prints after the
    // other item lines.
    EXPECT_EQ(body(id, true), (QStringList{"ChildBand44: FOOD STAMP ID | $0.00", "ChildBand23: Chg TL | 1 | $0.00"}));
    const QStringList all = body(id, false);
    // Without Zero Skip the MA 1450 financial form prints 95 lines, from "DetailBand1: GT" to "Chg
    // TL".
    ASSERT_EQ(all.size(), 95);
    EXPECT_EQ(all.first(), "DetailBand1: GT | ");
    EXPECT_EQ(all.last(), "ChildBand23: Chg TL | 1 | $0.00");
}

TEST_F(Tec1450FormTest, Ma1650CaptionsComeFromTheItemProgram)
{
    use("tEcrTecMa1650", "tEltBbhHdjHe1328Sagbvyqtq");
    // Item program rows give captions by item number. Item 24 has an empty name and still prints
    // its fixed caption "CPN TL", and item 30 ("EBT") never prints.
    programTable("tEcrPrgTecFinRptItem", {{"Number", FieldType::Long}, {"Name", FieldType::Alpha}},
                 {{3, "GROSS SALES"}, {24, ""}, {30, "EBT"}, {44, "EBT ID"}, {97, "AUTH"}}, 12);
    const int id = addPoll([](TableCursor& t) {
        t.FieldByName("GS Amount").SetAsFloat(10);
        t.FieldByName("Chg Count").SetAsInteger(1);
        t.FieldByName("CPN Amount").SetAsFloat(5);
        t.FieldByName("CPN Id Count").SetAsInteger(1);
        t.FieldByName("Corr Count").SetAsInteger(3);
        t.FieldByName("Cur01 Count").SetAsInteger(4);
        t.FieldByName("Reset Count").SetAsInteger(6);
    });
    EXPECT_EQ(body(id, true), (QStringList{"bChildBand3: GROSS SALES | $10.00 | ", "bChildBand24: CPN TL | 1 | ",
                                           "bChildBand44: EBT ID | 1 | ", "bChildBand97: AUTH | 6"}))
        << "item 30 never prints; CORR and CUR1 go by their amounts";
    // Without Zero Skip the MA 1650 financial form prints 95 lines, none of them for item 30.
    const QStringList all = body(id, false);
    EXPECT_EQ(all.size(), 95);
    EXPECT_FALSE(all.join('\n').contains("EBT F/S |") || all.join('\n').contains("bChildBand30"));
    // Items missing from the program keep their fixed captions, such as "TAX1 EX".
    EXPECT_TRUE(all.contains("bChildBand77: TAX1 EX | "));
    EXPECT_EQ(m_last.Title, "Financial Report");
    // The page is rendered at 96 dpi to a PNG in the test binary directory for viewing; nothing
    // compares it.
    RenderPage(m_last, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/Ma1650FinancForm.png"));

    // A poll the poll table does not hold.
    KeptForms kept;
    rpt->Present(true, 9999);
    EXPECT_TRUE(kept.Docs.empty());
    EXPECT_EQ(ui.Messages.last(), "No Data Available");
}

// Checks the title band of both MA 1650 forms for consolidation markers chosen by polled area and
// misc3, then writes a cashier form to PDF.
TEST_F(Tec1450FormTest, HeadersMarkConsolidationsAndPrintToPdf)
{
    struct Case {
        const char* area;
        int misc3;
        bool consolidated, consolidation;
    };
    // "AREA 4" and "area 4" differ only in case and give different headers, so the area match is
    // case sensitive. Among these cases, only misc3 -1 brings "First Store:" and "CONSOLIDATION".
    const Case cases[] = {{"AREA 3", -1, true, true}, {"AREA 4", 0, true, false}, {"area 4", 0, false, false},
                          {"AREA 1", 2, false, false}};
    for (const char* cls : {"tEkoNtlMmnDo3117Pdfawow", "tEltBbhHdjHe1328Sagbvyqtq"}) {
        use("tEcrTecMa1650", cls);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cls) + " " + c.area);
            const int id = addPoll(
                [](TableCursor& t) {
                    // The lambda serves both forms, so Number is set only where the poll table has
                    // that column.
                    if (t.FindField("Number"))
                        t.FieldByName("Number").SetAsInteger(7);
                },
                QLatin1String(c.area), c.misc3);
            // The lines are discarded; the call only prints the poll and fills m_last for
            // header().
            body(id, false);
            const QString h = header();
            EXPECT_EQ(h.contains("Consolidated Data"), c.consolidated) << h.toStdString();
            EXPECT_EQ(h.contains("CONSOLIDATION"), c.consolidation);
            EXPECT_EQ(h.contains("First Store:"), c.misc3 == -1);
            EXPECT_EQ(h.contains(QStringLiteral("Cashier Report")), std::string(cls).ends_with("Cashier"));
        }
    }
    // The MA cashier form: "Register #:" with the registers beyond the first 32 characters.
    use("tEcrTecMa1650", "tEkoNtlMmnDo3117Pdfawow");
    body(addPoll([](TableCursor& t) { t.FieldByName("Number").SetAsInteger(7); }), false);
    EXPECT_TRUE(header().contains("Register #:")) << header().toStdString();

    // dir is the fixture's directory for output files.
    const QString pdf = dir.filePath("cashier.pdf");
    WritePdf(m_last, pdf);
    RenderPage(m_last, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/Ma1650CashierForm.png"));
    // pdftotext with -layout keeps the column spacing, so the column captions must appear in
    // order, separated only by whitespace.
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    EXPECT_TRUE(text.contains("Cashier Report"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Counter\\s+Amount\\s+Item"))));
    EXPECT_TRUE(text.contains("HOLD CTR"));
}
