// The printed forms of the generic TEC reports over replayed polls: which
// lines print with Zero Skip on and off, the names from the program tables,
// totals and subtotals, the page header, and a PDF.

#include "EcrReportForms.h"
#include "EcrRptQr.h"
#include "EcrRptTec.h"
#include "TecReportHome.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "SysFormat.h"

#include <QRegularExpression>

namespace {

// Prints the generic TEC reports from replayed block files and checks the laid-out lines band by
// band, with Zero Skip on and off. Each test builds blocks with the fixture's record builders and
// calls print, which saves them as a new poll through SaveFromWorkFile and then lays that poll
// out. printPoll keeps the layout in m_last, so header, render and checks of m_last.Title all read
// the most recent print. The page header band is taken out of the returned lines and read through
// header instead. Names beside codes come from program tables filled before printing, and codes
// missing from them print as Undefined.
class GenericFormTest : public TecReportHome<> {
protected:
    // Replays the blocks into the report, prints its poll with Zero Skip on
    // or off and gives the printed lines below the page header, one per band.
    QStringList print(const char* cls, const QList<QByteArray>& blocks, bool zeroSkip)
    {
        // The model's own report object, so a later print of the same class replays into it again
        // and gets a new PollId.
        tEcrRpt* rpt = model->FindRptByClass(QLatin1String(cls));
        // PollId is read only after SaveFromWorkFile has stored the poll, so the layout is of this
        // poll and not of an earlier one.
        rpt->SaveFromWorkFile(writeFile(blocks));
        return printPoll(*rpt, rpt->PollId, zeroSkip);
    }
    QStringList printPoll(tEcrRpt& rpt, int pollId, bool zeroSkip)
    {
        // Overwrites m_last on every print; header() and render() must come after the print they
        // are meant to describe.
        m_last = printed(rpt, pollId, zeroSkip);
        QStringList out = DumpLines(m_last);
        // TitleBand1 lines are the page header; dropping them keeps the expected lists to column
        // headers, details and totals.
        out.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("TitleBand1")); });
        return out;
    }
    // The page header's line.
    QString header() const
    {
        // Reads the full dump again, title band included; an empty string comes back when no
        // header band was laid out, which makes the contains() checks fail.
        for (const QString& l : DumpLines(m_last))
            if (l.startsWith(QStringLiteral("TitleBand1")))
                return l;
        return {};
    }
    // The first page as a picture, to look at.
    void render(const char* name) const
    {
        // Writes the first page as a PNG named after the form under the test binary directory; the
        // picture is only written, never compared.
        RenderPage(m_last, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/%1.png").arg(QLatin1String(name)));
    }

    // The last poll printed, laid out.
    ReportDocument m_last;
};

// A header block whose last value, 42, is the Z counter, then one data block holding the given
// records.
QList<QByteArray> poll(const QList<QByteArray>& records)
{
    return {headerBlock({'Z', 2024, 3, 5, 4, 42}), dataBlock(records)};
}

} // namespace

TEST_F(GenericFormTest, Group)
{
    // group(2, …) prints as GP Code and group(1, …) as MGP Code; amount and count are in
    // hundredths, so 123456 and 1250 print as $1,234.56 and 12.5. The '1' record and the record
    // starting with "6" give no detail line.
    const QList<QByteArray> blocks = poll({group(2, 7, 123456, 1250), group(1, 3, 0, 0), record('1', 0, 0, 99900, 4200),
                                           with(zeros(16), 0, "6"), group(2, 9, 0, 1)});
    // Zero Skip drops MGP 3, all zeros, but keeps GP 9 for its count of 0.01; the total count is
    // 12.5 + 0.01 = 12.51.
    EXPECT_EQ(print("tEcrRptTecGroup", blocks, true),
              (QStringList{"ColumnHeaderBand1: Amount | Counter", "DetailBand1: GP Code | 7 | GS | $1,234.56 | 12.5",
                           "DetailBand1: GP Code | 9 | GS | $0.00 | 0.01", "QRBand1: Total | $1,234.56 | 12.51"}));
    render("GroupForm");
    EXPECT_EQ(m_last.Title, "Group");
    // Each form spells its register label its own way (Reg No:, Reg. No:, Reg No., Reg No.:), so
    // every header check matches its own form's text.
    EXPECT_TRUE(header().contains("Reg No: | 4 |")) << header().toStdString();
    EXPECT_TRUE(header().contains("Polled Register: | Stand Alone Register")) << header().toStdString();
    // mid(1, 3) skips the column header and the total; with Zero Skip off MGP 3 prints with $0.00
    // and 0.
    EXPECT_EQ(print("tEcrRptTecGroup", blocks, false).mid(1, 3),
              (QStringList{"DetailBand1: GP Code | 7 | GS | $1,234.56 | 12.5", "DetailBand1: MGP Code | 3 | GS | $0.00 | 0",
                           "DetailBand1: GP Code | 9 | GS | $0.00 | 0.01"}));
}

TEST_F(GenericFormTest, Hourly)
{
    // slot takes the time as hhmm, then amount and items in hundredths and a plain counter:
    // slot(900, 12345, 250, 7) prints $123.45, 2.5 and 7 at 9:00.
    QList<QByteArray> records = slot(900, 12345, 250, 7) + slot(1000, 500, 0, 1);
    records << record('6', 0, 0, 0, 0) << record('2', 0, 0, 0, 0);
    QList<QByteArray> blocks = {headerBlock({}), hourlyBlock(records, "0000M")};
    // Times go through TimeToStr so the expected text follows the machine's time format.
    const QString nine = TimeToStr(EncodeTime(9, 0, 0, 0));
    // With Zero Skip on only 9:00 prints: 10:00 has $5.00 and a counter of 1 but no items, and the
    // reset row is dropped.
    EXPECT_EQ(print("tEcrRptTecHourly", blocks, true),
              (QStringList{"ColumnHeaderBand1: GS Amount | GS Item | GS Counter",
                           QStringLiteral("DetailBand1: %1 | $123.45 | 2.5 | 7").arg(nine)}))
        << "a slot without items is left out";
    render("HourlyForm");
    // headerBlock({}) still shows register 4 in the page header.
    EXPECT_TRUE(header().contains("Reg. No: | 4 |")) << header().toStdString();
    EXPECT_EQ(print("tEcrRptTecHourly", blocks, false).mid(1),
              (QStringList{QStringLiteral("DetailBand1: %1 | $123.45 | 2.5 | 7").arg(nine),
                           QStringLiteral("DetailBand1: %1 | $5.00 | 0 | 1").arg(TimeToStr(EncodeTime(10, 0, 0, 0))),
                           QStringLiteral("DetailBand1:  |  |  | ")}))
        << "the reset counter row prints as a line without values";
}

TEST_F(GenericFormTest, PluAndPluByDepartment)
{
    // Only 12345, 222 and 333 are named; 444 and code 0 are not in the table and print as
    // Undefined where they print at all.
    programTable("tEcrPrgTecFs1650PLU",
                 {{"PLU Code", FieldType::Alpha}, {"PLU Name", FieldType::Alpha}, {"Link-Dept", FieldType::Long}},
                 {{"12345", "APPLES", 7}, {"222", "PEARS", 7}, {"333", "BREAD", 2}});
    // plu takes the link department, the code, then amount and items in hundredths; plu(1, 0, 300,
    // 100) is a row with code 0.
    const QList<QByteArray> blocks =
        poll(plu(1, 12345, 125, 100) + plu(1, 222, 250, 50) + plu(1, 444, 0, 0) + plu(1, 0, 300, 100) +
             plu(2, 333, 1000, 200));
    // Link Dept is the record's own link (APPLES shows 1, not the program's 7). The summary adds
    // the unprinted code 0 row: 1.25 + 2.50 + 3.00 + 10.00 = 16.75 and 1 + 0.5 + 1 + 2 = 4.5, its
    // amount shown without a dollar sign.
    EXPECT_EQ(print("tEcrRptTecPLU", blocks, true),
              (QStringList{"ColumnHeaderBand1: Code | Name | Link Dept | GS Amount | GS Item",
                           "DetailBand1: 12345 | APPLES | 1 | $1.25 | 1", "DetailBand1: 222 | PEARS | 1 | $2.50 | 0.5",
                           "DetailBand1: 333 | BREAD | 2 | $10.00 | 2", "SummaryBand1: Total | 16.75 | 4.5"}))
        << "code 0 never prints; the sums take every row";
    EXPECT_TRUE(lastPrinted);
    EXPECT_EQ(m_last.Title, "PLU Report");
    render("PluForm");
    // With Zero Skip off 444 prints as Undefined, but code 0 still does not.
    QStringList all = print("tEcrRptTecPLU", blocks, false);
    EXPECT_TRUE(all.contains("DetailBand1: 444 | Undefined | 1 | $0.00 | 0"));
    EXPECT_FALSE(all.join('\n').contains("DetailBand1: 0 |"));

    // Grouping follows the program's Link-Dept, in the order 0, 2, 7, with unknown codes in
    // department 0. Department 7's footer is 1.25 + 2.50 = 3.75 with 1 + 0.5 = 1.50 items, printed
    // to two places unlike the detail lines.
    EXPECT_EQ(print("tEcrRptTecPLUByDept", blocks, true),
              (QStringList{"ColumnHeaderBand1: Code | Name | Link Dept | GS Amount | GS Item",
                           "qrDeptGroup: Dept: | 0", "DetailBand1: 0 | Undefined | 1 | $3.00 | 1",
                           "qrDeptFooter: $3.00 | 1.00", "qrDeptGroup: Dept: | 2",
                           "DetailBand1: 333 | BREAD | 2 | $10.00 | 2", "qrDeptFooter: $10.00 | 2.00",
                           "qrDeptGroup: Dept: | 7", "DetailBand1: 12345 | APPLES | 1 | $1.25 | 1",
                           "DetailBand1: 222 | PEARS | 1 | $2.50 | 0.5", "qrDeptFooter: $3.75 | 1.50",
                           "SummaryBand1: Total | $16.75 | 4.5"}))
        << "PLU 444 is left out but counts in department 0's subtotals";
    EXPECT_EQ(m_last.Title, "PLU by Dept Report");
    render("PluByDeptForm");

    // pdftotext -layout turns columns into runs of spaces, so the checks put \s+ between fields
    // instead of the band separators.
    const QString pdf = dir.filePath("plubydept.pdf");
    WritePdf(m_last, pdf);
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    EXPECT_TRUE(text.contains("PLU by Dept Report"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Dept:\\s+7"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("12345\\s+APPLES\\s+1\\s+\\$1\\.25\\s+1"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\$3\\.75\\s+1\\.50"))));
}

TEST_F(GenericFormTest, MediaAndAllMedia)
{
    // mediaRecord(a, b) fills items a to b, item n with counter n and amount n.nn, each in a
    // 16-byte slot; first holds items 1 to 14, second 15 to 28.
    QByteArray first = mediaRecord(1, 14), second = mediaRecord(15, 28);
    // CHECK TL, CASH ID and CUR 3 hold nothing; CUR 4 only a count.
    first.replace(2 * 16, 16, record('0', 0, 0, 0, 0));
    // Slot 11 (CASH ID) gets a count of 99 and no amount, yet still counts as empty: the three
    // dropped lines are CHECK TL, CASH ID and CUR 3.
    first.replace(11 * 16, 16, record('0', 0, 0, 0, 99));
    second.replace(11 * 16, 16, record('0', 0, 0, 0, 0));
    second.replace(12 * 16, 16, record('0', 0, 0, 0, 1));
    const QList<QByteArray> blocks = {headerBlock({}), recordBlock(first), recordBlock(second)};
    const QStringList lines = print("tEcrRptTecMedia", blocks, true);
    // 28 items plus the column header, less the three empty lines, gives 26.
    ASSERT_EQ(lines.size(), 1 + 28 - 3);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"ColumnHeaderBand1: Counter | Amount", "DetailBand1: MEDIA TL | 1 | $1.01",
                                            "ChildBand1: CASH TL | 2 | $2.02"}));
    // Print order is not band order: ChildBand28, the food stamp change, prints between
    // ChildBand20 and ChildBand21 and has no counter.
    EXPECT_EQ(lines.mid(19, 3), (QStringList{"ChildBand20: Food Stamp ID | 21 | $21.21",
                                             "ChildBand28: Food Stamp Change | $22.22", "ChildBand21: PB TL | 23 | $23.23"}));
    // CUR 3 (ChildBand25) is gone; CUR 4 stays for its count of 1 despite a zero amount.
    EXPECT_EQ(lines.mid(22), (QStringList{"ChildBand23: CUR 1 | 24 | $24.24", "ChildBand24: CUR 2 | 25 | $25.25",
                                          "ChildBand26: CUR 4 | 1 | $0.00", "ChildBand27: CUR 5 | 28 | $28.28"}));
    render("MediaForm");
    EXPECT_EQ(print("tEcrRptTecMedia", blocks, false).size(), 1 + 28);

    // Here the second value prints as a plain count, 42 and not 0.42; the zero second record is
    // the cash id amount, dropped with Zero Skip on and printed last with it off.
    const QList<QByteArray> all = {headerBlock({}),
                                   recordBlock(record('0', 0, 0, 123456, 42) + record('0', 0, 0, 0, 0) + zeros(16))};
    EXPECT_EQ(print("tEcrRptTecAllMedia", all, true),
              (QStringList{"ColumnHeaderBand1: Amount | Counter", "DetailBand1: Media Amount | $1,234.56 | 42"}));
    EXPECT_TRUE(header().contains("Totalizer: |")) << "the base heading stays";
    render("AllMediaForm");
    EXPECT_EQ(print("tEcrRptTecAllMedia", all, false).last(), "ChildBand1: Cash Id Amount | $0.00");
}

TEST_F(GenericFormTest, PluGroup)
{
    programTable("tEcrPrgTecPLUGrp", {{"Number", FieldType::Long}, {"Name", FieldType::Alpha}}, {{5, "FRUIT"}});
    // Group 6 has neither amount nor items and is dropped; group 7 prints for its items alone.
    // TOTALS adds the group rows, 2.5 + 1 = 3.5 items, and leaves out the '1' record's 999.
    const QList<QByteArray> blocks = poll({record('3', 0, 5, 12345, 250, true), record('3', 0, 6, 0, 0, true),
                                           record('3', 0, 7, 0, 100, true), record('1', 0, 0, 99900, 4200),
                                           record('6', 0, 0x25, 0, 0)});
    EXPECT_EQ(print("tEcrRptTecPluGrp", blocks, true),
              (QStringList{"ColumnHeaderBand1: GS Sales Amount | GS Item", "DetailBand1: 5 | FRUIT | $123.45 | 2.5",
                           "DetailBand1: 7 | Undefined | $0.00 | 1", "QRBand1: TOTALS | $123.45 | 3.5"}));
    EXPECT_TRUE(header().contains("Reg No. | 4 |")) << header().toStdString();
    render("PluGroupForm");
    EXPECT_EQ(print("tEcrRptTecPluGrp", blocks, false).size(), 1 + 3 + 1) << "totals and reset counters never print";
}

TEST_F(GenericFormTest, CreditCard)
{
    programTable("tEcrPrgTecCrdtCrdName", {{"Number", FieldType::Long}, {"Name", FieldType::Alpha}},
                 {{1, "VISA"}, {2, "AMEX"}});
    const QList<QByteArray> blocks = poll({company(1, 12345, 7), company(2, 5000, 0), company(3, 0, 1), company(0, 100, 1),
                                           with(with(with(zeros(16), 0, "6"), 11, bcd(2, true, 3)), 13, bcd(3, true, 4))});
    // The summary counts every company row, printed or not: 123.45 + 50.00 + 0 + 1.00 = 174.45 and
    // 7 + 0 + 1 + 1 = 9.
    EXPECT_EQ(print("tEcrRptTecCrdtCard", blocks, true),
              (QStringList{"ColumnHeaderBand1: Code | GS Amount | GS Counter", "DetailBand1: 1 | VISA | $123.45 | 7",
                           "DetailBand1: 3 | Undefined | $0.00 | 1", "SummaryBand1: Total | $174.45 | 9"}))
        << "a count of 0 is left out whatever the amount; code 0 and the reset line never print";
    EXPECT_TRUE(print("tEcrRptTecCrdtCard", blocks, false).contains("DetailBand1: 2 | AMEX | $50.00 | 0"));
    render("CreditCardForm");
}

TEST_F(GenericFormTest, Customer)
{
    programTable("tEcrPrgTecCstmrFile", {{"Code", FieldType::Number}, {"Name", FieldType::Alpha}},
                 {{123456, "ACME LTD"}});
    // Each customer record pairs with the next as its amount; customer 8 is followed by a '9'
    // record, so it has none and never prints, while customer 7's $0.00 is dropped only by Zero
    // Skip.
    const QList<QByteArray> blocks = poll({customer(123456), charged(2500), customer(7), charged(0), customer(8),
                                           record('9', 0, 0, 1, 1)});
    EXPECT_EQ(print("tEcrRptTecCustomer", blocks, true),
              (QStringList{"ColumnHeaderBand1: Customer | GS Amount", "DetailBand1: 123456 | ACME LTD | $25.00"}));
    render("CustomerForm");
    EXPECT_EQ(print("tEcrRptTecCustomer", blocks, false).mid(1),
              (QStringList{"DetailBand1: 123456 | ACME LTD | $25.00", "DetailBand1: 7 | Undefined | $0.00"}))
        << "a customer without an amount record does not print";
}

TEST_F(GenericFormTest, Salesperson)
{
    programTable("tEcrPrgTecSalesPerson", {{"Number", FieldType::Long}, {"Name", FieldType::Alpha}}, {{5, "ANNA"}});
    // The '3' record opens salesperson 5 with its GS figures, and the totals after it attach by
    // kind: 0x84 NS, 0x86 NS with tax, 0x63 RTN; salesReset does not print.
    const QList<QByteArray> blocks = poll({record('3', 0, 5, 10000, 300, true), total(0x84, 0, 0), total(0x86, 9500, 300),
                                           total(0x63, -500, 100), salesReset(4, 42), record('3', 0, 6, 0, 0, true)});
    // Zero Skip drops the empty NS line and salesperson 6's empty GS line but keeps both header
    // lines; a negative amount prints as ($5.00).
    EXPECT_EQ(print("tEcrRptTecSalesPerson", blocks, true),
              (QStringList{"ColumnHeaderBand1: Amount | Item", "DetailBand1: 5 | ANNA", "ChildBand1: GS | $100.00 | 3",
                           "ChildBand3: NS with Tax | $95.00 | 3", "ChildBand4: RTN | ($5.00) | 1",
                           "DetailBand1: 6 | Undefined"}));
    EXPECT_TRUE(header().contains("Reg No.: | 4 |")) << header().toStdString();
    render("SalespersonForm");
    const QStringList all = print("tEcrRptTecSalesPerson", blocks, false);
    EXPECT_TRUE(all.contains("ChildBand2: NS | $0.00 | 0"));
    // With Zero Skip off the last line is salesperson 6's GS line at zero.
    EXPECT_EQ(all.last(), "ChildBand1: GS | $0.00 | 0");
}

TEST_F(GenericFormTest, ConsolidationMarkers)
{
    tEcrRpt* rpt = model->FindRptByClass(QStringLiteral("tEcrRptTecCrdtCard"));
    rpt->SetOpt(7, 1); // a consolidation of the registers
    rpt->SetOpt(3, 1);
    // The header block starts with '?' rather than 'Z'; with these options the page header shows
    // "Consolidated Data" and not the upper-case CONSOLIDATION text.
    rpt->SaveFromWorkFile(writeFile({headerBlock({'?', 2024, 3, 5, 4, 1}), dataBlock({company(1, 100, 1)})}));
    printPoll(*rpt, rpt->PollId, true);
    EXPECT_TRUE(header().contains("Consolidated Data")) << header().toStdString();
    EXPECT_FALSE(header().contains("CONSOLIDATION"));
}
